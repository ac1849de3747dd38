// Engine surfaces, palettes, colour translation and brushes; the engine's
// module, time and arithmetic services.
#include <sys/mman.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <set>

#include "platform/win32k/engine.h"
#include "platform/win32k/live.h"
#include "win/kernel32.h"

namespace eng {

namespace {

// Bounds both a bitmap's bits and a loaded module at 1 GiB, so their sizes still fit the 32-bit
// fields and the signed file position they are cast to.
constexpr size_t kMaxBitmapBytes = size_t(1) << 30;

// Bytes per row, rounded up to a whole 32-bit word: 10 pixels of 24 bits are 240 bits, (240 + 31)
// / 32 = 8 words, 32 bytes. The product is taken in 64 bits so that a wide row cannot overflow it.
LONG StrideOf(LONG width, ULONG format) {
  return static_cast<LONG>(((static_cast<int64_t>(width) * BitsPerPixel(format) + 31) / 32) * 4);
}

// Fallback colours as 0x00RRGGBB for surfaces that bring none. A format other than the plain 1 and
// 4 bit ones gets the grey ramp.
const std::vector<ULONG>& DefaultColors(ULONG format) {
  static const std::vector<ULONG> mono = {0x000000, 0xFFFFFF};
  static const std::vector<ULONG> sixteen = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                             0x008080, 0x808080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                             0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  static const std::vector<ULONG> grey = [] {
    std::vector<ULONG> v(256);
    // Multiplying by 0x010101 copies the index into all three channels: 0x80 gives 0x808080.
    for (ULONG i = 0; i < 256; ++i) v[i] = i * 0x010101;
    return v;
  }();
  return format == BMF_1BPP ? mono : format == BMF_4BPP ? sixteen : grey;
}

// Position of the lowest set bit: 0x03E0 gives 5. The test of the mask itself ends the loop for 0,
// which gives 0.
ULONG ShiftOf(ULONG mask) {
  ULONG s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

// Scales a masked channel up to 0..255, rounding down: a 5-bit 16 becomes 16 * 255 / 31 = 131. An
// empty mask reads as 0 and never reaches the division.
ULONG ExtractChannel(ULONG v, ULONG mask) {
  if (!mask) return 0;
  ULONG s = ShiftOf(mask), m = mask >> s, c = (v & mask) >> s;
  return m ? c * 255 / m : 0;
}

// The reverse of ExtractChannel, but rounded to the nearest so that a value survives the round
// trip: 131 gives (131 * 31 + 127) / 255 = 16 again.
ULONG InsertChannel(ULONG c, ULONG mask) {
  if (!mask) return 0;
  ULONG s = ShiftOf(mask), m = mask >> s;
  return ((c * m + 127) / 255) << s;
}

// The zeroed bits of a bitmap. A large one (a page or band surface) starts
// on a 2 MB boundary and asks for huge pages over its whole 2 MB stretches:
// a page then costs a few page faults instead of a thousand, and its rows
// far fewer address translations.
uint8_t* AllocateBits(size_t bytes) {
  constexpr size_t kHugePage = size_t(2) << 20;
  uint8_t* p = nullptr;
  if (bytes >= kHugePage) {
    void* raw = nullptr;
    if (posix_memalign(&raw, kHugePage, bytes) == 0) {
      p = static_cast<uint8_t*>(raw);
      // The advice covers whole 2 MB units, so 5 MB are advised for the first 4. It must precede
      // the memset below, whose first touch is what brings the pages in. It is a hint, so its
      // result is not checked.
      madvise(p, bytes & ~(kHugePage - 1), MADV_HUGEPAGE);
    }
  } else {
    // A request for 0 bytes still allocates one, so that null can only mean failure.
    p = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
  }
  if (p) std::memset(p, 0, bytes);
  return p;
}

}  // namespace

// One free serves both ways AllocateBits gets its memory, since posix_memalign blocks are also
// released with free.
void Surface::FreeBits::operator()(uint8_t* p) const { std::free(p); }

// 0 marks an unknown format, and callers use it as their validity test. The RLE formats report the
// depth of their pixels, so code that needs plain rows has to refuse them by itself, as NewBitmap
// does.
ULONG BitsPerPixel(ULONG format) {
  switch (format) {
    case BMF_1BPP: return 1;
    case BMF_4BPP: case BMF_4RLE: return 4;
    case BMF_8BPP: case BMF_8RLE: return 8;
    case BMF_16BPP: return 16;
    case BMF_24BPP: return 24;
    case BMF_32BPP: return 32;
    default: return 0;
  }
}

Surface* FindSurface(HSURF h) { return plat::GdiFindAs<Surface>(h, plat::GdiKind::Surface); }
Device* FindDevice(HDEV h) { return plat::GdiFindAs<Device>(h, plat::GdiKind::Device); }
Palette* FindPalette(HPALETTE h) { return plat::GdiFindAs<Palette>(h, plat::GdiKind::Palette); }

// Gets from the SURFOBJ a driver holds back to the Surface around it. The address is compared as
// well as the handle, so a copied or hand-built SURFOBJ that carries a valid hsurf is not taken
// for the engine's own.
Surface* SurfaceOf(SURFOBJ* pso) {
  if (!pso) return nullptr;
  Surface* s = FindSurface(pso->hsurf);
  return s && &s->so == pso ? s : nullptr;
}

// Looks for a palette in order: the surface's own colours, the palette associated with it, its
// device's default, and last a stock one for the format. The result may be the caller's scratch,
// which must therefore outlive its use. A null surface counts as 24-bit BGR.
const Palette* SurfacePalette(const SURFOBJ* pso, Palette& scratch) {
  ULONG format = pso ? pso->iBitmapFormat : BMF_24BPP;
  Surface* s = pso ? SurfaceOf(const_cast<SURFOBJ*>(pso)) : nullptr;
  if (s && !s->colors.empty()) {
    scratch.mode = PAL_INDEXED;
    scratch.colors = s->colors;
    return &scratch;
  }
  HPALETTE hp = s ? s->palette : nullptr;
  if (!hp && pso) {
    if (Device* d = FindDevice(pso->hdev)) hp = d->devinfo.hpalDefault;
  }
  if (const Palette* p = FindPalette(hp)) {
    bool indexedFormat = BitsPerPixel(format) <= 8;
    // A palette is used only if its kind fits the depth. An indexed device palette says nothing
    // about a 24-bit surface, which then falls through to PAL_BGR below.
    if ((p->mode == PAL_INDEXED) == indexedFormat) return p;
  }
  ULONG bpp = BitsPerPixel(format);
  if (bpp && bpp <= 8) {
    scratch.mode = PAL_INDEXED;
    scratch.colors = DefaultColors(format);
  } else if (bpp == 16) {
    scratch.mode = PAL_BITFIELDS;
    // Five bits per channel with red on top: the layout assumed for 16-bit pixels when no palette
    // gives masks.
    scratch.masks[0] = 0x7C00;
    scratch.masks[1] = 0x03E0;
    scratch.masks[2] = 0x001F;
  } else {
    scratch.mode = PAL_BGR;
  }
  return &scratch;
}

// Turns a pixel value into 0x00RRGGBB, the common form between two surfaces; ValueOfRgb goes the
// other way. An index past the end of the palette reads as black.
ULONG RgbOfValue(const Palette& pal, ULONG format, ULONG v) {
  switch (pal.mode) {
    case PAL_INDEXED: return v < pal.colors.size() ? pal.colors[v] & 0xFFFFFF : 0;
    case PAL_BITFIELDS:
      return (ExtractChannel(v, pal.masks[0]) << 16) | (ExtractChannel(v, pal.masks[1]) << 8) |
             ExtractChannel(v, pal.masks[2]);
    case PAL_RGB: return RgbFromColorref(v & 0xFFFFFF);
    default: (void)format; return v & 0xFFFFFF;
  }
}

// Turns 0x00RRGGBB into a pixel value. An indexed palette is searched for the least squared
// distance: against black and white, 0x808080 is 3 * 128² = 49152 from black and 3 * 127² = 48387
// from white, so it gives 1. An empty palette gives 0.
ULONG ValueOfRgb(const Palette& pal, ULONG format, ULONG rgb) {
  switch (pal.mode) {
    case PAL_INDEXED: {
      ULONG best = 0;
      int64_t bestD = std::numeric_limits<int64_t>::max();
      // Entries a pixel of this depth cannot hold are left out: a 4-bit surface matches against
      // the first 16 even if its palette has more.
      ULONG limit = BitsPerPixel(format) && BitsPerPixel(format) <= 8 ? (1u << BitsPerPixel(format)) : 256;
      for (ULONG i = 0; i < pal.colors.size() && i < limit; ++i) {
        ULONG c = pal.colors[i];
        int64_t dr = int64_t((c >> 16) & 255) - ((rgb >> 16) & 255), dg = int64_t((c >> 8) & 255) - ((rgb >> 8) & 255),
                db = int64_t(c & 255) - (rgb & 255);
        int64_t d = dr * dr + dg * dg + db * db;
        // The strict comparison leaves a tie with the lower index.
        if (d < bestD) {
          bestD = d;
          best = i;
        }
      }
      return best;
    }
    case PAL_BITFIELDS:
      return InsertChannel((rgb >> 16) & 255, pal.masks[0]) | InsertChannel((rgb >> 8) & 255, pal.masks[1]) |
             InsertChannel(rgb & 255, pal.masks[2]);
    case PAL_RGB: return ColorrefFromRgb(rgb);
    default: return rgb & 0xFFFFFF;
  }
}

// Raw pixel value, not a colour. Outside the bitmap, or without bits, it is 0.
ULONG ReadPixel(const SURFOBJ* so, LONG x, LONG y) {
  if (!so->pvScan0 || x < 0 || y < 0 || x >= so->sizlBitmap.cx || y >= so->sizlBitmap.cy) return 0;
  // lDelta is negative for bottom-up bitmaps, so the offset has to be signed; widening y first
  // keeps the product from overflowing 32 bits.
  const uint8_t* row = static_cast<const uint8_t*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
  switch (so->iBitmapFormat) {
    // The leftmost pixel is the top bit: x = 10 lies in byte 1, shifted down by 7 - 2 = 5.
    case BMF_1BPP: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    // Even pixels are in the high half of the byte, odd ones in the low half.
    case BMF_4BPP: return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15;
    case BMF_8BPP: return row[x];
    case BMF_16BPP: return row[2 * x] | (row[2 * x + 1] << 8);
    case BMF_24BPP: return row[3 * x] | (row[3 * x + 1] << 8) | (row[3 * x + 2] << 16);
    case BMF_32BPP: {
      ULONG v;
      std::memcpy(&v, row + 4 * x, 4);
      return v;
    }
    default: return 0;
  }
}

// Stores a raw value in the layout ReadPixel reads and drops writes outside the bitmap. The 1 and
// 4 bit formats rewrite a byte shared with neighbouring pixels, so two threads must not write
// pixels of the same byte at once.
void WritePixel(SURFOBJ* so, LONG x, LONG y, ULONG v) {
  if (!so->pvScan0 || x < 0 || y < 0 || x >= so->sizlBitmap.cx || y >= so->sizlBitmap.cy) return;
  uint8_t* row = static_cast<uint8_t*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
  switch (so->iBitmapFormat) {
    case BMF_1BPP: {
      uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
      row[x >> 3] = (v & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
      break;
    }
    case BMF_4BPP: {
      uint8_t& b = row[x >> 1];
      b = (x & 1) ? ((b & 0xF0) | (v & 15)) : ((b & 0x0F) | ((v & 15) << 4));
      break;
    }
    case BMF_8BPP: row[x] = static_cast<uint8_t>(v); break;
    case BMF_16BPP:
      row[2 * x] = static_cast<uint8_t>(v);
      row[2 * x + 1] = static_cast<uint8_t>(v >> 8);
      break;
    case BMF_24BPP:
      row[3 * x] = static_cast<uint8_t>(v);
      row[3 * x + 1] = static_cast<uint8_t>(v >> 8);
      row[3 * x + 2] = static_cast<uint8_t>(v >> 16);
      break;
    case BMF_32BPP: std::memcpy(row + 4 * x, &v, 4); break;
    default: break;
  }
}

// Reads n raw values from one row. The 8, 24 and 32 bit paths skip ReadPixel's bounds checks for
// speed, so the caller must have clipped the run to the bitmap and made sure that it has bits.
void ReadRow(const SURFOBJ* so, LONG x, LONG y, LONG n, ULONG* out) {
  const uint8_t* row = static_cast<const uint8_t*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
  switch (so->iBitmapFormat) {
    case BMF_8BPP:
      for (LONG i = 0; i < n; ++i) out[i] = row[x + i];
      return;
    case BMF_24BPP: {
      const uint8_t* p = row + 3 * static_cast<ptrdiff_t>(x);
      for (LONG i = 0; i < n; ++i, p += 3) out[i] = p[0] | (p[1] << 8) | (p[2] << 16);
      return;
    }
    case BMF_32BPP: std::memcpy(out, row + 4 * static_cast<ptrdiff_t>(x), static_cast<size_t>(n) * 4); return;
    default:
      for (LONG i = 0; i < n; ++i) out[i] = ReadPixel(so, x + i, y);
  }
}

// Counterpart of ReadRow with the same duty on the caller: the 1, 8 and 24 bit paths do not clip.
// The other formats go through WritePixel, which does.
void WriteRow(SURFOBJ* so, LONG x, LONG y, LONG n, const ULONG* in) {
  uint8_t* row = static_cast<uint8_t*>(so->pvScan0) + static_cast<ptrdiff_t>(y) * so->lDelta;
  switch (so->iBitmapFormat) {
    case BMF_1BPP: {
      // Bit by bit up to a byte boundary, then eight pixels to a byte.
      LONG i = 0;
      auto one = [&](LONG at) {
        const LONG px = x + at;
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (px & 7));
        row[px >> 3] = (in[at] & 1) ? (row[px >> 3] | bit) : (row[px >> 3] & ~bit);
      };
      // For x = 5 and n = 20 this writes pixels 5 to 7 singly, the next loop fills two whole
      // bytes, and the last loop writes the one pixel left over.
      for (; i < n && ((x + i) & 7); ++i) one(i);
      // Whole bytes are overwritten without being read, which is right only because the loop above
      // has stopped on a byte boundary.
      for (uint8_t* out = row + ((x + i) >> 3); i + 8 <= n; i += 8, ++out) {
        const ULONG* v = in + i;
        *out = static_cast<uint8_t>((v[0] & 1) << 7 | (v[1] & 1) << 6 | (v[2] & 1) << 5 | (v[3] & 1) << 4 |
                                    (v[4] & 1) << 3 | (v[5] & 1) << 2 | (v[6] & 1) << 1 | (v[7] & 1));
      }
      for (; i < n; ++i) one(i);
      return;
    }
    case BMF_8BPP:
      for (LONG i = 0; i < n; ++i) row[x + i] = static_cast<uint8_t>(in[i]);
      return;
    case BMF_24BPP: {
      uint8_t* p = row + 3 * static_cast<ptrdiff_t>(x);
      for (LONG i = 0; i < n; ++i, p += 3) {
        p[0] = static_cast<uint8_t>(in[i]);
        p[1] = static_cast<uint8_t>(in[i] >> 8);
        p[2] = static_cast<uint8_t>(in[i] >> 16);
      }
      return;
    }
    default:
      for (LONG i = 0; i < n; ++i) WritePixel(so, x + i, y, in[i]);
  }
}

// Creates a bitmap surface over the caller's bits or over zeroed bits of its own, and returns its
// handle. On bad sizes or formats, or lack of memory, it sets the last error and returns null.
HSURF NewBitmap(SIZEL size, ULONG format, bool topDown, PVOID pvBits, LONG stride, bool zero) {
  ULONG bpp = BitsPerPixel(format);
  if (!bpp || format == BMF_4RLE || format == BMF_8RLE || size.cx <= 0 || size.cy <= 0 || size.cx > 0x100000 ||
      size.cy > 0x100000) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG minStride = static_cast<LONG>((static_cast<int64_t>(size.cx) * bpp + 7) / 8);
  // A stride too small for one row, 0 included, is replaced by the 32-bit aligned one. A tighter
  // but sufficient stride is kept: 10 pixels of 24 bits accept 30, while the default would be 32.
  if (stride < minStride) stride = StrideOf(size.cx, format);
  size_t bytes = static_cast<size_t>(stride) * static_cast<size_t>(size.cy);
  if (bytes > kMaxBitmapBytes) {
    EngSetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto s = std::make_unique<Surface>();
  uint8_t* base = static_cast<uint8_t*>(pvBits);
  // Only bits allocated here go into own and are freed with the surface. Bits passed in stay the
  // caller's and must outlive it.
  if (!base) {
    (void)zero;  // the engine's own bits are always zeroed, asked or not
    s->own.reset(AllocateBits(bytes));
    if (!s->own) {
      EngSetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    base = s->own.get();
  }
  s->so.sizlBitmap = size;
  s->so.cjBits = static_cast<ULONG>(bytes);
  s->so.pvBits = base;
  s->so.iBitmapFormat = format;
  s->so.iType = STYPE_BITMAP;
  s->so.fjBitmap = static_cast<USHORT>(topDown ? BMF_TOPDOWN : 0);
  s->so.iUniq = 1;
  if (topDown) {
    s->so.pvScan0 = base;
    s->so.lDelta = stride;
  } else {
    // For a bottom-up bitmap row 0 is the last one in memory, and lDelta steps backwards: with a
    // stride of 32 and 3 rows, pvScan0 is base + 64 and row 2 lands on base.
    s->so.pvScan0 = base + static_cast<size_t>(stride) * (static_cast<size_t>(size.cy) - 1);
    s->so.lDelta = -stride;
  }
  // SurfacePalette prefers these colours, so a shallow bitmap keeps them even after it is
  // associated with a device that has a palette of its own.
  if (bpp <= 8) s->colors = DefaultColors(format);
  // The handle is known only after ownership has moved into the table, so a plain pointer is kept
  // to write it back. It may be used only if the add succeeded.
  Surface* raw = s.get();
  HANDLE h = plat::GdiAdd(std::move(s));
  if (h) raw->so.hsurf = static_cast<HSURF>(h);
  return static_cast<HSURF>(h);
}

// ---- Colour translation ---------------------------------------------------------------

namespace {
// The translations the engine built itself. Drivers hand back plain XLATEOBJ pointers, and
// membership here is what permits the cast to Xlate. The set is never destroyed, so an object
// dying late in process exit can still remove itself.
LiveSet<XLATEOBJ>& Xlates() {
  static auto* s = new LiveSet<XLATEOBJ>;
  return *s;
}

// Chooses the cheapest form once src, dst and both formats are set: nothing to do, a table for
// indexed sources, or no flag at all, which means that each colour is computed on demand.
void FinishXlate(Xlate& x) {
  x.iUniq = 0;
  x.iSrcType = static_cast<USHORT>(x.src.mode);
  x.iDstType = static_cast<USHORT>(x.dst.mode);
  x.flXlate = 0;
  x.cEntries = 0;
  x.pulXlate = nullptr;
  x.table.clear();
  bool sameFormat = x.srcFormat == x.dstFormat && x.src.mode == x.dst.mode;
  // Equal formats are not enough: two 1-bit surfaces with swapped colours still need a table, and
  // two 16-bit ones must agree on their masks.
  if (sameFormat && (x.src.mode != PAL_INDEXED || x.src.colors == x.dst.colors) &&
      (x.src.mode != PAL_BITFIELDS || std::memcmp(x.src.masks, x.dst.masks, sizeof x.src.masks) == 0)) {
    x.flXlate = XO_TRIVIAL;
  } else if (x.src.mode == PAL_INDEXED) {
    x.flXlate = XO_TABLE;
    for (ULONG c : x.src.colors) x.table.push_back(ValueOfRgb(x.dst, x.dstFormat, c & 0xFFFFFF));
    x.cEntries = static_cast<ULONG>(x.table.size());
    // Points into x.table, so the table must not change after this without the pointer being set
    // again.
    x.pulXlate = x.table.data();
  }
  // Added to whatever was chosen above, so a trivial or table translation can carry it too.
  if (x.dstFormat == BMF_1BPP) x.flXlate |= XO_TO_MONO;
}
}  // namespace

Xlate::Xlate() : XLATEOBJ{} { Xlates().Add(this); }
Xlate::~Xlate() { Xlates().Remove(this); }

// The palettes are copied into x because SurfacePalette may return the local scratch, which is
// gone on return.
void BuildXlate(Xlate& x, const SURFOBJ* src, const SURFOBJ* dst) {
  Palette a, b;
  x.src = *SurfacePalette(src, a);
  x.dst = *SurfacePalette(dst, b);
  x.srcFormat = src ? src->iBitmapFormat : BMF_24BPP;
  x.dstFormat = dst ? dst->iBitmapFormat : BMF_24BPP;
  FinishXlate(x);
}

// As BuildXlate, but for a source that is only a format and a list of colours, such as the brush
// pattern in BRUSHOBJ_pvGetRbrush.
void BuildXlateFromColors(Xlate& x, ULONG srcFormat, const std::vector<ULONG>& srcColors, const SURFOBJ* dst) {
  Palette b;
  x.dst = *SurfacePalette(dst, b);
  x.dstFormat = dst ? dst->iBitmapFormat : BMF_24BPP;
  x.srcFormat = srcFormat;
  // A bare SURFOBJ whose address belongs to no Surface, so SurfacePalette cannot pick up the
  // colours of a real one.
  SURFOBJ probe{};
  probe.iBitmapFormat = srcFormat;
  Palette a;
  x.src = *SurfacePalette(&probe, a);
  // Applies to indexed depths only; for deeper formats, or an empty list, the format's stock
  // palette stays.
  if (BitsPerPixel(srcFormat) <= 8 && !srcColors.empty()) x.src.colors = srcColors;
  FinishXlate(x);
}

bool IsEngineXlate(XLATEOBJ* p) { return Xlates().Has(p); }

// Sorts the translation once so that pixel loops need not look it up again. Null, trivial and
// foreign objects without a table return early and leave kind_ at its initial value, matching
// XLATEOBJ_iXlate, which passes such colours through.
Translator::Translator(XLATEOBJ* pxlo) {
  if (!pxlo || (pxlo->flXlate & XO_TRIVIAL)) return;
  if (pxlo->flXlate & XO_TABLE) {
    kind_ = Kind::Table;
    table_ = pxlo->pulXlate;
    // A table flag without a table counts as zero entries.
    count_ = pxlo->pulXlate ? pxlo->cEntries : 0;
    return;
  }
  if (!Xlates().Has(pxlo)) return;
  kind_ = Kind::Engine;
  xlate_ = static_cast<const Xlate*>(pxlo);
  // 24-bit colours onto a surface of two colours (a one-bit band): the
  // nearer colour is worked out here for every pixel, with no search.
  const Xlate& x = *xlate_;
  if (x.src.mode == PAL_BGR && x.srcFormat == BMF_24BPP && x.dst.mode == PAL_INDEXED &&
      x.dstFormat == BMF_1BPP && x.dst.colors.size() >= 2) {
    // A pixel v is nearer colour 1 exactly when 2 * (v · (c1 - c0)) > |c1|² - |c0|². towards_
    // holds the difference per channel and beyond_ the right-hand side. For black and white they
    // are 255 each and 195075: grey 128 gives 195840, so white, and grey 127 gives 194310, so
    // black.
    kind_ = Kind::TwoColours;
    beyond_ = 0;
    for (int k = 0; k < 3; ++k) {
      // Takes red, green and blue in turn, with shifts 16, 8 and 0.
      const int shift = 16 - 8 * k;
      const int32_t c0 = int32_t((x.dst.colors[0] >> shift) & 255), c1 = int32_t((x.dst.colors[1] >> shift) & 255);
      towards_[k] = c1 - c0;
      beyond_ += c1 * c1 - c0 * c0;
    }
  }
}

// The full route from source value through RGB to destination value. It uses xlate_ unchecked, so
// it may be called only when the constructor has set it.
ULONG Translator::Translate(ULONG v) const {
  return ValueOfRgb(xlate_->dst, xlate_->dstFormat, RgbOfValue(xlate_->src, xlate_->srcFormat, v));
}

// ---- Brushes ------------------------------------------------------------------------------

namespace {
// Brushes the engine made, kept for the same reason as Xlates: a BRUSHOBJ is cast to Brush only if
// it is found here.
LiveSet<BRUSHOBJ>& Brushes() {
  static auto* s = new LiveSet<BRUSHOBJ>;
  return *s;
}

// 8 x 8 hatch patterns, one byte per row, set bits are the hatch lines.
constexpr uint8_t kHatch[6][8] = {
    {0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00},  // HS_HORIZONTAL
    {0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08, 0x08},  // HS_VERTICAL
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},  // HS_FDIAGONAL
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},  // HS_BDIAGONAL
    {0x08, 0x08, 0x08, 0xFF, 0x08, 0x08, 0x08, 0x08},  // HS_CROSS
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},  // HS_DIAGCROSS
};
}  // namespace

Brush::Brush() : BRUSHOBJ{} { Brushes().Add(this); }
Brush::~Brush() { Brushes().Remove(this); }

void MakeSolidBrush(Brush& b, ULONG rgb, SURFOBJ* target) {
  Palette scratch;
  MakeSolidBrush(b, rgb, target, *SurfacePalette(target, scratch));
}

// Puts the brush into its solid state. The hatch and pattern makers call it first and then
// override what differs. Clearing pvRbrush drops an earlier realization, so BRUSHOBJ_pvGetRbrush
// asks the driver anew.
void MakeSolidBrush(Brush& b, ULONG rgb, SURFOBJ* target, const Palette& pal) {
  b.hatch = 0xFFFFFFFF;
  b.rgb = rgb & 0xFFFFFF;
  b.iSolidColor = ValueOfRgb(pal, target ? target->iBitmapFormat : BMF_24BPP, b.rgb);
  b.ulRGBColor = ColorrefFromRgb(b.rgb);
  b.flColorType = 0;
  b.pvRbrush = nullptr;
  b.target = target;
}

// An unknown hatch number becomes 0, the horizontal one.
void MakeHatchBrush(Brush& b, ULONG hatch, ULONG rgb, SURFOBJ* target) {
  MakeSolidBrush(b, rgb, target);
  b.hatch = hatch < HS_DDI_MAX ? hatch : 0;
  // All ones in iSolidColor marks a brush that is not solid; BrushTile::Make and BrushValueAt test
  // for it. It has to follow MakeSolidBrush, which stores a real colour there.
  b.iSolidColor = 0xFFFFFFFF;
}

// The pixels are 0x00RRGGBB, row by row without padding, and are shared rather than copied. If
// they are missing or too few for the size, the brush stays solid black.
void MakePatternBrush(Brush& b, std::shared_ptr<const std::vector<ULONG>> pixels, LONG width, LONG height,
                      SURFOBJ* target) {
  MakeSolidBrush(b, 0, target);
  if (!pixels || width <= 0 || height <= 0 || pixels->size() < static_cast<size_t>(width) * height) return;
  b.pattern = std::move(pixels);
  b.patternWidth = width;
  b.patternHeight = height;
  b.iSolidColor = 0xFFFFFFFF;
}

// Works out the brush's pixel values for the target in advance. It returns false with an empty
// tile for solid, foreign and very large brushes, whose values come from BrushValueAt instead.
bool BrushTile::Make(BRUSHOBJ* pbo, const SURFOBJ* target) {
  values.clear();
  w = h = 0;
  if (!pbo || pbo->iSolidColor != 0xFFFFFFFF || !Brushes().Has(pbo)) return false;
  auto* b = static_cast<Brush*>(pbo);
  Palette scratch;
  const Palette* pal = SurfacePalette(target, scratch);
  ULONG format = target ? target->iBitmapFormat : BMF_24BPP;
  if (b->pattern) {
    // A picture too large to be worth a table is read pixel by pixel.
    if (int64_t(b->patternWidth) * b->patternHeight > 1 << 16) return false;
    w = b->patternWidth;
    h = b->patternHeight;
    values.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // A colour of the pattern is matched to the palette once.
    ULONG lastRgb = 0, lastValue = 0;
    for (size_t i = 0; i < values.size(); ++i) {
      const ULONG rgb = (*b->pattern)[i];
      // The palette is searched again only where the colour changes along the row. The test for i
      // == 0 is needed because lastRgb starts as 0, which may be the first real colour.
      if (i == 0 || rgb != lastRgb) lastValue = ValueOfRgb(*pal, format, rgb);
      lastRgb = rgb;
      values[i] = lastValue;
    }
    return true;
  }
  w = h = 8;
  values.resize(64);
  const ULONG fore = ValueOfRgb(*pal, format, b->rgb), back = ValueOfRgb(*pal, format, b->backRgb);
  // Bit 7 of a hatch byte is the leftmost pixel, so the 0x08 of the vertical hatch draws its line
  // at x = 4.
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 8; ++x)
      values[static_cast<size_t>(y * 8 + x)] = ((kHatch[b->hatch % HS_DDI_MAX][y] >> (7 - x)) & 1) ? fore : back;
  return true;
}

