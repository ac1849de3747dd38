// zt735 defaults: the printer's stored default settings (the DEVMODE every
// print starts from), shown or changed by name as the device sheet's OK
// changes them.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/uimodule.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace zt {

namespace {

// Shows or changes a printer's stored default settings. The parsed options go to RunDefaults,
// which checks that the printer is completely set up, has its stored default mended, and then lets
// SettingsDevmode build a DEVMODE from it. Without --set or --library it prints the differences as
// text and writes nothing; otherwise it stores the new DEVMODE under a lock.
struct DefaultsOptions {
  std::string printer, library;
  std::vector<std::string> sets;
};

int RunDefaults(const DefaultsOptions& o) {
  Printer p;
  if (!p.Open(o.printer, true))
    return Fail("defaults", NoPrinterText(o.printer));
  if (!ReadDriverData(p.get()).complete())
    return Fail("defaults", "the printer \"" + o.printer + "\" was not set up completely; run 'zt735 install --printer \"" +
                                o.printer + "\"' to complete it");
  // Comes before SettingsDevmode, so that the listing or change starts from a mended default.
  if (int status = MendStoredDefault("defaults", o.printer)) return status;
  SettingsRequest request;
  request.library = o.library;
  request.sets = o.sets;
  request.device = true;  // the stored default keeps the installed units too
  // --yes alone does not count as a change; the command then still lists.
  const bool change = !o.sets.empty() || !o.library.empty();
  // A change holds the lock from reading the stored default to writing it back.
  std::optional<StoredDefaultLock> lock;
  // The optional lives until the function returns, so the lock covers both SettingsDevmode and
  // WriteStoredDefault, and a listing takes none.
  if (change) lock.emplace(o.printer);
  if (lock && !lock->held()) return Fail("defaults", "the stored default of \"" + o.printer + "\" cannot be locked");
  std::vector<unsigned char> dm;
  std::string error, text;
  if (!SettingsDevmode(p.get(), Answered(request), dm, error, &text)) return Fail("defaults", error);
  if (!change) {
    // Goes to standard output as data, so --quiet does not suppress it.
    std::fputs(text.empty() ? "every setting has its default\n" : text.c_str(), stdout);
    return 0;
  }
  const DWORD rc = WriteStoredDefault(p.get(), dm);
  if (rc != ERROR_SUCCESS)
    return Fail("defaults", "the stored default of \"" + o.printer + "\" cannot be written: " + WinError(rc));
  Done("the stored default settings of \"" + o.printer + "\" were changed; every print starts from them");
  return 0;
}

}  // namespace

CommandAction DefineDefaults(CLI::App& cmd) {
  // CLI11 keeps references to these fields and the returned action reads them later, so the shared
  // pointer captured by the lambda has to keep them alive after this function returns.
  auto o = std::make_shared<DefaultsOptions>();
  cmd.description(
      "Without --set or --library: lists the settings of the printer's stored default that\n"
      "differ from the driver's defaults. With them: recalls the library entry and applies\n"
      "each --set to the stored default through the driver's rules, and stores the result\n"
      "as the device sheet's OK does; 'print' starts from it, and it is the printer's\n"
      "default DEVMODE of the print system, which an application printing without a\n"
      "DEVMODE of its own prints.\n");
  AddPrinterOption(cmd, o->printer);
  AddLibraryOption(cmd, o->library);
  AddSetOption(cmd, o->sets);
  return [o] { return RunDefaults(*o); };
}

}  // namespace zt
