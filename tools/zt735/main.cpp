// zt735: the front end a user runs. It plays the application and the spooler:
// installs printers, prints documents through the whole road, and answers what
// the user-interface module answers without a window.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "win/platctl.h"

namespace {

void Usage(FILE* out) {
  std::fputs(
      "usage: zt735 [--root DIR] COMMAND [ARGS...]\n"
      "\n"
      "commands:\n"
      "  install --printer NAME [--port FILE]   install a printer with this driver\n"
      "  caps --printer NAME CAPABILITY         what the driver answers to DeviceCapabilities\n"
      "  print --printer NAME [DOCUMENT]        print a page script (or the sample)\n"
      "  show --printer NAME ... -o FILE.png    the picture of a property sheet page or a dialog\n"
      "\n"
      "The machine root holds the stand-in machine's registry, drive C: and port files.\n"
      "It is --root DIR, else $ZT735_ROOT, else $XDG_DATA_HOME/zt735.\n"
      "Run 'zt735 COMMAND --help' for the options of a command.\n",
      out);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  while (i < args.size() && args[i].rfind("--", 0) == 0) {
    if (args[i] == "--help" || args[i] == "-h") {
      Usage(stdout);
      return 0;
    }
    if (args[i] == "--root" && i + 1 < args.size()) {
      PlatSetRoot(args[i + 1].c_str());
      i += 2;
      continue;
    }
    std::fprintf(stderr, "zt735: unknown option %s\n", args[i].c_str());
    Usage(stderr);
    return 2;
  }
  if (i >= args.size()) {
    Usage(stderr);
    return 2;
  }
  std::string cmd = args[i];
  std::vector<std::string> rest(args.begin() + static_cast<long>(i) + 1, args.end());
  for (const auto& c : zt::Commands()) {
    if (cmd == c.name) return c.run(rest);
  }
  std::fprintf(stderr, "zt735: unknown command '%s'\n", cmd.c_str());
  Usage(stderr);
  return 2;
}
