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
        size_t eq = v.find('=');
        if (eq == std::string::npos || eq == 0) {
          std::fprintf(stderr, "zt735 devmode: --set needs KEY=VALUE, not '%s'\n", v.c_str());
          return 2;
        }
        names.push_back(v.substr(0, eq));
        values.push_back(v.substr(eq + 1));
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

  std::u16string wname = WideText(printer);
  HANDLE h = nullptr;
  if (!OpenPrinterW(wname.data(), &h, nullptr)) {
    std::fprintf(stderr, "zt735 devmode: no printer \"%s\" (error %u)\n", printer.c_str(), GetLastError());
    return 1;
  }
  HMODULE ui = LoadUiModule();
  FARPROC proc = ui ? GetProcAddress(ui, "ZtSettingsDevmode") : nullptr;
  auto fn = reinterpret_cast<SettingsDevmodeFn>(reinterpret_cast<void (*)()>(proc));
  if (!fn) {
    std::fputs("zt735 devmode: the driver's ZT735UI1.DLL cannot be loaded (install the printer first)\n", stderr);
    if (ui) FreeLibrary(ui);
    ClosePrinter(h);
    return 1;
  }

  std::vector<const char*> pn, pv;
  for (size_t i = 0; i < names.size(); ++i) {
    pn.push_back(names[i].c_str());
    pv.push_back(values[i].c_str());
  }
  std::vector<unsigned char> dm(kDevmodeSize);
  char err[256] = {};
  int ok = fn(h, static_cast<int>(pn.size()), pn.data(), pv.data(), dm.data(), err, sizeof err);
  FreeLibrary(ui);
  ClosePrinter(h);
  if (!ok) {
    std::fprintf(stderr, "zt735 devmode: %s\n", err);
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
