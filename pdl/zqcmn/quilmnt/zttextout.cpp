// Text output of the QUILM2 writer (the DrvTextOut body): opaque and extra
// rectangles, text colours, resident printer fonts chosen through the user's
// font-substitution list, and glyph images for everything else.
#include "pdl/zqcmn/quilmnt/zttextout.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/basedrv.h"
#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/escapes.h"
#include "settings/workmem.h"

namespace {

// Names are compared as 8-bit text of at most 79 characters.
constexpr size_t kNameBytes = 80;
constexpr size_t kNameUnits = 32;  // UTF-16 units of a name in a substitution pair
// A pair row as uploaded: the link to the next row, the TrueType face, the printer font.
constexpr size_t kPairTrueType = 4;
constexpr size_t kPairPrinter = 4 + 2 * kNameUnits;

// GDI passes at most a few extra rectangles (underline, strike-out); a list
// without its terminator is not read past this many.
constexpr int kMaxExtraRects = 16;

constexpr ULONG kNoScale = 10000;


// Marks the page as drawn on unless the ink check says the output leaves no mark.
void MarkUnlessBlank(PDEV* pdev, ULONG noMark) {
  if (noMark == 0) GetJobState(pdev)->pageUntouched = 0;
}

// UTF-16 little-endian text of at most `units` units (not necessarily
// terminated) as 8-bit text of the system code page.
// A name of ASCII characters alone (the usual case) is the same bytes in
// the code page and is copied as it is; any other goes through the engine.
void Narrow(char out[kNameBytes], const uint8_t* text, size_t units) {
  WCHAR wide[kNameBytes + 1];
  size_t n = 0;
  bool ascii = true;
  units = std::min(units, kNameBytes);
  for (; n < units; ++n) {
    uint16_t u = ImgGetU16(text, 2 * n);
    if (!u) break;
    wide[n] = static_cast<WCHAR>(u);
    ascii = ascii && u < 0x80;
  }
  wide[n] = 0;
  if (!ascii) {
    WideToAnsiN(out, wide, static_cast<LONG>(kNameBytes));
    return;
  }
  n = std::min(n, kNameBytes - 1);
  for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>(wide[i]);
  out[n] = 0;
}

// The TrueType names of the substitution pairs as last narrowed, one entry
// per row, each valid for the UTF-16 name it was made from: a row whose name
// is as before is not narrowed again.
struct PairName {
  uint8_t wide[2 * kNameUnits];
  bool made;
  char narrow[kNameBytes];
};
struct PairNames {
  PairName row[kEscFontSubRowsMax];
};

// The narrowed TrueType name of a pair row (number `row` of the table).
const char* PairTrueTypeName(PDEV* pdev, const uint8_t* pair, uint32_t row, char scratch[kNameBytes]) {
  PdevNative& nat = Native(pdev);
  if (!nat.pairNames) nat.pairNames = EngAllocMem(FL_ZERO_MEMORY, sizeof(PairNames), kDriverPoolTag);
  if (!nat.pairNames || row >= kEscFontSubRowsMax) {
    Narrow(scratch, pair + kPairTrueType, kNameUnits);
    return scratch;
  }
  PairName& e = static_cast<PairNames*>(nat.pairNames)->row[row];
  if (!e.made || std::memcmp(e.wide, pair + kPairTrueType, sizeof e.wide) != 0) {
    std::memcpy(e.wide, pair + kPairTrueType, sizeof e.wide);
    Narrow(e.narrow, e.wide, kNameUnits);
    e.made = true;
  }
  return e.narrow;
}

// The family name of the font metrics, read only inside the metrics' own size.
bool FamilyName(const IFIMETRICS* pifi, char out[kNameBytes]) {
  out[0] = 0;
  PTRDIFF at = pifi->dpwszFamilyName;
  if (at < static_cast<PTRDIFF>(sizeof(IFIMETRICS)) || at >= static_cast<PTRDIFF>(pifi->cjThis)) return false;
  size_t units = (pifi->cjThis - static_cast<size_t>(at)) / 2;
  Narrow(out, reinterpret_cast<const uint8_t*>(pifi) + at, units);
  return out[0] != 0;
}

// The uploaded substitution pairs, null when the job has none.
const uint8_t* SubstitutionTable(PDEV* pdev) {
  if (pdev->devmode.base.lpFontSubTable == 0) return nullptr;
  return static_cast<const uint8_t*>(Native(pdev).fontSubTable);
}

// Calls `visit(row)` for every pair along the links until it answers true.
// The links only ever lead forward, so a damaged one ends the walk.
template <typename Visit>
void WalkPairs(const uint8_t* table, Visit visit) {
  uint32_t row = 0;
  for (ULONG steps = 0; steps < kEscFontSubRowsMax; ++steps) {
    const uint8_t* pair = table + static_cast<size_t>(row) * kEscFontSubRowBytes;
    if (visit(pair, row)) return;
    uint32_t next = ImgGetU32(pair, 0);
    if (next <= row || next >= kEscFontSubRowsMax) return;
    row = next;
  }
}

const char* WithoutVerticalMark(const char* name) { return name[0] == '@' ? name + 1 : name; }

// The index of the first resident font with this face, or -1.
int ResidentRowByFace(const char* face) {
  for (size_t r = 0; r < kResidentFontCount; ++r)
    if (std::strncmp(kResidentFontTable[r].face, face, kNameBytes - 1) == 0) return static_cast<int>(r);
  return -1;
}

// The charset rule for the row that decides: DEFAULT_CHARSET takes any row;
// ANSI, SYMBOL, SHIFTJIS and OEM only a row of their own charset.
bool CharsetAccepts(int charset, const ResidentFont& row) {
  if (charset == DEFAULT_CHARSET) return true;
  if (charset == 0 || charset == 2 || charset == 128 || charset == 255) return charset == row.charset;
  return false;
}

// Index of the tangent nearest `t` (ties and exact values as the search finds them).
int TangentIndex(float t) {
  for (size_t i = 0; i + 1 < kTangentCount; ++i) {
    float lo = kTangentTable[i], hi = kTangentTable[i + 1];
    if (t == lo) return static_cast<int>(i);
    if (t == hi) return static_cast<int>(i + 1);
    if (lo < t && t < hi) return static_cast<int>(t - lo > hi - t ? i + 1 : i);
  }
  return static_cast<int>(kTangentCount - 1);
}

// The N-up scale of the page (a block without one draws at full size).
ULONG PageScale(PDEV* pdev) {
  ULONG scale = static_cast<uint32_t>(pdev->nupScale);
  return scale ? scale : kNoScale;
}

LONG ScaleBy(LONG v, ULONG scale) {
  return static_cast<LONG>(static_cast<int64_t>(v) * static_cast<int64_t>(scale) / kNoScale);
}

// One glyph as the engine gives it: bitmap, place and origin offset.
struct GlyphImage {
  LONG x = 0, y = 0, originX = 0, originY = 0, width = 0, height = 0, rowBytes = 0;
  const uint8_t* bits = nullptr;
  HBITMAP bitmap = nullptr;
  SURFOBJ* locked = nullptr;
  // The engine's bitmap whose size and origin are not read yet (a glyph
  // sent as a character code needs only its place).
  const GLYPHBITS* unread = nullptr;
  // Takes size and origin from the engine's bitmap when they are needed.
  void Read() {
    if (!unread) return;
    originX = unread->ptlOrigin.x;
    originY = unread->ptlOrigin.y;
    width = unread->sizlBitmap.cx;
    height = unread->sizlBitmap.cy;
    rowBytes = (unread->sizlBitmap.cx + 7) / 8;
    bits = unread->aj;
    unread = nullptr;
  }
};

// Unscaled: the engine's glyph bitmap at the glyph position (its size and
// origin read by GlyphImage::Read before the next engine call).
bool GlyphBits(FONTOBJ* pfo, const GLYPHPOS& gp, GlyphImage& g) {
  HGLYPH hg = gp.hg;
  GLYPHDATA* gd = nullptr;
  if (!FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)) || !gd || !gd->gdf.pgb)
    return false;
  g.x = gp.ptl.x;
  g.y = gp.ptl.y;
  g.unread = gd->gdf.pgb;
  return true;
}

