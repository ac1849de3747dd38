// The disk filling up under every command that changes something: each
// command runs again and again on a copy of one machine with one of its
// calls below the machine root failing with ENOSPC
// (tests/support/enospc_shim.c, preloaded): the N-th write and every write
// after it (the disk full), the N-th write only (room again after it), the
// N-th fsync, the N-th rename. For the full disk N takes each value where
// the command makes up to 16 writes, else 16 values spread from the first
// to the last (tests/support/faults.h); for the others 4 values so spread;
// ZT735_FULL_DISK=all tries each N of each kind. A run with room for
// everything comes first. After each run the command either succeeded, and
// the machine is as the command leaves it, or failed with its message, and
// the machine is as it was before: every library entry listed before is
// listed and its file whole, the list settings, the stored defaults (with
// the installed units), the user papers, the directory values, the printers
// and the port as they were; and the registry passes its integrity check.
// The next command finds the machine so. Reading commands answer on a disk
// that takes no write.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/faults.h"
#include "support/machine.h"
#include "tools/zt_run.h"
#include "win/advapi32.h"
#include "win/platctl.h"
#include "win/winspool.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

// ---- A machine copied, and zt735 run on it with a disk that fills up -------

// Copies the machine root `from` to `to`; the driver's modules, which no
// command here writes, are linked rather than copied.
void CopyMachine(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  for (auto it = fs::recursive_directory_iterator(from); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path target = fs::path(to) / fs::relative(it->path(), from);
    if (it->is_directory()) {
      fs::create_directories(target);
    } else if (it->is_regular_file()) {
      const std::string name = it->path().filename().string();
      if (name.size() > 4 && name.compare(name.size() - 4, 4, ".DLL") == 0)
        fs::create_hard_link(it->path(), target);
      else
        fs::copy_file(it->path(), target);
    }
  }
}

// What fails in one run: the N-th call of a kind ("write", "fsync" or
// "rename"; 0: none), and with `once` only that write, the disk having room
// again after it.
struct Fault {
  const char* calls = "write";
  long at = 0;
  bool once = false;
};

std::string Describe(const Fault& f) {
  if (f.at == 0) return "nothing failing";
  return std::string(f.calls) + " " + std::to_string(f.at) + " failing" +
         (f.once ? " once" : std::strcmp(f.calls, "write") == 0 ? " and every write after it" : "");
}

struct DiskRun {
  int status = -1;  // the exit status, or 128 + a signal
  std::string out, err;
  long writes = 0, fsyncs = 0, renames = 0;  // the calls the shim counted below the root
};

// The environment of a run of zt735 on `root` with its fault.
std::vector<std::string> FaultEnvironment(const std::string& root, const Fault& fault) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) env.emplace_back(*e);
  const char* asan = std::getenv("ASAN_OPTIONS");
  // The shim comes before the sanitizer's runtime, which asks to be first.
  // Leaks are looked for in the runs where nothing fails; the runs of a
  // sweep, each with a write failed, leave out the scan of memory at exit.
  env.push_back(std::string("ASAN_OPTIONS=") + (asan ? std::string(asan) + ":" : "") + "verify_asan_link_order=0" +
                (fault.at > 0 ? ":detect_leaks=0" : ""));
  env.push_back("LD_PRELOAD=" + std::string(ZT_BIN_DIR) + "/libzt_enospc.so");
  env.push_back("ZT_ENOSPC_ROOT=" + root);
  env.push_back("ZT_ENOSPC_AT=" + std::to_string(fault.at));
  env.push_back(std::string("ZT_ENOSPC_CALLS=") + fault.calls);
  env.push_back(std::string("ZT_ENOSPC_ONCE=") + (fault.once ? "1" : "0"));
  env.push_back("ZT_ENOSPC_COUNT=" + root + ".count");
  return env;
}

