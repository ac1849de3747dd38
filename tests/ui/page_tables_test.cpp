// The tables the pages share: help contexts (the first row of an id wins,
// as WinHelpW searches) and the Options page's refresh bits.
#include <gtest/gtest.h>

#include "ui/helpids.h"
#include "ui/pages/option_bits.h"

namespace {

TEST(PageTables, HelpContextIsTheFirstRowOfTheControl) {
  struct Case {
    uint32_t control, context;
  } cases[] = {
      {105, 1},   {111, 2},     {134, 10},   {101, 14},   {102, 14},  {151, 903},  {228, 109},  {2511, 5007},
      {2529, 5024}, {166, 901}, {167, 901}, {1118, 508}, {170, 5000}, {1000, 0},  {9999, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpContextOf(c.control), c.context) << c.control;
  EXPECT_EQ(HelpIdTable[0].control, 105u);
  EXPECT_EQ(HelpIdTable[kHelpIdRows - 1].control, 1118u);
  EXPECT_EQ(HelpIdTable[kHelpIdRows].control, 0u);
}

TEST(PageTables, OptionRefreshBits) {
  struct Case {
    uint16_t control;
    uint32_t bit;
  } cases[] = {{802, 0x1}, {812, 0x20}, {820, 0x80}, {828, 0x80000}, {830, 0x800},
               {842, 0x20000}, {844, 0x100000}, {845, 0x100000}, {801, 0}, {0, 0}};
  for (const Case& c : cases) EXPECT_EQ(GetOptionRefreshBit(c.control), c.bit) << c.control;
}

}  // namespace
