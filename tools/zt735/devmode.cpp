// zt735 devmode: the DEVMODE the driver builds for a printer, with settings
// changed by name.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/uimodule.h"

namespace zt {

namespace {

struct DevmodeOptions {
  std::string printer, output, library;
  std::vector<std::string> sets;
  bool explain = false;
};

int RunDevmode(const DevmodeOptions& o) {
  if (o.explain) {
    std::vector<unsigned char> dm;
    std::string error, text;
    DriverExport entry;
    if (!entry.Open("devmode", o.printer, "DrvDocumentProperties")) return 1;
    if (!SettingsDevmode(entry.printer(), {SettingsBase::DriverDefaults, o.library, o.sets}, dm, error, &text)) return Fail("devmode", error);
    std::fputs(text.empty() ? "every setting has its default\n" : text.c_str(), stdout);
    return 0;
  }
  if (int usage = RefuseTerminal("devmode", o.output.empty() ? "-" : o.output, "the DEVMODE")) return usage;
  std::vector<unsigned char> dm;
  std::string error;
  {
    DriverExport entry;
    if (!entry.Open("devmode", o.printer, "DrvDocumentProperties")) return 1;
    if (!SettingsDevmode(entry.printer(), {SettingsBase::DriverDefaults, o.library, o.sets}, dm, error)) return Fail("devmode", error);
  }
  if (!WriteWholeFile(o.output.empty() ? "-" : o.output, std::string(dm.begin(), dm.end()), error))
    return Fail("devmode", error);
  if (!o.output.empty() && o.output != "-") Done("DEVMODE of " + std::to_string(dm.size()) + " bytes written to " + o.output);
  return 0;
}

}  // namespace

CommandAction DefineDevmode(CLI::App& cmd) {
  auto o = std::make_shared<DevmodeOptions>();
  cmd.description(
      "Writes the 2615-byte DEVMODE that the driver builds for an installed printer, as\n"
      "an application gets it from DrvDocumentProperties (the driver's defaults with the\n"
      "printer's installed options; not the printer's stored default, which 'print'\n"
      "uses), with the --library entry recalled and each --set applied.\n");
  AddPrinterOption(cmd, o->printer);
  cmd.add_option("-o,--output", o->output, "write to FILE (a path of this system; '-' for stdout)")
      ->type_name("FILE");
  AddLibraryOption(cmd, o->library);
  AddSetOption(cmd, o->sets);
  cmd.add_flag("--explain", o->explain,
               "list the settings that differ from their defaults, with their captions, instead of writing the "
               "DEVMODE");
  return [o] { return RunDevmode(*o); };
}

}  // namespace zt