// Runs zt735 --root ROOT ARGS for each root at once (as many as there are
// cores), each with its own fault.
std::vector<DiskRun> RunOnFullDisks(const std::vector<std::string>& roots, const std::vector<Fault>& faults,
                                    const std::vector<std::string>& args) {
  cpu_set_t cores;
  const size_t width = sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::max(1, CPU_COUNT(&cores)) : 2;
  std::vector<DiskRun> runs(roots.size());
  std::vector<pid_t> pids(roots.size(), -1);
  auto finish = [&](size_t i) {
    runs[i].status = zttest::ExitStatus(pids[i]);
    runs[i].out = ReadWholeFile(roots[i] + ".out");
    runs[i].err = ReadWholeFile(roots[i] + ".err");
    std::istringstream(ReadWholeFile(roots[i] + ".count")) >> runs[i].writes >> runs[i].fsyncs >> runs[i].renames;
  };
  for (size_t i = 0; i < roots.size(); ++i) {
    if (i >= width) finish(i - width);
    std::vector<std::string> env = FaultEnvironment(roots[i], faults[i]);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const int out = open((roots[i] + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open((roots[i] + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pids[i] = zttest::SpawnZtAt(roots[i], args, -1, out, err, envp.data());
    close(out);
    close(err);
  }
  for (size_t i = roots.size() > width ? roots.size() - width : 0; i < roots.size(); ++i) finish(i);
  return runs;
}

// The faults a command meets in turn, over the calls of its whole run.
std::vector<Fault> FaultsOf(const DiskRun& whole) {
  std::vector<Fault> faults;
  auto spread = [&](const char* calls, long count, bool once, long step) {
    for (long n = 1; n <= count; n = n < count && n + step > count ? count : n + step)
      faults.push_back(Fault{calls, n, once});
  };
  // The faults that come and go: four of each kind, the first and the last among them.
  auto four = [](long count) { return zttest::EveryFault() ? 1 : std::max(1L, (count + 2) / 3); };
  spread("write", whole.writes, false, zttest::FaultStep(whole.writes));
  spread("write", whole.writes, true, four(whole.writes));
  spread("fsync", whole.fsyncs, true, four(whole.fsyncs));
  spread("rename", whole.renames, true, four(whole.renames));
  return faults;
}

// ---- What the user sees of a machine ------------------------------------------

std::string Hash(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  char text[40];
  std::snprintf(text, sizeof text, "%zu bytes %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

std::string Utf8(const std::u16string& w) {
  std::string out;
  for (char16_t c : w) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(c));
      out += hex;
    }
  }
  return out;
}

std::u16string Text(HKEY k, const char16_t* name) {
  char16_t buf[300] = {};
  DWORD size = sizeof buf - 2, type = 0;
  if (RegQueryValueExW(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) != ERROR_SUCCESS) return u"?";
  return buf;
}

DWORD Number(HKEY k, const char16_t* name) {
  DWORD v = 0, size = sizeof v;
  return RegQueryValueExW(k, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS ? v : 999;
}

// The library of printer ZD as its index names it, with each file's bytes.
std::string LibraryState() {
  const std::u16string index =
      u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\ZD_UIPROFILE\\Locate Info\\";
  std::string text;
  HKEY k = nullptr;
  DWORD count = 0;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (index + u"Count").c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
    count = Number(k, u"count");
    RegCloseKey(k);
  }
  for (DWORD p = 0; p < count; ++p) {
    DWORD slot = 999;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (index + u"Turn").c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
      slot = Number(k, std::u16string(1, static_cast<char16_t>(u'0' + p % 10)).c_str());
      if (p >= 10) slot = Number(k, (std::u16string(1, static_cast<char16_t>(u'0' + p / 10)) +
                                      std::u16string(1, static_cast<char16_t>(u'0' + p % 10))).c_str());
      RegCloseKey(k);
    }
    char16_t info[] = u"File Info 00";
    info[10] = static_cast<char16_t>(u'0' + slot / 10 % 10);
    info[11] = static_cast<char16_t>(u'0' + slot % 10);
    if (RegOpenKeyExW(HKEY_CURRENT_USER, (index + info).c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) {
      text += "position " + std::to_string(p) + ": no file info\n";
      continue;
    }
    const std::u16string file = Text(k, u"Path") + u"\\" + Text(k, u"Name") + u"." + Text(k, u"Extent");
    RegCloseKey(k);
    char host[4096];
    const size_t n = PlatMapPath(file.c_str(), host, sizeof host);
    text += Utf8(file) + ": " + (fs::exists(std::string(host, n)) ? Hash(ReadWholeFile(std::string(host, n))) : "missing") +
            "\n";
  }
  return text;
}

// One printer-data value (under `key`, or the printer's own), or "none".
std::string DataValue(HANDLE h, const char16_t* key, const char16_t* name) {
  std::string bytes(4096, '\0');
  DWORD type = 0, needed = 0;
  const DWORD rc = key ? GetPrinterDataExW(h, key, name, &type, reinterpret_cast<LPBYTE>(bytes.data()),
                                           static_cast<DWORD>(bytes.size()), &needed)
                       : GetPrinterDataW(h, const_cast<LPWSTR>(name), &type, reinterpret_cast<LPBYTE>(bytes.data()),
                                         static_cast<DWORD>(bytes.size()), &needed);
  return rc == 0 ? Hash(bytes.substr(0, needed)) : "none";
}

// A printer: absent, incomplete (no stored default), or its stored default
// (with the installed units), its user papers and the directory values.
std::string PrinterState(const char16_t* name) {
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(const_cast<LPWSTR>(name), &h, &access)) return Utf8(name) + ": absent\n";
  const std::string dm = DataValue(h, nullptr, u"TAMOR NT");
  std::string text = Utf8(name) + ": " + (dm != "none" ? "stored default " + dm : "incomplete");
  for (int n = 1; n <= 10; ++n) {
    const std::u16string paper = u"UDPaper" + std::u16string(n == 10 ? u"10" : std::u16string(1, static_cast<char16_t>(u'0' + n)));
    const std::string value = DataValue(h, nullptr, paper.c_str());
    if (value != "none") text += ", user paper " + std::to_string(n) + " " + value;
  }
  for (const char16_t* value : {u"printStaplingSupported", u"printDuplexSupported"})
    text += ", " + Utf8(value) + " " + DataValue(h, u"DsDriver", value);
  ClosePrinter(h);
  // The names of all its data values: none that a probe left behind.
  HKEY k = nullptr;
  const std::u16string data = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\" + std::u16string(name) +
                              u"\\PrinterDriverData";
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, data.c_str(), 0, KEY_READ, &k) == ERROR_SUCCESS) {
    text += ", data";
    for (DWORD i = 0;; ++i) {
      char16_t value[300];
      DWORD cch = 300;
      if (RegEnumValueW(k, i, value, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      text += " " + Utf8(std::u16string(value, cch));
    }
    RegCloseKey(k);
  }
  return text + "\n";
}

// Every key and value below a key, but the subkey `skip`, as text.
void DumpKey(HKEY k, const std::string& at, const std::u16string& skip, std::string& out) {
  for (DWORD i = 0;; ++i) {
    char16_t name[300];
    DWORD cch = 300, type = 0;
    std::string data(65536, '\0');
    DWORD size = static_cast<DWORD>(data.size());
    if (RegEnumValueW(k, i, name, &cch, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
      break;
    out += at + Utf8(std::u16string(name, cch)) + " = " + Hash(data.substr(0, size)) + "\n";
  }
  for (DWORD i = 0;; ++i) {
    char16_t name[300];
    DWORD cch = 300;
    if (RegEnumKeyExW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    const std::u16string sub(name, cch);
    HKEY child = nullptr;
    if (sub == skip || RegOpenKeyExW(k, sub.c_str(), 0, KEY_READ, &child) != ERROR_SUCCESS) continue;
    DumpKey(child, at + Utf8(sub) + "\\", u"", out);
    RegCloseKey(child);
  }
}

// The list settings of printer ZD (its per-user key but the library).
std::string ListState() {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD", 0, KEY_READ, &k) !=
      ERROR_SUCCESS)
    return "no lists\n";
  std::string text;
  DumpKey(k, "lists: ", u"ZD_UIPROFILE", text);
  RegCloseKey(k);
  return text;
}

// The form files of C:\FORMS, and the one ZD's Form page is to create.
std::string FormState(const std::string& root) {
  std::string text;
  for (const auto& f : fs::directory_iterator(root + "/C/FORMS"))
    text += "form " + f.path().filename().string() + ": " + Hash(ReadWholeFile(f.path().string())) + "\n";
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\Form\\Overlays", 0,
                    KEY_READ, &k) == ERROR_SUCCESS) {
    text += "form to create: " + Utf8(Text(k, u"CreateFileName")) + "\n";
    RegCloseKey(k);
  }
  return text;
}

// What a person finds on the machine at `root`: the library of ZD, the
// printers with their stored defaults, ZD's form files, ZD's port.
std::string MachineState(const std::string& root) {
  PlatSetRoot(root.c_str());
  std::string state = LibraryState() + ListState();
  for (const char16_t* p : {u"ZD", u"P2", u"P3"}) state += PrinterState(p);
  state += FormState(root);
  const std::string port = root + "/C/PORTS/ZD.prn";
  state += "port: " + (fs::exists(port) ? Hash(ReadWholeFile(port)) : std::string("none")) + "\n";
  state += fs::exists(port + ".journal") ? "a journal beside the port\n" : "";
  PlatSetRoot(nullptr);
  return state;
}

// ---- The machine every command starts from -------------------------------------

class FullDisk : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    base_ = new zttest::TempMachine(false);
    const zttest::TempMachine& m = *base_;
    auto ok = [&](const std::vector<std::string>& args) {
      ZtResult r = RunZt(m, args);
      ASSERT_EQ(r.status, 0) << args[0] << ": " << r.err;
    };
    ok({"install", "--printer", "ZD"});
    ok({"install", "--printer", "P2"});
    ok({"library", "save", "--printer", "ZD", "e1", "--set", "Copies=4", "--comment", "four copies"});
    ok({"library", "save", "--printer", "ZD", "e2"});
    fs::create_directories(m.path("in"));
    ok({"settings", "export", "--printer", "ZD", "--set", "Copies=6", m.path("in/e3.pvx")});
    std::ofstream(m.path("in/sheet.txt")) << "page 100\ntype 103 3\nok\n";
    // User paper 8 edited to 200 x 300 mm in the custom size dialog and chosen.
    std::ofstream(m.path("in/custom.txt"))
        << "page 100\ndialog\nselect 2201 ユーザー定義用紙8(210 x 210mm)\ntype 2204 200\ntype 2207 300\nok\nend\n"
           "answer yes\nselect 111 不定形サイズ...\nok\n";
    std::ofstream(m.path("in/finisher.txt")) << "page 800\nselect 804 フィニッシャー\nok\n";
    std::ofstream(m.path("in/page.txt")) << "page\nrect 100 100 900 700\n";
    ok({"print", "--printer", "ZD", m.path("in/page.txt")});
    fs::create_directories(m.path("C/FORMS"));
    ok({"print", "--printer", "ZD", "--set", "lpOverlay=2", "--set", "Form=C:\\FORMS\\OLD.qmr", m.path("in/page.txt")});
    listBefore_ = RunZt(m, {"library", "list", "--printer", "ZD"}).out;
  }
  static void TearDownTestSuite() {
    delete base_;
    base_ = nullptr;
  }

  using Allowed = std::function<bool(const std::string& state, const std::string& root)>;

  // Runs the command with one call after another failing (FaultsOf) and
  // checks each run, and what the next commands find after a failed one.
  // `allowed` may accept a state other than before and after for a failed
  // run (it gets the state and answers whether it is one the command may
  // leave, e.g. a printer whose set-up was cut short).
  void Sweep(const std::vector<std::string>& args, const Allowed& allowed = {}) {
    // The copies live beside the first machine, never inside it.
    const std::string work = base_->root() + "-" + args[0] + "-" + args[1];
    const std::string before = MachineState(base_->root());
    // The command once whole, with its calls counted: what it leaves is "after".
    CopyMachine(base_->root(), work + "/0");
    const DiskRun whole = RunOnFullDisks({work + "/0"}, {Fault{}}, args)[0];
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_GT(whole.writes, 0);
    const std::string after = MachineState(work + "/0");
    ASSERT_NE(after, before) << "the command changed nothing";

    const std::vector<Fault> faults = FaultsOf(whole);
    std::vector<std::string> roots;
    for (size_t i = 0; i < faults.size(); ++i) {
      roots.push_back(work + "/" + std::to_string(i + 1));
      CopyMachine(base_->root(), roots.back());
    }
    const std::vector<DiskRun> runs = RunOnFullDisks(roots, faults, args);
    std::map<std::string, std::string> lastFailed;  // by the kind of fault
    int failed = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
      const std::string which = Describe(faults[i]) + " (of " + std::to_string(whole.writes) + " writes, " +
                                std::to_string(whole.fsyncs) + " fsyncs, " + std::to_string(whole.renames) + " renames)";
      bool asBefore = false;
      if (!CheckRun(runs[i], roots[i], which, args[0], before, after, allowed, asBefore)) continue;
      ++failed;
      if (asBefore) lastFailed[Describe(Fault{faults[i].calls, 1, faults[i].once})] = roots[i];
    }
    EXPECT_GT(failed, 0);
    CheckNextCommands(lastFailed, args, after);
    // What the sweep did: which writes failed the disk, and how many runs failed.
    const long step = zttest::FaultStep(whole.writes);
    std::printf("%s %s: %ld writes (%s the disk full), %ld fsyncs, %ld renames; %d of %zu runs failed\n",
                args[0].c_str(), args[1].c_str(), whole.writes,
                step == 1 ? "each" : ("one in " + std::to_string(step)).c_str(), whole.fsyncs, whole.renames,
                failed, runs.size());
    fs::remove_all(work);
  }

  // One run of a sweep: it succeeded and left what the whole run left, or it
  // failed with its message and left what was there before (`asBefore`) or
  // what `allowed` accepts. True when it failed.
  static bool CheckRun(const DiskRun& r, const std::string& root, const std::string& which, const std::string& command,
                       const std::string& before, const std::string& after, const Allowed& allowed, bool& asBefore) {
    EXPECT_TRUE(r.status == 0 || r.status == 1) << which << ": exit status " << r.status << "\n" << r.err;
    EXPECT_FALSE(Has(r.err, "Sanitizer")) << which << "\n" << r.err;
    EXPECT_EQ(zttest::RegistryIntegrity(root + "/registry.db"), "ok") << which;
    const std::string state = MachineState(root);
    if (r.status == 0) {
      EXPECT_EQ(state, after) << which << ": the command succeeded but left another state";
      return false;
    }
    EXPECT_TRUE(Has(r.err, "zt735 " + command + ":")) << which << ": failed without its message\n" << r.err;
    EXPECT_TRUE(Has(r.err, "the disk is full")) << which << ": the message names another cause\n" << r.err;
    asBefore = state == before;
    EXPECT_TRUE(asBefore || (allowed && allowed(state, root)))
        << which << ": failed (" << r.err << ") and left\n"
        << state << "instead of\n" << before;
    return true;
  }

  // After the last failed run of each kind of fault that left the machine as
  // it was: the library lists what it listed before, and the command, run
  // again with room, leaves what its whole run left.
  void CheckNextCommands(const std::map<std::string, std::string>& lastFailed, const std::vector<std::string>& args,
                         const std::string& after) {
    std::vector<std::string> roots;
    for (const auto& [kind, root] : lastFailed) roots.push_back(root);
    const std::vector<Fault> room(roots.size());
    const std::vector<DiskRun> lists = RunOnFullDisks(roots, room, {"library", "list", "--printer", "ZD"});
    const std::vector<DiskRun> again = RunOnFullDisks(roots, room, args);
    size_t i = 0;
    for (const auto& [kind, root] : lastFailed) {
      EXPECT_EQ(lists[i].status, 0) << kind << ": " << lists[i].err;
      EXPECT_EQ(lists[i].out, listBefore_) << "after the last run with " << kind;
      EXPECT_EQ(again[i].status, 0) << "the command again after the last run with " << kind << ": " << again[i].err;
      EXPECT_EQ(MachineState(root), after) << "the command again after the last run with " << kind;
      ++i;
    }
  }

  static std::string BeforeState() { return MachineState(base_->root()); }

  static zttest::TempMachine* base_;
  static std::string listBefore_;  // `library list` of ZD on the first machine
};

