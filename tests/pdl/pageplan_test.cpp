// The page plan of inserted sheets, chapters, one- and two-sided ranges and
// tab sheets; the binding-margin shift; tab sheets with their captured text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/listrecords.h"
#include "settings/pagelist.h"
#include "settings/uicontext.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

constexpr ULONG kTag = 0x64787144;
constexpr int kSource = 7;

struct RowSpec {
  int type;
  const char16_t* pages;
  int tray = kInsertTrayJobSource;
  int binding = 1;
  int tab = 0;
};

class Plan : public ::testing::Test {
 protected:
  void SetUp() override {
    job.dm().ext.InterSheet_Check = 1;
    job.dm().ext.defaultSourceCopy = kSource;
    Native(job.pdev).job.insertTable = EngAllocMem(FL_ZERO_MEMORY, kInsertTableSize, kTag);
    ASSERT_NE(Native(job.pdev).job.insertTable, nullptr);
  }
  void TearDown() override {
    PagePlanFree(job.pdev);
    TabCaptureFree(job.pdev);
    EngFreeMem(Native(job.pdev).job.insertTable);
    Native(job.pdev).job.insertTable = nullptr;
  }
  void TwoSided() {
    job.dm().ext.Layout_Check2 = 1;
    job.dm().ext.Duplex_Check = 1;
    job.dm().base.mirror.dmDuplex = 2;
  }
  InsertEntry* Rows() { return static_cast<InsertEntry*>(Native(job.pdev).job.insertTable); }
  void SetRows(const std::vector<RowSpec>& rows, uint32_t mixplex = 1) {
    std::memset(Rows(), 0, kInsertTableSize);
    for (size_t i = 0; i < rows.size(); ++i) {
      InsertEntry& r = Rows()[i];
      r.Page.Set(rows[i].pages);
      r.Type = static_cast<uint16_t>(rows[i].type);
      r.Tray = static_cast<uint16_t>(rows[i].tray);
      r.Binding = static_cast<uint16_t>(rows[i].binding);
      r.Stat = 1;
      r.PrnTabIndex = static_cast<uint16_t>(rows[i].tab ? 1 : 0);
      r.PrnTabIndexNo = static_cast<uint16_t>(rows[i].tab);
    }
    job.js()->insertRowCount = static_cast<uint32_t>(rows.size());
    job.js()->namedInsertValue = mixplex;
  }
  // The sheets as "front/back" (two-sided) or "front" (one-sided); "_" a
  // blank side; a tab number as "#n", a tray other than the source as "@t".
  std::string Layout() {
    int count = 0;
    const PageTableEntry* s = PlanSheets(job.pdev, &count);
    if (!s) return "no plan";
    std::string out;
    auto side = [](int16_t v) { return v == kPlanBlank ? std::string("_") : std::to_string(v); };
    for (int i = 1; i <= count; ++i) {
      if (!out.empty()) out += " ";
      out += side(s[i].front);
      if (s[i].mode == 2 || s[i].back != 0) out.append("/").append(side(s[i].back));
      if (s[i].tab) out.append("#").append(std::to_string(s[i].tab));
      if (s[i].tray != kSource) out.append("@").append(std::to_string(s[i].tray));
    }
    return out;
  }
  void AtPage(int p) { job.js()->planPageCounter = static_cast<uint32_t>(p); }

  PdlJob job;
};

