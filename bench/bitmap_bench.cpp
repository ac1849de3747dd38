// Image rows of a full page at 600 dpi (A4: 4840 pixels, 6894 rows), each
// step as a page's pictures take it:
// - vector mode: 24-bit rows converted to ink bytes through the colour
//   translation the engine builds from a 24-bit DIB surface to the printer's
//   24-bit device surface, and a 16-bit DIB (a translation the engine works
//   out per colour) with the image's ink cache;
// - raster mode: a 24-bit DIB copied by the engine onto the one-bit band
//   bitmap through its translation to black and white;
// - ink rows PackBits-coded as the image writer sends them (size pass and
//   coding pass).
// Arg 0: a photograph-like row, different in every row (every pixel another
// colour); 1: a grey ramp, the same in every row (runs of about ten pixels).
// The counter pages_per_s scales one row's time to a whole page (goal: at
// least 2 pages a second for each step, so that a full-page picture never
// holds up the spooler).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/zqimage.h"
#include "platform/win32k/engine.h"

namespace {

constexpr LONG kWidth = 4840;
constexpr LONG kRows = 32;  // rows of a block that one iteration takes
constexpr double kRowsPerPage = 6894;

// kRows rows of `bytesPerPixel`-byte pixels.
std::vector<uint8_t> Picture(int bytesPerPixel, bool ramp) {
  const size_t stride = size_t(kWidth) * bytesPerPixel;
  std::vector<uint8_t> bits(stride * kRows);
  for (LONG y = 0; y < kRows; ++y)
    for (size_t i = 0; i < stride; ++i) {
      const size_t pixel = i / bytesPerPixel;
      bits[y * stride + i] = ramp ? static_cast<uint8_t>(pixel * 255 / (kWidth - 1))
                                  : static_cast<uint8_t>((i * 37) ^ (i >> 5) ^ (size_t(y) * 91));
    }
  return bits;
}

// A surface over `bits` as the platform makes one for a DIB (top-down).
SURFOBJ* DibSurface(std::vector<uint8_t>& bits, ULONG format, LONG stride) {
  HSURF h = eng::NewBitmap(SIZEL{kWidth, kRows}, format, true, bits.data(), stride, false);
  return EngLockSurface(h);
}

void PagesPerSecond(benchmark::State& state, double rowsPerIteration) {
  state.counters["pages_per_s"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * rowsPerIteration / kRowsPerPage, benchmark::Counter::kIsRate);
}

void BM_RowToInk24(benchmark::State& state) {
  std::vector<uint8_t> src = Picture(3, state.range(0) == 1), ink(kWidth);
  SURFOBJ* dib = DibSurface(src, BMF_24BPP, kWidth * 3);
  HSURF device = EngCreateDeviceSurface(nullptr, SIZEL{kWidth, 7016}, BMF_24BPP);
  eng::Xlate xlate;
  eng::BuildXlate(xlate, dib, EngLockSurface(device));
  for (auto _ : state)
    for (LONG y = 0; y < kRows; ++y) {
      ConvertRowsToInk(src.data() + size_t(y) * kWidth * 3, ink.data(), &xlate, 24, kWidth);
      benchmark::DoNotOptimize(ink.data());
    }
  PagesPerSecond(state, kRows);
  EngDeleteSurface(device);
  EngDeleteSurface(dib->hsurf);
}
BENCHMARK(BM_RowToInk24)->Arg(0)->Arg(1);

void BM_RowToInk16(benchmark::State& state) {
  std::vector<uint8_t> src = Picture(2, state.range(0) == 1), ink(kWidth);
  SURFOBJ* dib = DibSurface(src, BMF_16BPP, kWidth * 2);
  HSURF device = EngCreateDeviceSurface(nullptr, SIZEL{kWidth, 7016}, BMF_24BPP);
  eng::Xlate xlate;
  eng::BuildXlate(xlate, dib, EngLockSurface(device));
  InkCache cache{};
  for (auto _ : state)
    for (LONG y = 0; y < kRows; ++y) {
      ConvertRowsToInk(src.data() + size_t(y) * kWidth * 2, ink.data(), &xlate, 16, kWidth, &cache);
      benchmark::DoNotOptimize(ink.data());
    }
  PagesPerSecond(state, kRows);
  EngDeleteSurface(device);
  EngDeleteSurface(dib->hsurf);
}
BENCHMARK(BM_RowToInk16)->Arg(0)->Arg(1);

void BM_RasterCopy24To1(benchmark::State& state) {
  std::vector<uint8_t> src = Picture(3, state.range(0) == 1);
  SURFOBJ* dib = DibSurface(src, BMF_24BPP, kWidth * 3);
  SURFOBJ* band = EngLockSurface(eng::NewBitmap(SIZEL{kWidth, kRows}, BMF_1BPP, true, nullptr, 0, true));
  eng::Xlate xlate;
  eng::BuildXlate(xlate, dib, band);
  RECTL all{0, 0, kWidth, kRows};
  POINTL origin{0, 0};
  for (auto _ : state) {
    EngBitBlt(band, dib, nullptr, nullptr, &xlate, &all, &origin, nullptr, nullptr, nullptr, 0xCCCC);
    benchmark::DoNotOptimize(band->pvBits);
  }
  PagesPerSecond(state, kRows);
  EngDeleteSurface(band->hsurf);
  EngDeleteSurface(dib->hsurf);
}
BENCHMARK(BM_RasterCopy24To1)->Arg(0)->Arg(1);

void BM_PackBitsRow(benchmark::State& state) {
  std::vector<uint8_t> ink(kWidth), out(2 * kWidth);
  std::vector<uint8_t> src = Picture(3, false);
  ConvertRowsToInk(src.data(), ink.data(), nullptr, 24, kWidth);
  if (state.range(0) == 1)
    for (LONG i = 0; i < kWidth; ++i) ink[i] = (i / 200) % 2 ? 0 : 255;
  for (auto _ : state) {
    ULONG size = PackBitsSize(ink.data(), kWidth);
    ULONG n = PackBitsEncode(ink.data(), kWidth, out.data());
    benchmark::DoNotOptimize(size + n);
  }
  PagesPerSecond(state, 1);
}
// Arg 0: a photograph-like row (mostly literals); 1: a text-like row (long runs).
BENCHMARK(BM_PackBitsRow)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
