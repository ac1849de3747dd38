// Runs the built zt735 as a user runs it: its own process on a test machine's
// root, with its exit status and what it wrote to stdout and stderr.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/machine.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace zttest {

struct ZtResult {
  int status = -1;
  std::string out, err;
};

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// zt735 --root <machine root> ARGS... (each argument single-quoted).
inline ZtResult RunZt(const TempMachine& m, const std::vector<std::string>& args) {
  std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  const std::string out = m.root() + "/.out", err = m.root() + "/.err";
  cmd += " >'" + out + "' 2>'" + err + "'";
  int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, ReadWholeFile(out), ReadWholeFile(err)};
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

// The caption the driver's lists give `value` of the setting `key`, as
// `zt735 settings list` reads it from the option tables ("value (caption)"
// on the line under the key); empty when the list does not hold the value.
inline std::string SettingCaption(const TempMachine& m, const std::string& printer, const std::string& key,
                                  int value) {
  const ZtResult r = RunZt(m, {"settings", "list", "--printer", printer});
  const size_t line = r.out.find("\n" + key + "=");
  if (line == std::string::npos) return "";
  const size_t start = r.out.find("\n    ", line + 1), end = r.out.find('\n', start + 1);
  if (start == std::string::npos) return "";
  const std::string allowed = r.out.substr(start + 5, end - start - 5) + ", ";
  const std::string lead = std::to_string(value) + " (";
  for (size_t at = 0; (at = allowed.find(lead, at)) != std::string::npos; at += lead.size()) {
    if (at != 0 && allowed.compare(at - 2, 2, ", ") != 0) continue;
    // The caption ends at the ")" that closes it before the next ", ".
    const size_t close = allowed.find("), ", at);
    return allowed.substr(at + lead.size(), close - at - lead.size());
  }
  return "";
}

// Sets bytes of the printer's stored DEVMODE (printer data "TAMOR NT"), as an
// older DEVMODE or another program may leave them: each pair is {offset,
// byte}. False when the printer data cannot be read or written.
inline bool PatchStoredDevmode(const char16_t* printer, const std::vector<std::pair<size_t, unsigned char>>& bytes) {
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  if (!OpenPrinterW(const_cast<LPWSTR>(printer), &h, &admin)) return false;
  std::vector<unsigned char> dm(2615);
  DWORD kind = 0, needed = 0;
  bool ok = GetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), &kind, dm.data(), 2615, &needed) == 0;
  if (ok) {
    for (const auto& [offset, value] : bytes) dm.at(offset) = value;
    ok = SetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, dm.data(), 2615) == 0;
  }
  ClosePrinter(h);
  return ok;
}

// Makes `type` the language type (`lpPDLType`, DEVMODE byte 1410) of the
// printer's stored DEVMODE, where the installed options live.
inline bool SetPrinterLanguageType(const char16_t* printer, unsigned char type) {
  return PatchStoredDevmode(printer, {{1410, type}});
}

}  // namespace zttest
