// The commands of the front end; each file under tools/zt735 adds its own.
#pragma once
#include <string>
#include <vector>

namespace zt {

struct Command {
  const char* name;
  int (*run)(const std::vector<std::string>& args);
};

// All commands, in the order --help lists them.
const std::vector<Command>& Commands();

}  // namespace zt
