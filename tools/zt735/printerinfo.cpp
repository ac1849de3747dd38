#include "tools/zt735/printerinfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "settings/devmode_default.h"
#include "tools/zt735/commands.h"
#include "tools/zt735/text.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winddiui.h"

namespace zt {

bool Printer::Open(const std::string& name, bool admin) {
  Close();
  name_ = Wide(name);
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(name_.data(), &h_, admin ? &access : nullptr)) {
    h_ = nullptr;
    return false;
  }
  return true;
}

void Printer::Close() {
  if (h_) ClosePrinter(h_);
  h_ = nullptr;
}

bool PrinterNames(std::vector<std::string>& names) {
  names.clear();
  DWORD needed = 0, count = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &count);
  std::vector<uint64_t> buf(needed / 8 + 1);  // aligned for the entries it receives
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, reinterpret_cast<LPBYTE>(buf.data()),
                     static_cast<DWORD>(buf.size() * 8), &needed, &count))
    return false;
  for (DWORD i = 0; i < count; ++i) {
    PRINTER_INFO_4W info;
    std::memcpy(&info, reinterpret_cast<const char*>(buf.data()) + i * sizeof info, sizeof info);
    names.push_back(plat::ToUtf8(info.pPrinterName));
  }
  return true;
}

std::string NoPrinterText(const std::string& name) {
  const std::string why = WinError(GetLastError());
  std::vector<std::string> names;
  PrinterNames(names);
  std::vector<std::string> near = NearestNames(name, names, std::clamp<size_t>(name.size() / 3, 1, 3));
  for (std::string& n : near) n = "\"" + n + "\"";
  return "no printer \"" + name + "\": " + why + (near.empty() ? "" : "; did you mean " + OrList(near) + "?") +
         " (see 'zt735 printers')";
}

PrinterSummary Summary(HANDLE printer) {
  PrinterSummary s;
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed < sizeof(PRINTER_INFO_2W)) return s;
  std::vector<uint64_t> buf((needed + 7) / 8);  // aligned for the structure it receives
  if (!GetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed)) return s;
  PRINTER_INFO_2W info;
  std::memcpy(&info, buf.data(), sizeof info);
  if (info.pPrinterName) s.name = info.pPrinterName;
  if (info.pPortName) s.port = info.pPortName;
  if (info.pDriverName) s.driver = info.pDriverName;
  return s;
}

bool StoredDefault(HANDLE printer, std::vector<unsigned char>& dm) {
  dm.assign(kDevmodeSize, 0);
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(kDefaultDevmodeValue), &type, dm.data(), kDevmodeSize,
                      &needed) == ERROR_SUCCESS &&
      type == REG_BINARY && needed == kDevmodeSize)
    return true;
  dm.clear();
  return false;
}

DWORD WriteStoredDefault(HANDLE printer, const std::vector<unsigned char>& dm) {
  return SetPrinterDataW(printer, const_cast<LPWSTR>(kDefaultDevmodeValue), REG_BINARY,
                         const_cast<LPBYTE>(dm.data()), static_cast<DWORD>(dm.size()));
}

PrinterLock::PrinterLock(const char16_t* what, const std::u16string& printer) {
  // Printer names compare without regard to case.
  std::u16string name = u"ZT735 " + std::u16string(what) + u" " + printer;
  for (char16_t& c : name)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  mutex_ = CreateMutexW(nullptr, FALSE, name.c_str());
  const DWORD r = mutex_ ? WaitForSingleObject(mutex_, INFINITE) : WAIT_FAILED;
  held_ = r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;  // a killed holder wrote whole values only
}

PrinterLock::~PrinterLock() {
  if (held_) ReleaseMutex(mutex_);
  if (mutex_) CloseHandle(mutex_);
}

StoredDefaultLock::StoredDefaultLock(const std::string& printer) : PrinterLock(u"stored default", Wide(printer)) {}

DriverData ReadDriverData(HANDLE printer) {
  DriverData d;
  std::vector<unsigned char> dm;
  // A value of another size or type is there, but damaged: no DEVMODE of this driver.
  const bool whole = StoredDefault(printer, dm);
  DWORD type = 0, needed = 0;
  const DWORD rc = whole ? ERROR_SUCCESS
                         : GetPrinterDataW(printer, const_cast<LPWSTR>(kDefaultDevmodeValue), &type, nullptr, 0, &needed);
  d.defaults = rc == ERROR_SUCCESS || rc == ERROR_MORE_DATA;
  d.damaged = d.defaults && (!whole || !DevmodeValidate(reinterpret_cast<const DEVMODEW*>(dm.data())));
  WCHAR name[MAX_PATH + 1] = {};
  d.hook = GetPrinterDataW(printer, const_cast<LPWSTR>(kOutputHookValue), &type, reinterpret_cast<LPBYTE>(name),
                           MAX_PATH * sizeof(WCHAR), &needed) == ERROR_SUCCESS &&
           type == REG_SZ && name[0] != 0;
  return d;
}

bool ReplaceDamagedDefault(const std::string& name, bool& replaced, std::string& error) {
  replaced = false;
  Printer admin;
  if (!admin.Open(name, true) || !ReadDriverData(admin.get()).damaged) return true;
  StoredDefaultLock lock(name);
  if (!lock.held()) {
    error = "the stored default settings of \"" + name + "\" cannot be locked: " + WinError(GetLastError());
    return false;
  }
  if (!ReadDriverData(admin.get()).damaged) return true;  // another command replaced them
  std::vector<unsigned char> dm;
  const std::string what = "the stored default settings of \"" + name + "\" are damaged (they are no DEVMODE of this driver)";
  dm.assign(kDevmodeSize, 0);
  if (InstalledDocumentProperties(admin.get(), reinterpret_cast<DEVMODEW*>(dm.data()), nullptr) != 1) {
    error = what + ", and the driver cannot make its own in their place";
    return false;
  }
  const DWORD rc = WriteStoredDefault(admin.get(), dm);
  if (rc != ERROR_SUCCESS) {
    error = what + " and cannot be replaced: " + WinError(rc);
    return false;
  }
  replaced = true;
  return true;
}

std::string HostPath(const std::u16string& win) {
  char out[4096];
  size_t n = PlatMapPath(win.c_str(), out, sizeof out);
  return std::string(out, n);
}

HMODULE LoadUiModule() {
  char16_t dir[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(dir), sizeof dir, &needed))
    return nullptr;
  return LoadLibraryW((std::u16string(dir) + u"\\2\\ZT735UI1.DLL").c_str());
}

LONG InstalledDocumentProperties(HANDLE printer, DEVMODEW* out, const DEVMODEW* in) {
  using Fn = LONG (*)(HWND, HANDLE, LPWSTR, PDEVMODEW, PDEVMODEW, DWORD);
  static const Fn fn = [] {
    HMODULE ui = LoadUiModule();
    FARPROC proc = ui ? GetProcAddress(ui, "DrvDocumentProperties") : nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
  }();
  if (!fn) return -1;
  return fn(nullptr, printer, nullptr, out, const_cast<DEVMODEW*>(in), DM_OUT_BUFFER | (in ? DM_IN_BUFFER : 0));
}

}  // namespace zt
