// Dialogs: windows built from dialog templates, the dialog manager's default
// processing, modal runs and the dialog-item helpers.
#include <algorithm>
#include <cstdlib>

#include "platform/user32/wnd.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/resource.h"
#include "win/wingdi.h"

using namespace plat::ui;

namespace {

constexpr int kBaseX = 6;   // dialog base units of the dialog font, in pixels
constexpr int kBaseY = 13;
constexpr UINT kMaxItems = 4096;

// Dialog units to pixels as MapDialogRect converts them: each coordinate
// scaled and rounded to the nearest pixel (halves away from zero). A
// control's place is converted by its edges, so that a control whose bottom
// is the dialog's bottom in dialog units also ends there in pixels.
int Scale(int v, int base, int units) {
  const long long p = static_cast<long long>(v) * base;
  const long long q = (p < 0 ? -p : p) + units / 2;
  return static_cast<int>(p < 0 ? -(q / units) : q / units);
}
int DuX(int v) { return Scale(v, kBaseX, 4); }
int DuY(int v) { return Scale(v, kBaseY, 8); }
RECT DuRect(int x, int y, int cx, int cy) { return RECT{DuX(x), DuY(y), DuX(x + cx), DuY(y + cy)}; }

const PLAT_DLGTEMPLATE* FindTemplate(HINSTANCE inst, LPCWSTR name, int* id) {
  if (!name || !IS_INTRESOURCE(name)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  *id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  const PLAT_RESOURCE* r = PlatFindResource(reinterpret_cast<HMODULE>(inst), PLAT_RT_DIALOG, static_cast<DWORD>(*id));
  if (!r) return nullptr;
  if (r->size != sizeof(PLAT_DLGTEMPLATE) || !r->data) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return static_cast<const PLAT_DLGTEMPLATE*>(r->data);
}

bool ValidTemplate(const PLAT_DLGTEMPLATE* t) {
  return t && t->version == PLAT_DLGTEMPLATE_VERSION && t->cItems <= kMaxItems && (t->cItems == 0 || t->items);
}

HWND FirstTabStop(HWND dlg) {
  WindowPtr w = Find(dlg);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    WindowPtr cw = Find(c);
    if (cw && (cw->style & WS_TABSTOP) && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED)) return c;
  }
  return nullptr;
}

