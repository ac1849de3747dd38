// zt735 print: prints a page script through the whole road of a print job:
// a printer DC on the installed driver, its pages through the graphics module,
// the command records through the spooler and its output module into the
// printer's port (or a file).
#include <CLI/CLI.hpp>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "settings/devmode.h"
#include "settings/escapes.h"
#include "settings/jobstate.h"
#include "settings/option_ids.h"
#include "settings/strres.h"
#include "tools/zt735/commands.h"
#include "tools/zt735/pagescript.h"
#include "tools/zt735/picture.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/settings_export.h"
#include "tools/zt735/uimodule.h"
#include "ui/entry/conform.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/wingdi.h"
#include "win/winspool.h"

namespace zt {

namespace {

struct PrintOptions {
  std::string printer, output, title, document, library, devmode;
  std::vector<std::string> sets;
};

volatile sig_atomic_t g_signal = 0;
void OnSignal(int sig) { g_signal = sig; }

// SIGINT, SIGTERM and SIGHUP cancel the job at the next call instead of
// killing the process in the middle of it (blocking reads and the wait for
// the port are interrupted); a closed output pipe is an error of the write.
void CatchSignals() {
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no restart: an interrupted wait ends
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

// The progress line on a terminal: shown once a job takes more than two
// seconds, refreshed a few times a second, and cleared at the end.
class Progress {
 public:
  Progress() : on_(!Quiet() && isatty(STDERR_FILENO)), start_(Clock::now()), last_(start_) {}
  void Update(int pages, long long readBytes, DWORD job, bool force = false) {
    if (!on_) return;
    const auto now = Clock::now();
    if (now - start_ < std::chrono::seconds(2) || (!force && now - last_ < std::chrono::milliseconds(250))) return;
    last_ = now;
    const double secs = std::chrono::duration<double>(now - start_).count();
    const double spooled = static_cast<double>(PlatJobBytes(job));
    std::fprintf(stderr, "\r\033[Kprinting: %d page(s) done, %.0f KiB read, %.0f KiB spooled, %.0f KiB/s",
                 pages, static_cast<double>(readBytes) / 1024, spooled / 1024, spooled / 1024 / secs);
    shown_ = true;
  }
  ~Progress() {
    if (shown_) std::fputs("\r\033[K", stderr);
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool on_, shown_ = false;
  Clock::time_point start_, last_;
};

// The document as a stream: a file, standard input ("-") or the sample. A
// large buffer reads a long document in few system calls (one document a
// process, so one buffer).
constexpr size_t kReadBuffer = 64 * 1024;
char g_readBuffer[kReadBuffer];

FILE* OpenDocument(const std::string& document, std::string& error) {
  if (document == "-") {
    std::setvbuf(stdin, g_readBuffer, _IOFBF, kReadBuffer);
    return stdin;
  }
  if (document.empty()) {
    static const char* sample = SamplePageScript();
    return fmemopen(const_cast<char*>(sample), std::strlen(sample), "r");
  }
  struct stat st{};
  if (stat(document.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    error = "cannot read " + document + ": it is a folder";
    return nullptr;
  }
  FILE* f = std::fopen(document.c_str(), "rb");
  const int err = errno;
  if (!f)
    error = "cannot read " + document + ": " + SysError(err) +
            (err == ENOENT && LooksLikeSetting(document) ? "; to change a setting, give --set " + document : "");
  else
    std::setvbuf(f, g_readBuffer, _IOFBF, kReadBuffer);
  return f;
}

// Where -o sends the job, as a Windows path of the stand-in machine.
bool OutputPath(const std::string& output, std::u16string& win, std::string& error) {
  const std::string host = output == "-" ? "/dev/stdout" : output;
  char16_t buf[4096];
  if (!PlatHostPathToWin(host.c_str(), buf, 4096)) {
    error = "the output file '" + output + "' cannot be used as a path";
    return false;
  }
  win = buf;
  return true;
}

struct JobRun {
  DWORD job = 0;
  int pages = 0;
  long long bytes = 0;
  long long sheets = 0;  // of one copy; 0 when the driver did not say
  bool delivering = false;  // the job failed as it went to its destination (EndDoc)
};

// The physical sheets one copy of the job used, as the graphics module
// counted them while it wrote the sides (duplex backs, N-up, booklets and
// inserted sheets included); 0 when it cannot be asked.
long long SheetsOfJob(HDC dc) {
  auto state = std::make_unique<JobState>();
  if (ExtEscape(dc, static_cast<int>(ESC_GET_JOB_STATE), 0, nullptr, static_cast<int>(sizeof(JobState)),
                reinterpret_cast<LPSTR>(state.get())) <= 0)
    return 0;
  return static_cast<uint32_t>(state->sheetsUsed);
}

// "on N sheet(s)" of the closing line; the printer makes the copies.
std::string SheetsText(const JobRun& run, const std::vector<unsigned char>& dm) {
  if (run.sheets <= 0) return "";
  int copies = 1;
  if (dm.size() == sizeof(DriverDevmode)) copies = std::max<int>(1, reinterpret_cast<const DriverDevmode*>(dm.data())->pub.dmCopies);
  std::string text = " on " + std::to_string(run.sheets * copies) + " sheet(s)";
  if (copies > 1) text += " (" + std::to_string(copies) + " copies of " + std::to_string(run.sheets) + ")";
  return text;
}

// Streams the calls of the reader through the DC as one job; the first call
// is already read. False with the reason when the job did not reach the
// spooler whole (the spooler then keeps nothing of it).
bool RunJob(HDC dc, const std::u16string& title, const std::u16string& output, const std::string& where,
            ScriptReader& reader, ScriptCall call, JobRun& run, std::string& error) {
  DOCINFOW di{sizeof(DOCINFOW), title.c_str(), output.empty() ? nullptr : output.c_str(), nullptr, 0};
  const int job = StartDocW(dc, &di);
  if (job <= 0) {
    error = "the job cannot start: " + WinError(GetLastError());
    return false;
  }
  run.job = static_cast<DWORD>(job);
  Progress progress;
  PictureCache pictures;  // the document's pictures, for every page
  std::unique_ptr<PageDrawer> page;
  auto endPage = [&]() {
    if (!page) return true;
    page.reset();
    if (EndPage(dc) <= 0) {
      error = "page " + std::to_string(run.pages + 1) + " did not reach the spooler: " + WinError(GetLastError());
      return false;
    }
    ++run.pages;
    progress.Update(run.pages, reader.bytesRead(), static_cast<DWORD>(job), true);
    return true;
  };
  auto startPage = [&]() {
    if (StartPage(dc) <= 0) {
      error = "page " + std::to_string(run.pages + 1) + " cannot start: " + WinError(GetLastError());
      return false;
    }
    page = std::make_unique<PageDrawer>(dc, &pictures);
    return true;
  };
  bool ok = true;
  int got = 1;
  for (; ok && got == 1 && !g_signal; got = reader.Next(call)) {
    if (call.verb == "page") {
      ok = endPage() && startPage();
    } else {
      ok = (page || startPage()) && page->Draw(call, error);
    }
    progress.Update(run.pages, reader.bytesRead(), static_cast<DWORD>(job));
  }
  if (ok && got < 0 && !g_signal) {
    error = reader.error();
    ok = false;
  }
  if (ok && !g_signal) ok = endPage();
  if (!ok || g_signal) {
    page.reset();
    AbortDoc(dc);
    return false;
  }
  if (EndDoc(dc) <= 0) {
    run.delivering = true;
    error = g_signal ? "" : "delivering the job to " + where + " failed: " + WinError(GetLastError());
    return false;
  }
  run.bytes = static_cast<long long>(PlatJobBytes(static_cast<DWORD>(job)));
  run.sheets = SheetsOfJob(dc);
  return true;
}

// Where a job goes and with what settings, found before the document is drawn.
struct PrintTarget {
  std::vector<unsigned char> dm;  // empty: the printer's stored default as the DC takes it
  std::u16string winPort;
  std::string port;               // its host path
  std::u16string output;          // -o as a machine path, or empty for the port
  bool formNamed = false;         // --set Form= named the job's form file
};

// The job's DEVMODE: the printer's default as the driver stored it, or with
// --devmode, --library and --set the one the driver's settings make of it;
// and the printer's port. 0, or the command's exit status.
int JobSettings(const PrintOptions& o, PrintTarget& t) {
  Printer p;
  if (!p.Open(o.printer))
    return Fail("print", NoPrinterText(o.printer));
  if (!ReadDriverData(p.get()).complete())
    return Fail("print", "the printer \"" + o.printer +
                             "\" was not set up completely; run 'zt735 install --printer \"" + o.printer +
                             "\"' to complete it");
  if (int status = MendStoredDefault("print", o.printer)) return status;
  SettingsRequest request;
  request.library = o.library;
  request.sets = o.sets;
  request.devmode = o.devmode;
  // The Form page's list learns of a form file named only once the job went through.
  t.formNamed = std::any_of(o.sets.begin(), o.sets.end(), [](const std::string& s) {
    return strncasecmp(s.c_str(), "Form=", 5) == 0;
  });
  request.formListLater = t.formNamed;
  std::string error;
  // The stored default as it is, unless its zoom is fitted again: the
  // intake tells that.
  bool asStored = o.sets.empty() && o.library.empty() && o.devmode.empty();
  if (asStored && StoredDefault(p.get(), t.dm) && t.dm.size() >= sizeof(DriverDevmode))
    asStored = !ZoomFittedToOtherUserPaper(reinterpret_cast<const DEVMODEW*>(t.dm.data()), p.get());
  if (!asStored && !SettingsDevmode(p.get(), Answered(request), t.dm, error))
    return Fail("print", error);
  t.winPort = Summary(p.get()).port;
  t.port = HostPath(t.winPort);
  if (t.port.empty()) t.port = plat::ToUtf8(t.winPort);  // a path that leaves the machine's root: named as set
  return 0;
}

// A destination that takes no bytes is found before the document is drawn:
// the port, or the -o file as the spooler decides it (a target the host
// refuses, or a file the machine marks read-only). 0, or the exit status.
int CheckDestination(const PrintOptions& o, PrintTarget& t) {
  if (o.output.empty()) {
    // A device or pipe is written as it stands when the job ends (a pipe
    // waits a while for its reader): opening it here would end the input of
    // a program waiting to read it.
    if (const std::string problem = PortProblem(t.port); !problem.empty())
      return Fail("print", "the port " + t.port + " of \"" + o.printer + "\" cannot take jobs: " + problem);
    if (PlatOutputFileKind(t.port.c_str()) == PLAT_OUTPUT_THROUGH) return 0;
    HANDLE f = CreateFileW(t.winPort.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
      return Fail("print", "the port " + t.port + " of \"" + o.printer + "\" cannot be written: " +
                               WinError(GetLastError()));
    CloseHandle(f);
    return 0;
  }
  std::string error;
  if (!OutputPath(o.output, t.output, error)) return Fail("print", error);
  if (o.output == "-") return 0;
  const int kind = PlatOutputFileKind(o.output.c_str());
  if (kind == PLAT_OUTPUT_REFUSED) return Fail("print", "cannot write " + o.output + ": " + PlatOutputFileError());
  HANDLE f = kind == PLAT_OUTPUT_REPLACE ? CreateFileW(t.output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                                         : nullptr;
  const DWORD why = f == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (f && f != INVALID_HANDLE_VALUE) CloseHandle(f);
  if (why != ERROR_SUCCESS && why != ERROR_FILE_NOT_FOUND)
    return Fail("print", "cannot write " + o.output + ": " + WinError(why));
  return 0;
}

// What a failed job that was to write a form file named with Form= leaves:
// the form as it was, and the Form page's list without the new name.
std::string FormNotWritten(const PrintTarget& t) {
  if (!t.formNamed || t.dm.size() != sizeof(DriverDevmode)) return "";
  const auto* dm = reinterpret_cast<const DriverDevmode*>(t.dm.data());
  if (dm->base.lpOverlay != kOverlayCreate) return "";
  return "; the form file " + plat::ToUtf8(dm->base.formFilePath.Str()) + " was not written and is not recorded";
}

// What a failed job left at its destination. A port file or a file keeps
// nothing of it; a pipe or device takes the bytes as they come, and keeps
// what it took before the delivery failed: said in bytes where the spooler
// knows them. A port that became what cannot take jobs (a folder) is named
// as such.
std::string JobLeftText(const PrintOptions& o, const PrintTarget& t, const JobRun& run, const std::string& where) {
  const std::string host = o.output.empty() ? t.port : o.output;
  const std::string problem = o.output.empty() && !host.empty() ? PortProblem(host) : std::string();
  if (!problem.empty()) return "the job was discarded: the port " + where + " cannot take jobs, " + problem;
  PLAT_JOB_DELIVERY went{};
  const bool ended = run.delivering && PlatJobDelivery(run.job, &went);
  if (ended && !went.known)
    return "the job failed as it went to " + where +
           ", a pipe or device, which takes the bytes as they come: what it took before the failure stays with it";
  if (!ended || (went.taken == 0 && went.inPipe == 0)) return "the job was discarded, nothing was written to " + where;
  std::string text = "the job failed as it went to " + where + ": " + std::to_string(went.taken) + " of its " +
                     std::to_string(PlatJobBytes(run.job)) + " bytes reached it";
  if (went.inPipe) text += ", and " + std::to_string(went.inPipe) + " more wait in the pipe for the program reading it";
  return text;
}

// Draws the document through a DC of the printer as one job and says how it
// went; the command's exit status.
int PrintDocument(const PrintOptions& o, const PrintTarget& t, ScriptReader& reader, const ScriptCall& first,
                  const std::string& docName) {
  const std::string title = !o.title.empty()         ? o.title
                            : o.document.empty()      ? "Sample"
                            : o.document == "-"       ? "stdin"
                                                      : o.document.substr(o.document.find_last_of('/') + 1);
  const std::u16string wname = Wide(o.printer);
  HDC dc = CreateDCW(u"WINSPOOL", wname.c_str(), nullptr,
                     t.dm.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(t.dm.data()));
  if (!dc)
    return Fail("print", "the printer \"" + o.printer + "\" cannot be opened for drawing: " + WinError(GetLastError()));
  JobRun run;
  std::string error;
  const std::string where = o.output.empty() ? t.port : o.output == "-" ? "standard output" : o.output;
  const bool ok = RunJob(dc, Wide(title), t.output, where, reader, first, run, error);
  DeleteDC(dc);
  if (g_signal && !ok)
    return Fail("print", std::string("interrupted (") + strsignal(g_signal) + "); " + JobLeftText(o, t, run, where));
  if (!ok) return Fail("print", docName + ": " + error + " (after " + std::to_string(run.pages) + " page(s); " +
                                    JobLeftText(o, t, run, where) + FormNotWritten(t) + ")");
  Printer p;
  if (t.formNamed && (!p.Open(o.printer) || !RecordFormFile(p.get(), t.dm, error)))
    return Fail("print", "the job was printed and its form file written, but " + error);
  Done("printed " + std::string(o.document.empty() ? "the built-in sample, " : "") + std::to_string(run.pages) +
       " page(s)" + SheetsText(run, t.dm) + ", " + std::to_string(run.bytes) +
       " bytes " +
       (o.output.empty() ? "appended to " : "written to ") + where);
  return 0;
}

// Without DOCUMENT, a document piped or redirected to the command is not
// what prints: said before the job, whatever --quiet says.
void TellSampleNotStdin(const PrintOptions& o) {
  struct stat st{};
  if (!o.document.empty() || fstat(STDIN_FILENO, &st) != 0 ||
      !(S_ISFIFO(st.st_mode) || S_ISREG(st.st_mode) || S_ISSOCK(st.st_mode)))
    return;
  std::fprintf(stderr, "zt735 print: no DOCUMENT given: the built-in sample is printed, and standard input is not "
                       "read (give '-' to print it)\n");
}

int RunPrint(const PrintOptions& o) {
  const std::string docName = o.document.empty() ? "the sample" : o.document == "-" ? "standard input" : o.document;
  if (int usage = RefuseTerminal("print", o.output, "the job")) return usage;
  TellSampleNotStdin(o);
  std::string error;
  FILE* in = OpenDocument(o.document, error);
  if (!in) return Fail("print", error);
  struct Closer {
    FILE* f;
    ~Closer() {
      if (f != stdin) std::fclose(f);
    }
  } closer{in};
  CatchSignals();

  // The first call before anything else: an empty or binary document is
  // refused before a job exists.
  ScriptReader reader(in);
  ScriptCall first;
  const int got = reader.Next(first);
  if (got < 0) return Fail("print", docName + ": " + reader.error());
  if (got == 0) return Fail("print", docName + ": the document is empty (no drawing call and no 'page')");

  // The driver's modules stay loaded for the whole command, as a spooler
  // keeps them: the settings, the DC and the job's events then map each once
  // instead of loading and unloading it again and again.
  struct HeldModules {
    HMODULE ui = LoadUiModule();
    StrDllHandle strings = StrDllOpen();
    ~HeldModules() {
      StrDllClose(strings);
      if (ui) FreeLibrary(ui);
    }
  } held;

  RemoveOrphanScratchFiles();
  PrintTarget target;
  if (int status = JobSettings(o, target)) return status;
  if (int status = CheckDestination(o, target)) return status;
  return PrintDocument(o, target, reader, first, docName);
}

}  // namespace

CommandAction DefinePrint(CLI::App& cmd) {
  auto o = std::make_shared<PrintOptions>();
  cmd.description(
      "Prints DOCUMENT, a page script, on an installed printer through the driver and the\n"
      "spooler, starting from the printer's stored default settings with the --devmode\n"
      "file merged, the --library entry recalled and each --set applied. The job is appended whole to the printer's port (see 'zt735 printers'),\n"
      "jobs of several runs one after the other; with -o it replaces FILE only when it\n"
      "succeeded. Without DOCUMENT the built-in sample is printed; '-' reads standard input.\n"
      "--set Watermark=NAME prints the watermark of that name on the pages. The form modes\n"
      "take their form file with Form=PATH (a .qmr file of drive C:): --set lpOverlay=2\n"
      "--set Form=C:\\FORM.qmr writes the form file, --set lpOverlay=3 --set Form=C:\\FORM.qmr\n"
      "prints over it.\n");
  AddPrinterOption(cmd, o->printer);
  cmd.add_option("-o,--output", o->output, "write the job to FILE (a path of this system; '-' for stdout)")
      ->type_name("FILE");
  AddDevmodeOption(cmd, o->devmode);
  AddLibraryOption(cmd, o->library);
  AddSetOption(cmd, o->sets);
  cmd.add_option("--title", o->title, "the document's name (default: the file name, or \"Sample\")")
      ->type_name("TEXT");
  cmd.add_option("DOCUMENT", o->document, "the page script to print ('-': standard input)");
  cmd.footer(PageScriptHelp());
  return [o] { return RunPrint(*o); };
}

}  // namespace zt