TEST_F(Plan, BuildsTheSheetsOfEachKindOfRow) {
  struct Case {
    bool twoSided;
    std::vector<RowSpec> rows;
    uint32_t mixplex;
    const char* want;
  } cases[] = {
      // Chapters only cut two-sided sheets.
      {false, {{5, u"4"}}, 1, "1 2 3 4 5"},
      {true, {{5, u"4", 258}}, 1, "1/2 3/_ 4/5@258 6/_"},
      {true, {{5, u"3"}}, 1, "1/2 3/4"},
      // Blank sheets after (type 1) and before (type 6) a page.
      {false, {{1, u"3"}}, 1, "1 2 3 _ 4"},
      {false, {{6, u"3"}}, 1, "1 2 _ 3 4"},
      {false, {{6, u"1"}}, 1, "_ 1 2"},
      {true, {{1, u"3"}}, 1, "1/2 3/_ _ 4/5"},
      {true, {{1, u"3"}}, 0, "1/2 3/_ _/_ 4/5"},
      {false, {{1, u"3"}}, 0, "1 2 3 _ 4"},
      // Ranges: two-sided in a one-sided job, one-sided in a two-sided job,
      // and two-sided pages that get a group of their own.
      {false, {{3, u"2-4"}}, 1, "1 2/3 4/_ 5"},
      {true, {{2, u"2-3"}}, 1, "1/_ 2 3 4/5"},
      {true, {{3, u"2-3", 258}}, 1, "1/_ 2/3@258 4/5"},
      {false, {{2, u"2,4", 258}}, 1, "1 2@258 3 4@258 5"},
      // Tab sheets carry the row number + 1.
      {false, {{6, u"1"}, {1, u"2", kInsertTrayJobSource, 1, 1}}, 1, "_ 1 2 _#2 3"},
      // The later row acts on what the earlier one left.
      {true, {{2, u"1-2"}, {3, u"2-3"}}, 1, "1 2/3 4/5"},
      // Lists that name no page leave the plain sheets.
      {false, {{1, u""}, {1, u"x"}}, 1, "1"},
  };
  for (const Case& c : cases) {
    PagePlanFree(job.pdev);
    job.dm().ext.Layout_Check2 = 0;
    job.dm().base.mirror.dmDuplex = 1;
    if (c.twoSided) TwoSided();
    SetRows(c.rows, c.mixplex);
    EXPECT_EQ(BuildPagePlan(job.pdev), 1u) << c.want;
    EXPECT_EQ(Layout(), c.want);
  }
}

TEST_F(Plan, MixedRowsKeepEveryPageOnceAndInOrder) {
  // Random lists of every row type over a few pages: whatever the rows ask,
  // no page is lost or doubled and the sheets stay well formed.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  for (int round = 0; round < 200; ++round) {
    PagePlanFree(job.pdev);
    job.dm().ext.Layout_Check2 = 0;
    job.dm().base.mirror.dmDuplex = 1;
    if (next(2)) TwoSided();
    std::vector<std::u16string> texts;
    std::vector<RowSpec> rows;
    for (uint32_t r = 0, n = 1 + next(5); r < n; ++r) {
      int a = 1 + static_cast<int>(next(12));
      int b = a + static_cast<int>(next(4));
      std::string t = std::to_string(a);
      if (next(2)) t.append("-").append(std::to_string(b));
      t.append(",").append(std::to_string(1 + next(14)));
      texts.emplace_back(t.begin(), t.end());
    }
    for (size_t r = 0; r < texts.size(); ++r)
      rows.push_back({1 + static_cast<int>(next(6)), texts[r].c_str(), kInsertTrayJobSource, 1, next(2) ? 1 : 0});
    SetRows(rows, next(2));
    ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
    int count = 0;
    const PageTableEntry* s = PlanSheets(job.pdev, &count);
    int want = 1;
    for (int i = 1; i <= count; ++i) {
      ASSERT_TRUE(s[i].mode == 1 || s[i].mode == 2) << Layout();
      if (s[i].mode == 1) {
        ASSERT_EQ(s[i].back, 0) << Layout();
      }
      for (int16_t side : {s[i].front, s[i].back}) {
        if (side > 0) {
          ASSERT_EQ(side, want++) << "round " << round << ": " << Layout();
        }
      }
    }
    EXPECT_GE(want, PlanLastPage(job.pdev) + 1) << Layout();
    // The page ends emit every blank side up to the first page after N.
    int last = PlanLastPage(job.pdev), blanks = 0;
    for (int i = 1; i <= count && !(s[i].front > last || s[i].back > last); ++i)
      blanks += (s[i].front == kPlanBlank) + (s[i].back == kPlanBlank);
    ULONG emitted = PageInserts(job.pdev, 0, nullptr);
    for (int pg = 1; pg <= last; ++pg) emitted += PageInserts(job.pdev, pg, nullptr) - 1;
    EXPECT_EQ(emitted, static_cast<ULONG>(blanks)) << Layout();
  }
}

