// Image lists: pictures of one size kept as bitmaps of their own, drawn with
// an optional transparent colour.
#include <map>
#include <mutex>

#include "platform/user32/wnd.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

// Keeps image lists in one process-wide map, keyed by a number handed out as the handle, with
// g_mutex guarding both map and lists. Adding a bitmap cuts it into 32-bit pictures that the list
// owns; adding an icon renders it to such a picture and works out its mask. Drawing copies one
// entry's fields under the lock, then paints by mask, by transparent colour or by plain copy.
// Image has no destructor, so an entry's bitmaps must be freed before it is erased or overwritten.
struct Image {
  HBITMAP bitmap;
  bool masked;          // pixels of maskColor are not drawn
  COLORREF maskColor;
  HBITMAP mask = nullptr;  // where it is white the image is not drawn
};

struct ImageList {
  int cx, cy;
  UINT flags;
  COLORREF bk = CLR_NONE;
  std::vector<Image> images;
};

std::mutex g_mutex;
// Allocated on first use and never deleted, so the map still exists while static objects are being
// destroyed.
std::map<uintptr_t, ImageList>& Lists() {
  static auto* m = new std::map<uintptr_t, ImageList>();
  return *m;
}
uintptr_t g_next = 0x30000;

// Call with g_mutex held, and use the pointer only while holding it: another thread could
// otherwise erase the list.
ImageList* FindList(HIMAGELIST h) {
  auto it = Lists().find(reinterpret_cast<uintptr_t>(h));
  return it == Lists().end() ? nullptr : &it->second;
}

// Leaves the stale handles in the entry, so the caller must drop or overwrite it straight away.
void FreeImage(Image& i) {
  DeleteObject(i.bitmap);
  if (i.mask) DeleteObject(i.mask);
}

void FreeImages(ImageList& l) {
  for (auto& i : l.images) FreeImage(i);
  l.images.clear();
}

// A copy of the part of bitmap at (x, 0) of cx x cy, from a DC that holds it.
HBITMAP CutOut(HDC src, HDC dst, int x, int cx, int cy) {
  HBITMAP copy = CreateBitmap(cx, cy, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(dst, copy);
  BitBlt(dst, 0, 0, cx, cy, src, x, 0, SRCCOPY);
  // Deselects the copy so that dst can take the next one and the copy can later be selected into
  // another DC, since a bitmap fits in only one DC at a time.
  SelectObject(dst, old);
  return copy;
}

// Cuts a bitmap (and its mask, for a list made with ILC_MASK) into images of
// the list's width; answers the first new index.
int AddStrip(HIMAGELIST himl, HBITMAP image, bool masked, COLORREF maskColor, HBITMAP mask = nullptr) {
  BITMAP bm{};
  if (!image || !GetObjectW(image, sizeof bm, &bm)) return -1;
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  if (!l || l->cx <= 0) return -1;
  // Only whole pictures count: a bitmap 50 wide in a list of width 16 gives 3, and the last 2
  // pixel columns are dropped. One narrower than a single picture fails with -1.
  int count = bm.bmWidth / l->cx;
  if (count <= 0) return -1;
  HDC src = CreateCompatibleDC(nullptr);
  HDC maskSrc = CreateCompatibleDC(nullptr);
  HDC dst = CreateCompatibleDC(nullptr);
  HGDIOBJ oldSrc = SelectObject(src, image);
  // A mask passed for a list made without ILC_MASK is ignored, and its pictures are then drawn
  // opaque.
  bool useMask = mask && (l->flags & ILC_MASK) && SelectObject(maskSrc, mask);
  int first = static_cast<int>(l->images.size());
  for (int i = 0; i < count; ++i) {
    Image img{CutOut(src, dst, i * l->cx, l->cx, l->cy), masked, maskColor};
    if (useMask) img.mask = CutOut(maskSrc, dst, i * l->cx, l->cx, l->cy);
    l->images.push_back(img);
  }
  SelectObject(src, oldSrc);
  DeleteDC(src);
  DeleteDC(maskSrc);
  DeleteDC(dst);
  return first;
}

}  // namespace

namespace plat::ui {
// Leaves g_next where it is, so handles from before the reset do not match lists created after it.
void ResetComctlState() {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (auto& [k, l] : Lists()) FreeImages(l);
  Lists().clear();
}
}  // namespace plat::ui

extern "C" HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  uintptr_t h = g_next;
  g_next += 4;
  Lists()[h] = ImageList{cx, cy, flags, CLR_NONE, {}};
  return reinterpret_cast<HIMAGELIST>(h);
}

extern "C" BOOL ImageList_Destroy(HIMAGELIST himl) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  if (!l) return FALSE;
  FreeImages(*l);
  Lists().erase(reinterpret_cast<uintptr_t>(himl));
  return TRUE;
}

extern "C" int ImageList_Add(HIMAGELIST himl, HBITMAP image, HBITMAP mask) {
  return AddStrip(himl, image, false, 0, mask);
}

extern "C" int ImageList_AddMasked(HIMAGELIST himl, HBITMAP image, COLORREF maskColor) {
  return AddStrip(himl, image, true, maskColor);
}