// Scaled (N-up): the glyph's outline drawn into a bitmap of the scaled size,
// placed through the page transform.
bool GlyphOutline(PDEV* pdev, FONTOBJ* pfo, const GLYPHPOS& gp, ULONG scale, GlyphImage& g) {
  HGLYPH hg = gp.hg;
  GLYPHDATA* gd = nullptr;
  if (!FONTOBJ_cGetGlyphs(pfo, FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)) || !gd || !gd->gdf.pgb)
    return false;
  // The engine reuses its glyph data: take the origin before the next call.
  g.originX = ScaleBy(gd->gdf.pgb->ptlOrigin.x, scale);
  g.originY = ScaleBy(gd->gdf.pgb->ptlOrigin.y, scale);
  g.x = ScaleBy(gp.ptl.x, scale) + pdev->nupOffsetX;
  g.y = ScaleBy(gp.ptl.y, scale) + pdev->nupOffsetY;
  gd = nullptr;
  if (!FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &hg, reinterpret_cast<PVOID*>(&gd)) || !gd || !gd->gdf.ppo)
    return false;
  PATHOBJ* path = gd->gdf.ppo;
  RECTFX bounds{};
  PATHOBJ_vGetBounds(path, &bounds);
  LONG w = (bounds.xRight >> 4) - (bounds.xLeft >> 4) + 2;
  LONG h = (bounds.yBottom >> 4) - (bounds.yTop >> 4) + 2;
  if (ScaleBy(w, scale) > kMaxGlyphImageDots || ScaleBy(h, scale) > kMaxGlyphImageDots) return false;
  g.bitmap = CreateGlyphBitmap(Native(pdev).hdev, w, h, scale);
  if (!g.bitmap) return false;
  g.locked = RenderGlyphPath(g.bitmap, path, scale, bounds.xLeft, bounds.yTop);
  if (!g.locked) return false;
  g.width = g.locked->sizlBitmap.cx;
  g.height = g.locked->sizlBitmap.cy;
  g.bits = static_cast<const uint8_t*>(g.locked->pvScan0);
  g.rowBytes = g.locked->lDelta;
  return true;
}

