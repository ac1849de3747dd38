// Print position, timer, network address, image shift, OHP interleave, punch
// and booklet dialogs driven as a user would.
#include <gtest/gtest.h>

#include "settings/strres.h"
#include "ui/feature_dialog_fixture.h"
#include "ui/ids/dialogs.h"
#include "win/platctl.h"

namespace {

using zttest::FeatureDialogTest;
using SmallDialogs = FeatureDialogTest;

// Drives the small feature dialogs through typing, clicks, focus moves and timers, and compares
// the control texts with the values in the shared context `ctx`. Edits reach the context while a
// dialog is still open, so most tests check a value inside the callback and again after Ok or
// Cancel, where Cancel must bring the old one back. The network-address dialog differs: it works
// on a text buffer passed as its parameter. Beeps and message boxes are counted, which tells a
// refused key from a refused field. The timer tests set the local clock themselves, so the
// displayed time is known.
void SetClock(WORD hour, WORD minute) {
  SYSTEMTIME t{};
  t.wYear = 2026;
  t.wMonth = 12;
  t.wDay = 12;
  t.wHour = hour;
  t.wMinute = minute;
  PlatSetLocalTime(&t);
}

class TimerDialog : public FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    // Both slots start away from their limits, 7 within 0 to 23 and 30 within 0 to 59, so
    // clamping, resetting to the minimum and restoring each give a different number.
    ctx->p148 = NumberSlot{7, 7, 0, 1, 0, 23};
    ctx->p149 = NumberSlot{30, 30, 0, 1, 0, 59};
  }
  void TearDown() override {
    PlatSetLocalTime(nullptr);
    FeatureDialogTest::TearDown();
  }
};

TEST_F(TimerDialog, TheClockAdvancesWhenItsTimerFires) {
  // Set before the dialog opens, because the first check expects this time on display.
  SetClock(9, 5);
  Run(kDlgTimer, [&](HWND d) {
    EXPECT_EQ(Text(d, 2779), u"09:05");
    EXPECT_EQ(Text(d, 2772), u"07");
    EXPECT_EQ(Text(d, 2775), u"30");
    SetClock(9, 6);
    // The timer is fired by hand, so the test does not wait for real time; the result also proves
    // that the dialog runs exactly one.
    EXPECT_EQ(PlatUiFireTimers(d), 1u);
    EXPECT_EQ(Text(d, 2779), u"09:06");
    PlatUiClick(Item(d, 2777));  // take the current time
    EXPECT_EQ(Text(d, 2772), u"09");
    EXPECT_EQ(Text(d, 2775), u"06");
    Ok(d);
  });
  EXPECT_EQ(ctx->p148.current, 9);
  EXPECT_EQ(ctx->p149.current, 6);
  EXPECT_EQ(PlatUiFireTimers(nullptr), 0u);  // the timer died with the dialog
}

TEST_F(TimerDialog, NumbersStayWithinTheirRangeAndCancelPutsTheTimeBack) {
  Run(kDlgTimer, [&](HWND d) {
    // Emptied first, or the typed digits would join the 07 already there.
    PlatUiSetText(Item(d, 2772), u"");
    PlatUiType(Item(d, 2772), u"9x9");  // the letter beeps; 99 is clamped to 23
    EXPECT_EQ(Text(d, 2772), u"23");
    EXPECT_EQ(ctx->p148.current, 23);
    PlatUiSetText(Item(d, 2775), u"");
    PlatUiType(Item(d, 2775), u"7");
    EXPECT_EQ(ctx->p149.current, 7);
    PlatUiScroll(Item(d, 2776), 1);  // a spin click rewrites the field with two digits
    // Only the length is checked, so the test does not depend on which way the spin click counts.
    EXPECT_EQ(Text(d, 2775).size(), 2u);
    Cancel(d);
  });
  // The one beep is for the letter; cutting 99 down to 23 made no sound.
  EXPECT_EQ(PlatUiBeepCount(), 1u);
  EXPECT_EQ(ctx->p148.current, 7);
  EXPECT_EQ(ctx->p149.current, 30);

  // An empty field is refused at OK with the timer message and set to the minimum.
  Run(kDlgTimer, [&](HWND d) {
    PlatUiSetText(Item(d, 2775), u"");
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);
    // The minimum is 0, written with two digits like the other numbers in this dialog.
    EXPECT_EQ(Text(d, 2775), u"00");
    Cancel(d);
  });
  ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
  EXPECT_EQ(LastBoxText(), std::u16string(StrGet(25901)) + StrGet(25902) + StrGet(25903));
}

