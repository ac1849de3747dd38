// Bitmap pictures over static controls and resource texts drawn into bitmaps.
#include "ui/library/pict.h"

#include <algorithm>

#include "settings/strres.h"
#include "win/kernel32.h"

namespace {

// The ternary raster operation that keeps the destination where the source is
// black and takes the brush where it is white (D ^ (S & (P ^ D))).
constexpr DWORD kRopBrushWhereWhite = 0xE20746;

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// Clips one axis of a blit at pos, size len (source offset src) to [lo, hi).
// False when nothing of it is left.
bool ClipSpan(LONG& pos, LONG& len, LONG& src, LONG lo, LONG hi) {
  if (pos > lo) {
    if (pos >= hi) return false;
    if (pos + len >= hi) len = hi - pos;
    return true;
  }
  if (pos + len < lo) return false;
  const LONG end = pos + len;
  src = lo - pos;
  pos = lo;
  len = end >= hi ? hi - lo : len - src;
  return len > 0;
}

// Blits one bitmap through a scratch memory DC.
void Blit(HDC dc, HDC mem, HBITMAP bitmap, LONG x, LONG y, LONG w, LONG h, LONG sx, LONG sy, DWORD rop) {
  HGDIOBJ old = SelectObject(mem, bitmap);
  BitBlt(dc, x, y, w, h, mem, sx, sy, rop);
  SelectObject(mem, old);
}

// Draws the picture into dc: the mask with SRCAND and the image with
// SRCPAINT, or the image with SRCCOPY; then the overlay in the overlay colour.
// beforeImage runs with the image selected into a memory DC, so that it can
// draw into the image bitmap first.
template <typename Hook>
void DrawPicture(const PictControl& p, HDC dc, const RECT* update, Hook beforeImage) {
  if (!dc || !p.image) return;
  const SIZE size = BitmapSize(p.image);
  LONG x = p.left + p.xOffset, y = p.top + p.yOffset, w = size.cx, h = size.cy, sx = 0, sy = 0;
  if (update && (!ClipSpan(x, w, sx, update->left, update->right) || !ClipSpan(y, h, sy, update->top, update->bottom)))
    return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  if (p.mask) Blit(dc, mem, p.mask, x, y, w, h, sx, sy, SRCAND);
  beforeImage(mem);
  Blit(dc, mem, p.image, x, y, w, h, sx, sy, p.mask ? SRCPAINT : SRCCOPY);
  if (p.overlay) {
    HBRUSH brush = CreateSolidBrush(p.overlayColour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Blit(dc, mem, p.overlay, x, y, w, h, sx, sy, kRopBrushWhereWhite);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
  }
  DeleteDC(mem);
}

// Runs fn(PictControl&) with the block locked.
template <typename Fn>
void WithPict(HGLOBAL handle, Fn fn) {
  if (!handle) return;
  auto* p = static_cast<PictControl*>(GlobalLock(handle));
  if (!p) return;
  fn(*p);
  GlobalUnlock(handle);
}

// Draws the string into the bitmap selected in mem, in the font of lf.
void TextIntoBitmap(HDC mem, UINT stringId, int length, int x, int y, const LOGFONTW* lf) {
  HFONT font = lf ? CreateFontIndirectW(lf) : nullptr;
  HGDIOBJ old = font ? SelectObject(mem, font) : nullptr;
  PictTextOut(nullptr, mem, x, y, stringId, length, TA_LEFT | TA_TOP, TRANSPARENT);
  if (font) {
    SelectObject(mem, old);
    DeleteObject(font);
  }
}

}  // namespace

HGLOBAL PictCreate(HMODULE module, HWND parent, HWND control, UINT imageId, UINT maskId, UINT overlayId,
                   COLORREF overlayColour, int dx, int dy) {
  if (!imageId) return nullptr;
  HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(PictControl));
  if (!handle) return nullptr;
  auto* p = static_cast<PictControl*>(GlobalLock(handle));
  if (!p) {
    GlobalFree(handle);
    return nullptr;
  }
  p->module = module;
  p->parent = parent;
  p->control = control;
  p->image = LoadModuleBitmap(module, imageId);
  p->mask = maskId ? LoadModuleBitmap(module, maskId) : nullptr;
  p->overlay = overlayId ? LoadModuleBitmap(module, overlayId) : nullptr;
  p->overlayColour = overlayColour;
  p->dx = static_cast<uint16_t>(dx);
  p->dy = static_cast<uint16_t>(dy);
  RECT r{};
  GetWindowRect(control, &r);
  POINT corners[2] = {{r.left + dx, r.top + dy}, {r.right + dx, r.bottom + dy}};
  ScreenToClient(parent, &corners[0]);
  ScreenToClient(parent, &corners[1]);
  p->left = corners[0].x;
  p->top = corners[0].y;
  p->right = corners[1].x;
  p->bottom = corners[1].y;
  GlobalUnlock(handle);
  return handle;
}

