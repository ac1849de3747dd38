// Page set-up commands, their conversions per language type, the paper and
// tray tables, and the page end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "pdl/zqcmn/pagesetup.h"
#include "settings/paper.h"
#include "support/machine.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

// Drives the page set-up code from its smallest pieces up to whole pages and compares the command
// text it writes. A PdlJob supplies a device block, and its Take() returns the text written since
// the previous Take(), so expectations depend on when it is called. The first tests call the
// command writers directly; the next call the conversions that turn settings into codes for the
// language type in lpPDLType, and the name tables behind them. The fixture tests then run page
// start and page end together, where the job state carried from one page to the next decides which
// commands are repeated.
constexpr int kA4 = 9, kA4_F = 4105, kA4_W = 8201, kA4_WF = 12297, kLDR = 3, kUser1 = 513;

// Coordinates are in hundredths and print with two decimals. A value between -1 and 0 must keep
// its sign although its whole part is zero: -5 gives %-0.05.
TEST(PageSetupCommands, FixedPointValues) {
  PdlJob job;
  struct Case {
    LONG x, y;
    const char* want;
  } cases[] = {
      {1234, 5, "org %12.34 %0.05;\n"},
      {-205, -5, "org %-2.05 %-0.05;\n"},
      {0, 10, "org %0.00 %0.10;\n"},
      {-100, 99, "org %-1.00 %0.99;\n"},
  };
  for (const Case& c : cases) {
    PdlOrigin(job.pdev, c.x, c.y);
    EXPECT_EQ(job.Take(), c.want);
  }
}

// Each row calls its writer while the array is initialised, and braced initialisers run left to
// right, so the order of the rows is the order of the text. Unknown ids fall back instead of
// failing: paper 7777 writes A4 and tray 99 writes A. Margins appear only on the USERDEF line,
// where 420 prints as %4.20. Duplex -1 succeeds but writes nothing.
TEST(PageSetupCommands, WritersAndTheirTables) {
  PdlJob job;
  PDEV* p = job.pdev;
  const LONG m[4] = {420, 420, 420, 420};
  struct Case {
    BOOL written;
    const char* want;
  } cases[] = {
      {PdlPaperSize(p, kA4, 1, 21000, 29700, m), "pps A4 P;\n"},
      {PdlPaperSize(p, 2057, 2, 21000, 29700, m), "pps A4R L;\n"},
      {PdlPaperSize(p, 7777, 1, 0, 0, m), "pps A4 P;\n"},
      {PdlPaperSize(p, kUser1, 2, 12345, 20000, m), "pps USERDEF %123.45 %200.00 %4.20 %4.20 %4.20 %4.20 L;\n"},
      {PdlPaperTray(p, 258), "ppt TRAY3;\n"},
      {PdlPaperTray(p, 99), "ppt A;\n"},
      {PdlDuplex(p, 0), "ppd N;\n"},
      {PdlDuplex(p, 1), "ppd S;\n"},
      {PdlDuplex(p, 2), "ppd L;\n"},
      {PdlDuplex(p, -1), ""},
      {PdlHalftone(p, 1, 0, 1), "htn E 2;\n"},
      {PdlHalftone(p, 1, 4, 2), "htn E 4;\n"},
      {PdlHalftone(p, 1, 2, 0), "htn E 1;\n"},
      {PdlHalftone(p, 0, 2, 1), "htn D 17;\n"},
      {PdlHalftone(p, 2, 4, 1), "htn D 129;\n"},
      {PdlHalftone(p, 0, 1, 1), "htn D 33;\n"},
      {PdlBaseColours(p), "brc 0 #00;\nbrc 1 #FFFFFF;\nbrc 10 #00;\n"},
      {PdlPageEject(p), "prn;\n"},
  };
  // The writers ran in order while the table was built; split the stream again.
  std::string all = job.Take();
  size_t at = 0;
  for (const Case& c : cases) {
    EXPECT_TRUE(c.written);
    EXPECT_EQ(all.compare(at, std::strlen(c.want), c.want), 0) << c.want << " at " << all.substr(at, 40);
    at += std::strlen(c.want);
  }
  // Ending exactly at the end of the stream shows that no writer added text beyond its row, which
  // the prefix comparisons alone would miss.
  EXPECT_EQ(at, all.size());

  EXPECT_FALSE(PdlPageSetup(p, nullptr));
  EXPECT_FALSE(PdlPageSetup(nullptr, nullptr));
  EXPECT_EQ(job.Take(), "");
}