zttest::TempMachine* FullDisk::base_ = nullptr;
std::string FullDisk::listBefore_;

TEST_F(FullDisk, EveryLibraryCommandLosesNoEntry) {
  Sweep({"library", "save", "--printer", "ZD", "e4", "--set", "Copies=2"});
  Sweep({"library", "save", "--printer", "ZD", "e1", "--set", "Copies=5", "--comment", "five"});
  Sweep({"library", "rename", "--printer", "ZD", "e1", "e9"});
  Sweep({"library", "remove", "--printer", "ZD", "e2"});
  Sweep({"library", "import", "--printer", "ZD", base_->path("in/e3.pvx")});
}

TEST_F(FullDisk, EveryPrinterCommandKeepsTheStoredSettingsAndThePort) {
  Sweep({"defaults", "--printer", "ZD", "--set", "Copies=3"});
  Sweep({"sheet", "--printer", "ZD", "--script", base_->path("in/sheet.txt"), "--store"});
  Sweep({"remove", "--printer", "P2"});
  Sweep({"print", "--printer", "ZD", base_->path("in/page.txt")});
  // A form print writes the form, then the Form page's list records it: cut
  // between the two, the form is there and the command says the list lacks it.
  Sweep({"print", "--printer", "ZD", "--set", "lpOverlay=2", "--set", "Form=C:\\FORMS\\NEW.qmr",
         base_->path("in/page.txt")},
        [](const std::string& state, const std::string&) {
          std::string without = state;
          const size_t at = without.find("form NEW.qmr: ");
          if (at != std::string::npos) without.erase(at, without.find('\n', at) + 1 - at);
          return at != std::string::npos && without == BeforeState();
        });
  // A printer being installed may be left with its set-up cut short (as
  // install then says): everything else is as it was, and the next install
  // completes it.
  Sweep({"install", "--printer", "P3"}, [](const std::string& state, const std::string& root) {
    auto withoutP3 = [](std::string text) {
      const size_t at = text.find("P3: ");
      return at == std::string::npos ? text : text.erase(at, text.find('\n', at) + 1 - at);
    };
    return RunOnFullDisks({root}, {Fault{}}, {"install", "--printer", "P3"})[0].status == 0 &&
           withoutP3(state) == withoutP3(BeforeState());
  });
}

