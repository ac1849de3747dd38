// The resource table the platform reads (win/resource.h): every string and
// picture of this module by type and id.
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "srtables.h"
#include "win/resource.h"

namespace {

// A 4-bit DIB of the canvas: the figure on white for a plain picture, on
// black for a picture drawn over its mask; a mask is white with the figure
// black.
std::vector<uint8_t> EncodeDib(const sr::Canvas& c, sr::PictureRole role) {
  const int w = c.width, h = c.height;
  static const uint8_t kPalette[16][3] = {  // B, G, R
      {0, 0, 0},     {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
      {128, 128, 0}, {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},   {0, 255, 255},
      {255, 0, 0},   {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
  const size_t stride = ((static_cast<size_t>(w) * 4 + 31) / 32) * 4;
  std::vector<uint8_t> d(40 + 64 + stride * h, 0);
  auto put32 = [&](size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i) d[off + i] = static_cast<uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, static_cast<uint32_t>(w));
  put32(8, static_cast<uint32_t>(h));
  d[12] = 1;   // planes
  d[14] = 4;   // bits per pixel
  put32(20, static_cast<uint32_t>(stride * h));
  put32(32, 16);
  for (int i = 0; i < 16; ++i) std::memcpy(&d[40 + i * 4], kPalette[i], 3);
  // Each canvas value becomes its palette index through a table; two pixels
  // make a byte, rows go bottom up.
  const uint8_t field = role == sr::PictureRole::Image ? 0 : 15;
  uint8_t index[256];
  for (int v = 0; v < 256; ++v)
    index[v] = static_cast<uint8_t>(v == 255 ? field : role == sr::PictureRole::Mask ? 0 : v);
  for (int y = 0; y < h; ++y) {
    const uint8_t* src = c.px.data() + static_cast<size_t>(y) * w;
    uint8_t* row = d.data() + 104 + static_cast<size_t>(h - 1 - y) * stride;
    int x = 0;
    for (; x + 1 < w; x += 2) row[x / 2] = static_cast<uint8_t>(index[src[x]] << 4 | index[src[x + 1]]);
    if (x < w) row[x / 2] = static_cast<uint8_t>(index[src[x]] << 4);
  }
  return d;
}

// An icon as Windows keeps it: the colour picture (black where the icon is
// clear) followed by its 1-bit AND mask (1 where the background stays), in
// one DIB of twice the icon's height.
std::vector<uint8_t> EncodeIcon(const sr::Canvas& c) {
  std::vector<uint8_t> d = EncodeDib(c, sr::PictureRole::Image);
  const int w = c.width, h = c.height;
  const size_t stride = ((static_cast<size_t>(w) + 31) / 32) * 4, start = d.size();
  d.resize(start + stride * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (c.px[static_cast<size_t>(y) * w + x] == 255)
        d[start + static_cast<size_t>(h - 1 - y) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  const uint32_t doubled = static_cast<uint32_t>(2 * h), image = static_cast<uint32_t>(d.size() - 104);
  for (int i = 0; i < 4; ++i) {
    d[8 + i] = static_cast<uint8_t>(doubled >> (8 * i));
    d[20 + i] = static_cast<uint8_t>(image >> (8 * i));
  }
  return d;
}

sr::Canvas Art(uint32_t id, int w, int h) {
  sr::Canvas c{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 255)};
  sr::ArtPaint(c, id);
  return c;
}

// The sizes EncodeDib and EncodeIcon make for a picture of w x h.
DWORD DibSize(int w, int h) { return static_cast<DWORD>(104 + ((static_cast<size_t>(w) * 4 + 31) / 32) * 4 * h); }
DWORD IconSize(int w, int h) { return DibSize(w, h) + static_cast<DWORD>(((static_cast<size_t>(w) + 31) / 32) * 4 * h); }

// Every text, and every picture as a row whose bytes are drawn when first
// asked for: most commands show none of them.
struct Table {
  struct Picture {
    bool art = false;
    size_t row = 0;  // of kPictures, for a picture that is not art
    sr::PictureRole role{};
    int width = 0, height = 0;
  };
  std::vector<PLAT_RESOURCE> rows;
  std::vector<Picture> pictures;           // by row; texts have none
  std::vector<std::vector<uint8_t>> bytes; // by row, once made
  std::vector<PLAT_RESOURCE> made;         // by row, once made
  std::unique_ptr<std::once_flag[]> once;  // by row

  Table() {
    const std::vector<uint32_t> art = sr::ArtIds();
    const size_t count = sr::kStringCount + sr::kPictureCount + art.size();
    rows.reserve(count);
    pictures.resize(count);
    for (size_t i = 0; i < sr::kStringCount; ++i) {
      const char16_t* t = sr::kStrings[i].text;
      size_t n = 0;
      while (t[n]) ++n;
      rows.push_back({PLAT_RT_STRING, sr::kStrings[i].id, t, static_cast<DWORD>(n * sizeof(char16_t))});
    }
    for (size_t i = 0; i < sr::kPictureCount; ++i) {
      const sr::PictureRow& p = sr::kPictures[i];
      const DWORD type = p.kind == sr::PictureKind::Icon ? PLAT_RT_ICON
                         : p.kind == sr::PictureKind::Cursor ? PLAT_RT_CURSOR
                                                             : PLAT_RT_BITMAP;
      pictures[rows.size()] = Picture{false, i, p.role, p.width, p.height};
      rows.push_back({type, p.id, nullptr,
                      p.kind == sr::PictureKind::Bitmap ? DibSize(p.width, p.height) : IconSize(p.width, p.height)});
    }
    for (uint32_t id : art) {
      Picture pic;
      pic.art = true;
      sr::ArtPicture(id, pic.role, pic.width, pic.height);
      pictures[rows.size()] = pic;
      rows.push_back({PLAT_RT_BITMAP, id, nullptr, DibSize(pic.width, pic.height)});
    }
    bytes.resize(rows.size());
    made.resize(rows.size());
    once.reset(new std::once_flag[rows.size()]);
  }

  // Draws the picture of row i; its bytes stay as long as the module.
  void Make(size_t i) {
    const PLAT_RESOURCE& r = rows[i];
    const Picture& pic = pictures[i];
    std::vector<uint8_t> d;
    if (pic.art) {
      d = EncodeDib(Art(r.id, pic.width, pic.height), pic.role);
    } else {
      sr::Canvas figure{pic.width, pic.height, std::vector<uint8_t>(static_cast<size_t>(pic.width) * pic.height, 255)};
      if (!sr::StatePaint(figure, r.id) && !sr::DialogPaint(figure, r.id)) return;  // every row has its painter
      // Icons and cursors carry their AND mask: clear where the field stays.
      d = r.type == PLAT_RT_BITMAP ? EncodeDib(figure, pic.role) : EncodeIcon(figure);
    }
    if (d.size() != r.size) return;  // never: the sizes above are those the encoders make
    bytes[i] = std::move(d);
    made[i] = {r.type, r.id, bytes[i].data(), r.size};
  }
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceTable(DWORD* count) {
  const Table& table = TheTable();
  if (count) *count = static_cast<DWORD>(table.rows.size());
  return table.rows.data();
}

ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceMake(DWORD index) {
  Table& table = TheTable();
  if (index >= table.rows.size() || table.rows[index].data) return nullptr;
  try {
    std::call_once(table.once[index], [&] { table.Make(index); });
  } catch (...) {
    return nullptr;  // out of memory: asked again, it is tried again
  }
  return table.made[index].data ? &table.made[index] : nullptr;
}
