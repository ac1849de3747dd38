// The Organise dialog (2560): reorders, renames, re-comments and removes the
// library's entries and registers an existing settings file as a new entry.
#include <iterator>
#include <string>

#include "settings/uicontext.h"
#include "ui/library/summary.h"
#include "ui/library/usetdlg.h"
#include "ui/storage/usetreg.h"
#include "win/kernel32.h"

namespace {

// Runs the Organise dialog, where edits reach the library while the dialog is open and closing it
// saves the index. Typed text goes from the controls into the record through EN_CHANGE, and from
// there to the entry at the selected position when an edit loses the focus or the dialog closes.
// List commands change the library first, then patch the list lines, pick the settings to show and
// set bits in a refresh word that says which controls to renew. The record exists from InitDialog
// to TearDown, and nothing may use it after that.
constexpr WCHAR kLoadFolderValue[] = u"UsetEdit LoadFile";

uint32_t& RefreshWord(UsetDlgRecord* r) { return r->settings->libraryRefresh[kRefreshEdit]; }

int Count(const UsetDlgRecord* r) { return r->library ? static_cast<int>(r->library->count) : 0; }

UsetEntry* Selected(UsetDlgRecord* r) { return Count(r) > 0 ? UsetLibEntryAt(r->library, r->selected) : nullptr; }

void Enable(HWND dialog, int control, bool on) { EnableWindow(GetDlgItem(dialog, control), on ? TRUE : FALSE); }

void Refresh(HWND dialog, UsetDlgRecord* r) {
  // Bits of the word: 1 list, 2 name, 4 comment, 8 Up, 16 Down, 32 Remove, 64 Register and count.
  // So 127 is everything, 126 all but the list, 62 the parts that follow a selection, 24 the two
  // arrow buttons.
  uint32_t& word = RefreshWord(r);
  UsetEntry* e = Selected(r);
  const bool editable = e && e->fileType == USETFILE_USABLE;
  if (word & 1) {
    UsetDlgFillList(dialog, r, kIdcEditList);
    Enable(dialog, kIdcEditList, Count(r) > 0);
    UsetDlgSetCount(dialog, kIdcEditCount, UsetShownCount(r->library));
  }
  if (word & 2) {
    // The record is filled before the control: SetDlgItemTextW raises EN_CHANGE, and NameChanged
    // then finds equal text and leaves the list alone.
    lstrcpynW(r->name, e ? e->displayName : u"", kUsetFieldNameUnits);
    SetDlgItemTextW(dialog, kIdcEditName, r->name);
    SendDlgItemMessageW(dialog, kIdcEditName, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
  }
  if (word & 4) {
    lstrcpynW(r->comment, e ? e->comment : u"", kUsetFieldCommentUnits);
    SetDlgItemTextW(dialog, kIdcEditComment, r->comment);
    SendDlgItemMessageW(dialog, kIdcEditComment, EM_SETREADONLY, editable ? FALSE : TRUE, 0);
  }
  if (word & 8) Enable(dialog, kIdcEditUp, r->selected > 0);
  // With 3 entries the last position is 2, and 2 < 2 turns Down off.
  if (word & 16) Enable(dialog, kIdcEditDown, Count(r) > 0 && r->selected < Count(r) - 1);
  if (word & 32) Enable(dialog, kIdcEditRemove, e && e->fileType != USETFILE_PLACEHOLDER);
  if (word & 64) {
    Enable(dialog, kIdcEditRegister, Count(r) < kUsetLibMaxEntries);
    UsetDlgSetCount(dialog, kIdcEditCount, Count(r));
  }
  word = 0;
}

void RefreshWith(HWND dialog, UsetDlgRecord* r, uint32_t bits) {
  RefreshWord(r) = bits;
  Refresh(dialog, r);
}

// The list line at the position replaced by text and selected.
void PutLine(HWND dialog, int position, const WCHAR* text) {
  HWND list = GetDlgItem(dialog, kIdcEditList);
  // A list box has no message to replace a line, so it is deleted and inserted again; deleting the
  // selected line loses the selection, which is set anew.
  SendMessageW(list, LB_DELETESTRING, static_cast<WPARAM>(position), 0);
  SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(text));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(position), 0);
}

void TearDown(HWND dialog, UsetDlgRecord* r) {
  // The order matters: the edits are restored and the library closed through the record, which
  // goes last.
  UsetDlgRestoreEdits(dialog, r);
  UsetLibClose(r->library);
  UsetDlgFree(dialog, r);
}

