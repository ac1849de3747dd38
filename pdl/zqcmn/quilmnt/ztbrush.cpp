// Brushes and pens of the QUILM2 writer.
#include "pdl/zqcmn/quilmnt/ztbrush.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "base/alloclist.h"
#include "base/basedrv.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"

namespace {

// Cache words of this layer, as offsets in the `JobState`.
constexpr uint32_t kFree = 0xFFFFFFFF;
// All 32 bits set is the engine's mark in `iSolidColor` for a brush that has no single colour.
// Colours here are masked to 24 bits, so a real colour cannot equal it.
constexpr ULONG kNoSolidColour = 0xFFFFFFFF;
// The most a realized brush may take (the engine's own limit is higher).
constexpr uint64_t kMaxRbrushBytes = 16u << 20;

DrawCache& Cache(PDEV* pdev) { return GetJobState(pdev)->drawCache; }

AllocList* Pool(PDEV* pdev) { return static_cast<AllocList*>(Native(pdev).pool); }
// Each slot holds a pool block owned by the cache, and `patternOrder` at the same index holds its
// age. The two must change together, or a lookup would skip a live block or use a released one.
void** CacheSlots(PDEV* pdev) { return Native(pdev).job.patternCache; }

void Debug(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  EngDebugPrint("", format, ap);
  va_end(ap);
}

// The exchange is its own inverse, so `SelectSolidBrush` can apply it and `SolidColour` can undo
// it. 0x00112233 becomes 0x00332211; a top byte is dropped.
ULONG SwapRedBlue(ULONG v) { return ((v & 0xFF) << 16) | (v & 0x00FF00) | ((v >> 16) & 0xFF); }

// Room for palette words in every block this layer makes: at least words 0 and 1.
ULONG PaletteRoom(ULONG count) { return std::max<ULONG>(count, 2); }

// Two-entry source palette of a translation (it must be a table of exactly two).
bool SourcePalette2(XLATEOBJ* pxlo, ULONG out[2]) {
  // The count must be exactly two because `out` has room for two words and the caller assigns them
  // to pattern bits 0 and 1.
  if (!pxlo || !(pxlo->flXlate & XO_TABLE) || pxlo->cEntries != 2) return false;
  return XLATEOBJ_cGetPalette(pxlo, XO_SRCPALETTE, 2, out) == 2;
}

// Palette words 0 and 1 from a two-entry source palette, entry 1 first
// (black and white when it cannot be read).
void StoreSwappedSource(RealizedBrush* rb, XLATEOBJ* pxlo) {
  ULONG src[2] = {0x000000, 0xFFFFFF};
  // A short read can leave `src` half written, so both defaults are set again rather than mixed
  // with what was read.
  if (!SourcePalette2(pxlo, src)) {
    src[0] = 0x000000;
    src[1] = 0xFFFFFF;
  }
  // The exchange applies to the fallback too: word 0 becomes white and word 1 black, the reverse
  // of the words `PdlRealizeBrushBody` stores at first.
  RbrushSetPaletteWord(rb, 0, src[1]);
  RbrushSetPaletteWord(rb, 1, src[0]);
}

ULONG GreyOf(PDEV* pdev, ULONG colour) { return PdlRgbToGrey(pdev, colour & 0xFFFFFF); }

// Converts a pattern of 4, 8, 16 or 32 bits per pixel to 24-bit rows
// (blue, green, red), top row first.
void ConvertTo24(PDEV* pdev, SURFOBJ* pat, XLATEOBJ* pxlo, RealizedBrush* rb, ULONG rowBytes) {
  // The caller has already checked that the extents are positive and `pvScan0` is set, and has
  // sized the block for `h` rows of `rowBytes`. Nothing is checked again here.
  const LONG w = pat->sizlBitmap.cx, h = pat->sizlBitmap.cy;
  const bool oneBit = IsOneBitOutput(pdev);
  ULONG pal[256];
  ULONG palCount = 0;
  if (pat->iBitmapFormat == BMF_4BPP) {
    // Four-bit patterns go through the source palette in both output modes. The deeper formats use
    // `XLATEOBJ_iXlate` unless the output is one-bit.
    palCount = XLATEOBJ_cGetPalette(pxlo, XO_SRCPALETTE, 16, pal);
  } else if (pat->iBitmapFormat == BMF_8BPP && oneBit) {
    // At most `paletteCount` entries are requested. A translation without a table has a count of
    // 0, so nothing is read and the fixed 256-entry table takes over.
    palCount = XLATEOBJ_cGetPalette(pxlo, XO_SRCPALETTE, std::min<ULONG>(rb->paletteCount, 256), pal);
    if (palCount == 0) {
      std::memcpy(pal, DefaultPalette256, sizeof pal);
      palCount = 256;
    }
  }
  // The limit keeps the later `v < palCount` tests inside `pal`; indexes past the entries read
  // become colour 0.
  palCount = std::min<ULONG>(palCount, 256);
  const uint8_t* scan = static_cast<const uint8_t*>(pat->pvScan0);
  uint8_t* out = RbrushBits(rb);
  for (LONG y = 0; y < h; ++y) {
    // `pvScan0` is the top scan line and `lDelta` is negative for a bottom-up surface, so the
    // signed product walks down the picture either way. This is why the output is top row first.
    const uint8_t* row = scan + static_cast<ptrdiff_t>(y) * pat->lDelta;
    uint8_t* o = out + static_cast<size_t>(y) * rowBytes;
    for (LONG x = 0; x < w; ++x) {
      ULONG c = 0;
      switch (pat->iBitmapFormat) {
        case BMF_4BPP: {
          // The high nibble is the left pixel: byte 0xA3 gives index 10 for even x and index 3 for
          // odd x.
          ULONG v = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
          c = v < palCount ? pal[v] : 0;
          break;
        }
        case BMF_8BPP: {
          ULONG v = row[x];
          c = oneBit ? (v < palCount ? pal[v] : 0) : XLATEOBJ_iXlate(pxlo, v);
          break;
        }
        case BMF_16BPP: {
          ULONG v = row[2 * x] | (row[2 * x + 1] << 8);
          // In one-bit mode the pixel is split as 5-5-5, and each field is multiplied by 8 into
          // its own byte. 0x7FFF becomes 0xF8F8F8, and 0x7C00 becomes 0xF80000.
          c = oneBit ? ((v & 0x1F) * 8) | (((v >> 5) & 0x1F) * 8) << 8 | (((v >> 10) & 0x1F) * 8) << 16
                     : XLATEOBJ_iXlate(pxlo, v);
          break;
        }
        default: {
          ULONG v;
          std::memcpy(&v, row + 4 * x, 4);
          c = oneBit ? v : XLATEOBJ_iXlate(pxlo, v);
          break;
        }
      }
      // The low byte is stored first, and `OutputPatternBrush` later weights byte 0 as blue, byte
      // 1 as green and byte 2 as red.
      o[3 * x] = static_cast<uint8_t>(c);
      o[3 * x + 1] = static_cast<uint8_t>(c >> 8);
      o[3 * x + 2] = static_cast<uint8_t>(c >> 16);
    }
  }
}

// Solid brush: black and white are printer registers, any other colour
// goes to register 2.
LONG SolidBrushId(PDEV* pdev, ULONG colour) {
  colour &= 0xFFFFFF;
  if (colour == 0x000000) return kBrushBlack;
  if (colour == 0xFFFFFF) return kBrushWhite;
  ULONG grey = GreyOf(pdev, colour);
  // The comparison is on the grey and not on the colour, so two colours that convert to the same
  // grey share one definition of register 2. The caller still has to select the returned id.
  if (grey != Cache(pdev).solidGrey) {
    StreamLine line(pdev);  // brc 2 #%X;
    line.Put("brc 2 #");
    line.Hex(grey);
    line.Put(";\n");
    Cache(pdev).solidGrey = grey;
  }
  return kBrushSolid;
}

LONG HatchBrushId(PDEV* pdev, ULONG style, ULONG colour1, ULONG colour0) {
  ULONG g1 = GreyOf(pdev, colour1), g0 = GreyOf(pdev, colour0);
  CacheHatch& entry = Cache(pdev).hatch[style];
  // Styles 0 to 5 take ids 3 to 8, which lie between the solid register 2 and the uncached pattern
  // id 9.
  LONG id = static_cast<LONG>(style) + 3;
  // The printer keeps one definition per hatch id, so the bitmap is sent again when either grey
  // differs from the last one sent for this style.
  if (entry.grey1 == g1 && entry.grey0 == g0 && entry.style == style) return id;
  entry.grey1 = g1;
  entry.grey0 = g0;
  entry.style = style;
  StreamPrintf(pdev, "bru %d #%X #%X", id, g1, g0);
  // The "bru" command is still open here; this call adds the sizes, the data and the terminator.
  // 32 rows of 4 bytes are the 128 bytes of one `HatchBitmaps` entry.
  OutputPatternBits(pdev, 32, 32, 4, HatchBitmaps[style]);
  return id;
}

// A copy of a realized brush in the allocation list, with `bits` bytes of
// rows and room for its palette words; null when the memory cannot be had.
RealizedBrush* NewBrushBlock(PDEV* pdev, ULONG bits, ULONG paletteCount) {
  // The sum is made in 64 bits so that the limit is tested before anything is narrowed. An 8 x 8
  // one-bit pattern with two colours takes 32 + 32 + 8 = 72 bytes.
  uint64_t size = 32 + static_cast<uint64_t>(bits) + 4ull * PaletteRoom(paletteCount);
  if (size > kMaxRbrushBytes) return nullptr;
  auto* rb = static_cast<RealizedBrush*>(AllocListAlloc(Pool(pdev), static_cast<size_t>(size), true));
  if (!rb) return nullptr;
  rb->paletteCount = paletteCount;
  // Count and offset must be set before the palette words, because `RbrushSetPaletteWord` checks
  // the index against the one and finds its place from the other.
  rb->paletteOffset = 32 + bits;
  RbrushSetPaletteWord(rb, 0, 0x000000);
  RbrushSetPaletteWord(rb, 1, 0xFFFFFF);
  return rb;
}

void CopyPalette(RealizedBrush* dst, const RealizedBrush* src) {
  // The loop runs over the room and not the count, so words 0 and 1 are copied even from a brush
  // with a count of 0. `dst` should have the same count, since words beyond its room are dropped.
  for (ULONG i = 0; i < PaletteRoom(src->paletteCount); ++i) RbrushSetPaletteWord(dst, i, RbrushPaletteWord(src, i));
}

// Writes the rows of a pattern top row first.
template <class RowFn>
void ForRowsTopFirst(const RealizedBrush* rb, RowFn fn) {
  const ULONG h = rb->height, stride = RbrushRowBytes(rb);
  const bool topDown = (rb->flags & BMF_TOPDOWN) != 0;
  // For a bottom-up brush of 8 rows, y = 0 fetches stored row 7 and y = 7 fetches stored row 0.
  // `fn` gets the row number as counted from the top, which the dither depends on.
  for (ULONG y = 0; y < h; ++y) fn(y, RbrushBits(rb) + static_cast<size_t>(topDown ? y : h - 1 - y) * stride);
}

// Selects the colour first, then writes the line definition, then selects line style 0. The result
// is TRUE when a line definition was written or no line is wanted, and FALSE for a geometric pen.
BOOL PenBody(PDEV* pdev, BRUSHOBJ* pbo, LINEATTRS* pla, bool fill) {
  if (!pbo || !pla) {
    SelectLineStyle(pdev, kBrushNone);
    return TRUE;
  }
  if (fill) SelectBrush(pdev, pbo);
  else SelectLineColour(pdev, pbo);
  if (pla->fl & LA_GEOMETRIC) {
    StreamWrite(pdev, "rem geometric pen;\n", 19);
    SelectLineStyle(pdev, 0);
    return FALSE;
  }
  const int32_t width = pla->elWidth.l;
  const int32_t miter = FloatToFix8(pla->eMiterLimit);
  if (pbo->iSolidColor == kNoSolidColour) StreamPrintf(pdev, "rem cosmetic line with user defined pattern brush;\n");
  // For a fill pen the id is read from the cache, so `SelectBrush` must already have run; it
  // leaves the id of the solid, hatch or pattern brush there.
  const int32_t colour = fill ? static_cast<int32_t>(Cache(pdev).brushId) : kBrushLine;
  // The alternate flag is tested before the style array, so `pstyle` is ignored when both are
  // present.
  if (pla->fl & LA_ALTERNATE) {
    StreamPrintf(pdev, "lnp %d %d %%%d %d %s %s %%%f %d %d;\n", 0, colour, width, 8, "F", "M", miter,
                 pla->elStyleState.l, 128);
  } else if (!pla->pstyle || pla->cstyle == 0) {
    StreamLine line(pdev);  // lnc 0 %d %%%d F M %%%f 0;
    line.Put("lnc 0 ");
    line.Decimal(colour);
    line.Put(" %");
    line.Decimal(width);
    line.Put(" F M %");
    line.Fixed(miter);
    line.Put(" 0;\n");
  } else {
    // Style lengths are in style steps of 1/25 inch; the printer takes pixels.
    const uint32_t k = static_cast<uint32_t>(static_cast<int16_t>(pdev->devmode.base.mirror.dmPrintQuality) / 25);
    // With a print quality of 600, `k` is 24 pixels per style step, so the style {3, 1} has a
    // total length of 72 + 24 = 96. The start carries a further factor of 256: a state of 2 gives
    // 2 * 24 * 256 = 12288.
    uint32_t length = 0;
    for (ULONG i = 0; i < pla->cstyle; ++i) length += static_cast<uint32_t>(pla->pstyle[i].l) * k;
    const uint32_t start = static_cast<uint32_t>(pla->elStyleState.l) * k * 256u;
    StreamPrintf(pdev, "lnp %d %d %%%d %d %s %s %%%f %d %d %d", 0, colour, width, 7, "F", "M", miter, start, length,
                 pla->cstyle);
    // The command has already announced the total length and `cstyle`, so exactly that many
    // lengths must follow, scaled by the same `k`.
    for (ULONG i = 0; i < pla->cstyle; ++i)
      StreamPrintf(pdev, " %d", static_cast<uint32_t>(pla->pstyle[i].l) * k);
    StreamPrintf(pdev, ";\n");
  }
  // Leaves style 0 current, which also ends a "no line" style of -1 left by an earlier call with a
  // null brush.
  SelectLineStyle(pdev, 0);
  return TRUE;
}

}  // namespace

