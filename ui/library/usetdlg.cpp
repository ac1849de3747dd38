// What the three settings-library dialogs share: the record and its fields,
// the name rules and checks, the message boxes, the file dialogs, the edit
// subclassing and the handling of the summary and the previews.
#include "ui/library/usetdlg.h"

#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "settings/byteimage.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/helpids.h"
#include "ui/library/summary.h"
#include "ui/library/usetpreview.h"
#include "win/commctrl.h"
#include "win/commdlg.h"
#include "win/kernel32.h"
#include "win/shfolder.h"

namespace {

// Keeps the state and rules that the library dialogs share. UsetDlgCreate hangs a zeroed record
// with its text buffers on the dialog, and UsetDlgPreamble fetches it for later messages and deals
// with destruction, painting and help before a dialog sees its own commands. The subclassed edits
// check the name in the record on focus loss and, in the Organise dialog, write name and comment
// to the selected entry. The file dialogs yield a path with two offsets, which the check functions
// turn into a verdict. The edits must be restored before the record is freed, since their
// procedures read it.
constexpr WCHAR kForbidden[] = u"\\/:*?\"<>|.";
constexpr WCHAR kExtension[] = u"pvx";

size_t Length(const WCHAR* s) { return s ? std::char_traits<char16_t>::length(s) : 0; }

// Ids other than Save and Recall end at the Organise control, so dialogId must be set before this
// and the two lookups below are used.
int NameEditOf(int16_t dialogId) {
  return dialogId == kUsetSaveDlg ? kIdcSaveName : dialogId == kUsetRecallDlg ? kIdcRecallName : kIdcEditName;
}
int CommentEditOf(int16_t dialogId) {
  return dialogId == kUsetSaveDlg ? kIdcSaveComment : dialogId == kUsetRecallDlg ? kIdcRecallComment : kIdcEditComment;
}
int ListOf(int16_t dialogId) {
  return dialogId == kUsetSaveDlg ? kIdcSaveList : dialogId == kUsetRecallDlg ? kIdcRecallList : kIdcEditList;
}

// The name part of a chosen path (between the separator and the dot).
std::u16string NamePart(const WCHAR* path, WORD nameOffset, WORD extOffset) {
  const WCHAR* start = path + nameOffset;
  // For C:\sets\draft.pvx the offsets are 8 and 14, so 14 - 8 - 1 = 5 units give draft; without an
  // extension offset the name runs to the end of the path.
  size_t n = extOffset > nameOffset ? extOffset - nameOffset - 1 : Length(start);
  return std::u16string(start, n);
}

// The focus goes to a control of the dialog other than Cancel.
bool FocusToCheckedControl(HWND gaining) {
  if (!gaining) return false;
  int id = GetDlgCtrlID(gaining);
  return id != 0 && id != IDCANCEL;
}

}  // namespace

// ---- Record and fields ------------------------------------------------------

UsetDlgRecord* UsetDlgAlloc(HWND dialog, UiContext* ctx) {
  // The braces zero every member, so UsetDlgFree can run on a record whose buffers were not
  // allocated.
  auto* r = new (std::nothrow) UsetDlgRecord{};
  if (!r) return nullptr;
  r->settings = ctx;
  SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(r));
  return r;
}

