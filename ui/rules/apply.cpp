// Applying a resolved change.
#include "ui/rules/apply.h"

#include <algorithm>

#include "settings/listrecords.h"
#include "settings/paper.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/bindmargin_range.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/messages.h"
#include "ui/rules/rules_hooks.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"
#include "ui/storage/islistwork.h"
#include "win/commctrl.h"
#include "win/user32.h"

namespace {

// Carries a resolved settings change into the UI context and onto the live page. The confirm
// functions choose a message or question by the record's kind; if the change goes through,
// ApplyChangeList writes the values, ClampCopies adjusts the count and a fixed refresh chain
// follows: enable states, insert list, previews, changed items, option lists. RevertChange uses
// the same steps with the old values, and page-specific drawing goes through the shared hooks. The
// item getters and SetItemValue take no context, so BindItems(ctx) has to come before them.
RulesHooks g_hooks;

// The Stat value by which RefreshInsertList finds the entry to scroll to.
constexpr uint16_t kInsertConflict = 4;

// A hook that was not set is skipped, so callers need no test of their own.
void Invalidate(void (*hook)(HWND, int, UiContext*), HWND window, int control, UiContext* ctx) {
  if (hook) hook(window, control, ctx);
}

// Decides only which of the two cover messages is shown; neither of them leads to an apply.
bool CoverCheck(uint16_t control) {
  return control == kIdcCoverFrontCheck || control == kIdcCoverBackCheck || control == kIdcCoverInsertCheck;
}

// The margins of the user-defined papers in force, after every decision.
void RecalcCustomMargins(UiContext* ctx) {
  // Both papers are read through the item getters, so this runs last, when the values are final
  // and the items are bound.
  CalcUserPaperMargins(ctx, GetItemValue(kIdcSetupDocumentSizeList), GetItemValue(kIdcSetupOutputPaperList));
}

// The clamp sits between writing and refreshing because the written values can change the count or
// the output destination; the enable rules then run on the final count.
void Apply(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list, const ChangeRecord& record) {
  ApplyChangeList(window, ctx, &list, &record, 1);
  ClampCopies(window, ctx, 1);
  RefreshAfterApply(window, ctx, control, list, record);
}

}  // namespace

// The struct is copied whole, so a later call replaces the full set of hooks, including those it
// leaves null.
void SetRulesHooks(const RulesHooks& hooks) { g_hooks = hooks; }
const RulesHooks& GetRulesHooks() { return g_hooks; }

// Either turns a forced 0 into 1 or applies the upper limits, not both. With a maximum of 99, a
// count of 120 becomes 99, and then 1 if the output value is 1. Without force a count of 0 stays 0
// unless the output value is 1.
void ClampCopies(HWND page, UiContext* ctx, uint32_t force) {
  if (!ctx) return;
  NumberSlot& copies = ctx->Copies;
  bool reset = false;
  if (copies.current == 0 && force) {
    copies.current = 1;
    reset = true;
  } else {
    if (copies.current > copies.maximum) {
      copies.current = copies.maximum;
      reset = true;
    }
    // A job sent to another destination than the printer is one copy.
    if (Cur(ctx->lpOutput) == 1 && copies.current != 1) copies.current = 1;
  }
  // With a null page the count is still corrected, just not displayed.
  if (reset && page && ctx->ActiveDialogId == kSetupPageId && g_hooks.showCopiesReset)
    g_hooks.showCopiesReset(page, static_cast<uint16_t>(copies.current));
}

// Passes no record to the write step, because ApplyChangeList would write forced values even in
// mode 2.
void RevertChange(HWND window, UiContext* ctx, const ChangeList& list) {
  const ChangeRecord none;
  ApplyChangeList(window, ctx, &list, nullptr, 2);
  RefreshAfterChange(window, ctx);
  RefreshInsertList(window, ctx, list, none);
  InvalidateInsertListView(window, ctx);
  RefreshPreviewsAfterChange(window, ctx);
  // Mode 2 redisplays list controls too, since no RefreshListItems call follows here; linked 0
  // leaves the linked items alone.
  DispatchChangedItems(window, ctx, &list, nullptr, 2, 0);
}

