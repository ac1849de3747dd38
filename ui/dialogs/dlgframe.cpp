// The shared pattern of the feature dialogs.
#include "ui/dialogs/dlgframe.h"

#include <cstdarg>
#include <cstring>

#include "settings/strres.h"
#include "ui/helpids.h"
#include "ui/ids/dialogs.h"
#include "ui/rules/availability.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {
// Keeps each feature dialog's private state in one locked memory block reached through DWLP_USER,
// and builds the shared edit, message and combo box helpers around it. The block must be allocated
// first: subclassing records the replaced edit procedures in its head, and the filters find them
// again through the edit's parent. Freeing puts those procedures back before the block goes. The
// message helpers build their texts from string ids, and the combo helpers translate between an
// option list and what the box displays.
constexpr int kFormatUnits = 1024;  // wsprintfW's own output limit
}  // namespace

DlgHead* AllocDlgStateBytes(HWND dlg, UiContext* ctx, size_t size) {
  // GHND memory is movable, so the block stays locked until FreeDialogState and the pointer in
  // DWLP_USER remains valid. The zero fill matters too: a null proc marks a free subclass slot,
  // and busy starts at 0.
  HGLOBAL mem = GlobalAlloc(GHND, size);
  if (!mem) return nullptr;
  auto* head = static_cast<DlgHead*>(GlobalLock(mem));
  if (!head) {
    GlobalFree(mem);
    return nullptr;
  }
  head->window = dlg;
  head->ctx = ctx;
  SetWindowLongPtrW(dlg, DWLP_USER, reinterpret_cast<LONG_PTR>(head));
  return head;
}

DlgHead* DlgStateOf(HWND dlg) { return dlg ? reinterpret_cast<DlgHead*>(GetWindowLongPtrW(dlg, DWLP_USER)) : nullptr; }

void FreeDialogState(HWND dlg) {
  DlgHead* head = DlgStateOf(dlg);
  if (!head) return;
  // The edits must get their procedures back while the block still exists, because
  // CallSavedEditProc looks them up in it.
  for (auto& s : head->subs)
    if (s.proc) SetWindowLongPtrW(GetDlgItem(dlg, s.id), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(s.proc));
  // Cleared before the memory is freed, so that later messages find no state and a second call
  // returns early.
  SetWindowLongPtrW(dlg, DWLP_USER, 0);
  HGLOBAL mem = GlobalHandle(head);
  GlobalUnlock(mem);
  GlobalFree(mem);
}

void SubclassDlgEdit(HWND dlg, int id, WNDPROC proc) {
  DlgHead* head = DlgStateOf(dlg);
  HWND edit = GetDlgItem(dlg, id);
  if (!head || !edit) return;
  // Slots fill from the front and are not released singly, so a used slot with this id is met
  // before the first free one. With all 8 taken by other ids, the edit keeps its own procedure.
  for (auto& s : head->subs) {
    if (s.proc && s.id != id) continue;
    if (s.proc) return;  // already subclassed
    s.id = id;
    s.proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(proc)));
    return;
  }
}

LRESULT CallSavedEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp) {
  DlgHead* head = DlgStateOf(GetParent(edit));
  const int id = GetDlgCtrlID(edit);
  if (head)
    for (auto& s : head->subs)
      if (s.proc && s.id == id) return CallWindowProcW(s.proc, edit, msg, wp, lp);
  return DefWindowProcW(edit, msg, wp, lp);
}

bool IsPassingControlChar(WPARAM ch) { return ch == 8 || ch == 3 || ch == 22 || ch == 24 || ch == 26; }

bool EditAtLimit(HWND edit, int limit, WPARAM ch) {
  // Control codes never count against the limit. With limit 8 and "12345678" in the edit, a typed
  // 9 is refused at a bare caret but allowed over a selection, which it replaces.
  if (ch < 32) return false;
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return GetWindowTextLengthW(edit) >= limit && start == end;
}

LRESULT RefuseKey(void) {
  MessageBeep(10);
  return 1;
}

bool LeaveCheckApplies(HWND edit, WPARAM newFocus) {
  // A null handle means that no window of this thread gets the focus; the check still applies
  // then.
  HWND to = reinterpret_cast<HWND>(newFocus);
  if (to && GetDlgCtrlID(to) == IDCANCEL) return false;
  DlgHead* head = DlgStateOf(GetParent(edit));
  return head && head->busy == 0;
}

std::u16string DialogHelpFile(void) {
  WCHAR path[MAX_PATH + 64] = {};
  if (!HelpFilePath(path, MAX_PATH + 64)) return {};
  return path;
}

BOOL ServeDialogHelp(HWND dlg, UINT msg, LPARAM lp) { return AnswerContextHelp(dlg, msg, lp); }

std::u16string FormatStr(DWORD id, ...) {
  // The arguments must match the placeholders of the string resource, since nothing checks them;
  // strings go in as c_str().
  WCHAR out[kFormatUnits + 1] = {};
  va_list args;
  va_start(args, id);
  wvsprintfW(out, StrGet(id), args);
  va_end(args);
  return out;
}

std::u16string DlgItemText(HWND dlg, int id, int maxUnits) {
  // GetDlgItemTextW counts the terminator in its size: for maxUnits 20 the buffer has 21 units and
  // at most 20 are returned. A missing control gives an empty string.
  std::u16string text(static_cast<size_t>(maxUnits) + 1, u'\0');
  const UINT n = GetDlgItemTextW(dlg, id, text.data(), maxUnits + 1);
  text.resize(n);
  return text;
}

