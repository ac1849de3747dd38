// zt735 preview: the page-layout or machine picture of a job's settings, as
// the Setup page shows it, written as a PNG file.
#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/preview_export.h"
#include "tools/zt735/uimodule.h"

namespace zt {

namespace {

struct PreviewOptions {
  std::string printer, output;
  SettingsRequest request;
  bool layout = false, machine = false;
  int scale = 1;
};

int RunPreview(const PreviewOptions& o) {
  if (o.layout == o.machine) return UsageFail("preview", "give either --layout or --machine");
  LinkedUi entry;
  if (!entry.Open("preview", o.printer)) return 1;
  std::vector<unsigned char> dm;
  std::string error;
  if (!SettingsDevmode(entry.printer(), Answered(o.request), dm, error)) return Fail("preview", error);
  if (!DrawPreview(entry.printer(), dm, o.machine ? PreviewKind::Machine : PreviewKind::Layout, o.scale, o.output,
                   error))
    return Fail("preview", error + " (" + o.output + ")");
  Done("picture written to " + o.output);
  return 0;
}

}  // namespace

CommandAction DefinePreview(CLI::App& cmd) {
  auto o = std::make_shared<PreviewOptions>();
  cmd.description(
      "Writes the page-layout picture (--layout: the sheet with its N-up frames,\n"
      "staples, punch holes, margins and the paper names) or the machine picture\n"
      "(--machine: the job's features on the printing system) of the printer's\n"
      "stored default settings (what 'print' starts from), with the --devmode file\n"
      "merged, the --library entry recalled and --set applied, as a PNG\n"
      "file at the control's size, or\n"
      "--scale times larger.\n");
  AddPrinterOption(cmd, o->printer);
  AddDevmodeOption(cmd, o->request.devmode);
  AddSetOption(cmd, o->request.sets);
  AddLibraryOption(cmd, o->request.library);
  cmd.add_flag("--layout", o->layout, "the page-layout picture");
  cmd.add_flag("--machine", o->machine, "the machine picture");
  cmd.add_option("--scale", o->scale, "enlarge the picture N times")->check(CLI::Range(1, 8));
  cmd.add_option("-o,--output", o->output, "the PNG file to write")->type_name("FILE.png")->required()->check(NotAPngName);
  return [o] { return RunPreview(*o); };
}

}  // namespace zt
