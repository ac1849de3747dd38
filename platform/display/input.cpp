// The person's input on the desktop windows, turned into the simulated
// user's actions of the window system: a click on a button clicks it, a
// click on a list selects the item under the pointer, a click anywhere else
// presses and releases the mouse button on the window under it; typed text
// goes to the focus through WM_CHAR; Tab, Enter, Escape, arrows and Alt
// access keys work as the dialog manager makes them work.
#include <algorithm>
#include <cwctype>

#include "platform/display/internal.h"
#include "win/commctrl.h"
#include "win/platui.h"
#include "win/prsht.h"
#include "win/wingdi.h"

namespace plat::display {
namespace {

bool Is(HWND h, const char16_t* cls) {
  std::u16string a = ClassOf(h), b = cls;
  auto lower = [](std::u16string s) {
    for (auto& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
  };
  return lower(a) == lower(b);
}

LONG Style(HWND h) { return GetWindowLongW(h, GWL_STYLE); }

HWND TopOf(HWND h) {
  while (h && GetParent(h)) h = GetParent(h);
  return h;
}

bool IsGroupBox(HWND h) { return Is(h, u"Button") && (Style(h) & BS_TYPEMASK) == BS_GROUPBOX; }


std::vector<HWND> Children(HWND h) {
  std::vector<HWND> kids;
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
  return kids;
}

// The innermost shown window at a screen point; group boxes let the click
// through to what lies in or under them.
HWND ChildAt(HWND h, POINT screen) {
  if (!(Style(h) & WS_VISIBLE)) return nullptr;
  RECT r;
  if (!GetWindowRect(h, &r)) return nullptr;
  // A combo box is its field: the rest of its window is the room of its list.
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (Is(h, u"ComboBox") && GetComboBoxInfo(h, &info)) r.bottom = r.top + info.rcItem.bottom + 2;
  if (!PtInRect(&r, screen)) return nullptr;
  std::vector<HWND> kids = Children(h);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (HWND c = ChildAt(*it, screen); c && !IsGroupBox(c)) return c;
  return h;
}

POINT ToClient(HWND h, POINT screen) {
  ScreenToClient(h, &screen);
  return screen;
}

// Where a point of a shown window's picture lies on the window system's screen.
POINT PictureToScreen(const Shown& s, int x, int y) {
  RECT r;
  GetWindowRect(s.hwnd, &r);
  return POINT{r.left + x - s.client.x, r.top + y - s.client.y};
}

int ItemCount(HWND h) { return static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0)); }

// ---- The drop-down list of a combo box --------------------------------------
// The window system places, draws and drives the list; the desktop shows its
// picture in a popup of its own at its place and hands it the pointer.

struct DropDown {
  HWND combo = nullptr;
  SDL_Window* window = nullptr;
  RECT place{};
};
DropDown g_drop;

// Where the window system's screen point of top-level window top lies on the desktop.
POINT ScreenToDesktop(const Shown& s, POINT screen) {
  RECT r;
  GetWindowRect(s.hwnd, &r);
  int x = 0, y = 0;
  SDL_GetWindowPosition(s.window, &x, &y);
  return POINT{x + s.client.x + (screen.x - r.left), y + s.client.y + (screen.y - r.top)};
}

// The desktop's usable area in the window system's screen coordinates.
RECT DesktopArea(const Shown& s) {
  SDL_Rect b{0, 0, 1024, 768};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(s.window));
  if (SDL_GetDisplayUsableBounds(display, &b) != 0) SDL_GetDisplayBounds(display, &b);
  const POINT origin = ScreenToDesktop(s, POINT{0, 0});
  return RECT{b.x - origin.x, b.y - origin.y, b.x + b.w - origin.x, b.y + b.h - origin.y};
}

