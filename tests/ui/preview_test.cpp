// The machine, device and page-layout pictures: what the settings make of
// them, checked on the drawing trace (bitmap ids, raster operations and
// places) against the placements of the pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "ui/library/preview.h"
#include "ui/rules/slotvalue.h"
#include "ui/uictx_sheet_fixture.h"
#include "win/platdraw.h"

namespace zttest {
namespace {

struct Blit {
  DWORD id;
  DWORD rop;
  LONG x, y;
  bool operator==(const Blit&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Blit& b) {
  return os << "{" << b.id << ", 0x" << std::hex << b.rop << std::dec << ", " << b.x << ", " << b.y << "}";
}

// A memory DC of the size of a control, painted as WM_DRAWITEM would.
class PreviewTest : public SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
  }
  void TearDown() override {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    SheetContextTest::TearDown();
  }
  DRAWITEMSTRUCT Item(int w, int h) {
    if (bitmap) DeleteObject(bitmap);
    bitmap = CreateBitmap(w, h, 1, 32, nullptr);
    SelectObject(dc, bitmap);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, w, h};
    return item;
  }
  // The blits of resource bitmaps made by draw, in order.
  template <typename Fn>
  std::vector<Blit> Trace(Fn draw) {
    PlatDrawTraceStart();
    draw();
    PlatDrawTraceStop();
    std::vector<Blit> out;
    for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
      PLAT_DRAWOP op{};
      PlatDrawTraceEntry(i, &op);
      if (op.kind == PLAT_DRAW_BLIT && op.bitmapId) out.push_back({op.bitmapId, op.rop, op.rect.left, op.rect.top});
    }
    return out;
  }
  std::vector<Blit> LayoutBlits() {
    DRAWITEMSTRUCT item = Item(kLayoutPreviewWidth, kLayoutPreviewHeight);
    return Trace([&] { PreviewDrawLayout(nullptr, &item, ctx); });
  }
  std::vector<Blit> MachineBlits() {
    DRAWITEMSTRUCT item = Item(kMachinePreviewWidth, kMachinePreviewHeight);
    return Trace([&] { PreviewDrawMachine(nullptr, &item, ctx); });
  }
  static bool Has(const std::vector<Blit>& blits, const std::vector<Blit>& run) {
    for (size_t i = 0; i + run.size() <= blits.size(); ++i)
      if (std::equal(run.begin(), run.end(), blits.begin() + static_cast<long>(i))) return true;
    return false;
  }
  static bool HasId(const std::vector<Blit>& blits, DWORD id) {
    return std::any_of(blits.begin(), blits.end(), [&](const Blit& b) { return b.id == id; });
  }
  // The settings of a plain job: no finishing, portrait, same paper, 100 %.
  void Plain() {
    for (CheckSlot* c : {&ctx->Layout_Check2, &ctx->POD_Check, &ctx->Nup_Check, &ctx->Booklet_Check,
                         &ctx->EngBooklet_Check, &ctx->Staple_Check, &ctx->Punch_Check, &ctx->BindMargin_Check,
                         &ctx->Duplex_Check, &ctx->Watermark_Use, &ctx->Front_Check, &ctx->Back_Check,
                         &ctx->InterSheet_Check, &ctx->InsertCoverSheet_Check, &ctx->FrontCoverSheet_Check,
                         &ctx->BackCoverSheet_Check, &ctx->Password_Check, &ctx->JobComb_Check,
                         &ctx->WaitMode_Check, &ctx->TandemMode_Check, &ctx->ImageShift_Check,
                         &ctx->Chapter_Check, &ctx->CenterFinish_Check, &ctx->Set_CenterFinish_Check})
      c->current = 0;
    SetCur(ctx->lpOrientation, 1);
    SetCur(ctx->lpOutputPaper, 257);
    ctx->Zoom.current = 100;
    SetCur(ctx->lpOverlay, 1);
    SetCur(ctx->lpMediaSource, 1);
  }

  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
};

constexpr DWORD kAnd = SRCAND, kInv = SRCINVERT, kCopy = SRCCOPY;

// One set of settings of the standard finishing branch and the marks it must
// draw on the sheet (each run of blits must appear in this order).
struct LayoutCase {
  const char* name;
  uint16_t orientation, layout, order, border, staple, punch, holes, margin, duplex, zoom;
  bool nup, staples, punching, binding, twoSided;
  std::vector<Blit> marks;
};

