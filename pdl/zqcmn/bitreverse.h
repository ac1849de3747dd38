// Bytes with their bit order reversed (bit 7 becomes bit 0).
#pragma once
#include <array>
#include <cstdint>

inline constexpr std::array<uint8_t, 256> kBitReverse = [] {
  std::array<uint8_t, 256> t{};
  for (int i = 0; i < 256; ++i) {
    int r = 0;
    for (int k = 0; k < 8; ++k)
      if (i & (1 << k)) r |= 0x80 >> k;
    t[i] = static_cast<uint8_t>(r);
  }
  return t;
}();
