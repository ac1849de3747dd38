// zt735 install: sets a printer up the way the spooler does. The driver's
// modules are copied from the folder of this program into the printer-driver
// directory, the printer is added, and a new printer is announced to the
// user-interface module (DrvPrinterEvent, PRINTER_EVENT_INITIALIZE), which
// stores the printer's defaults.
//
// A printer whose set-up was cut short (the process killed between adding the
// printer and the driver storing its data) is completed by the next install;
// 'zt735 printers' and 'zt735 print' report it until then.
#include <CLI/CLI.hpp>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/printerinfo.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace zt {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDriverName = "VARDEN TRUSELO ZD-735";
constexpr const char* kModules[] = {"ZT735UI1.DLL", "ZT735DD1.DLL", "ZT735UM1.DLL", "ZT735SR1.DLL"};
constexpr const char* kTempMark = ".new";  // a module being copied: <MODULE>.new<pid>

typedef BOOL (*PrinterEventFn)(LPWSTR printerName, INT driverEvent, DWORD flags, LPARAM lParam);

// The driver's version folder: <system directory>\spool\drivers\w32x86\2.
bool DriverDir(std::u16string& win, std::string& host) {
  char16_t buf[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buf), sizeof buf, &needed))
    return false;
  win = std::u16string(buf) + u"\\2";
  host = HostPath(win);
  return !host.empty();
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (!fs::is_regular_file(b, ec) || fs::file_size(a, ec) != fs::file_size(b, ec) || ec) return false;
  std::ifstream fa(a, std::ios::binary), fb(b, std::ios::binary);
  char ba[65536], bb[65536];
  while (fa && fb) {
    fa.read(ba, sizeof ba);
    fb.read(bb, sizeof bb);
    if (fa.gcount() != fb.gcount() || std::memcmp(ba, bb, static_cast<size_t>(fa.gcount())) != 0) return false;
  }
  return fa.eof() && fb.eof();
}

// Removes the partial copies that an install killed while copying left behind
// (those of a process that still runs are its own business).
void RemoveStaleCopies(const fs::path& dir) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    const size_t mark = name.rfind(kTempMark);
    if (name.rfind("ZT735", 0) != 0 || mark == std::string::npos) continue;
    const std::string pid = name.substr(mark + std::strlen(kTempMark));
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    const long id = std::strtol(pid.c_str(), nullptr, 10);
    if (id != getpid() && (kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH)) fs::remove(e.path(), ec);
  }
}

// Brings the modules next to this program into the driver folder. A module
// that is there already with the same bytes is left alone; any other is
// written under a temporary name and renamed over the old one, so a process
// that has the old module loaded keeps a whole file. Answers how many were copied.
int CopyModules(const std::string& hostDir, std::string& error) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    error = "cannot find the program's own folder: " + ec.message();
    return -1;
  }
  const fs::path from = self.parent_path();
  fs::create_directories(hostDir, ec);
  RemoveStaleCopies(hostDir);
  int copied = 0;
  for (const char* module : kModules) {
    const fs::path src = from / module, dst = fs::path(hostDir) / module;
    if (!fs::is_regular_file(src)) {
      error = std::string("the module ") + module + " is missing in " + from.string();
      return -1;
    }
    if (SameFile(src, dst)) continue;
    fs::path tmp = dst;
    tmp += kTempMark + std::to_string(getpid());
    if (!fs::copy_file(src, tmp, fs::copy_options::overwrite_existing, ec) || (fs::rename(tmp, dst, ec), ec)) {
      error = std::string("cannot copy ") + module + " to " + hostDir + ": " + ec.message();
      fs::remove(tmp, ec);
      return -1;
    }
    ++copied;
  }
  return copied;
}

// Tells the user-interface module about a printer, as the spooler does;
// false (with the reason) when the module cannot be loaded or refuses.
bool RunPrinterEvent(const std::u16string& driverDir, std::u16string printer, INT event, std::string& error) {
  HMODULE ui = LoadLibraryW((driverDir + u"\\ZT735UI1.DLL").c_str());
  if (!ui) {
    error = "cannot load ZT735UI1.DLL: " + WinError(GetLastError());
    return false;
  }
  bool ok = true;
  FARPROC proc = GetProcAddress(ui, "DrvPrinterEvent");
  auto fn = reinterpret_cast<PrinterEventFn>(reinterpret_cast<void (*)()>(proc));
  if (!fn) {
    error = "ZT735UI1.DLL has no DrvPrinterEvent";
    ok = false;
  } else if (!fn(printer.data(), event, 0, 0)) {
    error = "the driver refused to set up the printer: " + WinError(GetLastError());
    ok = false;
  }
  FreeLibrary(ui);
  return ok;
}

// "D:\\jobs\\a.prn": a drive letter, a colon and a backslash.
bool IsWindowsPath(const std::string& p) {
  return p.size() >= 3 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' && p[2] == '\\';
}

struct InstallOptions {
  std::string printer, port;
};

