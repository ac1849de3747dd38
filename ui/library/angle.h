// Sine and cosine of an angle in tenths of a degree, scaled so that 1.0 is
// 16384, in integer arithmetic (watermark previews and drawing).
#pragma once
#include <cstdint>

int32_t SinDeci(int32_t angle);
int32_t CosDeci(int32_t angle);