// ---- Colours and realized brush blocks ----------------------------------------------

ULONG DeviceColourToRgb(PDEV* pdev, ULONG colour) {
  // In one-bit mode the word is returned whole, top byte included. Otherwise 0x000000FF, blue for
  // the device, becomes 0x00FF0000.
  return IsOneBitOutput(pdev) ? colour : SwapRedBlue(colour & 0xFFFFFF);
}

ULONG SolidColour(PDEV* pdev, BRUSHOBJ* pbo) {
  return IsOneBitOutput(pdev) ? BRUSHOBJ_ulGetBrushColor(pbo) & 0xFFFFFF : SwapRedBlue(pbo->iSolidColor & 0xFFFFFF);
}

ULONG RbrushPaletteWord(const RealizedBrush* rb, ULONG index) {
  // The test uses the room and not the count, so indexes 0 and 1 are readable in every block.
  // Anything beyond reads as 0.
  if (index >= PaletteRoom(rb->paletteCount)) return 0;
  return ImgGetU32(rb, static_cast<size_t>(rb->paletteOffset) + 4u * index);
}

void RbrushSetPaletteWord(RealizedBrush* rb, ULONG index, ULONG colour) {
  if (index >= PaletteRoom(rb->paletteCount)) return;
  ImgPutU32(rb, static_cast<size_t>(rb->paletteOffset) + 4u * index, colour);
}