// A glyph too large for an image: its outline, moved to the glyph's place,
// filled with the text's brush. False when there is no outline to fill.
bool FillGlyphOutline(PDEV* pdev, FONTOBJ* pfo, const GLYPHPOS& gp, const GlyphFill* fill) {
  HGLYPH hg = gp.hg;
  GLYPHDATA* gd = nullptr;
  if (!fill || !FONTOBJ_cGetGlyphs(pfo, FO_PATHOBJ, 1, &hg, reinterpret_cast<PVOID*>(&gd)) || !gd || !gd->gdf.ppo)
    return false;
  PATHOBJ* placed = EngCreatePath();
  if (!placed) return false;
  auto fix = [](int64_t v) { return static_cast<FIX>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  const int64_t dx = static_cast<int64_t>(gp.ptl.x) * 16, dy = static_cast<int64_t>(gp.ptl.y) * 16;
  bool made = true;
  std::vector<POINTFIX> points;
  PATHOBJ_vEnumStart(gd->gdf.ppo);
  PATHDATA pd;
  BOOL more;
  do {
    more = PATHOBJ_bEnum(gd->gdf.ppo, &pd);
    if (!pd.pptfx || pd.count == 0) break;
    points.resize(pd.count);
    for (ULONG i = 0; i < pd.count; ++i) points[i] = POINTFIX{fix(pd.pptfx[i].x + dx), fix(pd.pptfx[i].y + dy)};
    ULONG first = 0;
    if (pd.flags & PD_BEGINSUBPATH) made = made && PATHOBJ_bMoveTo(placed, points[first++]);
    if (pd.count > first)
      made = made && ((pd.flags & PD_BEZIERS) ? PATHOBJ_bPolyBezierTo(placed, &points[first], pd.count - first)
                                              : PATHOBJ_bPolyLineTo(placed, &points[first], pd.count - first));
    if (pd.flags & PD_CLOSEFIGURE) made = made && PATHOBJ_bCloseFigure(placed);
  } while (more && made);
  if (made) PathFill(fill->pso, placed, fill->pco, fill->pbo, nullptr, fill->mix, FP_WINDINGMODE);
  EngDeletePath(placed);
  // The next glyph continues in the text's colours.
  SetColourMode(pdev, kColourText);
  SelectTextColour(pdev, fill->pbo, fill->mix);
  return made;
}

// The longest "txo" line ("txo #%x %d %d;\n" or "txo #%x%x %d %d;\n"): two
// 2-byte codes' digits and two signed decimals.
constexpr size_t kCodeLineMax = 48;

// Formats the "txo" line of one character into `line` (kCodeLineMax bytes);
// answers its length, 0 when the font cannot carry the character, and the
// code whose ink decides whether the page is marked.
size_t GlyphCodeLine(const WCHAR* pwc, LONG x, LONG y, const IFIMETRICS* pifi, char* line, ULONG* code) {
  if (!pwc || !pifi) return 0;
  WCHAR c = *pwc;
  char* p = line;
  std::memcpy(p, "txo #", 5);
  p += 5;
  if (pifi->jWinCharSet != SHIFTJIS_CHARSET) {
    if (c > 0xFF) return 0;
    p = PutHex(p, c);
    *code = c;
  } else {
    char mb[2] = {};
    ULONG bytes = 0;
    EngUnicodeToMultiByteN(mb, sizeof mb, &bytes, &c, sizeof c);
    if (bytes == 0 || (bytes == 1 && mb[0] == '?' && c != u'?')) return 0;
    const ULONG b0 = static_cast<uint8_t>(mb[0]), b1 = static_cast<uint8_t>(mb[1]);
    p = PutHex(p, b0);
    *code = b0;
    if (bytes != 1) {
      p = PutHex(p, b1);
      *code = b0 * 256 + b1;
    }
  }
  *p++ = ' ';
  p = PutDecimal(p, x);
  *p++ = ' ';
  p = PutDecimal(p, y);
  *p++ = ';';
  *p++ = '\n';
  return static_cast<size_t>(p - line);
}

}  // namespace

