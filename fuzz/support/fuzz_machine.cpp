/*
 * Builds one throwaway machine per process (a temporary root folder, an in-memory registry, the
 * loaded driver modules and an installed printer) and offers the fuzz targets printing and input
 * helpers on top of it. Begin must come first, because the other helpers read the shared g_machine
 * without checking it. Later Begin calls reset only the user-interface and debug state, so stored
 * printer data survives from input to input until RestorePrinterData puts it back. Printing goes
 * through one fixed job file, removed after use.
 */
#include "fuzz/support/fuzz_machine.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "tools/zt735/pagescript.h"
#include "win/advapi32.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace ztfuzz {

namespace {

struct Machine {
  std::string root;
  std::u16string driverDir;  // Windows path, no trailing backslash
  std::u16string name{kPrinterName};
  HANDLE printer = nullptr;
  std::map<std::u16string, HMODULE> modules;
  std::vector<uint8_t> installedDefault;
  std::vector<uint8_t> hookName;
};

// Set by the first Begin and never freed, so handles and names taken from it stay valid until the
// process ends.
Machine* g_machine = nullptr;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz machine: %s\n", what);
  std::abort();
}

void RemoveRoot() {
  if (!g_machine) return;
  std::error_code ec;
  // The error_code form does not report failure by throwing, which matters in an exit handler.
  std::filesystem::remove_all(g_machine->root, ec);
}

std::string HostPath(const std::u16string& win) {
  char out[4096];
  size_t n = PlatMapPath(win.c_str(), out, sizeof out);
  return std::string(out, n);
}

// Copies the driver's modules from this program's folder into the printer-driver directory.
void InstallModules(Machine& m) {
  char16_t buf[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buf), sizeof buf, &needed))
    Fail("no printer-driver directory");
  m.driverDir = std::u16string(buf) + u"\\2";
  std::error_code ec;
  // Taken from the running program's own link, so the modules are found whatever the working
  // directory is.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) Fail("cannot find the program's folder");
  std::string host = HostPath(m.driverDir);
  // A failure here is not tested by itself; it shows when the copy below finds no folder.
  std::filesystem::create_directories(host, ec);
  for (const char* module : {"ZT735UI1.DLL", "ZT735DD1.DLL", "ZT735UM1.DLL", "ZT735SR1.DLL"}) {
    if (!std::filesystem::copy_file(self.parent_path() / module, std::filesystem::path(host) / module,
                                    std::filesystem::copy_options::overwrite_existing, ec))
      Fail("cannot copy a driver module next to the program");
  }
}

// Gives the raw bytes and drops the type. A missing value, or one over 4096 bytes, comes back
// empty, which Begin treats as a failed set-up. Needs the printer to be open already.
std::vector<uint8_t> ReadData(const char16_t* value) {
  std::vector<uint8_t> bytes(4096);
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(Printer(), const_cast<LPWSTR>(value), &type, bytes.data(), static_cast<DWORD>(bytes.size()),
                      &needed) != ERROR_SUCCESS)
    return {};
  bytes.resize(needed);
  return bytes;
}

constexpr const char* kSampleScript =
    "font 80 700 DejaVu Sans\n"
    "text 300 300 Fuzz \xe3\x81\x82 sample\n"
    "pen 000000 4\n"
    "brush hatch cross 0000FF\n"
    "rect 300 500 1500 1200\n"
    "ellipse 1600 500 2400 1200\n"
    "moveto 300 1400\n"
    "lineto 2400 1600\n"
    "image 300 1800 32 16 640 320\n";

}  // namespace

