// Brushes and pens: realization, definitions and selections with their
// caches, the pattern cache, dither brushes and line styles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/alloclist.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "platform/win32k/engine.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

// A job with an allocation list and the caches as at a page start.
class Brushes : public ::testing::Test {
 protected:
  void SetUp() override {
    Native(job.pdev).pool = AllocListCreate();
    ASSERT_NE(Native(job.pdev).pool, nullptr);
    ResetStateCache(job.pdev);
    job.Take();
  }
  void TearDown() override {
    FreePatternCache(job.pdev);
    AllocListFree(static_cast<AllocList*>(Native(job.pdev).pool));
  }
  PDEV* p() { return job.pdev; }

  PdlJob job;
};

// A realized brush block built by hand: header, rows, palette words 0 and 1.
struct Rbrush {
  std::vector<uint32_t> words;  // keeps the block aligned
  RealizedBrush* rb() { return reinterpret_cast<RealizedBrush*>(words.data()); }
};

Rbrush MakeBrush(ULONG kind, ULONG format, ULONG w, ULONG h, ULONG flags, const std::vector<uint8_t>& rows,
                 ULONG word0, ULONG word1) {
  Rbrush b;
  const ULONG bits = static_cast<ULONG>(rows.size());
  b.words.assign((32 + bits + 8) / 4 + 1, 0);
  RealizedBrush* rb = b.rb();
  rb->width = w;
  rb->height = h;
  rb->format = format;
  rb->flags = flags;
  rb->paletteCount = 2;
  rb->paletteOffset = 32 + bits;
  rb->kind = kind;
  if (bits) std::memcpy(RbrushBits(rb), rows.data(), bits);
  RbrushSetPaletteWord(rb, 0, word0);
  RbrushSetPaletteWord(rb, 1, word1);
  return b;
}

// A 1-bit pattern brush of w x h whose every stored row is `row` (4-byte rows).
Rbrush OneBitPattern(ULONG w, ULONG h, std::vector<uint8_t> row, ULONG flags = BMF_TOPDOWN) {
  row.resize((w + 31) / 32 * 4);
  std::vector<uint8_t> rows;
  for (ULONG y = 0; y < h; ++y) rows.insert(rows.end(), row.begin(), row.end());
  return MakeBrush(HS_DDI_MAX, BMF_1BPP, w, h, flags, rows, 0x000000, 0xFFFFFF);
}

std::string Block(const uint8_t* bytes, size_t n) { return std::string(reinterpret_cast<const char*>(bytes), n); }

// A 32 x 32 hatch image drawn from its rule: `on(x, y)` sets a pixel; rows of
// 4 bytes, the leftmost pixel in a byte's top bit.
template <class On>
std::string HatchImage(On on) {
  std::string img(128, '\0');
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (on(x, y)) img[static_cast<size_t>(4 * y + x / 8)] |= static_cast<char>(0x80 >> (x % 8));
  return img;
}
bool Horizontal(int, int y) { return y >= 12 && y <= 19; }
bool Vertical(int x, int) { return x >= 12 && x <= 19; }
// Row y has columns y .. y + 3 (modulo 32).
bool Forward(int x, int y) { return (x - y + 64) % 32 < 4; }
// Row y has columns 28 - y .. 31 - y (modulo 32).
bool Backward(int x, int y) { return (x + y + 64 - 28) % 32 < 4; }

// Pattern 16 of the dither brushes (16 x 2 bits set), as the printer's table
// gives it in hexadecimal.
std::string DitherPattern16() { return std::string("\x3c\x3c\xc3\xc3\xc3\xc3\x3c\x3c", 8); }

TEST_F(Brushes, SolidBrushesAndTheirCache) {
  BRUSHOBJ red{};
  red.iSolidColor = 0xFF0000;  // the 24-bit device's colours have blue in the low byte
  EXPECT_TRUE(SelectBrush(p(), &red));
  EXPECT_TRUE(SelectBrush(p(), &red));
  EXPECT_EQ(job.Take(), "brc 2 #4C4C4C;\nbrs 2;\n");
  ResetStateCache(p());  // the next page states it again
  EXPECT_TRUE(SelectSolidBrush(p(), 0x0000FF));
  EXPECT_EQ(job.Take(), "brc 2 #4C4C4C;\nbrs 2;\n");

  EXPECT_TRUE(SelectSolidBrush(p(), 0x000000));
  EXPECT_TRUE(SelectSolidBrush(p(), 0xFFFFFF));
  EXPECT_TRUE(SelectBrush(p(), nullptr));
  EXPECT_EQ(job.Take(), "brs 0;\nbrs 1;\nbrs -1;\n");
}

