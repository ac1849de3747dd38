// Resources of modules: strings, bitmaps, icons and cursors found through the
// table a module exports (win/resource.h).
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/gdiobj.h"
#include "win/kernel32.h"
#include "win/resource.h"
#include "win/user32.h"

namespace {

// Resources are looked up by integer id only; a named resource is not found.
bool IntId(LPCWSTR name, DWORD& id) {
  // Null passes IS_INTRESOURCE as id 0, so it has to be refused separately.
  if (!name || !IS_INTRESOURCE(name)) return false;
  id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(name));
  return true;
}

// A small solid picture for the system's own icons and cursors.
std::vector<uint8_t> SolidDib(int size, uint32_t rgb) {
  // A 40-byte BITMAPINFOHEADER followed by 32-bit pixels, with no palette. Rows of 4-byte pixels
  // need no padding, so size 32 takes 40 + 4096 = 4136 bytes.
  std::vector<uint8_t> d(40 + static_cast<size_t>(size) * size * 4, 0);
  // Writes the bytes lowest first, the order a DIB uses, whatever the byte order of the host.
  auto put32 = [&](size_t off, uint32_t v) { for (int i = 0; i < 4; ++i) d[off + i] = static_cast<uint8_t>(v >> (8 * i)); };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(size));
  put32(8, static_cast<uint32_t>(size));
  // One plane and, below, 32 bits per pixel. Both are 16-bit fields whose high byte stays zero, as
  // does the compression field, meaning uncompressed.
  d[12] = 1;
  d[14] = 32;
  for (size_t px = 0; px < static_cast<size_t>(size) * size; ++px) put32(40 + px * 4, rgb);
  return d;
}

// The system's standard icons as the classic look draws them, 32 x 32 with
// a mask: the error icon a red disc with a white cross, the warning icon a
// yellow triangle with "!", the information and question icons a white
// disc with a blue "i" or "?", the application icon a window.
constexpr int kIcon = 32;

// Glyphs of 8 x 12 cells, drawn at twice that size.
constexpr const char* kGlyphQuestion[12] = {"..####..", ".##..##.", ".##..##.", ".....##.", "....##..", "...##...",
                                            "...##...", "...##...", "........", "...##...", "...##...", "........"};
constexpr const char* kGlyphInfo[12] = {"...##...", "...##...", "........", "..###...", "...##...", "...##...",
                                        "...##...", "...##...", "...##...", "...##...", "..####..", "........"};
constexpr const char* kGlyphBang[12] = {"...##...", "...##...", "...##...", "...##...", "...##...", "...##...",
                                        "...##...", "........", "...##...", "...##...", "........", "........"};