void Begin() {
  if (g_machine) {
    PlatUiReset();
    PlatDebugClear();
    return;
  }
  // Assigned before the set-up is done, because Export, ReadData and PrintSamplePage below already
  // go through g_machine.
  g_machine = new Machine;
  Machine& m = *g_machine;
  // The final 0 keeps a value that the environment already has.
  setenv("ZT735_USER", "fuzz", 0);
  // In TMPDIR where it is set (the replay under the tests sets it to the build folder's).
  std::string tmpl = (std::filesystem::temp_directory_path() / "zt735-fuzz-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the string itself, so the root can be taken from it only
  // afterwards.
  if (!mkdtemp(tmpl.data())) Fail("cannot make a machine root");
  m.root = tmpl;
  std::atexit(RemoveRoot);
  // The root must be set before the first Windows path is used, or the folders and modules would
  // not land under it.
  PlatSetRoot(m.root.c_str());
  PlatUseMemoryRegistry();
  CreateDirectoryW(u"C:\\TEMP", nullptr);
  InstallModules(m);
  // Every module stays loaded for the whole run: a fuzzer's coverage counters
  // live in the module and must not be unmapped under it.
  for (const char16_t* module : {u"ZT735UI1.DLL", u"ZT735DD1.DLL", u"ZT735UM1.DLL", u"ZT735SR1.DLL"}) {
    HMODULE h = LoadLibraryW((m.driverDir + u"\\" + module).c_str());
    if (!h) Fail("cannot load a driver module");
    // Keyed by the bare file name, the form in which targets ask for an export, though it was
    // loaded by full path.
    m.modules[module] = h;
  }

  // The printer, as the spooler adds it and the driver sets it up.
  std::u16string driver = u"VARDEN TRUSELO ZD-735", port = u"C:\\PORTS\\fuzz.prn";
  PRINTER_INFO_2W info{};
  info.pPrinterName = m.name.data();
  info.pDriverName = driver.data();
  info.pPortName = port.data();
  HANDLE added = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  if (!added) Fail("cannot add the printer");
  ClosePrinter(added);
  auto event = Export<BOOL (*)(LPWSTR, INT, DWORD, LPARAM)>(u"ZT735UI1.DLL", "DrvPrinterEvent");
  if (!event(m.name.data(), PRINTER_EVENT_INITIALIZE, 0, 0)) Fail("the driver refused the printer");
  // Opened again with full access, since this handle serves every later write and delete of
  // printer data.
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(m.name.data(), &m.printer, &access)) Fail("cannot open the printer");
  m.installedDefault = ReadData(u"TAMOR NT");
  m.hookName = ReadData(u"SPLUserModePrinterDriver");
  // Targets copy a whole DriverDevmode out of this default without checking its length, so a wrong
  // size must stop the run here.
  if (m.installedDefault.size() != kDevmodeSize || m.hookName.empty()) Fail("the printer was not set up");

  // One print first: what the font library sets up once for the process is
  // not taken for a leak of the first input that draws text.
  PrintSamplePage(nullptr);
}

LPWSTR PrinterName() { return g_machine->name.data(); }
HANDLE Printer() { return g_machine->printer; }

// An unknown module and an unknown export both abort, so callers can use the result without a null
// test.
FARPROC ModuleExport(const char16_t* module, const char* name) {
  auto it = g_machine->modules.find(module);
  FARPROC proc = it == g_machine->modules.end() ? nullptr : GetProcAddress(it->second, name);
  if (!proc) Fail("a module export is missing");
  return proc;
}

const std::vector<uint8_t>& InstalledDefault() { return g_machine->installedDefault; }

namespace {
// Where the print system keeps the printer's values (HKEY_LOCAL_MACHINE).
std::u16string SpoolerKey() { return u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + g_machine->name; }
constexpr const char16_t* kSpoolerDevmode = u"Default DevMode";
}  // namespace

// Writes straight to the registry rather than through a print call, so any type and length can be
// stored. Does nothing when the printer's key cannot be opened.
void SetSpoolerDevmodeValue(DWORD type, const std::vector<uint8_t>& bytes) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SpoolerKey().c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return;
  RegSetValueExW(key, kSpoolerDevmode, 0, type, bytes.data(), static_cast<DWORD>(bytes.size()));
  RegCloseKey(key);
}

