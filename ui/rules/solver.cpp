// The constraint solver.
#include "ui/rules/solver.h"

#include <algorithm>
#include <cstring>

#include "settings/option_engine.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/custom_size_fit.h"
#include "ui/rules/apply.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "win/commctrl.h"
#include "win/user32.h"

namespace {

// The type GetItemType gives for an id that is not in the item table. ResolveChange does no
// solving for such a control, and MergeRuleChanges skips enable rules whose control is one.
constexpr uint16_t kNotAnItem = 0xFFFF;
constexpr uint16_t kItemInsertList = kIdcCoverListNameList;
constexpr uint16_t kItemSimpleFinish = kIdcSetupQuickFinishingCheck, kItemBookbinding = kIdcFinishingCheck;
constexpr uint16_t kItemOnePerSheet = kIdcFinishingCombineCheck, kItemBooklet = kIdcFinishingBookletCheck;
constexpr uint16_t kItemDocumentSize = kIdcSetupDocumentSizeList, kItemOutputPaper = kIdcSetupOutputPaperList;
constexpr uint32_t kImageRestoreFlags = 132;

SolverTestPass g_testPass = nullptr;

// The first test is an inclusive id range, so it depends on the dither and intensity controls
// keeping adjacent ids. An id added between those two ends counts as guarded too.
bool DitherOrFont(uint16_t item) {
  return (item >= kIdcImageDitherFine && item <= kIdcImageIntensitySlider) || item == kIdcFontUsePrinterFontsCheck;
}

// lpDither, Intensity and FontUseFlg: a run keeps a change of them only when
// it came from their own controls.
struct Guarded {
  uint16_t dither, intensity, fontUse;
};
// Has to run before anything is written to the settings: ResolveChange calls it ahead of
// BuildControlChangeList, which already stores the new value. A missing dither list is saved as 0,
// and the restore then skips it.
Guarded SaveGuarded(const UiContext* ctx) { return {Cur(ctx->lpDither), ctx->Intensity.current, ctx->FontUseFlg.current}; }
void RestoreGuarded(UiContext* ctx, const Guarded& g) {
  SetCur(ctx->lpDither, g.dither);
  ctx->Intensity.current = g.intensity;
  ctx->FontUseFlg.current = g.fontUse;
}

bool Listed(const std::vector<ChangeEntry>& entries, uint16_t item, size_t from = 0) {
  for (size_t i = from; i < entries.size(); ++i)
    if (entries[i].item == item) return true;
  return false;
}

// The value the control now holds, read as the page's control shows it.
uint16_t ReadControl(HWND window, UiContext* ctx, uint16_t control) {
  // With a window, the state comes from the control, except for a radio button: there the id alone
  // decides, so `control` must be the button that was chosen. Without a window, the value already
  // in the settings is used.
  switch (GetItemType(control)) {
    case kItemList:
      if (window) SelectOptionByComboItem(window, control, static_cast<OptionList*>(GetItemStorage(control)));
      return GetItemValue(control);
    case kItemRadio: return static_cast<uint16_t>(GetRadioButtonValue(control));
    case kItemCheck:
      return window ? static_cast<uint16_t>(SendDlgItemMessageW(window, control, BM_GETCHECK, 0, 0))
                    : GetItemValue(control);
    case kItemNumber: return window ? static_cast<uint16_t>(GetDlgItemInt(window, control, nullptr, FALSE)) : GetItemValue(control);
    case kItemSlider:
      return window ? static_cast<uint16_t>(SendDlgItemMessageW(window, control, TBM_GETPOS, 0, 0)) : GetItemValue(control);
    default: return GetItemValue(control);
  }
  (void)ctx;
}

// Writes the change into the settings and records it as the user's own entries. An ordinary
// control gives one entry; a restore button resets each item that shares a group bit with it. An
// unknown control leaves the list empty.
void BuildControlChangeList(HWND window, UiContext* ctx, uint16_t control, const uint16_t* value, ChangeList& list) {
  const uint32_t flags = GetItemFlags(control), mode = GetItemMode(control);
  if (flags == 0xFFFFFFFF || mode == 0xFFFFFFFF) return;
  std::vector<ChangeEntry> entries;
  entries.reserve(kChangeListInitial);
  if (!(mode & 2)) {
    // Taken before ReadControl, which for a list hands the item's storage to
    // SelectOptionByComboItem and could then no longer give the old value.
    const uint16_t before = GetItemValue(control);
    const uint16_t after = value ? *value : ReadControl(window, ctx, control);
    SetItemValue(control, after);
    // The new value is read back instead of using `after`, so the entry holds what the settings
    // really took.
    entries.push_back({control, before, GetItemValue(control)});
  } else if (flags & kGroupButton) {
    for (size_t row = 0; row < g_uiItemCount; ++row) {
      const UiItem& item = kUiItems[row];
      if (item.kind == kItemRestore || !(item.groups & flags)) continue;
      const uint16_t before = GetItemValue(item.id);
      const uint16_t def = static_cast<uint16_t>(GetItemDefault(item.id));
      SetItemValue(item.id, def);
      // Only real differences are listed: an item at 3 with default 0 gives {id, 3, 0}, one
      // already at 0 gives nothing. Buttons of a radio group share one storage, so once the first
      // is reset the others already read the default.
      if (before != def) entries.push_back({item.id, before, def});
    }
  }
  MergeDialogChanges(ctx, entries);
  AddLayoutOrderChange(ctx, entries);
  SwitchInsertListChange(window, ctx, entries);
  list.entries = std::move(entries);
  // Marks where the user's own entries end. The iterations only append behind this point and never
  // reorder, and PutBack relies on that to cut the list back.
  list.firstCount = static_cast<uint16_t>(list.entries.size());
}

// At the start nothing has been changed by the user, so old and new value are equal in each entry
// and the whole list counts as first entries. PutBack therefore writes back the values the sheet
// opened with.
void BuildStartChangeList(ChangeList& list) {
  list.entries.reserve(g_uiItemCount);
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if ((item.groups & kGroupButton) || item.page == kDlgInsertSheet || item.page == kDlgInsertDefaults ||
        item.page == kDlgTabText)
      continue;
    const uint16_t v = GetItemValue(item.id);
    list.entries.push_back({item.id, v, v});
  }
  list.firstCount = static_cast<uint16_t>(list.entries.size());
}

