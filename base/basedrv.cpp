// The base driver: device block, device description, surface, and the
// document and page life cycle with the command records around it.
#include "base/basedrv.h"

#include <algorithm>
#include <cstring>

#include "base/alloclist.h"
#include "base/raster.h"
#include "base/splout.h"

namespace {

void SetFlags(PDEV* pdev, uint32_t f) { pdev->flags = pdev->flags | f; }
void ClearFlags(PDEV* pdev, uint32_t f) { pdev->flags = pdev->flags & ~f; }
bool HasFlag(const PDEV* pdev, uint32_t f) { return (pdev->flags & f) != 0; }

// The language layer of a block.
const PdlHooks& Pdl(PDEV* pdev) { return *Native(pdev).pdl; }

DevmodeBasePart& Dm(PDEV* pdev) { return pdev->devmode.base; }
// The two modes are tested separately, so a value other than 1 or 2 is neither. Code that asks for
// !IsRasterMode takes the language-layer path for it, while SheetIsShared asks for IsPdlMode.
bool IsRasterMode(PDEV* pdev) { return Dm(pdev).lpGraphicsMode == 1; }
bool IsPdlMode(PDEV* pdev) { return Dm(pdev).lpGraphicsMode == 2; }
ULONG NupCode(PDEV* pdev) { return Dm(pdev).lpLayout; }
// The signed field goes through uint16_t so that a value with the top bit set is zero-extended and
// does not become a huge ULONG.
ULONG Resolution(PDEV* pdev) { return static_cast<ULONG>(static_cast<uint16_t>(Dm(pdev).mirror.dmPrintQuality)); }

// A pool copy of a document name; null for none or when the pool is exhausted.
LPWSTR CopyName(PDEV* pdev, LPCWSTR name, bool* failed) {
  *failed = false;
  // A missing name is a valid outcome, so failed stays false; callers must look at failed and not
  // at the null pointer.
  if (!name) return nullptr;
  size_t n = 0;
  while (name[n]) ++n;
  // n counts characters without the terminator, so n + 1 are allocated and copied. The copy
  // belongs to this block's pool and goes with it at the latest when FreePdev frees the list.
  auto* copy = static_cast<WCHAR*>(
      AllocListAlloc(static_cast<AllocList*>(Native(pdev).pool), (n + 1) * sizeof(WCHAR), false));
  if (!copy) {
    *failed = true;
    return nullptr;
  }
  std::memcpy(copy, name, (n + 1) * sizeof(WCHAR));
  return copy;
}

// Takes over name, which must come from this same block's pool because the next call releases it
// there. Callers run CopyName first, so a failed copy leaves the old name in place.
void SetDocName(PDEV* pdev, LPWSTR name) {
  PdevNative& nat = Native(pdev);
  if (nat.docName) AllocListRelease(static_cast<AllocList*>(nat.pool), nat.docName);
  nat.docName = name;
}

void DeletePalette(PDEV* pdev) {
  PdevNative& nat = Native(pdev);
  // The null test and the reset below let FillDevinfo and FreePdev both call this without deleting
  // a palette twice.
  if (nat.palette) EngDeletePalette(static_cast<HPALETTE>(nat.palette));
  nat.palette = nullptr;
}

// The valid block of a surface; error 87 for any other.
PDEV* CheckedPdev(SURFOBJ* pso) {
  PDEV* pdev = PdevFromSurface(pso);
  if (!BaseValidatePdev(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return pdev;
}

PDEV* CheckedPdev(DHPDEV dhpdev) {
  PDEV* pdev = reinterpret_cast<PDEV*>(dhpdev);
  if (!BaseValidatePdev(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return pdev;
}

// What a drawing call does: 0 answer FALSE, 1 answer TRUE without drawing, 2 draw.
int DrawGate(PDEV* pdev) {
  // Failure is tested before suppression, so a broken job answers FALSE even on a suppressed page.
  // A null block also ends here; CheckedPdev has set the error by then. Callers return the values
  // 0 and 1 directly as their BOOL.
  if (!pdev || HasFlag(pdev, PDEV_OUTPUT_FAILED)) return 0;
  if (HasFlag(pdev, PDEV_PAGE_SUPPRESSED)) return 1;
  return 2;
}

// The block's fixed set-up after the DEVMODE is in place.
void InitPdev(PDEV* pdev) {
  PdevNative& nat = Native(pdev);
  DevmodeBasePart& dm = Dm(pdev);
  PdevInitImage(pdev);
  pdev->flags = 0;
  pdev->pageCounter = 0;
  pdev->copyCount = static_cast<uint32_t>(static_cast<uint16_t>(dm.mirror.dmCopies));
  // One-up pages use the scale 10000 with zero offsets; any other layout takes its scale from
  // NupPageTransform.
  pdev->nupScale = dm.lpLayout == 1 ? 10000u : NupPageTransform(pdev);
  pdev->nupOffsetX = 0;
  pdev->nupOffsetY = 0;
  // A booklet overrides the duplex, layout and order that came with the DEVMODE. Both layouts it
  // can pick, 8 and 9, have two cells per sheet; a nonzero lpBooklet gives layout 9 with order 2,
  // zero gives 8 with order 1.
  if (dm.splOutputMode == SPL_OUT_BOOKLET) {
    dm.mirror.dmDuplex = 3;
    dm.lpLayout = dm.lpBooklet != 0 ? 9 : 8;
    dm.lpOrder = dm.lpBooklet != 0 ? 2 : 1;
  }
  // These hooks are the routes for output bytes and records; streamOut leads back through
  // BaseWrite to the language layer's write hook.
  nat.write = SplBufferWrite;
  nat.record = SendSplRecord;
  nat.streamOut = BaseWrite;
}

// Everything held outside the pool has to go first, because the pool list contains the memory that
// pdev and nat point into. The document name needs no step of its own, being a pool block too. The
// caller must not touch pdev afterwards.
void FreePdev(PDEV* pdev) {
  PdevNative& nat = Native(pdev);
  DeletePalette(pdev);
  if (nat.fontSubTable) EngFreeMem(nat.fontSubTable);
  nat.fontSubTable = nullptr;
  // The job's blocks still held by this device block (a document that never
  // ended); blocks handed to a new block by DrvResetPDEV are no longer here.
  if (nat.job.insertTable) EngFreeMem(nat.job.insertTable);
  nat.job.insertTable = nullptr;
  for (int i = 0; i < 2; ++i) {
    EngFreeMem(nat.imageWork[i]);
    nat.imageWork[i] = nullptr;
    nat.imageWorkSize[i] = 0;
  }
  EngFreeMem(nat.codedImages);
  nat.codedImages = nullptr;
  EngFreeMem(nat.pairNames);
  nat.pairNames = nullptr;
  AllocListFree(static_cast<AllocList*>(nat.pool));  // frees the block itself
}

BOOL Flush(PDEV* pdev) { return FlushOutputBuffer(pdev); }

// The end of a sheet: frames, page-end section and the page's end commands.
// Answers whether the control records went out whole.
BOOL FinishSheet(PDEV* pdev, bool frames) {
  // ok gathers results with &=, so a failed step does not stop the later ones: the sheet's end
  // commands and records are still attempted and the failure is reported at the end.
  BOOL ok = TRUE;
  if (frames) NupDrawFrames(pdev);
  // The buffer is emptied before each record and each change of section, so that commands already
  // written stay on their own side of the section mark.
  ok &= Flush(pdev);
  Pdl(pdev).prePageEnd(pdev);
  ok &= Flush(pdev);
  ok &= SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_PAGE_END);
  // While a form is being written, the page's end commands are left out of it.
  if (Dm(pdev).lpOverlay != SPL_FILE_WRITE_FORM) Pdl(pdev).endPage(pdev);
  ok &= Flush(pdev);
  return ok;
}

// True when several logical pages go on one physical sheet. Booklets are excluded although their
// codes 8 and 9 have two cells, so each booklet page starts and ends on its own.
bool SheetIsShared(PDEV* pdev) { return IsPdlMode(pdev) && NupCode(pdev) != 1 && !IsBookletJob(pdev); }

BOOL BasePageBegin(PDEV* pdev) {
  DevmodeBasePart& dm = Dm(pdev);
  // Set even for a page that turns out suppressed, so BaseSendPage and BaseEndDoc still run
  // BasePageEnd for it and the flag is cleared again.
  SetFlags(pdev, PDEV_PAGE_BEGUN);
  pdev->pageCounter = pdev->pageCounter + 1;
  uint32_t page = pdev->pageCounter;
  ULONG code = NupCode(pdev);
  // With code 4, which has four cells, pages 1 to 4 are recorded and page 5 sets the flag. It then
  // stays set until BaseEndDoc, and DrawGate answers the drawing calls of those pages with TRUE
  // without drawing.
  if (dm.lpOverlay == SPL_FILE_WRITE_FORM && code >= 1 && code <= 13 && page > NupCellsPerSheet(code)) {
    SetFlags(pdev, PDEV_PAGE_SUPPRESSED);  // a form takes only its first sheet
    return TRUE;
  }
  BOOL ok = TRUE;
  PdevNative& nat = Native(pdev);
  // The job header and the overlay macro go out once, ahead of the first page's sections. The
  // counter survives a reset of the device block in mid-document, so they are not repeated there.
  if (page == 1) {
    Pdl(pdev).startJobHeader(pdev, nat.docName);
    ok &= Flush(pdev);
    if (dm.lpOverlay == SPL_FILE_READ_FORM) {
      // std::size counts the terminator of the array, hence the minus one.
      const ULONG nameLen = static_cast<ULONG>(std::size(kOverlayMacroName) - 1);
      Pdl(pdev).beginOverlayMacro(pdev, kOverlayMacroName, nameLen, dm.formFileSize);
      ok &= Flush(pdev);
      // The macro's opening must have left the buffer before this record, and endMacro must follow
      // it, so that the inserted file lands inside the macro.
      ok &= SendRecord(pdev, SPL_CMD_INSERT_FILE);
      Pdl(pdev).endMacro(pdev);
    }
  }
  // Also carries out the endMacro bytes written just above, before the page-start section opens.
  ok &= Flush(pdev);
  ok &= SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_PAGE_START);
  // Each sheet gets its set-up once: every page of a booklet, of a one-up job
  // and of raster mode (whose pages each end their own sheet), else the first
  // cell of the sheet.
  if (!SheetIsShared(pdev) || NupIsFirstCell(page, code)) {
    Pdl(pdev).startPage(pdev, page % 2 == 0, dm.lpOverlay == SPL_FILE_WRITE_FORM);
    if (dm.lpOverlay == SPL_FILE_READ_FORM)
      Pdl(pdev).execOverlayMacro(pdev, kOverlayMacroName, static_cast<ULONG>(std::size(kOverlayMacroName) - 1));
  }
  ok &= Flush(pdev);
  ok &= SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_PAGE_BODY);
  // Without zoom or layout the placement is put back to the plain one on every page, so nothing is
  // left over from an earlier placement.
  if (dm.ZoomCheck || dm.Layout_Check) {
    NupPlaceLogicalPage(pdev);
  } else {
    pdev->nupScale = 10000;
    pdev->nupOffsetX = 0;
    pdev->nupOffsetY = 0;
  }
  return ok;
}

BOOL BasePageEnd(PDEV* pdev) {
  ClearFlags(pdev, PDEV_PAGE_BEGUN);
  // A page that was suppressed sent nothing, so it has nothing to end.
  if (HasFlag(pdev, PDEV_PAGE_SUPPRESSED)) return TRUE;
  bool shared = SheetIsShared(pdev);
  // On a four-cell sheet pages 1 to 3 return here and page 4 goes on to FinishSheet. If the
  // document stops at page 3, BaseEndDoc finishes the sheet.
  if (shared && !NupIsLastCell(pdev->pageCounter, NupCode(pdev))) return TRUE;  // the sheet goes on
  return FinishSheet(pdev, shared);
}

}  // namespace

bool IsBookletJob(const PDEV* pdev) { return pdev->devmode.base.splOutputMode == SPL_OUT_BOOKLET; }

BOOL BaseValidatePdev(const PDEV* pdev) {
  // The null test must come first, since the signatures are read through the pointer. No last
  // error is set here; callers that need one set it themselves.
  return pdev && pdev->signature == kPdevSignature && pdev->signature2 == kPdevSignature;
}

// ---- N-up tests --------------------------------------------------------------

ULONG NupCellsPerSheet(ULONG code) {
  switch (code) {
    case 3: case 8: case 9: return 2;
    case 4: case 10: case 11: case 12: case 13: return 4;
    case 5: return 6;
    case 6: return 9;
    case 7: return 16;
    default: return 1;
  }
}

USHORT NupSwapOrientation(USHORT orientation, ULONG code) {
  // Only the two-cell codes and the six-cell code 5 turn the page: orientation 1 becomes 2, and 2
  // becomes 1. The layouts with 4, 9 or 16 cells keep it.
  if (code == 3 || code == 5 || code == 8 || code == 9) return orientation == 2 ? 1 : 2;
  return orientation;
}

BOOL NupIsFirstCell(ULONG n, ULONG code) {
  // Codes outside 3 to 13 hold one page, which is both first and last. They must leave here,
  // because n % 1 is 0 and the test below could never be true for them. With code 4, pages 1, 5
  // and 9 are first cells.
  if (code <= 2 || code > 13) return TRUE;
  return n % NupCellsPerSheet(code) == 1;
}

BOOL NupIsLastCell(ULONG n, ULONG code) {
  if (code <= 2 || code > 13) return TRUE;
  // With code 5, pages 6 and 12 are last cells. n counts from 1; a 0 would pass as a last cell, so
  // BaseEndDoc tests the page counter for 0 separately.
  return n % NupCellsPerSheet(code) == 0;
}

// ---- Device description --------------------------------------------------------

ULONG PickHalftonePatternSize(ULONG xDpi, ULONG yDpi, ULONG variant) {
  // The coarser axis decides. For 600 by 1200 dpi d is 600, which gives size 7, or 5 with a
  // variant; below 180 dpi the sizes are 3 and 1.
  ULONG d = std::min(xDpi, yDpi);
  ULONG size = d >= 2400 ? 15 : d >= 1800 ? 13 : d >= 1200 ? 11 : d >= 900 ? 9 : d >= 400 ? 7 : d >= 180 ? 5 : 3;
  if (variant) size = d < 180 ? 1 : size - 2;
  return size;
}

void FillGdiinfo(PDEV* pdev, GDIINFO* g) {
  DevmodeBasePart& dm = Dm(pdev);
  const ULONG res = Resolution(pdev);
  // FillDevinfo derives mono by the same test; the two must agree, or the bit depth reported here
  // would not match the palette and dither format given there.
  const bool mono = IsRasterMode(pdev) && dm.mirror.dmColor == 1;
  std::memset(g, 0, sizeof *g);
  g->ulVersion = 0x400;
  g->ulTechnology = DT_RASPRINTER;
  g->ulHorzSize = static_cast<ULONG>((dm.printableArea[2] - dm.printableArea[0]) / 100);
  g->ulVertSize = static_cast<ULONG>((dm.printableArea[3] - dm.printableArea[1]) / 100);
  g->ulHorzRes = static_cast<ULONG>(dm.printableAreaDots[2] - dm.printableAreaDots[0]);
  g->ulVertRes = static_cast<ULONG>(dm.printableAreaDots[3] - dm.printableAreaDots[1]);
  g->cBitsPixel = mono ? 1 : 24;
  g->cPlanes = 1;
  g->ulNumColors = mono ? 2 : 8;
  g->flRaster = 0;
  g->ulLogPixelsX = res;
  g->ulLogPixelsY = static_cast<ULONG>(static_cast<uint16_t>(dm.mirror.dmYResolution));
  g->flTextCaps = 0x1817;
  g->ulAspectX = res;
  g->ulAspectY = res;
  // The diagonal of a square pixel, the side times the square root of 2 in integer arithmetic: 600
  // gives 848.
  g->ulAspectXY = res * 1414 / 1000;
  g->xStyleStep = 1;
  g->yStyleStep = 1;
  g->denStyleStep = static_cast<LONG>(res / 25);
  g->ptlPhysOffset = POINTL{dm.printableAreaDots[0], dm.printableAreaDots[1]};
  g->szlPhysSize = SIZEL{dm.paperSizeDots[0], dm.paperSizeDots[1]};
  COLORINFO& c = g->ciDevice;
  c.Red = {6380, 3350, 0};
  c.Green = {2345, 6075, 0};
  c.Blue = {1410, 932, 0};
  c.Cyan = {2000, 2450, 0};
  c.Magenta = {5210, 2100, 0};
  c.Yellow = {4750, 5100, 0};
  c.AlignmentWhite = {3127, 3290, 0};
  c.RedGamma = c.GreenGamma = c.BlueGamma = 10000;
  c.MagentaInCyanDye = 585;
  c.YellowInCyanDye = 120;
  c.MagentaInYellowDye = 10000;
  g->ulHTPatternSize = PickHalftonePatternSize(res, res, 0);
  g->ulHTOutputFormat = dm.mirror.dmColor == 2 ? HT_FORMAT_4BPP : HT_FORMAT_1BPP;
  g->flHTFlags = HT_FLAG_HAS_BLACK_DYE;
  // The sizes above are taken unrotated from the DEVMODE, so landscape exchanges width and height,
  // the offset included. BaseEnablePDEV must call this before it changes dmOrientation for the
  // layout.
  if (dm.mirror.dmOrientation == 2) {
    std::swap(g->ulHorzSize, g->ulVertSize);
    std::swap(g->ulHorzRes, g->ulVertRes);
    std::swap(g->ptlPhysOffset.x, g->ptlPhysOffset.y);
    std::swap(g->szlPhysSize.cx, g->szlPhysSize.cy);
  }
}

BOOL FillDevinfo(PDEV* pdev, DEVINFO* di) {
  const bool raster = IsRasterMode(pdev);
  const bool mono = raster && Dm(pdev).mirror.dmColor == 1;
  std::memset(di, 0, sizeof *di);
  di->flGraphicsCaps = !raster ? 0xA11F : mono ? 0x80253F : 0x211F;
  // Drops the palette of an earlier call before a new one is made; if creation fails, the block is
  // left holding none.
  DeletePalette(pdev);
  HPALETTE pal;
  if (mono) {
    ULONG colors[2] = {0x000000, 0xFFFFFF};
    pal = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
    di->iDitherFormat = BMF_1BPP;
    di->cxDither = di->cyDither = 8;
  } else {
    pal = EngCreatePalette(PAL_BGR, 0, nullptr, 0, 0, 0);
    di->iDitherFormat = BMF_24BPP;
  }
  if (!pal) return FALSE;
  // The block keeps the handle as well as the engine's DEVINFO, so that DeletePalette can free it
  // later.
  Native(pdev).palette = pal;
  di->hpalDefault = pal;
  return TRUE;
}

// ---- Device block ------------------------------------------------------------------

DHPDEV BaseEnablePDEV(DEVMODEW* pdm, LPWSTR, ULONG cPat, HSURF* patterns, ULONG cjCaps, ULONG* caps,
                      ULONG cjDevInfo, DEVINFO* devinfo, HDEV, LPWSTR, HANDLE printer, const PdlHooks* pdl) {
  // The sizes must add up to exactly this driver's DEVMODE, because the copy below reads
  // kDmTotalSize bytes from pdm whatever it declares.
  if (!pdl || !pdm || pdm->dmSize + static_cast<size_t>(pdm->dmDriverExtra) != kDmTotalSize) return nullptr;
  AllocList* pool = AllocListCreate();
  if (!pool) return nullptr;
  // The block is the first entry of its own pool and is zero-filled, so that the cleanup in
  // FreePdev finds null for whatever has not been set up yet.
  auto* block = static_cast<PdevBlock*>(AllocListAlloc(pool, sizeof(PdevBlock), true));
  if (!block) {
    AllocListFree(pool);
    return nullptr;
  }
  PDEV* pdev = &block->image;
  PdevNative& nat = block->native;
  nat.pool = pool;
  nat.printer = printer;
  nat.docName = nullptr;
  nat.pdl = pdl;
  pdev->extOffset = static_cast<uint16_t>(kPdevExtOffset);
  pdev->blockSize = static_cast<uint16_t>(kPdevSize);
  std::memcpy(&pdev->devmode, pdm, kDmTotalSize);

  DevmodeBasePart& dm = Dm(pdev);
  if (IsRasterMode(pdev)) dm.FontUseFlg = 0;
  // Layout and zoom exclude each other. A Layout_Check of 1 switches zoom off, anything else
  // forces one-up, and with neither in use the output paper follows the document's paper.
  if (dm.Layout_Check != 1) {
    dm.lpLayout = 1;
    if (dm.ZoomCheck == 0) {
      dm.Zoom = 100;
      dm.lpOutputPaper = static_cast<uint16_t>(dm.mirror.dmPaperSize);
    }
  } else {
    dm.ZoomCheck = 0;
    dm.Zoom = 100;
  }
  dm.lpFontSubTable = 0;  // a value that came with a DEVMODE is never used

  InitOutputBuffer(pdev);
  InitPdev(pdev);
  GDIINFO gdi;
  DEVINFO di;
  FillGdiinfo(pdev, &gdi);
  // The language layer's hook runs on the local copies before they are handed out, so whatever it
  // changes in gdi and di reaches the caller. Raster mode skips the hook. A failure of either step
  // frees the whole block.
  if (!FillDevinfo(pdev, &di) || (!IsRasterMode(pdev) && !Pdl(pdev).enablePdev(pdev, &gdi, &di))) {
    FreePdev(pdev);
    return nullptr;
  }
  // No more than the caller's buffer size is copied, so a shorter structure gets just its leading
  // fields.
  if (caps) std::memcpy(caps, &gdi, std::min<size_t>(cjCaps, sizeof gdi));
  if (devinfo) std::memcpy(devinfo, &di, std::min<size_t>(cjDevInfo, sizeof di));

  // Keeps the document's own orientation before the next step may turn the DEVMODE's.
  // BaseEnableSurface sizes the page by this value, in line with the GDIINFO filled above. With
  // code 3, a portrait document keeps docOrientation 1 while dmOrientation becomes 2.
  pdev->docOrientation = static_cast<uint16_t>(dm.mirror.dmOrientation);
  if (dm.lpLayout != 1)
    dm.mirror.dmOrientation = static_cast<SHORT>(NupSwapOrientation(static_cast<USHORT>(dm.mirror.dmOrientation),
                                                                     dm.lpLayout));
  if (patterns) std::memset(patterns, 0, cPat * sizeof(HSURF));
  return reinterpret_cast<DHPDEV>(pdev);
}

BOOL BaseResetPDEV(DHPDEV oldHandle, DHPDEV newHandle) {
  PDEV* oldPdev = reinterpret_cast<PDEV*>(oldHandle);
  PDEV* newPdev = reinterpret_cast<PDEV*>(newHandle);
  if (!BaseValidatePdev(oldPdev) || !BaseValidatePdev(newPdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PdevNative& o = Native(oldPdev);
  PdevNative& n = Native(newPdev);
  if (HasFlag(oldPdev, PDEV_DOC_STARTED)) {
    // The font table moves instead of being copied. The old pointer is cleared, so that FreePdev
    // on the old block does not free what the new one now owns.
    if (n.fontSubTable) EngFreeMem(n.fontSubTable);
    n.fontSubTable = o.fontSubTable;
    o.fontSubTable = nullptr;
    newPdev->flags = static_cast<uint32_t>(oldPdev->flags);
    newPdev->pageCounter = static_cast<uint32_t>(oldPdev->pageCounter);
    newPdev->rasterPageHeight = static_cast<uint32_t>(oldPdev->rasterPageHeight);
    newPdev->rasterBand = static_cast<uint32_t>(oldPdev->rasterBand);
    bool failed = false;
    // The name has to be copied, not moved, as it lives in the old block's pool and dies with it.
    LPWSTR name = CopyName(newPdev, o.docName, &failed);
    if (failed) return FALSE;
    SetDocName(newPdev, name);
    DevmodeBasePart& od = Dm(oldPdev);
    DevmodeBasePart& nd = Dm(newPdev);
    // Once a page has begun, the job header is out, so duplex, copies and output mode stay those
    // of the running job even if the new DEVMODE differs.
    if (oldPdev->pageCounter != 0) {
      nd.watermarkIndex = od.watermarkIndex;
      nd.FirstPageOnly = od.FirstPageOnly;
      nd.mirror.dmDuplex = od.mirror.dmDuplex;
      nd.mirror.dmCopies = od.mirror.dmCopies;
      nd.splOutputMode = od.splOutputMode;
    }
  }
  Dm(newPdev).lpOverlay = Dm(oldPdev).lpOverlay;
  Dm(newPdev).bOverlayIndex = Dm(oldPdev).bOverlayIndex;
  // Tells BaseStartDoc to keep the page counter and name. The test reads the old block's flag, so
  // it must come before the flag is cleared below.
  if (HasFlag(oldPdev, PDEV_DOC_STARTED)) SetFlags(newPdev, PDEV_DOC_CARRIED);
  // The job (OPEN sent, CLOSE not yet) now belongs to the new block alone.
  ClearFlags(oldPdev, PDEV_JOB_OPEN | PDEV_DOC_STARTED);
  NupResetLayout(newPdev, oldPdev);
  Pdl(newPdev).resetPdev(newPdev, oldPdev);
  return TRUE;
}

VOID BaseCompletePDEV(DHPDEV dhpdev, HDEV hdev) {
  if (PDEV* pdev = CheckedPdev(dhpdev)) Native(pdev).hdev = hdev;
}

VOID BaseDisablePDEV(DHPDEV dhpdev) {
  PDEV* pdev = CheckedPdev(dhpdev);
  if (!pdev) return;
  InitOutputBuffer(pdev);
  FreePdev(pdev);
}

HSURF BaseEnableSurface(DHPDEV dhpdev) {
  PDEV* pdev = CheckedPdev(dhpdev);
  if (!pdev) return nullptr;
  PdevNative& nat = Native(pdev);
  if (IsRasterMode(pdev)) {
    nat.surface = RasterEnableSurface(pdev);
    return nat.surface;
  }
  Pdl(pdev).enableSurface(pdev);
  const DevmodeBasePart& dm = Dm(pdev);
  SIZEL size{dm.printableAreaDots[2] - dm.printableAreaDots[0], dm.printableAreaDots[3] - dm.printableAreaDots[1]};
  // Uses docOrientation because dmOrientation may have been turned for the layout.
  if (pdev->docOrientation == 2) std::swap(size.cx, size.cy);
  HSURF surf = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), size, BMF_24BPP);
  if (!surf) return nullptr;
  // Needs the hdev stored by BaseCompletePDEV, so that call has to come first. On failure the
  // surface is deleted here and the block never records it.
  if (!EngAssociateSurface(surf, nat.hdev, 0x4EB)) {
    EngDeleteSurface(surf);
    return nullptr;
  }
  nat.surface = surf;
  return surf;
}

VOID BaseDisableSurface(DHPDEV dhpdev) {
  PDEV* pdev = CheckedPdev(dhpdev);
  if (!pdev) return;
  PdevNative& nat = Native(pdev);
  if (nat.surface) EngDeleteSurface(nat.surface);
  nat.surface = nullptr;
}

// ---- Document and pages ------------------------------------------------------------

BOOL BaseStartDoc(SURFOBJ* pso, LPWSTR docName, DWORD) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev) return FALSE;
  SetFlags(pdev, PDEV_DOC_STARTED);
  // A document carried over from another block already has its name and page count; only a fresh
  // one starts from zero.
  if (!HasFlag(pdev, PDEV_DOC_CARRIED)) {
    pdev->pageCounter = 0;
    bool failed = false;
    LPWSTR name = CopyName(pdev, docName, &failed);
    if (failed) return FALSE;
    SetDocName(pdev, name);
  }
  // A carried document that already has pages does not send the opening records a second time.
  if (pdev->pageCounter == 0) SendJobOpenRecords(pdev);
  return TRUE;
}

