#include "tools/zt735/printerinfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "settings/devmode_default.h"
#include "tools/zt735/commands.h"
#include "tools/zt735/text.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/ktmw32.h"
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

namespace {

// The printer's PRINTER_INFO_<level>, in `buf`, which is aligned for it; null where it cannot be read (the last error says why).
template <typename Info>
Info* GetPrinterInfo(HANDLE printer, DWORD level, std::vector<uint64_t>& buf) {
  DWORD needed = 0;
  GetPrinterW(printer, level, nullptr, 0, &needed);
  if (needed < sizeof(Info)) return nullptr;
  buf.assign((needed + 7) / 8, 0);
  if (!GetPrinterW(printer, level, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed)) return nullptr;
  return reinterpret_cast<Info*>(buf.data());
}

}  // namespace

std::u16string PrinterName(HANDLE printer) {
  std::vector<uint64_t> buf;
  const auto* info = GetPrinterInfo<PRINTER_INFO_1W>(printer, 1, buf);
  return info && info->pName ? std::u16string(info->pName) : std::u16string();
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
  std::vector<uint64_t> buf;
  const auto* info = GetPrinterInfo<PRINTER_INFO_2W>(printer, 2, buf);
  if (!info) return s;
  if (info->pPrinterName) s.name = info->pPrinterName;
  if (info->pPortName) s.port = info->pPortName;
  if (info->pDriverName) s.driver = info->pDriverName;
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

namespace {

// The driver's stored default alone (its printer data).
DWORD WriteDriverStoredDefault(HANDLE printer, const std::vector<unsigned char>& dm) {
  return SetPrinterDataW(printer, const_cast<LPWSTR>(kDefaultDevmodeValue), REG_BINARY,
                         const_cast<LPBYTE>(dm.data()), static_cast<DWORD>(dm.size()));
}

}  // namespace

DWORD WriteStoredDefault(HANDLE printer, const std::vector<unsigned char>& dm) {
  // One registry change (within the thread's, where it has one).
  const HANDLE change = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (change == INVALID_HANDLE_VALUE) return GetLastError();
  const HANDLE outside = PlatRegSetThreadTransaction(change);
  DWORD rc = WriteDriverStoredDefault(printer, dm);
  if (rc == ERROR_SUCCESS) rc = WriteSpoolerDefault(printer, dm);
  PlatRegSetThreadTransaction(outside);
  if (rc == ERROR_SUCCESS && !CommitTransaction(change)) rc = GetLastError();
  CloseHandle(change);
  return rc;
}

DWORD WriteSpoolerDefault(HANDLE printer, const std::vector<unsigned char>& dm) {
  if (dm.size() != kDevmodeSize) return ERROR_INVALID_PARAMETER;
  // As an application changes it: the printer's values as they are, with the new DEVMODE.
  std::vector<uint64_t> buf;
  auto* info = GetPrinterInfo<PRINTER_INFO_2W>(printer, 2, buf);
  if (!info) return GetLastError();
  std::vector<unsigned char> copy = dm;
  info->pDevMode = reinterpret_cast<DEVMODEW*>(copy.data());
  return SetPrinterW(printer, 2, reinterpret_cast<LPBYTE>(info), 0) ? ERROR_SUCCESS : GetLastError();
}

bool DriverOwnDefault(HANDLE printer, std::vector<unsigned char>& dm) {
  static const PFN_DrvConvertDevMode convert = [] {
    HMODULE ui = LoadUiModule();
    FARPROC proc = ui ? GetProcAddress(ui, "DrvConvertDevMode") : nullptr;
    return reinterpret_cast<PFN_DrvConvertDevMode>(reinterpret_cast<void (*)()>(proc));
  }();
  dm.assign(kDevmodeSize, 0);
  std::u16string name = PrinterName(printer);
  LONG size = static_cast<LONG>(kDevmodeSize);
  if (convert && !name.empty() &&
      convert(name.data(), nullptr, reinterpret_cast<DEVMODEW*>(dm.data()), &size, CDM_DRIVER_DEFAULT) &&
      size == static_cast<LONG>(kDevmodeSize))
    return true;
  dm.clear();
  return false;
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

namespace {

// Whether the print system keeps a default DEVMODE of its own for the
// printer (its key's "Default DevMode"); without one, GetPrinterW hands over
// the driver's.
bool SpoolerKeepsDefault(HANDLE printer) {
  const std::u16string name = PrinterName(printer);
  HKEY key = nullptr;
  if (name.empty() || RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + name).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  DWORD size = 0;
  const bool kept = RegQueryValueExW(key, kSpoolerDevmodeValue, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
  RegCloseKey(key);
  return kept;
}

// The print system's own default DEVMODE of the printer, when it keeps one
// and it is whole and of this driver.
bool SpoolerCopy(HANDLE printer, std::vector<unsigned char>& dm) {
  dm.clear();
  if (!SpoolerKeepsDefault(printer)) return false;
  std::vector<uint64_t> buf;
  const auto* info = GetPrinterInfo<PRINTER_INFO_2W>(printer, 2, buf);
  if (!info) return false;
  const DEVMODEW* given = info->pDevMode;
  if (!given || size_t(given->dmSize) + given->dmDriverExtra != kDevmodeSize || !DevmodeValidate(given)) return false;
  const auto* bytes = reinterpret_cast<const unsigned char*>(given);
  dm.assign(bytes, bytes + kDevmodeSize);
  return true;
}

// Stored default settings that the print system's default DEVMODE lacks:
// whole and of this driver, and not the driver's own defaults.
bool StoredDefaultToAdopt(HANDLE printer, std::vector<unsigned char>& stored) {
  std::vector<unsigned char> own;
  if (SpoolerKeepsDefault(printer) || !StoredDefault(printer, stored) ||
      !DevmodeValidate(reinterpret_cast<const DEVMODEW*>(stored.data())))
    return false;
  return !DriverOwnDefault(printer, own) || own != stored;
}

}  // namespace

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

bool ReplaceDamagedDefault(const std::string& name, std::string& replacedBy, std::string& error) {
  replacedBy.clear();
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
  if (SpoolerCopy(admin.get(), dm)) {
    replacedBy = "the copy the print system keeps for applications";
  } else {
    replacedBy = "the driver's defaults";
    if (!DriverOwnDefault(admin.get(), dm)) {
      replacedBy.clear();
      error = what + ", and the driver cannot make its own in their place";
      return false;
    }
  }
  // The print system's copy, where there is one, is what they now are.
  const DWORD rc = WriteDriverStoredDefault(admin.get(), dm);
  if (rc != ERROR_SUCCESS) {
    replacedBy.clear();
    error = what + " and cannot be replaced: " + WinError(rc);
    return false;
  }
  return true;
}

bool AdoptStoredDefault(const std::string& name, std::string& error) {
  Printer admin;
  std::vector<unsigned char> stored;
  if (!admin.Open(name, true) || !StoredDefaultToAdopt(admin.get(), stored)) return true;
  StoredDefaultLock lock(name);
  if (!lock.held()) {
    error = "the stored default settings of \"" + name + "\" cannot be locked: " + WinError(GetLastError());
    return false;
  }
  if (!StoredDefaultToAdopt(admin.get(), stored)) return true;  // another command did it
  const DWORD rc = WriteSpoolerDefault(admin.get(), stored);
  if (rc != ERROR_SUCCESS) {
    error = "the stored default settings of \"" + name +
            "\" cannot be made the printer's default settings for applications: " + WinError(rc);
    return false;
  }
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