// Undoes what targets store: drops the print system's default DEVMODE, rewrites the two values
// saved by Begin and deletes the ten user papers. A target that stores under another name must
// extend this.
void RestorePrinterData() {
  Machine& m = *g_machine;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, SpoolerKey().c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    RegDeleteValueW(key, kSpoolerDevmode);
    RegCloseKey(key);
  }
  SetPrinterDataW(m.printer, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, m.installedDefault.data(),
                  static_cast<DWORD>(m.installedDefault.size()));
  SetPrinterDataW(m.printer, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), REG_SZ, m.hookName.data(),
                  static_cast<DWORD>(m.hookName.size()));
  for (int i = 1; i <= 10; ++i) {
    std::u16string value = u"UDPaper";
    for (char c : std::to_string(i)) value.push_back(static_cast<char16_t>(c));
    DeletePrinterDataW(m.printer, value.data());
  }
}

const char16_t* JobFile() { return u"C:\\TEMP\\fuzz-job.prn"; }

// The result is ignored because a print that failed early may have left no file.
void RemoveJobFile() { std::remove(HostPath(JobFile()).c_str()); }

void DrawSample(HDC dc) {
  // The const_cast holds because the stream is opened for reading only.
  FILE* in = fmemopen(const_cast<char*>(kSampleScript), std::strlen(kSampleScript), "rb");
  if (!in) return;
  zt::ScriptReader reader(in);
  // Destroyed on return and so before the caller's EndPage, the same order that page_script.cpp
  // keeps with its reset calls.
  zt::PageDrawer page(dc);
  zt::ScriptCall call;
  std::string error;
  while (reader.Next(call) == 1) page.Draw(call, error);
  std::fclose(in);
}

HDC CreatePrinterDc(const DEVMODEW* dm) {
  // Null means the installed default here; a DC made with no DEVMODE at all needs a direct
  // CreateDCW call.
  if (!dm) dm = reinterpret_cast<const DEVMODEW*>(g_machine->installedDefault.data());
  return CreateDCW(u"WINSPOOL", PrinterName(), nullptr, dm);
}

void PrintSamplePage(const DEVMODEW* dm) {
  HDC dc = CreatePrinterDc(dm);
  if (!dc) return;
  DOCINFOW di{sizeof(DOCINFOW), u"fuzz", JobFile(), nullptr, 0};
  if (StartDocW(dc, &di) > 0) {
    if (StartPage(dc) > 0) {
      DrawSample(dc);
      EndPage(dc);
    }
    // Reached even when StartPage fails, so a started document is always ended before the DC goes.
    EndDoc(dc);
  }
  DeleteDC(dc);
  RemoveJobFile();
}

// Sizes the buffer by what the DEVMODE claims, not by the input. With bytes 68 to 71 as DC 00 10
// 00, dmSize is 220 and the extra 16, giving 236 bytes: a 100-byte input leaves the last 136 zero,
// a longer one is cut. The result never falls below 72 bytes, so the size fields can always be
// read.
std::vector<uint8_t> CallerDevmode(const uint8_t* data, size_t size) {
  constexpr size_t kHeader = 72;  // through dmDriverExtra
  std::vector<uint8_t> head(kHeader, 0);
  std::memcpy(head.data(), data, std::min(size, kHeader));
  const size_t dmSize = head[68] | head[69] << 8, extra = head[70] | head[71] << 8;
  std::vector<uint8_t> dm(std::max(kHeader, dmSize + extra), 0);
  std::memcpy(dm.data(), data, std::min(size, dm.size()));
  return dm;
}

// Returns fewer than n bytes when the input runs short, so a caller that needs a fixed length must
// resize the result.
std::vector<uint8_t> Input::Bytes(size_t n) {
  n = std::min(n, n_);
  std::vector<uint8_t> out(p_, p_ + n);
  p_ += n;
  n_ -= n;
  return out;
}

// Reads little-endian and takes missing bytes as zero: with only 34 12 left, a four-byte read
// gives 0x1234 and empties the input. k must not exceed 8, or the shift would pass the 64-bit
// width.
uint64_t Input::Take(size_t k) {
  uint64_t v = 0;
  for (size_t i = 0; i < k && n_; ++i, ++p_, --n_) v |= static_cast<uint64_t>(*p_) << (8 * i);
  return v;
}

}  // namespace ztfuzz

// libFuzzer calls this once before the first input: the modules are loaded
// (and their coverage known) before fuzzing starts.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ztfuzz::Begin();
  return 0;
}