// Without recall changes the list stays empty, but the run still iterates over it.
void CopyRecallChangeList(const UiContext* ctx, ChangeList& list) {
  if (const ChangeEntry* recall = RecallChanges(ctx)) list.entries.assign(recall, recall + ctx->recallChangeCount);
  list.firstCount = static_cast<uint16_t>(list.entries.size());
}

// Bookbinding and simple finishing exclude each other here. The first entry in the list that
// switches one of them on wins and the other is set to 0: with simple finishing = 1 ahead of
// bookbinding = 1, bookbinding goes off. The enable rules follow at once, so the passes below see
// the result.
void RunRulePasses(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record) {
  for (const ChangeEntry& e : list.entries) {
    if (e.newValue != 1) continue;
    if (e.item == kItemBookbinding) SetItemValue(kItemSimpleFinish, 0);
    else if (e.item == kItemSimpleFinish) SetItemValue(kItemBookbinding, 0);
    else continue;
    EvaluateEnableRules(window, ctx);
    break;
  }
  StaplePass(window, ctx, &list, &record);
  PunchPass(window, ctx, &list, &record);
  FoldPass(window, ctx, &list, &record);
  OnePerSheetPass(window, ctx, &list, &record);
  BookletPass(window, ctx, &list, &record);
  TrayReselectPass(window, ctx, &list, &record);
  OutputTrayPass(window, ctx, &list, &record);
}

bool IsLayoutItem(uint16_t item) { return item == kItemOnePerSheet || item == kItemBooklet; }