// Draws top-down into a colour array and a mask that starts fully transparent, then copies the
// colours into a DIB for the picture's parser. Pixels no shape touches stay transparent.
void SystemIcon(DWORD id, plat::IconObject& icon) {
  std::vector<uint32_t> rgb(kIcon * kIcon, 0);
  icon.transparent.assign(kIcon * kIcon, 1);
  auto put = [&](int x, int y, uint32_t c) {
    // Clips to the icon, so the shapes below need no bounds checks of their own.
    if (x < 0 || y < 0 || x >= kIcon || y >= kIcon) return;
    rgb[static_cast<size_t>(y) * kIcon + x] = c;
    icon.transparent[static_cast<size_t>(y) * kIcon + x] = 0;
  };
  auto disc = [&](uint32_t fill, uint32_t edge) {
    for (int y = 0; y < kIcon; ++y)
      for (int x = 0; x < kIcon; ++x) {
        // The centre lies between pixels 15 and 16, which makes the disc symmetric. On row 15
        // column 1 gives 210.5, just over 14.5 squared (210.25), and stays out; column 2 gives
        // 182.5, at least 13.5 squared (182.25), and becomes edge.
        const double dx = x - 15.5, dy = y - 15.5, r2 = dx * dx + dy * dy;
        if (r2 <= 14.5 * 14.5) put(x, y, r2 >= 13.5 * 13.5 ? edge : fill);
      }
  };
  // Each '#' becomes a 2 x 2 block, k running through its four pixels, so a glyph takes 16 x 24
  // pixels; left = 8 centres it in the 32 columns.
  auto glyph = [&](const char* const (&rows)[12], int left, int top, uint32_t ink) {
    for (int gy = 0; gy < 12; ++gy)
      for (int gx = 0; gx < 8; ++gx)
        if (rows[gy][gx] == '#')
          for (int k = 0; k < 4; ++k) put(left + 2 * gx + k % 2, top + 2 * gy + k / 2, ink);
  };
  switch (id) {
    case 32513:  // IDI_HAND
      disc(0xFF0000, 0x800000);
      // Two diagonals three pixels thick, the second mirrored by 31 - i. Row 9 gets columns 8 to
      // 10 and 21 to 23.
      for (int i = 9; i <= 22; ++i)
        for (int t = -1; t <= 1; ++t) {
          put(i + t, i, 0xFFFFFF);
          put(31 - i + t, i, 0xFFFFFF);
        }
      break;
    case 32514:  // IDI_QUESTION
      disc(0xFFFFFF, 0x000000);
      glyph(kGlyphQuestion, 8, 4, 0x0000FF);
      break;
    case 32515:  // IDI_EXCLAMATION
      for (int y = 2; y <= 29; ++y) {
        // The half width grows from 0 on row 2 to 15 on row 29, so the triangle widens from
        // columns 15 and 16 to the full 0 to 31.
        const int half = (y - 2) * 15 / 27;
        for (int x = 15 - half; x <= 16 + half; ++x)
          put(x, y, (x == 15 - half || x == 16 + half || y == 29) ? 0x000000 : 0xFFFF00);
      }
      glyph(kGlyphBang, 8, 6, 0x000000);
      break;
    case 32516:  // IDI_ASTERISK
      disc(0xFFFFFF, 0x000000);
      glyph(kGlyphInfo, 8, 5, 0x0000FF);
      break;
    default:  // IDI_APPLICATION, IDI_WINLOGO: a window with its caption bar
      for (int y = 4; y < 28; ++y)
        for (int x = 2; x < 30; ++x) {
          const bool edge = x == 2 || x == 29 || y == 4 || y == 27;
          put(x, y, edge ? 0x000000 : y < 9 ? 0x000080 : 0xFFFFFF);
        }
      break;
  }
  std::vector<uint8_t> dib = SolidDib(kIcon, 0);
  for (int y = 0; y < kIcon; ++y)  // bottom-up rows
    for (int x = 0; x < kIcon; ++x) {
      const uint32_t c = rgb[static_cast<size_t>(y) * kIcon + x];
      // The drawing's row 0 goes into the last DIB row, starting at byte 40 + 31 * 32 * 4 = 4008.
      std::memcpy(&dib[40 + (static_cast<size_t>(kIcon - 1 - y) * kIcon + x) * 4], &c, 4);
    }
  icon.picture.Parse(dib.data(), dib.size());
}

// An icon resource as Windows keeps it: a DIB of twice the icon's height,
// the colour (XOR) picture followed by the 1-bit AND mask. Reads the picture
// and the mask's transparent pixels; false when the data is not of that form.
bool ParseMaskedIcon(const void* data, size_t size, plat::IconObject& icon) {
  if (size < 40) return false;
  const auto* bytes = static_cast<const uint8_t*>(data);
  LONG w = 0, h2 = 0;
  // Copied with memcpy because resource bytes need not be aligned for a LONG.
  std::memcpy(&w, bytes + 4, 4);
  std::memcpy(&h2, bytes + 8, 4);
  // Accepts square icons up to 256 pixels: width 32 needs a stored height of 64. The limit also
  // keeps the size arithmetic below small.
  if (w <= 0 || w > 256 || h2 != 2 * w) return false;
  // The header is changed in a copy, since the resource's own bytes are const and belong to the
  // caller.
  std::vector<uint8_t> copy(bytes, bytes + size);
  const LONG h = w;
  // With the height halved, the parser sees the colour picture alone and ignores the mask behind
  // it.
  std::memcpy(copy.data() + 8, &h, 4);
  std::memset(copy.data() + 20, 0, 4);  // biSizeImage: let the parser work it out
  if (!icon.picture.Parse(copy.data(), copy.size())) return false;
  // Mask rows are padded to 4 bytes: width 48 needs 6 bytes and takes 8.
  const size_t andStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
  const size_t andOffset = icon.picture.bitsOffset + static_cast<size_t>(icon.picture.stride) * h;
  // The whole mask must lie inside the data before a bit of it is read.
  if (andOffset + andStride * h > size) return false;
  icon.transparent.assign(static_cast<size_t>(w) * h, 0);
  for (LONG y = 0; y < h; ++y) {
    const uint8_t* row = bytes + andOffset + andStride * static_cast<size_t>(h - 1 - y);  // bottom-up
    // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1. A set bit means
    // transparent.
    for (LONG x = 0; x < w; ++x) icon.transparent[static_cast<size_t>(y) * w + x] = (row[x / 8] >> (7 - x % 8)) & 1;
  }
  return true;
}

