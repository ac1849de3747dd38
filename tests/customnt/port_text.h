// Printing through the platform's printer DC into a port file, and reading a
// port that holds the graphics module's raw command records (the job stream
// is the bytes of its DATA records).
#pragma once
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/kmsettings.h"
#include "settings/devmode_default.h"
#include "spool/splrecord.h"
#include "support/road.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace zttest {

// Installs the graphics module and adds a printer of this driver on `port`;
// `dm` gets the kernel build of its default DEVMODE. Null on failure.
inline HANDLE AddDriverPrinter(const char16_t* name, const char16_t* port, DriverDevmode* dm) {
  HANDLE printer = AddRoadPrinter(name, port, {"ZT735DD1.DLL"});
  if (!printer) return nullptr;
  StrDllHandle h = StrDllOpenKernel();
  DevmodeBuildDefault(h, dm, name, printer);
  CalcPageGeometryKernel(h, dm, printer);
  StrDllCloseKernel(h);
  return printer;
}

// The bytes of the DATA records, in order.
inline std::string PortPayload(const std::string& port) {
  std::string data;
  size_t at = 0;
  while (at + 4 <= port.size()) {
    const int cmd = static_cast<uint8_t>(port[at]);
    size_t len = cmd == SPL_CMD_OPEN ? SPL_OPEN_SIZE : cmd == SPL_CMD_SECTION ? SPL_SECTION_SIZE : 4;
    if (cmd == SPL_CMD_DATA) {
      len += static_cast<uint8_t>(port[at + 2]) | static_cast<uint8_t>(port[at + 3]) << 8;
      data += port.substr(at + 4, len - 4);
    }
    at += len;
  }
  return data;
}

// A file of the stand-in machine, by its Windows path; empty when missing.
inline std::string MachineFile(const std::u16string& winPath) {
  char host[4096];
  std::ifstream in(std::string(host, PlatMapPath(winPath.c_str(), host, sizeof host)), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The job stream with every data block (" <!...!>") cut out.
inline std::string WithoutDataBlocks(const std::string& stream) {
  std::string text;
  for (size_t at = 0;;) {
    size_t open = stream.find(" <!", at);
    if (open == std::string::npos) return text + stream.substr(at);
    size_t close = stream.find("!>", open);
    if (close == std::string::npos) return text + stream.substr(at, open - at);
    text += stream.substr(at, open - at);
    at = close + 2;
  }
}

// The lines that start with the command `command`, in order.
inline std::vector<std::string> CommandLines(const std::string& text, const std::string& command) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(command + " ", 0) == 0 || line == command + ";") out.push_back(line);
  return out;
}

}  // namespace zttest
