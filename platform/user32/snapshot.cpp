// Pictures of windows: a window and its children painted and composed as a
// person would see them on a classic desktop (frame and caption for a
// top-level window), written as a PNG file.
#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/bgra.h"
#include "platform/core/outfile.h"
#include "platform/user32/ctlimpl.h"
#include "platform/user32/wndtable.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

constexpr int kFrame = 3;     // a dialog frame's width
constexpr int kCaption = 18;  // the caption bar's height

bool HasCaption(const WindowPtr& w) { return !w->parent && (w->style & WS_CAPTION) == WS_CAPTION; }

// A group box only frames what its parent draws inside it.
bool IsGroupBox(const WindowPtr& w) { return w->cls == u"Button" && (w->style & BS_TYPEMASK) == BS_GROUPBOX; }

// A surface's pixels as top-down BGRA rows, with its size; empty when they
// cannot be read.
std::vector<uint8_t> SurfacePixels(HDC dc, HBITMAP surface, LONG& width, LONG& height) {
  BITMAP bm{};
  if (!GetObjectW(surface, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
  width = bm.bmWidth;
  height = bm.bmHeight;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  BITMAPINFO bi = plat::TopDownBgra(width, height);
  if (GetDIBits(dc, surface, 0, static_cast<UINT>(height), pixels.data(), &bi, DIB_RGB_COLORS) != height) return {};
  return pixels;
}

// Only a group box's frame and caption: the pixels of its surface (`src`,
// read once as `pixels`) that are not see-through, copied a run of a row at a
// time; the parent's drawing shows through the rest.
void ComposeGroupBox(HDC canvas, HDC src, const std::vector<uint8_t>& pixels, LONG width, LONG height, POINT origin,
                     const RECT& visible) {
  auto shown = [&](LONG x, LONG y) {
    const LONG sx = x - origin.x, sy = y - origin.y;
    if (x >= visible.right || sx < 0 || sy < 0 || sx >= width || sy >= height) return false;
    const uint8_t* p = &pixels[(static_cast<size_t>(sy) * width + sx) * 4];
    return RGB(p[2], p[1], p[0]) != kSeeThrough;
  };
  for (LONG y = visible.top; y < visible.bottom; ++y)
    for (LONG x = visible.left, run = -1; x <= visible.right; ++x) {
      const bool on = shown(x, y);
      if (on && run < 0) run = x;
      if (!on && run >= 0) {
        BitBlt(canvas, run, y, x - run, 1, src, run - origin.x, y - origin.y, SRCCOPY);
        run = -1;
      }
    }
}

// Copies window h's surface and then its children's onto the canvas, each at
// its place and cut to its parent's client area.
void Compose(HDC canvas, HWND h, POINT origin, RECT clip) {
  WindowPtr w = Find(h);
  if (!w || !(w->style & WS_VISIBLE)) return;
  LONG cx = w->rect.right - w->rect.left, cy = w->rect.bottom - w->rect.top;
  if (w->shownHeight > 0 && w->shownHeight < cy) cy = w->shownHeight;
  RECT mine{origin.x, origin.y, origin.x + cx, origin.y + cy};
  RECT visible;
  if (!IntersectRect(&visible, &mine, &clip)) return;
  if (w->surface) {
    HDC src = CreateCompatibleDC(nullptr);
    LONG width = 0, height = 0;
    const std::vector<uint8_t> pixels =
        IsGroupBox(w) ? SurfacePixels(src, w->surface, width, height) : std::vector<uint8_t>();
    HGDIOBJ old = SelectObject(src, w->surface);
    if (IsGroupBox(w)) {
      ComposeGroupBox(canvas, src, pixels, width, height, origin, visible);
    } else {
      BitBlt(canvas, visible.left, visible.top, visible.right - visible.left, visible.bottom - visible.top, src,
             visible.left - origin.x, visible.top - origin.y, SRCCOPY);
    }
    SelectObject(src, old);
    DeleteDC(src);
  }
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    WindowPtr k = Find(c);
    if (k) Compose(canvas, c, POINT{origin.x + k->rect.left, origin.y + k->rect.top}, visible);
  }
}

// The frame and caption bar of a top-level window around its client area.
void PaintFrame(HDC dc, const WindowPtr& w, int width, int height) {
  RECT all{0, 0, width, height};
  DrawEdge(dc, &all, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  RECT bar{kFrame, kFrame, width - kFrame, kFrame + kCaption - 1};
  // A window under a modal one (disabled by it) shows as inactive.
  const bool active = !(w->style & WS_DISABLED);
  FillRect(dc, &bar, GetSysColorBrush(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  LOGFONTW lf{};
  lf.lfHeight = -12;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  const char16_t kFace[] = u"ＭＳ Ｐゴシック";
  for (size_t i = 0; kFace[i]; ++i) lf.lfFaceName[i] = kFace[i];
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  RECT text{bar.left + 4, bar.top, bar.right - 20, bar.bottom};
  DrawTextW(dc, w->text.c_str(), static_cast<int>(w->text.size()), &text, DT_LEFT | DT_SINGLELINE | DT_VCENTER |
                                                                             DT_NOPREFIX);
  SelectObject(dc, old);
  DeleteObject(font);
  // The close box.
  RECT close{bar.right - 18, bar.top + 2, bar.right - 2, bar.bottom - 2};
  DrawFrameControl(dc, &close, DFC_BUTTON, DFCS_BUTTONPUSH);
  HPEN pen = CreatePen(PS_SOLID, 1, 0);
  old = SelectObject(dc, pen);
  for (int i = 0; i < 2; ++i) {
    MoveToEx(dc, close.left + 4 + i, close.top + 3, nullptr);
    LineTo(dc, close.right - 5 + i, close.bottom - 3);
    MoveToEx(dc, close.right - 6 + i, close.top + 3, nullptr);
    LineTo(dc, close.left + 3 + i, close.bottom - 3);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

// Encodes BGRX rows as an RGB PNG into `png`; false when libpng or the memory fails.
bool EncodePng(int width, int height, const std::vector<uint8_t>& bgrx, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  if (png && info && !setjmp(png_jmpbuf(png))) {
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
          auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
          try {
            bytes->insert(bytes->end(), data, data + n);
          } catch (...) {
            png_error(p, "out of memory");
          }
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint8_t* src = bgrx.data() + static_cast<size_t>(y) * width * 4;
      for (int x = 0; x < width; ++x) {
        row[3 * x] = src[4 * x + 2];
        row[3 * x + 1] = src[4 * x + 1];
        row[3 * x + 2] = src[4 * x];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  return ok;
}

}  // namespace
}  // namespace plat::ui

using namespace plat::ui;

namespace {

struct Layout {
  int cx, cy;           // the client area
  int left, top;        // where it starts in the picture
  int width, height;    // the whole picture
  bool framed;
};

Layout LayoutOf(const WindowPtr& w) {
  Layout l{};
  l.cx = std::max<int>(1, w->rect.right - w->rect.left);
  l.cy = std::max<int>(1, w->rect.bottom - w->rect.top);
  l.framed = HasCaption(w);
  l.left = l.framed ? kFrame : 0;
  l.top = l.framed ? kFrame + kCaption : 0;
  l.width = l.cx + 2 * l.left;
  l.height = l.cy + l.top + l.left;
  return l;
}

// Paints the window tree and composes its picture into pixels (BGRX rows).
bool ComposeInto(HWND window, const WindowPtr& w, const Layout& l, uint8_t* pixels) {
  bool wasVisible = (w->style & WS_VISIBLE) != 0;
  w->style |= WS_VISIBLE;  // a picture shows the window even while it is hidden
  PaintTree(window);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateBitmap(l.width, l.height, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dc, canvas);
  if (l.framed) PaintFrame(dc, w, l.width, l.height);
  Compose(dc, window, POINT{l.left, l.top}, RECT{l.left, l.top, l.left + l.cx, l.top + l.cy});
  // Open drop-down lists are popups over the window, frame included.
  ComposeDropLists(window, dc, POINT{l.left - w->rect.left, l.top - w->rect.top}, RECT{0, 0, l.width, l.height});
  // So is an open popup menu of the window (owned by it or one of its children).
  HMENU menu = nullptr;
  HWND owner = nullptr;
  POINT at{};
  HWND ownerTop = nullptr;
  if (OpenMenu(&menu, &owner, &at))
    for (ownerTop = owner; WindowPtr ow = Find(ownerTop);) {
      if (!ow->parent) break;
      ownerTop = ow->parent;
    }
  if (menu && ownerTop == window) {
    int mw = 0, mh = 0;
    PlatUiComposeMenu(menu, owner, -1, nullptr, 0, &mw, &mh);
    if (mw > 0 && mh > 0) {
      std::vector<uint8_t> bits(static_cast<size_t>(mw) * mh * 4);
      if (PlatUiComposeMenu(menu, owner, -1, bits.data(), static_cast<UINT>(bits.size()), &mw, &mh)) {
        BITMAPINFO mb = plat::TopDownBgra(mw, mh);
        SetDIBitsToDevice(dc, l.left - w->rect.left + at.x, l.top - w->rect.top + at.y, static_cast<DWORD>(mw),
                          static_cast<DWORD>(mh), 0, 0, 0, static_cast<UINT>(mh), bits.data(), &mb, DIB_RGB_COLORS);
      }
    }
  }
  if (!wasVisible && Find(window)) w->style &= ~static_cast<DWORD>(WS_VISIBLE);
  BITMAPINFO bi = plat::TopDownBgra(l.width, l.height);
  bool ok = GetDIBits(dc, canvas, 0, static_cast<UINT>(l.height), pixels, &bi, DIB_RGB_COLORS) == l.height;
  SelectObject(dc, old);
  DeleteObject(canvas);
  DeleteDC(dc);
  return ok;
}

}  // namespace

extern "C" BOOL PlatUiCompose(HWND window, void* pixels, UINT capacity, int* width, int* height, POINT* client) {
  WindowPtr w = Find(window);
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  Layout l = LayoutOf(w);
  if (width) *width = l.width;
  if (height) *height = l.height;
  if (client) *client = POINT{l.left, l.top};
  if (!pixels || static_cast<size_t>(capacity) < static_cast<size_t>(l.width) * l.height * 4) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  if (!ComposeInto(window, w, l, static_cast<uint8_t*>(pixels))) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  return TRUE;
}

extern "C" UINT PlatUiPictureHitTest(HWND window, POINT pt) {
  WindowPtr w = Find(window);
  if (!w) return HTNOWHERE;
  Layout l = LayoutOf(w);
  if (pt.x < 0 || pt.y < 0 || pt.x >= l.width || pt.y >= l.height) return HTNOWHERE;
  if (pt.x >= l.left && pt.x < l.left + l.cx && pt.y >= l.top && pt.y < l.top + l.cy) return HTCLIENT;
  if (!l.framed) return HTBORDER;
  // The caption bar and its close box, as PaintFrame draws them.
  RECT bar{kFrame, kFrame, l.width - kFrame, kFrame + kCaption - 1};
  RECT close{bar.right - 18, bar.top + 2, bar.right - 2, bar.bottom - 2};
  if (PtInRect(&close, pt)) return HTCLOSE;
  if (PtInRect(&bar, pt)) return HTCAPTION;
  return HTBORDER;
}

extern "C" BOOL PlatUiSnapshot(HWND window, const char* path) { return PlatUiSnapshotScaled(window, path, 1); }

extern "C" BOOL PlatUiSnapshotScaled(HWND window, const char* path, int scale) {
  WindowPtr w = Find(window);
  if (!w || !path || scale < 1 || scale > 16) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  Layout l = LayoutOf(w);
  int width = l.width, height = l.height;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  bool ok = ComposeInto(window, w, l, pixels.data());
  if (ok && scale > 1) {  // each pixel becomes a square of scale x scale
    std::vector<uint8_t> big(pixels.size() * scale * scale);
    const size_t bigWidth = static_cast<size_t>(width) * scale;
    for (size_t y = 0; y < static_cast<size_t>(height) * scale; ++y)
      for (size_t x = 0; x < bigWidth; ++x)
        std::memcpy(&big[(y * bigWidth + x) * 4], &pixels[((y / scale) * width + x / scale) * 4], 4);
    pixels.swap(big);
    width *= scale;
    height *= scale;
  }
  // The whole picture is made first and then written as every output file
  // of the user is: a failure leaves the picture that was there.
  std::vector<uint8_t> png;
  if (!ok || !EncodePng(width, height, pixels, png)) {
    plat::SetOutputError("the picture cannot be made");
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return FALSE;
  }
  int error = 0;
  if (!plat::WriteOutputFile(path, png.data(), png.size(), error)) {
    SetLastError(error == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
    return FALSE;
  }
  return TRUE;
}
