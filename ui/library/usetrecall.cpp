// The Recall dialog (2520): applies a chosen library entry to the current
// settings with the recall switches of the Recall-details dialog.
#include <iterator>

#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/library/recallmenu.h"
#include "ui/library/summary.h"
#include "ui/library/usetdlg.h"
#include "win/kernel32.h"

namespace {

// Runs a modal dialog on one record, which InitDialog makes and TearDown frees. A list choice sets
// the record's selected index, Selected turns it into an entry, and Refresh copies that entry's
// texts into the record and the controls. What to redraw is a bit mask kept in the settings:
// callers set bits, then Refresh acts on them and clears the mask. OK packs the recall switches
// and applies the entry, while Cancel first puts back the switches saved at the start. Both end in
// Finish, after which the record must not be used.
uint32_t& RefreshWord(UsetDlgRecord* r) { return r->settings->libraryRefresh[kRefreshRecall]; }

// Null for a missing or empty library, which Refresh shows as empty texts.
UsetEntry* Selected(UsetDlgRecord* r) {
  return r->library && r->library->count > 0 ? UsetLibEntryAt(r->library, r->selected) : nullptr;
}

// Bit 1 stands for the list and its count, 2 for the location buttons, 8 for the name, 16 for the
// comment and 32 for the full path; 4 has no branch and is just cleared.
void Refresh(HWND dialog, UsetDlgRecord* r) {
  uint32_t& word = RefreshWord(r);
  UsetEntry* e = Selected(r);
  if (word & 1) {
    UsetDlgFillList(dialog, r, kIdcRecallList);
    UsetDlgSetCount(dialog, kIdcRecallCount, UsetShownCount(r->library));
  }
  if (word & 8) {
    lstrcpynW(r->name, e ? e->displayName : u"", kUsetFieldNameUnits);
    SetDlgItemTextW(dialog, kIdcRecallName, r->name);
  }
  if (word & 16) {
    lstrcpynW(r->comment, e ? e->comment : u"", kUsetFieldCommentUnits);
    SetDlgItemTextW(dialog, kIdcRecallComment, r->comment);
  }
  if (word & 32) {
    // Cleared first, so that without an entry the control shows an empty path.
    r->path[0] = 0;
    if (e) {
      lstrcpynW(r->folder, e->folder, kUsetDlgPathUnits);
      lstrcpynW(r->name, e->displayName, kUsetFieldNameUnits);
      lstrcpynW(r->extension, e->extension, kUsetFieldExtUnits);
      lstrcpynW(r->path, UsetJoinPath(e->folder, e->name, e->extension).c_str(), kUsetDlgPathUnits);
    }
    SetDlgItemTextW(dialog, kIdcRecallFolder, r->path);
  }
  if (word & 2) {
    CheckDlgButton(dialog, kIdcRecallLocation1, r->locationChoice == 0 ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, kIdcRecallLocation2, r->locationChoice == 1 ? BST_CHECKED : BST_UNCHECKED);
  }
  word = 0;
}

// Also handed to UsetDlgPreamble, so it has to work without Finish. The record goes last because
// it holds the pointers to the library and the recall items.
void TearDown(HWND dialog, UsetDlgRecord* r) {
  UsetLibClose(r->library);
  UsetRecallItemsFree(r->recallItems);
  UsetDlgFree(dialog, r);
}

void Finish(HWND dialog, UsetDlgRecord* r, INT_PTR result) {
  TearDown(dialog, r);
  EndDialog(dialog, result);
}

BOOL InitDialog(HWND dialog, UiContext* ctx) {
  UsetDlgRecord* r = UsetDlgCreate(dialog, ctx, kUsetRecallDlg);
  if (!r) return TRUE;  // shown without data
  // Saved before the Recall-details dialog can change the switches, so that Cancel can put them
  // back.
  for (int i = 0; i < kRecallSwitches; ++i) r->savedRecall[i] = static_cast<uint8_t>(RecallSwitch(ctx, i).current);
  r->locationChoice = 0;
  UsetDlgSetLimits(dialog, r);
  UsetDlgResetList(dialog, r);
  r->library = UsetLibOpenLoad(dialog, ctx);
  r->recallItems = UsetRecallItemsNew();
  UsetDlgPickSettings(r);
  RefreshWord(r) = 63;
  Refresh(dialog, r);
  if (!ctx->mayChange) {
    static constexpr int kLocked[] = {kIdcRecallCountLabel,    kIdcRecallCount,        kIdcRecallHelp,
                                      kIdcRecallListLabel,     kIdcRecallList,         kIdcRecallNameLabel,
                                      kIdcRecallName,          kIdcRecallCommentLabel, kIdcRecallComment,
                                      kIdcRecallFolderLabel,   kIdcRecallFolder,       kIdcRecallSummaryLabel,
                                      kIdcRecallLocationLabel, kIdcRecallLocation2,    kIdcRecallLocation1,
                                      kIdcRecallDetails,       kIdcLayoutPreview,      kIdcMachinePreview};
    UsetDlgDisable(dialog, kLocked, std::size(kLocked));
  }
  InitSummaryTabs(dialog, kIdcRecallTabs, r->shown);
  // With nothing to recall the dialog ends during its own initialisation. Finish frees the record,
  // so nothing after it may touch r.
  if (!r->library || r->library->count == 0) {
    MessageBoxW(dialog, StrGet(25758), StrGet(25757), MB_ICONEXCLAMATION);
    Finish(dialog, r, IDCANCEL);
  }
  return TRUE;
}

// The switches are packed into recallItems first, since the apply step is given them in that form.
// Without recallItems nothing is applied and the result is IDCANCEL.
void Recall(HWND dialog, UsetDlgRecord* r) {
  int applied = 0;
  if (r->recallItems) {
    PackRecallFlags(r->recallItems, r->settings);
    applied = UsetLibApplyEntry(r->library, r->selected, r->settings, r->recallItems);
  }
  // A recall that did not happen is no success for the page.
  Finish(dialog, r, applied ? IDOK : IDCANCEL);
}

void Cancel(HWND dialog, UsetDlgRecord* r) {
  // Has to come before Finish, which frees savedRecall with the record.
  for (int i = 0; i < kRecallSwitches; ++i) RecallSwitch(r->settings, i).current = r->savedRecall[i];
  Finish(dialog, r, IDCANCEL);
}

void SetLocation(HWND dialog, UsetDlgRecord* r, int16_t choice) {
  if (r->locationChoice == choice) return;
  r->locationChoice = choice;
  RefreshWord(r) |= 2;
  Refresh(dialog, r);
}

}  // namespace

