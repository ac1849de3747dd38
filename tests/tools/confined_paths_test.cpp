// Paths that arrive in files (a settings file taken into the library, the
// printer's stored DEVMODE) never lead a print job to a file outside the
// driver's places: the host file they name stays as it was, the job prints
// without the form, and a settings file's path is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"
#include "win/platctl.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

constexpr char kPrecious[] = "PRECIOUS HOST FILE";

class ConfinedPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::filesystem::create_directory(Path("host"));
  }
  std::string Path(const std::string& name) const { return m.root() + "/" + name; }
  // A file of the host outside the machine's drives, and its name on drive Z:.
  std::string HostFile(const std::string& name) {
    const std::string host = Path("host/" + name);
    std::ofstream(host, std::ios::binary) << kPrecious;
    char16_t win[4096] = {};
    EXPECT_GT(PlatHostPathToWin(host.c_str(), win, 4096), 0u);
    return std::string(win, win + std::char_traits<char16_t>::length(win));  // ASCII
  }

  zttest::TempMachine m{false};
};

// The reported fault: a settings file in create-form mode whose form file is
// a host file, taken into the library and printed with.
TEST_F(ConfinedPaths, AFormPathInAnImportedSettingsFileLeavesTheHostFileAlone) {
  const std::string victim = HostFile("victim.txt");
  ZtResult r = RunZt(m, {"settings", "export", "--printer", "ZD", Path("shared.pvx")});
  ASSERT_EQ(r.status, 0) << r.err;
  std::string pvx = ReadWholeFile(Path("shared.pvx"));
  const size_t mode = pvx.find("lpOverlay=1\r\n");
  ASSERT_NE(mode, std::string::npos);
  pvx[mode + 10] = '2';  // create a form
  const size_t at = pvx.find("CreateFileName=\r\n");
  ASSERT_NE(at, std::string::npos);
  pvx.insert(at + 15, victim);
  std::ofstream(Path("shared.pvx"), std::ios::binary) << pvx;

  r = RunZt(m, {"library", "import", "--printer", "ZD", Path("shared.pvx")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("「shared」"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(victim), std::string::npos) << "the dropped path is named: " << r.err;

  r = RunZt(m, {"print", "--printer", "ZD", "--library", "shared", "-o", Path("job.prn")});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find(victim), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(Path("host/victim.txt")), kPrecious);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("host")), {}), 1) << "nothing beside it";
  EXPECT_NE(ReadWholeFile(Path("job.prn")).find("@PJL"), std::string::npos) << "the job itself was printed";
}

// The printer's stored DEVMODE (as another program or an older driver may
// leave it) names a host file as the form to create or to print with.
TEST_F(ConfinedPaths, AStoredDevmodeWithAFormPathOutsidePrintsWithoutTheForm) {
  const std::string victim = HostFile("victim.qmr");
  for (unsigned char mode : {2, 3}) {
    SCOPED_TRACE(int(mode));
    std::vector<std::pair<size_t, unsigned char>> bytes{{879, mode}, {880, 0}};
    for (size_t i = 0; i <= victim.size(); ++i) {
      bytes.push_back({882 + 2 * i, i < victim.size() ? static_cast<unsigned char>(victim[i]) : 0});
      bytes.push_back({883 + 2 * i, 0});
    }
    ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", bytes));
    ZtResult r = RunZt(m, {"print", "--printer", "ZD", "-o", Path("job.prn")});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string job = ReadWholeFile(Path("job.prn"));
    EXPECT_NE(job.find("@PJL"), std::string::npos);
    EXPECT_EQ(job.find(kPrecious), std::string::npos) << "the host file is not inserted";
    EXPECT_EQ(ReadWholeFile(Path("host/victim.qmr")), kPrecious);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("host")), {}), 1);
  }
}

}  // namespace
