// N-up placement and blank-page removal through zt735 print: the logical
// pages land in their cells with the frame lines of the sheet, and a PCL-type
// job drops the page that puts no ink on paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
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

  // The sheets of a job: the text up to and including each "prn;".
  static std::vector<std::string> Sheets(const std::string& job) {
    std::vector<std::string> sheets;
    size_t from = 0;
    for (size_t at = job.find("prn;\n"); at != std::string::npos; at = job.find("prn;\n", from)) {
      sheets.push_back(job.substr(from, at + 5 - from));
      from = at + 5;
    }
    return sheets;
  }

  // The start points ("mta X Y;") of the sheet's lines, in order.
  static std::vector<std::pair<int, int>> Starts(const std::string& sheet) {
    std::vector<std::pair<int, int>> points;
    for (size_t at = sheet.find("mta "); at != std::string::npos; at = sheet.find("mta ", at + 1)) {
      int x = 0, y = 0;
      if (std::sscanf(sheet.c_str() + at, "mta %d %d;", &x, &y) == 2) points.emplace_back(x, y);
    }
    return points;
  }

  zttest::TempMachine m{false};
};

// The same short line on each page, so that each logical page shows where it lands.
std::string LinePages(int pages) {
  std::string script;
  for (int i = 0; i < pages; ++i) script += (i ? "page\n" : "") + std::string("moveto 100 100\nlineto 200 100\n");
  return script;
}

TEST_F(LayoutJob, TwoUpPutsTwoPagesOnASheetAndFinishesTheHalfEmptyOne) {
  // 2-up is the settings' default layout; the job is no booklet.
  std::string job = Print(LinePages(3).c_str(), {"Layout_Check2=1", "Nup_Check=1", "lpBorder2=1"});
  std::vector<std::string> sheets = Sheets(job);
  ASSERT_EQ(sheets.size(), 2u) << job;
  // One page set-up per sheet, landscape for two portrait pages.
  EXPECT_EQ(Count(sheets[0], "pps A4 L;\n"), 1u) << sheets[0];
  EXPECT_EQ(Count(sheets[1], "pps A4 L;\n"), 1u) << sheets[1];
  // Pages 1 and 2 side by side on sheet 1 (page 1 left), page 3 alone on sheet 2.
  std::vector<std::pair<int, int>> first = Starts(sheets[0]), second = Starts(sheets[1]);
  ASSERT_EQ(first.size(), 2u) << sheets[0];
  ASSERT_EQ(second.size(), 1u) << sheets[1];
  EXPECT_EQ(first[0].second, first[1].second);
  EXPECT_EQ(first[1].first - first[0].first, 6894 / 2);
  EXPECT_EQ(second[0], first[0]);
  // Both sheets framed: the outer frame and the divider between the cells.
  for (const std::string& sheet : sheets) {
    EXPECT_EQ(Count(sheet, "rcr 0 0 6895 2;\n"), 1u) << sheet;
    EXPECT_EQ(Count(sheet, "rcr 3447 0 2 4841;\n"), 1u) << sheet;
  }
  EXPECT_NE(job.find("\x1B%-12345X", job.rfind("prn;\n")), std::string::npos) << "the job ends after the last sheet";
}

TEST_F(LayoutJob, FourUpNeverStacksPagesWhateverTheOrder) {
  // Orders the page offers for 4-up (3 to 6; --set refuses 1 and 2, which belong to 2-up)...
  const std::string page = m.path("four.txt");
  std::ofstream(page, std::ios::binary) << LinePages(4);
  std::vector<std::vector<std::string>> runs;
  for (int order = 1; order <= 6; ++order)
    runs.push_back({"print", "--printer", "ZD", "-o", m.path("four" + std::to_string(order) + ".prn"), "--set",
                    "Layout_Check2=1", "--set", "Nup_Check=1", "--set", "lpLayout=10", "--set",
                    "lpOrder=" + std::to_string(order), page});
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (int order = 1; order <= 6; ++order) {
    if (order < 3) {
      EXPECT_EQ(results[order - 1].status, 1);
      EXPECT_NE(results[order - 1].err.find("lpOrder=" + std::to_string(order) +
                                            " is no choice of the page in these settings (the page offers 3 "),
                std::string::npos)
          << results[order - 1].err;
      continue;
    }
    EXPECT_EQ(results[order - 1].status, 0) << results[order - 1].err;
    std::string job = zttest::ReadWholeFile(m.path("four" + std::to_string(order) + ".prn"));
    std::vector<std::string> sheets = Sheets(job);
    ASSERT_EQ(sheets.size(), 1u) << "order " << order;
    std::vector<std::pair<int, int>> starts = Starts(sheets[0]);
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts.size(), 4u) << "order " << order;
    EXPECT_EQ(std::unique(starts.begin(), starts.end()), starts.end()) << "order " << order << ": " << sheets[0];
  }
  // ...the 2-up orders, left in a DEVMODE by another program...
  for (unsigned char order : {1, 2}) {
    ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{781, 1}, {782, 10}, {783, order}}));
    std::vector<std::pair<int, int>> starts = Starts(Print(LinePages(4).c_str(), {}));
    std::sort(starts.begin(), starts.end());
    EXPECT_EQ(starts.size(), 4u) << "order " << int{order};
    EXPECT_EQ(std::unique(starts.begin(), starts.end()), starts.end()) << "order " << int{order};
  }
  // ...and orders that no setting gives.
  for (unsigned char order : {0, 7, 9, 255}) {
    ASSERT_TRUE(zttest::PatchStoredDevmode(u"ZD", {{781, 1}, {782, 10}, {783, order}}));
    std::string job = Print(LinePages(4).c_str(), {});
    std::vector<std::pair<int, int>> starts = Starts(job);
    ASSERT_EQ(starts.size(), 4u) << "order " << int{order} << ": " << job;
    // Read as the layout's default order: across the rows, as order 3.
    EXPECT_LT(starts[0].first, starts[1].first) << "order " << int{order};
    EXPECT_EQ(starts[0].second, starts[1].second);
    EXPECT_EQ(starts[2].first, starts[0].first);
    EXPECT_LT(starts[0].second, starts[2].second);
    EXPECT_EQ(Count(job, "prn;\n"), 1u);
  }
}

TEST_F(LayoutJob, SixUpPlacesPagesInTheirCellsAndFramesTheSheet) {
  std::string job = Print("moveto 100 100\nlineto 200 100\npage\nmoveto 100 100\nlineto 200 100\npage\n",
                          {"Layout_Check2=1", "Nup_Check=1", "lpLayout=5", "lpOrder=3", "lpBorder2=1"});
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
