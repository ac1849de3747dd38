// The constraint solver on a settings object of a test printer: what a user
// change, the start of a sheet and a run without a stable result show and
// leave behind. Message boxes are recorded and answered by the test.
#include <gtest/gtest.h>

#include <string>

#include "settings/oswrap.h"
#include "ui/ids/pages.h"
#include "ui/rules/apply.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "uictx_sheet_fixture.h"

namespace zttest {
namespace {

std::u16string Fmt(DWORD id, const WCHAR* a) {
  WCHAR out[1100] = {};
  wsprintfW(out, StrGet(id), a ? a : u"");
  return out;
}
std::u16string Fmt(DWORD id, const WCHAR* a, const WCHAR* b) {
  WCHAR out[1100] = {};
  wsprintfW(out, StrGet(id), a ? a : u"", b ? b : u"");
  return out;
}
std::u16string Product() { return std::u16string(GetModelName()) + u" " + GetPdlName(); }

class SolverTest : public SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    ctx->ActiveDialogId = 100;
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
  }
  void TearDown() override {
    SetSolverTestPass(nullptr);
    if (ctx) FreeDeferredChange(nullptr, ctx);
    SheetContextTest::TearDown();
  }
  uint16_t Value(uint16_t item) {
    BindItems(ctx);
    return GetItemValue(item);
  }
  void Set(uint16_t item, uint16_t value) {
    BindItems(ctx);
    SetItemValue(item, value);
  }
  // The bypass tray with the front cover from it: both paper types take part.
  void BypassWithCover() {
    Set(142, 0);  // sorting does not go with a front cover
    Set(120, 4);
    Set(201, 1);
    Set(212, 4);
    Set(122, 1);
    Set(231, 1);
    EvaluateEnableRules(nullptr, ctx);
    ASSERT_EQ(IsItemEnabled(122), 1u);
    ASSERT_EQ(IsItemEnabled(231), 1u);
  }
};

TEST_F(SolverTest, AChangeNoRuleTouchesAppliesSilently) {
  ResolveAfterChangeTo(nullptr, ctx, 103, 5);
  EXPECT_EQ(Value(103), 5);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ctx->SolverMode, 0);
}

TEST_F(SolverTest, PaperTypeFollowsTheBypassPaperTypeOnYesOnly) {
  BypassWithCover();
  const std::u16string caption = Fmt(22203, GetItemCaption(122));
  const std::u16string text = Fmt(22212, GetItemCaption(122)) + Fmt(22310, GetItemCaption(231), GetValueCaption(231, 2)) +
                              StrGet(22214);

  PlatUiQueueMessageBoxAnswer(IDNO);
  ResolveAfterChangeTo(nullptr, ctx, 122, 2);
  EXPECT_EQ(Value(122), 1);  // No: nothing changed
  EXPECT_EQ(Value(231), 1);

  PlatUiQueueMessageBoxAnswer(IDYES);
  ResolveAfterChangeTo(nullptr, ctx, 122, 2);
  EXPECT_EQ(Value(122), 2);  // Yes: both
  EXPECT_EQ(Value(231), 2);

  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  for (const Box& b : boxes) {
    EXPECT_EQ(b.caption, caption);
    EXPECT_EQ(b.text, text);
    EXPECT_EQ(b.type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
  }
}

TEST_F(SolverTest, ARefusalListsTheBlockingSettingsAndReverts) {
  SetSolverTestPass([](UiContext*, ChangeList&, ChangeRecord& record) {
    record.blocking.push_back({114, 88});
    AddForced(record, 130, 0, FORCED_HARD_CODED);
  });
  Set(114, 88);
  ResolveAfterChangeTo(nullptr, ctx, 130, 1);
  EXPECT_EQ(Value(130), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, Fmt(22203, GetItemCaption(130)));
  EXPECT_EQ(boxes[0].text, Fmt(22213, GetItemCaption(130)) + u"   " + GetItemCaption(114) + u" : " +
                               GetValueCaption(114, 88) + u"\n");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(SolverTest, StapleOnAPaperThatCannotBeStapledIsRefused) {
  Set(804, 2);  // an output unit that staples
  Set(123, 1);
  Set(111, 88);
  Set(114, 88);  // staple capability 3
  EvaluateEnableRules(nullptr, ctx);
  ResolveAfterChangeTo(nullptr, ctx, 130, 1);
  EXPECT_EQ(Value(130), 0);  // reverted
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, Fmt(22203, GetItemCaption(130)));
  EXPECT_EQ(boxes[0].text, Fmt(22213, GetItemCaption(130)) + u"   " + GetItemCaption(114) + u" : " +
                               GetValueCaption(114, 88) + u"\n");
}

TEST_F(SolverTest, SimpleFinishingAgainstBookbindingAsksFirst) {
  Set(123, 0);
  Set(301, 1);
  EvaluateEnableRules(nullptr, ctx);
  const std::u16string text = Fmt(22212, GetItemCaption(123)) + Fmt(22310, GetItemCaption(301), GetValueCaption(301, 0)) +
                              StrGet(22214);
  PlatUiQueueMessageBoxAnswer(IDNO);
  ResolveAfterChangeTo(nullptr, ctx, 123, 1);
  EXPECT_EQ(Value(123), 0);
  EXPECT_EQ(Value(301), 1);
  PlatUiQueueMessageBoxAnswer(IDYES);
  ResolveAfterChangeTo(nullptr, ctx, 123, 1);
  EXPECT_EQ(Value(123), 1);
  EXPECT_EQ(Value(301), 0);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, text);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
}

