// Blank-page removal and page staging.
#include "pdl/zqcmn/staging.h"

#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/workmem.h"

namespace {

constexpr ULONG kRopSourceCopy = 0xCC;

// `RealizedBrush` fields read here.
constexpr size_t kRbPaletteCount = 16;
constexpr size_t kRbPaletteOffset = 20;
constexpr size_t kRbKind = 24;
constexpr uint32_t kRbKindSolid = 6;

const DrawCache& Cache(PDEV* pdev) { return GetJobState(pdev)->drawCache; }

uint8_t* Buffer(PDEV* pdev) { return static_cast<uint8_t*>(Native(pdev).job.stageBuffer); }
uint32_t Fill(PDEV* pdev) { return GetJobState(pdev)->stageBuffer[1]; }
void SetFill(PDEV* pdev, uint32_t n) { GetJobState(pdev)->stageBuffer[1] = n; }

// The staging file's name; false when none is set.
bool StagePath(PDEV* pdev, char16_t (&path)[261]) {
  return ImgGetText(&GetJobState(pdev)->stagePath, 0, 260, path, std::size(path)) != 0;
}

void SendToOutput(PDEV* pdev, const uint8_t* p, ULONG n) {
  while (n > 0) {
    const ULONG chunk = std::min(n, kStageChunkSize);
    WriteToSpooler(pdev, p, chunk);
    p += chunk;
    n -= chunk;
  }
}

// Puts staged bytes where they belong now. Between pages they go to the
// output; during a page into the staging file. A page whose bytes the file
// cannot take is sent on as it stands: what the file already holds first,
// then these bytes, and the page is no longer blank so that its end keeps it.
// At the page end a page still blank needs no file: its bytes are dropped.
void Deliver(PDEV* pdev, const uint8_t* p, ULONG n, bool pageEnd) {
  if (n == 0) return;
  JobState* js = GetJobState(pdev);
  if (!js->stagingActive) {
    SendToOutput(pdev, p, n);
    return;
  }
  char16_t path[261];
  if (StagePath(pdev, path) && WriteJobFile(path, p, n, js->stagedBytes)) {
    js->stagedBytes = static_cast<uint32_t>(js->stagedBytes) + n;
    return;
  }
  if (pageEnd && js->pageBlank) return;
  PageStageReplay(pdev);
  SendToOutput(pdev, p, n);
  js->pageBlank = 0;
}

bool IsWhiteColour(const ULONG* colour) { return !colour || (*colour != 0xFFFFFFFF && (*colour & 0xFFFFFF) == 0xFFFFFF); }
bool IsWhiteGrey(uint32_t grey) { return grey != 0xFFFFFFFF && (grey & 0xFFFFFF) == 0xFFFFFF; }

// A brush without a solid colour is judged by its realization: hatches by
// both palette colours, a solid realization by its second; dither and pattern
// brushes always ink. One that cannot be had counts as white.
bool IsWhiteBrush(BRUSHOBJ* pbo) {
  if (!pbo) return true;
  if (pbo->iSolidColor != 0xFFFFFFFF) return (pbo->iSolidColor & 0xFFFFFF) == 0xFFFFFF;
  const void* rb = BRUSHOBJ_pvGetRbrush(pbo);
  if (!rb) return true;
  const uint32_t kind = ImgGetU32(rb, kRbKind);
  if (kind > kRbKindSolid) return false;
  if (ImgGetU32(rb, kRbPaletteCount) < 2) return false;  // no palette to judge by: keep the page
  const uint32_t at = ImgGetU32(rb, kRbPaletteOffset);
  const ULONG bit0 = ImgGetU32(rb, at), bit1 = ImgGetU32(rb, at + 4);
  if (kind == kRbKindSolid) return IsWhiteColour(&bit1);
  return IsWhiteColour(&bit0) && IsWhiteColour(&bit1);
}

// Common rules before a drawing call: 1 or 0 when they decide, else -1.
int InkCheckApplies(PDEV* pdev) {
  if (!BaseValidatePdev(pdev) || (pdev->flags & PDEV_OUTPUT_FAILED)) return 1;
  const JobState* js = GetJobState(pdev);
  if (js->pageBlank == 0) return 0;
  if (js->watermarkDrawing) return 1;
  return -1;
}

// Common rules before a writer writes: 0 (marks) or 1 when they decide, else -1.
int BeforeWrite(PDEV* pdev, bool dataMissing) {
  if (!BaseValidatePdev(pdev) || dataMissing) return 0;
  const JobState* js = GetJobState(pdev);
  if (js->pageUntouched == 0) return 0;
  if (js->watermarkDrawing) return 1;
  return -1;
}

bool AllBytes(const uint8_t* p, LONG stride, ULONG rowBytes, ULONG rows, uint8_t value) {
  for (ULONG r = 0; r < rows; ++r) {
    const uint8_t* row = p + static_cast<ptrdiff_t>(r) * stride;
    for (ULONG i = 0; i < rowBytes; ++i)
      if (row[i] != value) return false;
  }
  return true;
}

// The cached image colours and background mode make set bits (and, when
// opaque, clear bits) white.
bool ImageColoursWhite(PDEV* pdev) {
  const int32_t mode = Cache(pdev).brushMode;
  const bool set = IsWhiteGrey(Cache(pdev).imageGrey1);
  return (mode == 1 && set) || (mode == 2 && set && IsWhiteGrey(Cache(pdev).imageGrey0));
}

}  // namespace

