// Table of the DEVMODE fields whose default is a device option's default.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct DevmodeDefaultRow {
  uint16_t offset;  // byte offset in the DEVMODE
  uint8_t width;    // 1, 2 or 4 bytes, little-endian
  uint16_t option;  // OptGetDefault of this option (0 for an option no table holds)
};

inline constexpr size_t kDevmodeDefaultRowCount = 196;
extern const std::array<DevmodeDefaultRow, kDevmodeDefaultRowCount> kDevmodeDefaultRows;