// When this iteration forced one-per-sheet or booklet, its other forced changes are dropped,
// because they were worked out for the old layout; the next iteration tests again with the new
// one. With from = 4 and new changes for paper, booklet and staple, only booklet stays and the
// record holds 5. Changes before `from` are untouched.
void KeepLayoutForcedChanges(ChangeRecord& record, size_t from) {
  if (!HasLayoutForcedChange(record, from)) return;
  auto first = record.forced.begin() + static_cast<std::ptrdiff_t>(from);
  record.forced.erase(std::remove_if(first, record.forced.end(), [](const ForcedChange& f) { return !IsLayoutItem(f.item); }),
                      record.forced.end());
}

// One entry stands for a radio group: a forced change of one button is the
// new value of an entry of another button of the group.
bool SameSetting(uint16_t a, uint16_t b) {
  return a == b || (GetItemType(a) == kItemRadio && GetItemType(b) == kItemRadio && GetItemStorage(a) == GetItemStorage(b));
}

// Writes this iteration's forced changes to the settings and extends the list with what the next
// iteration must test: the forced items, controls that are now enabled, and the two paper sizes
// when the layout is involved.
void MergeRuleChanges(HWND window, UiContext* ctx, ChangeRecord& record, ChangeList& list, size_t from) {
  std::vector<ChangeEntry> scratch = list.entries;
  for (size_t i = from; i < record.forced.size(); ++i) {
    const ForcedChange& f = record.forced[i];
    SetItemValue(f.item, f.value);
    auto it = std::find_if(scratch.begin(), scratch.end(), [&](const ChangeEntry& e) { return SameSetting(e.item, f.item); });
    // Only newValue moves, so a user entry keeps the old value PutBack needs. Appended entries
    // carry 0 as old value, which is never written because they lie behind firstCount.
    if (it != scratch.end()) it->newValue = f.value;
    else scratch.push_back({f.item, 0, f.value});
  }
  EvaluateEnableRules(window, ctx);
  // A control that has just become enabled is tested in the next iteration.
  for (size_t i = 0; i < scratch.size(); ++i) {
    // Copied out, since push_back below can move the vector's storage. The loop rereads the size,
    // so an appended control is also tried as a master and chains of enable rules are followed to
    // their end.
    const uint16_t master = scratch[i].item;
    for (size_t r = 0; r < g_enableRuleCount; ++r) {
      const EnableRule& row = kEnableRules[r];
      if (row.control == 0 || row.master != master || GetItemType(row.control) == kNotAnItem) continue;
      if (!IsItemEnabled(row.control) || Listed(scratch, row.control)) continue;
      scratch.push_back({row.control, 0, GetItemValue(row.control)});
    }
  }
  if (LayoutCondition() || HasLayoutForcedChange(record, from))
    for (uint16_t paper : {kItemDocumentSize, kItemOutputPaper})
      if (!Listed(scratch, paper)) scratch.push_back({paper, 0, GetItemValue(paper)});
  list.entries = std::move(scratch);
}

// The start counterpart of MergeRuleChanges: it adds no entries, so an item that
// BuildStartChangeList left out only has its setting written.
void ApplyStartForcedChanges(ChangeRecord& record, ChangeList& list, size_t from) {
  for (size_t i = from; i < record.forced.size(); ++i) {
    const ForcedChange& f = record.forced[i];
    SetItemValue(f.item, f.value);
    for (ChangeEntry& e : list.entries)
      if (SameSetting(e.item, f.item)) {
        e.newValue = f.value;
        break;
      }
  }
}

