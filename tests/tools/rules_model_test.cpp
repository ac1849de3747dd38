// The prohibition rules seen through zt735 as a user sets things: raster
// mode with a fixed output paper, the fold of the Finishing page with the
// saddle finisher and the Z-fold unit, what the trays hold by the paper
// table's feed, captions, the trial print with sorting and offset with the
// top tray in either order, and a unit added on the Options page.
#include <gtest/gtest.h>

#include <string>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// DEVMODE offsets of the settings these tests read and install.
constexpr size_t kGraphicsMode = 778, kCenterFinishCheck = 2101, kCenterFinish = 2102,
                 kOutputUnit = 2325, kPunchZFold = 2340, kSort = 1421, kOffset = 1422, kWaitMode = 1444,
                 kOutputTray = 1545, kPause = 2105;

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
  // Units installed as a user keeps them: on the printer's stored default.
  void InstallUnits(const std::vector<std::string>& sets) {
    std::vector<std::string> args = {"defaults", "--printer", "ZD", "--yes"};
    for (const std::string& s : sets) args.insert(args.end(), {"--set", s});
    const ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  zttest::TempMachine m{false};
};

TEST_F(RulesModelCommand, RasterModeIsTakenWithAFixedOutputPaper) {
  // Raster mode prints B5 by its turned code: the paper stays. (The DEVMODE
  // keeps the output paper only with zoom, so the paper is read from
  // --explain.)
  ZtResult r;
  for (const char* paper : {"2061", "8"}) {
    const std::string dm = Devmode({std::string("lpOutputPaper=") + paper, "lpGraphicsMode=1"});
    ASSERT_EQ(dm.size(), 2615u);
    EXPECT_EQ(dm[kGraphicsMode], 1) << paper;
  }
  Devmode({"lpOutputPaper=2061", "lpGraphicsMode=1", "--explain"}, &r);
  EXPECT_NE(r.out.find("(lpOutputPaper): B5 横 "), std::string::npos) << r.out;
  // A3 does not: raster mode is taken and the paper goes to A4, as its row says.
  Devmode({"lpOutputPaper=8", "lpGraphicsMode=1", "--explain"}, &r);
  EXPECT_NE(r.out.find("(lpOutputPaper): A4 "), std::string::npos) << r.out;
  // Choosing A3, B6 or B5 by its other code while in raster mode is refused
  // in the driver's words.
  for (const std::string paper : {"8", "88", "13"}) {
    ZtResult refused = RunZt(m, {"devmode", "--printer", "ZD", "-o", m.root() + "/x.bin", "--yes", "--set",
                                 "lpGraphicsMode=1", "--set", "lpOutputPaper=" + paper});
    EXPECT_EQ(refused.status, 1) << paper;
    EXPECT_NE(refused.err.find("lpOutputPaper=" + paper + " is no choice"), std::string::npos) << refused.err;
  }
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
  // Sorting rules the centre fold out of the list; the refusal says so.
  EXPECT_NE(refused.err.find("lpCenterFinish=2 is no choice of the page while ソート (Sort_Check) is する (the page "
                             "offers 5 "),
            std::string::npos)
      << refused.err;
}

std::vector<std::string> DevmodeArgs(const zttest::TempMachine& m, const std::string& out,
                                     const std::vector<std::string>& sets) {
  std::vector<std::string> args = {"devmode", "--printer", "ZD", "-o", m.root() + "/" + out, "--yes"};
  for (const std::string& s : sets) args.insert(args.end(), {"--set", s});
  return args;
}

// What a tray holds follows the paper tables and the trays' limits: A5 goes
// long edge first and a cassette takes it; A5 turned goes short edge first,
// too narrow for a cassette. The large-capacity unit takes B5 long edge
// first, as A4 and letter, and refuses B5 turned; within its limits it
// refuses A4 tab paper too.
TEST_F(RulesModelCommand, TraysHoldWhatThePaperTableAndTheirLimitsSay) {
  InstallUnits({"lpSourceUnit=2"});  // the large-capacity unit as tray 4
  const std::vector<ZtResult> r = zttest::RunZtAll(
      m, {DevmodeArgs(m, "a5.bin", {"lpMediaSize=11", "lpMediaSource=1"}),
          DevmodeArgs(m, "a5r.bin", {"lpOutputPaper=2059", "lpMediaSource=1"}),
          DevmodeArgs(m, "b5.bin", {"lpOutputPaper=13", "lpMediaSource=259"}),
          DevmodeArgs(m, "b5r.bin", {"lpOutputPaper=2061", "lpMediaSource=259"}),
          DevmodeArgs(m, "tab.bin", {"lpOutputPaper=1033", "lpMediaSource=259"})});
  EXPECT_EQ(r[0].status, 0) << r[0].err;
  EXPECT_EQ(r[1].status, 1);
  EXPECT_TRUE(zttest::Has(r[1].err, "lpMediaSource=1")) << r[1].err;
  EXPECT_EQ(r[2].status, 0) << r[2].err;
  for (size_t refused : {3, 4}) {
    EXPECT_EQ(r[refused].status, 1) << refused;
    EXPECT_TRUE(zttest::Has(r[refused].err, "lpMediaSource=259")) << r[refused].err;
  }
}