INT_PTR CALLBACK UsetRecallDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return InitDialog(dialog, reinterpret_cast<UiContext*>(lParam));
  UsetDlgRecord* r = nullptr;
  INT_PTR answer = FALSE;
  if (UsetDlgPreamble(dialog, msg, wParam, lParam, kIdcRecallTabs, TearDown, &answer, &r)) return answer;
  const int id = LOWORD(wParam);
  switch (id) {
    case kIdcRecallList:
      if (HIWORD(wParam) == LBN_SELCHANGE) {
        LRESULT sel = SendDlgItemMessageW(dialog, kIdcRecallList, LB_GETCURSEL, 0, 0);
        // LB_GETCURSEL gives -1 when no row is selected; the former index then stays.
        if (sel >= 0 && sel < kUsetLibMaxEntries) r->selected = static_cast<int16_t>(sel);
        UsetDlgPickSettings(r);
        // 62 is the starting mask 63 without bit 1: the texts follow the new row, but the list is
        // not filled again under the user's selection.
        RefreshWord(r) = 62;
        Refresh(dialog, r);
        UsetDlgShowShown(dialog, r, kIdcRecallTabs);
      }
      return TRUE;
    case kIdcRecallLocation1: SetLocation(dialog, r, 0); return TRUE;
    case kIdcRecallLocation2: SetLocation(dialog, r, 1); return TRUE;
    case kIdcRecallDetails:
      DialogBoxParamW(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE)),
                      MAKEINTRESOURCEW(kRecallDetailsDlg), dialog, RecallDetailsDlgProc,
                      reinterpret_cast<LPARAM>(r->settings));
      return TRUE;
    case kIdcRecallHelp: WinHelpW(dialog, UsetHelpFile(), HELP_CONTEXT, 5202); return TRUE;
    case kIdcRecallName:
    case kIdcRecallComment:
    case kIdcRecallFolder: return TRUE;
    case IDOK: Recall(dialog, r); return TRUE;
    case IDCANCEL: Cancel(dialog, r); return TRUE;
    default: return FALSE;
  }
}