HWND BuildDialog(HINSTANCE inst, const PLAT_DLGTEMPLATE* t, int templateId, HWND parent, DLGPROC proc,
                 LPARAM param, bool modal, DWORD styleOn = 0, DWORD styleOff = 0) {
  if (!ValidTemplate(t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  DWORD style = (t->style | styleOn) & ~styleOff;
  if ((style & WS_CHILD) && !IsWindow(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const RECT place = DuRect(t->x, t->y, t->cx, t->cy);
  HWND dlg = CreateWindowExW(t->exStyle, u"#32770", t->caption, style & ~static_cast<DWORD>(WS_VISIBLE), place.left,
                             place.top, DuX(t->cx), DuY(t->cy), parent, nullptr, inst, nullptr);
  if (!dlg) return nullptr;
  WindowPtr w = Find(dlg);
  w->isDialog = true;
  // A dialog inside another (a page of a sheet) lends its controls to the
  // outer dialog's keyboard: Tab walks through them in their place.
  if (style & DS_CONTROL) w->exStyle |= WS_EX_CONTROLPARENT;
  w->dlgProc = proc;
  w->templateId = templateId;
  w->modal = modal;
  // A template names no font: every dialog has the system's dialog font, as
  // if DS_SETFONT named it. The dialog hears of it before its controls are
  // made, and each control as it is made, so WM_GETFONT answers it and text
  // drawn by a control or its owner is in it.
  const WPARAM font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(dlg, WM_SETFONT, font, FALSE);
  for (UINT i = 0; i < t->cItems && IsWindow(dlg); ++i) {
    const PLAT_DLGITEM& it = t->items[i];
    const RECT r = DuRect(it.x, it.y, it.cx, it.cy);
    HWND c = CreateWindowExW(it.exStyle, it.className, it.text, it.style | WS_CHILD, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, dlg, reinterpret_cast<HMENU>(static_cast<intptr_t>(it.id)), inst,
                             nullptr);
    if (!c) {
      DWORD err = GetLastError();
      DestroyWindow(dlg);
      SetLastError(err);
      return nullptr;
    }
    SendMessageW(c, WM_SETFONT, font, FALSE);
    if ((it.style & 0xF) == BS_DEFPUSHBUTTON && IsClass(c, u"Button")) w->defId = it.id;
  }
  HWND first = FirstTabStop(dlg);
  if (SendMessageW(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dlg)) {
    // A control that WM_INITDIALOG disabled or hid takes no focus: the first that can does.
    if (!first || !IsWindow(first) || !IsWindowEnabled(first) || !(GetWindowLongW(first, GWL_STYLE) & WS_VISIBLE))
      first = FirstTabStop(dlg);
    if (first) {
      SetFocus(first);
      if (SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(first, EM_SETSEL, 0, -1);
    }
  }
  if (IsWindow(dlg) && ((style & WS_VISIBLE) || modal)) ShowWindow(dlg, SW_SHOW);
  return IsWindow(dlg) ? dlg : nullptr;
}

HWND TopLevel(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->hwnd : nullptr;
}

bool DialogEnded(HWND dlg) {
  WindowPtr w = Find(dlg);
  return !w || w->ended;
}

void CancelDialog(HWND dlg) {
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
}

// Runs a modal dialog; afterwards the control that had the focus before it
// opened has it again, as when Windows activates the owner again.
INT_PTR RunDialog(HWND dlg, HWND owner, HWND focusBefore) {
  if (!dlg) return -1;
  HWND top = TopLevel(owner);
  bool disabled = top && IsWindowEnabled(top);
  if (disabled) EnableWindow(top, FALSE);
  RunModal(dlg, DialogEnded, CancelDialog);
  INT_PTR result = IDCANCEL;  // a dialog that ignores Cancel is closed as cancelled
  if (WindowPtr w = Find(dlg)) {
    if (w->ended) result = w->endResult;
    DestroyWindow(dlg);
  }
  if (disabled && IsWindow(top)) EnableWindow(top, TRUE);
  if (focusBefore && IsWindow(focusBefore) && IsWindowVisible(focusBefore) && IsWindowEnabled(focusBefore))
    SetFocus(focusBefore);
  return result;
}

}  // namespace

namespace plat::ui {
const PLAT_DLGTEMPLATE* FindDialogTemplate(HINSTANCE inst, LPCWSTR name, int* id) {
  const PLAT_DLGTEMPLATE* t = FindTemplate(inst, name, id);
  if (t && !ValidTemplate(t)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  return t;
}

HWND MakeDialog(HINSTANCE inst, const PLAT_DLGTEMPLATE* t, int templateId, HWND parent, DLGPROC proc, LPARAM param,
                DWORD styleOn, DWORD styleOff) {
  return BuildDialog(inst, t, templateId, parent, proc, param, false, styleOn, styleOff);
}
}  // namespace plat::ui

extern "C" LRESULT DefDlgProcW(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WindowPtr w = Find(hwnd);
  if (!w) return 0;
  if (!w->isDialog) return DefWindowProcW(hwnd, msg, wParam, lParam);
  w->msgResult = 0;
  INT_PTR handled = w->dlgProc ? w->dlgProc(hwnd, msg, wParam, lParam) : FALSE;
  // FALSE from WM_INITDIALOG: the procedure has set the focus itself.
  if (msg == WM_INITDIALOG && w->dlgProc) return handled;
  if (handled) {
    // These answer with the procedure's own value; the rest through DWL_MSGRESULT.
    if (msg == WM_INITDIALOG || msg == WM_COMPAREITEM || IsCtlColor(msg)) return handled;
    return w->msgResult;
  }
  if (!Find(hwnd)) return 0;
  switch (msg) {
    case WM_CLOSE:
      CancelDialog(hwnd);
      return 0;
    case DM_GETDEFID:
      return w->defId ? MAKELRESULT(w->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
      w->defId = static_cast<int>(wParam);
      if (HWND focus = GetFocus(); focus && IsChild(hwnd, focus)) NoteDialogFocus(focus);
      return TRUE;
    case WM_NEXTDLGCTL: {
      // lParam TRUE: wParam is the control; else the next (wParam 0) or
      // previous tab stop after the focus.
      HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                 : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      if (next && IsWindow(next)) {
        SetFocus(next);
        if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageW(next, EM_SETSEL, 0, -1);
      }
      return 0;
    }
    case WM_INITDIALOG:
      return TRUE;
  }
  return DefWindowProcW(hwnd, msg, wParam, lParam);
}

extern "C" HWND CreateDialogParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  int id = 0;
  const PLAT_DLGTEMPLATE* t = FindTemplate(inst, name, &id);
  return t ? BuildDialog(inst, t, id, parent, proc, param, false) : nullptr;
}

extern "C" HWND CreateDialogIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc,
                                           LPARAM param) {
  return BuildDialog(inst, t, 0, parent, proc, param, false);
}

extern "C" INT_PTR DialogBoxParamW(HINSTANCE inst, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  int id = 0;
  const PLAT_DLGTEMPLATE* t = FindTemplate(inst, name, &id);
  if (!t) return -1;
  HWND before = GetFocus();
  return RunDialog(BuildDialog(inst, t, id, parent, proc, param, true), parent, before);
}

extern "C" INT_PTR DialogBoxIndirectParamW(HINSTANCE inst, LPCDLGTEMPLATEW t, HWND parent, DLGPROC proc,
                                           LPARAM param) {
  HWND before = GetFocus();
  return RunDialog(BuildDialog(inst, t, 0, parent, proc, param, true), parent, before);
}

extern "C" BOOL EndDialog(HWND dlg, INT_PTR result) {
  WindowPtr w = Find(dlg);
  if (!w || !w->isDialog) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  w->ended = true;
  w->endResult = result;
  ShowWindow(dlg, SW_HIDE);
  return TRUE;
}

extern "C" HWND GetDlgItem(HWND dlg, int id) {
  WindowPtr w = Find(dlg);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  for (HWND c : w->children) {
    WindowPtr cw = Find(c);
    if (cw && cw->id == id) return c;
  }
  SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
  return nullptr;
}

extern "C" int GetDlgCtrlID(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w && w->parent ? w->id : 0;
}

extern "C" LRESULT SendDlgItemMessageW(HWND dlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessageW(c, msg, wParam, lParam) : 0;
}

extern "C" BOOL SetDlgItemTextW(HWND dlg, int id, LPCWSTR text) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SetWindowTextW(c, text) : FALSE;
}

extern "C" UINT GetDlgItemTextW(HWND dlg, int id, LPWSTR buf, int cch) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (buf && cch > 0) buf[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowTextW(c, buf, cch));
}

extern "C" BOOL SetDlgItemInt(HWND dlg, int id, UINT value, BOOL isSigned) {
  char16_t buf[16];
  int n = 0;
  unsigned long long v = value;
  bool neg = isSigned && static_cast<int>(value) < 0;
  if (neg) v = static_cast<unsigned long long>(-static_cast<long long>(static_cast<int>(value)));
  char16_t digits[12];
  int d = 0;
  do {
    digits[d++] = static_cast<char16_t>(u'0' + v % 10);
    v /= 10;
  } while (v);
  if (neg) buf[n++] = u'-';
  while (d) buf[n++] = digits[--d];
  buf[n] = 0;
  return SetDlgItemTextW(dlg, id, buf);
}

extern "C" UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL isSigned) {
  if (translated) *translated = FALSE;
  char16_t buf[64];
  if (!GetDlgItem(dlg, id)) return 0;
  GetDlgItemTextW(dlg, id, buf, 64);
  const char16_t* p = buf;
  while (*p == u' ') ++p;
  bool neg = false;
  if (isSigned && (*p == u'-' || *p == u'+')) neg = *p++ == u'-';
  if (*p < u'0' || *p > u'9') return 0;
  long long v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    if (v > (isSigned ? 0x80000000LL : 0xFFFFFFFFLL)) return 0;  // overflow: not translated
  }
  while (*p == u' ') ++p;
  if (*p) return 0;  // trailing characters: not a number
  if (neg) v = -v;
  if (isSigned && v > 0x7FFFFFFFLL) return 0;
  if (translated) *translated = TRUE;
  return static_cast<UINT>(v);
}

extern "C" BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessageW(c, BM_SETCHECK, check, 0);
  return TRUE;
}

extern "C" UINT IsDlgButtonChecked(HWND dlg, int id) {
  return static_cast<UINT>(SendDlgItemMessageW(dlg, id, BM_GETCHECK, 0, 0));
}

extern "C" BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  WindowPtr w = Find(dlg);
  if (!w) return FALSE;
  for (HWND c : std::vector<HWND>(w->children)) {
    int id = GetDlgCtrlID(c);
    if (id >= first && id <= last) SendMessageW(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}

extern "C" BOOL MapDialogRect(HWND dlg, LPRECT r) {
  if (!Find(dlg) || !r) return FALSE;
  *r = RECT{DuX(r->left), DuY(r->top), DuX(r->right), DuY(r->bottom)};
  return TRUE;
}

extern "C" LONG GetDialogBaseUnits(void) { return MAKELONG(kBaseX, kBaseY); }

extern "C" HWND PlatUiFindDialog(int templateId) {
  for (const WindowPtr& w : AllWindows())
    if (w->isDialog && w->templateId == templateId) return w->hwnd;
  return nullptr;
}
