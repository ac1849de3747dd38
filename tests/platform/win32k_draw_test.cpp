// The engine's drawing into bitmap surfaces, against pixels worked out here:
// plain copies clipped to their source, one-bit spans and lines, text merged
// into one-bit surfaces, filled polygons and wide lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/win32k/engine.h"
#include "win/winddi.h"

namespace {

struct Surface {
  HBITMAP handle = nullptr;
  SURFOBJ* so = nullptr;
  Surface(LONG w, LONG h, ULONG format) {
    handle = EngCreateBitmap(SIZEL{w, h}, 0, format, BMF_TOPDOWN, nullptr);
    so = handle ? EngLockSurface(reinterpret_cast<HSURF>(handle)) : nullptr;
  }
  ~Surface() {
    if (so) EngUnlockSurface(so);
    if (handle) EngDeleteSurface(reinterpret_cast<HSURF>(handle));
  }
  uint8_t* Row(LONG y) const { return static_cast<uint8_t*>(so->pvScan0) + y * so->lDelta; }
  ULONG Rgb(LONG x, LONG y) const {
    const uint8_t* p = Row(y) + 3 * x;
    return p[0] | (p[1] << 8) | (p[2] << 16);
  }
  bool Bit(LONG x, LONG y) const { return (Row(y)[x / 8] >> (7 - x % 8)) & 1; }
};

TEST(EngineDraw, PlainCopyWritesOnlyPixelsWhoseSourceLiesInside) {
  Surface src(6, 4, BMF_24BPP), rgb(10, 8, BMF_24BPP), bits(10, 8, BMF_1BPP);
  ASSERT_TRUE(src.so && rgb.so && bits.so);
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 6; ++x) {
      const ULONG v = 0x10203 * (y * 6 + x + 1);
      uint8_t* p = src.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>(v), p[1] = static_cast<uint8_t>(v >> 8), p[2] = static_cast<uint8_t>(v >> 16);
    }
  // The source origin lies left of the source, the rectangle reaches below it.
  RECTL target{1, 1, 9, 7};
  POINTL origin{-2, 1};
  for (Surface* t : {&rgb, &bits}) {
    for (LONG y = 0; y < 8; ++y) std::memset(t->Row(y), 0xAA, static_cast<size_t>(t->so->lDelta));
    ASSERT_TRUE(EngBitBlt(t->so, src.so, nullptr, nullptr, nullptr, &target, &origin, nullptr, nullptr, nullptr,
                          0xCCCC));
  }
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 10; ++x) {
      const LONG sx = x - 1 - 2, sy = y - 1 + 1;
      const bool copied = x >= 1 && x < 9 && y >= 1 && y < 7 && sx >= 0 && sx < 6 && sy >= 0 && sy < 4;
      const ULONG v = 0x10203 * (sy * 6 + sx + 1) & 0xFFFFFF;
      SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
      EXPECT_EQ(rgb.Rgb(x, y), copied ? v : 0xAAAAAAu);
      EXPECT_EQ(bits.Bit(x, y), copied ? bool(v & 1) : bool((0xAA >> (7 - x % 8)) & 1));
    }
}

// Rows of a copy into a one-bit surface: bit by bit to the first byte
// boundary, then whole bytes, then the rest; a source row equal to the one
// before it is written again with its own values.
TEST(EngineDraw, PlainCopyIntoOneBitRowsKeepsTheBitsAroundIt) {
  const LONG w = 30, h = 6;
  Surface src(w, h, BMF_24BPP), bits(40, h, BMF_1BPP);
  ASSERT_TRUE(src.so && bits.so);
  const int band[h] = {0, 0, 1, 0, 0, 2};  // rows A A B A A C
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) {
      uint8_t* p = src.Row(y) + 3 * x;
      p[0] = static_cast<uint8_t>((x * 5 + band[y] * 3) % 7 < 3), p[1] = 0x40, p[2] = static_cast<uint8_t>(band[y]);
    }
  // Across bytes with both ends inside one, inside one byte, whole bytes.
  struct Case {
    LONG left, width;
  } cases[] = {{3, 30}, {2, 3}, {8, 16}};
  for (const Case& c : cases) {
    for (LONG y = 0; y < h; ++y) std::memset(bits.Row(y), 0xAA, static_cast<size_t>(bits.so->lDelta));
    RECTL target{c.left, 0, c.left + c.width, h};
    POINTL origin{0, 0};
    ASSERT_TRUE(EngBitBlt(bits.so, src.so, nullptr, nullptr, nullptr, &target, &origin, nullptr, nullptr, nullptr,
                          0xCCCC));
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < 40; ++x) {
        const bool inside = x >= c.left && x < c.left + c.width;
        SCOPED_TRACE(testing::Message() << "left " << c.left << " x " << x << " y " << y);
        EXPECT_EQ(bits.Bit(x, y),
                  inside ? bool(src.Row(y)[3 * (x - c.left)] & 1) : bool((0xAA >> (7 - x % 8)) & 1));
      }
  }
}