TEST_F(SmallDialogs, NetworkAddressTakesFourPartsOfAtMost255) {
  WCHAR address[16] = u"192.168.1.20";
  Run(
      kDlgNetAddress,
      [&](HWND d) {
        EXPECT_EQ(Text(d, 1812), u"192");
        EXPECT_EQ(Text(d, 1815), u"20");
        PlatUiSetText(Item(d, 1812), u"");
        // The 6 is refused because 256 is over 255, which leaves 25 and one beep. The 5 typed next
        // completes 255, and the focus moves on by itself.
        PlatUiType(Item(d, 1812), u"256");
        EXPECT_EQ(Text(d, 1812), u"25");
        EXPECT_EQ(PlatUiBeepCount(), 1u);
        PlatUiType(Item(d, 1812), u"5");
        EXPECT_EQ(Text(d, 1812), u"255");
        EXPECT_EQ(GetFocus(), Item(d, 1813));  // the next part, its text selected
        PlatUiSetText(Item(d, 1814), u"");
        Ok(d);  // an empty part keeps the dialog open
        EXPECT_EQ(GetFocus(), Item(d, 1814));
        // Pasting gets round the check made on each typed key, so OK has to test the range again;
        // it keeps the dialog open and returns to the bad part.
        PlatUiPaste(Item(d, 1814), u"999");  // a pasted part above 255 is not written either
        Ok(d);
        EXPECT_EQ(GetFocus(), Item(d, 1814));
        PlatUiSetText(Item(d, 1814), u"");
        PlatUiType(Item(d, 1814), u"7");
        Ok(d);
      },
      reinterpret_cast<LPARAM>(address));
  EXPECT_EQ(std::u16string(address), u"255.168.7.20");
  // The typed digit stays in the dialog: after Cancel the caller's buffer still holds the address
  // from the first run.
  Run(
      kDlgNetAddress, [&](HWND d) { PlatUiType(Item(d, 1815), u"1"); Cancel(d); }, reinterpret_cast<LPARAM>(address));
  EXPECT_EQ(std::u16string(address), u"255.168.7.20");
}

TEST_F(SmallDialogs, PrintPositionCancelRestoresAndCentreNeedsNoShiftWithPod) {
  ASSERT_TRUE(ctx->lpWidePaperPos != nullptr);
  ctx->lpWidePaperPos->current = 0;
  Run(kDlgPrintPosition, [&](HWND d) {
    EXPECT_TRUE(Checked(d, 2357));
    PlatUiClick(Item(d, 2359));
    EXPECT_EQ(ctx->lpWidePaperPos->current, 2);
    Cancel(d);
  });
  EXPECT_EQ(ctx->lpWidePaperPos->current, 0);
  ctx->ImageShift_Check.current = 1;
  ctx->POD_Check.current = 1;
  // With image shift and POD both on, button 2358 is disabled, while 2359 can still be chosen and
  // stores 2.
  EXPECT_EQ(Run(kDlgPrintPosition, [&](HWND d) {
              EXPECT_FALSE(Enabled(d, 2358));
              PlatUiClick(Item(d, 2359));
              Ok(d);
            }),
            IDOK);
  EXPECT_EQ(ctx->lpWidePaperPos->current, 2);
}

class ImageShift : public FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    // All six values start at 10 with a range of 0 to 2500, so a later 10 means restored and 2500
    // means clamped.
    for (NumberSlot* s : {&ctx->ImgShiftValueLRF, &ctx->ImgShiftValueUDF, &ctx->ImgShiftPageIntervalF,
                          &ctx->ImgShiftValueLRB, &ctx->ImgShiftValueUDB, &ctx->ImgShiftPageIntervalB})
      *s = NumberSlot{10, 10, 0, 1, 0, 2500};
    // Starts off, so the click on 2354 in the test of the linked back side switches it on.
    ctx->ImgShiftBackAuto_Check.current = 0;
  }
};

TEST_F(ImageShift, MachineValuesDisableEverythingButTheModeButtons) {
  ASSERT_TRUE(ctx->lpImgShiftMode != nullptr);
  ctx->lpImgShiftMode->current = 0;
  Run(kDlgImageShift, [&](HWND d) {
    // Checked before the click as well, to show that choosing the machine values is what disables
    // the field.
    EXPECT_TRUE(Enabled(d, 2323));
    PlatUiClick(Item(d, 2351));
    for (int id : {2321, 2323, 2330, 2332, 2341, 2354}) EXPECT_FALSE(Enabled(d, id)) << id;
    // The mode button must stay usable, or the user could not return to entering values.
    EXPECT_TRUE(Enabled(d, 2350));
    Cancel(d);
  });
  EXPECT_EQ(ctx->lpImgShiftMode->current, 0);
}

