// The custom paper size and binding margin dialogs, and the Setup page's
// steps that open the feature dialogs.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/listgroup.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/feature_dialog_fixture.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/items.h"
#include "ui/rules/zoom.h"

namespace {

using zttest::FeatureDialogTest;

// Scripts the user's side of two dialogs and of the Setup page's steps, then checks what reached
// the shared context `ctx`. Run hands the open dialog to a callback that types, clicks and ends it
// with Ok or Cancel, so values can be checked both while it is open and afterwards. The step tests
// call functions that open a dialog themselves, so the user's action, and the answer to an
// expected message box, must be queued before the call. Control ids are plain numbers, and lengths
// are compared as the integers the code stores, cut off and not rounded.
class CustomSize : public FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would go on with a context that may not be there.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ctx->listGroup != nullptr);
    ASSERT_TRUE(ctx->listGroup->udPaper != nullptr);
    ctx->lpMediaSource->current = 7;  // limits 100..314 x 148..459 mm
    SetCustomSizeSet(ctx, 1);
    // Counts from one: type 1 is the entry that Paper(0) returns, so the dialog edits the entry
    // the tests read.
    ctx->lpUDPaperType->current = 1;
  }
  // Returns the live entry and not a copy, so a test sees each edit while the dialog is still
  // open. The index counts from zero.
  UdPaperEntry& Paper(int i) { return ctx->listGroup->udPaper->entry[i]; }
};

// Widths are stored as mm * 10000 / 254, cut off: 210 mm gives 8267 and 297 mm gives 11692. The
// way back has to round, since 8267 is 209.98 mm and must show as 210.
TEST_F(CustomSize, MillimetreEntryShowsAndStoresThousandthsOfAnInch) {
  ASSERT_EQ(Paper(0).width, 8267u);
  ASSERT_EQ(Run(kDlgCustomSize,
                [&](HWND d) {
                  EXPECT_EQ(Text(d, 2204), u"210mm");
                  PlatUiSetText(Item(d, 2204), u"297");
                  EXPECT_EQ(Paper(0).width, 11692u);
                  PlatUiSetText(Item(d, 2204), u"9999");  // above the maximum: the maximum at once
                  EXPECT_EQ(Text(d, 2204), u"314mm");
                  // The field needs the focus first, or moving to 2207 below would not count as
                  // leaving it and the unit would not come back.
                  PlatUiFocus(Item(d, 2204));
                  PlatUiSetText(Item(d, 2204), u"210");
                  EXPECT_EQ(Paper(0).width, 8267u);
                  PlatUiFocus(Item(d, 2207));  // the number left behind shows its unit again
                  EXPECT_EQ(Text(d, 2204), u"210mm");
                  PlatUiSetText(Item(d, 2207), u"250");
                  EXPECT_NE(Text(d, 2201).find(u"(210 x 250mm)"), std::u16string::npos);
                  Ok(d);
                }),
            IDOK);
  EXPECT_EQ(Paper(0).length, 250u * 10000 / 254);
  // Two conversions that both cut off lose a tenth: 210 mm is stored as 8267, and 8267 * 1000 /
  // 3937 is 2099, not 2100.
  EXPECT_EQ(ctx->UDPaperWidth.current, 8267u * 1000 / 3937);  // tenths of a millimetre
  EXPECT_EQ(ctx->lpUDPaperType->current, 1);
}