// ---- The body of DrvTextOut -------------------------------------------------------

BOOL OutputText(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* prclExtra, RECTL* prclOpaque,
                BRUSHOBJ* pboFore, BRUSHOBJ* pboOpaque, POINTL*, MIX mix) {
  if (!pso || !pstro || !pfo) {
    DriverDebugPrint("%s (%d): %s", SourceFileName(__FILE__), __LINE__, "Invalid parameters.\n");
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  PDEV* pdev = PdevFromSurface(pso);
  if (!BaseValidatePdev(pdev) || (pdev->flags & PDEV_OUTPUT_FAILED)) return FALSE;

  SetColourMode(pdev, kColourText);
  if (pco) SetClip(pdev, pco);
  if (prclOpaque) {
    SetRop2(pdev, mix);
    SelectBrush(pdev, pboOpaque);
    OutputTextRect(pdev, prclOpaque);
    MarkUnlessBlank(pdev, InkCheckPath(pdev, pboOpaque, nullptr));
  }
  SelectTextColour(pdev, pboFore, mix);
  const GlyphFill fill{pso, pco, pboFore, mix};
  OutputDeviceFontText(pdev, pstro, pfo, &fill);
  if (prclExtra) {
    OutputExtraRects(pdev, prclExtra);
    MarkUnlessBlank(pdev, InkCheckPath(pdev, pboFore, nullptr));
  }
  SetColourMode(pdev, kColourNone);
  return TRUE;
}

void SelectTextColour(PDEV* pdev, BRUSHOBJ* pboFore, MIX mix) {
  SetBrushMode(pdev, 1);
  const bool oneBit = IsOneBitOutput(pdev);
  ULONG colour = 0;
  if (pboFore) {
    // A pattern brush (no solid colour) writes black text.
    colour = (!oneBit && pboFore->iSolidColor == 0xFFFFFFFF) ? 0 : SolidColour(pdev, pboFore);
  }
  JobState* js = GetJobState(pdev);
  if (js->watermarkDrawing) {
    SetImageColours(pdev, 0x000000, 0xFFFFFF);
    DitherBrushForColour(pdev, colour);
    SetRop3(pdev, js->watermarkMode == 2 ? 0xA8 : 0x74);
    return;
  }
  SetImageColours(pdev, colour, 0xFFFFFF);
  SetRop3(pdev, 0xCC);
  if (oneBit) SelectBrush(pdev, pboFore);
  else SelectSolidBrush(pdev, colour);
  SetRop2(pdev, mix);
}

// ---- Rectangles ---------------------------------------------------------------------

namespace {

void WriteSba(PDEV* pdev, const RECTL& r) {
  LONG width = r.right - r.left, height = r.bottom - r.top;
  if (height == 1) StreamPrintf(pdev, "sba %d %d %d;\n", r.left, r.top, width);
  else StreamPrintf(pdev, "sba %d %d %d %d;\n", r.left, r.top, width, height);
}

}  // namespace

void OutputTextRect(PDEV* pdev, const RECTL* rect) {
  if (!rect) return;
  RECTL r = *rect;
  MapRect(pdev, &r);
  WriteSba(pdev, r);
}

void OutputExtraRects(PDEV* pdev, const RECTL* rects) {
  if (!rects) return;
  RECTL all{};
  bool any = false;
  for (int i = 0; i < kMaxExtraRects; ++i) {
    RECTL r = rects[i];
    if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) break;
    MapRect(pdev, &r);
    if (!any) {
      all = r;
      any = true;
      continue;
    }
    all.left = std::min(all.left, r.left);
    all.top = std::min(all.top, r.top);
    all.right = std::max(all.right, r.right);
    all.bottom = std::max(all.bottom, r.bottom);
  }
  if (any) WriteSba(pdev, all);
}

