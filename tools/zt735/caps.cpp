// zt735 caps: what the driver answers to DeviceCapabilities for a printer,
// one value per line.
#include <CLI/CLI.hpp>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/zt735/commands.h"
#include "tools/zt735/uimodule.h"
#include "win/kernel32.h"
#include "win/winddiui.h"
#include "win/winspool.h"

namespace zt {

namespace {

// How an answer's buffer is laid out.
enum class CapKind {
  Scalar,    // the return value alone
  Hex,       // the return value, in hexadecimal
  Words,     // WORD per entry
  Dwords,    // DWORD per entry
  Pairs,     // two LONGs per entry
  OnePair,   // one pair of LONGs, whatever the count
  Names24,   // 24 WCHAR per entry
  Names32,
  Names64,
};

struct CapName {
  const char* name;
  WORD index;
  CapKind kind;
};

constexpr CapName kCaps[] = {
    {"fields", DC_FIELDS, CapKind::Hex},
    {"papers", DC_PAPERS, CapKind::Words},
    {"papersize", DC_PAPERSIZE, CapKind::Pairs},
    {"minextent", DC_MINEXTENT, CapKind::OnePair},
    {"maxextent", DC_MAXEXTENT, CapKind::OnePair},
    {"bins", DC_BINS, CapKind::Words},
    {"duplex", DC_DUPLEX, CapKind::Scalar},
    {"size", DC_SIZE, CapKind::Scalar},
    {"extra", DC_EXTRA, CapKind::Scalar},
    {"version", DC_VERSION, CapKind::Hex},
    {"driver", DC_DRIVER, CapKind::Hex},
    {"binnames", DC_BINNAMES, CapKind::Names24},
    {"enumresolutions", DC_ENUMRESOLUTIONS, CapKind::Pairs},
    {"filedependencies", DC_FILEDEPENDENCIES, CapKind::Scalar},
    {"truetype", DC_TRUETYPE, CapKind::Scalar},
    {"papernames", DC_PAPERNAMES, CapKind::Names64},
    {"orientation", DC_ORIENTATION, CapKind::Scalar},
    {"copies", DC_COPIES, CapKind::Scalar},
    {"binadjust", DC_BINADJUST, CapKind::Scalar},
    {"emf_compliant", DC_EMF_COMPLIANT, CapKind::Scalar},
    {"datatype_produced", DC_DATATYPE_PRODUCED, CapKind::Scalar},
    {"collate", DC_COLLATE, CapKind::Scalar},
    {"manufacturer", DC_MANUFACTURER, CapKind::Scalar},
    {"model", DC_MODEL, CapKind::Scalar},
    {"personality", DC_PERSONALITY, CapKind::Names32},
    {"printrate", DC_PRINTRATE, CapKind::Scalar},
    {"printrateunit", DC_PRINTRATEUNIT, CapKind::Scalar},
    {"printermem", DC_PRINTERMEM, CapKind::Scalar},
    {"mediaready", DC_MEDIAREADY, CapKind::Scalar},
    {"staple", DC_STAPLE, CapKind::Scalar},
    {"printrateppm", DC_PRINTRATEPPM, CapKind::Scalar},
    {"colordevice", DC_COLORDEVICE, CapKind::Scalar},
    {"nup", DC_NUP, CapKind::Dwords},
};

std::string CapsFooter() {
  std::string text =
      "CAPABILITY is the name of a DC_ index without its prefix, in any case; pairs print\n"
      "as \"X Y\", paper sizes in 0.1 mm:\n ";
  size_t column = 1;  // the names' lines begin with a space, each name with another
  for (const CapName& c : kCaps) {
    const size_t n = std::strlen(c.name);
    if (column + n > 76) {
      text += "\n ";
      column = 1;
    }
    text += ' ';
    text.append(c.name, n);
    column += n + 1;
  }
  return text;
}

// A capability's name as typed, in lower case without its prefix DC_.
std::string CapWord(std::string name) {
  for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (name.rfind("dc_", 0) == 0) name.erase(0, 3);
  return name;
}

const CapName* FindCap(const std::string& typed) {
  const std::string name = CapWord(typed);
  for (const CapName& c : kCaps)
    if (name == c.name) return &c;
  return nullptr;
}

size_t EntryBytes(CapKind kind) {
  switch (kind) {
    case CapKind::Words: return 2;
    case CapKind::Dwords: return 4;
    case CapKind::Pairs:
    case CapKind::OnePair: return 8;
    case CapKind::Names24: return 48;
    case CapKind::Names32: return 64;
    case CapKind::Names64: return 128;
    default: return 0;
  }
}

template <typename T>
T At(const std::vector<uint8_t>& buf, size_t offset) {
  T v;
  std::memcpy(&v, buf.data() + offset, sizeof v);
  return v;
}

void PrintEntries(const CapName& cap, const std::vector<uint8_t>& buf, DWORD count) {
  const size_t bytes = EntryBytes(cap.kind);
  for (DWORD i = 0; i < count; ++i) {
    const size_t at = i * bytes;
    switch (cap.kind) {
      case CapKind::Words: std::printf("%u\n", At<WORD>(buf, at)); break;
      case CapKind::Dwords: std::printf("%u\n", At<DWORD>(buf, at)); break;
      case CapKind::Pairs:
      case CapKind::OnePair: std::printf("%d %d\n", At<LONG>(buf, at), At<LONG>(buf, at + 4)); break;
      default: {
        // One unit more than the field: a name that fills it stays terminated.
        std::vector<WCHAR> text(bytes / sizeof(WCHAR) + 1);
        std::memcpy(text.data(), buf.data() + at, bytes);
        std::printf("%s\n", plat::ToUtf8(text.data()).c_str());
        break;
      }
    }
  }
}


struct CapsOptions {
  std::string printer, capability;
};

int RunCaps(const CapsOptions& o) {
  const CapName* cap = FindCap(o.capability);
  if (!cap) {
    std::vector<std::string> names;
    for (const CapName& c : kCaps) names.push_back(c.name);
    if (o.capability.empty()) return UsageFail("caps", "give the capability to ask: " + OrList(names));
    const std::string typed = CapWord(o.capability);
    const std::vector<std::string> near = NearestNames(typed, names, typed.size() < 6 ? 1 : 2);
    return UsageFail("caps", "unknown capability '" + o.capability + "'" +
                                 (near.empty() ? "" : " (did you mean " + OrList(near) + "?)") +
                                 "; the capabilities are " + OrList(names));
  }

  DriverExport entry;
  if (!entry.Open("caps", o.printer, "DrvDeviceCapabilities")) return 1;
  auto fn = entry.As<PFN_DrvDeviceCapabilities>();
  HANDLE h = entry.printer();
  LPWSTR wname = entry.name();

  int status = 0;
  const DWORD answer = fn(h, wname, cap->index, nullptr, nullptr);
  if (cap->kind == CapKind::Scalar) {
    std::printf("%d\n", static_cast<LONG>(answer));
  } else if (cap->kind == CapKind::Hex) {
    std::printf("0x%X\n", answer);
  } else if (answer == static_cast<DWORD>(-1)) {
    status = Fail("caps", std::string("the driver cannot answer ") + cap->name);
  } else {
    const DWORD entries = cap->kind == CapKind::OnePair ? 1 : answer;
    std::vector<uint8_t> buf(static_cast<size_t>(entries) * EntryBytes(cap->kind) + 8, 0);
    const DWORD filled = answer ? fn(h, wname, cap->index, buf.data(), nullptr) : 0;
    if (filled == static_cast<DWORD>(-1) || filled > answer) {
      status = Fail("caps", std::string("the driver cannot answer ") + cap->name);
    } else {
      PrintEntries(*cap, buf, cap->kind == CapKind::OnePair ? (filled ? 1 : 0) : filled);
    }
  }
  return status;  // main fails the command when the answer did not reach standard output
}

}  // namespace

CommandAction DefineCaps(CLI::App& cmd) {
  auto o = std::make_shared<CapsOptions>();
  cmd.description(
      "Prints the driver's answer to DeviceCapabilities for an installed printer, one\n"
      "value per line." "\n");
  AddPrinterOption(cmd, o->printer);
  // Without one, the command names them (a required option's error would not).
  cmd.add_option("CAPABILITY", o->capability, "what to ask, e.g. papers or nup (required)");
  cmd.footer(CapsFooter());
  return [o] { return RunCaps(*o); };
}

}  // namespace zt