TEST(PageSetupCommands, InitNamesResolutionAndCopies) {
  PdlJob job;
  job.dm().base.mirror.dmYResolution = 600;
  job.dm().base.mirror.dmCopies = 3;
  PdlInit(job.pdev);
  EXPECT_EQ(job.Take(), "ini 600 3 S;\n");
}

TEST(PageSetupConversions, ByLanguageType) {
  PdlJob job;
  PDEV* p = job.pdev;
  // The conversions look at the language type on each call, so changing it here switches the
  // expected codes without a new job.
  auto type = [&](int t) { job.dm().base.lpPDLType = static_cast<uint8_t>(t); };

  type(0);
  EXPECT_EQ(PaperCodeForPdl(p, kA4_F), kA4_F);
  EXPECT_EQ(OrientationForPdl(p, 2), 2);
  EXPECT_EQ(TrayCodeForPdl(p, 258), 258);
  type(1);
  EXPECT_EQ(PaperCodeForPdl(p, kA4), 26);
  // The PCL code is the base size's code plus an amount for the variant held in bits 12 and 13 of
  // the id. 4105 is 9 + 4096, so A4's 26 becomes 176; 8201 is 9 + 8192 and gives 126; 12297 has
  // both bits and gives 226.
  EXPECT_EQ(PaperCodeForPdl(p, kA4_F), 26 + 150);
  EXPECT_EQ(PaperCodeForPdl(p, kA4_W), 26 + 100);
  EXPECT_EQ(PaperCodeForPdl(p, kA4_WF), 26 + 200);
  // An unknown paper gives -1, while an unknown tray, such as 99 below, passes through unchanged.
  EXPECT_EQ(PaperCodeForPdl(p, 7777), -1);
  EXPECT_EQ(OrientationForPdl(p, 1), 0);
  EXPECT_EQ(OrientationForPdl(p, 2), 1);
  EXPECT_EQ(TrayCodeForPdl(p, 258), 253);
  EXPECT_EQ(TrayCodeForPdl(p, 99), 99);
  type(3);
  EXPECT_EQ(PaperCodeForPdl(p, kA4_W), 34);
  EXPECT_EQ(TrayCodeForPdl(p, 4), 2);
  type(4);
  EXPECT_EQ(PaperCodeForPdl(p, kA4), -1);
  EXPECT_EQ(DuplexCodeForPdl(p, 2, 2), -1);
  EXPECT_EQ(PaperCodeForPdl(nullptr, kA4), -1);
  EXPECT_EQ(TrayCodeForPdl(nullptr, 1), -1);

  // The same binding can give opposite answers: with mode 2, binding 2 yields 1 for type 2 in
  // orientation 1 but 0 for type 3 in orientation 2. Orientation therefore has to be set for each
  // row before the call.
  struct Duplex {
    int type, orientation, mode, binding, want;
  } duplex[] = {
      {0, 1, 1, 0, 0}, {0, 1, 2, 2, 2}, {1, 1, 2, 3, 1}, {2, 1, 1, 2, -1}, {2, 1, 2, 2, 1},
      {2, 1, 2, 3, 0}, {3, 2, 2, 3, 1}, {3, 2, 2, 2, 0},
  };
  for (const Duplex& d : duplex) {
    type(d.type);
    job.dm().base.mirror.dmOrientation = static_cast<int16_t>(d.orientation);
    EXPECT_EQ(DuplexCodeForPdl(p, d.mode, d.binding), d.want) << d.type << " " << d.mode << " " << d.binding;
  }
}

