#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/machine.h"
#include "win/platctl.h"

namespace {

std::string Map(const char16_t* p) {
  char buf[4096];
  size_t n = PlatMapPath(p, buf, sizeof buf);
  return n ? std::string(buf, n) : std::string("<refused>");
}

TEST(PlatformPath, MapsDrivesRootedAndRelativePaths) {
  zttest::TempMachine m;
  EXPECT_EQ(Map(u"C:\\WINNT\\system32"), m.root() + "/C/WINNT/system32");
  EXPECT_EQ(Map(u"d:\\x\\y.txt"), m.root() + "/D/x/y.txt");
  EXPECT_EQ(Map(u"\\TEMP\\a"), m.root() + "/C/TEMP/a");
  EXPECT_EQ(Map(u"a\\.\\b\\..\\c"), m.root() + "/C/a/c");
  EXPECT_EQ(Map(u"\\\\SRV\\share\\f"), m.root() + "/UNC/SRV/share/f");
  EXPECT_EQ(Map(u"C:\\bad|name"), "<refused>");
  EXPECT_EQ(Map(u"C:\\..\\..\\x"), m.root() + "/C/x");
}

TEST(PlatformPath, FindsExistingNamesWithoutCase) {
  zttest::TempMachine m;
  std::filesystem::create_directories(m.path("C/WINNT/System32"));
  std::ofstream(m.path("C/WINNT/System32/Data.BIN")) << "x";
  EXPECT_EQ(Map(u"c:\\winnt\\SYSTEM32\\data.bin"), m.root() + "/C/WINNT/System32/Data.BIN");
  EXPECT_EQ(Map(u"c:\\winnt\\system32\\New.txt"), m.root() + "/C/WINNT/System32/New.txt");
}

}  // namespace