TEST_F(Plan, RefusesWithoutInsertListsOrWithTooManyPages) {
  SetRows({{1, u"3"}});
  job.dm().ext.InterSheet_Check = 0;
  EXPECT_EQ(BuildPagePlan(job.pdev), 0u);
  EXPECT_EQ(Layout(), "no plan");
  job.dm().ext.InterSheet_Check = 1;
  SetRows({{1, u"9999"}});
  EXPECT_EQ(BuildPagePlan(job.pdev), 1u) << "N = 10,000 is the limit";
  EXPECT_EQ(PlanLastPage(job.pdev), 10000);
  // A row count outside 1..128 counts as no rows: the plan is one sheet.
  SetRows({{1, u"3"}});
  job.js()->insertRowCount = 129;
  EXPECT_EQ(BuildPagePlan(job.pdev), 1u);
  EXPECT_EQ(Layout(), "1");
}

TEST_F(Plan, AFullTableTakesNoMoreSheets) {
  // Two rows of 9,998 blank sheets each cannot all fit in 20,000 entries.
  SetRows({{1, u"1-9998"}, {6, u"1-9998"}});
  ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
  int count = 0;
  PlanSheets(job.pdev, &count);
  EXPECT_EQ(count, kPlanTableEntries - 1);
}

TEST_F(Plan, InsertedSidesAroundEachPage) {
  TwoSided();
  SetRows({{1, u"3"}, {6, u"1"}}, 0);
  ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
  ASSERT_EQ(Layout(), "_/_ 1/2 3/_ _/_ 4/5");
  struct Case {
    int page;
    ULONG entries;
    int blanksBefore;
  } cases[] = {{0, 2, 0}, {1, 1, 2}, {2, 1, 2}, {3, 4, 2}, {4, 1, 5}, {5, 1, 5}, {6, 0, 5}};
  for (const Case& c : cases) {
    EXPECT_EQ(PageInserts(job.pdev, c.page, nullptr), c.entries) << c.page;
    EXPECT_EQ(BlankSidesBefore(job.pdev, c.page), c.blanksBefore) << c.page;
  }
  InsertSheetSpec specs[4];
  ASSERT_EQ(PageInserts(job.pdev, 3, specs), 4u);
  for (const InsertSheetSpec& s : specs) {
    EXPECT_EQ(s.duplexMode, 2);
    EXPECT_EQ(s.tray, kSource);
    EXPECT_EQ(s.paper, job.dm().base.lpOutputPaper);
  }
  // The sheet before page 1 is not repeated after it.
  EXPECT_EQ(PageInserts(job.pdev, 0, specs), 2u);
}

TEST_F(Plan, PageQuestionsOfThePageSetUp) {
  SetRows({{2, u"2", 258}, {1, u"3", 259, 1, 1}});
  job.dm().ext.Layout_Check2 = 0;
  TabSettingRec rec{};
  rec.TabPaperSize = 1033;
  std::memcpy(job.js()->namedInsertHeader, &rec, sizeof rec);
  ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
  ASSERT_EQ(Layout(), "1 2@258 3 _#2@259 4");
  struct Case {
    int page, tray;
    bool tabPaper;
  } cases[] = {{1, kSource, false}, {2, 258, false}, {3, kSource, false}, {4, kSource, false}, {9, kSource, false}};
  for (const Case& c : cases) {
    AtPage(c.page);
    EXPECT_EQ(PlanTrayForPage(job.pdev), c.tray) << c.page;
    int paper = 0;
    EXPECT_EQ(PlanPaperForPage(job.pdev, &paper) != 0, c.tabPaper) << c.page;
  }
  // The tab sheet after page 3 is its own sheet with the tab paper.
  InsertSheetSpec specs[2];
  ASSERT_EQ(PageInserts(job.pdev, 3, specs), 2u);
  EXPECT_EQ(specs[0].tabNumber, 0);
  EXPECT_EQ(specs[1].tabNumber, 2);
  EXPECT_EQ(specs[1].paper, 1033);
  EXPECT_EQ(specs[1].tray, 259);
  EXPECT_EQ(specs[1].tabIndexNo, 1);
  EXPECT_EQ(TabOrdinal(job.pdev, 2), 0);
  EXPECT_EQ(TabOrdinal(job.pdev, 7), 0);
}

