#include "tools/zt735/uimodule.h"

#include "settings/devmode_default.h"
#include "tools/zt735/commands.h"
#include "ui/entry/buildid.h"
#include "ui/entry/entry.h"
#include "ui/storage/usetfolder.h"

namespace zt {

std::u16string LibraryFolder(HANDLE printer) {
  WCHAR name[MAX_PATH + 1] = {};
  if (!GetPrinterNameByHandle(printer, name, MAX_PATH + 1) || !name[0]) return {};
  return UsetPrinterFolder(name);
}

DriverExport::~DriverExport() {
  if (ui_) FreeLibrary(ui_);
}

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName, bool admin) {
  // A second opening lets go of what the first one holds.
  if (ui_) FreeLibrary(ui_);
  ui_ = nullptr;
  proc_ = nullptr;
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, NoPrinterText(printerName));
    return false;
  }
  // The printer's two copies of its default settings are made one (what was
  // damaged told) before any use.
  if (MendStoredDefault(cmd, printerName)) return false;
  ui_ = LoadUiModule();
  proc_ = ui_ ? GetProcAddress(ui_, exportName) : nullptr;
  if (!proc_) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  return true;
}

bool LinkedUi::Open(const char* cmd, const std::string& printerName, bool admin) {
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, NoPrinterText(printerName));
    return false;
  }
  if (MendStoredDefault(cmd, printerName)) return false;
  // The linked units' module handle (their templates' instance) is the
  // installed module's, as if they ran inside it.
  static HMODULE installed = LoadUiModule();
  if (!installed) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  // The templates must be those of the code linked here: the same build.
  if (!IsSameUiBuild(installed)) {
    Fail(cmd, "the installed ZT735UI1.DLL is of another build than this zt735 (build " + std::string(UiBuildId()) +
                  "); install this build's driver with 'zt735 install --printer \"" + printerName + "\"'");
    return false;
  }
  DllInitialize(installed, DLL_PROCESS_ATTACH, nullptr);
  return true;
}

}  // namespace zt
