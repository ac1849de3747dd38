// The Finishing page: bookbinding finishing (N-up, combining, two-sided,
// booklet, binding margin, chapters), the finishing unit (stitch/fold/trim,
// staple, punch) and job control (pause, image shift, image save), with the
// previews, the restore-defaults button and the Save/Recall menu.
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/recallmenu.h"
#include "ui/library/usetdlg.h"
#include "ui/pages/finishing.h"

#include <iterator>

#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/library/preview.h"
#include "ui/pages/pages.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"

namespace {

constexpr uint32_t kFinishingHelpContext = 2004;

// Controls disabled when the caller gave no permission to change settings.
constexpr uint16_t kInputControls[] = {
    kIdcFinishingCheck, kIdcFinishingNupCheck, kIdcFinishingLayoutList, kIdcFinishingOrderList, kIdcFinishingOrderLabel,
    kIdcFinishingBorderList, kIdcFinishingBorderLabel, kIdcFinishingCombineCheck, kIdcFinishingDuplexCheck,
    kIdcFinishingDuplexList, kIdcFinishingBookletCheck, kIdcFinishingBookletList, kIdcFinishingCenterFinishCheck,
    kIdcFinishingCenterFinishList, kIdcFinishingStapleCheck, kIdcFinishingStapleList, kIdcFinishingPunchCheck,
    kIdcFinishingPunchList, kIdcFinishingPauseCheck, kIdcFinishingProofOn, kIdcFinishingProofOff,
    kIdcFinishingProofLabel, kIdcFinishingDefaultsButton, kIdcFinishingSaveOnly, kIdcFinishingSaveAndPrint,
    kIdcFinishingChapterCheck, kIdcFinishingChapterEdit, kIdcFinishingChapterLabel, kIdcFinishingChapterExample,
    kIdcFinishingImageSaveCheck, kIdcFinishingJobPasswordButton, kIdcFinishingImageShiftCheck, kIdcFinishingTandemCheck,
    kIdcFinishingTandemList, kIdcFinishingImageShiftButton, kIdcFinishingBindMarginCheck, kIdcFinishingBindMarginList,
    kIdcViewLabel, kIdcViewPaper, kIdcViewMachine, kIdcPreviewFrame, kIdcLayoutPreview, kIdcMachinePreview,
    kIdcFinishingRecallButton, kIdcFinishingCombineList,
};
// Check boxes set from their committed values when the page opens.
struct CheckRow {
  uint16_t control;
  // A pointer to member, so the table can be constexpr and hold no context; the slot is reached
  // only when applied to one, as in `ctx->*row.slot`.
  CheckSlot UiContext::*slot;
};
constexpr CheckRow kChecks[] = {
    {kIdcFinishingCheck, &UiContext::POD_Check}, {kIdcFinishingNupCheck, &UiContext::POD_Nup_Check},
    {kIdcFinishingCombineCheck, &UiContext::POD_OnePerSheet_Check},
    {kIdcFinishingDuplexCheck, &UiContext::POD_Duplex_Check},
    {kIdcFinishingBookletCheck, &UiContext::POD_Booklet_Check}, {kIdcFinishingChapterCheck, &UiContext::Chapter_Check},
    {kIdcFinishingCenterFinishCheck, &UiContext::CenterFinish_Check},
    {kIdcFinishingStapleCheck, &UiContext::POD_Staple_Check}, {kIdcFinishingPunchCheck, &UiContext::POD_Punch_Check},
    {kIdcFinishingPauseCheck, &UiContext::WaitMode_Check}, {kIdcFinishingImageSaveCheck, &UiContext::JobComb_Check},
    {kIdcFinishingImageShiftCheck, &UiContext::ImageShift_Check},
    {kIdcFinishingTandemCheck, &UiContext::TandemMode_Check},
    {kIdcFinishingBindMarginCheck, &UiContext::POD_BindMargin_Check},
};

// The mark-dirty table: control id -> bits.
struct DirtyBits {
  uint16_t control;
  // The bits for FinishingPageRefresh. It looks at the layout, order and border bits only inside
  // its N-up section, so those lists' rows carry kFinishingRefreshNup as well; with their own bit
  // alone, the list would stay stale and the bit pending until a later N-up refresh.
  uint32_t bits;
};
// Searched from the top and the first match wins, so a second row for the same control would have
// no effect. A control without a row causes no refresh.
constexpr DirtyBits kDirtyBits[] = {
    {kIdcViewPaper, kFinishingRefreshView},
    {kIdcViewMachine, kFinishingRefreshView},
    {kIdcFinishingCheck, kFinishingRefreshFinishing},
    {kIdcFinishingNupCheck, kFinishingRefreshNup},
    {kIdcFinishingLayoutList, kFinishingRefreshNup | kFinishingRefreshLayout},
    {kIdcFinishingOrderList, kFinishingRefreshNup | kFinishingRefreshOrder},
    {kIdcFinishingBorderList, kFinishingRefreshNup | kFinishingRefreshBorder},
    {kIdcFinishingCombineCheck, kFinishingRefreshCombine},
    {kIdcFinishingCombineList, kFinishingRefreshCombine},
    {kIdcFinishingDuplexCheck, kFinishingRefreshDuplex},
    {kIdcFinishingDuplexList, kFinishingRefreshDuplex},
    {kIdcFinishingBookletCheck, kFinishingRefreshBooklet},
    {kIdcFinishingBookletList, kFinishingRefreshBooklet},
    {kIdcFinishingChapterCheck, kFinishingRefreshChapter},
    {kIdcFinishingChapterEdit, kFinishingRefreshChapter},
    {kIdcFinishingCenterFinishCheck, kFinishingRefreshCenterFinish},
    {kIdcFinishingCenterFinishList, kFinishingRefreshCenterFinish},
    {kIdcFinishingStapleCheck, kFinishingRefreshStaple},
    {kIdcFinishingStapleList, kFinishingRefreshStaple},
    {kIdcFinishingPunchCheck, kFinishingRefreshPunch},
    {kIdcFinishingPunchList, kFinishingRefreshPunch},
    {kIdcFinishingPauseCheck, kFinishingRefreshPause},
    {kIdcFinishingProofOn, kFinishingRefreshPause},
    {kIdcFinishingProofOff, kFinishingRefreshPause},
    {kIdcFinishingImageShiftCheck, kFinishingRefreshImageShift},
    {kIdcFinishingTandemCheck, kFinishingRefreshTandem},
    {kIdcFinishingTandemList, kFinishingRefreshTandem},
    {kIdcFinishingImageSaveCheck, kFinishingRefreshJobControl},
    {kIdcFinishingJobPasswordButton, kFinishingRefreshJobControl},
    {kIdcFinishingSaveOnly, kFinishingRefreshJobControl},
    {kIdcFinishingSaveAndPrint, kFinishingRefreshJobControl},
    {kIdcFinishingIdentityList, kFinishingRefreshJobControl},
    {kIdcFinishingIdentityButton, kFinishingRefreshJobControl},
    {kIdcFinishingBindMarginCheck, kFinishingRefreshBindMargin},
    {kIdcFinishingBindMarginList, kFinishingRefreshBindMargin},
};

// Null until FinishingPageInit has allocated the block, so callers test the result before using
// it.
FinishingBlock* Block(HWND page) { return GetPageBlock<FinishingBlock>(page); }

// A missing list reads as 0, the same as a list whose current value is 0. Callers that compare
// with 1 or 2 therefore need no null test of their own.
uint16_t Current(const OptionListHeader* list) { return list ? list->current : 0; }
void SetCurrent(OptionListHeader* list, uint16_t value) {
  if (list) list->current = value;
}
uint16_t ViewOf(const UiContext* ctx) { return Current(ctx->p100); }
// Only the value 1 shows as checked; any other value clears the box. It shows the current value,
// while FinishingPageInit first sets the boxes from the committed one.
void SetCheck(HWND page, int id, const CheckSlot& slot) {
  CheckDlgButton(page, id, slot.current == 1 ? BST_CHECKED : BST_UNCHECKED);
}
// A radio pair showing values 1 and 2 of a list; other values leave both.
void SetRadioPair(HWND page, int first, int second, const OptionListHeader* list) {
  // Current gives 0 for a null list, so a missing list also leaves both buttons as they are.
  const uint16_t v = Current(list);
  if (v != 1 && v != 2) return;
  CheckDlgButton(page, first, v == 1 ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(page, second, v == 2 ? BST_CHECKED : BST_UNCHECKED);
}

void Commit(CheckSlot& s) { s.committed = s.current; }
void Commit(NumberSlot& s) { s.committed = s.current; }
// Accepts null because FinishingPageApply hands over its list pointers untested.
void Commit(OptionListHeader* l) {
  if (l) l->committed = l->current;
}

// The usual path of a user's change: the rules run for the control first, and only then is the
// sheet marked as changed. Controls that need a dialog or further checks call ResolveAfterChange
// themselves and do the extra work around it.
void Resolve(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  MarkSheetChanged(page);
}

// Assigns the whole mask instead of adding bits, so every section of FinishingPageRefresh runs,
// whatever was pending before.
void Redisplay(HWND page, UiContext* ctx) {
  FinishingMask(ctx) = kFinishingRefreshAll;
  FinishingPageRefresh(page);
}

// What the binding-margin step needs of the page.
const SetupStepHooks kFinishingHooks = {
    [](HWND page, UiContext* ctx, uint32_t) { Redisplay(page, ctx); },
    FinishingPageMarkDirty,
    ApplyEnableStates,
    [](HWND page, UiContext*) { FillFinishingCombo(page, kIdcFinishingBindMarginList); },
    PreviewInvalidateAll,
    nullptr,  // the page has no zoom controls
};

// Sets the page up in a fixed order: block and pictures, items, rules, enable states, then the
// first refresh. With no context or no block it stops at once, and FinishingPageDlgProc then finds
// no block and leaves later messages unanswered.
void FinishingPageInit(HWND page, UiContext* ctx) {
  FinishingBlock* b = ctx ? AllocPageBlock<FinishingBlock>(page, ctx) : nullptr;
  if (!b) return;
  LoadFinishingPictures(page, b);
  SetMarkDirtyRoutine(kFinishingPageId, FinishingPageMarkDirty);
  CheckSheetTitle(page, ctx);
  // Set before anything below can call for a refresh, so that the first FinishingPageRefresh fills
  // all lists and boxes.
  FinishingMask(ctx) = kFinishingRefreshAll;
  for (const CheckRow& row : kChecks)
    CheckDlgButton(page, row.control, (ctx->*row.slot).committed == 1 ? BST_CHECKED : BST_UNCHECKED);
  BindItems(ctx);
  ctx->ActiveDialogId = kFinishingPageId;
  // The rules are evaluated before ApplyEnableStates puts their outcome on the controls, and both
  // come after BindItems.
  EvaluateEnableRules(page, ctx);
  ApplyEnableStates(page, ctx);
  FinishingPageRefresh(page);
  // Must follow ApplyEnableStates, which could otherwise enable controls again that a caller
  // without permission may not use.
  if (!ctx->mayChange) EnablePageControls(page, kInputControls, std::size(kInputControls), FALSE);
  ShowChapterPages(page, ctx);
  // SetWindowLongPtrW returns the procedure it replaces. The block keeps it so that
  // FinishingPageFreeState can put it back; if the edit control is missing, no subclass is made.
  if (HWND edit = GetDlgItem(page, kIdcFinishingChapterEdit))
    b->chapterProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageRangeEditSubclassProc)));
  PreviewInvalidateAll(page, ctx);
}