UsetDlgRecord* UsetDlgGet(HWND dialog) {
  return reinterpret_cast<UsetDlgRecord*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

BOOL UsetDlgFieldsAlloc(UsetDlgRecord* r) {
  if (!r) return FALSE;
  r->path = new (std::nothrow) WCHAR[kUsetDlgPathUnits]();
  r->folder = new (std::nothrow) WCHAR[kUsetDlgPathUnits]();
  r->name = new (std::nothrow) WCHAR[kUsetFieldNameUnits]();
  r->extension = new (std::nothrow) WCHAR[kUsetFieldExtUnits]();
  r->comment = new (std::nothrow) WCHAR[kUsetFieldCommentUnits]();
  // All five buffers or none: one failed allocation frees the others, so a non-null path can stand
  // for the whole set, as in UsetDlgFieldsClear.
  if (r->path && r->folder && r->name && r->extension && r->comment) return TRUE;
  UsetDlgFieldsFree(r);
  return FALSE;
}

void UsetDlgFieldsFree(UsetDlgRecord* r) {
  if (!r) return;
  for (WCHAR** f : {&r->path, &r->folder, &r->name, &r->extension, &r->comment}) {
    delete[] *f;
    *f = nullptr;
  }
}

void UsetDlgFieldsClear(UsetDlgRecord* r) {
  if (!r || !r->path) return;
  r->path[0] = r->folder[0] = r->name[0] = r->extension[0] = r->comment[0] = 0;
}

void UsetDlgFree(HWND dialog, UsetDlgRecord* r) {
  UsetDlgFieldsFree(r);
  delete r;
  // With the slot cleared, the WM_DESTROY that follows EndDialog finds no record, so a dialog that
  // has torn itself down on closing is not torn down twice.
  SetWindowLongPtrW(dialog, DWLP_USER, 0);
}

UsetDlgRecord* UsetDlgCreate(HWND dialog, UiContext* ctx, int16_t id) {
  UsetDlgRecord* r = ctx ? UsetDlgAlloc(dialog, ctx) : nullptr;
  if (!r) return nullptr;
  if (!UsetDlgFieldsAlloc(r)) {
    UsetDlgFree(dialog, r);
    return nullptr;
  }
  r->dialogId = id;
  return r;
}

bool UsetDlgPreamble(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, int tabs, UsetTearDown tearDown,
                     INT_PTR* answer, UsetDlgRecord** record) {
  UsetDlgRecord* r = UsetDlgGet(dialog);
  *record = r;
  *answer = TRUE;
  if (!r) {
    const int id = LOWORD(wParam);
    // Nothing was saved or recalled: no success for the page.
    if (msg == WM_COMMAND && (id == IDOK || id == IDCANCEL || id == kIdcEditClose))
      EndDialog(dialog, id == kIdcEditClose ? id : IDCANCEL);
    return true;
  }
  if (msg == WM_DESTROY) {
    // The tear-down may free the record, so *record must not be used after this; returning true
    // stops the caller before it gets there.
    tearDown(dialog, r);
    *answer = FALSE;
    return true;
  }
  if (UsetDlgCommonMessage(dialog, r, msg, wParam, lParam, tabs)) return true;
  *answer = FALSE;
  // A WM_COMMAND that nobody claimed goes on to the caller; other leftovers end here with *answer
  // FALSE, so the caller can take wParam as a command without testing msg.
  return msg != WM_COMMAND;
}

// ---- Folders, limits, lists --------------------------------------------------

int GetDocumentsFolder(LPWSTR buffer, UINT capacity) {
  if (!buffer || capacity == 0) return 1;
  buffer[0] = 0;
  bool found = false;
  if (HMODULE shfolder = LoadLibraryW(u"SHFOLDER.DLL")) {
    auto get = reinterpret_cast<PFNSHGETFOLDERPATHW>(
        reinterpret_cast<void (*)()>(GetProcAddress(shfolder, "SHGetFolderPathW")));
    // SHGetFolderPathW expects MAX_PATH units whatever capacity is, hence the local buffer and the
    // bounded copy.
    WCHAR path[MAX_PATH] = {};
    if (get && get(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK) {
      CopyText16(buffer, capacity, path);
      found = true;
    }
    FreeLibrary(shfolder);
  }
  if (!found) GetWindowsDirectoryW(buffer, capacity);
  return 1;
}

void UsetDlgSetLimits(HWND dialog, const UsetDlgRecord* r) {
  // The limits are one less than the buffers, 40 for 41 units and 512 for 513, which leaves room
  // for the terminator.
  SendDlgItemMessageW(dialog, NameEditOf(r->dialogId), EM_LIMITTEXT, kUsetNameMax, 0);
  SendDlgItemMessageW(dialog, CommentEditOf(r->dialogId), EM_LIMITTEXT, kUsetCommentMax, 0);
}

void UsetDlgResetList(HWND dialog, const UsetDlgRecord* r) {
  HWND list = GetDlgItem(dialog, ListOf(r->dialogId));
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // The lines get two pixels more than the current height. LB_RESETCONTENT does not undo this, so
  // a second call on the same list would add two more; a negative answer is LB_ERR.
  LRESULT h = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
  if (h >= 0) SendMessageW(list, LB_SETITEMHEIGHT, 0, h + 2);
}

int UsetShownCount(const UsetLibrary* lib) {
  if (!lib) return 0;
  return lib->count < kUsetLibMaxEntries ? static_cast<int>(lib->count) : kUsetLibMaxEntries;
}

void UsetDlgSetCount(HWND dialog, int control, long count) {
  WCHAR text[32];
  wsprintfW(text, u"%ld/%d", count, kUsetLibMaxEntries);
  SetDlgItemTextW(dialog, control, text);
}

void UsetDlgFillList(HWND dialog, UsetDlgRecord* r, int list) {
  HWND l = GetDlgItem(dialog, list);
  SendMessageW(l, LB_RESETCONTENT, 0, 0);
  const int n = UsetShownCount(r->library);
  for (int p = 0; p < n; ++p) {
    // An entry that cannot be fetched still gets an empty line, since the list index is used as
    // the library position.
    UsetEntry* e = UsetLibEntryAt(r->library, p);
    SendMessageW(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(e ? e->displayName : u""));
  }
  if (n > 0) SendMessageW(l, LB_SETCURSEL, static_cast<WPARAM>(r->selected), 0);
}

void UsetDlgDisable(HWND dialog, const int* ids, size_t count) {
  for (size_t i = 0; i < count; ++i) EnableWindow(GetDlgItem(dialog, ids[i]), FALSE);
}

void UsetDlgPickSettings(UsetDlgRecord* r) {
  if (!r || r->dialogId == kUsetSaveDlg) return;
  // Cleared first, so that an empty library or a position out of range does not leave the settings
  // of an earlier entry on show.
  r->shown = nullptr;
  if (!r->library || r->library->count == 0 || r->selected < 0 || r->selected >= kUsetLibMaxEntries) return;
  if (UsetEntry* e = UsetLibEntryAt(r->library, r->selected)) r->shown = e->settings;
}

// ---- Names -------------------------------------------------------------------

BOOL UsetHasForbiddenChar(LPCWSTR name) {
  // The dot is among the forbidden characters, so a.b is refused; a null or empty name has nothing
  // to object to and passes.
  for (size_t i = 0; name && name[i]; ++i)
    for (WCHAR f : std::u16string_view(kForbidden))
      if (name[i] == f) return TRUE;
  return FALSE;
}

BOOL UsetIsPrintableName(LPCWSTR name) {
  // Control codes and the units 127 to 255 are refused: é (233) fails, while kana such as U+30A2
  // lies above the range and passes.
  for (size_t i = 0; name && name[i]; ++i)
    if (name[i] < 32 || (name[i] >= 127 && name[i] <= 255)) return FALSE;
  return TRUE;
}

BOOL UsetIsDisplayNameUsed(const UsetDlgRecord* r, LPCWSTR name) {
  if (!r || !r->library || !name) return FALSE;
  const int n = UsetShownCount(r->library);
  for (int p = 0; p < n; ++p) {
    // The entry being renamed would otherwise collide with its own name. The comparison below
    // ignores case, so Draft and draft count as the same.
    if (r->dialogId == kUsetEditDlg && p == r->selected) continue;
    UsetEntry* e = UsetLibEntryAt(r->library, p);
    if (e && lstrcmpiW(e->displayName, name) == 0) return TRUE;
  }
  return FALSE;
}

// ---- Messages ----------------------------------------------------------------

int UsetDlgErrorText(HWND owner, int control, DWORD caption, LPCWSTR text) {
  if (!text) return 0;
  MessageBoxW(owner, text, StrGet(caption), MB_ICONEXCLAMATION);
  UsetDlgFocus(owner, control);
  return 1;
}

int UsetDlgErrorPair(HWND owner, int control, DWORD caption, DWORD text) {
  if (MessageBoxW(owner, StrGet(text), StrGet(caption), MB_ICONEXCLAMATION | MB_YESNO) == IDYES) return 1;
  UsetDlgFocus(owner, control);
  return 0;
}

BOOL UsetDlgValidate(HWND dialog, int trigger) {
  UsetDlgRecord* r = UsetDlgGet(dialog);
  // The check works on the record's copy of the name, not on the control, so the copy must be
  // current. Recall shows its name read-only and has nothing to check.
  if (!r || !r->name || r->dialogId == kUsetRecallDlg) return TRUE;
  const bool save = r->dialogId == kUsetSaveDlg;
  const DWORD caption = save ? 21103 : 21105;
  const int edit = save ? kIdcSaveName : kIdcEditName;
  auto fail = [&](DWORD text) {
    UsetDlgError(dialog, edit, caption, text);
    return FALSE;
  };
  if (UsetHasForbiddenChar(r->name)) return fail(save ? 25751 : 25760);
  if (!UsetIsPrintableName(r->name)) return fail(25768);
  // An empty name passes in the Save dialog until OK is pressed; in Organise it is refused as soon
  // as the library has an entry to carry it.
  const bool empty = r->name[0] == 0;
  if (empty && ((save && trigger == IDOK) || (!save && r->library && r->library->count > 0)))
    return fail(save ? 25750 : 25759);
  if (!save && !empty && UsetIsDisplayNameUsed(r, r->name)) return fail(25765);
  // These checks look at the target folder and file and may ask a question, so they run on OK
  // alone and not at each change of focus.
  if (save && trigger == IDOK) {
    if (UsetIsDisplayNameUsed(r, r->name)) return fail(25754);
    if (!UsetLibIsFolderWritable(r->library, r->folder)) return fail(25767);
    if (UsetLibFileExists(r->library, r->folder, r->name, kExtension)) {
      if (UsetLibCheckTarget(r->library, r->folder, r->name, kExtension)) return fail(25756);
      if (!UsetDlgErrorPair(dialog, edit, caption, 25755)) return FALSE;
    }
  }
  return TRUE;
}

// ---- File dialogs --------------------------------------------------------------

namespace {
int Browse(HWND dialog, UsetDlgRecord* r, WCHAR* path, WORD* nameOffset, WORD* extOffset, bool save) {
  // Both offsets are zero unless a file was chosen, which is how the check functions recognise a
  // cancelled dialog.
  if (nameOffset) *nameOffset = 0;
  if (extOffset) *extOffset = 0;
  if (!r || !path) return 0;
  // The resource text carries its own separator as its last character.
  std::u16string filter = StrGet(21101);
  if (!filter.empty()) {
    const WCHAR sep = filter.back();
    for (WCHAR& c : filter)
      if (c == sep) c = 0;
  }
  // The system reads null-ended pairs closed by one more null: with | as the separator, A|*.x| has
  // become A, null, *.x, null, and this adds the closing null.
  filter.push_back(0);
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = dialog;
  ofn.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(dialog, GWLP_HINSTANCE));
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  // path must therefore have kUsetDlgPathUnits units, and hold a terminated string on entry,
  // because the dialog also reads its first file name from it.
  ofn.nMaxFile = kUsetDlgPathUnits - 1;
  ofn.lpstrTitle = StrGet(21100);
  ofn.lpstrDefExt = kExtension;
  ofn.lpstrInitialDir = r->folder;
  BOOL ok;
  if (save) {
    // OFN_OVERWRITEPROMPT is not set; UsetDlgValidate asks about an existing file when it runs for
    // OK.
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT | OFN_LONGNAMES;
    ok = GetSaveFileNameW(&ofn);
  } else {
    ofn.Flags = OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    ok = GetOpenFileNameW(&ofn);
  }
  if (!ok) return 0;
  if (nameOffset) *nameOffset = ofn.nFileOffset;
  if (extOffset) *extOffset = ofn.nFileExtension;
  return ofn.nFileOffset;
}
}  // namespace

int UsetBrowseSave(HWND dialog, UsetDlgRecord* r, WCHAR* path, WORD* nameOffset, WORD* extOffset) {
  return Browse(dialog, r, path, nameOffset, extOffset, true);
}

int UsetBrowseOpen(HWND dialog, UsetDlgRecord* r, WCHAR* path, WORD* nameOffset, WORD* extOffset) {
  return Browse(dialog, r, path, nameOffset, extOffset, false);
}

int UsetCheckSaveName(HWND dialog, const WCHAR* path, WORD nameOffset, WORD extOffset) {
  if (!path || (nameOffset == 0 && extOffset == 0)) return 0;
  auto refuse = [&](DWORD text) {
    UsetDlgError(dialog, kIdcSaveName, 21103, text);
    return 1;
  };
  // A missing extension can show up as a zero offset or as an offset at the terminator; both are
  // refused.
  if (nameOffset == 0 || extOffset == 0 || path[extOffset] == 0) return refuse(25751);
  if (Length(path + extOffset) != 3 || lstrcmpiW(path + extOffset, kExtension) != 0) return refuse(25753);
  const std::u16string name = NamePart(path, nameOffset, extOffset);
  if (UsetHasForbiddenChar(name.c_str())) return refuse(25751);
  if (!UsetIsPrintableName(name.c_str())) return refuse(25768);
  if (name.size() > kUsetNameMax) return refuse(25752);
  return 2;
}

int UsetCheckOpenName(HWND dialog, const WCHAR* path, WORD nameOffset, WORD extOffset) {
  if (!path || (nameOffset == 0 && extOffset == 0)) return 0;
  // A bad extension drops the choice altogether (0), whereas a name that is too long or taken
  // gives 1 below, so that the folder is still remembered.
  if (nameOffset == 0 || extOffset == 0 || path[extOffset] == 0) {
    UsetDlgError(dialog, kIdcEditName, 21105, 25762);
    return 0;
  }
  if (Length(path + extOffset) != 3 || lstrcmpiW(path + extOffset, kExtension) != 0) {
    UsetDlgError(dialog, kIdcEditName, 21105, 25763);
    return 0;
  }
  const std::u16string name = NamePart(path, nameOffset, extOffset);
  if (name.size() > kUsetNameMax) {
    UsetDlgError(dialog, kIdcEditName, 21105, 25761);
    return 1;
  }
  if (UsetIsDisplayNameUsed(UsetDlgGet(dialog), name.c_str())) {
    UsetDlgError(dialog, kIdcEditName, 21105, 25764);
    return 1;
  }
  return 2;
}

// ---- Edit subclassing ----------------------------------------------------------

namespace {
UsetDlgRecord* RecordOfEdit(HWND edit) { return UsetDlgGet(GetParent(edit)); }
}  // namespace

LRESULT CALLBACK UsetNameEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND dialog = GetParent(edit);
  UsetDlgRecord* r = RecordOfEdit(edit);
  if (!r || !r->oldNameProc) return DefWindowProcW(edit, msg, wParam, lParam);
  WNDPROC old = r->oldNameProc;
  if (msg == WM_KILLFOCUS) {
    HWND gaining = reinterpret_cast<HWND>(wParam);
    if (FocusToCheckedControl(gaining)) {
      const bool toOk = GetDlgCtrlID(gaining) == IDOK;
      // Two cases are left out: a move to OK in the Save dialog, and the time when busy is set,
      // because the message box of the final check takes the focus and would start the check
      // again.
      if (!(r->dialogId == kUsetSaveDlg && toOk) && !r->busy) {
        if (!UsetDlgValidate(dialog, GetDlgCtrlID(gaining))) return 0;
        if (r->dialogId == kUsetEditDlg && r->library && r->library->count > 0)
          UsetLibRenameEntry(r->library, r->selected, r->name);
      }
    }
  }
  return CallWindowProcW(old, edit, msg, wParam, lParam);
}