ULONG RbrushRowBytes(const RealizedBrush* rb) {
  const uint64_t w = rb->width;
  // Rows are rounded up to whole 32-bit words: 33 one-bit pixels take 8 bytes, and 5 pixels of 24
  // bits take 15 bytes padded to 16.
  if (rb->format == BMF_1BPP) return static_cast<ULONG>(((w + 31) / 32) * 4);
  if (rb->format == BMF_24BPP) return static_cast<ULONG>(((3 * w + 3) / 4) * 4);
  return 0;
}

ULONG RbrushBitsSize(const RealizedBrush* rb) {
  uint64_t size = static_cast<uint64_t>(RbrushRowBytes(rb)) * rb->height;
  // An oversized product gives 0, so code that copies or compares this many bytes touches none
  // instead of using a truncated size.
  return size > kMaxRbrushBytes ? 0 : static_cast<ULONG>(size);
}

// Lays out header, rows and palette in one engine block, which `SelectBrush` reads back later.
// Hatches store no rows, just their style in `kind` and their colours in the palette.
BOOL PdlRealizeBrushBody(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ*, XLATEOBJ* pxlo, ULONG hatch) {
  PDEV* pdev = target ? reinterpret_cast<PDEV*>(target->dhpdev) : nullptr;
  if (!BaseValidatePdev(pdev) || !pbo) {
    Debug("%s (%d): %s failed.\n", SourceFileName(__FILE__), __LINE__, "_bValidatePDEV");
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const bool oneBit = IsOneBitOutput(pdev);
  const bool isHatch = hatch < HS_DDI_MAX;
  const ULONG format = pattern ? pattern->iBitmapFormat : 0;
  // `to24` covers 24-bit patterns as well and decides the row size. `convert` leaves them out,
  // because their rows are already in the stored form and are copied as they are.
  const bool to24 = format >= BMF_4BPP && format <= BMF_32BPP;
  const bool convert = format == BMF_4BPP || format == BMF_8BPP || format == BMF_16BPP || format == BMF_32BPP;
  uint64_t size = 0;
  if (!isHatch) {
    if (!pattern || pattern->sizlBitmap.cx <= 0 || pattern->sizlBitmap.cy <= 0 ||
        (convert && !pattern->pvScan0)) {
      EngSetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    uint64_t rowBits = static_cast<uint64_t>(pattern->sizlBitmap.cx) * (to24 ? 24 : 1);
    // Each row is rounded up to 32 bits: 10 pixels at 24 bits are 240 bits, hence 8 words or 32
    // bytes per row.
    size = ((rowBits + 31) >> 5) * 4 * static_cast<uint64_t>(pattern->sizlBitmap.cy);
  }
  const ULONG count = pxlo && (pxlo->flXlate & XO_TABLE) ? pxlo->cEntries : 0;
  const uint64_t total = size + 4ull * PaletteRoom(count) + 32;
  void* block = total <= kMaxRbrushBytes ? BRUSHOBJ_pvAllocRbrush(pbo, static_cast<ULONG>(total)) : nullptr;
  if (!block) {
    Debug("%s (%d): %s failed.\n", SourceFileName(__FILE__), __LINE__, "BRUSHOBJ_pvAllocRbrush");
    return FALSE;
  }
  // Clearing the block gives row padding a fixed value. `LookupPattern` compares whole rows with
  // their padding, so stray bytes would make equal converted patterns look different.
  std::memset(block, 0, static_cast<size_t>(total));
  auto* rb = static_cast<RealizedBrush*>(block);
  rb->kind = hatch;
  rb->paletteCount = count;
  rb->paletteOffset = static_cast<ULONG>(32 + size);
  RbrushSetPaletteWord(rb, 0, 0x000000);
  RbrushSetPaletteWord(rb, 1, 0xFFFFFF);
  // Translated colours are the device's (blue in the low byte); the palette keeps RGB words.
  for (ULONG i = 0; i < count; ++i)
    RbrushSetPaletteWord(rb, i, pxlo->pulXlate ? DeviceColourToRgb(pdev, pxlo->pulXlate[i]) : 0);

  if (isHatch) {
    // A hatch has no pattern bits of its own; `SelectBrush` passes word 1 and word 0 to
    // `HatchBrushId` as its two colours.
    if (oneBit) StoreSwappedSource(rb, pxlo);
  } else {
    rb->width = static_cast<ULONG>(pattern->sizlBitmap.cx);
    rb->height = static_cast<ULONG>(pattern->sizlBitmap.cy);
    rb->flags = pattern->fjBitmap;
    // The division is exact, because `size` was made as row bytes times height.
    const ULONG rowBytes = static_cast<ULONG>(size / rb->height);
    if (convert) {
      rb->format = BMF_24BPP;
      // `ConvertTo24` has turned the rows top first whatever the source's direction, so the flag
      // copied from the surface has to be overridden.
      rb->flags = rb->flags | BMF_TOPDOWN;
      ConvertTo24(pdev, pattern, pxlo, rb, rowBytes);
    } else {
      rb->format = format;
      // The rows as stored; a surface shorter than its rows leaves the rest zero.
      uint64_t have = pattern->pvBits ? pattern->cjBits : 0;
      // Without `pvBits` the length is 0 and nothing is copied; `rb` merely stands in as a valid
      // pointer for the call.
      std::memcpy(RbrushBits(rb), pattern->pvBits ? pattern->pvBits : rb, static_cast<size_t>(std::min(have, size)));
      if (oneBit && format == BMF_1BPP) {
        // A trivial translation changes no colours, so bit 0 is taken as black and bit 1 as white
        // without reading a source palette.
        if (pxlo && (pxlo->flXlate & XO_TRIVIAL)) {
          RbrushSetPaletteWord(rb, 0, 0x000000);
          RbrushSetPaletteWord(rb, 1, 0xFFFFFF);
        } else {
          StoreSwappedSource(rb, pxlo);
        }
      }
    }
  }
  pbo->pvRbrush = block;
  return TRUE;
}

// ---- Selections -------------------------------------------------------------------

BOOL SelectBrushId(PDEV* pdev, LONG id) {
  if (Cache(pdev).brushId != id) {
    StreamLine line(pdev);  // brs %d;
    line.Put("brs ");
    line.Decimal(id);
    line.Put(";\n");
    Cache(pdev).brushId = id;
  }
  return TRUE;
}

BOOL SelectLineStyle(PDEV* pdev, LONG id) {
  if (Cache(pdev).lineStyleId != id) {
    StreamLine line(pdev);  // lns %d;
    line.Put("lns ");
    line.Decimal(id);
    line.Put(";\n");
    Cache(pdev).lineStyleId = id;
  }
  return TRUE;
}

// The helpers write any definition the printer lacks and return an id; the "brs" comes last, so a
// brush is defined before it is selected.
BOOL SelectBrush(PDEV* pdev, BRUSHOBJ* pbo) {
  if (!pbo) return SelectBrushId(pdev, kBrushNone);
  if (pbo->iSolidColor != kNoSolidColour) return SelectBrushId(pdev, SolidBrushId(pdev, SolidColour(pdev, pbo)));
  // The engine realizes the brush at this point if it has not done so, by calling the driver's
  // realization entry. A null result means that failed.
  auto* rb = static_cast<RealizedBrush*>(BRUSHOBJ_pvGetRbrush(pbo));
  if (!rb) {
    Debug("%s (%d): %s", SourceFileName(__FILE__), __LINE__, "Null brush.\n");
    SelectBrushId(pdev, kBrushNone);
    return FALSE;
  }
  const ULONG kind = rb->kind;
  LONG id;
  // In 24-bit mode small patterns are doubled, 8 x 8 to 16 x 16, before they go to the cache.
  // One-bit mode uses them at their own size.
  if (kind < HS_DDI_MAX) id = HatchBrushId(pdev, kind, RbrushPaletteWord(rb, 1), RbrushPaletteWord(rb, 0));
  else if (IsOneBitOutput(pdev)) id = ChoosePattern(pdev, rb);
  else id = update_pattern_brush_ext(pdev, rb, 2);
  return SelectBrushId(pdev, id);
}

BOOL SelectSolidBrush(PDEV* pdev, ULONG colour) {
  BRUSHOBJ bo{};
  // Red and blue are exchanged because `SolidColour` exchanges them back in 24-bit mode. The mask
  // also keeps the value from matching `kNoSolidColour`.
  bo.iSolidColor = SwapRedBlue(colour & 0xFFFFFF);
  bo.ulRGBColor = colour & 0xFFFFFF;
  return SelectBrush(pdev, &bo);
}

BOOL SelectLineColour(PDEV* pdev, BRUSHOBJ* pbo) {
  if (!pbo) return SelectLineStyle(pdev, kBrushNone);
  // A pattern brush leaves the register as it was. `PenBody` ignores this result and still writes
  // its line definition.
  if (pbo->iSolidColor == kNoSolidColour) return FALSE;
  ULONG grey = GreyOf(pdev, SolidColour(pdev, pbo));
  if (grey != Cache(pdev).lineGrey) {
    StreamLine line(pdev);  // brc %d #%X;
    line.Put("brc ");
    line.Decimal(kBrushLine);
    line.Put(" #");
    line.Hex(grey);
    line.Put(";\n");
    Cache(pdev).lineGrey = grey;
  }
  return TRUE;
}

BOOL SelectPen(PDEV* pdev, BRUSHOBJ* pbo, LINEATTRS* pla) { return PenBody(pdev, pbo, pla, false); }
BOOL SelectFillPen(PDEV* pdev, BRUSHOBJ* pbo, LINEATTRS* pla) { return PenBody(pdev, pbo, pla, true); }

void SetBrushMode(PDEV* pdev, LONG mode) {
  // The cache keeps the requested mode and not the number written, so going from mode 1 to another
  // transparent value writes "brm 1" once more.
  if (Cache(pdev).brushMode == mode) return;
  StreamPrintf(pdev, "brm %d;\n", mode == 2 ? 0 : 1);
  Cache(pdev).brushMode = mode;
}

void SetImageColours(PDEV* pdev, ULONG colour1, ULONG colour0) {
  ULONG g1 = GreyOf(pdev, colour1), g0 = GreyOf(pdev, colour0);
  DrawCache& c = Cache(pdev);
  // One command carries both greys, so a change in either sends the pair again.
  if (g1 == c.imageGrey1 && g0 == c.imageGrey0) return;
  StreamPrintf(pdev, "bri #%X #%X;\n", g1, g0);
  c.imageGrey1 = g1;
  c.imageGrey0 = g0;
}

LONG FloatToFix8(FLOATL value) {
  // The `FLOATOBJ` calls do the arithmetic because kernel-mode driver code may not use the
  // floating-point unit freely. 1.5 becomes 384 and 10.0 becomes 2560.
  FLOATOBJ f;
  FLOATOBJ_SetFloat(&f, value);
  FLOATOBJ_MulFloat(&f, 256.0f);
  return FLOATOBJ_GetLong(&f);
}

// ---- Dither brushes -----------------------------------------------------------------

BOOL OutputDitherBrush(PDEV* pdev, const uint8_t pattern[8]) {
  RealizedBrush* rb = NewBrushBlock(pdev, 32, 2);
  if (!rb) {
    StreamPrintf(pdev, "rem error: output dither brush;\n");
    return FALSE;
  }
  rb->width = 8;
  rb->height = 8;
  rb->format = BMF_1BPP;
  rb->flags = BMF_TOPDOWN;
  rb->kind = kRbrushDither;
  // Rows are 4 bytes apart, 32 bytes in all, and the 8 pixels fill just the first byte of each.
  for (int y = 0; y < 8; ++y) RbrushBits(rb)[4 * y] = pattern[y];
  RbrushSetPaletteWord(rb, 0, 0xFFFFFF);
  RbrushSetPaletteWord(rb, 1, 0x000000);
  SelectDitherBrush(pdev, rb);
  // The block can go at once, because `InsertPattern` keeps a copy of its own and the printer has
  // been sent the rows.
  AllocListRelease(Pool(pdev), rb);
  return TRUE;
}

BOOL SelectDitherBrush(PDEV* pdev, const RealizedBrush* rb) {
  if (!rb || !rb->width || !rb->height || !rb->paletteCount || !rb->paletteOffset || rb->kind != kRbrushDither) {
    StreamPrintf(pdev, "rem  dither brush error;\n");
    return FALSE;
  }
  return SelectBrushId(pdev, ChoosePattern(pdev, rb));
}

BOOL DitherBrushForColour(PDEV* pdev, ULONG colour) {
  // The weights add up to 100, so the grey stays within 0 to 255. Red is the low byte of the
  // colour.
  ULONG grey = (30 * (colour & 0xFF) + 59 * ((colour >> 8) & 0xFF) + 11 * ((colour >> 16) & 0xFF)) / 100;
  // Rounding to steps of 8 gives 0 to 32, which fits the 33 table rows: white gives 259 >> 3 = 32
  // and row 0, grey 128 gives row 16, and black gives row 32.
  return OutputDitherBrush(pdev, BrushDitherTable[32 - ((grey + 4) >> 3)]);
}

// ---- Pattern brushes ----------------------------------------------------------------

BOOL OutputPatternBits(PDEV* pdev, ULONG width, ULONG height, ULONG rowBytes, const uint8_t* bits) {
  // The leading space continues a "bru" command the caller has begun with id and colours. `bits`
  // must hold `height * rowBytes` bytes, which go out raw.
  StreamPrintf(pdev, " %d %d %d <!", width, height, rowBytes);
  StreamWrite(pdev, bits, height * rowBytes);
  StreamPrintf(pdev, "!>;\n");
  return TRUE;
}

LONG update_pattern_brush_ext(PDEV* pdev, const RealizedBrush* rb, ULONG scale) {
  const ULONG format = rb->format;
  if (format != BMF_1BPP && format != BMF_24BPP) {
    StreamPrintf(pdev, "rem error: update_pattern_brush_ext;\n");
    return ChoosePattern(pdev, rb);
  }
  const ULONG w = rb->width, h = rb->height;
  // Patterns that are larger, empty or given a scale outside 1 to 8 go to the cache without
  // enlargement.
  if (w > 8 || h > 8 || w == 0 || h == 0 || scale < 1 || scale > 8) return ChoosePattern(pdev, rb);
  const ULONG sw = w * scale, sh = h * scale;
  const ULONG dstRow = format == BMF_1BPP ? (((sw + 7) >> 3) + 3) & ~3u : ((3 * sw) + 3) & ~3u;
  // A 24-bit copy is made with a palette count of 0. It still has words 0 and 1, set to black and
  // white, so comparing palettes in the cache stays valid.
  RealizedBrush* copy = NewBrushBlock(pdev, dstRow * sh, format == BMF_1BPP ? rb->paletteCount : 0);
  if (!copy) {
    StreamPrintf(pdev, "rem error: update_pattern_brush_ext;\n");
    return ChoosePattern(pdev, rb);
  }
  copy->width = sw;
  copy->height = sh;
  copy->format = format;
  // The rows are enlarged in stored order, so the direction flag must go along unchanged.
  copy->flags = static_cast<uint32_t>(rb->flags);
  copy->kind = static_cast<uint32_t>(rb->kind);
  if (format == BMF_1BPP) CopyPalette(copy, rb);
  const ULONG srcRow = RbrushRowBytes(rb);
  uint8_t* out = RbrushBits(copy);
  for (ULONG y = 0; y < h; ++y) {
    const uint8_t* src = RbrushBits(rb) + static_cast<size_t>(y) * srcRow;
    // Each pixel and each row is repeated `scale` times.
    uint8_t* first = out;
    ULONG dx = 0;
    for (ULONG x = 0; x < w; ++x) {
      for (ULONG n = 0; n < scale; ++n, ++dx) {
        if (format == BMF_1BPP) {
          // Only set bits are written, leftmost pixel in bit 0x80. At scale 2, source pixel 1
          // fills destination pixels 2 and 3, which is 0x30.
          if ((src[x >> 3] >> (7 - (x & 7))) & 1) first[dx >> 3] |= static_cast<uint8_t>(0x80 >> (dx & 7));
        } else {
          std::memcpy(first + 3 * dx, src + 3 * x, 3);
        }
      }
    }
    out += dstRow;
    for (ULONG n = 1; n < scale; ++n, out += dstRow) std::memcpy(out, first, dstRow);
  }
  // The cache sees the enlarged copy, so the same small pattern is enlarged again at every use but
  // sent once while it stays cached.
  LONG id = ChoosePattern(pdev, copy);
  AllocListRelease(Pool(pdev), copy);
  return id;
}

void ResetPatternCache(PDEV* pdev) {
  // Copies are released here too: nothing refers to them once the cache is
  // empty, and a long job would otherwise keep every page's patterns.
  void** slots = CacheSlots(pdev);
  for (ULONG s = 0; s < kPatternCacheSlots; ++s) {
    if (slots[s]) AllocListRelease(Pool(pdev), slots[s]);
    slots[s] = nullptr;
    Cache(pdev).patternOrder[s] = kFree;
    Cache(pdev).patternSlotTokens[s] = 0;
  }
  Cache(pdev).patternCount = 0;
}

void FreePatternCache(PDEV* pdev) { ResetPatternCache(pdev); }

void EvictOldestPattern(PDEV* pdev) {
  void** slots = CacheSlots(pdev);
  for (ULONG s = 0; s < kPatternCacheSlots; ++s) {
    // Order 0 marks the oldest entry. Its block, slot, order and the count are given up together.
    if (Cache(pdev).patternOrder[s] != 0) continue;
    AllocListRelease(Pool(pdev), slots[s]);
    slots[s] = nullptr;
    Cache(pdev).patternOrder[s] = kFree;
    Cache(pdev).patternCount = Cache(pdev).patternCount - 1;
    break;
  }
  for (ULONG s = 0; s < kPatternCacheSlots; ++s) {
    uint32_t order = Cache(pdev).patternOrder[s];
    // The rest move down one place: orders 1 to 9 become 0 to 8, so the count of 9 is the next
    // free order for `InsertPattern`.
    if (order != kFree && order > 0) Cache(pdev).patternOrder[s] = order - 1;
  }
}

LONG LookupPattern(PDEV* pdev, const RealizedBrush* rb) {
  void** slots = CacheSlots(pdev);
  const size_t bits = RbrushBitsSize(rb);
  for (ULONG s = 0; s < kPatternCacheSlots; ++s) {
    const auto* c = static_cast<const RealizedBrush*>(slots[s]);
    if (!c || Cache(pdev).patternOrder[s] == kFree) continue;
    // The cheap header fields are compared before palette and rows. `paletteOffset` is left out
    // because it follows from the size of the rows.
    if (c->format != rb->format || c->width != rb->width || c->height != rb->height || c->flags != rb->flags ||
        c->paletteCount != rb->paletteCount || c->kind != rb->kind)
      continue;
    bool same = true;
    for (ULONG i = 0; same && i < PaletteRoom(rb->paletteCount); ++i)
      same = RbrushPaletteWord(c, i) == RbrushPaletteWord(rb, i);
    // Slots 0 to 9 map to printer ids 11 to 20, clear of the fixed ids below.
    if (same && std::memcmp(RbrushBits(c), RbrushBits(rb), bits) == 0) return static_cast<LONG>(s) + kBrushCacheFirst;
  }
  return -1;
}

LONG InsertPattern(PDEV* pdev, const RealizedBrush* rb) {
  if (!rb) return -1;
  if (Cache(pdev).patternCount >= kPatternCacheSlots) EvictOldestPattern(pdev);
  void** slots = CacheSlots(pdev);
  ULONG s = 0;
  while (s < kPatternCacheSlots && Cache(pdev).patternOrder[s] != kFree) ++s;
  if (s == kPatternCacheSlots) return -1;
  const ULONG bits = RbrushBitsSize(rb);
  RealizedBrush* copy = NewBrushBlock(pdev, bits, rb->paletteCount);
  if (!copy) return -1;
  copy->width = static_cast<uint32_t>(rb->width);
  copy->height = static_cast<uint32_t>(rb->height);
  copy->format = static_cast<uint32_t>(rb->format);
  copy->flags = static_cast<uint32_t>(rb->flags);
  copy->kind = static_cast<uint32_t>(rb->kind);
  CopyPalette(copy, rb);
  std::memcpy(RbrushBits(copy), RbrushBits(rb), bits);
  slots[s] = copy;
  uint32_t count = Cache(pdev).patternCount;
  // The count before insertion becomes the order, so live entries are numbered 0 to count - 1
  // without gaps, as eviction expects.
  Cache(pdev).patternOrder[s] = count;
  Cache(pdev).patternCount = count + 1;
  return static_cast<LONG>(s) + kBrushCacheFirst;
}

LONG ChoosePattern(PDEV* pdev, const RealizedBrush* rb) {
  LONG id = LookupPattern(pdev, rb);
  // On a hit nothing is sent; the printer still has the definition under this id.
  if (id >= 0) return id;
  id = InsertPattern(pdev, rb);
  // When no copy could be kept, the pattern goes out under id 9, which lookups do not return.
  return OutputPatternBrush(pdev, rb, id < 0 ? kBrushUncached : id);
}

LONG OutputPatternBrush(PDEV* pdev, const RealizedBrush* rb, LONG id) {
  // The printer gets rows without the stored padding: 10 pixels take 2 bytes here but 4 in the
  // block.
  const ULONG w = rb->width, h = rb->height, bytes = (w + 7) / 8;
  if (rb->format == BMF_1BPP) {
    StreamPrintf(pdev, "bru %d #%X #%X %d %d %d <!", id, GreyOf(pdev, RbrushPaletteWord(rb, 1)),
                 GreyOf(pdev, RbrushPaletteWord(rb, 0)), w, h, bytes);
    ForRowsTopFirst(rb, [&](ULONG, const uint8_t* row) { StreamWrite(pdev, row, bytes); });
  } else if (rb->format == BMF_24BPP) {
    // The dither below sets bits for light pixels, so the set colour is fixed as white and the
    // clear colour as black; the palette words play no part.
    StreamPrintf(pdev, "bru %d #%X #%X %d %d %d <!", id, GreyOf(pdev, 0xFFFFFF), GreyOf(pdev, 0x000000), w, h,
                 bytes);
    uint8_t line[256];
    ForRowsTopFirst(rb, [&](ULONG y, const uint8_t* row) {
      // Ordered dither of the row's greys to one bit per pixel, in pieces.
      ULONG x = 0;
      while (x < w) {
        // A piece is at most 2048 pixels, a multiple of 8, so pieces join on byte boundaries and
        // only the last can have a partly filled byte.
        ULONG n = std::min<ULONG>(w - x, sizeof line * 8);
        std::memset(line, 0, (n + 7) / 8);
        for (ULONG i = 0; i < n; ++i, ++x) {
          const uint8_t* px = row + 3 * static_cast<size_t>(x);
          ULONG grey = (30 * px[2] + 59 * px[1] + 11 * px[0]) / 100;
          // Greys map to 17 levels: 0 to level 0, 128 to level 8, 255 to level 16. Using `x` and
          // `y` of the whole pattern, not of the piece, keeps the dither continuous.
          if ((PatternDitherTable[(grey + 8) / 16][y % 4] >> (7 - x % 8)) & 1) line[i >> 3] |= 0x80 >> (i & 7);
        }
        StreamWrite(pdev, line, (n + 7) / 8);
      }
    });
  } else {
    return 0;
  }
  StreamPrintf(pdev, "!>;\n");
  return id;
}
