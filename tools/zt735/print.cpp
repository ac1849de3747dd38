// zt735 print: prints a page script through the whole road of a print job:
// a printer DC on the installed driver, its pages through the graphics module,
// the command records through the spooler and its output module into the
// printer's port (or a file).
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/pagescript.h"
#include "tools/zt735/uimodule.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace zt {

namespace {

void PrintUsage(FILE* out) {
  std::fputs(
      "usage: zt735 [--root DIR] print --printer NAME [-o FILE] [--set KEY=VALUE]... [--title TEXT] [DOCUMENT]\n"
      "\n"
      "Prints DOCUMENT, a page script, on an installed printer through the driver\n"
      "and the spooler into the printer's port, and reports the pages and bytes on\n"
      "stderr. Without DOCUMENT the built-in sample document is printed.\n"
      "\n"
      "  --printer NAME     the printer's name\n"
      "  -o FILE            write the job to FILE (a path of this system) instead of the port\n"
      "  --set KEY=VALUE    a setting of the job by its name, as for 'zt735 devmode'\n"
      "  --title TEXT       the document's name (default: the file name, or \"Sample\")\n"
      "\n",
      out);
  std::fputs(PageScriptHelp(), out);
}

std::string HostPath(const std::u16string& win) {
  char out[4096];
  size_t n = PlatMapPath(win.c_str(), out, sizeof out);
  return std::string(out, n);
}

long long FileSize(const std::string& host) {
  std::ifstream f(host, std::ios::binary | std::ios::ate);
  return f ? static_cast<long long>(f.tellg()) : 0;
}

// The printer's port as a Windows path, or empty.
std::u16string PortOf(HANDLE h) {
  DWORD needed = 0;
  GetPrinterW(h, 2, nullptr, 0, &needed);
  if (!needed) return {};
  std::vector<uint64_t> buf((needed + 7) / 8);
  PRINTER_INFO_2W info;
  if (!GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed)) return {};
  std::memcpy(&info, buf.data(), sizeof info);
  return info.pPortName ? std::u16string(info.pPortName) : std::u16string();
}

// The printer's default DEVMODE that the driver stored at installation.
bool StoredDefault(HANDLE printer, std::vector<unsigned char>& dm) {
  dm.assign(kDevmodeSize, 0);
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(printer, const_cast<LPWSTR>(u"TAMOR NT"), &type, dm.data(), kDevmodeSize, &needed) ==
          ERROR_SUCCESS &&
      type == REG_BINARY && needed == kDevmodeSize)
    return true;
  dm.clear();
  return false;
}

struct PrintRun {
  int pages = 0;
  std::string error;
};

// Prints the pages on a DC; stops at the first failure.
bool PrintPages(HDC dc, const std::u16string& title, const std::u16string& output,
                const std::vector<ScriptPage>& pages, PrintRun& run) {
  DOCINFOW di{sizeof(DOCINFOW), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  if (StartDocW(dc, &di) <= 0) {
    run.error = "the document could not be started (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  for (const ScriptPage& page : pages) {
    std::string why;
    if (StartPage(dc) <= 0) {
      run.error = "page " + std::to_string(run.pages + 1) + " could not be started";
    } else if (!DrawScriptPage(dc, page, why)) {
      run.error = "page " + std::to_string(run.pages + 1) + ": " + why;
    } else if (EndPage(dc) <= 0) {
      run.error = "page " + std::to_string(run.pages + 1) + " did not reach the spooler";
    } else {
      ++run.pages;
      continue;
    }
    AbortDoc(dc);
    return false;
  }
  if (EndDoc(dc) <= 0) {
    run.error = "the job did not reach the spooler whole";
    return false;
  }
  return true;
}

}  // namespace

int CmdPrint(const std::vector<std::string>& args) {
  std::string printer, output, title, document;
  bool havePrinter = false, haveTitle = false;
  std::vector<std::string> names, values;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      return 0;
    }
    if ((a == "--printer" || a == "-o" || a == "--set" || a == "--title") && i + 1 < args.size()) {
      const std::string& v = args[++i];
      if (a == "--printer") {
        printer = v;
        havePrinter = true;
      } else if (a == "-o") {
        output = v;
      } else if (a == "--title") {
        title = v;
        haveTitle = true;
      } else {
        if (!AddSetting("print", v, names, values)) return 2;
      }
      continue;
    }
    if (a.rfind("-", 0) != 0 && document.empty()) {
      document = a;
      continue;
    }
    std::fprintf(stderr, "zt735 print: unexpected argument '%s'\n", a.c_str());
    PrintUsage(stderr);
    return 2;
  }
  if (!havePrinter) {
    std::fputs("zt735 print: --printer NAME is required\n", stderr);
    PrintUsage(stderr);
    return 2;
  }

  std::string text = SamplePageScript();
  if (!document.empty()) {
    std::ifstream in(document, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "zt735 print: cannot read %s\n", document.c_str());
      return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
  }
  if (!haveTitle) title = document.empty() ? "Sample" : document.substr(document.find_last_of('/') + 1);
  std::vector<ScriptPage> pages;
  std::string error;
  if (!ParsePageScript(text, pages, error)) {
    std::fprintf(stderr, "zt735 print: %s: %s\n", document.empty() ? "sample" : document.c_str(), error.c_str());
    return 2;
  }

  std::u16string wname = WideText(printer);
  HANDLE h = nullptr;
  if (!OpenPrinterW(wname.data(), &h, nullptr)) {
    std::fprintf(stderr, "zt735 print: no printer \"%s\" (error %u)\n", printer.c_str(), GetLastError());
    return 1;
  }
  // The job's DEVMODE: the printer's default as the driver stored it, or with
  // --set the one the driver's settings object makes of it.
  std::vector<unsigned char> dm;
  bool ok = names.empty() ? StoredDefault(h, dm) || true : SettingsDevmode(h, names, values, dm, error);
  std::u16string port = PortOf(h);
  ClosePrinter(h);
  if (!ok) {
    std::fprintf(stderr, "zt735 print: %s\n", error.c_str());
    return 1;
  }

  // With -o the spooler prints to a file of the machine, copied out at the end.
  std::u16string winOut = output.empty() ? u"" : u"C:\\TEMP\\zt735-print-" + WideText(std::to_string(getpid())) + u".prn";
  std::string target = HostPath(output.empty() ? port : winOut);
  long long before = output.empty() ? FileSize(target) : 0;
  if (!output.empty()) std::remove(target.c_str());

  HDC dc = CreateDCW(u"WINSPOOL", wname.c_str(), nullptr,
                     dm.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(dm.data()));
  if (!dc) {
    std::fprintf(stderr, "zt735 print: the printer \"%s\" cannot be opened for drawing (error %u)\n",
                 printer.c_str(), GetLastError());
    return 1;
  }
  PrintRun run;
  ok = PrintPages(dc, WideText(title), winOut, pages, run);
  DeleteDC(dc);
  long long bytes = FileSize(target) - before;
  if (!output.empty()) {
    std::ifstream in(target, std::ios::binary);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    if (ok && !(out << in.rdbuf() && out.flush())) {
      run.error = "cannot write " + output;
      ok = false;
    }
    std::remove(target.c_str());
  }
  if (!ok) {
    std::fprintf(stderr, "zt735 print: %s after %d page(s)\n", run.error.c_str(), run.pages);
    return 1;
  }
  std::fprintf(stderr, "printed %d page(s), %lld bytes to %s\n", run.pages, bytes,
               output.empty() ? HostPath(port).c_str() : output.c_str());
  return 0;
}

}  // namespace zt
