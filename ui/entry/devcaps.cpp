// DrvDeviceCapabilities: what applications learn of the printer, with the
// paper list they see (the device's visible papers and the user papers).
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/locked_block.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "ui/entry/entry.h"
#include "ui/pages/option_bits.h"
#include "ui/storage/listsetting.h"
#include "win/kernel32.h"

namespace {


constexpr DWORD kUnsupported = static_cast<DWORD>(-1);
constexpr uint16_t kPaperNameUnits = 64;
constexpr uint16_t kBinNameUnits = 24;
constexpr size_t kPersonalityUnits = 32;
constexpr DWORD kMaxRawPapers = 256;
constexpr DWORD kCapsSpecVersion = 0x401;
constexpr DWORD kOrientationAngle = 90;
constexpr DWORD kPrintRate = 85;
constexpr DWORD kNupValues[] = {1, 2, 4, 6, 9, 16};

// Output buffers are the caller's: they are written by offset, with no
// alignment assumed.
void PutLong(void* out, size_t index, LONG v) { std::memcpy(static_cast<uint8_t*>(out) + index * 4, &v, 4); }

// A zeroed block for one answer, freed at the end of the scope.
class Block {
 public:
  explicit Block(size_t bytes) : p_(AllocLockedBlock(bytes ? bytes : 1)) {}
  ~Block() { FreeLockedBlock(p_); }
  Block(const Block&) = delete;
  Block& operator=(const Block&) = delete;
  explicit operator bool() const { return p_ != nullptr; }
  template <typename T>
  T* as() const { return static_cast<T*>(p_); }

 private:
  void* p_;
};

bool NeedsDevmode(WORD index) {
  switch (index) {
    case DC_FIELDS: case DC_PAPERS: case DC_PAPERSIZE: case DC_MINEXTENT: case DC_MAXEXTENT: case DC_BINS:
    case DC_DUPLEX: case DC_BINNAMES: case DC_ENUMRESOLUTIONS: case DC_TRUETYPE: case DC_PAPERNAMES:
    case DC_COPIES:
      return true;
    default:
      return false;
  }
}

// The option's values as WORDs.
DWORD AnswerValues(StrDllHandle h, uint16_t option, void* out) {
  const DWORD n = OptQuery(h, option, OPTQ_COUNT, nullptr, 0, 0);
  if (!out || !n) return n;
  Block values(n * sizeof(uint16_t));
  if (!values) return kUnsupported;
  OptQuery(h, option, OPTQ_VALUES, values.as<void>(), 0, 2);
  std::memcpy(out, values.as<void>(), n * sizeof(uint16_t));
  return n;
}

// The option's display texts, `units` characters each.
DWORD AnswerNames(StrDllHandle h, uint16_t option, uint16_t units, void* out) {
  const DWORD n = OptQuery(h, option, OPTQ_COUNT, nullptr, 0, 0);
  if (!out || !n) return n;
  Block names(static_cast<size_t>(n) * units * sizeof(WCHAR));
  if (!names) return kUnsupported;
  OptQuery(h, option, OPTQ_STRINGS, names.as<WCHAR>(), 0, units);
  std::memcpy(out, names.as<void>(), static_cast<size_t>(n) * units * sizeof(WCHAR));
  return n;
}

// The papers' sizes in 0.1 mm: every pair, or one pair of the smallest or
// largest width and length taken separately.
DWORD AnswerPaperSizes(StrDllHandle h, WORD index, void* out) {
  const DWORD n = OptQuery(h, kOptPaper, OPTQ_COUNT, nullptr, 0, 0);
  if (!out || !n) return n;
  Block sizes(static_cast<size_t>(n) * 2 * sizeof(uint32_t));
  if (!sizes) return kUnsupported;
  OptQuery(h, kOptPaper, OPTQ_PAPER_SIZES, sizes.as<void>(), 0, 0);
  const uint32_t* s = sizes.as<uint32_t>();
  if (index == DC_PAPERSIZE) {
    for (DWORD i = 0; i < 2 * n; ++i) PutLong(out, i, static_cast<LONG>(s[i] / 10));
    return n;
  }
  uint32_t w = s[0], l = s[1];
  for (DWORD i = 1; i < n; ++i) {
    const uint32_t wi = s[2 * i], li = s[2 * i + 1];
    if (index == DC_MINEXTENT ? wi < w : wi > w) w = wi;
    if (index == DC_MINEXTENT ? li < l : li > l) l = li;
  }
  PutLong(out, 0, static_cast<LONG>(w / 10));
  PutLong(out, 1, static_cast<LONG>(l / 10));
  return n;
}

DWORD AnswerResolutions(StrDllHandle h, void* out) {
  const DWORD n = OptQuery(h, kOptResolution, OPTQ_COUNT, nullptr, 0, 0);
  if (!out) return n;
  for (DWORD i = 0; i < n; ++i) {
    const LONG v = static_cast<LONG>(OptQuery(h, kOptResolution, OPTQ_VALUE, nullptr, static_cast<uint16_t>(i), 0));
    PutLong(out, 2 * i, v);
    PutLong(out, 2 * i + 1, v);
  }
  return n;
}

// One visible paper: its place in the raw list and its user-paper number (0
// for a paper of the device).
struct VisiblePaper {
  uint16_t rawIndex;
  uint16_t code;
  int userPaper;
};

// The visible papers in raw order; -1 when the raw list cannot be had or has
// more than 256 papers.
int CollectVisiblePapers(HANDLE printer, LPWSTR name, DEVMODEW* dm, VisiblePaper (&out)[kMaxRawPapers]) {
  const DWORD count = QX_DrvDeviceCapabilities(printer, name, DC_PAPERS, nullptr, dm);
  if (count > kMaxRawPapers) return -1;
  uint16_t codes[kMaxRawPapers] = {};
  const DWORD again = QX_DrvDeviceCapabilities(printer, name, DC_PAPERS, codes, dm);
  if (again > kMaxRawPapers) return -1;
  int n = 0;
  for (DWORD i = 0; i < again; ++i) {
    if (!IsVisiblePaperCode(codes[i])) continue;
    out[n++] = {static_cast<uint16_t>(i), codes[i], GetUdPaperIndex(static_cast<int16_t>(codes[i]))};
  }
  return n;
}

DWORD CountVisiblePapers(HANDLE printer, LPWSTR name, DEVMODEW* dm) {
  VisiblePaper papers[kMaxRawPapers];
  const int n = CollectVisiblePapers(printer, name, dm, papers);
  return n < 0 ? 0 : static_cast<DWORD>(n);
}

DWORD FillVisiblePaperCodes(HANDLE printer, LPWSTR name, DEVMODEW* dm, void* out) {
  VisiblePaper papers[kMaxRawPapers];
  const int n = CollectVisiblePapers(printer, name, dm, papers);
  if (n < 0) return 0;
  for (int i = 0; i < n; ++i) std::memcpy(static_cast<uint8_t*>(out) + 2 * i, &papers[i].code, 2);
  return static_cast<DWORD>(n);
}

// Thousandths of an inch to 0.1 mm, rounded.
LONG InchMilsToTenthMm(uint32_t v) { return static_cast<LONG>((static_cast<uint64_t>(v) * 254 + 500) / 1000); }

}  // namespace

