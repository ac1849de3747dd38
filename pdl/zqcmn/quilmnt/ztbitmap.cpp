#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/streamnt.h"

#include <algorithm>
#include <iterator>
#include <array>
#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>

#include "base/basedrv.h"
#include "pdl/zqcmn/bitreverse.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/zqimage.h"
#include "settings/workmem.h"

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace {

// The largest image block a transfer may make.
constexpr uint64_t kMaxImageBlock = 0x7FFFFFFF;

// Colours of 4-bit sources without a palette, in one-bit mode.
constexpr ULONG kDefaultPalette16[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                         0x808000, 0x808080, 0xC0C0C0, 0x0000FF, 0x00FF00, 0x00FFFF,
                                         0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

// Sets the colour mode of image drawing for one call and clears it on every
// way out.
class ImageCall {
 public:
  explicit ImageCall(PDEV* pdev) : pdev_(BaseValidatePdev(pdev) ? pdev : nullptr) {
    if (pdev_)
      SetColourMode(pdev_, kColourImage);
    else
      EngSetLastError(ERROR_INVALID_PARAMETER);
  }
  ~ImageCall() {
    if (pdev_) SetColourMode(pdev_, kColourNone);
  }
  ImageCall(const ImageCall&) = delete;
  ImageCall& operator=(const ImageCall&) = delete;
  explicit operator bool() const { return pdev_ != nullptr; }

 private:
  PDEV* pdev_;
};

BOOL InvalidParameter() {
  EngSetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

bool IsBitmap(const SURFOBJ* pso) { return pso && pso->iType == STYPE_BITMAP; }
bool IsExpressible(const SURFOBJ* pso) {
  return pso->iBitmapFormat >= BMF_1BPP && pso->iBitmapFormat <= BMF_32BPP;
}

int BitsPerPixel(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: return 4;
    case BMF_8BPP: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

// The realization of a pattern or hatch brush; null for a solid one.
RealizedBrush* RealizedBrushOf(BRUSHOBJ* pbo) {
  if (!pbo || pbo->iSolidColor != 0xFFFFFFFF) return nullptr;
  return static_cast<RealizedBrush*>(BRUSHOBJ_pvGetRbrush(pbo));
}

// Swaps palette word `index` of a realized brush; 0 and no change without one.
ULONG SwapBrushWord(BRUSHOBJ* pbo, ULONG index, ULONG colour) {
  RealizedBrush* rb = RealizedBrushOf(pbo);
  if (!rb) return 0;
  ULONG old = RbrushPaletteWord(rb, index);
  RbrushSetPaletteWord(rb, index, colour);
  return old;
}

// The byte-aligned view of one source row: the row itself, or its bits
// shifted into the row buffer.
const uint8_t* SourceRow(const SURFOBJ* so, LONG x, LONG y, int bpp, LONG width, uint8_t* rowBuffer) {
  const uint8_t* row = static_cast<const uint8_t*>(so->pvScan0) + ptrdiff_t(y) * so->lDelta;
  uint64_t firstBit = uint64_t(x) * bpp;
  row += firstBit / 8;
  if (firstBit % 8 == 0) return row;
  ShiftRowLeft(row, rowBuffer, static_cast<ULONG>(uint64_t(width) * bpp), static_cast<ULONG>(firstBit % 8));
  return rowBuffer;
}

// Cuts the source rectangle to the bitmap.
void ClipToBitmap(const SURFOBJ* so, LONG* x, LONG* y, LONG* w, LONG* h) {
  if (*x < 0) {
    *w += *x;
    *x = 0;
  }
  if (*y < 0) {
    *h += *y;
    *y = 0;
  }
  *w = std::min(*w, so->sizlBitmap.cx - *x);
  *h = std::min(*h, so->sizlBitmap.cy - *y);
}

ULONG Expand555(ULONG v) { return (v & 0x1F) * 8 | (((v >> 5) & 0x1F) * 8) << 8 | (((v >> 10) & 0x1F) * 8) << 16; }

ULONG Xlate(XLATEOBJ* pxlo, ULONG v) { return pxlo ? XLATEOBJ_iXlate(pxlo, v) : v; }

// Pixels of 1, 4 and 8 bpp rows as palette indexes.
ULONG IndexAt(const uint8_t* src, int bpp, LONG i) {
  if (bpp == 1) return (src[i >> 3] >> (7 - (i & 7))) & 1;
  if (bpp == 4) return (i & 1) ? src[i >> 1] & 0x0F : src[i >> 1] >> 4;
  return src[i];
}

// Pixels of 16, 24 and 32 bpp rows as they are stored.
ULONG WordAt(const uint8_t* src, int bpp, LONG i) {
  if (bpp == 16) return ImgGetU16(src, size_t(i) * 2);
  if (bpp == 24) {
    const uint8_t* p = src + size_t(i) * 3;
    return ULONG(p[0]) | ULONG(p[1]) << 8 | ULONG(p[2]) << 16;
  }
  return ImgGetU32(src, size_t(i) * 4);
}

}  // namespace

// ---- Raster operations ------------------------------------------------------------

int ClassifyRop4(ROP4 rop4) {
  ULONG fore = rop4 & 0xFF, back = (rop4 >> 8) & 0xFF;
  if (fore == back) return 1;
  if (fore == 0xAA && Rop3ToRop2(back) != 0) return 2;
  if (back == 0xAA && Rop3ToRop2(fore) != 0) return 3;
  if ((rop4 & 0xFFFF) == 0xAACC) return 5;
  if ((rop4 & 0xFFFF) == 0xCCAA) return 4;
  return 0;
}

// ---- Brushes ----------------------------------------------------------------------

BOOL IsHatchBrush(BRUSHOBJ* pbo) {
  RealizedBrush* rb = RealizedBrushOf(pbo);
  return rb && rb->kind <= 5;
}

ULONG SetBrushBitColour1(BRUSHOBJ* pbo, ULONG colour) { return SwapBrushWord(pbo, 1, colour); }
ULONG SetBrushBitColour0(BRUSHOBJ* pbo, ULONG colour) { return SwapBrushWord(pbo, 0, colour); }

// ---- Rectangles -------------------------------------------------------------------

BOOL FillRectangle(PDEV* pdev, LONG left, LONG top, LONG right, LONG bottom, ULONG mix, BRUSHOBJ* pbo,
                   BRUSHOBJ* pboLine, LINEATTRS* plineattrs, CLIPOBJ* pco) {
  if (right <= left || bottom <= top) return TRUE;
  SetClip(pdev, pco);
  SelectPen(pdev, pboLine, plineattrs);
  SelectBrush(pdev, pbo);
  SetRop2(pdev, mix);
  ULONG rop2 = mix & 0xFF;
  bool noFill = !pbo || (pbo->iSolidColor == 0xFFFFFFFF && !BRUSHOBJ_pvGetRbrush(pbo));
  // Operations that need no brush colour are sent as a band.
  if (!pboLine && noFill && (rop2 == 1 || rop2 == 6 || rop2 == 11 || rop2 == 16))
    OutputSbaScaled(pdev, left, top, right, bottom, rop2);
  else
    OutputRcrScaled(pdev, left, top, right, bottom, rop2);
  if (InkCheckPath(pdev, pbo, nullptr) == 0) GetJobState(pdev)->pageUntouched = 0;
  return TRUE;
}

BOOL FillRectangleRop(PDEV* pdev, LONG x, LONG y, LONG width, LONG height, ULONG rop3, BRUSHOBJ* pbo,
                      CLIPOBJ* pco) {
  ULONG rop2 = Rop3ToRop2(rop3);
  if (width < 1 || height < 1 || rop2 == 0) return TRUE;
  return FillRectangle(pdev, x, y, x + width, y + height, rop2 * 257, pbo, nullptr, nullptr, pco);
}

// ---- Image rows -------------------------------------------------------------------

void ShiftRowLeft(const uint8_t* src, uint8_t* dst, ULONG bits, ULONG shift) {
  shift &= 7;
  ULONG outBytes = (bits + 7) / 8;
  ULONG inBytes = (bits + shift + 7) / 8;  // the bytes the bits occupy in src
  for (ULONG i = 0; i < outBytes; ++i) {
    uint8_t next = i + 1 < inBytes ? src[i + 1] : 0;
    dst[i] = shift ? static_cast<uint8_t>(src[i] << shift | next >> (8 - shift)) : src[i];
  }
}

void CopyRowInverted(const uint8_t* src, uint8_t* dst, ULONG bytes) {
  // Eight bytes at a time (a page row is hundreds of bytes), then the rest.
  ULONG i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t w;
    std::memcpy(&w, src + i, 8);
    w = ~w;
    std::memcpy(dst + i, &w, 8);
  }
  for (; i < bytes; ++i) dst[i] = static_cast<uint8_t>(~src[i]);
}

void MirrorRow8(const uint8_t* src, uint8_t* dst, LONG width) {
  for (LONG i = 0; i < width; ++i) dst[i] = src[width - 1 - i];
}

void MirrorRow1(const uint8_t* src, uint8_t* dst, LONG width) {
  if (width <= 0) return;
  LONG bytes = (width + 7) / 8;
  // Output byte k holds source bits width-1-8k down to width-8-8k.
  for (LONG k = 0; k < bytes; ++k) {
    LONG first = width - 8 - 8 * k;  // position of the source bit that lands in bit 0
    uint8_t gathered;
    if (first >= 0) {
      LONG at = first / 8, off = first % 8;
      uint8_t next = (off && at + 1 < bytes) ? src[at + 1] : 0;
      gathered = off ? static_cast<uint8_t>(src[at] << off | next >> (8 - off)) : src[at];
    } else {
      gathered = static_cast<uint8_t>(src[0] >> -first);
    }
    dst[k] = kBitReverse[gathered];
  }
}

uint8_t* TransformImage(const uint8_t* image, LONG width, LONG height, ULONG rowBytes, int bitsPerPixel,
                        ULONG code) {
  if (!image || width <= 0 || height <= 0) return nullptr;
  uint64_t size = uint64_t(rowBytes) * ULONG(height);
  if (size == 0 || size > kMaxImageBlock) return nullptr;
  auto* out = static_cast<uint8_t*>(EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(size), kDriverPoolTag));
  if (!out) return nullptr;
  for (LONG r = 0; r < height; ++r) {
    const uint8_t* src = image + size_t(r) * rowBytes;
    uint8_t* dst = out + size_t((code & 2) ? height - 1 - r : r) * rowBytes;
    if (!(code & 1))
      std::memcpy(dst, src, rowBytes);
    else if (bitsPerPixel == 1)
      MirrorRow1(src, dst, width);
    else
      MirrorRow8(src, dst, width);
  }
  return out;
}

ULONG NormaliseBlt(SURFOBJ*, LONG* dstX, LONG* dstY, LONG* dstW, LONG* dstH, LONG* srcX, LONG* srcY, LONG* srcW,
                   LONG* srcH) {
  auto positive = [](LONG* pos, LONG* ext) {
    if (*ext >= 0) return false;
    *pos = *pos + *ext + 1;
    *ext = -*ext;
    return true;
  };
  bool sx = positive(srcX, srcW), sy = positive(srcY, srcH);
  bool dx = positive(dstX, dstW), dy = positive(dstY, dstH);
  return (sx != dx ? 1u : 0u) | (sy != dy ? 2u : 0u);
}

// ---- Palettes and ink -------------------------------------------------------------

ULONG DibGetPalette(XLATEOBJ* pxlo, ULONG n, ULONG* out) {
  if (!pxlo || !out || n == 0) return 0;
  DriverDebugPrint("        DibGetPalette\n");
  if (!(pxlo->flXlate & XO_TABLE)) {
    ULONG got = XLATEOBJ_cGetPalette(pxlo, XO_SRCPALETTE, n, out);
    DriverDebugPrint("        source palette %d\n", got);
    return got;
  }
  DriverDebugPrint("        cEntries %d\n", pxlo->cEntries);
  if (pxlo->cEntries >= 1 && pxlo->cEntries <= n && pxlo->pulXlate) {
    std::memcpy(out, pxlo->pulXlate, pxlo->cEntries * sizeof(ULONG));
    return pxlo->cEntries;
  }
  return 0;
}

ULONG DibGetPaletteSrc(XLATEOBJ* pxlo, ULONG n, ULONG* out) {
  if (!pxlo || !out || !(pxlo->flXlate & XO_TABLE) || pxlo->cEntries != n) return 0;
  return XLATEOBJ_cGetPalette(pxlo, XO_SRCPALETTE, n, out);
}

// The division of the weighted grey sum by 100 as a multiply and shift, exact for every sum there is.
constexpr bool ShiftDividesBy100() {
  for (uint32_t sum = 0; sum <= 255 * 100; ++sum)
    if ((sum * 5243u >> 19) != sum / 100) return false;
  return true;
}
static_assert(ShiftDividesBy100());

uint8_t InkOfColour(ULONG colour) {
  ULONG grey = (30 * ((colour >> 16) & 0xFF) + 59 * ((colour >> 8) & 0xFF) + 11 * (colour & 0xFF)) / 100;
  return static_cast<uint8_t>(255 - grey);
}

void ConvertRowsToInk(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width) {
  ConvertRowsToInk(src, dst, pxlo, bpp, width, nullptr);
}

namespace {

// Colours as they are (blue, green, red in the first three bytes of each
// pixel, `step` bytes apart): InkOfColour worked out for every pixel without
// a branch (x / 100 is x * 5243 >> 19 for every weighted sum up to 255 x 100).
void InkOfBgrPlain(const uint8_t* src, uint8_t* dst, LONG width, int step) {
  for (LONG i = 0; i < width; ++i, src += step) {
    const uint32_t sum = 30u * src[2] + 59u * src[1] + 11u * src[0];
    dst[i] = static_cast<uint8_t>(255 - (sum * 5243u >> 19));
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step: each half of four is ordered into (blue, green) pairs
// and reds, multiplied and added pairwise into 16-bit sums (at most 25500),
// and divided by 100 as the high half of x * 5243 shifted by 3, the same
// division as above. Only whole pixels of the row are read.
__attribute__((target("ssse3"))) void InkOfBgrWide(const uint8_t* src, uint8_t* dst, LONG width, int step) {
  const __m128i order = step == 3 ? _mm_setr_epi8(0, 1, 3, 4, 6, 7, 9, 10, 2, -1, 5, -1, 8, -1, 11, -1)
                                  : _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, -1, 6, -1, 10, -1, 14, -1);
  const __m128i weights = _mm_setr_epi8(11, 59, 11, 59, 11, 59, 11, 59, 30, 0, 30, 0, 30, 0, 30, 0);
  const __m128i divide = _mm_set1_epi16(5243), full = _mm_set1_epi16(255);
  LONG i = 0;
  // The second half's 16 bytes start four pixels on.
  for (; int64_t(i + 8) * step + 16 - 4 * step <= int64_t(width) * step; i += 8) {
    const uint8_t* p = src + size_t(i) * step;
    const __m128i a = _mm_maddubs_epi16(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), order), weights);
    const __m128i b = _mm_maddubs_epi16(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4 * step)), order), weights);
    const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
    const __m128i ink = _mm_sub_epi16(full, _mm_srli_epi16(_mm_mulhi_epu16(sum, divide), 3));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(ink, ink));
  }
  InkOfBgrPlain(src + size_t(i) * step, dst + i, width - i, step);
}
#endif

}  // namespace

