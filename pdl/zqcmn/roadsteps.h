// Steps of the job road that the routing and the page life cycle take from
// the other units of the language layer and the base driver.
#pragma once
#include "base/pdev.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/tone.h"
#include "win/winddi.h"

// PJL job header and universal exit: pjl.h.

// Page set-up, the page's print command and inserted sheets: pagesetup.h.

// Blank-page removal and page staging: staging.h.

// Fax batch files (ztfaxnt.cpp; the whole-file services: ztfaxnt.h).
void FaxJobPrepare(PDEV* pdev);
void FaxJobFileWrite(PDEV* pdev, const void* bytes, ULONG length);
void FaxJobFinish(PDEV* pdev);
void FaxJobBufferFree(PDEV* pdev);

// Index-tab capture (tabcapture.cpp).
void TabCaptureWrite(PDEV* pdev, const void* bytes, ULONG length);
void TabCaptureFree(PDEV* pdev);

// Page plan (pageplan.cpp).
void PagePlanFree(PDEV* pdev);

// Tone curves and colour modes: tone.h.

// Drawing bodies, paths, clips and fonts (quilmnt/).
void OutputFontConfig(PDEV* pdev);  // the job's "foc" lines, at its first page start
void FreePathCache(PDEV* pdev);
void FreeClipCache(PDEV* pdev);
BOOL PdlCopyBitsBody(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt);
BOOL PdlBitBltBody(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
                   POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4);
BOOL PdlStretchBltBody(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt,
                       ULONG mode);
BOOL OutputText(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
BOOL PathFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix, FLONG options);
BOOL PathStroke(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                LINEATTRS* la, MIX mix);
BOOL PathStrokeFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke, LINEATTRS* la,
                    BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options);
