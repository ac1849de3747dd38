#include <cstdio>

#include "tools/zt735/commands.h"

namespace zt {

int CmdInstall(const std::vector<std::string>&) {
  std::fputs("zt735 install: not yet available\n", stderr);
  return 1;
}

}  // namespace zt
