// Drawing operations shared by every preview: the sunken empty frame and the
// blits of resource bitmaps (through a mask, at a place, or centred).
#include "settings/strres.h"
#include "ui/library/preview.h"

namespace {

SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  // A size of 0 by 0 on failure turns the blit that uses it into one that draws nothing.
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// FillRect leaves out the right and bottom edges, so a line one pixel thick needs a rectangle one
// pixel larger than its start.
void FillLine(HDC dc, LONG left, LONG top, LONG right, LONG bottom, HBRUSH brush) {
  RECT r{left, top, right, bottom};
  FillRect(dc, &r, brush);
}

// A resource bitmap, deleted when it goes out of scope.
struct ResourceBitmap {
  HBITMAP h;
  explicit ResourceBitmap(UINT id) : h(LoadModuleBitmap(ResourceDllModule(), id)) {}
  ~ResourceBitmap() {
    if (h) DeleteObject(h);
  }
  // Copying is disabled because two owners would delete the same handle twice.
  ResourceBitmap(const ResourceBitmap&) = delete;
  ResourceBitmap& operator=(const ResourceBitmap&) = delete;
};

}  // namespace

void PreviewDrawBackground(const DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC) return;
  HDC dc = item->hDC;
  const RECT r = item->rcItem;
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  // System colour brushes and stock objects belong to the system and must not be deleted here.
  HBRUSH shadow = GetSysColorBrush(COLOR_BTNSHADOW), light = GetSysColorBrush(COLOR_BTNHIGHLIGHT),
         face = GetSysColorBrush(COLOR_BTNFACE), black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  // Outer ring: shadow above and left, highlight below and right.
  FillLine(dc, r.left, r.top, r.right - 1, r.top + 1, shadow);
  FillLine(dc, r.left, r.top, r.left + 1, r.bottom - 1, shadow);
  // The shadow lines stop one pixel short, so the top right and bottom left corners take the
  // highlight colour. The inner ring shares its corners the same way.
  FillLine(dc, r.left, r.bottom - 1, r.right, r.bottom, light);
  FillLine(dc, r.right - 1, r.top, r.right, r.bottom, light);
  // Inner ring: black above and left, face below and right.
  FillLine(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, black);
  FillLine(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, black);
  FillLine(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, face);
  FillLine(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, face);
}

void PreviewBlitMasked(HDC dc, int x, int y, UINT maskId, UINT imageId) {
  ResourceBitmap mask(maskId), image(imageId);
  // Both bitmaps must load; a mask alone would leave a black hole in the picture.
  if (!dc || !mask.h || !image.h) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  const SIZE size = BitmapSize(image.h);
  HGDIOBJ old = SelectObject(mem, mask.h);
  // White mask pixels keep the background and black ones clear it to 0. The SRCINVERT that follows
  // then puts the image's own colours into the cleared pixels and leaves the rest alone where the
  // image is black.
  BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCAND);
  SelectObject(mem, image.h);
  BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, SRCINVERT);
  // The old bitmap goes back first, because the destructors cannot delete a bitmap that is still
  // selected into a DC.
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PreviewBlitAt(HDC dc, int x, int y, UINT bitmapId, DWORD rop) {
  ResourceBitmap bitmap(bitmapId);
  if (!dc || !bitmap.h) return;
  HDC mem = CreateCompatibleDC(dc);
  if (!mem) return;
  const SIZE size = BitmapSize(bitmap.h);
  HGDIOBJ old = SelectObject(mem, bitmap.h);
  BitBlt(dc, x, y, size.cx, size.cy, mem, 0, 0, rop);
  SelectObject(mem, old);
  DeleteDC(mem);
}

void PreviewBlitCentered(HDC dc, HDC memDc, POINT centre, UINT bitmapId, BOOL masked) {
  ResourceBitmap bitmap(bitmapId);
  if (!dc || !memDc || !bitmap.h) return;
  const SIZE size = BitmapSize(bitmap.h);
  HGDIOBJ old = SelectObject(memDc, bitmap.h);
  BitBlt(dc, centre.x - size.cx / 2, centre.y - size.cy / 2, size.cx, size.cy, memDc, 0, 0,
         masked ? SRCAND : SRCCOPY);
  // Leaves memDc as it came, so the caller can pass it to the next blit and this bitmap can be
  // deleted on return.
  SelectObject(memDc, old);
}

void PreviewDrawPaperOrDevice(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  // A missing settings object or view list counts as the paper view.
  if (!ctx || !ctx->p100 || ctx->p100->current == 1) {
    PreviewDrawLayout(window, item, ctx);
    return;
  }
  // The order matters: PreviewDrawDevice fills the item white and would wipe out the source and
  // tray marks if it ran second.
  PreviewDrawDevice(window, item, ctx);
  PreviewDrawDeviceParts(window, item, ctx);
}
