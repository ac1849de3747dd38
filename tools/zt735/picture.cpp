// PNG pictures of page scripts through libpng's simplified reader.
#include "tools/zt735/picture.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "tools/zt735/commands.h"
#include "tools/zt735/text.h"
#include "tools/zt735/userfile.h"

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

namespace {

// What the header tells of a picture that may be read.
struct PngShape {
  uint32_t width = 0, height = 0;
  bool colour = false;
  size_t stride = 0;
};

// The header is read here first: the kind of picture and its size decide
// before libpng allocates anything. `size` is the file's.
bool CheckPngHeader(const uint8_t* data, size_t size, PngShape& shape, std::string& error) {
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
  shape = PngShape{width, height, colour, stride};
  return true;
}

// Decodes the picture whose reading `image` has begun (and frees the reader).
bool FinishPng(png_image& image, const PngShape& shape, Picture& out, std::string& error) {
  const size_t stride = shape.stride, height = shape.height;
  image.format = shape.colour ? PNG_FORMAT_BGR : PNG_FORMAT_GRAY;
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
  const size_t used = size_t{shape.width} * (shape.colour ? 3 : 1);
  if (used < stride)
    for (size_t y = 0; y < height; ++y) std::memset(bits + y * stride + used, 0, stride - used);
  out.width = static_cast<int>(shape.width);
  out.height = static_cast<int>(shape.height);
  out.colour = shape.colour;
  out.stride = stride;
  return true;
}

// A picture file read through a stream of its own: at most the limit of a
// picture file, and one byte more tells a file that grew beyond it.
struct FileSource {
  int fd = -1;
  size_t left = kMaxPictureFileBytes;
  bool over = false;
  int failure = 0;  // errno of a failed read
};

ssize_t ReadSource(void* cookie, char* buffer, size_t n) {
  auto* source = static_cast<FileSource*>(cookie);
  if (source->left == 0) {
    char extra;
    n = 1;
    buffer = &extra;
  } else {
    n = std::min(n, source->left);
  }
  for (;;) {
    const ssize_t got = read(source->fd, buffer, n);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      source->failure = errno;
      return -1;
    }
    if (got > 0 && source->left == 0) {
      source->over = true;
      return -1;
    }
    source->left -= static_cast<size_t>(got);
    return got;
  }
}

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, Picture& out, std::string& error) {
  PngShape shape;
  if (!CheckPngHeader(data, size, shape, error)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = std::string("is a damaged PNG file (") + image.message + ")";
    png_image_free(&image);
    return false;
  }
  return FinishPng(image, shape, out, error);
}

namespace {

// The picture file open on `fd` (of `size` bytes at its open), streamed
// through the decoder in pieces rather than read whole first: each piece is
// checked and inflated while it is in the cache. The message does not name
// the file.
bool ReadPngFrom(int fd, size_t size, Picture& out, std::string& error) {
  FileSource source;
  source.fd = fd;
  uint8_t head[33];
  ssize_t got;
  do got = pread(source.fd, head, sizeof head, 0);
  while (got < 0 && errno == EINTR);
  PngShape shape;
  bool ok = got >= 0 && CheckPngHeader(head, std::min(size, static_cast<size_t>(got)), shape, error);
  if (got < 0) error = "cannot be read: " + SysError(errno);
  FILE* file = nullptr;
  if (ok) {
    file = fopencookie(&source, "r", cookie_io_functions_t{ReadSource, nullptr, nullptr, nullptr});
    if (!out.stream) out.stream.reset(new (std::nothrow) char[Picture::kStreamBytes]);
    if (!file || !out.stream || setvbuf(file, out.stream.get(), _IOFBF, Picture::kStreamBytes) != 0) {
      error = "is too large a picture for the memory there is";
      ok = false;
    }
  }
  if (ok) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&image, file)) {
      error = std::string("is a damaged PNG file (") + image.message + ")";
      png_image_free(&image);
      ok = false;
    } else {
      ok = FinishPng(image, shape, out, error);
    }
    if (!ok && source.over)
      error = "is more than " + std::to_string(kMaxPictureFileBytes) + " bytes long; a picture file has at most " +
              std::to_string(kMaxPictureFileBytes) + " bytes";
    else if (!ok && source.failure)
      error = "cannot be read: " + SysError(source.failure);
  }
  if (file) std::fclose(file);
  return ok;
}

