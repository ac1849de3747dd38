// The base driver's escapes: the standard GDI escapes, the 0x7FFFFFxx family
// the user-interface module uses while a page is drawn, and the hand-over of
// any other code the language layer supports.
#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "base/raster.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/workmem.h"

namespace {

constexpr ULONG kPoolTag = kDriverPoolTag;
constexpr ULONG kMaxCopies = 999;
constexpr uint32_t kFontTableHeld = 1;  // DEVMODE byte 1412 while the block holds a table

// ESC_SET_FONT_SUBST_TABLE: a pool copy of whole 132-byte rows, once per
// block. Each row's first dword links to the next row by its index (0 in the
// last row); the table itself lives beside the image.
ULONG TakeFontSubTable(PDEV* pdev, ULONG cjIn, const void* pvIn) {
  PdevNative& nat = Native(pdev);
  if (!pvIn || cjIn == 0 || nat.fontSubTable) return 0;
  if (cjIn % kEscFontSubRowBytes != 0 || cjIn / kEscFontSubRowBytes > kEscFontSubRowsMax) return 0;
  auto* table = static_cast<uint8_t*>(EngAllocMem(0, cjIn, kPoolTag));
  if (!table) return 0;
  std::memcpy(table, pvIn, cjIn);
  ULONG rows = cjIn / kEscFontSubRowBytes;
  for (ULONG i = 0; i < rows; ++i) ImgPutU32(table + i * kEscFontSubRowBytes, 0, i + 1 < rows ? i + 1 : 0);
  nat.fontSubTable = table;
  pdev->devmode.base.lpFontSubTable = kFontTableHeld;
  return 1;
}

// ESC_SET_DEVMODE: one whole DEVMODE of this driver over the block's own; the
// block keeps its own font-table link. Any program can send it, so its form
// path is judged as that of an application's DEVMODE.
ULONG TakeDevmode(PDEV* pdev, ULONG cjIn, const void* pvIn) {
  if (!pvIn) return 1;
  if (cjIn != kDmTotalSize || !DevmodeValidate(static_cast<const DEVMODEW*>(pvIn))) return 0;
  uint32_t link = pdev->devmode.base.lpFontSubTable;
  std::memcpy(&pdev->devmode, pvIn, kDmTotalSize);
  pdev->devmode.base.lpFontSubTable = link;
  DevmodeConfineForm(&pdev->devmode);
  return 1;
}

}  // namespace

PDEV* EscapePdev(SURFOBJ* pso) {
  PDEV* pdev = PdevFromSurface(pso);
  if (BaseValidatePdev(pdev)) return pdev;
  EngSetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

ULONG QueriedEscape(ULONG cjIn, PVOID pvIn) { return pvIn && cjIn >= 2 ? ImgGetU16(pvIn, 0) : 0; }

ULONG BaseEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  PDEV* pdev = EscapePdev(pso);
  if (!pdev) return 0;
  switch (iEsc) {
    case QUERYESCSUPPORT: {
      ULONG code = QueriedEscape(cjIn, pvIn);
      return code == SETCOPYCOUNT ? 999 : code == QUERYESCSUPPORT ? 1 : 0;
    }
    case SETCOPYCOUNT: {
      if (!pvIn || cjIn < 4) return static_cast<ULONG>(-1);
      int32_t wanted = ImgGetI32(pvIn, 0);
      uint32_t copies = static_cast<uint32_t>(std::clamp<int64_t>(wanted, 1, kMaxCopies));
      pdev->copyCount = copies;
      if (pvOut && cjOut >= 4) ImgPutU32(pvOut, 0, copies);
      return 1;
    }
    case ESC_SET_WATERMARK_GREY:
      return 1;
    case ESC_SET_FONT_SUBST_TABLE:
      return TakeFontSubTable(pdev, cjIn, pvIn);
    case ESC_FLUSH_BAND:
      RasterFlushBand(pdev);
      return 1;
    case ESC_SET_DEVMODE:
      return TakeDevmode(pdev, cjIn, pvIn);
    case ESC_END_WATERMARK:
      Native(pdev).pdl->endWatermark(pdev);
      return 1;
    case ESC_BEGIN_WATERMARK:
      if (!pvIn || cjIn < 4) return 0;
      Native(pdev).pdl->beginWatermark(pdev, *static_cast<const uint8_t*>(pvIn));
      return 1;
    case ESC_GET_PAGE_NUMBER:
      return pdev->pageCounter;
    case ESC_GET_ORIENTATION:
      return pdev->devmode.base.lpLayout == 1 ? static_cast<uint16_t>(pdev->devmode.base.mirror.dmOrientation)
                                              : static_cast<uint16_t>(pdev->docOrientation);
    case ESC_GET_DEVMODE:
      if (!pvOut) return 1;
      if (cjOut < kDmTotalSize) return 0;
      std::memcpy(pvOut, &pdev->devmode, kDmTotalSize);
      return 1;
    default:
      break;
  }
  ULONG query = iEsc;
  const PdlHooks& pdl = *Native(pdev).pdl;
  if (pdl.escape(pso, QUERYESCSUPPORT, sizeof query, &query, 0, nullptr) == 1)
    return pdl.escape(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
  return 0;
}
