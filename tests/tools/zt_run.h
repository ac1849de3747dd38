// Runs the built zt735 as a user runs it: its own process on a test machine's
// root, with its exit status and what it wrote to stdout and stderr; the
// independent runs of a table at once.
#pragma once
#include <fcntl.h>
#include <sched.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/machine.h"
#include "support/road.h"
#include "win/advapi32.h"
#include "win/platctl.h"
#include "win/winspool.h"

extern char** environ;

namespace zttest {

struct ZtResult {
  int status = -1;
  std::string out, err;
};

// Whether text holds part.
inline bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// zt735 --root ROOT ARGS... as a child process with stdin, stdout and
// stderr on the given descriptors (-1: /dev/null) and the environment envp;
// its pid, or -1.
inline pid_t SpawnZtAt(const std::string& root, const std::vector<std::string>& args, int in = -1, int out = -1,
                       int err = -1, char** envp = environ) {
  std::vector<std::string> all = {std::string(ZT_BIN_DIR) + "/zt735", "--root", root};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  const int fds[3] = {in, out, err};
  for (int i = 0; i < 3; ++i) {
    if (fds[i] >= 0)
      posix_spawn_file_actions_adddup2(&fa, fds[i], i);
    else
      posix_spawn_file_actions_addopen(&fa, i, "/dev/null", i ? O_WRONLY : O_RDONLY, 0);
  }
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&fa);
  return pid;
}

// zt735 --root <machine root> ARGS... (SpawnZtAt).
inline pid_t SpawnZt(const TempMachine& m, const std::vector<std::string>& args, int in = -1, int out = -1,
                     int err = -1) {
  return SpawnZtAt(m.root(), args, in, out, err);
}

// zt735 --root <machine root> ARGS... as a process the test means to kill
// (SpawnZt). A build with coverage counts writes each process's counts into
// the build's count files as it exits, and a kill in the middle of that
// write leaves a file torn: every later process of the build then names it
// on stderr and adds nothing more to it. A process to be killed writes its
// counts below the machine's root instead, where nothing reads them.
inline pid_t SpawnZtToKill(const TempMachine& m, const std::vector<std::string>& args) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("GCOV_PREFIX", 0) != 0) env.emplace_back(*e);
  env.push_back("GCOV_PREFIX=" + m.path(".killed-counts"));
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  return SpawnZtAt(m.root(), args, -1, -1, -1, envp.data());
}

// SQLite's integrity check of a registry store: "ok", its findings, or "cannot open".
inline std::string RegistryIntegrity(const std::string& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return result;
}

