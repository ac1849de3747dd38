// Drawing calls: each builds the engine objects (path, brush, clip, string,
// font, colour translation) and calls the driver's hooked function, or the
// engine's own drawing for a bitmap. On a banding printer surface the call is
// kept and run again for every band of the page.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/core/round.h"
#include "platform/gdi32/gdi.h"
#include "win/kernel32.h"

namespace gdi {
namespace {

// One figure of a drawing, in device pixels.
struct Fig {
  std::vector<POINTFIX> pts;  // first point, then line or Bezier points
  bool bezier = false;
  bool closed = false;
};

struct Attrs {
  LOGPEN pen;
  LOGBRUSH brush;
  ULONG textRgb, bkRgb;
  int bkMode, rop2, polyFill;
  bool hasClip;
  std::vector<RECTL> clip;
  std::shared_ptr<const std::vector<ULONG>> pattern;
  LONG patternWidth = 0, patternHeight = 0;
};

Attrs Snapshot(DcObj* dc) {
  const BrushObj* b = BrushObjOf(dc);
  Attrs a{PenOf(dc), b ? b->lb : BrushOf(dc), eng::RgbFromColorref(dc->textColor), eng::RgbFromColorref(dc->bkColor),
          dc->bkMode, dc->rop2, dc->polyFill, dc->hasClip, dc->clip, nullptr};
  if (b && b->pattern) {
    a.pattern = b->pattern;
    a.patternWidth = b->patternWidth;
    a.patternHeight = b->patternHeight;
  }
  return a;
}

// The engine brush of the DC's brush (solid, hatched or pattern) for a
// target, whose palette pal is when the caller has looked it up.
void MakeFillBrush(eng::Brush& b, const Attrs& a, SURFOBJ* pso, const eng::Palette* pal = nullptr) {
  if (a.brush.lbStyle == BS_HATCHED) {
    eng::MakeHatchBrush(b, static_cast<ULONG>(a.brush.lbHatch), eng::RgbFromColorref(a.brush.lbColor), pso);
    b.backRgb = a.bkRgb;
  } else if (a.brush.lbStyle == BS_PATTERN) {
    eng::MakePatternBrush(b, a.pattern, a.patternWidth, a.patternHeight, pso);
  } else if (pal) {
    eng::MakeSolidBrush(b, eng::RgbFromColorref(a.brush.lbColor), pso, *pal);
  } else {
    eng::MakeSolidBrush(b, eng::RgbFromColorref(a.brush.lbColor), pso);
  }
}

void BuildClip(eng::Clip& c, const Attrs& a, SURFOBJ* pso, POINTL origin) {
  RECTL bounds{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy};
  std::vector<RECTL> rects = a.clip;
  for (RECTL& r : rects) r = RECTL{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
  eng::SetClipRects(c, rects, bounds, !a.hasClip);
}

FLONG HooksOf(SURFOBJ* pso) {
  eng::Surface* s = eng::SurfaceOf(pso);
  return s ? s->hooks : 0;
}

template <class F>
F Hook(SURFOBJ* pso, FLONG hook, ULONG index) {
  if (!(HooksOf(pso) & hook)) return nullptr;
  eng::Device* d = eng::FindDevice(pso->hdev);
  return d ? d->Fn<F>(index) : nullptr;
}

// Whether a drawing on the DC is kept for the bands of the page (and so
// outlives the call) rather than run now.
bool Journaled(DcObj* dc) {
  if (!dc->printer) return false;
  eng::Device* d = DeviceOf(dc);
  eng::Surface* s = d ? eng::FindSurface(d->surface) : nullptr;
  return s && s->banding;
}

// Where a drawing on the DC goes: the surface to draw on now, or (*keep)
// the bands of the page; null when the DC takes no drawing.
SURFOBJ* DrawTarget(DcObj* dc, bool* keep) {
  *keep = false;
  if (!dc->printer) return TargetOf(dc);
  // The printer's surface, looked up once for the target and its banding.
  eng::Device* d = DeviceOf(dc);
  eng::Surface* s = d ? eng::FindSurface(d->surface) : nullptr;
  if (!s || !dc->inPage) return nullptr;
  *keep = s->banding;
  return &s->so;
}

// Runs a drawing now, or keeps it for the bands of the page.
BOOL Run(DcObj* dc, BandOp op) {
  bool keep;
  SURFOBJ* pso = DrawTarget(dc, &keep);
  if (!pso) return FALSE;
  if (keep) {
    dc->journal.push_back(std::move(op));
    return TRUE;
  }
  op(pso, POINTL{0, 0});
  return TRUE;
}

// The engine objects a drawing of figures hands to the driver, kept between
// drawings of a thread: made once, they are registered with the engine once
// rather than for every shape. Each drawing sets every field it hands over.
struct ShapeObjects {
  eng::Path path;
  eng::Clip clip;
  eng::Brush fill, stroke;
  std::vector<POINTFIX> points;
  bool busy = false;
};

// A brush as a new one is, before it is made solid, hatched or patterned.
void ClearBrush(eng::Brush& b) {
  static_cast<BRUSHOBJ&>(b) = BRUSHOBJ{};
  b.hatch = 0xFFFFFFFF;
  b.rgb = 0;
  b.backRgb = 0xFFFFFF;
  b.pattern.reset();
  b.patternWidth = b.patternHeight = 0;
  b.target = nullptr;
  b.realizing = false;
}

// The kept objects of this thread, or (while a drawing uses them, should a
// driver draw from inside one) objects of the caller's own.
class ShapeObjectsLease {
 public:
  ShapeObjectsLease() {
    thread_local ShapeObjects kept;
    if (kept.busy) {
      own_ = std::make_unique<ShapeObjects>();
      objects_ = own_.get();
    } else {
      objects_ = &kept;
    }
    objects_->busy = true;
    eng::PathReset(objects_->path);
    ClearBrush(objects_->fill);
    ClearBrush(objects_->stroke);
  }
  ~ShapeObjectsLease() {
    // A pattern's pixels are not held past the drawing.
    objects_->fill.pattern.reset();
    objects_->busy = false;
  }
  ShapeObjects* operator->() const { return objects_; }

 private:
  std::unique_ptr<ShapeObjects> own_;
  ShapeObjects* objects_;
};

void DrawFigures(SURFOBJ* pso, POINTL origin, const Attrs& a, const std::vector<Fig>& figs, bool fill, bool* ok) {
  ShapeObjectsLease objects;
  eng::Path& path = objects->path;
  for (const Fig& f : figs) {
    if (f.pts.empty()) continue;
    auto at = [&](const POINTFIX& p) { return POINTFIX{p.x - origin.x * 16, p.y - origin.y * 16}; };
    eng::PathMoveTo(path, at(f.pts[0]));
    std::vector<POINTFIX>& rest = objects->points;
    rest.clear();
    for (size_t i = 1; i < f.pts.size(); ++i) rest.push_back(at(f.pts[i]));
    if (f.bezier) eng::PathBezierTo(path, rest.data(), rest.size());
    else eng::PathLineTo(path, rest.data(), rest.size());
    if (f.closed) eng::PathClose(path);
  }
  eng::Clip& clip = objects->clip;
  BuildClip(clip, a, pso, origin);
  bool doFill = fill && a.brush.lbStyle != BS_NULL;
  bool doStroke = a.pen.lopnStyle != PS_NULL;
  eng::Brush& fillBrush = objects->fill;
  eng::Brush& strokeBrush = objects->stroke;
  // Both brushes realised with one look-up of the surface's palette.
  eng::Palette scratch;
  const eng::Palette* palette = eng::SurfacePalette(pso, scratch);
  MakeFillBrush(fillBrush, a, pso, palette);
  eng::MakeSolidBrush(strokeBrush, eng::RgbFromColorref(a.pen.lopnColor), pso, *palette);
  LINEATTRS la{};
  static FLOAT_LONG dash[] = {{.l = 6}, {.l = 2}}, dot[] = {{.l = 1}, {.l = 1}};
  if (a.pen.lopnWidth.x > 1) {
    la.fl = LA_GEOMETRIC;
    la.elWidth.e = static_cast<FLOAT>(a.pen.lopnWidth.x);
    la.iJoin = JOIN_ROUND;
    la.iEndCap = ENDCAP_ROUND;
    la.eMiterLimit = 10;
  } else {
    la.elWidth.l = 1;
    la.iJoin = JOIN_MITER;
    la.iEndCap = ENDCAP_BUTT;
    if (a.pen.lopnStyle == PS_DASH || a.pen.lopnStyle == PS_DOT) {
      la.fl = LA_STYLED;
      la.cstyle = 2;
      la.pstyle = a.pen.lopnStyle == PS_DASH ? dash : dot;
    }
  }
  MIX mix = static_cast<MIX>(a.rop2 | ((a.bkMode == TRANSPARENT && a.brush.lbStyle == BS_HATCHED ? R2_NOP : a.rop2) << 8));
  FLONG mode = a.polyFill == 2 ? FP_WINDINGMODE : FP_ALTERNATEMODE;
  POINTL org{0, 0};
  XFORMOBJ* pxo = eng::IdentityXform();
  bool bits = pso->pvScan0 != nullptr;
  // The driver's hooked calls, looked up once for the three.
  eng::Surface* surface = eng::SurfaceOf(pso);
  FLONG hooks = surface ? surface->hooks : 0;
  eng::Device* device = hooks ? eng::FindDevice(pso->hdev) : nullptr;
  auto fn = [&](FLONG hook, ULONG index) {
    return (hooks & hook) && device ? device->Fn<void (*)()>(index) : nullptr;
  };
  auto both = reinterpret_cast<PFN_DrvStrokeAndFillPath>(fn(HOOK_STROKEANDFILLPATH, INDEX_DrvStrokeAndFillPath));
  auto fillFn = reinterpret_cast<PFN_DrvFillPath>(fn(HOOK_FILLPATH, INDEX_DrvFillPath));
  auto strokeFn = reinterpret_cast<PFN_DrvStrokePath>(fn(HOOK_STROKEPATH, INDEX_DrvStrokePath));
  BOOL r = FALSE;
  // A driver that declines the combined call gets the fill and the stroke apart.
  if (doFill && doStroke && both) r = both(pso, &path, &clip, pxo, &strokeBrush, &la, &fillBrush, &org, mix, mode);
  if (!r) {
    r = TRUE;
    if (doFill) r = fillFn ? fillFn(pso, &path, &clip, &fillBrush, &org, mix, mode)
                           : bits ? EngFillPath(pso, &path, &clip, &fillBrush, &org, mix, mode) : FALSE;
    if (doStroke && r)
      r = strokeFn ? strokeFn(pso, &path, &clip, pxo, &strokeBrush, &org, &la, mix)
                   : bits ? EngStrokePath(pso, &path, &clip, pxo, &strokeBrush, &org, &la, mix) : FALSE;
  }
  if (ok) *ok = r != FALSE;
}

BOOL DrawShape(HDC hdc, const std::vector<Fig>& figs, bool fill) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  bool keep;
  SURFOBJ* pso = DrawTarget(dc, &keep);
  if (!pso) return FALSE;
  Attrs a = Snapshot(dc);
  if (keep) {
    // Kept for the bands: the call owns copies of what it draws.
    dc->journal.push_back([a = std::move(a), figs, fill](SURFOBJ* band, POINTL origin) {
      DrawFigures(band, origin, a, figs, fill, nullptr);
    });
    return TRUE;
  }
  bool ok = true;
  DrawFigures(pso, POINTL{0, 0}, a, figs, fill, &ok);
  return ok;
}

std::vector<Fig> One(Fig&& f) {
  std::vector<Fig> figs(1);
  figs[0] = std::move(f);
  return figs;
}

// The one figure of a rectangle or an ellipse, kept by the thread: a shape
// of a few points then costs no memory. DrawShape reads it only before it
// calls the driver (a driver drawing from inside may set it anew).
std::vector<Fig>& ShapeFigure(bool bezier) {
  thread_local std::vector<Fig> figs(1);
  Fig& f = figs[0];
  f.pts.clear();
  f.bezier = bezier;
  f.closed = true;
  return figs;
}

// A coordinate in 28.4, held within 2^26 pixels either way: what lies
// farther draws no differently on any surface, and a band's origin taken
// from it stays within a FIX.
constexpr LONG kFixReach = (1 << 26) - 1;
FIX ToFix(LONG v) { return std::clamp(v, -kFixReach, kFixReach) * 16; }
FIX ToFix(double v) {
  return static_cast<FIX>(plat::RoundToLong(std::clamp(v, double{-kFixReach}, double{kFixReach}) * 16));
}
POINTFIX Fx(LONG x, LONG y) { return POINTFIX{ToFix(x), ToFix(y)}; }

// A source of a blit: a bitmap surface kept alive as long as the call is.
struct Source {
  std::shared_ptr<void> keep;  // deletes a temporary bitmap
  SURFOBJ* so = nullptr;
};

BOOL Blit(DcObj* dc, RECTL dst, Source src, RECTL srcRect, DWORD rop, std::shared_ptr<eng::Xlate> xlateFromColors,
          int stretchMode) {
  Attrs a = Snapshot(dc);
  ULONG rop3 = (rop >> 16) & 0xFF;
  ROP4 rop4 = rop3 | (rop3 << 8);
  bool stretch = (srcRect.right - srcRect.left) != (dst.right - dst.left) ||
                 (srcRect.bottom - srcRect.top) != (dst.bottom - dst.top);
  auto result = std::make_shared<bool>(true);
  BOOL ran = Run(dc, [=](SURFOBJ* pso, POINTL origin) mutable {
    RECTL d{dst.left - origin.x, dst.top - origin.y, dst.right - origin.x, dst.bottom - origin.y};
    eng::Clip clip;
    BuildClip(clip, a, pso, origin);
    eng::Brush brush;
    MakeFillBrush(brush, a, pso);
    BRUSHOBJ* pbo = a.brush.lbStyle == BS_NULL ? nullptr : &brush;
    eng::Xlate own;
    XLATEOBJ* pxlo = nullptr;
    if (src.so) {
      if (xlateFromColors) {
        eng::BuildXlateFromColors(own, src.so->iBitmapFormat, xlateFromColors->src.colors, pso);
      } else {
        eng::BuildXlate(own, src.so, pso);
      }
      pxlo = &own;
    }
    BOOL r;
    POINTL sp{srcRect.left, srcRect.top};
    POINTL org{0, 0};
    if (src.so && stretch) {
      auto f = Hook<PFN_DrvStretchBlt>(pso, HOOK_STRETCHBLT, INDEX_DrvStretchBlt);
      RECTL s = srcRect;
      r = f ? f(pso, src.so, nullptr, &clip, pxlo, nullptr, &org, &d, &s, nullptr, static_cast<ULONG>(stretchMode))
            : EngStretchBlt(pso, src.so, nullptr, &clip, pxlo, nullptr, &org, &d, &s, nullptr,
                            static_cast<ULONG>(stretchMode));
    } else {
      auto f = Hook<PFN_DrvBitBlt>(pso, HOOK_BITBLT, INDEX_DrvBitBlt);
      r = f ? f(pso, src.so, nullptr, &clip, pxlo, &d, src.so ? &sp : nullptr, nullptr, pbo, &org, rop4)
            : EngBitBlt(pso, src.so, nullptr, &clip, pxlo, &d, src.so ? &sp : nullptr, nullptr, pbo, &org, rop4);
    }
    *result = r != FALSE;
  });
  return ran && *result;
}

// Moves (x, y) from the point the DC's text alignment names to the top-left
// of the text cell, along the text's direction.
void AlignTextOrigin(DcObj* dc, const LOGFONTW& lf, LONG dpi, const std::u16string& text,
                     const std::vector<INT>& dx, int& x, int& y) {
  UINT align = dc->textAlign;
  bool center = (align & TA_CENTER) == TA_CENTER, right = !center && (align & TA_RIGHT);
  bool baseline = (align & TA_BASELINE) == TA_BASELINE, bottom = !baseline && (align & TA_BOTTOM);
  if (!center && !right && !baseline && !bottom) return;
  eng::RealFont* font = eng::RealizeFont(lf, dpi, dpi);
  if (!font) return;
  LONG ascent = 0;
  SIZE ext = eng::TextExtent(font, text.data(), static_cast<UINT>(text.size()), &ascent);
  eng::DeleteFont(font);
  if (!dx.empty()) {
    double sum = 0;  // a caller's widths may add up beyond a LONG
    for (INT d : dx) sum += d;
    ext.cx = plat::ClampToInt32(sum);
  }
  double along = center ? ext.cx / 2.0 : right ? ext.cx : 0.0;
  double down = baseline ? ascent : bottom ? ext.cy : 0.0;
  double a = lf.lfEscapement * 3.14159265358979323846 / 1800.0;
  x = static_cast<int>(std::lround(x - along * std::cos(a) - down * std::sin(a)));
  y = static_cast<int>(std::lround(y + along * std::sin(a) - down * std::cos(a)));
}

// A text call: what it draws, owned by the call (so that it can be kept for
// the bands of a page).
struct TextCall {
  Attrs a;
  LOGFONTW lf;
  LONG dpi;
  std::u16string text;
  std::vector<INT> dx;
  int x, y;
  RECT rc;
  bool opaqueRect, glyphIndex;
};

// Draws a text call on a surface (a band of the page at `origin`); false
// when it failed. The clip and brushes are the thread's kept objects.
bool DrawTextCall(const TextCall& t, SURFOBJ* pso, POINTL origin) {
  eng::RealFont* font = eng::RealizeFont(t.lf, t.dpi, t.dpi);
  if (!font) return false;
  STROBJ* str = eng::MakeString(font, t.x - origin.x, t.y - origin.y, t.text.data(), static_cast<UINT>(t.text.size()),
                                t.dx.empty() ? nullptr : t.dx.data(), t.glyphIndex);
  ShapeObjectsLease objects;
  eng::Clip& clip = objects->clip;
  BuildClip(clip, t.a, pso, origin);
  eng::Brush& fore = objects->fill;
  eng::Brush& back = objects->stroke;
  // Both brushes realised with one look-up of the surface's palette.
  eng::Palette scratch;
  const eng::Palette* palette = eng::SurfacePalette(pso, scratch);
  eng::MakeSolidBrush(fore, t.a.textRgb, pso, *palette);
  eng::MakeSolidBrush(back, t.a.bkRgb, pso, *palette);
  const RECT& rc = t.rc;
  RECTL opaque{rc.left - origin.x, rc.top - origin.y, rc.right - origin.x, rc.bottom - origin.y};
  RECTL* popaque = nullptr;
  if (t.opaqueRect) popaque = &opaque;
  else if (t.a.bkMode == OPAQUE && !t.text.empty()) popaque = &str->rclBkGround;
  POINTL org{0, 0};
  auto f = Hook<PFN_DrvTextOut>(pso, HOOK_TEXTOUT, INDEX_DrvTextOut);
  MIX mix = static_cast<MIX>(R2_COPYPEN | (R2_COPYPEN << 8));
  BOOL r = TRUE;
  if (str->cGlyphs || popaque) {
    r = f ? f(pso, str, eng::FontObj(font), &clip, nullptr, popaque, &fore, popaque ? &back : nullptr, &org, mix)
          : pso->pvScan0 ? EngTextOut(pso, str, eng::FontObj(font), &clip, nullptr, popaque, &fore,
                                      popaque ? &back : nullptr, &org, mix)
                         : FALSE;
  }
  eng::DeleteString(str);
  eng::DeleteFont(font);
  return r != FALSE;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" {

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT lppt) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (lppt) *lppt = dc->cur;
  dc->cur = POINT{x, y};
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  Fig f;
  f.pts = {Fx(dc->cur.x, dc->cur.y), Fx(x, y)};
  dc->cur = POINT{x, y};
  return DrawShape(hdc, One(std::move(f)), false);
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  if (int64_t{right} - left < 2 || int64_t{bottom} - top < 2) return FindDc(hdc) ? TRUE : FALSE;
  std::vector<Fig>& figs = ShapeFigure(false);
  figs[0].pts.insert(figs[0].pts.end(),
                     {Fx(left, top), Fx(right - 1, top), Fx(right - 1, bottom - 1), Fx(left, bottom - 1)});
  return DrawShape(hdc, figs, true);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // Four Bezier quarters through the box's edge midpoints, in 28.4.
  double cx = (static_cast<double>(left) + right - 1) / 2.0, cy = (static_cast<double>(top) + bottom - 1) / 2.0,
         rx = (static_cast<double>(right) - left - 1) / 2.0, ry = (static_cast<double>(bottom) - top - 1) / 2.0,
         k = 0.5522847498;
  auto p = [](double x, double y) { return POINTFIX{ToFix(x), ToFix(y)}; };
  std::vector<Fig>& figs = ShapeFigure(true);
  figs[0].pts.insert(figs[0].pts.end(),
                     {p(cx + rx, cy),
                      p(cx + rx, cy + k * ry), p(cx + k * rx, cy + ry), p(cx, cy + ry),
                      p(cx - k * rx, cy + ry), p(cx - rx, cy + k * ry), p(cx - rx, cy),
                      p(cx - rx, cy - k * ry), p(cx - k * rx, cy - ry), p(cx, cy - ry),
                      p(cx + k * rx, cy - ry), p(cx + rx, cy - k * ry), p(cx + rx, cy)});
  return DrawShape(hdc, figs, true);
}

BOOL Polygon(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  Fig f;
  for (int i = 0; i < cpt; ++i) f.pts.push_back(Fx(apt[i].x, apt[i].y));
  f.closed = true;
  return DrawShape(hdc, One(std::move(f)), true);
}

BOOL Polyline(HDC hdc, const POINT* apt, int cpt) {
  if (!apt || cpt < 2) return FALSE;
  Fig f;
  for (int i = 0; i < cpt; ++i) f.pts.push_back(Fx(apt[i].x, apt[i].y));
  return DrawShape(hdc, One(std::move(f)), false);
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  RECTL d{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
  return Blit(dc, d, Source{}, RECTL{0, 0, 0, 0}, rop, nullptr, dc->stretchMode);
}

BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop) {
  DcObj* dc = FindDc(hdcDest);
  DcObj* sdc = FindDc(hdcSrc);
  if (!dc) return FALSE;
  TraceBlit(hdcDest, RECT{xDest, yDest, xDest + wDest, yDest + hDest}, rop, hdcSrc);
  Source src;
  if (sdc) src.so = TargetOf(sdc);
  ULONG rop3 = (rop >> 16) & 0xFF;
  bool needsSource = ((rop3 >> 2) & 0x33) != (rop3 & 0x33);
  if (needsSource && (!src.so || !src.so->pvScan0)) return FALSE;
  return Blit(dc, RECTL{xDest, yDest, xDest + wDest, yDest + hDest}, needsSource ? src : Source{},
              RECTL{xSrc, ySrc, xSrc + wSrc, ySrc + hSrc}, rop, nullptr, dc->stretchMode);
}

BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop) {
  return StretchBlt(hdc, x, y, cx, cy, hdcSrc, x1, y1, cx, cy, rop);
}

int StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                  int SrcHeight, const VOID* lpBits, const BITMAPINFO* lpbmi, UINT iUsage, DWORD rop) {
  DcObj* dc = FindDc(hdc);
  if (!dc || !lpBits || !lpbmi) return 0;
  if (iUsage != DIB_RGB_COLORS) return 0;
  TraceBlit(hdc, RECT{xDest, yDest, xDest + DestWidth, yDest + DestHeight}, rop, nullptr);
  // The caller's pixels are read where they are when the drawing runs now; a
  // drawing kept for the bands of the page keeps a copy.
  const bool kept = Journaled(dc);
  HBITMAP hb = reinterpret_cast<HBITMAP>(NewDibSurface(lpbmi, kept ? nullptr : const_cast<VOID*>(lpBits)));
  eng::Surface* s = BitmapSurface(hb);
  if (!s) return 0;
  if (kept) std::memcpy(s->so.pvBits, lpBits, s->so.cjBits);
  Source src;
  src.so = &s->so;
  src.keep = std::shared_ptr<void>(hb, [](void* h) { DeleteObject(h); });
  // A bottom-up DIB counts its source rectangle from the lower-left corner.
  LONG height = s->so.sizlBitmap.cy;
  LONG top = lpbmi->bmiHeader.biHeight > 0 ? height - ySrc - SrcHeight : ySrc;
  BOOL ok = Blit(dc, RECTL{xDest, yDest, xDest + DestWidth, yDest + DestHeight}, src,
                 RECTL{xSrc, top, xSrc + SrcWidth, top + SrcHeight}, rop, nullptr, dc->stretchMode);
  return ok ? SrcHeight : 0;
}

