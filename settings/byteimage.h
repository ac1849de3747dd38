// Field types for byte images: records whose bytes cross a module, a file or
// the registry. Every type here has alignment 1 and stores its value as
// little-endian bytes, so a field may sit at any offset of a packed image and
// is only ever read and written byte-wise (never through a misaligned pointer).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Reads and writes of little-endian integers at a byte offset of an image.
inline uint8_t ImgGetU8(const void* base, size_t off) { return static_cast<const uint8_t*>(base)[off]; }
inline void ImgPutU8(void* base, size_t off, uint8_t v) { static_cast<uint8_t*>(base)[off] = v; }
inline uint16_t ImgGetU16(const void* base, size_t off) {
  const uint8_t* p = static_cast<const uint8_t*>(base) + off;
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
inline void ImgPutU16(void* base, size_t off, uint16_t v) {
  uint8_t* p = static_cast<uint8_t*>(base) + off;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
inline uint32_t ImgGetU32(const void* base, size_t off) {
  const uint8_t* p = static_cast<const uint8_t*>(base) + off;
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline void ImgPutU32(void* base, size_t off, uint32_t v) {
  uint8_t* p = static_cast<uint8_t*>(base) + off;
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
inline int32_t ImgGetI32(const void* base, size_t off) { return static_cast<int32_t>(ImgGetU32(base, off)); }
inline void ImgPutI32(void* base, size_t off, int32_t v) { ImgPutU32(base, off, static_cast<uint32_t>(v)); }

// UTF-16 text of at most cap units (terminator included) at a byte offset:
// Get copies out up to the first 0 and always terminates; Put copies at most
// cap - 1 units, terminates and zero-fills the rest of the field.
inline size_t ImgGetText(const void* base, size_t off, size_t cap, char16_t* out, size_t outCap) {
  if (!out || outCap == 0) return 0;
  size_t n = 0;
  while (n < cap && n + 1 < outCap) {
    uint16_t u = ImgGetU16(base, off + 2 * n);
    if (u == 0) break;
    out[n++] = static_cast<char16_t>(u);
  }
  out[n] = 0;
  return n;
}
inline void ImgPutText(void* base, size_t off, size_t cap, const char16_t* s) {
  size_t n = 0;
  if (s)
    while (n + 1 < cap && s[n]) ++n;
  for (size_t i = 0; i < cap; ++i) ImgPutU16(base, off + 2 * i, i < n ? static_cast<uint16_t>(s[i]) : 0);
}

// The one bounded copy of UTF-16 text into a buffer of `cap` units: copies
// `src` (null: empty) up to its first 0, at most cap - 1 units and at most
// `maxUnits`, terminates it and clears the rest of the buffer. Nothing for a
// null `dst` or cap 0. Answers the units copied.
inline size_t CopyText16(char16_t* dst, size_t cap, const char16_t* src, size_t maxUnits = SIZE_MAX) {
  if (!dst || cap == 0) return 0;
  size_t n = 0;
  if (src)
    while (n + 1 < cap && n < maxUnits && src[n]) {
      dst[n] = src[n];
      ++n;
    }
  for (size_t i = n; i < cap; ++i) dst[i] = 0;
  return n;
}

// Integer fields for packed images: assignable from and convertible to their value.
struct LeU16 {
  uint8_t b[2];
  operator uint16_t() const { return ImgGetU16(b, 0); }
  LeU16& operator=(uint16_t v) { ImgPutU16(b, 0, v); return *this; }
};
struct LeI16 {
  uint8_t b[2];
  operator int16_t() const { return static_cast<int16_t>(ImgGetU16(b, 0)); }
  LeI16& operator=(int16_t v) { ImgPutU16(b, 0, static_cast<uint16_t>(v)); return *this; }
};
struct LeU32 {
  uint8_t b[4];
  operator uint32_t() const { return ImgGetU32(b, 0); }
  LeU32& operator=(uint32_t v) { ImgPutU32(b, 0, v); return *this; }
};
struct LeI32 {
  uint8_t b[4];
  operator int32_t() const { return ImgGetI32(b, 0); }
  LeI32& operator=(int32_t v) { ImgPutI32(b, 0, v); return *this; }
};

// A UTF-16 text field of N units (terminator included).
template <size_t N>
struct WText {
  uint8_t b[2 * N];
  static constexpr size_t kUnits = N;
  size_t Get(char16_t* out, size_t outCap) const { return ImgGetText(b, 0, N, out, outCap); }
  void Set(const char16_t* s) { ImgPutText(b, 0, N, s); }
  std::u16string Str() const {
    std::u16string s;
    for (size_t i = 0; i < N; ++i) {
      uint16_t u = ImgGetU16(b, 2 * i);
      if (!u) break;
      s.push_back(static_cast<char16_t>(u));
    }
    return s;
  }
  uint16_t Unit(size_t i) const { return ImgGetU16(b, 2 * i); }
};

static_assert(sizeof(LeU16) == 2 && alignof(LeU16) == 1);
static_assert(sizeof(LeI16) == 2 && alignof(LeI16) == 1);
static_assert(sizeof(LeU32) == 4 && alignof(LeU32) == 1);
static_assert(sizeof(LeI32) == 4 && alignof(LeI32) == 1);
static_assert(sizeof(WText<11>) == 22 && alignof(WText<11>) == 1);
