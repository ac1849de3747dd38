// What the front end reads of an installed printer.
#pragma once
#include <string>
#include <vector>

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

// The printer's port (a Windows path), driver name; empty on failure.
struct PrinterSummary {
  std::u16string port, driver;
};
PrinterSummary Summary(HANDLE printer);

// The printer's stored default DEVMODE (kDevmodeSize bytes); false when it is
// missing or not whole.
bool StoredDefault(HANDLE printer, std::vector<unsigned char>& dm);

// What the driver stores in a new printer's data; a printer that lacks one of
// them was not set up completely ('zt735 install' completes it).
struct DriverData {
  bool defaults = false;  // the stored default DEVMODE
  bool hook = false;      // the name of the spooler-side output module
  bool complete() const { return defaults && hook; }
};
DriverData ReadDriverData(HANDLE printer);

// The host path of a Windows path ("" when it cannot be mapped).
std::string HostPath(const std::u16string& win);

}  // namespace zt