// 24-bit colours copied onto a two-colour surface take the colour the
// translation gives for each, the first of the two where both are as near.
TEST(EngineDraw, CopyOntoTwoColoursTakesTheNearerColour) {
  const LONG w = 64;
  Surface src(w, 1, BMF_24BPP), bits(w, 1, BMF_1BPP);
  ASSERT_TRUE(src.so && bits.so);
  eng::Surface* target = eng::FindSurface(bits.so->hsurf);
  ASSERT_TRUE(target);
  for (const std::vector<ULONG>& colours : {std::vector<ULONG>{0x000000, 0xFFFFFF},
                                            std::vector<ULONG>{0xFF0000, 0x0000FF}}) {
    target->colors = colours;
    std::vector<ULONG> values = {0x000000, 0xFFFFFF, 0x808080, 0x7F7F7F, 0xFF0000, 0x0000FF, 0x800080};
    for (LONG i = static_cast<LONG>(values.size()); i < w; ++i) values.push_back((0x9E3779B9u * ULONG(i)) >> 8);
    for (LONG x = 0; x < w; ++x) {
      uint8_t* p = src.Row(0) + 3 * x;
      p[0] = static_cast<uint8_t>(values[x]), p[1] = static_cast<uint8_t>(values[x] >> 8),
      p[2] = static_cast<uint8_t>(values[x] >> 16);
    }
    eng::Xlate xlate;
    eng::BuildXlate(xlate, src.so, bits.so);
    RECTL all{0, 0, w, 1};
    POINTL origin{0, 0};
    ASSERT_TRUE(EngBitBlt(bits.so, src.so, nullptr, nullptr, &xlate, &all, &origin, nullptr, nullptr, nullptr, 0xCCCC));
    for (LONG x = 0; x < w; ++x)
      EXPECT_EQ(bits.Bit(x, 0), XLATEOBJ_iXlate(&xlate, values[x]) == 1) << std::hex << values[x];
    EXPECT_EQ(bits.Bit(6, 0), false);  // purple: as near to red as to blue
    // Stretched (here mirrored), a row's colours are translated together: the same colours.
    std::memset(bits.Row(0), 0x5A, (w + 7) / 8);
    RECTL mirrored{w, 0, 0, 1};
    ASSERT_TRUE(EngStretchBlt(bits.so, src.so, nullptr, nullptr, &xlate, nullptr, nullptr, &all, &mirrored, nullptr,
                              COLORONCOLOR));
    for (LONG x = 0; x < w; ++x)
      EXPECT_EQ(bits.Bit(w - 1 - x, 0), XLATEOBJ_iXlate(&xlate, values[x]) == 1) << std::hex << values[x];
  }
}