void InkOfBgrRow(const uint8_t* src, uint8_t* dst, LONG width, int step) {
#if defined(__x86_64__) || defined(__i386__)
  static const bool wide = (__builtin_cpu_init(), __builtin_cpu_supports("ssse3"));
  if (wide) return InkOfBgrWide(src, dst, width, step);
#endif
  InkOfBgrPlain(src, dst, width, step);
}

void ConvertRowsToInk(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width, InkCache* cache) {
  if (bpp == 1 || bpp == 4) {
    ULONG n = bpp == 1 ? 2 : 16;
    uint8_t inks[16];
    for (ULONG v = 0; v < n; ++v) inks[v] = static_cast<uint8_t>(bpp == 1 ? (v ? 0x00 : 0xFF) : (15 - v) * 17);
    ULONG words[16];
    ULONG got = DibGetPalette(pxlo, n, words);
    for (ULONG v = 0; v < got; ++v) inks[v] = InkOfColour(words[v]);
    for (LONG i = 0; i < width; ++i) dst[i] = inks[IndexAt(src, bpp, i)];
  } else if (bpp == 8) {
    if (!pxlo) {
      for (LONG i = 0; i < width; ++i) dst[i] = static_cast<uint8_t>(255 - src[i]);
      return;
    }
    if (cache) {
      // A table translation is taken whole into the image's inks at once;
      // any other translates each of the 256 values once in the image, when
      // a row first has it.
      if (!cache->indexWhole && (pxlo->flXlate & XO_TABLE)) {
        for (ULONG v = 0; v < 256; ++v) cache->index[v] = InkOfColour(XLATEOBJ_iXlate(pxlo, v));
        cache->indexWhole = 1;
      }
      if (cache->indexWhole) {
        for (LONG i = 0; i < width; ++i) dst[i] = cache->index[src[i]];
        return;
      }
      for (LONG i = 0; i < width; ++i) {
        const uint8_t v = src[i];
        if (!cache->indexKnown[v]) {
          cache->index[v] = InkOfColour(XLATEOBJ_iXlate(pxlo, v));
          cache->indexKnown[v] = 1;
        }
        dst[i] = cache->index[v];
      }
      return;
    }
    // Each of the 256 values is translated once, when the row first has it.
    int16_t inks[256];
    std::fill(std::begin(inks), std::end(inks), int16_t{-1});
    for (LONG i = 0; i < width; ++i) {
      int16_t& ink = inks[src[i]];
      if (ink < 0) ink = InkOfColour(XLATEOBJ_iXlate(pxlo, src[i]));
      dst[i] = static_cast<uint8_t>(ink);
    }
  } else if (bpp == 16 || bpp == 24 || bpp == 32) {
    // A run of equal pixels is translated once (pictures repeat their colours
    // along a row, and every translation is a call into the engine).
    auto translate = [&](ULONG v) {
      return InkOfColour(bpp == 16 ? (pxlo ? XLATEOBJ_iXlate(pxlo, v) : Expand555(v)) : Xlate(pxlo, v));
    };
    auto lookup = [&](ULONG v) {
      if (!cache) return translate(v);
      const ULONG slot = (v * 2654435761u) >> 20;
      if (cache->filled[slot] && cache->colour[slot] == v) return cache->ink[slot];
      const uint8_t ink = translate(v);
      cache->colour[slot] = v;
      cache->ink[slot] = ink;
      cache->filled[slot] = 1;
      return ink;
    };
    ULONG last = 0;
    uint8_t lastInk = 0;
    if (bpp != 16 && (!pxlo || (pxlo->flXlate & XO_TRIVIAL))) {
      // Colours as they are (a 32 bpp pixel's fourth byte is no colour).
      InkOfBgrRow(src, dst, width, bpp / 8);
      return;
    }
    if (bpp == 24) {
      for (LONG i = 0; i < width; ++i, src += 3) {
        const ULONG v = ULONG(src[0]) | ULONG(src[1]) << 8 | ULONG(src[2]) << 16;
        if (i == 0 || v != last) {
          last = v;
          lastInk = lookup(v);
        }
        dst[i] = lastInk;
      }
      return;
    }
    for (LONG i = 0; i < width; ++i) {
      const ULONG v = WordAt(src, bpp, i);
      if (i == 0 || v != last) {
        last = v;
        lastInk = lookup(v);
      }
      dst[i] = lastInk;
    }
  }
}