TEST_F(SolverTest, APairThatNeverSettlesEndsUnresolvedAfter21Iterations) {
  static int iterations;
  iterations = 0;
  SetSolverTestPass([](UiContext*, ChangeList&, ChangeRecord& record) {
    ++iterations;
    AddForced(record, 142, GetItemValue(142) == 1 ? 0 : 1, FORCED_RULE);  // flips every time
  });
  const uint16_t before = Value(103);
  ResolveAfterChangeTo(nullptr, ctx, 103, 7);
  EXPECT_EQ(iterations, kMaxSolverIterations);
  EXPECT_EQ(Value(103), before);  // reverted
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, Product());
  EXPECT_EQ(boxes[0].text, std::u16string(StrGet(22201)));
}

TEST_F(SolverTest, RestoreDefaultsResetsItsGroupOnly) {
  const uint16_t copies = static_cast<uint16_t>(GetItemDefault(103));
  const uint16_t ownGroup = Value(701);
  Set(103, copies + 3);
  Set(701, ownGroup ? 0 : 1);  // the Font page's item is not in the Setup group
  ResolveAfterChange(nullptr, ctx, 151);
  EXPECT_EQ(Value(103), copies);
  EXPECT_NE(Value(701), ownGroup);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SolverTest, StartOverFactorySettingsChangesNothingAndShowsNothing) {
  auto values = [this] {
    std::vector<uint16_t> v;
    for (size_t row = 0; row < g_uiItemCount; ++row) v.push_back(Value(kUiItems[row].id));
    return v;
  };
  const std::vector<uint16_t> before = values();
  ResolveAtStart(nullptr, ctx);
  EXPECT_EQ(values(), before);
  ctx->deferredMessageFlag = 1;
  ShowPendingSolverMessage(nullptr, ctx);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(ctx->deferredMessage, nullptr);
}

TEST_F(SolverTest, StartResolvesAProhibitedCombinationAndTellsOnce) {
  BypassWithCover();
  Set(122, 3);  // differs from the bypass paper type
  ResolveAtStart(nullptr, ctx);
  EXPECT_EQ(Value(122), Value(231));
  EXPECT_TRUE(Boxes().empty());  // nothing before a page is drawn
  ctx->deferredMessageFlag = 1;
  ShowPendingSolverMessage(nullptr, ctx);
  ShowPendingSolverMessage(nullptr, ctx);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, Product());
  EXPECT_EQ(boxes[0].text, std::u16string(StrGet(22221)) + Fmt(22310, GetItemCaption(122), GetValueCaption(122, 1)));
}

TEST_F(SolverTest, LayoutChangeKeepsThePageOrder) {
  struct Case {
    uint16_t layout, order;
    ChangeEntry expect;
  } cases[] = {{1, 4, {127, 4, 1}}, {5, 2, {127, 2, 3}}};
  for (const Case& c : cases) {
    Set(127, c.order);
    std::vector<ChangeEntry> entries{{125, 2, c.layout}};
    AddLayoutOrderChange(ctx, entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].item, c.expect.item);
    EXPECT_EQ(entries[1].oldValue, c.expect.oldValue);
    EXPECT_EQ(entries[1].newValue, c.expect.newValue);
    EXPECT_EQ(Value(127), c.expect.newValue);
  }
}

// A device-dependent list left with no allowed option after its check box
// went on (not from the Options page) takes its default, and the pass
// reports that choice like any other it makes.
TEST_F(SolverTest, ADeviceListWithNoAllowedOptionTakesItsDefaultAndReportsIt) {
  OptionList* centre = ctx->lpCenterFinish;
  ASSERT_NE(centre, nullptr);
  const uint16_t options = centre->count;
  const uint16_t other = centre->defaultValue == 5 ? 6 : 5;  // a value no map replaces
  Set(kIdcFinishingCenterFinishCheck, 0);
  centre->current = other;
  SnapshotUiItems(ctx);
  Set(kIdcFinishingCenterFinishCheck, 1);
  ChangeList list;
  list.trigger = kIdcFinishingCenterFinishCheck;
  list.entries = {{kIdcFinishingCenterFinishCheck, 0, 1}};
  list.firstCount = 1;
  ChangeRecord record;
  centre->count = 0;  // the installed unit offers none of the options
  const uint32_t bits = RunSpecialPasses(nullptr, ctx, list, record);
  centre->count = options;
  EXPECT_TRUE(bits & 2);
  bool forced = false;
  for (const ForcedChange& f : record.forced)
    forced |= f.item == kIdcFinishingCenterFinishList && f.value == centre->defaultValue && f.kind == FORCED_DEVICE_LIST;
  EXPECT_TRUE(forced);
}

