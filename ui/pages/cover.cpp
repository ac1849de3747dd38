// The Cover and insert sheets page: front and back covers with their trays,
// the covers of the cover sheet feeder and cover insertion, the paper type of
// covers and inserts from the manual tray, and the insert sheets of the
// chosen named list in the list view below.
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/pages/cover.h"

#include <iterator>

#include "settings/option_engine.h"
#include "settings/pagelist.h"
#include "ui/dialogs/dialogs.h"
#include "ui/library/preview.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/storage/islistwork.h"

namespace {

// Keeps the page's controls and the shared settings in step. A command goes from CoverPageDlgProc
// to CoverCommand, which lets the rules resolve the change and marks the sheet as changed; choices
// the rules cannot read are first copied into the settings by the page itself. Redrawing runs on a
// bit mask: CoverPageMarkDirty sets the bits of a control, and CoverPageRefresh redraws and clears
// them. Feature dialogs work on the same settings, with ActiveDialogId naming the dialog that is
// open. Apply copies current values to committed ones and saves the lists. The page's block must
// exist before messages are handled and is freed on WM_DESTROY.
constexpr uint32_t kCoverHelpContext = 2003;
// What GetItemType answers for a control without a row in the item table.
constexpr uint16_t kNotAnItem = 0xFFFF;
// The paper type value that makes PaperTypeChosen open a further dialog before the choice is
// accepted.
constexpr uint16_t kOhpInterleave = 127;
constexpr int kCoverPagesSlot = 3;
constexpr DWORD kStrCoverCaption = 20167;
constexpr DWORD kStrNoCoverPages = 28598;

// Controls disabled when the caller gave no permission to change settings
// (the cover source list and the cover insertion button stay).
constexpr uint16_t kInputControls[] = {
    kIdcCoverFrontCheck, kIdcCoverFrontBlank, kIdcCoverFrontPrinted, kIdcCoverFrontOther, kIdcCoverBackCheck,
    kIdcCoverBackBlank, kIdcCoverBackPrinted, kIdcCoverBackOther, kIdcCoverDefaultsButton, kIdcCoverTrayOther,
    kIdcViewLabel, kIdcViewPaper, kIdcViewMachine, kIdcPreviewFrame, kIdcLayoutPreview, kIdcMachinePreview,
    kIdcCoverRecallButton, kIdcCoverFrontTrayLabel, kIdcCoverFrontTrayList, kIdcCoverBackTrayLabel,
    kIdcCoverBackTrayList, kIdcCoverInsertCheck, kIdcCoverPaperTypeGroup, kIdcCoverPaperTypeLabel,
    kIdcCoverManualTrayLabel, kIdcCoverPaperTypeList, kIdcCoverInsertGroup, kIdcCoverListNameLabel,
    kIdcCoverListNameList, kIdcCoverInsertDefaultsButton, kIdcCoverInsertList, kIdcCoverInsertAdd, kIdcCoverInsertEdit,
    kIdcCoverInsertDelete, kIdcCoverInsertUp, kIdcCoverInsertDown, kIdcCoverIndexPaperButton, kIdcCoverFeederGroup,
    kIdcCoverFeederFrontCheck, kIdcCoverFeederFrontList, kIdcCoverFeederBackCheck, kIdcCoverFeederBackList,
    kIdcCoverInsertionCheck,
};

// One control and the refresh bits that redraw it.
struct DirtyBits {
  uint16_t control;
  uint32_t bits;
};
// A feeder check and its tray list share one bit, because the refresh redraws them as a pair. The
// cover insertion check has no row: CoverPageMarkDirty handles it before looking here.
constexpr DirtyBits kDirtyBits[] = {
    {kIdcViewPaper, kCoverRefreshView},
    {kIdcViewMachine, kCoverRefreshView},
    {kIdcCoverFrontCheck, kCoverRefreshFront},
    {kIdcCoverFrontBlank, kCoverRefreshFrontKind},
    {kIdcCoverFrontPrinted, kCoverRefreshFrontKind},
    {kIdcCoverBackCheck, kCoverRefreshBack},
    {kIdcCoverBackBlank, kCoverRefreshBackKind},
    {kIdcCoverBackPrinted, kCoverRefreshBackKind},
    {kIdcCoverSourceList, kCoverRefreshSource},
    {kIdcCoverFrontTrayList, kCoverRefreshFrontTray},
    {kIdcCoverBackTrayList, kCoverRefreshBackTray},
    {kIdcCoverInsertCheck, kCoverRefreshInsert},
    {kIdcCoverPaperTypeList, kCoverRefreshPaperType},
    {kIdcCoverFeederFrontCheck, kCoverRefreshFeederFront},
    {kIdcCoverFeederFrontList, kCoverRefreshFeederFront},
    {kIdcCoverFeederBackCheck, kCoverRefreshFeederBack},
    {kIdcCoverFeederBackList, kCoverRefreshFeederBack},
    {kIdcCoverListNameList, kCoverRefreshListName},
};

// A missing list reads as 0, so callers can compare values without testing the pointer.
uint16_t Cur(const OptionListHeader* list) { return list ? list->current : 0; }
void Commit(CheckSlot& s) { s.committed = s.current; }
// Lists may be missing from the settings, and those are passed over.
void Commit(OptionListHeader* l) {
  if (l) l->committed = l->current;
}
// Only the value 1 shows as checked.
void SetCheck(HWND page, int id, const CheckSlot& slot) {
  CheckDlgButton(page, id, slot.current == 1 ? BST_CHECKED : BST_UNCHECKED);
}

// The combo boxes of the page and their lists.
OptionList* ComboList(UiContext* ctx, uint16_t control) {
  // A control that is no combo box of this page gives null.
  switch (control) {
    case kIdcCoverSourceList: return ctx->lpCoverSource;
    case kIdcCoverFrontTrayList: return ctx->lpFrontCoverTray;
    case kIdcCoverBackTrayList: return ctx->lpBackCoverTray;
    case kIdcCoverPaperTypeList: return ctx->lpCoverMediaType;
    case kIdcCoverFeederFrontList: return ctx->lpFrontPITray;
    case kIdcCoverFeederBackList: return ctx->lpBackPITray;
    case kIdcCoverListNameList: return ctx->lpInterSheetList;
  }
  return nullptr;
}

void FillCombo(HWND page, UiContext* ctx, uint16_t control) { FillOptionCombo(page, ctx, {control, ComboList(ctx, control)}); }

// The cover source, the feeder trays and cover insertion have no row in
// the item table, so the solver cannot read them from
// the page: the page takes the user's choice itself.
void TakeUnboundChoice(HWND page, UiContext* ctx, uint16_t control) {
  // A control with a row is left alone, since the solver reads it from the page.
  if (GetItemType(control) != kNotAnItem) return;
  if (control == kIdcCoverInsertionCheck) {
    ctx->InsertCoverSheet_Check.current = IsDlgButtonChecked(page, kIdcCoverInsertionCheck) == BST_CHECKED ? 1 : 0;
    return;
  }
  OptionList* list = ComboList(ctx, control);
  const auto position = static_cast<int>(SendDlgItemMessageW(page, control, CB_GETCURSEL, 0, 0));
  // The settings change only when the position leads to an allowed item; otherwise the former
  // choice stays. Value and index are written as a pair.
  if (const OptionItem* chosen = AllowedOptionAt(list, position)) {
    list->current = chosen->value;
    list->currentIndex = static_cast<uint16_t>(position);
  }
}

// The order matters: the unbound choice has to be in the settings before the rules run, or they
// would resolve against the old value.
void Resolve(HWND page, UiContext* ctx, uint16_t control) {
  TakeUnboundChoice(page, ctx, control);
  ResolveAfterChange(page, ctx, control);
  MarkSheetChanged(page);
}

// A feature dialog on the settings; one that cannot be opened counts as cancelled.
INT_PTR RunDialog(HWND page, UiContext* ctx, uint16_t templateId) {
  // Names the open dialog while it runs and goes back to this page's id afterwards, whatever the
  // outcome.
  ctx->ActiveDialogId = templateId;
  INT_PTR r = OpenFeatureDialog(page, templateId, reinterpret_cast<LPARAM>(ctx));
  ctx->ActiveDialogId = kCoverPageId;
  // DialogBox-style -1 becomes IDCANCEL, so callers need to test only for the results of a dialog
  // that ran.
  return r == -1 ? IDCANCEL : r;
}

bool HasCoverPages(UiContext* ctx) {
  uint8_t count = 0;
  int16_t page = 0;
  // Room for one page number is enough, because only the presence of pages is asked. A failed read
  // counts as none.
  return PageBlockGet(&ctx->pagenumStr, kCoverPagesSlot, &count, &page, 1) && count > 0;
}

// The inserter's controls that the rules hold no rows for (the template
// lacks them; the page serves them) follow those it does, as the page's
// other covers do: each feeder tray list with its check, cover insertion
// with the inserter (the rules' state of the feeder group), and the
// button that reopens its dialog while it is on. Without permission to
// change settings only the button is the page's to enable.
void EnableFeederExtras(HWND page, UiContext* ctx) {
  const bool inserter = IsItemEnabled(kIdcCoverFeederGroup) != 0;
  // A control the template lacks is skipped.
  auto enable = [&](int id, bool on) {
    if (HWND c = GetDlgItem(page, id)) EnableWindow(c, on);
  };
  if (ctx->mayChange) {
    enable(kIdcCoverFeederFrontList, inserter && ctx->FrontCoverSheet_Check.current == 1);
    enable(kIdcCoverFeederBackList, inserter && ctx->BackCoverSheet_Check.current == 1);
    enable(kIdcCoverInsertionCheck, inserter);
  }
  enable(kIdcCoverInsertionButton, inserter && ctx->InsertCoverSheet_Check.current == 1);
}

// The cover insertion dialog; without pages cover insertion goes off again.
// Answers false when it went off.
bool AskCoverPages(HWND page, UiContext* ctx) {
  // The dialog's result is not looked at; the stored pages decide. Cancelling with pages from an
  // earlier visit therefore leaves cover insertion on, while OK without pages turns it off.
  RunDialog(page, ctx, kDlgCoverInsert);
  if (HasCoverPages(ctx)) return true;
  TurnOffCoverInsertWithNotice(page, kStrCoverCaption, kStrNoCoverPages, 0, 1, ctx);
  // After the switch-off, so the check box is redrawn from the new value.
  CoverPageMarkDirty(page, kIdcCoverInsertionCheck, 0);
  return false;
}

void CoverInsertionChecked(HWND page, UiContext* ctx) {
  // Read before the click is taken over, as it is the only way to tell a switch-on from a repeated
  // call.
  const uint16_t before = ctx->InsertCoverSheet_Check.current;
  TakeUnboundChoice(page, ctx, kIdcCoverInsertionCheck);
  ResolveAfterChange(page, ctx, kIdcCoverInsertionCheck);
  CoverPageMarkDirty(page, kIdcCoverInsertionCheck, 0);
  // Asked only on the step from 0 to 1, and only if the value is still 1 after the rules have run.
  // When the user enters no pages the function ends here, since AskCoverPages has already put the
  // check back.
  if (before == 0 && ctx->InsertCoverSheet_Check.current == 1 && !AskCoverPages(page, ctx)) return;
  InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
  MarkSheetChanged(page);
}

void PaperTypeChosen(HWND page, UiContext* ctx) {
  OptionList* list = ctx->lpCoverMediaType;
  if (!list) return;
  // Both values are kept because the dialog below works on the settings themselves, and a cancel
  // has to undo what it did to them.
  const uint16_t oldType = list->current;
  const uint16_t oldTray = Cur(ctx->lpOIPaperTray);
  // An index into the list's items, not the row in the combo box; an index at or past count means
  // no item was found.
  const uint16_t i = FindOptionByComboItem(GetDlgItem(page, kIdcCoverPaperTypeList), list);
  if (i < list->count && list->Items()[i].value == kOhpInterleave) {
    const uint32_t trayEnabled = IsItemEnabled(kIdcOhpTrayList);
    // The tray item is enabled just for this dialog, so that a permitted tray can be chosen for
    // it, and gets its former state back as soon as the dialog closes.
    SetItemEnabled(kIdcOhpTrayList, 1);
    EnsureAllowedValue(page, ctx, kIdcOhpTrayList);
    ctx->ActiveDialogId = kDlgOhpInterleave;
    // Taken before the dialog opens, ahead of the change list built after it. RunDialog is not
    // used here because it would set ActiveDialogId back to the page before that list is built.
    SnapshotUiItems(ctx);
    INT_PTR r = OpenFeatureDialog(page, kDlgOhpInterleave, reinterpret_cast<LPARAM>(ctx));
    if (r == -1) r = IDCANCEL;
    SetItemEnabled(kIdcOhpTrayList, trayEnabled);
    if (r != IDCANCEL) BuildDialogChangeList(ctx, kDlgOhpInterleave);
    ctx->ActiveDialogId = kCoverPageId;
    if (r == IDCANCEL) {
      // The combo box still shows the refused choice, so besides the two settings its selection is
      // put back too. If the old type has no row, -1 clears the selection. The sheet is not marked
      // as changed on this path.
      list->current = oldType;
      if (ctx->lpOIPaperTray) ctx->lpOIPaperTray->current = oldTray;
      const int16_t position = FindComboIndex(list, static_cast<int16_t>(oldType));
      SendDlgItemMessageW(page, kIdcCoverPaperTypeList, CB_SETCURSEL, position < 0 ? static_cast<WPARAM>(-1) : position,
                          0);
      PreviewInvalidateAll(page, ctx);
      return;
    }
  }
  // Reached for an ordinary paper type at once, and for the special one after its dialog was
  // accepted.
  ResolveAfterChange(page, ctx, kIdcCoverPaperTypeList);
  MarkSheetChanged(page);
}

void InsertDefaults(HWND page, UiContext* ctx) {
  // Any result but IDOK leaves the page as it is, without a redraw or a change mark.
  if (RunDialog(page, ctx, kDlgInsertDefaults) != IDOK) return;
  CoverPageRefresh(page);
  // The rules are evaluated first and their states then put on the controls; the other way round
  // the controls would show the states from before the dialog.
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  FillInsertListView(page, ctx);
  PreviewInvalidateAll(page, ctx);
  StoreInsertList(page, ctx);
  MarkSheetChanged(page);
}

void IndexPaper(HWND page, UiContext* ctx) {
  const uint16_t tabs = Cur(ctx->lpTabIndexNum);
  // Renumbering waits for a changed value: going from 5 to 8 numbers the tabs again and refills
  // the view, while accepting 5 again leaves existing numbers alone. The old value has to be read
  // before the dialog runs.
  if (RunDialog(page, ctx, kDlgIndexPaper) == IDOK && Cur(ctx->lpTabIndexNum) != tabs) {
    AutoNumberIndexTabs(0, ctx);
    FillInsertListView(page, ctx);
  }
  MarkSheetChanged(page);
}

void RestoreDefaults(HWND page, UiContext* ctx) {
  // Focus is moved off the button while the rules change the page and returned to it afterwards.
  SetFocus(page);
  ResolveAfterChange(page, ctx, kIdcCoverDefaultsButton);
  if (HWND button = GetDlgItem(page, kIdcCoverDefaultsButton)) SetFocus(button);
  // The page numbers of cover insertion are cleared in a step of their own, after the rules have
  // set the defaults.
  ClearCoverInsertPages(ctx);
  MarkSheetChanged(page);
}

INT_PTR CoverCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  // Combo boxes send other notifications as well, such as opening and closing; only a changed
  // selection counts as a choice.
  const bool selChange = HIWORD(wParam) == CBN_SELCHANGE;
  auto checked = [&] { return IsDlgButtonChecked(page, id) == BST_CHECKED; };
  switch (id) {
    case kIdcCoverFrontCheck: case kIdcCoverBackCheck: case kIdcCoverInsertCheck: case kIdcCoverFeederFrontCheck:
    case kIdcCoverFeederBackCheck:
      Resolve(page, ctx, id);
      // The tray lists have no rows in the rules, so each click on a check has to bring their
      // enabled state up to date here.
      EnableFeederExtras(page, ctx);
      return TRUE;
    case kIdcCoverSourceList: case kIdcCoverFrontTrayList: case kIdcCoverBackTrayList: case kIdcCoverFeederFrontList:
    case kIdcCoverFeederBackList: case kIdcCoverListNameList:
      if (selChange) Resolve(page, ctx, id);
      return TRUE;
    case kIdcCoverFrontBlank: case kIdcCoverFrontPrinted:
      // A click on the button already chosen changes nothing. Blank is 2 and printed is 3: with 3
      // stored, a click on blank resolves the change, and a second click finds 2 and stops.
      if (checked() && Cur(ctx->lpFrontCover) != (id == kIdcCoverFrontBlank ? 2 : 3)) Resolve(page, ctx, id);
      return TRUE;
    case kIdcCoverBackBlank: case kIdcCoverBackPrinted:
      if (checked() && Cur(ctx->lpBackCover) != (id == kIdcCoverBackBlank ? 2 : 3)) Resolve(page, ctx, id);
      return TRUE;
    case kIdcCoverPaperTypeList:
      if (selChange) PaperTypeChosen(page, ctx);
      return TRUE;
    case kIdcCoverInsertionCheck:
      CoverInsertionChecked(page, ctx);
      return TRUE;
    case kIdcCoverInsertionButton:
      ResolveAfterChange(page, ctx, kIdcCoverInsertionButton);
      // Tested after the rules have run, so the dialog does not open if they turned cover
      // insertion off.
      if (ctx->InsertCoverSheet_Check.current == 1) AskCoverPages(page, ctx);
      InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcCoverInsertDefaultsButton: InsertDefaults(page, ctx); return TRUE;
    case kIdcCoverIndexPaperButton: IndexPaper(page, ctx); return TRUE;
    // The last argument tells a new entry (1) from a change to an existing one (2).
    case kIdcCoverInsertAdd: EditInsertEntry(page, ctx, 1); return TRUE;
    case kIdcCoverInsertEdit: EditInsertEntry(page, ctx, 2); return TRUE;
    case kIdcCoverInsertDelete: DeleteInsertEntry(page, ctx); return TRUE;
    case kIdcCoverInsertUp: MoveInsertEntry(page, ctx, 1); return TRUE;
    case kIdcCoverInsertDown: MoveInsertEntry(page, ctx, 2); return TRUE;
    case kIdcCoverRecallButton:
      // Stored before the menu opens, so the settings hold the current insert list when a menu
      // choice acts on them.
      StoreInsertList(page, ctx);
      ShowRecallMenu(page, ctx, static_cast<int>(wParam));
      return TRUE;
    case kIdcCoverDefaultsButton: RestoreDefaults(page, ctx); return TRUE;
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, CoverPageMarkDirty);
  }
  return FALSE;
}

