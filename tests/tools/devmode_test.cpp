// `zt735 devmode` run as a user runs it, on an installed printer.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

struct ZtRun {
  int status = -1;
  std::string out, err;
};

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

ZtRun Zt(const zttest::TempMachine& m, const std::vector<std::string>& args) {
  std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " >'" + m.root() + "/.out' 2>'" + m.root() + "/.err'";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Read(m.root() + "/.out"), Read(m.root() + "/.err")};
}

}  // namespace

TEST(DevmodeCommand, WritesTheDriversDevmodeWithNamedSettings) {
  zttest::TempMachine m(false);
  ASSERT_EQ(Zt(m, {"install", "--printer", "P1"}).status, 0);

  ZtRun plain = Zt(m, {"devmode", "--printer", "P1"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(plain.out.size(), 2615u);
  EXPECT_EQ(ImgGetU16(plain.out.data(), 68), 220);    // dmSize
  EXPECT_EQ(ImgGetU16(plain.out.data(), 70), 2395);   // dmDriverExtra

  const std::string file = m.root() + "/dm.bin";
  ZtRun set = Zt(m, {"devmode", "--printer", "P1", "-o", file, "--set", "Copies=3", "--set", "lpOrientation=2"});
  ASSERT_EQ(set.status, 0) << set.err;
  std::string dm = Read(file);
  ASSERT_EQ(dm.size(), 2615u);
  EXPECT_EQ(ImgGetU16(dm.data(), 86), 3);    // dmCopies
  EXPECT_EQ(ImgGetU16(dm.data(), 76), 2);    // dmOrientation
  EXPECT_EQ(ImgGetU16(dm.data(), 306), 3);   // and their mirror
  // Nothing else moves.
  size_t differing = 0;
  for (size_t i = 0; i < dm.size(); ++i) differing += dm[i] != plain.out[i];
  EXPECT_EQ(differing, 4u);

  struct {
    std::vector<std::string> args;
    const char* message;
  } errors[] = {
      {{"devmode", "--printer", "P1", "--set", "Bogus=1"}, "unknown setting 'Bogus'"},
      {{"devmode", "--printer", "P1", "--set", "lpOrientation=7"}, "lpOrientation: '7' is no value of it"},
      {{"devmode", "--printer", "P1", "--set", "Copies"}, "KEY=VALUE"},
      {{"devmode", "--printer", "Nobody"}, "no printer"},
      // A choice the page's list does not show in these settings (raster mode: no A3 output paper).
      {{"devmode", "--printer", "P1", "--set", "lpGraphicsMode=1", "--set", "lpOutputPaper=8"},
       "lpOutputPaper=8 is no choice of the page while グラフィックモード (lpGraphicsMode) is ラスター (given as "
       "lpGraphicsMode=1) (the page offers 257 (原稿サイズと同じ)"},
      // An installed unit is the printer's: a job's --set does not install it.
      {{"devmode", "--printer", "P1", "--set", "lpOutputUnit=2", "--set", "Staple_Check=1"},
       "lpOutputUnit cannot be set for a job: it is a setting of the printer's device sheet"},
  };
  for (auto& e : errors) {
    ZtRun r = Zt(m, e.args);
    EXPECT_NE(r.status, 0) << e.message;
    EXPECT_NE(r.err.find(e.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
  }
}

// settings list offers only keys a user sets: one that refuses even the
// value it holds (derived, read-only, kept by a list) is left out.
TEST(DevmodeCommand, SettingsListOffersOnlyKeysThatTakeAValue) {
  zttest::TempMachine m(false);
  ASSERT_EQ(Zt(m, {"install", "--printer", "P1"}).status, 0);
  ZtRun list = Zt(m, {"settings", "list", "--printer", "P1"});
  ASSERT_EQ(list.status, 0) << list.err;
  for (const char* key : {"\nCopies=1", "\nStaple_Check=0", "\nlpOutputUnit=1", "\nlpMediaSource="})
    EXPECT_NE(("\n" + list.out).find(key), std::string::npos) << key;
  for (const char* key : {"\nbWatermarkCurrent=", "\nZTOutputPaperSize=", "\nlpOutputMethod=", "\nbTimeH=",
                          "\nInterSheetListData_nCurrent=", "\nlpFinisher=", "\nlpPDLType="})
    EXPECT_EQ(("\n" + list.out).find(key), std::string::npos) << key;
  // The printer's language, which no page changes while the printer speaks
  // its own: not offered, and asked for alone, refused with why; a printer
  // that speaks a PCL takes the language buttons' values.
  ZtRun one = Zt(m, {"settings", "list", "--printer", "P1", "lpPDLType"});
  EXPECT_EQ(one.status, 1);
  EXPECT_NE(one.err.find("lpPDLType is no setting --set takes (lpPDLType=0 cannot be set: the Options page's "
                         "language buttons change nothing"),
            std::string::npos)
      << one.err;
  ASSERT_TRUE(zttest::SetPrinterLanguageType(u"P1", 1));
  one = Zt(m, {"settings", "list", "--printer", "P1", "lpPDLType"});
  EXPECT_NE(one.out.find("lpPDLType=1 (PCL 5e)  \"プリンタ言語\"\n    1 (PCL 5e), 3 (PCL XL)\n"), std::string::npos)
      << one.out << one.err;
}

// --set changes only what the page lets the user change in the resulting
// settings: a control its unit or another setting disables is refused with
// the reason; its current value, or the same change with the unit installed
// in the same request, is taken.
TEST(DevmodeCommand, ASettingThePageDisablesIsRefusedWithTheReason) {
  zttest::TempMachine m(false);
  ASSERT_EQ(Zt(m, {"install", "--printer", "P1"}).status, 0);
  struct {
    std::vector<std::string> sets;
    const char* message;  // null: taken
  } cases[] = {
      {{"Staple_Check=1"},
       "Staple_Check=1 cannot be set: the unit it needs is not installed: 排紙ユニット (lpOutputUnit) is なし; "
       "the printer's installed units are set on the device sheet's Options page"},
      {{"Punch_Check=1"}, "Punch_Check=1 cannot be set: the unit it needs is not installed: パンチユニット (lpPunchZFold) is なし"},
      {{"lpMediaSource=2", "lpMediaType=6"},
       "lpMediaType=6 cannot be set: the page disables it in these settings: 給紙トレイ (lpMediaSource) is トレイ2"},
      {{"Staple_Check=0"}, nullptr},
  };
  const std::string file = m.root() + "/dm.bin";
  for (auto& c : cases) {
    std::vector<std::string> args = {"devmode", "--printer", "P1", "-o", file};
    for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
    std::filesystem::remove(file);
    ZtRun r = Zt(m, args);
    if (!c.message) {
      EXPECT_EQ(r.status, 0) << c.sets.back() << ": " << r.err;
      continue;
    }
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file)) << c.message;
  }
  // With the finisher installed on the printer the same change is taken.
  ASSERT_EQ(Zt(m, {"defaults", "--printer", "P1", "--set", "lpOutputUnit=2"}).status, 0);
  ZtRun r = Zt(m, {"devmode", "--printer", "P1", "-o", file, "--set", "Sort_Check=0", "--set", "Staple_Check=1"});
  EXPECT_EQ(r.status, 0) << r.err;
}
