// The simulated user: clicks, typing, selections, keys and scrolls as a
// person would make them, each followed by the posted messages it caused.
#include "platform/user32/ctlimpl.h"
#include "win/platui.h"

using namespace plat::ui;

namespace {

// A control the user can reach: alive, shown, and enabled along with its
// top-level window (a modal dialog disables its owner).
bool Reachable(HWND h) {
  if (!IsWindow(h) || !IsWindowVisible(h)) return false;
  for (HWND w = h; w; w = GetParent(w)) {
    if (!IsWindowEnabled(w)) return false;
    // GetParent can also answer the owner of a top-level window. Stopping at the first window with
    // no parent of its own keeps a modal dialog's disabled owner out of the test; without the
    // break the dialog's own controls would count as unreachable.
    WindowPtr p = Find(w);
    if (!p || !p->parent) break;
  }
  return true;
}

// The argument is worked out before the pump runs, so the result tells what the sent message
// answered, not what the posted messages did afterwards.
BOOL Done(bool ok) {
  PlatUiPump();
  return ok ? TRUE : FALSE;
}

void PointAt(HWND h) {
  RECT r;
  if (GetWindowRect(h, &r)) SetCursorPoint(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace

// Direct children are compared before any subtree is entered, so a nearer control wins over a
// deeper one with the same id. A child dialog is never the match itself, but its controls are
// searched.
extern "C" HWND PlatUiFindControl(HWND window, int id) {
  WindowPtr w = Find(window);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    WindowPtr cw = Find(c);
    if (cw && cw->id == id && !cw->isDialog) return c;
  }
  for (HWND c : w->children)
    if (HWND found = PlatUiFindControl(c, id)) return found;
  return nullptr;
}

extern "C" BOOL PlatUiFocus(HWND control) {
  if (!Reachable(control)) return FALSE;
  PointAt(control);
  SetFocus(control);
  return Done(true);
}

extern "C" BOOL PlatUiClick(HWND control) {
  if (!Reachable(control) || !IsClass(control, u"Button")) return FALSE;
  PointAt(control);
  if (GetFocus() != control) SetFocus(control);
  SendMessageW(control, BM_CLICK, 0, 0);
  return Done(true);
}

extern "C" BOOL PlatUiType(HWND control, LPCWSTR text) {
  if (!Reachable(control) || !text) return FALSE;
  if (GetFocus() != control) SetFocus(control);
  // Each UTF-16 unit goes as its own WM_CHAR, so a surrogate pair arrives as two messages. A
  // handler may destroy the control halfway; the rest of the text is then dropped and the call
  // still answers TRUE.
  for (const WCHAR* p = text; *p && IsWindow(control); ++p) SendMessageW(control, WM_CHAR, *p, 1);
  return Done(true);
}

extern "C" BOOL PlatUiSetText(HWND control, LPCWSTR text) {
  if (!Reachable(control)) return FALSE;
  if (GetFocus() != control) SetFocus(control);
  // Selecting from 0 to -1 covers the whole text, so the replacement swaps all of it; a null text
  // empties the control.
  SendMessageW(control, EM_SETSEL, 0, -1);
  SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text ? text : u""));
  return Done(true);
}

namespace {
HCURSOR g_cursor = nullptr;
bool g_buttonHeld = false;  // between PlatUiMousePress and PlatUiMouseRelease
// Made on first use and never destroyed, so it stays usable while other statics are being torn
// down.
std::u16string& Clipboard() {
  static auto* s = new std::u16string();
  return *s;
}

// The casts keep the low 16 bits, so a point left of or above the client area survives: -5 travels
// as 0xFFFB and reads back as -5 through a SHORT.
LPARAM PointParam(POINT pt) { return MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)); }

// The mouse over window at a client point: the cursor moves there and the
// window may set its cursor shape.
void MouseAt(HWND window, POINT pt, UINT msg, WPARAM keys) {
  POINT screen = pt;
  ClientToScreen(window, &screen);
  SetCursorPoint(screen);
  // WM_SETCURSOR goes ahead of the mouse message and carries it in its high word. Its handler may
  // destroy the window, hence the check that follows.
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, msg));
  if (IsWindow(window)) SendMessageW(window, msg, keys, PointParam(pt));
}

