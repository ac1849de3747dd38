// Engine services a graphics module calls: pool memory, errors, debug
// output and code pages; the engine's set of live objects; the ids of
// realised fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32k/engine.h"
#include "platform/win32k/live.h"

#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winddi.h"

namespace {

constexpr ULONG kTagA = 0x41414141;
constexpr ULONG kTagB = 0x42424242;

TEST(EngineMemory, BlocksAreCountedPerTagAndZeroedOnRequest) {
  ULONG a0 = PlatEngBlockCount(kTagA), b0 = PlatEngBlockCount(kTagB);
  auto* p = static_cast<uint8_t*>(EngAllocMem(FL_ZERO_MEMORY, 64, kTagA));
  auto* q = static_cast<uint8_t*>(EngAllocMem(0, 64, kTagB));
  ASSERT_TRUE(p && q);
  for (int i = 0; i < 64; ++i) ASSERT_EQ(p[i], 0) << i;
  EXPECT_EQ(PlatEngBlockCount(kTagA), a0 + 1);
  EXPECT_EQ(PlatEngBlockCount(kTagB), b0 + 1);
  EngFreeMem(p);
  EngFreeMem(q);
  EXPECT_EQ(PlatEngBlockCount(kTagA), a0);
  EXPECT_EQ(PlatEngBlockCount(kTagB), b0);

  // Freeing what the pool does not hold (twice, foreign, null) changes nothing.
  int local = 0;
  EngFreeMem(p);
  EngFreeMem(&local);
  EngFreeMem(nullptr);
  EXPECT_EQ(PlatEngBlockCount(kTagA), a0);
}

TEST(EngineMemory, ManyBlocksFreedInAnyOrderLeaveTheCountsRight) {
  ULONG a0 = PlatEngBlockCount(kTagA), b0 = PlatEngBlockCount(kTagB);
  std::vector<uint8_t*> blocks;
  for (int i = 0; i < 5000; ++i) {
    auto* p = static_cast<uint8_t*>(EngAllocMem(0, 16 + i % 100, i % 3 ? kTagA : kTagB));
    ASSERT_NE(p, nullptr);
    p[0] = static_cast<uint8_t>(i);
    blocks.push_back(p);
  }
  EXPECT_EQ(PlatEngBlockCount(kTagA), a0 + 3333);
  EXPECT_EQ(PlatEngBlockCount(kTagB), b0 + 1667);
  // A scrambled order frees blocks from the middle of runs of neighbours.
  std::mt19937 rng(3);
  std::vector<size_t> order(blocks.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  ULONG a = PlatEngBlockCount(kTagA), b = PlatEngBlockCount(kTagB);
  for (size_t k = 0; k < order.size(); ++k) {
    size_t i = order[k];
    ASSERT_EQ(blocks[i][0], static_cast<uint8_t>(i));
    EngFreeMem(blocks[i]);
    (i % 3 ? a : b) -= 1;
    if (k % 500 == 0) {
      EXPECT_EQ(PlatEngBlockCount(kTagA), a);
      EXPECT_EQ(PlatEngBlockCount(kTagB), b);
      EngFreeMem(blocks[i]);  // a second free is refused
      EXPECT_EQ(PlatEngBlockCount(kTagA), a);
    }
  }
  EXPECT_EQ(PlatEngBlockCount(kTagA), a0);
  EXPECT_EQ(PlatEngBlockCount(kTagB), b0);
}

TEST(EngineMemory, PlannedFailure) {
  PlatEngFailAllocAfter(1);
  void* first = EngAllocMem(0, 8, kTagA);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(EngAllocMem(0, 8, kTagA), nullptr);
  EXPECT_EQ(EngAllocMem(0, 8, kTagA), nullptr);
  PlatEngFailAllocAfter(-1);
  void* again = EngAllocMem(0, 8, kTagA);
  EXPECT_NE(again, nullptr);
  EngFreeMem(first);
  EngFreeMem(again);
}

TEST(EngineDiagnostics, ErrorsDebugTextAndBreaks) {
  EngSetLastError(ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(ERROR_BAD_DRIVER_LEVEL);
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_BAD_DRIVER_LEVEL));

  PlatDebugClear();
  auto print = [](PCSTR prefix, PCSTR format, ...) {
    va_list ap;
    va_start(ap, format);
    EngDebugPrint(prefix, format, ap);
    va_end(ap);
  };
  print("dd: ", "%s (%d): %s failed.\n", "a.c", 12, "check");
  EXPECT_STREQ(PlatDebugOutput(), "dd: a.c (12): check failed.\n");

  PlatEngDebugBreakClear();
  EngDebugBreak();
  EngDebugBreak();
  EXPECT_EQ(PlatEngDebugBreakCount(), 2u);
}

TEST(EngineCodePage, ConversionsInTheAnsiCodePage) {
  USHORT oem = 0, ansi = 0;
  EngGetCurrentCodePage(&oem, &ansi);
  EXPECT_EQ(ansi, 932);
  EXPECT_EQ(oem, 932);

  char sjis[] = "\x93\xfa\x96\x7b" "a";  // 日本a
  WCHAR wide[8] = {};
  ULONG got = 0;
  EngMultiByteToUnicodeN(wide, sizeof wide, &got, sjis, 5);
  EXPECT_EQ(got, 6u);
  EXPECT_EQ(std::u16string(wide, 3), u"日本a");
  EngMultiByteToUnicodeN(wide, 4, &got, sjis, 5);  // room for two units only
  EXPECT_EQ(got, 4u);

  WCHAR text[] = u"日本a";
  char out[8];
  std::memset(out, '#', sizeof out);
  EngUnicodeToMultiByteN(out, 3, &got, text, 6);  // 本 would be cut: left out
  EXPECT_EQ(got, 2u);
  EXPECT_EQ(std::string(out, 3), "\x93\xfa#");
  EngUnicodeToMultiByteN(out, sizeof out, &got, text, 6);
  EXPECT_EQ(std::string(out, got), sjis);

  EXPECT_EQ(EngMultiByteToWideChar(932, wide, sizeof wide, sjis, 5), 6);
  EXPECT_EQ(EngMultiByteToWideChar(932, nullptr, 0, sjis, 5), 6);  // size needed
  EXPECT_EQ(EngWideCharToMultiByte(0, text, 6, out, sizeof out), 5);
  EXPECT_EQ(EngWideCharToMultiByte(1252, text, 6, out, sizeof out), -1);
  EXPECT_EQ(EngMultiByteToWideChar(932, wide, sizeof wide, sjis, -2), -1);
}

// The live set answers from what it holds now, whatever it answered before:
// an object gone (and its address taken again), another set, a set made
// anew at the same address, another thread.
TEST(EngineLiveSet, AnswersFromWhatItHoldsNow) {
  struct Obj {
    int v;
  } a{1}, b{2};
  eng::LiveSet<Obj> one, two;
  EXPECT_FALSE(one.Has(nullptr));
  EXPECT_FALSE(one.Has(&a));
  one.Add(&a);
  one.Add(&b);
  EXPECT_TRUE(one.Has(&a));
  EXPECT_TRUE(one.Has(&a));  // the remembered answer
  EXPECT_FALSE(two.Has(&a));
  one.Remove(&b);
  EXPECT_TRUE(one.Has(&a));
  one.Remove(&a);
  EXPECT_FALSE(one.Has(&a));
  one.Add(&a);  // the same address again
  EXPECT_TRUE(one.Has(&a));

  // Another thread remembers a; this thread's removal reaches it.
  std::atomic<int> step{0};
  bool before = false, after = true;
  std::thread t([&] {
    before = one.Has(&a) && one.Has(&a);
    step = 1;
    while (step != 2) std::this_thread::yield();
    after = one.Has(&a);
  });
  while (step != 1) std::this_thread::yield();
  one.Remove(&a);
  step = 2;
  t.join();
  EXPECT_TRUE(before);
  EXPECT_FALSE(after);

  // A set made at the address of one that held a does not hold it.
  alignas(eng::LiveSet<Obj>) unsigned char place[sizeof(eng::LiveSet<Obj>)];
  auto* first = new (place) eng::LiveSet<Obj>;
  first->Add(&b);
  EXPECT_TRUE(first->Has(&b));
  first->~LiveSet<Obj>();
  auto* second = new (place) eng::LiveSet<Obj>;
  EXPECT_FALSE(second->Has(&b));
  second->~LiveSet<Obj>();
}

// A driver keeps what it made of a font's glyphs by the realisation's id:
// an id names one realisation, even after fonts were let go, their memory
// taken again and the same fonts realised anew.
TEST(EngineFonts, ARealisationIdIsNeverGivenToAnotherFont) {
  std::map<ULONG, LONG> heightOfId;
  for (int round = 0; round < 2; ++round) {
    for (LONG height = 10; height < 60; ++height) {  // more fonts than the engine keeps unused
      LOGFONTW lf{};
      lf.lfHeight = -height;
      std::memcpy(lf.lfFaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
      eng::RealFont* font = eng::RealizeFont(lf, 600, 600);
      ASSERT_NE(font, nullptr);
      const ULONG id = eng::FontObj(font)->iUniq;
      EXPECT_NE(id, 0u);
      auto [at, added] = heightOfId.emplace(id, height);
      EXPECT_EQ(at->second, height) << "id " << id;
      eng::DeleteFont(font);
    }
  }
}

}  // namespace

namespace {

// The glyph images of `text` in a font, each as its GLYPHBITS block.
std::vector<std::vector<uint8_t>> GlyphImages(eng::RealFont* font, const char16_t* text, UINT n) {
  std::vector<std::vector<uint8_t>> images;
  STROBJ* s = eng::MakeString(font, 0, 0, reinterpret_cast<const WCHAR*>(text), n, nullptr, false);
  ULONG count = 0;
  GLYPHPOS* pos = nullptr;
  STROBJ_vEnumStart(s);
  STROBJ_bEnum(s, &count, &pos);
  for (ULONG i = 0; i < count; ++i) {
    HGLYPH g = pos[i].hg;
    GLYPHDATA* gd = nullptr;
    if (FONTOBJ_cGetGlyphs(eng::FontObj(font), FO_GLYPHBITS, 1, &g, reinterpret_cast<PVOID*>(&gd)) != 1 || !gd) {
      images.emplace_back();
      continue;
    }
    const GLYPHBITS* gb = gd->gdf.pgb;
    const size_t bytes = offsetof(GLYPHBITS, aj) + size_t((gb->sizlBitmap.cx + 7) / 8) * gb->sizlBitmap.cy;
    const auto* p = reinterpret_cast<const uint8_t*>(gb);
    images.emplace_back(p, p + bytes);
  }
  eng::DeleteString(s);
  return images;
}

eng::RealFont* DejaVu(LONG pixels, LONG dpi) {
  LOGFONTW lf{};
  lf.lfHeight = -pixels;
  std::memcpy(lf.lfFaceName, u"DejaVu Sans", sizeof u"DejaVu Sans");
  return eng::RealizeFont(lf, dpi, dpi);
}

}  // namespace

// Realisations of one font file at several sizes share the file's face, each
// with its own size: a glyph is made at its own font's size whichever size
// was made or used last, the same as one made while its size was the only one.
TEST(EngineFonts, SizesOfOneFileRenderTheirOwnGlyphs) {
  const char16_t text[] = u"hm@Wq";
  const UINT n = 5;
  eng::RealFont* small = DejaVu(41, 600);
  ASSERT_NE(small, nullptr);
  const auto alone = GlyphImages(small, text, 2);
  eng::RealFont* large = DejaVu(93, 600);
  // The same sizes once more, realisations of their own (another resolution,
  // the same pixels).
  eng::RealFont* smallAgain = DejaVu(41, 300);
  eng::RealFont* largeAgain = DejaVu(93, 300);
  ASSERT_TRUE(large && smallAgain && largeAgain);
  ASSERT_NE(smallAgain, small);
  // Glyphs of each size in turn, each made after the other size was made and used.
  const auto smallRest = GlyphImages(small, text + 2, n - 2);
  const auto big = GlyphImages(large, text, n);
  const auto smallTwice = GlyphImages(smallAgain, text, n);
  const auto bigTwice = GlyphImages(largeAgain, text, n);
  std::vector<std::vector<uint8_t>> smallOnce = alone;
  smallOnce.insert(smallOnce.end(), smallRest.begin(), smallRest.end());
  ASSERT_EQ(smallOnce.size(), n);
  for (UINT i = 0; i < n; ++i) {
    EXPECT_FALSE(smallOnce[i].empty()) << i;
    EXPECT_EQ(smallTwice[i], smallOnce[i]) << "glyph " << i;
    EXPECT_EQ(bigTwice[i], big[i]) << "glyph " << i;
    EXPECT_GT(big[i].size(), smallOnce[i].size()) << "glyph " << i;
  }
  for (eng::RealFont* f : {largeAgain, smallAgain, large, small}) eng::DeleteFont(f);
}