// Enable states come first because RefreshInsertList asks whether its list is enabled.
// DispatchChangedItems skips list controls in mode 1, and the closing RefreshListItems takes care
// of them.
void RefreshAfterApply(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                       const ChangeRecord& record) {
  RefreshAfterChange(window, ctx);
  RefreshInsertList(window, ctx, list, record);
  InvalidateInsertListView(window, ctx);
  RefreshPreviewsAfterChange(window, ctx);
  DispatchChangedItems(window, ctx, &list, &record, 1, 1);
  RefreshListItems(window, ctx, control, &list);
}

// When apply stays false, this function writes no values itself; the margins are recalculated
// either way.
void ConfirmAndApplyChange(HWND window, UiContext* ctx, uint16_t control, ChangeList& list, ChangeRecord& record) {
  BindItems(ctx);
  // A raster mode entry overrides whatever kind the solver set, so such a change is announced and
  // applied without a question.
  if (std::any_of(list.entries.begin(), list.entries.end(),
                  [](const ChangeEntry& e) { return e.item == kIdcImageRasterMode; }))
    record.kind = RESOLVE_GRAPHICS_MODE;
  // Tested after the raster mode rule, which therefore wins: only a kind that is still
  // RESOLVE_NONE can become a refusal.
  if (record.kind == RESOLVE_NONE && !record.blocking.empty() && GetItemMode(control) == 1)
    record.kind = RESOLVE_REFUSED;

  bool apply = false;
  const int16_t n = CountReportableChanges(window, ctx, record);
  switch (record.kind) {
    case RESOLVE_UNRESOLVED: ShowUnresolvedMessage(window, ctx, list, record); break;
    case RESOLVE_RASTER_CONFLICT: ShowRasterModeMessage(window, ctx, control, list, record); break;
    case RESOLVE_GRAPHICS_MODE:
      // Same message function as for RESOLVE_RASTER_CONFLICT, but here the change is applied
      // afterwards.
      ShowRasterModeMessage(window, ctx, control, list, record);
      apply = true;
      break;
    case RESOLVE_REFUSED: ShowRefusalMessage(window, ctx, control, list, record); break;
    case RESOLVE_COVER:
      if (CoverCheck(control)) ShowCoverOffMessage(window, ctx, control, list, record);
      else ShowCoverRevertMessage(window, ctx, control, list, record);
      break;
    default:
      // The first match wins, so the order matters. A radio button with n = 0 falls through to the
      // later tests. The bind margin dialog is handled even with n = 0, while the insert defaults
      // dialog needs at least one reportable change.
      if (n > 0 && GetItemType(control) == kItemRadio) apply = ShowRadioChangeNotice(window, ctx, control, list, record);
      else if (list.customSize == 1) apply = AskCustomSizeChanges(window, ctx, control, list, record);
      else if (ctx->dialogChangeId == kDlgBindMargin)
        apply = ShowBindMarginDialogChanges(window, ctx, control, list, record);
      else if (n > 0 && ctx->dialogChangeId == kDlgInsertDefaults)
        apply = ShowInsertDefaultsDialogChanges(window, ctx, control, list, record);
      else if (n > 0) apply = AskForcedChanges(window, ctx, control, list, record);
      else {
        // Nothing reportable is forced, so the user is told rather than asked and the change goes
        // in.
        ShowConflictMessage(window, ctx, control, list, record);
        apply = true;
      }
      break;
  }
  if (apply) Apply(window, ctx, control, list, record);
  RecalcCustomMargins(ctx);
}

// A recall is announced, not asked about. No single control caused it, so 0 is passed on, which
// makes RefreshListItems refill the paper lists as well.
void ConfirmAndApplyRecall(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record) {
  BindItems(ctx);
  if (record.kind == RESOLVE_UNRESOLVED_START) {
    ShowUnresolvedMessage(window, ctx, list, record);
  } else {
    ShowRecallMessage(window, ctx, list, record);
    Apply(window, ctx, 0, list, record);
  }
  RecalcCustomMargins(ctx);
}

// Shows no message and ignores the entry list: only the forced values are written. The insert list
// and the previews are not refreshed.
void ApplyStartupResolution(HWND window, UiContext* ctx, ChangeList&, ChangeRecord& record) {
  BindItems(ctx);
  if (record.kind != RESOLVE_UNRESOLVED_START) {
    ApplyChangeList(window, ctx, nullptr, &record, 0);
    ClampCopies(window, ctx, 1);
    EvaluateEnableRules(window, ctx);
    ApplyEnableStates(window, ctx);
    DispatchChangedItems(window, ctx, nullptr, &record, 0, 1);
    RefreshListItems(window, ctx, 0, nullptr);
  }
  RecalcCustomMargins(ctx);
}