int RunInstall(const InstallOptions& o) {
  std::u16string driverDir;
  std::string hostDir, error;
  if (!DriverDir(driverDir, hostDir)) return Fail("install", "the printer-driver directory cannot be found");
  const int copied = CopyModules(hostDir, error);
  if (copied < 0) return Fail("install", error);
  const std::string modules = copied ? "driver modules copied to " + hostDir : "driver modules in " + hostDir +
                                                                                   " are up to date";

  std::u16string wport;
  if (IsWindowsPath(o.port)) {
    wport = Wide(o.port);  // a path of the stand-in machine, below its root
  } else if (!o.port.empty()) {
    char16_t buf[4096];
    if (!PlatHostPathToWin(o.port.c_str(), buf, 4096))
      return Fail("install", "the port '" + o.port + "' cannot be used as a file path");
    wport = buf;
  }
  std::u16string name = Wide(o.printer), driver = Wide(kDriverName);
  // A new printer's port must take its jobs: a folder, a socket or a file in
  // a folder that is not there never would.
  Printer existing;
  const std::string hostPort = wport.empty() ? std::string() : HostPath(wport);
  const std::string problem = hostPort.empty() || existing.Open(o.printer) ? std::string() : PortProblem(hostPort);
  if (!problem.empty())
    return Fail("install", "cannot add printer \"" + o.printer + "\": the port '" + o.port + "' cannot take its jobs: " +
                               problem);
  existing.Close();
  PRINTER_INFO_2W pi{};
  pi.pPrinterName = name.data();
  pi.pDriverName = driver.data();
  pi.pPortName = wport.empty() ? nullptr : wport.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&pi));
  const bool added = h != nullptr;
  if (!added) {
    DWORD err = GetLastError();
    if (err == ERROR_INVALID_NAME)
      return Fail("install", "cannot add printer \"" + o.printer + "\": the port '" + o.port +
                                 "' is not a valid path (" + WinError(err) + ")");
    if (err == ERROR_FILENAME_EXCED_RANGE)
      return Fail("install", "cannot add printer \"" + o.printer + "\": the name of the port file '" + o.port +
                                 "' is too long for this system's file names (at most 247 bytes, for its journal "
                                 "'.journal' beside it)");
    if (err != ERROR_PRINTER_ALREADY_EXISTS)
      return Fail("install", "cannot add printer \"" + o.printer + "\": " + WinError(err));
  } else {
    ClosePrinter(h);
  }

  // A printer that is there keeps its settings: a copy of them that is
  // damaged or missing is put back from the other first.
  if (!added)
    if (int status = MendStoredDefault("install", o.printer)) return status;
  Printer p;
  if (!p.Open(o.printer, true))
    return Fail("install", "cannot open printer \"" + o.printer + "\": " + WinError(GetLastError()));
  const DriverData data = ReadDriverData(p.get());
  const std::string port = HostPath(Summary(p.get()).port);
  if (!added && data.complete()) {
    p.Close();
    Done("printer \"" + o.printer + "\" exists already and is kept; " + modules);
    if (!wport.empty() && port != HostPath(wport))
      Done("note: --port is ignored for an existing printer; its jobs still go to " + port);
    return 0;
  }
  // A new printer gets its defaults from the driver; one whose set-up was cut
  // short gets what it lacks, without losing stored defaults it already has.
  const INT event = data.defaults ? PRINTER_EVENT_ADD_CONNECTION : PRINTER_EVENT_INITIALIZE;
  p.Close();
  if (!RunPrinterEvent(driverDir, name, event, error)) {
    // As the spooler does when the driver refuses; one that cannot be
    // removed (a full disk) stays incomplete until an install completes it.
    bool left = !added;
    if (added && p.Open(o.printer, true)) left = !DeletePrinter(p.get());
    if (left)
      error += "; the printer is left incomplete: run 'zt735 install --printer \"" + o.printer +
               "\"' again to complete it";
    return Fail("install", error);
  }
  if (!p.Open(o.printer) || !ReadDriverData(p.get()).complete())
    return Fail("install", "the driver did not store the printer's data; run 'zt735 install --printer \"" +
                               o.printer + "\"' again");
  // The print system's copy of a printer completed here is made one with what the driver stored.
  if (!added)
    if (int status = MendStoredDefault("install", o.printer)) return status;
  Done("printer \"" + o.printer + "\" " + (added ? "installed" : "completed (its set-up had been cut short)") +
       "; jobs are appended to " + port + "; " + modules);
  return 0;
}

}  // namespace

// Why the host path can never take a port's jobs, or "" when it can: what is
// there must be a file, a character device or a pipe, and the nearest folder
// of it that is there a folder (the missing ones are made by the first job).
std::string PortProblem(const std::string& host) {
  std::error_code ec;
  const fs::file_status st = fs::status(host, ec);
  if (fs::is_directory(st) || host.back() == '/') return "it is a folder";
  if (fs::is_block_file(st)) return "it is a block device";
  if (fs::is_socket(st)) return "it is a socket";
  if (fs::exists(st)) return "";
  for (fs::path up = fs::path(host).parent_path(); !up.empty(); up = up.parent_path()) {
    const fs::file_status above = fs::status(up, ec);
    if (fs::exists(above)) return fs::is_directory(above) ? "" : up.string() + " is not a folder";
    if (up == up.parent_path()) break;
  }
  return "";
}

CommandAction DefineInstall(CLI::App& cmd) {
  auto o = std::make_shared<InstallOptions>();
  cmd.description(
      "Installs a printer with the ZD-735 driver on the stand-in machine: copies the\n"
      "driver modules next to this program into the printer-driver directory (only\n"
      "those that differ), adds the printer and lets the driver store its defaults.\n"
      "A printer that exists already keeps its settings; one whose set-up was cut\n"
      "short is completed. Creates the machine root when it does not exist." "\n");
  AddPrinterOption(cmd, o->printer, true);
  cmd.add_option("--port", o->port,
                 "the file the printer's jobs are appended to: a path of this system as it stands,\n"
                 "or a path of the stand-in machine such as D:\\jobs\\a.prn (default: C:\\PORTS\\<NAME>.prn)")
      ->type_name("FILE");
  return [o] { return RunInstall(*o); };
}

}  // namespace zt
