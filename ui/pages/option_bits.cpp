// The Options page's control-to-refresh-bit table. 828 has its own bit above
// the others, and the two language lists 844 and 845 share one.
#include "ui/pages/option_bits.h"

constexpr OptionRefreshRow OptionRefreshBits[kOptionRefreshRows + 1] = {
    {802, 0x1},     {804, 0x2},     {806, 0x4},     {808, 0x8},       {810, 0x10},      {812, 0x20},     {820, 0x80},
    {822, 0x100},   {824, 0x200},   {826, 0x400},   {828, 0x80000},   {830, 0x800},     {832, 0x1000},   {834, 0x2000},
    {836, 0x4000},  {838, 0x8000},  {840, 0x10000}, {842, 0x20000},   {844, 0x100000},  {845, 0x100000}, {0, 0},
};

namespace {
constexpr bool HoldsExactlyTheRows() {
  for (size_t i = 0; i < kOptionRefreshRows; ++i)
    if (OptionRefreshBits[i].control == 0) return false;
  return OptionRefreshBits[kOptionRefreshRows].control == 0;
}
static_assert(HoldsExactlyTheRows());
}  // namespace

uint32_t GetOptionRefreshBit(uint16_t control) {
  for (const OptionRefreshRow* row = OptionRefreshBits; row->control; ++row)
    if (row->control == control) return row->bit;
  return 0;
}
