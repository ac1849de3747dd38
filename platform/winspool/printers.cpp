// Printers, their driver and their data, kept in the registry like the
// spooler keeps them: HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\<name>
// holds the printer's settings, and its subkey PrinterDriverData is the
// printer data, so GetPrinterDataW and the registry always agree.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/advapi32/regstore.h"
#include "platform/core/hooks.h"
#include "platform/core/path.h"
#include "platform/core/portjournal.h"
#include "platform/core/text.h"
#include "platform/winspool/printer_internal.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/ktmw32.h"
#include "win/winddiui.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace plat {

namespace {

constexpr char16_t kPrintersKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\";
constexpr char16_t kDataKey[] = u"PrinterDriverData";
// The printer's default DEVMODE (PRINTER_INFO_2's, kept with AddPrinter and SetPrinter).
constexpr char16_t kDevmodeValue[] = u"Default DevMode";
constexpr char16_t kEnvironment[] = u"Windows NT x86";
constexpr char16_t kDriverSubdir[] = u"\\spool\\drivers\\w32x86";
constexpr char16_t kVersionSubdir[] = u"\\2";
// The driver's files in its version folder.
constexpr char16_t kDriverFile[] = u"ZT735DD1.DLL";
constexpr char16_t kConfigFile[] = u"ZT735UI1.DLL";
constexpr char16_t kDataFile[] = u"ZT735SR1.DLL";
constexpr DWORD kDriverVersion = 2;
constexpr size_t kMaxPrinterName = 220;
constexpr DWORD kDeleteAccess = 0x00010000;  // DELETE, part of PRINTER_ALL_ACCESS

struct PrinterHandle {
  std::u16string name;
  DWORD access = 0;
  void* job = nullptr;
  void (*cleanup)(void*) = nullptr;
};

std::mutex g_mutex;
std::unordered_map<uintptr_t, PrinterHandle> g_handles;
uintptr_t g_nextHandle = 0x10000000;
// Changes (under g_mutex) whenever a handle closes or its job is set: a
// thread may keep the job it last found for a handle while the value holds
// (the driver writes each buffer of a job through its handle).
std::atomic<uint64_t> g_jobEpoch{1};
struct JobLookup {
  HANDLE h = nullptr;
  void* job = nullptr;
  uint64_t epoch = 0;
};
thread_local JobLookup t_lastJob;

void ForgetHandles() {
  std::unordered_map<uintptr_t, PrinterHandle> old;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    old.swap(g_handles);
    g_jobEpoch.fetch_add(1, std::memory_order_release);
  }
  for (auto& [h, p] : old)
    if (p.cleanup) p.cleanup(p.job);
}
[[maybe_unused]] const bool g_hooked = (AddRootHook(&ForgetHandles), true);

// Closes a registry key when it goes out of scope.
struct Key {
  HKEY h = nullptr;
  Key() = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() {
    if (h) RegCloseKey(h);
  }
};

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

BOOL Fail(DWORD err) {
  SetLastError(err);
  return FALSE;
}

bool ValidPrinterName(const std::u16string& n) {
  return !n.empty() && n.size() <= kMaxPrinterName && n.find_first_of(u"\\,") == std::u16string::npos;
}

// A name a new printer may take: a valid name without control characters
// that is not only spaces. (Printers added before keep working under
// ValidPrinterName alone.)
bool NewPrinterName(const std::u16string& n) {
  if (!ValidPrinterName(n) || n.find_first_not_of(u' ') == std::u16string::npos) return false;
  for (char16_t c : n)
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
  return true;
}

bool HandleInfo(HANDLE h, PrinterHandle& out) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
  if (it == g_handles.end()) return false;
  out.name = it->second.name;
  out.access = it->second.access;
  return true;
}

HANDLE NewHandle(const std::u16string& name, DWORD access) {
  std::lock_guard<std::mutex> lock(g_mutex);
  uintptr_t h = g_nextHandle;
  g_nextHandle += 4;
  g_handles[h] = PrinterHandle{name, access, nullptr, nullptr};
  return reinterpret_cast<HANDLE>(h);
}

LONG OpenPrinterKey(const std::u16string& name, HKEY* out) {
  if (!ValidPrinterName(name)) return ERROR_INVALID_PRINTER_NAME;
  LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, (kPrintersKey + name).c_str(), 0, KEY_ALL_ACCESS, out);
  return rc == ERROR_FILE_NOT_FOUND ? ERROR_INVALID_PRINTER_NAME : rc;
}

std::u16string ReadString(HKEY k, const char16_t* name) {
  DWORD size = 0, type = 0;
  if (RegQueryValueExW(k, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ) return {};
  std::u16string s(size / 2, u'\0');
  if (RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(s.data()), &size) != ERROR_SUCCESS)
    return {};
  s.resize(size / 2);
  while (!s.empty() && s.back() == u'\0') s.pop_back();
  return s;
}

DWORD ReadDword(HKEY k, const char16_t* name, DWORD def) {
  DWORD v = 0, size = sizeof v, type = 0;
  if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof v)
    return def;
  return v;
}

LONG WriteString(HKEY k, const char16_t* name, const std::u16string& v) {
  return RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                        static_cast<DWORD>((v.size() + 1) * sizeof(char16_t)));
}

