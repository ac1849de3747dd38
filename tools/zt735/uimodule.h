// The user-interface module of the printer-driver directory, as the front
// end reaches it, and the one place where --set KEY=VALUE is applied.
#pragma once
#include <string>
#include <vector>

#include "tools/zt735/printerinfo.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

// Loads ZT735UI1.DLL from <driver directory>\2; null when it is not there.
HMODULE LoadUiModule();

// A printer opened for one command, with one export of its user-interface
// module; both are released with the object.
class DriverExport {
 public:
  DriverExport() = default;
  DriverExport(const DriverExport&) = delete;
  DriverExport& operator=(const DriverExport&) = delete;
  ~DriverExport();

  // Opens the printer and finds the export; on failure says why on stderr
  // ("zt735 CMD: ...") and returns false.
  bool Open(const char* cmd, const std::string& printerName, const char* exportName);
  template <class Fn>
  Fn As() const {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc_));
  }
  HANDLE printer() const { return printer_.get(); }
  LPWSTR name() { return printer_.name(); }

 private:
  Printer printer_;
  HMODULE ui_ = nullptr;
  FARPROC proc_ = nullptr;
};

// The printer's DEVMODE as an application gets it from the driver's
// DrvDocumentProperties export, with each KEY=VALUE of `sets` applied in
// order as the Setup page applies it, through the driver's solver. This is
// the one place where --set is applied. The driver's messages are printed on
// stderr in its own words (caption and text); changes a setting forces are
// applied only with --yes. False with the reason when a setting cannot be
// made, is refused or forces changes that were not accepted. With `explain`,
// also the settings that differ from their defaults, one line each.
bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& sets, std::vector<unsigned char>& dm,
                     std::string& error, std::string* explain = nullptr);

}  // namespace zt
