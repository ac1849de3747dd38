// The language layer's entry: the callbacks the base driver makes at fixed
// points of the document and page life cycle, and one entry per drawing call.
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// The table of these entries that the entry layer hands to the base driver.
extern const PdlHooks kPdlHooks;

BOOL PdlWrite(PDEV* pdev, const void* bytes, ULONG length);
// The spooler's write callback when StreamWrite would take bytes nowhere
// else (no batch held, and the road goes straight to the spooler), so that
// a call writing many small pieces may hand them over directly (each at most
// 65,535 bytes); null otherwise. It holds for the rest of a drawing call.
PdevWriteFn DirectRoad(PDEV* pdev);
BOOL PdlStartDoc(PDEV* pdev, LPCWSTR docName);
void PdlEndDoc(PDEV* pdev);
void PdlResetPDEV(PDEV* newPdev, PDEV* oldPdev);
void PdlStartPage(PDEV* pdev, BOOL evenPage, BOOL registering);
void PdlPrePageEnd(PDEV* pdev);
void PdlEndPage(PDEV* pdev);
void PdlStartJobHeader(PDEV* pdev, LPCWSTR docName);
BOOL PdlSetRawMode(PDEV* pdev);
void PdlBeginOverlayMacro(PDEV* pdev, LPCWSTR name, ULONG nameLength, ULONG formSize);
void PdlEndMacro(PDEV* pdev);
void PdlExecOverlayMacro(PDEV* pdev, LPCWSTR name, ULONG nameLength);
void PdlEndOverlay(PDEV* pdev, LPCWSTR name, ULONG nameLength);
void PdlBeginWatermark(PDEV* pdev, ULONG mode);
void PdlEndWatermark(PDEV* pdev);
// Adjusts the device description for the language mode (one-bit output
// gets a two-entry palette, kept by the block as its palette). FALSE when
// that palette cannot be made.
BOOL PdlEnablePDEV(PDEV* pdev, GDIINFO* gdi, DEVINFO* devinfo);
ULONG PdlEnableSurface(PDEV* pdev);

// Drawing entries: the common pre-step, then the body.
BOOL PdlCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt);
BOOL PdlBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
               POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4);
BOOL PdlStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                   POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt, ULONG mode);
BOOL PdlTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
BOOL PdlFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                 FLONG options);
BOOL PdlStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                   LINEATTRS* la, MIX mix);
BOOL PdlStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                          LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options);
BOOL PdlRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo, ULONG hatch);
ULONG PdlGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);
ULONG PdlDitherColor(DHPDEV dhpdev, ULONG mode, ULONG rgb, ULONG* pul);
ULONG PdlDrawEscape(SURFOBJ* pso, ULONG iEsc, CLIPOBJ* pco, RECTL* prcl, ULONG cjIn, PVOID pvIn);