LONG WriteDword(HKEY k, const char16_t* name, DWORD v) {
  return RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

// A DEVMODE the printer may keep: a header with at least dmFields, no larger
// than ours, and as many bytes as it says (dmSize + dmDriverExtra).
bool DevmodeHeaderFits(const DEVMODEW* dm) {
  return dm->dmSize >= offsetof(DEVMODEW, dmFields) + sizeof dm->dmFields && dm->dmSize <= sizeof(DEVMODEW);
}

bool WholeDevmode(const std::string& bytes) {
  DEVMODEW head{};
  if (bytes.size() < offsetof(DEVMODEW, dmFields) + sizeof head.dmFields) return false;
  std::memcpy(&head, bytes.data(), std::min(bytes.size(), sizeof head));
  return DevmodeHeaderFits(&head) && size_t(head.dmSize) + head.dmDriverExtra == bytes.size();
}

// Everything GetPrinterW reports of one printer.
struct PrinterRecord {
  std::u16string name, driver, port, share, comment, location, sepFile, processor, datatype, parameters;
  DWORD attributes = 0, priority = 0, defaultPriority = 0, startTime = 0, untilTime = 0;
  std::string devmode;
  int devmodeState = PLAT_PRINTER_DEVMODE_NONE;  // what the printer keeps as its default DEVMODE
};

LONG LoadPrinter(const std::u16string& name, PrinterRecord& r) {
  reg::ReadScope scope;  // a dozen values, as of one look at the store
  Key k;
  LONG rc = OpenPrinterKey(name, &k.h);
  if (rc != ERROR_SUCCESS) return rc;
  r.name = ReadString(k.h, u"Name");
  if (r.name.empty()) r.name = name;
  r.driver = ReadString(k.h, u"Printer Driver");
  r.port = ReadString(k.h, u"Port");
  r.share = ReadString(k.h, u"Share Name");
  r.comment = ReadString(k.h, u"Description");
  r.location = ReadString(k.h, u"Location");
  r.sepFile = ReadString(k.h, u"Separator File");
  r.processor = ReadString(k.h, u"Print Processor");
  r.datatype = ReadString(k.h, u"Datatype");
  r.parameters = ReadString(k.h, u"Parameters");
  r.attributes = ReadDword(k.h, u"Attributes", PRINTER_ATTRIBUTE_LOCAL);
  r.priority = ReadDword(k.h, u"Priority", 1);
  r.defaultPriority = ReadDword(k.h, u"Default Priority", 0);
  r.startTime = ReadDword(k.h, u"StartTime", 0);
  r.untilTime = ReadDword(k.h, u"UntilTime", 0);
  DWORD size = 0, type = 0;
  if (RegQueryValueExW(k.h, kDevmodeValue, nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
    r.devmode.assign(size, '\0');
    if (type != REG_BINARY ||
        RegQueryValueExW(k.h, kDevmodeValue, nullptr, nullptr, reinterpret_cast<BYTE*>(r.devmode.data()), &size) !=
            ERROR_SUCCESS ||
        !WholeDevmode(r.devmode))
      r.devmode.clear();  // a value that is no DEVMODE counts as none: the driver's is handed over
    r.devmodeState = r.devmode.empty() ? PLAT_PRINTER_DEVMODE_DAMAGED : PLAT_PRINTER_DEVMODE_KEPT;
  }
  return ERROR_SUCCESS;
}

// Lays out a structure followed by its strings and blocks in one buffer, as
// the spooler returns them: first the fixed part, then each string or block
// at the next 8-byte boundary. With too small a buffer it only counts.
class Packer {
 public:
  Packer(LPBYTE buf, DWORD cb, size_t fixed) : buf_(buf), cb_(buf ? cb : 0), used_(fixed) {}
  bool fits() const { return used_ <= cb_; }
  DWORD needed() const { return static_cast<DWORD>(used_); }
  // Reserves room; call Place only after the whole layout fits.
  size_t Reserve(size_t n) {
    used_ = (used_ + 7) & ~size_t(7);
    size_t at = used_;
    used_ += n;
    return at;
  }
  LPWSTR String(const std::u16string& s, size_t at) {
    auto* p = reinterpret_cast<LPWSTR>(buf_ + at);
    std::memcpy(p, s.c_str(), (s.size() + 1) * sizeof(char16_t));
    return p;
  }
  void* Block(const std::string& b, size_t at) {
    std::memcpy(buf_ + at, b.data(), b.size());
    return buf_ + at;
  }

 private:
  LPBYTE buf_;
  size_t cb_;
  size_t used_;
};

// Packs a structure whose LPWSTR fields are filled from strings (a null
// member pointer in `fields` leaves that field null).
template <typename T, size_t N>
BOOL PackStrings(T& info, LPWSTR T::*const (&fields)[N], const std::u16string* const (&values)[N], LPBYTE buf,
                 DWORD cb, LPDWORD needed, const std::string* block = nullptr, DEVMODEW* T::*blockField = nullptr) {
  Packer pk(buf, cb, sizeof(T));
  size_t at[N];
  for (size_t i = 0; i < N; ++i) at[i] = values[i] ? pk.Reserve((values[i]->size() + 1) * sizeof(char16_t)) : 0;
  size_t blockAt = block && !block->empty() ? pk.Reserve(block->size()) : 0;
  *needed = pk.needed();
  if (!pk.fits()) return Fail(ERROR_INSUFFICIENT_BUFFER);
  for (size_t i = 0; i < N; ++i) info.*fields[i] = values[i] ? pk.String(*values[i], at[i]) : nullptr;
  if (blockField) info.*blockField = blockAt ? static_cast<DEVMODEW*>(pk.Block(*block, blockAt)) : nullptr;
  std::memcpy(buf, &info, sizeof(T));
  return TRUE;
}

std::u16string DriverRootDir() {
  char16_t sys[MAX_PATH];
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  return std::u16string(sys, n < MAX_PATH ? n : 0) + kDriverSubdir;
}

// Set while the driver makes a printer's default DEVMODE: its own
// DrvDocumentProperties reads PRINTER_INFO_2 too, which then has none.
thread_local bool t_makingDefaultDevmode = false;

// The driver's default DEVMODE of a printer that stores none of its own, as
// its DrvDocumentProperties makes it without a DEVMODE from the caller (the
// driver's defaults with the printer's installed units); empty where the
// driver's module or its answer is missing. The driver is handed a handle of
// its own that may only read: a query changes nothing stored, so a driver
// that mends its damaged data when it reads them leaves that to its callers.
// The module stays loaded for the process, as the spooler keeps the drivers
// it has asked. With sizeOnly the answer is only as long as the DEVMODE
// (zeros): a caller asking how large a buffer it needs makes the driver
// build nothing.
std::string DriverDefaultDevmode(std::u16string name, bool sizeOnly) {
  if (t_makingDefaultDevmode) return {};
  static std::mutex loading;
  static std::map<std::u16string, HMODULE> loaded;  // by the module's path (a machine root each)
  HMODULE module = nullptr;
  {
    std::lock_guard<std::mutex> hold(loading);
    const std::u16string path = DriverRootDir() + kVersionSubdir + u"\\" + kConfigFile;
    auto found = loaded.find(path);
    module = found != loaded.end() ? found->second : LoadLibraryW(path.c_str());
    if (module) loaded[path] = module;
  }
  auto properties = module ? reinterpret_cast<PFN_DrvDocumentProperties>(
                                 reinterpret_cast<void*>(GetProcAddress(module, "DrvDocumentProperties")))
                           : nullptr;
  PRINTER_DEFAULTSW reading{nullptr, nullptr, PRINTER_ACCESS_USE};
  HANDLE printer = nullptr;
  if (!properties || !OpenPrinterW(name.data(), &printer, &reading)) return {};
  std::string devmode;
  t_makingDefaultDevmode = true;
  const LONG size = properties(nullptr, printer, name.data(), nullptr, nullptr, 0);
  if (size >= static_cast<LONG>(offsetof(DEVMODEW, dmFields) + 4)) {
    devmode.assign(static_cast<size_t>(size), '\0');
  }
  if (!devmode.empty() && !sizeOnly) {
    auto* dm = reinterpret_cast<DEVMODEW*>(devmode.data());
    const LONG done = properties(nullptr, printer, name.data(), dm, nullptr, DM_OUT_BUFFER);
    if (done <= 0 || size_t(dm->dmSize) + dm->dmDriverExtra != devmode.size()) devmode.clear();
  }
  t_makingDefaultDevmode = false;
  ClosePrinter(printer);
  return devmode;
}

// The host files (compared without case, as the machine's paths are) that
// the installed printers' ports name.
std::vector<std::u16string> InstalledPortFiles() {
  reg::ReadScope scope;
  std::vector<std::u16string> files;
  Key printers;
  std::u16string path = kPrintersKey;
  path.pop_back();  // without the trailing backslash
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &printers.h) != ERROR_SUCCESS) return files;
  for (DWORD i = 0;; ++i) {
    char16_t sub[kMaxPrinterName + 2];
    DWORD len = kMaxPrinterName + 2;
    LONG rc = RegEnumKeyExW(printers.h, i, sub, &len, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    if (rc != ERROR_SUCCESS) continue;
    Key k;
    std::string host;
    if (RegOpenKeyExW(printers.h, sub, 0, KEY_READ, &k.h) == ERROR_SUCCESS && MapPath(ReadString(k.h, u"Port"), host))
      files.push_back(FromUtf8(host));
  }
  return files;
}

// What a port file's name may take in bytes: the host's longest name, less
// its journal's ending (".journal"), which lives beside it.
constexpr size_t kPortNameMax = kHostNameMax - 8;

// The port of a printer added without one: a file below C:\PORTS named after
// the printer (characters no file name may hold become '_'). Names that
// differ only there ("a/b", "a:b", "a_b") would meet in one file, so a name
// whose file is an installed printer's port gets the first free " (N)". A
// name too long for a file name is cut and marked with its hash (HashTail).
std::u16string DefaultPort(const std::u16string& printer) {
  std::u16string file = printer;
  for (auto& c : file)
    if (c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos) c = u'_';
  file = FitHostName(file, kPortNameMax - std::char_traits<char>::length(" (9999).prn"));
  const std::vector<std::u16string> taken = InstalledPortFiles();
  for (unsigned n = 1;; ++n) {
    const std::u16string port =
        u"C:\\PORTS\\" + file + (n > 1 ? u" (" + FromUtf8(std::to_string(n)) + u")" : u"") + u".prn";
    std::string host;
    if (!MapPath(port, host)) return port;  // refused by the caller
    const std::u16string wide = FromUtf8(host);
    bool used = false;
    for (const std::u16string& t : taken) used = used || EqualNoCase(t, wide);
    if (!used) return port;
  }
}

// The printer's data key, or its subkey `sub` (for the Ex calls); created on
// request, but never for a printer that does not exist.
DWORD OpenDataKey(HANDLE h, const std::u16string& sub, bool create, bool needAdmin, HKEY* out) {
  PrinterHandle p;
  if (!HandleInfo(h, p)) return ERROR_INVALID_HANDLE;
  if (needAdmin && !(p.access & PRINTER_ACCESS_ADMINISTER)) return ERROR_ACCESS_DENIED;
  Key printer;
  LONG rc = OpenPrinterKey(p.name, &printer.h);
  if (rc != ERROR_SUCCESS) return static_cast<DWORD>(rc);
  std::u16string path = kDataKey;
  if (!sub.empty() && !EqualNoCase(sub, path)) path += u"\\" + sub;
  if (create)
    rc = RegCreateKeyExW(printer.h, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, out,
                         nullptr);
  else
    rc = RegOpenKeyExW(printer.h, path.c_str(), 0, KEY_ALL_ACCESS, out);
  return static_cast<DWORD>(rc);
}

DWORD QueryData(HANDLE h, const std::u16string& sub, LPCWSTR name, LPDWORD type, LPBYTE data, DWORD size,
                LPDWORD needed) {
  if (!needed) return ERROR_INVALID_PARAMETER;
  reg::ReadScope scope;
  Key k;
  DWORD rc = OpenDataKey(h, sub, false, false, &k.h);
  if (rc != ERROR_SUCCESS) return rc;
  DWORD have = 0;
  rc = static_cast<DWORD>(RegQueryValueExW(k.h, name, nullptr, type, nullptr, &have));
  if (rc != ERROR_SUCCESS) return rc;
  *needed = have;
  if (!data || size < have) return have ? ERROR_MORE_DATA : ERROR_SUCCESS;
  DWORD got = size;
  return static_cast<DWORD>(RegQueryValueExW(k.h, name, nullptr, type, data, &got));
}

DWORD StoreData(HANDLE h, const std::u16string& sub, LPCWSTR name, DWORD type, const BYTE* data, DWORD size) {
  if (!data && size) return ERROR_INVALID_PARAMETER;
  reg::ReadScope scope;
  Key k;
  DWORD rc = OpenDataKey(h, sub, true, true, &k.h);
  if (rc != ERROR_SUCCESS) return rc;
  return static_cast<DWORD>(RegSetValueExW(k.h, name, 0, type, data, size));
}

// What AddPrinterW takes of a PRINTER_INFO_2W, checked.
struct NewPrinter {
  PRINTER_INFO_2W pi{};
  std::u16string name, driver, port;
  std::string portHost;
  std::string devmode;
};

// A caller's DEVMODE for the printer to keep (none: `out` unchanged).
DWORD TakeDevmode(const DEVMODEW* dm, std::string& out) {
  if (!dm) return ERROR_SUCCESS;
  if (!DevmodeHeaderFits(dm)) return ERROR_INVALID_PARAMETER;
  out.assign(reinterpret_cast<const char*>(dm), size_t(dm->dmSize) + dm->dmDriverExtra);
  return ERROR_SUCCESS;
}

// Checks the call's arguments and makes the port's name (its own file for a
// printer without one); ERROR_SUCCESS or why the printer cannot be added.
DWORD CheckNewPrinter(LPWSTR server, DWORD level, LPBYTE info, NewPrinter& p) {
  if (server && *server) return ERROR_INVALID_NAME;
  if (level != 2) return ERROR_INVALID_LEVEL;
  if (!info) return ERROR_INVALID_PARAMETER;
  std::memcpy(&p.pi, info, sizeof p.pi);
  p.name = Str(p.pi.pPrinterName);
  p.driver = Str(p.pi.pDriverName);
  p.port = Str(p.pi.pPortName);
  if (!NewPrinterName(p.name)) return ERROR_INVALID_PRINTER_NAME;
  if (p.driver.empty()) return ERROR_UNKNOWN_PRINTER_DRIVER;
  if (p.port.empty()) p.port = DefaultPort(p.name);
  if (!MapPath(p.port, p.portHost)) return MapLeftRoot() ? ERROR_CANT_ACCESS_FILE : ERROR_INVALID_NAME;
  // The port's file and its journal beside it must both be names the host takes.
  const size_t slash = p.portHost.rfind('/');
  if (p.portHost.size() - (slash == std::string::npos ? 0 : slash + 1) > kPortNameMax) return ERROR_FILENAME_EXCED_RANGE;
  return TakeDevmode(p.pi.pDevMode, p.devmode);
}

// The port file's folder, so that the first job can create the file, and the
// spool folder that drivers keep their job files in.
void MakePrinterFolders(const NewPrinter& p) {
  if (size_t slash = p.portHost.rfind('/'); slash != std::string::npos) MakeDirs(p.portHost.substr(0, slash));
  char16_t sys[MAX_PATH];
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  std::string host;
  if (MapPath(std::u16string(sys, n < MAX_PATH ? n : 0) + u"\\spool\\PRINTERS", host)) MakeDirs(host);
}

// The printer's values under its new key (transacted).
LONG WritePrinterValues(HKEY k, const NewPrinter& p) {
  const PRINTER_INFO_2W& pi = p.pi;
  const std::u16string strings[][2] = {
      {u"Name", p.name},
      {u"Printer Driver", p.driver},
      {u"Port", p.port},
      {u"Share Name", Str(pi.pShareName)},
      {u"Description", Str(pi.pComment)},
      {u"Location", Str(pi.pLocation)},
      {u"Separator File", Str(pi.pSepFile)},
      {u"Print Processor", pi.pPrintProcessor ? Str(pi.pPrintProcessor) : u"WinPrint"},
      {u"Datatype", pi.pDatatype ? Str(pi.pDatatype) : u"RAW"},
      {u"Parameters", Str(pi.pParameters)},
  };
  LONG rc = ERROR_SUCCESS;
  for (const auto& s : strings)
    if (rc == ERROR_SUCCESS) rc = WriteString(k, s[0].c_str(), s[1]);
  const std::pair<const char16_t*, DWORD> numbers[] = {{u"Attributes", pi.Attributes | PRINTER_ATTRIBUTE_LOCAL},
                                                       {u"Priority", pi.Priority ? pi.Priority : 1},
                                                       {u"Default Priority", pi.DefaultPriority},
                                                       {u"StartTime", pi.StartTime},
                                                       {u"UntilTime", pi.UntilTime}};
  for (const auto& [name, value] : numbers)
    if (rc == ERROR_SUCCESS) rc = WriteDword(k, name, value);
  if (rc == ERROR_SUCCESS && !p.devmode.empty())
    rc = RegSetValueExW(k, kDevmodeValue, 0, REG_BINARY, reinterpret_cast<const BYTE*>(p.devmode.data()),
                        static_cast<DWORD>(p.devmode.size()));
  return rc;
}

// The printer's key, its values and its empty printer data, in one registry
// transaction: the printer is there whole, or not at all.
DWORD StorePrinter(const NewPrinter& p) {
  const HANDLE txn = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (txn == INVALID_HANDLE_VALUE) return GetLastError();
  Key k, data;
  DWORD disp = 0;
  LONG rc = RegCreateKeyTransactedW(HKEY_LOCAL_MACHINE, (kPrintersKey + p.name).c_str(), 0, nullptr,
                                    REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k.h, &disp, txn, nullptr);
  if (rc == ERROR_SUCCESS && disp != REG_CREATED_NEW_KEY) rc = ERROR_PRINTER_ALREADY_EXISTS;
  if (rc == ERROR_SUCCESS) rc = WritePrinterValues(k.h, p);
  if (rc == ERROR_SUCCESS)
    rc = RegCreateKeyTransactedW(k.h, kDataKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &data.h,
                                 nullptr, txn, nullptr);
  if (rc == ERROR_SUCCESS && !CommitTransaction(txn)) {
    rc = static_cast<LONG>(GetLastError());
    if (rc == ERROR_TRANSACTIONAL_CONFLICT) rc = ERROR_PRINTER_ALREADY_EXISTS;  // another process added it meanwhile
  }
  CloseHandle(txn);
  return static_cast<DWORD>(rc);
}

// What SetPrinterW makes of a PRINTER_INFO_2W for the printer `r`: a text
// left null stays as it is, and so does the DEVMODE; the printer's name,
// driver and port cannot change here (ERROR_NOT_SUPPORTED).
DWORD CheckChangedPrinter(const PRINTER_INFO_2W& info, const PrinterRecord& r, NewPrinter& p) {
  auto same = [](LPWSTR given, const std::u16string& now) { return !given || EqualNoCase(given, now); };
  if (!same(info.pPrinterName, r.name) || !same(info.pDriverName, r.driver) || !same(info.pPortName, r.port))
    return ERROR_NOT_SUPPORTED;
  p.name = r.name;
  p.driver = r.driver;
  p.port = r.port;
  p.pi = info;
  const std::pair<LPWSTR PRINTER_INFO_2W::*, const std::u16string*> texts[] = {
      {&PRINTER_INFO_2W::pShareName, &r.share},         {&PRINTER_INFO_2W::pComment, &r.comment},
      {&PRINTER_INFO_2W::pLocation, &r.location},       {&PRINTER_INFO_2W::pSepFile, &r.sepFile},
      {&PRINTER_INFO_2W::pPrintProcessor, &r.processor}, {&PRINTER_INFO_2W::pDatatype, &r.datatype},
      {&PRINTER_INFO_2W::pParameters, &r.parameters}};
  for (const auto& [field, now] : texts)
    if (!(p.pi.*field)) p.pi.*field = const_cast<LPWSTR>(now->c_str());
  p.devmode = r.devmode;
  return TakeDevmode(info.pDevMode, p.devmode);
}

// The printer's values as `p` has them, in one registry transaction.
DWORD StoreChangedPrinter(const NewPrinter& p) {
  const HANDLE txn = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  if (txn == INVALID_HANDLE_VALUE) return GetLastError();
  Key k;
  LONG rc = RegOpenKeyTransactedW(HKEY_LOCAL_MACHINE, (kPrintersKey + p.name).c_str(), 0, KEY_ALL_ACCESS, &k.h, txn,
                                  nullptr);
  if (rc == ERROR_FILE_NOT_FOUND) rc = ERROR_INVALID_PRINTER_NAME;  // deleted meanwhile
  if (rc == ERROR_SUCCESS) rc = WritePrinterValues(k.h, p);
  if (rc == ERROR_SUCCESS && !CommitTransaction(txn)) rc = static_cast<LONG>(GetLastError());
  CloseHandle(txn);
  return static_cast<DWORD>(rc);
}

}  // namespace

