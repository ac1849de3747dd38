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

// The default DEVMODE the print system keeps of a printer, as it stands.
enum class SpoolerCopy {
  None,     // none: PRINTER_INFO_2 hands over the driver's
  Ours,     // a whole DEVMODE of this driver
  Foreign,  // a whole DEVMODE of another driver (whose public settings the driver takes)
  Damaged,  // a value that is no DEVMODE, or one of this driver's size that is not of this driver
  Unknown,  // it cannot be read
};

SpoolerCopy ReadSpoolerCopy(HANDLE printer, std::vector<unsigned char>& dm) {
  dm.clear();
  const int state = PlatPrinterDevmodeState(printer);
  if (state == PLAT_PRINTER_DEVMODE_NONE) return SpoolerCopy::None;
  if (state == PLAT_PRINTER_DEVMODE_DAMAGED) return SpoolerCopy::Damaged;
  std::vector<uint64_t> buf;
  const auto* info = state == PLAT_PRINTER_DEVMODE_KEPT ? GetPrinterInfo<PRINTER_INFO_2W>(printer, 2, buf) : nullptr;
  if (!info || !info->pDevMode) return SpoolerCopy::Unknown;
  const auto* bytes = reinterpret_cast<const unsigned char*>(info->pDevMode);
  dm.assign(bytes, bytes + info->pDevMode->dmSize + info->pDevMode->dmDriverExtra);
  if (dm.size() != kDevmodeSize) return SpoolerCopy::Foreign;
  return DevmodeValidate(info->pDevMode) ? SpoolerCopy::Ours : SpoolerCopy::Damaged;
}

std::string StoredText(const std::string& name) { return "the stored default settings of \"" + name + "\""; }

// Both copies of a printer's default settings as they stand.
struct StoredCopies {
  SpoolerCopy spooler = SpoolerCopy::Unknown;
  std::vector<unsigned char> copy;    // the print system's (Ours, Foreign)
  DriverData data;
  std::vector<unsigned char> stored;  // the driver's, when whole
};

StoredCopies ReadCopies(HANDLE printer) {
  StoredCopies c;
  c.spooler = ReadSpoolerCopy(printer, c.copy);
  c.data = ReadDriverData(printer);
  if (c.data.damaged || !StoredDefault(printer, c.stored)) c.stored.clear();
  return c;
}

// Whether the copies are one: nothing to mend. Stored default settings that
// are missing while the print system's copy is not of this driver are left
// for 'install' to complete the printer.
bool CopiesAgree(HANDLE printer, const StoredCopies& c) {
  if (c.stored.empty()) return !c.data.defaults && c.spooler != SpoolerCopy::Ours;
  std::vector<unsigned char> own;
  switch (c.spooler) {
    case SpoolerCopy::Damaged: return false;
    case SpoolerCopy::None: return DriverOwnDefault(printer, own) && own == c.stored;  // a new printer's
    case SpoolerCopy::Ours:
    case SpoolerCopy::Foreign: return c.copy == c.stored;
    case SpoolerCopy::Unknown: return true;
  }
  return true;
}

// The stored default settings, where they are missing or damaged, put back
// from the print system's copy where that is of this driver, else (damaged
// ones) replaced by the driver's own.
bool MendDriverCopy(HANDLE printer, const std::string& name, StoredCopies& c, StoredDefaultMends& m, std::string& error) {
  if (!c.stored.empty() || (!c.data.defaults && c.spooler != SpoolerCopy::Ours)) return true;
  const std::string what = c.data.defaults ? StoredText(name) + " were damaged (they were no DEVMODE of this driver)"
                                           : StoredText(name) + " were missing";
  std::vector<unsigned char> dm = c.copy;
  std::string by = "the copy the print system keeps for applications";
  if (c.spooler != SpoolerCopy::Ours) {
    by = "the driver's defaults";
    if (!DriverOwnDefault(printer, dm)) {
      error = what + ", and the driver cannot make its own in their place";
      return false;
    }
  }
  const DWORD rc = WriteDriverStoredDefault(printer, dm);
  if (rc != ERROR_SUCCESS) {
    error = what + " and cannot be replaced: " + WinError(rc);
    return false;
  }
  m.said.push_back(what + (c.data.defaults ? " and are replaced by " : " and are put back from ") + by);
  c.stored = dm;
  return true;
}

// The print system's copy made one with whole stored default settings: put
// back from them where it is damaged; given them where it has none (a
// printer of an earlier machine; a new printer's, the driver's own
// defaults, need not be); where an application set another one
// (SetPrinterW), what a DC without a DEVMODE now prints is made both.
bool MendSpoolerCopy(HANDLE printer, const std::string& name, const StoredCopies& c, StoredDefaultMends& m,
                     std::string& error) {
  std::vector<unsigned char> own;
  if (c.spooler == SpoolerCopy::Damaged) {
    const std::string what = "the default settings the print system keeps of \"" + name +
                             "\" for applications were damaged (they were no DEVMODE of this driver)";
    const DWORD rc = WriteSpoolerDefault(printer, c.stored);
    if (rc == ERROR_SUCCESS) m.said.push_back(what + " and are put back from its stored default settings");
    else m.notes.push_back(what + " and cannot be put back: " + WinError(rc));
  } else if (c.spooler == SpoolerCopy::None && (!DriverOwnDefault(printer, own) || own != c.stored)) {
    const DWORD rc = WriteSpoolerDefault(printer, c.stored);
    if (rc != ERROR_SUCCESS)
      m.notes.push_back(StoredText(name) + " cannot be made the printer's default settings for applications: " +
                        WinError(rc));
  } else if ((c.spooler == SpoolerCopy::Ours || c.spooler == SpoolerCopy::Foreign) && c.copy != c.stored) {
    std::vector<unsigned char> now(kDevmodeSize, 0);
    const DWORD rc = InstalledDocumentProperties(printer, reinterpret_cast<DEVMODEW*>(now.data()), nullptr) == 1
                         ? WriteStoredDefault(printer, now)
                         : ERROR_INVALID_DATA;
    if (rc != ERROR_SUCCESS) {
      error = "the default settings an application set for \"" + name +
              "\" cannot be made its stored default settings: " + WinError(rc);
      return false;
    }
  }
  return true;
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

bool SpoolerCopyDamaged(HANDLE printer) {
  std::vector<unsigned char> dm;
  return ReadSpoolerCopy(printer, dm) == SpoolerCopy::Damaged;
}

bool MendStoredDefaultCopies(const std::string& name, StoredDefaultMends& m, std::string& error) {
  Printer admin;
  if (!admin.Open(name, true) || CopiesAgree(admin.get(), ReadCopies(admin.get()))) return true;
  StoredDefaultLock lock(name);
  if (!lock.held()) {
    error = StoredText(name) + " cannot be locked: " + WinError(GetLastError());
    return false;
  }
  StoredCopies c = ReadCopies(admin.get());
  if (CopiesAgree(admin.get(), c)) return true;  // another command mended them
  if (!MendDriverCopy(admin.get(), name, c, m, error)) return false;
  return c.stored.empty() || MendSpoolerCopy(admin.get(), name, c, m, error);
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
