// N-up placement: which cell a logical page takes, the grid and scale of a
// sheet, the carry-over across a device-context reset and the frame lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/basedrv.h"
#include "base/nup.h"
#include "pdl/pdl_job.h"
#include "settings/option_tables.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

struct CellCase {
  SHORT page;
  uint8_t code, order, orientation;
  USHORT cell;
};

TEST(Nup, CellOfALogicalPage) {
  const CellCase cases[] = {
      // Two-up: order 1 left to right, any other order starts on the right.
      {1, 3, 1, 2, 0}, {2, 3, 1, 2, 1}, {3, 3, 1, 2, 0},
      {1, 3, 2, 2, 1}, {2, 3, 2, 2, 0}, {1, 8, 1, 1, 0}, {1, 9, 2, 1, 1},
      // Four-up order 5 fills the first column first; order 3 is row-major.
      {1, 4, 5, 1, 0}, {2, 4, 5, 1, 2}, {3, 4, 5, 1, 1}, {4, 4, 5, 1, 3},
      {2, 4, 3, 1, 1}, {6, 10, 4, 1, 0}, {2, 11, 3, 1, 1}, {4, 13, 4, 1, 2},
      // Six-up: the table depends on the sheet's orientation.
      {1, 5, 4, 2, 2}, {1, 5, 4, 1, 1}, {2, 5, 5, 2, 3}, {2, 5, 5, 1, 2},
      {9, 6, 6, 1, 6}, {16, 7, 4, 1, 12}, {17, 7, 6, 1, 3},
      // One page per sheet and orders without a cell table (the device block
      // reads those as the layout's default order).
      {5, 1, 4, 1, 0}, {5, 2, 4, 1, 0}, {2, 4, 7, 1, 0}, {2, 4, 1, 1, 0},
      // Page numbers past the 16-bit range do not leave the table.
      {-3, 7, 3, 1, 12}, {0, 3, 1, 1, 1},
  };
  for (const CellCase& c : cases)
    EXPECT_EQ(NupCellPosition(c.page, c.code, c.order, c.orientation), c.cell)
        << "page " << c.page << " code " << int(c.code) << " order " << int(c.order);
}

// A device block with chosen geometry in pixels: the logical paper, its
// printable area and the sheet's printable area.
class NupSheet : public ::testing::Test {
 protected:
  void Geometry(LONG paperW, LONG paperL, LONG sheetW, LONG sheetH, LONG margin = 0) {
    DevmodeBasePart& dm = job.dm().base;
    dm.paperSizeDots[0] = paperW;
    dm.paperSizeDots[1] = paperL;
    const LONG area[4] = {margin, margin, paperW - margin, paperL - margin};
    for (int i = 0; i < 4; ++i) dm.printableAreaDots[i] = area[i];
    const LONG sheet[4] = {0, 0, sheetW, sheetH};
    for (int i = 0; i < 4; ++i) dm.outputPrintableAreaDots[i] = sheet[i];
    dm.outputPaperSizeDots[0] = sheetW;
    dm.outputPaperSizeDots[1] = sheetH;
  }
  void Layout(uint8_t code, uint8_t order, uint16_t docOrientation) {
    DevmodeBasePart& dm = job.dm().base;
    dm.Layout_Check = 1;
    dm.ZoomCheck = 0;
    dm.lpLayout = code;
    dm.lpOrder = order;
    job.pdev->docOrientation = docOrientation;
    dm.mirror.dmOrientation = static_cast<SHORT>(NupSwapOrientation(docOrientation, code));
  }
  const NupState& st() { return *GetNupState(job.pdev); }

  zttest::PdlJob job;
};

TEST_F(NupSheet, TwoUpPortraitPagesSideBySideOnALandscapeSheet) {
  Geometry(1000, 1400, 1000, 1400, 50);
  Layout(3, 1, 1);
  job.pdev->pageCounter = 1;
  // Cells across the sheet's length, 700 x 1000 each; the page's length runs
  // across the cell: min(700 / 1400, 1000 / 1000).
  EXPECT_EQ(NupPageTransform(job.pdev), 5000u);
  EXPECT_EQ(st().valid, 1u);
  EXPECT_EQ(st().orientation, 2);
  EXPECT_EQ(int32_t(st().cellRects[1].left), 700);
  EXPECT_EQ(int32_t(st().cellRects[1].bottom), 1000);
  NupPlaceLogicalPage(job.pdev);
  const int32_t x1 = job.pdev->nupOffsetX, y1 = job.pdev->nupOffsetY;
  job.pdev->pageCounter = 2;
  NupPlaceLogicalPage(job.pdev);
  EXPECT_EQ(uint32_t(job.pdev->nupScale), 5000u);
  EXPECT_EQ(int32_t(job.pdev->nupOffsetX), x1 + 700);  // page 2 in the right-hand cell
  EXPECT_EQ(int32_t(job.pdev->nupOffsetY), y1);
  // The printable margin is scaled and the page (700 x 500 now) centred in its cell.
  EXPECT_EQ(x1, 25 + (700 - 700) / 2);
  EXPECT_EQ(y1, 25 + (1000 - 500) / 2);
}