// Undoes FinishingPageInit in reverse: the edit control gets its own procedure back while the
// block still holds it, then the pictures go, and the block last because the steps before it read
// from it.
void FinishingPageFreeState(HWND page) {
  FinishingBlock* b = Block(page);
  if (!b) return;
  HWND edit = GetDlgItem(page, kIdcFinishingChapterEdit);
  if (edit && b->chapterProc) SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(b->chapterProc));
  FreeFinishingPictures(b);
  FreePageBlock(page);
}

// The rules run first, so the check box value tested below is the one they settled on, not just
// the click. The password dialog opens only if image save is on after that. The result of
// CheckJobIdPassword is not used here; FinishingMayLeave is where it can hold the user on the
// page.
void ImageSaveIdentity(HWND page, UiContext* ctx, uint16_t id) {
  ResolveAfterChange(page, ctx, id);
  if (ctx->JobComb_Check.current == 1) OpenFeatureDialog(page, kDlgJobPassword, reinterpret_cast<LPARAM>(ctx));
  CheckJobIdPassword(page, ctx);
  MarkSheetChanged(page);
}

INT_PTR FinishingCommand(HWND page, UiContext* ctx, WPARAM wParam) {
  const uint16_t id = LOWORD(wParam);
  const uint16_t code = HIWORD(wParam);
  // Notification codes are numbered separately for each control class, so this is used only in the
  // cases for combo boxes. Their other notifications, such as dropping the list down, are answered
  // without running the rules.
  const bool selChange = code == CBN_SELCHANGE;
  auto nowChecked = [&] { return IsDlgButtonChecked(page, id) == BST_CHECKED; };
  switch (id) {
    case kIdcFinishingCheck: case kIdcFinishingNupCheck: case kIdcFinishingCombineCheck: case kIdcFinishingDuplexCheck:
    case kIdcFinishingBookletCheck: case kIdcFinishingChapterCheck: case kIdcFinishingCenterFinishCheck:
    case kIdcFinishingStapleCheck: case kIdcFinishingPunchCheck: case kIdcFinishingPauseCheck:
    case kIdcFinishingImageShiftCheck: case kIdcFinishingTandemCheck: case kIdcFinishingBindMarginCheck:
    case kIdcJobIdEdit:
      Resolve(page, ctx, id);
      return TRUE;
    case kIdcFinishingLayoutList: case kIdcFinishingOrderList: case kIdcFinishingBorderList:
    case kIdcFinishingCombineList: case kIdcFinishingDuplexList: case kIdcFinishingBookletList:
    case kIdcFinishingCenterFinishList: case kIdcFinishingStapleList: case kIdcFinishingPunchList:
    case kIdcFinishingTandemList: case kIdcFinishingIdentityList:
      if (selChange) Resolve(page, ctx, id);
      return TRUE;
    case kIdcFinishingChapterEdit:
      // An edit control also sends EN_CHANGE when the program sets its text, as a refresh may do.
      // The rules run only if IsChapterTextChanged agrees that there is a change.
      if (code == EN_CHANGE && IsChapterTextChanged(page, ctx)) Resolve(page, ctx, id);
      return TRUE;
    case kIdcFinishingProofOn: case kIdcFinishingProofOff:
      // On stands for 1 and off for 2. With lpWaitMode at 1, clicking on again compares 1 with 1
      // and does nothing, while clicking off compares 1 with 2 and runs the rules. A missing list
      // reads as 0, so either button counts as a change.
      if (nowChecked() && Current(ctx->lpWaitMode) != (id == kIdcFinishingProofOn ? 1 : 2)) Resolve(page, ctx, id);
      return TRUE;
    case kIdcFinishingSaveOnly: case kIdcFinishingSaveAndPrint:
      // The same test against lpJobMode: save only is 1, save and print is 2, and choosing the
      // mode already in force does nothing.
      if (nowChecked() && Current(ctx->lpJobMode) != (id == kIdcFinishingSaveOnly ? 1 : 2)) Resolve(page, ctx, id);
      return TRUE;
    case kIdcFinishingImageSaveCheck: case kIdcFinishingJobPasswordButton:
      ImageSaveIdentity(page, ctx, id);
      return TRUE;
    case kIdcFinishingBindMarginList:
      if (selChange) {
        const OptionList* list = ctx->lpBindMargin;
        // The combo selection is turned into an index into the option list. The test against count
        // below keeps an index that matches no option from reaching Items(). The step is given the
        // option's value, not its index, and updates the page through kFinishingHooks.
        const uint16_t i = FindOptionByComboItem(GetDlgItem(page, id), list);
        if (list && i < list->count)
          BindMarginChoiceStep(page, ctx, id, kFinishingPageId, list->Items()[i].value, kFinishingHooks);
      }
      return TRUE;
    case kIdcFinishingImageShiftButton:
      // The rules see the button before the dialog opens. The sheet is marked as changed however
      // the dialog ends, since its result is not looked at.
      ResolveAfterChange(page, ctx, id);
      OpenFeatureDialog(page, kDlgImageShift, reinterpret_cast<LPARAM>(ctx));
      MarkSheetChanged(page);
      return TRUE;
    case kIdcFinishingIdentityButton:
      ResolveAfterChange(page, ctx, id);
      // Read after the rules have run. Type 1 asks through kDlgCode and type 2 through
      // kDlgJobPassword2; any other type, or a missing list, which reads as 0, opens nothing. The
      // preview is redrawn in each case.
      if (ctx->JobComb_Check.current == 1) {
        const uint16_t type = Current(ctx->lpJobCombType);
        if (type == 1) OpenFeatureDialog(page, kDlgCode, reinterpret_cast<LPARAM>(ctx));
        else if (type == 2) OpenFeatureDialog(page, kDlgJobPassword2, reinterpret_cast<LPARAM>(ctx));
      }
      InvalidateMachinePreview(page, kIdcMachinePreview, ctx);
      UpdateWindow(page);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcFinishingDefaultsButton:
      SetFocus(page);
      ResolveAfterChange(page, ctx, id);
      if (HWND button = GetDlgItem(page, id)) SetFocus(button);
      // The chapter pages are cleared as a step of their own, after the rules have handled the
      // button.
      ClearChapterPages(page, ctx);
      MarkSheetChanged(page);
      return TRUE;
    case kIdcFinishingRecallButton:
      // The menu opens only when the chapter pages pass their check. If they don't, the click
      // still counts as handled.
      if (CheckChapterPages(page, ctx)) ShowRecallMenu(page, ctx, static_cast<int>(wParam));
      return TRUE;
    case kIdcViewPaper: case kIdcViewMachine: return AnswerViewRadio(page, ctx, id, FinishingPageMarkDirty);
  }
  return FALSE;
}