TEST_F(Brushes, HatchDefinedOncePerStyleAndColours) {
  Rbrush cross = MakeBrush(HS_CROSS, 0, 0, 0, 0, {}, 0x404040, 0xFFFFFF);
  BRUSHOBJ bo{};
  bo.iSolidColor = 0xFFFFFFFF;
  bo.pvRbrush = cross.rb();
  EXPECT_TRUE(SelectBrush(p(), &bo));
  const std::string crossImage = HatchImage([](int x, int y) { return Horizontal(x, y) || Vertical(x, y); });
  EXPECT_EQ(job.Take(), "bru 7 #FFFFFF #404040 32 32 4 <!" + crossImage + "!>;\nbrs 7;\n");
  SelectSolidBrush(p(), 0x000000);
  EXPECT_TRUE(SelectBrush(p(), &bo));
  EXPECT_EQ(job.Take(), "brs 0;\nbrs 7;\n");
  // Other colours: defined again under the same id.
  RbrushSetPaletteWord(cross.rb(), 0, 0x000000);
  SelectBrush(p(), &bo);
  EXPECT_EQ(job.Take().substr(0, 22), "bru 7 #FFFFFF #00 32 3");

  // The hatch images themselves.
  EXPECT_EQ(HatchBitmaps[HS_HORIZONTAL][12 * 4], 0xFF);
  EXPECT_EQ(HatchBitmaps[HS_HORIZONTAL][11 * 4], 0x00);
  EXPECT_EQ(HatchBitmaps[HS_VERTICAL][1], 0x0F);
  EXPECT_EQ(HatchBitmaps[HS_FDIAGONAL][0], 0xF0);   // row 0: columns 0..3
  EXPECT_EQ(HatchBitmaps[HS_BDIAGONAL][3], 0x0F);   // row 0: columns 28..31
  EXPECT_EQ(HatchBitmaps[HS_DIAGCROSS][0], 0xE0);   // row 0 = row 31 of both diagonals
  EXPECT_EQ(HatchBitmaps[HS_DIAGCROSS][3], 0x07);
  struct Style {
    ULONG style;
    std::string image;
  } styles[] = {
      {HS_HORIZONTAL, HatchImage(Horizontal)},
      {HS_VERTICAL, HatchImage(Vertical)},
      {HS_FDIAGONAL, HatchImage(Forward)},
      {HS_BDIAGONAL, HatchImage(Backward)},
      {HS_CROSS, crossImage},
      {HS_DIAGCROSS, HatchImage([](int x, int y) { return Forward(x, (y + 31) % 32) || Backward(x, (y + 31) % 32); })},
  };
  for (const Style& st : styles) EXPECT_EQ(Block(HatchBitmaps[st.style], 128), st.image) << st.style;
}

TEST_F(Brushes, NullRealizationSelectsNoBrush) {
  BRUSHOBJ bo{};
  bo.iSolidColor = 0xFFFFFFFF;
  EXPECT_FALSE(SelectBrush(p(), &bo));
  EXPECT_EQ(job.Take(), "brs -1;\n");
}

// A small pattern is enlarged twice; the enlarged copy and an equal 16 x 16
// pattern share one cache slot. Patterns of the engine's kind 6 are patterns.
TEST_F(Brushes, SmallPatternEnlargedAndCached) {
  Rbrush small = OneBitPattern(8, 8, {0xF0});
  Rbrush large = OneBitPattern(16, 16, {0xFF, 0x00});
  BRUSHOBJ bo{};
  bo.iSolidColor = 0xFFFFFFFF;
  bo.pvRbrush = small.rb();
  EXPECT_TRUE(SelectBrush(p(), &bo));
  std::string rows;
  for (int y = 0; y < 16; ++y) rows += std::string("\xFF\x00", 2);
  EXPECT_EQ(job.Take(), "bru 11 #FFFFFF #00 16 16 2 <!" + rows + "!>;\nbrs 11;\n");
  bo.pvRbrush = large.rb();
  SelectSolidBrush(p(), 0);
  EXPECT_TRUE(SelectBrush(p(), &bo));
  EXPECT_EQ(job.Take(), "brs 0;\nbrs 11;\n");
}

