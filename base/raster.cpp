// Raster mode: the band bitmap, the page and band cycle, sending bitmaps as
// images, the driver's dither patterns, and engine-drawn glyph bitmaps.
#include "base/raster.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/basedrv.h"
#include "base/splout.h"
#include "win/wingdi.h"

namespace {

// Neutral colour adjustment for halftoned stretching.
COLORADJUSTMENT NeutralAdjustment() {
  COLORADJUSTMENT ca{};
  ca.caSize = sizeof ca;
  ca.caRedGamma = ca.caGreenGamma = ca.caBlueGamma = 10000;
  ca.caReferenceWhite = 10000;
  return ca;
}

// The band bitmap, locked; null when the block has none.
SURFOBJ* BandBitmap(PDEV* pdev) {
  // Answers null in three cases: no surface yet, a lock that fails, and a bitmap without pixel
  // memory. A non-null result can therefore be written through pvBits or pvScan0 without another
  // check.
  HSURF surf = Native(pdev).surface;
  SURFOBJ* so = surf ? EngLockSurface(surf) : nullptr;
  return so && so->pvBits ? so : nullptr;
}

void FillWhite(SURFOBJ* so) { std::memset(so->pvBits, 0xFF, so->cjBits); }

// A row's length in bytes, padding included. The sign of lDelta only gives the direction of the
// rows, so it is dropped here, while Row keeps it to step the right way from pvScan0.
size_t RowBytes(const SURFOBJ* so) { return static_cast<size_t>(so->lDelta < 0 ? -so->lDelta : so->lDelta); }

uint8_t* Row(SURFOBJ* so, LONG y) {
  return static_cast<uint8_t*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
}

bool WatermarkSet(const DevmodeBasePart& dm) { return dm.watermarkIndex != 0 && dm.Watermark_Use != 0; }

// A watermark drawn on this page: FirstPageOnly keeps it to the first page.
bool PageWatermark(PDEV* pdev) {
  const DevmodeBasePart& dm = pdev->devmode.base;
  return WatermarkSet(dm) && !(dm.FirstPageOnly != 0 && pdev->pageCounter > 1);
}

// Prepares the page bitmap for the watermark: inverted when the watermark
// goes under the page, else lightened with the page pattern.
void PrepareForWatermark(SURFOBJ* so, uint8_t order) {
  // Both changes suit the ROP that RasterSendPage uses next. kRopWatermarkUnder paints the brush
  // where a source bit is 1 and keeps the destination where it is 0, so the page's black must
  // first become 1. kRopSrcAndDst keeps the destination under white, so the bits set by the
  // pattern let what lies beneath show through.
  const size_t n = RowBytes(so);
  for (LONG y = 0; y < so->sizlBitmap.cy; ++y) {
    uint8_t* row = Row(so, y);
    if (order == 1) {
      for (size_t i = 0; i < n; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    } else {
      const uint8_t pattern = kPageLightening[y % 8];
      for (size_t i = 0; i < n; ++i) row[i] |= pattern;
    }
  }
}

// Cuts a destination rectangle and the source rectangle of the same size
// that starts at `src` to both surfaces. False when nothing is left.
bool ClipCopy(RECTL* d, RECTL* s, POINTL src, SIZEL dstSize, SIZEL srcSize) {
  // Each cut is applied to both rectangles, so they stay the same size. Example: destination {-10,
  // 0, 90, 50} from source point (0, 5), with a 60 x 100 destination surface and a 100 x 40
  // source. The left loses 10, the right 30 and the bottom 15, which gives {0, 0, 60, 35} from
  // {10, 5, 70, 40}. The sums are 64-bit so that extreme coordinates cannot wrap.
  int64_t dl = d->left, dt = d->top, dr = d->right, db = d->bottom;
  int64_t sl = src.x, st = src.y, sr = sl + (dr - dl), sb = st + (db - dt);
  int64_t cut = std::max<int64_t>({0, -dl, -sl});
  dl += cut, sl += cut;
  cut = std::max<int64_t>({0, -dt, -st});
  dt += cut, st += cut;
  cut = std::max<int64_t>({0, dr - dstSize.cx, sr - srcSize.cx});
  dr -= cut, sr -= cut;
  cut = std::max<int64_t>({0, db - dstSize.cy, sb - srcSize.cy});
  db -= cut, sb -= cut;
  // Both output rectangles are left untouched here; the caller must not draw with them.
  if (dl >= dr || dt >= db) return false;
  *d = RECTL{static_cast<LONG>(dl), static_cast<LONG>(dt), static_cast<LONG>(dr), static_cast<LONG>(db)};
  *s = RECTL{static_cast<LONG>(sl), static_cast<LONG>(st), static_cast<LONG>(sr), static_cast<LONG>(sb)};
  return true;
}

}  // namespace

RasterBandLayout RasterLayout(LONG width, LONG height, bool blackAndWhite) {
  RasterBandLayout l{};
  l.format = blackAndWhite ? BMF_1BPP : BMF_24BPP;
  const uint64_t w = width > 0 ? static_cast<uint64_t>(width) : 0;
  // Rounded up to whole bytes. At 4840 x 6894, a colour row takes 14520 bytes and 600 rows fit the
  // limit, so the page needs several bands; a one-bit row takes 605 bytes and the whole page fits
  // in one.
  const uint64_t bpl = blackAndWhite ? (w + 7) / 8 : (w * 24 + 7) / 8;
  l.bytesPerLine = static_cast<ULONG>(std::min<uint64_t>(bpl, 0xFFFFFFFF));
  const uint64_t fit = bpl ? kRasterMaxBandBytes / bpl : 0;
  // At least one row, even for an empty page or a row longer than the limit, so the band height
  // that RasterNextBand multiplies by is never zero.
  l.bandHeight = static_cast<LONG>(std::max<uint64_t>(1, std::min<uint64_t>(height > 0 ? height : 0, fit)));
  return l;
}

// ---- Surface, pages and bands ---------------------------------------------------

HSURF RasterEnableSurface(PDEV* pdev) {
  const DevmodeBasePart& dm = pdev->devmode.base;
  LONG width = dm.printableAreaDots[2] - dm.printableAreaDots[0];
  LONG height = dm.printableAreaDots[3] - dm.printableAreaDots[1];
  // The swap comes before the layout, since the row length and thus the band height depend on the
  // width actually used.
  if (pdev->docOrientation == 2) std::swap(width, height);
  if (width <= 0 || height <= 0) return nullptr;
  const RasterBandLayout l = RasterLayout(width, height, dm.mirror.dmColor == 1);
  HSURF surf = reinterpret_cast<HSURF>(EngCreateBitmap(SIZEL{width, l.bandHeight}, 0, l.format, BMF_TOPDOWN, nullptr));
  if (!surf) return nullptr;
  // Only a bitmap shorter than the page is marked for banding. The engine then asks for the page
  // band by band through RasterNextBand; otherwise the whole page leaves through RasterSendPage.
  if ((l.bandHeight < height && !EngMarkBandingSurface(surf)) ||
      !EngAssociateSurface(surf, Native(pdev).hdev, kRasterSurfaceHooks)) {
    EngDeleteSurface(surf);
    return nullptr;
  }
  // The bitmap itself only knows its band height, so RasterNextBand needs the page height kept
  // here to find the last band.
  pdev->rasterPageHeight = static_cast<uint32_t>(height);
  pdev->rasterBand = 0;
  return surf;
}

void RasterStartPage(PDEV* pdev) {
  pdev->rasterBand = 0;
  if (SURFOBJ* so = BandBitmap(pdev)) FillWhite(so);
}

BOOL RasterStartBanding(PDEV* pdev, POINTL* origin) {
  pdev->rasterBand = 0;
  if (origin) *origin = POINTL{0, 0};
  return TRUE;
}

// Sends the band just drawn and tells the engine where the next one starts; the origin (-1, -1)
// ends the page. With 6894 rows in bands of 600, indexes 0 to 10 are full bands and index 11
// covers rows 6600 to 6894.
BOOL RasterNextBand(PDEV* pdev, POINTL* origin) {
  SURFOBJ* so = BandBitmap(pdev);
  if (!so) {
    if (origin) *origin = POINTL{-1, -1};
    return FALSE;
  }
  const int64_t bandHeight = so->sizlBitmap.cy;
  const int64_t pageHeight = static_cast<uint32_t>(pdev->rasterPageHeight);
  const int64_t index = static_cast<uint32_t>(pdev->rasterBand);
  const int64_t top = index * bandHeight, next = top + bandHeight;
  // The last band may reach past the page: only its rows on the page go.
  RECTL band{0, static_cast<LONG>(top), so->sizlBitmap.cx, static_cast<LONG>(std::min(next, pageHeight))};
  if (next < pageHeight) {
    SendBandAsImage(pdev, so, &band, kRopSrcAndDst, 0);
    // On a failed flush the index, the bitmap and the caller's origin stay as they were.
    if (!FlushOutputBuffer(pdev)) return FALSE;
    // The bitmap is reused for the next band; without the fill, this band's marks would be sent
    // again further down the page.
    FillWhite(so);
    pdev->rasterBand = static_cast<uint32_t>(index + 1);
    if (origin) *origin = POINTL{0, static_cast<LONG>(next)};
    return TRUE;
  }
  // Empty when the index already lies past the page, and then nothing is sent. The index does not
  // advance after the last band; RasterStartPage or RasterStartBanding sets it back to 0.
  if (band.top < band.bottom) SendBandAsImage(pdev, so, &band, kRopSrcAndDst, 0);
  if (origin) *origin = POINTL{-1, -1};
  return TRUE;
}

BOOL RasterSendPage(PDEV* pdev) {
  SURFOBJ* so = BandBitmap(pdev);
  if (!so) return TRUE;
  DevmodeBasePart& dm = pdev->devmode.base;
  const bool pageMark = PageWatermark(pdev);
  if (pageMark) PrepareForWatermark(so, dm.lpWatermarkOrder);
  RECTL all{0, 0, so->sizlBitmap.cx, so->sizlBitmap.cy};
  // Tests the watermark setting and not pageMark, so pages after the first under FirstPageOnly
  // also go out with mode 2, but with their bits unchanged and the ordinary ROP.
  if (WatermarkSet(dm) && dm.lpWatermarkOrder == 1) {
    const uint8_t saved = dm.derivedGraphicsMode;
    dm.derivedGraphicsMode = 2;
    if (pageMark)
      SendBandAsImage(pdev, so, &all, kRopWatermarkUnder, 0x808080);
    else
      SendBandAsImage(pdev, so, &all, kRopSrcAndDst, 0);
    // dm refers to the device block's own settings, so the mode has to be put back for whatever
    // reads it after this image.
    dm.derivedGraphicsMode = saved;
  } else {
    SendBandAsImage(pdev, so, &all, kRopSrcAndDst, 0);
  }
  return FlushOutputBuffer(pdev);
}

// Leaves the band index alone and, unlike RasterSendPage and RasterNextBand, does not call
// FlushOutputBuffer.
void RasterFlushBand(PDEV* pdev) {
  SURFOBJ* so = BandBitmap(pdev);
  if (!so) return;
  RECTL all{0, 0, so->sizlBitmap.cx, so->sizlBitmap.cy};
  SendBandAsImage(pdev, so, &all, kRopSrcAndDst, 0);
  FillWhite(so);
}

// ---- Bitmaps as images ------------------------------------------------------------

BOOL SendBandAsImage(PDEV* pdev, SURFOBJ* bitmap, RECTL* rect, ROP4 rop4, ULONG colour) {
  if (!pdev || !bitmap || !rect) return FALSE;
  Native(pdev).pdl->enableSurface(pdev);
  // The temporary surface has no pixels of its own. It carries the device block as its handle and
  // gives the language layer's bitBlt a device target to draw on, 24-bit even when the bitmap is
  // one-bit.
  HSURF temp = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), bitmap->sizlBitmap, BMF_24BPP);
  if (!temp) return FALSE;
  BOOL ok = FALSE;
  if (EngAssociateSurface(temp, Native(pdev).hdev, kImageSurfaceHooks)) {
    if (SURFOBJ* target = EngLockSurface(temp)) {
      // A copy, so the call cannot change the caller's rectangle. The source point stays (0, 0)
      // because a band's first row is the bitmap's first row wherever the band lies on the page.
      RECTL r = *rect;
      POINTL src{0, 0};
      BRUSHOBJ brush{};
      brush.iSolidColor = colour;
      brush.ulRGBColor = colour;
      Native(pdev).pdl->bitBlt(target, bitmap, nullptr, nullptr, nullptr, &r, &src, nullptr, &brush, nullptr, rop4);
      EngUnlockSurface(target);
      ok = TRUE;
    }
  }
  // Reached whether or not the association and the lock worked, so the surface never outlives the
  // call.
  EngDeleteSurface(temp);
  return ok;
}