// Shared icons and cursors: one handle per (module, kind, id).
std::mutex g_sharedMutex;
// Use with g_sharedMutex held. The map is created on first use and never deleted, so no static
// destructor takes it away at exit.
std::map<std::tuple<HMODULE, int, DWORD>, HANDLE>& Shared() {
  static auto* m = new std::map<std::tuple<HMODULE, int, DWORD>, HANDLE>();
  return *m;
}

HANDLE LoadShared(HINSTANCE module, LPCWSTR name, plat::GdiKind kind) {
  DWORD id = 0;
  if (!IntId(name, id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Held from the lookup to the insertion, so two threads asking for the same icon cannot both
  // create it.
  std::lock_guard<std::mutex> lock(g_sharedMutex);
  auto key = std::make_tuple(static_cast<HMODULE>(module), static_cast<int>(kind), id);
  auto it = Shared().find(key);
  // The handle may have left the GDI table since it was cached. It is then loaded again and the
  // entry overwritten.
  if (it != Shared().end() && plat::GdiFind(it->second)) return it->second;

  auto obj = std::make_unique<plat::IconObject>(kind);
  // This mark makes DestroyShared leave the object alone, since other callers may hold the same
  // handle.
  obj->shared = true;
  if (module) {
    const PLAT_RESOURCE* r = PlatFindResource(module, kind == plat::GdiKind::Icon ? PLAT_RT_ICON : PLAT_RT_CURSOR, id);
    if (!r) return nullptr;
    // The masked form is tried first; data not of that form is parsed as a plain DIB.
    if (!ParseMaskedIcon(r->data, r->size, *obj) && !obj->picture.Parse(r->data, r->size)) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
  } else {
    // The system's icons and cursors: 32512.. for icons, 32512..32650 for cursors.
    bool known = kind == plat::GdiKind::Icon ? (id >= 32512 && id <= 32517)
                                              : ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651));
    if (!known) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    if (kind == plat::GdiKind::Icon) {
      SystemIcon(id, *obj);
    } else {
      std::vector<uint8_t> dib = SolidDib(32, 0xFFFFFF);
      obj->picture.Parse(dib.data(), dib.size());
    }
  }
  HANDLE h = plat::GdiAdd(std::move(obj));
  // A failed add is not cached, so the next call tries again.
  if (h) Shared()[key] = h;
  return h;
}

BOOL DestroyShared(HANDLE h, plat::GdiKind kind) {
  // The lookup is by kind, so a cursor handle given to DestroyIcon fails with
  // ERROR_INVALID_HANDLE.
  auto* obj = plat::GdiFindAs<plat::IconObject>(h, kind);
  if (!obj) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!obj->shared) plat::GdiRemove(h);
  return TRUE;
}

}  // namespace