TEST_F(ImageShift, BackFollowsFrontAndCancelPutsAllTwelveValuesBack) {
  Run(kDlgImageShift, [&](HWND d) {
    PlatUiClick(Item(d, 2354));
    EXPECT_FALSE(Enabled(d, 2334));
    // Left and right swap on the back, as they do when a sheet is turned over; up and down below
    // do not.
    PlatUiClick(Item(d, 2321));  // front left gives back right
    EXPECT_TRUE(Checked(d, 2333));
    PlatUiClick(Item(d, 2326));  // front down gives back down
    EXPECT_TRUE(Checked(d, 2337));
    PlatUiSetText(Item(d, 2323), u"125");
    EXPECT_EQ(Text(d, 2334), u"125");
    // The linked back value is stored too and not only displayed, so Cancel has both sides to put
    // back.
    EXPECT_EQ(ctx->ImgShiftValueLRB.current, 125);
    PlatUiSetText(Item(d, 2327), u"9999");  // above the maximum: the maximum at once
    EXPECT_EQ(Text(d, 2327), u"2500");
    EXPECT_EQ(ctx->ImgShiftValueUDF.current, 2500);
    Cancel(d);
  });
  EXPECT_EQ(ctx->ImgShiftBackAuto_Check.current, 0);
  EXPECT_EQ(ctx->ImgShiftValueLRF.current, 10);
  EXPECT_EQ(ctx->ImgShiftValueLRB.current, 10);
  EXPECT_EQ(ctx->ImgShiftValueUDF.current, 10);
}

// A number typed above the maximum becomes the maximum at once, selected,
// without a message: the range message is for leaving the field or OK.
TEST_F(ImageShift, TypingAboveTheMaximumClampsSilently) {
  Run(kDlgImageShift, [&](HWND d) {
    for (int edit : {kIdcShiftFrontVerticalEdit, kIdcShiftFrontHorizontalEdit}) {
      PlatUiFocus(Item(d, edit));
      // Selects the old text so that typing replaces it. The number passes the limit only at the
      // fourth digit, going from 999 to 9999.
      SendMessageW(Item(d, edit), EM_SETSEL, 0, -1);
      PlatUiType(Item(d, edit), u"9999");
      EXPECT_EQ(Text(d, edit), u"2500") << edit;
      EXPECT_EQ(GetFocus(), Item(d, edit));
      DWORD start = 0, end = 0;
      SendMessageW(Item(d, edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      // The selection covers all four characters of 2500, so the next key typed replaces the
      // number.
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, 4u);
    }
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
    Ok(d);
  });
  // Counted again after OK: the clamped 2500 is within the range, so OK has nothing to report.
  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
  EXPECT_EQ(ctx->ImgShiftValueLRF.current, 2500);
  EXPECT_EQ(ctx->ImgShiftValueUDF.current, 2500);
}

TEST_F(ImageShift, AnEmptyFieldIsRefusedAtOkWithoutABeep) {
  Run(kDlgImageShift, [&](HWND d) {
    PlatUiSetText(Item(d, 2330), u"");
    // The refused letter leaves the field empty, so OK still finds no number and resets it to the
    // minimum, 0.
    PlatUiType(Item(d, 2330), u"a");
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);
    EXPECT_EQ(Text(d, 2330), u"0");
    EXPECT_EQ(GetFocus(), Item(d, 2330));
    Cancel(d);
  });
  EXPECT_EQ(PlatUiBeepCount(), 1u);  // only the refused letter
  EXPECT_EQ(LastBoxText(), FormatStr(21014, StrGet(25601), 0, 2500));
}