HWND TopLevel(HWND h) {
  for (;;) {
    WindowPtr w = Find(h);
    if (!w || !w->parent) return h;
    h = w->parent;
  }
}
}  // namespace

void plat::ui::ResetSimulation() {
  g_cursor = nullptr;
  g_buttonHeld = false;
  Clipboard().clear();
}

extern "C" HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = g_cursor;
  g_cursor = cursor;
  return old;
}

extern "C" HCURSOR PlatUiCursor(void) { return g_cursor; }

namespace {
void Press(HWND window, POINT pt) {
  SendMessageW(window, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(TopLevel(window)),
               MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  // Set before the message goes out, so a move simulated from inside the press handler already
  // carries MK_LBUTTON.
  g_buttonHeld = true;
  if (IsWindow(window)) MouseAt(window, pt, WM_LBUTTONDOWN, MK_LBUTTON);
}

void Release(HWND window, POINT pt) {
  // Cleared even when the window is gone; otherwise later moves would still report the button as
  // down.
  g_buttonHeld = false;
  if (IsWindow(window)) MouseAt(window, pt, WM_LBUTTONUP, 0);
}
}  // namespace

extern "C" BOOL PlatUiMouseMove(HWND window, POINT pt) {
  if (!Reachable(window)) return FALSE;
  MouseAt(window, pt, WM_MOUSEMOVE, g_buttonHeld ? MK_LBUTTON : 0);
  return Done(true);
}

extern "C" BOOL PlatUiMousePress(HWND window, POINT pt) {
  if (!Reachable(window)) return FALSE;
  Press(window, pt);
  return Done(true);
}

extern "C" BOOL PlatUiMouseRelease(HWND window, POINT pt) {
  // Only existence is required here: a window that its press disabled or hid must still get the
  // release, or it would go on believing the button is held.
  if (!IsWindow(window)) {
    g_buttonHeld = false;
    return FALSE;
  }
  Release(window, pt);
  return Done(true);
}

extern "C" BOOL PlatUiDrag(HWND window, POINT from, POINT to) {
  if (!Reachable(window)) return FALSE;
  Press(window, from);
  constexpr int kSteps = 4;
  for (int i = 1; i <= kSteps && IsWindow(window) && (from.x != to.x || from.y != to.y); ++i) {
    // Multiplying before dividing makes the last step land exactly on the target: a distance of 3
    // gives offsets 0, 1, 2 and 3. Equal points produce no move at all.
    POINT p{from.x + (to.x - from.x) * i / kSteps, from.y + (to.y - from.y) * i / kSteps};
    MouseAt(window, p, WM_MOUSEMOVE, MK_LBUTTON);
  }
  Release(window, to);
  return Done(true);
}

extern "C" BOOL PlatUiPaste(HWND control, LPCWSTR text) {
  if (!Reachable(control)) return FALSE;
  Clipboard() = Text(text);
  if (GetFocus() != control) SetFocus(control);
  SendMessageW(control, WM_PASTE, 0, 0);
  return Done(true);
}

// The pointer looks into the shared string, so it holds only until the clipboard next changes or
// is reset.
extern "C" LPCWSTR PlatUiClipboardText(void) { return Clipboard().c_str(); }

void plat::ui::SetClipboardText(const std::u16string& text) { Clipboard() = text; }
std::u16string plat::ui::ClipboardText() { return Clipboard(); }

extern "C" BOOL PlatUiKey(HWND control, UINT vk) {
  if (!Reachable(control)) return FALSE;
  SendMessageW(control, WM_KEYDOWN, vk, 1);
  // These keys have virtual-key codes equal to their character codes (VK_RETURN is 13, VK_SPACE
  // 32), so vk can serve as the character. Other keys send no WM_CHAR.
  if (IsWindow(control) && (vk == VK_BACK || vk == VK_RETURN || vk == VK_ESCAPE || vk == VK_TAB || vk == VK_SPACE))
    SendMessageW(control, WM_CHAR, vk, 1);
  if (IsWindow(control)) SendMessageW(control, WM_KEYUP, vk, 1);
  return Done(true);
}

extern "C" BOOL PlatUiSelect(HWND control, int index) {
  if (!Reachable(control)) return FALSE;
  PointAt(control);
  return Done(SendMessageW(control, kUserSelect, static_cast<WPARAM>(index), 0) != 0);
}

extern "C" BOOL PlatUiDoubleClick(HWND control, int index) {
  if (!Reachable(control)) return FALSE;
  PointAt(control);
  return Done(SendMessageW(control, kUserDblClk, static_cast<WPARAM>(index), 0) != 0);
}

extern "C" BOOL PlatUiClickColumn(HWND control, int index) {
  if (!Reachable(control)) return FALSE;
  return Done(SendMessageW(control, kUserColumn, static_cast<WPARAM>(index), 0) != 0);
}

extern "C" BOOL PlatUiScroll(HWND control, int posOrDelta) {
  if (!Reachable(control)) return FALSE;
  // A scroll-bar control clamps the value to its range: with 0 to 100, asking for 250 tells the
  // parent 100. The bar itself moves only if the parent sets it.
  return Done(SendMessageW(control, kUserScroll, static_cast<WPARAM>(posOrDelta), 0) != 0);
}

extern "C" BOOL PlatUiContextMenu(HWND control) {
  // Being enabled is not required, so a disabled control gets the message too.
  if (!IsWindow(control) || !IsWindowVisible(control)) return FALSE;
  PointAt(control);
  POINT pt;
  GetCursorPos(&pt);
  SendMessageW(control, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), MAKELPARAM(pt.x, pt.y));
  return Done(true);
}