// The quick menu's commands; a recall shows the recalled chapter pages.
bool FinishingMenuCommand(HWND page, UiContext* ctx, UINT command) {
  // A choice of a library entry straight from the menu. SnapshotUiItems has to come before the
  // recall and BuildRecallChangeList after it, since a snapshot taken later would already see the
  // recalled settings. ResolveAfterRecall comes after the list is built.
  if (IsLibraryMenuEntryId(command)) {
    SnapshotUiItems(ctx);
    RecallByMenuId(page, ctx, command);
    ShowChapterPages(page, ctx);
    BuildRecallChangeList(ctx);
    ResolveAfterRecall(page, ctx);
    MarkSheetChanged(page);
    return true;
  }
  if (command == kMenuRecall) {
    SnapshotUiItems(ctx);
    // The same steps with the recall done inside the dialog, so the snapshot is taken before it
    // opens. Any result other than IDOK skips the rest, but the command is still reported as
    // handled.
    if (OpenModuleDialog(page, kUsetRecallDlg, UsetRecallDlgProc, ctx) == IDOK) {
      ShowChapterPages(page, ctx);
      BuildRecallChangeList(ctx);
      ResolveAfterRecall(page, ctx);
      MarkSheetChanged(page);
    }
    return true;
  }
  // A false result tells FinishingPageDlgProc that this was no menu command, and it goes on to
  // FinishingCommand.
  return HandleQuickMenuCommand(page, ctx, command);
}

