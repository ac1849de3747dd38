// The Options page's refresh bit of each of its controls.
#pragma once
#include <cstddef>
#include <cstdint>

struct OptionRefreshRow {
  uint16_t control;  // 0 ends the table
  uint32_t bit;
};

inline constexpr size_t kOptionRefreshRows = 20;
extern const OptionRefreshRow OptionRefreshBits[kOptionRefreshRows + 1];

// The bit of the first row with the control; 0 when the control has none.
uint32_t GetOptionRefreshBit(uint16_t control);

// Whether the printer staples with this output unit installed (lpOutputUnit
// 1: no output unit). The Options page publishes it and the device
// capabilities answer it.
bool StaplingSupported(uint16_t outputUnit);
