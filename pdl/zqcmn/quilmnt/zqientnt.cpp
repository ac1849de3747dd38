// The language layer's entry: base-driver callbacks and drawing entries.
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/zqiesc.h"

#include <cstring>

#include "base/basedrv.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/ztfaxnt.h"

namespace {

constexpr uint32_t kOverlayMacroId = 1;  // the stream's name of the overlay macro

}  // namespace

BOOL PdlWrite(PDEV* pdev, const void* bytes, ULONG length) {
  RouteOutput(pdev, bytes, length);
  return TRUE;
}

PdevWriteFn DirectRoad(PDEV* pdev) {
  const PdevNative& nat = Native(pdev);
  if (nat.streamOut != BaseWrite || !nat.pdl || nat.pdl->write != PdlWrite || !RoutesToSpooler(pdev)) return nullptr;
  return SpoolerWrite(pdev);
}

BOOL PdlStartDoc(PDEV* pdev, LPCWSTR docName) {
  GetJobState(pdev)->fontConfigWritten = 0;
  ResetStateCache(pdev);
  JobStart(pdev, docName);
  return TRUE;
}

void PdlEndDoc(PDEV* pdev) {
  FreePathCache(pdev);
  FreeClipCache(pdev);
  FreePatternCache(pdev);
  JobEnd(pdev);
}

void PdlResetPDEV(PDEV* newPdev, PDEV* oldPdev) {
  JobState* n = GetJobState(newPdev);
  JobState* o = GetJobState(oldPdev);
  n->clipSaved = static_cast<uint32_t>(o->clipSaved);
  const uint32_t kept = o->drawCache.keptOnReset;
  n->fontConfigWritten = static_cast<uint32_t>(o->fontConfigWritten);
  FreePathCache(oldPdev);
  FreeClipCache(oldPdev);
  ResetStateCache(newPdev);
  n->drawCache.keptOnReset = kept;
  JobResetPDEV(newPdev, oldPdev);
}

void PdlStartPage(PDEV* pdev, BOOL, BOOL) {
  JobState* js = GetJobState(pdev);
  if (js->fontConfigWritten == 0) {
    OutputFontConfig(pdev);
    js->fontConfigWritten = 1;
  }
  PageStart(pdev);
}

void PdlPrePageEnd(PDEV*) {}

void PdlEndPage(PDEV* pdev) {
  if (GetJobState(pdev)->rawMode == 0) PageEndWithInserts(pdev);
}

void PdlStartJobHeader(PDEV* pdev, LPCWSTR docName) {
  if (GetJobState(pdev)->rawMode == 0) WritePjlHeader(pdev, docName);
}

BOOL PdlSetRawMode(PDEV* pdev) {
  GetJobState(pdev)->rawMode = 1;
  return TRUE;
}

void PdlBeginOverlayMacro(PDEV* pdev, LPCWSTR, ULONG, ULONG formSize) {
  uint8_t order = pdev->devmode.ext.OverlayOrder_Check;
  if (order == 0 || order == 1) StreamPrintf(pdev, "mct %d;\n", static_cast<int32_t>(order));
  StreamPrintf(pdev, "mcr %d %d <!", kOverlayMacroId, formSize);
}

void PdlEndMacro(PDEV* pdev) { StreamPrintf(pdev, "!>;\n"); }

void PdlExecOverlayMacro(PDEV* pdev, LPCWSTR, ULONG) { StreamPrintf(pdev, "mcx %d;\n", kOverlayMacroId); }

void PdlEndOverlay(PDEV*, LPCWSTR, ULONG) {}

void PdlBeginWatermark(PDEV* pdev, ULONG mode) {
  JobState* js = GetJobState(pdev);
  pdev->watermarkDrawing = 1;
  js->watermarkDrawing = 1;
  js->watermarkMode = mode;
}

void PdlEndWatermark(PDEV* pdev) {
  pdev->watermarkDrawing = 0;
  GetJobState(pdev)->watermarkDrawing = 0;
}

BOOL PdlEnablePDEV(PDEV* pdev, GDIINFO* gdi, DEVINFO* di) {
  const bool oneBit = pdev->devmode.pub.dmDriverExtra == kDmDriverExtra && IsOneBitOutput(pdev);
  gdi->ulTechnology = DT_RASPRINTER;
  gdi->flTextCaps = 0x19F7;
  gdi->cPlanes = 1;
  if (oneBit) {
    gdi->cBitsPixel = 1;
    gdi->ulNumColors = 2;
    gdi->ciDevice.RedGamma = gdi->ciDevice.GreenGamma = gdi->ciDevice.BlueGamma = 0;
    gdi->ulHTPatternSize = 7;
  } else {
    gdi->cBitsPixel = 24;
    gdi->ulNumColors = 8;
  }
  di->flGraphicsCaps = 0x253D;
  if (oneBit) {
    ULONG colors[2] = {0x000000, 0xFFFFFF};
    HPALETTE pal = EngCreatePalette(PAL_INDEXED, 2, colors, 0, 0, 0);
    if (!pal) return FALSE;
    PdevNative& nat = Native(pdev);
    if (nat.palette) EngDeletePalette(static_cast<HPALETTE>(nat.palette));
    nat.palette = pal;
    di->hpalDefault = pal;
    di->iDitherFormat = BMF_1BPP;
    di->cxDither = di->cyDither = 8;
  }
  return TRUE;
}

