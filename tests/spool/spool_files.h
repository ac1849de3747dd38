// Host-side looks at the files of a test machine.
#pragma once
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "win/kernel32.h"
#include "win/platctl.h"

namespace spltest {

inline std::string HostPath(const WCHAR* winPath) {
  char out[4096];
  return PlatMapPath(winPath, out, sizeof out) ? std::string(out) : std::string();
}

inline std::string ReadHostFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The host path of the machine's temporary folder.
inline std::string TempDir() {
  WCHAR dir[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH, dir);
  return HostPath(dir);
}

// Files in a folder whose names start with `prefix` (any case).
inline int CountFiles(const std::string& dir, const std::string& prefix) {
  int n = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.rfind(prefix, 0) == 0) ++n;
  }
  return n;
}

}  // namespace spltest
