// The item table bound to settings objects and the item accessors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/rules/rules_fixture.h"
#include "settings/paper.h"
#include "ui/rules/items.h"

namespace {

using ItemsTest = zttest::RulesTest;

std::u16string Text(const WCHAR* s) { return s ? std::u16string(s) : u"<null>"; }

TEST_F(ItemsTest, AccessorsAnswerForButtonsAndForIdsThatAreNoItems) {
  struct Case {
    uint16_t id;
    uint16_t value, type, page;
    int16_t def;
    uint32_t flags, mode;
    bool storage;
  };
  const Case cases[] = {
      {151, 0, kItemRestore, 100, 0, 4 + 8, 2, false},      // restore-defaults button
      {9999, 65535, 65535, 65535, -1, 0xFFFFFFFF, 0xFFFFFFFF, false},  // no item
      {0, 65535, 65535, 65535, -1, 0xFFFFFFFF, 0xFFFFFFFF, false},     // the end row is no item
      {163, 1, kItemRadio, 100, 1, 8 + 16 + 64 + 128, 1, true},        // preview view, on pages 100 to 600
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(GetItemValue(c.id), c.value);
    EXPECT_EQ(GetItemType(c.id), c.type);
    EXPECT_EQ(GetItemPage(c.id), c.page);
    EXPECT_EQ(GetItemDefault(c.id), c.def);
    EXPECT_EQ(GetItemFlags(c.id), c.flags);
    EXPECT_EQ(GetItemMode(c.id), c.mode);
    EXPECT_EQ(GetItemStorage(c.id) != nullptr, c.storage);
    EXPECT_EQ(GetItemEngineOnly(c.id), 0u);
  }
  EXPECT_EQ(GetItemCaption(9999), nullptr);
  EXPECT_EQ(Text(GetItemCaption(111)), Text(StrGet(20007)));
}

TEST_F(ItemsTest, ItemsOfOneParameterShareTheSlot) {
  SetItemValue(106, 2);
  EXPECT_EQ(GetItemValue(107), 2);
  EXPECT_EQ(ctx->lpOrientation->current, 2);
  // Only the current value is written.
  EXPECT_EQ(ctx->lpOrientation->committed, 1);
  SetItemValue(2304, 3);
  EXPECT_EQ(GetItemValue(156), 3);
  EXPECT_EQ(GetItemValue(343), 3);
  const void* bindMargin = ctx->lpBindMargin;
  EXPECT_EQ(GetItemStorage(156), bindMargin);
  SetItemValue(151, 7);  // a button has no slot: nothing happens
  SetItemValue(9999, 7);
}

TEST_F(ItemsTest, EveryItemButTheButtonsIsBound) {
  for (size_t i = 0; i < kUiItemRows; ++i) {
    const UiItem& item = kUiItems[i];
    EXPECT_EQ(ItemRowStorage(i) != nullptr, item.kind != kItemRestore) << item.id;
  }
  EXPECT_EQ(GetItemStorage(630), &ctx->Density);
  EXPECT_EQ(GetItemStorage(846), &ctx->p234);
  const void* view = ctx->p100;
  const void* orientation = ctx->lpOrientation;
  EXPECT_EQ(GetItemStorage(163), view);
  EXPECT_EQ(GetItemOptions(106).header(), orientation);
  EXPECT_FALSE(GetItemOptions(103));  // a number has no options
}

TEST_F(ItemsTest, BindingToASecondObjectReadsAndWritesThatObjectOnly) {
  UiContext* other = Create();
  ASSERT_NE(other, nullptr);
  BindItems(other);
  SetItemValue(103, 7);
  EXPECT_EQ(other->Copies.current, 7);
  EXPECT_EQ(ctx->Copies.current, 1);
  BindItems(ctx);
  EXPECT_EQ(GetItemValue(103), 1);
  UiContextDestroy(&other);
}

TEST_F(ItemsTest, ValueCaptionsAndRadioValues) {
  EXPECT_EQ(Text(GetValueCaption(630, 65535)), Text(StrGet(20520)));
  EXPECT_EQ(Text(GetValueCaption(630, 0xFFFE)), Text(StrGet(20519)));
  EXPECT_EQ(Text(GetValueCaption(111, 8)), Text(PaperGetName(8)));
  EXPECT_EQ(Text(GetValueCaption(114, 88)), Text(PaperGetName(88)));
  EXPECT_EQ(Text(GetValueCaption(143, 1)), Text(StrGet(21203)));
  EXPECT_EQ(GetValueCaption(143, 2), nullptr);
  EXPECT_EQ(GetValueCaption(9999, 1), nullptr);
  EXPECT_EQ(GetRadioButtonValue(2792), 2);  // a punch-dialog button without an item row
  EXPECT_EQ(GetRadioButtonValue(845), 3);
  EXPECT_EQ(GetRadioButtonValue(103), -1);
  EXPECT_EQ(GetRadioButtonValue(0), -1);
}

TEST_F(ItemsTest, ComboPositionsCountOnlyAllowedOptions) {
  OptionList* list = ctx->lpMediaSource;  // 7, 1, 2, 258, 259, 4
  ASSERT_NE(list, nullptr);
  ASSERT_GE(list->count, 4);
  OptionItem* o = list->Items();
  const uint16_t third = o[2].value, fourth = o[3].value;
  EXPECT_EQ(FindComboIndex(list, static_cast<int16_t>(fourth)), 3);
  o[1].state = OPTSTATE_PROHIBITED;
  o[2].state = OPTSTATE_PROHIBITED;
  EXPECT_EQ(FindComboIndex(list, static_cast<int16_t>(third)), -1);
  EXPECT_EQ(FindComboIndex(list, static_cast<int16_t>(fourth)), 1);
  EXPECT_EQ(FindOptionIndex(list, static_cast<int16_t>(third)), 2);
  EXPECT_EQ(FindComboIndex(list, 12345), -1);
  EXPECT_EQ(FindOptionIndex(list, 12345), -1);
  EXPECT_EQ(FindComboIndex(nullptr, 7), -1);
}

std::vector<std::pair<uint16_t, uint16_t>> g_setupCalls;
void SetupMarkDirty(HWND, uint16_t item, uint16_t value) { g_setupCalls.emplace_back(item, value); }

TEST_F(ItemsTest, ChangesGoToTheMarkDirtyRoutineOfTheItemsPage) {
  g_setupCalls.clear();
  ASSERT_TRUE(SetMarkDirtyRoutine(100, SetupMarkDirty));
  EXPECT_FALSE(SetMarkDirtyRoutine(700, SetupMarkDirty));  // Font-page changes are not dispatched
  DispatchItemChange(nullptr, 163, 2);
  DispatchItemChange(nullptr, 701, 1);
  DispatchItemChange(nullptr, 9999, 1);
  DispatchItemChange(nullptr, 301, 1);  // Finishing page: no routine installed here
  SetMarkDirtyRoutine(100, nullptr);
  EXPECT_EQ(g_setupCalls, (std::vector<std::pair<uint16_t, uint16_t>>{{163, 2}}));
}

TEST(ItemSmallRoutines, FillWithNinesWritesNoTerminator) {
  WCHAR text[10] = u"abcdefghi";
  FillWithNines(8, text);
  EXPECT_EQ(std::u16string(text), u"99999999i");
  FillWithNines(3, nullptr);
}

}  // namespace