TEST_F(NupSheet, ExactFitIsPlacedAtTheCellOriginAndStaysValid) {
  Geometry(500, 700, 1000, 1400, 20);
  Layout(4, 3, 1);
  job.pdev->pageCounter = 0;
  EXPECT_EQ(NupPageTransform(job.pdev), 10000u);
  EXPECT_EQ(st().valid, 0u);  // the first page computes it again
  job.pdev->pageCounter = 4;
  NupPlaceLogicalPage(job.pdev);
  EXPECT_EQ(uint32_t(job.pdev->nupScale), 10000u);
  EXPECT_EQ(int32_t(job.pdev->nupOffsetX), 0);
  EXPECT_EQ(int32_t(job.pdev->nupOffsetY), 0);
  EXPECT_EQ(int32_t(st().pageRects[3].left), 500);
  EXPECT_EQ(int32_t(st().pageRects[3].top), 700);
  EXPECT_EQ(int32_t(st().pageRects[3].right), 500 + 460);
  // Once valid, later pages keep the stored layout.
  Geometry(100, 100, 1000, 1400);
  EXPECT_EQ(NupPageTransform(job.pdev), 10000u);
}

TEST_F(NupSheet, ZoomAndRefusedGeometry) {
  Geometry(1000, 1400, 1000, 1400);
  Layout(1, 1, 1);
  job.dm().base.Layout_Check = 0;
  job.dm().base.ZoomCheck = 1;
  job.dm().base.Zoom = 50;
  job.pdev->pageCounter = 1;
  NupPlaceLogicalPage(job.pdev);
  EXPECT_EQ(uint32_t(job.pdev->nupScale), 5000u);
  EXPECT_EQ(int32_t(job.pdev->nupOffsetX), 0);
  EXPECT_EQ(int32_t(st().cellRects[0].right), 1000);

  // A logical page without size is left unscaled instead of dividing by zero.
  zttest::PdlJob other;
  std::memset(other.dm().base.paperSizeDots, 0, sizeof other.dm().base.paperSizeDots);
  other.dm().base.lpLayout = 7;
  other.pdev->pageCounter = 1;
  EXPECT_EQ(NupPageTransform(other.pdev), 10000u);
  EXPECT_EQ(GetNupState(other.pdev)->valid, 0u);
}

TEST_F(NupSheet, ResetBeforeTheFirstPageOnlyCopiesTheState) {
  Geometry(1000, 1400, 1000, 1400);
  Layout(3, 1, 1);
  job.pdev->pageCounter = 1;
  NupPageTransform(job.pdev);
  job.pdev->pageCounter = 0;
  zttest::PdlJob next;
  const DriverDevmode before = next.dm();
  NupResetLayout(next.pdev, job.pdev);
  EXPECT_EQ(std::memcmp(next.pdev->nupLayout, job.pdev->nupLayout, sizeof next.pdev->nupLayout), 0);
  EXPECT_EQ(std::memcmp(&before, &next.dm(), sizeof before), 0);
}

TEST_F(NupSheet, ResetOfAZoomedJobKeepsOrRefitsThePage) {
  Geometry(1000, 1400, 1000, 1400);
  Layout(1, 1, 1);
  job.dm().base.Layout_Check = 0;
  job.pdev->pageCounter = 2;
  for (bool samePaper : {true, false}) {
    zttest::PdlJob next;
    next.dm().base.lpLayout = 1;
    next.dm().base.Layout_Check = 1;
    next.dm().base.ZoomCheck = 1;
    next.dm().base.Zoom = 80;
    next.dm().base.mirror.dmOrientation = job.dm().base.mirror.dmOrientation;
    next.dm().base.mirror.dmPaperSize = samePaper ? job.dm().base.mirror.dmPaperSize : 13;
    NupResetLayout(next.pdev, job.pdev);
    EXPECT_EQ(next.dm().base.lpLayout, samePaper ? 1 : 2);
    EXPECT_EQ(next.dm().base.Layout_Check, 0);
    // Code 1 zooms; code 2 fits the new page to the sheet.
    if (samePaper) EXPECT_EQ(uint32_t(next.pdev->nupScale), 8000u);
    else EXPECT_EQ(uint32_t(next.pdev->nupScale), uint32_t(GetNupState(next.pdev)->scale));
  }
  // Without zoom the job goes on at one page per sheet, unscaled.
  zttest::PdlJob plain;
  plain.dm().base.lpLayout = 4;
  NupResetLayout(plain.pdev, job.pdev);
  EXPECT_EQ(plain.dm().base.lpLayout, 1);
  EXPECT_EQ(uint32_t(plain.pdev->nupScale), 10000u);
}

