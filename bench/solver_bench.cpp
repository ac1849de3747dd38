// ResolveAfterChange for each of a table of user changes, on a settings
// object of a test printer with the complete rule tables. Each change is
// resolved and then put back, so every run starts from the same settings.
// Goal on this machine's release build: median below 1 ms and worst case
// below 10 ms per change.
#include <benchmark/benchmark.h>

#include "bench/bench_sheet.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "win/platui.h"
#include "win/winspool.h"

namespace {

struct Change {
  const char* name;
  uint16_t item;
  uint16_t value;
};

// Paper sizes, trays, finishing, layout, graphics mode and device options.
constexpr Change kChanges[] = {
    {"paper A3", 111, 8},           {"output A5", 114, 11},       {"tray bypass", 120, 4},
    {"paper type 8", 122, 8},       {"simple finish on", 123, 1}, {"staple on", 130, 1},
    {"staple position 5", 131, 5},  {"duplex on", 132, 1},        {"punch on", 136, 1},
    {"output tray 3", 139, 3},      {"bookbinding on", 301, 1},   {"raster mode", 612, 1},
    {"output unit 1", 804, 1},      {"copies 5", 103, 5},         {"orientation", 107, 2},
};

struct Fixture {
  BenchSheet sheet;
  UiContext* ctx = sheet.ctx();
  UiContext* start = nullptr;  // the settings every run begins from

  Fixture() {
    ctx->ActiveDialogId = 100;
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
    start = UiContextClone(ctx);
  }
  ~Fixture() { UiContextFree(&start); }
};

void BM_ResolveAfterChange(benchmark::State& state) {
  static Fixture f;
  const Change& c = kChanges[state.range(0)];
  state.SetLabel(c.name);
  for (auto _ : state) {
    PlatUiQueueMessageBoxAnswer(IDYES);
    ResolveAfterChangeTo(nullptr, f.ctx, c.item, c.value);
    state.PauseTiming();
    UiContextCopy(f.ctx, f.start);
    PlatUiReset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ResolveAfterChange)->DenseRange(0, std::size(kChanges) - 1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