// ---- Resident font or glyph images --------------------------------------------------

void OutputDeviceFontText(PDEV* pdev, STROBJ* pstro, FONTOBJ* pfo, const GlyphFill* fill) {
  IFIMETRICS* pifi = FONTOBJ_pifi(pfo);
  if (!pifi) {
    StreamPrintf(pdev, "rem FONTOBJ_pifi == NULL;\n");
    OutputGlyphs(pdev, pfo, pstro, nullptr, kNoResidentFont, fill);
    return;
  }
  uint16_t font = FindResidentFont(pdev, pifi);
  if (font == kNoResidentFont || (pstro->flAccel & SO_GLYPHINDEX_TEXTOUT)) {
    OutputGlyphs(pdev, pfo, pstro, pifi, kNoResidentFont, fill);
    return;
  }
  XFORMOBJ* pxo = FONTOBJ_pxoGetXform(pfo);
  if (!pxo) {
    StreamPrintf(pdev, "rem FONTOBJ_pxoGetXform == NULL;\n");
    OutputGlyphs(pdev, pfo, pstro, pifi, kNoResidentFont, fill);
    return;
  }
  XFORML xform{};
  XFORMOBJ_iGetXform(pxo, &xform);
  TextFontAttrs attrs{};
  attrs.height = FontHeightPoints(pdev, pifi, pxo);
  attrs.ratio = FontWidthRatio(xform);
  if (!FontCellFits(pdev, attrs)) {
    OutputGlyphs(pdev, pfo, pstro, pifi, kNoResidentFont, fill);
    return;
  }
  attrs.rotation = FontRotation(pxo, xform);
  attrs.bold = (pfo->flFontType & FO_SIM_BOLD) ? 1 : 0;
  attrs.italic = (pfo->flFontType & FO_SIM_ITALIC) ? 1 : 0;
  SelectResidentFont(pdev, pifi, attrs, font);
  OutputGlyphs(pdev, pfo, pstro, pifi, font, fill);
}

uint16_t FindResidentFont(PDEV* pdev, const IFIMETRICS* pifi) {
  if (!pdev || !pifi || !pdev->devmode.base.FontUseFlg) return kNoResidentFont;
  const uint8_t* table = SubstitutionTable(pdev);
  char name[kNameBytes];
  if (!table || !FamilyName(pifi, name)) return kNoResidentFont;
  const bool vertical = name[0] == '@';
  const char* key = WithoutVerticalMark(name);
  const int charset = pifi->jWinCharSet;

  uint16_t found = kNoResidentFont;
  WalkPairs(table, [&](const uint8_t* pair, uint32_t row) {
    char scratch[kNameBytes];
    const char* face = PairTrueTypeName(pdev, pair, row, scratch);
    // (Most rows differ at the first character.)
    if (face[0] != key[0] || std::strncmp(face, key, kNameBytes) != 0) return false;
    char target[kNameBytes + 1];
    target[0] = '@';
    char* printer = vertical ? target + 1 : target;
    Narrow(printer, pair + kPairPrinter, kNameUnits);
    if (!printer[0]) return false;
    int resident = ResidentRowByFace(target);
    if (resident < 0) return false;  // no such resident font: try the next pair
    if (CharsetAccepts(charset, kResidentFontTable[resident])) found = static_cast<uint16_t>(resident);
    return true;
  });
  return found;
}

LONG IntHypot(LONG x, LONG y) {
  int64_t ax = std::llabs(static_cast<int64_t>(x)), ay = std::llabs(static_cast<int64_t>(y));
  int64_t r;
  if (ax == 0) r = ay;
  else if (ay == 0) r = ax;
  else {
    int64_t sq = ax * ax + ay * ay;  // below 2^63
    r = static_cast<int64_t>(std::sqrt(static_cast<double>(sq)));
    while (r > 0 && (r - 1) * (r - 1) >= sq) --r;
    while (r * r < sq) ++r;
  }
  return static_cast<LONG>(std::min<int64_t>(r, 0x7FFFFFFF));
}