// Leaving the page: the chapter list must be valid and given, and image
// save needs its identity.
bool FinishingMayLeave(HWND page, UiContext* ctx) {
  // The text is stored before it is checked. If storing fails, the check does not run and the user
  // stays on the page.
  if (!StoreChapterPageList(page, ctx) || !CheckChapterPages(page, ctx)) return false;
  // An identity is asked for only while both the finishing box and image save are on. With
  // finishing off, image save alone does not hold the user back, and neither does an identity type
  // other than 1 or 2.
  if (ctx->POD_Check.current != 1 || ctx->JobComb_Check.current != 1) return true;
  switch (Current(ctx->lpJobCombType)) {
    case 1: return CheckUserIdForImageSave(page, ctx);
    case 2: return CheckJobIdPassword(page, ctx);
  }
  return true;
}

// Makes the current values the committed ones: lists, check boxes, numbers, then the border. Only
// after that does it run the steps shared by the pages. A new setting of this page must be added
// to one of the tables here, or its change will not be committed by this function.
bool FinishingPageApply(UiContext* ctx) {
  OptionListHeader* lists[] = {
      ctx->lpLayout,      ctx->lpOrder,        ctx->lpPOD_OnePerSheet,  ctx->lpDuplex,
      ctx->lpPOD_Booklet, ctx->lpCenterFinish, ctx->lpStaple,           ctx->lpPunch,
      ctx->lpWaitMode,    ctx->lpImgShiftMode, ctx->lpImgShiftDirectLRF, ctx->lpImgShiftDirectUDF,
      ctx->lpImgShiftDirectLRB, ctx->lpImgShiftDirectUDB, ctx->lpTandemMode, ctx->lpJobMode,
      ctx->lpBindMargin,  ctx->lpLayout_Select, ctx->p100,             ctx->lpJobCombType,
      ctx->lpJobModeSpl,
  };
  for (OptionListHeader* l : lists) Commit(l);
  CheckSlot* checks[] = {
      &ctx->POD_Check,        &ctx->POD_Nup_Check,    &ctx->POD_OnePerSheet_Check, &ctx->POD_Duplex_Check,
      &ctx->POD_Booklet_Check, &ctx->Chapter_Check,   &ctx->CenterFinish_Check,    &ctx->POD_Staple_Check,
      &ctx->POD_Punch_Check,  &ctx->WaitMode_Check,   &ctx->JobComb_Check,         &ctx->ImageShift_Check,
      &ctx->TandemMode_Check, &ctx->POD_BindMargin_Check, &ctx->Layout_Check,      &ctx->UnDisplayPassword_Check,
  };
  for (CheckSlot* c : checks) Commit(*c);
  NumberSlot* numbers[] = {&ctx->ImgShiftValueLRF, &ctx->ImgShiftValueUDF, &ctx->ImgShiftPageIntervalF,
                           &ctx->ImgShiftValueLRB, &ctx->ImgShiftValueUDB, &ctx->ImgShiftPageIntervalB,
                           &ctx->fMargin,          &ctx->bMargin};
  for (NumberSlot* n : numbers) Commit(*n);
  // The border is chosen in lpBorder2 but committed in lpBorder, so it can't go through the table
  // above. If lpBorder2 is missing, 0 is committed.
  if (ctx->lpBorder) ctx->lpBorder->committed = Current(ctx->lpBorder2);
  // Runs last so that it finds the committed values in place. Its result becomes the answer to
  // PSN_APPLY, but settingsApplied is set even when it returns false.
  const bool stored = RunCommonApplySteps(ctx, true);
  ctx->settingsApplied = 1;
  return stored;
}