BOOL SendSurfaceAsImage(PDEV* pdev, SURFOBJ* bitmap, RECTL* rect) {
  return SendBandAsImage(pdev, bitmap, rect, 0, 0);
}

// ---- Colours and the engine's drawing -------------------------------------------------

ULONG DitherColorPattern(ULONG rgb, ULONG* pul) {
  const ULONG red = rgb & 0xFF, green = (rgb >> 8) & 0xFF, blue = (rgb >> 16) & 0xFF;
  // The weights add up to 16, so white gives exactly 255. Pure red gives 5 * 255 / 16 = 79 and
  // takes pattern 79 / 4 = 19. Very dark colours can also round down to 0 and are then left to the
  // engine like black.
  const ULONG luminance = (5 * red + 9 * green + 2 * blue) / 16;
  if (luminance == 0 || luminance == 255 || !pul) return DCR_HALFTONE;
  const uint8_t* pattern = kRasterDither[luminance / 4];
  for (int row = 0; row < 8; ++row) pul[row] = pattern[row];
  return DCR_DRIVER;
}

ULONG RasterDitherColor(PDEV*, ULONG, ULONG rgb, ULONG* pul) { return DitherColorPattern(rgb, pul); }

BOOL RasterStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                      COLORADJUSTMENT* pca, POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt) {
  COLORADJUSTMENT neutral = NeutralAdjustment();
  // The caller's adjustment wins when there is one; the local one only has to live until the
  // engine returns.
  return EngStretchBlt(dst, src, mask, pco, pxlo, pca ? pca : &neutral, htOrg, dstRect, srcRect, maskPt, HALFTONE);
}

