// The Image page: toner saving, halftoning, print intensity and density,
// graphics mode, resolution and smoothing, with the image picture.
#pragma once
#include <cstdint>

#include "ui/ids/pages.h"
#include "win/user32.h"

// Sets the refresh bit of the control (controls the page does not show: none)
// and redisplays what the mask asks for.
void ImagePageMarkDirty(HWND page, uint16_t control, uint16_t value);