bool PrinterFromHandle(HANDLE h, std::u16string& name) {
  PrinterHandle p;
  if (!HandleInfo(h, p)) return false;
  name = p.name;
  return true;
}

std::u16string PrinterPort(HANDLE h) {
  PrinterHandle p;
  PrinterRecord r;
  return HandleInfo(h, p) && LoadPrinter(p.name, r) == ERROR_SUCCESS ? r.port : std::u16string();
}

DWORD PrinterHandleAccess(HANDLE h) {
  PrinterHandle p;
  return HandleInfo(h, p) ? p.access : 0;
}

bool SetPrinterHandleJob(HANDLE h, void* job, void (*cleanup)(void*)) {
  void* oldJob = nullptr;
  void (*oldCleanup)(void*) = nullptr;
  bool found = false;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
    if (it != g_handles.end()) {
      found = true;
      oldJob = it->second.job;
      oldCleanup = it->second.cleanup;
      it->second.job = job;
      it->second.cleanup = cleanup;
      g_jobEpoch.fetch_add(1, std::memory_order_release);
    }
  }
  if (!found) {
    oldJob = job;
    oldCleanup = cleanup;
  }
  if (oldCleanup && oldJob) oldCleanup(oldJob);
  return found;
}

void* PrinterHandleJob(HANDLE h) {
  void* job = nullptr;
  PrinterHandleJob(h, &job);
  return job;
}

