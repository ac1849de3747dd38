// zt735 settings and zt735 library on a printer: a settings file written with
// a change reads back into the DEVMODE that change gives, and a file taken
// into the library is listed and recalled to the same DEVMODE.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

class SettingsLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  std::string Path(const std::string& name) const { return m.root() + "/" + name; }
  // Runs zt735 and expects it to succeed.
  void Ok(const std::vector<std::string>& args) {
    ZtResult r = RunZt(m, args);
    EXPECT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
  }

  zttest::TempMachine m{false};
};

// The first byte where two DEVMODEs differ, or "same" ("size" when either is
// not a whole DEVMODE), so a failure names the field.
std::string FirstDifference(const std::string& a, const std::string& b) {
  if (a.size() != 2615 || b.size() != 2615) return "size";
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return "offset " + std::to_string(i);
  return "same";
}

TEST_F(SettingsLibrary, FileAndLibraryGiveBackTheSettingsDevmode) {
  Ok({"devmode", "--printer", "ZD", "--set", "Copies=3", "-o", Path("want.dm")});
  const std::string want = ReadWholeFile(Path("want.dm"));
  ASSERT_EQ(want.size(), 2615u);
  ASSERT_EQ(static_cast<uint8_t>(want[86]), 3) << "dmCopies";

  Ok({"settings", "export", "--printer", "ZD", "--set", "Copies=3", Path("three.pvx")});
  EXPECT_EQ(ReadWholeFile(Path("three.pvx")).rfind("[ZD_SETTING LIBRARY NAME]", 0), 0u);
  Ok({"settings", "import", "--printer", "ZD", "-o", Path("read.dm"), Path("three.pvx")});
  EXPECT_EQ(FirstDifference(ReadWholeFile(Path("read.dm")), want), "same") << "the file's settings come back whole";

  Ok({"library", "import", "--printer", "ZD", Path("three.pvx")});
  ZtResult list = RunZt(m, {"library", "list", "--printer", "ZD"});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_EQ(list.out.rfind("three\tC:\\ZT735 Library\\ZD\\three.pvx\tusable", 0), 0u) << list.out;
  Ok({"library", "recall", "--printer", "ZD", "three", "-o", Path("recalled.dm")});
  EXPECT_EQ(FirstDifference(ReadWholeFile(Path("recalled.dm")), want), "same");
}

TEST_F(SettingsLibrary, AFileWithoutSettingsIsRefused) {
  std::ofstream(Path("note.pvx")) << "hello\n";
  ZtResult r = RunZt(m, {"settings", "import", "--printer", "ZD", "-o", Path("out.dm"), Path("note.pvx")});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("cannot be read as a settings file"), std::string::npos) << r.err;
  EXPECT_TRUE(ReadWholeFile(Path("out.dm")).empty()) << "nothing written";
  r = RunZt(m, {"library", "recall", "--printer", "ZD", "none", "-o", Path("out.dm")});
  EXPECT_EQ(r.status, 1) << r.out;
}

}  // namespace
