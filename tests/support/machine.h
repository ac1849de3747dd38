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
    // TMPDIR, which the test programs set to their build folder's.
    std::string tmpl = (std::filesystem::temp_directory_path() / "zt735-test-XXXXXX").string();
    const char* dir = mkdtemp(tmpl.data());
    root_ = dir ? dir : (std::filesystem::temp_directory_path() / "zt735-test-fallback").string();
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