BOOL RasterCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt) {
  if (!dst || !src || !dstRect) return FALSE;
  const POINTL from = srcPt ? *srcPt : POINTL{0, 0};
  const RECTL& d = *dstRect;
  // A plain copy takes the whole one-bit source from its origin and lies fully inside the
  // destination. The extents are compared in 64 bits so that a wide rectangle cannot overflow the
  // subtraction.
  const bool plain = from.x == 0 && from.y == 0 && d.left >= 0 && d.top >= 0 && d.right <= dst->sizlBitmap.cx &&
                     d.bottom <= dst->sizlBitmap.cy &&
                     static_cast<int64_t>(d.right) - d.left == src->sizlBitmap.cx &&
                     static_cast<int64_t>(d.bottom) - d.top == src->sizlBitmap.cy && src->iBitmapFormat == BMF_1BPP;
  if (plain) return EngCopyBits(dst, src, pco, pxlo, dstRect, srcPt);
  RECTL to = d, fromRect{};
  // A copy that falls wholly outside either surface counts as done, not as failed.
  if (!ClipCopy(&to, &fromRect, from, dst->sizlBitmap, src->sizlBitmap)) return TRUE;
  COLORADJUSTMENT neutral = NeutralAdjustment();
  // Both rectangles have equal size after ClipCopy, so nothing is scaled; the stretch is used for
  // its halftoning of colours.
  return EngStretchBlt(dst, src, nullptr, pco, pxlo, &neutral, nullptr, &to, &fromRect, nullptr, HALFTONE);
}