// Forced changes are written after the entries, so for an item in both the forced value stands.
// The mode affects the entries only.
void ApplyChangeList(HWND window, UiContext* ctx, const ChangeList* list, const ChangeRecord* record, uint16_t mode) {
  BindItems(ctx);
  if (list)
    for (const ChangeEntry& e : list->entries) {
      SetItemValue(e.item, mode == 2 ? e.oldValue : e.newValue);
      // During a recall the entries do not update the automatic zoom; forced changes do so in
      // every solver mode.
      if (ctx->SolverMode != kSolverRecall) UpdateAutoZoom(window, ctx, e.item);
    }
  if (record)
    for (const ForcedChange& f : record->forced) {
      SetItemValue(f.item, f.value);
      UpdateAutoZoom(window, ctx, f.item);
    }
  // Runs once after both loops, so the flags are synchronised with the complete set of new values.
  SyncLayoutFlags(ctx);
  UpdateBindPositionCaptions(window, ctx, 1);
  if (Cur(ctx->lpHardDisk) == 1) {
    // Every unit is zeroed, not just the first, so no tail of the password stays in the buffer.
    for (WCHAR& c : ctx->confidentialPassword) c = 0;
    ctx->UnDisplayPassword_Check.current = ctx->UnDisplayPassword_Check.defaultValue;
  }
}

void RefreshAfterChange(HWND window, UiContext* ctx) {
  BindItems(ctx);
  EvaluateEnableRules(window, ctx);
  ApplyEnableStates(window, ctx);
  // Comes after ApplyEnableStates, so whatever the hook does to the zoom controls is not
  // overwritten by it.
  if (ctx->ActiveDialogId == kSetupPageId && window && g_hooks.applySetupZoomControls)
    g_hooks.applySetupZoomControls(window, ctx);
}

// Reloads the entries only when the chosen list differs from the remembered one; otherwise it just
// checks them again. This part works without a window, and only the view update below needs the
// Cover page.
void RefreshInsertList(HWND window, UiContext* ctx, const ChangeList&, const ChangeRecord& record) {
  BindItems(ctx);
  const uint16_t chosen = GetItemValue(kIdcCoverListNameList);
  if (RememberedInsertList(ctx) == chosen) {
    CheckInsertEntries(window, ctx, 2);
  } else {
    ctx->rememberedInsertList = static_cast<int16_t>(chosen);
    // LoadInsertList is given no list number, so the choice has to be in the context before the
    // call.
    ctx->InterSheetListData_nCurrent = chosen;
    LoadInsertList(window, ctx);
    CheckInsertEntries(window, ctx, 2);
    // The number is passed one lower: a chosen value of 3 goes in as 2.
    SetTabSettingsOfList(ctx, chosen - 1);
  }
  if (ctx->ActiveDialogId != kCoverPageId || !window) return;
  if (g_hooks.fillInsertListView) g_hooks.fillInsertListView(window, ctx);
  if (!IsItemEnabled(kIdcCoverInsertList) || record.insertConflict <= 0 || !ctx->insertTable) return;
  // Bounded by the table size as well as the stored count, so a count that is too large cannot
  // lead past the table.
  for (uint16_t i = 0; i < ctx->InterSheetListData_PageListNum && i < kInsertTableRows; ++i) {
    const InsertEntry* entry = reinterpret_cast<const InsertEntry*>(ctx->insertTable) + i;
    if (entry->Stat == kInsertConflict) {
      // Entry i is shown at view row i + 1, so entry 0 scrolls to row 1. Only the first conflict
      // is brought into view.
      SendDlgItemMessageW(window, kIdcCoverInsertList, LVM_ENSUREVISIBLE, i + 1, FALSE);
      break;
    }
  }
}

void InvalidateInsertListView(HWND window, UiContext* ctx) {
  BindItems(ctx);
  if (ctx->ActiveDialogId == kCoverPageId && window)
    InvalidateRect(GetDlgItem(window, kIdcCoverInsertList), nullptr, FALSE);
}