TEST_F(Plan, TabOrdinalCountsTheTabbedSheetsBefore) {
  SetRows({{1, u"1", kInsertTrayJobSource, 1, 1}, {1, u"2", kInsertTrayJobSource, 1, 2},
           {1, u"3", kInsertTrayJobSource, 1, 3}});
  ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
  ASSERT_EQ(Layout(), "1 _#1 2 _#2 3 _#3 4");
  EXPECT_EQ(TabOrdinal(job.pdev, 1), 0);
  EXPECT_EQ(TabOrdinal(job.pdev, 3), 2);
}

TEST_F(Plan, SidesWithAndWithoutAPlan) {
  TwoSided();
  struct Case {
    int page, side;
  };
  struct PlanCase {
    RowSpec row;
    const char* layout;
    std::vector<Case> sides;
  } plans[] = {
      // N = 3 lies on a back: the pages after it start on a front.
      {{5, u"2"}, "1/_ 2/3 4/_", {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 1}, {6, 0}}},
      // N = 3 lies on a front with page 4 behind it: page 5 starts a sheet.
      {{0, u"2"}, "1/2 3/4", {{3, 0}, {4, 1}, {5, 0}, {6, 1}}},
  };
  for (const PlanCase& pc : plans) {
    SetRows({pc.row});
    ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
    ASSERT_EQ(Layout(), pc.layout);
    for (const Case& c : pc.sides) {
      AtPage(c.page);
      int binding = -1;
      EXPECT_EQ(PageSide(job.pdev, &binding), c.side) << pc.layout << " page " << c.page;
      EXPECT_EQ(binding, 2) << c.page;
    }
  }
  PagePlanFree(job.pdev);
  // Without a plan the eject counter decides; chapters that would have
  // started on a back shift the count.
  job.dm().ext.POD_Check = 1;
  job.dm().ext.Chapter_Check = 1;
  int16_t chapters[] = {2, 5};
  PageBlockSet(reinterpret_cast<PageListBlock*>(job.dm().ext.pagenumStr), 2, PAGELIST_CHAPTERS, chapters);
  Case ejects[] = {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 0}, {6, 1}};
  for (const Case& c : ejects) {
    job.js()->physicalPage = static_cast<uint32_t>(c.page);
    EXPECT_EQ(PageSide(job.pdev, nullptr), c.side) << c.page;
  }
  job.dm().ext.Layout_Check2 = 0;
  job.dm().ext.Chapter_Check = 0;
  job.js()->physicalPage = 2;
  EXPECT_EQ(PageSide(job.pdev, nullptr), 0) << "a one-sided job has fronts only";
}

// The sheets a job counts as it writes its sides: pages and the blank sides
// the plan inserts, one- and two-sided, fill the plan's sheets exactly.
TEST_F(Plan, EverySheetOfThePlanIsCountedOnce) {
  struct Case {
    bool twoSided;
    RowSpec row;
    uint32_t mixplex;
    const char* layout;
    int pages;
    uint32_t sheets;
  } cases[] = {
      {true, {1, u"3"}, 0, "1/2 3/_ _/_ 4/5", 5, 4},
      {true, {6, u"1"}, 0, "_/_ 1/2", 4, 3},
      {true, {2, u"2-3"}, 1, "1/_ 2 3 4/5", 5, 4},
      {false, {1, u"3"}, 1, "1 2 3 _ 4", 4, 5},
      {false, {3, u"2-4"}, 1, "1 2/3 4/_ 5", 5, 4},
      // A job that ends before the plan does uses only the sheets it reached.
      {true, {1, u"3"}, 0, "1/2 3/_ _/_ 4/5", 2, 1},
  };
  for (const Case& c : cases) {
    PagePlanFree(job.pdev);
    job.dm().ext.Layout_Check2 = 0;
    job.dm().base.mirror.dmDuplex = 1;
    if (c.twoSided) TwoSided();
    SetRows({c.row}, c.mixplex);
    ASSERT_EQ(BuildPagePlan(job.pdev), 1u);
    ASSERT_EQ(Layout(), c.layout);
    job.js()->physicalPage = 1;
    job.js()->planPageCounter = 1;
    job.js()->sheetsUsed = 0;
    Native(job.pdev).sheetBackOpen = false;
    LeadingInserts(job.pdev);
    for (int p = 1; p <= c.pages; ++p) {
      PageSetupStart(job.pdev);
      job.js()->pageUntouched = 0;
      PageEndWithInserts(job.pdev);
    }
    FinishSheetCount(job.pdev);
    job.Take();
    EXPECT_EQ(static_cast<uint32_t>(job.js()->sheetsUsed), c.sheets) << c.layout << ", " << c.pages << " pages";
  }
}