void ConvertRowsToInkAlt(const uint8_t* src, uint8_t* dst, XLATEOBJ* pxlo, int bpp, LONG width) {
  if (bpp == 1 || bpp == 4 || bpp == 8) {
    ULONG n = 1u << bpp;
    ULONG palette[256];
    for (ULONG v = 0; v < n; ++v)
      palette[v] = bpp == 1 ? (v ? 0xFFFFFF : 0x000000) : bpp == 4 ? kDefaultPalette16[v] : DefaultPalette256[v];
    ULONG source[256];
    if (DibGetPaletteSrc(pxlo, n, source) == n) std::memcpy(palette, source, n * sizeof(ULONG));
    for (LONG i = 0; i < width; ++i) dst[i] = InkOfColour(palette[IndexAt(src, bpp, i)]);
  } else if (bpp == 16) {
    for (LONG i = 0; i < width; ++i) dst[i] = InkOfColour(Expand555(WordAt(src, 16, i)));
  } else if (bpp == 24 || bpp == 32) {
    for (LONG i = 0; i < width; ++i) dst[i] = InkOfColour(WordAt(src, bpp, i));
  }
}

// ---- Bitmap output ----------------------------------------------------------------

namespace {

// Makes the rows of a transfer's image in order: one-bit rows inverted, other
// depths as ink. A source row equal to the one before it (pictures repeat
// rows: flat areas, ramps, scans) has the same row: it is copied, not made
// again. Only rows read in place are compared (the shifted ones share one
// buffer).
struct RowMaker {
  const SURFOBJ* so;
  XLATEOBJ* xlate;
  LONG sx, sy, sw;
  int bpp;
  ULONG rowBytes;
  uint8_t* rowBuffer;  // for sources that do not start on a byte
  bool oneBitMode;
  InkCache* inks;
  bool tone = false;  // ink rows through the job's tone curve
  PDEV* pdev = nullptr;
  const uint8_t* above = nullptr;  // the last source row read in place
  const uint8_t* made = nullptr;   // the last row made

