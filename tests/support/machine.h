// A throw-away stand-in machine for one test: a fresh root folder and an
// in-memory registry, removed again at the end.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "win/platctl.h"

namespace zttest {

class TempMachine {
 public:
  explicit TempMachine(bool memoryRegistry = true) {
    char tmpl[] = "/tmp/zt735-test-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    root_ = dir ? dir : "/tmp/zt735-test-fallback";
    PlatSetRoot(root_.c_str());
    if (memoryRegistry) PlatUseMemoryRegistry();
  }
  ~TempMachine() {
    PlatSetRoot(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempMachine(const TempMachine&) = delete;
  TempMachine& operator=(const TempMachine&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& rel) const { return root_ + "/" + rel; }

 private:
  std::string root_;
};

}  // namespace zttest