BOOL BaseStartPage(SURFOBJ* pso) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev || HasFlag(pdev, PDEV_OUTPUT_FAILED)) return FALSE;
  // A repeated start of an open page does nothing, so the page is not counted twice.
  if (HasFlag(pdev, PDEV_PAGE_BEGUN)) return TRUE;
  if (IsRasterMode(pdev)) RasterStartPage(pdev);
  BasePageBegin(pdev);
  return TRUE;
}

BOOL BaseSendPage(SURFOBJ* pso) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev) return FALSE;
  if (!HasFlag(pdev, PDEV_PAGE_BEGUN)) return TRUE;
  if (IsRasterMode(pdev)) {
    // The page's raster data must go out before BasePageEnd closes the page body section.
    RasterSendPage(pdev);
    BasePageEnd(pdev);
  } else {
    BasePageEnd(pdev);
    // BasePageEnd returns early in the middle of a shared sheet and flushes nothing, so this
    // pushes out the commands of that logical page.
    Flush(pdev);
  }
  return !HasFlag(pdev, PDEV_OUTPUT_FAILED);
}

BOOL BaseStartBanding(SURFOBJ* pso, POINTL* origin) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev || HasFlag(pdev, PDEV_OUTPUT_FAILED)) return FALSE;
  // Banding can be what opens the page; if BaseStartPage already did, the page is not begun again.
  if (!HasFlag(pdev, PDEV_PAGE_BEGUN)) {
    RasterStartPage(pdev);
    BasePageBegin(pdev);
  }
  return RasterStartBanding(pdev, origin);
}

