// Puts a built module into the printer-driver directory of the stand-in
// machine (<system directory>\spool\drivers\w32x86\2\), where the driver's
// modules load each other by name.
#pragma once
#include <filesystem>
#include <string>

#include "win/kernel32.h"
#include "win/platctl.h"

namespace zttest {

// The printer-driver directory as a Windows path, with its trailing backslash.
inline std::u16string DriverDirWin() {
  WCHAR sys[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  return std::u16string(sys, n) + u"\\spool\\drivers\\w32x86\\2\\";
}

// Copies ZT_BIN_DIR/<builtName> into the driver directory as <asName>.
inline bool InstallModule(const std::string& builtName, const std::u16string& asName) {
  std::u16string win = DriverDirWin() + asName;
  char host[4096];
  if (!PlatMapPath(win.c_str(), host, sizeof host)) return false;
  std::filesystem::path target(host);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::copy_file(std::string(ZT_BIN_DIR) + "/" + builtName, target,
                             std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

}  // namespace zttest