void FocusAndSelect(HWND dlg, int id) {
  SetFocus(GetDlgItem(dlg, id));
  SendDlgItemMessageW(dlg, id, EM_SETSEL, 0, -1);
}

void ShowCharErrorBox(HWND dlg, DWORD fieldName, DWORD detail, bool beep) {
  std::u16string name = StrGet(fieldName);
  std::u16string text = FormatStr(21013, name.c_str()) + StrGet(detail);
  std::u16string title = FormatStr(21012, name.c_str());
  if (beep) MessageBeep(MB_ICONEXCLAMATION);
  MessageBoxW(dlg, text.c_str(), title.c_str(), MB_ICONEXCLAMATION);
}

void ShowRangeErrorBox(HWND dlg, DWORD fieldName, int minimum, int maximum, DWORD title, bool beep) {
  std::u16string name = StrGet(fieldName);
  std::u16string text = FormatStr(21014, name.c_str(), minimum, maximum);
  if (beep) MessageBeep(MB_ICONEXCLAMATION);
  MessageBoxW(dlg, text.c_str(), StrGet(title), MB_ICONEXCLAMATION);
}

namespace {
void EmptyIdFields(HWND dlg, int fieldId) {
  SetDlgItemTextW(dlg, fieldId, u"");
  // The passwords belong to the rejected ID and go with it. In a dialog without these edits the
  // two calls do nothing.
  SetDlgItemTextW(dlg, kIdcUserPasswordMasked, u"");
  SetDlgItemTextW(dlg, kIdcUserPasswordPlain, u"");
  FocusAndSelect(dlg, fieldId);
}
}  // namespace

void ShowUserIdCharError(HWND dlg, int fieldId) {
  ShowCharErrorBox(dlg, 25101, 21011, true);
  EmptyIdFields(dlg, fieldId);
}

void ShowUserIdRangeError(HWND dlg, int fieldId) {
  WCHAR nines[9] = {};
  FillWithNines(8, nines);
  std::u16string name = StrGet(25101);
  std::u16string from = StrGet(25102);
  std::u16string text = FormatStr(21000, name.c_str(), from.c_str(), nines);
  std::u16string title = FormatStr(21012, name.c_str());
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBoxW(dlg, text.c_str(), title.c_str(), MB_ICONEXCLAMATION);
  EmptyIdFields(dlg, fieldId);
}

void ShowPasswordCharError(HWND dlg) {
  ShowCharErrorBox(dlg, 25204, 25203, true);
  SetDlgItemTextW(dlg, kIdcUserPasswordMasked, u"");
  SetDlgItemTextW(dlg, kIdcUserPasswordPlain, u"");
  FocusAndSelect(dlg, kIdcUserPasswordMasked);
}

RECT ControlRect(HWND dlg, int id) {
  RECT r{};
  HWND c = GetDlgItem(dlg, id);
  if (!c) return r;
  GetWindowRect(c, &r);
  ScreenRectToClient(dlg, &r);
  return r;
}

void FillOptionCombo(HWND dlg, int combo, UiContext* ctx, uint16_t item, OptionList* list, int veto) {
  if (!list) return;
  OptionItem* items = list->Items();
  // The first pass settles every option's state before the box is filled. The rules are consulted
  // only for a nonzero item, and the veto comes after them so that they cannot allow the option
  // again.
  for (uint16_t i = 0; i < list->count; ++i) {
    items[i].listIndex = i;
    items[i].state = OPTSTATE_ALLOWED;
    if (item) UpdateOptionAvailability(ctx, item, i);
    if (veto >= 0 && items[i].value == static_cast<uint16_t>(veto)) items[i].state = OPTSTATE_PROHIBITED;
    if (items[i].state == OPTSTATE_PROHIBITED) items[i].listIndex = kOptionItemHidden;
  }
  SendDlgItemMessageW(dlg, combo, CB_RESETCONTENT, 0, 0);
  for (uint16_t i = 0; i < list->count; ++i) {
    if (items[i].state != OPTSTATE_ALLOWED) continue;
    // The extra zeroed unit ends a name that fills its whole field.
    WCHAR name[kOptionNameUnits + 1] = {};
    std::memcpy(name, items[i].name, sizeof items[i].name);
    const LRESULT at = SendDlgItemMessageW(dlg, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // The value is attached at the index that CB_ADDSTRING returned, which holds even if the box
    // sorts its entries.
    SendDlgItemMessageW(dlg, combo, CB_SETITEMDATA, static_cast<WPARAM>(at), items[i].value);
  }
  int16_t pos = FindComboIndex(list, static_cast<int16_t>(list->current));
  if (pos < 0) {
    // This changes the list itself, not only the display.
    list->current = list->defaultValue;
    pos = FindComboIndex(list, static_cast<int16_t>(list->current));
  }
  SendDlgItemMessageW(dlg, combo, CB_SETCURSEL, static_cast<WPARAM>(pos), 0);
}

bool ComboChosenValue(HWND dlg, int combo, const OptionList* list, uint16_t* value) {
  const uint16_t i = FindOptionByComboItem(GetDlgItem(dlg, combo), list);
  // An index at or past the count means that no option matched; *value is then left untouched.
  if (!list || i >= list->count) return false;
  *value = list->Items()[i].value;
  return true;
}