TEST_F(CustomSize, InchEntryTakesThreeDecimalsAndSwitchingUnitsConvertsTheLimits) {
  Run(kDlgCustomSize, [&](HWND d) {
    PlatUiClick(Item(d, 2219));
    EXPECT_EQ(Paper(0).unit, 2);
    EXPECT_EQ(Text(d, 2204), u"8.267inch");
    // The limit is converted from millimetres along with the value: 314 * 10000 / 254 = 12362, or
    // 12.362 inches.
    EXPECT_EQ(FeatureWords(ctx).workWidth.maximum, 314u * 10000 / 254);
    PlatUiSetText(Item(d, 2204), u"8.5");
    EXPECT_EQ(Paper(0).width, 8500u);
    PlatUiSetText(Item(d, 2204), u"");
    PlatUiType(Item(d, 2204), u"8.5001.");  // a fourth decimal and a second point are refused
    EXPECT_EQ(Text(d, 2204), u"8.500");
    EXPECT_EQ(PlatUiBeepCount(), 2u);
    // Back in millimetres the stored 8500 is 215.9 mm, which the field shows rounded to 216.
    PlatUiClick(Item(d, 2218));
    EXPECT_EQ(Text(d, 2204), u"216mm");
    Ok(d);
  });
  EXPECT_EQ(Paper(0).unit, 1);
}

TEST_F(CustomSize, NamesMustBeGivenAndDiffer) {
  Run(kDlgCustomSize, [&](HWND d) {
    WCHAR other[17] = {};
    Paper(1).name.Get(other, 17);
    PlatUiSetText(Item(d, 2215), other);
    // The answer is queued before OK because the box opens inside that call. A refused name leaves
    // the dialog open, so the same window takes the next attempt.
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);
    EXPECT_EQ(LastBoxText(), StrGet(25004));
    PlatUiSetText(Item(d, 2215), u"");
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);
    EXPECT_EQ(LastBoxText(), StrGet(25003));
    PlatUiSetText(Item(d, 2215), u"Mine");
    Ok(d);
  });
  EXPECT_EQ(Paper(0).name.Str(), u"Mine");
  WCHAR small[54];
  // The limit is on the size of the buffer, not on the text: the name built below has only 17
  // characters, yet 54 units are refused with 0 and 55 are accepted.
  EXPECT_EQ(CustomSizeFormatName(ctx, 1, small, 54, 2), 0u);
  WCHAR big[55];
  EXPECT_EQ(CustomSizeFormatName(ctx, 1, big, 55, 2), 1u);
  EXPECT_EQ(std::u16string(big), u"Mine(210 x 210mm)");
}

TEST_F(CustomSize, SetupStepKeepsTheCopyOnlyOnOk) {
  const uint16_t before = ctx->lpMediaSize->current;
  const UdPaperEntry saved = Paper(0);
  UiContext* page = ctx;
  SetupStepHooks hooks{};
  // The queue takes a plain function pointer, so this lambda can capture nothing and finds its
  // controls with GetDlgItem on the window it is given.
  PlatUiQueueAction(
      [](HWND d, void*) {
        PlatUiSetText(GetDlgItem(d, 2204), u"300");
        PlatUiClick(GetDlgItem(d, IDCANCEL));
      },
      nullptr);
  EXPECT_FALSE(SetupPaperStep(nullptr, &page, 111, 512, hooks));
  EXPECT_EQ(page, ctx);
  EXPECT_EQ(ctx->lpMediaSize->current, before);
  // Comparing the whole entry also catches a changed name, unit or length, not just the width
  // typed above.
  EXPECT_EQ(std::memcmp(&Paper(0), &saved, sizeof saved), 0);

  PlatUiQueueAction(
      [](HWND d, void*) {
        PlatUiSetText(GetDlgItem(d, 2204), u"300");
        PlatUiClick(GetDlgItem(d, IDOK));
      },
      nullptr);
  EXPECT_TRUE(SetupPaperStep(nullptr, &page, 111, 512, hooks));
  EXPECT_EQ(page, ctx);
  // 300 * 10000 / 254 = 11811, this time kept because the dialog was left with OK.
  EXPECT_EQ(Paper(0).width, 300u * 10000 / 254);
  EXPECT_EQ(ctx->lpUDPaperType->current, 1);
}