TEST(PageSetupConversions, OriginPerType) {
  PdlJob job;
  PDEV* p = job.pdev;
  DriverDevmode& dm = job.dm();
  dm.ext.outputPrintableArea[0] = 500;
  dm.ext.outputPrintableArea[1] = 600;
  const POINTL at{1000, 2000};

  dm.base.lpPDLType = 0;
  EXPECT_EQ(OriginForPdl(p, &at).x, 1000);
  dm.base.lpPDLType = 2;
  // This type shifts the origin by 254 hundredths, so 1000 becomes 746. A null point counts as (0,
  // 0), which is why the next check expects -254.
  EXPECT_EQ(OriginForPdl(p, &at).x, 746);
  EXPECT_EQ(OriginForPdl(p, nullptr).y, -254);
  dm.base.lpPDLType = 5;
  EXPECT_EQ(OriginForPdl(p, &at).x, 0);

  // PCL: relative to the printable corner, turned for landscape, mirrored on
  // even sheet sides of a two-sided job.
  dm.base.lpPDLType = 1;
  dm.base.mirror.dmOrientation = 1;
  POINTL o = OriginForPdl(p, &at);
  EXPECT_EQ(o.x, 500 + 746);
  EXPECT_EQ(o.y, 600 + 1400);
  dm.base.mirror.dmOrientation = 2;
  o = OriginForPdl(p, &at);
  // Landscape swaps the axes: the 1400 that was added to y now goes to x, and the 746 from x is
  // subtracted from y.
  EXPECT_EQ(o.x, 500 + 1400);
  EXPECT_EQ(o.y, 600 - 746);
  dm.ext.Layout_Check2 = 1;
  dm.ext.Duplex_Check = 1;
  dm.base.mirror.dmDuplex = 2;
  job.js()->physicalPage = 2;
  o = OriginForPdl(p, &at);
  // On side 2, dmDuplex 2 flips the sign of the x part only, from 500 + 1400 to 500 - 1400. With
  // dmDuplex 3 below, x returns to its landscape value and the y part flips instead.
  EXPECT_EQ(o.x, 500 - 1400);
  EXPECT_EQ(o.y, 600 - 746);
  dm.base.mirror.dmDuplex = 3;
  o = OriginForPdl(p, &at);
  EXPECT_EQ(o.x, 500 + 1400);
  EXPECT_EQ(o.y, 600 + 746);
}

TEST(PageSetupTables, PaperAndTrayNames) {
  // 6153 is 9 + 2048 + 4096, that is A4 with the R and _F forms. The short name shows both, while
  // the PJL name drops them.
  EXPECT_EQ(std::u16string(PaperNameById(6153)), u"A4R_F");
  EXPECT_EQ(std::u16string(PjlPaperNameById(6153)), u"A4");
  EXPECT_EQ(std::u16string(PjlPaperNameById(3)), u"TABLOID");
  EXPECT_EQ(std::u16string(PaperNameById(512)), u"");
  EXPECT_EQ(std::u16string(PaperNameById(1)), u"LT");
  EXPECT_EQ(std::u16string(PjlPaperNameById(4242)), u"A4");
  EXPECT_EQ(std::u16string(TrayNameById(261)), u"TRAY6");
  EXPECT_EQ(std::u16string(TrayNameById(0)), u"A");
  EXPECT_EQ(std::u16string(PjlTrayNameById(0)), u"AUTO");
  EXPECT_EQ(std::u16string(PjlTrayNameById(4)), u"MANUAL");
}

// Every size variant carries its base size's PCL code and PJL name, and its
// short code is the base's with the variant's ending.
TEST(PageSetupTables, SizeVariantsFollowTheirBaseSize) {
  static const char16_t* const kEnding[4] = {u"", u"_F", u"_W", u"_WF"};
  int variants = 0;
  for (const PaperEntry& row : kPaperTableStatic) {
    // For 8201 the shift and mask give 2, which selects the ending _W, and clearing 0x3000 leaves
    // 9, the id of the base row.
    int cls = (row.code >> 12) & 3;
    if (cls == 0 || row.code == 5129 || row.code == 5121) continue;  // tab papers share the codes
    const PaperEntry* base = PaperFind(static_cast<int16_t>(row.code & ~0x3000));
    ASSERT_NE(base, nullptr) << row.code;
    EXPECT_EQ(row.family, cls) << row.code;
    EXPECT_EQ(row.number1, base->number1) << row.code;
    EXPECT_EQ(std::u16string(row.baseName), std::u16string(base->baseName)) << row.code;
    EXPECT_EQ(std::u16string(row.shortCode), std::u16string(base->shortCode) + kEnding[cls]) << row.code;
    ++variants;
  }
  // The count keeps the loop from passing when rows are missing or skipped. It has to change when
  // a size gains or loses variants.
  EXPECT_EQ(variants, 3 * 21);
}