LRESULT CALLBACK UsetCommentEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam) {
  UsetDlgRecord* r = RecordOfEdit(edit);
  if (!r || !r->oldCommentProc) return DefWindowProcW(edit, msg, wParam, lParam);
  WNDPROC old = r->oldCommentProc;
  if (msg == WM_KILLFOCUS && FocusToCheckedControl(reinterpret_cast<HWND>(wParam)) && !r->busy) {
    // Every comment is accepted.
    if (r->dialogId == kUsetEditDlg && r->library && r->library->count > 0)
      UsetLibSetComment(r->library, r->selected, r->comment);
  }
  return CallWindowProcW(old, edit, msg, wParam, lParam);
}

void UsetDlgSubclassEdits(HWND dialog, UsetDlgRecord* r) {
  HWND name = GetDlgItem(dialog, NameEditOf(r->dialogId));
  HWND comment = GetDlgItem(dialog, CommentEditOf(r->dialogId));
  // SetWindowLongPtrW returns the procedure it replaces. A second call would store the hook as its
  // own predecessor, and the hook would then call itself without end.
  r->oldNameProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(name, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UsetNameEditProc)));
  r->oldCommentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(comment, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UsetCommentEditProc)));
}

void UsetDlgRestoreEdits(HWND dialog, UsetDlgRecord* r) {
  // This needs the record and its dialogId, so it runs before UsetDlgFree; the nulls set at the
  // end make a repeated call do nothing.
  if (r->oldNameProc)
    SetWindowLongPtrW(GetDlgItem(dialog, NameEditOf(r->dialogId)), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(r->oldNameProc));
  if (r->oldCommentProc)
    SetWindowLongPtrW(GetDlgItem(dialog, CommentEditOf(r->dialogId)), GWLP_WNDPROC,
                      reinterpret_cast<LONG_PTR>(r->oldCommentProc));
  r->oldNameProc = r->oldCommentProc = nullptr;
}

