// Rounding to the nearest integer, halves away from zero, as std::lround
// gives it, without the library call for the values drawing works with.
#pragma once
#include <cmath>
#include <cstdint>

namespace plat {

inline long RoundToLong(double v) {
  if (!(std::fabs(v) < 4503599627370496.0)) return std::lround(v);  // 2^52 and beyond, and NaN
  int64_t whole = static_cast<int64_t>(v);  // toward zero, exact here
  const double rest = v - static_cast<double>(whole);
  // Without branches: whether a position rounds up is as good as random.
  whole += static_cast<int64_t>(rest >= 0.5) - static_cast<int64_t>(rest <= -0.5);
  return static_cast<long>(whole);
}

// v held within the range of a 32-bit integer and converted (toward zero);
// 0 for no number. For a place or size a caller's values may push beyond
// what a LONG holds, where the conversion itself would be undefined.
inline int32_t ClampToInt32(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return static_cast<int32_t>(v);
}

}  // namespace plat