class PageSetupPages : public ::testing::Test {
 protected:
  // One page's set-up and eject, as the page start and end write them.
  std::string Page() {
    PageSetupStart(job.pdev);
    // Marks the page as drawn on, as a fill would. This has to happen before the page end, which
    // can withhold the eject of an untouched page.
    job.js()->pageUntouched = 0;
    PageEndWithInserts(job.pdev);
    return job.Take();
  }
  PdlJob job;
};

TEST_F(PageSetupPages, NativeTypeWritesTheWholeSetUpOnEveryPage) {
  std::string first = Page();
  EXPECT_EQ(first,
            "org %2.54 %2.54;\n"
            "pps A4 P;\n"
            "ppt AUTO;\n"
            "ppd N;\n"
            "htn D 33;\n"
            "brc 0 #00;\nbrc 1 #FFFFFF;\nbrc 10 #00;\n"
            "prn;\n");
  EXPECT_EQ(Page(), first);
  // Both counters start at 1 and move on at page end, so after two pages they stand at 3.
  EXPECT_EQ(static_cast<uint32_t>(job.js()->physicalPage), 3u);
  EXPECT_EQ(static_cast<uint32_t>(job.js()->planPageCounter), 3u);
  EXPECT_EQ(job.js()->pageSetupDone, 0u);
}

TEST_F(PageSetupPages, PclTypeRepeatsOnlyWhatChanged) {
  DriverDevmode& dm = job.dm();
  dm.base.lpPDLType = 1;
  dm.base.lpOutputPaper = kLDR;  // PCL code 6, which is the id of HL
  dm.ext.defaultSourceCopy = 4;  // MANUAL: PCL code 2, the id of TRAY2
  std::string first = Page();
  // The names come from two lookups: the setting is converted to a PCL code, and the writer then
  // looks that code up as an id. Paper 3 becomes 6 and prints as HL.
  EXPECT_NE(first.find("pps HL P;\nppt TRAY2;\nppd N;\n"), std::string::npos) << first;
  EXPECT_EQ(first.find("htn"), std::string::npos);

  std::string second = Page();
  EXPECT_EQ(second.rfind("org ", 0), 0u) << second;
  for (const char* cmd : {"pps", "ppt", "ppd"}) EXPECT_EQ(second.find(cmd), std::string::npos) << cmd;

  dm.base.mirror.dmOrientation = 2;  // the same paper value: still no "pps"
  EXPECT_EQ(Page().find("pps"), std::string::npos);

  dm.base.lpOutputPaper = kA4;  // PCL code 26: no such id, so "A4"
  std::string changed = Page();
  EXPECT_NE(changed.find("pps A4 P;\n"), std::string::npos) << changed;
  EXPECT_EQ(changed.find("ppt"), std::string::npos);
  PageSetupParams last = GetLastPageSetup(job.pdev);
  // The remembered values are the converted codes, not the ids from the settings: 26 for A4 and 2
  // for the manual tray.
  EXPECT_EQ(last.paper, 26);
  EXPECT_EQ(last.tray, 2);
  EXPECT_EQ(last.flags, PS_PRINTED_PAGE);
  EXPECT_EQ(last.originX, 0) << "the origin of the last set-up is never updated";
}

TEST_F(PageSetupPages, UserPaperSizeWritesItsSixValues) {
  job.dm().base.lpOutputPaper = kUser1;
  std::string page = Page();
  EXPECT_NE(page.find("pps USERDEF %"), std::string::npos) << page;
  size_t pps = page.find("pps ");
  std::string line = page.substr(pps, page.find('\n', pps) - pps);
  // The six values are width, height and four margins.
  EXPECT_EQ(std::count(line.begin(), line.end(), '%'), 6) << line;
}

TEST_F(PageSetupPages, InterleaveAndCoverTraysFromTheManualTray) {
  DevmodeExtPart& e = job.dm().ext;
  e.lpOIPaperTray = 258;
  e.defaultSourceCopy = 4;
  e.lpMediaType = 127;
  // Source 4 with media 127 takes the interleave tray, 258; any other result here would be the
  // page's own source.
  EXPECT_EQ(PageTrayParam(job.pdev), 258);
  e.lpMediaType = 1;
  EXPECT_EQ(PageTrayParam(job.pdev), 4);
  e.defaultSourceCopy = 1;
  e.lpCoverMediaType = 127;
  e.lpBackCover = 3;
  e.lpBackCoverTray = 4;
  // The page's source is now 1, yet the cover settings with back cover tray 4 still lead to tray
  // 258. Changing lpBackCover to 1 brings back the page's own source.
  EXPECT_EQ(PageTrayParam(job.pdev), 258);
  e.lpBackCover = 1;
  EXPECT_EQ(PageTrayParam(job.pdev), 1);
}

