// Image commands, PackBits rows, the ordered dither of ink images, the
// rectangle commands and the page transform of rectangles and pixel rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "tests/pdl/pdl_job.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zttest::PdlJob;

Bytes Encode(const Bytes& row) {
  Bytes out(2 * row.size() + 2);
  out.resize(PackBitsEncode(row.data(), static_cast<ULONG>(row.size()), out.data()));
  return out;
}

// The reader's side: h >= 0 is h + 1 literal bytes, h < 0 one byte 1 - h times.
Bytes Decode(const Bytes& code) {
  Bytes out;
  for (size_t i = 0; i < code.size();) {
    int h = static_cast<int8_t>(code[i++]);
    if (h >= 0) {
      for (int k = 0; k <= h; ++k) out.push_back(code.at(i++));
    } else {
      uint8_t b = code.at(i++);
      out.insert(out.end(), 1 - h, b);
    }
  }
  return out;
}

std::string Str(const Bytes& b) { return std::string(b.begin(), b.end()); }

class ImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStateCache(job.pdev);
    job.pdev->nupScale = 10000;
    job.dm().ext.lpDither = 0;
    job.Take();
  }
  PdlJob job;
};

TEST(PackBits, CodesRowsByteForByte) {
  struct Case {
    Bytes row;
    Bytes code;
  } cases[] = {
      {Bytes(200, 7), {0x81, 7, 0xB9, 7}},         // runs of at most 128
      {{1, 2, 3}, {0x00, 1, 0x01, 2, 3}},          // the first byte is a run of one
      {{5, 5}, {0xFF, 5}},
      {{1, 2, 2, 2, 3}, {0x00, 1, 0xFE, 2, 0x00, 3}},
      {{1, 2, 3, 3}, {0x00, 1, 0x00, 2, 0xFF, 3}},  // a literal before a run is closed first
      {{9}, {0x00, 9}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encode(c.row), c.code);
    EXPECT_EQ(PackBitsSize(c.row.data(), static_cast<ULONG>(c.row.size())), c.code.size());
  }
  EXPECT_EQ(PackBitsSize(nullptr, 0), 0u);
}

TEST(PackBits, LongLiteralsSplitAt128AndEveryRowDecodes) {
  Bytes ramp(300);
  for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>(i * 7 + 1);
  Bytes code = Encode(ramp);  // a run of one, then 128 + 128 + 43 literals
  ASSERT_EQ(code.size(), 2u + 129 + 129 + 44);
  EXPECT_EQ(code[0], 0x00);
  EXPECT_EQ(code[2], 0x7F);
  EXPECT_EQ(code[2 + 129], 0x7F);
  EXPECT_EQ(code[2 + 258], 42);
  EXPECT_EQ(Decode(code), ramp);

  std::mt19937 rng(7);
  for (int n = 0; n < 400; ++n) {
    Bytes row(1 + rng() % 700);
    int alphabet = 1 + static_cast<int>(rng() % 4);  // few symbols make runs
    for (auto& b : row) b = static_cast<uint8_t>(rng() % alphabet);
    Bytes got = Encode(row);
    ASSERT_EQ(Decode(got), row);
    ASSERT_LE(got.size(), 2 * row.size());
    ASSERT_EQ(PackBitsSize(row.data(), static_cast<ULONG>(row.size())), got.size());
  }
}

// The code a byte-at-a-time encoder gives: a run opens the row; two equal
// bytes end a literal stretch and open a run; units of at most 128.
Bytes ReferenceCode(const Bytes& row) {
  Bytes out;
  size_t i = 0;
  bool run = true;
  while (i < row.size()) {
    size_t end = i + 1;
    if (run) {
      while (end < row.size() && row[end] == row[i]) ++end;
      for (size_t n = end - i; n > 0;) {
        const size_t take = std::min<size_t>(n, 128);
        out.push_back(static_cast<uint8_t>(1 - static_cast<int>(take)));
        out.push_back(row[i]);
        n -= take;
      }
    } else {
      end = i;
      while (end < row.size() && !(end + 1 < row.size() && row[end] == row[end + 1])) ++end;
      for (size_t from = i; from < end; from += 128) {
        const size_t take = std::min<size_t>(end - from, 128);
        out.push_back(static_cast<uint8_t>(take - 1));
        out.insert(out.end(), row.begin() + static_cast<ptrdiff_t>(from),
                   row.begin() + static_cast<ptrdiff_t>(from + take));
      }
    }
    i = end;
    run = !run;
  }
  return out;
}

