// Identity, default, tests and merge of the driver DEVMODE.
#include "settings/devmode_default.h"

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "settings/devmode_default_table.h"
#include "settings/driverpath.h"
#include "settings/geometry.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/oswrap.h"
#include "settings/workmem.h"

#if !ZT735_KERNEL_MODE
#include "win/kernel32.h"
#include "win/winspool.h"
#endif

namespace {

// Byte offset from the start of the DEVMODE, used with raw 16-bit reads and writes. The signature
// takes four units, bytes 440 to 447, so moving a field ahead of it breaks recognition of stored
// DEVMODEs.
constexpr size_t kSignatureOffset = 440;
constexpr size_t kModelIdOffset = 2593;
constexpr size_t kModelIdSize = 18;
constexpr size_t kNameUnits = CCHDEVICENAME;  // dmDeviceName: 31 characters and a terminator


const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

// Writes the low width bytes of v, lowest byte first, so the target needs no alignment: 0x0102
// with width 2 is stored as 02 01. Higher bytes are dropped. The width must not exceed 4, because
// a shift by 32 or more is undefined for a 32-bit value.
void PutField(DriverDevmode* dm, size_t off, size_t width, uint32_t v) {
  uint8_t* p = reinterpret_cast<uint8_t*>(dm) + off;
  for (size_t i = 0; i < width; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// Copies a device name into dmDeviceName: at most 32 units, stopping after
// the terminator; unit 31 is then cleared so at most 31 characters remain.
void PutDeviceName(DriverDevmode* dm, const char16_t* name) {
  uint8_t* field = reinterpret_cast<uint8_t*>(dm);  // dmDeviceName is at byte 0
  for (size_t i = 0; i < kNameUnits; ++i) {
    ImgPutU16(field, 2 * i, name[i]);
    if (name[i] == 0) break;
  }
  ImgPutU16(field, 2 * (kNameUnits - 1), 0);
}

}  // namespace

// Fills only the fixed header fields plus the signature and model id; paper, orientation and the
// private options keep what they held. With a null name the existing dmDeviceName stays.
void DevmodeInitHeader(DriverDevmode* dm, const char16_t* deviceName) {
  if (!dm) return;
  if (deviceName) PutDeviceName(dm, deviceName);
  DEVMODEW& p = dm->pub;
  p.dmSpecVersion = kDmSpecVersion;
  p.dmDriverVersion = kDmDriverVersion;
  p.dmSize = kDmPublicSize;
  p.dmDriverExtra = kDmDriverExtra;
  p.dmFields = kDmDefaultFields;
  p.dmScale = 100;
  p.dmTTOption = DMTT_DOWNLOAD;
  p.dmCollate = 0;
  std::memset(reinterpret_cast<uint8_t*>(dm) + DM_OFFSET(pub.dmFormName), 0, sizeof p.dmFormName);
  p.dmBitsPerPel = 0;
  p.dmPelsWidth = 0;
  p.dmPelsHeight = 0;
  p.dmDisplayFlags = 0;
  p.dmDisplayFrequency = 0;
  p.dmICMMethod = 0;
  p.dmICMIntent = 0;
  p.dmMediaType = 0;
  p.dmDitherType = 0;
  DevmodeSetSignature(dm);
  DevmodeSetModelId(dm);
}

// Works in layers: clear everything, write markers and header, store the table's option defaults,
// then derive the fields that depend on them. A derived field must stay after the table loop,
// since it reads values the loop has just stored. Returns 0 only for a null out.
int DevmodeBuildDefault(StrDllHandle h, DriverDevmode* out, const char16_t* deviceName,
                        HANDLE printer) {
  if (!out) return 0;
  char16_t name[kNameUnits] = {};
#if !ZT735_KERNEL_MODE
  // The printer is asked only when the caller gave no name. If that fails too, the local buffer is
  // passed on, so the header routine still gets a non-null pointer.
  if (!deviceName && GetPrinterNameByHandle(printer, name, kNameUnits)) deviceName = name;
#else
  (void)printer;  // the graphics module does not ask the print system for the name
#endif
  if (!deviceName) deviceName = name;

  std::memset(out, 0, sizeof *out);
  std::memcpy(out->ext.marker4321, kDmMarkerExt, 4);
  std::memcpy(out->ext.marker1234, kDmMarkerEnd, 4);
  DevmodeInitHeader(out, deviceName);

  // Runs after the header setup, so a table row that covers a header field wins over the fixed
  // value.
  for (const DevmodeDefaultRow& row : kDevmodeDefaultRows)
    PutField(out, row.offset, row.width, OptGetDefault(h, row.option));

  DEVMODEW& p = out->pub;
  DevmodeBasePart& b = out->base;
  DevmodeExtPart& x = out->ext;
  uint32_t size[2] = {};
  OptQuery(h, kOptPaper, OPTQ_DEFAULT_PAPER_SIZE, size, 0, 0);
  // DEVMODE paper sizes are in tenths of a millimetre and the option engine's are ten times finer,
  // so a 210 mm width arrives as 21000 and is stored as 2100.
  p.dmPaperWidth = static_cast<SHORT>(size[0] / 10);
  p.dmPaperLength = static_cast<SHORT>(size[1] / 10);
  x.paperSizeSeen = static_cast<uint16_t>(p.dmPaperSize);
  p.dmDefaultSource = static_cast<SHORT>(static_cast<uint16_t>(x.defaultSourceCopy));
  p.dmYResolution = p.dmPrintQuality;
  b.derivedGraphicsMode = 2;
  b.splOutputMode = 1;
  b.maxCopies = static_cast<uint16_t>(OptQuery(h, kOptCopies, OPTQ_MAX, nullptr, 0, 0));
  // A cover switched on by default takes the cover choice; 1 means no cover.
  x.lpFrontCover = OptGetDefault(h, kOptFrontCoverUse) == 1 ? static_cast<uint8_t>(OptGetDefault(h, kOptFrontCover)) : 1;
  x.lpBackCover = OptGetDefault(h, kOptBackCoverUse) == 1 ? static_cast<uint8_t>(OptGetDefault(h, kOptBackCover)) : 1;

  // "Same as the document" output paper: the paper itself, no zoom.
  if (OptGetDefault(h, kOptOutputPaper) == kFollowDocumentPaper) {
    b.lpOutputPaper = static_cast<uint16_t>(p.dmPaperSize);
    b.ZoomCheck = 0;
    b.Zoom = 100;
  } else {
    b.lpOutputPaper = static_cast<uint16_t>(OptGetDefault(h, kOptOutputPaper));
  }

  // Each duplex switch counts only together with the switch that governs it, so a duplex check
  // left on under a disabled group has no effect. Without a complete pair the public field is
  // forced to simplex, whatever lpDuplex holds.
  const bool duplexOn = (x.Layout_Check2 && x.Duplex_Check) || (x.POD_Check && x.POD_Duplex_Check);
  p.dmDuplex = duplexOn ? x.lpDuplex : DMDUP_SIMPLEX;
  return 1;
}

// Only the bits in the mask take part, so versions differing outside it count as the same driver.
bool IsSameDriverVersion(uint32_t a, uint32_t b) {
  return (a & kDmDriverVersionMask) == (b & kDmDriverVersionMask);
}

bool DevmodeHasSignature(const DriverDevmode* dm) {
  if (!dm) return false;
  for (size_t i = 0; i < 4; ++i)
    if (ImgGetU16(dm, kSignatureOffset + 2 * i) != kDmSignature[i]) return false;
  return true;
}

void DevmodeSetSignature(DriverDevmode* dm) {
  if (!dm) return;
  for (size_t i = 0; i < 4; ++i) ImgPutU16(dm, kSignatureOffset + 2 * i, kDmSignature[i]);
}

// Compares four bytes although the setter copies three: the fourth is the zero left by its memset,
// so a longer id that merely begins with the same three characters does not match.
bool DevmodeHasModelId(const DriverDevmode* dm) {
  return dm && std::memcmp(Bytes(dm) + kModelIdOffset, kDmModelId, 4) == 0;
}

void DevmodeSetModelId(DriverDevmode* dm) {
  if (!dm) return;
  uint8_t* id = reinterpret_cast<uint8_t*>(dm) + kModelIdOffset;
  // Clearing the whole field first ends the three-character id with a zero and removes the tail of
  // any longer id stored before.
  std::memset(id, 0, kModelIdSize);
  std::memcpy(id, kDmModelId, 3);
}

bool DevmodeSameModel(const DriverDevmode* a, const DriverDevmode* b) {
  if (!a || !b) return false;
  // Zero-terminated texts, never read beyond their 18-byte field.
  return std::strncmp(reinterpret_cast<const char*>(Bytes(a) + kModelIdOffset),
                      reinterpret_cast<const char*>(Bytes(b) + kModelIdOffset), kModelIdSize) == 0;
}

namespace {

// The header says the DEVMODE has exactly this driver's public and private
// sizes, so every private offset lies inside it.
bool HasDriverSizes(const DEVMODEW* dm) {
  return dm->dmSpecVersion == kDmSpecVersion && dm->dmSize == kDmPublicSize &&
         dm->dmDriverExtra == kDmDriverExtra;
}

const DriverDevmode* AsDriver(const DEVMODEW* dm) { return reinterpret_cast<const DriverDevmode*>(dm); }

}  // namespace

// The order of the tests matters: the signature and model id lie at private offsets, so they are
// read only after the header has shown the full driver sizes. The caller must still supply a
// readable public header.
bool DevmodeValidate(const DEVMODEW* dm) {
  return dm && HasDriverSizes(dm) && IsSameDriverVersion(dm->dmDriverVersion, kDmDriverVersion) &&
         DevmodeHasSignature(AsDriver(dm)) && DevmodeHasModelId(AsDriver(dm));
}

bool DevmodeSameDriver(const DEVMODEW* a, const DEVMODEW* b) {
  if (!a || !b) return false;
  // Both headers must agree first, so the size check on a alone then holds for b as well, and the
  // private reads below stay inside both. Unlike DevmodeValidate, the versions are compared with
  // each other, not with this driver's own.
  if (a->dmSpecVersion != b->dmSpecVersion || a->dmSize != b->dmSize ||
      a->dmDriverExtra != b->dmDriverExtra)
    return false;
  // A DEVMODE too small for our private part is foreign whatever it claims.
  if (!HasDriverSizes(a)) return false;
  return IsSameDriverVersion(a->dmDriverVersion, b->dmDriverVersion) && DevmodeHasSignature(AsDriver(a)) &&
         DevmodeSameModel(AsDriver(a), AsDriver(b));
}

int DevmodeCopyInstalledOptions(const DriverDevmode* src, DriverDevmode* dst) {
  if (!src || !dst) return 0;
  // Both offsets are inclusive, hence the + 1: 2324 to 2340 copies 17 bytes, and equal offsets
  // copy one. The end must name the last byte wanted, so reordering fields between the two ends
  // changes what is copied.
  auto copy = [&](size_t from, size_t to) {
    std::memcpy(reinterpret_cast<uint8_t*>(dst) + from, Bytes(src) + from, to - from + 1);
  };
  copy(DM_OFFSET(ext.lpSourceUnit), DM_OFFSET(ext.lpPunchZFold));  // 2324..2340
  copy(DM_OFFSET(ext.lpCoverSheetTray), DM_OFFSET(ext.lpCoverSheetTray));  // 1594
  copy(DM_OFFSET(ext.networkAddress), DM_OFFSET(ext.networkAddress) + 31);  // 2341..2372
  copy(DM_OFFSET(base.lpPDLType), DM_OFFSET(base.lpPDLType));  // 1410
  return 1;
}

// Returns true only when the form path was refused and the overlay settings were reset. A null
// DEVMODE, an empty path, the QX_DEFAULT name and an accepted path all return false.
bool DevmodeConfineForm(DriverDevmode* dm) {
  if (!dm) return false;
  DevmodeBasePart& b = dm->base;
  const std::u16string path = b.formFilePath.Str();
  if (path.empty() || path == u"QX_DEFAULT") return false;
  WCHAR normal[MAX_PATH] = {};
  if (ConfineDriverPath(path.c_str(), path.size(), DRIVERPATH_FORM, normal) == DRIVERPATH_OK) {
    // An accepted path is replaced by its normalised spelling, and the field is written only when
    // the two differ.
    if (path != normal) b.formFilePath.Set(normal);
    return false;
  }
  // The path, size, index and overlay choice are reset together so that none of them still refers
  // to the refused form.
  b.lpOverlay = 1;
  b.bOverlayIndex = 0;
  b.formFilePath.Set(u"");
  b.formFileSize = 0;
  return true;
}

// Takes over a public field only if its dmFields bit is set, it lies within the source's dmSize
// and, for coded values, the option engine finds the value. Anything else leaves the destination's
// value in place. The destination's dmFields is not changed.
void MergePublicDevmodeFields(StrDllHandle h, const DEVMODEW* src, DriverDevmode* dst) {
  if (!src || !dst) return;
  // The source may be an older, shorter DEVMODE: a field beyond its dmSize is
  // not there.
  const size_t srcSize = src->dmSize;
  // Tests the end of the field, not just its start, so a field cut off by dmSize counts as absent.
  auto has = [srcSize](size_t off, size_t size = sizeof(SHORT)) { return off + size <= srcSize; };
  if (!has(DM_OFFSET(pub.dmFields), sizeof(DWORD))) return;

  WorkWords work(6400 / sizeof(uint32_t));
  if (!work) return;  // without its work block nothing is merged
  const DWORD f = src->dmFields;
  DEVMODEW& d = dst->pub;

  bool settled = false;
  int found = -1;
  if ((f & DM_PAPERSIZE) && has(DM_OFFSET(pub.dmPaperSize))) {
    // Set even when the lookup fails: a source that names a paper code is never matched by size,
    // so an unknown code leaves the destination's dmPaperSize alone.
    settled = true;
    SHORT code = src->dmPaperSize;
    found = FindOptionValueIndex(h, work.data(), work.size(), kOptPaper, &code, nullptr, 1);
    if (found >= 0) d.dmPaperSize = code;
  }

  const bool sizeGiven = (f & (DM_PAPERLENGTH | DM_PAPERWIDTH)) && has(DM_OFFSET(pub.dmPaperWidth));
  // An explicit size wins over the size belonging to the paper code. The table size is used only
  // when the code was found and no size was given.
  if (sizeGiven) {
    d.dmPaperLength = src->dmPaperLength;
    d.dmPaperWidth = src->dmPaperWidth;
  } else if (found >= 0) {
    uint32_t size[2] = {};
    OptQuery(h, kOptPaper, OPTQ_PAPER_SIZE, size, static_cast<uint16_t>(found), 0);
    d.dmPaperWidth = static_cast<SHORT>(size[0] / 10);
    d.dmPaperLength = static_cast<SHORT>(size[1] / 10);
  }

  // A size without a paper code names the first paper of that size, either way round.
  if (sizeGiven && !settled) {
    const uint32_t count = OptQuery(h, kOptPaper, OPTQ_COUNT, nullptr, 0, 0);
    // Each paper needs two words, width and length. The block has 1600 words, so up to 800 papers
    // fit; with more, the search is skipped and the paper code stays.
    if (count * 2 <= work.size()) {
      OptQuery(h, kOptPaper, OPTQ_PAPER_SIZES, work.data(), 0, 0);
      const LONG sw = src->dmPaperWidth, sl = src->dmPaperLength;
      for (uint32_t i = 0; i < count; ++i) {
        const LONG w = static_cast<LONG>(work[2 * i] / 10), l = static_cast<LONG>(work[2 * i + 1] / 10);
        // Table sizes are cut to tenths of a millimetre before comparing, so a source of 2970 by
        // 2100 matches a paper listed as 21000 by 29700.
        if ((w == sl && l == sw) || (w == sw && l == sl)) {
          d.dmPaperSize = static_cast<SHORT>(OptQuery(h, kOptPaper, OPTQ_VALUE, nullptr, static_cast<uint16_t>(i), 0));
          break;
        }
      }
    }
  }

  if ((f & DM_PRINTQUALITY) && has(DM_OFFSET(pub.dmPrintQuality))) {
    SHORT q = src->dmPrintQuality;
    if (FindOptionValueIndex(h, work.data(), work.size(), kOptResolution, &q, nullptr, 1) >= 0) {
      d.dmPrintQuality = q;
      // Keeps both resolutions equal, as the default builder does.
      d.dmYResolution = q;
    }
  }
  if ((f & DM_ORIENTATION) && has(DM_OFFSET(pub.dmOrientation))) {
    SHORT o = src->dmOrientation;
    if (FindOptionValueIndex(h, work.data(), work.size(), kOptOrientation, &o, nullptr, 1) >= 0)
      d.dmOrientation = o;
  }
  if ((f & DM_COPIES) && has(DM_OFFSET(pub.dmCopies))) {
    SHORT c = d.dmCopies;
    if (CheckOptionRange(h, kOptCopies, src->dmCopies, &c)) d.dmCopies = c;
  }
  if ((f & DM_DUPLEX) && has(DM_OFFSET(pub.dmDuplex))) {
    const SHORT dup = src->dmDuplex;
    if (dup >= 1 && dup <= 3) d.dmDuplex = dup;
  }
  if ((f & DM_DEFAULTSOURCE) && has(DM_OFFSET(pub.dmDefaultSource))) {
    SHORT s = src->dmDefaultSource;
    if (FindOptionValueIndex(h, work.data(), work.size(), kOptMediaSource, &s, nullptr, 1) >= 0)
      d.dmDefaultSource = s;
  }
}

// Public fields are merged one by one with checks, while the private part is copied as a block. A
// source with a shorter private part overwrites only that many bytes, and the rest of dst keeps
// its values.
int MergeDevmode(StrDllHandle h, const DriverDevmode* src, DriverDevmode* dst) {
  if (!h || !src || !dst) return 0;
  MergePublicDevmodeFields(h, &src->pub, dst);
  // Never more than our own private part, whatever the source claims.
  size_t n = src->pub.dmDriverExtra;
  if (n > kDmDriverExtra) n = kDmDriverExtra;
  std::memcpy(reinterpret_cast<uint8_t*>(dst) + kDmPrivateOffset, Bytes(src) + kDmPrivateOffset, n);
  // Must follow the block copy, which can bring in a page order that does not fit the copied
  // layout.
  dst->base.lpOrder = NupOrderOfLayout(dst->base.lpLayout, dst->base.lpOrder);
  return 1;
}

// Layouts 4 to 7 and 10 to 13 accept orders 3 to 6, and all others accept 1 or 2. An order from
// the wrong group falls back to the first of its group: layout 4 with order 2 gives 3, layout 1
// with order 5 gives 1.
uint8_t NupOrderOfLayout(uint8_t layout, uint8_t order) {
  const bool manyCells = layout == 4 || (layout >= 5 && layout <= 7) || (layout >= 10 && layout <= 13);
  if (manyCells) return order >= 3 && order <= 6 ? order : 3;
  return order == 1 || order == 2 ? order : 1;
}

uint8_t* GetRecordDevmodePrivate(void* record) {
  if (!record) return nullptr;
  return static_cast<uint8_t*>(record) + kJobRecordDevmodeOffset + kDmPrivateOffset;
}

uint8_t* GetRecordDevmodeExt(void* record) {
  if (!record) return nullptr;
  const size_t off = ImgGetU16(record, kJobRecordExtWordOffset);
  // The offset comes from the record itself, so the whole extension part must fit within the
  // record before a pointer is handed out. A 16-bit offset widened to size_t cannot wrap in this
  // sum.
  if (off + kDmExtSize > kJobRecordSize) return nullptr;
  return static_cast<uint8_t*>(record) + off;
}

// Mode 1 writes the name from the start of the buffer; any other mode appends it to the text
// already there. An unknown index leaves the buffer untouched, and the buffer pointer is returned
// in every case.
WCHAR* GetDriverFileName(WCHAR* buffer, size_t capacity, int index, int mode) {
  const char16_t* name = nullptr;
  switch (index) {
    case 5: name = u"ZT735UM1.DLL"; break;
    case 9: name = u"ZT735HL0.hlp"; break;
    default: break;
  }
  if (!buffer || !name || capacity == 0) return buffer;
  size_t pos = 0;
  if (mode != 1)
    while (pos < capacity && buffer[pos]) ++pos;
  if (pos >= capacity) return buffer;  // no terminator in the buffer: leave it alone
  // One unit is kept back for the terminator, so a long name is cut short: with mode 1 and a
  // capacity of 5, four characters and the zero are written.
  for (size_t i = 0; name[i] && pos + 1 < capacity; ++i) buffer[pos++] = name[i];
  buffer[pos] = 0;
  return buffer;
}