// Stretching takes for each target pixel the source pixel at the same
// fraction of the rectangle (mirrored where one extent is negative); a
// source row drawn on several target rows gives each of them its pixels,
// and target pixels whose source lies outside the source keep their value.
TEST(EngineDraw, StretchedCopiesRepeatSourceRowsAndColumns) {
  const LONG sw = 5, sh = 3;
  Surface src(sw, sh, BMF_24BPP), rgb(16, 12, BMF_24BPP);
  ASSERT_TRUE(src.so && rgb.so);
  auto value = [](LONG x, LONG y) { return ULONG(0x010101 * (y * 5 + x + 1)); };
  for (LONG y = 0; y < sh; ++y)
    for (LONG x = 0; x < sw; ++x) {
      uint8_t* p = src.Row(y) + 3 * x;
      p[0] = p[1] = p[2] = static_cast<uint8_t>(value(x, y));
    }
  struct Case {
    RECTL dst, from;
  } cases[] = {
      {{1, 1, 11, 10}, {0, 0, 5, 3}},   // twice as wide, three times as tall
      {{1, 10, 11, 1}, {0, 0, 5, 3}},   // upside down
      {{0, 0, 16, 12}, {-1, 1, 7, 5}},  // reaching past the source on every side
  };
  for (const Case& c : cases) {
    for (LONG y = 0; y < 12; ++y) std::memset(rgb.Row(y), 0xAA, static_cast<size_t>(rgb.so->lDelta));
    RECTL dst = c.dst, from = c.from;
    ASSERT_TRUE(EngStretchBlt(rgb.so, src.so, nullptr, nullptr, nullptr, nullptr, nullptr, &dst, &from, nullptr,
                              COLORONCOLOR));
    const bool flip = c.dst.bottom < c.dst.top;
    const LONG top = flip ? c.dst.bottom : c.dst.top, bottom = flip ? c.dst.top : c.dst.bottom;
    const LONG dw = c.dst.right - c.dst.left, dh = bottom - top;
    const LONG fw = c.from.right - c.from.left, fh = c.from.bottom - c.from.top;
    for (LONG y = 0; y < 12; ++y)
      for (LONG x = 0; x < 16; ++x) {
        ULONG want = 0xAAAAAA;
        if (x >= c.dst.left && x < c.dst.right && y >= top && y < bottom) {
          const LONG oy = flip ? bottom - 1 - y : y - top;
          const LONG sx = c.from.left + (x - c.dst.left) * fw / dw, sy = c.from.top + oy * fh / dh;
          if (sx >= 0 && sx < sw && sy >= 0 && sy < sh) want = value(sx, sy);
        }
        SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
        EXPECT_EQ(rgb.Rgb(x, y), want);
      }
  }
}

// A one-bit surface with a line from a to b stroked in value 1.
std::vector<std::vector<bool>> Stroke(POINTL a, POINTL b) {
  Surface s(40, 12, BMF_1BPP);
  for (LONG y = 0; y < 12; ++y) std::memset(s.Row(y), 0, static_cast<size_t>(s.so->lDelta));
  PATHOBJ* path = EngCreatePath();
  PATHOBJ_bMoveTo(path, POINTFIX{a.x * 16, a.y * 16});
  POINTFIX to{b.x * 16, b.y * 16};
  PATHOBJ_bPolyLineTo(path, &to, 1);
  BRUSHOBJ brush{};
  brush.iSolidColor = 1;
  LINEATTRS line{};
  line.elWidth.l = 1;
  EngStrokePath(s.so, path, nullptr, nullptr, &brush, nullptr, &line, R2_COPYPEN | (R2_COPYPEN << 8));
  EngDeletePath(path);
  std::vector<std::vector<bool>> out(12, std::vector<bool>(40));
  for (LONG y = 0; y < 12; ++y)
    for (LONG x = 0; x < 40; ++x) out[y][x] = s.Bit(x, y);
  return out;
}

TEST(EngineDraw, OneBitLinesSetEachPixelOfTheirPathAndNoOther) {
  // Horizontal within one byte and across bytes.
  struct Case {
    POINTL a, b;
    std::vector<std::pair<LONG, LONG>> rows;  // per row from a.y: first and last pixel
  } cases[] = {
      {{2, 1}, {5, 1}, {{2, 5}}},
      {{3, 2}, {27, 2}, {{3, 27}}},
  };
  for (const Case& c : cases) {
    auto got = Stroke(c.a, c.b);
    SCOPED_TRACE(testing::Message() << "line to " << c.b.x << "," << c.b.y);
    size_t set = 0;
    for (const auto& row : got)
      for (bool b : row) set += b;
    size_t want = 0;
    for (size_t i = 0; i < c.rows.size(); ++i) {
      const LONG y = c.a.y + static_cast<LONG>(i);
      for (LONG x = c.rows[i].first; x <= c.rows[i].second; ++x) EXPECT_TRUE(got[y][x]) << x << "," << y;
      want += static_cast<size_t>(c.rows[i].second - c.rows[i].first + 1);
    }
    EXPECT_EQ(set, want);
  }
  // A shallow diagonal: one pixel in each column from end to end, stepping
  // down a row at a time.
  auto got = Stroke({0, 0}, {15, 3});
  LONG previous = 0;
  size_t set = 0;
  for (const auto& row : got)
    for (bool b : row) set += b;
  EXPECT_EQ(set, 16u);
  for (LONG x = 0; x < 16; ++x) {
    LONG y = 0;
    while (y < 12 && !got[y][x]) ++y;
    ASSERT_LT(y, 12) << "column " << x;
    EXPECT_TRUE(y == previous || y == previous + 1) << "column " << x;
    previous = y;
  }
  EXPECT_TRUE(got[0][0]);
  EXPECT_TRUE(got[3][15]);
}