TEST_F(PageSetupPages, BlankRemovalWithholdsTheEjectOfAnUnmarkedNativePage) {
  job.dm().ext.PaperLess_Check = 1;
  PageSetupStart(job.pdev);
  PageEndWithInserts(job.pdev);  // nothing drew on the page
  std::string blank = job.Take();
  EXPECT_NE(blank.find("pps A4 P;\n"), std::string::npos);
  EXPECT_EQ(blank.find("prn"), std::string::npos);
  // Without an eject the physical page stays at 1, while the plan counter still counts the page
  // that ended.
  EXPECT_EQ(static_cast<uint32_t>(job.js()->physicalPage), 1u);
  EXPECT_EQ(static_cast<uint32_t>(job.js()->planPageCounter), 2u);
  std::string marked = Page();
  EXPECT_EQ(marked.substr(marked.size() - 5), "prn;\n");
}

TEST_F(PageSetupPages, DroppedStagedPageLeavesNoTrace) {
  JobState* js = job.js();
  job.dm().base.lpPDLType = 1;
  Page();
  PageSetupParams printed = GetLastPageSetup(job.pdev);
  ASSERT_EQ(static_cast<uint32_t>(js->physicalPage), 2u);

  // A staged page that stays blank: its set-up and eject are taken back.
  js->blankRemoval = 1;
  // The copy must be taken before the next set-up changes pageState, because it is what a dropped
  // page goes back to.
  std::memcpy(js->stagedPageState, js->pageState, sizeof js->pageState);
  js->stagedPhysicalPage = static_cast<uint32_t>(js->physicalPage);
  js->pageBlank = 1;
  js->pageSetupFlag = 1;
  // A different paper makes the set-up alter the remembered state, so the comparison below can
  // only hold if that state was put back.
  job.dm().base.lpOutputPaper = 8;  // A3R: another PCL code
  PageSetupStart(job.pdev);
  PageEndWithInserts(job.pdev);
  EXPECT_EQ(std::memcmp(js->pageState, &printed, sizeof printed), 0);
  EXPECT_EQ(static_cast<uint32_t>(js->physicalPage), 2u);
  EXPECT_EQ(js->pageSetupFlag, 0u);
  EXPECT_EQ(js->pageBlank, 0);
}

TEST(PageSetupState, ResetMarksTheCachesUnknownAndKeepsTheRest) {
  PdlJob job;
  JobState* js = job.js();
  // The fill pattern tells fields that were reset from fields left alone. The offsets below count
  // from the start of the job state.
  std::memset(&js->drawCache, 0x5A, sizeof js->drawCache);
  js->clipSaved = 1;
  ResetStateCache(job.pdev);
  const uint8_t* b = PdevBytes(job.pdev) + kJobStateOffset;
  EXPECT_EQ(ImgGetI32(b, 27244), -2);
  EXPECT_EQ(ImgGetI32(b, 27252), -2);
  // 17 * 4 is 68, so this reads offset 27416. The very next word, 27420, must keep the fill, which
  // pins down where the reset stops.
  EXPECT_EQ(ImgGetI32(b, 27348 + 17 * 4), -1);
  EXPECT_EQ(ImgGetI32(b, 27932), -1);
  EXPECT_EQ(ImgGetI32(b, 27992), 0);
  EXPECT_EQ(ImgGetI32(b, 28008), -1);
  EXPECT_EQ(ImgGetU32(b, 27264), 0u);
  EXPECT_EQ(ImgGetU32(b, 27268), 0xFFFFFFFFu);
  EXPECT_EQ(js->clipSaved, 0u);
  EXPECT_EQ(ImgGetU32(b, 27420), 0x5A5A5A5Au) << "the clip rectangles are not a cache";
  EXPECT_EQ(ImgGetU32(b, 27984), 0x5A5A5A5Au) << "the drawing kind is kept";
}

}  // namespace
