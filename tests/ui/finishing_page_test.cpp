// The Finishing page in a real document sheet, driven as a user does:
// finishing chosen and printed, the chapter list typed and checked, image
// save refused without its identity, the order list following the layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "page_sheet_fixture.h"

namespace {

constexpr int kFinishingPage = 2;

class FinishingPage : public zttest::PageSheetTest {
 protected:
  void SetUp() override {
    PageSheetTest::SetUp();
    if (HasFatalFailure()) return;
    // The saddle-stitch finisher and the punch and Z-fold unit are installed.
    DriverDevmode dm = Built();
    dm.ext.lpOutputUnit = 3;
    dm.ext.lpPunchZFold = 3;
    StoreDefault(dm);
  }
  // Opens the Finishing page with bookbinding finishing switched on (the
  // solver's notice that the Setup page's layout goes off is confirmed).
  static void OpenWithFinishing(HWND sheet) {
    ASSERT_TRUE(PlatUiSheetSelect(sheet, kFinishingPage));
    PlatUiQueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 301)));
    ASSERT_TRUE(Checked(sheet, 301));
  }
  // The last message box as "caption|text".
  static std::u16string LastBox() {
    const UINT n = PlatUiMessageBoxCount();
    PLATUI_MSGBOX box{};
    if (!n || !PlatUiMessageBox(n - 1, &box)) return u"";
    return std::u16string(box.caption) + u"|" + box.text;
  }
};

// Z-fold, staples and holes chosen as the page offers them; what the page
// shows at OK is what the job header asks the finisher for.
TEST_F(FinishingPage, FinishingChosenOnThePageIsPrintedInTheJobHeader) {
  DriverDevmode out{};
  int shownStaple = 0;
  std::u16string shownPunch;
  const LONG r = RunDocument(
      [&](HWND sheet) {
        OpenWithFinishing(sheet);
        // Each step's change of other settings is confirmed.
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 317)));
        // While sets are sorted (the default) only the Z-folds are offered:
        // a saddle-stitched or folded set is not offset.
        EXPECT_EQ(Values(Control(sheet, 318)), (std::vector<int>{5, 6}));
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(ChooseValue(Control(sheet, 318), 6));
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 319)));
        HWND staple = Control(sheet, 320);
        ASSERT_TRUE(IsWindowEnabled(staple));
        ASSERT_TRUE(ChooseValue(staple, 5)) << testing::PrintToString(Values(staple));  // two on the top edge
        PlatUiQueueMessageBoxAnswer(IDYES);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 321)));
        HWND punch = Control(sheet, 322);
        ASSERT_TRUE(Choose(punch, Items(punch).back().c_str()));
        for (int id : {301, 317, 319, 321}) EXPECT_TRUE(Checked(sheet, id)) << id;
        shownStaple = Values(staple).at(static_cast<size_t>(SendMessageW(staple, CB_GETCURSEL, 0, 0)));
        shownPunch = Text(punch);
        EXPECT_TRUE(PlatUiSheetChanged(sheet));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  ASSERT_EQ(r, CPSUI_OK);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  EXPECT_EQ(out.ext.POD_Check, 1);
  EXPECT_EQ(out.ext.POD_Staple_Check, 1);
  EXPECT_EQ(out.ext.POD_Punch_Check, 1);
  EXPECT_EQ(out.ext.CenterFinish_Check, 1);
  EXPECT_FALSE(shownPunch.empty());

  // The staple positions by the values the page shows.
  const struct {
    int shown;
    const char* pjl;
  } kStaples[] = {{2, "LEFT"}, {3, "RIGHT"}, {4, "LEFT2"}, {5, "TOP2"}, {6, "RIGHT2"}};
  std::string staple;
  for (const auto& s : kStaples)
    if (shownStaple == s.shown) staple = s.pjl;
  ASSERT_FALSE(staple.empty());
  const std::string job = Print(out);
  const std::string header = job.substr(0, job.find("@PJL ENTER LANGUAGE"));
  for (const std::string& line : {"@PJL SET STAPLEPOSITION = " + staple + "\n", std::string("@PJL SET FOLD = ZFOLD\n")})
    EXPECT_NE(header.find(line), std::string::npos) << line << header;
  EXPECT_NE(header.find("@PJL SET PUNCH = "), std::string::npos) << header;
  EXPECT_EQ(header.find("@PJL SET PUNCH = OFF"), std::string::npos) << header;
}