int32_t FontHeightPoints(PDEV* pdev, const IFIMETRICS* pifi, XFORMOBJ* pxo) {
  POINTL em{0, pifi->fwdUnitsPerEm};
  POINTFIX device{};
  if (!XFORMOBJ_bApplyXform(pxo, XF_LTOFX, 1, &em, &device)) return 0;
  int64_t length = IntHypot(device.x, device.y);
  if (GetJobState(pdev)->tabCaptureOn == 0) length = length * PageScale(pdev) / kNoScale;
  int resolution = static_cast<int16_t>(pdev->devmode.base.mirror.dmPrintQuality);
  if (resolution <= 0 || length > 0x7FFFFFFF) return 0;
  INT sixteenths = EngMulDiv(static_cast<INT>(length), 72, resolution);
  // A height that does not fit 24.8 counts as none (the string goes as images).
  if (sixteenths < 0 || sixteenths > (0x7FFFFFFF >> 4)) return 0;
  return sixteenths << 4;
}

int32_t FontWidthRatio(const XFORML& xform) {
  if (xform.eM11 == xform.eM22 && xform.eM12 == xform.eM21) return 256;
  FLOATL ratio;
  if (xform.eM11 == 0 && xform.eM22 == 0) {
    if (xform.eM21 == 0) return 0;
    ratio = xform.eM12 / xform.eM21;
  } else {
    if (xform.eM22 == 0) return 0;
    ratio = xform.eM11 / xform.eM22;
  }
  // Beyond what 24.8 holds the cell cannot fit anyway.
  if (!(std::fabs(ratio) < 8388607.0f)) return 0;
  LONG fixed = FloatToFix8(ratio);
  return fixed < 0 ? -fixed : fixed;
}

int32_t FontRotation(XFORMOBJ* pxo, const XFORML&) {
  POINTL unit{10000, 0}, v{};
  if (!XFORMOBJ_bApplyXform(pxo, XF_LTOL, 1, &unit, &v)) return 0;
  const LONG x = v.x, y = v.y;
  if (x > 0 && y == 0) return 0;
  if (x > 0 && y == -x) return 11520;
  if (x == 0 && y < 0) return 23040;
  if (x < 0 && y == x) return 34560;
  if (x < 0 && y == 0) return 46080;
  if (x < 0 && y == -x) return 57600;
  if (x == 0 && y > 0) return 69120;
  if (x > 0 && y == x) return 80640;
  if (x == 0 || y == 0) return 0;
  float t = static_cast<float>(std::llabs(static_cast<int64_t>(y))) /
            static_cast<float>(std::llabs(static_cast<int64_t>(x)));
  int32_t a = TangentIndex(t) * 256;
  if (x > 0 && y < 0) return a / 10;
  if (x < 0 && y < 0) return (460800 - a) / 10;
  if (x < 0 && y > 0) return (460800 + a) / 10;
  return (921600 - a) / 10;  // x > 0, y > 0
}

BOOL FontCellFits(PDEV*, const TextFontAttrs& attrs) {
  if (attrs.height == 0 || attrs.ratio == 0) return FALSE;
  double h = attrs.height / 256.0 * 600.0 / 72.0;
  double w = attrs.ratio / 256.0 * h;
  constexpr int64_t kLimit = 400 * 600 / 72;                            // 3333 dots: 400 points
  constexpr double kMaxCell = static_cast<double>(((kLimit + 7) / 8) * kLimit);  // 1,389,861
  double whole = std::floor(std::floor(w) / 8.0) * std::floor(h);
  return whole < kMaxCell;
}

