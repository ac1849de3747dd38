#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "support/machine.h"
#include "win/kernel32.h"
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

// A path of the machine stays below its root: a symbolic link there that
// leads out of it (by an absolute or a relative target, as a folder on the
// way, a drive's own folder or a link at the end that leads nowhere yet) is
// refused, saying so; links within the root and the host's drive Z: are
// followed.
TEST(PlatformPath, SymbolicLinksBelowTheRootStayInIt) {
  zttest::TempMachine m;
  const std::string outside = m.root() + "-outside";
  std::filesystem::create_directories(outside);
  std::filesystem::create_directories(m.path("C/REAL"));
  ASSERT_EQ(symlink(outside.c_str(), m.path("C/OUT").c_str()), 0);
  ASSERT_EQ(symlink("../..", m.path("C/UP").c_str()), 0);
  ASSERT_EQ(symlink("REAL", m.path("C/IN").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/made.txt").c_str(), m.path("C/dangling.txt").c_str()), 0);
  ASSERT_EQ(symlink(outside.c_str(), m.path("D").c_str()), 0);
  struct Case {
    const char16_t* path;
    bool taken;
  } cases[] = {
      {u"C:\\OUT\\x.txt", false}, {u"C:\\out\\sub\\x.txt", false}, {u"C:\\UP\\x.txt", false},
      {u"C:\\dangling.txt", false}, {u"D:\\x.txt", false},          {u"C:\\IN\\x.txt", true},
  };
  for (const Case& c : cases) {
    HANDLE h = CreateFileW(c.path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.taken) << Map(c.path);
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    else EXPECT_EQ(GetLastError(), DWORD(ERROR_CANT_ACCESS_FILE)) << Map(c.path);
    EXPECT_EQ(Map(c.path) == "<refused>", !c.taken);
  }
  EXPECT_TRUE(std::filesystem::is_empty(outside)) << "nothing was made outside the root";
  EXPECT_TRUE(std::filesystem::exists(m.path("C/REAL/x.txt")));
  const std::u16string host = u"Z:" + std::u16string(outside.begin(), outside.end()) + u"/host.txt";
  HANDLE h = CreateFileW(host.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(h, INVALID_HANDLE_VALUE) << "the host's own files are the host's";
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  std::filesystem::remove_all(outside);
}

}  // namespace