  void Make(LONG r, uint8_t* dst) {
    const uint8_t* src = SourceRow(so, sx, sy + r, bpp, sw, rowBuffer);
    const size_t srcBytes = static_cast<size_t>((uint64_t(sw) * bpp + 7) / 8);
    // One-bit rows are inverted as fast as they would be copied: only deeper
    // rows are compared.
    const bool again =
        bpp != 1 && above && made && src != rowBuffer && std::memcmp(src, above, srcBytes) == 0;
    above = src != rowBuffer ? src : nullptr;
    if (again) {
      if (dst != made) std::memcpy(dst, made, rowBytes);
    } else if (bpp == 1) {
      CopyRowInverted(src, dst, rowBytes);
      dst[rowBytes - 1] &= static_cast<uint8_t>(0xFF << ((8 - sw % 8) % 8));  // bits past the width carry no ink
    } else {
      if (oneBitMode)
        ConvertRowsToInkAlt(src, dst, xlate, bpp, sw);
      else
        ConvertRowsToInk(src, dst, xlate, bpp, sw, inks);
      if (tone)
        for (ULONG i = 0; i < rowBytes; ++i) dst[i] = static_cast<uint8_t>(255 - PdlApplyToneCurve(pdev, 255 - dst[i]));
    }
    made = dst;
  }
};

}  // namespace