bool IsVisiblePaperCode(uint16_t code) {
  if ((code & 0x2000) || (code & 0x800) || code == 512) return false;
  return !((code & 0x400) && !(code & 0x1000));
}

DWORD DispatchDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput,
                                 DEVMODEW* pDevmode) {
  WCHAR name[CCHDEVICENAME] = {};
  if (!pDeviceName) {
    GetPrinterNameByHandle(hPrinter, name, CCHDEVICENAME);
    pDeviceName = name;
  }
  if (index == DC_PAPERS || index == DC_PAPERSIZE || index == DC_PAPERNAMES)
    return GetPaperCapabilities(hPrinter, pDeviceName, index, pOutput, pDevmode);
  if (index >= DC_PERSONALITY && index <= DC_NUP)
    return GetExtendedCapabilities(hPrinter, pDeviceName, index, pOutput, pDevmode);
  return QX_DrvDeviceCapabilities(hPrinter, pDeviceName, index, pOutput, pDevmode);
}

DWORD QX_DrvDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput,
                               DEVMODEW* pDevmode) {
  WriteEntryLine(u"QX_DrvDeviceCapabilities");
  switch (index) {
    case DC_SIZE: return kDmPublicSize;
    case DC_EXTRA: return GetDriverExtraSize();
    case DC_VERSION: return kCapsSpecVersion;
    case DC_DRIVER: return kDmDriverVersion;
    case DC_FILEDEPENDENCIES: return 0;
    case DC_ORIENTATION: return kOrientationAngle;
    case DC_EMF_COMPLIANT: return 1;
    default: break;
  }
  if (!NeedsDevmode(index)) return kUnsupported;

  // The printer's stored default with the caller's DEVMODE merged in.
  Block dmBlock(kDmTotalSize);
  StrDllHandle h = StrDllOpen();
  if (!dmBlock || !h) {
    StrDllClose(h);
    return kUnsupported;
  }
  DriverDevmode* dm = dmBlock.as<DriverDevmode>();
  PrinterDefaultDevmode(hPrinter, dm, pDeviceName, h);
  MergeCallerDevmode(h, pDevmode, dm);

  DWORD answer = kUnsupported;
  switch (index) {
    case DC_FIELDS: answer = dm->pub.dmFields; break;
    case DC_DUPLEX: answer = static_cast<DWORD>(dm->pub.dmDuplex); break;
    case DC_TRUETYPE: answer = static_cast<DWORD>(dm->pub.dmTTOption); break;
    case DC_COPIES: answer = static_cast<DWORD>(static_cast<int16_t>(dm->base.maxCopies)); break;
    case DC_PAPERS: answer = AnswerValues(h, kOptPaper, pOutput); break;
    case DC_BINS: answer = AnswerValues(h, kOptMediaSource, pOutput); break;
    case DC_PAPERSIZE:
    case DC_MINEXTENT:
    case DC_MAXEXTENT: answer = AnswerPaperSizes(h, index, pOutput); break;
    case DC_BINNAMES: answer = AnswerNames(h, kOptMediaSource, kBinNameUnits, pOutput); break;
    case DC_PAPERNAMES: answer = AnswerNames(h, kOptPaper, kPaperNameUnits, pOutput); break;
    case DC_ENUMRESOLUTIONS: answer = AnswerResolutions(h, pOutput); break;
    default: break;
  }
  StrDllClose(h);
  return answer;
}