// Runs after PutBack, so the settings hold the old values while these combos are set to the
// entry's newValue. Only combos of the page now active are touched, and a value the list does not
// offer leaves the selection alone.
void ResetLayoutComboSelections(HWND window, UiContext* ctx, const ChangeList& list) {
  if (!window) return;
  for (const ChangeEntry& e : list.entries) {
    const bool setup = ctx->ActiveDialogId == kSetupPageId &&
                       (e.item == kIdcSetupLayoutList || e.item == kIdcSetupOrderList || e.item == kIdcSetupBorderList);
    const bool finishing = ctx->ActiveDialogId == kFinishingPageId &&
                           (e.item == kIdcFinishingLayoutList || e.item == kIdcFinishingOrderList ||
                            e.item == kIdcFinishingBorderList || e.item == kIdcFinishingCombineList);
    if (!setup && !finishing) continue;
    const int16_t index =
        FindComboIndex(static_cast<const OptionList*>(GetItemStorage(e.item)), static_cast<int16_t>(e.newValue));
    if (index >= 0) SendDlgItemMessageW(window, e.item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
}

// One change per target: the first one's place, the last one's value.
void CollapseForced(std::vector<ForcedChange>& forced) {
  std::vector<ForcedChange> out;
  for (const ForcedChange& f : forced) {
    auto it = std::find_if(out.begin(), out.end(), [&](const ForcedChange& o) { return o.item == f.item; });
    if (it != out.end()) *it = f;
    else out.push_back(f);
  }
  forced = std::move(out);
}

// Needs PutBack first, because it compares with the settings as they were before the run.
// Collapsing comes first as well: for an item at 1 that was forced to 2 and then back to 1, only
// the 1 remains and is dropped as no change; otherwise the 2 would survive.
void PruneChangeList(ChangeRecord& record) {
  CollapseForced(record.forced);
  record.forced.erase(std::remove_if(record.forced.begin(), record.forced.end(),
                                     [](const ForcedChange& f) { return f.value == GetItemValue(f.item); }),
                      record.forced.end());
}

// Sorted by item, stable, each run of one item collapsed to its last entry.
template <class T>
void SortCollapse(std::vector<T>& v) {
  // The sort must be stable: the last entry of a run is the latest one only while equal items keep
  // their order.
  std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.item < b.item; });
  std::vector<T> out;
  for (const T& x : v) {
    if (!out.empty() && out.back().item == x.item) out.back() = x;
    else out.push_back(x);
  }
  v = std::move(out);
}

void SortChangeList(ChangeRecord& record) {
  SortCollapse(record.forced);
  SortCollapse(record.blocking);
}

// If the run moved the changed control to a value other than the user's, changes found before the
// first one of that same kind are dropped. With kinds X, Y, Y, where the last sets the control to
// 3 and the user chose 2, cut is 1 and X goes. This reads the order of discovery, so it must come
// before the sort.
void SortChangeListFrom(uint16_t control, uint16_t userValue, ChangeRecord& record) {
  size_t cut = 0;
  if (GetItemType(control) != kItemRestore) {
    for (size_t i = record.forced.size(); i-- > 0;) {
      const ForcedChange& f = record.forced[i];
      if (f.item == control && f.value != userValue) {
        const uint16_t kind = f.kind;
        cut = static_cast<size_t>(std::find_if(record.forced.begin(), record.forced.end(),
                                               [kind](const ForcedChange& g) { return g.kind == kind; }) -
                                  record.forced.begin());
        break;
      }
      // Tested after the match above, so a FORCED_RULE change of the control itself still counts,
      // but the search does not go back past a rule change of another item.
      if (f.kind == FORCED_RULE) break;
    }
  }
  record.forced.erase(record.forced.begin(), record.forced.begin() + static_cast<std::ptrdiff_t>(cut));
  SortChangeList(record);
}

// How a run iterates.
struct RunStyle {
  uint16_t mode;
  // Off for a recall, which goes on iterating after a blocking setting was recorded.
  bool stopOnBlocking;
  bool recall;
  bool start;
  uint16_t unresolvedKind;
};