// Rows made of runs and literal stretches of every length around the unit
// size and the eight-byte word, code for code as the byte-wise encoder.
TEST(PackBits, StructuredRowsCodeAsTheByteWiseEncoder) {
  std::mt19937 rng(28);
  const size_t lengths[] = {1, 2, 7, 8, 9, 15, 16, 17, 127, 128, 129, 130, 255, 256, 257, 300};
  for (int n = 0; n < 3000; ++n) {
    Bytes row;
    const size_t target = rng() % 900;
    while (row.size() < target) {
      const size_t len = rng() % 2 ? lengths[rng() % std::size(lengths)] : 1 + rng() % 40;
      if (rng() % 2) {
        row.insert(row.end(), len, static_cast<uint8_t>(rng() % 3 ? 0 : rng()));
      } else {
        const int alphabet = rng() % 3 ? 256 : 3;  // few symbols: pairs inside the stretch
        for (size_t k = 0; k < len; ++k) row.push_back(static_cast<uint8_t>(rng() % alphabet));
      }
    }
    row.resize(target);
    ASSERT_EQ(Encode(row), ReferenceCode(row)) << "row " << n << " of " << row.size() << " bytes";
  }
  // Runs of 2 and 3 just before, at and after the 128-byte limit of a literal
  // stretch, at the end of the row or followed by more literals; long runs.
  auto literal = [](Bytes& row, size_t n) {
    for (size_t k = 0; k < n; ++k) row.push_back(static_cast<uint8_t>(k * 7 + 1 + row.size()));
  };
  for (size_t lit : {1, 2, 63, 64, 65, 126, 127, 128, 129, 130, 255, 256, 257, 258})
    for (size_t run : {2, 3, 127, 128, 129, 130, 257})
      for (size_t after : {0, 1, 2, 129}) {
        Bytes row;
        literal(row, lit);
        row.insert(row.end(), run, 0xEE);
        literal(row, after);
        ASSERT_EQ(Encode(row), ReferenceCode(row)) << lit << " literals, a run of " << run << ", " << after;
      }
}

TEST_F(ImageTest, CommandFollowsSizeAndStretch) {
  const Bytes zeros(16, 0);  // two rows of 8 bytes: packs to 2 bytes a row
  const Bytes varied = {1, 2, 3, 4, 5, 6, 7, 8};
  const Bytes pair = {5, 5};  // packs to exactly its raw size
  const std::string packed("\xF9\0\xF9\0", 4);
  struct Case {
    const Bytes* bits;
    LONG w, h, stride, dw, dh;
    std::string head, data;
  } cases[] = {
      {&zeros, 64, 2, 8, 64, 2, "imt 1 64 2 8 4 <!", packed},
      {&zeros, 64, 2, 8, 128, 4, "bmt 1 64 2 128 4 8 4 <!", packed},
      {&varied, 64, 1, 8, 64, 1, "imm 1 64 1 8 8 <!", Str(varied)},
      {&varied, 64, 1, 8, 32, 1, "bmm 1 64 1 32 1 8 8 <!", Str(varied)},
      {&pair, 16, 1, 2, 16, 1, "imm 1 16 1 2 2 <!", Str(pair)},
      {&varied, 12, 2, 4, 12, 2, "imm 1 12 2 2 4 <!", std::string("\1\2\5\6", 4)},  // stride skips bytes
      {&varied, 60, 1, 8, 60, 1, "imm 1 60 1 8 8 <!", Str(varied)},  // the same row bytes, narrower
  };
  // Small images are remembered by content: a second pass, where each one
  // is known, writes each command as its own call asks for it.
  for (LONG pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) {
      OutputImage1(job.pdev, c.bits->data(), c.w, c.h, c.stride, 3 - pass, 4 + pass, c.dw, c.dh);
      const std::string at = "mta " + std::to_string(3 - pass) + " " + std::to_string(4 + pass) + ";\n";
      EXPECT_EQ(job.Take(), at + c.head + std::string(c.data.data(), c.data.size()) + "!>;\n") << c.head << pass;
    }
  }
  for (LONG z : {0, -1}) {
    OutputImage1(job.pdev, zeros.data(), z, 1, 8, 0, 0, 8, 1);
    OutputImage1(job.pdev, zeros.data(), 8, 1, 8, 0, 0, 8, z);
    OutputImage8(job.pdev, zeros.data(), 8, z, 8, 0, 0, 8, 1);
  }
  EXPECT_EQ(job.Take(), "");
}

