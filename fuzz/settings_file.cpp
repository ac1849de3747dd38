// A settings file (.pvx) of any bytes: read into the printer's settings
// object (the DEVMODE written from it), its lines no setting reads named,
// then imported into the printer's settings library and taken out again.
//
// Input: the file's bytes.
#include <cstdio>
#include <fstream>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/settings_export.h"
#include "win/platctl.h"

namespace {

std::string HostOf(LPCWSTR path) {
  char host[4096];
  return std::string(host, PlatMapPath(path, host, sizeof host));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  static const char16_t kFolder[] = u"C:\\Fuzz";
  static const char16_t kPath[] = u"C:\\Fuzz\\Input.pvx";
  CreateDirectoryW(kFolder, nullptr);
  {
    std::ofstream out(HostOf(kPath), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  std::vector<unsigned char> dm;
  std::string error;
  zt::ImportSettings(ztfuzz::Printer(), {}, kPath, "fuzz.pvx", dm, error);
  zt::UnreadLineWarnings(kPath);  // the lines no setting reads, named
  // The file is checked where it is and copied into the library's folder
  // when the library takes it.
  static const char16_t kLibrary[] = u"C:\\FuzzLibrary";
  static const char16_t kEntryFile[] = u"C:\\FuzzLibrary\\Input.pvx";
  CreateDirectoryW(kLibrary, nullptr);
  if (zt::LibraryImportFile(ztfuzz::Printer(), {kLibrary, u"Input", u"pvx", kPath}, error)) {
    std::string listing;
    zt::LibraryList(ztfuzz::Printer(), listing, error);
    // The entry's display name comes from the file: remove whatever came in.
    zt::LibraryRemove(ztfuzz::Printer(), u"Input", error);
  }
  std::remove(HostOf(kEntryFile).c_str());
  std::remove(HostOf(kPath).c_str());
  return 0;
}