// A change on the Options page keeps a centre finish that the units still
// allow while the centre finish is off, whatever the other settings say (the
// rules judge those when it is switched on); one the units no longer allow
// moves, and the message says so.
TEST_F(SolverTest, InstallingAUnitKeepsTheStoredCentreFinishItStillAllows) {
  Set(kIdcOptionsOutputUnitList, 3);  // the saddle finisher
  Set(kIdcSetupSortCheck, 1);          // sorting, which a stitched set does not take
  Set(kIdcFinishingCenterFinishCheck, 0);
  Set(kIdcFinishingCenterFinishList, 1);
  EvaluateEnableRules(nullptr, ctx);
  ctx->ActiveDialogId = 800;
  ResolveAfterChangeTo(nullptr, ctx, kIdcOptionsPunchUnitList, 3);  // the Z-folder added
  EXPECT_EQ(Value(kIdcOptionsPunchUnitList), 3);
  EXPECT_EQ(Value(kIdcFinishingCenterFinishList), 1);
  EXPECT_TRUE(Boxes().empty());

  PlatUiQueueMessageBoxAnswer(IDYES);
  ResolveAfterChangeTo(nullptr, ctx, kIdcOptionsOutputUnitList, 2);  // the finisher: Z-folds only
  EXPECT_EQ(Value(kIdcOptionsOutputUnitList), 2);
  EXPECT_EQ(Value(kIdcFinishingCenterFinishList), 5);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(Fmt(22310, GetItemCaption(kIdcFinishingCenterFinishList),
                                   GetValueCaption(kIdcFinishingCenterFinishList, 5))),
            std::u16string::npos);
}

// A row that names a radio group's value fires from the button that writes
// it: sorting with the trial print "none", in either order, does not stand.
TEST_F(SolverTest, ARowOfARadioGroupFiresFromTheButtonThatWritesItsValue) {
  ctx->ActiveDialogId = 300;
  for (const bool sortFirst : {true, false}) {
    SCOPED_TRACE(sortFirst);
    Set(kIdcSetupSortCheck, sortFirst ? 1 : 0);
    Set(kIdcFinishingCheck, 1);
    Set(kIdcFinishingPauseCheck, 1);
    Set(kIdcFinishingProofOn, 1);
    EvaluateEnableRules(nullptr, ctx);
    PlatUiQueueMessageBoxAnswer(IDYES);
    if (sortFirst) {
      ResolveAfterChangeTo(nullptr, ctx, kIdcFinishingProofOff, 2);
      EXPECT_EQ(Value(kIdcFinishingProofOn), 2);
      EXPECT_EQ(Value(kIdcSetupSortCheck), 0);
    } else {
      ResolveAfterChangeTo(nullptr, ctx, kIdcFinishingProofOff, 2);
      ctx->ActiveDialogId = 100;
      ResolveAfterChangeTo(nullptr, ctx, kIdcSetupSortCheck, 1);
      EXPECT_EQ(Value(kIdcSetupSortCheck), 1);
      EXPECT_EQ(Value(kIdcFinishingPauseCheck), 0);
    }
  }
}

// Offset in the top tray, which takes no finishing, in either order.
TEST_F(SolverTest, TheTopTrayTakesNoOffsetInEitherOrder) {
  Set(kIdcOptionsOutputUnitList, 2);
  EvaluateEnableRules(nullptr, ctx);
  for (const bool trayFirst : {true, false}) {
    SCOPED_TRACE(trayFirst);
    Set(kIdcSetupOutputTrayList, trayFirst ? 3 : 2);
    Set(kIdcSetupGroupCheck, trayFirst ? 0 : 1);
    EvaluateEnableRules(nullptr, ctx);
    PlatUiQueueMessageBoxAnswer(IDYES);
    if (trayFirst) ResolveAfterChangeTo(nullptr, ctx, kIdcSetupGroupCheck, 1);
    else ResolveAfterChangeTo(nullptr, ctx, kIdcSetupOutputTrayList, 3);
    EXPECT_FALSE(Value(kIdcSetupOutputTrayList) == 3 && Value(kIdcSetupGroupCheck) == 1);
  }
}

TEST_F(SolverTest, DialogAndRecallListsHoldOnlyWhatChanged) {
  SnapshotUiItems(ctx);
  BuildDialogChangeList(ctx, 2300);
  EXPECT_EQ(ctx->dialogChangeCount, 0);
  Set(2306, Value(2306) + 1);
  Set(2405, Value(2405) == 2 ? 3 : 2);  // an insert-entry dialog item: not recalled
  BuildDialogChangeList(ctx, 2300);
  ASSERT_EQ(ctx->dialogChangeCount, 1);
  EXPECT_EQ(DialogChanges(ctx)[0].item, 2306);
  BuildRecallChangeList(ctx);
  ASSERT_EQ(ctx->recallChangeCount, 1);
  EXPECT_EQ(RecallChanges(ctx)[0].item, 2306);
  EXPECT_EQ(RecallChanges(ctx)[0].oldValue, RecallChanges(ctx)[0].newValue);
  FreeDialogChangeList(ctx);
  FreeRecallChangeList(ctx);
}

}  // namespace
}  // namespace zttest