// The sheets store what they applied whole: the document sheet its lists and
// the user paper its custom size dialog edited with the default settings,
// the device sheet its units with the directory values.
TEST_F(FullDisk, TheSheetsStoreTheirSettingsUserPapersAndUnitsWholeOrNotAtAll) {
  Sweep({"sheet", "--printer", "ZD", "--script", base_->path("in/custom.txt"), "--store"});
  Sweep({"sheet", "--device", "--printer", "ZD", "--script", base_->path("in/finisher.txt"), "--store"});
}

// With no room at all, the commands that only read answer as they do with room.
TEST_F(FullDisk, ReadingCommandsAnswerOnADiskWithoutRoom) {
  const std::vector<std::vector<std::string>> commands = {
      {"printers"},
      {"caps", "--printer", "ZD", "papers"},
      {"settings", "list", "--printer", "ZD"},
      {"summary", "--printer", "ZD"},
      {"library", "list", "--printer", "ZD"},
  };
  std::vector<std::string> roots;
  for (size_t i = 0; i < 2 * commands.size(); ++i) {
    roots.push_back(base_->root() + "-read-" + std::to_string(i));
    CopyMachine(base_->root(), roots.back());
  }
  for (size_t c = 0; c < commands.size(); ++c) {
    const std::vector<DiskRun> runs =
        RunOnFullDisks({roots[2 * c], roots[2 * c + 1]}, {Fault{}, Fault{"write", 1}}, commands[c]);
    EXPECT_EQ(runs[1].status, 0) << commands[c][0] << " on a full disk: " << runs[1].err;
    std::string out = runs[1].out;
    for (size_t at; (at = out.find(roots[2 * c + 1])) != std::string::npos;) out.replace(at, roots[2 * c + 1].size(), roots[2 * c]);
    EXPECT_EQ(out, runs[0].out) << commands[c][0];
    EXPECT_FALSE(runs[0].out.empty()) << commands[c][0];
    EXPECT_FALSE(Has(runs[1].err, "Sanitizer")) << runs[1].err;
  }
  for (const std::string& root : roots) {
    fs::remove_all(root);
    for (const char* end : {".out", ".err", ".count"}) fs::remove(root + end);
  }
}

