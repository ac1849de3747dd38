// The base driver: creates and destroys the device block, describes the device
// to the engine, makes the drawing surface and runs the document and page life
// cycle with its command records. Every drawing call passes it: failed output
// and suppressed pages are filtered here before the language layer (or, in
// raster mode, the engine's own drawing) sees the call.
#pragma once
#include "base/nup.h"
#include "base/pdev.h"
#include "win/winddi.h"

// TRUE when the block is given and carries "DLXP" at bytes 0 and 6452.
BOOL BaseValidatePdev(const PDEV* pdev);
// The block of a surface (its dhpdev), or null.
inline PDEV* PdevFromSurface(SURFOBJ* pso) { return pso ? reinterpret_cast<PDEV*>(pso->dhpdev) : nullptr; }

// Makes the device block; `pdl` is the language layer the block's drawing and
// life-cycle steps go to (null: no block).
DHPDEV BaseEnablePDEV(DEVMODEW* pdm, LPWSTR logAddress, ULONG cPat, HSURF* patterns, ULONG cjCaps, ULONG* caps,
                      ULONG cjDevInfo, DEVINFO* devinfo, HDEV hdev, LPWSTR deviceName, HANDLE printer,
                      const PdlHooks* pdl);
BOOL BaseResetPDEV(DHPDEV oldPdev, DHPDEV newPdev);
VOID BaseCompletePDEV(DHPDEV dhpdev, HDEV hdev);
VOID BaseDisablePDEV(DHPDEV dhpdev);
HSURF BaseEnableSurface(DHPDEV dhpdev);
VOID BaseDisableSurface(DHPDEV dhpdev);
BOOL BaseStartDoc(SURFOBJ* pso, LPWSTR docName, DWORD jobId);
// Ends the document (also an aborted one). FALSE when the job's output did not
// reach the spooler whole: a data record was refused, or the records that
// close the job were.
BOOL BaseEndDoc(SURFOBJ* pso, FLONG fl);
BOOL BaseStartPage(SURFOBJ* pso);
BOOL BaseSendPage(SURFOBJ* pso);
BOOL BaseStartBanding(SURFOBJ* pso, POINTL* origin);
BOOL BaseNextBand(SURFOBJ* pso, POINTL* origin);
// The block of an escape's surface; null (ERROR_INVALID_PARAMETER) when it
// fails the signature test.
PDEV* EscapePdev(SURFOBJ* pso);
// The code a QUERYESCSUPPORT asks about: the low 16 bits of its input, 0 without one.
ULONG QueriedEscape(ULONG cjIn, PVOID pvIn);
ULONG BaseEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG BaseDrawEscape(SURFOBJ* pso, ULONG iEsc, CLIPOBJ* pco, RECTL* prcl, ULONG cjIn, PVOID pvIn);
BOOL BaseCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt);
BOOL BaseBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
                POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4);
BOOL BaseStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                    POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt, ULONG mode);
BOOL BaseFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                  FLONG options);
BOOL BaseStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                    LINEATTRS* la, MIX mix);
BOOL BaseStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                           LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options);
BOOL BaseTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                 BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
ULONG BaseGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo);
BOOL BaseRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo, ULONG hatch);
ULONG BaseDitherColor(DHPDEV dhpdev, ULONG mode, ULONG rgb, ULONG* pul);

// The write hook of the command stream: the bytes go to the language layer's router.
BOOL BaseWrite(PDEV* pdev, const void* bytes, ULONG length);

// Device description.
void FillGdiinfo(PDEV* pdev, GDIINFO* gdi);
// FALSE when the palette cannot be made.
BOOL FillDevinfo(PDEV* pdev, DEVINFO* devinfo);
ULONG PickHalftonePatternSize(ULONG xDpi, ULONG yDpi, ULONG variant);

// N-up layout codes (DEVMODE byte 782): logical pages per sheet (1 for codes
// outside 1..13), and the tests on a logical page number n (1 = first page).
ULONG NupCellsPerSheet(ULONG code);
USHORT NupSwapOrientation(USHORT orientation, ULONG code);
BOOL NupIsFirstCell(ULONG n, ULONG code);
BOOL NupIsLastCell(ULONG n, ULONG code);
// Booklet printing is the spooler output mode of booklet pairs (it forces the
// codes 8 and 9); the same codes without it are a plain 2-up sheet.
bool IsBookletJob(const PDEV* pdev);

// N-up placement: base/nup.h.
// Steps of raster mode that the base driver calls.
HSURF RasterEnableSurface(PDEV* pdev);
void RasterStartPage(PDEV* pdev);             // the band bitmap to white
BOOL RasterSendPage(PDEV* pdev);
BOOL RasterStartBanding(PDEV* pdev, POINTL* origin);
BOOL RasterNextBand(PDEV* pdev, POINTL* origin);
ULONG RasterDitherColor(PDEV* pdev, ULONG mode, ULONG rgb, ULONG* pul);