void PictPaint(HGLOBAL pict, const RECT* update) {
  WithPict(pict, [&](PictControl& p) {
    HDC dc = GetDC(p.parent);
    if (!dc) return;
    DrawPicture(p, dc, update, [](HDC) {});
    ReleaseDC(p.parent, dc);
  });
}

void PictPaintVariant(HGLOBAL pict, int x, int y, DWORD rop) {
  WithPict(pict, [&](PictControl& p) {
    HDC dc = GetDC(p.parent);
    if (!dc) return;
    HDC mem = CreateCompatibleDC(dc);
    if (mem) {
      const SIZE size = BitmapSize(p.image);
      Blit(dc, mem, p.image, p.left + p.xOffset + x, p.top + p.yOffset + y, size.cx, size.cy, 0, 0, rop);
      DeleteDC(mem);
    }
    ReleaseDC(p.parent, dc);
  });
}

void PictDestroy(HGLOBAL pict) {
  if (!pict) return;
  WithPict(pict, [](PictControl& p) {
    for (HBITMAP* b : {&p.image, &p.mask, &p.overlay}) {
      if (*b) DeleteObject(*b);
      *b = nullptr;
    }
  });
  GlobalFree(pict);
}

void PictDrawTextOnBitmap(PictControl* pict, HDC dc, const RECT* update, UINT stringId, int length, int textX,
                          int textY, const LOGFONTW* font) {
  if (!pict) return;
  DrawPicture(*pict, dc, update, [&](HDC mem) {
    HGDIOBJ old = SelectObject(mem, pict->image);
    TextIntoBitmap(mem, stringId, length, textX, textY, font);
    SelectObject(mem, old);
  });
}

void PictDrawLabel(HBITMAP bitmap, HDC dc, int count, const PictLabelItem* items, const LOGFONTW* font, int y,
                   int x) {
  if (!bitmap || !dc) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  const SIZE size = BitmapSize(bitmap);
  Blit(dc, mem, bitmap, x, y, size.cx, size.cy, 0, 0, SRCAND);
  HGDIOBJ old = SelectObject(mem, bitmap);
  for (int i = 0; items && i < count; ++i)
    TextIntoBitmap(mem, items[i].stringId, static_cast<int>(items[i].length), static_cast<int>(items[i].x),
                   static_cast<int>(items[i].y), font);
  SelectObject(mem, old);
  Blit(dc, mem, bitmap, x, y, size.cx, size.cy, 0, 0, SRCAND);
  DeleteDC(mem);
}

void PictDrawLabelRotated(HBITMAP mask, HBITMAP image, HDC dc, UINT stringId, int length, int x, int y, int textX,
                          int textY, const LOGFONTW* font) {
  if (!mask || !image || !dc) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  const SIZE maskSize = BitmapSize(mask), imageSize = BitmapSize(image);
  Blit(dc, mem, mask, x, y, maskSize.cx, maskSize.cy, 0, 0, SRCAND);
  HGDIOBJ old = SelectObject(mem, mask);
  TextIntoBitmap(mem, stringId, length, textX, textY, font);
  SelectObject(mem, old);
  Blit(dc, mem, mask, x, y, maskSize.cx, maskSize.cy, 0, 0, SRCAND);
  Blit(dc, mem, image, x, y, imageSize.cx, imageSize.cy, 0, 0, SRCPAINT);
  DeleteDC(mem);
}

void PictTextOut(void*, HDC dc, int x, int y, UINT stringId, int length, UINT align, int bkMode) {
  if (!dc) return;
  LPCWSTR text = StrGet(stringId);
  const int n = std::clamp(length, 0, lstrlenW(text));
  const COLORREF oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const int oldMode = SetBkMode(dc, bkMode);
  const UINT oldAlign = SetTextAlign(dc, align);
  ExtTextOutW(dc, x, y, ETO_CLIPPED, nullptr, text, static_cast<UINT>(n), nullptr);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBk);
}