BOOL OutputBitmap(const BitmapRequest& rq) {
  PDEV* pdev = rq.pdev;
  if (!pdev) return InvalidParameter();
  if (Rop3ToRop2(rq.rop3) != 0)
    return FillRectangleRop(pdev, rq.dstX, rq.dstY, rq.dstW, rq.dstH, rq.rop3, rq.brush, rq.clip);
  SURFOBJ* so = rq.source;
  if (!IsBitmap(so) || !so->pvScan0) return InvalidParameter();

  LONG sx = rq.srcX, sy = rq.srcY, sw = rq.srcW, sh = rq.srcH;
  LONG dx = rq.dstX, dy = rq.dstY, dw = rq.dstW, dh = rq.dstH;
  ClipToBitmap(so, &sx, &sy, &sw, &sh);
  ULONG mirror = NormaliseBlt(so, &dx, &dy, &dw, &dh, &sx, &sy, &sw, &sh);
  // A mirrored source rectangle may reach out of the bitmap again.
  ClipToBitmap(so, &sx, &sy, &sw, &sh);
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return TRUE;

  int bpp = BitsPerPixel(so->iBitmapFormat);
  if (bpp == 0) return FALSE;
  ULONG rowBytes = bpp == 1 ? (ULONG(sw) + 7) / 8 : ULONG(sw);
  uint64_t size = uint64_t(rowBytes) * ULONG(sh);
  if (size > kMaxImageBlock) return FALSE;
  bool aligned = (uint64_t(sx) * bpp) % 8 == 0;
  ULONG bufferBytes = aligned ? 0 : static_cast<ULONG>((uint64_t(sw) * bpp + 7) / 8);
  bool oneBitMode = IsOneBitOutput(pdev);
  std::unique_ptr<InkCache> inks;
  if ((bpp > 8 || (bpp == 8 && rq.xlate)) && !oneBitMode) inks.reset(new (std::nothrow) InkCache{});
  RowMaker rows{so, rq.xlate, sx, sy, sw, bpp, rowBytes, nullptr, oneBitMode, inks.get()};

  // An ink image that goes out dithered as it is is made a row at a time,
  // never held whole.
  if (bpp != 1 && !mirror && !oneBitMode && InkImageGoesDithered(pdev, sw, sh, dx, dy, dw, dh, rq.rop3)) {
    uint8_t* rowBuffer = aligned ? nullptr : ImageWorkMemory(pdev, 0, bufferBytes);
    if (!aligned && !rowBuffer) return FALSE;
    rows.rowBuffer = rowBuffer;
    rows.tone = PdlUseToneConversion(pdev);
    rows.pdev = pdev;
    SetClip(pdev, rq.clip);
    SelectBrush(pdev, rq.brush);
    SetRop3(pdev, rq.rop3);
    SetBrushMode(pdev, static_cast<LONG>(rq.brushMode));
    auto fill = [](void* context, LONG r, uint8_t* row) { static_cast<RowMaker*>(context)->Make(r, row); };
    return OutputInkRowsDithered(pdev, sw, sh, dx, dy, dw, dh, rq.rop3, fill, &rows) ? TRUE : FALSE;
  }

  uint8_t* block = ImageWorkMemory(pdev, 0, size + bufferBytes);
  if (!block) return FALSE;
  rows.rowBuffer = aligned ? nullptr : block + size;
  for (LONG r = 0; r < sh; ++r) rows.Make(r, block + size_t(r) * rowBytes);

  uint8_t* image = block;
  if (mirror) {
    image = TransformImage(block, sw, sh, rowBytes, bpp == 1 ? 1 : 8, mirror);
    if (!image) return FALSE;
  }

  SetClip(pdev, rq.clip);
  SelectBrush(pdev, rq.brush);
  SetRop3(pdev, rq.rop3);
  SetBrushMode(pdev, static_cast<LONG>(rq.brushMode));
  if (bpp != 1) {
    if (PdlUseToneConversion(pdev))
      for (uint64_t i = 0; i < size; ++i) image[i] = static_cast<uint8_t>(255 - PdlApplyToneCurve(pdev, 255 - image[i]));
    OutputImage8Scaled(pdev, image, sw, sh, static_cast<LONG>(rowBytes), dx, dy, dw, dh, rq.rop3);
  } else {
    ULONG colours[2] = {0x000000, 0xFFFFFF};
    ULONG got = oneBitMode ? DibGetPaletteSrc(rq.xlate, 2, colours) : DibGetPalette(rq.xlate, 2, colours);
    if (got < 2) {
      colours[0] = 0x000000;
      colours[1] = 0xFFFFFF;
    }
    DriverDebugPrint("        FgColor %x BgColor %x\n", colours[0], colours[1]);
    // Set image bits are the source's 0 bits.
    SetImageColours(pdev, colours[0], colours[1]);
    OutputImage1Scaled(pdev, image, sw, sh, static_cast<LONG>(rowBytes), dx, dy, dw, dh, rq.rop3);
  }
  if (image != block) EngFreeMem(image);
  return TRUE;
}