// ---- Glyph outline bitmaps --------------------------------------------------------

HBITMAP CreateGlyphBitmap(HDEV hdev, LONG width, LONG height, ULONG scale) {
  const int64_t w = static_cast<int64_t>(width) * scale / 10000;
  const int64_t h = static_cast<int64_t>(height) * scale / 10000;
  // Small sizes can round down to nothing: width 3 at scale 2500 gives 0 and no bitmap. The upper
  // limit also keeps the casts to LONG below in range.
  if (w <= 0 || h <= 0 || w > 0x100000 || h > 0x100000) return nullptr;
  // Whole bytes, then rounded up to a multiple of four: 25 pixels take 4 bytes, 33 pixels take 5
  // and become 8.
  const LONG stride = static_cast<LONG>(((w + 7) / 8 + 3) & ~int64_t{3});
  HBITMAP bmp = EngCreateBitmap(SIZEL{static_cast<LONG>(w), static_cast<LONG>(h)}, stride, BMF_1BPP, BMF_TOPDOWN,
                                nullptr);
  // Drawn by the engine alone: the association only names the device.
  if (bmp) EngAssociateSurface(reinterpret_cast<HSURF>(bmp), hdev, 0);
  return bmp;
}

FIX ScaleFix(FIX value, ULONG scale, FIX origin) {
  // In sixteenths, C++ division already cuts toward zero.
  return static_cast<FIX>((static_cast<int64_t>(value) - origin) * static_cast<int64_t>(scale) / 10000);
}