// Without settings or a block nothing is set up, and CoverPageDlgProc then answers FALSE to later
// messages for want of a block. The items have to be bound before the rules are evaluated.
void CoverPageInit(HWND page, UiContext* ctx) {
  auto* b = ctx ? AllocPageBlock<CoverBlock>(page, ctx) : nullptr;
  if (!b) return;
  b->page = page;
  SetMarkDirtyRoutine(kCoverPageId, CoverPageMarkDirty);
  CheckSheetTitle(page, ctx);
  // Set before the first CoverPageRefresh, which draws only what is marked.
  CoverMask(ctx) = kCoverRefreshAll;
  auto committed = [&](int id, const CheckSlot& s) {
    CheckDlgButton(page, id, s.committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  };
  committed(kIdcCoverFrontCheck, ctx->Front_Check);
  committed(kIdcCoverBackCheck, ctx->Back_Check);
  committed(kIdcCoverInsertCheck, ctx->InterSheet_Check);
  committed(kIdcCoverInsertionCheck, ctx->InsertCoverSheet_Check);
  BindItems(ctx);
  ctx->ActiveDialogId = kCoverPageId;
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  CoverPageRefresh(page);
  // The former procedure is kept in the block, since CoverPageFree needs it to undo the
  // subclassing.
  if (HWND list = GetDlgItem(page, kIdcCoverInsertList))
    b->listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InsertListSubclassProc)));
  // Comes after the enable states of the rules, which could otherwise enable these controls again.
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
  b->upOnFirstEntry = 0;
  b->pageUp = 0;
  // No row is remembered yet; 0 would be the first row.
  b->rememberedRow = -1;
  b->conflictsBefore = 0xFFFF;
  InitInsertListColumns(page, ctx);
  FillInsertListView(page, ctx);
  PreviewInvalidateAll(page, ctx);
}

