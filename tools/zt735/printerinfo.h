// What the front end reads of an installed printer.
#pragma once
#include <string>
#include <vector>

#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

inline constexpr size_t kDevmodeSize = 2615;
inline constexpr const char16_t* kDefaultDevmodeValue = u"TAMOR NT";
inline constexpr const char16_t* kOutputHookValue = u"SPLUserModePrinterDriver";

// A printer handle closed with the object.
class Printer {
 public:
  Printer() = default;
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;
  ~Printer() { Close(); }
  // Opens the printer (administrator access when asked); false with GetLastError.
  bool Open(const std::string& name, bool admin = false);
  void Close();
  HANDLE get() const { return h_; }
  LPWSTR name() { return name_.data(); }

 private:
  std::u16string name_;
  HANDLE h_ = nullptr;
};

// The names of the installed printers; false with GetLastError when they
// cannot be listed.
bool PrinterNames(std::vector<std::string>& names);
// Why printer `name` could not be opened (GetLastError), with the names of
// the installed printers nearest to it: "no printer "evry": error 1801 (...);
// did you mean "Every"? (see 'zt735 printers')".
std::string NoPrinterText(const std::string& name);

// The printer's port (a Windows path), driver name; empty on failure.
struct PrinterSummary {
  std::u16string name, port, driver;
};
PrinterSummary Summary(HANDLE printer);
// The printer's name (PRINTER_INFO_1's, without asking the driver); empty on failure.
std::u16string PrinterName(HANDLE printer);

// The printer's stored default DEVMODE (kDevmodeSize bytes); false when it is
// missing or not whole.
bool StoredDefault(HANDLE printer, std::vector<unsigned char>& dm);

// Writes `dm` as the printer's stored default DEVMODE (the printer opened
// with administrator access) and as its default DEVMODE of the print system
// (WriteSpoolerDefault), both or neither; a Windows error code.
DWORD WriteStoredDefault(HANDLE printer, const std::vector<unsigned char>& dm);

// Makes `dm` the printer's default DEVMODE of the print system
// (PRINTER_INFO_2's, with SetPrinterW), which applications get from
// GetPrinterW and DocumentProperties and a DC made or reset without a
// DEVMODE prints; a Windows error code.
DWORD WriteSpoolerDefault(HANDLE printer, const std::vector<unsigned char>& dm);

// The driver's own default DEVMODE of the printer (kDevmodeSize bytes), as
// its DrvConvertDevMode makes it (CDM_DRIVER_DEFAULT): none of the printer's
// settings, not even its installed options; false when the driver cannot
// make it.
bool DriverOwnDefault(HANDLE printer, std::vector<unsigned char>& dm);

// A lock of one of a printer's stored things, a named mutex of the machine
// ("ZT735 <what> <PRINTER>") held for the object's life. A command that reads
// the thing, changes it and writes it back holds it from the read to the
// write, so that parallel commands never write over each other's change. It
// is never held while a person looks at a window.
class PrinterLock {
 public:
  PrinterLock(const char16_t* what, const std::u16string& printer);
  ~PrinterLock();
  PrinterLock(const PrinterLock&) = delete;
  PrinterLock& operator=(const PrinterLock&) = delete;
  bool held() const { return held_; }

 private:
  HANDLE mutex_ = nullptr;
  bool held_ = false;
};

// The lock of a printer's stored default settings: a sheet checks under it
// that the stored default is still what it read when it opened.
class StoredDefaultLock : public PrinterLock {
 public:
  explicit StoredDefaultLock(const std::string& printer);
};

// The lock of the Form page's list of form files of a printer.
class FormListLock : public PrinterLock {
 public:
  explicit FormListLock(const std::u16string& printer) : PrinterLock(u"form list", printer) {}
};

// What the driver stores in a new printer's data; a printer that lacks one of
// them was not set up completely ('zt735 install' completes it).
struct DriverData {
  bool defaults = false;  // the stored default DEVMODE (whole or not)
  bool damaged = false;   // ... there, but no DEVMODE of this driver (another size, type or content)
  bool hook = false;      // the name of the spooler-side output module
  bool complete() const { return defaults && hook; }
};
DriverData ReadDriverData(HANDLE printer);

// A printer's default settings are one set kept twice: its stored default
// settings (the driver's printer data, which 'print' and every command start
// from) and the default DEVMODE the print system keeps for applications
// (which a DC made without a DEVMODE prints). MendStoredDefaultCopies makes
// them one again, under the stored default's lock, where they are not:
// - stored default settings that are damaged (of another size or type, or
//   whole with other content) or missing are put back from the print
//   system's copy where that is a DEVMODE of this driver; else damaged ones
//   are replaced by the driver's own defaults (DriverOwnDefault), and missing
//   ones are left for 'install' to complete the printer;
// - a damaged copy of the print system is put back from the stored default
//   settings; a printer whose print system keeps none (of an earlier machine)
//   is given them, unless they are the driver's own defaults;
// - a copy an application set (SetPrinterW) is taken: what a DC without a
//   DEVMODE now prints (the driver's DrvDocumentProperties without one, with
//   the installed options of the stored default) is written as both.
// `said` gets what the command tells of a damaged or missing copy, `notes`
// what could not be put back of the print system's copy (the command goes on
// from the stored default settings). False with the reason when the stored
// default settings cannot be mended.
struct StoredDefaultMends {
  std::vector<std::string> said, notes;
};
bool MendStoredDefaultCopies(const std::string& printer, StoredDefaultMends& m, std::string& error);

// Whether the print system's default DEVMODE of the printer is damaged: a
// value that is no DEVMODE, or one as large as this driver's that is not of
// this driver.
bool SpoolerCopyDamaged(HANDLE printer);

// Loads the installed ZT735UI1.DLL from <driver directory>\2; null when it is not there.
HMODULE LoadUiModule();

// The installed module's DrvDocumentProperties as an application calls it:
// the printer's DEVMODE into `out`, merged with `in` when there is one. Its
// answer (1 for success), or -1 when the module is not installed. The module
// stays loaded for the process.
LONG InstalledDocumentProperties(HANDLE printer, DEVMODEW* out, const DEVMODEW* in);

// The host path of a Windows path ("" when it cannot be mapped).
std::string HostPath(const std::u16string& win);

}  // namespace zt