TEST_F(PreviewTest, LayoutMarksFollowTheSettings) {
  const LayoutCase cases[] = {
      {"portrait", 1, 0, 0, 0, 0, 0, 0, 0, 0, 100, false, false, false, false, false, {{15080, kAnd, 8, 9}}},
      {"landscape", 2, 0, 0, 0, 0, 0, 0, 0, 0, 100, false, false, false, false, false, {{15081, kAnd, 9, 8}}},
      {"2-up turns the sheet", 1, 8, 1, 0, 0, 0, 0, 0, 0, 100, true, false, false, false, false,
       {{15083, kAnd, 9, 8}, {15140, kAnd, 22, 26}, {15141, kInv, 22, 26}}},
      {"4-up with border and order 3", 1, 10, 3, 1, 0, 0, 0, 0, 0, 100, true, false, false, false, false,
       {{15084, kAnd, 8, 9}, {15201, kAnd, 0, 0}, {15240, kInv, 0, 0}, {15120, kAnd, 13, 16}, {15121, kInv, 13, 16}}},
      {"6-up on landscape turns back", 2, 5, 4, 2, 0, 0, 0, 0, 0, 100, true, false, false, false, false,
       {{15086, kAnd, 8, 9}, {15222, kAnd, 0, 0}, {15240, kInv, 0, 0}, {15122, kAnd, 13, 16}}},
      {"9-up order 6", 1, 6, 6, 0, 0, 0, 0, 0, 0, 100, true, false, false, false, false,
       {{15088, kAnd, 8, 9}, {15126, kAnd, 10, 15}, {15127, kInv, 10, 15}}},
      {"16-up landscape order 5", 2, 7, 5, 0, 0, 0, 0, 0, 0, 100, true, false, false, false, false,
       {{15091, kAnd, 9, 8}, {15132, kAnd, 16, 13}}},
      {"staple right corner", 1, 0, 0, 0, 3, 0, 0, 0, 0, 100, false, true, false, false, false,
       {{15041, kAnd, 48, 0}, {15031, kAnd, 48, 0}, {15021, kInv, 48, 0}}},
      {"two staples left, landscape", 2, 0, 0, 0, 4, 0, 0, 0, 0, 100, false, true, false, false, false,
       {{15045, kAnd, 0, 0}, {15035, kAnd, 0, 0}, {15025, kInv, 0, 0}}},
      {"four holes left", 1, 0, 0, 0, 0, 1, 4, 0, 0, 100, false, false, true, false, false,
       {{15051, kAnd, 1, 9}, {15050, kInv, 1, 9}, {15051, kAnd, 1, 32}, {15050, kInv, 1, 32},
        {15051, kAnd, 1, 55}, {15050, kInv, 1, 55}, {15051, kAnd, 1, 78}, {15050, kInv, 1, 78}}},
      {"two holes on top", 1, 0, 0, 0, 0, 2, 2, 0, 0, 100, false, false, true, false, false,
       {{15051, kAnd, 21, 2}, {15050, kInv, 21, 2}, {15051, kAnd, 37, 2}}},
      {"binding margin right shifts the page", 1, 0, 0, 0, 0, 0, 0, 2, 0, 100, false, false, false, true, false,
       {{15080, kAnd, 4, 9}, {15062, kAnd, 60, 0}}},
      {"binding margin bottom, landscape", 2, 0, 0, 0, 0, 0, 0, 4, 0, 100, false, false, false, true, false,
       {{15081, kAnd, 9, 4}, {15067, kAnd, 0, 60}}},
      {"duplex long edge", 1, 0, 0, 0, 0, 0, 0, 0, 2, 100, false, false, false, false, true,
       {{15182, kAnd, 45, 1}, {15183, kInv, 45, 1}}},
      {"duplex short edge", 1, 0, 0, 0, 0, 0, 0, 0, 3, 100, false, false, false, false, true,
       {{15180, kAnd, 0, 74}, {15181, kInv, 0, 74}}},
      {"duplex with right staples", 1, 0, 0, 0, 6, 0, 0, 0, 2, 100, false, true, false, false, true,
       {{15184, kAnd, 0, 1}}},
      {"duplex short edge, landscape", 2, 0, 0, 0, 0, 0, 0, 0, 3, 100, false, false, false, false, true,
       {{15186, kAnd, 74, 0}}},
      {"zoom 200", 1, 0, 0, 0, 0, 0, 0, 0, 0, 200, false, false, false, false, false,
       {{15014, kAnd, 0, 0}, {15010, kInv, 0, 0}}},
      {"zoom 50 landscape", 2, 0, 0, 0, 0, 0, 0, 0, 0, 50, false, false, false, false, false,
       {{15017, kAnd, 0, 0}, {15013, kInv, 0, 0}}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    Plain();
    ctx->Layout_Check2.current = 1;
    SetCur(ctx->lpOrientation, c.orientation);
    ctx->Nup_Check.current = c.nup;
    SetCur(ctx->lpLayout, c.layout);
    SetCur(ctx->lpOrder, c.order);
    SetCur(ctx->lpBorder, c.border);
    ctx->Staple_Check.current = c.staples;
    SetCur(ctx->lpStaple, c.staple);
    ctx->Punch_Check.current = c.punching;
    SetCur(ctx->lpPunch, c.punch);
    SetCur(ctx->lpPunchHoles, c.holes);
    ctx->BindMargin_Check.current = c.binding;
    SetCur(ctx->lpBindMargin, c.margin);
    SetCur(ctx->lpMarginMode, 1);
    ctx->Duplex_Check.current = c.twoSided;
    SetCur(ctx->lpDuplex, c.duplex);
    ctx->Zoom.current = c.zoom;
    if (c.zoom != 100) SetCur(ctx->lpOutputPaper, Cur(ctx->lpMediaSize));
    const std::vector<Blit> blits = LayoutBlits();
    EXPECT_TRUE(Has(blits, c.marks)) << ::testing::PrintToString(blits);
  }
}

TEST_F(PreviewTest, SheetIsCentredOnThePictureBand) {
  Plain();
  const std::vector<Blit> blits = LayoutBlits();
  const PreviewWords& p = ctx->preview;
  // The inner area is the item less 2 on each side; the band runs from the
  // 17 % to the 77 % line; the sheet (64 x 92) is centred 12 + 6 below the
  // band's middle, and 2 higher.
  const LONG ih = kLayoutPreviewHeight - 4;
  EXPECT_EQ(p.layoutInner.top, 2);
  EXPECT_EQ(p.layoutBand.top, 2 + ih * 17 / 100);
  EXPECT_EQ(p.layoutBand.bottom, 2 + ih * 77 / 100);
  const LONG cx = p.layoutBand.left + (p.layoutBand.right - p.layoutBand.left) / 2;
  const LONG cy = p.layoutBand.top + (p.layoutBand.bottom - p.layoutBand.top + 12) / 2 + 12;
  EXPECT_EQ(p.pictureCentre.x, cx);
  EXPECT_EQ(p.pictureCentre.y, cy);
  PLAT_DRAWOP last{};
  bool found = false;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind == PLAT_DRAW_BLIT && op.hdc == dc && op.rop == SRCAND) last = op, found = true;
  }
  ASSERT_TRUE(found);
  EXPECT_EQ(last.rect.left, cx - 32);
  EXPECT_EQ(last.rect.top, cy - 46 - 2);
  EXPECT_EQ(last.rect.right - last.rect.left, 64);
}