// ---- DDI bodies -------------------------------------------------------------------

namespace {

BitmapRequest Stretch(PDEV* pdev, SURFOBJ* src, XLATEOBJ* pxlo, const RECTL& s, const RECTL& d, ULONG rop3,
                      ULONG mode, CLIPOBJ* pco) {
  BitmapRequest rq;
  rq.pdev = pdev;
  rq.source = src;
  rq.xlate = pxlo;
  rq.srcX = s.left;
  rq.srcY = s.top;
  rq.srcW = s.right - s.left;
  rq.srcH = s.bottom - s.top;
  rq.dstX = d.left;
  rq.dstY = d.top;
  rq.dstW = d.right - d.left;
  rq.dstH = d.bottom - d.top;
  rq.rop3 = rop3;
  rq.brushMode = mode;
  rq.clip = pco;
  return rq;
}

// A rectangle at `at` of the size of `like`.
RECTL SizedAt(POINTL at, const RECTL& like) {
  return RECTL{at.x, at.y, at.x + (like.right - like.left), at.y + (like.bottom - like.top)};
}

}  // namespace

BOOL PdlCopyBitsBody(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                     POINTL* pptlSrc) {
  PDEV* pdev = PdevFromSurface(psoDest);
  ImageCall call(pdev);
  if (!call) return FALSE;
  if (!IsBitmap(psoSrc)) return EngEraseSurface(psoDest, prclDest, 0xFFFFFFFF);
  if (psoDest->iType != STYPE_DEVICE || !prclDest) return InvalidParameter();
  POINTL origin = pptlSrc ? *pptlSrc : POINTL{0, 0};
  RECTL srcRect = SizedAt(origin, *prclDest);
  if (!IsExpressible(psoSrc))
    return EngStretchBlt(psoDest, psoSrc, nullptr, pco, pxlo, nullptr, nullptr, prclDest, &srcRect, nullptr,
                         COLORONCOLOR);
  return OutputBitmap(Stretch(pdev, psoSrc, pxlo, srcRect, *prclDest, 0xCC, 2, pco));
}