plat::UniqueFd OpenPictureFile(const std::string& path, size_t& size, std::string& error) {
  return OpenUserFile(path, kMaxPictureFileBytes, "a picture file", size, error);
}

}  // namespace

bool ReadPngFile(const std::string& path, Picture& out, std::string& error) {
  size_t size = 0;
  const plat::UniqueFd fd = OpenPictureFile(path, size, error);
  if (!fd) return false;
  const bool ok = ReadPngFrom(fd.get(), size, out, error);
  if (!ok) error = path + ": " + error;
  return ok;
}

size_t PictureCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = k.inode * 0x9E3779B97F4A7C15ull ^ k.device;
  for (uint64_t v : {k.size, uint64_t(k.modified[0]), uint64_t(k.modified[1]), uint64_t(k.changed[1])})
    h = (h ^ v) * 0x100000001B3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

const Picture* PictureCache::Read(const std::string& path, std::string& error) {
  size_t size = 0;
  plat::UniqueFd fd = OpenPictureFile(path, size, error);
  if (!fd) return nullptr;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) {
    error = path + ": cannot be read: " + SysError(errno);
    return nullptr;
  }
  const Key key{uint64_t(st.st_dev), uint64_t(st.st_ino), uint64_t(st.st_size),
                {int64_t(st.st_mtim.tv_sec), int64_t(st.st_mtim.tv_nsec)},
                {int64_t(st.st_ctim.tv_sec), int64_t(st.st_ctim.tv_nsec)}};
  if (auto known = index_.find(key); known != index_.end()) {
    fd.Reset();
    entries_.splice(entries_.begin(), entries_, known->second);
    return &entries_.front().picture;
  }
  const bool ok = ReadPngFrom(fd.get(), size, scratch_, error);
  fd.Reset();
  if (!ok) {
    error = path + ": " + error;
    return nullptr;
  }
  // The bookkeeping of a picture counts too, so that many small ones stay bounded.
  const size_t used = scratch_.stride * size_t(scratch_.height);
  const size_t bytes = used + sizeof(Entry) + 64;
  if (bytes > budget_) return &scratch_;
  std::unique_ptr<uint8_t[]> spare;  // the memory of a dropped picture, for the next one decoded
  size_t spareCapacity = 0;
  while (held_ + bytes > budget_ && !entries_.empty()) {
    Entry& last = entries_.back();
    held_ -= last.bytes;
    if (last.picture.capacity > spareCapacity) {
      spare = std::move(last.picture.bits);
      spareCapacity = last.picture.capacity;
    }
    index_.erase(last.key);
    entries_.pop_back();
  }
  // The picture is kept in memory of its own size: the decoder's memory moves
  // over when it is that size, else (left larger by a larger picture) the
  // picture is copied out of it.
  std::unique_ptr<uint8_t[]> bits;
  if (scratch_.capacity == used) {
    bits = std::move(scratch_.bits);
    scratch_.bits = std::move(spare);
    scratch_.capacity = spareCapacity;
  } else {
    bits.reset(new (std::nothrow) uint8_t[used]);
    if (!bits) return &scratch_;
    std::memcpy(bits.get(), scratch_.bits.get(), used);
  }
  Entry& kept = entries_.emplace_front();
  kept.key = key;
  kept.bytes = bytes;
  kept.picture.width = scratch_.width;
  kept.picture.height = scratch_.height;
  kept.picture.colour = scratch_.colour;
  kept.picture.stride = scratch_.stride;
  kept.picture.bits = std::move(bits);
  kept.picture.capacity = used;
  held_ += bytes;
  index_.emplace(key, entries_.begin());
  return &kept.picture;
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