void CoverPageFree(HWND page) {
  CoverBlock* b = CoverBlockOf(page);
  if (!b) return;
  HWND list = GetDlgItem(page, kIdcCoverInsertList);
  // Put back before the block is freed, as the block holds the only copy of the former procedure.
  if (list && b->listProc) SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(b->listProc));
  // Setting a null image list detaches the old one and returns it, so it can be destroyed while
  // the list view no longer uses it.
  if (list)
    if (auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0)))
      ImageList_Destroy(images);
  FreePageBlock(page);
}

INT_PTR CoverNotify(HWND page, CoverBlock* b, const NMHDR* hdr) {
  UiContext* ctx = b->head.ctx;
  // The insert list's notifications are told apart by control id before the codes of the property
  // sheet are looked at.
  if (hdr->idFrom == kIdcCoverInsertList) {
    ctx->ActiveDialogId = kCoverPageId;
    OnInsertListNotify(page, b, hdr);
    return TRUE;
  }
  switch (hdr->code) {
    case PSN_SETACTIVE:
      ctx->ActiveDialogId = kCoverPageId;
      BindItems(ctx);
      // Without permission to change settings the page stays as CoverPageInit left it; redrawing
      // would run the enable rules over the disabled controls.
      if (!ctx->mayChange) return SetPageResult(page, 0);
      // Marks everything, so the page is drawn anew from the settings each time it becomes active.
      CoverMask(ctx) = kCoverRefreshAll;
      CoverPageRefresh(page);
      FillInsertListView(page, ctx);
      EvaluateEnableRules(page, ctx);
      ApplyEnableStates(page, ctx);
      PreviewInvalidateAll(page, ctx);
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
      // Leaving the page stores the insert list; the answer FALSE lets the sheet move on.
      StoreInsertList(page, ctx);
      return SetPageResult(page, FALSE);
    case PSN_APPLY:
      return AnswerApply(page, ctx, CoverPageApply(ctx));
    case PSN_HELP:
      ShowPageHelp(page, kCoverHelpContext);
      return TRUE;
    case PSN_RESET:
      return TRUE;
  }
  return FALSE;
}