BOOL BaseNextBand(SURFOBJ* pso, POINTL* origin) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev) return FALSE;
  BOOL more = RasterNextBand(pdev, origin);
  // The engine's convention for the end of banding is an origin of -1, so the page is closed here
  // and a later BaseSendPage finds nothing to do.
  if (origin && origin->x == -1 && HasFlag(pdev, PDEV_PAGE_BEGUN)) BasePageEnd(pdev);
  return more && !HasFlag(pdev, PDEV_OUTPUT_FAILED);
}

BOOL BaseEndDoc(SURFOBJ* pso, FLONG) {
  PDEV* pdev = CheckedPdev(pso);
  if (!pdev) return FALSE;
  BOOL ok = TRUE;
  // A page still open (an aborted document) is closed so that every page
  // part the spooler has seen is complete.
  if (HasFlag(pdev, PDEV_PAGE_BEGUN)) ok &= BasePageEnd(pdev);
  // Finishes a partly filled sheet. With four cells and six pages, 6 % 4 is 2 and the second sheet
  // is still open; with eight pages, page 8 has already closed it.
  if (SheetIsShared(pdev) && pdev->pageCounter != 0 && !HasFlag(pdev, PDEV_PAGE_SUPPRESSED) &&
      !NupIsLastCell(pdev->pageCounter, NupCode(pdev)))
    ok &= FinishSheet(pdev, true);
  ok &= SendRecord(pdev, SPL_CMD_SECTION, SPL_SEC_JOB_TRAILER);
  if (Dm(pdev).lpOverlay == SPL_FILE_READ_FORM)
    Pdl(pdev).endOverlay(pdev, kOverlayMacroName, static_cast<ULONG>(std::size(kOverlayMacroName) - 1));
  Pdl(pdev).endDoc(pdev);
  ok &= Flush(pdev);
  ok &= SendRecord(pdev, SPL_CMD_OUTPUT);
  ok &= SendRecord(pdev, SPL_CMD_CLOSE);
  // The suppression of a form registration ends with its document.
  ClearFlags(pdev, PDEV_JOB_OPEN | PDEV_DOC_STARTED | PDEV_DOC_CARRIED | PDEV_PAGE_SUPPRESSED);
  return ok && !HasFlag(pdev, PDEV_OUTPUT_FAILED);
}

