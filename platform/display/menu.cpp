// A popup menu on the desktop: its own borderless window at the place
// TrackPopupMenu names, showing the picture the window system composes for
// it. The pointer highlights an item and a click chooses it; Up, Down, Home
// and End move the highlight over the items that can be chosen, Enter
// chooses, Esc or a click outside the menu dismisses it. While the menu is
// open the other windows keep their timers and their redrawing.
#include <algorithm>
#include <vector>

#include "platform/display/internal.h"
#include "win/platui.h"

namespace plat::display {
namespace {

struct Open {
  HMENU menu = nullptr;
  HWND owner = nullptr;
  SDL_Window* window = nullptr;
  std::vector<RECT> rects;
  std::vector<bool> choosable;
  int width = 0, height = 0;
  int hot = -1;
  bool open = true;
  UINT chosen = 0;
};

void Paint(Open& m) {
  std::vector<uint8_t> pixels(static_cast<size_t>(m.width) * m.height * 4);
  int w = 0, h = 0;
  if (PlatUiComposeMenu(m.menu, m.owner, m.hot, pixels.data(), static_cast<UINT>(pixels.size()), &w, &h))
    Present(m.window, pixels, m.width, m.height);
}

int ItemAt(const Open& m, int x, int y) {
  for (size_t i = 0; i < m.rects.size(); ++i)
    if (PtInRect(&m.rects[i], POINT{x, y})) return static_cast<int>(i);
  return -1;
}

// The next item that can be chosen from `from` in direction step (wrapping).
int Step(const Open& m, int from, int step) {
  const int n = static_cast<int>(m.choosable.size());
  for (int k = 1; k <= n; ++k) {
    int i = ((from < 0 ? (step > 0 ? -1 : n) : from) + step * k) % n;
    if (i < 0) i += n;
    if (m.choosable[static_cast<size_t>(i)]) return i;
  }
  return -1;
}

// Where the window system's screen point lies on the desktop: through the
// owner's top-level window, whose picture the desktop shows.
bool ToDesktop(HWND owner, POINT screen, POINT* out) {
  HWND top = owner;
  while (top && GetParent(top)) top = GetParent(top);
  Shown* s = ShownByHwnd(top);
  if (!s || !s->window) return false;
  RECT r;
  GetWindowRect(top, &r);
  int x = 0, y = 0;
  SDL_GetWindowPosition(s->window, &x, &y);
  *out = POINT{x + s->client.x + (screen.x - r.left), y + s->client.y + (screen.y - r.top)};
  return true;
}

// The menu's size and its items' places and states; false for a menu the
// window system cannot picture.
bool Measure(Open& m) {
  if (!PlatUiComposeMenu(m.menu, m.owner, -1, nullptr, 0, &m.width, &m.height) && (m.width <= 0 || m.height <= 0))
    return false;
  const int count = GetMenuItemCount(m.menu);
  for (int i = 0; i < count; ++i) {
    RECT r{};
    PlatUiMenuItemRect(m.menu, m.owner, static_cast<UINT>(i), &r);
    m.rects.push_back(r);
    const UINT state = GetMenuState(m.menu, static_cast<UINT>(i), MF_BYPOSITION);
    m.choosable.push_back(!(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)));
  }
  return true;
}

// The menu's top left corner for TrackPopupMenu's point and alignment flags.
POINT Corner(const Open& m, UINT flags, int x, int y) {
  POINT at{x, y};
  if (flags & TPM_CENTERALIGN) at.x -= m.width / 2;
  else if (flags & TPM_RIGHTALIGN) at.x -= m.width;
  if (flags & TPM_VCENTERALIGN) at.y -= m.height / 2;
  else if (flags & TPM_BOTTOMALIGN) at.y -= m.height;
  return at;
}

// The menu's borderless window at its place on the desktop, painted.
bool OpenWindow(Open& m, UINT flags, int x, int y) {
  POINT desk{};
  if (!ToDesktop(m.owner, Corner(m, flags, x, y), &desk)) return false;
  CloseDropDown();
  m.window = SDL_CreateWindow("#32768", desk.x, desk.y, m.width, m.height,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                                  SDL_WINDOW_ALWAYS_ON_TOP);
  if (!m.window) return false;
  Paint(m);
  return true;
}

// Highlights item i (-1: none).
void Light(Open& m, int i) {
  if (i == m.hot) return;
  m.hot = i;
  Paint(m);
}

// The command of item i when it can be chosen; the menu closes then.
void Choose(Open& m, int i) {
  if (i < 0 || !m.choosable[static_cast<size_t>(i)]) return;
  m.chosen = GetMenuItemID(m.menu, i);
  m.open = false;
}

// The keys of an open menu: Esc dismisses it, the arrows, Home and End move
// the highlight, Enter chooses.
void OnKey(Open& m, SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE: m.open = false; break;
    case SDLK_DOWN: Light(m, Step(m, m.hot, 1)); break;
    case SDLK_UP: Light(m, Step(m, m.hot, -1)); break;
    case SDLK_HOME: Light(m, Step(m, -1, 1)); break;
    case SDLK_END: Light(m, Step(m, -1, -1)); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: Choose(m, m.hot); break;
  }
}

// The pointer lights the item under it; a press outside the menu dismisses
// it and goes no further; a release on an item chooses it.
void OnPointer(Open& m, const SDL_Event& e, Uint32 id) {
  if (e.type == SDL_MOUSEMOTION && e.motion.windowID == id) {
    const int i = ItemAt(m, e.motion.x, e.motion.y);
    Light(m, i >= 0 && m.choosable[static_cast<size_t>(i)] ? i : -1);
  } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.windowID != id) {
    m.open = false;
  } else if (e.type == SDL_MOUSEBUTTONUP && e.button.windowID == id) {
    Choose(m, ItemAt(m, e.button.x, e.button.y));
  }
}

// One desktop event while the menu is open.
void OnEvent(Open& m, SDL_Event& e, Uint32 id) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: OnPointer(m, e, id); break;
    case SDL_KEYDOWN: OnKey(m, e.key.keysym.sym); break;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_EXPOSED) break;
      if (e.window.windowID == id) Paint(m);
      else MarkStale();  // the other windows redraw
      break;
    case SDL_QUIT:
      // The desktop ends the program: the menu goes, and so does the loop under it.
      SDL_PushEvent(&e);
      m.open = false;
      break;
  }
}

// Runs the open menu until it is chosen from or dismissed, the other
// windows keeping their timers and redrawing meanwhile.
void RunMenu(Open& m) {
  const Uint32 id = SDL_GetWindowID(m.window);
  while (m.open && IsWindow(m.owner)) {
    Sync();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(TimerWait()))) {
      do OnEvent(m, e, id);
      while (m.open && SDL_PollEvent(&e));
    }
    PlatUiPump();
    FireDueTimers();
  }
}

// The menu's window goes; the window under it takes the keyboard again.
void CloseMenu(Open& m) {
  SDL_DestroyWindow(m.window);
  MarkStale();
  Sync();
  HWND top = m.owner;
  while (top && GetParent(top)) top = GetParent(top);
  if (Shown* s = ShownByHwnd(top)) SDL_SetWindowInputFocus(s->window);
}

}  // namespace

UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  Open m;
  m.menu = menu;
  m.owner = owner;
  if (!Measure(m) || !OpenWindow(m, flags, x, y)) return 0;
  RunMenu(m);
  CloseMenu(m);
  return m.chosen;
}

}  // namespace plat::display
