// Pens, brushes, fonts, bitmaps and regions, and their selection into DCs.
#include <cstring>
#include <map>
#include <mutex>

#include "platform/gdi32/gdi.h"
#include "win/kernel32.h"

namespace gdi {

namespace {

// Creates GDI objects, hands out their handles and tracks which of them each DC currently uses.
// The Create functions check their input, build an object and register it through plat::GdiAdd or,
// for bitmaps, eng::NewBitmap. SelectObject then stores the handle in the DC, and PenOf, BrushOf
// and FontOf turn it back into attributes when something is drawn. Bitmaps come in two kinds,
// engine surfaces and read-only resource pictures, and BitmapSurface lets the other functions
// treat both as surfaces. DeleteObject relies on two marks set elsewhere: the stock flag from
// GetStockObject and selectedInto from SelectObject.
HGDIOBJ g_stock[DEFAULT_GUI_FONT + 1] = {};
std::mutex g_stockMutex;

template <class T>
T* FindAs(HGDIOBJ h, plat::GdiKind k) {
  return plat::GdiFindAs<T>(h, k);
}

// Copies of resource bitmaps selected into memory DCs, by bitmap handle.
std::map<HBITMAP, HSURF>& Shadows() {
  // The map is allocated once and not destroyed, so a lookup made while the process shuts down
  // still finds it.
  static auto* m = new std::map<HBITMAP, HSURF>;
  return *m;
}

}  // namespace

// An engine surface is returned as it is. A resource bitmap gets a 24-bit copy on first use, and
// later calls return that same copy, so what was drawn on it stays. The result is null for a
// handle of another kind or when the copy can't be made.
eng::Surface* BitmapSurface(HBITMAP h) {
  if (eng::Surface* s = eng::FindSurface(reinterpret_cast<HSURF>(h))) return s;
  auto* b = FindAs<plat::BitmapObject>(h, plat::GdiKind::Bitmap);
  if (!b) return nullptr;
  auto it = Shadows().find(h);
  if (it != Shadows().end()) return eng::FindSurface(it->second);
  const plat::DibPicture& p = b->picture;
  HSURF hs = eng::NewBitmap(SIZEL{p.width, p.height}, BMF_24BPP, true, nullptr, 0, true);
  eng::Surface* s = eng::FindSurface(hs);
  if (!s) return nullptr;
  for (LONG y = 0; y < p.height; ++y)
    for (LONG x = 0; x < p.width; ++x) eng::WritePixel(&s->so, x, y, p.Pixel(x, y));
  // The copy is recorded only once it is filled, so a failed allocation leaves no entry and the
  // next call tries again.
  Shadows()[h] = hs;
  return s;
}

// Deleting a pen doesn't check whether a DC still holds it, so the handle may no longer resolve.
// Drawing then goes on with a solid black pen. The reference points into the pen object or a
// static and must not be kept past the pen's deletion.
const LOGPEN& PenOf(DcObj* dc) {
  static const LOGPEN black{PS_SOLID, {0, 0}, 0};
  auto* p = FindAs<PenObj>(dc->pen, plat::GdiKind::Pen);
  return p ? p->lp : black;
}
const LOGBRUSH& BrushOf(DcObj* dc) {
  static const LOGBRUSH white{BS_SOLID, 0xFFFFFF, 0};
  auto* b = FindAs<BrushObj>(dc->brush, plat::GdiKind::Brush);
  return b ? b->lb : white;
}
const BrushObj* BrushObjOf(DcObj* dc) { return FindAs<BrushObj>(dc->brush, plat::GdiKind::Brush); }

// Flattens a surface to RGB values row by row, so pixel (x, y) is at index y * width + x. In a
// bitmap 10 wide, (3, 2) is element 23. A null surface or one without pixels gives an empty
// vector.
std::vector<ULONG> RgbPixels(eng::Surface* s) {
  std::vector<ULONG> out;
  if (!s || !s->so.pvScan0) return out;
  // scratch is working storage for SurfacePalette and has to live as long as pal is in use.
  eng::Palette scratch;
  const eng::Palette* pal = eng::SurfacePalette(&s->so, scratch);
  LONG w = s->so.sizlBitmap.cx, h = s->so.sizlBitmap.cy;
  out.reserve(static_cast<size_t>(w) * h);
  for (LONG y = 0; y < h; ++y)
    for (LONG x = 0; x < w; ++x) out.push_back(eng::RgbOfValue(*pal, s->so.iBitmapFormat, eng::ReadPixel(&s->so, x, y)));
  return out;
}

// With no font found the caller gets an all-zero LOGFONTW, meaning default height and an empty
// face name.
const LOGFONTW& FontOf(DcObj* dc) {
  static const LOGFONTW deflt{};
  auto* f = FindAs<FontObj>(dc->font, plat::GdiKind::Font);
  return f ? f->lf : deflt;
}

}  // namespace gdi