ULONG BaseDrawEscape(SURFOBJ*, ULONG iEsc, CLIPOBJ*, RECTL*, ULONG cjIn, PVOID pvIn) {
  if (iEsc == QUERYESCSUPPORT && pvIn && cjIn >= sizeof(ULONG)) {
    ULONG asked;
    std::memcpy(&asked, pvIn, sizeof asked);
    // The only code reported as supported is the query itself.
    return asked == QUERYESCSUPPORT ? 1 : 0;
  }
  return 0;
}

BOOL BaseWrite(PDEV* pdev, const void* bytes, ULONG length) { return Pdl(pdev).write(pdev, bytes, length); }

// ---- Drawing -----------------------------------------------------------------

BOOL BaseCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt) {
  if (src && src->iType == STYPE_DEVICE) {  // GDI reading the page back: it reads white
    // Device to device copies nothing and reports success.
    if (!dst || dst->iType == STYPE_DEVICE) return TRUE;
    return EngEraseSurface(dst, dstRect, 0xFFFFFFFF);
  }
  // A destination that is not a device surface is left to the engine before any block lookup,
  // since only a device surface is taken to lead to a block of this driver.
  if (!dst || dst->iType != STYPE_DEVICE) return EngCopyBits(dst, src, pco, pxlo, dstRect, srcPt);
  PDEV* pdev = CheckedPdev(dst);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  if (IsRasterMode(pdev)) return RasterCopyBits(dst, src, pco, pxlo, dstRect, srcPt);
  return Pdl(pdev).copyBits(dst, src, pco, pxlo, dstRect, srcPt);
}