TEST_F(Brushes, RowsWrittenTopFirst) {
  // Bottom-up rows: the last stored row is the top one.
  std::vector<uint8_t> rows = {0xAA, 0xAA, 0, 0, 0x55, 0x55, 0, 0};
  Rbrush b = MakeBrush(8, BMF_1BPP, 16, 2, 0, rows, 0x000000, 0xFFFFFF);
  EXPECT_EQ(OutputPatternBrush(p(), b.rb(), 12), 12);
  EXPECT_EQ(job.Take(), "bru 12 #FFFFFF #00 16 2 2 <!\x55\x55\xAA\xAA!>;\n");

  // 24-bit rows are dithered: white sets every bit, black none.
  std::vector<uint8_t> px(48 + 0, 0);
  for (int x = 0; x < 8; ++x) px[3 * x] = px[3 * x + 1] = px[3 * x + 2] = 0xFF;
  Rbrush c = MakeBrush(8, BMF_24BPP, 16, 1, BMF_TOPDOWN, px, 0, 0);
  EXPECT_EQ(OutputPatternBrush(p(), c.rb(), 13), 13);
  EXPECT_EQ(job.Take(), "bru 13 #FFFFFF #00 16 1 2 <!" + std::string("\xFF\0", 2) + "!>;\n");

  // A format the printer cannot take: nothing written, brush 0.
  Rbrush d = MakeBrush(8, BMF_8RLE, 4, 4, 0, {}, 0, 0);
  EXPECT_EQ(OutputPatternBrush(p(), d.rb(), 14), 0);
  EXPECT_EQ(update_pattern_brush_ext(p(), d.rb(), 2), 0);
  EXPECT_EQ(job.Take(), "rem error: update_pattern_brush_ext;\n");
}

TEST_F(Brushes, EleventhPatternEvictsTheOldest) {
  std::vector<Rbrush> pats;
  for (int i = 0; i < 12; ++i) pats.push_back(OneBitPattern(16, 16, {static_cast<uint8_t>(i), 0x01}));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ChoosePattern(p(), pats[i].rb()), 11 + i);
  job.Take();
  EXPECT_EQ(ChoosePattern(p(), pats[10].rb()), 11);  // slot 0 was the oldest
  EXPECT_EQ(job.Take().substr(0, 7), "bru 11 ");
  EXPECT_EQ(ChoosePattern(p(), pats[1].rb()), 12);   // still cached
  EXPECT_EQ(job.Take(), "");
  EXPECT_EQ(ChoosePattern(p(), pats[0].rb()), 12);   // gone: replaces the next oldest
  EXPECT_EQ(LookupPattern(p(), pats[1].rb()), -1);
  EXPECT_EQ(LookupPattern(p(), pats[10].rb()), 11);
}

TEST_F(Brushes, DitherBrushes) {
  EXPECT_TRUE(DitherBrushForColour(p(), 0x808080));  // grey 128: pattern 32 - (132 >> 3) = 16
  EXPECT_EQ(job.Take(), "bru 11 #00 #FFFFFF 8 8 1 <!" + DitherPattern16() + "!>;\nbrs 11;\n");
  EXPECT_TRUE(DitherBrushForColour(p(), 0x808080));
  EXPECT_EQ(job.Take(), "");
  DitherBrushForColour(p(), 0x000000);
  EXPECT_EQ(job.Take(), "bru 12 #00 #FFFFFF 8 8 1 <!" + std::string(8, '\xFF') + "!>;\nbrs 12;\n");
  DitherBrushForColour(p(), 0xFFFFFF);
  EXPECT_EQ(job.Take(), "bru 13 #00 #FFFFFF 8 8 1 <!" + std::string(8, '\0') + "!>;\nbrs 13;\n");

  Rbrush notDither = OneBitPattern(8, 8, {0x01});
  EXPECT_FALSE(SelectDitherBrush(p(), notDither.rb()));
  EXPECT_EQ(job.Take(), "rem  dither brush error;\n");
}