// Shows the open list's picture, or closes its popup when the list closed.
void SyncDropDown() {
  DropDown& d = g_drop;
  if (!d.combo) return;
  RECT place{};
  if (!IsWindow(d.combo) || !PlatUiDropDownPicture(d.combo, &place, nullptr, 0)) {
    CloseDropDown();
    return;
  }
  const int w = place.right - place.left, h = place.bottom - place.top;
  if (w <= 0 || h <= 0) return;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
  if (!PlatUiDropDownPicture(d.combo, &place, pixels.data(), static_cast<UINT>(pixels.size()))) return;
  Present(d.window, pixels, w, h);
}

void OpenDropDown(const Shown& s, HWND combo) {
  CloseDropDown();
  const RECT area = DesktopArea(s);
  if (!PlatUiDropDown(combo, &area)) return;
  RECT place{};
  if (!PlatUiDropDownPicture(combo, &place, nullptr, 0)) return;
  const POINT at = ScreenToDesktop(s, POINT{place.left, place.top});
  SDL_Window* window = SDL_CreateWindow("ComboLBox", at.x, at.y, place.right - place.left, place.bottom - place.top,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                                            SDL_WINDOW_ALWAYS_ON_TOP);
  if (!window) {
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    return;
  }
  g_drop = DropDown{combo, window, place};
  SyncDropDown();
}

bool DropDownEvent(const SDL_Event& e) {
  DropDown& d = g_drop;
  if (!d.window) return false;
  const Uint32 id = SDL_GetWindowID(d.window);
  bool used = false;
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != id) return false;
      PlatUiDropDownPointer(d.combo, POINT{e.motion.x, e.motion.y}, WM_MOUSEMOVE);
      used = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID != id) {
        // A click elsewhere closes the list; a click on its own combo box goes no further.
        HWND combo = d.combo;
        CloseDropDown();
        Shown* s = ShownById(e.button.windowID);
        if (s && IsWindow(combo)) {
          RECT r;
          GetWindowRect(combo, &r);
          POINT screen{0, 0};
          RECT pr;
          GetWindowRect(s->hwnd, &pr);
          screen = POINT{pr.left + e.button.x - s->client.x, pr.top + e.button.y - s->client.y};
          r.bottom = r.top + 24;
          if (PtInRect(&r, screen)) return true;
        }
        return false;
      }
      if (e.button.button == SDL_BUTTON_LEFT)
        PlatUiDropDownPointer(d.combo, POINT{e.button.x, e.button.y}, WM_LBUTTONDOWN);
      used = true;
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != id) return false;
      if (e.button.button == SDL_BUTTON_LEFT)
        PlatUiDropDownPointer(d.combo, POINT{e.button.x, e.button.y}, WM_LBUTTONUP);
      used = true;
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.windowID != id || e.wheel.y == 0) return false;
      PlatUiWheel(d.combo, POINT{0, 0}, e.wheel.y > 0 ? 1 : -1);
      used = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != id) return false;
      used = true;
      break;
    default:
      return false;  // keys go to the combo box, which has the focus
  }
  SyncDropDown();
  return used;
}

// ---- The mouse --------------------------------------------------------------

// What the left button went down on: a button clicks as it comes up over
// the same control; a plain window gets the press, moves and release.
struct Pressed {
  HWND window = nullptr;
  enum { None, Button, Raw, Close } kind = None;
};
Pressed g_pressed;

int ItemAt(HWND h, POINT client, UINT rectMsg, int count, int first = 0) {
  for (int i = first; i < count; ++i) {
    RECT r{};
    if (rectMsg == LVM_GETITEMRECT) r.left = LVIR_BOUNDS;
    if (!SendMessageW(h, rectMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) && rectMsg != LB_GETITEMRECT)
      continue;
    if (PtInRect(&r, client)) return i;
  }
  return -1;
}