BOOL PdlStretchBltBody(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                       COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc, POINTL* pptlMask,
                       ULONG iMode) {
  PDEV* pdev = PdevFromSurface(psoDest);
  ImageCall call(pdev);
  if (!call) return FALSE;
  if (!IsBitmap(psoSrc)) return EngEraseSurface(psoDest, prclDest, 0xFFFFFFFF);
  if (psoDest->iType != STYPE_DEVICE || !prclDest) return InvalidParameter();
  if (!IsExpressible(psoSrc))
    return EngStretchBlt(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode);
  RECTL src = prclSrc ? *prclSrc : RECTL{0, 0, psoSrc->sizlBitmap.cx, psoSrc->sizlBitmap.cy};
  const RECTL& dst = *prclDest;
  if (!psoMask) return OutputBitmap(Stretch(pdev, psoSrc, pxlo, src, dst, 0xCC, 2, pco));
  // Masked copy: source XOR, mask AND, source XOR again.
  POINTL m = pptlMask ? *pptlMask : POINTL{0, 0};
  RECTL maskRect = SizedAt(m, dst);
  if (!OutputBitmap(Stretch(pdev, psoSrc, pxlo, src, dst, 0x66, 2, pco))) return FALSE;
  if (!OutputBitmap(Stretch(pdev, psoMask, nullptr, maskRect, dst, 0xCC, 1, pco))) return FALSE;
  return OutputBitmap(Stretch(pdev, psoSrc, pxlo, src, dst, 0x66, 2, pco));
}

