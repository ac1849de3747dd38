// N-up placement and blank-page removal through zt735 print: the logical
// pages land in their cells with the frame lines of the sheet, and a PCL-type
// job drops the page that puts no ink on paper.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

class LayoutJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  std::string Print(const char* script, const std::vector<std::string>& sets) {
    zttest::ZtResult r;
    std::string job = zttest::PrintScript(m, "ZD", script, sets, &r);
    EXPECT_EQ(r.status, 0) << r.err;
    return job;
  }

  static size_t Count(const std::string& s, const std::string& what) {
    size_t n = 0;
    for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  }

  zttest::TempMachine m{false};
};

TEST_F(LayoutJob, SixUpPlacesPagesInTheirCellsAndFramesTheSheet) {
  std::string job = Print("moveto 100 100\nlineto 200 100\npage\nmoveto 100 100\nlineto 200 100\npage\n",
                          {"Layout_Check=1", "lpLayout=5", "lpOrder=3", "lpBorder=1"});
  // Portrait A4 pages, three across a landscape sheet: one page set-up and one
  // eject for the sheet.
  EXPECT_EQ(Count(job, "pps A4 L;\n"), 1u) << job;
  EXPECT_EQ(Count(job, "prn;\n"), 1u);
  // The second page starts one cell (a third of the sheet's length) further right.
  size_t first = job.find("mta "), second = job.find("mta ", first + 1);
  ASSERT_NE(second, std::string::npos) << job;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ASSERT_EQ(std::sscanf(job.c_str() + first, "mta %d %d;", &x1, &y1), 2);
  ASSERT_EQ(std::sscanf(job.c_str() + second, "mta %d %d;", &x2, &y2), 2);
  EXPECT_EQ(y2, y1);
  EXPECT_EQ(x2 - x1, 6894 / 3);
  // The outer frame, two column dividers and one row divider, one pixel wide.
  EXPECT_NE(job.find("rcr 0 0 6895 2;\n"), std::string::npos) << job;
  EXPECT_NE(job.find("rcr 2298 0 2 4841;\n"), std::string::npos);
  EXPECT_NE(job.find("rcr 4596 0 2 4841;\n"), std::string::npos);
  EXPECT_NE(job.find("rcr 0 2420 6895 2;\n"), std::string::npos);
  EXPECT_LT(job.find("rcr 0 0 6895 2;\n"), job.find("prn;\n"));
}

TEST_F(LayoutJob, PclTypeDropsTheBlankPage) {
  ASSERT_TRUE(zttest::SetPrinterLanguageType(u"ZD", 1));  // a PCL type
  const char* script =
      "brush FFFFFF\npatblt 100 100 500 500\n"  // white on white: no ink
      "page\nbrush 000000\npatblt 100 200 50 40\n"
      "page\n";                                 // nothing at all
  std::string kept = Print(script, {"PaperLess_Check=1"});
  EXPECT_EQ(Count(kept, "prn;\n"), 1u) << kept;
  EXPECT_EQ(Count(kept, "pps A4 P;\n"), 1u);
  EXPECT_NE(kept.find("rcr 100 200 51 41;\n"), std::string::npos);
  EXPECT_EQ(kept.find("rcr 100 100 "), std::string::npos);
  EXPECT_NE(kept.find("\x1B%-12345X", 10), std::string::npos) << "the job still ends";

  std::string all = Print(script, {"PaperLess_Check=0"});
  EXPECT_EQ(Count(all, "prn;\n"), 3u);
}

}  // namespace
