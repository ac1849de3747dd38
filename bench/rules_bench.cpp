// Speed of the settings rules on the complete tables: the availability of
// every option of every list of a settings object (what a sheet computes
// when it opens and after every change), and binding the items followed by a
// full enable evaluation (what every page does before it reads items).
#include <benchmark/benchmark.h>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "tests/support/driverdir.h"
#include "tests/support/machine.h"
#include "ui/entry/uictx_services.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "win/winspool.h"

namespace {

// A machine with one printer of this driver and a settings object for it.
class Sheet {
 public:
  Sheet() {
    zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL");
    WCHAR driver[] = u"VARDEN TRUSELO ZD-735";
    PRINTER_INFO_2W info{};
    info.pPrinterName = name_;
    info.pDriverName = driver;
    if (HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) ClosePrinter(added);
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    OpenPrinterW(name_, &printer_, &access);
    InstallUiContextServices();
    h_ = StrDllOpen();
    PrinterDefaultDevmode(printer_, &dm_, name_, h_);
    UiContextCreate(h_, &ctx_, &dm_, 0, printer_);
  }
  ~Sheet() {
    UiContextDestroy(&ctx_);
    StrDllClose(h_);
    if (printer_) ClosePrinter(printer_);
  }
  UiContext* ctx() { return ctx_; }

 private:
  zttest::TempMachine machine_;
  WCHAR name_[16] = u"ZD Printer";
  HANDLE printer_ = nullptr;
  StrDllHandle h_ = nullptr;
  DriverDevmode dm_{};
  UiContext* ctx_ = nullptr;
};

void BM_AllOptionAvailability(benchmark::State& state) {
  Sheet sheet;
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
  Sheet sheet;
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
