// What the benchmarks of the user-interface module's code start from: a
// machine with one printer of this driver (its resource module installed)
// and a settings object made from the printer's default DEVMODE.
#pragma once
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "tests/support/driverdir.h"
#include "tests/support/machine.h"
#include "ui/entry/uictx_services.h"
#include "win/winspool.h"

class BenchSheet {
 public:
  BenchSheet() {
    zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL");
    WCHAR driver[] = u"VARDEN TRUSELO ZD-735";
    PRINTER_INFO_2W info{};
    info.pPrinterName = name_;
    info.pDriverName = driver;
    if (HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info))) ClosePrinter(added);
    PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
    OpenPrinterW(name_, &printer_, &access);
    InstallUiContextServices();
    StrDllLoad();
    h_ = StrDllOpen();
    PrinterDefaultDevmode(printer_, &dm_, name_, h_);
    UiContextCreate(h_, &ctx_, &dm_, 0, printer_);
  }
  ~BenchSheet() {
    UiContextDestroy(&ctx_);
    StrDllClose(h_);
    StrDllUnload();
    if (printer_) ClosePrinter(printer_);
  }
  BenchSheet(const BenchSheet&) = delete;
  BenchSheet& operator=(const BenchSheet&) = delete;

  UiContext* ctx() { return ctx_; }
  const zttest::TempMachine& machine() const { return machine_; }

 private:
  zttest::TempMachine machine_;
  WCHAR name_[16] = u"ZD Printer";
  HANDLE printer_ = nullptr;
  StrDllHandle h_ = nullptr;
  DriverDevmode dm_{};
  UiContext* ctx_ = nullptr;
};
