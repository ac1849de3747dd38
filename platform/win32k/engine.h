// Internals of the stand-in graphics engine shared by win32k and gdi32: the
// objects behind the handles and structures a graphics driver sees, the
// driver's device, and the engine's own pixel drawing.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/gdiobj.h"
#include "win/winddi.h"

namespace eng {

// Colours inside the engine are 0x00RRGGBB (blue in the low byte, as a 24-bit
// pixel stores it); COLORREF (red in the low byte) is turned at the gdi32 edge.
inline ULONG RgbFromColorref(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF ColorrefFromRgb(ULONG c) { return RgbFromColorref(c); }

// A palette: indexed colours, or a direct format.
struct Palette : plat::GdiObject {
  Palette() : GdiObject(plat::GdiKind::Palette) {}
  ULONG mode = PAL_BGR;              // PAL_INDEXED, PAL_BITFIELDS, PAL_RGB or PAL_BGR
  std::vector<ULONG> colors;         // PAL_INDEXED: 0x00RRGGBB entries
  ULONG masks[3] = {0, 0, 0};        // PAL_BITFIELDS: red, green, blue
};

// A surface: an engine bitmap (with bits) or a device surface (without).
struct Surface : plat::GdiObject {
  Surface() : GdiObject(plat::GdiKind::Surface) {}
  SURFOBJ so{};
  struct FreeBits {
    void operator()(uint8_t* p) const;
  };
  std::unique_ptr<uint8_t[], FreeBits> own;  // the bits, unless they belong to the caller
  std::vector<ULONG> colors;         // colour table of an indexed bitmap (0x00RRGGBB)
  HPALETTE palette = nullptr;        // a device surface's palette (from its device)
  FLONG hooks = 0;
  bool banding = false;
  HDC selectedInto = nullptr;        // the memory DC that holds it
  bool shared = false;               // a window's surface: every DC of the window holds it at once
};

// The printer's device as the engine holds it: the driver's table and PDEV.
struct Device : plat::GdiObject {
  Device() : GdiObject(plat::GdiKind::Device) {}
  std::array<PFN, INDEX_LAST> fn{};
  HMODULE module = nullptr;
  DHPDEV dhpdev = nullptr;
  GDIINFO gdi{};
  DEVINFO devinfo{};
  std::u16string driverPath;         // EngGetDriverName
  std::u16string dataFile;           // EngGetPrinterDataFileName
  HANDLE hPrinter = nullptr;
  HSURF surface = nullptr;
  bool completed = false;
  template <class F>
  F Fn(ULONG index) const {
    return index < fn.size() ? reinterpret_cast<F>(reinterpret_cast<void*>(fn[index])) : nullptr;
  }
};

Surface* FindSurface(HSURF h);
Surface* SurfaceOf(SURFOBJ* pso);    // the engine surface of a SURFOBJ the engine handed out
Device* FindDevice(HDEV h);
Palette* FindPalette(HPALETTE h);
// The colours of a surface: its own table, or its device's palette.
const Palette* SurfacePalette(const SURFOBJ* pso, Palette& scratch);
ULONG BitsPerPixel(ULONG format);
// Makes a bitmap surface; pvBits given: the caller's memory (kept alive by the caller).
HSURF NewBitmap(SIZEL size, ULONG format, bool topDown, PVOID pvBits, LONG stride, bool zero);

// Pixels of a bitmap surface, in the surface's own format (an index or a value).
ULONG ReadPixel(const SURFOBJ* pso, LONG x, LONG y);
void WritePixel(SURFOBJ* pso, LONG x, LONG y, ULONG value);
// Pixels x .. x + n - 1 of row y, all inside the surface, as ReadPixel and
// WritePixel would take them one by one.
void ReadRow(const SURFOBJ* pso, LONG x, LONG y, LONG n, ULONG* out);
void WriteRow(SURFOBJ* pso, LONG x, LONG y, LONG n, const ULONG* in);
// Colour conversions between 0x00RRGGBB and a surface format.
ULONG RgbOfValue(const Palette& pal, ULONG format, ULONG value);
ULONG ValueOfRgb(const Palette& pal, ULONG format, ULONG rgb);

// Colour translation from one surface to another.
struct Xlate : XLATEOBJ {
  Xlate();
  ~Xlate();
  Xlate(const Xlate&) = delete;
  Xlate& operator=(const Xlate&) = delete;
  Palette src, dst;
  ULONG srcFormat = BMF_24BPP, dstFormat = BMF_24BPP;
  std::vector<ULONG> table;
  // The source palette is reported as COLORREF words (red in the low byte):
  // the colours of a brush pattern, as the application gave them.
  bool srcAsColorref = false;
};
void BuildXlate(Xlate& x, const SURFOBJ* src, const SURFOBJ* dst);
// The same from a DIB's colour table (0x00RRGGBB entries) to a surface.
void BuildXlateFromColors(Xlate& x, ULONG srcFormat, const std::vector<ULONG>& srcColors, const SURFOBJ* dst);
bool IsEngineXlate(XLATEOBJ* p);

// The colour translation of one drawing call, as XLATEOBJ_iXlate gives it:
// the object is looked at once, and the last value is remembered (pictures
// repeat a colour along their rows).
class Translator {
 public:
  explicit Translator(XLATEOBJ* pxlo);
  ULONG operator()(ULONG v) {
    if (kind_ == Kind::Identity) return v;
    if (kind_ == Kind::Table) return v < count_ ? table_[v] : 0;
    if (kind_ == Kind::TwoColours) return Nearer(v);
    // A small cache of recent values: a picture repeats its colours, and a
    // grey ramp cycles through a few hundred of them.
    Slot& slot = cache_[(v ^ (v >> 8) ^ (v >> 16)) & (kCacheSize - 1)];
    if (!slot.used || slot.in != v) slot = Slot{v, Translate(v), true};
    return slot.out;
  }
  // Translates n values in place, each as operator() does, `mask` kept of each.
  void Row(ULONG* v, size_t n, ULONG mask) {
    if (kind_ == Kind::Identity) {
      for (size_t i = 0; i < n; ++i) v[i] &= mask;
    } else if (kind_ == Kind::TwoColours) {
      for (size_t i = 0; i < n; ++i) v[i] = Nearer(v[i]) & mask;
    } else {
      for (size_t i = 0; i < n; ++i) v[i] = (*this)(v[i]) & mask;
    }
  }

 private:
  enum class Kind { Identity, Table, Engine, TwoColours };
  ULONG Translate(ULONG v) const;
  // TwoColours: the nearer of the two colours (the first when both are as
  // near), as the palette search finds it: |c1 - v|^2 < |c0 - v|^2 is,
  // expanded, 2 (c1 - c0) . v > |c1|^2 - |c0|^2, exact in whole numbers.
  ULONG Nearer(ULONG v) const {
    const int32_t along = towards_[0] * int32_t((v >> 16) & 255) + towards_[1] * int32_t((v >> 8) & 255) +
                          towards_[2] * int32_t(v & 255);
    return 2 * along > beyond_ ? 1u : 0u;
  }
  // TwoColours: the second colour less the first, per channel (red, green,
  // blue of 0x00RRGGBB values), and the difference of their squared lengths.
  int32_t towards_[3] = {};
  int32_t beyond_ = 0;
  Kind kind_ = Kind::Identity;
  const ULONG* table_ = nullptr;
  ULONG count_ = 0;
  const Xlate* xlate_ = nullptr;
  struct Slot {
    ULONG in = 0, out = 0;
    bool used = false;
  };
  static constexpr size_t kCacheSize = 256;
  Slot cache_[kCacheSize];
};

// A brush as the engine hands it to a driver.
struct Brush : BRUSHOBJ {
  Brush();
  ~Brush();
  Brush(const Brush&) = delete;
  Brush& operator=(const Brush&) = delete;
  ULONG hatch = 0xFFFFFFFF;          // HS_* or 0xFFFFFFFF
  ULONG rgb = 0;                     // 0x00RRGGBB
  ULONG backRgb = 0xFFFFFF;          // background of a hatch
  std::shared_ptr<const std::vector<ULONG>> pattern;  // a pattern brush's pixels (0x00RRGGBB, rows top-down)
  LONG patternWidth = 0, patternHeight = 0;
  SURFOBJ* target = nullptr;         // the surface it is realized for
  std::vector<uint8_t> realized;     // memory of BRUSHOBJ_pvAllocRbrush
  bool realizing = false;
};
// A solid brush of an RGB colour for a target surface.
void MakeSolidBrush(Brush& b, ULONG rgb, SURFOBJ* target);
// The same with the target's palette already looked up (SurfacePalette).
void MakeSolidBrush(Brush& b, ULONG rgb, SURFOBJ* target, const Palette& pal);
void MakeHatchBrush(Brush& b, ULONG hatch, ULONG rgb, SURFOBJ* target);
// A brush that tiles a picture from the surface's origin.
void MakePatternBrush(Brush& b, std::shared_ptr<const std::vector<ULONG>> pixels, LONG width, LONG height,
                      SURFOBJ* target);
// The pattern value at a device pixel (hatch and pattern brushes), else the solid colour.
ULONG BrushValueAt(BRUSHOBJ* pbo, const SURFOBJ* target, LONG x, LONG y);
// The values BrushValueAt gives a hatch or pattern brush on a surface, worked out once for a
// drawing: one repeat of the pattern in device values, so that a span reads a table rather than
// looking the brush, the palette and the nearest colour up again at every pixel.
struct BrushTile {
  // False (and no tile) for a solid brush or one the engine did not make.
  bool Make(BRUSHOBJ* pbo, const SURFOBJ* target);
  // The values of row y from column x on: row[(start + i) % w].
  const ULONG* Row(LONG y) const { return values.data() + static_cast<size_t>(((y % h) + h) % h) * static_cast<size_t>(w); }
  LONG Column(LONG x) const { return ((x % w) + w) % w; }
  ULONG At(LONG x, LONG y) const { return Row(y)[Column(x)]; }
  std::vector<ULONG> values;
  LONG w = 0, h = 0;
};

// A clip region: rectangles in device pixels, kept by the engine.
struct Clip : CLIPOBJ {
  Clip();
  ~Clip();
  Clip(const Clip&) = delete;
  Clip& operator=(const Clip&) = delete;
  std::vector<RECTL> rects;
  size_t enumPos = 0;
  ULONG enumDir = CD_ANY;
};
// Sets the clip to rectangles intersected with the bounds (none: trivial within bounds).
void SetClipRects(Clip& c, const std::vector<RECTL>& rects, const RECTL& bounds, bool trivial);
// The rectangles a drawing call is limited to (any CLIPOBJ, or none: the bounds).
std::vector<RECTL> ClipRects(CLIPOBJ* pco, const RECTL& bounds);

// A path in 28.4 device coordinates.
struct Path : PATHOBJ {
  Path();
  ~Path();
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;
  struct Record {
    FLONG flags;
    std::vector<POINTFIX> points;
  };
  std::vector<Record> records;
  size_t enumPos = 0;
  bool open = false;                 // the last figure can take more points
  POINTFIX current{0, 0};
};
// Empties a path for reuse, as a new one is.
void PathReset(Path& p);
void PathMoveTo(Path& p, POINTFIX pt);
void PathLineTo(Path& p, const POINTFIX* pts, size_t n);
void PathBezierTo(Path& p, const POINTFIX* pts, size_t n);
void PathClose(Path& p);
// The figures of a path flattened to polygons (device pixels, doubles).
struct Figure {
  std::vector<std::pair<double, double>> pts;
  bool closed = false;
};
std::vector<Figure> Flatten(PATHOBJ* ppo);

// A transform of points: device = point x M + offset.
struct Xform : XFORMOBJ {
  XFORML m{1, 0, 0, 1, 0, 0};
};

// Raster operations on pixel values: rop3 over (pattern, source, destination).
ULONG ApplyRop3(ULONG rop3, ULONG p, ULONG s, ULONG d);
ULONG Rop3FromRop2(ULONG rop2);

// Engine drawing helpers shared by the blits and the paths.
void FillSpans(SURFOBJ* pso, const std::vector<RECTL>& clip, BRUSHOBJ* pbo, ULONG rop3, LONG y, LONG x0, LONG x1);

}  // namespace eng

namespace eng {

// Fonts: a LOGFONTW realized from a font file (fontconfig + FreeType) for a
// device resolution, and the strings drawn with it.
struct RealFont;
RealFont* RealizeFont(const LOGFONTW& lf, LONG dpiX, LONG dpiY);
void DeleteFont(RealFont* f);
FONTOBJ* FontObj(RealFont* f);
// Width and height of a text cell, and the font's ascent, in device pixels.
SIZE TextExtent(RealFont* f, const WCHAR* text, UINT n, LONG* ascent);
// The font's metrics as GetTextMetricsW gives them.
void FontMetrics(RealFont* f, TEXTMETRICW* tm);
// A string at (x, y), the top-left of its cell; dx: advances in pixels (or null).
STROBJ* MakeString(RealFont* f, LONG x, LONG y, const WCHAR* text, UINT n, const INT* dx, bool glyphIndex);
void DeleteString(STROBJ* s);

}  // namespace eng

namespace eng {
// The identity transform, for strokes drawn in device space.
XFORMOBJ* IdentityXform();
}  // namespace eng
