// Engine code-page services. The system ANSI (and OEM) code page is 932.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/core/codepage.h"
#include "win/winddi.h"

namespace {

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// The longest prefix of mb (of len bytes) that fits into max bytes without
// cutting a double-byte character in two.
size_t SjisFit(const std::string& mb, size_t max) {
  size_t i = 0;
  while (i < mb.size()) {
    size_t step = IsSjisLead(static_cast<unsigned char>(mb[i])) && i + 1 < mb.size() ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  return i;
}

// Converts bytes of the code page to UTF-16 (zeros included); false for a
// code page the machine does not know.
// The ANSI code page converts in one pass (no size query first); every
// input byte or unit gives at least one of the output, so nothing means the
// converter failed.
bool IsAnsi(UINT codePage) { return codePage == 0 || codePage == 1 || codePage == plat::kAnsiCodePage; }

bool MbToU16(UINT codePage, const char* mb, size_t cb, std::u16string& out) {
  out.clear();
  if (!mb || cb == 0) return true;
  if (IsAnsi(codePage)) {
    out = plat::AnsiToWide(std::string_view(mb, cb));
    return !out.empty();
  }
  int n = plat::MbToWide(codePage, 0, mb, static_cast<int>(cb), nullptr, 0);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  plat::MbToWide(codePage, 0, mb, static_cast<int>(cb), out.data(), n);
  return true;
}

bool U16ToMb(UINT codePage, const char16_t* wc, size_t cch, std::string& out) {
  out.clear();
  if (!wc || cch == 0) return true;
  if (IsAnsi(codePage)) {
    out = plat::WideToAnsi(std::u16string_view(wc, cch));
    return !out.empty();
  }
  int n = plat::WideToMb(codePage, 0, wc, static_cast<int>(cch), nullptr, 0, nullptr, nullptr);
  if (n <= 0) return false;
  out.resize(static_cast<size_t>(n));
  plat::WideToMb(codePage, 0, wc, static_cast<int>(cch), out.data(), n, nullptr, nullptr);
  return true;
}

}  // namespace

extern "C" VOID EngMultiByteToUnicodeN(LPWSTR unicode, ULONG maxBytesInUnicode, PULONG bytesInUnicode,
                                       PCHAR multiByte, ULONG bytesInMultiByte) {
  std::u16string wide;
  MbToU16(plat::kAnsiCodePage, multiByte, bytesInMultiByte, wide);
  size_t units = unicode ? std::min<size_t>(wide.size(), maxBytesInUnicode / 2) : 0;
  if (units) std::memcpy(unicode, wide.data(), units * 2);
  if (bytesInUnicode) *bytesInUnicode = static_cast<ULONG>(units * 2);
}

extern "C" VOID EngUnicodeToMultiByteN(PCHAR multiByte, ULONG maxBytesInMultiByte, PULONG bytesInMultiByte,
                                       PWSTR unicode, ULONG bytesInUnicode) {
  std::string mb;
  U16ToMb(plat::kAnsiCodePage, unicode, bytesInUnicode / 2, mb);
  size_t bytes = multiByte ? SjisFit(mb, maxBytesInMultiByte) : 0;
  if (bytes) std::memcpy(multiByte, mb.data(), bytes);
  if (bytesInMultiByte) *bytesInMultiByte = static_cast<ULONG>(bytes);
}

// Answers the bytes written as UTF-16 (or needed, without an output buffer),
// -1 for an unknown code page or a negative size. A short output truncates.
extern "C" INT EngMultiByteToWideChar(UINT codePage, LPWSTR wide, INT bytesInWide, LPSTR multiByte,
                                      INT bytesInMultiByte) {
  if (bytesInMultiByte < 0 || bytesInWide < 0) return -1;
  std::u16string out;
  if (!MbToU16(codePage, multiByte, static_cast<size_t>(bytesInMultiByte), out)) return -1;
  if (!wide) return static_cast<INT>(out.size() * 2);
  size_t units = std::min<size_t>(out.size(), static_cast<size_t>(bytesInWide) / 2);
  if (units) std::memcpy(wide, out.data(), units * 2);
  return static_cast<INT>(units * 2);
}

extern "C" INT EngWideCharToMultiByte(UINT codePage, LPWSTR wide, INT bytesInWide, LPSTR multiByte,
                                      INT bytesInMultiByte) {
  if (bytesInMultiByte < 0 || bytesInWide < 0) return -1;
  std::string out;
  if (!U16ToMb(codePage, wide, static_cast<size_t>(bytesInWide) / 2, out)) return -1;
  if (!multiByte) return static_cast<INT>(out.size());
  size_t bytes = codePage == 65001 ? std::min<size_t>(out.size(), static_cast<size_t>(bytesInMultiByte))
                                   : SjisFit(out, static_cast<size_t>(bytesInMultiByte));
  if (bytes) std::memcpy(multiByte, out.data(), bytes);
  return static_cast<INT>(bytes);
}

extern "C" VOID EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage) {
  if (oemCodePage) *oemCodePage = static_cast<USHORT>(plat::kAnsiCodePage);
  if (ansiCodePage) *ansiCodePage = static_cast<USHORT>(plat::kAnsiCodePage);
}