BOOL PdlBitBltBody(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                   RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush, ROP4 rop4) {
  PDEV* pdev = PdevFromSurface(psoTrg);
  ImageCall call(pdev);
  if (!call) return FALSE;
  if (psoTrg->iType != STYPE_DEVICE || !prclTrg) return InvalidParameter();
  // A registered form in raster mode is drawn on the first page only.
  if (pdev->devmode.base.lpGraphicsMode == 1 && pdev->devmode.base.lpOverlay == 2 && pdev->pageCounter > 1)
    return TRUE;
  POINTL origin = pptlSrc ? *pptlSrc : POINTL{0, 0};
  const RECTL& t = *prclTrg;
  RECTL src = SizedAt(origin, t);
  ULONG r = (rop4 >> 8) & 0xFF;
  if (!psoMask) {
    if ((rop4 & 0xFFFF) == 0xAAF0 && !psoSrc && IsHatchBrush(pbo)) {
      // Transparent hatch: black lines over the area (AND), then the lines in
      // the brush's colour over the gaps left white (OR).
      ULONG bit1 = SetBrushBitColour1(pbo, 0x000000);
      ULONG bit0 = SetBrushBitColour0(pbo, 0xFFFFFF);
      BitmapRequest rq = Stretch(pdev, nullptr, pxlo, src, t, 0xA0, 2, pco);
      rq.brush = pbo;
      BOOL ok = OutputBitmap(rq);
      if (ok) {
        SetBrushBitColour1(pbo, bit1);
        SetBrushBitColour0(pbo, 0x000000);
        rq.rop3 = 0xFA;
        ok = OutputBitmap(rq);
      } else {
        SetBrushBitColour1(pbo, bit1);
      }
      SetBrushBitColour0(pbo, bit0);
      return ok;
    }
    BitmapRequest rq = Stretch(pdev, psoSrc, pxlo, src, t, r, 2, pco);
    rq.brush = pbo;
    return OutputBitmap(rq);
  }
  POINTL m = pptlMask ? *pptlMask : POINTL{0, 0};
  switch (ClassifyRop4(rop4)) {
    case 1: {
      BitmapRequest rq = Stretch(pdev, psoSrc, pxlo, src, t, r, 2, pco);
      rq.brush = pbo;
      return OutputBitmap(rq);
    }
    case 2: {
      BitmapRequest rq = Stretch(pdev, psoMask, nullptr, SizedAt(m, t), t, Rop3ForMask(r), 1, pco);
      rq.brush = pbo;
      return OutputBitmap(rq);
    }
    case 4:
      return PdlStretchBltBody(psoTrg, psoSrc, psoMask, pco, pxlo, nullptr, nullptr, prclTrg, &src, &m, COLORONCOLOR);
    default:
      return EngBitBlt(psoTrg, psoSrc, psoMask, pco, pxlo, prclTrg, pptlSrc, pptlMask, pbo, pptlBrush, rop4);
  }
}
