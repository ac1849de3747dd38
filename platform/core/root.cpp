// The machine root: the one folder that holds all state of the stand-in machine.
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/internal.h"
#include "win/platctl.h"

namespace plat {

namespace {
std::mutex g_rootMutex;
std::string g_root;

std::string DefaultRoot() {
  if (const char* env = std::getenv("ZT735_ROOT"); env && *env) return env;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/zt735";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/share/zt735";
}
}  // namespace

std::string Root() {
  std::lock_guard<std::mutex> lock(g_rootMutex);
  if (g_root.empty()) g_root = DefaultRoot();
  return g_root;
}

}  // namespace plat

extern "C" void PlatSetRoot(const char* dir) {
  {
    std::lock_guard<std::mutex> lock(plat::g_rootMutex);
    plat::g_root = dir ? dir : "";
  }
  plat::OnRootChanged();
}

extern "C" const char* PlatGetRoot(void) {
  static thread_local std::string copy;
  copy = plat::Root();
  return copy.c_str();
}
