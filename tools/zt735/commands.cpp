#include "tools/zt735/commands.h"

namespace zt {

int CmdInstall(const std::vector<std::string>& args);
int CmdDevmode(const std::vector<std::string>& args);
int CmdCaps(const std::vector<std::string>& args);
int CmdPrint(const std::vector<std::string>& args);
int CmdShow(const std::vector<std::string>& args);

const std::vector<Command>& Commands() {
  static const std::vector<Command> commands = {
      {"install", CmdInstall},
      {"devmode", CmdDevmode},
      {"caps", CmdCaps},
      {"print", CmdPrint},
      {"show", CmdShow},
  };
  return commands;
}

}  // namespace zt