TEST_F(NupSheet, ResetInTheMiddleOfAnNupSheetRefitsItsPages) {
  Geometry(1000, 1400, 1000, 1400);
  Layout(4, 3, 1);
  job.pdev->pageCounter = 1;
  NupPageTransform(job.pdev);  // cells of 500 x 700
  job.dm().base.mirror.dmPrintQuality = 600;
  zttest::PdlJob next;
  next.dm().base.mirror.dmPrintQuality = 300;
  next.dm().base.lpLayout = 1;
  next.pdev->docOrientation = 2;  // a landscape page now goes into the cells
  next.dm().base.paperSizeDots[0] = 1000;
  next.dm().base.paperSizeDots[1] = 500;
  for (int i = 0; i < 4; ++i) next.dm().base.printableAreaDots[i] = 0;
  NupResetLayout(next.pdev, job.pdev);
  EXPECT_EQ(next.dm().base.lpLayout, 4);
  EXPECT_EQ(next.dm().base.mirror.dmPrintQuality, 600);
  // A landscape page (500 x 1000 across and down) in a 500 x 700 cell: 0.7,
  // centred across; the stored scale doubles for 600 over 300 dpi.
  const NupState& s = *GetNupState(next.pdev);
  EXPECT_EQ(uint32_t(s.scale), 14000u);
  EXPECT_EQ(int32_t(s.pageRects[1].left), 500 + (500 - 350) / 2);
  EXPECT_EQ(int32_t(s.pageRects[2].top), 700);
  EXPECT_EQ(int32_t(s.pageRects[2].bottom) - int32_t(s.pageRects[2].top), 700);
  EXPECT_EQ(next.dm().base.mirror.dmOrientation, job.dm().base.mirror.dmOrientation);
}

struct FrameCase {
  uint8_t code;
  uint16_t border;
  uint8_t byte786;
  int outer;
  int dividers;
};

TEST_F(NupSheet, FrameLines) {
  const FrameCase cases[] = {
      {4, 1, 0, 4, 2}, {4, 2, 0, 0, 2}, {4, 0, 0, 0, 0}, {4, 1, 5, 0, 2},
      {7, 2, 0, 0, 6}, {2, 1, 0, 4, 0}, {1, 1, 0, 0, 0},
  };
  for (const FrameCase& c : cases) {
    Geometry(500, 700, 1000, 1400);
    Layout(c.code, 3, 1);
    job.dm().base.lpBorder = c.border;
    job.dm().base.layout786 = c.byte786;
    job.pdev->pageCounter = 1;
    GetNupState(job.pdev)->valid = 0;
    NupPageTransform(job.pdev);
    RECTL lines[kNupMaxFrameLines];
    EXPECT_EQ(NupFrameLines(job.pdev, lines), c.outer + c.dividers) << int(c.code) << " " << c.border;
  }
  // Four-up: the outer frame, then one vertical and one horizontal divider
  // along the cell edges, each one pixel wide.
  Geometry(500, 700, 1000, 1400);
  Layout(4, 3, 1);
  job.dm().base.lpBorder = 1;
  job.dm().base.layout786 = 0;
  GetNupState(job.pdev)->valid = 0;
  NupPageTransform(job.pdev);
  RECTL l[kNupMaxFrameLines];
  ASSERT_EQ(NupFrameLines(job.pdev, l), 6);
  EXPECT_EQ(l[2].top, 1399);
  EXPECT_EQ(l[3].left, 999);
  EXPECT_EQ(l[4].left, 500);
  EXPECT_EQ(l[4].right, 501);
  EXPECT_EQ(l[4].bottom, 1400);
  EXPECT_EQ(l[5].top, 700);
  EXPECT_EQ(l[5].right, 1000);
  // A landscape sheet (two portrait pages side by side): the divider at the
  // cell edge across the sheet's length.
  Layout(3, 1, 1);
  GetNupState(job.pdev)->valid = 0;
  NupPageTransform(job.pdev);
  ASSERT_EQ(NupFrameLines(job.pdev, l), 5);
  EXPECT_EQ(l[0].right, 1400);
  EXPECT_EQ(l[4].left, int32_t(GetNupState(job.pdev)->cellRects[1].left));
  EXPECT_EQ(l[4].bottom, 1000);
}

}  // namespace