// ---- Staging -------------------------------------------------------------------

void PageStageInit(PDEV* pdev) {
  SetFill(pdev, 0);
  if (!GetJobState(pdev)->blankRemoval || Buffer(pdev)) return;
  Native(pdev).job.stageBuffer = EngAllocMem(FL_ZERO_MEMORY, kStageBufferSize, kDriverPoolTag);
}

void PageStageFree(PDEV* pdev) {
  if (Buffer(pdev)) EngFreeMem(Buffer(pdev));
  Native(pdev).job.stageBuffer = nullptr;
  SetFill(pdev, 0);
}

void PageStageWrite(PDEV* pdev, const void* bytes, ULONG length) {
  if (!bytes) return;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint8_t* buf = Buffer(pdev);
  // Between pages nothing is held back: the bytes keep their place among the
  // command records (the job header before the first page's records, a
  // page's trailing sheets before the next page's). Without a buffer they go
  // where a flush would put them.
  if (!buf || !GetJobState(pdev)->stagingActive) {
    PageStageFlush(pdev);
    Deliver(pdev, p, length, false);
    return;
  }
  while (length > 0) {
    uint32_t fill = std::min<uint32_t>(Fill(pdev), kStageBufferSize);
    if (fill == kStageBufferSize) {
      Deliver(pdev, buf, fill, false);
      fill = 0;
      SetFill(pdev, 0);
    }
    const ULONG n = std::min(length, kStageBufferSize - fill);
    std::memcpy(buf + fill, p, n);
    SetFill(pdev, fill + n);
    p += n;
    length -= n;
  }
}

void PageStageFlush(PDEV* pdev) {
  const uint32_t fill = std::min<uint32_t>(Fill(pdev), kStageBufferSize);
  SetFill(pdev, 0);
  if (Buffer(pdev)) Deliver(pdev, Buffer(pdev), fill, true);
}

void PageStageReplay(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  char16_t path[261];
  if (js->stagedBytes != 0 && StagePath(pdev, path)) SendFileToOutput(pdev, path);
  js->stagedBytes = 0;
}

void SetPageBlank(PDEV* pdev, BOOL blank) { GetJobState(pdev)->pageBlank = blank ? 1 : 0; }
BOOL IsPageBlank(PDEV* pdev) { return GetJobState(pdev)->pageBlank ? TRUE : FALSE; }

// ---- Ink checks before a drawing call ---------------------------------------------

ULONG IsWhiteRop(PDEV* pdev, BRUSHOBJ* pbo, const ULONG* colour, ULONG rop2) {
  const JobState* js = GetJobState(pdev);
  if (js->pageUntouched == 0) return 0;
  if (js->watermarkDrawing) return 1;
  if (rop2 == R2_WHITE) return 1;
  if (rop2 == R2_COPYPEN) return IsWhiteBrush(pbo) && IsWhiteColour(colour) ? 1 : 0;
  return 0;
}

ULONG InkCheckTextOut(PDEV* pdev, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, RECTL* extra, RECTL* opaque,
                      BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, MIX mix) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  if (!pso || !pstro || !pfo) return 1;
  const ULONG rop2 = mix & 0xFF;
  if (opaque && !IsWhiteRop(pdev, opaqueBrush, nullptr, rop2)) return 0;
  if (fore) {
    const ULONG colour = fore->iSolidColor;  // a pattern foreground counts as black
    if (!IsWhiteColour(&colour)) return 0;
  }
  if (!extra) return 1;
  return IsWhiteRop(pdev, fore, nullptr, rop2);
}