TEST_F(PreviewTest, DescriptorTurnsAndBooklets) {
  Plain();
  ctx->Layout_Check2.current = 1;
  SetCur(ctx->lpOrientation, 2);
  ctx->Nup_Check.current = 1;
  SetCur(ctx->lpLayout, 5);
  EXPECT_EQ(PreviewBuildLayout(ctx)[0], 0) << "landscape and 6-up turn the sheet twice";
  EXPECT_EQ(PreviewBuildLayout(ctx)[2], 3);

  ctx->Nup_Check.current = 0;
  ctx->Booklet_Check.current = 1;
  SetCur(ctx->lpBooklet, 1);
  LayoutPreviewDesc d = PreviewBuildLayout(ctx);
  EXPECT_EQ(d[14], 1);
  EXPECT_EQ(d[16], 2);
  EXPECT_EQ(d[0], 0) << "landscape turns once, the booklet once more";
  EXPECT_EQ(d[15], 1);
  EXPECT_EQ(PreviewPaperBitmapId(d), 15005u);
  EXPECT_EQ(PreviewPaperMaskId(d), 15076u);
  const std::vector<Blit> blits = LayoutBlits();
  for (DWORD frame = 15080; frame <= 15103; ++frame) EXPECT_FALSE(HasId(blits, frame)) << frame;

  // Finishing branch: one page per sheet turns the sheet and marks it.
  Plain();
  ctx->POD_Check.current = 1;
  ctx->POD_OnePerSheet_Check.current = 1;
  SetCur(ctx->lpPOD_OnePerSheet, 1);
  d = PreviewBuildLayout(ctx);
  EXPECT_EQ(d[2], 8);
  EXPECT_EQ(d[0], 1);
  EXPECT_EQ(d[17], 1);
  EXPECT_TRUE(Has(LayoutBlits(), {{15093, kAnd, 8, 8}, {15093, kAnd, 53, 8}}));
  EXPECT_TRUE(Has(LayoutBlits(), {{15872, kAnd, 37, 26}, {15873, kInv, 37, 26}}));
}

