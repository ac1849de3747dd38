// The image-quality picture of the Image page: a sample bitmap turned grey,
// with the tone, halftone and screen of the page's settings simulated on it.
#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "settings/locked_block.h"
#include "settings/strres.h"
#include "ui/library/pict.h"
#include "win/kernel32.h"

namespace {

constexpr UINT kComposeMaskId = 11205;

// Seven tenths of the grey, rounded: 100 gives 70, and 0 stays 0.
uint8_t Darker(int v) { return static_cast<uint8_t>((7 * v + 5) / 10); }
// Thirteen tenths of the grey, capped so that it fits the byte: 100 gives 130, 200 would give 260
// and becomes 255.
uint8_t Lighter(int v) { return static_cast<uint8_t>(std::min((13 * v + 5) / 10, 255)); }

// A 32-bit bottom-up DIB with its file header, in one locked block.
struct Dib {
  // Has no destructor: PictComposeDib frees it after drawing.
  uint8_t* block = nullptr;
  int width = 0, height = 0;
  BITMAPINFO* info() const { return reinterpret_cast<BITMAPINFO*>(block + sizeof(BITMAPFILEHEADER)); }
  // The pixels follow the info header directly, as a 32-bit uncompressed DIB needs no colour
  // table.
  uint8_t* bits() const { return block + sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER); }
  size_t pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(height); }
};

bool MakeDib(HBITMAP bitmap, Dib& dib) {
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return false;
  dib.width = bm.bmWidth;
  dib.height = bm.bmHeight;
  const size_t headers = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  // Four bytes per pixel make every row a multiple of four bytes, so rows need no padding.
  dib.block = static_cast<uint8_t*>(AllocLockedBlock(headers + dib.pixels() * 4));
  if (!dib.block) return false;
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfSize = static_cast<DWORD>(dib.pixels() * 4 + headers);
  file.bfOffBits = static_cast<DWORD>(headers);
  std::memcpy(dib.block, &file, sizeof file);
  BITMAPINFOHEADER& h = dib.info()->bmiHeader;
  h.biSize = sizeof(BITMAPINFOHEADER);
  h.biWidth = dib.width;
  // A positive height means bottom-up: the first row in memory is the lowest of the picture.
  h.biHeight = dib.height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  return true;
}

}  // namespace

void PictApplyTone(uint8_t* grey, size_t count, int level) {
  const uint8_t* table = PictToneTable(level);
  if (!table || !grey) return;
  for (size_t i = 0; i < count; ++i) grey[i] = table[grey[i]];
}

// Compares each grey, scaled to 0..16 or 0..9, with the threshold of its cell in a repeating
// matrix, and darkens or lightens it rather than making it black or white. With the 4 x 4 matrix,
// grey 128 scales to 8, so the eight cells above 8 turn it to 90 and the other eight to 166. Black
// and white stay as they are, since the thresholds start at 1 and end at the top of the scale.
void PictOrderedDither(uint8_t* grey, int width, int height, int matrix) {
  static constexpr int k4[4][4] = {{15, 11, 4, 2}, {5, 9, 8, 12}, {3, 10, 7, 14}, {16, 4, 13, 1}};
  static constexpr int k3[3][3] = {{8, 5, 2}, {3, 4, 6}, {1, 7, 9}};
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      uint8_t& v = grey[static_cast<size_t>(r) * width + c];
      const bool dark = matrix == 3 ? 16 * v / 255 < k4[r % 4][c % 4] : (9 * v + 128) / 255 < k3[r % 3][c % 3];
      v = dark ? Darker(v) : Lighter(v);
    }
  }
}

// Works in place with the errors of two rows only, the current one and the one below. A failed
// allocation returns before any pixel is changed.
bool PictErrorDiffuse(uint8_t* grey, int width, int height) {
  if (width <= 0 || height <= 0) return true;
  auto* rows = static_cast<int32_t*>(AllocLockedBlock(sizeof(int32_t) * 2 * static_cast<size_t>(width)));
  if (!rows) return false;
  int32_t* current = rows;
  int32_t* next = rows + width;
  // Sixteenths of the error, rounded: error 30 with weight 4 gives (120 + 8) / 16 = 8. The weights
  // used below add up to 16.
  auto share = [](int32_t error, int weight) { return (error * weight + 8) / 16; };
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c) {
      uint8_t& v = grey[static_cast<size_t>(r) * width + c];
      const int32_t e = current[c];
      // The carried error only sways the choice; the new grey comes from the pixel's own value.
      // Grey 100 without error becomes 70 and passes on an error of 30.
      const uint8_t out = v + e <= 128 ? Darker(v) : Lighter(v);
      // Must come before v is overwritten, as v refers to the pixel itself.
      const int32_t error = v + e - out;
      v = out;
      // Shares that would fall outside the row are dropped.
      if (c + 1 < width) current[c + 1] += share(error, 4);
      if (c + 2 < width) current[c + 2] += share(error, 2);
      static constexpr int kBelow[4][2] = {{-2, 2}, {-1, 2}, {0, 4}, {1, 2}};
      for (const auto& [dc, weight] : kBelow)
        if (c + dc >= 0 && c + dc < width) next[c + dc] += share(error, weight);
    }
    std::swap(current, next);
    // After the swap this row still holds the errors just used up; uncleared, they would be added
    // again two rows on.
    std::fill(next, next + width, 0);
  }
  // The swaps may have left current and next either way round, so the block is freed by its
  // original pointer.
  FreeLockedBlock(rows);
  return true;
}

