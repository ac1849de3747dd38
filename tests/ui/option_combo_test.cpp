// The pages' option combo boxes: prohibited choices hidden, the current value
// selected, and the list's default when the current value is not shown.
#include <gtest/gtest.h>

#include "ui/pages/pagekit.h"
#include "ui/rules/items.h"
#include "uictx_sheet_fixture.h"

namespace {

constexpr uint16_t kCombo = 141;  // the output order list, lpOutputOrder

class OptionCombo : public zttest::SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    static const PLAT_DLGITEM items[] = {
        {kCombo, u"ComboBox", nullptr, WS_VISIBLE | CBS_DROPDOWNLIST, 0, 4, 4, 80, 100}};
    static const PLAT_DLGTEMPLATE tpl = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP, 0, 0, 0, 100, 40, u"t", 1, items};
    page = CreateDialogIndirectParamW(nullptr, &tpl, nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(page, nullptr);
    list = ctx->lpOutputOrder;
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count, 2);
    BindItems(ctx);
  }
  void TearDown() override {
    if (page) DestroyWindow(page);
    SheetContextTest::TearDown();
  }
  LRESULT Shown() { return SendDlgItemMessageW(page, kCombo, CB_GETCOUNT, 0, 0); }
  LRESULT Selected() { return SendDlgItemMessageW(page, kCombo, CB_GETCURSEL, 0, 0); }

  HWND page = nullptr;
  OptionList* list = nullptr;
};

// Which options a test rule prohibits: a bit per option index.
uint32_t g_prohibited = 0;
uint16_t TestRule(UiContext*, const OptionList*, uint16_t i, uint16_t state) {
  return (g_prohibited >> i) & 1 ? static_cast<uint16_t>(OPTSTATE_PROHIBITED) : state;
}

TEST_F(OptionCombo, ProhibitedChoicesAreHiddenAndTheDefaultStandsInForAHiddenValue) {
  const uint16_t first = list->Items()[0].value, second = list->Items()[1].value;
  list->defaultValue = first;
  struct Case {
    uint32_t prohibited;
    uint16_t current;
    LRESULT shown, selected;
    uint16_t currentAfter;
  } cases[] = {
      {0, second, list->count, 1, second},               // every choice, the current one selected
      {0b10, second, list->count - 1, 0, first},         // the current value hidden: the default
      {0b01, second, list->count - 1, 0, second},        // positions count the shown choices only
      {0xFFFFFFFF, second, 0, CB_ERR, first},            // nothing to show: no selection
  };
  for (const Case& c : cases) {
    g_prohibited = c.prohibited;
    list->current = c.current;
    const uint16_t position = FillOptionCombo(page, ctx, ComboFill{kCombo, list, false, TestRule});
    EXPECT_EQ(Shown(), c.shown) << c.prohibited;
    EXPECT_EQ(Selected(), c.selected) << c.prohibited;
    EXPECT_EQ(position, c.selected == CB_ERR ? kOptionItemHidden : c.selected);
    EXPECT_EQ(list->current, c.currentAfter) << c.prohibited;
    EXPECT_EQ(list->Items()[0].listIndex, (c.prohibited & 1) ? kOptionItemHidden : 0) << "the list keeps every option";
  }
  g_prohibited = 0;
  FillOptionCombo(page, ctx, ComboFill{kCombo, list, false, TestRule});
  EXPECT_EQ(Shown(), list->count) << "a later fill shows them again";
}

}  // namespace
