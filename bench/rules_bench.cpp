// Speed of the settings rules on the complete tables: the availability of
// every option of every list of a settings object (what a sheet computes
// when it opens and after every change), and binding the items followed by a
// full enable evaluation (what every page does before it reads items).
#include <benchmark/benchmark.h>

#include "bench/bench_sheet.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "win/winspool.h"

namespace {

void BM_AllOptionAvailability(benchmark::State& state) {
  BenchSheet sheet;
  UiContext* ctx = sheet.ctx();
  if (!ctx) {
    state.SkipWithError("no settings object");
    return;
  }
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  size_t options = 0;
  for (size_t i = 0; i < kUiItemRows; ++i)
    if (kUiItems[i].kind == kItemList) options += GetItemOptions(kUiItems[i].id).count();
  for (auto _ : state) UpdateAllOptionAvailability(ctx);
  state.counters["options"] = static_cast<double>(options);
}
BENCHMARK(BM_AllOptionAvailability)->Unit(benchmark::kMillisecond);

void BM_BindAndEvaluateEnableRules(benchmark::State& state) {
  BenchSheet sheet;
  UiContext* ctx = sheet.ctx();
  if (!ctx) {
    state.SkipWithError("no settings object");
    return;
  }
  for (auto _ : state) {
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
  }
}
BENCHMARK(BM_BindAndEvaluateEnableRules)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