INT_PTR CoverDrawItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item) {
  // Evaluated for each item drawn, so the pictures and list rows are drawn with current rule
  // states.
  EvaluateEnableRules(page, ctx);
  if (item->CtlID == kIdcCoverInsertList) {
    DrawInsertListItem(ctx, item);
    return TRUE;
  }
  return DrawPreviewPageItem(page, ctx, item, kIdcCoverMessageTrigger);
}

}  // namespace

void CoverPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  // Bits still pending from earlier are dropped: a call redraws just the parts of its own control.
  CoverMask(ctx) = 0;
  // Two separate passes, first the check box and then the view buttons, each with its own mask.
  if (control == kIdcCoverInsertionCheck) {
    CoverMask(ctx) = kCoverRefreshInsertion;
    CoverPageRefresh(page);
    CoverMask(ctx) = kCoverRefreshView;
    CoverPageRefresh(page);
    return;
  }
  // A control without a row leaves the mask at 0; the refresh then only brings the feeder
  // controls' enabled states up to date.
  for (const DirtyBits& row : kDirtyBits)
    if (row.control == control) CoverMask(ctx) |= row.bits;
  CoverPageRefresh(page);
}

void CoverPageRefresh(HWND page) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  uint32_t& mask = CoverMask(ctx);
  // Clears the bit as it is tested, before the work starts, so a refresh reached from within that
  // work does not repeat it.
  auto take = [&](uint32_t bit) {
    const bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  };
  // Only the value 2 selects blank. Any other value, and a missing list, which reads as 0, selects
  // printed.
  auto radios = [&](int blank, int printed, const OptionListHeader* list) {
    const bool isBlank = Cur(list) == 2;
    CheckDlgButton(page, blank, isBlank ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(page, printed, isBlank ? BST_UNCHECKED : BST_CHECKED);
  };
  if (take(kCoverRefreshFront)) SetCheck(page, kIdcCoverFrontCheck, ctx->Front_Check);
  if (take(kCoverRefreshFrontKind)) radios(kIdcCoverFrontBlank, kIdcCoverFrontPrinted, ctx->lpFrontCover);
  if (take(kCoverRefreshBack)) SetCheck(page, kIdcCoverBackCheck, ctx->Back_Check);
  if (take(kCoverRefreshBackKind)) radios(kIdcCoverBackBlank, kIdcCoverBackPrinted, ctx->lpBackCover);
  if (take(kCoverRefreshSource)) FillCombo(page, ctx, kIdcCoverSourceList);
  if (take(kCoverRefreshFrontTray)) FillCombo(page, ctx, kIdcCoverFrontTrayList);
  if (take(kCoverRefreshBackTray)) FillCombo(page, ctx, kIdcCoverBackTrayList);
  if (take(kCoverRefreshInsert)) SetCheck(page, kIdcCoverInsertCheck, ctx->InterSheet_Check);
  if (take(kCoverRefreshListName)) FillCombo(page, ctx, kIdcCoverListNameList);
  if (take(kCoverRefreshPaperType)) FillCombo(page, ctx, kIdcCoverPaperTypeList);
  if (take(kCoverRefreshFeederFront)) {
    SetCheck(page, kIdcCoverFeederFrontCheck, ctx->FrontCoverSheet_Check);
    FillCombo(page, ctx, kIdcCoverFeederFrontList);
  }
  if (take(kCoverRefreshFeederBack)) {
    SetCheck(page, kIdcCoverFeederBackCheck, ctx->BackCoverSheet_Check);
    FillCombo(page, ctx, kIdcCoverFeederBackList);
  }
  if (take(kCoverRefreshView))
    CheckRadioButton(page, kIdcViewPaper, kIdcViewMachine, Cur(ctx->p100) == 1 ? kIdcViewPaper : kIdcViewMachine);
  if (take(kCoverRefreshInsertion)) SetCheck(page, kIdcCoverInsertionCheck, ctx->InsertCoverSheet_Check);
  // Runs whatever the mask holds, because these states depend on the checks and the rules and not
  // on the bits.
  EnableFeederExtras(page, ctx);
}

