// Puts a built module into the printer-driver directory of the stand-in
// machine (<system directory>\spool\drivers\w32x86\2\), where the driver's
// modules load each other by name.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "win/compstui.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/winddiui.h"
#include "win/winspool.h"

namespace zttest {

// The printer-driver directory as a Windows path, with its trailing backslash.
inline std::u16string DriverDirWin() {
  WCHAR sys[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  return std::u16string(sys, n) + u"\\spool\\drivers\\w32x86\\2\\";
}

// Copies ZT_BIN_DIR/<builtName> into the driver directory as <asName>.
inline bool InstallModule(const std::string& builtName, const std::u16string& asName) {
  std::u16string win = DriverDirWin() + asName;
  char host[4096];
  if (!PlatMapPath(win.c_str(), host, sizeof host)) return false;
  std::filesystem::path target(host);
  std::error_code ec;
  std::filesystem::create_directories(target.parent_path(), ec);
  std::filesystem::copy_file(std::string(ZT_BIN_DIR) + "/" + builtName, target,
                             std::filesystem::copy_options::overwrite_existing, ec);
  return !ec;
}

// Opens the installed printer's document sheet as an application does (no
// DEVMODE in, one out), with `action` queued for its first modal window, and
// returns when the sheet closes: false when the printer or the installed
// ZT735UI1.DLL cannot be opened.
inline bool OpenInstalledDocumentSheet(const std::u16string& printerName, PLATUI_ACTION action, void* context) {
  std::u16string name = printerName;
  HANDLE printer = nullptr;
  if (!OpenPrinterW(name.data(), &printer, nullptr)) return false;
  HMODULE ui = LoadLibraryW((DriverDirWin() + u"ZT735UI1.DLL").c_str());
  auto entry = ui ? reinterpret_cast<PFNPROPSHEETUI>(
                        reinterpret_cast<void (*)()>(GetProcAddress(ui, "DrvDocumentPropertySheets")))
                  : nullptr;
  if (entry) {
    std::vector<unsigned char> out(64 * 1024);
    DOCUMENTPROPERTYHEADER doc{};
    doc.cbSize = sizeof doc;
    doc.hPrinter = printer;
    doc.pszPrinterName = name.data();
    doc.pdmOut = reinterpret_cast<DEVMODEW*>(out.data());
    doc.cbOut = static_cast<DWORD>(out.size());
    doc.fMode = DM_OUT_BUFFER | DM_IN_PROMPT;
    PlatUiQueueAction(action, context);
    DWORD result = 0;
    CommonPropertySheetUIW(nullptr, entry, reinterpret_cast<LPARAM>(&doc), &result);
  }
  if (ui) FreeLibrary(ui);
  ClosePrinter(printer);
  return entry != nullptr;
}

}  // namespace zttest
