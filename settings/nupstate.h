// The N-up record of the graphics module's device block (bytes 4188 to 5915):
// the cell grid of a sheet and the scale of its logical pages. The page-state
// escape carries it whole (settings/escapes.h), so both modules read it
// through this one declaration; base/nup.h places it in the block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/byteimage.h"
#include "settings/devmode.h"

#pragma pack(push, 1)

struct NupRect {
  LeI32 left, top, right, bottom;
};

struct NupState {
  LeU32 valid;                  // 0    grid computed for this document
  LeU32 scale;                  // 4    1/10000 of a logical page in its cell
  uint8_t code;                 // 8    layout code the grid was made for
  uint8_t reserved9;            // 9
  LeU16 orientation;            // 10   the DEVMODE's orientation copy at that time
  uint8_t layout784;            // 12   DEVMODE byte 784
  uint8_t layout786;            // 13   DEVMODE byte 786
  LeU16 sheetWidth;             // 14   output printable width, pixels
  LeU16 sheetHeight;            // 16   output printable height, pixels
  uint8_t reserved18[2];        // 18
  NupRect pageRects[16];        // 20   scaled printable area of the logical page in each cell
  NupRect cellRects[16];        // 276  the cells, sheet coordinates
  DevmodeBasePart snapshot;     // 532  the DEVMODE's base part when the grid was made
};

#pragma pack(pop)

inline constexpr size_t kNupStateSize = 1728;

static_assert(sizeof(NupRect) == 16);
static_assert(sizeof(NupState) == kNupStateSize);
static_assert(alignof(NupState) == 1);
static_assert(offsetof(NupState, scale) == 4);
static_assert(offsetof(NupState, orientation) == 10);
static_assert(offsetof(NupState, sheetWidth) == 14);
static_assert(offsetof(NupState, pageRects) == 20);
static_assert(offsetof(NupState, cellRects) == 276);
static_assert(offsetof(NupState, snapshot) == 532);