void ButtonDown(const SDL_MouseButtonEvent& b) {
  Shown* s = ShownById(b.windowID);
  if (!s) return;
  HWND top = s->hwnd;
  if (!IsWindowEnabled(top)) {
    // A window under a modal one: the modal one comes forward.
    if (Shown* m = ShownByHwnd(PlatUiActiveModal())) SDL_RaiseWindow(m->window);
    return;
  }
  UINT hit = PlatUiPictureHitTest(top, POINT{b.x, b.y});
  if (hit == HTCLOSE && b.button == SDL_BUTTON_LEFT) {
    g_pressed = Pressed{top, Pressed::Close};
    return;
  }
  if (hit != HTCLIENT) return;
  POINT screen = PictureToScreen(*s, b.x, b.y);
  HWND target = ChildAt(top, screen);
  if (!target) return;
  POINT client = ToClient(target, screen);
  if (b.button == SDL_BUTTON_RIGHT) {
    PlatUiContextMenu(target);
    return;
  }
  if (b.button != SDL_BUTTON_LEFT) return;
  if (Is(target, u"Button")) {
    g_pressed = Pressed{target, Pressed::Button};
  } else if (Is(target, u"ComboBox")) {
    OpenDropDown(*s, target);
  } else if (Is(target, u"ListBox")) {
    PlatUiFocus(target);
    int i = ItemAt(target, client, LB_GETITEMRECT, ItemCount(target),
                   static_cast<int>(SendMessageW(target, LB_GETTOPINDEX, 0, 0)));
    if (i >= 0) b.clicks >= 2 ? PlatUiDoubleClick(target, i) : PlatUiSelect(target, i);
  } else if (Is(target, u"SysListView32")) {
    PlatUiFocus(target);
    // Rows from the first in view: those scrolled out lie over the header.
    int i = ItemAt(target, client, LVM_GETITEMRECT, static_cast<int>(SendMessageW(target, LVM_GETITEMCOUNT, 0, 0)),
                   static_cast<int>(SendMessageW(target, LVM_GETTOPINDEX, 0, 0)));
    if (i >= 0) {
      b.clicks >= 2 ? PlatUiDoubleClick(target, i) : PlatUiSelect(target, i);
    } else {
      // The column header (a click sorts, a divider drags) takes the press itself.
      g_pressed = Pressed{target, Pressed::Raw};
      b.clicks >= 2 ? PlatUiMouseDoublePress(target, client) : PlatUiMousePress(target, client);
    }
  } else if (Is(target, u"SysTabControl32")) {
    int i = ItemAt(target, client, TCM_GETITEMRECT, static_cast<int>(SendMessageW(target, TCM_GETITEMCOUNT, 0, 0)));
    if (i >= 0) PlatUiSelect(target, i);
  } else if (Is(target, u"msctls_trackbar32")) {
    RECT r;
    GetClientRect(target, &r);
    bool vert = (Style(target) & TBS_VERT) != 0;
    int lo = static_cast<int>(SendMessageW(target, TBM_GETRANGEMIN, 0, 0));
    int hi = static_cast<int>(SendMessageW(target, TBM_GETRANGEMAX, 0, 0));
    int span = std::max<int>(1, vert ? r.bottom : r.right);
    int at = vert ? client.y : client.x;
    PlatUiScroll(target, lo + (hi - lo) * std::clamp(at, 0, span) / span);
  } else if (Is(target, u"msctls_updown32")) {
    RECT r;
    GetClientRect(target, &r);
    bool up = (Style(target) & UDS_HORZ) ? client.x >= r.right / 2 : client.y < r.bottom / 2;
    PlatUiScroll(target, up ? 1 : -1);
  } else {
    // An edit and any other window get the press (a double-click's second one as such).
    g_pressed = Pressed{target, Pressed::Raw};
    b.clicks >= 2 ? PlatUiMouseDoublePress(target, client) : PlatUiMousePress(target, client);
  }
}

void ButtonUp(const SDL_MouseButtonEvent& b) {
  if (b.button != SDL_BUTTON_LEFT) return;
  Pressed p = g_pressed;
  g_pressed = Pressed{};
  Shown* s = ShownById(b.windowID);
  if (!s || !IsWindow(p.window)) return;
  POINT screen = PictureToScreen(*s, b.x, b.y);
  switch (p.kind) {
    case Pressed::Close:
      if (PlatUiPictureHitTest(s->hwnd, POINT{b.x, b.y}) == HTCLOSE) SendMessageW(p.window, WM_CLOSE, 0, 0);
      PlatUiPump();
      break;
    case Pressed::Button:
      if (ChildAt(s->hwnd, screen) == p.window) PlatUiClick(p.window);
      break;
    case Pressed::Raw:
      PlatUiMouseRelease(p.window, ToClient(p.window, screen));
      break;
    case Pressed::None:
      break;
  }
}

