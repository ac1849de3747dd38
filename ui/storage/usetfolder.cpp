// Each printer's own folder of settings-library entries.
#include "ui/storage/usetfolder.h"

#include <cstdint>
#include <string_view>
#include <vector>

#include "settings/driverpath.h"
#include "win/kernel32.h"

namespace {

// The longest file name of the host, in bytes of UTF-8.
constexpr size_t kHostNameMax = 255;
// '~' and 16 hex digits.
constexpr size_t kHashTailUnits = 17;

char16_t Hex(unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'A' + v - 10); }

size_t Utf8Bytes(const std::u16string& s) {
  if (s.empty()) return 0;
  const int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0, nullptr, nullptr);
  return n > 0 ? static_cast<size_t>(n) : s.size() * 3;
}

// '~' and the FNV-1a hash of the name's units (low byte first), which keeps
// names cut alike apart.
std::u16string HashTail(const std::u16string& name) {
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (char16_t c : name) {
    hash = (hash ^ (c & 0xFF)) * 0x100000001b3ULL;
    hash = (hash ^ (c >> 8)) * 0x100000001b3ULL;
  }
  std::u16string tail = u"~";
  for (int shift = 60; shift >= 0; shift -= 4) tail += Hex(static_cast<unsigned>((hash >> shift) & 0xF));
  return tail;
}

}  // namespace

std::u16string UsetPrinterFolderName(const std::u16string& printerName) {
  // Room for the folder: the whole entry path "<folder>\\<name 40>.<ext 10>"
  // stays within MAX_PATH.
  constexpr size_t kMaxName = 120;
  auto escaped = [](char16_t c) { return std::u16string{u'%', Hex((c >> 4) & 0xF), Hex(c & 0xF)}; };
  // One piece per character of the name: itself, or %XX (only ASCII is escaped).
  std::vector<std::u16string> pieces;
  size_t keep = printerName.size();
  while (keep > 0 && (printerName[keep - 1] == u'.' || printerName[keep - 1] == u' ')) --keep;
  for (size_t i = 0; i < printerName.size(); ++i) {
    const char16_t c = printerName[i];
    const bool reserved =
        c < 0x20 || c == 0x7F || std::u16string_view(u"\\/:*?\"<>|%~").find(c) != std::u16string_view::npos;
    pieces.push_back(reserved || i >= keep ? escaped(c) : std::u16string(1, c));
  }
  // A device name (also before a dot) is no folder name: its first letter is escaped.
  if (!pieces.empty() && IsDeviceFileName(printerName.data(), printerName.size())) pieces[0] = escaped(printerName[0]);
  std::u16string out;
  for (const auto& piece : pieces) out += piece;
  if (out.size() <= kMaxName && Utf8Bytes(out) <= kHostNameMax) return out;
  // Cut at a whole piece, then the hash of the whole name.
  out.clear();
  size_t bytes = 0;
  for (const auto& piece : pieces) {
    const size_t more = Utf8Bytes(piece);
    if (out.size() + piece.size() > kMaxName - kHashTailUnits || bytes + more > kHostNameMax - kHashTailUnits) break;
    out += piece;
    bytes += more;
  }
  return out + HashTail(printerName);
}

std::u16string UsetPrinterFolder(const std::u16string& printerName) {
  if (printerName.empty()) return {};
  return std::u16string(kUsetLibraryFolder) + u"\\" + UsetPrinterFolderName(printerName);
}