// Waits for a child: its exit status, or 128 + the signal that ended it.
inline int ExitStatus(pid_t pid, rusage* usage = nullptr) {
  int status = 0;
  rusage ru{};
  if (pid <= 0 || wait4(pid, &status, 0, &ru) != pid) return -1;
  if (usage) *usage = ru;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Runs each argument list as its own zt735 on the machine, several at once
// (as many as this process has cores), and answers their results in order.
// The runs of a table must not depend on each other.
inline std::vector<ZtResult> RunZtAll(const TempMachine& m, const std::vector<std::vector<std::string>>& runs) {
  cpu_set_t cores;
  const size_t width = sched_getaffinity(0, sizeof cores, &cores) == 0 ? std::max(1, CPU_COUNT(&cores)) : 2;
  std::vector<ZtResult> results(runs.size());
  std::vector<pid_t> pids(runs.size(), -1);
  auto file = [&](const char* kind, size_t i) { return m.root() + "/." + kind + std::to_string(i); };
  auto finish = [&](size_t i) {
    const int status = ExitStatus(pids[i]);
    results[i].status = status < 128 ? status : -1;
    results[i].out = ReadWholeFile(file("out", i));
    results[i].err = ReadWholeFile(file("err", i));
    std::remove(file("out", i).c_str());
    std::remove(file("err", i).c_str());
  };
  for (size_t i = 0; i < runs.size(); ++i) {
    if (i >= width) finish(i - width);
    const int out = open(file("out", i).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(file("err", i).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pids[i] = SpawnZt(m, runs[i], -1, out, err);
    close(out);
    close(err);
  }
  for (size_t i = runs.size() > width ? runs.size() - width : 0; i < runs.size(); ++i) finish(i);
  return results;
}

// zt735 --root <machine root> ARGS..., waited for.
inline ZtResult RunZt(const TempMachine& m, const std::vector<std::string>& args) { return RunZtAll(m, {args})[0]; }

// RunZt with `input` on its standard input (empty: none).
inline ZtResult RunZtWithInput(const TempMachine& m, const std::vector<std::string>& args, const std::string& input) {
  if (input.empty()) return RunZt(m, args);
  const std::string path[3] = {m.root() + "/.in", m.root() + "/.out", m.root() + "/.err"};
  std::ofstream(path[0], std::ios::binary) << input;
  const int in = open(path[0].c_str(), O_RDONLY | O_CLOEXEC);
  const int out = open(path[1].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int err = open(path[2].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int status = ExitStatus(SpawnZt(m, args, in, out, err));
  for (int fd : {in, out, err}) close(fd);
  ZtResult r;
  r.status = status < 128 ? status : -1;
  r.out = ReadWholeFile(path[1]);
  r.err = ReadWholeFile(path[2]);
  for (const std::string& each : path) std::remove(each.c_str());
  return r;
}

// Writes `script` as a page script and prints it on `printer` into
// <root>/job.prn with each of `sets` as a --set value; answers the job's
// bytes and leaves the run's result in `result` when given.
inline std::string PrintScript(const TempMachine& m, const std::string& printer, const std::string& script,
                               const std::vector<std::string>& sets = {}, ZtResult* result = nullptr) {
  const std::string page = m.root() + "/page.txt", job = m.root() + "/job.prn";
  std::ofstream(page, std::ios::binary) << script;
  std::vector<std::string> args = {"print", "--printer", printer, "-o", job};
  for (const std::string& s : sets) {
    args.push_back("--set");
    args.push_back(s);
  }
  args.push_back(page);
  ZtResult r = RunZt(m, args);
  if (result) *result = r;
  return r.status == 0 ? ReadWholeFile(job) : std::string();
}

// The lines of a sheet script that size user paper `n` of a new printer
// (210 x 210 mm) to `width` x `length` mm in the custom-size dialog that the
// Setup page's list `list` opens (111 the document size, 114 the output
// paper), and choose it there, the driver's question answered Yes.
inline std::string SizeUserPaperLines(int n, int width, int length, int list) {
  return "page 100\ndialog\nselect 2201 ユーザー定義用紙" + std::to_string(n) + "(210 x 210mm)\ntype 2204 " +
         std::to_string(width) + "\ntype 2207 " + std::to_string(length) + "\nok\nend\nanswer yes\nselect " +
         std::to_string(list) + " 不定形サイズ...\n";
}

// The caption the driver's lists give `value` of the setting `key`, as
// `zt735 settings list` reads it from the option tables ("value (caption)"
// on the line under the key); empty when the list does not hold the value.
// The list is asked for that key alone, which it works out as it does in
// the whole list, in a tenth of the time.
inline std::string SettingCaption(const TempMachine& m, const std::string& printer, const std::string& key,
                                  int value) {
  const ZtResult r = RunZt(m, {"settings", "list", "--printer", printer, key});
  const std::string listing = "\n" + r.out;
  const size_t line = listing.find("\n" + key + "=");
  if (line == std::string::npos) return "";
  const size_t start = listing.find("\n    ", line + 1), end = listing.find('\n', start + 1);
  if (start == std::string::npos) return "";
  const std::string allowed = listing.substr(start + 5, end - start - 5) + ", ";
  const std::string lead = std::to_string(value) + " (";
  for (size_t at = 0; (at = allowed.find(lead, at)) != std::string::npos; at += lead.size()) {
    if (at != 0 && allowed.compare(at - 2, 2, ", ") != 0) continue;
    // The caption ends at the ")" that closes it before the next ", ".
    const size_t close = allowed.find("), ", at);
    return allowed.substr(at + lead.size(), close - at - lead.size());
  }
  return "";
}

// The keys of a `settings list` listing, in order.
inline std::vector<std::string> ListedKeys(const std::string& listing) {
  std::vector<std::string> keys;
  std::istringstream in(listing);
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != ' ') keys.push_back(line.substr(0, line.find('=')));
  return keys;
}

// The printer's stored DEVMODE (printer data "TAMOR NT"); empty when it cannot be read.
inline std::string StoredDevmode(const char16_t* printer) {
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW access{nullptr, nullptr, PRINTER_ACCESS_USE};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer), &h, &access)) return {};
  std::string dm(2615, '\0');
  DWORD type = 0, needed = 0;
  const bool ok = GetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), &type, reinterpret_cast<LPBYTE>(dm.data()),
                                  2615, &needed) == 0;
  ClosePrinter(h);
  return ok ? dm : std::string();
}

// Sets bytes of the printer's stored DEVMODE (printer data "TAMOR NT", and
// the print system's copy of it where it keeps one), as an older DEVMODE or
// another program may leave them: each pair is {offset, byte}. False when
// the printer data cannot be read or written.
inline bool PatchStoredDevmode(const char16_t* printer, const std::vector<std::pair<size_t, unsigned char>>& bytes) {
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer), &h, &admin)) return false;
  std::vector<unsigned char> dm(2615);
  DWORD kind = 0, needed = 0;
  bool ok = GetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), &kind, dm.data(), 2615, &needed) == 0;
  const bool copied = PlatPrinterDevmodeState(h) == PLAT_PRINTER_DEVMODE_KEPT;
  if (ok) {
    for (const auto& [offset, value] : bytes) dm.at(offset) = value;
    ok = SetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, dm.data(), 2615) == 0;
  }
  ClosePrinter(h);
  return ok && (!copied || SetPrinterInfoDevmode(printer, std::string(dm.begin(), dm.end())));
}

// Makes `type` the language type (`lpPDLType`, DEVMODE byte 1410) of the
// printer's stored DEVMODE, where the installed options live.
inline bool SetPrinterLanguageType(const char16_t* printer, unsigned char type) {
  return PatchStoredDevmode(printer, {{1410, type}});
}

}  // namespace zttest
