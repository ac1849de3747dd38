// The enable rules evaluated for a settings object, applied to a page and
// kept across an evaluation for another object.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "ui/rules/rules_fixture.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "win/user32.h"

namespace {

using EnableTest = zttest::RulesTest;
using Values = std::vector<std::pair<uint16_t, uint16_t>>;

// One row of the table test: the values are written in order, one evaluation follows, and then
// each id in both lists is checked. An id in neither list is not checked, so a row states only the
// controls it is about.
struct EnableCase {
  const char* what;
  Values values;                      // item values set before the evaluation
  std::vector<uint16_t> enabled, disabled;
};

TEST_F(EnableTest, ControlsFollowTheirMastersAndTheInstalledOptions) {
  // Rules chain through their masters. With 123 at 0, item 125 is expected off although 124 is 1;
  // with 123 at 1, 124 is enabled and its own value decides 125, 127 and 129.
  const EnableCase cases[] = {
      {"simple finishing off", {{123, 0}, {124, 1}}, {}, {124, 125, 130}},
      {"N-up off", {{123, 1}, {124, 0}}, {124}, {125, 127, 129}},
      {"N-up on", {{123, 1}, {124, 1}}, {124, 125, 127, 129}, {}},
      {"chapters by duplex", {{301, 1}, {310, 1}, {312, 0}, {314, 1}}, {314, 316, 315, 391}, {}},
      {"chapters by booklet", {{301, 1}, {310, 0}, {312, 1}, {314, 0}}, {314}, {316, 315, 391}},
      {"chapters, bookbinding off", {{301, 0}, {310, 1}, {312, 1}, {314, 1}}, {}, {314, 316}},
      {"chapters, neither", {{301, 1}, {310, 0}, {312, 0}}, {}, {314}},
      {"overlay 3, vector", {{403, 3}, {611, 2}}, {405, 404, 412}, {}},
      {"overlay 3, raster", {{403, 3}, {611, 1}}, {404}, {405}},
      {"overlay 2, vector", {{403, 2}, {611, 2}}, {412}, {405, 404}},
      {"no output unit",
       {{804, 1}, {123, 1}, {130, 1}, {301, 1}, {319, 1}, {830, 3}},
       {},
       {130, 131, 319, 320, 143, 139, 138, 317, 318}},
      {"output unit 2 without punch unit 3", {{804, 2}, {301, 1}, {317, 1}, {830, 2}}, {143, 139, 138}, {317, 318}},
      {"output unit 2 with punch unit 3", {{804, 2}, {301, 1}, {317, 1}, {830, 3}}, {317, 318}, {}},
      {"output unit 3", {{804, 3}, {301, 1}, {317, 1}, {830, 1}}, {317, 318, 825, 826}, {}},
      {"level 0 and plain items", {}, {145, 103, 401}, {9999}},
  };
  for (const EnableCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new context for each row keeps the values set by one row from reaching the next.
    UiContext* fresh = Create();
    ASSERT_NE(fresh, nullptr);
    // SetItemValue takes no context, so the items must be bound to the new one before the values
    // are written.
    BindItems(fresh);
    for (auto [item, value] : c.values) SetItemValue(item, value);
    EvaluateEnableRules(nullptr, fresh);
    for (uint16_t id : c.enabled) EXPECT_EQ(IsItemEnabled(id), 1u) << id;
    for (uint16_t id : c.disabled) EXPECT_EQ(IsItemEnabled(id), 0u) << id;
    UiContextDestroy(&fresh);
  }
}

TEST_F(EnableTest, CallbacksDecideTheirControls) {
  SetItemValue(603, 0);  // lpDitherType 0: the dither patterns are enabled
  ctx->lpGraphicsMode->current = 2;
  ctx->lpPDLType->current = 1;
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsItemEnabled(605), 1u);
  EXPECT_EQ(IsItemEnabled(402), 0u);
  // The same context is evaluated again with the inputs reversed, so 605 and 402 must each change
  // sides and not keep the first result.
  ctx->lpDitherType->current = 1;
  ctx->lpPDLType->current = 0;
  ctx->Front_Check.current = 1;
  ctx->lpFrontCoverTray->current = 4;
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsItemEnabled(605), 0u);
  EXPECT_EQ(IsItemEnabled(402), 1u);
  EXPECT_EQ(IsItemEnabled(231), 1u);  // manual tray paper type, the front cover from tray 4
  // Only the tray changes here, from 4 to 1, so the loss of 231 comes from the tray and not from
  // Front_Check.
  ctx->lpFrontCoverTray->current = 1;
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsItemEnabled(231), 0u);
}