namespace {

// The caption of a list row, from the resource module the pages show it from.
std::u16string Caption(HMODULE module, uint16_t stringId) {
  WCHAR text[128] = {};
  LoadStringW(module, stringId, text, 128);
  return text;
}

// The rows of a choice option, in table order.
std::vector<OptChoiceRow> OptionRows(uint16_t option) {
  std::vector<OptChoiceRow> rows;
  for (const OptChoiceRow& row : kOptChoiceTable) {
    if (row.optionId == kOptEndId) break;
    if (row.optionId == option) rows.push_back(row);
  }
  return rows;
}

// Where a cell lies as words: its column ("左" first, "右" last) and, for a
// grid of more than one row, its row ("上" first, "下" last).
std::u16string CornerWords(const NupGrid& g, int cell) {
  const int col = cell % g.columns, row = cell / g.columns;
  std::u16string out;
  if (g.columns > 1) out += col == 0 ? u"左" : u"右";
  if (g.rows > 1) out += row == 0 ? u"上" : u"下";
  return out;
}

// The way from one cell to the next as a word.
std::u16string StepWord(const NupGrid& g, int from, int to) {
  const int dx = to % g.columns - from % g.columns, dy = to / g.columns - from / g.columns;
  if (dy == 0) return dx > 0 ? u"右" : u"左";
  return dy > 0 ? u"下" : u"上";
}

}  // namespace

// The captions of the N-up list count the cells of their layout code, and
// those of the order list name the corner where page 1 goes and the way to
// page 2, as the cell tables place them.
TEST(Nup, ListCaptionsSayWhatTheCellTablesDo) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  HMODULE module = LoadLibraryW(u"ZT735SR1.DLL");
  ASSERT_NE(module, nullptr);

  const std::vector<OptChoiceRow> layouts = OptionRows(12);
  ASSERT_EQ(layouts.size(), 5u);
  for (const OptChoiceRow& row : layouts) {
    const std::u16string caption = Caption(module, row.stringId);
    int shown = 0;
    for (char16_t c : caption) {
      if (c < u'0' || c > u'9') break;
      shown = shown * 10 + (c - u'0');
    }
    const NupGrid g = NupGridOf(row.value, 1);
    EXPECT_EQ(shown, g.columns * g.rows) << "layout " << row.value << " " << testing::PrintToString(caption);
  }

  // Order rows: two pages side by side (portrait pages), the same stacked
  // (landscape pages), then the orders of four, nine and sixteen cells.
  const std::vector<OptChoiceRow> orders = OptionRows(31);
  ASSERT_EQ(orders.size(), 8u);
  struct Use {
    uint8_t code, orientation;
  };
  for (size_t i = 0; i < orders.size(); ++i) {
    const std::u16string caption = Caption(module, orders[i].stringId);
    const size_t from = caption.find(u"から");
    ASSERT_NE(from, std::u16string::npos) << testing::PrintToString(caption);
    std::u16string start = caption.substr(0, from), way = caption.substr(from + 2);
    if (!way.empty() && way.back() == u'へ') way.pop_back();
    const std::vector<Use> uses = i < 2 ? std::vector<Use>{{8, 1}} : i < 4 ? std::vector<Use>{{8, 2}}
                                        : std::vector<Use>{{10, 1}, {6, 1}, {7, 1}};
    for (const Use& u : uses) {
      const NupGrid g = NupGridOf(u.code, u.orientation);
      const uint8_t order = static_cast<uint8_t>(orders[i].value);
      const int first = NupCellPosition(1, u.code, order, u.orientation);
      const int second = NupCellPosition(2, u.code, order, u.orientation);
      EXPECT_EQ(start, CornerWords(g, first)) << "order " << int(order) << " code " << int(u.code) << " "
                                             << testing::PrintToString(caption);
      EXPECT_EQ(way, StepWord(g, first, second)) << "order " << int(order) << " code " << int(u.code) << " "
                                                << testing::PrintToString(caption);
    }
  }
  FreeLibrary(module);
}
