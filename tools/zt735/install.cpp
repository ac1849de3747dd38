// zt735 install: sets a printer up the way the spooler does. The driver's
// modules are copied from the folder of this program into the printer-driver
// directory, the printer is added, and a new printer is announced to the
// user-interface module (DrvPrinterEvent, PRINTER_EVENT_INITIALIZE), which
// stores the printer's defaults.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/uimodule.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace zt {

namespace {

constexpr const char* kDriverName = "VARDEN TRUSELO ZD-735";
constexpr const char* kModules[] = {"ZT735UI1.DLL", "ZT735DD1.DLL", "ZT735UM1.DLL", "ZT735SR1.DLL"};

typedef BOOL (*PrinterEventFn)(LPWSTR printerName, INT driverEvent, DWORD flags, LPARAM lParam);

void InstallUsage(FILE* out) {
  std::fputs(
      "usage: zt735 [--root DIR] install --printer NAME [--port FILE]\n"
      "\n"
      "Installs a printer with the ZD-735 driver on the stand-in machine: copies the\n"
      "driver modules next to this program into the printer-driver directory, adds\n"
      "the printer and lets the driver store its defaults. A printer that exists\n"
      "already is kept as it is (its driver modules are still brought up to date).\n"
      "\n"
      "  --printer NAME   the printer's name\n"
      "  --port FILE      where the printer's jobs are written, a Windows path\n"
      "                   (default C:\\PORTS\\<NAME>.prn below the machine root)\n",
      out);
}

std::string Narrow(const std::u16string& w) {
  int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
  std::string s(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  if (n > 0) WideCharToMultiByte(CP_UTF8, 0, w.data(), static_cast<int>(w.size()), s.data(), n, nullptr, nullptr);
  return s;
}

std::string ErrorText(DWORD err) {
  switch (err) {
    case ERROR_INVALID_PRINTER_NAME:
      return "invalid printer name (it must not be empty or hold '\\' or ',')";
    case ERROR_INVALID_NAME:
      return "invalid port path";
    case ERROR_ACCESS_DENIED:
      return "access denied";
    case ERROR_REGISTRY_CORRUPT:
      return "the registry of the machine root is damaged";
    default:
      return "error " + std::to_string(err);
  }
}

// The driver's version folder: <system directory>\spool\drivers\w32x86\2.
bool DriverDir(std::u16string& win, std::string& host) {
  char16_t buf[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(buf), sizeof buf, &needed))
    return false;
  win = std::u16string(buf) + u"\\2";
  char out[4096];
  size_t n = PlatMapPath(win.c_str(), out, sizeof out);
  if (!n) return false;
  host.assign(out, n);
  return true;
}

// Copies the modules next to this program into the driver folder. Each file
// is written under a temporary name and then renamed over the old one, so a
// process that has the old module loaded keeps a whole file.
bool CopyModules(const std::string& hostDir) {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    std::fprintf(stderr, "zt735 install: cannot find the program's own folder: %s\n", ec.message().c_str());
    return false;
  }
  std::filesystem::path from = self.parent_path();
  std::filesystem::create_directories(hostDir, ec);
  for (const char* module : kModules) {
    std::filesystem::path src = from / module;
    std::filesystem::path dst = std::filesystem::path(hostDir) / module;
    std::filesystem::path tmp = dst;
    tmp += ".new" + std::to_string(getpid());
    if (!std::filesystem::is_regular_file(src)) {
      std::fprintf(stderr, "zt735 install: the module %s is missing in %s\n", module, from.c_str());
      return false;
    }
    if (!std::filesystem::copy_file(src, tmp, std::filesystem::copy_options::overwrite_existing, ec) ||
        (std::filesystem::rename(tmp, dst, ec), ec)) {
      std::fprintf(stderr, "zt735 install: cannot copy %s to %s: %s\n", module, hostDir.c_str(),
                   ec.message().c_str());
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  return true;
}

// Tells the user-interface module about the new printer, as the spooler does.
// False (with a message) when the module cannot be loaded or refuses.
bool RunPrinterEvent(const std::u16string& driverDir, std::u16string printer) {
  HMODULE ui = LoadLibraryW((driverDir + u"\\ZT735UI1.DLL").c_str());
  if (!ui) {
    std::fprintf(stderr, "zt735 install: cannot load ZT735UI1.DLL (error %u)\n", GetLastError());
    return false;
  }
  bool ok = true;
  FARPROC proc = GetProcAddress(ui, "DrvPrinterEvent");
  if (auto fn = reinterpret_cast<PrinterEventFn>(reinterpret_cast<void (*)()>(proc))) {
    if (!fn(printer.data(), PRINTER_EVENT_INITIALIZE, 0, 0)) {
      std::fprintf(stderr, "zt735 install: the driver refused to set up the printer (error %u)\n", GetLastError());
      ok = false;
    }
  }
  FreeLibrary(ui);
  return ok;
}

}  // namespace

int CmdInstall(const std::vector<std::string>& args) {
  std::string printer, port;
  bool havePrinter = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      InstallUsage(stdout);
      return 0;
    }
    if ((a == "--printer" || a == "--port") && i + 1 < args.size()) {
      (a == "--printer" ? printer : port) = args[++i];
      havePrinter = havePrinter || a == "--printer";
      continue;
    }
    std::fprintf(stderr, "zt735 install: unexpected argument '%s'\n", a.c_str());
    InstallUsage(stderr);
    return 2;
  }
  if (!havePrinter) {
    std::fputs("zt735 install: --printer NAME is required\n", stderr);
    InstallUsage(stderr);
    return 2;
  }

  std::u16string driverDir;
  std::string hostDir;
  if (!DriverDir(driverDir, hostDir)) {
    std::fputs("zt735 install: the printer-driver directory cannot be found\n", stderr);
    return 1;
  }
  if (!CopyModules(hostDir)) return 1;

  std::u16string name = WideText(printer), wport = WideText(port), driver = WideText(kDriverName);
  PRINTER_INFO_2W pi{};
  pi.pPrinterName = name.data();
  pi.pDriverName = driver.data();
  pi.pPortName = wport.empty() ? nullptr : wport.data();
  HANDLE h = AddPrinterW(nullptr, 2, reinterpret_cast<LPBYTE>(&pi));
  if (!h) {
    DWORD err = GetLastError();
    if (err != ERROR_PRINTER_ALREADY_EXISTS) {
      std::fprintf(stderr, "zt735 install: cannot add printer \"%s\": %s\n", printer.c_str(), ErrorText(err).c_str());
      return 1;
    }
    // A printer that exists keeps its settings; it is not set up again.
    std::printf("printer \"%s\" exists already and is kept; driver modules updated in %s\n", printer.c_str(),
                Narrow(driverDir).c_str());
    if (!wport.empty()) std::printf("note: --port is ignored for an existing printer\n");
    return 0;
  }

  if (!RunPrinterEvent(driverDir, name)) {
    DeletePrinter(h);  // as the spooler does when the driver refuses a new printer
    ClosePrinter(h);
    return 1;
  }
  DWORD needed = 0;
  GetPrinterW(h, 2, nullptr, 0, &needed);
  std::string shownPort = port;
  if (needed) {
    std::vector<uint64_t> info((needed + 7) / 8);  // aligned for the structure it receives
    if (GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(info.data()), needed, &needed)) {
      PRINTER_INFO_2W got;
      std::memcpy(&got, info.data(), sizeof got);
      if (got.pPortName) shownPort = Narrow(got.pPortName);
    }
  }
  ClosePrinter(h);
  std::printf("printer \"%s\" installed; port %s; driver in %s\n", printer.c_str(), shownPort.c_str(),
              Narrow(driverDir).c_str());
  return 0;
}

}  // namespace zt