TEST_F(FinishingPage, ChapterPagesAreCheckedAsTypedAndWhenThePageIsLeft) {
  RunDocument([](HWND sheet) {
    OpenWithFinishing(sheet);
    PlatUiQueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 310)));  // chapters need two-sided printing
    ASSERT_TRUE(PlatUiClick(Control(sheet, 314)));
    HWND edit = Control(sheet, 315);
    ASSERT_TRUE(IsWindowEnabled(edit));
    struct Case {
      const char16_t* typed;
      const char16_t* shown;
      UINT beeps;
    } cases[] = {
        {u"0", u"", 1},                 // a page 0
        {u"2,4,6-10", u"2,4,6-10", 0},  // the example of the page
        {u"1--2", u"1-2", 1},           // two dashes in a row
        {u"1-2-3", u"1-23", 1},         // a range of a range
        {u"7a", u"7", 1},               // a letter
        {u"1234", u"123", 1},           // four digits
    };
    for (const Case& c : cases) {
      const UINT before = PlatUiBeepCount();
      TypeOver(edit, c.typed);
      EXPECT_EQ(Text(edit), c.shown) << testing::PrintToString(std::u16string(c.typed));
      EXPECT_EQ(PlatUiBeepCount() - before, c.beeps) << testing::PrintToString(std::u16string(c.typed));
    }
    PlatUiKey(edit, 0x08);  // backspace always reaches the edit
    EXPECT_EQ(Text(edit), u"12");
    const UINT boxes = PlatUiMessageBoxCount();

    // Pages given twice keep the page with the edit focused.
    TypeOver(edit, u"3,5,3");
    PlatUiQueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(PlatUiSheetSelect(sheet, 0));
    EXPECT_EQ(PlatUiSheetCurrentPage(sheet), kFinishingPage);
    EXPECT_EQ(LastBox(), u"章分け|次のページは指定できません。\nページ: 3");
    EXPECT_EQ(GetFocus(), edit);

    // Chapters without pages: told, switched off, the page stays.
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PlatUiKey(edit, 0x2E);  // Delete
    EXPECT_EQ(Text(edit), u"");
    PlatUiQueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(PlatUiSheetSelect(sheet, 0));
    EXPECT_EQ(LastBox(), u"章分け|章分けするページを入力してください。");
    EXPECT_FALSE(Checked(sheet, 314));
    EXPECT_EQ(GetFocus(), Control(sheet, 314));
    EXPECT_EQ(PlatUiMessageBoxCount(), boxes + 2);

    // A valid list is kept when the page is left and shown when it returns.
    ASSERT_TRUE(PlatUiClick(Control(sheet, 314)));
    TypeOver(edit, u"9,2-4");
    EXPECT_TRUE(PlatUiSheetSelect(sheet, 0));
    EXPECT_TRUE(PlatUiSheetSelect(sheet, kFinishingPage));
    EXPECT_EQ(Text(Control(sheet, 315)), u"2-4,9");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// Image save needs a job ID and a password: a click on it (or on its button)
// asks for them, and what is missing is named before image save goes off.
TEST_F(FinishingPage, ImageSaveWithoutJobIdAndPasswordIsSwitchedOffWithItsMessage) {
  struct Case {
    const char16_t* job;
    const char16_t* password;
    const char16_t* message;  // empty: image save stays on
  } cases[] = {
      {u"", u"", u"ジョブID|ジョブIDとパスワードを入力してください。"},
      {u"JOB1", u"", u"ジョブID|パスワードを入力してください。"},
      {u"JOB1", u"pw12", u""},
  };
  for (const Case& c : cases) {
    PlatUiReset();
    static const Case* current;
    current = &c;
    RunDocument([](HWND sheet) {
      OpenWithFinishing(sheet);
      PlatUiQueueAction(
          [](HWND dlg, void*) {
            PlatUiSetText(GetDlgItem(dlg, 2016), current->job);
            PlatUiSetText(GetDlgItem(dlg, 2012), current->password);
            PlatUiSetText(GetDlgItem(dlg, 2018), current->password);
            PlatUiClick(GetDlgItem(dlg, IDOK));
          },
          nullptr);
      const UINT boxes = PlatUiMessageBoxCount();
      PlatUiQueueMessageBoxAnswer(IDOK);
      ASSERT_TRUE(PlatUiClick(Control(sheet, 326)));
      EXPECT_EQ(PlatUiUnansweredCount(), 0u) << "the job ID and password dialog was answered";
      const bool refused = current->message[0] != 0;
      EXPECT_EQ(Checked(sheet, 326), !refused);
      EXPECT_EQ(PlatUiMessageBoxCount(), boxes + (refused ? 1 : 0));
      if (refused) {
        EXPECT_EQ(LastBox(), current->message);
        EXPECT_EQ(GetFocus(), Control(sheet, 326));
      }
      EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
    });
  }
}

// Choosing the entry that opens the binding margin dialog and cancelling it
// leaves the list as it was, without the solver.
TEST_F(FinishingPage, CancelledBindingMarginDialogLeavesTheChoice) {
  RunDocument([](HWND sheet) {
    OpenWithFinishing(sheet);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 342)));
    HWND margin = Control(sheet, 343);
    const std::u16string before = Text(margin);
    const UINT boxes = PlatUiMessageBoxCount();
    bool opened = false;
    PlatUiQueueAction(
        [](HWND dlg, void* seen) {
          *static_cast<bool*>(seen) = GetDlgItem(dlg, IDCANCEL) != nullptr;
          PlatUiClick(GetDlgItem(dlg, IDCANCEL));
        },
        &opened);
    ASSERT_TRUE(ChooseValue(margin, 10));  // the entry that opens the dialog
    EXPECT_TRUE(opened);
    EXPECT_EQ(Text(margin), before);
    EXPECT_EQ(PlatUiMessageBoxCount(), boxes);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// The order list offers the orders of the chosen N-up layout only.
TEST_F(FinishingPage, OrderListFollowsTheLayout) {
  RunDocument([](HWND sheet) {
    OpenWithFinishing(sheet);
    PlatUiQueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 302)));
    // Layout codes: 10 four pages a sheet, 8 two, 6 nine.
    struct Case {
      int layout;
      size_t orders;
    } cases[] = {{10, 4}, {8, 2}, {6, 4}};
    for (const Case& c : cases) {
      PlatUiQueueMessageBoxAnswer(IDYES);
      ASSERT_TRUE(ChooseValue(Control(sheet, 303), c.layout)) << testing::PrintToString(Values(Control(sheet, 303)));
      EXPECT_EQ(Items(Control(sheet, 304)).size(), c.orders) << testing::PrintToString(Items(Control(sheet, 304)));
      EXPECT_GE(SendMessageW(Control(sheet, 304), CB_GETCURSEL, 0, 0), 0) << "an order is always chosen";
    }
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

}  // namespace