TEST_F(PreviewTest, LayoutTexts) {
  Plain();
  ctx->Copies.current = 1;
  auto texts = [&] {
    DRAWITEMSTRUCT item = Item(kLayoutPreviewWidth, kLayoutPreviewHeight);
    PlatDrawTraceStart();
    PreviewDrawLayout(nullptr, &item, ctx);
    PlatDrawTraceStop();
    std::vector<std::u16string> out;
    for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
      PLAT_DRAWOP op{};
      PlatDrawTraceEntry(i, &op);
      if (op.kind == PLAT_DRAW_TEXT) out.push_back(op.text);
    }
    return out;
  };
  auto has = [](const std::vector<std::u16string>& all, const std::u16string& t) {
    return std::find(all.begin(), all.end(), t) != all.end();
  };
  // Output paper 257: no zoom text; both output texts are the never-shown text.
  ctx->Zoom.current = 150;
  std::vector<std::u16string> t = texts();
  EXPECT_FALSE(has(t, u"150 %"));
  EXPECT_FALSE(has(t, u" X1"));
  EXPECT_EQ(PreviewBuildLayout(ctx)[1], 0);
  SetCur(ctx->lpOutputPaper, Cur(ctx->lpMediaSize));
  ctx->Copies.current = 3;
  t = texts();
  EXPECT_TRUE(has(t, u"150 %"));
  EXPECT_TRUE(has(t, u" X3"));
  // The document's name, whole, alone in its column or before its size on a line of its own.
  const std::u16string paper = PaperGetName(static_cast<int16_t>(Cur(ctx->lpMediaSize)));
  EXPECT_TRUE(std::any_of(t.begin(), t.end(), [&](const std::u16string& s) { return s.rfind(paper, 0) == 0; }));
}

// A text the layout picture drew: where, its clip rectangle, its cell height
// and its extent in its own font.
struct Drawn {
  std::u16string text;
  POINT pt;
  RECT rect;
  LONG height, width;
};

// The first and the last row that text, drawn at y 0 in the DC's font,
// inks ({0, -1} when it inks none).
std::pair<LONG, LONG> InkRows(HDC dc, const char16_t* text, LONG width) {
  constexpr LONG kPad = 8, kHeight = 48;
  const LONG w = width + 2 * kPad;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bm = CreateBitmap(w, kHeight, 1, 32, nullptr);
  HGDIOBJ oldBm = SelectObject(mem, bm), oldFont = SelectObject(mem, GetCurrentObject(dc, OBJ_FONT));
  RECT all{0, 0, w, kHeight};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetBkMode(mem, TRANSPARENT);
  SetTextColor(mem, RGB(0, 0, 0));
  ExtTextOutW(mem, kPad, kPad, 0, nullptr, text, static_cast<UINT>(lstrlenW(text)), nullptr);
  std::pair<LONG, LONG> rows{0, -1};
  bool any = false;
  for (LONG y = 0; y < kHeight; ++y)
    for (LONG x = 0; x < w; ++x)
      if (GetPixel(mem, x, y) != RGB(255, 255, 255)) {
        rows = {any ? rows.first : y - kPad, y - kPad};
        any = true;
        break;
      }
  SelectObject(mem, oldFont);
  SelectObject(mem, oldBm);
  DeleteObject(bm);
  DeleteDC(mem);
  return rows;
}