// Repeats all checks until an iteration adds no forced change. Each round evaluates the enable
// rules, runs the passes, which only record changes, and then writes those changes to the settings
// and the list, so that the next round tests the result.
void Iterate(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record, const RunStyle& style) {
  size_t previousStart = 0;
  for (int iteration = 0;; ++iteration) {
    // The first two iterations always run, even if the first forces nothing, because the merge may
    // have listed newly enabled controls that are still untested. Afterwards the run ends when the
    // record did not grow, a result kind is set, or a blocking setting stops it.
    if (iteration >= 2 && (record.forced.size() <= previousStart || record.kind != RESOLVE_NONE ||
                           (style.stopOnBlocking && !record.blocking.empty())))
      break;
    const size_t start = record.forced.size();
    previousStart = start;
    EvaluateEnableRules(window, ctx);
    bool rulePasses = true;
    // A nonzero result here or from the special passes skips the prohibition tables and hard-coded
    // passes for this round; the post-iteration passes still run.
    if (style.recall && ResetUnavailableDeviceChecks(window, ctx, list, record) != 0) rulePasses = false;
    if (rulePasses && RunSpecialPasses(window, ctx, list, record) != 0) rulePasses = false;
    if (rulePasses) {
      EnablePartnerPositionLists(window, ctx, list);
      CheckRuleTable2(window, ctx, &list, &record);
      CheckRuleTable3(window, ctx, &list, &record);
      CheckRuleTable4(window, ctx, &list, &record);
      CheckRuleTable5(window, ctx, &list, &record);
      if (g_testPass) g_testPass(ctx, list, record);
      EvaluateEnableRules(window, ctx);
      RunRulePasses(window, ctx, list, record);
    }
    RunPostIterationPasses(window, ctx, list, record, start);
    // Must precede the merge, or the dropped changes would already be in the settings.
    KeepLayoutForcedChanges(record, start);
    if (style.start) ApplyStartForcedChanges(record, list, start);
    else MergeRuleChanges(window, ctx, record, list, start);
    // The 21st iteration is the last one, and reaching its end marks the run as unresolved. This
    // bounds rules that keep undoing each other.
    if (iteration + 1 == kMaxSolverIterations) {
      record.kind = style.unresolvedKind;
      break;
    }
  }
}

// Step 11: the snapshot back, the list cut to the user's own entries and
// their old values written: the settings are exactly as before the run.
void PutBack(UiContext* ctx, ChangeList& list) {
  RestoreUiItems(ctx);
  list.entries.resize(list.firstCount);
  // The snapshot alone is not enough: ResolveChange takes it after the user's new value was
  // stored, so the old values have to be written over it.
  for (const ChangeEntry& e : list.entries) SetItemValue(e.item, e.oldValue);
}

// The inserted-sheet list chosen now, loaded when it is not the one in work.
void FollowInsertListChoice(HWND window, UiContext* ctx) {
  if (!ctx->lpInterSheetList || !CheckFeature(FEATURE_INSERT_LISTS)) return;
  // Reads the choice the run ended with, so it has to be called before PutBack. The choice counts
  // from 1 and the tab settings from 0: list 3 passes 2.
  const uint16_t chosen = GetItemValue(kItemInsertList);
  if (RememberedInsertList(ctx) == chosen) return;
  ctx->rememberedInsertList = static_cast<int16_t>(chosen);
  ctx->InterSheetListData_nCurrent = chosen;
  LoadInsertList(window, ctx);
  SetTabSettingsOfList(ctx, chosen - 1);
}