// Confirming the dialog asks whether the paper becomes the custom size just
// set: Yes takes it, No keeps the paper chosen before.
TEST_F(CustomSize, ConfirmedCustomSizeIsAskedAboutAndNoKeepsThePaper) {
  BindItems(ctx);
  const uint16_t before = ctx->lpMediaSize->current;
  // If the paper were already 513, the Yes and No answers would end alike and the check below
  // would prove nothing.
  ASSERT_NE(before, 513);
  // No has to come first: Yes changes the paper to 513, after which `before` would no longer be
  // the paper that No keeps.
  for (const int answer : {IDNO, IDYES}) {
    UiContext* page = ctx;
    SetupStepHooks hooks{};
    PlatUiQueueAction([](HWND d, void*) { PlatUiClick(GetDlgItem(d, IDOK)); }, nullptr);
    PlatUiQueueMessageBoxAnswer(answer);
    // Boxes are indexed from zero, so the count taken before the step is also the index of the box
    // the step opens.
    const UINT boxes = PlatUiMessageBoxCount();
    SetupPaperStep(nullptr, &page, kIdcSetupDocumentSizeList, 512, hooks);  // the custom-size entry
    ASSERT_EQ(PlatUiMessageBoxCount(), boxes + 1) << answer;
    PLATUI_MSGBOX box{};
    ASSERT_TRUE(PlatUiMessageBox(boxes, &box));
    EXPECT_EQ(std::u16string(box.caption), std::u16string(StrGet(21008)));
    EXPECT_EQ(std::u16string(box.text), FormatStr(22215, GetItemCaption(kIdcSetupDocumentSizeList)));
    // The low four bits hold the button set; the mask drops the icon and default-button flags.
    EXPECT_EQ(box.type & 0xF, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(ctx->lpMediaSize->current, answer == IDYES ? 513 : before) << answer;
  }
}

class BindMargin : public FeatureDialogTest {
 protected:
  // Sets everything the range depends on except the zoom, plus the values Cancel must restore, so
  // no case inherits from the one before. `on` drives both switches together.
  void Bind(uint16_t document, uint16_t output, bool on, uint16_t mode) {
    ctx->lpMediaSize->current = document;
    ctx->lpOutputPaper->current = output;
    ctx->BindMargin_Check.current = on ? 1 : 0;
    ctx->Layout_Check2.current = on ? 1 : 0;
    ctx->lpMarginMode->current = mode;
    ctx->lpBindMargin->current = 1;
    ctx->fMargin.current = ctx->bMargin.current = 10;
    ctx->MarginEqual_Check.current = 0;
  }
};

TEST_F(BindMargin, RangeFollowsPapersAndBinding) {
  // A3 document on A5 output, bound on the left with a 10 mm margin: the
  // printable A5 width (13342 + 1000 given back) less the A3 width (29192) at
  // the smallest zoom, in mm.
  struct Case {
    bool on;
    uint16_t mode, zoomMin;
    const char16_t* front;
    // The mode expected while the dialog is open. It differs from `mode` only in the last case,
    // where the A3 width at 50% is 14596, more than the 14342 available.
    uint16_t modeAfter;
  } cases[] = {
      {false, 2, 40, u"(0-50mm)", 2},  // binding off: the full range
      {true, 1, 40, u"(0-50mm)", 1},   // parallel shift: the full range
      {true, 2, 25, u"(0-50mm)", 2},   // (14342 - 7298) / 100 = 70, beyond the maximum
      {true, 2, 40, u"(0-26mm)", 2},   // (14342 - 11676) / 100 = 26
      {true, 2, 50, u"(0-50mm)", 1},   // no room at all: back to parallel shift
  };
  for (const Case& c : cases) {
    Bind(8, 11, c.on, c.mode);
    ctx->Zoom.minimum = c.zoomMin;
    Run(kDlgBindMargin, [&](HWND d) {
      EXPECT_EQ(Text(d, 2308), c.front) << "zoom " << c.zoomMin << " mode " << c.mode;
      EXPECT_EQ(Text(d, 2312), c.front);
      // All three conditions are false only in the last case, the one with no room, so that is
      // where the button must be disabled.
      EXPECT_EQ(Enabled(d, 2302), c.modeAfter == 2 || !c.on || c.mode == 1);
      Cancel(d);
    });
    EXPECT_EQ(ctx->lpMarginMode->current, c.mode);  // Cancel puts a forced mode back too
  }
}

TEST_F(BindMargin, CancelPutsTheFiveValuesBackAndOkAppendsTheMargins) {
  // Mode 1 is parallel shift, which keeps the full range of 0 to 50 whatever the papers, so 99
  // below is cut to 50.
  Bind(9, 9, true, 1);
  Run(kDlgBindMargin, [&](HWND d) {
    for (LRESULT i = 0; i < SendMessageW(Item(d, 2304), CB_GETCOUNT, 0, 0); ++i) {
      // CB_GETLBTEXT is given no buffer length, so the array must hold the longest entry and its
      // terminator.
      WCHAR text[80] = {};
      SendMessageW(Item(d, 2304), CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      EXPECT_NE(std::u16string(text), StrGet(21205));  // never the dialog's own entry
    }
    PlatUiClick(Item(d, 2315));  // same value: typing the front copies into the back
    EXPECT_FALSE(Enabled(d, 2310));
    PlatUiSetText(Item(d, 2306), u"99");
    EXPECT_EQ(Text(d, 2306), u"50");
    EXPECT_EQ(Text(d, 2310), u"50");
    // Changes the mode and the position as well, so that all five values differ from their start
    // before Cancel.
    PlatUiClick(Item(d, 2302));
    PlatUiSelect(Item(d, 2304), 1);
    Cancel(d);
  });
  EXPECT_EQ(ctx->fMargin.current, 10);
  EXPECT_EQ(ctx->bMargin.current, 10);
  EXPECT_EQ(ctx->MarginEqual_Check.current, 0);
  EXPECT_EQ(ctx->lpMarginMode->current, 1);
  EXPECT_EQ(ctx->lpBindMargin->current, 1);

  const UINT boxes = PlatUiMessageBoxCount();
  Run(kDlgBindMargin, [&](HWND d) {
    // The earlier Cancel switched the equal-margins check off again, so the back field does not
    // follow and can be emptied on its own.
    PlatUiSetText(Item(d, 2306), u"12");
    PlatUiSetText(Item(d, 2310), u"");
    PlatUiFocus(Item(d, 2310));
    PlatUiFocus(Item(d, IDCANCEL));  // leaving for Cancel checks nothing
    EXPECT_EQ(PlatUiMessageBoxCount(), boxes);
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);  // OK checks: the empty back field is refused and set to the minimum
    // The refusal must leave the window alive, since the remaining steps act on it.
    ASSERT_TRUE(IsWindow(d));
    EXPECT_EQ(Text(d, 2310), u"0");
    EXPECT_EQ(GetFocus(), Item(d, 2310));
    PlatUiSetText(Item(d, 2310), u"");
    PlatUiQueueMessageBoxAnswer(IDOK);
    PlatUiFocus(Item(d, 2306));  // leaving for another field checks too
    // One box came from OK and one from moving to the front field; moving to Cancel added none.
    EXPECT_EQ(PlatUiMessageBoxCount(), boxes + 2);
    PlatUiSetText(Item(d, 2310), u"7");
    PlatUiFocus(Item(d, IDCANCEL));
    Ok(d);
  });
  EXPECT_EQ(LastBoxText(), FormatStr(21014, StrGet(21480), 0, 50));
  EXPECT_EQ(ctx->fMargin.current, 12);
  EXPECT_EQ(ctx->bMargin.current, 7);
  const std::u16string caption = ctx->lpBindMargin->Items()[0].name;
  // The suffix is exactly 10 characters. A caption shorter than that would make the subtraction
  // wrap and substr throw.
  EXPECT_EQ(caption.substr(caption.size() - 10), u"(12, 7 mm)");
}

class SetupSteps : public FeatureDialogTest {
 protected:
  SetupStepHooks hooks{};
};

TEST_F(SetupSteps, ConfidentialOutputWithoutAPasswordFallsBackToNormalOutput) {
  ASSERT_TRUE(ctx->lpOutputMethod != nullptr);
  ctx->lpOutputMethod->current = 1;
  PlatUiQueueAction([](HWND d, void*) { PlatUiClick(GetDlgItem(d, IDOK)); }, nullptr);
  PlatUiQueueMessageBoxAnswer(IDOK);
  // The argument is a list index counted from zero and the method is one more: index 1 asks for
  // method 2, which without a password drops back to 1.
  SetupOutputMethodStep(nullptr, ctx, 1, hooks);
  EXPECT_EQ(ctx->lpOutputMethod->current, 1);
  EXPECT_EQ(GetConfidentialMode(ctx), 1u);
  EXPECT_EQ(LastBoxText(), StrGet(25202));
  EXPECT_EQ(PlatUiLastBeep(), static_cast<UINT>(MB_ICONEXCLAMATION));

  // With a password typed the method stays.
  PlatUiQueueAction(
      [](HWND d, void*) {
        // The password goes into both edits; the step then keeps method 2 and the text can be read
        // back from the context.
        PlatUiType(GetDlgItem(d, 1802), u"pw12");
        PlatUiType(GetDlgItem(d, 1808), u"pw12");
        PlatUiClick(GetDlgItem(d, IDOK));
      },
      nullptr);
  SetupOutputMethodStep(nullptr, ctx, 1, hooks);
  EXPECT_EQ(ctx->lpOutputMethod->current, 2);
  EXPECT_EQ(StoredPassword(), u"pw12");
}

TEST_F(SetupSteps, BoxSaveNeedsABoxNumberAndTheConfidentialBoxAPassword) {
  ASSERT_TRUE(ctx->lpOutputMethod != nullptr);
  PlatUiQueueAction([](HWND d, void*) { PlatUiClick(GetDlgItem(d, IDOK)); }, nullptr);
  PlatUiQueueMessageBoxAnswer(IDOK);
  SetupOutputMethodStep(nullptr, ctx, 3, hooks);  // method 4
  EXPECT_EQ(ctx->lpOutputMethod->current, 1);
  PLATUI_MSGBOX box{};
  PlatUiMessageBox(PlatUiMessageBoxCount() - 1, &box);
  EXPECT_EQ(std::u16string(box.caption), StrGet(20021));
  EXPECT_EQ(std::u16string(box.text), StrGet(25302));

  // Switched on first, so the 0 found after the step shows that the missing password cleared it.
  ctx->Password_Check.current = 1;
  PlatUiQueueAction([](HWND d, void*) { PlatUiClick(GetDlgItem(d, IDOK)); }, nullptr);
  PlatUiQueueMessageBoxAnswer(IDOK);
  SetupConfidentialStep(nullptr, ctx, hooks);
  EXPECT_EQ(ctx->Password_Check.current, 0);
  EXPECT_EQ(LastBoxText(), StrGet(25201));
}


TEST_F(SetupSteps, PrintPositionEntryKeepsThePaperAWidePaperGoesOnAfterTheDialog) {
  const uint16_t before = ctx->lpOutputPaper->current;
  UiContext* page = ctx;
  int opened = 0;
  // Counts its runs through the context pointer, which shows that the dialog really opened
  // although both runs cancel it.
  auto cancel = [](HWND d, void* n) {
    ++*static_cast<int*>(n);
    PlatUiClick(GetDlgItem(d, IDCANCEL));
  };
  PlatUiQueueAction(cancel, &opened);
  EXPECT_FALSE(SetupPaperStep(nullptr, &page, 114, 511, hooks));
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(ctx->lpOutputPaper->current, before);

  PlatUiQueueAction(cancel, &opened);
  // 8262 is 8192 + 70, so bit 0x2000 is set. The step returns true here although the dialog was
  // cancelled, unlike for entry 511 above.
  EXPECT_TRUE(SetupPaperStep(nullptr, &page, 114, 8262, hooks));  // a wide paper (bit 0x2000)
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(ctx->ActiveDialogId, kSetupPageId);
}

}  // namespace