INT_PTR FinishingNotify(HWND page, UiContext* ctx, const NMHDR* hdr) {
  switch (hdr->code) {
    case PSN_SETACTIVE:
      BindItems(ctx);
      // Without permission the page keeps the state FinishingPageInit gave it. Going on would let
      // ApplyEnableStates undo the disabling of the input controls.
      if (!ctx->mayChange) return SetPageResult(page, 0);
      Redisplay(page, ctx);
      ctx->ActiveDialogId = kFinishingPageId;
      EvaluateEnableRules(page, ctx);
      ApplyEnableStates(page, ctx);
      PreviewInvalidateAll(page, ctx);
      return SetPageResult(page, 0);
    case PSN_KILLACTIVE:
      // The property sheet reads the result the other way round: TRUE keeps the page active and
      // FALSE lets it go, so permission to leave is turned into FALSE.
      return SetPageResult(page, FinishingMayLeave(page, ctx) ? FALSE : TRUE);
    case PSN_APPLY:
      return AnswerApply(page, ctx, FinishingPageApply(ctx));
    case PSN_RESET:
      return TRUE;
    case PSN_HELP:
      ShowPageHelp(page, kFinishingHelpContext);
      return TRUE;
  }
  return FALSE;
}

// Answers for the owner-drawn combo boxes that this page paints itself. Any other item goes to
// DrawPreviewPageItem, along with the id of the page's message trigger.
INT_PTR FinishingDrawItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item) {
  switch (item->CtlID) {
    case kIdcFinishingLayoutList: case kIdcFinishingOrderList: case kIdcFinishingBorderList:
    case kIdcFinishingCombineList:
      DrawFinishingComboItem(page, item);
      return TRUE;
  }
  return DrawPreviewPageItem(page, ctx, item, kIdcFinishingMessageTrigger);
}

}  // namespace