DWORD GetPaperCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput, DEVMODEW* pDevmode) {
  if (!pOutput) return CountVisiblePapers(hPrinter, pDeviceName, pDevmode);
  if (index == DC_PAPERS) return FillVisiblePaperCodes(hPrinter, pDeviceName, pDevmode, pOutput);

  VisiblePaper papers[kMaxRawPapers];
  const int n = CollectVisiblePapers(hPrinter, pDeviceName, pDevmode, papers);
  if (n < 0) return 0;
  const DWORD raw = QX_DrvDeviceCapabilities(hPrinter, pDeviceName, DC_PAPERS, nullptr, pDevmode);
  if (raw > kMaxRawPapers) return 0;
  const bool sizes = index == DC_PAPERSIZE;
  const size_t entryBytes = sizes ? 2 * sizeof(LONG) : kPaperNameUnits * sizeof(WCHAR);
  Block rawList(raw * entryBytes);
  if (!rawList) return 0;
  QX_DrvDeviceCapabilities(hPrinter, pDeviceName, index, rawList.as<void>(), pDevmode);

  auto* dst = static_cast<uint8_t*>(pOutput);
  for (int i = 0; i < n; ++i, dst += entryBytes) {
    const VisiblePaper& p = papers[i];
    if (p.rawIndex >= raw) continue;  // the list changed between the calls
    if (!p.userPaper) {
      std::memcpy(dst, rawList.as<uint8_t>() + p.rawIndex * entryBytes, entryBytes);
      continue;
    }
    uint32_t width = 0, length = 0;
    WCHAR name[kPaperNameUnits + 1] = {};
    UdPaperReadEntry(hPrinter, p.userPaper, &width, &length, sizes ? nullptr : name,
                     sizes ? 0 : kPaperNameUnits * sizeof(WCHAR));
    if (sizes) {
      PutLong(dst, 0, InchMilsToTenthMm(width));
      PutLong(dst, 1, InchMilsToTenthMm(length));
    } else {
      std::memcpy(dst, name, entryBytes);
    }
  }
  return static_cast<DWORD>(n);
}

// Whether the printer staples: an installed option, so the printer's stored
// settings answer it, whatever DEVMODE the caller holds.
DWORD AnswerStaple(HANDLE printer, LPWSTR name) {
  Block dmBlock(kDmTotalSize);
  StrDllHandle h = StrDllOpen();
  DWORD answer = 0;
  if (dmBlock && h) {
    DriverDevmode* dm = dmBlock.as<DriverDevmode>();
    PrinterDefaultDevmode(printer, dm, name, h);
    answer = StaplingSupported(dm->ext.lpOutputUnit) ? 1 : 0;
  }
  StrDllClose(h);
  return answer;
}

DWORD GetExtendedCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput, DEVMODEW*) {
  switch (index) {
    case DC_PERSONALITY:
      if (pOutput) {
        WCHAR text[kPersonalityUnits] = {};
        lstrcpynW(text, GetPdlName(), static_cast<int>(kPersonalityUnits));
        std::memcpy(pOutput, text, sizeof text);
      }
      return 1;
    case DC_PRINTRATE:
    case DC_PRINTRATEPPM: return kPrintRate;
    case DC_PRINTRATEUNIT: return PRINTRATEUNIT_PPM;
    case DC_PRINTERMEM:
    case DC_MEDIAREADY: return kUnsupported;
    case DC_STAPLE: return AnswerStaple(hPrinter, pDeviceName);
    case DC_COLORDEVICE: return 0;
    case DC_NUP:
      if (pOutput) std::memcpy(pOutput, kNupValues, sizeof kNupValues);
      return sizeof kNupValues / sizeof kNupValues[0];
    default: return kUnsupported;
  }
}
