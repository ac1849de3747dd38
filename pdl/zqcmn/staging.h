// Blank-page removal and page staging.
//
// For the PCL language types every byte of a page is held in a 1,024,000-byte
// buffer that spills into the staging file; at the page end a blank page is
// dropped and a page with ink is sent on. The ink checks decide, call by
// call, whether a page is still blank: one set asked before each drawing
// call, one asked by the writers right before they write (which keeps the
// page-unmarked flag that withholds the eject of an empty QUILM2 page).
// Every check answers 1 when nothing marks the page and 0 when ink is put.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

inline constexpr ULONG kStageBufferSize = 1024000;
inline constexpr ULONG kStageChunkSize = 16384;

// The job's buffer (only when staging is on) and its release.
void PageStageInit(PDEV* pdev);
void PageStageFree(PDEV* pdev);
// Holds output of an open page; a full buffer is flushed first. Between
// pages the output goes straight on.
void PageStageWrite(PDEV* pdev, const void* bytes, ULONG length);
// Empties the buffer: into the staging file while a page is open, else to the
// output. When the staging file cannot take the bytes, the page is sent on as
// it stands and no longer counts as blank (its bytes are never lost); at the
// page end the bytes of a page still blank are simply dropped.
void PageStageFlush(PDEV* pdev);
// Sends the page held in the staging file to the output and forgets it.
void PageStageReplay(PDEV* pdev);
void SetPageBlank(PDEV* pdev, BOOL blank);
BOOL IsPageBlank(PDEV* pdev);

// Before a drawing call, with the call's arguments.
ULONG InkCheckTextOut(PDEV* pdev, SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, RECTL* extra, RECTL* opaque,
                      BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, MIX mix);
ULONG InkCheckBitBlt(PDEV* pdev, SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, RECTL* trgRect, BRUSHOBJ* pbo,
                     ROP4 rop4);
ULONG InkCheckStretchBlt(PDEV* pdev, SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect);
ULONG InkCheckCopyBits(PDEV* pdev, SURFOBJ* dst, SURFOBJ* src, RECTL* dstRect);
ULONG InkCheckFillPath(PDEV* pdev, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix, FLONG options);
ULONG InkCheckStrokePath(PDEV* pdev, PATHOBJ* ppo, BRUSHOBJ* pbo, MIX mix);
ULONG InkCheckStrokeAndFillPath(PDEV* pdev, PATHOBJ* ppo, BRUSHOBJ* stroke, BRUSHOBJ* fill, MIX mix,
                                FLONG options);

// Right before a writer writes, from the drawing-state caches.
// A path filled or stroked with `pbo` (colour: null when the call has none).
ULONG InkCheckPath(PDEV* pdev, BRUSHOBJ* pbo, const ULONG* colour);
// A glyph, by its character code.
ULONG InkCheckGlyph(PDEV* pdev, ULONG code);
// A one-bit image of `rows` rows of `rowBytes` bytes, `stride` bytes apart,
// and `count` bytes of an eight-bit ink image.
ULONG InkCheckImage1(PDEV* pdev, const uint8_t* bits, LONG stride, ULONG rowBytes, ULONG rows);
ULONG InkCheckImage8(PDEV* pdev, const uint8_t* bytes, ULONG count);

// 1 when drawing with `pbo` and `colour` under `rop2` leaves the page
// unmarked: ROP2 16 (white), or 13 (copy pen) with a white brush and colour.
ULONG IsWhiteRop(PDEV* pdev, BRUSHOBJ* pbo, const ULONG* colour, ULONG rop2);