TEST_F(EnableTest, DeviceStatesMastersAndForcedStates) {
  SetItemValue(804, 1);
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(GetDeviceEnableState(139), 0u);
  EXPECT_EQ(GetDeviceEnableState(103), 1u);  // no device group
  // The master is the direct one: 125 gives 124, not 123 further up the chain. An item without a
  // master gives 65535.
  EXPECT_EQ(GetEnableMaster(125), 124);
  EXPECT_EQ(GetEnableMaster(103), 65535);
  // A forced state lasts only until the next evaluation: 804 is still 1, so the rules turn 139 off
  // again.
  SetItemEnabled(139, 1);
  EXPECT_EQ(IsItemEnabled(139), 1u);
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsItemEnabled(139), 0u);
}

TEST_F(EnableTest, SnapshotsPutTheSheetsResultsBack) {
  SetItemValue(123, 1);
  SetItemValue(804, 2);
  EvaluateEnableRules(nullptr, ctx);
  ASSERT_EQ(IsItemEnabled(124), 1u);
  EnableSnapshot *rules = nullptr, *device = nullptr, *aux = nullptr;
  // Enable states are read without a context, so evaluating another object overwrites them. The
  // snapshots must be taken before that happens.
  SaveEnableStates(&rules, &device, &aux);
  ASSERT_NE(rules, nullptr);
  ASSERT_NE(device, nullptr);
  UiContext* other = Create();
  BindItems(other);
  SetItemValue(123, 0);
  SetItemValue(804, 1);
  EvaluateEnableRules(nullptr, other);
  EXPECT_EQ(IsItemEnabled(124), 0u);
  RestoreEnableStates(rules, device, aux);
  // The checks follow the release, so the restored states must hold without the snapshots.
  FreeEnableStates(rules, device, aux);
  EXPECT_EQ(IsItemEnabled(124), 1u);
  EXPECT_EQ(GetDeviceEnableState(139), 1u);
  UiContextDestroy(&other);
  // The items were bound to the object just destroyed; they go back to the fixture's context.
  BindItems(ctx);
}

TEST_F(EnableTest, ApplyChangesOnlyTheControlsOfTheLivePage) {
  HWND page = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(page, nullptr);
  auto child = [&](int id) {
    // For a child window the menu argument carries the control id.
    return CreateWindowExW(0, u"Button", u"", WS_CHILD, 0, 0, 10, 10, page, reinterpret_cast<HMENU>(INT_PTR{id}),
                           nullptr, nullptr);
  };
  HWND nup = child(124), bookbinding = child(302);
  SetItemValue(123, 0);
  SetItemValue(301, 0);
  EvaluateEnableRules(nullptr, ctx);
  // The active page is 100, so 124 is changed while 302 keeps the enabled state it was created
  // with.
  ctx->ActiveDialogId = 100;
  ApplyEnableStates(page, ctx);
  EXPECT_FALSE(IsWindowEnabled(nup));
  EXPECT_TRUE(IsWindowEnabled(bookbinding));  // a control of page 300
  ApplyEnableStates(nullptr, ctx);             // no window: nothing to do
  // Destroying the page destroys both child buttons too.
  DestroyWindow(page);
}

}  // namespace