// Resolves one changed control: stores the change, snapshots, iterates, puts everything back, and
// gives the apply step the cleaned record. `value` replaces reading the control when it is not
// null. An id outside the item table only gets the clean-up at the end.
void ResolveChange(HWND window, UiContext* ctx, uint16_t control, const uint16_t* value,
                   std::vector<BlockingSetting>* refusedBy = nullptr) {
  const Guarded guarded = SaveGuarded(ctx);
  ChangeList list;
  list.trigger = control;
  ChangeRecord record;
  ctx->SolverMode = kSolverAtRest;
  BindItems(ctx);
  if (GetItemType(control) != kNotAnItem) {
    // Counted before the change is stored, as the base for the difference below.
    const int16_t conflictsBefore = CheckInsertEntries(window, ctx, 1);
    BuildControlChangeList(window, ctx, control, value, list);
    list.customSize = RestoreRememberedPaperSize(window, ctx, &list);
    // The value the user chose, before a forced change of the control itself
    // can overwrite the entry.
    const uint16_t userValue =
        (GetItemFlags(control) & kGroupButton) || list.entries.empty() ? 0 : list.entries[0].newValue;
    SnapshotUiItems(ctx);
    Iterate(window, ctx, list, record, RunStyle{kSolverAtRest, true, false, false, RESOLVE_UNRESOLVED});
    FollowInsertListChoice(window, ctx);
    const int16_t conflictsAfter = CheckInsertEntries(window, ctx, 1);
    // Only conflicts added by this change are reported: 2 before and 5 after give 3. When the
    // insert list itself was switched, the earlier count belongs to another list, so the full new
    // count is used.
    record.insertConflict =
        static_cast<int16_t>(control == kItemInsertList ? conflictsAfter : conflictsAfter - conflictsBefore);
    PutBack(ctx, list);
    ResetLayoutComboSelections(window, ctx, list);
    PruneChangeList(record);
    SortChangeListFrom(control, userValue, record);
    ConfirmAndApplyChange(window, ctx, control, list, record);
    // In any other outcome the caller's vector is left as it was.
    if (refusedBy && record.kind == RESOLVE_REFUSED) *refusedBy = record.blocking;
  }
  FreeDialogChangeList(ctx);
  // Skipped when the user changed one of the guarded settings directly or used the restore button
  // with these flags, since the new values must then stay.
  if (GetItemFlags(control) != kImageRestoreFlags && !DitherOrFont(control)) RestoreGuarded(ctx, guarded);
  ctx->SolverMode = kSolverAtRest;
}

}  // namespace

void ResolveAfterChange(HWND window, UiContext* ctx, uint16_t control) { ResolveChange(window, ctx, control, nullptr); }

void ResolveAfterChangeTo(HWND window, UiContext* ctx, uint16_t control, uint16_t value,
                          std::vector<BlockingSetting>* refusedBy) {
  ResolveChange(window, ctx, control, &value, refusedBy);
}

// Like ResolveChange, but for the recalled changes as a whole. SolverMode must stay set until the
// apply step is done, because CountReportableChanges counts by it, and the recall list is freed
// only after its use.
void ResolveAfterRecall(HWND window, UiContext* ctx) {
  const Guarded guarded = SaveGuarded(ctx);
  ChangeList list;
  ChangeRecord record;
  ctx->SolverMode = kSolverRecall;
  BindItems(ctx);
  CopyRecallChangeList(ctx, list);
  SnapshotUiItems(ctx);
  Iterate(window, ctx, list, record, RunStyle{kSolverRecall, false, true, false, RESOLVE_UNRESOLVED_START});
  // Both results describe the solved settings, so they are taken before PutBack.
  record.customSizeFit = CustomSizeFitsTray(window, ctx);
  record.insertConflict = CheckInsertEntries(window, ctx, 1);
  PutBack(ctx, list);
  ResetLayoutComboSelections(window, ctx, list);
  PruneChangeList(record);
  SortChangeList(record);
  ConfirmAndApplyRecall(window, ctx, list, record);
  FreeRecallChangeList(ctx);
  RestoreGuarded(ctx, guarded);
  ctx->SolverMode = kSolverAtRest;
}