// Registered by FinishingPageInit and also passed to the shared steps as a hook, hence the value
// parameter, which is not needed here. It adds the control's bits to those pending and refreshes
// at once. For the layout list, that sets the N-up and layout bits, so the N-up box and the layout
// list are updated while the order and border lists are left alone.
void FinishingPageMarkDirty(HWND page, uint16_t control, uint16_t) {
  UiContext* ctx = PageContext(page);
  if (!ctx) return;
  for (const DirtyBits& row : kDirtyBits)
    if (row.control == control) {
      FinishingMask(ctx) |= row.bits;
      FinishingPageRefresh(page);
      return;
    }
}

// Brings the controls in line with the context for each bit pending in the mask, and clears a bit
// as its section is taken. The order of the sections matters, because the finishing section near
// the end overwrites values set by the N-up section.
void FinishingPageRefresh(HWND page) {
  FinishingBlock* b = Block(page);
  if (!b) return;
  UiContext* ctx = b->head.ctx;
  // A reference to the mask in the context, not a copy, so the bits cleared by take stay cleared
  // after the return.
  uint32_t& mask = FinishingMask(ctx);
  // Tests a bit and clears it before the section does its work, so a refresh started from within
  // that work does not repeat the section.
  auto take = [&](uint32_t bit) {
    const bool set = (mask & bit) != 0;
    mask &= ~bit;
    return set;
  };
  auto pictures = [&] { DrawFinishingStatePictures(page, b); };
  // Keeps Layout_Check and lpLayout_Select in step: both become 1 or both become 0. They have no
  // control here but follow the N-up state, and FinishingPageApply commits them.
  auto layoutPair = [&](bool on) {
    ctx->Layout_Check.current = on ? 1 : 0;
    SetCurrent(ctx->lpLayout_Select, on ? 1 : 0);
  };
  // Drawn on every call, even with no bit pending, and again after those sections whose values can
  // change the pictures.
  pictures();
  if (take(kFinishingRefreshNup)) {
    SetCheck(page, kIdcFinishingNupCheck, ctx->POD_Nup_Check);
    // Looks at the N-up box alone. When the finishing bit is pending too, the later section
    // decides: with N-up at 1 and finishing at 0, the pair is set to 1 here and ends at 0.
    layoutPair(ctx->POD_Nup_Check.current == 1);
    if (take(kFinishingRefreshLayout)) FillFinishingCombo(page, kIdcFinishingLayoutList);
    if (take(kFinishingRefreshOrder)) FillFinishingCombo(page, kIdcFinishingOrderList);
    if (take(kFinishingRefreshBorder)) {
      FillFinishingCombo(page, kIdcFinishingBorderList);
      // lpBorder follows the choice made in lpBorder2, as it does again when FinishingPageApply
      // commits it.
      SetCurrent(ctx->lpBorder, Current(ctx->lpBorder2));
    }
  }
  // One feature made of a check box and a combo box, refreshed together under a single bit.
  struct Row {
    uint32_t bit;
    uint16_t check, combo;
    const CheckSlot* slot;
    // Whether the state pictures are drawn again after the row.
    bool repaint;
  };
  // Built on each call because the slots point into this page's context.
  const Row rows[] = {
      {kFinishingRefreshCombine, kIdcFinishingCombineCheck, kIdcFinishingCombineList, &ctx->POD_OnePerSheet_Check,
       false},
      {kFinishingRefreshDuplex, kIdcFinishingDuplexCheck, kIdcFinishingDuplexList, &ctx->POD_Duplex_Check, true},
      {kFinishingRefreshBooklet, kIdcFinishingBookletCheck, kIdcFinishingBookletList, &ctx->POD_Booklet_Check, true},
      {kFinishingRefreshStaple, kIdcFinishingStapleCheck, kIdcFinishingStapleList, &ctx->POD_Staple_Check, false},
      {kFinishingRefreshCenterFinish, kIdcFinishingCenterFinishCheck, kIdcFinishingCenterFinishList,
       &ctx->CenterFinish_Check, false},
      {kFinishingRefreshPunch, kIdcFinishingPunchCheck, kIdcFinishingPunchList, &ctx->POD_Punch_Check, false},
  };
  for (const Row& r : rows) {
    if (!take(r.bit)) continue;
    SetCheck(page, r.check, *r.slot);
    FillFinishingCombo(page, r.combo);
    if (r.repaint) pictures();
  }
  if (take(kFinishingRefreshPause)) {
    SetCheck(page, kIdcFinishingPauseCheck, ctx->WaitMode_Check);
    SetRadioPair(page, kIdcFinishingProofOn, kIdcFinishingProofOff, ctx->lpWaitMode);
    pictures();
  }
  if (take(kFinishingRefreshImageSave)) {
    SetCheck(page, kIdcFinishingImageSaveCheck, ctx->JobComb_Check);
    pictures();
  }
  if (take(kFinishingRefreshImageShift)) {
    SetCheck(page, kIdcFinishingImageShiftCheck, ctx->ImageShift_Check);
    pictures();
  }
  if (take(kFinishingRefreshChapter)) {
    SetCheck(page, kIdcFinishingChapterCheck, ctx->Chapter_Check);
    ShowChapterPages(page, ctx);
    pictures();
  }
  if (take(kFinishingRefreshTandem)) {
    SetCheck(page, kIdcFinishingTandemCheck, ctx->TandemMode_Check);
    FillFinishingCombo(page, kIdcFinishingTandemList);
  }
  if (take(kFinishingRefreshBindMargin)) {
    SetCheck(page, kIdcFinishingBindMarginCheck, ctx->POD_BindMargin_Check);
    FillFinishingCombo(page, kIdcFinishingBindMarginList);
  }
  // Covers the image save box as well as the save mode and identity list, because the rows of
  // kDirtyBits for these controls all set this one bit.
  if (take(kFinishingRefreshJobControl)) {
    SetCheck(page, kIdcFinishingImageSaveCheck, ctx->JobComb_Check);
    SetRadioPair(page, kIdcFinishingSaveOnly, kIdcFinishingSaveAndPrint, ctx->lpJobMode);
    FillFinishingCombo(page, kIdcFinishingIdentityList);
    pictures();
  }
  if (take(kFinishingRefreshFinishing)) {
    // Unlike the N-up section, this needs finishing and N-up both on. It must stay after that
    // section so that its stricter answer is the one that remains.
    layoutPair(ctx->POD_Check.current == 1 && ctx->POD_Nup_Check.current == 1);
    SetCheck(page, kIdcFinishingCheck, ctx->POD_Check);
  }
  if (take(kFinishingRefreshView))
    CheckRadioButton(page, kIdcViewPaper, kIdcViewMachine, ViewOf(ctx) == 1 ? kIdcViewPaper : kIdcViewMachine);
}

