// The user-interface module of the printer-driver directory, as the front
// end reaches it: through its printer-interface exports, as applications do.
#pragma once
#include <string>
#include <vector>

#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

inline constexpr size_t kDevmodeSize = 2615;

inline std::u16string WideText(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string w(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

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
  HANDLE printer() const { return printer_; }
  LPWSTR name() { return name_.data(); }

 private:
  std::u16string name_;
  HANDLE printer_ = nullptr;
  HMODULE ui_ = nullptr;
  FARPROC proc_ = nullptr;
};

// Takes one --set KEY=VALUE; false (with the message on stderr) when it has no key.
bool AddSetting(const char* cmd, const std::string& arg, std::vector<std::string>& names,
                std::vector<std::string>& values);

// The printer's DEVMODE as an application gets it from DrvDocumentProperties,
// with the named settings applied through a settings object of the settings
// model and written back by its DEVMODE writer.
bool SettingsDevmode(HANDLE printer, const std::vector<std::string>& names, const std::vector<std::string>& values,
                     std::vector<unsigned char>& dm, std::string& error);

}  // namespace zt