// Value of the brush at one point, with patterns and hatches repeating from the origin. Solid and
// foreign brushes return iSolidColor as it stands. Each call resolves the palette again, which
// BrushTile avoids for whole areas.
ULONG BrushValueAt(BRUSHOBJ* pbo, const SURFOBJ* target, LONG x, LONG y) {
  if (!pbo) return 0;
  if (pbo->iSolidColor != 0xFFFFFFFF || !Brushes().Has(pbo)) return pbo->iSolidColor;
  auto* b = static_cast<Brush*>(pbo);
  Palette scratch;
  const Palette* pal = SurfacePalette(target, scratch);
  ULONG format = target ? target->iBitmapFormat : BMF_24BPP;
  if (b->pattern) {
    // The remainder of a negative number is negative in C++, so the width is added and the
    // remainder taken again: x = -3 with width 8 gives 5.
    LONG px = ((x % b->patternWidth) + b->patternWidth) % b->patternWidth;
    LONG py = ((y % b->patternHeight) + b->patternHeight) % b->patternHeight;
    return ValueOfRgb(*pal, format, (*b->pattern)[static_cast<size_t>(py) * b->patternWidth + px]);
  }
  // Masking with 7 wraps negative coordinates correctly too: -1 gives 7.
  bool line = (kHatch[b->hatch % HS_DDI_MAX][y & 7] >> (7 - (x & 7))) & 1;
  return ValueOfRgb(*pal, format, line ? b->rgb : b->backRgb);
}

}  // namespace eng

