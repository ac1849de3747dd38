// The Save dialog (2500): stores the current settings as a new library entry
// under a name, a comment and a folder.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/library/summary.h"
#include "ui/library/usetdlg.h"
#include "ui/storage/usetreg.h"
#include "win/kernel32.h"

namespace {

// Collects a name, a comment and a folder in one record and adds the current settings to the
// library under them. Edits are copied into the record as the user types and Browse fills it from
// a chosen path, so Save reads the record and not the controls. MarkDirty sets a bit for a control
// and calls Refresh, which redraws the marked parts and clears the mask. The folder of the last
// successful save is kept under this value name and offered the next time. Finish frees the
// record, so it comes last on each way out.
constexpr WCHAR kSaveFolderValue[] = u"UsetSave SaveFile";

uint32_t& RefreshWord(UsetDlgRecord* r) { return r->settings->libraryRefresh[kRefreshSave]; }

// Bit 1 stands for the list and count, 2 for the name, 4 for the comment and 8 for the folder; 16
// has no branch and is just cleared.
void Refresh(HWND dialog, UsetDlgRecord* r) {
  uint32_t& word = RefreshWord(r);
  if (word & 1) {
    UsetDlgFillList(dialog, r, kIdcSaveList);
    UsetDlgSetCount(dialog, kIdcSaveCount, UsetShownCount(r->library));
  }
  if (word & 2) SetDlgItemTextW(dialog, kIdcSaveName, r->name);
  if (word & 4) SetDlgItemTextW(dialog, kIdcSaveComment, r->comment);
  if (word & 8) {
    // One unit longer than the folder field, to hold the added backslash as well as a folder of
    // full length.
    WCHAR location[kUsetDlgPathUnits + 1];
    wsprintfW(location, u"%s\\", r->folder);
    SetDlgItemTextW(dialog, kIdcSaveFolder, location);
  }
  word = 0;
}

void MarkDirty(HWND dialog, UsetDlgRecord* r, int control) {
  switch (control) {
    case kIdcSaveList: RefreshWord(r) |= 1; break;
    case kIdcSaveName: RefreshWord(r) |= 2; break;
    case kIdcSaveComment: RefreshWord(r) |= 4; break;
    case kIdcSaveFolder: RefreshWord(r) |= 8; break;
    case kIdcSaveBrowse: RefreshWord(r) |= 16; break;
    default: return;
  }
  Refresh(dialog, r);
}

// The edits get their own procedures back while the record still exists, and the preview is freed
// through the library, so before the library is closed.
void TearDown(HWND dialog, UsetDlgRecord* r) {
  if (!r) return;
  UsetDlgRestoreEdits(dialog, r);
  if (r->shown) UsetLibFreePreview(r->library, r->shown);
  UsetLibClose(r->library);
  UsetDlgFree(dialog, r);
}

void Finish(HWND dialog, UsetDlgRecord* r, INT_PTR result) {
  TearDown(dialog, r);
  EndDialog(dialog, result);
}

// The edit's text into the field when it differs.
void TakeEditText(HWND dialog, int edit, WCHAR* field, int units) {
  // Serves both edits, so units must not exceed the comment's size. The zero fill matters because
  // the comparison runs over all units, past the end of a short text.
  WCHAR text[kUsetFieldCommentUnits] = {};
  GetDlgItemTextW(dialog, edit, text, units);
  if (std::char_traits<char16_t>::compare(text, field, units) != 0) lstrcpynW(field, text, units);
}

void Browse(HWND dialog, UsetDlgRecord* r) {
  WCHAR path[kUsetDlgPathUnits] = {};
  lstrcpynW(path, r->name, kUsetDlgPathUnits);
  WORD nameOffset = 0, extOffset = 0;
  UsetBrowseSave(dialog, r, path, &nameOffset, &extOffset);
  switch (UsetCheckSaveName(dialog, path, nameOffset, extOffset)) {
    case 1:
      // At offset 0 there is no separator before the name to cut at, and the folder stays as it
      // was.
      if (nameOffset > 0) {
        path[nameOffset - 1] = 0;  // the separator before the name
        lstrcpynW(r->folder, path, kUsetDlgPathUnits);
        MarkDirty(dialog, r, kIdcSaveFolder);
      }
      break;
    case 2:
      lstrcpynW(r->path, path, kUsetDlgPathUnits);
      lstrcpynW(r->extension, path + extOffset, kUsetFieldExtUnits);
      // The count includes the terminator, which drops the dot: for "C:\Sets\abc.ext" with offsets
      // 8 and 12 the count is 4, giving "abc". The cut at index 7 below then leaves "C:\Sets", so
      // the whole path had to be copied before it.
      lstrcpynW(r->name, path + nameOffset, std::min<int>(extOffset - nameOffset, kUsetFieldNameUnits));
      path[nameOffset - 1] = 0;
      lstrcpynW(r->folder, path, kUsetDlgPathUnits);
      MarkDirty(dialog, r, kIdcSaveFolder);
      MarkDirty(dialog, r, kIdcSaveName);
      break;
    default: break;
  }
}

// Each failed step returns with the dialog still open. The folder is remembered only once the
// index has been stored.
void Save(HWND dialog, UsetDlgRecord* r) {
  r->busy = 2;
  BOOL valid = UsetDlgValidate(dialog, IDOK);
  // Reset before the result is tested, so that refused input does not leave busy set.
  r->busy = 0;
  if (!valid) return;
  if (!UsetLibAddEntry(r->library, r->shown, r->folder, r->name, r->comment)) return;
  if (!UsetLibSaveIndex(r->library)) return;
  UsetRegWriteValue(r->library, kSaveFolderValue, r->folder);
  Finish(dialog, r, IDOK);
}

BOOL InitDialog(HWND dialog, UiContext* ctx) {
  UsetDlgRecord* r = UsetDlgCreate(dialog, ctx, kUsetSaveDlg);
  if (!r) return TRUE;  // shown without data
  GetDocumentsFolder(r->folder, kUsetDlgPathUnits);
  r->library = UsetLibOpenNoLoad(dialog, ctx);
  // The Documents folder set above is the fallback. The result goes into r->path, a separate
  // buffer, and is then copied back to the folder field.
  UsetRegReadValue(r->library, kSaveFolderValue, r->path, r->folder, kUsetDlgPathUnits * sizeof(WCHAR));
  lstrcpynW(r->folder, r->path, kUsetDlgPathUnits);
  UsetDlgSetLimits(dialog, r);
  UsetDlgResetList(dialog, r);
  // Save passes this preview to UsetLibAddEntry, and TearDown frees it.
  r->shown = UsetLibMakePreview(r->library, ctx);
  RefreshWord(r) = 31;
  Refresh(dialog, r);
  UsetDlgSubclassEdits(dialog, r);
  if (!ctx->mayChange) {
    static constexpr int kLocked[] = {kIdcSaveHelp,   kIdcSaveListLabel,    kIdcSaveList,         kIdcSaveNameLabel,
                                      kIdcSaveName,   kIdcSaveCommentLabel, kIdcSaveComment,      kIdcSaveFolderLabel,
                                      kIdcSaveFolder, kIdcSaveBrowse,       kIdcSaveSummaryLabel, kIdcSaveCountLabel,
                                      kIdcSaveCount,  kIdcLayoutPreview,    kIdcMachinePreview};
    UsetDlgDisable(dialog, kLocked, std::size(kLocked));
  }
  InitSummaryTabs(dialog, kIdcSaveTabs, r->shown);
  // A full library ends the dialog before anything is typed. Finish frees the record, so r is not
  // used after it.
  if (r->library && r->library->count == kUsetLibMaxEntries) {
    WCHAR text[512];
    wsprintfW(text, StrGet(21010), kUsetLibMaxEntries);
    UsetDlgErrorText(dialog, 0, 21103, text);
    Finish(dialog, r, IDCANCEL);
  }
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK UsetSaveDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) return InitDialog(dialog, reinterpret_cast<UiContext*>(lParam));
  UsetDlgRecord* r = nullptr;
  INT_PTR answer = FALSE;
  if (UsetDlgPreamble(dialog, msg, wParam, lParam, kIdcSaveTabs, TearDown, &answer, &r)) return answer;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kIdcSaveName:
      if (code == EN_CHANGE) TakeEditText(dialog, kIdcSaveName, r->name, kUsetFieldNameUnits);
      return TRUE;
    case kIdcSaveComment:
      if (code == EN_CHANGE) TakeEditText(dialog, kIdcSaveComment, r->comment, kUsetFieldCommentUnits);
      return TRUE;
    case kIdcSaveBrowse: Browse(dialog, r); return TRUE;
    case kIdcSaveHelp: WinHelpW(dialog, UsetHelpFile(), HELP_CONTEXT, 5201); return TRUE;
    case IDOK: Save(dialog, r); return TRUE;
    case IDCANCEL: Finish(dialog, r, IDCANCEL); return TRUE;
    default: return FALSE;
  }
}