bool PrinterHandleJob(HANDLE h, void** job) {
  if (h && h == t_lastJob.h && t_lastJob.epoch == g_jobEpoch.load(std::memory_order_acquire)) {
    *job = t_lastJob.job;
    return true;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = g_handles.find(reinterpret_cast<uintptr_t>(h));
  *job = it == g_handles.end() ? nullptr : it->second.job;
  if (it == g_handles.end()) return false;
  t_lastJob = {h, it->second.job, g_jobEpoch.load(std::memory_order_relaxed)};
  return true;
}

}  // namespace plat

using namespace plat;

extern "C" {

BOOL OpenPrinterW(LPWSTR name, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW defaults) {
  if (!phPrinter) return Fail(ERROR_INVALID_PARAMETER);
  *phPrinter = nullptr;
  std::u16string n = Str(name);
  reg::ReadScope scope;
  Key k;
  LONG rc = OpenPrinterKey(n, &k.h);
  if (rc != ERROR_SUCCESS) return Fail(static_cast<DWORD>(rc));
  std::u16string stored = ReadString(k.h, u"Name");
  DWORD access = defaults && defaults->DesiredAccess ? defaults->DesiredAccess : PRINTER_ACCESS_USE;
  *phPrinter = NewHandle(stored.empty() ? n : stored, access);
  return TRUE;
}

BOOL ClosePrinter(HANDLE hPrinter) {
  PrinterHandle p;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_handles.find(reinterpret_cast<uintptr_t>(hPrinter));
    if (it == g_handles.end()) return Fail(ERROR_INVALID_HANDLE);
    p = it->second;
    g_handles.erase(it);
    g_jobEpoch.fetch_add(1, std::memory_order_release);
  }
  if (p.cleanup && p.job) p.cleanup(p.job);
  return TRUE;
}

