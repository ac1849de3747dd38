// The desktop display: one borderless desktop window per visible top-level
// window of the window system, showing its composed picture (frame and
// caption included, so the caption drags the window), redrawn when the window
// system invalidates; modal loops wait here for the person's input.
#include "platform/display/display.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/core/bgra.h"
#include "platform/display/internal.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::display {
namespace {

bool g_open = false;
std::map<HWND, Shown>& Windows() {
  static auto* m = new std::map<HWND, Shown>();
  return *m;
}
UINT g_invalidations = 0;
bool g_refocus = false;  // a shown window closed: the keyboard goes back to the active one
constexpr DWORD kLongestWaitMs = 100;  // a waiting loop still looks at the window system this often

// The caption drags the desktop window; the rest of the picture is the window's.
SDL_HitTestResult HitTest(SDL_Window* window, const SDL_Point* pt, void*) {
  Shown* s = ShownById(SDL_GetWindowID(window));
  if (!s) return SDL_HITTEST_NORMAL;
  return PlatUiPictureHitTest(s->hwnd, POINT{pt->x, pt->y}) == HTCAPTION ? SDL_HITTEST_DRAGGABLE
                                                                          : SDL_HITTEST_NORMAL;
}

BOOL CALLBACK CollectTop(HWND h, LPARAM lp) {
  if (IsWindowVisible(h)) reinterpret_cast<std::vector<HWND>*>(lp)->push_back(h);
  return TRUE;
}

bool Compose(Shown& s) {
  int w = 0, h = 0;
  POINT client{0, 0};
  if (!PlatUiCompose(s.hwnd, s.pixels.data(), static_cast<UINT>(s.pixels.size()), &w, &h, &client)) {
    if (w <= 0 || h <= 0) return false;
    s.pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    if (!PlatUiCompose(s.hwnd, s.pixels.data(), static_cast<UINT>(s.pixels.size()), &w, &h, &client)) return false;
  }
  s.width = w;
  s.height = h;
  s.client = client;
  return true;
}

// A new top-level window comes forward with the keyboard; an open
// drop-down list closes, as its combo box loses the focus to it.
void Show(HWND hwnd) {
  Shown s;
  s.hwnd = hwnd;
  if (!Compose(s)) return;
  CloseDropDown();
  std::string title = ToUtf8(TextOf(hwnd));
  s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                              SDL_WINDOW_BORDERLESS);
  if (!s.window) return;
  SDL_SetWindowHitTest(s.window, HitTest, nullptr);
  Present(s.window, s.pixels, s.width, s.height);
  SDL_RaiseWindow(s.window);
  SDL_SetWindowInputFocus(s.window);
  s.stale = false;
  Windows()[hwnd] = std::move(s);
}

void Redraw(Shown& s) {
  int oldW = s.width, oldH = s.height;
  if (!Compose(s)) return;
  if (s.width != oldW || s.height != oldH) SDL_SetWindowSize(s.window, s.width, s.height);
  std::string title = ToUtf8(TextOf(s.hwnd));
  if (title != SDL_GetWindowTitle(s.window)) SDL_SetWindowTitle(s.window, title.c_str());
  Present(s.window, s.pixels, s.width, s.height);
  s.stale = false;
}

void Forget(std::map<HWND, Shown>::iterator it) {
  if (it->second.window) SDL_DestroyWindow(it->second.window);
  Windows().erase(it);
}

// The shown window that takes the keyboard: the active modal one, or, while
// one that has gone is still the active one (its loop is ending), the
// nearest shown window that owns it, which is active again once it ends.
Shown* KeyboardHeir() {
  for (HWND h = PlatUiActiveModal(); h; h = GetWindow(h, GW_OWNER)) {
    while (GetParent(h) && (GetWindowLongW(h, GWL_STYLE) & WS_CHILD)) h = GetParent(h);
    Shown* s = ShownByHwnd(h);
    if (s && s->window && IsWindowVisible(h)) return s;
  }
  return nullptr;
}

}  // namespace

Shown* ShownById(uint32_t id) {
  for (auto& [h, s] : Windows())
    if (s.window && SDL_GetWindowID(s.window) == id) return &s;
  return nullptr;
}

Shown* ShownByHwnd(HWND hwnd) {
  auto it = Windows().find(hwnd);
  return it == Windows().end() ? nullptr : &it->second;
}

void MarkStale() {
  for (auto& [h, s] : Windows()) s.stale = true;
}

void Sync() {
  std::vector<HWND> tops;
  EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&tops));
  UINT count = PlatUiInvalidationCount();
  bool invalidated = count != g_invalidations;
  g_invalidations = count;
  for (HWND h : tops) {
    Shown* s = ShownByHwnd(h);
    if (!s)
      Show(h);
    else if (invalidated || s->stale)
      Redraw(*s);
  }
  std::vector<HWND> gone;
  for (const auto& [h, s] : Windows())
    if (std::find(tops.begin(), tops.end(), h) == tops.end()) gone.push_back(h);
  if (!gone.empty()) g_refocus = true;
  // The window under a closed one takes the keyboard again, before the closed
  // one leaves the desktop: the desktop never holds the keyboard with no
  // window, which would drop the keys typed meanwhile.
  if (g_refocus)
    if (Shown* s = KeyboardHeir()) {
      SDL_RaiseWindow(s->window);
      SDL_SetWindowInputFocus(s->window);
      g_refocus = false;
    }
  // Keys that reached a closed window before the keyboard left it become
  // events while it is still known (hiding waits for the desktop to have
  // taken it away, after them); they then go where KeyboardWindow sends keys
  // of a window that has gone.
  for (HWND h : gone)
    if (Shown* s = ShownByHwnd(h); s && s->window) SDL_HideWindow(s->window);
  if (!gone.empty()) SDL_PumpEvents();
  for (HWND h : gone) Forget(Windows().find(h));
}