void SelectResidentFont(PDEV* pdev, const IFIMETRICS* pifi, TextFontAttrs attrs, uint16_t n) {
  if (n >= kResidentFontCount) return;
  const int weight = pifi->usWinWeight;
  const bool italic = pifi->lItalicAngle != 0;
  const char* face = kResidentFontTable[n].face;
  size_t chosen = n;
  int best = 0;
  for (size_t r = n; r < kResidentFontCount; ++r) {
    const ResidentFont& row = kResidentFontTable[r];
    if (std::strcmp(row.face, face) != 0) continue;
    int score = 1 + (row.weight == weight) + ((row.italic != 0) == italic);
    if (score > best) {
      best = score;
      chosen = r;
      if (score == 3) break;
    }
  }
  const ResidentFont& row = kResidentFontTable[chosen];
  if (row.weight < weight) attrs.bold = 1;
  if (italic && !row.italic) attrs.italic = 1;

  // The font selection is written only where it differs from what the
  // stream last selected (ResetStateCache marks it unknown).
  DrawCache& c = GetJobState(pdev)->drawCache;
  if (c.font != static_cast<int32_t>(chosen)) {
    StreamPrintf(pdev, "fos %d;\n", static_cast<int>(chosen));
    c.font = static_cast<int32_t>(chosen);
  }
  if (c.fopHeight != attrs.height || c.fopRatio != attrs.ratio) {
    StreamPrintf(pdev, "fop %%%f %%%f;\n", attrs.height, attrs.ratio);
    c.fopHeight = attrs.height;
    c.fopRatio = attrs.ratio;
  }
  if (c.rotation != attrs.rotation) {
    StreamPrintf(pdev, "for %%%f;\n", attrs.rotation);
    c.rotation = attrs.rotation;
  }
  if (c.bold != attrs.bold) {
    StreamPrintf(pdev, "fob %d;\n", attrs.bold);
    c.bold = attrs.bold;
  }
  if (c.italic != attrs.italic) {
    StreamPrintf(pdev, "foi %d;\n", attrs.italic);
    c.italic = attrs.italic;
  }
}

// ---- Glyphs -------------------------------------------------------------------------

void OutputGlyphs(PDEV* pdev, FONTOBJ* pfo, STROBJ* pstro, const IFIMETRICS* pifi, uint16_t font,
                  const GlyphFill* fill) {
  ULONG scale = PageScale(pdev);
  if (GetJobState(pdev)->tabCaptureOn) {
    // Captured tab text is drawn at its own size and states everything anew.
    scale = kNoScale;
    const RECTL whole{0, 0, 10000, 10000};
    SetUnscaledClip(pdev, &whole);
    ResetStateCache(pdev);
  }
  if (font != kNoResidentFont && !pifi) font = kNoResidentFont;
  // Glyph images drawn 1:1 are kept by the font's realisation (0: the
  // engine gave it no id) and glyph; captured tab text is left out.
  const ULONG keepFont =
      scale == kNoScale && font == kNoResidentFont && !GetJobState(pdev)->tabCaptureOn ? pfo->iUniq : 0;

  // Kept glyphs go to the spooler's buffer directly when nothing stands between.
  const PdevWriteFn road = keepFont ? DirectRoad(pdev) : nullptr;

  // The characters run beside the glyphs; there are never more than glyphs.
  const WCHAR* chars = pstro->pwszOrg;
  ULONG charsLeft = chars ? pstro->cGlyphs : 0;

  // The "txo" lines of a run of character codes go out together, ahead of
  // anything else the string writes.
  char lines[4096];
  size_t held = 0;
  auto flush = [&] {
    if (held) StreamWrite(pdev, lines, static_cast<ULONG>(held));
    held = 0;
  };

  // A glyph the job has not kept: its code, image or outline. (Out of line,
  // so that the way of a kept glyph stays short.)
  auto made = [&](const GLYPHPOS& gp, const WCHAR* pwc) __attribute__((noinline)) {
    GlyphImage g;
    // The engine gives no bitmap for a huge glyph; such a glyph is filled as its outline.
    bool ok = scale == kNoScale ? GlyphBits(pfo, gp, g) : GlyphOutline(pdev, pfo, gp, scale, g);
    if (ok && font != kNoResidentFont) {
      if (held + kCodeLineMax > sizeof lines) flush();
      ULONG code = 0;
      if (size_t n = GlyphCodeLine(pwc, g.x, g.y, pifi, lines + held, &code)) {
        held += n;
        MarkUnlessBlank(pdev, InkCheckGlyph(pdev, code));
        if (g.bitmap) DeleteGlyphBitmap(g.bitmap, g.locked);
        return;
      }
    }
    flush();
    g.Read();
    if (ok && g.width <= kMaxGlyphImageDots && g.height <= kMaxGlyphImageDots) {
      if (!keepFont) {
        OutputGlyphImage(pdev, g.x, g.y, g.originX, g.originY, g.width, g.height, g.bits, g.rowBytes);
      } else if (!g.bits || g.width < 1 || g.height < 1 || g.rowBytes == 0) {
        KeepBlankGlyph(pdev, keepFont, gp.hg);
      } else {
        MarkUnlessBlank(pdev, OutputGlyphImage1(pdev, keepFont, gp.hg, g.bits, g.width, g.height, g.rowBytes, g.x,
                                                g.y, g.originX, g.originY));
      }
    } else if (!FillGlyphOutline(pdev, pfo, gp, fill)) {
      StreamPrintf(pdev, "rem glyph %u not drawn;\n", static_cast<unsigned>(gp.hg));
    }
    if (g.bitmap) DeleteGlyphBitmap(g.bitmap, g.locked);
  };

  auto one = [&](const GLYPHPOS& gp) {
    const WCHAR* pwc = charsLeft ? chars : nullptr;
    if (charsLeft) {
      ++chars;
      --charsLeft;
    }
    if (!keepFont || !OutputKeptGlyph(pdev, keepFont, gp.hg, gp.ptl.x, gp.ptl.y, road)) made(gp, pwc);
  };

  STROBJ_vEnumStart(pstro);
  if (pstro->pgp) {
    for (ULONG i = 0; i < pstro->cGlyphs; ++i) one(pstro->pgp[i]);
    flush();
    return;
  }
  BOOL more;
  do {
    ULONG count = 0;
    GLYPHPOS* batch = nullptr;
    more = STROBJ_bEnum(pstro, &count, &batch);
    if (!batch || count == 0) break;
    for (ULONG i = 0; i < count; ++i) one(batch[i]);
  } while (more);
  flush();
}

