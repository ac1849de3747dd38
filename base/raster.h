// Raster mode: the engine draws the page into the driver's band bitmap, and
// each finished band leaves as an image through the language layer's bitmap
// output. The page and band steps the base driver calls are declared in
// basedrv.h (Raster*); this header holds what other units use.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// At most this many bytes in one band bitmap.
inline constexpr uint32_t kRasterMaxBandBytes = 0x850000;
// Hooks of the band surface (BITBLT, STRETCHBLT, TEXTOUT, COPYBITS) and of the
// temporary device surface an image is drawn through.
inline constexpr FLONG kRasterSurfaceHooks = 0x40B;
inline constexpr FLONG kImageSurfaceHooks = 0x4EB;
inline constexpr ROP4 kRopSrcAndDst = 0x8888;
inline constexpr ROP4 kRopWatermarkUnder = 0xE2E2;

inline constexpr int kRasterDitherLevels = 64;
extern const uint8_t kRasterDither[kRasterDitherLevels][8];
extern const uint8_t kPageLightening[8];

// Sends the band bitmap drawn so far and fills it with white.
void RasterFlushBand(PDEV* pdev);

// Geometry of the band bitmap of a page of width x height pixels.
struct RasterBandLayout {
  ULONG format;        // BMF_1BPP or BMF_24BPP
  ULONG bytesPerLine;  // without the bitmap's row padding
  LONG bandHeight;     // scan lines per band, at most the page height
};
// Black-and-white pages (mirror colour 1) are one bit per pixel, others 24.
RasterBandLayout RasterLayout(LONG width, LONG height, bool blackAndWhite);

// Draws `rect` (page coordinates) of the bitmap, from its top-left pixel,
// through the language layer's BitBlt with the given ROP4 and a solid brush
// of `colour` (0x00BBGGRR). FALSE when the temporary surface cannot be made.
BOOL SendBandAsImage(PDEV* pdev, SURFOBJ* bitmap, RECTL* rect, ROP4 rop4, ULONG colour);
// The same with ROP4 0 and brush colour 0 (N-up frame lines).
BOOL SendSurfaceAsImage(PDEV* pdev, SURFOBJ* bitmap, RECTL* rect);

// The 8 x 8 pattern of a colour, one row per dword in its low byte.
// DCR_HALFTONE for pure black and white (and a null buffer), else DCR_DRIVER.
ULONG DitherColorPattern(ULONG rgb, ULONG* pul);

// The engine's own CopyBits and StretchBlt into the band bitmap: stretching
// is always halftoned (with a neutral colour adjustment when none is given);
// a copy that is not a plain one-bit copy of the whole source is clipped and
// stretched that way.
BOOL RasterCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt);
BOOL RasterStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt);

// One-bit bitmaps of scaled glyph outlines (text output). The bitmap holds
// width x height device units scaled by scale / 10000; RenderGlyphPath draws
// the outline scaled about (xOrigin, yOrigin) (28.4) in white on black and
// answers the locked bitmap, null when it cannot.
HBITMAP CreateGlyphBitmap(HDEV hdev, LONG width, LONG height, ULONG scale);
SURFOBJ* RenderGlyphPath(HBITMAP bitmap, PATHOBJ* path, ULONG scale, FIX xOrigin, FIX yOrigin);
void DeleteGlyphBitmap(HBITMAP bitmap, SURFOBJ* locked);
// (value - origin) x scale / 10000, all 28.4, cut toward zero to sixteenths.
FIX ScaleFix(FIX value, ULONG scale, FIX origin);
