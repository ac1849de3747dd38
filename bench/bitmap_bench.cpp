// Image rows of a full page at 600 dpi (A4: 4840 pixels, 6894 rows): 24-bit
// rows converted to ink bytes through the engine's colour translation from a
// 24-bit picture to the device (as a page's pictures go), and ink rows
// PackBits-coded as the image
// writer sends them (size pass and coding pass). The counter pages_per_s
// scales one row's time to a whole page (goal: at least 2 pages a second
// for each step, so that a full-page picture never holds up the spooler).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/zqimage.h"
#include "platform/win32k/engine.h"

namespace {

constexpr LONG kWidth = 4840;
constexpr double kRowsPerPage = 6894;

std::vector<uint8_t> Photo24() {
  std::vector<uint8_t> row(kWidth * 3);
  for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>((i * 37) ^ (i >> 5));
  return row;
}

void PagesPerSecond(benchmark::State& state) {
  state.counters["pages_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) / kRowsPerPage, benchmark::Counter::kIsRate);
}

void BM_RowToInk24(benchmark::State& state) {
  std::vector<uint8_t> src = Photo24(), ink(kWidth);
  // A 24-bit picture onto the 24-bit device surface.
  SURFOBJ picture{};
  picture.iBitmapFormat = BMF_24BPP;
  eng::Xlate xlate;
  eng::BuildXlate(xlate, &picture, &picture);
  for (auto _ : state) {
    ConvertRowsToInk(src.data(), ink.data(), &xlate, 24, kWidth);
    benchmark::DoNotOptimize(ink.data());
  }
  PagesPerSecond(state);
}
BENCHMARK(BM_RowToInk24);

// Arg 0: a photograph-like row (mostly literals); 1: a text-like row (long runs).
void BM_PackBitsRow(benchmark::State& state) {
  std::vector<uint8_t> ink(kWidth), out(2 * kWidth);
  std::vector<uint8_t> src = Photo24();
  ConvertRowsToInk(src.data(), ink.data(), nullptr, 24, kWidth);
  if (state.range(0) == 1)
    for (LONG i = 0; i < kWidth; ++i) ink[i] = (i / 200) % 2 ? 0 : 255;
  for (auto _ : state) {
    ULONG size = PackBitsSize(ink.data(), kWidth);
    ULONG n = PackBitsEncode(ink.data(), kWidth, out.data());
    benchmark::DoNotOptimize(size + n);
  }
  PagesPerSecond(state);
}
BENCHMARK(BM_PackBitsRow)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