// The place line in front of a small image's command, for places of every
// length, a known image's as well as a new one's.
TEST_F(ImageTest, ThePlaceGoesInFrontOfTheCommand) {
  const Bytes rows = {1, 2};
  const LONG places[] = {0, 7, -3, 10, 99, 4500, -99999, 1000000000, INT32_MIN, INT32_MAX};
  for (LONG x : places) {
    for (LONG y : places) {
      OutputImage1(job.pdev, rows.data(), 16, 1, 2, x, y, 16, 1);
      EXPECT_EQ(job.Take(), "mta " + std::to_string(x) + " " + std::to_string(y) + ";\nimm 1 16 1 2 2 <!" +
                                Str(rows) + "!>;\n");
    }
  }
}

TEST_F(ImageTest, AnImageDrawnAgainFromTheSameMemoryIsWrittenAsItIsNow) {
  Bytes rows = {1, 2, 3, 4};
  OutputImage1(job.pdev, rows.data(), 16, 2, 2, 0, 0, 16, 2);
  EXPECT_EQ(job.Take(), "mta 0 0;\nimm 1 16 2 2 4 <!" + Str(rows) + "!>;\n");
  rows = {9, 8, 7, 6};  // the same bytes' place, other bytes
  OutputImage1(job.pdev, rows.data(), 16, 2, 2, 0, 0, 16, 2);
  EXPECT_EQ(job.Take(), "mta 0 0;\nimm 1 16 2 2 4 <!" + Str(rows) + "!>;\n");
  rows = {1, 2, 3, 4};  // and back: the first image's code again
  OutputImage1(job.pdev, rows.data(), 16, 2, 2, 5, 6, 16, 2);
  EXPECT_EQ(job.Take(), "mta 5 6;\nimm 1 16 2 2 4 <!" + Str(rows) + "!>;\n");
}

TEST_F(ImageTest, EightBitImagesAndTheirInk) {
  const Bytes ink = {0, 0, 0, 0, 200, 17};
  job.js()->pageUntouched = 1;
  OutputImage8(job.pdev, ink.data(), 3, 2, 3, 10, 20, 3, 2);
  EXPECT_EQ(job.Take(), "mta 10 20;\nimm 8 3 2 3 6 <!" + Str(ink) + "!>;\n");
  EXPECT_EQ(job.js()->pageUntouched, 0);
}

