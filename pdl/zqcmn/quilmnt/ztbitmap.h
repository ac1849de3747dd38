// Bit-block transfers in QUILM2: the bodies of DrvCopyBits, DrvStretchBlt and
// DrvBitBlt. Raster operations without a source become one rectangle
// command; source bitmaps become one-bit images (from one-bit sources) or
// eight-bit ink images (0 no ink, 255 full ink). What the language cannot
// express goes back to the engine.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "pdl/zqcmn/zqimage.h"
#include "win/winddi.h"

// One transfer: the source rectangle of `source` to the destination
// rectangle (device units before the page transform).
struct BitmapRequest {
  PDEV* pdev = nullptr;
  SURFOBJ* source = nullptr;  // STYPE_BITMAP, or null
  XLATEOBJ* xlate = nullptr;
  LONG srcX = 0, srcY = 0, srcW = 0, srcH = 0;
  LONG dstX = 0, dstY = 0, dstW = 0, dstH = 0;
  ULONG rop3 = 0xCC;
  ULONG brushMode = 2;  // 1 transparent, 2 opaque
  BRUSHOBJ* brush = nullptr;
  CLIPOBJ* clip = nullptr;
};

BOOL PdlCopyBitsBody(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                     POINTL* pptlSrc);
BOOL PdlStretchBltBody(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                       ULONG iMode);
BOOL PdlBitBltBody(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4);

// ROP4 classes: 1 both halves equal; 2 foreground NOP over a pattern-only
// background; 3 the reverse; 5 0xAACC; 4 0xCCAA; 0 anything else.
int ClassifyRop4(ROP4 rop4);

// Realized hatch brushes (kinds 0 to 5) and their two palette words; the
// setters answer the previous word (0 and no change without one).
BOOL IsHatchBrush(BRUSHOBJ* pbo);
ULONG SetBrushBitColour1(BRUSHOBJ* pbo, ULONG colour);
ULONG SetBrushBitColour0(BRUSHOBJ* pbo, ULONG colour);

// Rectangle fills: `mix` carries the ROP2 in its low byte.
BOOL FillRectangle(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG mix, BRUSHOBJ* pbo,
                   BRUSHOBJ* pboLine, LINEATTRS* plineattrs, CLIPOBJ* pco);
BOOL FillRectangleRop(PDEV* pdev, LONG x, LONG y, LONG width, LONG height, ULONG rop3, BRUSHOBJ* pbo, CLIPOBJ* pco);

BOOL OutputBitmap(const BitmapRequest& request);

// Makes every extent positive; answers the mirror code (bit 0 horizontal,
// bit 1 vertical) of the extents that were negative on one side only.
ULONG NormaliseBlt(SURFOBJ* pso, LONG* dstX, LONG* dstY, LONG* dstW, LONG* dstH, LONG* srcX, LONG* srcY, LONG* srcW,
                   LONG* srcH);
// A new zeroed block (EngAllocMem, free with EngFreeMem) with the image
// mirrored by `code`, or null. bitsPerPixel is 1 or 8.
uint8_t* TransformImage(const uint8_t* image, LONG width, LONG height, ULONG rowBytes, int bitsPerPixel, ULONG code);
void MirrorRow1(const uint8_t* src, uint8_t* dst, LONG width);
void MirrorRow8(const uint8_t* src, uint8_t* dst, LONG width);
// dst receives `bits` bits of src starting `shift` bits (0..7) into it.
void ShiftRowLeft(const uint8_t* src, uint8_t* dst, ULONG bits, ULONG shift);
void CopyRowInverted(const uint8_t* src, uint8_t* dst, ULONG bytes);

// Palette words of a colour translation; the number written (0: none).
ULONG DibGetPalette(XLATEOBJ* pxlo, ULONG n, ULONG* out);
ULONG DibGetPaletteSrc(XLATEOBJ* pxlo, ULONG n, ULONG* out);

// Ink (255 - grey) of an RGB colour 0x00BBGGRR.
uint8_t InkOfColour(ULONG colour);
// One row of `width` source pixels to ink bytes; the Alt form for one-bit
// output takes colours from the source palette.
void ConvertRowsToInk(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width);
// The inks of `width` untranslated pixels of blue, green and red bytes, `step`
// (3 or 4) bytes apart: eight at a time where the processor allows.
void InkOfBgrRow(const uint8_t* src, uint8_t* dst, LONG width, int step);
// The inks of the colours of 8, 16, 24 and 32 bpp pixels already translated in
// one image, so that a colour costs one translation per image, not per run or row.
struct InkCache {
  static constexpr ULONG kSlots = 4096;
  ULONG colour[kSlots];
  uint8_t ink[kSlots];
  uint8_t filled[kSlots];  // zero: empty
  // The inks of the 256 values of an 8 bpp image, each translated when the image first has it.
  uint8_t index[256];
  uint8_t indexKnown[256];  // zero: not yet
  uint8_t indexWhole;       // nonzero: all 256 known (a table translation)
};
void ConvertRowsToInk(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width, InkCache* cache);
void ConvertRowsToInkAlt(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width);