void Motion(const SDL_MouseMotionEvent& m) {
  Shown* s = ShownById(m.windowID);
  if (!s || !IsWindowEnabled(s->hwnd) || PlatUiPictureHitTest(s->hwnd, POINT{m.x, m.y}) != HTCLIENT) return;
  POINT screen = PictureToScreen(*s, m.x, m.y);
  HWND target = g_pressed.kind == Pressed::Raw && IsWindow(g_pressed.window) ? g_pressed.window
                                                                              : ChildAt(s->hwnd, screen);
  if (target) PlatUiMouseMove(target, ToClient(target, screen));
}

void Wheel(const SDL_MouseWheelEvent& w) {
  Shown* s = ShownById(w.windowID);
  if (!s || !IsWindowEnabled(s->hwnd) || w.y == 0) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  const POINT screen = PictureToScreen(*s, x, y);
  HWND target = ChildAt(s->hwnd, screen);
  if (!target) return;
  int step = w.y > 0 ? 1 : -1;  // away from the person: up, or the previous item
  if (Is(target, u"msctls_updown32")) {
    PlatUiScroll(target, step);
  } else if (Is(target, u"msctls_trackbar32")) {
    PlatUiScroll(target, static_cast<int>(SendMessageW(target, TBM_GETPOS, 0, 0)) - step);
  } else {
    PlatUiWheel(target, ToClient(target, screen), step);
  }
}

// ---- The keyboard -------------------------------------------------------------
// Keys go to the window system's dialog manager of the window that has the
// keyboard (PlatUiKeyPress), typed text to its focus (PlatUiTextInput); the
// clipboard keys also carry the text between the desktop and the window system.

// The text that comes with a key pressed with Ctrl or Alt (an access key's
// letter) is the key's own and types nothing. It follows its key at once, so
// the next key clears the mark: text after a Ctrl key that brought none
// (Ctrl+A, Ctrl+Tab) is typed.
bool g_swallowText = false;

// The top-level window that has the keyboard: keys without a window (a
// desktop that never gave one the focus) go to the open modal window, and so
// do keys of a window under it: typed ahead while the modal one opened, they
// reached the desktop window that had the keyboard before it showed.
HWND KeyboardWindow(uint32_t windowId) {
  Shown* s = windowId ? ShownById(windowId) : nullptr;
  // Keys of a popup that has just gone (a list, a menu) go there too, and
  // those of a window that has closed (typed as it closed).
  if (s && IsWindowEnabled(s->hwnd) && IsWindowVisible(s->hwnd)) return s->hwnd;
  HWND modal = PlatUiActiveModal();
  return modal && IsWindowEnabled(modal) ? modal : nullptr;
}

UINT VirtualKey(SDL_Keycode sym) {
  if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
  if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>('0' + (sym - SDLK_0));
  if (sym >= SDLK_F1 && sym <= SDLK_F12) return static_cast<UINT>(VK_F1 + (sym - SDLK_F1));
  switch (sym) {
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
  }
  return 0;
}

// A combo box whose list a key opened (F4) gets its popup on the desktop.
void FollowDropDown(HWND top) {
  HWND focus = GetFocus();
  if (g_drop.combo || !focus || !Is(focus, u"ComboBox") || !SendMessageW(focus, CB_GETDROPPEDSTATE, 0, 0)) return;
  Shown* s = ShownByHwnd(top);
  RECT place{};
  if (!s || !PlatUiDropDownPicture(focus, &place, nullptr, 0)) return;
  const POINT at = ScreenToDesktop(*s, POINT{place.left, place.top});
  SDL_Window* window = SDL_CreateWindow("ComboLBox", at.x, at.y, place.right - place.left, place.bottom - place.top,
                                        SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                                            SDL_WINDOW_ALWAYS_ON_TOP);
  if (window) g_drop = DropDown{focus, window, place};
}