TEST_F(Brushes, DitherBrushWithoutMemory) {
  AllocListFree(static_cast<AllocList*>(Native(p()).pool));
  Native(p()).pool = nullptr;
  const uint8_t pattern[8] = {};
  EXPECT_FALSE(OutputDitherBrush(p(), pattern));
  EXPECT_EQ(job.Take(), "rem error: output dither brush;\n");
  // A pattern that cannot be cached is defined under 9 every time.
  Rbrush pat = OneBitPattern(16, 1, {0x0F});
  EXPECT_EQ(ChoosePattern(p(), pat.rb()), 9);
  EXPECT_EQ(ChoosePattern(p(), pat.rb()), 9);
  const std::string def = "bru 9 #FFFFFF #00 16 1 2 <!" + std::string("\x0F\0", 2) + "!>;\n";
  EXPECT_EQ(job.Take(), def + def);
}

TEST_F(Brushes, Pens) {
  FLOAT_LONG style[2];
  style[0].l = 3;
  style[1].l = 1;
  BRUSHOBJ black{};
  BRUSHOBJ red{};
  red.iSolidColor = 0xFF0000;
  auto pen = [](FLONG fl, ULONG cstyle, PFLOAT_LONG pstyle) {
    LINEATTRS la{};
    la.fl = fl;
    la.elWidth.l = 1;
    la.eMiterLimit = 10.0f;
    la.cstyle = cstyle;
    la.pstyle = pstyle;
    return la;
  };
  job.dm().base.mirror.dmPrintQuality = 600;
  struct Case {
    const char* name;
    LINEATTRS la;
    BRUSHOBJ* pbo;
    bool fill;
    BOOL result;
    const char* want;
  } cases[] = {
      {"cosmetic", pen(0, 0, nullptr), &black, false, TRUE, "brc 10 #00;\nlnc 0 10 %1 F M %10 0;\nlns 0;\n"},
      {"null", pen(0, 0, nullptr), nullptr, false, TRUE, "lns -1;\n"},
      {"styled", pen(0, 2, style), &black, false, TRUE, "lnp 0 10 %1 7 F M %10 0 96 2 72 24;\nlns 0;\n"},
      {"alternate", pen(LA_ALTERNATE, 0, nullptr), &black, false, TRUE, "lnp 0 10 %1 8 F M %10 0 128;\nlns 0;\n"},
      {"geometric", pen(LA_GEOMETRIC, 0, nullptr), &black, false, FALSE, "rem geometric pen;\nlns 0;\n"},
      {"fill", pen(0, 0, nullptr), &red, true, TRUE, "brc 2 #4C4C4C;\nbrs 2;\nlnc 0 2 %1 F M %10 0;\nlns 0;\n"},
  };
  for (Case& c : cases) {
    SelectLineStyle(p(), 5);  // so that each case selects its style again
    job.Take();
    BOOL got = c.fill ? SelectFillPen(p(), c.pbo, &c.la) : SelectPen(p(), c.pbo, &c.la);
    EXPECT_EQ(got, c.result) << c.name;
    EXPECT_EQ(job.Take(), c.want) << c.name;
  }
  BRUSHOBJ pattern{};
  pattern.iSolidColor = 0xFFFFFFFF;
  EXPECT_FALSE(SelectLineColour(p(), &pattern));
  SelectLineStyle(p(), 5);
  job.Take();
  LINEATTRS la = pen(0, 0, nullptr);
  SelectPen(p(), &pattern, &la);
  EXPECT_EQ(job.Take(), "rem cosmetic line with user defined pattern brush;\nlnc 0 10 %1 F M %10 0;\nlns 0;\n");
  EXPECT_EQ(FloatToFix8(1.5f), 384);
}

TEST_F(Brushes, BackgroundModeAndImageColours) {
  SetBrushMode(p(), 1);
  SetBrushMode(p(), 1);
  SetBrushMode(p(), 2);
  SetBrushMode(p(), 7);
  SetImageColours(p(), 0x000000, 0xFFFFFF);
  SetImageColours(p(), 0x000000, 0xFFFFFF);
  SetImageColours(p(), 0x000000, 0x0000FF);
  EXPECT_EQ(job.Take(), "brm 1;\nbrm 0;\nbrm 1;\nbri #00 #FFFFFF;\nbri #00 #4C4C4C;\n");
}

