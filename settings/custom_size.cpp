/*
 * Conversions between the units of paper sizes, in integer arithmetic that truncates.
 */
#include "settings/custom_size.h"

uint32_t CustomSizeToDisplay(uint32_t unit, uint32_t value) {
  if (unit != 1) return value;
  // 8500 gives 2159 tenths of a millimetre, then 216.
  return (value * 1000u / 3937u + 9u) / 10u;
}

uint32_t ScaleSizeByUnit(uint32_t unit, uint32_t value) {
  return unit == 1 ? value * 254u / 100u : value * 100u;
}