void Key(const SDL_KeyboardEvent& k) {
  const Uint16 mod = k.keysym.mod;
  const UINT modifiers = ((mod & KMOD_SHIFT) ? MOD_SHIFT : 0) | ((mod & KMOD_CTRL) ? MOD_CONTROL : 0) |
                         ((mod & KMOD_ALT) ? MOD_ALT : 0);
  g_swallowText = (modifiers & (MOD_ALT | MOD_CONTROL)) != 0;
  HWND top = KeyboardWindow(k.windowID);
  if (!top) return;
  const UINT vk = VirtualKey(k.keysym.sym);
  if (!vk) return;
  HWND focus = GetFocus();
  if (focus && TopOf(focus) != top) focus = nullptr;
  if (vk == VK_F1 && !modifiers) {
    if (focus) PlatUiHelpKey(focus);
    return;
  }
  if (modifiers == MOD_CONTROL && vk == 'V' && focus && Is(focus, u"Edit")) {
    char* text = SDL_GetClipboardText();
    std::u16string t = Utf16(text);
    SDL_free(text);
    PlatUiPaste(focus, t.c_str());
    return;
  }
  PlatUiKeyPress(top, vk, modifiers);
  if (modifiers == MOD_CONTROL && (vk == 'C' || vk == 'X') && focus && Is(focus, u"Edit"))
    SDL_SetClipboardText(ToUtf8(PlatUiClipboardText()).c_str());
  FollowDropDown(top);
  SyncDropDown();
}

void Text(const SDL_TextInputEvent& t) {
  if (g_swallowText) {
    g_swallowText = false;
    return;
  }
  HWND top = KeyboardWindow(t.windowID);
  if (!top) return;
  std::u16string text = Utf16(t.text);
  // The space bar's WM_CHAR came as its key already.
  if (!text.empty()) PlatUiTextInput(top, text.c_str());
}

}  // namespace

void CloseDropDown() {
  HWND combo = g_drop.combo;
  if (g_drop.window) SDL_DestroyWindow(g_drop.window);
  g_drop = DropDown{};
  if (combo && IsWindow(combo) && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
    SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // The keyboard goes back to the window under the list, or to a dialog
  // that the choice in the list opened over it (the active modal window).
  if (!combo || !IsWindow(combo)) return;
  Shown* s = ShownByHwnd(PlatUiActiveModal());
  if (!s || !s->window) s = ShownByHwnd(TopOf(combo));
  if (s && s->window) SDL_SetWindowInputFocus(s->window);
}

static void ReleaseDropDown() {
  // The list of a combo box whose window is gone, or that closed by a key.
  if (g_drop.combo && (!IsWindow(g_drop.combo) || !SendMessageW(g_drop.combo, CB_GETDROPPEDSTATE, 0, 0)))
    CloseDropDown();
}

bool HandleEvent(const SDL_Event& e) {
  ReleaseDropDown();
  if (DropDownEvent(e)) return true;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: ButtonDown(e.button); return true;
    case SDL_MOUSEBUTTONUP: ButtonUp(e.button); return true;
    case SDL_MOUSEMOTION: Motion(e.motion); return g_pressed.kind == Pressed::Raw;
    case SDL_MOUSEWHEEL: Wheel(e.wheel); return true;
    case SDL_KEYDOWN: Key(e.key); return true;
    case SDL_TEXTINPUT: Text(e.text); return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (Shown* s = ShownById(e.window.windowID); s && IsWindowEnabled(s->hwnd)) {
          SendMessageW(s->hwnd, WM_CLOSE, 0, 0);
          PlatUiPump();
        }
        return true;
      }
      return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN;
    case SDL_QUIT:
      // The desktop asks the program to end: the open modal window is cancelled.
      if (HWND active = PlatUiActiveModal()) {
        SendMessageW(active, WM_CLOSE, 0, 0);
        PlatUiPump();
      }
      return true;
  }
  return false;
}

}  // namespace plat::display
