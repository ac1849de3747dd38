// Loads the desktop display library (built beside zt735) with dlopen, so
// that zt735 itself links no display library.
#include "tools/zt735/window.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "platform/display/display.h"

namespace zt {
namespace {

PLATDISPLAY_CLOSE g_close = nullptr;

std::string ProgramDir() {
  char path[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return ".";
  std::string p(path, static_cast<size_t>(n));
  size_t slash = p.rfind('/');
  return slash == std::string::npos ? "." : p.substr(0, slash);
}

}  // namespace

bool OpenWindowDisplay(std::string& error) {
  std::string lib = ProgramDir() + "/" PLATDISPLAY_LIBRARY;
  void* h = dlopen(lib.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = dlerror();
    error = "the display library cannot be loaded (" + std::string(why ? why : lib) + ")";
    return false;
  }
  auto open = reinterpret_cast<PLATDISPLAY_OPEN>(dlsym(h, "PlatDisplayOpen"));
  g_close = reinterpret_cast<PLATDISPLAY_CLOSE>(dlsym(h, "PlatDisplayClose"));
  char why[256] = {};
  if (!open || !g_close || !open(why, sizeof why)) {
    error = std::string("no display to open a window on") + (why[0] ? std::string(" (") + why + ")" : "");
    g_close = nullptr;
    return false;
  }
  return true;
}

void CloseWindowDisplay() {
  if (g_close) g_close();
  g_close = nullptr;
}

}  // namespace zt