// The texts of the layout picture in a control of `size`, drawn in the
// pages' 9-point font, each checked to lie whole inside its clip rectangle
// and the control (its extent across, its ink up and down), in a font of at
// least 9 pixels.
std::vector<Drawn> WholeTexts(HDC dc, const std::function<void()>& draw, SIZE size) {
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  std::u16string(u"ＭＳ Ｐゴシック").copy(lf.lfFaceName, 31);
  HFONT pageFont = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, pageFont);
  PlatDrawTraceStart();
  draw();
  PlatDrawTraceStop();
  SelectObject(dc, old);
  DeleteObject(pageFont);
  std::vector<Drawn> out;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind != PLAT_DRAW_TEXT) continue;
    LOGFONTW used{};
    used.lfHeight = op.height;
    used.lfCharSet = SHIFTJIS_CHARSET;
    std::u16string(op.face).copy(used.lfFaceName, 31);
    HFONT font = CreateFontIndirectW(&used);
    HGDIOBJ was = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, op.text, lstrlenW(op.text), &extent);
    const auto [inkTop, inkBottom] = InkRows(dc, op.text, extent.cx);
    SelectObject(dc, was);
    DeleteObject(font);
    const LONG height = op.height < 0 ? -op.height : op.height;
    out.push_back(Drawn{op.text, op.pt, op.rect, height, extent.cx});
    const std::string text = plat::ToUtf8(op.text);
    EXPECT_GE(op.pt.x, op.rect.left) << size.cx << "x" << size.cy << ": " << text;
    EXPECT_LE(op.pt.x + extent.cx, std::min(op.rect.right, size.cx)) << size.cx << "x" << size.cy << ": " << text;
    const std::string rows = " (rows " + std::to_string(op.pt.y + inkTop) + " to " + std::to_string(op.pt.y + inkBottom) +
                             " inked, " + std::to_string(op.rect.top) + " to " + std::to_string(op.rect.bottom - 1) +
                             " shown)";
    EXPECT_GE(op.pt.y + inkTop, std::max<LONG>(op.rect.top, 0)) << size.cx << "x" << size.cy << ": " << text << " cut above" << rows;
    EXPECT_LT(op.pt.y + inkBottom, std::min(op.rect.bottom, size.cy)) << size.cx << "x" << size.cy << ": " << text
                                                                      << " cut below" << rows;
    EXPECT_GE(height, 9) << text;
  }
  return out;
}

bool Contains(const std::vector<Drawn>& drawn, const std::u16string& t) {
  return std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text.find(t) != std::u16string::npos; });
}

// A control smaller than the picture is drawn for (the Setup page's) still
// shows the paper names and sizes and the zoom whole, in the pages' font:
// in a smaller cut of it, or on two lines, never cut.
TEST_F(PreviewTest, PaperTextsStayWholeInASmallerControl) {
  Plain();
  SetCur(ctx->lpOutputPaper, 8);  // A3: both halves carry a name and a size
  ctx->Zoom.current = 142;
  const auto doc = static_cast<int16_t>(Cur(ctx->lpMediaSize));
  const std::vector<std::u16string> whole = {PaperGetName(8), PaperGetSizeText(8), PaperGetName(doc),
                                             PaperGetSizeText(doc), u"142 %"};
  const SIZE sizes[] = {{kLayoutPreviewWidth, kLayoutPreviewHeight}, {147, 172}, {147, 143}};
  for (const SIZE& size : sizes) {
    DRAWITEMSTRUCT item = Item(size.cx, size.cy);
    const std::vector<Drawn> drawn = WholeTexts(dc, [&] { PreviewDrawLayout(nullptr, &item, ctx); }, size);
    for (const std::u16string& t : whole)
      EXPECT_TRUE(Contains(drawn, t)) << size.cx << "x" << size.cy << ": " << std::string(t.begin(), t.end())
                                      << " not drawn whole";
  }
}

