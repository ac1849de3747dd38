// Cell order of the N-up layouts: for (logical page - 1) mod cells, the cell
// index in row-major order, one row per page order 4, 5 and 6 (order 3 is
// row-major itself).
#pragma once
#include <cstdint>

inline constexpr uint8_t kNupOrder4[3][4] = {
    {1, 0, 3, 2},
    {0, 2, 1, 3},
    {1, 3, 0, 2},
};
// Six cells: three columns when the sheet lies landscape (orientation 2),
// else two.
inline constexpr uint8_t kNupOrder6Landscape[3][6] = {
    {2, 1, 0, 5, 4, 3},
    {0, 3, 1, 4, 2, 5},
    {2, 5, 1, 4, 0, 3},
};
inline constexpr uint8_t kNupOrder6[3][6] = {
    {1, 0, 3, 2, 5, 4},
    {0, 2, 4, 1, 3, 5},
    {1, 3, 5, 0, 2, 4},
};
inline constexpr uint8_t kNupOrder9[3][9] = {
    {2, 1, 0, 5, 4, 3, 8, 7, 6},
    {0, 3, 6, 1, 4, 7, 2, 5, 8},
    {2, 5, 8, 1, 4, 7, 0, 3, 6},
};
inline constexpr uint8_t kNupOrder16[3][16] = {
    {3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12},
    {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15},
    {3, 7, 11, 15, 2, 6, 10, 14, 1, 5, 9, 13, 0, 4, 8, 12},
};

// Every row of a table is a permutation of its cells.
constexpr bool NupOrderRowIsPermutation(const uint8_t* row, int cells) {
  uint32_t seen = 0;
  for (int i = 0; i < cells; ++i) {
    if (row[i] >= cells) return false;
    seen |= 1u << row[i];
  }
  return seen == (1u << cells) - 1;
}
static_assert(NupOrderRowIsPermutation(kNupOrder4[0], 4) && NupOrderRowIsPermutation(kNupOrder4[1], 4) &&
              NupOrderRowIsPermutation(kNupOrder4[2], 4));
static_assert(NupOrderRowIsPermutation(kNupOrder6[0], 6) && NupOrderRowIsPermutation(kNupOrder6[1], 6) &&
              NupOrderRowIsPermutation(kNupOrder6[2], 6));
static_assert(NupOrderRowIsPermutation(kNupOrder6Landscape[0], 6) &&
              NupOrderRowIsPermutation(kNupOrder6Landscape[1], 6) &&
              NupOrderRowIsPermutation(kNupOrder6Landscape[2], 6));
static_assert(NupOrderRowIsPermutation(kNupOrder9[0], 9) && NupOrderRowIsPermutation(kNupOrder9[1], 9) &&
              NupOrderRowIsPermutation(kNupOrder9[2], 9));
static_assert(NupOrderRowIsPermutation(kNupOrder16[0], 16) && NupOrderRowIsPermutation(kNupOrder16[1], 16) &&
              NupOrderRowIsPermutation(kNupOrder16[2], 16));
