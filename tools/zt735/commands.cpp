#include "tools/zt735/commands.h"

namespace zt {

int CmdInstall(const std::vector<std::string>& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"install", CmdInstall},
  };
  return commands;
}

}  // namespace zt