// In the Setup page's control, a long paper name alone (the output paper is
// the document's own) stands whole with its size text under it, across the
// strip; two papers whose columns would need the smallest font stand on two
// lines, the arrow pointing at the output's name after it on its line. In
// the lower control of the other pages, a paper alone stands whole too.
TEST_F(PreviewTest, LongPaperNamesStandWholeOnTwoLines) {
  constexpr SIZE kSetup{147, 172}, kOtherPages{147, 143};
  struct Case {
    int16_t doc, out;
    SIZE size;
  } cases[] = {{256, 257, kSetup},      {5121, 257, kSetup},      {4102, 257, kSetup}, {4099, 10253, kSetup},
               {9, 257, kOtherPages}, {5121, 257, kOtherPages}, {4102, 257, kOtherPages}};
  for (const Case& c : cases) {
    Plain();
    SetCur(ctx->lpMediaSize, static_cast<uint16_t>(c.doc));
    SetCur(ctx->lpOutputPaper, static_cast<uint16_t>(c.out));
    DRAWITEMSTRUCT item = Item(c.size.cx, c.size.cy);
    const std::vector<Drawn> drawn = WholeTexts(dc, [&] { PreviewDrawLayout(nullptr, &item, ctx); }, c.size);
    const std::string label =
        std::to_string(c.doc) + " on " + std::to_string(c.out) + " in " + std::to_string(c.size.cy) + " pixels";
    std::vector<std::u16string> whole = {PaperGetName(c.doc), PaperGetSizeText(c.doc)};
    if (c.out != 257) whole.insert(whole.end(), {PaperGetName(c.out), PaperGetSizeText(c.out)});
    for (const std::u16string& t : whole) EXPECT_TRUE(Contains(drawn, t)) << label << ": a text cut or left out";
    // The name's line above the size's, both from the left of the strip.
    auto at = [&](const std::u16string& t) {
      return std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text.rfind(t, 0) == 0; });
    };
    const auto docName = at(PaperGetName(c.doc));
    ASSERT_NE(docName, drawn.end()) << label;
    if (c.out == 257) {
      const auto size = at(PaperGetSizeText(c.doc));
      if (*PaperGetSizeText(c.doc)) {
        ASSERT_NE(size, drawn.end()) << label;
        EXPECT_GT(size->pt.y, docName->pt.y) << label;
        EXPECT_EQ(size->pt.x, docName->pt.x) << label;
      }
      continue;
    }
    const auto arrow = at(StrGet(26000)), out = at(PaperGetName(c.out));  // string 26000: the arrow
    ASSERT_NE(arrow, drawn.end()) << label;
    ASSERT_NE(out, drawn.end()) << label;
    EXPECT_EQ(out->pt.y, arrow->pt.y) << label;
    EXPECT_GT(out->pt.x, arrow->pt.x) << label;
    EXPECT_GT(docName->height, 9) << label << ": the names in the smallest font";
  }
}

TEST_F(PreviewTest, FitTextEndsInDots) {
  DRAWITEMSTRUCT item = Item(100, 20);
  (void)item;
  WCHAR text[32] = u"A very long paper name indeed";
  RECT r{0, 0, 60, 14};
  PreviewFitText(dc, text, &r);
  const std::u16string fitted = text;
  ASSERT_GE(fitted.size(), 3u);
  EXPECT_EQ(fitted.substr(fitted.size() - 2), u"..");
  SIZE s{};
  GetTextExtentPoint32W(dc, text, static_cast<int>(fitted.size()), &s);
  EXPECT_LT(s.cx, 60 - 5);
  WCHAR shortText[8] = u"A4";
  PreviewFitText(dc, shortText, &r);
  EXPECT_EQ(std::u16string(shortText), u"A4");
}

TEST_F(PreviewTest, MachineFeedAndOutputSides) {
  Plain();
  // Every feed-side feature off: picture 4, then picture 0 over it.
  std::vector<Blit> blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15583, kAnd, 3, 3}, {15573, kInv, 3, 3}, {15589, kAnd, 3, 3}, {15579, kInv, 3, 3}}));
  // Watermark off and no form: their pictures of value 0 and 1.
  EXPECT_TRUE(Has(blits, {{15503, kAnd, 81, 2}, {15500, kInv, 81, 2}, {15513, kAnd, 42, 2}}));
  // Form creation shows output picture 8 whatever the job handling.
  SetCur(ctx->lpOverlay, 2);
  ctx->POD_Check.current = 1;
  ctx->JobComb_Check.current = 1;
  ctx->Password_Check.current = 1;
  blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15607, kAnd, 120, 2}, {15598, kInv, 120, 2}}));
  EXPECT_FALSE(HasId(blits, 15594));  // the confidential picture 4
  // Back cover sheet, then the insert stack, then the front cover sheet.
  Plain();
  ctx->BackCoverSheet_Check.current = 1;
  ctx->FrontCoverSheet_Check.current = 1;
  blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15588, kAnd, 3, 3}, {15578, kInv, 3, 3}, {15583, kAnd, 3, 3}, {15573, kInv, 3, 3},
                          {15580, kAnd, 3, 3}, {15570, kInv, 3, 3}}));
  EXPECT_FALSE(HasId(blits, 15579));
}

