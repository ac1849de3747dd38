// The raster road's own steps on a full text page at 600 dpi (A4 printable:
// 4840 x 6894 pixels, one bit each): 50 lines of 80 characters of a 10-point
// face drawn by the engine into the page surface, and the page's ink rows
// PackBits-coded as the image writer sends them. The counter pages_per_s is
// whole pages a second (goal: at least 100 for each step, so that a text
// page costs the raster road far less than its 10 ms share of the peer's
// time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/zqimage.h"
#include "platform/win32k/engine.h"

namespace {

constexpr LONG kWidth = 4840, kHeight = 6894;
constexpr int kLines = 50, kColumns = 80;

struct Page {
  HBITMAP handle = nullptr;
  SURFOBJ* so = nullptr;
  Page() {
    handle = EngCreateBitmap(SIZEL{kWidth, kHeight}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);
    so = handle ? EngLockSurface(reinterpret_cast<HSURF>(handle)) : nullptr;
  }
  ~Page() {
    if (so) EngUnlockSurface(so);
    if (handle) EngDeleteSurface(reinterpret_cast<HSURF>(handle));
  }
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;
};

eng::RealFont* TenPoint() {
  LOGFONTW lf{};
  lf.lfHeight = -83;  // 10 points at 600 dpi
  const std::u16string face = u"DejaVu Sans";
  std::memcpy(lf.lfFaceName, face.c_str(), 2 * (face.size() + 1));
  return eng::RealizeFont(lf, 600, 600);
}

std::u16string Line(int n) {
  std::u16string s;
  for (int i = 0; i < kColumns; ++i) s.push_back(static_cast<char16_t>(u'!' + (n * 7 + i * 13) % 94));
  return s;
}

// Draws the page's lines in black on white.
void DrawText(SURFOBJ* so, eng::RealFont* font) {
  BRUSHOBJ black{};
  black.iSolidColor = 0;
  for (int n = 0; n < kLines; ++n) {
    const std::u16string text = Line(n);
    STROBJ* str = eng::MakeString(font, 150, 200 + n * 130, text.data(), static_cast<UINT>(text.size()), nullptr,
                                  false);
    EngTextOut(so, str, eng::FontObj(font), nullptr, nullptr, nullptr, &black, nullptr, nullptr,
               R2_COPYPEN | (R2_COPYPEN << 8));
    eng::DeleteString(str);
  }
}

void PagesPerSecond(benchmark::State& state) {
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_TextIntoOneBitPage(benchmark::State& state) {
  Page page;
  eng::RealFont* font = TenPoint();
  if (!page.so || !font) {
    state.SkipWithError("no page surface or font");
    return;
  }
  DrawText(page.so, font);  // the glyph images are made before the timing
  for (auto _ : state) {
    DrawText(page.so, font);
    benchmark::DoNotOptimize(page.so->pvBits);
  }
  eng::DeleteFont(font);
  PagesPerSecond(state);
}
BENCHMARK(BM_TextIntoOneBitPage)->Unit(benchmark::kMillisecond);

void BM_PackBitsTextPage(benchmark::State& state) {
  Page page;
  eng::RealFont* font = TenPoint();
  if (!page.so || !font) {
    state.SkipWithError("no page surface or font");
    return;
  }
  std::memset(page.so->pvBits, 0xFF, page.so->cjBits);
  DrawText(page.so, font);
  eng::DeleteFont(font);
  // The ink rows as the image writer takes them: the page inverted.
  const ULONG bpr = (kWidth + 7) / 8;
  std::vector<uint8_t> ink(static_cast<size_t>(bpr) * kHeight), out(2 * ink.size());
  for (LONG y = 0; y < kHeight; ++y)
    CopyRowInverted(static_cast<const uint8_t*>(page.so->pvScan0) + static_cast<ptrdiff_t>(y) * page.so->lDelta,
                    ink.data() + static_cast<size_t>(y) * bpr, bpr);
  for (auto _ : state) {
    ULONG packed = 0;
    for (LONG y = 0; y < kHeight; ++y)
      packed += PackBitsEncode(ink.data() + static_cast<size_t>(y) * bpr, bpr, out.data() + packed);
    benchmark::DoNotOptimize(packed);
  }
  PagesPerSecond(state);
}
BENCHMARK(BM_PackBitsTextPage)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
