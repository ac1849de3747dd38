// A desktop for tests of the display: a private Xvfb server, the xdotool
// program that moves its pointer and presses its keys, and screenshots of
// its windows. Tests skip (with the reason) where Xvfb or xdotool is missing.
// A test waits for the state of the desktop it needs (a window shown, drawn,
// holding the keyboard, gone) before the person acts on it, never for a
// fixed time: on a machine whose every core is busy each step may take
// seconds.
#pragma once
// The window system's headers come first: Xlib's macros (Status, Bool, None)
// would otherwise rename their fields.
#include "platform/core/text.h"
#include "win/platui.h"
#include "win/winspool.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "support/wait.h"

namespace zt::test {

// How long a test waits for the desktop to reach a state it expects: long
// enough for a loaded machine; a state that comes ends the wait at once.
constexpr int kDesktopWait = 60;

// A control's rectangle in its top-level window's picture (the picture the
// display shows and PlatUiSnapshot writes).
inline RECT PictureRect(HWND top, HWND control) {
  POINT client{};
  int w = 0, h = 0;
  PlatUiCompose(top, nullptr, 0, &w, &h, &client);
  RECT t, c;
  GetWindowRect(top, &t);
  GetWindowRect(control, &c);
  return RECT{client.x + c.left - t.left, client.y + c.top - t.top, client.x + c.right - t.left,
              client.y + c.bottom - t.top};
}

// The centre of a control in its top-level window's picture.
inline POINT PictureCentre(HWND top, HWND control) {
  const RECT r = PictureRect(top, control);
  return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A window's caption in UTF-8, as the desktop shows it.
inline std::string WindowTitle(HWND h) {
  WCHAR buf[256] = {};
  GetWindowTextW(h, buf, 256);
  return plat::ToUtf8(buf);
}

inline bool OnPath(const char* program) {
  std::string cmd = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A running Xvfb server; DISPLAY names it while it lives.
class Xvfb {
 public:
  // Starts the server; empty reason() when it runs.
  Xvfb() {
    if (!OnPath("Xvfb")) {
      reason_ = "Xvfb is not installed (the README's test command installs it)";
      return;
    }
    if (!OnPath("xdotool")) {
      reason_ = "xdotool is not installed (the README's test command installs it)";
      return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
      reason_ = "no pipe for Xvfb";
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it accepts connections.
    std::string number;
    char c;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      reason_ = "Xvfb could not be started";
      Stop();
      return;
    }
    display_ = ":" + number;
    setenv("DISPLAY", display_.c_str(), 1);
  }
  ~Xvfb() { Stop(); }
  const std::string& reason() const { return reason_; }
  const std::string& display() const { return display_; }

 private:
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
      pid_ = -1;
    }
  }
  pid_t pid_ = -1;
  std::string reason_;
  std::string display_;
};

// Runs xdotool with the arguments (on the DISPLAY of the environment),
// stopped after 20 s so that a stuck server cannot hold a test.
inline bool XDo(const std::string& args) {
  std::string cmd = "timeout -k 2 20 xdotool " + args + " >/dev/null 2>&1";
  return std::system(cmd.c_str()) == 0;
}

// A window of the desktop found by its title.
struct XWindowFound {
  Window window = 0;
  int x = 0, y = 0, width = 0, height = 0;
};

inline bool FindByTitle(Display* dpy, Window w, const std::string& title, XWindowFound* out) {
  char* name = nullptr;
  if (XFetchName(dpy, w, &name) && name) {
    bool same = title == name;
    XFree(name);
    XWindowAttributes a;
    if (same && XGetWindowAttributes(dpy, w, &a) && a.map_state == IsViewable) {
      Window child;
      out->window = w;
      XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &out->x, &out->y, &child);
      out->width = a.width;
      out->height = a.height;
      return true;
    }
  }
  Window root, parent, *kids = nullptr;
  unsigned n = 0;
  bool found = false;
  if (XQueryTree(dpy, w, &root, &parent, &kids, &n)) {
    for (unsigned i = n; i-- > 0 && !found;) found = FindByTitle(dpy, kids[i], title, out);
    if (kids) XFree(kids);
  }
  return found;
}

// Windows come and go while the tests look at them: an error about one that
// has just gone is no reason to end the test program.
inline int IgnoreXError(Display*, XErrorEvent*) { return 0; }

// Polls the desktop until seen(display) holds: false when seconds passed first.
template <class Seen>
bool WaitForDesktop(Seen seen, int seconds) {
  XSetErrorHandler(IgnoreXError);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return false;
  const bool held = zttest::WaitUntil([&] { return seen(dpy); }, seconds, std::chrono::milliseconds(50));
  XCloseDisplay(dpy);
  return held;
}