// Making the current values the committed ones comes first, then the common steps, the insert list
// and the saving. Without settings there is nothing to store, which counts as success.
bool CoverPageApply(UiContext* ctx) {
  if (!ctx) return true;
  CheckSlot* checks[] = {&ctx->Front_Check,           &ctx->Back_Check,          &ctx->p27,
                         &ctx->FrontCoverSheet_Check, &ctx->BackCoverSheet_Check, &ctx->InsertCoverSheet_Check,
                         &ctx->InterSheet_Check};
  for (CheckSlot* c : checks) Commit(*c);
  OptionListHeader* lists[] = {
      ctx->lpFrontCover,     ctx->lpBackCover,     ctx->lpCoverSource, ctx->lpCoverMediaType, ctx->lpMediaSource,
      ctx->lpMediaType,      ctx->p28,             ctx->lpFrontCoverTray, ctx->lpBackCoverTray, ctx->lpFrontPITray,
      ctx->lpBackPITray,     ctx->lpInsertPITray,  ctx->lpInterSheetList, ctx->p100,
  };
  for (OptionListHeader* l : lists) Commit(l);
  RunCommonApplySteps(ctx, false);
  // No page window is passed, as the function is given only the settings.
  StoreInsertList(nullptr, ctx);
  const bool stored = SaveListsOnApply(ctx, 2);
  // Set even when saving the lists failed; the caller learns of that through the return value.
  ctx->settingsApplied = 1;
  return stored;
}

INT_PTR CALLBACK CoverPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // Sees each message first, including those answered early below.
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) {
    CoverPageInit(page, PageContextFromInit(lParam));
    return TRUE;
  }
  // Messages can arrive before WM_INITDIALOG has made the block, and also after it was freed; both
  // get FALSE.
  CoverBlock* b = CoverBlockOf(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  // Messages common to pages with menus are answered here and never reach the switch.
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kCoverPageId;
      // Quick menu commands arrive as WM_COMMAND too, so they are offered there before the id is
      // taken for a control.
      if (HandleQuickMenuCommand(page, ctx, LOWORD(wParam))) return TRUE;
      return CoverCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return CoverNotify(page, b, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      return PaintPage(page, [] {});
    case WM_DRAWITEM:
      return CoverDrawItem(page, ctx, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      // Frees the block, so b must not be used afterwards.
      CoverPageFree(page);
      return TRUE;
  }
  return FALSE;
}