HANDLE AddPrinterW(LPWSTR server, DWORD level, LPBYTE info) {
  NewPrinter p;
  DWORD err = CheckNewPrinter(server, level, info, p);
  if (err == ERROR_SUCCESS) {
    MakePrinterFolders(p);
    err = StorePrinter(p);
  }
  if (err != ERROR_SUCCESS) {
    SetLastError(err);
    return nullptr;
  }
  return NewHandle(p.name, PRINTER_ALL_ACCESS);
}

BOOL DeletePrinter(HANDLE hPrinter) {
  PrinterHandle p;
  if (!HandleInfo(hPrinter, p)) return Fail(ERROR_INVALID_HANDLE);
  if (!(p.access & kDeleteAccess)) return Fail(ERROR_ACCESS_DENIED);
  PrinterRecord r;
  std::string port;
  if (LoadPrinter(p.name, r) != ERROR_SUCCESS || !MapPath(r.port, port)) port.clear();
  // The printer's key with everything below it goes in one change: a
  // failure leaves the printer whole.
  LONG rc = RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kPrintersKey + p.name).c_str());
  if (rc == ERROR_FILE_NOT_FOUND) return Fail(ERROR_INVALID_PRINTER_NAME);
  if (rc != ERROR_SUCCESS) return Fail(static_cast<DWORD>(rc));
  // The port file stays, without the torn tail of a killed job.
  if (!port.empty()) RepairPortAtOpen(port);
  return TRUE;
}

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buf, DWORD cbBuf, LPDWORD needed,
                   LPDWORD returned) {
  if (!needed || !returned) return Fail(ERROR_INVALID_PARAMETER);
  *needed = 0;
  *returned = 0;
  if (name && *name) return Fail(ERROR_INVALID_NAME);
  if (level != 4) return Fail(ERROR_INVALID_LEVEL);
  if (!(flags & PRINTER_ENUM_LOCAL)) return TRUE;  // this machine has no connections
  reg::ReadScope scope;
  std::vector<std::u16string> names;
  {
    Key k;
    std::u16string path = kPrintersKey;
    path.pop_back();  // without the trailing backslash
    LONG rc = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &k.h);
    if (rc == ERROR_SUCCESS) {
      for (DWORD i = 0;; ++i) {
        char16_t sub[kMaxPrinterName + 2];
        DWORD len = kMaxPrinterName + 2;
        rc = RegEnumKeyExW(k.h, i, sub, &len, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) break;
        if (rc == ERROR_SUCCESS) names.emplace_back(sub, len);
        else if (rc != ERROR_MORE_DATA) return Fail(static_cast<DWORD>(rc));
      }
    } else if (rc != ERROR_FILE_NOT_FOUND) {
      return Fail(static_cast<DWORD>(rc));
    }
  }
  // The entries first, their names after them.
  size_t size = names.size() * sizeof(PRINTER_INFO_4W);
  for (const auto& n : names) size += (n.size() + 1) * sizeof(char16_t);
  *needed = static_cast<DWORD>(size);
  if (!buf || cbBuf < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  size_t text = names.size() * sizeof(PRINTER_INFO_4W);
  for (size_t i = 0; i < names.size(); ++i) {
    auto* at = reinterpret_cast<char16_t*>(buf + text);
    std::memcpy(at, names[i].c_str(), (names[i].size() + 1) * sizeof(char16_t));
    text += (names[i].size() + 1) * sizeof(char16_t);
    PRINTER_INFO_4W info{at, nullptr, PRINTER_ATTRIBUTE_LOCAL};
    std::memcpy(buf + i * sizeof info, &info, sizeof info);
  }
  *returned = static_cast<DWORD>(names.size());
  return TRUE;
}