using namespace gdi;

void plat::ShareWindowSurface(HBITMAP bitmap) {
  // SelectObject doesn't record an owner for a shared surface, so several DCs can hold it at once,
  // and selection doesn't block its deletion. A selection made before this call keeps its mark
  // until that DC selects another bitmap.
  if (eng::Surface* s = BitmapSurface(bitmap)) s->shared = true;
}

namespace gdi {

// Builds a surface from a DIB header. A negative biHeight means top-down rows and a positive one
// bottom-up; the surface itself gets the absolute height. With null bits the engine supplies the
// pixel memory.
HSURF NewDibSurface(const BITMAPINFO* pbmi, void* bits) {
  const BITMAPINFOHEADER& h = pbmi->bmiHeader;
  ULONG format = 0;
  switch (h.biBitCount) {
    case 1: format = BMF_1BPP; break;
    case 4: format = BMF_4BPP; break;
    case 8: format = BMF_8BPP; break;
    case 16: format = BMF_16BPP; break;
    case 24: format = BMF_24BPP; break;
    case 32: format = BMF_32BPP; break;
    default: break;
  }
  // A format of 0 marks an unsupported bit depth. INT32_MIN is refused because its negation below
  // would overflow.
  if (!format || h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
      h.biHeight == INT32_MIN || (h.biCompression != BI_RGB && h.biCompression != BI_BITFIELDS)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LONG height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
  HSURF hs = eng::NewBitmap(SIZEL{h.biWidth, height}, format, h.biHeight < 0, bits, 0, true);
  eng::Surface* s = eng::FindSurface(hs);
  if (!s) return nullptr;
  if (h.biBitCount <= 8) {
    // A biClrUsed of 0 means a full table, and larger counts are capped at what the depth can
    // index. At 8 bits, 0 gives 256 entries, 16 stays 16 and 300 becomes 256.
    DWORD n = h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount);
    n = std::min<DWORD>(n, 1u << h.biBitCount);
    // The colour table starts after biSize bytes, not after sizeof(BITMAPINFOHEADER), so longer
    // header versions work too.
    const auto* colors = reinterpret_cast<const uint8_t*>(pbmi) + h.biSize;
    s->colors.assign(n, 0);
    for (DWORD i = 0; i < n; ++i) {
      ULONG c;
      // memcpy is used because the table need not be aligned for a ULONG. The mask then drops the
      // reserved fourth byte of the entry.
      std::memcpy(&c, colors + 4 * i, 4);
      s->colors[i] = c & 0xFFFFFF;
    }
  }
  return hs;
}

}  // namespace gdi

