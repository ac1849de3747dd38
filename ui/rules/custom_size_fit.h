// Whether the custom size in force fits the limits of the current paper source.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/windef.h"

// Millimetres (unit 1) to thousandths of an inch; any other unit unchanged.
uint32_t CustomSizeToStored(uint32_t unit, uint32_t value);
// The paper code the custom-size checks test: lpOutputPaper, or lpMediaSize
// when the output follows the document size.
int16_t CustomSizePaperCode(const UiContext* ctx);
// 1 when that paper is not a user-defined size or lies within the minimum and
// maximum width and length of the source's custom-size limits, else 0.
uint32_t CustomSizeFitsTray(HWND window, UiContext* ctx);
