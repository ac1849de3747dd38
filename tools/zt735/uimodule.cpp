#include "tools/zt735/uimodule.h"

#include <cstdio>

#include "tools/zt735/commands.h"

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
}

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName) {
  if (!printer_.Open(printerName)) {
    Fail(cmd, "no printer \"" + printerName + "\": " + WinError(GetLastError()) + " (see 'zt735 printers')");
    return false;
  }
  ui_ = LoadUiModule();
  proc_ = ui_ ? GetProcAddress(ui_, exportName) : nullptr;
  if (!proc_) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  return true;
}

bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& sets, std::vector<unsigned char>& dm,
                     std::string& error) {
  HMODULE ui = LoadUiModule();
  FARPROC proc = ui ? GetProcAddress(ui, "ZtSettingsDevmode") : nullptr;
  auto fn = reinterpret_cast<SettingsDevmodeFn>(reinterpret_cast<void (*)()>(proc));
  if (!fn) {
    if (ui) FreeLibrary(ui);
    error = "the driver's ZT735UI1.DLL cannot be loaded (install the printer first)";
    return false;
  }
  std::vector<std::string> names, values;
  for (const std::string& s : sets) {
    const size_t eq = s.find('=');
    names.push_back(s.substr(0, eq));
    values.push_back(eq == std::string::npos ? std::string() : s.substr(eq + 1));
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
