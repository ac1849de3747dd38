// Value slots: the fillers and the loading of a new settings object.
#include <gtest/gtest.h>

#include <string>

#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/optslot.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uictx_fixture.h"

namespace {

std::vector<uint8_t> ListBlock(size_t items) { return std::vector<uint8_t>(OptionList::SizeFor(items) + 8, 0xCD); }

}  // namespace

TEST(OptionSlots, FillersTakeChoicesDefaultAndValue) {
  TestOptHandle h;
  // Option 34 (staple): 2*, 3, 4, 5, 6.
  EXPECT_EQ(FillOptionList(h.get(), 34, nullptr, 0), 5u);
  std::vector<uint8_t> block = ListBlock(5);
  auto* list = reinterpret_cast<OptionList*>(block.data());
  list->currentIndex = 0;
  EXPECT_EQ(FillOptionList(h.get(), 34, list, 5), 5u);
  EXPECT_EQ(list->current, 5);
  EXPECT_EQ(list->committed, 5);
  EXPECT_EQ(list->currentIndex, 3);
  EXPECT_EQ(list->defaultValue, 2);
  EXPECT_EQ(list->enabled, 1);
  EXPECT_EQ(list->count, 5);
  for (uint16_t i = 0; i < 5; ++i) {
    EXPECT_EQ(list->Items()[i].value, i + 2);
    EXPECT_EQ(list->Items()[i].listIndex, i);
    EXPECT_EQ(list->Items()[i].state, OPTSTATE_ALLOWED);
  }
  EXPECT_EQ(block[OptionList::SizeFor(5)], 0xCD);  // nothing written past the items

  // A value the option does not list: held as it is, the index stays.
  list->currentIndex = 0;
  FillOptionList(h.get(), 34, list, 77);
  EXPECT_EQ(list->current, 77);
  EXPECT_EQ(list->committed, 77);
  EXPECT_EQ(list->currentIndex, 0);

  // An option no table holds: no items, the header still filled.
  CompactOptionList empty{};
  EXPECT_EQ(FillCompactOptionList(h.get(), 1001, &empty, 3), 0u);
  EXPECT_EQ(empty.count, 0);
  EXPECT_EQ(empty.current, 3);
  EXPECT_EQ(empty.enabled, 1);

  // The bounded filler writes no more items than the room it is given.
  std::vector<uint8_t> two = ListBlock(2);
  auto* shortList = reinterpret_cast<OptionList*>(two.data());
  EXPECT_EQ(FillOptionListBounded(h.get(), 34, shortList, 2, 2), 5u);
  EXPECT_EQ(shortList->count, 2);
  EXPECT_EQ(two[OptionList::SizeFor(2)], 0xCD);

  NumberSlot intensity{};
  FillNumberSlot(h.get(), 56, &intensity, 0xFFFF);
  EXPECT_EQ(static_cast<int16_t>(intensity.minimum), -2);
  EXPECT_EQ(intensity.maximum, 2);
  EXPECT_EQ(intensity.defaultValue, 0);
  EXPECT_EQ(static_cast<int16_t>(intensity.current), -1);
  CheckSlot sort{};
  FillCheckSlot(h.get(), 90, &sort, 0);
  EXPECT_EQ(sort.defaultValue, 1);
  EXPECT_EQ(sort.enabled, 1);
}

TEST(OptionSlots, NewObjectLoadsEveryListWithAllowedItems) {
  TestOptHandle h;
  TestUiContext t(h.get());
  DriverDevmode dm{};
  ImgPutU16(reinterpret_cast<uint8_t*>(&dm), DM_OFFSET(pub.dmPaperSize), 9);
  InitOptionLists(h.get(), t.ctx, &dm);
  InitMiscSlots(h.get(), t.ctx, &dm);
  for (uint16_t i = 0; i < t.rows; ++i) {
    const UiParamRt& r = t.rt[i];
    if (!r.binder || (r.type != UIPARAM_OPTION_LIST && r.type != UIPARAM_COMPACT_LIST)) continue;
    uint8_t* slot = nullptr;
    CallParamBinder(r.paramId, i, t.ctx, &slot, nullptr, nullptr);
    ASSERT_NE(slot, nullptr) << r.paramId;
    auto* head = reinterpret_cast<OptionListHeader*>(slot);
    EXPECT_EQ(head->enabled, 1) << r.paramId;
    for (uint16_t k = 0; k < head->count; ++k) {
      uint16_t state = r.type == UIPARAM_OPTION_LIST ? reinterpret_cast<OptionList*>(slot)->Items()[k].state
                                                     : reinterpret_cast<CompactOptionList*>(slot)->Items()[k].state;
      EXPECT_EQ(state, OPTSTATE_ALLOWED) << r.paramId;
    }
  }
  EXPECT_EQ(t.ctx->lpMediaSize->count, 73);
  EXPECT_EQ(t.ctx->lpMediaSize->currentIndex, 1);  // code 9 is the second paper
}

