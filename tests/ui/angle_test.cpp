// Sine and cosine in tenths of a degree.
#include <gtest/gtest.h>

#include <climits>

#include "ui/library/angle.h"

TEST(Angle, SineAndCosineInTenthsOfADegree) {
  struct {
    int32_t angle, sine;
  } cases[] = {{0, 0},       {900, 16384}, {1800, 0},  {2700, -16384}, {-900, -16384},
               {5, 143},     {3605, 143},  {300, 8192}, {1350, 11585}, {-3595, 143}};
  for (auto& c : cases) EXPECT_EQ(SinDeci(c.angle), c.sine) << c.angle;
  EXPECT_EQ(CosDeci(0), 16384);
  EXPECT_EQ(CosDeci(900), 0);
  EXPECT_EQ(CosDeci(450), SinDeci(1350));
  EXPECT_EQ(SinDeci(1350), SinDeci(450));
  // No overflow at the ends of the range.
  EXPECT_EQ(CosDeci(INT32_MAX), SinDeci(INT32_MAX % 3600 + 900));
  EXPECT_EQ(SinDeci(INT32_MIN), SinDeci(INT32_MIN % 3600 + 3600));
}