// WM_INITDIALOG is answered before the block is looked up, because that message creates it.
// Messages that arrive earlier, or after the state is freed, find no block and get the default
// handling.
INT_PTR CALLBACK FinishingPageDlgProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(message, lParam);
  if (message == WM_INITDIALOG) {
    FinishingPageInit(page, PageContextFromInit(lParam));
    return TRUE;
  }
  FinishingBlock* b = Block(page);
  if (!b) return FALSE;
  UiContext* ctx = b->head.ctx;
  // The shared menu handling may answer a message itself; only what it declines reaches the
  // switch.
  if (INT_PTR answer; AnswerMenuPageMessage(page, message, lParam, &answer)) return answer;
  switch (message) {
    case WM_COMMAND:
      ctx->ActiveDialogId = kFinishingPageId;
      // Menu choices and control notifications both arrive as WM_COMMAND, so the menu is asked
      // first and the controls get what it does not recognise.
      if (FinishingMenuCommand(page, ctx, LOWORD(wParam))) return TRUE;
      return FinishingCommand(page, ctx, wParam);
    case WM_NOTIFY:
      return FinishingNotify(page, ctx, reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAINT:
      return PaintPage(page, [&] { DrawFinishingStatePictures(page, b); });
    case WM_DRAWITEM:
      return FinishingDrawItem(page, ctx, reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_DESTROY:
      // Nothing may use `b` or `ctx` by way of the block after this call, which is why the case
      // returns directly.
      FinishingPageFreeState(page);
      return TRUE;
  }
  return FALSE;
}