// ---- Help, summary and previews ---------------------------------------------------

LPCWSTR UsetHelpFile(void) {
  static WCHAR file[MAX_PATH + 64];
  if (!HelpFilePath(file, MAX_PATH + 64)) file[0] = 0;
  return file;
}

BOOL UsetDlgHelp(HWND dialog, UINT msg, LPARAM lParam) { return AnswerContextHelp(dialog, msg, lParam); }

void UsetDlgShowShown(HWND dialog, UsetDlgRecord* r, int tabs) {
  if (r->shown) RefreshSummaryTab(dialog, tabs, r->shown);
  PaintSummaryPreviews(dialog, r->shown);
}

BOOL UsetDlgCommonMessage(HWND dialog, UsetDlgRecord* r, UINT msg, WPARAM, LPARAM lParam, int tabs) {
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The message is answered as handled, so the update region must be validated here; otherwise
      // WM_PAINT would keep coming.
      BeginPaint(dialog, &ps);
      EndPaint(dialog, &ps);
      return TRUE;
    }
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (!item) return FALSE;
      if (item->CtlID == kIdcLayoutPreview)
        UsetDrawLayoutPreview(dialog, item, r->shown, UsetIsTabSelected(dialog, tabs));
      else if (item->CtlID == kIdcMachinePreview)
        UsetDrawMachinePreview(dialog, item, r->shown);
      else
        return FALSE;
      return TRUE;
    }
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lParam);
      // TCN codes are negative numbers while code is unsigned, hence the cast.
      if (!hdr || hdr->code != static_cast<UINT>(TCN_SELCHANGE)) return FALSE;
      RefreshSummaryTab(dialog, tabs, r->shown);
      PaintSummaryPreviews(dialog, r->shown);
      return TRUE;
    }
    case WM_VSCROLL: PaintSummaryPreviews(dialog, r->shown); return TRUE;
    case WM_HELP:
    case WM_CONTEXTMENU: return UsetDlgHelp(dialog, msg, lParam);
    default: return FALSE;
  }
}
