// The user-defined paper sizes of a printer: ten entries kept as printer data
// "UDPaper1" .. "UDPaper10" (REG_BINARY, 44 bytes each), sizes in thousandths
// of an inch.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"

#pragma pack(push, 1)
struct UdPaperEntry {
  LeU32 width;     // thousandths of an inch
  LeU32 length;
  LeU16 unit;      // 1 millimetres, 2 inches
  WText<17> name;  // terminated
};
#pragma pack(pop)
static_assert(sizeof(UdPaperEntry) == 44);
static_assert(offsetof(UdPaperEntry, length) == 4);
static_assert(offsetof(UdPaperEntry, unit) == 8);
static_assert(offsetof(UdPaperEntry, name) == 10);

inline constexpr int kUdPaperCount = 10;
inline constexpr size_t kUdPaperListSize = kUdPaperCount * sizeof(UdPaperEntry);  // 440

// The ten entries of user papers 1..10 in order.
struct UdPaperList {
  UdPaperEntry entry[kUdPaperCount];
};
static_assert(sizeof(UdPaperList) == 440);

// Factory content of every user paper: 210 x 210 mm, shown in millimetres,
// named by string 21550 + (n - 1).
inline constexpr uint32_t kUdPaperFactoryWidth = 8267;
inline constexpr uint32_t kUdPaperFactoryLength = 8267;
inline constexpr uint16_t kUdPaperFactoryUnit = 1;
inline constexpr uint32_t kUdPaperFactoryNameId = 21550;