BOOL BaseBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
                POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4) {
  PDEV* pdev = CheckedPdev(trg);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  if (IsRasterMode(pdev)) return EngBitBlt(trg, src, mask, pco, pxlo, trgRect, srcPt, maskPt, pbo, brushOrg, rop4);
  return Pdl(pdev).bitBlt(trg, src, mask, pco, pxlo, trgRect, srcPt, maskPt, pbo, brushOrg, rop4);
}

BOOL BaseStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                    POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt, ULONG mode) {
  PDEV* pdev = CheckedPdev(dst);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  if (IsRasterMode(pdev)) return RasterStretchBlt(dst, src, mask, pco, pxlo, pca, htOrg, dstRect, srcRect, maskPt);
  return Pdl(pdev).stretchBlt(dst, src, mask, pco, pxlo, pca, htOrg, dstRect, srcRect, maskPt, mode);
}

BOOL BaseFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                  FLONG options) {
  PDEV* pdev = CheckedPdev(pso);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  return Pdl(pdev).fillPath(pso, ppo, pco, pbo, brushOrg, mix, options);
}

BOOL BaseStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                    LINEATTRS* la, MIX mix) {
  PDEV* pdev = CheckedPdev(pso);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  return Pdl(pdev).strokePath(pso, ppo, pco, pxo, pbo, brushOrg, la, mix);
}

