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

}  // namespace plat