extern "C" BOOL PlatUiHelpKey(HWND control) {
  if (!IsWindow(control) || !IsWindowVisible(control)) return FALSE;
  PointAt(control);
  HELPINFO hi{};
  hi.cbSize = sizeof hi;
  hi.iContextType = HELPINFO_WINDOW;
  hi.iCtrlId = GetDlgCtrlID(control);
  hi.hItemHandle = control;
  GetCursorPos(&hi.MousePos);
  // The structure lives on this stack frame, so a handler must not keep its pointer past the call.
  SendMessageW(control, WM_HELP, 0, reinterpret_cast<LPARAM>(&hi));
  return Done(true);
}

extern "C" BOOL PlatUiPaint(HWND window) {
  if (!IsWindow(window)) return FALSE;
  PaintTree(window);
  return Done(true);
}

extern "C" BOOL PlatUiMouseDoublePress(HWND window, POINT pt) {
  if (!Reachable(window)) return FALSE;
  // Sends just the double-click press, with no first click or WM_MOUSEACTIVATE; the button stays
  // held until a release.
  g_buttonHeld = true;
  MouseAt(window, pt, WM_LBUTTONDBLCLK, MK_LBUTTON);
  return Done(true);
}

extern "C" BOOL PlatUiWheel(HWND window, POINT pt, int notches) {
  if (!Reachable(window) || notches == 0) return FALSE;
  POINT screen = pt;
  ClientToScreen(window, &screen);
  SetCursorPoint(screen);
  // The distance must fit a SHORT, which at 120 a notch allows 273 notches either way. Unlike the
  // other mouse messages, this one carries screen coordinates.
  const WPARAM wp = MAKEWPARAM(0, static_cast<WORD>(static_cast<SHORT>(notches * WHEEL_DELTA)));
  const LPARAM lp = MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y));
  // A window that does not take the wheel (DefWindowProc answers 0) passes it to its parent.
  for (HWND h = window; h && IsWindow(h); h = GetParent(h)) {
    if (SendMessageW(h, WM_MOUSEWHEEL, wp, lp)) break;
    WindowPtr w = Find(h);
    // Ends at the top of the child chain, so an owner never receives the wheel.
    if (!w || !w->parent) break;
  }
  return Done(true);
}

extern "C" BOOL PlatUiDropDown(HWND combo, const RECT* screen) {
  if (!Reachable(combo) || !IsClass(combo, u"ComboBox")) return FALSE;
  PointAt(combo);
  if (GetFocus() != combo) SetFocus(combo);
  // Taking the focus runs handlers that may destroy the combo box; the messages they posted are
  // still pumped before FALSE is returned.
  if (!IsWindow(combo)) return Done(false);
  return Done(SendMessageW(combo, kUserDropDown, 0, reinterpret_cast<LPARAM>(screen)) != 0);
}
