// Settings that the prohibition rules once made unreachable, set through
// zt735 as a user sets them: raster mode with a fixed output paper, and the
// fold of the Finishing page on a printer with the saddle finisher and the
// Z-fold unit.
#include <gtest/gtest.h>

#include <string>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// DEVMODE offsets of the settings these tests read and install.
constexpr size_t kGraphicsMode = 778, kCenterFinishCheck = 2101, kCenterFinish = 2102,
                 kOutputUnit = 2325, kPunchZFold = 2340;

class RulesModelCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0); }
  // zt735 devmode with the settings given (and --yes); the DEVMODE written.
  std::string Devmode(const std::vector<std::string>& sets, ZtResult* result = nullptr) {
    const std::string out = m.root() + "/dm.bin";
    std::vector<std::string> args = {"devmode", "--printer", "ZD", "-o", out, "--yes"};
    for (const std::string& s : sets) {
      if (s.rfind("--", 0) == 0) args.push_back(s);
      else args.insert(args.end(), {"--set", s});
    }
    ZtResult r = RunZt(m, args);
    if (result) *result = r;
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? zttest::ReadWholeFile(out) : std::string();
  }
  zttest::TempMachine m{false};
};

TEST_F(RulesModelCommand, RasterModeIsTakenWithAFixedOutputPaper) {
  // B5 fits raster mode's page memory: the paper stays. (The DEVMODE keeps
  // the output paper only with zoom, so the paper is read from --explain.)
  ZtResult r;
  for (const char* paper : {"13", "8"}) {
    const std::string dm = Devmode({std::string("lpOutputPaper=") + paper, "lpGraphicsMode=1"});
    ASSERT_EQ(dm.size(), 2615u);
    EXPECT_EQ(dm[kGraphicsMode], 1) << paper;
  }
  Devmode({"lpOutputPaper=13", "lpGraphicsMode=1", "--explain"}, &r);
  EXPECT_NE(r.out.find("(lpOutputPaper): B5 "), std::string::npos) << r.out;
  // A3 does not: raster mode is taken and the paper goes to A4, as its row says.
  Devmode({"lpOutputPaper=8", "lpGraphicsMode=1", "--explain"}, &r);
  EXPECT_NE(r.out.find("(lpOutputPaper): A4 "), std::string::npos) << r.out;
  // Choosing A3 while in raster mode is refused in the driver's words.
  ZtResult refused = RunZt(m, {"devmode", "--printer", "ZD", "-o", m.root() + "/x.bin", "--yes", "--set",
                               "lpGraphicsMode=1", "--set", "lpOutputPaper=8"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("lpOutputPaper=8"), std::string::npos) << refused.err;
}

TEST_F(RulesModelCommand, TheFoldIsChosenWithTheSaddleFinisherAndTheZFolder) {
  // The saddle-stitch finisher folds and stitches in the middle.
  const std::vector<std::string> fold = {"POD_Check=1", "CenterFinish_Check=1", "lpCenterFinish=2"};
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{kOutputUnit, 3}}));
  const std::string dm = Devmode(fold);
  ASSERT_EQ(dm.size(), 2615u);
  EXPECT_EQ(dm[kCenterFinishCheck], 1);
  EXPECT_EQ(dm[kCenterFinish], 2);
  const std::string stitched = Devmode({fold[0], fold[1], "lpCenterFinish=1"});
  ASSERT_EQ(stitched.size(), 2615u);
  EXPECT_EQ(stitched[kCenterFinish], 1);
  // With the Z-fold unit the Finishing page's list offers the Z folds only,
  // and --set takes what it offers.
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{kOutputUnit, 3}, {kPunchZFold, 3}}));
  for (int finish : {5, 6}) {
    const std::string other = Devmode({fold[0], fold[1], "lpCenterFinish=" + std::to_string(finish)});
    ASSERT_EQ(other.size(), 2615u);
    EXPECT_EQ(other[kCenterFinish], finish);
  }
  ZtResult refused = RunZt(m, {"devmode", "--printer", "ZD", "-o", m.root() + "/x.bin", "--yes", "--set", fold[0],
                               "--set", fold[1], "--set", "lpCenterFinish=2"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("lpCenterFinish=2 is no choice of the page in these settings (the page offers 5 "),
            std::string::npos)
      << refused.err;
}

}  // namespace
