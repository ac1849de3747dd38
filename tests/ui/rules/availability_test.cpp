// Option availability against the prohibition rows and the hard-coded rules,
// the hard-coded passes and the check of the inserted-sheet entries.
#include <gtest/gtest.h>

#include <vector>

#include "settings/listrecords.h"
#include "ui/rules/availability.h"
#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_fixture.h"

namespace {

// Writes settings straight into the item slots and then asks for option states. No solver runs in
// between, so a test can hold a prohibited combination still and look at it.
class AvailabilityTest : public zttest::RulesTest {
 protected:
  // Stores the values in the order given and evaluates the enable rules once at the end, when all
  // of them are in place. Items not named keep what an earlier call in the same test gave them, so
  // later calls list just the differences.
  void Set(std::initializer_list<std::pair<uint16_t, uint16_t>> values) {
    for (auto [item, value] : values) SetItemValue(item, value);
    EvaluateEnableRules(nullptr, ctx);
  }
  // The state of the option with `value` after the item's options are recomputed.
  uint16_t StateAfterUpdate(uint16_t item, uint16_t value) {
    // Option states are not refreshed by Set, so they must be recomputed here before they are
    // read.
    UpdateItemAvailability(ctx, item);
    ItemOptions o = GetItemOptions(item);
    int i = o.find(value);
    EXPECT_GE(i, 0) << item << " has no option " << value;
    // EXPECT_GE records a failure but does not stop the function, so a missing option must not be
    // used as an index.
    return i < 0 ? 0 : o.state(static_cast<size_t>(i));
  }
};

TEST_F(AvailabilityTest, FactorySettingsKeepEveryCurrentValueAllowed) {
  // The enable rules come first because a disabled item takes no part in most prohibitions.
  EvaluateEnableRules(nullptr, ctx);
  UpdateAllOptionAvailability(ctx);
  for (size_t i = 0; i < kUiItemRows; ++i) {
    if (kUiItems[i].kind != kItemList) continue;
    const uint16_t id = kUiItems[i].id;
    ItemOptions o = GetItemOptions(id);
    int k = o.find(GetItemValue(id));
    // A current value that is not among the item's options is passed over, not counted as a
    // failure.
    if (k >= 0) {
      EXPECT_EQ(o.state(static_cast<size_t>(k)), OPTSTATE_ALLOWED) << "item " << id;
    }
  }
}

TEST_F(AvailabilityTest, ProhibitedOptionsLeaveTheComboBox) {
  Set({{612, 1}});  // raster graphics: paper 8 is not printed
  EXPECT_EQ(StateAfterUpdate(114, 8), OPTSTATE_PROHIBITED);
  OptionList* paper = ctx->lpOutputPaper;
  const int16_t k = FindOptionIndex(paper, 8);
  ASSERT_GE(k, 0);
  // A prohibited paper keeps its place in Items, so FindOptionIndex still finds it. What changes
  // is its listIndex, and FindComboIndex then gives -1. Code that needs the combo box position
  // must not use the option index.
  EXPECT_EQ(paper->Items()[k].listIndex, kOptionItemHidden);
  EXPECT_EQ(FindComboIndex(paper, 8), -1);
  EXPECT_EQ(StateAfterUpdate(114, 257), OPTSTATE_ALLOWED);
  EXPECT_EQ(paper->Items()[FindOptionIndex(paper, 257)].listIndex, FindOptionIndex(paper, 257));
  // Lifting the cause must bring the option back, so hiding it cannot be a one-way step.
  Set({{612, 2}});
  EXPECT_EQ(StateAfterUpdate(114, 8), OPTSTATE_ALLOWED);
}

TEST_F(AvailabilityTest, DisabledItemsTakeNoPartExceptDeviceOptionsInTwoTermRows) {
  // {111, 11}, {114, 257}, {122, 8}: the paper type 122 is only enabled for the bypass tray.
  Set({{114, 257}, {122, 8}, {120, 7}});
  // With tray 7 the paper type 122 is disabled, so its value 8 does not count and the three-term
  // row is incomplete. Tray 4 below enables it, and the same values then prohibit 11.
  EXPECT_EQ(StateAfterUpdate(111, 11), OPTSTATE_ALLOWED);
  Set({{120, 4}});
  EXPECT_EQ(StateAfterUpdate(111, 11), OPTSTATE_PROHIBITED);

  // {318, 2}, {826, 1}: the trimmer (826) is disabled without output unit 3,
  // and as a device option it still prohibits while 318 itself is enabled.
  Set({{804, 2}, {830, 3}, {301, 1}, {317, 1}, {826, 1}});
  // Both enable states are asserted first, since the expected result depends on 318 being on while
  // 826 is off.
  ASSERT_EQ(IsItemEnabled(318), 1u);
  ASSERT_EQ(IsItemEnabled(826), 0u);
  EXPECT_EQ(StateAfterUpdate(318, 2), OPTSTATE_PROHIBITED);
  Set({{317, 0}});  // 318 disabled: nothing prohibits it
  EXPECT_EQ(StateAfterUpdate(318, 2), OPTSTATE_ALLOWED);
}

TEST_F(AvailabilityTest, StapleAndPunchListsNeverProhibitEachOther) {
  Set({{804, 2}, {830, 2}, {123, 1}, {130, 1}, {136, 1}, {137, 2}, {131, 4}, {114, 9}});
  // Both lists must be enabled here; otherwise a disabled partner could explain the allowed state
  // instead of the exemption between the two lists.
  ASSERT_EQ(IsItemEnabled(131), 1u);
  ASSERT_EQ(IsItemEnabled(137), 1u);
  EXPECT_EQ(StateAfterUpdate(131, 4), OPTSTATE_ALLOWED);  // {131, 4}, {137, 2} is a row
  EXPECT_EQ(StateAfterUpdate(137, 2), OPTSTATE_ALLOWED);  // {137, 2}, {131, 4} too
}

TEST_F(AvailabilityTest, StaplePositionsFollowOrientationOnACrossFeedPaper) {
  // One setup of orientation (106), layout (125) and n-up (124), with the staple position it must
  // refuse and the one it must allow. Positions 4 and 5 swap roles when the sheet turns.
  struct Case {
    uint16_t orientation, layout, nup;
    uint16_t prohibited, allowed;
  };
  const Case cases[] = {
      {1, 8, 0, 4, 5},  // portrait
      {2, 8, 0, 5, 4},  // landscape
      {1, 5, 1, 5, 4},  // portrait, but a 2-up layout turns the sheet
  };
  for (const Case& c : cases) {
    // Gives the cases the distinct trace numbers 10, 20 and 11.
    SCOPED_TRACE(c.orientation * 10 + c.nup);
    // Paper 8 is a cross-feed paper, as the table test below confirms, and these rules depend on
    // that. The third case is portrait, yet layout 5 with 124 at 1 gives the landscape result.
    Set({{804, 2}, {123, 1}, {130, 1}, {114, 8}, {106, c.orientation}, {124, c.nup}, {125, c.layout}});
    EXPECT_EQ(StateAfterUpdate(131, c.prohibited), OPTSTATE_PROHIBITED);
    EXPECT_EQ(StateAfterUpdate(131, c.allowed), OPTSTATE_ALLOWED);
  }
}

TEST_F(AvailabilityTest, ACentreFinishExcludesOutputTrays) {
  Set({{804, 3}, {301, 1}, {317, 1}, {318, 3}});
  // While 318 is enabled with value 3, trays 2 and 3 are refused and 4 is allowed. Once 317
  // switches 318 off, the results for 3 and 4 are reversed, although 318 was not itself rewritten.
  ASSERT_EQ(IsItemEnabled(318), 1u);
  EXPECT_EQ(StateAfterUpdate(139, 3), OPTSTATE_PROHIBITED);
  EXPECT_EQ(StateAfterUpdate(139, 4), OPTSTATE_ALLOWED);
  EXPECT_EQ(StateAfterUpdate(139, 2), OPTSTATE_PROHIBITED);
  Set({{317, 0}});
  ASSERT_EQ(IsItemEnabled(318), 0u);
  EXPECT_EQ(StateAfterUpdate(139, 4), OPTSTATE_PROHIBITED);
  EXPECT_EQ(StateAfterUpdate(139, 3), OPTSTATE_ALLOWED);
}

TEST_F(AvailabilityTest, APaperThatCannotBeStapledIsRefusedAndSwitchesTheStapleOff) {
  Set({{804, 2}, {123, 1}, {130, 1}});
  EXPECT_EQ(StateAfterUpdate(114, 2061), OPTSTATE_PROHIBITED);  // staple capability 3
  // This call takes the option's index, not its value. The check before it has already shown that
  // 2061 is in the list and has brought the states up to date.
  OptionVerdict why = ExplainOptionAvailability(ctx, 114, static_cast<uint16_t>(GetItemOptions(114).find(2061)));
  EXPECT_EQ(why.kind, 2);
  // Puts the refused paper in place directly, which creates the conflict that the staple pass has
  // to resolve.
  Set({{114, 2061}});
  ChangeList list;
  // The last field is the new value, so the list says that 130 was just set to 1.
  list.entries.push_back(ChangeEntry{130, 0, 1});
  list.firstCount = 1;
  ChangeRecord record;
  StaplePass(nullptr, ctx, &list, &record);
  // The pass answers in two parts: forced holds the value to fall back to, and blocking names the
  // setting that caused it.
  ASSERT_EQ(record.forced.size(), 1u);
  EXPECT_EQ(record.forced[0].item, 130);
  EXPECT_EQ(record.forced[0].value, 0);
  ASSERT_EQ(record.blocking.size(), 1u);  // the user's own staple: the paper blocks it
  EXPECT_EQ(record.blocking[0].item, 114);
  EXPECT_EQ(record.blocking[0].value, 2061);
}

TEST_F(AvailabilityTest, TheOutputTrayPassMovesATrayThatAFinishExcludes) {
  Set({{804, 3}, {301, 1}, {317, 1}, {318, 3}, {139, 3}});
  ChangeList list;
  ChangeRecord record;
  OutputTrayPass(nullptr, ctx, &list, &record);
  // The excluded tray 3 is answered with tray 4 in the record. The item itself still holds 3
  // afterwards, so the change takes effect only if the caller applies the record.
  ASSERT_EQ(record.forced.size(), 1u);
  EXPECT_EQ(record.forced[0].item, 139);
  EXPECT_EQ(record.forced[0].value, 4);
  EXPECT_EQ(GetItemValue(139), 3);  // the pass puts the current values back
}

TEST_F(AvailabilityTest, RememberedPaperSizeReplacesThePlaceholder) {
  ChangeList list;
  list.entries.push_back(ChangeEntry{114, 257, 512});
  // The remembered size is set without a context, so it is cleared here at the start and again at
  // the end to keep it from reaching other tests.
  RememberPaperSize(114, 0);
  // With nothing remembered, the placeholder 512 is still replaced, by 0, and the call reports a
  // change.
  EXPECT_EQ(RestoreRememberedPaperSize(nullptr, ctx, &list), 1u);
  EXPECT_EQ(list.entries[0].newValue, 0);
  RememberPaperSize(114, 513);
  RememberPaperSize(122, 515);  // not a paper item: ignored
  // The first restore overwrote the placeholder, so it has to be put back before the second one
  // can find it.
  list.entries[0].newValue = 512;
  EXPECT_EQ(RestoreRememberedPaperSize(nullptr, ctx, &list), 1u);
  EXPECT_EQ(list.entries[0].newValue, 513);
  // Besides the change entry, the restore also updates the current value of the output paper list.
  EXPECT_EQ(ctx->lpOutputPaper->current, 513);
  EXPECT_EQ(GetRememberedPaperSize(114), 513);
  EXPECT_EQ(GetRememberedPaperSize(122), 0);
  list.entries[0] = ChangeEntry{120, 7, 512};
  // Item 120 is not a paper, so the same number 512 is an ordinary value there and is left alone.
  EXPECT_EQ(RestoreRememberedPaperSize(nullptr, ctx, &list), 0u);
  ChangeList empty;
  EXPECT_EQ(RestoreRememberedPaperSize(nullptr, ctx, &empty), 0u);
  EXPECT_EQ(NormalizeUdPaperCode(512), 256);
  EXPECT_EQ(NormalizeUdPaperCode(521), 256);
  EXPECT_EQ(NormalizeUdPaperCode(257), 257);
  RememberPaperSize(114, 0);
}

TEST_F(AvailabilityTest, EnsureAllowedValueMovesOnlyAProhibitedValue) {
  Set({{612, 2}, {114, 8}});
  // The result is 1 when the value was moved and 0 when it could stay.
  EXPECT_EQ(EnsureAllowedValue(nullptr, ctx, 114), 0u);
  EXPECT_EQ(GetItemValue(114), 8);
  Set({{612, 1}});
  EXPECT_EQ(EnsureAllowedValue(nullptr, ctx, 114), 1u);
  // Which paper is chosen instead is left open; the next check asks just that it is allowed under
  // the same settings.
  EXPECT_NE(GetItemValue(114), 8);
  EXPECT_EQ(StateAfterUpdate(114, GetItemValue(114)), OPTSTATE_ALLOWED);
}

TEST_F(AvailabilityTest, TheCustomSizeTrayTestLeavesEverythingAsItWas) {
  Set({{114, 9}, {120, 1}});
  UpdateItemAvailability(ctx, 120);
  ItemOptions trays = GetItemOptions(120);
  std::vector<uint16_t> before;
  for (uint16_t i = 0; i < trays.count(); ++i) before.push_back(trays.state(i));
  // The preset 99 would fail the range check below if the call never wrote its result, as long as
  // the list has fewer than 99 options.
  uint16_t allowed = 99;
  CheckTrayForCustomSize(nullptr, ctx, &allowed);
  EXPECT_LE(allowed, trays.count());
  EXPECT_EQ(GetItemValue(114), 9);
  EXPECT_EQ(IsItemEnabled(120), 1u);
  std::vector<uint16_t> after;
  // The states are read again without recomputing them, because a fresh update would hide anything
  // the tray test had left changed.
  for (uint16_t i = 0; i < trays.count(); ++i) after.push_back(trays.state(i));
  EXPECT_EQ(after, before);
}

// The third argument picks a column of the paper's row. An unknown paper or a column the table
// lacks gives 0 instead of an error, so a caller cannot tell the two apart by the result.
TEST(HardTables, LookupsTakeTheFirstRowOfThePaper) {
  EXPECT_EQ(FindFinishCapability(kFinishStaple, 88, 0), 3);
  EXPECT_EQ(FindFinishCapability(kFinishPunch, 11, 2), 2);
  EXPECT_EQ(FindFinishCapability(kFinishPunch, 11, 3), 4);
  EXPECT_EQ(FindFinishCapability(kFinishPunch, 11, 5), 0);  // no such column
  EXPECT_EQ(FindFinishCapability(kFinishFold, 43, 2), 3);
  EXPECT_EQ(FindFinishCapability(kFinishFold, 43, 7), 0);
  EXPECT_EQ(FindFinishCapability(kFinishFold, 43, 5), 0);
  EXPECT_EQ(FindFinishCapability(kFinishStaple, 777, 0), 0);  // no row
  EXPECT_EQ(LookupSheetCapability(256, 4), 1);
  EXPECT_EQ(LookupSheetCapability(256, 7), 0);
  EXPECT_EQ(LookupSheetCapability(256, 3), 0);
  EXPECT_EQ(FoldSheetPaper(1, 9), 8);
  EXPECT_EQ(FoldSheetPaper(2, 10502), 8453);
  // A paper with no fold entry for the layout comes back unchanged.
  EXPECT_EQ(FoldSheetPaper(3, 9), 9);
  EXPECT_TRUE(IsCrossFeedPaper(8));
  EXPECT_FALSE(IsCrossFeedPaper(9));
}

TEST_F(AvailabilityTest, InsertEntriesAreMarkedAndTheWorkItemsPutBack) {
  if (!ctx->insertTable || !ctx->listGroup) GTEST_SKIP() << "no inserted-sheet lists in this product";
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  // The row is cleared before its fields are set, so no state from an earlier use of the table,
  // such as Stat, is carried over.
  rows[0] = InsertEntry{};
  rows[0].Type = 1;
  rows[0].Tray = 259;
  rows[0].Binding = 1;
  rows[1] = InsertEntry{};
  rows[1].Type = 1;
  rows[1].Tray = 1;
  rows[1].Binding = 1;
  // Says how many rows of the table are in use; both rows filled above must be covered.
  ctx->InterSheetListData_PageListNum = 2;
  // {2407, 259}, {114, 257}, {111, 8}, {2411, 0}, {802, 2}: tray 259 cannot take these inserts.
  Set({{215, 1}, {111, 8}, {114, 257}, {802, 2}});
  // Taken after Set, so the later comparison shows only what the checks themselves did to the four
  // working items.
  const uint16_t kept[4] = {GetItemValue(2407), GetItemValue(2405), GetItemValue(2409), GetItemValue(2411)};
  EXPECT_EQ(CheckInsertEntries(nullptr, ctx, 1), 1);
  // Row 0 is marked with 4 while row 1, which differs only in its tray, keeps 1. The conflict
  // therefore belongs to the entry and not to the whole list.
  EXPECT_EQ(static_cast<uint16_t>(rows[0].Stat), 4);
  EXPECT_EQ(static_cast<uint16_t>(rows[1].Stat), 1);
  EXPECT_EQ(CheckInsertEntries(nullptr, ctx, 2), 0);  // already marked: not reported again
  const uint16_t now[4] = {GetItemValue(2407), GetItemValue(2405), GetItemValue(2409), GetItemValue(2411)};
  EXPECT_TRUE(std::equal(kept, kept + 4, now));
  Set({{215, 0}});  // the insert list view is disabled: nothing is checked
  EXPECT_EQ(CheckInsertEntries(nullptr, ctx, 1), 0);
}

// An index sheet, whose own items the rules allow, is still in conflict with
// what index paper cannot go with: raster graphics, punching, an inserted
// sheet from the manual feed tray of another cover paper type.
TEST_F(AvailabilityTest, AnIndexEntryIsMarkedByWhatIndexPaperCannotGoWith) {
  if (!ctx->insertTable || !ctx->listGroup) GTEST_SKIP() << "no inserted-sheet lists in this product";
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  // Settings are laid over the starting values; tray goes into the entry, and stat is the mark
  // expected afterwards, 4 for a conflict and 1 for none. The last two cases differ only in 231,
  // where 7 conflicts and 8 does not.
  struct Case {
    const char* what;
    std::vector<std::pair<uint16_t, uint16_t>> settings;
    uint16_t tray, stat;
  };
  const Case cases[] = {
      {"nothing against it", {}, 1, 1},
      {"raster graphics", {{612, 1}}, 1, 4},
      {"vector graphics", {{612, 2}}, 1, 1},
      {"punching", {{830, 2}, {123, 1}, {136, 1}}, 1, 4},
      {"the manual feed tray with labels", {{201, 1}, {212, 4}, {231, 7}}, 4, 4},
      {"the manual feed tray with index paper", {{201, 1}, {212, 4}, {231, 8}}, 4, 1},
  };
  // Holds one value per item row, including rows that are not written back, so that the index
  // stays equal to the row number.
  const std::vector<uint16_t> start = [] {
    std::vector<uint16_t> v;
    for (size_t row = 0; row < g_uiItemCount; ++row) v.push_back(GetItemValue(kUiItems[row].id));
    return v;
  }();
  for (const Case& c : cases) {
    // Puts the starting values back before each case, so that raster graphics or punching from one
    // case cannot mark the entry in the next.
    for (size_t row = 0; row < g_uiItemCount; ++row)
      if (kUiItems[row].kind != kItemRestore) SetItemValue(kUiItems[row].id, start[row]);
    rows[0] = InsertEntry{};
    rows[0].Type = 4;
    rows[0].Tray = c.tray;
    rows[0].Binding = 1;
    rows[0].PrnTabIndex = 1;
    ctx->InterSheetListData_PageListNum = 1;
    // Item 215 must be 1, since with 0 the insert check looks at nothing.
    Set({{215, 1}});
    for (auto [item, value] : c.settings) SetItemValue(item, value);
    // The settings of the case were written without Set, so the enable rules must run again before
    // the check sees which items take part.
    EvaluateEnableRules(nullptr, ctx);
    CheckInsertEntries(nullptr, ctx, 1);
    EXPECT_EQ(static_cast<uint16_t>(rows[0].Stat), c.stat) << c.what;
  }
}

}  // namespace
