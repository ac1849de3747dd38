// PNG pictures of page scripts through libpng's simplified reader, and the
// bounded whole-file read.
#include "tools/zt735/picture.h"

#include <png.h>

#include <cstring>
#include <algorithm>
#include <new>

#include "tools/zt735/commands.h"
#include "tools/zt735/text.h"

namespace zt {

namespace {

uint32_t BigEndian32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

const char* KindOfPng(int depth, int type) {
  switch (type) {
    case 0: return depth == 16 ? "16-bit grey" : "grey of fewer than 8 bits";
    case 2: return "48-bit colour";
    case 3: return "palette colour";
    case 4: return "grey with alpha";
    case 6: return "colour with alpha";
  }
  return "of an unknown colour type";
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  // The header is read here first: the kind of picture and its size decide
  // before libpng allocates anything.
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size < 33 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    error = "is not a PNG file";
    return false;
  }
  const uint32_t width = BigEndian32(data + 16), height = BigEndian32(data + 20);
  const int depth = data[24], type = data[25];
  if (!((depth == 8 && (type == 0 || type == 2)))) {
    error = std::string("is a PNG of ") + KindOfPng(depth, type) + "; pictures are PNG files of 8-bit grey or 24-bit colour";
    return false;
  }
  if (width == 0 || height == 0 || width > kMaxPictureSide || height > kMaxPictureSide) {
    error = "is a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels; each side has 1 to " +
            std::to_string(kMaxPictureSide);
    return false;
  }
  const bool colour = type == 2;
  const size_t stride = (size_t{width} * (colour ? 3 : 1) + 3) & ~size_t{3};
  if (stride * height > kMaxPictureBytes) {
    error = "is a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels, more than " +
            std::to_string(kMaxPictureBytes >> 20) + " MiB decoded";
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("is a damaged PNG file (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  image.format = colour ? PNG_FORMAT_BGR : PNG_FORMAT_GRAY;
  // Not cleared: the reader writes every row, and the padding of each is cleared below.
  if (out.capacity < stride * height) {
    out.bits.reset(new (std::nothrow) uint8_t[stride * height]);
    out.capacity = out.bits ? stride * height : 0;
  }
  uint8_t* const bits = out.bits.get();
  out.width = out.height = 0;
  if (!bits) {
    png_image_free(&image);
    error = "is too large a picture for the memory there is";
    return false;
  }
  // A transparent colour (tRNS) is drawn on white paper.
  png_color white{255, 255, 255};
  if (!png_image_finish_read(&image, &white, bits, static_cast<png_int_32>(stride), nullptr)) {
    error = std::string("is a damaged PNG file (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  png_image_free(&image);
  const size_t used = size_t{width} * (colour ? 3 : 1);
  if (used < stride)
    for (size_t y = 0; y < height; ++y) std::memset(bits + y * stride + used, 0, stride - used);
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  out.colour = colour;
  out.stride = stride;
  return true;
}

bool ReadPngFile(const std::string& path, Picture& out, std::string& error) {
  if (!ReadUserFile(path, kMaxPictureFileBytes, "a picture file", out.file, error)) return false;
  if (DecodePng(reinterpret_cast<const uint8_t*>(out.file.data()), out.file.size(), out, error)) return true;
  error = path + ": " + error;
  return false;
}

bool DrawPicture(HDC hdc, int x, int y, int w, int h, const Picture& p) {
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = p.width;
  info.header.biHeight = -p.height;  // top-down
  info.header.biPlanes = 1;
  info.header.biBitCount = p.colour ? 24 : 8;
  info.header.biCompression = BI_RGB;
  if (!p.colour) {
    info.header.biClrUsed = 256;
    for (int i = 0; i < 256; ++i)
      info.colours[i] = RGBQUAD{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
  }
  if (!p.bits || p.width <= 0) return false;
  return StretchDIBits(hdc, x, y, w, h, 0, 0, p.width, p.height, p.bits.get(),
                       reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, SRCCOPY) != 0;
}

}  // namespace zt