// Asks the module for its table and searches it in order, so the first entry with a matching type
// and id decides. The result points at the table's entry or at one the module made on demand; the
// callers here only read it.
extern "C" const PLAT_RESOURCE* PlatFindResource(HMODULE module, DWORD type, DWORD id) {
  if (!module) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  // GetProcAddress may change the last error, so the old value is put back when the lookup
  // succeeds.
  DWORD saved = GetLastError();
  FARPROC found = GetProcAddress(module, PLAT_RESOURCE_TABLE_EXPORT);
  auto proc = reinterpret_cast<PLAT_RESOURCE_TABLE_PROC>(reinterpret_cast<void (*)()>(found));
  if (!proc) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  SetLastError(saved);
  DWORD count = 0;
  const PLAT_RESOURCE* table = proc(&count);
  if (!table) count = 0;
  bool anyOfType = false;
  for (DWORD i = 0; i < count; ++i) {
    if (table[i].type != type) continue;
    anyOfType = true;
    if (table[i].id != id) continue;
    // An entry without data but with a size stands for a resource the module makes on request by
    // its index; an entry of size 0 is returned as it is.
    if (table[i].data || table[i].size == 0) return &table[i];
    FARPROC maker = GetProcAddress(module, PLAT_RESOURCE_MAKE_EXPORT);
    auto make = reinterpret_cast<PLAT_RESOURCE_MAKE_PROC>(reinterpret_cast<void (*)()>(maker));
    const PLAT_RESOURCE* made = make ? make(i) : nullptr;
    // The made entry must agree with the table in type, id and size, or it counts as a failure.
    if (made && made->data && made->type == type && made->id == id && made->size == table[i].size) {
      SetLastError(saved);
      return made;
    }
    // A maker that fails reports lack of memory; a module without a maker reports the name as not
    // found.
    SetLastError(make ? ERROR_NOT_ENOUGH_MEMORY : ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Tells a missing id apart from a type the module does not have at all.
  SetLastError(anyOfType ? ERROR_RESOURCE_NAME_NOT_FOUND : ERROR_RESOURCE_TYPE_NOT_FOUND);
  return nullptr;
}

extern "C" HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type) {
  if (!IS_INTRESOURCE(name) || !IS_INTRESOURCE(type)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  auto id = [](LPCWSTR v) { return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(v)); };
  return reinterpret_cast<HRSRC>(const_cast<PLAT_RESOURCE*>(PlatFindResource(module, id(type), id(name))));
}

extern "C" int LoadStringW(HINSTANCE hInstance, UINT id, LPWSTR buf, int cchBufferMax) {
  if (!buf || cchBufferMax < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const PLAT_RESOURCE* r = PlatFindResource(hInstance, PLAT_RT_STRING, id);
  if (!r || !r->data) {
    // Leaves an empty string, so a caller that ignores the result does not read old buffer
    // contents.
    if (cchBufferMax > 0) buf[0] = 0;
    return 0;
  }
  int len = static_cast<int>(r->size / sizeof(WCHAR));
  if (cchBufferMax == 0) {
    // The caller gets a pointer to the resource's own text.
    const WCHAR* text = static_cast<const WCHAR*>(r->data);
    // For size 0 buf is really the address of a pointer variable, and a whole pointer is written
    // there. The text need not end in a null, so the caller has to use the returned length.
    std::memcpy(buf, &text, sizeof(text));
    return len;
  }
  // One place is kept for the terminator: ten characters into a buffer of five copy four.
  int n = len < cchBufferMax - 1 ? len : cchBufferMax - 1;
  std::memcpy(buf, r->data, static_cast<size_t>(n) * sizeof(WCHAR));
  buf[n] = 0;
  return n;
}

// Unlike the icons, a bitmap is a new object on each successful call, so the caller owns it and
// has to delete it.
extern "C" HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR name) {
  DWORD id = 0;
  if (!hInstance || !IntId(name, id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  const PLAT_RESOURCE* r = PlatFindResource(hInstance, PLAT_RT_BITMAP, id);
  if (!r) return nullptr;
  auto obj = std::make_unique<plat::BitmapObject>();
  if (!obj->picture.Parse(r->data, r->size)) {
    SetLastError(ERROR_INVALID_DATA);
    return nullptr;
  }
  obj->resourceId = id;
  return static_cast<HBITMAP>(plat::GdiAdd(std::move(obj)));
}

extern "C" HICON LoadIconW(HINSTANCE hInstance, LPCWSTR name) {
  return static_cast<HICON>(LoadShared(hInstance, name, plat::GdiKind::Icon));
}

extern "C" HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR name) {
  return static_cast<HCURSOR>(LoadShared(hInstance, name, plat::GdiKind::Cursor));
}

extern "C" BOOL DestroyIcon(HICON icon) { return DestroyShared(icon, plat::GdiKind::Icon); }

extern "C" BOOL DestroyCursor(HCURSOR cursor) { return DestroyShared(cursor, plat::GdiKind::Cursor); }