ULONG InkCheckBitBlt(PDEV* pdev, SURFOBJ* trg, SURFOBJ* /*src*/, SURFOBJ* mask, RECTL* trgRect, BRUSHOBJ* pbo,
                     ROP4 rop4) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  if (!trg || trg->iType != STYPE_DEVICE || !trgRect) return 1;
  const ULONG fore = rop4 & 0xFF, back = (rop4 >> 8) & 0xFF;
  if (mask || fore != back) return 0;
  const ULONG rop2 = Rop3ToRop2(fore);
  if (rop2 == 0) return 0;  // the source is drawn
  return IsWhiteRop(pdev, pbo, nullptr, rop2);
}

ULONG InkCheckStretchBlt(PDEV* pdev, SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  const bool drawn = src && src->iType == STYPE_BITMAP && dst && dst->iType == STYPE_DEVICE && dstRect;
  return drawn ? 0 : 1;
}

ULONG InkCheckCopyBits(PDEV* pdev, SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  const bool drawn = src && src->iType == STYPE_BITMAP && src->iBitmapFormat >= BMF_1BPP &&
                     src->iBitmapFormat <= BMF_32BPP && dst && dst->iType == STYPE_DEVICE && dstRect;
  return drawn ? 0 : 1;
}

ULONG InkCheckFillPath(PDEV* pdev, PATHOBJ*, BRUSHOBJ* pbo, MIX mix, FLONG options) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  if (options != FP_ALTERNATEMODE && options != FP_WINDINGMODE) return 1;
  return IsWhiteRop(pdev, pbo, nullptr, mix & 0xFF);
}

ULONG InkCheckStrokePath(PDEV* pdev, PATHOBJ*, BRUSHOBJ* pbo, MIX mix) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  if (!pbo) return IsWhiteRop(pdev, nullptr, nullptr, mix & 0xFF);
  const ULONG colour = pbo->iSolidColor;
  return IsWhiteRop(pdev, nullptr, &colour, mix & 0xFF);
}

ULONG InkCheckStrokeAndFillPath(PDEV* pdev, PATHOBJ*, BRUSHOBJ* stroke, BRUSHOBJ* fill, MIX mix, FLONG options) {
  if (int r = InkCheckApplies(pdev); r >= 0) return static_cast<ULONG>(r);
  if (options != FP_ALTERNATEMODE && options != FP_WINDINGMODE) return 1;
  const ULONG rop2 = mix & 0xFF;
  return IsWhiteRop(pdev, fill, nullptr, rop2) && IsWhiteRop(pdev, stroke, nullptr, rop2) ? 1 : 0;
}

// ---- Ink checks of the writers -------------------------------------------------------

ULONG InkCheckPath(PDEV* pdev, BRUSHOBJ* pbo, const ULONG* colour) {
  if (int r = BeforeWrite(pdev, false); r >= 0) return static_cast<ULONG>(r);
  const ULONG rop2 = Cache(pdev).mix & 0xFF;
  if (rop2 == R2_WHITE) return 1;
  return rop2 == R2_COPYPEN && IsWhiteBrush(pbo) && IsWhiteColour(colour) ? 1 : 0;
}

ULONG InkCheckGlyph(PDEV* pdev, ULONG code) {
  if (int r = BeforeWrite(pdev, false); r >= 0) return static_cast<ULONG>(r);
  if (code == 0x20 || code == 0x8140) return 1;  // space and full-width space
  return Cache(pdev).rop3 == kRopSourceCopy && ImageColoursWhite(pdev) ? 1 : 0;
}

ULONG InkCheckImage1(PDEV* pdev, const uint8_t* bits, LONG stride, ULONG rowBytes, ULONG rows) {
  if (int r = BeforeWrite(pdev, !bits); r >= 0) return static_cast<ULONG>(r);
  if (Cache(pdev).rop3 != kRopSourceCopy) return 0;
  if (ImageColoursWhite(pdev)) return 1;
  const int32_t mode = Cache(pdev).brushMode;
  const bool setWhite = IsWhiteGrey(Cache(pdev).imageGrey1);
  const bool clearWhite = IsWhiteGrey(Cache(pdev).imageGrey0);
  if (mode == 1 || (mode == 2 && clearWhite)) return AllBytes(bits, stride, rowBytes, rows, 0x00) ? 1 : 0;
  if (mode == 2 && setWhite) return AllBytes(bits, stride, rowBytes, rows, 0xFF) ? 1 : 0;
  return 0;
}

ULONG InkCheckImage8(PDEV* pdev, const uint8_t* bytes, ULONG count) {
  if (int r = BeforeWrite(pdev, !bytes); r >= 0) return static_cast<ULONG>(r);
  if (Cache(pdev).rop3 != kRopSourceCopy) return 0;
  return AllBytes(bytes, 0, count, 1, 0x00) ? 1 : 0;
}