// Realization by the engine's brush object: hatches keep the translated
// colours, patterns their rows; 8-bit patterns become 24-bit rows.
TEST_F(Brushes, Realize) {
  SURFOBJ target{};
  target.dhpdev = reinterpret_cast<DHPDEV>(p());
  ULONG table[2] = {0xC08040, 0xFFFFFF};  // device colours: blue in the low byte
  XLATEOBJ xlo{};
  xlo.flXlate = XO_TABLE;
  xlo.cEntries = 2;
  xlo.pulXlate = table;

  eng::Brush hatch;
  ASSERT_TRUE(PdlRealizeBrushBody(&hatch, &target, nullptr, nullptr, &xlo, HS_CROSS));
  auto* rb = static_cast<RealizedBrush*>(hatch.pvRbrush);
  EXPECT_EQ(rb->kind, static_cast<ULONG>(HS_CROSS));
  EXPECT_EQ(rb->paletteOffset, 32u);
  EXPECT_EQ(RbrushPaletteWord(rb, 0), 0x4080C0u);  // kept as an RGB word
  EXPECT_EQ(RbrushPaletteWord(rb, 1), 0xFFFFFFu);

  uint8_t bits1[2 * 4] = {0xC0, 0, 0, 0, 0x30, 0, 0, 0};
  SURFOBJ pat{};
  pat.sizlBitmap = {2, 2};
  pat.iBitmapFormat = BMF_1BPP;
  pat.pvBits = pat.pvScan0 = bits1;
  pat.cjBits = sizeof bits1;
  pat.lDelta = 4;
  eng::Brush one;
  ASSERT_TRUE(PdlRealizeBrushBody(&one, &target, &pat, nullptr, &xlo, HS_DDI_MAX));
  rb = static_cast<RealizedBrush*>(one.pvRbrush);
  EXPECT_EQ(rb->format, static_cast<ULONG>(BMF_1BPP));
  EXPECT_EQ(rb->paletteOffset, 40u);
  EXPECT_EQ(Block(RbrushBits(rb), 8), Block(bits1, 8));

  uint8_t bits8[2 * 4] = {0, 1, 0, 0, 1, 0, 0, 0};
  pat.iBitmapFormat = BMF_8BPP;
  pat.pvBits = pat.pvScan0 = bits8;
  eng::Brush eight;
  ASSERT_TRUE(PdlRealizeBrushBody(&eight, &target, &pat, nullptr, &xlo, HS_DDI_MAX));
  rb = static_cast<RealizedBrush*>(eight.pvRbrush);
  EXPECT_EQ(rb->format, static_cast<ULONG>(BMF_24BPP));
  EXPECT_EQ(rb->flags & BMF_TOPDOWN, static_cast<ULONG>(BMF_TOPDOWN));
  const uint8_t want[16] = {0x40, 0x80, 0xC0, 0xFF, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0x40, 0x80, 0xC0, 0, 0};
  EXPECT_EQ(Block(RbrushBits(rb), 16), Block(want, 16));

  // A block that is not a device block, and a pattern without rows, are refused.
  SURFOBJ stranger{};
  EXPECT_FALSE(PdlRealizeBrushBody(&hatch, &stranger, nullptr, nullptr, &xlo, HS_CROSS));
  pat.sizlBitmap = {0, 2};
  EXPECT_FALSE(PdlRealizeBrushBody(&eight, &target, &pat, nullptr, &xlo, HS_DDI_MAX));
}

// One-bit output takes the brush's RGB word and the source palette, whose
// entries swap places (a hatch's lines are its source colour 0).
TEST_F(Brushes, OneBitModeTakesRgbColours) {
  job.dm().ext.f1Plane1Bit_Check = 1;
  job.dm().base.lpGraphicsMode = 2;
  BRUSHOBJ bo{};
  bo.iSolidColor = 1;  // an index into the one-bit palette
  bo.ulRGBColor = 0x0000FF;
  SelectBrush(p(), &bo);
  EXPECT_EQ(job.Take(), "brc 2 #4C4C4C;\nbrs 2;\n");

  SURFOBJ target{};
  target.dhpdev = reinterpret_cast<DHPDEV>(p());
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  eng::Brush hatch;
  ASSERT_TRUE(PdlRealizeBrushBody(&hatch, &target, nullptr, nullptr, &trivial, HS_HORIZONTAL));
  auto* rb = static_cast<RealizedBrush*>(hatch.pvRbrush);
  EXPECT_EQ(RbrushPaletteWord(rb, 0), 0xFFFFFFu);  // no readable source palette: {black, white} swapped
  EXPECT_EQ(RbrushPaletteWord(rb, 1), 0x000000u);
}

}  // namespace
