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

}  // namespace

UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner) {
  Open m;
  m.menu = menu;
  m.owner = owner;
  if (!PlatUiComposeMenu(menu, owner, -1, nullptr, 0, &m.width, &m.height) && (m.width <= 0 || m.height <= 0))
    return 0;
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    RECT r{};
    PlatUiMenuItemRect(menu, owner, static_cast<UINT>(i), &r);
    m.rects.push_back(r);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    m.choosable.push_back(!(state & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR | MF_POPUP)));
  }
  POINT at{x, y};
  if (flags & TPM_CENTERALIGN)
    at.x -= m.width / 2;
  else if (flags & TPM_RIGHTALIGN)
    at.x -= m.width;
  if (flags & TPM_VCENTERALIGN)
    at.y -= m.height / 2;
  else if (flags & TPM_BOTTOMALIGN)
    at.y -= m.height;
  POINT desk{};
  if (!ToDesktop(owner, at, &desk)) return 0;
  CloseDropDown();
  m.window = SDL_CreateWindow("#32768", desk.x, desk.y, m.width, m.height,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                                  SDL_WINDOW_ALWAYS_ON_TOP);
  if (!m.window) return 0;
  Paint(m);
  const Uint32 id = SDL_GetWindowID(m.window);
  UINT chosen = 0;
  bool open = true;
  auto light = [&](int i) {
    if (i == m.hot) return;
    m.hot = i;
    Paint(m);
  };
  while (open && IsWindow(owner)) {
    Sync();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(TimerWait()))) {
      do {
        switch (e.type) {
          case SDL_MOUSEMOTION:
            if (e.motion.windowID == id) {
              const int i = ItemAt(m, e.motion.x, e.motion.y);
              light(i >= 0 && m.choosable[static_cast<size_t>(i)] ? i : -1);
            }
            break;
          case SDL_MOUSEBUTTONDOWN:
            // A press outside the menu dismisses it and goes no further.
            if (e.button.windowID != id) open = false;
            break;
          case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id) {
              const int i = ItemAt(m, e.button.x, e.button.y);
              if (i >= 0 && m.choosable[static_cast<size_t>(i)]) {
                chosen = GetMenuItemID(menu, i);
                open = false;
              }
            }
            break;
          case SDL_KEYDOWN:
            switch (e.key.keysym.sym) {
              case SDLK_ESCAPE: open = false; break;
              case SDLK_DOWN: light(Step(m, m.hot, 1)); break;
              case SDLK_UP: light(Step(m, m.hot, -1)); break;
              case SDLK_HOME: light(Step(m, -1, 1)); break;
              case SDLK_END: light(Step(m, -1, -1)); break;
              case SDLK_RETURN:
              case SDLK_KP_ENTER:
                if (m.hot >= 0) {
                  chosen = GetMenuItemID(menu, m.hot);
                  open = false;
                }
                break;
            }
            break;
          case SDL_WINDOWEVENT:
            if (e.window.event != SDL_WINDOWEVENT_EXPOSED) break;
            if (e.window.windowID == id)
              Paint(m);
            else
              MarkStale();  // the other windows redraw
            break;
          case SDL_QUIT:
            // The desktop ends the program: the menu goes, and so does the loop under it.
            SDL_PushEvent(&e);
            open = false;
            break;
        }
      } while (open && SDL_PollEvent(&e));
    }
    PlatUiPump();
    FireDueTimers();
  }
  SDL_DestroyWindow(m.window);
  MarkStale();
  Sync();
  // The window under the menu takes the keyboard again.
  HWND top = owner;
  while (top && GetParent(top)) top = GetParent(top);
  if (Shown* s = ShownByHwnd(top)) SDL_SetWindowInputFocus(s->window);
  return chosen;
}

}  // namespace plat::display
