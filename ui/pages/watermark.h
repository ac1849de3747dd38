// The Watermark page: its mark-dirty routine, which the rules and the
// watermark editor reach.
#pragma once
#include <cstdint>

#include "ui/ids/pages.h"
#include "win/user32.h"

// Sets the page's refresh bit of a control (the watermark check box and list,
// the order radios, the first-page check box, the view radios)
// and redisplays it.
void WatermarkPageMarkDirty(HWND page, uint16_t control, uint16_t value);