extern "C" {

HPEN CreatePenIndirect(const LOGPEN* plpen) {
  if (!plpen) return nullptr;
  auto p = std::make_unique<PenObj>();
  p->lp = *plpen;
  // Unknown styles fall back to solid instead of failing. A negative iStyle from CreatePen becomes
  // a large unsigned number and ends up here as well.
  if (p->lp.lopnStyle > PS_INSIDEFRAME) p->lp.lopnStyle = PS_SOLID;
  return static_cast<HPEN>(plat::GdiAdd(std::move(p)));
}

HPEN CreatePen(int iStyle, int cWidth, COLORREF color) {
  // Negative widths become 0, and the top byte of the colour is cleared.
  LOGPEN lp{static_cast<UINT>(iStyle), {cWidth < 0 ? 0 : cWidth, 0}, color & 0xFFFFFF};
  return CreatePenIndirect(&lp);
}

// Takes solid, null and hatched brushes only. Pattern brushes need pixels and are made by
// CreatePatternBrush.
HBRUSH CreateBrushIndirect(const LOGBRUSH* plbrush) {
  if (!plbrush || (plbrush->lbStyle != BS_SOLID && plbrush->lbStyle != BS_NULL && plbrush->lbStyle != BS_HATCHED))
    return nullptr;
  // lbHatch is unsigned, so one comparison also catches negative hatch numbers:
  // CreateHatchBrush(-1, c) arrives as a huge value and is refused.
  if (plbrush->lbStyle == BS_HATCHED && plbrush->lbHatch > HS_DIAGCROSS) return nullptr;
  auto b = std::make_unique<BrushObj>();
  b->lb = *plbrush;
  b->lb.lbColor &= 0xFFFFFF;
  return static_cast<HBRUSH>(plat::GdiAdd(std::move(b)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  LOGBRUSH lb{BS_SOLID, color, 0};
  return CreateBrushIndirect(&lb);
}

HBRUSH CreateHatchBrush(int iHatch, COLORREF color) {
  LOGBRUSH lb{BS_HATCHED, color, static_cast<ULONG_PTR>(iHatch)};
  return CreateBrushIndirect(&lb);
}

// The brush copies the bitmap's pixels, so the bitmap may be deleted after.
HBRUSH CreatePatternBrush(HBITMAP hbm) {
  eng::Surface* s = BitmapSurface(hbm);
  if (!s || !s->so.pvScan0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto b = std::make_unique<BrushObj>();
  // The LOGBRUSH is what GetObjectW reports, so lbHatch still gives the bitmap's handle value even
  // after that bitmap is gone.
  b->lb = LOGBRUSH{BS_PATTERN, 0, reinterpret_cast<ULONG_PTR>(hbm)};
  // The pixels are held through a shared pointer to const, so copies of the brush object share one
  // block that can't be changed. patternWidth is needed to find a row in it.
  b->pattern = std::make_shared<const std::vector<ULONG>>(RgbPixels(s));
  b->patternWidth = s->so.sizlBitmap.cx;
  b->patternHeight = s->so.sizlBitmap.cy;
  return static_cast<HBRUSH>(plat::GdiAdd(std::move(b)));
}

HFONT CreateFontIndirectW(const LOGFONTW* lplf) {
  if (!lplf) return nullptr;
  auto f = std::make_unique<FontObj>();
  f->lf = *lplf;
  // The caller's face name may fill the whole array, so the last unit is forced to zero and
  // readers can rely on a terminator.
  f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
  return static_cast<HFONT>(plat::GdiAdd(std::move(f)));
}

HFONT CreateFontW(int cHeight, int cWidth, int cEscapement, int cOrientation, int cWeight, DWORD bItalic,
                  DWORD bUnderline, DWORD bStrikeOut, DWORD iCharSet, DWORD iOutPrecision, DWORD iClipPrecision,
                  DWORD iQuality, DWORD iPitchAndFamily, LPCWSTR pszFaceName) {
  LOGFONTW lf{};
  lf.lfHeight = cHeight;
  lf.lfWidth = cWidth;
  lf.lfEscapement = cEscapement;
  lf.lfOrientation = cOrientation;
  lf.lfWeight = cWeight;
  // Comparing with 0 before narrowing matters: a flag of 0x100 is true, but its low byte alone
  // would be 0.
  lf.lfItalic = static_cast<BYTE>(bItalic != 0);
  lf.lfUnderline = static_cast<BYTE>(bUnderline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(bStrikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(iCharSet);
  lf.lfOutPrecision = static_cast<BYTE>(iOutPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(iClipPrecision);
  lf.lfQuality = static_cast<BYTE>(iQuality);
  lf.lfPitchAndFamily = static_cast<BYTE>(iPitchAndFamily);
  // Copies at most LF_FACESIZE - 1 units. lf starts zeroed, so the name stays terminated, and a
  // null name leaves it empty.
  for (int i = 0; pszFaceName && pszFaceName[i] && i < LF_FACESIZE - 1; ++i) lf.lfFaceName[i] = pszFaceName[i];
  return CreateFontIndirectW(&lf);
}

// Stock objects are built on first request and cached, so an index gives the same handle every
// time. The lock covers both lookup and creation, which keeps two threads from building the same
// object twice. Indices with no object here, such as the palette, return null.
HGDIOBJ GetStockObject(int i) {
  if (i < 0 || i > DEFAULT_GUI_FONT) return nullptr;
  std::lock_guard<std::mutex> lock(g_stockMutex);
  if (g_stock[i]) return g_stock[i];
  std::unique_ptr<plat::GdiObject> o;
  if (i <= NULL_BRUSH) {
    // Indexed by the stock number itself, white to black. The last entry only fills the slot of
    // NULL_BRUSH, whose style paints nothing.
    static const COLORREF greys[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000, 0};
    auto b = std::make_unique<BrushObj>();
    b->lb = LOGBRUSH{static_cast<UINT>(i == NULL_BRUSH ? BS_NULL : BS_SOLID), greys[i], 0};
    // The stock flag makes DeleteObject report success without removing anything. Without it,
    // g_stock would go on handing out a dead handle.
    b->stock = true;
    o = std::move(b);
  } else if (i <= NULL_PEN) {
    auto p = std::make_unique<PenObj>();
    p->lp = LOGPEN{static_cast<UINT>(i == NULL_PEN ? PS_NULL : PS_SOLID), {0, 0},
                   i == WHITE_PEN ? 0xFFFFFFu : 0u};
    p->stock = true;
    o = std::move(p);
  } else if (i == DEFAULT_PALETTE) {
    return nullptr;
  } else if (i >= OEM_FIXED_FONT) {
    auto f = std::make_unique<FontObj>();
    f->lf.lfHeight = 0;
    f->lf.lfWeight = FW_NORMAL;
    f->lf.lfPitchAndFamily = (i == ANSI_VAR_FONT || i == DEFAULT_GUI_FONT) ? VARIABLE_PITCH : FIXED_PITCH;
    if (i == DEFAULT_GUI_FONT) {
      // The dialogs' font: 9 points at 96 dpi, the Japanese proportional Gothic face.
      static const char16_t kFace[] = u"ＭＳ Ｐゴシック";
      // 9 * 96 / 72 = 12. The minus sign asks for a character height rather than a cell height.
      f->lf.lfHeight = -12;
      f->lf.lfCharSet = SHIFTJIS_CHARSET;
      for (size_t k = 0; kFace[k] && k < LF_FACESIZE - 1; ++k) f->lf.lfFaceName[k] = kFace[k];
    }
    f->stock = true;
    o = std::move(f);
  } else {
    return nullptr;
  }
  g_stock[i] = plat::GdiAdd(std::move(o));
  return g_stock[i];
}

DWORD GetObjectType(HGDIOBJ h) {
  plat::GdiObject* o = plat::GdiFind(h);
  if (!o) return 0;
  switch (o->kind) {
    case plat::GdiKind::Pen: return OBJ_PEN;
    case plat::GdiKind::Brush: return OBJ_BRUSH;
    case plat::GdiKind::Font: return OBJ_FONT;
    case plat::GdiKind::Region: return OBJ_REGION;
    case plat::GdiKind::Palette: return OBJ_PAL;
    case plat::GdiKind::Bitmap: case plat::GdiKind::Surface: return OBJ_BITMAP;
    // A DC counts as a device DC only if it has a printer; the others are reported as memory DCs.
    case plat::GdiKind::Dc: return static_cast<DcObj*>(o)->printer ? OBJ_DC : OBJ_MEMDC;
    default: return 0;
  }
}

int GetObjectW(HANDLE h, int c, LPVOID pv) {
  plat::GdiObject* o = plat::GdiFind(h);
  if (!o) return 0;
  // Shared size protocol for the object kinds below: a null buffer asks for the size needed, a
  // buffer that is too small gives 0 and stays untouched, otherwise the structure is copied and
  // its size returned.
  auto give = [&](const void* src, int size) {
    if (!pv) return size;
    if (c < size) return 0;
    std::memcpy(pv, src, size);
    return size;
  };
  switch (o->kind) {
    case plat::GdiKind::Pen: return give(&static_cast<PenObj*>(o)->lp, sizeof(LOGPEN));
    case plat::GdiKind::Brush: return give(&static_cast<BrushObj*>(o)->lb, sizeof(LOGBRUSH));
    case plat::GdiKind::Font: return give(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONTW));
    case plat::GdiKind::Surface:
    case plat::GdiKind::Bitmap: {
      eng::Surface* s = BitmapSurface(static_cast<HBITMAP>(h));
      if (!s) return 0;
      // Bottom-up surfaces have a negative lDelta, but the row width reported must be positive. A
      // resource bitmap is described by its 24-bit copy, so bits written through this pointer go
      // to the copy.
      BITMAP bm{0, s->so.sizlBitmap.cx, s->so.sizlBitmap.cy, s->so.lDelta < 0 ? -s->so.lDelta : s->so.lDelta, 1,
                static_cast<WORD>(eng::BitsPerPixel(s->so.iBitmapFormat)), s->so.pvBits};
      return give(&bm, sizeof bm);
    }
    default: return 0;
  }
}

HBITMAP CreateDIBSection(HDC /*hdc*/, const BITMAPINFO* pbmi, UINT usage, VOID** ppvBits, HANDLE hSection,
                         DWORD /*offset*/) {
  // Cleared before any check, so that each failing path leaves the caller with a null pointer.
  if (ppvBits) *ppvBits = nullptr;
  // Sections supplied by the caller are refused because the pixels come from memory the engine
  // allocates. Palette-index colour tables are refused because NewDibSurface reads the entries as
  // RGB.
  if (!pbmi || hSection || usage != DIB_RGB_COLORS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HSURF hs = gdi::NewDibSurface(pbmi, nullptr);
  eng::Surface* s = eng::FindSurface(hs);
  if (!s) return nullptr;
  if (ppvBits) *ppvBits = s->so.pvBits;
  return reinterpret_cast<HBITMAP>(hs);
}

HBITMAP CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitCount, const VOID* lpBits) {
  ULONG format = nBitCount == 1 ? BMF_1BPP : nBitCount == 4 ? BMF_4BPP : nBitCount == 8 ? BMF_8BPP :
                 nBitCount == 16 ? BMF_16BPP : nBitCount == 24 ? BMF_24BPP : nBitCount == 32 ? BMF_32BPP : 0;
  if (!format || nPlanes != 1 || nWidth <= 0 || nHeight <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Created top-down, so lDelta is positive and row y of the input lands at pvScan0 + y * lDelta.
  HSURF hs = eng::NewBitmap(SIZEL{nWidth, nHeight}, format, true, nullptr, 0, true);
  eng::Surface* s = eng::FindSurface(hs);
  if (!s) return nullptr;
  if (lpBits) {
    // Bitmap rows are word-aligned.
    size_t src = ((static_cast<size_t>(nWidth) * nBitCount + 15) / 16) * 2;
    // Source and surface rows may be padded differently, so rows are copied one at a time with the
    // shorter of the two lengths.
    for (int y = 0; y < nHeight; ++y)
      std::memcpy(static_cast<uint8_t*>(s->so.pvScan0) + static_cast<size_t>(y) * s->so.lDelta,
                  static_cast<const uint8_t*>(lpBits) + y * src,
                  std::min<size_t>(src, static_cast<size_t>(s->so.lDelta)));
  }
  return reinterpret_cast<HBITMAP>(hs);
}

// The new bitmap takes its format from what the DC draws on: the printer's target, else the
// selected bitmap, else the DC's compatFormat. An unknown DC gives 24 bits.
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy) {
  DcObj* dc = FindDc(hdc);
  ULONG format = BMF_24BPP;
  if (dc && dc->printer) {
    if (SURFOBJ* so = TargetOf(dc)) format = so->iBitmapFormat;
  } else if (dc) {
    eng::Surface* s = BitmapSurface(dc->bitmap);
    format = s ? s->so.iBitmapFormat : dc->compatFormat;
  }
  // An empty size still yields a usable bitmap, one monochrome pixel, so callers needn't handle a
  // failure.
  if (cx <= 0 || cy <= 0) {
    cx = 1;
    cy = 1;
    format = BMF_1BPP;
  }
  HSURF hs = eng::NewBitmap(SIZEL{cx, cy}, format, true, nullptr, 0, true);
  if (eng::Surface* s = eng::FindSurface(hs)) {
    if (dc && dc->printer) {
      eng::Palette scratch;
      if (SURFOBJ* so = TargetOf(dc)) {
        const eng::Palette* p = eng::SurfacePalette(so, scratch);
        // Indexed pixels mean nothing without their colour table, so it is copied along and an
        // index shows the same colour on the bitmap and on the printer's target.
        if (p->mode == PAL_INDEXED) s->colors = p->colors;
      }
    }
  }
  return reinterpret_cast<HBITMAP>(hs);
}

// Puts an object into the DC slot for its kind and returns the handle it replaces, which callers
// select back later. Regions differ: the return value is SelectClipRgn's result code, not a
// handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
  DcObj* dc = FindDc(hdc);
  plat::GdiObject* o = plat::GdiFind(h);
  if (!dc || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ old = nullptr;
  switch (o->kind) {
    case plat::GdiKind::Pen: old = dc->pen; dc->pen = static_cast<HPEN>(h); break;
    case plat::GdiKind::Brush: old = dc->brush; dc->brush = static_cast<HBRUSH>(h); break;
    case plat::GdiKind::Font: old = dc->font; dc->font = static_cast<HFONT>(h); break;
    case plat::GdiKind::Region: return reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    case plat::GdiKind::Surface:
    case plat::GdiKind::Bitmap: {
      if (dc->printer) return nullptr;
      eng::Surface* s = BitmapSurface(static_cast<HBITMAP>(h));
      // A bitmap that isn't shared belongs to one DC at a time. Selecting it again into the DC
      // that already holds it is allowed.
      if (!s || s->so.iType != STYPE_BITMAP || (s->selectedInto && s->selectedInto != hdc)) return nullptr;
      // The old bitmap is released before the new one is claimed. If both are the same, the mark
      // is cleared here and set again on the next line; in the reverse order the bitmap would end
      // up selected but unmarked.
      if (eng::Surface* prev = BitmapSurface(dc->bitmap); prev && prev->selectedInto == hdc) prev->selectedInto = nullptr;
      if (!s->shared) s->selectedInto = hdc;
      old = dc->bitmap;
      dc->bitmap = static_cast<HBITMAP>(h);
      // A clip belongs to the previous bitmap's area, so the DC starts unclipped on the new one.
      dc->hasClip = false;
      dc->clip.clear();
      break;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
  }
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return nullptr;
  switch (type) {
    case OBJ_PEN: return dc->pen;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_FONT: return dc->font;
    case OBJ_BITMAP: return dc->bitmap;
    default: return nullptr;
  }
}

// Stock objects report success and stay. Pens, brushes and fonts are removed even while a DC holds
// them, and PenOf and its siblings then use their defaults. DCs and palettes are refused.
BOOL DeleteObject(HGDIOBJ ho) {
  plat::GdiObject* o = plat::GdiFind(ho);
  if (!o) return FALSE;
  switch (o->kind) {
    case plat::GdiKind::Pen: if (static_cast<PenObj*>(o)->stock) return TRUE; break;
    case plat::GdiKind::Brush: if (static_cast<BrushObj*>(o)->stock) return TRUE; break;
    case plat::GdiKind::Font: if (static_cast<FontObj*>(o)->stock) return TRUE; break;
    case plat::GdiKind::Region: break;
    case plat::GdiKind::Surface:
      // A bitmap selected into a DC stays until it is deselected.
      if (static_cast<eng::Surface*>(o)->selectedInto) return FALSE;
      break;
    case plat::GdiKind::Bitmap: {
      // A resource bitmap is selected through its copy, so the selected mark has to be looked up
      // there.
      auto it = Shadows().find(static_cast<HBITMAP>(ho));
      if (it != Shadows().end()) {
        eng::Surface* s = eng::FindSurface(it->second);
        if (s && s->selectedInto) return FALSE;
        // The copy goes together with its bitmap. If the map entry stayed, a later bitmap with the
        // same handle value would be given the old pixels.
        plat::GdiRemove(it->second);
        Shadows().erase(it);
      }
      break;
    }
    default: return FALSE;
  }
  return plat::GdiRemove(ho) ? TRUE : FALSE;
}

HRGN CreateRectRgn(int x1, int y1, int x2, int y2) {
  auto r = std::make_unique<RegionObj>();
  // Corners may come in any order. (10, 8, 2, 3) becomes left 2, top 3, right 10, bottom 8.
  RECTL rc{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
  // A rectangle without area adds nothing, yet the caller still gets a valid handle to an empty
  // region.
  if (rc.right > rc.left && rc.bottom > rc.top) r->rects.push_back(rc);
  return static_cast<HRGN>(plat::GdiAdd(std::move(r)));
}

HRGN CreateRectRgnIndirect(const RECT* lprect) {
  return lprect ? CreateRectRgn(lprect->left, lprect->top, lprect->right, lprect->bottom) : nullptr;
}

}  // extern "C"