BOOL OutputGlyphCode(PDEV* pdev, const WCHAR* pwc, LONG x, LONG y, const IFIMETRICS* pifi) {
  char line[kCodeLineMax];
  ULONG code = 0;
  size_t n = GlyphCodeLine(pwc, x, y, pifi, line, &code);
  if (!n) return FALSE;
  StreamWrite(pdev, line, static_cast<ULONG>(n));
  MarkUnlessBlank(pdev, InkCheckGlyph(pdev, code));
  return TRUE;
}

void OutputGlyphImage(PDEV* pdev, LONG x, LONG y, LONG originX, LONG originY, LONG width, LONG height,
                      const uint8_t* bits, LONG rowBytes) {
  // An empty glyph (a space) has no bitmap to write.
  if (!bits || width < 1 || height < 1 || rowBytes == 0) return;
  MarkUnlessBlank(pdev, OutputImage1(pdev, bits, width, height, rowBytes, x + originX, y + originY, width, height));
}

// ---- The job's resident fonts -------------------------------------------------------

void OutputFontConfig(PDEV* pdev) {
  const DevmodeBasePart& dm = pdev->devmode.base;
  if (dm.lpGraphicsMode == 1 || !dm.FontUseFlg) return;
  const uint8_t* table = SubstitutionTable(pdev);
  if (!table) {
    StreamPrintf(pdev, "rem lpFontSubTable = NULL;\n");
    return;
  }
  // The printer-font names of the pairs, narrowed once.
  auto* names = static_cast<char*>(EngAllocMem(FL_ZERO_MEMORY, kEscFontSubRowsMax * kNameBytes, kDriverPoolTag));
  if (!names) return;
  ULONG pairs = 0;
  WalkPairs(table, [&](const uint8_t* pair, uint32_t) {
    Narrow(names + pairs * kNameBytes, pair + kPairPrinter, kNameUnits);
    ++pairs;
    return false;
  });
  for (size_t r = 0; r < kResidentFontCount; ++r) {
    const ResidentFont& row = kResidentFontTable[r];
    const char* key = WithoutVerticalMark(row.face);
    int mode = 1;
    const char* encoding = "W1";
    if (row.charset == 2) {
      encoding = "WD";
    } else if (row.charset == 128) {
      encoding = "SJ";
      mode = row.face[0] == '@' ? 3 : 2;
    }
    for (ULONG p = 0; p < pairs; ++p)
      if (std::strncmp(names + p * kNameBytes, key, kNameBytes - 1) == 0)
        StreamPrintf(pdev, "foc %s %s %d %s %d;\n", row.printerFont, row.family, mode, encoding, static_cast<int>(r));
  }
  EngFreeMem(names);
}
