// The user-interface module of the printer-driver directory, as the front
// end reaches it (the settings of a command: settings_devmode.h).
#pragma once
#include <string>
#include <vector>

#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_devmode.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

// The folder of the printer's own library entries (UsetPrinterFolder of its
// name as the print system keeps it); empty when the name cannot be read.
std::u16string LibraryFolder(HANDLE printer);

// A printer opened for one command, with one export of its user-interface
// module; both are released with the object.
class DriverExport {
 public:
  DriverExport() = default;
  DriverExport(const DriverExport&) = delete;
  DriverExport& operator=(const DriverExport&) = delete;
  ~DriverExport();

  // Opens the printer and finds the export; on failure says why on stderr
  // ("zt735 CMD: ...") and returns false. Opened again, it first lets go of
  // the printer and module it held.
  // admin opens the printer as its administrator (the device sheet stores
  // the printer's settings).
  bool Open(const char* cmd, const std::string& printerName, const char* exportName, bool admin = false);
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

// A printer opened for the user-interface module's units that the front end
// links (settings files, the library, summary, previews and dialog pictures).
// Their dialogs take their templates from the installed ZT735UI1.DLL, which
// stays loaded for the rest of the process.
class LinkedUi {
 public:
  // Opens the printer (with the right to write its data when admin) and
  // hands the installed module to the linked units; on failure says why on
  // stderr ("zt735 CMD: ...") and returns false.
  bool Open(const char* cmd, const std::string& printerName, bool admin = false);
  HANDLE printer() const { return printer_.get(); }

 private:
  Printer printer_;
};

}  // namespace zt