TEST(OptionSlots, MiscSlots) {
  TestOptHandle h;
  TestUiContext t(h.get());
  DriverDevmode dm{};
  uint8_t* b = reinterpret_cast<uint8_t*>(&dm);
  b[DM_OFFSET(ext.tabIndexNumber)] = 4;
  b[DM_OFFSET(base.watermarkIndex)] = 7;
  b[DM_OFFSET(ext.lpInterSheetList)] = 3;
  b[DM_OFFSET(ext.option131Choice)] = 2;  // not taken: the view starts at its option's default
  const uint8_t list233[4] = {1, 2, 3, 4};
  std::memcpy(b + DM_OFFSET(ext.param233List), list233, 4);
  t.ctx->InterSheetListData_PageListNum = 9;
  ImgPutU16(t.ctx->insertWork, kInsertWorkNoticeOffset, 0x5555);
  InitOptionLists(h.get(), t.ctx, &dm);
  InitMiscSlots(h.get(), t.ctx, &dm);

  // Tab index list: one item per number 0..15 (option 155 offers 2 to 15).
  OptionList* tab = t.ctx->lpPrnTabIndexNo;
  ASSERT_EQ(tab->count, 16);
  EXPECT_EQ(std::u16string(tab->Items()[0].name), std::u16string(StrGet(kStrTabIndexNone)));
  EXPECT_EQ(std::u16string(tab->Items()[1].name), u"1/15");
  EXPECT_EQ(std::u16string(tab->Items()[15].name), u"15/15");
  EXPECT_EQ(tab->currentIndex, 4);
  EXPECT_EQ(tab->committed, 4);
  EXPECT_EQ(tab->defaultValue, 0);
  EXPECT_EQ(t.ctx->lpTabIndexNum->current, 5);
  EXPECT_EQ(t.ctx->lpTabPaperSize->current, 1033);

  EXPECT_EQ(t.ctx->bWatermarkCurrent, 7);
  EXPECT_EQ(t.ctx->bWatermarkFixed, 7);
  EXPECT_EQ(t.ctx->bWatermarkDefault, 0);
  EXPECT_EQ(t.ctx->InterSheetListData_nCurrent, 3);
  EXPECT_EQ(t.ctx->InterSheetListData_PageListNum, 0);
  EXPECT_EQ(ImgGetU16(t.ctx->insertWork, kInsertWorkNoticeOffset), 0);
  EXPECT_EQ(0, std::memcmp(t.ctx->p233, list233, 4));
  EXPECT_EQ(t.ctx->p100->current, 1);
  EXPECT_EQ(t.ctx->p100->count, 2);
}

// An object sized without the option engine has empty lists; loading it with
// the engine must not write items it has no room for.
TEST(OptionSlots, ListsSizedEmptyStayEmpty) {
  TestOptHandle h;
  TestUiContext t(nullptr);
  DriverDevmode dm{};
  dm.ext.tabIndexNumber = 3;
  InitOptionLists(h.get(), t.ctx, &dm);
  InitMiscSlots(h.get(), t.ctx, &dm);
  EXPECT_EQ(t.ctx->lpMediaSize->count, 0);
  EXPECT_EQ(t.ctx->lpPrnTabIndexNo->count, 0);
  EXPECT_EQ(t.ctx->lpPrnTabIndexNo->current, 3);
  EXPECT_EQ(t.ctx->Copies.maximum, 9999);
}