// Waits up to seconds for a shown window with this title.
inline bool WaitForWindow(const std::string& title, XWindowFound* out, int seconds = kDesktopWait) {
  return WaitForDesktop([&](Display* dpy) { return FindByTitle(dpy, DefaultRootWindow(dpy), title, out); }, seconds);
}

// Waits up to seconds for no shown window to have this title.
inline bool WaitForWindowToGo(const std::string& title, int seconds = kDesktopWait) {
  XWindowFound found;
  return WaitForDesktop([&](Display* dpy) { return !FindByTitle(dpy, DefaultRootWindow(dpy), title, &found); },
                        seconds);
}

// Waits up to seconds for a shown window with this title to hold the
// desktop's keyboard: the keys pressed from then on reach its program (the
// keys pressed before may have gone to the window that had it).
inline bool WaitForKeyboard(const std::string& title, XWindowFound* out, int seconds = kDesktopWait) {
  return WaitForDesktop(
      [&](Display* dpy) {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(dpy, &focus, &revert);
        return FindByTitle(dpy, DefaultRootWindow(dpy), title, out) && focus == out->window;
      },
      seconds);
}

// Cancels a window that stays until it is cancelled: Escape once it holds the
// keyboard, pressed again should it still be there after a while (a question
// left open over it takes the first). Each try waits its share of
// kDesktopWait.
inline bool EscapeUntilGone(const std::string& title, int tries) {
  const int share = kDesktopWait / tries;
  XWindowFound w;
  for (int i = 0; i < tries; ++i) {
    WaitForKeyboard(title, &w, share);
    XDo("key Escape");
    if (WaitForWindowToGo(title, share)) return true;
  }
  return false;
}

// Watches the desktop's top-level windows from its making on: a window of
// the window system shows as one desktop window for as long as it is open,
// never as one that goes and another that takes its place (a click or key
// that reached the first would be lost).
class DesktopWatch {
 public:
  DesktopWatch() : dpy_(XOpenDisplay(nullptr)) {
    if (!dpy_) return;
    XSelectInput(dpy_, DefaultRootWindow(dpy_), SubstructureNotifyMask);
    XSync(dpy_, False);
  }
  ~DesktopWatch() {
    if (dpy_) XCloseDisplay(dpy_);
  }
  DesktopWatch(const DesktopWatch&) = delete;
  DesktopWatch& operator=(const DesktopWatch&) = delete;
  bool watching() const { return dpy_ != nullptr; }
  // How many windows have gone after they were shown, since the watch began.
  int ShownThenGone() {
    if (!dpy_) return 0;
    XSync(dpy_, False);
    while (XPending(dpy_)) {
      XEvent e;
      XNextEvent(dpy_, &e);
      if (e.type == MapNotify) shown_.push_back(e.xmap.window);
      if (e.type == DestroyNotify && std::find(shown_.begin(), shown_.end(), e.xdestroywindow.window) != shown_.end())
        ++gone_;
    }
    return gone_;
  }

 private:
  Display* dpy_;
  std::vector<Window> shown_;
  int gone_ = 0;
};

// A picture as RGB bytes, row after row.
struct Rgb {
  int width = 0, height = 0;
  std::vector<uint8_t> bytes;
  bool operator==(const Rgb&) const = default;
};

inline Rgb ReadPng(const std::string& path) {
  Rgb p;
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return p;
  img.format = PNG_FORMAT_RGB;
  p.bytes.resize(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, p.bytes.data(), 0, nullptr)) return Rgb{};
  p.width = static_cast<int>(img.width);
  p.height = static_cast<int>(img.height);
  return p;
}

// What the desktop shows of a window: its pixels as the X server holds them.
inline Rgb Screenshot(Window w, int width, int height) {
  Rgb p;
  XSetErrorHandler(IgnoreXError);
  Display* dpy = XOpenDisplay(nullptr);
  if (!dpy) return p;
  XImage* img = XGetImage(dpy, w, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes,
                          ZPixmap);
  if (img) {
    p.width = width;
    p.height = height;
    p.bytes.reserve(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        unsigned long px = XGetPixel(img, x, y);
        p.bytes.push_back(static_cast<uint8_t>((px & img->red_mask) >> 16));
        p.bytes.push_back(static_cast<uint8_t>((px & img->green_mask) >> 8));
        p.bytes.push_back(static_cast<uint8_t>(px & img->blue_mask));
      }
    XDestroyImage(img);
  }
  XCloseDisplay(dpy);
  return p;
}

// Takes screenshots until one equals the expected picture (the window may
// still be drawing at first); answers the last one taken.
inline Rgb ScreenshotMatching(const XWindowFound& w, const Rgb& expected, int seconds = kDesktopWait) {
  Rgb shot;
  zttest::WaitUntil(
      [&] {
        shot = Screenshot(w.window, w.width, w.height);
        return shot == expected;
      },
      seconds, std::chrono::milliseconds(100));
  return shot;
}

}  // namespace zt::test
