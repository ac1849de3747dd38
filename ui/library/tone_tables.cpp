// The tone tables of the image-quality picture: for the levels -2, -1, +1 and
// +2, the grey each grey value is shown as. Each table runs through five fixed
// points (grey 0, 64, 128, 192 and 255) and rises monotonically between them
// along a monotone cubic (Fritsch-Carlson), so the picture brightens or darkens
// smoothly without bands.
#include <array>
#include <cstdint>

#include "ui/library/pict.h"

namespace {

using ToneTable = std::array<uint8_t, 256>;

constexpr ToneTable MonotoneTable(const int (&y)[5]) {
  constexpr int x[5] = {0, 64, 128, 192, 255};
  double slope[4] = {}, tangent[5] = {};
  for (int i = 0; i < 4; ++i) slope[i] = double(y[i + 1] - y[i]) / (x[i + 1] - x[i]);
  tangent[0] = slope[0];
  tangent[4] = slope[3];
  for (int i = 1; i < 4; ++i)
    tangent[i] = slope[i - 1] * slope[i] <= 0 ? 0 : (slope[i - 1] + slope[i]) / 2;
  for (int i = 0; i < 4; ++i) {  // keep each piece monotone
    if (slope[i] == 0) {
      tangent[i] = tangent[i + 1] = 0;
      continue;
    }
    double a = tangent[i] / slope[i], b = tangent[i + 1] / slope[i], s = a * a + b * b;
    if (s > 9) {
      double t = 3 / __builtin_sqrt(s);
      tangent[i] = t * a * slope[i];
      tangent[i + 1] = t * b * slope[i];
    }
  }
  ToneTable table{};
  for (int v = 0; v < 256; ++v) {
    int i = v < 64 ? 0 : v < 128 ? 1 : v < 192 ? 2 : 3;
    double h = x[i + 1] - x[i], t = (v - x[i]) / h, t2 = t * t, t3 = t2 * t;
    double f = (2 * t3 - 3 * t2 + 1) * y[i] + (t3 - 2 * t2 + t) * h * tangent[i] + (-2 * t3 + 3 * t2) * y[i + 1] +
               (t3 - t2) * h * tangent[i + 1];
    int r = static_cast<int>(f + 0.5);
    table[v] = static_cast<uint8_t>(r < 0 ? 0 : r > 255 ? 255 : r);
  }
  return table;
}

constexpr int kPoints[4][5] = {
    {75, 123, 168, 204, 255},  // -2: lighter
    {45, 98, 152, 201, 255},   // -1
    {0, 37, 102, 183, 255},    // +1: darker
    {0, 18, 73, 166, 255},     // +2
};

constexpr ToneTable kTone[4] = {MonotoneTable(kPoints[0]), MonotoneTable(kPoints[1]), MonotoneTable(kPoints[2]),
                                MonotoneTable(kPoints[3])};

constexpr bool PassesPointsAndRises(const ToneTable& t, const int (&y)[5]) {
  if (t[0] != y[0] || t[64] != y[1] || t[128] != y[2] || t[192] != y[3] || t[255] != y[4]) return false;
  for (int v = 1; v < 256; ++v)
    if (t[v] < t[v - 1]) return false;
  return true;
}
static_assert(PassesPointsAndRises(kTone[0], kPoints[0]) && PassesPointsAndRises(kTone[1], kPoints[1]) &&
              PassesPointsAndRises(kTone[2], kPoints[2]) && PassesPointsAndRises(kTone[3], kPoints[3]));

}  // namespace

const uint8_t* PictToneTable(int level) {
  switch (level) {
    case -2: return kTone[0].data();
    case -1: return kTone[1].data();
    case 1: return kTone[2].data();
    case 2: return kTone[3].data();
    default: return nullptr;
  }
}