BOOL GetPrinterW(HANDLE hPrinter, DWORD level, LPBYTE buf, DWORD cbBuf, LPDWORD needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  PrinterHandle p;
  if (!HandleInfo(hPrinter, p)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_LEVEL);
  PrinterRecord r;
  LONG rc = LoadPrinter(p.name, r);
  if (rc != ERROR_SUCCESS) return Fail(static_cast<DWORD>(rc));
  if (level == 1) {
    PRINTER_INFO_1W info{};
    info.Flags = PRINTER_ENUM_ICON8;
    const std::u16string description = r.name + u"," + r.driver + u"," + r.location;
    static LPWSTR PRINTER_INFO_1W::*const fields[] = {&PRINTER_INFO_1W::pDescription, &PRINTER_INFO_1W::pName,
                                                       &PRINTER_INFO_1W::pComment};
    const std::u16string* const values[] = {&description, &r.name, &r.comment};
    return PackStrings(info, fields, values, buf, cbBuf, needed);
  }
  PRINTER_INFO_2W info{};
  info.Attributes = r.attributes;
  info.Priority = r.priority;
  info.DefaultPriority = r.defaultPriority;
  info.StartTime = r.startTime;
  info.UntilTime = r.untilTime;
  static LPWSTR PRINTER_INFO_2W::*const fields[] = {
      &PRINTER_INFO_2W::pServerName, &PRINTER_INFO_2W::pPrinterName,    &PRINTER_INFO_2W::pShareName,
      &PRINTER_INFO_2W::pPortName,   &PRINTER_INFO_2W::pDriverName,     &PRINTER_INFO_2W::pComment,
      &PRINTER_INFO_2W::pLocation,   &PRINTER_INFO_2W::pSepFile,        &PRINTER_INFO_2W::pPrintProcessor,
      &PRINTER_INFO_2W::pDatatype,   &PRINTER_INFO_2W::pParameters};
  const std::u16string* const values[] = {nullptr,      &r.name,    &r.share,     &r.port,
                                          &r.driver,    &r.comment, &r.location,  &r.sepFile,
                                          &r.processor, &r.datatype, &r.parameters};
  if (!r.devmode.empty())
    return PackStrings(info, fields, values, buf, cbBuf, needed, &r.devmode, &PRINTER_INFO_2W::pDevMode);
  // Without a default of its own the printer hands over the driver's; the
  // driver makes it only once the caller's buffer is known to hold it.
  r.devmode = DriverDefaultDevmode(r.name, true);
  const BOOL packed = PackStrings(info, fields, values, buf, cbBuf, needed, &r.devmode, &PRINTER_INFO_2W::pDevMode);
  if (!packed || r.devmode.empty()) return packed;
  r.devmode = DriverDefaultDevmode(r.name, false);
  return PackStrings(info, fields, values, buf, cbBuf, needed, &r.devmode, &PRINTER_INFO_2W::pDevMode);
}

