// The language layer's common unit: the one output road of every written
// byte, the job and page life cycle kept in the `JobState`, and the common
// pre-step each drawing entry runs before its body.
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// The most bytes a write callback takes in one call (its length is 16 bits).
inline constexpr ULONG kMaxRoadWrite = 65535;

// The road of every byte of job output: dropped while output is suppressed or
// for a fax job without destinations; else page staging, the fax job files,
// index-tab capture, or the device block's write callback (at most 65,535
// bytes per call; longer data is passed on in such pieces).
void RouteOutput(PDEV* pdev, const void* bytes, ULONG length);
// The last step of that road: the block's write callback, in pieces of at
// most 65,535 bytes.
void WriteToSpooler(PDEV* pdev, const void* bytes, ULONG length);
// Whether the road now takes bytes straight to that callback (nothing
// suppressed, staged, captured or kept for a fax), and the callback.
bool RoutesToSpooler(PDEV* pdev);
PdevWriteFn SpoolerWrite(PDEV* pdev);

// DrvStartDoc: the job's state from scratch (user name, user check and user
// option flags are kept: they arrive before the document starts).
void JobStart(PDEV* pdev, LPCWSTR docName);
// DrvEndDoc: the trailer when the header was written and the end of the
// document was seen, then the job's blocks are freed.
void JobEnd(PDEV* pdev);
// DrvResetPDEV: the new block takes the running job's state; while a document
// is in progress it also keeps the old job's private settings and takes only
// the page-dependent DEVMODE fields of its own.
void JobResetPDEV(PDEV* newPdev, PDEV* oldPdev);
// The language layer's page start: page size, leading inserts, the page set-up once per page.
void PageStart(PDEV* pdev);

// Common pre-steps of the drawing entries: checks, drawing kind, ink check.
// TRUE when the checks passed (the entries do not use the result).
BOOL CmnStretchBlt(SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect);
BOOL CmnCopyBits(SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect);
BOOL CmnBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, RECTL* trgRect, BRUSHOBJ* pbo, ROP4 rop4);
BOOL CmnTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, RECTL* extra, RECTL* opaque, BRUSHOBJ* fore,
                BRUSHOBJ* opaqueBrush, MIX mix);
BOOL CmnFillPath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix, FLONG options);
BOOL CmnStrokePath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix);
BOOL CmnStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, BRUSHOBJ* stroke, BRUSHOBJ* fill, MIX mix, FLONG options);
ULONG CmnDrawEscape(void);        // 0: no draw escape is supported
ULONG CmnGetGlyphMode(void);      // FO_GLYPHBITS
ULONG CmnEnableSurface(void);     // 1
// DCR_HALFTONE for one-bit output in the language mode, else DCR_SOLID; an
// invalid block: error 87 and 0.
ULONG CmnDitherColor(DHPDEV dhpdev);

// One-bit output: `f1Plane1Bit_Check` 1 in the page-description-language mode.
bool IsOneBitOutput(const PDEV* pdev);
