// The Image and Font pages acted on through zt735 sheet and stored, then a
// job printed: the sliders, buttons and lists change the job's tone,
// halftone and printer-language settings, and a substituted TrueType face
// prints with the resident font the Font page chose.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

class PagesJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }
  // Acts the sheet script out on the printer's document sheet and stores the result.
  void Sheet(const std::string& script) {
    const std::string path = m.root() + "/script.txt";
    std::ofstream(path, std::ios::binary) << script;
    ZtResult r = RunZt(m, {"sheet", "--printer", "ZD", "--script", path, "--store"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
  }
  static void ExpectLines(const std::string& job, const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& line : lines) EXPECT_NE(job.find(line), std::string::npos) << what << ": " << line;
  }
  zttest::TempMachine m{false};
};

TEST_F(PagesJob, ImagePageChangesTheToneAndHalftoneCommands) {
  const std::string before = zttest::PrintScript(m, "ZD", "page\n");
  ExpectLines(before, {"htn D 33;", "@PJL SET DENSITY = 3", "@PJL SET SMOOTHING = OFF", "brc 0 #00;"}, "factory");
  struct Case {
    const char* script;
    std::vector<std::string> lines;
  } cases[] = {
      // Density a step lighter, intensity two steps lighter, the coarse pattern.
      {"key 630 LEFT\nkey 608 LEFT\nkey 608 LEFT\nclick 607\n",
       {"htn D 129;", "@PJL SET DENSITY = 2", "brc 0 #101010;"}},
      // Error diffusion and the strongest smoothing; the sheet opens on what
      // the first stored, so its lighter density stays.
      {"click 604\nselect 614 強\n", {"htn E ", "@PJL SET SMOOTHING = TYPE3", "@PJL SET DENSITY = 2"}},
  };
  for (const Case& c : cases) {
    Sheet(std::string("page 画像\n") + c.script + "ok\n");
    ExpectLines(zttest::PrintScript(m, "ZD", "page\n"), c.lines, c.script);
  }
}

TEST_F(PagesJob, FontPageSubstitutionPrintsWithTheChosenResidentFont) {
  const std::string text = "font 100 ＭＳ ゴシック\ntext 100 100 Abc\n";
  // Factory pairs: the Gothic face prints with the resident HG Gothic (row 89).
  ExpectLines(zttest::PrintScript(m, "ZD", text), {"fos 89;"}, "factory");
  Sheet("page ﾌｫﾝﾄ\nselect 705 ＭＳ ゴシック\tHGゴシックB\nselect 709 HG明朝L\nok\n");
  const std::string job = zttest::PrintScript(m, "ZD", text);
  ExpectLines(job, {"fos 88;"}, "substituted");
  EXPECT_EQ(job.find("fos 89;"), std::string::npos);
  // Printer fonts switched off: the face is drawn as glyph images.
  Sheet("page ﾌｫﾝﾄ\ncheck 701 off\nok\n");
  EXPECT_EQ(zttest::PrintScript(m, "ZD", text).find("fos "), std::string::npos);
}

}  // namespace