void RefreshPreviewsAfterChange(HWND window, UiContext* ctx) {
  BindItems(ctx);
  if (!window) return;
  // The view radios are set whichever page is active; any value of kIdcViewPaper other than 1
  // selects the machine view.
  CheckRadioButton(window, kIdcViewPaper, kIdcViewMachine,
                   GetItemValue(kIdcViewPaper) == 1 ? kIdcViewPaper : kIdcViewMachine);
  switch (ctx->ActiveDialogId) {
    case kSetupPageId:
    case kCoverPageId:
    case kFinishingPageId:
    case kFormPageId:
    case kWatermarkPageId:
    case kImagePageId:
      Invalidate(g_hooks.invalidatePaperPreview, window, kIdcLayoutPreview, ctx);
      Invalidate(g_hooks.invalidateLayoutPreviewParts, window, kIdcLayoutPreview, ctx);
      Invalidate(g_hooks.invalidateMachinePreview, window, kIdcMachinePreview, ctx);
      Invalidate(g_hooks.invalidateLayoutPreview, window, kIdcLayoutPreview, ctx);
      break;
    case kOptionsPageId: Invalidate(g_hooks.invalidateLayoutPreview, window, kIdcOptionsDevicePreview, ctx); break;
    default: return;
  }
  // Has the window paint now instead of waiting for its queued WM_PAINT; pages without a preview
  // have already returned.
  UpdateWindow(window);
}

// Touches only items of the active page. Entries go first, so a forced value for the same item is
// the one displayed last.
void DispatchChangedItems(HWND window, UiContext* ctx, const ChangeList* list, const ChangeRecord* record,
                          uint16_t mode, uint16_t linked) {
  BindItems(ctx);
  const uint16_t page = ctx->ActiveDialogId;
  if (list)
    for (const ChangeEntry& e : list->entries) {
      if (GetItemPage(e.item) != page) continue;
      // On the apply path list controls are left to RefreshListItems; only a revert dispatches
      // them here.
      if (mode != 2 && GetItemType(e.item) == kItemList) continue;
      DispatchItemChange(window, e.item, mode == 2 ? e.oldValue : e.newValue);
      if (linked == 1) RefreshLinkedItems(window, ctx, e.item);
    }
  if (record)
    for (const ForcedChange& f : record->forced) {
      if (GetItemPage(f.item) != page || GetItemType(f.item) == kItemList) continue;
      DispatchItemChange(window, f.item, f.value);
      if (linked == 1) RefreshLinkedItems(window, ctx, f.item);
    }
}

// Scans the whole table, because one item may have several links. It follows one step only: links
// of the linked item are not looked up. The caller must have bound the items.
void RefreshLinkedItems(HWND window, UiContext* ctx, uint16_t item) {
  for (size_t i = 0; i < g_hardCounts.refresh; ++i) {
    const RefreshLink& row = kRefreshLinks[i];
    if (row.first != item) continue;
    // A linked item on the active page is redisplayed with its own current value; one elsewhere
    // only has its availability updated, and only if it is a list.
    if (GetItemPage(row.second) == ctx->ActiveDialogId) DispatchItemChange(window, row.second, GetItemValue(row.second));
    else if (GetItemType(row.second) == kItemList) UpdateItemAvailability(ctx, row.second);
  }
}

void RefreshListItems(HWND window, UiContext* ctx, uint16_t control, const ChangeList* list) {
  BindItems(ctx);
  const bool plainControl = control != 0 && GetItemType(control) != kItemRestore;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if (item.kind != kItemList) continue;
    if (item.page == ctx->ActiveDialogId) {
      const bool paper = item.id == kIdcSetupDocumentSizeList || item.id == kIdcSetupOutputPaperList;
      const bool inList = list && std::any_of(list->entries.begin(), list->entries.end(),
                                              [&](const ChangeEntry& e) { return e.item == item.id; });
      // A paper list that the user's own change already covers is left as it is. With control 0, a
      // restore button or a custom size, it is refilled like the others.
      if (paper && inList && plainControl && list->customSize == 0) continue;
      DispatchItemChange(window, item.id, 0);
    } else {
      // Lists on other pages have no live control here, so only their availability is brought up
      // to date.
      UpdateItemAvailability(ctx, item.id);
    }
  }
}
