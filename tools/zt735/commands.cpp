#include "tools/zt735/commands.h"

namespace CLI {
class App;
}

namespace zt {

CommandAction DefineInstall(CLI::App& cmd);
CommandAction DefinePrint(CLI::App& cmd);
CommandAction DefineDevmode(CLI::App& cmd);
CommandAction DefineCaps(CLI::App& cmd);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"install", "install a printer with this driver (as the spooler does)", DefineInstall, true},
      {"print", "print a page script (or the sample) into the printer's port or a file", DefinePrint},
      {"devmode", "write the DEVMODE the driver builds, with settings changed", DefineDevmode},
      {"caps", "the driver's answer to DeviceCapabilities", DefineCaps},
  };
  return commands;
}

}  // namespace zt
