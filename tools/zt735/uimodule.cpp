#include "tools/zt735/uimodule.h"

#include <cstdint>
#include <string_view>

#include "platform/core/text.h"
#include "settings/driverpath.h"
#include "tools/zt735/commands.h"
#include "ui/entry/buildid.h"
#include "ui/entry/entry.h"

namespace zt {

std::u16string LibraryFolderName(const std::u16string& printerName) {
  // Room for the folder: the whole entry path "<folder>\\<name 40>.<ext 10>"
  // stays within MAX_PATH, and the folder's name within what the host's file
  // system takes.
  constexpr size_t kMaxName = 120;
  auto hex = [](unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); };
  // One piece per character of the name: itself, or %XX (only ASCII is escaped).
  std::vector<std::u16string> pieces;
  auto escaped = [&](char16_t c) { return std::u16string{u'%', hex((c >> 4) & 0xF), hex(c & 0xF)}; };
  size_t keep = printerName.size();
  while (keep > 0 && (printerName[keep - 1] == u'.' || printerName[keep - 1] == u' ')) --keep;
  for (size_t i = 0; i < printerName.size(); ++i) {
    const char16_t c = printerName[i];
    const bool reserved = c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|%~").find(c) != std::u16string_view::npos;
    pieces.push_back(reserved || i >= keep ? escaped(c) : std::u16string(1, c));
  }
  // A device name (also before a dot) is no folder name: its first letter is escaped.
  if (!pieces.empty() && IsDeviceFileName(printerName.data(), printerName.size())) pieces[0] = escaped(printerName[0]);
  std::u16string out;
  for (const auto& piece : pieces) out += piece;
  if (out.size() <= kMaxName && plat::ToUtf8(out).size() <= plat::kHostNameMax) return out;
  // Cut at a whole piece, then the hash of the whole name, which keeps cut names apart.
  out.clear();
  size_t bytes = 0;
  for (const auto& piece : pieces) {
    const size_t more = plat::ToUtf8(piece).size();
    if (out.size() + piece.size() > kMaxName - plat::kHashTailUnits ||
        bytes + more > plat::kHostNameMax - plat::kHashTailUnits)
      break;
    out += piece;
    bytes += more;
  }
  return out + plat::HashTail(printerName);
}

std::u16string LibraryFolder(HANDLE printer) {
  DWORD needed = 0;
  GetPrinterW(printer, 2, nullptr, 0, &needed);
  if (needed == 0) return {};
  std::vector<BYTE> block(needed);
  if (!GetPrinterW(printer, 2, block.data(), needed, &needed)) return {};
  const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(block.data());
  if (!info->pPrinterName || !info->pPrinterName[0]) return {};
  return std::u16string(kLibraryFolder) + u"\\" + LibraryFolderName(info->pPrinterName);
}

DriverExport::~DriverExport() {
  if (ui_) FreeLibrary(ui_);
}

bool DriverExport::Open(const char* cmd, const std::string& printerName, const char* exportName, bool admin) {
  // A second opening lets go of what the first one holds.
  if (ui_) FreeLibrary(ui_);
  ui_ = nullptr;
  proc_ = nullptr;
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, "no printer \"" + printerName + "\": " + WinError(GetLastError()) + " (see 'zt735 printers')");
    return false;
  }
  // Damaged stored default settings are replaced, and told, before any use.
  if (RepairDamagedDefault(cmd, printerName)) return false;
  ui_ = LoadUiModule();
  proc_ = ui_ ? GetProcAddress(ui_, exportName) : nullptr;
  if (!proc_) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  return true;
}

bool LinkedUi::Open(const char* cmd, const std::string& printerName, bool admin) {
  if (!printer_.Open(printerName, admin)) {
    Fail(cmd, "no printer \"" + printerName + "\": " + WinError(GetLastError()) + " (see 'zt735 printers')");
    return false;
  }
  if (RepairDamagedDefault(cmd, printerName)) return false;
  // The linked units' module handle (their templates' instance) is the
  // installed module's, as if they ran inside it.
  static HMODULE installed = LoadUiModule();
  if (!installed) {
    Fail(cmd, "the driver's ZT735UI1.DLL cannot be loaded (run 'zt735 install --printer \"" + printerName + "\"')");
    return false;
  }
  // The templates must be those of the code linked here: the same build.
  if (!IsSameUiBuild(installed)) {
    Fail(cmd, "the installed ZT735UI1.DLL is of another build than this zt735 (build " + std::string(UiBuildId()) +
                  "); install this build's driver with 'zt735 install --printer \"" + printerName + "\"'");
    return false;
  }
  DllInitialize(installed, DLL_PROCESS_ATTACH, nullptr);
  return true;
}

}  // namespace zt
