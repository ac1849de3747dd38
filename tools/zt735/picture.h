// Pictures a page script draws from PNG files (the `image X Y W H FILE` call).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "win/wingdi.h"

namespace zt {

// Limits of a picture file, so that any file is read with bounded memory.
inline constexpr size_t kMaxPictureFileBytes = 64u << 20;
inline constexpr uint32_t kMaxPictureSide = 16384;        // pixels of either side
inline constexpr size_t kMaxPictureBytes = 128u << 20;    // the decoded picture
inline constexpr long kMaxPictureTarget = 16384;          // the drawn size, either side

// A decoded picture as a top-down DIB: 8-bit grey (with a grey palette) or
// 24-bit BGR, rows padded to four bytes. A Picture read into again keeps its
// memory (a page of pictures would otherwise map and fault in tens of
// megabytes for each one).
struct Picture {
  int width = 0, height = 0;
  bool colour = false;
  size_t stride = 0;
  std::unique_ptr<uint8_t[]> bits;
  size_t capacity = 0;  // of bits
  // The buffer a picture file streams through (ReadPngFile), kept likewise.
  static constexpr size_t kStreamBytes = 64u << 10;
  std::unique_ptr<char[]> stream;
};

// Decodes a PNG of 8-bit grey or 8-bit-per-sample RGB; false with the reason
// for anything else (another kind of PNG, a damaged or truncated one, a
// picture beyond the limits).
bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error);
// The same of a user's file (a regular file of at most kMaxPictureFileBytes,
// as ReadUserFile takes it), streamed through the decoder; the message names
// the file.
bool ReadPngFile(const std::string& path, Picture& out, std::string& error);
// StretchDIBits of the whole picture to W x H at X, Y.
bool DrawPicture(HDC hdc, int x, int y, int w, int h, const Picture& p);

}  // namespace zt