using namespace eng;

extern "C" {

// Registers a surface that the driver draws itself: it records the driver's handle, size and
// format and allocates no bits.
HSURF EngCreateDeviceSurface(DHSURF dhsurf, SIZEL sizl, ULONG iFormatCompat) {
  if (sizl.cx <= 0 || sizl.cy <= 0 || !BitsPerPixel(iFormatCompat)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto s = std::make_unique<Surface>();
  s->so.dhsurf = dhsurf;
  s->so.sizlBitmap = sizl;
  s->so.iBitmapFormat = iFormatCompat;
  s->so.iType = STYPE_DEVICE;
  s->so.iUniq = 1;
  Surface* raw = s.get();
  HANDLE h = plat::GdiAdd(std::move(s));
  if (h) raw->so.hsurf = static_cast<HSURF>(h);
  return static_cast<HSURF>(h);
}

// The bitmap handle is the surface handle under another type, so it also works with the surface
// calls. lWidth is the stride in bytes. BMF_NOZEROINIT has no effect, since the engine's own bits
// are zeroed either way.
HBITMAP EngCreateBitmap(SIZEL sizl, LONG lWidth, ULONG iFormat, FLONG fl, PVOID pvBits) {
  return reinterpret_cast<HBITMAP>(
      NewBitmap(sizl, iFormat, (fl & BMF_TOPDOWN) != 0, pvBits, lWidth, !(fl & BMF_NOZEROINIT)));
}

// The lookup by kind comes first because GdiRemove is given only the handle, with no kind to
// check.
BOOL EngDeleteSurface(HSURF hsurf) {
  if (!FindSurface(hsurf)) return FALSE;
  return plat::GdiRemove(hsurf) ? TRUE : FALSE;
}

// Copies the device's driver handle and default palette as they are now; a later change to the
// device does not reach the surface.
BOOL EngAssociateSurface(HSURF hsurf, HDEV hdev, FLONG flHooks) {
  Surface* s = FindSurface(hsurf);
  Device* d = FindDevice(hdev);
  if (!s || !d) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  s->so.hdev = hdev;
  s->so.dhpdev = d->dhpdev;
  s->hooks = flHooks;
  s->palette = d->devinfo.hpalDefault;
  return TRUE;
}

// Takes no count: the pointer goes straight into the Surface and is good only until that is
// deleted. EngUnlockSurface therefore has nothing to undo.
SURFOBJ* EngLockSurface(HSURF hsurf) {
  Surface* s = FindSurface(hsurf);
  return s ? &s->so : nullptr;
}

VOID EngUnlockSurface(SURFOBJ*) {}

BOOL EngMarkBandingSurface(HSURF hsurf) {
  Surface* s = FindSurface(hsurf);
  if (!s) return FALSE;
  s->banding = true;
  return TRUE;
}

// The masks matter only for PAL_BITFIELDS and the colours only for PAL_INDEXED, where they are
// stored with red and blue swapped: 0x0000FF, red, becomes 0xFF0000.
HPALETTE EngCreatePalette(ULONG iMode, ULONG cColors, ULONG* pulColors, FLONG flRed, FLONG flGreen, FLONG flBlue) {
  auto p = std::make_unique<Palette>();
  p->mode = iMode;
  switch (iMode) {
    case PAL_INDEXED:
      if (cColors == 0 || cColors > 65536 || !pulColors) {
        EngSetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
      }
      // Entries come as 0x00BBGGRR (red in the low byte), like palette entries.
      for (ULONG i = 0; i < cColors; ++i) p->colors.push_back(RgbFromColorref(pulColors[i] & 0xFFFFFF));
      break;
    case PAL_BITFIELDS:
      p->masks[0] = flRed;
      p->masks[1] = flGreen;
      p->masks[2] = flBlue;
      break;
    case PAL_RGB:
    case PAL_BGR: break;
    default: EngSetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  return static_cast<HPALETTE>(plat::GdiAdd(std::move(p)));
}

BOOL EngDeletePalette(HPALETTE hpal) {
  if (!FindPalette(hpal)) return FALSE;
  return plat::GdiRemove(hpal) ? TRUE : FALSE;
}

// Translates one colour, testing in the same order as Translator so that both give the same
// result. An index beyond the table gives 0.
ULONG XLATEOBJ_iXlate(XLATEOBJ* pxlo, ULONG iColor) {
  if (!pxlo || (pxlo->flXlate & XO_TRIVIAL)) return iColor;
  if (pxlo->flXlate & XO_TABLE) return pxlo->pulXlate && iColor < pxlo->cEntries ? pxlo->pulXlate[iColor] : 0;
  if (!Xlates().Has(pxlo)) return iColor;
  auto* x = static_cast<Xlate*>(pxlo);
  return ValueOfRgb(x->dst, x->dstFormat, RgbOfValue(x->src, x->srcFormat, iColor));
}

// Null tells the driver that there is no table and that it must call XLATEOBJ_iXlate for each
// colour.
ULONG* XLATEOBJ_piVector(XLATEOBJ* pxlo) {
  return pxlo && (pxlo->flXlate & XO_TABLE) ? pxlo->pulXlate : nullptr;
}

// Without a buffer it returns the number of words needed, otherwise the number copied, at most
// cPal. Indexed palettes give their colours and bitfield ones their three masks; PAL_RGB and
// PAL_BGR have nothing to list and give 0.
ULONG XLATEOBJ_cGetPalette(XLATEOBJ* pxlo, ULONG iPal, ULONG cPal, ULONG* pPal) {
  if (!pxlo || !Xlates().Has(pxlo) || (iPal != XO_SRCPALETTE && iPal != XO_DESTPALETTE)) return 0;
  auto* x = static_cast<Xlate*>(pxlo);
  const Palette& p = iPal == XO_SRCPALETTE ? x->src : x->dst;
  std::vector<ULONG> words;
  if (p.mode == PAL_INDEXED) words = p.colors;
  // Brush realization sets srcAsColorref so that the driver reads the source colours with red in
  // the low byte.
  if (iPal == XO_SRCPALETTE && x->srcAsColorref)
    for (ULONG& w : words) w = ColorrefFromRgb(w);
  else if (p.mode == PAL_BITFIELDS) words.assign(p.masks, p.masks + 3);
  if (!pPal) return static_cast<ULONG>(words.size());
  ULONG n = std::min<ULONG>(cPal, static_cast<ULONG>(words.size()));
  std::copy(words.begin(), words.begin() + n, pPal);
  return n;
}

// Called by the driver while it realizes a brush. The memory is zeroed and belongs to the brush,
// and a second call replaces it, so earlier pointers must not be kept. Sizes of 0 or above 64 MB
// are refused.
PVOID BRUSHOBJ_pvAllocRbrush(BRUSHOBJ* pbo, ULONG cj) {
  if (!pbo || !Brushes().Has(pbo) || cj == 0 || cj > (1u << 26)) return nullptr;
  auto* b = static_cast<Brush*>(pbo);
  b->realized.assign(cj, 0);
  b->pvRbrush = b->realized.data();
  return b->pvRbrush;
}

// Returns the driver's realization of the brush, asking for it on first use: DrvRealizeBrush is
// called with the pattern, is expected to allocate through BRUSHOBJ_pvAllocRbrush, and thereby
// sets pvRbrush, which later calls return at once.
PVOID BRUSHOBJ_pvGetRbrush(BRUSHOBJ* pbo) {
  if (!pbo) return nullptr;
  if (pbo->pvRbrush || !Brushes().Has(pbo)) return pbo->pvRbrush;
  auto* b = static_cast<Brush*>(pbo);
  Device* d = b->target ? FindDevice(b->target->hdev) : nullptr;
  auto realize = d ? d->Fn<PFN_DrvRealizeBrush>(INDEX_DrvRealizeBrush) : nullptr;
  // The realizing flag stops endless recursion if the driver asks for the realization from inside
  // its own DrvRealizeBrush.
  if (!realize || b->realizing) return nullptr;
  // The pattern as the driver gets it: 8 x 8 one-bit rows. A colour device
  // takes the hatch lines as 1 bits, colour 1 of the translation the brush
  // colour and colour 0 the background; a one-bit device takes them as the
  // 0 bits of a monochrome pattern, whose colour 0 is the brush colour.
  const bool monoTarget = b->target && b->target->iBitmapFormat == BMF_1BPP;
  const ULONG lineBit = monoTarget ? 0 : 1;
  // Eight one-bit pixels need one byte, but a stride of 4 keeps the rows 32-bit aligned.
  HSURF hp = NewBitmap(SIZEL{8, 8}, BMF_1BPP, true, nullptr, 4, true);
  SURFOBJ* pat = EngLockSurface(hp);
  if (!pat) return nullptr;
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 8; ++x)
      WritePixel(pat, x, y, ((kHatch[b->hatch % HS_DDI_MAX][y] >> (7 - x)) & 1) ? lineBit : 1 - lineBit);
  Xlate xl;
  if (monoTarget) BuildXlateFromColors(xl, BMF_1BPP, {b->rgb, b->backRgb}, b->target);
  else BuildXlateFromColors(xl, BMF_1BPP, {b->backRgb, b->rgb}, b->target);
  xl.srcAsColorref = true;
  b->realizing = true;
  // A brush without a hatch is passed as HS_DDI_MAX, one past the last valid number.
  BOOL ok = realize(pbo, b->target, pat, nullptr, &xl, b->hatch < HS_DDI_MAX ? b->hatch : HS_DDI_MAX);
  b->realizing = false;
  // The pattern and the translation live only for this call, so the driver must copy what it needs
  // of them.
  EngDeleteSurface(hp);
  return ok ? pbo->pvRbrush : nullptr;
}

// The all-ones result for null cannot be mistaken for a colour, which has at most 24 bits.
ULONG BRUSHOBJ_ulGetBrushColor(BRUSHOBJ* pbo) { return pbo ? (pbo->ulRGBColor & 0xFFFFFF) : 0xFFFFFFFF; }

// ---- Modules, time, arithmetic ---------------------------------------------------------------

// The modules loaded, outside the C block: their list is a C++ object.
extern "C++" {
namespace {
struct MappedModule {
  std::vector<uint8_t> bytes;
  std::u16string writeBack;  // the file that takes the bytes at EngFreeModule; empty: read-only
};
// Guards the set of modules, not the bytes inside them; callers sharing a mapped module must order
// their own access.
std::mutex g_moduleMutex;
std::set<MappedModule*>& Mapped() {
  static auto* s = new std::set<MappedModule*>;
  return *s;
}
}  // namespace
}  // extern "C++"

namespace {
// Loads a file whole into a new module: read-only, or for writing with the
// file made exactly `size` bytes long first (0: as it is; created when missing).
HANDLE LoadModule(LPWSTR pwsz, bool forWrite, ULONG size) {
  if (!pwsz || !*pwsz || size > kMaxBitmapBytes) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // A file opened for writing is shared with nobody and created if missing; a read-only one must
  // exist and may have other readers.
  HANDLE f = forWrite ? CreateFileW(pwsz, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr)
                      : CreateFileW(pwsz, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) {
    EngSetLastError(GetLastError());
    return nullptr;
  }
  auto m = std::make_unique<MappedModule>();
  DWORD high = 0, fileSize = GetFileSize(f, &high);
  // 0xFFFFFFFF is GetFileSize's error value, and a nonzero high half means 4 GB or more.
  bool ok = fileSize != 0xFFFFFFFF && high == 0 && fileSize <= kMaxBitmapBytes;
  if (ok) {
    m->bytes.resize(fileSize);
    DWORD got = 0;
    // An empty file is valid and needs no read. A short read counts as failure.
    ok = fileSize == 0 || (ReadFile(f, m->bytes.data(), fileSize, &got, nullptr) && got == fileSize);
  }
  // Memory and file are brought to the same length. Growth is zero-filled in memory, and shrinking
  // cuts the tail.
  if (ok && forWrite && size != 0 && size != fileSize) {
    m->bytes.resize(size);
    ok = SetFilePointer(f, static_cast<LONG>(size), nullptr, FILE_BEGIN) != 0xFFFFFFFF && SetEndOfFile(f);
  }
  CloseHandle(f);
  if (!ok) {
    EngSetLastError(forWrite ? ERROR_WRITE_FAULT : ERROR_READ_FAULT);
    return nullptr;
  }
  if (forWrite)
    for (LPWSTR p = pwsz; *p; ++p) m->writeBack.push_back(*p);
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  // Inserted before release, so that the module is still owned if the insertion throws. After that
  // the handle is the owner, until EngFreeModule.
  Mapped().insert(m.get());
  return m.release();
}
}  // namespace

HANDLE EngLoadModule(LPWSTR pwsz) { return LoadModule(pwsz, false, 0); }

HANDLE EngLoadModuleForWrite(LPWSTR pwsz, ULONG cjSizeOfModule) { return LoadModule(pwsz, true, cjSizeOfModule); }

// Ends a module and, for one loaded for writing, stores its bytes in the file.
VOID EngFreeModule(HANDLE h) {
  std::unique_ptr<MappedModule> m;
  {
    std::lock_guard<std::mutex> lock(g_moduleMutex);
    auto* raw = static_cast<MappedModule*>(h);
    // Erasing doubles as the validity check: an unknown handle, or one already freed, is ignored
    // without being dereferenced. The file work below then runs outside the lock.
    if (!Mapped().erase(raw)) return;
    m.reset(raw);
  }
  if (m->writeBack.empty()) return;
  // OPEN_EXISTING means that a file deleted in the meantime is not created again.
  HANDLE f = CreateFileW(m->writeBack.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  DWORD put = 0;
  if (!m->bytes.empty()) WriteFile(f, m->bytes.data(), static_cast<DWORD>(m->bytes.size()), &put, nullptr);
  CloseHandle(f);
}

// Gives direct access to the module's bytes, valid until EngFreeModule. Changes to a module loaded
// for writing reach the file only then.
PVOID EngMapModule(HANDLE h, PULONG pSize) {
  std::lock_guard<std::mutex> lock(g_moduleMutex);
  auto* m = static_cast<MappedModule*>(h);
  if (!Mapped().count(m)) {
    if (pSize) *pSize = 0;
    return nullptr;
  }
  if (pSize) *pSize = static_cast<ULONG>(m->bytes.size());
  static uint8_t empty = 0;
  // An empty module still gets a non-null address, so null always means a bad handle.
  return m->bytes.empty() ? &empty : m->bytes.data();
}

// Returns the device's own string, which the caller must not free or use after the device is gone.
LPWSTR EngGetDriverName(HDEV hdev) {
  Device* d = FindDevice(hdev);
  return d ? d->driverPath.data() : nullptr;
}

LPWSTR EngGetPrinterDataFileName(HDEV hdev) {
  Device* d = FindDevice(hdev);
  return d ? d->dataFile.data() : nullptr;
}

VOID EngQueryLocalTime(PENG_TIME_FIELDS ptf) {
  if (!ptf) return;
  SYSTEMTIME st{};
  GetLocalTime(&st);
  ptf->usYear = st.wYear;
  ptf->usMonth = st.wMonth;
  ptf->usDay = st.wDay;
  ptf->usHour = st.wHour;
  ptf->usMinute = st.wMinute;
  ptf->usSecond = st.wSecond;
  ptf->usMilliseconds = st.wMilliseconds;
  ptf->usWeekday = st.wDayOfWeek;
}

// Computes a * b / c with a 64-bit product. -7 * 1 / 2 becomes (7 + 1) / 2 = 4 and then -4. A
// result outside 32 bits gives -1.
INT EngMulDiv(INT a, INT b, INT c) {
  // Division by zero gives the largest or smallest INT by the sign of the product; a product of 0
  // counts as positive.
  if (c == 0) return a * static_cast<int64_t>(b) >= 0 ? 0x7FFFFFFF : -0x7FFFFFFF - 1;
  int64_t p = static_cast<int64_t>(a) * b;
  // Rounded to the nearest, halves away from zero.
  int64_t q = (std::llabs(p) + std::llabs(static_cast<int64_t>(c)) / 2) / std::llabs(static_cast<int64_t>(c));
  // The quotient was taken from absolute values, so the sign is put back when exactly one operand
  // is negative.
  if ((p < 0) != (c < 0)) q = -q;
  if (q > 0x7FFFFFFF || q < -0x80000000LL) return -1;
  return static_cast<INT>(q);
}

// ---- FLOATOBJ -------------------------------------------------------------------------------

VOID FLOATOBJ_SetFloat(PFLOATOBJ pf, FLOATL f) { *pf = f; }
// A float holds whole numbers exactly only up to 2^24, so 16777217 is stored as 16777216.
VOID FLOATOBJ_SetLong(PFLOATOBJ pf, LONG l) { *pf = static_cast<FLOAT>(l); }
FLOATL FLOATOBJ_GetFloat(PFLOATOBJ pf) { return *pf; }
// Cuts off the fraction towards zero, so -2.7 gives -2. NaN and values out of range are handled
// first, since casting them would be undefined.
LONG FLOATOBJ_GetLong(PFLOATOBJ pf) {
  float v = *pf;
  if (!(v == v)) return 0;
  // The constant rounds to 2^31 as a float, so each value that passes this test fits a LONG.
  if (v >= 2147483647.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return -0x7FFFFFFF - 1;
  return static_cast<LONG>(v);
}
VOID FLOATOBJ_Add(PFLOATOBJ pf, PFLOATOBJ pf1) { *pf += *pf1; }
VOID FLOATOBJ_AddFloat(PFLOATOBJ pf, FLOATL f) { *pf += f; }
VOID FLOATOBJ_AddLong(PFLOATOBJ pf, LONG l) { *pf += static_cast<FLOAT>(l); }
VOID FLOATOBJ_Sub(PFLOATOBJ pf, PFLOATOBJ pf1) { *pf -= *pf1; }
VOID FLOATOBJ_SubFloat(PFLOATOBJ pf, FLOATL f) { *pf -= f; }
VOID FLOATOBJ_SubLong(PFLOATOBJ pf, LONG l) { *pf -= static_cast<FLOAT>(l); }
VOID FLOATOBJ_Mul(PFLOATOBJ pf, PFLOATOBJ pf1) { *pf *= *pf1; }
VOID FLOATOBJ_MulFloat(PFLOATOBJ pf, FLOATL f) { *pf *= f; }
VOID FLOATOBJ_MulLong(PFLOATOBJ pf, LONG l) { *pf *= static_cast<FLOAT>(l); }
// Dividing by zero gives infinity or NaN in IEEE arithmetic; FLOATOBJ_GetLong later turns these
// into a limit or 0.
VOID FLOATOBJ_Div(PFLOATOBJ pf, PFLOATOBJ pf1) { *pf /= *pf1; }
VOID FLOATOBJ_DivFloat(PFLOATOBJ pf, FLOATL f) { *pf /= f; }
VOID FLOATOBJ_DivLong(PFLOATOBJ pf, LONG l) { *pf /= static_cast<FLOAT>(l); }
VOID FLOATOBJ_Neg(PFLOATOBJ pf) { *pf = -*pf; }
BOOL FLOATOBJ_Equal(PFLOATOBJ pf, PFLOATOBJ pf1) { return *pf == *pf1; }
// The LONG is rounded to float before comparing, so 16777217 equals a stored 16777216. The other
// comparisons with a LONG round the same way.
BOOL FLOATOBJ_EqualLong(PFLOATOBJ pf, LONG l) { return *pf == static_cast<FLOAT>(l); }
BOOL FLOATOBJ_GreaterThan(PFLOATOBJ pf, PFLOATOBJ pf1) { return *pf > *pf1; }
BOOL FLOATOBJ_GreaterThanLong(PFLOATOBJ pf, LONG l) { return *pf > static_cast<FLOAT>(l); }
BOOL FLOATOBJ_LessThan(PFLOATOBJ pf, PFLOATOBJ pf1) { return *pf < *pf1; }
BOOL FLOATOBJ_LessThanLong(PFLOATOBJ pf, LONG l) { return *pf < static_cast<FLOAT>(l); }

}  // extern "C"