// Level 2 only, with Command 0, through a handle with the right to
// administer the printer: its values as PRINTER_INFO_2 gives them (see
// CheckChangedPrinter), all of them or none.
BOOL SetPrinterW(HANDLE hPrinter, DWORD level, LPBYTE info, DWORD command) {
  PrinterHandle p;
  if (!HandleInfo(hPrinter, p)) return Fail(ERROR_INVALID_HANDLE);
  if (level != 2) return Fail(ERROR_INVALID_LEVEL);
  if (!info || command != 0) return Fail(ERROR_INVALID_PARAMETER);
  if (!(p.access & PRINTER_ACCESS_ADMINISTER)) return Fail(ERROR_ACCESS_DENIED);
  PRINTER_INFO_2W given;
  std::memcpy(&given, info, sizeof given);
  PrinterRecord r;
  NewPrinter changed;
  DWORD rc = static_cast<DWORD>(LoadPrinter(p.name, r));
  if (rc == ERROR_SUCCESS) rc = CheckChangedPrinter(given, r, changed);
  if (rc == ERROR_SUCCESS) rc = StoreChangedPrinter(changed);
  return rc == ERROR_SUCCESS ? TRUE : Fail(rc);
}

int PlatPrinterDevmodeState(HANDLE hPrinter) {
  PrinterHandle p;
  PrinterRecord r;
  const LONG rc = HandleInfo(hPrinter, p) ? LoadPrinter(p.name, r) : ERROR_INVALID_HANDLE;
  if (rc == ERROR_SUCCESS) return r.devmodeState;
  SetLastError(static_cast<DWORD>(rc));
  return -1;
}

BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR environment, DWORD level, LPBYTE buf, DWORD cbBuf,
                       LPDWORD needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  PrinterHandle p;
  if (!HandleInfo(hPrinter, p)) return Fail(ERROR_INVALID_HANDLE);
  if (environment && *environment && Str(environment) != kEnvironment) return Fail(ERROR_INVALID_ENVIRONMENT);
  if (level != 1 && level != 2) return Fail(ERROR_INVALID_LEVEL);
  PrinterRecord r;
  LONG rc = LoadPrinter(p.name, r);
  if (rc != ERROR_SUCCESS) return Fail(static_cast<DWORD>(rc));
  if (level == 1) {
    DRIVER_INFO_1W info{};
    static LPWSTR DRIVER_INFO_1W::*const fields[] = {&DRIVER_INFO_1W::pName};
    const std::u16string* const values[] = {&r.driver};
    return PackStrings(info, fields, values, buf, cbBuf, needed);
  }
  const std::u16string dir = DriverRootDir() + kVersionSubdir + u"\\";
  const std::u16string env = kEnvironment, driverPath = dir + kDriverFile, dataFile = dir + kDataFile,
                       configFile = dir + kConfigFile;
  DRIVER_INFO_2W info{};
  info.cVersion = kDriverVersion;
  static LPWSTR DRIVER_INFO_2W::*const fields[] = {&DRIVER_INFO_2W::pName, &DRIVER_INFO_2W::pEnvironment,
                                                    &DRIVER_INFO_2W::pDriverPath, &DRIVER_INFO_2W::pDataFile,
                                                    &DRIVER_INFO_2W::pConfigFile};
  const std::u16string* const values[] = {&r.driver, &env, &driverPath, &dataFile, &configFile};
  return PackStrings(info, fields, values, buf, cbBuf, needed);
}

BOOL GetPrinterDriverDirectoryW(LPWSTR server, LPWSTR environment, DWORD level, LPBYTE buf, DWORD cbBuf,
                                LPDWORD needed) {
  if (!needed) return Fail(ERROR_INVALID_PARAMETER);
  if (server && *server) return Fail(ERROR_INVALID_NAME);
  if (environment && *environment && Str(environment) != kEnvironment) return Fail(ERROR_INVALID_ENVIRONMENT);
  if (level != 1) return Fail(ERROR_INVALID_LEVEL);
  const std::u16string dir = DriverRootDir();
  DWORD size = static_cast<DWORD>((dir.size() + 1) * sizeof(char16_t));
  *needed = size;
  if (!buf || cbBuf < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(buf, dir.c_str(), size);
  return TRUE;
}

DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size, LPDWORD needed) {
  return QueryData(hPrinter, std::u16string(), name, type, data, size, needed);
}

DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR name, DWORD type, LPBYTE data, DWORD size) {
  return StoreData(hPrinter, std::u16string(), name, type, data, size);
}

DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR name) {
  Key k;
  DWORD rc = OpenDataKey(hPrinter, std::u16string(), false, true, &k.h);
  if (rc != ERROR_SUCCESS) return rc;
  return static_cast<DWORD>(RegDeleteValueW(k.h, name));
}

DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, DWORD type, LPBYTE data, DWORD size) {
  if (!keyName || !*keyName) return ERROR_INVALID_PARAMETER;
  return StoreData(hPrinter, keyName, valueName, type, data, size);
}

DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, LPDWORD type, LPBYTE data, DWORD size,
                        LPDWORD needed) {
  if (!keyName || !*keyName) return ERROR_INVALID_PARAMETER;
  return QueryData(hPrinter, keyName, valueName, type, data, size, needed);
}

}  // extern "C"