// A damaged index that the opening rebuilds but cannot store on a full disk
// is not called rebuilt: the command says that it was not stored, lists the
// entries, and the next opening with room finds it damaged and stores it.
TEST_F(FullDisk, ADamagedIndexThatCannotBeStoredIsNotCalledRebuilt) {
  const std::string root = base_->root() + "-damaged";
  CopyMachine(base_->root(), root);
  PlatSetRoot(root.c_str());
  HKEY k = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER,
                            u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD\\ZD_UIPROFILE\\Locate Info\\Count",
                            0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueExW(k, u"count", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"2"), 4), ERROR_SUCCESS);
  RegCloseKey(k);
  PlatSetRoot(nullptr);
  const std::vector<std::string> list = {"library", "list", "--printer", "ZD"};
  const DiskRun full = RunOnFullDisks({root}, {Fault{"write", 1}}, list)[0];
  EXPECT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(full.out, listBefore_);
  EXPECT_TRUE(Has(full.err, "index was damaged (its count of entries is damaged); its entries are read from its "
                            "records, 2 of them kept; the mended index could not be stored (error 112 (the disk is "
                            "full)), so the next opening finds it as it was"))
      << full.err;
  EXPECT_FALSE(Has(full.err, "rebuilt")) << full.err;
  const DiskRun room = RunOnFullDisks({root}, {Fault{}}, list)[0];
  EXPECT_TRUE(Has(room.err, "index was damaged (its count of entries is damaged); it is rebuilt from its entries, 2 of "
                            "them kept\n"))
      << room.err;
  EXPECT_FALSE(Has(RunOnFullDisks({root}, {Fault{}}, list)[0].err, "damaged")) << "stored this time";
  fs::remove_all(root);
  for (const char* end : {".out", ".err", ".count"}) fs::remove(root + end);
}

}  // namespace