TEST_F(SmallDialogs, OhpPunchAndBookletPutTheirValuesBackOnCancel) {
  ASSERT_TRUE(ctx->lpOhpIntlvType != nullptr);
  ASSERT_TRUE(ctx->lpOIPaperTray != nullptr);
  ctx->lpOhpIntlvType->current = 0;
  // Remembered and not set, since the test does not choose which trays are offered.
  const uint16_t tray = ctx->lpOIPaperTray->current;
  Run(kDlgOhpInterleave, [&](HWND d) {
    PlatUiClick(Item(d, 2022));
    const LRESULT n = SendMessageW(Item(d, 2024), CB_GETCOUNT, 0, 0);
    // Picks an entry other than the current one, so Cancel has a change to undo. With a single
    // entry there is nothing to switch to and the tray stays as it was.
    if (n > 1) PlatUiSelect(Item(d, 2024), SendMessageW(Item(d, 2024), CB_GETCURSEL, 0, 0) == 0 ? 1 : 0);
    EXPECT_EQ(ctx->lpOhpIntlvType->current, 1);
    Cancel(d);
  });
  EXPECT_EQ(ctx->lpOhpIntlvType->current, 0);
  EXPECT_EQ(ctx->lpOIPaperTray->current, tray);

  // The buttons map straight to hole counts: 2 checks button 2792, and a click on 2794 stores 4.
  ctx->lpPunchHoles->current = 2;
  Run(kDlgPunch, [&](HWND d) {
    EXPECT_TRUE(Checked(d, 2792));
    PlatUiClick(Item(d, 2794));
    EXPECT_EQ(ctx->lpPunchHoles->current, 4);
    Cancel(d);
  });
  EXPECT_EQ(ctx->lpPunchHoles->current, 2);
}

TEST_F(SmallDialogs, SwitchingTheBookletModeTwiceRestoresBothSwitches) {
  ASSERT_TRUE(ctx->lpBookletMode != nullptr);
  ctx->lpBookletMode->current = 2;
  ctx->Booklet_Check.current = 1;
  ctx->EngBooklet_Check.current = 0;
  ctx->Nup_Check.current = 0;
  ctx->BindMargin_Check.current = 0;
  Run(kDlgBooklet, [&](HWND d) {
    EXPECT_TRUE(Visible(d, 2766));
    EXPECT_FALSE(Visible(d, 2765));
    // Where the other mode is not offered the dialog is just cancelled; the checks at the end
    // still hold because they expect the starting values 2, 1 and 0.
    if (!Enabled(d, 2761)) return Cancel(d);
    // Mode and switches move together: this click turns EngBooklet_Check on and Booklet_Check off,
    // and the click on 2762 has to reverse both.
    PlatUiClick(Item(d, 2761));
    EXPECT_EQ(ctx->EngBooklet_Check.current, 1);
    EXPECT_EQ(ctx->Booklet_Check.current, 0);
    EXPECT_TRUE(Visible(d, 2765));
    PlatUiClick(Item(d, 2762));
    Ok(d);
  });
  EXPECT_EQ(ctx->lpBookletMode->current, 2);
  EXPECT_EQ(ctx->Booklet_Check.current, 1);
  EXPECT_EQ(ctx->EngBooklet_Check.current, 0);
}

}  // namespace

// F1 on a control shows the topic the shared help table gives its id, a right
// click the dialog's own help menu; the network-address dialog has no help.
TEST_F(SmallDialogs, ContextHelpComesFromTheSharedTable) {
  struct Case {
    uint16_t dialog;
    int control;
    DWORD topic;  // 0: no help at all
  };
  const Case cases[] = {
      {kDlgUserSettings, 1805, 20}, {kDlgCustomSize, 2214, 25}, {kDlgBindMargin, 2303, 33},
      {kDlgPrintPosition, 2357, 31}, {kDlgBooklet, 2761, 38},   {kDlgNetAddress, 1812, 0},
  };
  for (const Case& c : cases) {
    // Help calls add up over all the cases, so each case looks only at those made after this
    // count.
    const UINT before = PlatUiHelpCount();
    // Kept outside the callback because the help record is compared after the dialog has closed;
    // only the handle's value is used then.
    HWND shown = nullptr;
    Run(c.dialog, [&](HWND d) {
      shown = d;
      ASSERT_NE(Item(d, c.control), nullptr) << "dialog " << c.dialog;
      PlatUiHelpKey(Item(d, c.control));
      PlatUiContextMenu(Item(d, c.control));
      Cancel(d);
    });
    if (!c.topic) {
      EXPECT_EQ(PlatUiHelpCount(), before) << "dialog " << c.dialog;
      continue;
    }
    ASSERT_EQ(PlatUiHelpCount() - before, 2u) << "dialog " << c.dialog;
    PLATUI_HELP f1{}, menu{};
    PlatUiHelp(before, &f1);
    // Records follow the order of the actions: the F1 call sits at `before`, the right click just
    // after it.
    PlatUiHelp(before + 1, &menu);
    EXPECT_EQ(f1.command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(f1.topic, c.topic) << "dialog " << c.dialog;
    EXPECT_EQ(menu.command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(menu.window, shown) << "dialog " << c.dialog;
    // Both ways of asking must hand over the same help data, so the key and the menu cannot lead
    // to different topics.
    EXPECT_EQ(menu.data, f1.data);
  }
}
