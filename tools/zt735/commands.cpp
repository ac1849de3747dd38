#include "tools/zt735/commands.h"

namespace CLI {
class App;
}

namespace zt {

CommandAction DefineInstall(CLI::App& cmd);
CommandAction DefinePrint(CLI::App& cmd);
CommandAction DefineDevmode(CLI::App& cmd);
CommandAction DefineDefaults(CLI::App& cmd);
CommandAction DefineCaps(CLI::App& cmd);
CommandAction DefinePrinters(CLI::App& cmd);
CommandAction DefineRemove(CLI::App& cmd);
CommandAction DefineShow(CLI::App& cmd);
CommandAction DefineSettings(CLI::App& cmd);
CommandAction DefineLibrary(CLI::App& cmd);
CommandAction DefineSheet(CLI::App& cmd);
CommandAction DefineSummary(CLI::App& cmd);
CommandAction DefinePreview(CLI::App& cmd);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"install", "install a printer with this driver (as the spooler does)", DefineInstall, true},
      {"printers", "list the installed printers with their ports and drivers", DefinePrinters, false, true},
      {"remove", "remove an installed printer", DefineRemove},
      {"print", "print a page script (or the sample) into the printer's port or a file", DefinePrint},
      {"devmode", "write the DEVMODE the driver builds, with settings changed", DefineDevmode, false, true},
      {"defaults", "show or change the printer's stored default settings, which every print starts from",
       DefineDefaults},
      {"caps", "the driver's answer to DeviceCapabilities", DefineCaps, false, true},
      {"sheet", "open a property sheet and act on it from a script, or list its pages", DefineSheet},
      {"show", "the picture of a property sheet page or a dialog, as a PNG file", DefineShow, false, true},
      {"preview", "the page-layout or machine picture of a job's settings, as a PNG file", DefinePreview, false, true},
      {"settings", "write or read a settings file of a printer's settings", DefineSettings},
      {"library", "the printer's settings library: list, save, recall, rename, remove, import", DefineLibrary},
      {"summary", "the settings summary of the library dialogs, as text", DefineSummary, false, true},
  };
  return commands;
}

}  // namespace zt
