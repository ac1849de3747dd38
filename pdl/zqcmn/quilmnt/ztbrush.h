// Brushes and pens of the QUILM2 writer: the driver's realization of GDI
// brushes, brush definitions and selections ("brc", "bru", "brs"), line
// styles ("lnp", "lnc", "lns"), image colours ("bri") and the background
// mode ("brm"). Every selection is compared with its cache word in the
// `JobState` first, so a command is written only when the printer's current
// value changes; the caches are "unknown" after every page start.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pdev.h"
#include "settings/byteimage.h"
#include "win/winddi.h"

#pragma pack(push, 1)
// The header of a realized brush. The pattern rows follow from byte 28,
// each padded to a multiple of 4 bytes; the palette words start at
// `paletteOffset` (32 + the size of the rows). Word 0 is the colour of
// pattern bit 0, word 1 the colour of pattern bit 1.
struct RealizedBrush {
  LeU32 width;          // pattern width in pixels (not set for hatches)
  LeU32 height;
  LeU32 format;         // 1 one bit per pixel, 5 24 bits (blue, green, red), else the engine's code
  LeU32 flags;          // bit 0 (BMF_TOPDOWN): the first stored row is the top row
  LeU32 paletteCount;
  LeU32 paletteOffset;
  LeU32 kind;           // 0..5 a hatch style, 6 a solid colour, 7 a dither brush, else a pattern
};
#pragma pack(pop)
static_assert(sizeof(RealizedBrush) == 28);
static_assert(offsetof(RealizedBrush, paletteOffset) == 20 && offsetof(RealizedBrush, kind) == 24);

inline constexpr size_t kRbrushBitsOffset = 28;
inline constexpr ULONG kRbrushDither = 7;
// Brush ids of "brs".
inline constexpr LONG kBrushNone = -1, kBrushBlack = 0, kBrushWhite = 1, kBrushSolid = 2, kBrushUncached = 9,
                      kBrushLine = 10, kBrushCacheFirst = 11;
inline constexpr ULONG kPatternCacheSlots = 10;

// Fixed tables (brushtables.cpp).
extern const uint8_t HatchBitmaps[6][128];
extern const uint8_t BrushDitherTable[33][8];
extern const uint8_t PatternDitherTable[17][4];
extern const ULONG DefaultPalette256[256];

// The rows of a realized brush and its palette words. Words 0 and 1 always
// have room; when the brush carries fewer they read as 0x000000 and 0xFFFFFF.
inline uint8_t* RbrushBits(RealizedBrush* rb) { return reinterpret_cast<uint8_t*>(rb) + kRbrushBitsOffset; }
inline const uint8_t* RbrushBits(const RealizedBrush* rb) {
  return reinterpret_cast<const uint8_t*>(rb) + kRbrushBitsOffset;
}
ULONG RbrushPaletteWord(const RealizedBrush* rb, ULONG index);
void RbrushSetPaletteWord(RealizedBrush* rb, ULONG index, ULONG colour);
// Bytes of one stored row and of all rows for the formats the cache keeps
// (1 and 5); 0 for other formats.
ULONG RbrushRowBytes(const RealizedBrush* rb);
ULONG RbrushBitsSize(const RealizedBrush* rb);

// Colours of the engine for the grey conversion, as RGB words 0x00BBGGRR.
// The 24-bit device takes its colours with blue in the low byte, so a solid
// colour or translated colour has red and blue exchanged; in one-bit mode the
// brush's RGB word is taken (BRUSHOBJ_ulGetBrushColor) and palette colours
// are RGB words already.
ULONG DeviceColourToRgb(PDEV* pdev, ULONG deviceColour);
// A solid brush's colour as an RGB word (any brush with iSolidColor set).
ULONG SolidColour(PDEV* pdev, BRUSHOBJ* pbo);

// DrvRealizeBrush: the engine's block made from the pattern or hatch.
BOOL PdlRealizeBrushBody(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo,
                         ULONG hatch);

// Makes the brush current (null: no brush, id -1). FALSE when a realized
// brush cannot be had (brush -1 is selected).
BOOL SelectBrush(PDEV* pdev, BRUSHOBJ* pbo);
// A solid brush of an RGB colour (0x00BBGGRR).
BOOL SelectSolidBrush(PDEV* pdev, ULONG colour);
BOOL SelectBrushId(PDEV* pdev, LONG id);
BOOL SelectLineStyle(PDEV* pdev, LONG id);
// Line attributes for stroking (colour: the line colour register 10), and
// the same with the fill brush as the line's colour. FALSE for a geometric
// pen (line style 0 is still selected).
BOOL SelectPen(PDEV* pdev, BRUSHOBJ* pbo, LINEATTRS* pla);
BOOL SelectFillPen(PDEV* pdev, BRUSHOBJ* pbo, LINEATTRS* pla);
// The line colour register; FALSE for a pattern brush.
BOOL SelectLineColour(PDEV* pdev, BRUSHOBJ* pbo);
// Background mode: 1 transparent, 2 opaque (any other value: transparent).
void SetBrushMode(PDEV* pdev, LONG mode);
// Colours of set and clear bits of one-bit images and glyphs.
void SetImageColours(PDEV* pdev, ULONG colour1, ULONG colour0);

// An 8 x 8 one-bit brush of eight row bytes (a set bit is black).
BOOL OutputDitherBrush(PDEV* pdev, const uint8_t pattern[8]);
BOOL SelectDitherBrush(PDEV* pdev, const RealizedBrush* rb);
// The ordered-dither brush for the grey of an RGB colour (0x00BBGGRR).
BOOL DitherBrushForColour(PDEV* pdev, ULONG colour);
// " W H ROWBYTES <!" + the rows + "!>;\n".
BOOL OutputPatternBits(PDEV* pdev, ULONG width, ULONG height, ULONG rowBytes, const uint8_t* bits);
// A pattern of at most 8 x 8 enlarged by `scale`, then selected through the cache.
LONG update_pattern_brush_ext(PDEV* pdev, const RealizedBrush* rb, ULONG scale);

// The pattern cache: ten brush copies, first in first out.
void ResetPatternCache(PDEV* pdev);
void FreePatternCache(PDEV* pdev);
void EvictOldestPattern(PDEV* pdev);
LONG LookupPattern(PDEV* pdev, const RealizedBrush* rb);
LONG InsertPattern(PDEV* pdev, const RealizedBrush* rb);
LONG ChoosePattern(PDEV* pdev, const RealizedBrush* rb);
LONG OutputPatternBrush(PDEV* pdev, const RealizedBrush* rb, LONG id);

// 24.8 fixed point of a float, as "%f" prints it.
LONG FloatToFix8(FLOATL value);
