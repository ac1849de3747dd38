// zt735 devmode: the DEVMODE the driver builds for a printer, with settings
// changed by name through the user-interface module's settings object.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/uimodule.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

namespace {

void DevmodeUsage(FILE* out) {
  std::fputs(
      "usage: zt735 [--root DIR] devmode --printer NAME [-o FILE] [--set KEY=VALUE]...\n"
      "\n"
      "Writes the 2615-byte DEVMODE that the driver builds for an installed printer:\n"
      "its stored default, loaded into the driver's settings object, each --set\n"
      "applied there, and written back.\n"
      "\n"
      "  --printer NAME     the printer's name\n"
      "  -o FILE            write to FILE (a path of this system) instead of stdout\n"
      "  --set KEY=VALUE    a setting by its name, e.g. Copies=3 or lpOrientation=2;\n"
      "                     the value must be one the driver's option tables allow\n",
      out);
}

}  // namespace

int CmdDevmode(const std::vector<std::string>& args) {
  std::string printer, output;
  bool havePrinter = false;
  std::vector<std::string> names, values;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      DevmodeUsage(stdout);
      return 0;
    }
    if ((a == "--printer" || a == "-o" || a == "--set") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--printer") {
        printer = v;
        havePrinter = true;
      } else if (a == "-o") {
        output = v;
      } else {
        if (!AddSetting("devmode", v, names, values)) return 2;
      }
      continue;
    }
    std::fprintf(stderr, "zt735 devmode: unexpected argument '%s'\n", a.c_str());
    DevmodeUsage(stderr);
    return 2;
  }
  if (!havePrinter) {
    std::fputs("zt735 devmode: --printer NAME is required\n", stderr);
    DevmodeUsage(stderr);
    return 2;
  }

  std::vector<unsigned char> dm;
  std::string error;
  bool ok;
  {
    DriverExport entry;
    if (!entry.Open("devmode", printer, "DrvDocumentProperties")) return 1;
    ok = SettingsDevmode(entry.printer(), names, values, dm, error);
  }
  if (!ok) {
    std::fprintf(stderr, "zt735 devmode: %s\n", error.c_str());
    return 1;
  }

  FILE* f = output.empty() ? stdout : std::fopen(output.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "zt735 devmode: cannot write %s\n", output.c_str());
    return 1;
  }
  bool written = std::fwrite(dm.data(), 1, dm.size(), f) == dm.size();
  if (f != stdout) written = std::fclose(f) == 0 && written;
  else written = std::fflush(f) == 0 && written;
  if (!written) {
    std::fprintf(stderr, "zt735 devmode: writing %s failed\n", output.empty() ? "stdout" : output.c_str());
    return 1;
  }
  return 0;
}

}  // namespace zt