BOOL BaseStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                           LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options) {
  PDEV* pdev = CheckedPdev(pso);
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  return Pdl(pdev).strokeAndFillPath(pso, ppo, pco, pxo, stroke, la, fill, brushOrg, mix, options);
}

BOOL BaseTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                 BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix) {
  PDEV* pdev = CheckedPdev(pso);
  // For an invalid block CheckedPdev has set the error already and the gate below answers FALSE.
  // This test comes before the gate, so missing text or font objects fail even on a suppressed
  // page.
  if (pdev && (!pstro || !pfo)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  int gate = DrawGate(pdev);
  if (gate < 2) return gate;
  if (IsRasterMode(pdev)) return EngTextOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
  return Pdl(pdev).textOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
}

ULONG BaseGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo) {
  PDEV* pdev = reinterpret_cast<PDEV*>(dhpdev);
  // Answers a usable mode instead of failing, and sets no last error.
  if (!BaseValidatePdev(pdev)) return FO_GLYPHBITS;  // what the language layer answers for any block
  return Pdl(pdev).getGlyphMode(dhpdev, pfo);
}

BOOL BaseRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo,
                      ULONG hatch) {
  PDEV* pdev = PdevFromSurface(target);
  if (!BaseValidatePdev(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return Pdl(pdev).realizeBrush(pbo, target, pattern, mask, pxlo, hatch);
}

ULONG BaseDitherColor(DHPDEV dhpdev, ULONG mode, ULONG rgb, ULONG* pul) {
  PDEV* pdev = reinterpret_cast<PDEV*>(dhpdev);
  if (BaseValidatePdev(pdev) && IsRasterMode(pdev)) return RasterDitherColor(pdev, mode, rgb, pul);
  return Pdl(pdev).ditherColor(dhpdev, mode, rgb, pul);
}
