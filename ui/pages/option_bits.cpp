// The Options page's control-to-refresh-bit table. The punch-kit list has its
// own bit above the others, and the two language radios share one.
#include "ui/pages/option_bits.h"

#include "ui/ids/pages.h"

constexpr OptionRefreshRow OptionRefreshBits[kOptionRefreshRows + 1] = {
    {kIdcOptionsSourceUnitList, 0x1}, {kIdcOptionsOutputUnitList, 0x2}, {kIdcOptionsHardDiskList, 0x4},
    {kIdcOptionsFaxUnitList, 0x8}, {kIdcOptionsMemoryList, 0x10}, {kIdcOptionsNetworkCardList, 0x20},
    {kIdcOptionsFinisherList, 0x80}, {kIdcOptionsLargeTrayList, 0x100}, {kIdcOptionsCoverFeederList, 0x200},
    {kIdcOptionsTrimmerList, 0x400}, {kIdcOptionsPunchKitList, 0x80000}, {kIdcOptionsPunchUnitList, 0x800},
    {kIdcOptionsFoldUnitList, 0x1000}, {kIdcOptionsEngineList, 0x2000}, {kIdcOptionsTandemList, 0x4000},
    {kIdcOptionsCopierDiskList, 0x8000}, {kIdcOptionsAutoDuplexList, 0x10000}, {kIdcOptionsSaddleUnitList, 0x20000},
    {kIdcOptionsPcl5e, 0x100000}, {kIdcOptionsPclXl, 0x100000}, {0, 0},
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