// Text drawn into a one-bit surface (glyph rows merged a byte or a word at a
// time) sets or clears exactly the pixels the same text sets in an 8-bit
// surface, span by span: glyphs cut by the surface's edges and by a clip of
// two rectangles, narrow and wide glyphs, at every bit offset of a byte.
TEST(EngineDraw, OneBitTextTakesThePixelsOfTheSpanByPixelDrawing) {
  constexpr LONG kW = 203, kH = 90;
  struct Case {
    LONG height;  // of the font, in pixels
    LONG x, y;
    bool clipped;
  } cases[] = {
      {30, 0, 10, false},  {30, 3, 10, false},  {30, -13, 5, false},  {30, 170, 60, false},
      {30, 5, -12, false}, {30, 11, 20, true},  {80, -7, 0, false},   {80, 61, 10, true},
      {80, 150, 30, false}, {12, 196, 40, false},
  };
  for (const Case& c : cases) {
    for (ULONG value : {1u, 0u}) {
      for (LONG shift = 0; shift < 8; ++shift) {
        SCOPED_TRACE(testing::Message() << "height " << c.height << " at " << c.x + shift << "," << c.y
                                        << " value " << value << (c.clipped ? " clipped" : ""));
        LOGFONTW lf{};
        lf.lfHeight = -c.height;
        const std::u16string face = u"DejaVu Sans";
        std::memcpy(lf.lfFaceName, face.c_str(), 2 * (face.size() + 1));
        eng::RealFont* font = eng::RealizeFont(lf, 600, 600);
        ASSERT_NE(font, nullptr);
        const std::u16string text = u"Wm@g|";
        Surface bits(kW, kH, BMF_1BPP), bytes(kW, kH, BMF_8BPP);
        ASSERT_TRUE(bits.so && bytes.so);
        for (LONG y = 0; y < kH; ++y) {
          std::memset(bits.Row(y), 0x5A ^ y, static_cast<size_t>(bits.so->lDelta));
          for (LONG x = 0; x < kW; ++x) bytes.Row(y)[x] = bits.Bit(x, y);
        }
        eng::Clip clip;
        eng::SetClipRects(clip, {RECTL{0, 0, 40, 50}, RECTL{55, 20, 120, 80}}, RECTL{0, 0, kW, kH}, !c.clipped);
        BRUSHOBJ brush{};
        brush.iSolidColor = value;
        for (Surface* s : {&bits, &bytes}) {
          STROBJ* str = eng::MakeString(font, c.x + shift, c.y, text.data(), static_cast<UINT>(text.size()),
                                        nullptr, false);
          EXPECT_TRUE(EngTextOut(s->so, str, eng::FontObj(font), &clip, nullptr, nullptr, &brush, nullptr, nullptr,
                                 R2_COPYPEN | (R2_COPYPEN << 8)));
          eng::DeleteString(str);
        }
        eng::DeleteFont(font);
        LONG differ = 0, inked = 0;
        for (LONG y = 0; y < kH; ++y)
          for (LONG x = 0; x < kW; ++x) {
            differ += bits.Bit(x, y) != (bytes.Row(y)[x] != 0);
            inked += (bytes.Row(y)[x] != 0) != bool(((0x5A ^ y) >> (7 - x % 8)) & 1);
          }
        EXPECT_EQ(differ, 0);
        if (shift == 0) {
          EXPECT_GT(inked, 0);  // the text reached the surface
        }
      }
    }
  }
}

// A row's crossing of a polygon edge: the first pixel whose centre lies at or
// right of it, and +1 for an edge going down.
struct Crossing {
  LONG pixel;
  int dir;
};

// The pixels a scanline fill of closed polygons (points in device pixels)
// covers, worked out pixel by pixel: a pixel is inside when the crossings at
// or left of its centre wind (or, alternate, count odd) and one lies right.
std::vector<std::vector<bool>> Covered(const std::vector<std::vector<std::pair<double, double>>>& polys, LONG w,
                                       LONG h, bool winding) {
  std::vector<std::vector<bool>> out(h, std::vector<bool>(w));
  for (LONG y = 0; y < h; ++y) {
    double sy = y + 0.5;
    std::vector<Crossing> row;
    for (const auto& p : polys)
      for (size_t i = 0; i < p.size(); ++i) {
        auto a = p[i], b = p[(i + 1) % p.size()];
        if (a.second == b.second || sy < std::min(a.second, b.second) || sy >= std::max(a.second, b.second))
          continue;
        double x = a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second);
        row.push_back({static_cast<LONG>(std::ceil(x - 0.5)), b.second > a.second ? 1 : -1});
      }
    for (LONG x = 0; x < w; ++x) {
      int wind = 0;
      bool right = false;
      for (const Crossing& c : row) {
        if (c.pixel <= x) wind += winding ? c.dir : 1;
        else right = true;
      }
      out[y][x] = right && (winding ? wind != 0 : (wind & 1));
    }
  }
  return out;
}