// Tests the whole settings object rather than one change, so there is no insert conflict to
// compare and it is set to 0. The record is complete and sorted before it is saved as deferred and
// then applied.
void ResolveAtStart(HWND window, UiContext* ctx) {
  const Guarded guarded = SaveGuarded(ctx);
  ChangeList list;
  ChangeRecord record;
  ctx->SolverMode = kSolverStart;
  BindItems(ctx);
  BuildStartChangeList(list);
  SnapshotUiItems(ctx);
  Iterate(window, ctx, list, record, RunStyle{kSolverStart, true, false, true, RESOLVE_UNRESOLVED_START});
  record.insertConflict = 0;
  PutBack(ctx, list);
  ResetLayoutComboSelections(window, ctx, list);
  PruneChangeList(record);
  SortChangeList(record);
  SaveDeferredChange(window, ctx, list, record);
  ApplyStartupResolution(window, ctx, list, record);
  RestoreGuarded(ctx, guarded);
  ctx->SolverMode = kSolverAtRest;
}

// Keeps one 16-bit value per table row, so there is a single snapshot and a second call overwrites
// the first. Rows without storage and restore buttons hold no value and are skipped, here and in
// RestoreUiItems alike.
void SnapshotUiItems(UiContext* ctx) {
  BindItems(ctx);
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const void* slot = ItemRowStorage(row);
    if (!slot || kUiItems[row].kind == kItemRestore) continue;
    int16_t v = 0;
    std::memcpy(&v, slot, sizeof v);
    ItemRowSaved(row) = v;
  }
}

void RestoreUiItems(UiContext* ctx) {
  BindItems(ctx);
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    void* slot = ItemRowStorage(row);
    if (!slot || kUiItems[row].kind == kItemRestore) continue;
    const int16_t v = ItemRowSaved(row);
    // Written straight to storage, not through SetItemValue. Radio rows that share a slot saved
    // the same value, so writing it repeatedly does no harm.
    std::memcpy(slot, &v, sizeof v);
  }
}

int16_t GetSavedUiItemValue(UiContext*, uint16_t item) {
  const int row = FindItemRow(item);
  return row < 0 ? int16_t{-1} : ItemRowSaved(static_cast<size_t>(row));
}

// Both conditions count: a list that is disabled but has no device enable rule gives false.
bool DeviceDisabledList(uint16_t item) {
  if (GetItemType(item) != kItemList || IsItemEnabled(item)) return false;
  for (size_t r = 0; r < g_deviceEnableRuleCount; ++r)
    if (kDeviceEnableRules[r].control == item) return true;
  return false;
}

// Starts from all forced changes and subtracts those not worth showing. One change can meet two
// tests and is then subtracted twice, so a single device-disabled dither list gives -1 for a
// recall; only the start run raises a negative count to 0.
int16_t CountReportableChanges(HWND, UiContext* ctx, const ChangeRecord& record) {
  int count = static_cast<int>(record.forced.size());
  const uint16_t mode = ctx->SolverMode;
  for (const ForcedChange& f : record.forced) {
    const bool unseen = !IsSettingEnabled(f.item) && GetItemPage(f.item) != kOptionsPageId && !ListedWhereOff(f.kind);
    if (mode == kSolverRecall) {
      if (DitherOrFont(f.item)) --count;
      if (DeviceDisabledList(f.item)) --count;
    } else {
      if (unseen) --count;
      if (mode == kSolverStart && (DitherOrFont(f.item) || DeviceKind(f.kind))) --count;
    }
  }
  if (mode == kSolverStart && count < 0) count = 0;
  return static_cast<int16_t>(count);
}

bool LayoutCondition(void) {
  return GetItemValue(kItemBookbinding) == 1 &&
         (GetItemValue(kItemOnePerSheet) == 1 || GetItemValue(kItemBooklet) == 1);
}

bool HasLayoutForcedChange(const ChangeRecord& record, size_t from) {
  for (size_t i = from; i < record.forced.size(); ++i)
    if (IsLayoutItem(record.forced[i].item)) return true;
  return false;
}

// Records the change only; the setting itself is written at the end of the iteration. The items
// must be bound, since the storage pointer comes from the item table.
void AddForced(ChangeRecord& record, uint16_t item, uint16_t value, uint16_t kind) {
  record.forced.push_back(ForcedChange{item, GetItemStorage(item), value, kind});
}

void SetSolverTestPass(SolverTestPass pass) { g_testPass = pass; }
