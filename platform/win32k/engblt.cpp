// The engine's own bit-block transfers into bitmap surfaces: raster
// operations with pattern, source and mask, colour translation, stretching.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/win32k/engine.h"

namespace eng {
namespace {

bool HasBits(const SURFOBJ* pso) {
  ULONG f = pso ? pso->iBitmapFormat : 0;
  return pso && pso->pvScan0 && BitsPerPixel(f) && f != BMF_4RLE && f != BMF_8RLE;
}

ULONG FormatMask(const SURFOBJ* pso) {
  ULONG bpp = BitsPerPixel(pso->iBitmapFormat);
  return bpp >= 32 ? 0xFFFFFFFF : (1u << bpp) - 1;
}

RECTL Ordered(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// Pixels left .. left + n - 1 of row `from` copied into row `to`.
void CopyRowPixels(SURFOBJ* so, LONG from, LONG to, LONG left, LONG n) {
  const uint64_t bpp = BitsPerPixel(so->iBitmapFormat);
  const uint8_t* src = static_cast<const uint8_t*>(so->pvScan0) + ptrdiff_t(from) * so->lDelta;
  uint8_t* dst = static_cast<uint8_t*>(so->pvScan0) + ptrdiff_t(to) * so->lDelta;
  const uint64_t first = uint64_t(left) * bpp, end = first + uint64_t(n) * bpp;  // in bits
  uint64_t at = first / 8;
  const uint64_t stop = end / 8;  // the byte of the first bit past the pixels
  auto part = [&](uint64_t byte, uint8_t mask) { dst[byte] = static_cast<uint8_t>((dst[byte] & ~mask) | (src[byte] & mask)); };
  if (first % 8) {
    uint8_t mask = static_cast<uint8_t>(0xFF >> (first % 8));
    if (at == stop) mask &= static_cast<uint8_t>(0xFF << (8 - end % 8));
    part(at, mask);
    if (at == stop) return;
    ++at;
  }
  std::memcpy(dst + at, src + at, stop - at);
  if (end % 8) part(stop, static_cast<uint8_t>(0xFF << (8 - end % 8)));
}

// A copy of the source pixels when source and target are one surface.
struct SourceView {
  const SURFOBJ* so = nullptr;
  std::vector<ULONG> copy;
  LONG w = 0, h = 0;
  void Take(const SURFOBJ* src, bool snapshot) {
    so = src;
    if (!snapshot) return;
    w = src->sizlBitmap.cx;
    h = src->sizlBitmap.cy;
    copy.resize(static_cast<size_t>(w) * h);
    for (LONG y = 0; y < h; ++y)
      for (LONG x = 0; x < w; ++x) copy[static_cast<size_t>(y) * w + x] = ReadPixel(src, x, y);
  }
  bool Inside(LONG x, LONG y) const {
    return x >= 0 && y >= 0 && x < so->sizlBitmap.cx && y < so->sizlBitmap.cy;
  }
  ULONG At(LONG x, LONG y) const {
    return copy.empty() ? ReadPixel(so, x, y) : copy[static_cast<size_t>(y) * w + x];
  }
};

}  // namespace
}  // namespace eng

using namespace eng;

extern "C" {

BOOL EngEraseSurface(SURFOBJ* pso, RECTL* prcl, ULONG iColor) {
  if (!HasBits(pso)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  RECTL all{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  RECTL r = Intersect(prcl ? Ordered(*prcl) : all, all);
  ULONG v = iColor & FormatMask(pso);
  for (LONG y = r.top; y < r.bottom; ++y)
    for (LONG x = r.left; x < r.right; ++x) WritePixel(pso, x, y, v);
  return TRUE;
}

BOOL EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclTrg,
               POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* /*pptlBrush*/, ROP4 rop4) {
  if (!HasBits(psoTrg) || !prclTrg) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  ULONG fore = rop4 & 0xFF, back = (rop4 >> 8) & 0xFF;
  auto usesSource = [](ULONG r) { return ((r >> 2) & 0x33) != (r & 0x33); };
  bool needSource = usesSource(fore) || (psoMask && usesSource(back));
  if (needSource && !HasBits(psoSrc)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (psoMask && !HasBits(psoMask)) psoMask = nullptr;
  RECTL trg = *prclTrg;
  POINTL src0 = pptlSrc ? *pptlSrc : POINTL{0, 0};
  POINTL mask0 = pptlMask ? *pptlMask : POINTL{0, 0};
  SourceView sv;
  if (needSource) sv.Take(psoSrc, psoSrc == psoTrg);
  Translator xlate(pxlo);
  ULONG mask = FormatMask(psoTrg);
  // What the operations read: the brush and the destination only when a
  // code uses them (a plain copy of the source reads neither).
  auto usesPattern = [](ULONG r) { return ((r >> 4) & 0x0F) != (r & 0x0F); };
  auto usesDest = [](ULONG r) { return ((r >> 1) & 0x55) != (r & 0x55); };
  const bool needPattern = usesPattern(fore) || (psoMask && usesPattern(back));
  const bool needDest = usesDest(fore) || (psoMask && usesDest(back));
  const std::vector<RECTL> clip = ClipRects(pco, RECTL{0, 0, psoTrg->sizlBitmap.cx, psoTrg->sizlBitmap.cy});
  if (!psoMask && fore == 0xCC && psoSrc != psoTrg) {
    // A plain copy of another surface: row by row, each pixel whose source
    // lies inside the source surface. A source row of whole bytes equal to
    // the one before it has the same translated values: the pixels of the
    // target row before it are copied.
    const int64_t shiftX = int64_t(src0.x) - trg.left, shiftY = int64_t(src0.y) - trg.top;
    const ULONG srcBpp = BitsPerPixel(psoSrc->iBitmapFormat);
    std::vector<ULONG> row;
    for (const RECTL& c : clip) {
      const RECTL r = Intersect(c, trg);
      const int64_t left = std::max<int64_t>(r.left, -shiftX);
      const int64_t right = std::min<int64_t>(r.right, psoSrc->sizlBitmap.cx - shiftX);
      const int64_t top = std::max<int64_t>(r.top, -shiftY);
      const int64_t bottom = std::min<int64_t>(r.bottom, psoSrc->sizlBitmap.cy - shiftY);
      if (left >= right || top >= bottom) continue;
      const LONG n = static_cast<LONG>(right - left);
      row.resize(static_cast<size_t>(n));
      const size_t span = srcBpp >= 8 ? static_cast<size_t>(n) * (srcBpp / 8) : 0;
      const uint8_t* before = nullptr;
      for (int64_t y = top; y < bottom; ++y) {
        const LONG sx = static_cast<LONG>(left + shiftX), sy = static_cast<LONG>(y + shiftY);
        const uint8_t* at = span ? static_cast<const uint8_t*>(psoSrc->pvScan0) + ptrdiff_t(sy) * psoSrc->lDelta +
                                       ptrdiff_t(sx) * (srcBpp / 8)
                                 : nullptr;
        if (before && std::memcmp(at, before, span) == 0) {
          // The row written last holds these pixels already.
          CopyRowPixels(psoTrg, static_cast<LONG>(y - 1), static_cast<LONG>(y), static_cast<LONG>(left), n);
          continue;
        }
        ReadRow(psoSrc, sx, sy, n, row.data());
        for (ULONG& v : row) v = xlate(v) & mask;
        before = at;
        WriteRow(psoTrg, static_cast<LONG>(left), static_cast<LONG>(y), n, row.data());
      }
    }
    return TRUE;
  }
  // A hatch or pattern is looked up once for the whole transfer.
  BrushTile tile;
  const bool tiled = needPattern && tile.Make(pbo, psoTrg);
  for (const RECTL& c : clip) {
    RECTL r = Intersect(c, trg);
    for (LONG y = r.top; y < r.bottom; ++y)
      for (LONG x = r.left; x < r.right; ++x) {
        LONG sx = src0.x + (x - trg.left), sy = src0.y + (y - trg.top);
        ULONG rop3 = fore;
        if (psoMask) {
          LONG mx = mask0.x + (x - trg.left), my = mask0.y + (y - trg.top);
          rop3 = ReadPixel(psoMask, mx, my) ? fore : back;
        }
        ULONG s = 0;
        if (needSource) {
          if (!sv.Inside(sx, sy)) continue;
          s = xlate(sv.At(sx, sy));
        }
        ULONG p = !needPattern ? 0 : tiled ? tile.At(x, y) : BrushValueAt(pbo, psoTrg, x, y);
        ULONG d = needDest ? ReadPixel(psoTrg, x, y) : 0;
        WritePixel(psoTrg, x, y, ApplyRop3(rop3, p, s, d) & mask);
      }
  }
  return TRUE;
}

BOOL EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                 POINTL* pptlSrc) {
  return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}

BOOL EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   COLORADJUSTMENT* /*pca*/, POINTL* /*pptlHTOrg*/, RECTL* prclDest, RECTL* prclSrc,
                   POINTL* pptlMask, ULONG /*iMode*/) {
  if (!HasBits(psoDest) || !HasBits(psoSrc) || !prclDest) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (psoMask && !HasBits(psoMask)) psoMask = nullptr;
  RECTL srcR = prclSrc ? *prclSrc : RECTL{0, 0, psoSrc->sizlBitmap.cx, psoSrc->sizlBitmap.cy};
  const RECTL& dstR = *prclDest;
  int64_t dw = int64_t(dstR.right) - dstR.left, dh = int64_t(dstR.bottom) - dstR.top;
  int64_t sw = int64_t(srcR.right) - srcR.left, sh = int64_t(srcR.bottom) - srcR.top;
  if (!dw || !dh || !sw || !sh) return TRUE;
  // A negative extent on one side only mirrors the picture.
  bool mirrorX = (dw < 0) != (sw < 0), mirrorY = (dh < 0) != (sh < 0);
  RECTL d = Ordered(dstR), s = Ordered(srcR);
  int64_t adw = int64_t(d.right) - d.left, adh = int64_t(d.bottom) - d.top, asw = int64_t(s.right) - s.left,
          ash = int64_t(s.bottom) - s.top;
  POINTL mask0 = pptlMask ? *pptlMask : POINTL{0, 0};
  SourceView sv;
  sv.Take(psoSrc, psoSrc == psoDest);
  Translator xlate(pxlo);
  ULONG fmask = FormatMask(psoDest);
  std::vector<LONG> columns;
  std::vector<ULONG> rowValues, sourceRow;
  for (const RECTL& c : ClipRects(pco, RECTL{0, 0, psoDest->sizlBitmap.cx, psoDest->sizlBitmap.cy})) {
    RECTL r = Intersect(c, d);
    if (r.left >= r.right || r.top >= r.bottom) continue;
    // The source column of each target column is the same on every row.
    columns.resize(static_cast<size_t>(r.right - r.left));
    bool columnsInside = true;
    LONG lowSx = 0, highSx = 0;  // the source columns the row reads
    for (LONG x = r.left; x < r.right; ++x) {
      int64_t ox = mirrorX ? (d.right - 1 - x) : (x - d.left);
      const LONG sx = static_cast<LONG>(s.left + (ox * asw) / adw);
      columns[static_cast<size_t>(x - r.left)] = sx;
      columnsInside = columnsInside && sx >= 0 && sx < psoSrc->sizlBitmap.cx;
      lowSx = x == r.left ? sx : std::min(lowSx, sx);
      highSx = x == r.left ? sx : std::max(highSx, sx);
    }
    // Whole rows of another surface read their source columns in one piece.
    const bool readRows = columnsInside && sv.copy.empty();
    if (readRows) sourceRow.resize(static_cast<size_t>(highSx - lowSx + 1));
    LONG lastSy = 0;
    bool lastWhole = false;  // the row before was written at every column
    for (LONG y = r.top; y < r.bottom; ++y) {
      int64_t oy = mirrorY ? (d.bottom - 1 - y) : (y - d.top);
      LONG sy = static_cast<LONG>(s.top + (oy * ash) / adh);
      const bool whole = !psoMask && columnsInside && sy >= 0 && sy < psoSrc->sizlBitmap.cy;
      if (whole && lastWhole && sy == lastSy) {
        // A source row drawn again (stretched taller): the row before holds it.
        CopyRowPixels(psoDest, y - 1, y, r.left, r.right - r.left);
        continue;
      }
      lastSy = sy;
      lastWhole = whole;
      if (whole) {
        // Every column inside: the row is made in values and written at once,
        // each source pixel read and translated once however often it repeats.
        const size_t n = columns.size();
        rowValues.resize(n);
        if (readRows) {
          // The source columns are read and translated once, then spread.
          ReadRow(psoSrc, lowSx, sy, highSx - lowSx + 1, sourceRow.data());
          xlate.Row(sourceRow.data(), sourceRow.size(), fmask);
          for (size_t i = 0; i < n; ++i) rowValues[i] = sourceRow[static_cast<size_t>(columns[i] - lowSx)];
          WriteRow(psoDest, r.left, y, static_cast<LONG>(n), rowValues.data());
          continue;
        }
        LONG prevSx = -1;
        ULONG value = 0;
        for (size_t i = 0; i < n; ++i) {
          if (columns[i] != prevSx) {
            prevSx = columns[i];
            value = xlate(sv.At(prevSx, sy)) & fmask;
          }
          rowValues[i] = value;
        }
        WriteRow(psoDest, r.left, y, static_cast<LONG>(n), rowValues.data());
        continue;
      }
      for (LONG x = r.left; x < r.right; ++x) {
        LONG sx = columns[static_cast<size_t>(x - r.left)];
        if (!sv.Inside(sx, sy)) continue;
        if (psoMask && !ReadPixel(psoMask, mask0.x + (sx - s.left), mask0.y + (sy - s.top))) continue;
        WritePixel(psoDest, x, y, xlate(sv.At(sx, sy)) & fmask);
      }
    }
  }
  return TRUE;
}

}  // extern "C"
