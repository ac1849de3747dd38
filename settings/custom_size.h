// Conversions and accessors of the user-defined paper sizes that the paper
// table uses. A user paper is stored in thousandths of an inch; its unit is
// 1 (millimetres) or 2 (inches).
#pragma once
#include <cstddef>
#include <cstdint>

struct UiContext;

// Stored thousandths of an inch in the user paper's unit: whole millimetres
// rounded up for unit 1, the value unchanged otherwise.
uint32_t CustomSizeToDisplay(uint32_t unit, uint32_t value);
// To 0.01 mm: from thousandths of an inch (truncated) for unit 1, from whole
// millimetres for any other unit.
uint32_t ScaleSizeByUnit(uint32_t unit, uint32_t value);

#if !ZT735_KERNEL_MODE
// Accessors of user paper `index` (0..9) in the settings object's user-paper
// list. Each answers 0 (and writes nothing) when the settings object, its
// list or the index is missing.

// Copies the name (cut to capacity - 1 units) and answers its length + 1.
uint32_t CustomSizeGetName(const UiContext* ctx, int index, char16_t* buffer, size_t capacity);
// "User Defined Width" gives the width, "User Defined Length" the length
// (thousandths of an inch); any other key 0. The last argument is not used.
uint32_t CustomSizeGetValue(const UiContext* ctx, int index, const char16_t* key, uint32_t unused);
// 1 millimetres, 2 inches.
uint32_t CustomSizeGetUnit(const UiContext* ctx, int index);
#endif