extern "C" int ImageList_ReplaceIcon(HIMAGELIST himl, int index, HICON icon) {
  int cx = 0, cy = 0;
  // Runs before this function takes g_mutex, because ImageList_GetIconSize locks it too and the
  // mutex is not recursive.
  if (!ImageList_GetIconSize(himl, &cx, &cy) || !icon) return -1;
  // The icon, scaled to the list's size, drawn on black and on white: where the two differ the icon
  // leaves the background, which its mask (white there) keeps when drawn.
  HBITMAP bmp = CreateBitmap(cx, cy, 1, 32, nullptr), onWhite = CreateBitmap(cx, cy, 1, 32, nullptr);
  HBITMAP mask = CreateBitmap(cx, cy, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr), white = CreateCompatibleDC(nullptr), maskDc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bmp), oldWhite = SelectObject(white, onWhite), oldMask = SelectObject(maskDc, mask);
  RECT all{0, 0, cx, cy};
  FillRect(white, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  BOOL drawn = DrawIconEx(dc, 0, 0, icon, cx, cy, 0, nullptr, 0) && DrawIconEx(white, 0, 0, icon, cx, cy, 0, nullptr, 0);
  bool anyClear = false;
  for (int j = 0; drawn && j < cy; ++j)
    for (int i = 0; i < cx; ++i) {
      // A solid red pixel is red on both and gets black in the mask; an untouched one is black on
      // one and white on the other and gets white. Any difference counts as clear.
      const bool clear = GetPixel(dc, i, j) != GetPixel(white, i, j);
      anyClear = anyClear || clear;
      SetPixel(maskDc, i, j, clear ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
  SelectObject(dc, old);
  SelectObject(white, oldWhite);
  SelectObject(maskDc, oldMask);
  DeleteDC(dc);
  DeleteDC(white);
  DeleteDC(maskDc);
  DeleteObject(onWhite);
  // An icon that covers every pixel needs no mask; without one ImageList_Draw takes the single
  // BitBlt instead of going pixel by pixel.
  if (!drawn || !anyClear) {
    DeleteObject(mask);
    mask = nullptr;
  }
  if (!drawn) {
    DeleteObject(bmp);
    return -1;
  }
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  // The list was unlocked during the drawing, so it may be gone or shorter by now. The new bitmaps
  // belong to no list yet and are freed here on failure.
  if (!l || (index >= 0 && static_cast<size_t>(index) >= l->images.size())) {
    DeleteObject(bmp);
    if (mask) DeleteObject(mask);
    return -1;
  }
  // A negative index appends: with 3 pictures in the list, the answer is 3.
  if (index < 0) {
    l->images.push_back(Image{bmp, false, 0, mask});
    return static_cast<int>(l->images.size()) - 1;
  }
  FreeImage(l->images[static_cast<size_t>(index)]);
  l->images[static_cast<size_t>(index)] = Image{bmp, false, 0, mask};
  return index;
}

extern "C" BOOL ImageList_Remove(HIMAGELIST himl, int index) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  if (!l) return FALSE;
  if (index == -1) {
    FreeImages(*l);
    return TRUE;
  }
  if (index < 0 || static_cast<size_t>(index) >= l->images.size()) return FALSE;
  FreeImage(l->images[static_cast<size_t>(index)]);
  // Later pictures move down one: after removing index 1, the former index 2 is reached as 1.
  l->images.erase(l->images.begin() + index);
  return TRUE;
}

extern "C" int ImageList_GetImageCount(HIMAGELIST himl) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  // An unknown handle answers 0, just as an empty list does.
  return l ? static_cast<int>(l->images.size()) : 0;
}

extern "C" BOOL ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  if (!l || !cx || !cy) return FALSE;
  *cx = l->cx;
  *cy = l->cy;
  return TRUE;
}

extern "C" COLORREF ImageList_SetBkColor(HIMAGELIST himl, COLORREF color) {
  std::lock_guard<std::mutex> lock(g_mutex);
  ImageList* l = FindList(himl);
  // CLR_NONE is also the answer for a list whose colour was never set.
  if (!l) return CLR_NONE;
  COLORREF old = l->bk;
  l->bk = color;
  return old;
}

extern "C" BOOL ImageList_Draw(HIMAGELIST himl, int index, HDC hdc, int x, int y, UINT) {
  Image img{};
  int cx = 0, cy = 0;
  COLORREF bk = CLR_NONE;
  {
    std::lock_guard<std::mutex> lock(g_mutex);
    ImageList* l = FindList(himl);
    if (!l || index < 0 || static_cast<size_t>(index) >= l->images.size() || !hdc) return FALSE;
    img = l->images[static_cast<size_t>(index)];
    cx = l->cx;
    cy = l->cy;
    bk = l->bk;
  }
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, img.bitmap);
  if (img.mask) {
    // The mask's white keeps the background (or paints the list's colour).
    HDC maskDc = CreateCompatibleDC(nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, img.mask);
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i) {
        // Anything but pure black counts as clear. With CLR_NONE the destination pixel stays as it
        // was.
        if (GetPixel(maskDc, i, j) != RGB(0, 0, 0)) {
          if (bk != CLR_NONE) SetPixel(hdc, x + i, y + j, bk);
        } else {
          SetPixel(hdc, x + i, y + j, GetPixel(src, i, j));
        }
      }
    SelectObject(maskDc, oldMask);
    DeleteDC(maskDc);
  } else if (!img.masked) {
    BitBlt(hdc, x, y, cx, cy, src, 0, 0, SRCCOPY);
  } else {
    for (int j = 0; j < cy; ++j)
      for (int i = 0; i < cx; ++i) {
        COLORREF c = GetPixel(src, i, j);
        // The match is exact: a pixel one shade away from maskColor is drawn as part of the
        // picture.
        if (c != img.maskColor)
          SetPixel(hdc, x + i, y + j, c);
        else if (bk != CLR_NONE)
          SetPixel(hdc, x + i, y + j, bk);
      }
  }
  SelectObject(src, old);
  DeleteDC(src);
  return TRUE;
}
