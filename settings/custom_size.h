// Conversions and accessors of the user-defined paper sizes that the paper
// table uses. A user paper is stored in thousandths of an inch; its unit is
// 1 (millimetres) or 2 (inches).
#pragma once
#include <cstdint>

struct UiContext;

// Stored thousandths of an inch in the user paper's unit: whole millimetres
// rounded up for unit 1, the value unchanged otherwise.
uint32_t CustomSizeToDisplay(uint32_t unit, uint32_t value);
// To 0.01 mm: from thousandths of an inch (truncated) for unit 1, from whole
// millimetres for any other unit.
uint32_t ScaleSizeByUnit(uint32_t unit, uint32_t value);
