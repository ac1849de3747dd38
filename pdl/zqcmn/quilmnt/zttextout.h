// Text output of the QUILM2 writer: strings printed with a resident printer
// font when the user's font-substitution list pairs the string's face with
// one, else as one-bit glyph images.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// One resident printer font. The names are 8-bit text (Japanese ones in
// Shift-JIS); the row number is the font number the printer knows it by.
struct ResidentFont {
  const char* face;         // the name the substitution list uses
  const char* family;       // written in "foc"
  const char* printerFont;  // written in "foc"
  uint16_t charset;         // 0, 2 or 128
  uint16_t weight;
  uint8_t italic;
};

inline constexpr size_t kResidentFontCount = 92;
// The rows, then a row of zeros.
extern const ResidentFont kResidentFontTable[kResidentFontCount + 1];

// Tangents of 0.0 to 89.9 degrees in tenths of a degree, then a zero.
inline constexpr size_t kTangentCount = 900;
extern const float kTangentTable[kTangentCount + 1];

// "No resident font": the string is printed as glyph images.
inline constexpr uint16_t kNoResidentFont = 65535;

// Font attributes of one string.
struct TextFontAttrs {
  uint8_t bold;
  uint8_t italic;
  int32_t height;    // em height in points, 24.8 fixed point
  int32_t ratio;     // width ratio, 24.8 (256 = 1.0)
  int32_t rotation;  // degrees counter-clockwise, 24.8
};

// The DrvTextOut body.
BOOL OutputText(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
// The job's "foc" lines, at its first page start.
void OutputFontConfig(PDEV* pdev);

// Background mode, image colours, brush and raster operations for glyphs.
void SelectTextColour(PDEV* pdev, BRUSHOBJ* pboFore, MIX mix);
// "sba" of one rectangle; of the union of a zero-terminated rectangle array.
void OutputTextRect(PDEV* pdev, const RECTL* rect);
void OutputExtraRects(PDEV* pdev, const RECTL* rects);
// What a glyph too large for an image needs to be filled as its outline:
// the text's surface, clip, foreground brush and mix.
struct GlyphFill {
  SURFOBJ* pso;
  CLIPOBJ* pco;
  BRUSHOBJ* pbo;
  MIX mix;
};
// Glyph images are at most this many dots high and wide (400 points at 600
// dpi, the glyph writer's limit); a larger glyph goes as its outline.
inline constexpr LONG kMaxGlyphImageDots = 400 * 600 / 72;

// Chooses resident font or glyph images and writes the string. Without
// `fill`, a glyph too large for an image is left out with a "rem" line.
void OutputDeviceFontText(PDEV* pdev, STROBJ* pstro, FONTOBJ* pfo, const GlyphFill* fill = nullptr);

// The font number the substitution list gives the font, or kNoResidentFont.
uint16_t FindResidentFont(PDEV* pdev, const IFIMETRICS* pifi);
BOOL FontCellFits(PDEV* pdev, const TextFontAttrs& attrs);
int32_t FontHeightPoints(PDEV* pdev, const IFIMETRICS* pifi, XFORMOBJ* pxo);
int32_t FontWidthRatio(const XFORML& xform);
int32_t FontRotation(XFORMOBJ* pxo, const XFORML& xform);
// The smallest integer not below the length of (x, y).
LONG IntHypot(LONG x, LONG y);

// Chooses the style row for the font and writes the font commands that changed.
void SelectResidentFont(PDEV* pdev, const IFIMETRICS* pifi, TextFontAttrs attrs, uint16_t fontNumber);
// Writes every glyph of the string: "txo", or an image for kNoResidentFont
// and for characters the font cannot carry.
void OutputGlyphs(PDEV* pdev, FONTOBJ* pfo, STROBJ* pstro, const IFIMETRICS* pifi, uint16_t fontNumber,
                  const GlyphFill* fill = nullptr);
// One "txo"; FALSE when the character cannot be written with the font.
BOOL OutputGlyphCode(PDEV* pdev, const WCHAR* pwc, LONG x, LONG y, const IFIMETRICS* pifi);
// A glyph bitmap at (x + originX, y + originY).
void OutputGlyphImage(PDEV* pdev, LONG x, LONG y, LONG originX, LONG originY, LONG width, LONG height,
                      const uint8_t* bits, LONG rowBytes);