DWORD TimerWait() {
  DWORD wait = kLongestWaitMs;
  if (PlatUiFireDueTimers(&wait)) MarkStale();  // timers already due fire here
  return std::clamp<DWORD>(wait, 1, kLongestWaitMs);
}

void FireDueTimers() {
  if (PlatUiFireDueTimers(nullptr)) MarkStale();
}

std::vector<uint8_t> ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height) {
  BITMAPINFO bi = plat::TopDownBgra(width, height);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS);
  return pixels;
}

void Present(SDL_Window* window, const std::vector<uint8_t>& pixels, int width, int height) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (!target || pixels.size() < static_cast<size_t>(width) * height * 4) return;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_XRGB8888);
  if (picture) {
    SDL_BlitSurface(picture, nullptr, target, nullptr);
    SDL_FreeSurface(picture);
  }
  SDL_UpdateWindowSurface(window);
}

std::u16string Utf16(const char* s) {
  if (!s) return {};
  char* out = SDL_iconv_string("UTF-16LE", "UTF-8", s, std::strlen(s) + 1);
  std::u16string r = out ? std::u16string(reinterpret_cast<const char16_t*>(out)) : std::u16string();
  SDL_free(out);
  return r;
}

std::u16string ClassOf(HWND h) {
  WCHAR buf[64] = {};
  GetClassNameW(h, buf, 64);
  return buf;
}

std::u16string TextOf(HWND h) {
  int n = GetWindowTextLengthW(h);
  std::u16string s(static_cast<size_t>(std::max(n, 0)) + 1, u'\0');
  s.resize(static_cast<size_t>(std::max(GetWindowTextW(h, s.data(), static_cast<int>(s.size())), 0)));
  return s;
}

namespace {

// Waits for the person until done(context): desktop events become the
// simulated user's actions, posted messages run, timers fire and the
// desktop windows follow the window system.
BOOL RunModal(HWND, BOOL (*done)(void*), void* context) {
  while (!done(context)) {
    if (!g_open) return FALSE;
    Sync();
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(TimerWait()))) {
      do {
        if (HandleEvent(e)) MarkStale();
      } while (!done(context) && SDL_PollEvent(&e));
    }
    PlatUiPump();
    FireDueTimers();
  }
  Sync();
  return TRUE;
}

const PLATUI_DISPLAY kDisplay{sizeof(PLATUI_DISPLAY), RunModal, AskMessageBox, TrackMenu};

// Whether the environment names a desktop SDL could reach: an X display, or
// a Wayland socket (a bare name lives in XDG_RUNTIME_DIR). Without one SDL
// would only find its stand-ins, after the Wayland client library printed
// its own complaint; a video driver chosen by SDL_VIDEODRIVER is tried.
bool DesktopNamed() {
  auto set = [](const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
  };
  if (set("DISPLAY") || set("SDL_VIDEODRIVER")) return true;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return wayland && *wayland && (wayland[0] == '/' || set("XDG_RUNTIME_DIR"));
}

}  // namespace
}  // namespace plat::display

using namespace plat::display;

extern "C" BOOL PlatDisplayOpen(char* error, size_t size) {
  if (g_open) return TRUE;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && !DesktopNamed()) {
    if (error && size) std::snprintf(error, size, "no desktop: neither DISPLAY nor WAYLAND_DISPLAY names one");
    return FALSE;
  }
  // A click that brings a window forward also acts on it, as on the desktop's own windows.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (error && size) std::snprintf(error, size, "%s", SDL_GetError());
    return FALSE;
  }
  // Only a desktop a person sees will do: not an off-screen stand-in.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || (std::strcmp(driver, "x11") != 0 && std::strcmp(driver, "wayland") != 0)) {
    if (error && size) std::snprintf(error, size, "no desktop (only the %s video driver)", driver ? driver : "no");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return FALSE;
  }
  // On X11 a picture goes to its desktop window as it is. SDL would otherwise
  // draw it through a renderer, for which it replaces each new window's X
  // window by another as it is first painted: a click or key that reached the
  // first, shown a moment before, went nowhere.
  if (std::strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_StartTextInput();
  g_open = true;
  g_invalidations = PlatUiInvalidationCount();
  PlatUiSetDisplay(&kDisplay);
  return TRUE;
}

extern "C" void PlatDisplayClose(void) {
  if (!g_open) return;
  PlatUiSetDisplay(nullptr);
  CloseDropDown();
  while (!Windows().empty()) Forget(Windows().begin());
  SDL_StopTextInput();
  // The video subsystem stays up for the life of the process: quitting it
  // unloads the desktop's client libraries, whose allocations would then
  // show as leaks.
  g_open = false;
}

extern "C" BOOL PlatDisplayWindowOrigin(HWND window, POINT* origin) {
  Shown* s = ShownByHwnd(window);
  if (!s || !s->window || !origin) return FALSE;
  int x = 0, y = 0;
  SDL_GetWindowPosition(s->window, &x, &y);
  *origin = POINT{x, y};
  return TRUE;
}