// Lightens by 100, up to 255, the pixels whose row and column are both even or both odd.
void PictScreen(uint8_t* grey, int width, int height) {
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if ((r % 4 + c % 4) % 2 == 0) {
        uint8_t& v = grey[static_cast<size_t>(r) * width + c];
        v = static_cast<uint8_t>(std::min(v + 100, 255));
      }
}

// Splits the picture by its mask into two grey layers, runs the same steps on each, merges them
// and draws the result. The loaded bitmaps are not altered; only the DIB copies are.
void PictComposeDib(HGLOBAL pict, void*, const PictToneParams* params, UINT imageId) {
  if (!pict || !params) return;
  auto* p = static_cast<PictControl*>(GlobalLock(pict));
  if (!p) return;
  for (HBITMAP* b : {&p->image, &p->mask}) {
    if (*b) DeleteObject(*b);
    *b = nullptr;
  }
  // The new bitmaps stay in the record, where the next call or PictDestroy deletes them. If one
  // fails to load, MakeDib refuses it and nothing is drawn.
  p->image = LoadModuleBitmap(p->module, imageId);
  p->mask = LoadModuleBitmap(p->module, kComposeMaskId);
  Dib image, mask;
  uint8_t* imageGrey = nullptr;
  uint8_t* maskGrey = nullptr;
  HDC dc = GetDC(p->parent);
  if (dc && MakeDib(p->image, image) && MakeDib(p->mask, mask) &&
      (imageGrey = static_cast<uint8_t*>(AllocLockedBlock(image.pixels()))) &&
      (maskGrey = static_cast<uint8_t*>(AllocLockedBlock(mask.pixels())))) {
    for (auto [dib, grey, bitmap] : {std::tuple{&image, imageGrey, p->image}, std::tuple{&mask, maskGrey, p->mask}}) {
      GetDIBits(dc, bitmap, 0, static_cast<UINT>(dib->height), dib->bits(), dib->info(), DIB_RGB_COLORS);
      const uint8_t* px = dib->bits();
      // Pixels are stored blue, green, red. The weights add up to 100, so white stays 255 and a
      // mask pixel gives 0 only when it is black or nearly so.
      for (size_t i = 0; i < dib->pixels(); ++i, px += 4) grey[i] = static_cast<uint8_t>((30 * px[2] + 59 * px[1] + 11 * px[0]) / 100);
    }
    // The mask marks the parts that keep their own grey through the
    // processing; only pixels both pictures have are compared.
    const int w = std::min(image.width, mask.width), h = std::min(image.height, mask.height);
    auto at = [](const Dib& d, int r, int c) { return static_cast<size_t>(r) * d.width + c; };
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (maskGrey[at(mask, r, c)] == 0) {
          // Moves the pixel into the mask's layer and leaves white in the image, so that error
          // diffusion does not carry errors between the two parts.
          maskGrey[at(mask, r, c)] = imageGrey[at(image, r, c)];
          imageGrey[at(image, r, c)] = 255;
        }
    bool ok = true;
    for (auto [dib, grey] : {std::pair{&image, imageGrey}, std::pair{&mask, maskGrey}}) {
      if (params->toneLevel) PictApplyTone(grey, dib->pixels(), params->toneLevel);
      if (params->halftoneKind == 1) PictOrderedDither(grey, dib->width, dib->height, params->ditherMatrix);
      // The call stands before ok so that the second layer's success cannot hide a failure in the
      // first.
      if (params->halftoneKind == 2) ok = PictErrorDiffuse(grey, dib->width, dib->height) && ok;
      if (params->screen) PictScreen(grey, dib->width, dib->height);
    }
    // A layer pixel of 255 counts as empty and leaves the image's pixel in place.
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c)
        if (maskGrey[at(mask, r, c)] < 255) imageGrey[at(image, r, c)] = maskGrey[at(mask, r, c)];
    uint8_t* px = image.bits();
    for (size_t i = 0; i < image.pixels(); ++i, px += 4) px[0] = px[1] = px[2] = imageGrey[i];
    // When error diffusion ran out of memory, nothing is drawn rather than a half-processed
    // picture.
    if (ok)
      SetDIBitsToDevice(dc, p->left + p->xOffset, p->top + p->yOffset, static_cast<DWORD>(image.width),
                        static_cast<DWORD>(image.height), 0, 0, 0, static_cast<UINT>(image.height), image.bits(),
                        image.info(), DIB_RGB_COLORS);
  }
  FreeLockedBlock(maskGrey);
  FreeLockedBlock(imageGrey);
  FreeLockedBlock(mask.block);
  FreeLockedBlock(image.block);
  if (dc) ReleaseDC(p->parent, dc);
  GlobalUnlock(pict);
}