// Copies the path in scaled form, batch by batch, then lets the engine stroke and fill it. On
// success the surface stays locked, and the caller hands it with the bitmap to DeleteGlyphBitmap;
// on failure it is unlocked here, but the bitmap still belongs to the caller.
SURFOBJ* RenderGlyphPath(HBITMAP bitmap, PATHOBJ* path, ULONG scale, FIX xOrigin, FIX yOrigin) {
  if (!bitmap || !path) return nullptr;
  SURFOBJ* so = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  if (!so) return nullptr;
  PATHOBJ* scaled = EngCreatePath();
  if (!scaled) {
    EngUnlockSurface(so);
    return nullptr;
  }
  bool ok = true;
  std::vector<POINTFIX> pts;
  PATHOBJ_vEnumStart(path);
  PATHDATA pd{};
  BOOL more;
  do {
    more = PATHOBJ_bEnum(path, &pd);
    // In a do-while loop, continue goes to the test of more, so an empty batch does not end the
    // enumeration early.
    if (!pd.pptfx) continue;
    pts.resize(pd.count);
    for (ULONG i = 0; i < pd.count; ++i)
      pts[i] = POINTFIX{ScaleFix(pd.pptfx[i].x, scale, xOrigin), ScaleFix(pd.pptfx[i].y, scale, yOrigin)};
    ULONG first = 0;
    // Only a batch that begins a subpath has a start point to move to. A later batch of the same
    // subpath continues from the current point, so all its points are drawn to.
    if ((pd.flags & PD_BEGINSUBPATH) && pd.count > 0) {
      PATHOBJ_bMoveTo(scaled, pts[0]);
      first = 1;
    }
    const ULONG rest = pd.count - first;
    if (rest > 0) {
      if (pd.flags & PD_BEZIERS) {
        // Each curve takes three points after the current one: a batch of 7 that begins a subpath
        // is one move and two curves. Any other remainder gives up the whole glyph.
        if (rest % 3 != 0) {
          ok = false;
          break;
        }
        PATHOBJ_bPolyBezierTo(scaled, pts.data() + first, rest);
      } else {
        PATHOBJ_bPolyLineTo(scaled, pts.data() + first, rest);
      }
    }
    if (pd.flags & PD_CLOSEFIGURE) PATHOBJ_bCloseFigure(scaled);
  } while (more);
  if (ok) {
    CLIPOBJ* clip = EngCreateClip();
    if (clip) {
      clip->iDComplexity = DC_RECT;
      clip->iFComplexity = FC_RECT;
      clip->rclBounds = RECTL{0, 0, so->sizlBitmap.cx, so->sizlBitmap.cy};
      BRUSHOBJ white{};
      white.iSolidColor = 0xFFFFFF;
      white.ulRGBColor = 0xFFFFFF;
      LINEATTRS la{};
      la.fl = LA_STARTGAP;
      la.iJoin = JOIN_MITER;
      la.iEndCap = ENDCAP_BUTT;
      la.elWidth.l = 1;
      POINTL org{0, 0};
      // The stroke, one pixel wide, marks thin parts whose fill alone might cover no pixel.
      // Winding mode keeps overlapping contours of the same direction solid.
      EngStrokeAndFillPath(so, scaled, clip, nullptr, &white, &la, &white, &org, 0x0D0D, FP_WINDINGMODE);
      EngDeleteClip(clip);
    } else {
      ok = false;
    }
  }
  EngDeletePath(scaled);
  if (!ok) {
    EngUnlockSurface(so);
    return nullptr;
  }
  return so;
}

void DeleteGlyphBitmap(HBITMAP bitmap, SURFOBJ* locked) {
  // The lock has to go before the surface is deleted. Either argument may be null, so a bitmap
  // whose rendering failed is deleted with a null lock.
  if (locked) EngUnlockSurface(locked);
  if (bitmap) EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}
