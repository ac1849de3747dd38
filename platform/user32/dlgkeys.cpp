// The dialog manager's keyboard: the order Tab walks through a dialog (into
// child dialogs that are control parents, such as the pages of a sheet), the
// groups the arrow keys move in, access keys, the default push button, and
// IsDialogMessageW; and the person's keys and typed text as they reach the
// window that has the keyboard (PlatUiKeyPress, PlatUiTextInput).
#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "platform/user32/wndtable.h"
#include "win/platui.h"
#include "win/prsht.h"

namespace plat::ui {
namespace {

UINT g_modifiers = 0;  // MOD_* held while a person's key is handled

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
DWORD ExStyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)); }

UINT DlgCode(HWND h, const MSG* msg = nullptr) {
  return static_cast<UINT>(SendMessageW(h, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool Usable(HWND h) { return IsWindowVisible(h) && IsWindowEnabled(h); }

// The controls of a dialog in z-order, those of shown and enabled child
// dialogs that are control parents in their place (the containers themselves
// are no items).
void Collect(HWND parent, std::vector<HWND>& out) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (ExStyleOf(c) & WS_EX_CONTROLPARENT) {
      if (Usable(c)) Collect(c, out);
      continue;
    }
    out.push_back(c);
  }
}

std::vector<HWND> Items(HWND dlg) {
  std::vector<HWND> items;
  Collect(dlg, items);
  return items;
}

bool IsRadio(HWND h) { return (DlgCode(h) & DLGC_RADIOBUTTON) != 0; }

// The siblings of a control from the WS_GROUP control that starts its group
// up to the next one.
std::vector<HWND> GroupOf(HWND control) {
  std::vector<HWND> siblings;
  for (HWND c = GetWindow(GetParent(control), GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) siblings.push_back(c);
  auto at = std::find(siblings.begin(), siblings.end(), control);
  if (at == siblings.end()) return {control};
  auto first = at;
  while (first != siblings.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != siblings.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
  return std::vector<HWND>(first, last);
}

bool Checked(HWND h) { return SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// A group of radio buttons is one stop of Tab when one of its buttons is a
// tab stop (the template gives the style to its first): the stop is the
// checked button, wherever it stands in the group, or, while no button that
// can take the focus is checked, the one with the style.
bool TabStop(HWND h) {
  if (!Usable(h)) return false;
  if (!IsRadio(h)) return (StyleOf(h) & WS_TABSTOP) != 0;
  bool groupStops = false, checkedElsewhere = false;
  for (HWND c : GroupOf(h)) {
    if (!IsRadio(c)) continue;
    groupStops = groupStops || (StyleOf(c) & WS_TABSTOP);
    checkedElsewhere = checkedElsewhere || (c != h && Usable(c) && Checked(c));
  }
  if (Checked(h)) return groupStops;
  return (StyleOf(h) & WS_TABSTOP) && !checkedElsewhere;
}

// The top-level dialog a control belongs to for its default push button: up
// through the control parents.
HWND DialogOf(HWND h) {
  HWND dlg = GetParent(h);
  while (dlg && (ExStyleOf(dlg) & WS_EX_CONTROLPARENT) && (StyleOf(dlg) & WS_CHILD) && GetParent(dlg))
    dlg = GetParent(dlg);
  return dlg;
}

// A dialog's control by id: its own first (a sheet's buttons), then those
// of its pages.
HWND FindItem(HWND dlg, int id) {
  if (HWND own = GetDlgItem(dlg, id)) return own;
  for (HWND c : Items(dlg))
    if (GetDlgCtrlID(c) == id) return c;
  return nullptr;
}

bool IsPushButton(HWND h) { return (DlgCode(h) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// A button that can be pressed once its dialog shows: shown and enabled
// itself (the first focus is given while the dialog is still hidden).
bool Pressable(HWND h) { return (StyleOf(h) & WS_VISIBLE) && IsWindowEnabled(h); }

// The dialog's default push button (DM_GETDEFID); one that cannot be
// pressed gives the default to the next push button in Tab order that can.
HWND DefaultButton(HWND dlg) {
  LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
  HWND want = HIWORD(def) == DC_HASDEFID ? FindItem(dlg, LOWORD(def)) : nullptr;
  if (!want || Pressable(want)) return want;
  std::vector<HWND> items = Items(dlg);
  auto at = std::find(items.begin(), items.end(), want);
  const size_t n = items.size(), i = at == items.end() ? 0 : static_cast<size_t>(at - items.begin());
  for (size_t k = 1; k < n; ++k)
    if (HWND c = items[(i + k) % n]; IsPushButton(c) && Pressable(c)) return c;
  return nullptr;
}

// The push button that shows as the default one: the focused push button,
// else the dialog's default (DefaultButton); every other loses the dark frame.
void ShowDefaultButton(HWND dlg, HWND focus) {
  if (!dlg) return;
  HWND want = focus && IsPushButton(focus) ? focus : DefaultButton(dlg);
  for (HWND c : Items(dlg)) {
    UINT code = DlgCode(c);
    if ((code & DLGC_DEFPUSHBUTTON) && c != want) SendMessageW(c, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    if ((code & DLGC_UNDEFPUSHBUTTON) && c == want) SendMessageW(c, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  }
}

// Focus to a control as the dialog manager gives it: an edit's text is
// selected, so that typing replaces it.
void DlgSetFocus(HWND control) {
  if (!control) return;
  SetFocus(control);
  if (DlgCode(control) & DLGC_HASSETSEL) SendMessageW(control, EM_SETSEL, 0, -1);
}

char16_t Lower(char16_t c) { return static_cast<char16_t>(std::towlower(c)); }

// The character a single '&' marks in a text (0 for none).
char16_t Mnemonic(const std::u16string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] != u'&') return Lower(text[i + 1]);
    ++i;
  }
  return 0;
}

std::u16string TextOf(HWND h) {
  WindowPtr w = Find(h);
  return w ? w->text : std::u16string();
}

// The access key a control's text marks (a label with SS_NOPREFIX marks none).
char16_t Mnemonic(HWND h) {
  if (IsClass(h, u"Static") && (StyleOf(h) & SS_NOPREFIX)) return 0;
  return Mnemonic(TextOf(h));
}

// An access key: the next control (from the focus on, wrapping) whose label
// marks it. A button is clicked (a group box passes on to the control after
// it); a label gives the focus to the first control after it that can take
// it (shown and enabled): one hidden in its place, such as the masked twin
// of a plain edit, is passed over. The search stops at the next label with
// an access key of its own (what follows it is that label's): then the focus
// stays where it was.
bool AccessKey(HWND dlg, HWND focus, char16_t letter) {
  letter = Lower(letter);
  if (!letter) return false;
  std::vector<HWND> items = Items(dlg);
  const size_t n = items.size();
  auto at = std::find(items.begin(), items.end(), focus);
  const size_t start = at == items.end() ? 0 : static_cast<size_t>(at - items.begin()) + 1;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (start + k) % n;
    HWND c = items[i];
    const UINT code = DlgCode(c);
    const bool label = (code & DLGC_STATIC) != 0;
    if (!(label || (code & DLGC_BUTTON)) || !Usable(c)) continue;
    if (Mnemonic(c) != letter) continue;
    if (!label) {
      SetFocus(c);
      if (IsWindow(c)) SendMessageW(c, BM_CLICK, 0, 0);
      return true;
    }
    for (size_t j = i + 1; j < n; ++j) {
      if (DlgCode(items[j]) & DLGC_STATIC) {
        if (Mnemonic(items[j])) break;
        continue;
      }
      if (!Usable(items[j])) continue;
      DlgSetFocus(items[j]);
      break;
    }
    return true;
  }
  return false;
}

// Enter: the focused push button, else the dialog's default button, else IDOK.
void Accept(HWND dlg, HWND focus) {
  if (focus && (DlgCode(focus) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && Usable(focus)) {
    SendMessageW(focus, BM_CLICK, 0, 0);
    return;
  }
  LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
  const int id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  HWND button = FindItem(dlg, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(MB_OK);
    return;
  }
  if (button && Usable(button)) {
    SendMessageW(button, BM_CLICK, 0, 0);
    return;
  }
  SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// The arrow keys on a control that leaves them to the dialog: on a radio
// button the next radio button of its group, which is checked; elsewhere
// the next control of the group that takes the focus.
void Arrow(HWND control, bool back) {
  std::vector<HWND> group = GroupOf(control);
  auto at = std::find(group.begin(), group.end(), control);
  if (at == group.end()) return;
  const bool radio = IsRadio(control);
  const size_t n = group.size(), i = static_cast<size_t>(at - group.begin());
  for (size_t k = 1; k < n; ++k) {
    HWND c = group[(i + (back ? n - k : k)) % n];
    if (!Usable(c) || (radio && !IsRadio(c)) || (DlgCode(c) & DLGC_STATIC)) continue;
    DlgSetFocus(c);
    if (IsRadio(c) && (StyleOf(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON && !Checked(c))
      SendMessageW(c, BM_CLICK, 0, 0);
    return;
  }
}

// The character a key types besides its WM_KEYDOWN, when it is a control
// character (printable characters come as typed text): Backspace, Tab,
// Enter, Esc, Ctrl+Enter's line feed, and the clipboard's Ctrl+C, Ctrl+V,
// Ctrl+X and Ctrl+Z, which the edits take as characters (Ctrl+A they take
// as the key).
WCHAR ControlChar(UINT vk) {
  if (g_modifiers & MOD_ALT) return 0;
  if (g_modifiers & MOD_CONTROL) {
    if (vk == VK_RETURN) return u'\n';
    return vk == 'C' || vk == 'V' || vk == 'X' || vk == 'Z' ? static_cast<WCHAR>(vk - 'A' + 1) : 0;
  }
  switch (vk) {
    case VK_BACK: return 8;
    case VK_TAB: return 9;
    case VK_RETURN: return 13;
    case VK_ESCAPE: return 27;
  }
  return 0;
}

// Whether a control lies in a dialog or a sheet, whose dialog manager keeps
// its default push button.
bool InDialog(HWND control) {
  WindowPtr w = Find(control);
  if (!w || !w->parent) return false;
  HWND dlg = DialogOf(control);
  WindowPtr d = Find(dlg);
  return d && (d->isDialog || IsClass(dlg, u"ZtPropertySheet"));
}

}  // namespace

void NoteDisabledButton(HWND button, bool hadFocus) {
  if (!IsPushButton(button) || !InDialog(button)) return;
  HWND dlg = DialogOf(button);
  HWND next = DefaultButton(dlg);
  if (hadFocus && next && !GetFocus()) SetFocus(next);
  ShowDefaultButton(dlg, GetFocus());
}

void NoteDialogFocus(HWND focus) {
  if (focus && InDialog(focus)) ShowDefaultButton(DialogOf(focus), focus);
}

// A key or character for a window: sent, a key's control character after
// it, and the key's release.
void DeliverKey(const MSG& m) {
  if (!IsWindow(m.hwnd)) return;
  SendMessageW(m.hwnd, m.message, m.wParam, m.lParam);
  if (m.message == WM_KEYDOWN) {
    if (WCHAR c = ControlChar(static_cast<UINT>(m.wParam)); c && IsWindow(m.hwnd))
      SendMessageW(m.hwnd, WM_CHAR, c, m.lParam);
    // The key comes up again (a trackbar ends its move then).
    if (IsWindow(m.hwnd)) SendMessageW(m.hwnd, WM_KEYUP, m.wParam, m.lParam | 0xC0000000);
  }
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" SHORT GetKeyState(int vk) {
  UINT mod = vk == VK_SHIFT ? MOD_SHIFT : vk == VK_CONTROL ? MOD_CONTROL : vk == VK_MENU ? MOD_ALT : 0;
  return (g_modifiers & mod) ? static_cast<SHORT>(0x8000) : 0;
}

extern "C" HWND GetNextDlgTabItem(HWND dlg, HWND control, BOOL previous) {
  if (!IsWindow(dlg)) return nullptr;
  std::vector<HWND> items = Items(dlg);
  const size_t n = items.size();
  if (n == 0) return nullptr;
  auto at = std::find(items.begin(), items.end(), control);
  const bool known = at != items.end();
  const size_t i = known ? static_cast<size_t>(at - items.begin()) : (previous ? 0 : n - 1);
  for (size_t k = 1; k <= n; ++k) {
    HWND c = items[(i + (previous ? n - k % n : k)) % n];
    if (c != control && TabStop(c)) return c;
  }
  return known ? control : nullptr;
}

extern "C" HWND GetNextDlgGroupItem(HWND dlg, HWND control, BOOL previous) {
  if (!IsWindow(dlg) || !IsWindow(control)) return nullptr;
  std::vector<HWND> group = GroupOf(control);
  auto at = std::find(group.begin(), group.end(), control);
  const size_t n = group.size(), i = static_cast<size_t>(at - group.begin());
  for (size_t k = 1; k < n; ++k) {
    HWND c = group[(i + (previous ? n - k : k)) % n];
    if (Usable(c)) return c;
  }
  return control;
}

extern "C" BOOL IsDialogMessageW(HWND dlg, LPMSG msg) {
  if (!msg || !IsWindow(dlg) || (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd))) return FALSE;
  HWND target = msg->hwnd;
  const bool key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN || msg->message == WM_CHAR;
  const UINT code = key ? DlgCode(target, msg) : 0;
  const UINT vk = static_cast<UINT>(msg->wParam);
  const bool wantsAll = (code & DLGC_WANTMESSAGE) != 0;
  if (msg->message == WM_KEYDOWN && !wantsAll) {
    switch (vk) {
      case VK_TAB:
        if (code & DLGC_WANTTAB) break;
        if (HWND next = GetNextDlgTabItem(dlg, target == dlg ? nullptr : target, (g_modifiers & MOD_SHIFT) != 0))
          DlgSetFocus(next);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN:
        if ((code & DLGC_WANTARROWS) || target == dlg) break;
        Arrow(target, vk == VK_LEFT || vk == VK_UP);
        return TRUE;
      case VK_RETURN:
        Accept(dlg, target);
        return TRUE;
      case VK_ESCAPE:
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(FindItem(dlg, IDCANCEL)));
        return TRUE;
    }
  }
  if (msg->message == WM_SYSKEYDOWN && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))) {
    if (!AccessKey(dlg, target, static_cast<char16_t>(vk))) MessageBeep(MB_OK);
    return TRUE;
  }
  if (msg->message == WM_CHAR && !(code & DLGC_WANTCHARS) && !wantsAll && vk > u' ' &&
      AccessKey(dlg, target, static_cast<char16_t>(vk)))
    return TRUE;
  DeliverKey(*msg);
  return TRUE;
}

namespace {

HWND TopOf(HWND h) {
  for (HWND p = GetParent(h); p && (StyleOf(h) & WS_CHILD); p = GetParent(h)) h = p;
  return h;
}

// The message for the focus of the top-level window that has the keyboard
// (the window itself when the focus lies elsewhere), through its dialog
// manager: a sheet's, a dialog's, or none.
void RouteKey(HWND top, UINT message, WPARAM wp) {
  HWND focus = GetFocus();
  MSG m{};
  m.hwnd = focus && (focus == top || IsChild(top, focus)) ? focus : top;
  m.message = message;
  m.wParam = wp;
  m.lParam = 1;
  WindowPtr w = Find(top);
  if (IsClass(top, u"ZtPropertySheet"))
    SendMessageW(top, PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(&m));
  else if (w && w->isDialog)
    IsDialogMessageW(top, &m);
  else
    DeliverKey(m);
}

bool Reachable(HWND top) { return IsWindow(top) && IsWindowVisible(top) && IsWindowEnabled(top); }

// The top-level window whose focus a person's key reaches: the window's own,
// or, while a modal window is over it (it is disabled), the active modal
// one's. Keys typed ahead as a dialog opens were aimed at the window that had
// the keyboard; the input queue hands them to the dialog's focus once it shows.
HWND KeyboardTop(HWND window) {
  HWND top = TopOf(window);
  if (IsWindow(top) && !IsWindowEnabled(top))
    if (HWND modal = PlatUiActiveModal(); modal && modal != top) return modal;
  return top;
}

}  // namespace

extern "C" BOOL PlatUiKeyPress(HWND window, UINT vk, UINT modifiers) {
  HWND top = KeyboardTop(window);
  if (!Reachable(top) || vk == 0 || vk > 0xFF) return FALSE;
  g_modifiers = modifiers & (MOD_SHIFT | MOD_CONTROL | MOD_ALT);
  RouteKey(top, (g_modifiers & MOD_ALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, vk);
  g_modifiers = 0;
  PlatUiPump();
  return TRUE;
}

extern "C" BOOL PlatUiTextInput(HWND window, LPCWSTR text) {
  HWND top = KeyboardTop(window);
  if (!Reachable(top) || !text) return FALSE;
  for (const WCHAR* p = text; *p && IsWindow(top); ++p) RouteKey(top, WM_CHAR, *p);
  PlatUiPump();
  return TRUE;
}