TEST_F(Plan, ImageShiftOfTheBindingMargin) {
  DriverDevmode& dm = job.dm();
  dm.ext.InterSheet_Check = 0;
  TwoSided();
  dm.base.mirror.dmOrientation = 1;
  dm.ext.outputPrintableArea[0] = 254;
  dm.ext.outputPrintableArea[1] = 254;
  POINTL base = ImageShiftOffset(job.pdev);
  EXPECT_EQ(base.x, 254);
  EXPECT_EQ(base.y, 254);
  dm.ext.BindMargin_Check = 1;
  dm.ext.fMargin = 10;
  dm.ext.bMargin = 5;
  dm.ext.lpMarginMode = 1;
  struct Case {
    int direction, ejects;
    LONG x, y;
  } cases[] = {
      {1, 1, 254 + 1000, 254}, {2, 1, 254 - 1000, 254}, {3, 1, 254, 254 + 1000}, {4, 1, 254, 254 - 1000},
      // Back sides of a portrait long-edge job: left and right exchanged.
      {1, 2, 254 - 500, 254}, {2, 2, 254 + 500, 254}, {3, 2, 254, 254 + 500},
      {0, 1, 254, 254}, {5, 1, 254, 254},
  };
  for (const Case& c : cases) {
    dm.ext.lpBindMargin = static_cast<uint8_t>(c.direction);
    job.js()->physicalPage = static_cast<uint32_t>(c.ejects);
    POINTL at = ImageShiftOffset(job.pdev);
    EXPECT_EQ(at.x, c.x) << c.direction << " " << c.ejects;
    EXPECT_EQ(at.y, c.y) << c.direction << " " << c.ejects;
  }
  // Reduce mode centres the reduced page and takes the reduction off the margin.
  dm.ext.lpMarginMode = 2;
  dm.base.Zoom = 50;
  for (int i = 0; i < 4; ++i) dm.base.printableArea[i] = 0;
  dm.base.printableArea[2] = 20000;
  dm.base.printableArea[3] = 28000;
  dm.ext.outputPrintableArea[0] = 0;
  dm.ext.outputPrintableArea[1] = 0;
  dm.ext.outputPrintableArea[2] = 20000;
  dm.ext.outputPrintableArea[3] = 28000;
  job.js()->physicalPage = 1;
  dm.ext.lpBindMargin = 1;  // portrait, sides: the heights centre
  POINTL at = ImageShiftOffset(job.pdev);
  EXPECT_EQ(at.x, 1000);
  EXPECT_EQ(at.y, (28000 - 14000) / 2);
  dm.ext.lpBindMargin = 2;  // and the widths' reduction comes off the margin
  at = ImageShiftOffset(job.pdev);
  EXPECT_EQ(at.x, -(1000 - (20000 - 10000)));
  EXPECT_EQ(at.y, 7000);
}

// ---- Tab sheets and the capture they replay -------------------------------------------

std::vector<ULONG> g_pieces;
BOOL CountPieces(PDEV*, const void*, ULONG length) {
  g_pieces.push_back(length);
  return TRUE;
}

void Capture(PDEV* pdev, const std::string& bytes) { TabCaptureWrite(pdev, bytes.data(), static_cast<ULONG>(bytes.size())); }