void Move(HWND dialog, UsetDlgRecord* r, int op) {
  const int from = r->selected;
  const int to = op == USETARRANGE_UP ? from - 1 : from + 1;
  if (to < 0 || to >= Count(r) || from >= kUsetLibMaxEntries) return;
  if (!UsetLibArrangeEntry(r->library, static_cast<int16_t>(from), op)) return;
  r->selected = static_cast<int16_t>(to);
  UsetEntry* moved = UsetLibEntryAt(r->library, from);  // the entry that took the old place
  PutLine(dialog, from, moved ? moved->displayName : u"");
  PutLine(dialog, to, r->name);
  UsetDlgPickSettings(r);
  RefreshWith(dialog, r, 24);
}

void Remove(HWND dialog, UsetDlgRecord* r) {
  if (Count(r) == 0) return;
  if (!UsetDlgErrorPair(dialog, 0, 21105, 25766)) return;
  if (!UsetLibArrangeEntry(r->library, r->selected, USETARRANGE_REMOVE)) return;
  Enable(dialog, kIdcEditList, Count(r) > 0);
  SendDlgItemMessageW(dialog, kIdcEditList, LB_DELETESTRING, static_cast<WPARAM>(r->selected), 0);
  // The line was deleted at the old position, so the selection moves only now: removing 1 selects
  // 0, removing 0 stays at 0.
  if (r->selected > 0) --r->selected;
  if (Count(r) == 0) r->name[0] = r->extension[0] = r->comment[0] = 0;
  UsetDlgPickSettings(r);
  RefreshWith(dialog, r, 126);
  UsetDlgShowShown(dialog, r, kIdcEditTabs);
}

void Register(HWND dialog, UsetDlgRecord* r) {
  WCHAR path[kUsetDlgPathUnits] = {};
  WORD nameOffset = 0, extOffset = 0;
  UsetBrowseOpen(dialog, r, path, &nameOffset, &extOffset);
  const int check = UsetCheckOpenName(dialog, path, nameOffset, extOffset);
  if (check == 1 && nameOffset > 0) {
    // Cuts the path at the separator before the name, which leaves the folder for the next file
    // dialog to start from.
    path[nameOffset - 1] = 0;
    lstrcpynW(r->path, path, kUsetDlgPathUnits);
    lstrcpynW(r->folder, path, kUsetDlgPathUnits);
    return;
  }
  if (check != 2) return;
  const std::u16string whole = path;
  const std::u16string folder = whole.substr(0, nameOffset - 1);
  const std::u16string name = whole.substr(nameOffset, extOffset - nameOffset - 1);
  const std::u16string extension = whole.substr(extOffset);
  if (!UsetLibImportFile(r->library, folder.c_str(), name.c_str(), extension.c_str())) return;
  lstrcpynW(r->path, whole.c_str(), kUsetDlgPathUnits);
  lstrcpynW(r->extension, extension.c_str(), kUsetFieldExtUnits);
  lstrcpynW(r->folder, folder.c_str(), kUsetDlgPathUnits);
  Enable(dialog, kIdcEditList, true);
  r->selected = static_cast<int16_t>(Count(r) - 1);
  UsetEntry* added = UsetLibEntryAt(r->library, r->selected);
  lstrcpynW(r->name, added ? added->displayName : name.c_str(), kUsetFieldNameUnits);
  HWND list = GetDlgItem(dialog, kIdcEditList);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(r->name));
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(r->selected), 0);
  UsetDlgPickSettings(r);
  RefreshWith(dialog, r, 126);
  UsetDlgShowShown(dialog, r, kIdcEditTabs);
}

void NameChanged(HWND dialog, UsetDlgRecord* r) {
  WCHAR text[kUsetFieldNameUnits] = {};
  GetDlgItemTextW(dialog, kIdcEditName, text, kUsetFieldNameUnits);
  if (lstrcmpW(text, r->name) == 0) return;
  lstrcpynW(r->name, text, kUsetFieldNameUnits);
  // The list follows the typing, while the library entry is renamed on focus loss or in Close.
  if (Count(r) > 0) PutLine(dialog, r->selected, r->name);
}

void CommentChanged(HWND dialog, UsetDlgRecord* r) {
  WCHAR text[kUsetFieldCommentUnits] = {};
  GetDlgItemTextW(dialog, kIdcEditComment, text, kUsetFieldCommentUnits);
  if (lstrcmpW(text, r->comment) != 0) lstrcpynW(r->comment, text, kUsetFieldCommentUnits);
}

