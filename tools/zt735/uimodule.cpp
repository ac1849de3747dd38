#include "tools/zt735/uimodule.h"

#include <cstdio>

namespace zt {

namespace {
// ZtSettingsDevmode of ZT735UI1.DLL: 1, or 0 with a message in err.
typedef int (*SettingsDevmodeFn)(HANDLE printer, int count, const char* const* names, const char* const* values,
                                 void* out, char* err, int errSize);
}  // namespace

HMODULE LoadUiModule() {
  char16_t dir[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(dir), sizeof dir, &needed))
    return nullptr;
  return LoadLibraryW((std::u16string(dir) + u"\\2\\ZT735UI1.DLL").c_str());
}

DriverExport::~DriverExport() {
  if (ui_) FreeLibrary(ui_);
  if (printer_) ClosePrinter(printer_);
}

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName) {
  name_ = WideText(printerName);
  if (!OpenPrinterW(name_.data(), &printer_, nullptr)) {
    std::fprintf(stderr, "zt735 %s: no printer \"%s\" (error %u)\n", cmd, printerName.c_str(), GetLastError());
    printer_ = nullptr;
    return false;
  }
  ui_ = LoadUiModule();
  proc_ = ui_ ? GetProcAddress(ui_, exportName) : nullptr;
  if (!proc_) {
    std::fprintf(stderr, "zt735 %s: the driver's ZT735UI1.DLL cannot be loaded (install the printer first)\n", cmd);
    return false;
  }
  return true;
}

bool AddSetting(const char* cmd, const std::string& arg, std::vector<std::string>& names,
                std::vector<std::string>& values) {
  size_t eq = arg.find('=');
  if (eq == std::string::npos || eq == 0) {
    std::fprintf(stderr, "zt735 %s: --set needs KEY=VALUE, not '%s'\n", cmd, arg.c_str());
    return false;
  }
  names.push_back(arg.substr(0, eq));
  values.push_back(arg.substr(eq + 1));
  return true;
}

bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& names, const std::vector<std::string>& values,
                     std::vector<unsigned char>& dm, std::string& error) {
  HMODULE ui = LoadUiModule();
  FARPROC proc = ui ? GetProcAddress(ui, "ZtSettingsDevmode") : nullptr;
  auto fn = reinterpret_cast<SettingsDevmodeFn>(reinterpret_cast<void (*)()>(proc));
  if (!fn) {
    if (ui) FreeLibrary(ui);
    error = "the driver's ZT735UI1.DLL cannot be loaded (install the printer first)";
    return false;
  }
  std::vector<const char*> pn, pv;
  for (size_t i = 0; i < names.size(); ++i) {
    pn.push_back(names[i].c_str());
    pv.push_back(values[i].c_str());
  }
  dm.assign(kDevmodeSize, 0);
  char err[256] = {};
  int ok = fn(printer, static_cast<int>(pn.size()), pn.data(), pv.data(), dm.data(), err, sizeof err);
  FreeLibrary(ui);
  if (!ok) error = err;
  return ok != 0;
}

}  // namespace zt