// The bits arrive as a band of cLines scan lines from startScan (counted from
// the bottom for a bottom-up DIB): the band is drawn as a DIB of its own.
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT cLines, const VOID* lpvBits, const BITMAPINFO* lpbmi, UINT colorUse) {
  if (!FindDc(hdc) || !lpvBits || !lpbmi || cLines == 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return 0;
  const BITMAPINFOHEADER& bh = lpbmi->bmiHeader;
  LONG full = bh.biHeight < 0 ? -bh.biHeight : bh.biHeight;
  if (startScan >= static_cast<UINT>(full)) return 0;
  cLines = std::min<UINT>(cLines, static_cast<UINT>(full) - startScan);
  size_t colors = bh.biBitCount <= 8 ? (bh.biClrUsed ? bh.biClrUsed : (1u << bh.biBitCount)) : 0;
  if (bh.biCompression == BI_BITFIELDS) colors = 3;
  size_t infoSize = bh.biSize + colors * 4;
  std::vector<uint8_t> info(reinterpret_cast<const uint8_t*>(lpbmi), reinterpret_cast<const uint8_t*>(lpbmi) + infoSize);
  auto* band = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
  band->biHeight = bh.biHeight < 0 ? -static_cast<LONG>(cLines) : static_cast<LONG>(cLines);
  band->biSizeImage = 0;
  // The band's rows are counted as the whole DIB counts them, less the band's start.
  int y = ySrc - static_cast<int>(startScan);
  int drawn = StretchDIBits(hdc, xDest, yDest, static_cast<int>(w), static_cast<int>(h), xSrc, y, static_cast<int>(w),
                            static_cast<int>(h), lpvBits, reinterpret_cast<const BITMAPINFO*>(info.data()), colorUse,
                            SRCCOPY);
  return drawn ? static_cast<int>(cLines) : 0;
}

// Answers the header alone when lpvBits is null (biBitCount 0: the bitmap's
// own format); else copies scan lines [start, start + cLines) as 24- or
// 32-bit pixels (scan line 0 is the bottom row of a bottom-up request).
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage) {
  eng::Surface* s = BitmapSurface(hbm);
  if (!FindDc(hdc) || !s || !s->so.pvScan0 || !lpbmi || usage != DIB_RGB_COLORS ||
      lpbmi->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  BITMAPINFOHEADER& bh = lpbmi->bmiHeader;
  LONG w = s->so.sizlBitmap.cx, height = s->so.sizlBitmap.cy;
  if (!lpvBits) {
    if (bh.biBitCount == 0) bh.biBitCount = static_cast<WORD>(eng::BitsPerPixel(s->so.iBitmapFormat));
    bh.biWidth = w;
    bh.biHeight = height;
    bh.biPlanes = 1;
    bh.biCompression = BI_RGB;
    bh.biSizeImage = static_cast<DWORD>(((static_cast<size_t>(w) * bh.biBitCount + 31) / 32) * 4 * height);
    return static_cast<int>(height);
  }
  if ((bh.biBitCount != 24 && bh.biBitCount != 32) || bh.biCompression != BI_RGB || bh.biWidth != w ||
      start >= static_cast<UINT>(height)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  bool bottomUp = bh.biHeight > 0;
  cLines = std::min<UINT>(cLines, static_cast<UINT>(height) - start);
  size_t bpp = bh.biBitCount / 8;
  size_t stride = ((static_cast<size_t>(w) * bh.biBitCount + 31) / 32) * 4;
  eng::Palette scratch;
  const eng::Palette* pal = eng::SurfacePalette(&s->so, scratch);
  for (UINT line = 0; line < cLines; ++line) {
    UINT scan = start + line;
    LONG y = bottomUp ? height - 1 - static_cast<LONG>(scan) : static_cast<LONG>(scan);
    uint8_t* row = static_cast<uint8_t*>(lpvBits) + line * stride;
    std::memset(row, 0, stride);
    for (LONG x = 0; x < w; ++x) {
      ULONG rgb = eng::RgbOfValue(*pal, s->so.iBitmapFormat, eng::ReadPixel(&s->so, x, y));
      uint8_t* px = row + static_cast<size_t>(x) * bpp;
      px[0] = static_cast<uint8_t>(rgb);
      px[1] = static_cast<uint8_t>(rgb >> 8);
      px[2] = static_cast<uint8_t>(rgb >> 16);
    }
  }
  return static_cast<int>(cLines);
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DcObj* dc = FindDc(hdc);
  SURFOBJ* so = TargetOf(dc);
  if (!so || !so->pvScan0 || x < 0 || y < 0 || x >= so->sizlBitmap.cx || y >= so->sizlBitmap.cy) return CLR_INVALID;
  eng::Palette scratch;
  const eng::Palette* pal = eng::SurfacePalette(so, scratch);
  return eng::ColorrefFromRgb(eng::RgbOfValue(*pal, so->iBitmapFormat, eng::ReadPixel(so, x, y)));
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcObj* dc = FindDc(hdc);
  SURFOBJ* so = TargetOf(dc);
  if (!so || !so->pvScan0 || x < 0 || y < 0 || x >= so->sizlBitmap.cx || y >= so->sizlBitmap.cy) return CLR_INVALID;
  eng::Palette scratch;
  const eng::Palette* pal = eng::SurfacePalette(so, scratch);
  eng::WritePixel(so, x, y, eng::ValueOfRgb(*pal, so->iBitmapFormat, eng::RgbFromColorref(color)));
  return GetPixel(hdc, x, y);
}

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* lprect, LPCWSTR lpString, UINT c,
                 const INT* lpDx) {
  DcObj* dc = FindDc(hdc);
  if (!dc || (!lpString && c)) return FALSE;
  TraceText(hdc, x, y, lprect, lpString, c);
  TextCall t{Snapshot(dc),
             FontOf(dc),
             DpiOf(dc),
             std::u16string(lpString ? lpString : u"", lpString ? c : 0),
             std::vector<INT>(lpDx ? lpDx : nullptr, lpDx ? lpDx + c : nullptr),
             x,
             y,
             lprect ? *lprect : RECT{0, 0, 0, 0},
             (options & ETO_OPAQUE) && lprect,
             (options & ETO_GLYPH_INDEX) != 0};
  AlignTextOrigin(dc, t.lf, t.dpi, t.text, t.dx, t.x, t.y);
  if ((options & ETO_CLIPPED) && lprect) {
    const RECT& rc = t.rc;
    Attrs& a = t.a;
    a.clip = a.hasClip ? a.clip : std::vector<RECTL>{rc};
    if (a.hasClip)
      for (RECTL& k : a.clip)
        k = RECTL{std::max(k.left, rc.left), std::max(k.top, rc.top), std::min(k.right, rc.right),
                  std::min(k.bottom, rc.bottom)};
    a.hasClip = true;
  }
  bool keep;
  SURFOBJ* pso = DrawTarget(dc, &keep);
  if (!pso) return FALSE;
  if (keep) {
    // Kept for the bands: the call owns copies of what it draws.
    dc->journal.push_back([t = std::move(t)](SURFOBJ* band, POINTL origin) { DrawTextCall(t, band, origin); });
    return TRUE;
  }
  return DrawTextCall(t, pso, POINTL{0, 0});
}

BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c) {
  if (c < 0) return FALSE;
  return ExtTextOutW(hdc, x, y, 0, nullptr, lpString, static_cast<UINT>(c), nullptr);
}

BOOL GetTextExtentPointW(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  return GetTextExtentPoint32W(hdc, lpString, c, psizl);
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW lptm) {
  DcObj* dc = FindDc(hdc);
  if (!dc || !lptm) return FALSE;
  LONG dpi = DpiOf(dc);
  eng::RealFont* font = eng::RealizeFont(FontOf(dc), dpi, dpi);
  if (!font) return FALSE;
  eng::FontMetrics(font, lptm);
  eng::DeleteFont(font);
  return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl) {
  DcObj* dc = FindDc(hdc);
  if (!dc || !psizl || c < 0 || (!lpString && c)) return FALSE;
  LONG dpi = DpiOf(dc);
  eng::RealFont* font = eng::RealizeFont(FontOf(dc), dpi, dpi);
  if (!font) return FALSE;
  *psizl = eng::TextExtent(font, lpString, static_cast<UINT>(c), nullptr);
  eng::DeleteFont(font);
  return TRUE;
}

}  // extern "C"
