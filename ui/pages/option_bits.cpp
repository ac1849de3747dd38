// The Options page's control-to-refresh-bit table. The punch-kit list has its
// own bit above the others, and the two language radios share one.
#include "ui/pages/option_bits.h"

#include "ui/ids/pages.h"

// Maps a control of the Options page to the bit that asks for its redraw, for use by the page's
// refresh and mark-dirty code. GetOptionRefreshBit walks the rows until the zero control, so that
// last row must stay. Both language radios yield the same bit and are redrawn together.
constexpr OptionRefreshRow OptionRefreshBits[kOptionRefreshRows + 1] = {
    {kIdcOptionsSourceUnitList, kOptionsRefreshSourceUnit},
    {kIdcOptionsOutputUnitList, kOptionsRefreshOutputUnit},
    {kIdcOptionsHardDiskList, kOptionsRefreshHardDisk},
    {kIdcOptionsFaxUnitList, kOptionsRefreshFaxUnit},
    {kIdcOptionsMemoryList, kOptionsRefreshMemory},
    {kIdcOptionsNetworkCardList, kOptionsRefreshNetworkCard},
    {kIdcOptionsFinisherList, kOptionsRefreshFinisher},
    {kIdcOptionsLargeTrayList, kOptionsRefreshLargeTray},
    {kIdcOptionsCoverFeederList, kOptionsRefreshCoverFeeder},
    {kIdcOptionsTrimmerList, kOptionsRefreshTrimmer},
    {kIdcOptionsPunchKitList, kOptionsRefreshPunchKit},
    {kIdcOptionsPunchUnitList, kOptionsRefreshPunchUnit},
    {kIdcOptionsFoldUnitList, kOptionsRefreshFoldUnit},
    {kIdcOptionsEngineList, kOptionsRefreshEngine},
    {kIdcOptionsTandemList, kOptionsRefreshTandem},
    {kIdcOptionsCopierDiskList, kOptionsRefreshCopierDisk},
    {kIdcOptionsAutoDuplexList, kOptionsRefreshAutoDuplex},
    {kIdcOptionsSaddleUnitList, kOptionsRefreshSaddleUnit},
    {kIdcOptionsPcl5e, kOptionsRefreshLanguage},
    {kIdcOptionsPclXl, kOptionsRefreshLanguage},
    {0, 0},
};

namespace {
// Guards the row count at compile time. With 19 rows instead of 20, the terminator would land at
// index 19 and the loop would return false; a surplus row already fails as an excess initialiser.
constexpr bool HoldsExactlyTheRows() {
  for (size_t i = 0; i < kOptionRefreshRows; ++i)
    if (OptionRefreshBits[i].control == 0) return false;
  return OptionRefreshBits[kOptionRefreshRows].control == 0;
}
static_assert(HoldsExactlyTheRows());
}  // namespace

uint32_t GetOptionRefreshBit(uint16_t control) {
  // A linear search; control 0 matches no row and gives 0.
  for (const OptionRefreshRow* row = OptionRefreshBits; row->control; ++row)
    if (row->control == control) return row->bit;
  return 0;
}