TEST(EngineDraw, FillsAndWideLinesCoverThePixelCentresTheirEdgesEnclose) {
  constexpr LONG kW = 90, kH = 70;
  std::mt19937 rng(7);
  std::uniform_int_distribution<FIX> coord(-60, 95 * 16);
  for (int round = 0; round < 40; ++round) {
    // A figure of random points (crossing itself, partly off the surface).
    int n = 3 + round % 9;
    std::vector<POINTFIX> pts(n);
    for (POINTFIX& p : pts) p = POINTFIX{coord(rng), coord(rng) * kH / kW};
    std::vector<std::pair<double, double>> poly;
    for (const POINTFIX& p : pts) poly.push_back({p.x / 16.0, p.y / 16.0});
    PATHOBJ* path = EngCreatePath();
    PATHOBJ_bMoveTo(path, pts[0]);
    PATHOBJ_bPolyLineTo(path, pts.data() + 1, static_cast<ULONG>(n - 1));
    PATHOBJ_bCloseFigure(path);
    BRUSHOBJ brush{};
    brush.iSolidColor = 1;
    SCOPED_TRACE(testing::Message() << "round " << round);

    // Filled, both rules, set over a clear surface.
    for (bool winding : {false, true}) {
      Surface s(kW, kH, BMF_1BPP);
      for (LONG y = 0; y < kH; ++y) std::memset(s.Row(y), 0, static_cast<size_t>(s.so->lDelta));
      ASSERT_TRUE(EngFillPath(s.so, path, nullptr, &brush, nullptr, R2_COPYPEN | (R2_COPYPEN << 8),
                              winding ? FP_WINDINGMODE : FP_ALTERNATEMODE));
      auto want = Covered({poly}, kW, kH, winding);
      for (LONG y = 0; y < kH; ++y)
        for (LONG x = 0; x < kW; ++x) ASSERT_EQ(s.Bit(x, y), want[y][x]) << x << "," << y << " winding " << winding;
    }

    // Stroked wide: every segment is its own quadrilateral. With an inverting
    // mix the pixels where two overlap flip back; copying the pen sets the
    // pixels of any of them.
    LINEATTRS line{};
    line.fl = LA_GEOMETRIC;
    line.elWidth.e = static_cast<FLOAT>(2 + round % 7) + (round % 3 ? 0.0f : 0.37f);
    std::vector<std::vector<bool>> flipped(kH, std::vector<bool>(kW)), covered = flipped;
    for (int i = 0; i < n; ++i) {
      auto a = poly[i], b = poly[(i + 1) % n];
      double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
      if (len == 0) continue;
      double width = line.elWidth.e, nx = -dy / len * width / 2, ny = dx / len * width / 2;
      auto quad = Covered({{{a.first + nx, a.second + ny}, {b.first + nx, b.second + ny},
                            {b.first - nx, b.second - ny}, {a.first - nx, a.second - ny}}},
                          kW, kH, true);
      for (LONG y = 0; y < kH; ++y)
        for (LONG x = 0; x < kW; ++x) {
          flipped[y][x] = flipped[y][x] != quad[y][x];
          covered[y][x] = covered[y][x] || quad[y][x];
        }
    }
    for (MIX mix : {R2_XORPEN, R2_COPYPEN}) {
      Surface s(kW, kH, BMF_1BPP);
      for (LONG y = 0; y < kH; ++y) std::memset(s.Row(y), 0, static_cast<size_t>(s.so->lDelta));
      ASSERT_TRUE(EngStrokePath(s.so, path, nullptr, nullptr, &brush, nullptr, &line, mix | (mix << 8)));
      const auto& want = mix == R2_XORPEN ? flipped : covered;
      for (LONG y = 0; y < kH; ++y)
        for (LONG x = 0; x < kW; ++x) ASSERT_EQ(s.Bit(x, y), want[y][x]) << "stroke " << x << "," << y << " mix " << mix;
    }
    EngDeletePath(path);
  }
}

}  // namespace
