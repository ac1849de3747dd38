// zt735 summary: the settings summary of the library dialogs as text: the
// printer's settings (with each --set applied as the Setup page applies it)
// or a library entry's, each tab under its caption.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/uimodule.h"
#include "win/platui.h"

namespace zt {

namespace {

struct SummaryOptions {
  std::string printer, library, devmode;
  std::vector<std::string> sets;
  int tab = -1;
};

int RunSummary(const SummaryOptions& o) {
  if (!o.library.empty() && (!o.sets.empty() || !o.devmode.empty()))
    return UsageFail("summary", "--set and --devmode change the printer's settings; they do not go with --library");
  std::vector<unsigned char> dm;
  std::string error;
  {
    DriverExport entry;
    if (!entry.Open("summary", o.printer, "DrvDocumentProperties")) return 1;
    // A library entry as this printer prints it: recalled as 'print --library' recalls it, what the
    // printer's units do not allow shown as the sheet shows it (and told).
    SettingsRequest request;
    request.sets = o.sets;
    request.devmode = o.devmode;
    request.library = o.library;
    if (!SettingsDevmode(entry.printer(), Answered(request), dm, error)) return Fail("summary", error);
  }
  LinkedUi entry;
  if (!entry.Open("summary", o.printer)) return 1;
  std::string text;
  PlatUiReset();
  if (!SettingsSummary(entry.printer(), dm, u"", o.tab, text, error)) return Fail("summary", error);
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

CommandAction DefineSummary(CLI::App& cmd) {
  auto o = std::make_shared<SummaryOptions>();
  cmd.description("Prints the settings summary that the settings-library dialogs show: the printer's stored\n"
                  "default settings (what 'print' starts from, with the --devmode file merged and each --set\n"
                  "applied) or those of a library entry as this printer prints them ('print --library'), each\n"
                  "tab under its caption.\n");
  AddPrinterOption(cmd, o->printer);
  AddDevmodeOption(cmd, o->devmode);
  AddSetOption(cmd, o->sets);
  cmd.add_option("--library", o->library,
                 "the summary of the library entry with this name, as this printer prints it")->type_name("NAME");
  cmd.add_option("--tab", o->tab, "only this tab: 0 basic, 1 covers, 2 finishing, 3 form, 4 watermark, 5 image, 6 font")
      ->check(CLI::Range(0, 6))
      ->type_name("N");
  return [o] { return RunSummary(*o); };
}

}  // namespace zt
