/*
 * Looks sines up in a table of whole degrees from 0 to 90 and interpolates linearly for the
 * tenths; the cosine is the same lookup a quarter turn on.
 */
#include "ui/library/angle.h"

namespace {

// sin(k degrees) x 16384, rounded, for k = 0..90.
constexpr int32_t kSine[91] = {
    0, 286, 572, 857, 1143, 1428, 1713, 1997, 2280, 2563,
    2845, 3126, 3406, 3686, 3964, 4240, 4516, 4790, 5063, 5334,
    5604, 5872, 6138, 6402, 6664, 6924, 7182, 7438, 7692, 7943,
    8192, 8438, 8682, 8923, 9162, 9397, 9630, 9860, 10087, 10311,
    10531, 10749, 10963, 11174, 11381, 11585, 11786, 11982, 12176, 12365,
    12551, 12733, 12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044,
    14189, 14330, 14466, 14598, 14726, 14849, 14968, 15082, 15191, 15296,
    15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964, 16026, 16083,
    16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382,
    16384,
};
static_assert(kSine[30] == 8192 && kSine[90] == 16384);

}  // namespace

int32_t SinDeci(int32_t angle) {
  int32_t r = angle % 3600;
  if (r < 0) r += 3600;
  // Folds the angle into the table's quarter: 2100 (210 degrees) becomes 300 with the sign set,
  // giving -8192.
  const bool negative = r >= 1800;
  if (negative) r -= 1800;
  if (r > 900) r = 1800 - r;
  const int32_t i = r / 10, f = r % 10;
  int32_t s = kSine[i];
  // At 900, f is 0, so the entry past kSine[90] is not read. For 305: 8192 + 246 * 5 / 10 = 8315.
  if (f != 0) s += (kSine[i + 1] - kSine[i]) * f / 10;
  return negative ? -s : s;
}

// angle + 900 may not be representable: reduce first.
int32_t CosDeci(int32_t angle) { return SinDeci(angle % 3600 + 900); }