TEST_F(Plan, TabSheetGetsItsCapturedTextAtTheTabPosition) {
  PDEV* p = job.pdev;
  job.dm().base.mirror.dmYResolution = 600;
  ASSERT_EQ(TabCaptureSetup(p, 2), 1u);
  ASSERT_EQ(TabCaptureSetRowNumber(p, 4), 1u);
  Capture(p, "PORTRAIT;\n");
  ASSERT_EQ(TabCaptureStore(p, 1), 1u);
  Capture(p, "OTHER;\n");
  ASSERT_EQ(TabCaptureStore(p, 2), 1u);
  job.Take();

  InsertSheetSpec spec{};
  spec.paper = 1033;
  spec.orientation = 1;
  spec.tabNumber = 4;
  TabSettingRec rec{};
  rec.TabPaperSize = 1033;
  rec.TabIndexNum = 5;
  rec.TabTopMargin = 1;
  rec.TabBottomMargin = 1;
  std::memcpy(spec.tabSettings, &rec, sizeof rec);
  spec.tabIndexNo = 2;
  spec.tabTextAlign = 1;
  spec.tabTextOrient = 2;
  spec.tabFontSize = 10;
  ASSERT_TRUE(PrintInsertSheet(p, spec));
  std::string out = job.Take();
  // Tab height (2970 - 20 + 2) / 5 = 590; the second tab starts at 10 + 590;
  // across: 60 + 10 x 254 / 144 beyond the sheet's 2100; less 1000 pixels.
  const char* lines[] = {"org %0.00 %0.00;\n", "rct 4960 0 5245 7015;\n", "org %175.37 %17.67;\n", "brc 0 ",
                         "PORTRAIT;\n", "brc 0 "};
  size_t at = 0;
  for (const char* line : lines) {
    size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << out;
    at = found + 1;
  }
  EXPECT_EQ(out.find("OTHER"), std::string::npos);

  spec.orientation = 2;
  ASSERT_TRUE(PrintInsertSheet(p, spec));
  out = job.Take();
  EXPECT_NE(out.find("rct 0 4960 7015 5245;\n"), std::string::npos) << out;
  EXPECT_NE(out.find("org %194.67 %175.37;\n"), std::string::npos) << out;
  EXPECT_NE(out.find("OTHER;\n"), std::string::npos);

  // A tab number never captured prints nothing.
  spec.tabNumber = 3;
  EXPECT_FALSE(PrintInsertSheet(p, spec));
  EXPECT_EQ(job.Take(), "");
  EXPECT_TRUE(TabCaptureReplay(p, 1, 3));
  EXPECT_EQ(job.Take(), "");
}

TEST_F(Plan, CaptureLimitsAndReplayPieces) {
  PDEV* p = job.pdev;
  ASSERT_EQ(TabCaptureSetup(p, 1), 1u);
  ASSERT_EQ(TabCaptureSetRowNumber(p, 1), 1u);
  // 307,200 bytes fit; one more byte is dropped.
  std::string block(307199, 'a');
  Capture(p, block);
  Capture(p, "b");
  Capture(p, "c");
  EXPECT_EQ(static_cast<uint32_t>(job.js()->captureBytes), 307200u);
  ASSERT_EQ(TabCaptureStore(p, 1), 1u);
  EXPECT_EQ(static_cast<uint32_t>(job.js()->captureBytes), 0u);
  // A pass of 65,536 bytes goes out as 65,535 and 1.
  Capture(p, std::string(65536, 'x'));
  ASSERT_EQ(TabCaptureStore(p, 2), 1u);
  Native(p).streamOut = CountPieces;
  g_pieces.clear();
  EXPECT_TRUE(TabCaptureReplay(p, 2, 1));
  EXPECT_EQ(g_pieces, (std::vector<ULONG>{65535, 1}));
  g_pieces.clear();
  EXPECT_TRUE(TabCaptureReplay(p, 1, 1));
  ULONG total = 0;
  for (ULONG n : g_pieces) total += n;
  EXPECT_EQ(total, 307200u);
}

}  // namespace
