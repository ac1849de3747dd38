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

// Builds a DEVMODE for a printer and writes it as binary, lists its settings as text, or does
// both. RunDevmode settles first where each output goes, so that usage errors appear before the
// printer is opened; then SettingsDevmode fills the bytes and, on request, the text. The options
// bind straight into the embedded request, apart from the driver-defaults flag, which is turned
// into the request's base at run time.
struct DevmodeOptions {
  std::string printer, output;
  SettingsRequest request;
  bool explain = false, driverDefaults = false;
};

// With --explain the list goes to standard output and the DEVMODE only to
// the -o FILE given; without it the DEVMODE goes to -o FILE or standard output.
int RunDevmode(DevmodeOptions& o) {
  if (o.driverDefaults) o.request.base = SettingsBase::DriverDefaults;
  if (o.explain && o.output == "-")
    return UsageFail("devmode", "--explain lists the settings on standard output; give -o FILE for the DEVMODE");
  // False only for --explain without -o, where the DEVMODE is built but not written.
  const bool write = !o.explain || !o.output.empty();
  // Skipped with --explain, since "-" was refused above and an empty output writes no DEVMODE.
  if (!o.explain)
    if (int usage = RefuseTerminal("devmode", o.output.empty() ? "-" : o.output, "the DEVMODE")) return usage;
  std::vector<unsigned char> dm;
  std::string error, text;
  {
    // The inner block ends this object's life before any output; dm, error and text are declared
    // outside because they are used afterwards.
    DriverExport entry;
    if (!entry.Open("devmode", o.printer, "DrvDocumentProperties")) return 1;
    if (!SettingsDevmode(entry.printer(), Answered(o.request), dm, error, o.explain ? &text : nullptr))
      return Fail("devmode", error);
  }
  // Printed before the file is written, so the list appears even when that write fails.
  if (o.explain) std::fputs(text.empty() ? "every setting has its default\n" : text.c_str(), stdout);
  if (!write) return 0;
  // The string is built from the whole byte range, so zero bytes inside the DEVMODE are kept.
  if (!WriteWholeFile(o.output.empty() ? "-" : o.output, std::string(dm.begin(), dm.end()), error))
    return Fail("devmode", error);
  // Success is reported only for a named file.
  if (!o.output.empty() && o.output != "-") Done("DEVMODE of " + std::to_string(dm.size()) + " bytes written to " + o.output);
  return 0;
}

}  // namespace

CommandAction DefineDevmode(CLI::App& cmd) {
  auto o = std::make_shared<DevmodeOptions>();
  cmd.description(
      "Writes the 2615-byte DEVMODE that the driver builds for an installed printer from\n"
      "the printer's stored default settings (what 'print' starts from), with the\n"
      "--devmode file merged, the --library entry recalled and each --set applied.\n"
      "--driver-defaults starts from the driver's own defaults instead (with the\n"
      "printer's installed options), as a printer without default settings has them.\n");
  AddPrinterOption(cmd, o->printer);
  cmd.add_option("-o,--output", o->output, "write to FILE (a path of this system; '-' for stdout)")
      ->type_name("FILE");
  AddDevmodeOption(cmd, o->request.devmode);
  AddLibraryOption(cmd, o->request.library);
  AddSetOption(cmd, o->request.sets);
  AddDriverDefaultsOption(cmd, o->driverDefaults);
  cmd.add_flag("--explain", o->explain,
               "list the settings that differ from the driver's defaults, with their captions, on standard "
               "output (the DEVMODE is then written only to -o FILE)");
  return [o] { return RunDevmode(*o); };
}

}  // namespace zt
