// zt735 printers and zt735 remove: the printers of the machine.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/uimodule.h"
#include "win/winspool.h"

namespace zt {

namespace {

// Lists the installed printers with their state, and removes one of them. The two Define functions
// describe a command to the parser and return the action that runs it later, so no printer is
// touched while the commands are being defined. Listing opens each printer in turn and judges its
// driver data; removal tells the driver's user-interface module first, then deletes the printer.
// Both work through a Printer handle that lasts for one printer only.
typedef BOOL (*PrinterEventFn)(LPWSTR printerName, INT driverEvent, DWORD flags, LPARAM lParam);

int RunPrinters() {
  std::vector<std::string> names;
  if (!PrinterNames(names)) return Fail("printers", "the printers cannot be listed: " + WinError(GetLastError()));
  if (names.empty()) {
    Done("no printers are installed ('zt735 install --printer NAME' adds one)");
    return 0;
  }
  for (const std::string& name : names) {
    Printer p;
    if (!p.Open(name)) {
      // The row keeps its four tab-separated columns, with dashes for port and driver, and one
      // printer that fails to open does not end the list.
      std::printf("%s\t-\t-\tcannot be opened: %s\n", name.c_str(), WinError(GetLastError()).c_str());
      continue;
    }
    const PrinterSummary s = Summary(p.get());
    const DriverData data = ReadDriverData(p.get());
    const std::string install = "run 'zt735 install --printer \"" + name + "\"' to ";
    // The first fault found wins: missing data hides damage, and the spooler's copy is examined
    // only once the stored data has passed both tests.
    const std::string state =
        !data.complete() ? "incomplete: " + install + "complete it"
        : data.damaged   ? "damaged: its stored default settings are no DEVMODE of this driver; " + install +
                             "put them back from the print system's copy, or else replace them with the driver's "
                             "defaults"
        : SpoolerCopyDamaged(p.get())
            ? "damaged: the default settings the print system keeps of it for applications are no DEVMODE of this "
              "driver; " + install + "put them back from its stored default settings"
            : "ready";
    std::printf("%s\t%s\t%s\t%s\n", name.c_str(), HostPath(s.port).c_str(), plat::ToUtf8(s.driver).c_str(), state.c_str());
  }
  return 0;  // main fails the command when the list did not reach standard output
}

int RunRemove(const std::string& printer) {
  Printer p;
  if (!p.Open(printer, true))
    return Fail("remove", NoPrinterText(printer));
  // Read while the printer still exists, since the closing message names the port after the
  // deletion.
  const std::string port = HostPath(Summary(p.get()).port);
  // The driver hears of the deletion first, as the spooler tells it.
  if (HMODULE ui = LoadUiModule()) {
    auto fn = reinterpret_cast<PrinterEventFn>(reinterpret_cast<void (*)()>(GetProcAddress(ui, "DrvPrinterEvent")));
    // The entry point takes a non-const LPWSTR, hence a writable copy of the name.
    std::u16string name = Wide(printer);
    // The result is ignored: a module without this export, or one that reports failure, does not
    // stop the removal.
    if (fn) fn(name.data(), PRINTER_EVENT_DELETE, 0, 0);
    FreeLibrary(ui);
  }
  if (!DeletePrinter(p.get()))
    return Fail("remove", "cannot remove printer \"" + printer + "\": " + WinError(GetLastError()));
  Done("printer \"" + printer + "\" removed; its port file " + port + " is kept");
  return 0;
}

}  // namespace

CommandAction DefinePrinters(CLI::App& cmd) {
  cmd.description(
      "Lists the installed printers, one a line: name, port (where jobs are appended),\n"
      "driver and state, separated by tabs. A printer whose set-up was cut short is\n"
      "shown as incomplete, with the command that completes it.\n");
  return [] { return RunPrinters(); };
}

CommandAction DefineRemove(CLI::App& cmd) {
  // The action shares ownership of the string, which must outlive this function because the option
  // is bound to it.
  auto printer = std::make_shared<std::string>();
  cmd.description("Removes an installed printer with its settings; its port file is kept.\n");
  AddPrinterOption(cmd, *printer);
  return [printer] { return RunRemove(*printer); };
}

}  // namespace zt
