// Root-change notification: each platform part that keeps state below the
// root registers a hook here.
#include <mutex>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/hooks.h"

namespace plat {

namespace {
std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}
std::vector<void (*)()>& Hooks() {
  static std::vector<void (*)()> hooks;
  return hooks;
}
}  // namespace

void AddRootHook(void (*hook)()) {
  std::lock_guard<std::mutex> lock(HookMutex());
  Hooks().push_back(hook);
}

void OnRootChanged() {
  std::vector<void (*)()> hooks;
  {
    std::lock_guard<std::mutex> lock(HookMutex());
    hooks = Hooks();
  }
  for (auto hook : hooks) hook();
}

}  // namespace plat