TEST_F(ImageTest, DitheredInkImageIsAnchoredToThePage) {
  job.dm().ext.lpDither = 3;
  job.dm().ext.lpDitherType = 0;
  // Ink equal to the threshold sets the bit, one below leaves it clear.
  const LONG x = -3, y = 9, w = 10;
  Bytes ink(w * 2);
  Bytes want(4, 0);
  for (LONG r = 0; r < 2; ++r)
    for (LONG k = 0; k < w; ++k) {
      uint8_t t = DitherThreshold(3, x + k, y + r);
      bool on = (k + r) % 3 != 0;
      ink[r * w + k] = on ? t : static_cast<uint8_t>(t - 1);
      if (on) want[r * 2 + k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
    }
  OutputImage8(job.pdev, ink.data(), w, 2, w, x, y, w, 2);
  std::string out = job.Take();
  EXPECT_NE(out.find("mta -3 9;\nimm 1 10 2 2 4 <!" + Str(want) + "!>;\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("imm 8"), std::string::npos);

  // The matrices: (0, 0) and (8, 8) of the 8 x 8 one, the A and B blocks of the other.
  EXPECT_EQ(DitherThreshold(3, 0, 0), 226);
  EXPECT_EQ(DitherThreshold(3, 8, -8), 226);
  EXPECT_EQ(DitherThreshold(3, 7, 7), 250);
  EXPECT_EQ(DitherThreshold(4, 0, 0), 199);
  EXPECT_EQ(DitherThreshold(4, 8, 0), 65);
  EXPECT_EQ(DitherThreshold(4, 8, 8), 199);
  EXPECT_EQ(DitherThreshold(4, 3, 15), 255);
  EXPECT_EQ(DitherThreshold(4, 11, 15), 1);

  // Stretched, or a dither type of 1: the ink image goes as it is.
  OutputImage8(job.pdev, ink.data(), w, 2, w, 0, 0, 2 * w, 2);
  out = job.Take();
  EXPECT_NE(out.find(" 8 10 2 20 2 10 "), std::string::npos) << out;
  EXPECT_EQ(out.find(" 1 10 2 "), std::string::npos) << out;
  job.dm().ext.lpDitherType = 1;
  OutputImage8(job.pdev, ink.data(), w, 2, w, 0, 0, w, 2);
  EXPECT_NE(job.Take().find("imm 8 10 2 10 20 <!"), std::string::npos);
}

// Wide and tall images take the dither sixteen pixels at a time and copy the
// bits of a row that repeats the row one matrix height above: every bit must
// still be the one the matrix gives for its page position.
TEST_F(ImageTest, DitherOfWideAndRepeatingRowsFollowsTheMatrix) {
  job.dm().ext.lpDitherType = 0;
  const LONG h = 40;
  for (int dither : {3, 4})
    for (LONG w : {7L, 16L, 17L, 40L})
      for (LONG x : {-3L, 5L}) {
        job.dm().ext.lpDither = static_cast<uint8_t>(dither);
        // Bands of five equal rows; row 33 differs from the rows around it.
        Bytes ink(size_t(w) * h);
        for (LONG r = 0; r < h; ++r)
          for (LONG k = 0; k < w; ++k)
            ink[r * w + k] = static_cast<uint8_t>((k * 29 + (r / 5) * 71 + (r == 33 ? 13 : 0)) & 0xFF);
        const LONG bpr = (w + 7) / 8;
        Bytes want(size_t(bpr) * h, 0);
        for (LONG r = 0; r < h; ++r)
          for (LONG k = 0; k < w; ++k)
            if (ink[r * w + k] >= DitherThreshold(dither, x + k, 7 + r))
              want[r * bpr + k / 8] |= static_cast<uint8_t>(0x80 >> (k % 8));
        OutputImage8(job.pdev, ink.data(), w, h, w, x, 7, w, h);
        const std::string out = job.Take();
        SCOPED_TRACE(testing::Message() << "dither " << dither << " w " << w << " x " << x << ": " << out);
        const size_t open = out.find("<!"), close = out.rfind("!>;\n");
        ASSERT_TRUE(open != std::string::npos && close != std::string::npos);
        const Bytes data(out.begin() + open + 2, out.begin() + close);
        EXPECT_EQ(out.find("imt 1 ") != std::string::npos ? Decode(data) : data, want);
      }
}

TEST_F(ImageTest, RectangleCommands) {
  struct Case {
    BOOL (*fn)(PDEV*, LONG, LONG, LONG, LONG);
    LONG l, t, r, b;
    const char* want;
  } cases[] = {
      {OutputRcr, 10, 20, 30, 50, "rcr 10 20 21 31;\n"},
      {OutputRcr, 10, 20, 10, 50, ""},
      {OutputRcr, 10, 20, 30, 19, ""},
      {OutputSba, 10, 20, 30, 50, "sba 10 20 20 30;\n"},
      {OutputSba, 10, 20, 30, 21, "sba 10 20 20;\n"},
      {OutputSba, 30, 20, 10, 50, ""},
  };
  for (const Case& c : cases) {
    c.fn(job.pdev, c.l, c.t, c.r, c.b);
    EXPECT_EQ(job.Take(), c.want);
  }
}

TEST_F(ImageTest, PageTransformOfRectanglesAndImages) {
  job.pdev->nupScale = 5000;
  job.pdev->nupOffsetX = 100;
  job.pdev->nupOffsetY = -7;
  RECTL r{-10, 21, 41, 22};
  MapRect(job.pdev, &r);
  EXPECT_EQ(r.left, 95);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.right, 120);
  EXPECT_EQ(r.bottom, 4);
  RECTL thin{10, 10, 11, 11};
  MapRectOpaque(job.pdev, &thin);
  EXPECT_EQ(thin.right - thin.left, 1);
  EXPECT_EQ(thin.bottom - thin.top, 1);

  // A one-pixel-wide image: kept for an operation that ignores the page,
  // dropped for one that mixes with it.
  const Bytes bits = {0x80, 0x80};
  OutputImage1Scaled(job.pdev, bits.data(), 1, 2, 1, 10, 10, 1, 2, 0xCC);
  EXPECT_EQ(job.Take(), "mta 105 -2;\nbmm 1 1 2 1 1 1 2 <!\x80\x80!>;\n");
  OutputImage1Scaled(job.pdev, bits.data(), 1, 2, 1, 10, 10, 1, 2, 0x66);
  EXPECT_EQ(job.Take(), "");
  OutputRcrScaled(job.pdev, 0, 0, 1, 40, 13);
  EXPECT_EQ(job.Take(), "rcr 100 -7 2 21;\n");
  OutputSbaScaled(job.pdev, 0, 0, 1, 40, 6);
  EXPECT_EQ(job.Take(), "");

  job.pdev->nupScale = 10000;
  OutputRcrScaled(job.pdev, 0, 0, 1, 40, 13);
  EXPECT_EQ(job.Take(), "rcr 0 0 2 41;\n");

  for (ULONG rop3 : {0x00u, 0x33u, 0xCCu, 0xF0u, 0xFFu, 0x3Cu}) EXPECT_TRUE(IsOpaqueRop3(rop3)) << rop3;
  for (ULONG rop3 : {0x66u, 0xAAu, 0x5Au, 0xA0u, 0x88u}) EXPECT_FALSE(IsOpaqueRop3(rop3)) << rop3;
}

TEST(ScaleRows, TablesAndExpandedBits) {
  struct Case {
    ULONG s, t;
    std::vector<ULONG> want;
  } cases[] = {
      {5, 3, {0, 1, 0, 1, 1}},
      {2, 5, {3, 2}},
      {4, 8, {2, 2, 2, 2}},
      {3, 3, {1, 1, 1}},
      {3, 7, {2, 3, 2}},
  };
  for (const Case& c : cases) {
    std::vector<ULONG> got(c.s);
    ScaleTable(got.data(), c.s, c.t);
    EXPECT_EQ(got, c.want) << c.s << " -> " << c.t;
  }

  const uint8_t src[1] = {0xA0};  // 1 0 1
  const ULONG grow[3] = {2, 1, 3};
  uint8_t out[1] = {0};
  ExpandBits1(0, src, out, 3, grow);
  EXPECT_EQ(out[0], 0xDC);  // 11 0 111

  const uint8_t mid[1] = {0x40};  // 0 1 0
  const ULONG drop[3] = {1, 0, 1};
  uint8_t dropped[1] = {0}, merged[1] = {0};
  ExpandBits1(0, mid, dropped, 3, drop);
  ExpandBits1(1, mid, merged, 3, drop);
  EXPECT_EQ(dropped[0], 0x00);
  EXPECT_EQ(merged[0], 0x40);  // the dropped 1 merges into its neighbour
}

}  // namespace