TEST_F(PreviewTest, MachineBottomRowKeepsTheOrderOfSwitching) {
  Plain();
  ctx->POD_Check.current = 1;
  ctx->ImageShift_Check.current = 1;
  MachineBlits();
  ctx->Chapter_Check.current = 1;
  ctx->POD_Duplex_Check.current = 1;
  std::vector<Blit> blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15531, kAnd, 3, 44}}));
  EXPECT_TRUE(Has(blits, {{15541, kAnd, 42, 44}}));
  ctx->ImageShift_Check.current = 0;
  blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15541, kAnd, 3, 44}, {15540, kInv, 3, 44}}));
  EXPECT_EQ(ctx->p233[0], 3);
  EXPECT_EQ(ctx->p233[1], 0);
  // OHP paper with interleave type 1 from the bypass tray takes the next slot.
  SetCur(ctx->lpMediaSource, 4);
  SetCur(ctx->lpMediaType, 127);
  SetCur(ctx->lpOhpIntlvType, 1);
  blits = MachineBlits();
  EXPECT_TRUE(Has(blits, {{15525, kAnd, 42, 44}, {15522, kInv, 42, 44}}));
  // Plain paper from a tray other than the bypass draws no special paper.
  SetCur(ctx->lpMediaSource, 1);
  SetCur(ctx->lpMediaType, 2);
  blits = MachineBlits();
  for (DWORD id = 15520; id <= 15525; ++id) EXPECT_FALSE(HasId(blits, id)) << id;
}

TEST_F(PreviewTest, DeviceCentreAndTexts) {
  Plain();
  SetCur(ctx->lpPDLType, 2);
  DRAWITEMSTRUCT item = Item(200, 170);
  std::vector<Blit> blits = Trace([&] {
    PreviewDrawDevice(nullptr, &item, ctx);
    PreviewDrawDeviceParts(nullptr, &item, ctx);
  });
  // Bottom beyond 120: the centre is 14 below the middle of the device rectangle.
  EXPECT_EQ(ctx->preview.deviceCentre.x, 2 + 196 / 2);
  EXPECT_EQ(ctx->preview.deviceCentre.y, 2 + 166 / 2 + 14);
  ASSERT_FALSE(blits.empty());
  EXPECT_EQ(blits[0], (Blit{19000, kAnd, 100 - 72, 85 + 14 - 48}));  // the picture is 144 x 96
  EXPECT_TRUE(HasId(blits, 19021)) << "paper source 1";
  bool pcl = false;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind == PLAT_DRAW_TEXT && std::u16string(op.text) == u"PCL XL") {
      pcl = true;
      EXPECT_EQ(op.pt.x, 2 + 196 - 7 * 6);
    }
  }
  EXPECT_TRUE(pcl);
  // A small item keeps its centre in the middle.
  item = Item(150, 100);
  PreviewDrawDevice(nullptr, &item, ctx);
  EXPECT_EQ(ctx->preview.deviceCentre.y, 2 + 96 / 2);
}

TEST_F(PreviewTest, WithoutSettingsOnlyTheFrame) {
  DRAWITEMSTRUCT item = Item(kLayoutPreviewWidth, kLayoutPreviewHeight);
  EXPECT_TRUE(Trace([&] { PreviewDrawLayout(nullptr, &item, nullptr); }).empty());
  EXPECT_TRUE(Trace([&] { PreviewDrawMachine(nullptr, &item, nullptr); }).empty());
  EXPECT_TRUE(Trace([&] { PreviewDrawDevice(nullptr, &item, nullptr); }).empty());
  EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
}

}  // namespace
}  // namespace zttest
