// The range of binding margins that still leaves room for the page at the
// smallest zoom, when the binding margin reduces the page.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/windef.h"

// Flags of ComputeBindMarginRange.
enum BindMarginRangeFlag : uint32_t {
  BINDRANGE_FRONT_NARROWED = 0x01,
  BINDRANGE_BACK_NARROWED = 0x04,
  BINDRANGE_FRONT_NO_ROOM = 0x10,    // front maximum equals its minimum
  BINDRANGE_BACK_NO_ROOM = 0x20,
  BINDRANGE_FRONT_ADJUSTED = 0x100,  // the front value had to move into the range
  BINDRANGE_BACK_ADJUSTED = 0x200,
  BINDRANGE_BACK_EQUALISED = 0x400,  // same-value box: back value := front value
  BINDRANGE_ZOOM_ABOVE_MAX = 0x1000,
  BINDRANGE_ZOOM_BELOW_MIN = 0x2000,
};

// Front and back margin ranges (mm) and the margins that fit them. Every out
// pointer may be null. Without reduction the ranges are the full fMargin and
// bMargin ranges and the flags 0.
uint32_t ComputeBindMarginRange(UiContext* ctx, int16_t* frontMax, int16_t* frontMin, int16_t* backMax,
                                int16_t* backMin, int16_t* frontValue, int16_t* backValue);

// Captions of the binding positions of lpBindMargin: the option's own name,
// and in mode 1 the margins in force after it.
void UpdateBindPositionCaptions(HWND window, UiContext* ctx, uint16_t mode);