ULONG PdlEnableSurface(PDEV*) { return CmnEnableSurface(); }

// ---- Drawing entries ------------------------------------------------------------

BOOL PdlCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt) {
  CmnCopyBits(dst, src, dstRect);
  return PdlCopyBitsBody(dst, src, pco, pxlo, dstRect, srcPt);
}

BOOL PdlBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
               POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4) {
  CmnBitBlt(trg, src, mask, trgRect, pbo, rop4);
  return PdlBitBltBody(trg, src, mask, pco, pxlo, trgRect, srcPt, maskPt, pbo, brushOrg, rop4);
}

BOOL PdlStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                   POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt, ULONG mode) {
  CmnStretchBlt(dst, src, dstRect);
  return PdlStretchBltBody(dst, src, mask, pco, pxlo, pca, htOrg, dstRect, srcRect, maskPt, mode);
}

BOOL PdlTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix) {
  CmnTextOut(pso, pstro, pfo, extra, opaque, fore, opaqueBrush, mix);
  return OutputText(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
}

BOOL PdlFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                 FLONG options) {
  CmnFillPath(pso, ppo, pbo, mix, options);
  return PathFill(pso, ppo, pco, pbo, brushOrg, mix, options);
}

BOOL PdlStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                   LINEATTRS* la, MIX mix) {
  CmnStrokePath(pso, ppo, pbo, mix);
  return PathStroke(pso, ppo, pco, pxo, pbo, brushOrg, la, mix);
}

BOOL PdlStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                          LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options) {
  CmnStrokeAndFillPath(pso, ppo, stroke, fill, mix, options);
  return PathStrokeFill(pso, ppo, pco, pxo, stroke, la, fill, brushOrg, mix, options);
}

BOOL PdlRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo, ULONG hatch) {
  return PdlRealizeBrushBody(pbo, target, pattern, mask, pxlo, hatch);
}

ULONG PdlGetGlyphMode(DHPDEV, FONTOBJ*) { return CmnGetGlyphMode(); }
ULONG PdlDitherColor(DHPDEV dhpdev, ULONG, ULONG, ULONG*) { return CmnDitherColor(dhpdev); }
ULONG PdlDrawEscape(SURFOBJ*, ULONG, CLIPOBJ*, RECTL*, ULONG, PVOID) { return CmnDrawEscape(); }

namespace {

// The drawing-state entries of the hook table.
void ResetClip(PDEV* pdev) { SetClip(pdev, nullptr); }

BOOL PatternRect(PDEV* pdev, const RECTL* rect, ULONG rop, const uint8_t pattern[8], const RECTL* clipRect) {
  SetUnscaledClip(pdev, clipRect);
  SetRop2(pdev, rop);
  SelectPen(pdev, nullptr, nullptr);
  uint8_t inverse[8];
  for (int i = 0; i < 8; ++i) inverse[i] = static_cast<uint8_t>(~pattern[i]);
  OutputDitherBrush(pdev, inverse);
  StreamPrintf(pdev, "rct %d %d %d %d;\n", rect->left, rect->top, rect->right, rect->bottom);
  return TRUE;
}

void ResetDrawCaches(PDEV* pdev) {
  ResetPathCache(pdev);
  ResetClipCache(pdev);
  ResetPatternCache(pdev);
}

}  // namespace

const PdlHooks kPdlHooks = {
    PdlWrite,           PdlStartDoc,      PdlSetRawMode,        PdlEndDoc,           PdlResetPDEV,
    PdlStartPage,       PdlPrePageEnd,    PdlEndPage,           PdlStartJobHeader,   PdlBeginOverlayMacro,
    PdlEndMacro,        PdlExecOverlayMacro, PdlEndOverlay,     PdlBeginWatermark,   PdlEndWatermark,
    PdlEnablePDEV,      PdlEnableSurface, PdlEscape,            PdlCopyBits,         PdlBitBlt,
    PdlStretchBlt,      PdlTextOut,       PdlFillPath,          PdlStrokePath,       PdlStrokeAndFillPath,
    PdlRealizeBrush,    PdlGetGlyphMode,  PdlDitherColor,       ResetClip,           PatternRect,
    ResetDrawCaches,    SetImageColours,
};