// Code 43 is the postcard, as the paper table says; F4 is 263. Index paper
// is paper type 8, the type the inserted sheets take.
TEST_F(RulesModelCommand, SettingsListCaptionsPaperAndTypeAsTheTablesSay) {
  const ZtResult r = RunZt(m, {"settings", "list", "--printer", "ZD"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(zttest::Has(r.out, "43 (はがき)")) << r.out;
  EXPECT_FALSE(zttest::Has(r.out, "43 (F4)"));
  EXPECT_TRUE(zttest::Has(r.out, "8 (インデックス紙)")) << r.out;
}

// Sorting and the trial print "none" in either order: the one set last
// stays and the other gives way. Offset and the top tray are refused in
// either order. The job never holds both of a pair.
TEST_F(RulesModelCommand, ExclusiveSettingsNeverStandTogetherInEitherOrder) {
  InstallUnits({"lpOutputUnit=2"});  // the finisher with its top tray
  const std::vector<std::string> pause = {"POD_Check=1", "WaitMode_Check=1"};
  auto with = [](std::vector<std::string> a, std::initializer_list<const char*> b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const std::vector<ZtResult> r = zttest::RunZtAll(
      m, {DevmodeArgs(m, "s1.bin", with(pause, {"Sort_Check=1", "lpWaitMode=2"})),
          DevmodeArgs(m, "s2.bin", with(pause, {"Sort_Check=0", "lpWaitMode=2", "Sort_Check=1"})),
          DevmodeArgs(m, "o1.bin", {"lpOutputTray=3", "Collate_Check=1"}),
          DevmodeArgs(m, "o2.bin", {"Collate_Check=1", "lpOutputTray=3"})});
  for (const char* name : {"s1.bin", "s2.bin"}) {
    const std::string dm = zttest::ReadWholeFile(m.root() + "/" + name);
    if (dm.size() != 2615u) continue;  // refused: nothing written
    EXPECT_FALSE(dm[kSort] == 1 && dm[kPause] == 1 && dm[kWaitMode] == 2) << name;
  }
  EXPECT_EQ(r[0].status, 0) << r[0].err;  // the trial print set last: sorting goes off
  EXPECT_EQ(zttest::ReadWholeFile(m.root() + "/s1.bin")[kSort], 0);
  for (const char* name : {"o1.bin", "o2.bin"}) {
    const std::string dm = zttest::ReadWholeFile(m.root() + "/" + name);
    if (dm.size() != 2615u) continue;
    EXPECT_FALSE(dm[kOutputTray] == 3 && dm[kOffset] == 1) << name;
  }
  // Offset after the top tray: the driver's message refuses it; the top tray
  // after offset: the tray list does not offer it.
  EXPECT_EQ(r[2].status, 1);
  EXPECT_TRUE(zttest::Has(r[2].err, "「仕分け」は次の設定と組み合わせできません。")) << r[2].err;
  EXPECT_TRUE(zttest::Has(r[2].err, "Collate_Check=1")) << r[2].err;
  EXPECT_EQ(r[3].status, 1);
  EXPECT_TRUE(zttest::Has(r[3].err, "lpOutputTray=3")) << r[3].err;
}

// Adding the Z-fold unit to the saddle finisher keeps the stored centre
// finish, which the units still allow.
TEST_F(RulesModelCommand, AddingTheZFolderKeepsTheStoredCentreFinish) {
  ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{kOutputUnit, 3}, {kCenterFinish, 1}}));
  InstallUnits({"lpPunchZFold=3"});
  const std::string dm = Devmode({});
  ASSERT_EQ(dm.size(), 2615u);
  EXPECT_EQ(dm[kPunchZFold], 3);
  EXPECT_EQ(dm[kCenterFinish], 1);
}

}  // namespace