void Close(HWND dialog, UsetDlgRecord* r, int command) {
  r->busy = 2;
  BOOL valid = UsetDlgValidate(dialog, IDOK);
  r->busy = 0;
  if (!valid) return;
  // Close has already renamed through the edits' focus loss; doing it again changes nothing.
  if (Count(r) > 0) {
    UsetLibRenameEntry(r->library, r->selected, r->name);
    UsetLibSetComment(r->library, r->selected, r->comment);
  }
  UsetRegWriteValue(r->library, kLoadFolderValue, r->folder);
  UsetLibSaveIndex(r->library);
  // Folder and index are written first because TearDown closes the library and frees r; from here
  // on r is invalid.
  TearDown(dialog, r);
  EndDialog(dialog, command);
}

BOOL InitDialog(HWND dialog, UiContext* ctx) {
  UsetDlgRecord* r = UsetDlgCreate(dialog, ctx, kUsetEditDlg);
  if (!r) return TRUE;  // shown without data
  r->selected = 0;
  GetDocumentsFolder(r->folder, kUsetDlgPathUnits);
  r->library = UsetLibOpenLoad(dialog, ctx);
  // The documents folder must be in r->folder before this call, which takes it along; the folder
  // to use is then read from r->path. The size is in bytes.
  UsetRegReadValue(r->library, kLoadFolderValue, r->path, r->folder, kUsetDlgPathUnits * sizeof(WCHAR));
  lstrcpynW(r->folder, r->path, kUsetDlgPathUnits);
  UsetDlgSetLimits(dialog, r);
  UsetDlgResetList(dialog, r);
  UsetDlgPickSettings(r);
  RefreshWith(dialog, r, 127);
  UsetDlgSubclassEdits(dialog, r);
  // Comes after the refresh, which would enable some of these again. The tabs and the Close button
  // are not in the list, so the dialog can still be read and closed.
  if (!ctx->mayChange) {
    static constexpr int kLocked[] = {kIdcEditCountLabel, kIdcEditCount,        kIdcEditHelp,      kIdcEditListLabel,
                                      kIdcEditList,       kIdcEditNameLabel,    kIdcEditName,      kIdcEditCommentLabel,
                                      kIdcEditComment,    kIdcEditSummaryLabel, kIdcEditUp,        kIdcEditDown,
                                      kIdcEditRemove,     kIdcEditRegister,     kIdcLayoutPreview, kIdcMachinePreview};
    UsetDlgDisable(dialog, kLocked, std::size(kLocked));
  }
  InitSummaryTabs(dialog, kIdcEditTabs, r->shown);
  return TRUE;
}

}  // namespace

INT_PTR CALLBACK UsetEditDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled before the preamble, which would find no record yet and answer the message as done.
  if (msg == WM_INITDIALOG) return InitDialog(dialog, reinterpret_cast<UiContext*>(lParam));
  UsetDlgRecord* r = nullptr;
  INT_PTR answer = FALSE;
  if (UsetDlgPreamble(dialog, msg, wParam, lParam, kIdcEditTabs, TearDown, &answer, &r)) return answer;
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kIdcEditList:
      if (code == LBN_SELCHANGE) {
        LRESULT sel = SendDlgItemMessageW(dialog, kIdcEditList, LB_GETCURSEL, 0, 0);
        // A click from an edit has already moved the focus to the list, so the old entry's text
        // was stored before selected changes here.
        if (sel >= 0 && sel < kUsetLibMaxEntries) r->selected = static_cast<int16_t>(sel);
        UsetDlgPickSettings(r);
        RefreshWith(dialog, r, 62);
        UsetDlgShowShown(dialog, r, kIdcEditTabs);
      }
      return TRUE;
    case kIdcEditName:
      if (code == EN_CHANGE) NameChanged(dialog, r);
      return TRUE;
    case kIdcEditComment:
      if (code == EN_CHANGE) CommentChanged(dialog, r);
      return TRUE;
    case kIdcEditUp: Move(dialog, r, USETARRANGE_UP); return TRUE;
    case kIdcEditDown: Move(dialog, r, USETARRANGE_DOWN); return TRUE;
    case kIdcEditRemove: Remove(dialog, r); return TRUE;
    case kIdcEditRegister: Register(dialog, r); return TRUE;
    case kIdcEditHelp: WinHelpW(dialog, UsetHelpFile(), HELP_CONTEXT, 5203); return TRUE;
    // Esc and Enter can arrive as IDCANCEL and IDOK; all three ids save, and differ only in the
    // result given to EndDialog.
    case IDOK:
    case IDCANCEL:
    case kIdcEditClose: Close(dialog, r, id); return TRUE;
    default: return FALSE;
  }
}
