// Reading a settings file of the largest size the driver takes: one the
// driver wrote, then a million lines of "=" up to 2 MiB, as a person might
// pad a file by hand. The import's check of its values (the loader and the
// section index) and the library's reads of its name, comment and identity
// (the profile functions) must take time in proportion to the file. Goals on
// this machine's release build: the check of the values below 50 ms (about
// 6 ms), the library's texts, which parse the million lines once, below a
// second (about 0.5 s).
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/bench_sheet.h"
#include "ui/storage/usetfile.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usettext.h"
#include "win/kernel32.h"

namespace {

struct Fixture {
  BenchSheet sheet;
  const char16_t* file = u"C:\\TEMP\\big.pvx";

  // The driver's own file, padded to just under the limit.
  Fixture() {
    IniWriteQuoted(kUsetNameSection, u"name", u"big", file);
    UsetWriteUiParam(0, sheet.ctx(), file);
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, file);
    const std::string host = sheet.machine().path("C/TEMP/big.pvx");
    std::string text;
    {
      std::ifstream in(host, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    while (text.size() + 3 < kUsetMaxFileBytes) text += "=\r\n";
    std::ofstream(host, std::ios::binary) << text;
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_CheckValuesOfTheLargestFile(benchmark::State& state) {
  for (auto _ : state) {
    UsetValueFault fault{};
    benchmark::DoNotOptimize(UsetCheckFileValues(F().sheet.ctx(), F().file, &fault));
  }
}
BENCHMARK(BM_CheckValuesOfTheLargestFile)->Unit(benchmark::kMillisecond);

void BM_LibraryTextsOfTheLargestFile(benchmark::State& state) {
  for (auto _ : state) {
    WCHAR text[600];
    IniReadQuoted(kUsetNameSection, u"name", u"", text, sizeof text, F().file);
    IniReadComment(kUsetCommentSection, u"", text, sizeof text, F().file);
    GetPrivateProfileStringW(kUsetDriverSection, u"manufacture", u"", text, 600, F().file);
    // Another profile: the next round parses the large one again.
    GetPrivateProfileStringW(u"Other", nullptr, u"", text, 600, u"C:\\TEMP\\other.ini");
  }
}
BENCHMARK(BM_LibraryTextsOfTheLargestFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
