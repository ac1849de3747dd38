// The table of graphics objects of the stand-in machine (bitmaps, icons,
// cursors, and whatever gdi32 adds). A handle is a small number, never an
// address; objects live here until deleted or until the process ends.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "win/windef.h"

namespace plat {

enum class GdiKind {
  Bitmap = 1, Icon = 2, Cursor = 3,
  // gdi32 and the engine
  Surface, Palette, Device, Dc, Pen, Brush, Font, Region
};

struct GdiObject {
  explicit GdiObject(GdiKind k) : kind(k) {}
  virtual ~GdiObject() = default;
  GdiKind kind;
};

// A picture kept as the packed DIB it was made from (header, colour table,
// pixels), with its header fields read out.
struct DibPicture {
  LONG width = 0;
  LONG height = 0;         // always positive
  bool topDown = false;    // the DIB's height was negative
  WORD bitsPerPixel = 0;
  DWORD colors = 0;        // entries in the colour table
  DWORD stride = 0;        // bytes per row, 4-byte aligned
  size_t bitsOffset = 0;   // where the pixels start in dib
  std::vector<uint8_t> dib;
  // Reads a packed DIB; false (and nothing kept) for a damaged or unsupported one.
  bool Parse(const void* data, size_t size);
  // Colour of one pixel as 0x00RRGGBB (x, y from the top-left corner).
  uint32_t Pixel(LONG x, LONG y) const;
};

struct BitmapObject : GdiObject {
  BitmapObject() : GdiObject(GdiKind::Bitmap) {}
  DibPicture picture;
  DWORD resourceId = 0;    // the id LoadBitmapW loaded it by
};

struct IconObject : GdiObject {
  explicit IconObject(GdiKind k) : GdiObject(k) {}
  DibPicture picture;
  // One byte per pixel (top-down rows), 1 where the icon's AND mask leaves the
  // background; empty for an icon without a mask (drawn whole).
  std::vector<uint8_t> transparent;
  bool shared = false;     // loaded from a resource: destroying it does nothing
};

// Adds an object and returns its new handle (null only when the table is full).
HANDLE GdiAdd(std::unique_ptr<GdiObject> obj);
// The object of a handle, or null. The pointer stays valid until GdiRemove.
GdiObject* GdiFind(HANDLE h);
template <class T>
T* GdiFindAs(HANDLE h, GdiKind kind) {
  GdiObject* o = GdiFind(h);
  return o && o->kind == kind ? static_cast<T*>(o) : nullptr;
}
// Removes and frees an object; false when the handle names none.
bool GdiRemove(HANDLE h);
// Lets the bitmap of a window's surface be selected into several DCs at
// once: each DC of a window (GetDC, BeginPaint) draws on the same pixels.
void ShareWindowSurface(HBITMAP bitmap);

}  // namespace plat
