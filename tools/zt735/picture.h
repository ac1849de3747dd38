// Pictures a page script draws from PNG files (the `image X Y W H FILE` call).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <list>
#include <string>
#include <unordered_map>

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
// The pictures of a document, kept decoded as any application keeps the
// pictures of what it prints: a file named again is drawn from memory, not
// read and decoded again. A picture is known by its file's identity (device,
// inode, size, modification and change times), so a file changed between two
// uses is read again. What is kept stays within `budget` bytes, the least
// recently drawn picture dropped first; a picture larger than the budget is
// read each time into memory kept for the next.
class PictureCache {
 public:
  static constexpr size_t kBudget = 64u << 20;
  explicit PictureCache(size_t budget = kBudget) : budget_(budget) {}
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;
  // The picture of the user's file `path`, read as ReadPngFile reads it (the
  // same refusals), or null with the reason. It stays valid until the next call.
  const Picture* Read(const std::string& path, std::string& error);
  size_t held() const { return held_; }  // bytes kept, the bookkeeping of each picture included

 private:
  struct Key {
    uint64_t device, inode, size;
    int64_t modified[2], changed[2];
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    Key key;
    Picture picture;
    size_t bytes;
  };
  size_t budget_;
  size_t held_ = 0;
  std::list<Entry> entries_;  // the most recently drawn first
  std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> index_;
  Picture scratch_;  // every picture is decoded here, then kept or not
};

// StretchDIBits of the whole picture to W x H at X, Y.
bool DrawPicture(HDC hdc, int x, int y, int w, int h, const Picture& p);

}  // namespace zt
