// The insert sheet, tab text and index paper dialogs driven as a user would,
// with the Cover page's preparation of an entry and its commit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "settings/listgroup.h"
#include "settings/option_ids.h"
#include "settings/listrecords.h"
#include "settings/strres.h"
#include "ui/feature_dialog_fixture.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "ui/library/preview.h"
#include "ui/storage/lists.h"
#include "win/commctrl.h"
#include "win/platdraw.h"

namespace {

// Gives every test an empty working table for list 1 with inserted sheets switched on. An entry
// passes through three steps that share ctx: PrepareInsertEntryDialog fills the work block and the
// option lists, the dialog changes them, and CommitInsertEntry writes them to a table row. Tests
// may leave out a step or fill the shared state by hand, so what they can check depends on the
// steps they ran.
class InsertSheetDialog : public zttest::FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be asked for
    // here before ctx is used.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ctx->insertTable && ctx->insertWork && ctx->listGroup && ctx->listGroup->interSheet);
    ctx->InterSheetListData_nCurrent = 1;
    ctx->InterSheetListData_Mixplex = 0;
    ctx->InterSheetListData_PageListNum = 0;
    std::memset(ctx->insertTable, 0, kInsertTableSize);
    InsertedSheetsOn();  // the page's Add and Edit buttons need them
    PlatUiReset();       // and their question is answered
  }
  InsertEntry& Row(int i) { return InsertRows(ctx)[i]; }
  InsertWorkBlock& Work() { return *InsertWork(ctx); }
  // Writes straight into the table, past the dialog and its checks. The old count is the index of
  // the new row, so the count always ends one above the last row written. Fields other than the
  // pages and the type keep what the table held, which is zero after SetUp.
  void AddRow(const char16_t* pages, uint16_t type) {
    InsertEntry& e = Row(ctx->InterSheetListData_PageListNum++);
    e.Page.Set(pages);
    e.Type = type;
  }
  // Prepares an entry as the Cover page does, runs the dialog and commits
  // it after OK. The dialog's result.
  INT_PTR Edit(int mode, const Act& act) {
    // A refused preparation gives -1, which is neither IDOK nor IDCANCEL. No page window is
    // passed, so this helper suits adding; an edit takes its entry from the row selected on a page
    // and is refused without one.
    if (!PrepareInsertEntryDialog(nullptr, ctx, mode)) return -1;
    const INT_PTR r = Run(kDlgInsertSheet, act);
    if (r == IDOK) CommitInsertEntry(nullptr, ctx);
    return r;
  }
  // Selects the combo row whose text is the name of the option of `value`.
  static bool Choose(HWND dlg, int combo, const OptionList* list, uint16_t value) {
    // Goes from the value to the option's index, from there to its name and from the name to the
    // combo row, because a combo may offer fewer options than the list holds and its row numbers
    // then differ from the list's. The start index of -1 searches from the top. False means that
    // the option does not exist or is not offered.
    const int16_t i = FindOptionIndex(list, static_cast<int16_t>(value));
    if (i < 0) return false;
    const LRESULT row = SendDlgItemMessageW(dlg, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(list->Items()[i].name));
    return row != CB_ERR && PlatUiSelect(GetDlgItem(dlg, combo), static_cast<int>(row));
  }
  // A missing string becomes an empty one, since a u16string cannot be built from a null pointer.
  static std::u16string Str(DWORD id) { return StrGet(id) ? StrGet(id) : u""; }
  // A page window with list view 249: the summary row and one row per
  // entry, row `selected` (1 = the first entry) selected.
  HWND PageWithList(int selected) {
    static const PLAT_DLGITEM items[] = {
        {249, WC_LISTVIEWW, nullptr, WS_VISIBLE | WS_CHILD | LVS_REPORT, 0, 4, 4, 200, 100}};
    static const PLAT_DLGTEMPLATE tpl = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP, 0, 0, 0, 210, 110, u"", 1, items};
    HWND page = CreateDialogIndirectParamW(nullptr, &tpl, nullptr, [](HWND, UINT m, WPARAM, LPARAM) -> INT_PTR {
      return m == WM_INITDIALOG;
    }, 0);
    HWND list = GetDlgItem(page, 249);
    // The bound is inclusive because of the summary row: two entries give rows 0 to 2, and entry
    // index 1 sits in row 2. The rows are made from the present count, so entries have to be added
    // before the page is created. The caller destroys the window.
    for (int i = 0; i <= ctx->InterSheetListData_PageListNum; ++i) {
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = i;
      item.pszText = const_cast<LPWSTR>(u"row");
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW state{};
    // The mask limits the change to the selection bit and leaves the row's other state bits alone.
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(selected), reinterpret_cast<LPARAM>(&state));
    return page;
  }
  static std::u16string U16(int n) {
    const std::string s = std::to_string(n);
    // Digits and the minus sign have the same codes in both encodings, so widening each char is
    // enough.
    return {s.begin(), s.end()};
  }
  // Inserted sheets switched on as the Cover page switches them on (sorting
  // goes off with them).
  void InsertedSheetsOn() {
    ASSERT_TRUE(OnPage(kIdcCoverInsertCheck, 1));
    ASSERT_EQ(ctx->Sort_Check.current, 0);
  }
  // Sides page by page, as the Cover page's insert defaults dialog sets it.
  void SidesPageByPage() {
    // Goes through the real dialog, so the notice of the check box is left among the recorded
    // boxes. A test that counts boxes afterwards has to reset them first.
    ASSERT_EQ(Run(kDlgInsertDefaults,
                  [](HWND d) {
                    PlatUiClick(Item(d, kIdcInsertDefaultsPerPageCheck));
                    Ok(d);
                  }),
              IDOK);
    ASSERT_EQ(ctx->InterSheetListData_Mixplex, 1);
  }
};

TEST_F(InsertSheetDialog, AddedEntryTakesTheSortedPagesAndTheChosenFields) {
  // The combos write to these lists as soon as a row is picked, so the test reads the chosen
  // values from them inside the act rather than working out what a row number stands for.
  OptionList* types = ctx->lpInterSheetListPRNType;
  OptionList* trays = ctx->lpInterSheetListTray;
  ASSERT_TRUE(types && trays);
  uint16_t type = 0, tray = 0;
  EXPECT_EQ(Edit(kInsertAdd,
                 [&](HWND d) {
                   EXPECT_EQ(Text(d, 2401), Str(20158) + ctx->lpInterSheetList->Items()[0].name);
                   PlatUiType(Item(d, 2403), u"6-10,2,4");
                   // The last print type and tray the dialog offers.
                   const LRESULT nt = SendDlgItemMessageW(d, 2405, CB_GETCOUNT, 0, 0);
                   ASSERT_GT(nt, 1);
                   PlatUiSelect(Item(d, 2405), static_cast<int>(nt - 1));
                   type = types->current;
                   const LRESULT nr = SendDlgItemMessageW(d, 2407, CB_GETCOUNT, 0, 0);
                   ASSERT_GT(nr, 0);
                   PlatUiSelect(Item(d, 2407), static_cast<int>(nr - 1));
                   tray = trays->current;
                   Ok(d);
                 }),
            IDOK);
  ASSERT_EQ(ctx->InterSheetListData_PageListNum, 1);
  const InsertEntry& e = Row(0);
  EXPECT_EQ(e.Page.Str(), u"2,4,6-10");
  EXPECT_EQ(e.Type, type);
  EXPECT_EQ(e.Tray, tray);
  EXPECT_EQ(e.Binding, Cur(ctx->lpInterSheetListBinding));
  EXPECT_EQ(e.PrnTabIndex, 0);
  EXPECT_EQ(e.TabIndexAutoNo, 1u);  // tab position "automatic"

  // Editing shows the stored list; Cancel changes nothing.
  InsertEntry before = e;
  // Sets the work block by hand instead of preparing an edit, which would need a page with a
  // selected row. Nothing is committed afterwards, so the comparison of the whole entry shows that
  // the dialog alone leaves the table untouched.
  Work().mode = kInsertEdit;
  Work().entryIndex = 0;
  EXPECT_EQ(Run(kDlgInsertSheet,
                [&](HWND d) {
                  EXPECT_EQ(Text(d, 2403), u"2,4,6-10");
                  PlatUiSetText(Item(d, 2403), u"1");
                  Cancel(d);
                }),
            IDCANCEL);
  EXPECT_EQ(std::memcmp(&before, &Row(0), sizeof before), 0);
}

TEST_F(InsertSheetDialog, PagesOfAnotherEntryOfTheSameGroupAreRefusedOnOk) {
  // The entry already in the table holds pages 3 and 5. The text 4-6 never names 5 but covers it,
  // so it clashes, while 4,6 leaves 5 out and passes. A shared page is refused only within a
  // group: types 2 and 3 count as one group, type 6 stands apart from type 0.
  struct Case {
    const char* name;
    uint16_t otherType, ownType;
    const char16_t* pages;
    bool accepted;
  } cases[] = {
      {"same page, same type", 0, 0, u"4-6", false},
      {"same page, type 6 is its own group", 0, 6, u"5", true},
      {"types 2 and 3 share a group", 2, 3, u"5", false},
      {"no shared page", 0, 0, u"4,6", true},
  };
  for (const Case& c : cases) {
    PlatUiReset();
    std::memset(ctx->insertTable, 0, kInsertTableSize);
    ctx->InterSheetListData_PageListNum = 0;
    AddRow(u"3,5", c.otherType);
    ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
    SetCur(ctx->lpInterSheetListPRNType, c.ownType);
    const INT_PTR r = Run(kDlgInsertSheet, [&](HWND d) {
      PlatUiSetText(Item(d, 2403), c.pages);
      // Set again once the dialog is open, so that OK judges the case's type whatever the opening
      // made of the list.
      SetCur(ctx->lpInterSheetListPRNType, c.ownType);
      Ok(d);
      if (PlatUiMessageBoxCount()) {
        EXPECT_EQ(Boxes().back().caption, Str(20157)) << c.name;
        // Page 5 is the shared page in each refused case, so the message has to name it.
        EXPECT_NE(Boxes().back().text.find(u"5"), std::u16string::npos) << c.name;
        EXPECT_EQ(GetFocus(), Item(d, 2403)) << c.name;
        Cancel(d);
      }
    });
    EXPECT_EQ(r == IDOK, c.accepted) << c.name;
  }
}

TEST_F(InsertSheetDialog, EditedEntryIsNotCountedAgainstItself) {
  AddRow(u"3,5", 0);
  AddRow(u"8", 0);
  // Entry 0 holds 3,5 and is given 5,3, the same pages. OK can accept this only if the row at
  // entryIndex is left out of the search for shared pages.
  Work().mode = kInsertEdit;
  Work().entryIndex = 0;
  SetCur(ctx->lpInterSheetListPRNType, 0);
  EXPECT_EQ(Run(kDlgInsertSheet,
                [&](HWND d) {
                  SetCur(ctx->lpInterSheetListPRNType, 0);
                  PlatUiSetText(Item(d, 2403), u"5,3");
                  Ok(d);
                }),
            IDOK);
  // The commit is not run here, so the sorted text is looked for in the work block and not in the
  // table row.
  EXPECT_EQ(Work().page.Str(), u"3,5");
}

TEST_F(InsertSheetDialog, PageTextChecks) {
  // The stored column is compared for accepted texts only. 12,3-4,1 shows the sorting: the range
  // moves as a whole between 1 and 12.
  struct Case {
    const char16_t* text;
    bool index;
    bool accepted;
    const char16_t* stored;
  } cases[] = {
      {u"", false, false, u""},         // OK needs pages
      {u"5-", false, false, u""},       // names no page
      {u"3,5", true, false, u""},       // index paper takes one page
      {u"7", true, true, u"7"},
      {u"12,3-4,1", false, true, u"1,3-4,12"},
  };
  for (const Case& c : cases) {
    PlatUiReset();
    ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
    // Comes after the preparation, which sets up the dialog's state for a new entry and could
    // overwrite an earlier value.
    ctx->PrnTabIndex.current = c.index ? 1 : 0;
    const INT_PTR r = Run(kDlgInsertSheet, [&](HWND d) {
      PlatUiSetText(Item(d, 2403), c.text);
      Ok(d);
      // An accepted text closes the dialog, so the window is tested before its controls are
      // touched; a refused one leaves it open and it has to be cancelled.
      if (IsWindow(d) && PlatUiMessageBoxCount()) {
        EXPECT_EQ(Boxes().back().caption, Str(20157));
        EXPECT_EQ(GetFocus(), Item(d, 2403));
        Cancel(d);
      }
    });
    const std::u16string label = c.text;
    EXPECT_EQ(r == IDOK, c.accepted) << Narrow(label);
    if (c.accepted) {
      EXPECT_EQ(Work().page.Str(), c.stored);
    }
  }
}

// With sides page by page and a two-sided job, a sheet printed on both sides
// can be chosen: it takes the job's binding edge, its binding list offers
// the two edges, and OK stores it. A chapter can be chosen from any tray and
// takes the job's, though sorting is off. Editing a two-sided sheet offers
// every print type again.
TEST_F(InsertSheetDialog, PrintTypeBringsItsTrayAndBinding) {
  // A two-sided job with sides page by page, as the Setup and Cover pages
  // make it.
  ASSERT_TRUE(OnPage(kIdcSetupQuickFinishingCheck, 1));
  ASSERT_TRUE(OnPage(kIdcSetupDuplexCheck, 1));
  SidesPageByPage();
  // Runs once for each binding edge of the job. The entry first has to take the job's edge and
  // then store the opposite one, so the stored value can only come from the choice made in the
  // dialog.
  for (uint16_t duplex : {2, 3}) {
    ASSERT_TRUE(OnPage(kIdcSetupDuplexList, duplex));
    // Back to no entries, so that both passes write row 0.
    ctx->InterSheetListData_PageListNum = 0;
    const uint16_t other = duplex == 2 ? 3 : 2;
    ASSERT_EQ(Edit(kInsertAdd,
                   [&](HWND d) {
                     PlatUiSetText(Item(d, 2403), u"3");
                     ASSERT_TRUE(Choose(d, 2405, ctx->lpInterSheetListPRNType, 3)) << "two-sided is not offered";
                     EXPECT_EQ(Cur(ctx->lpInterSheetListPRNType), 3);
                     EXPECT_EQ(Cur(ctx->lpInterSheetListBinding), duplex);
                     EXPECT_TRUE(Enabled(d, 2409));
                     EXPECT_EQ(ComboValues(d, 2409), (std::vector<uint16_t>{2, 3}));
                     ASSERT_TRUE(Choose(d, 2409, ctx->lpInterSheetListBinding, other));
                     EXPECT_EQ(Cur(ctx->lpInterSheetListPRNType), 3);
                     Ok(d);
                   }),
              IDOK);
    EXPECT_EQ(Row(0).Type, 3);
    EXPECT_EQ(Row(0).Binding, other);
  }
  // Edited, the two-sided sheet may become any other print type.
  HWND page = PageWithList(1);
  // The selected row belongs to the two-sided entry left by the last pass. The page window is
  // needed here, so preparation, dialog and commit are called one by one instead of through Edit.
  ASSERT_EQ(PrepareInsertEntryDialog(page, ctx, kInsertEdit), 1);
  ASSERT_EQ(Run(kDlgInsertSheet,
                [&](HWND d) {
                  // The vectors are compared in order, so this fixes the order of the offered
                  // types as well: 6 comes first.
                  EXPECT_EQ(ComboValues(d, 2405), (std::vector<uint16_t>{6, 1, 2, 3, 4, 5}));
                  ASSERT_TRUE(Choose(d, 2405, ctx->lpInterSheetListPRNType, 2));
                  // Leaving type 3 takes the binding back to 1 and locks its combo, although the
                  // other edge was stored before.
                  EXPECT_EQ(Cur(ctx->lpInterSheetListBinding), 1);
                  EXPECT_FALSE(Enabled(d, 2409));
                  Ok(d);
                }),
            IDOK);
  CommitInsertEntry(page, ctx);
  EXPECT_EQ(Row(0).Type, 2);
  EXPECT_EQ(Row(0).Binding, 1);
  DestroyWindow(page);
  // A chapter from tray 1 takes the job's tray.
  ctx->InterSheetListData_PageListNum = 0;
  ASSERT_EQ(Edit(kInsertAdd,
                 [&](HWND d) {
                   PlatUiSetText(Item(d, 2403), u"4");
                   // Tray 1 is chosen before the print type, so that the change to 4096 can be
                   // seen to come from choosing the chapter.
                   ASSERT_TRUE(Choose(d, 2407, ctx->lpInterSheetListTray, 1));
                   ASSERT_TRUE(Choose(d, 2405, ctx->lpInterSheetListPRNType, 5)) << "a chapter is not offered";
                   EXPECT_EQ(Cur(ctx->lpInterSheetListTray), 4096);
                   EXPECT_EQ(Cur(ctx->lpInterSheetListBinding), 1);
                   EXPECT_FALSE(Enabled(d, 2407));
                   EXPECT_FALSE(Enabled(d, 2409));
                   Ok(d);
                 }),
            IDOK);
  EXPECT_EQ(Row(0).Type, 5);
  EXPECT_EQ(Row(0).Tray, 4096);
}

TEST_F(InsertSheetDialog, IndexPaperIsRefusedWithItsReasons) {
  // A text id of 0 marks the case that is accepted. The other two each break one condition: more
  // than one page, or the tray 4096.
  struct Case {
    const char* name;
    const char16_t* pages;
    uint16_t tray;
    bool ticked;
    DWORD text;  // a text the refusal holds
  } cases[] = {
      {"pages with separators", u"3,5", 1, false, 28515},
      {"the document's tray", u"3", 4096, false, 28532},
      {"one page", u"3", 1, true, 0},
  };
  for (const Case& c : cases) {
    PlatUiReset();
    ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
    SetCur(ctx->lpInterSheetListPRNType, 0);
    Run(kDlgInsertSheet, [&](HWND d) {
      PlatUiSetText(Item(d, 2403), c.pages);
      SetCur(ctx->lpInterSheetListTray, c.tray);
      // Read back after the set, so that the check below shows a refusal leaving the tray alone.
      const uint16_t trayBefore = Cur(ctx->lpInterSheetListTray);
      EXPECT_TRUE(Visible(d, 2417)) << c.name;
      PlatUiClick(Item(d, 2411));
      EXPECT_EQ(Checked(d, 2411), c.ticked) << c.name;
      EXPECT_EQ(ctx->PrnTabIndex.current, c.ticked ? 1 : 0) << c.name;
      // Controls 2418 and 2417 share the place of the preview: ticking the box shows the first and
      // hides the second, and a refused tick leaves them as they were.
      EXPECT_EQ(Visible(d, 2418), c.ticked) << c.name;
      EXPECT_EQ(Visible(d, 2417), !c.ticked) << c.name;
      EXPECT_EQ(Enabled(d, 2413), c.ticked) << c.name;
      if (c.text) {
        ASSERT_FALSE(Boxes().empty()) << c.name;
        EXPECT_NE(Boxes().back().text.find(Str(c.text)), std::u16string::npos) << c.name;
        EXPECT_EQ(Cur(ctx->lpInterSheetListTray), trayBefore) << c.name;
      } else {
        EXPECT_TRUE(Boxes().empty()) << c.name;
        PlatUiType(Item(d, 2413), u"Tab");  // the details button follows the tab text
        EXPECT_TRUE(Enabled(d, 2416));
        // The tab text is still there when the box goes off, so the details button depends on both
        // the tick and the text.
        PlatUiClick(Item(d, 2411));  // and off again
        EXPECT_FALSE(Checked(d, 2411));
        EXPECT_FALSE(Enabled(d, 2416));
      }
      Cancel(d);
    });
  }
}

TEST_F(InsertSheetDialog, TypingFilterAndLeavingAnEmptyField) {
  ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
  // Index paper takes a single page, so with it on the comma is refused while typing as well as
  // the letter: 3,5x leaves 35 and two beeps.
  ctx->PrnTabIndex.current = 1;
  Run(kDlgInsertSheet, [&](HWND d) {
    PlatUiType(Item(d, 2403), u"3,5x");  // ',' and 'x' beep with index paper on
    EXPECT_EQ(Text(d, 2403), u"35");
    EXPECT_EQ(PlatUiBeepCount(), 2u);
    PlatUiSetText(Item(d, 2403), u"");
    PlatUiFocus(Item(d, 2403));
    // Moving the focus to the tab text makes the page field lose it, which is the moment a check
    // on leaving would complain.
    PlatUiFocus(Item(d, 2413));  // an empty field may be left
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
    Cancel(d);
  });
}

TEST_F(InsertSheetDialog, TheHundredTwentyNinthEntryIsRefused) {
  // Only the count is raised; the 127 rows before it stay zero. The commit then writes index 127,
  // the last of 128, and the next preparation is refused with a message before a dialog opens.
  ctx->InterSheetListData_PageListNum = 127;
  ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
  Work().page.Set(u"1");
  CommitInsertEntry(nullptr, ctx);
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 128);
  EXPECT_EQ(Row(127).Page.Str(), u"1");
  EXPECT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 0);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].text, Str(28585));
  EXPECT_EQ(Boxes()[0].caption, Str(20157));
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 128);
  // An edit without a selected row does not open either, silently.
  EXPECT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertEdit), 0);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(InsertSheetDialog, EditTakesTheSelectedEntry) {
  AddRow(u"2", 0);
  AddRow(u"9", 0);
  Row(1).PrnTabIndexNo = 3;
  Row(1).TabIndexAutoNo = 1;  // numbered automatically: the dialog shows "automatic"
  // Row 2 of the list is entry index 1, because row 0 is the summary.
  HWND page = PageWithList(2);
  ASSERT_EQ(PrepareInsertEntryDialog(page, ctx, kInsertEdit), 1);
  EXPECT_EQ(Work().mode, kInsertEdit);
  EXPECT_EQ(Work().entryIndex, 1);
  EXPECT_EQ(Cur(ctx->lpPrnTabIndexNo), 0);
  EXPECT_EQ(Run(kDlgInsertSheet,
                [&](HWND d) {
                  EXPECT_EQ(Text(d, 2403), u"9");
                  PlatUiSetText(Item(d, 2403), u"10");
                  Ok(d);
                }),
            IDOK);
  CommitInsertEntry(page, ctx);
  // An edit replaces the row in place: the count stays at 2 and the neighbouring entry keeps its
  // page.
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 2);
  EXPECT_EQ(Row(1).Page.Str(), u"10");
  EXPECT_EQ(Row(0).Page.Str(), u"2");
  DestroyWindow(page);
}

TEST_F(InsertSheetDialog, PerPageDuplexKeepsTheTabAndMakesTheEntryOneSided) {
  SidesPageByPage();
  PlatUiReset();  // its notice told
  // A type 3 entry with a tab cannot stay as it is when sides are set page by page. The
  // preparation keeps the tab, turns the type into 2 and notes the forced change in the work
  // block, from which the notice is made.
  AddRow(u"4", 3);
  Row(0).PrnTabIndex = 1;
  HWND page = PageWithList(1);
  ASSERT_EQ(PrepareInsertEntryDialog(page, ctx, kInsertEdit), 1);
  EXPECT_EQ(ctx->Mixplex_Check.current, 1);
  EXPECT_EQ(ctx->PrnTabIndex.current, 1);
  EXPECT_EQ(Cur(ctx->lpInterSheetListPRNType), 2);
  EXPECT_EQ(Work().forced[kForcedType], 1u);
  EXPECT_EQ(Work().forced[kForcedIndexOff], 0u);
  // The dialog tells the user what changed when it first draws its notice.
  uint16_t mode = 0;
  uint32_t flags[4] = {};
  ASSERT_EQ(GetInsertWorkNotice(ctx, &mode, flags), 1u);
  EXPECT_EQ(mode, kInsertEdit);
  EXPECT_EQ(flags[0], 1u);  // print type first
  Run(kDlgInsertSheet, [&](HWND d) {
    // The notice waits for the first drawing, so the test has to paint the dialog before it looks
    // for the box.
    PlatUiPaint(d);
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 tests for a prefix: the message has to begin with this text.
    EXPECT_EQ(Boxes()[0].text.rfind(Str(22226), 0), 0u);
    EXPECT_NE(Boxes()[0].text.find(GetItemCaption(2405)), std::u16string::npos);
    EXPECT_TRUE(Checked(d, 2411));
    Cancel(d);
  });
  DestroyWindow(page);
}

TEST_F(InsertSheetDialog, ManualTrayIndexEntryMakesTheCoverPaperIndexPaper) {
  ASSERT_TRUE(ctx->lpCoverMediaType && FindOptionIndex(ctx->lpCoverMediaType, 8) >= 0);
  const uint16_t before = Cur(ctx->lpCoverMediaType);
  ASSERT_NE(before, 8);
  ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
  // The commit reads the work block and the option lists directly, so filling them by hand stands
  // for a finished dialog. The index paper tick is set last, after the preparation.
  Work().page.Set(u"3");
  SetCur(ctx->lpInterSheetListTray, 4);
  ctx->PrnTabIndex.current = 1;
  CommitInsertEntry(nullptr, ctx);
  // The paper type was asserted to differ from 8 above, so this value comes from the commit.
  EXPECT_EQ(Cur(ctx->lpCoverMediaType), 8);
  ASSERT_FALSE(Boxes().empty());
  const std::u16string text = Boxes().back().text;
  EXPECT_EQ(text.rfind(Str(28582), 0), 0u);
  const WCHAR* caption = GetItemCaption(231);
  ASSERT_NE(caption, nullptr);
  EXPECT_NE(text.find(caption), std::u16string::npos);
  EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_ICONINFORMATION));
}

// The paper type a person chooses by the caption インデックス紙 is the
// type an index entry takes: it stays, and nothing is said of it.
TEST_F(InsertSheetDialog, AnIndexEntryKeepsTheIndexPaperChosenForTheManualTray) {
  const int index = FindOptionIndex(ctx->lpCoverMediaType, kStockIndexPaper);
  ASSERT_GE(index, 0);
  ASSERT_EQ(std::u16string(ctx->lpCoverMediaType->Items()[index].name), u"インデックス紙");
  SetCur(ctx->lpCoverMediaType, kStockIndexPaper);
  // Remembers how many boxes there were, so that the loop at the end looks at new ones alone.
  // Other messages are allowed; the caption of item 231 must not occur in them.
  const size_t boxes = Boxes().size();
  ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
  Work().page.Set(u"3");
  SetCur(ctx->lpInterSheetListTray, kSourceManualFeed);
  ctx->PrnTabIndex.current = 1;
  CommitInsertEntry(nullptr, ctx);
  EXPECT_EQ(Cur(ctx->lpCoverMediaType), kStockIndexPaper);
  for (size_t i = boxes; i < Boxes().size(); ++i)
    EXPECT_EQ(Boxes()[i].text.find(GetItemCaption(231)), std::u16string::npos) << testing::PrintToString(Boxes()[i].text);
}

TEST_F(InsertSheetDialog, TabNumberZeroMakesTheEntryNumberedAutomatically) {
  ASSERT_TRUE(ctx->lpPrnTabIndexNo && ctx->lpPrnTabIndexNo->count > 2);
  // 0 is the automatic position and sets the flag, 2 is a fixed number and clears it. In both
  // cases the number itself is stored unchanged.
  for (uint16_t number : {0, 2}) {
    ctx->InterSheetListData_PageListNum = 0;
    ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
    Work().page.Set(u"4");
    Work().tabText.Set(u"Chapter");
    ctx->PrnTabIndex.current = 1;
    SetCur(ctx->lpPrnTabIndexNo, number);
    CommitInsertEntry(nullptr, ctx);
    EXPECT_EQ(Row(0).TabIndexAutoNo, number == 0 ? 1u : 0u);
    EXPECT_EQ(Row(0).PrnTabIndexNo, number);
    EXPECT_EQ(Row(0).TabText.Str(), u"Chapter");
  }
}

// ---- Index paper -----------------------------------------------------------

class IndexPaperDialog : public InsertSheetDialog {
 protected:
  // lpInterSheetList->current counts from 1 and the array from 0. The reference leads to the
  // stored settings of the list, not to the values the dialog works on.
  TabSettingRec& ListTabs() { return *ctx->listGroup->interSheet->lists[ctx->lpInterSheetList->current - 1].tabSetting; }
  // Top, bottom and spacing limits of 20, 20 and 80 mm.
  void Limits() {
    // The slots of ctx hold the limits as well as the values. Fixing them here makes the expected
    // caps independent of the limits that were loaded.
    for (NumberSlot* slot : {&ctx->TabTopMargin, &ctx->TabBottomMargin}) slot->minimum = 0, slot->maximum = 20;
    ctx->TabIndexSpace.minimum = 0;
    ctx->TabIndexSpace.maximum = 80;
  }
};

// The cap is the paper length less both margin limits, divided by the gaps between the tabs and
// rounded down: 257 / 4 gives 64. If that exceeds the slot's own maximum, the slot's counts: with
// 4 tabs on 297 mm, 257 / 3 is 85 and the limit stays 80.
TEST_F(IndexPaperDialog, SpacingIsCappedSoThatEveryTabFitsThePaper) {
  Limits();
  struct Case {
    uint16_t paper, tabs;
    int16_t spacingMax;
  } cases[] = {
      {1033, 5, 64},   // (297 - 20 - 20) / 4
      {1025, 5, 59},   // (279 - 20 - 20) / 4
      {1033, 10, 28},  // 257 / 9
      {1025, 10, 26},  // 239 / 9
      {1033, 4, 80},   // 20 + 20 + 3 x 80 = 280 fits 297
      {1025, 4, 79},   // 239 / 3
      {1033, 1, 80},   // one tab: nothing to cap
  };
  for (const Case& c : cases) {
    SetCur(ctx->lpTabPaperSize, c.paper);
    SetCur(ctx->lpTabIndexNum, c.tabs);
    const IndexPaperRanges r = IndexPaperEffectiveRanges(ctx);
    // The ranges are indexed 0 for the top margin, 1 for the bottom margin, 2 for the spacing and
    // 3 for the text position.
    EXPECT_EQ(r.max[2], c.spacingMax) << c.paper << " " << c.tabs;
    EXPECT_EQ(r.max[0], 20);
    EXPECT_EQ(r.max[1], 20);
    EXPECT_EQ(r.max[3], static_cast<int16_t>(ctx->TabTextPosition.maximum));
  }
}

TEST_F(IndexPaperDialog, RangesOfEachPaperSizeAndTabCountOfTheDialog) {
  const OptionList* papers = ctx->lpTabPaperSize;
  const OptionList* counts = ctx->lpTabIndexNum;
  ASSERT_TRUE(papers && counts && papers->count >= 1 && counts->count >= 1);
  // Every paper size and tab count the dialog offers gives a range that is
  // a range, and spacing that lets every tab fit on the paper.
  for (uint16_t p = 0; p < papers->count; ++p)
    for (uint16_t n = 0; n < counts->count; ++n) {
      SetCur(ctx->lpTabPaperSize, papers->Items()[p].value);
      SetCur(ctx->lpTabIndexNum, counts->Items()[n].value);
      const IndexPaperRanges r = IndexPaperEffectiveRanges(ctx);
      const int tabs = counts->Items()[n].value;
      const int length = papers->Items()[p].value == 1025 ? 279 : 297;
      for (int i = 0; i < 4; ++i) EXPECT_LE(r.min[i], r.max[i]);
      // With one tab there is no gap to check. A range whose maximum equals its minimum is left
      // out too, since the spacing cannot go lower there even if the tabs do not fit.
      if (tabs > 1 && r.max[2] > r.min[2]) {
        EXPECT_LE(r.max[0] + r.max[1] + (tabs - 1) * r.max[2], length);
      }
    }
}

TEST_F(IndexPaperDialog, EditsAreClampedResetAndStoredOnOk) {
  Limits();
  // Written to the stored record, because the dialog loads its fields from there when it opens.
  ListTabs().TabPaperSize = 1033;
  ListTabs().TabIndexNum = 5;
  ListTabs().TabTopMargin = 10;
  ListTabs().TabIndexSpace = 5;
  ASSERT_EQ(Run(kDlgIndexPaper,
                [&](HWND d) {
                  EXPECT_EQ(Text(d, 2729), u"10");
                  // (297 - 20 - 20) / 4 gives the 64 shown as the upper bound, the same figure the
                  // typed 70 is cut to.
                  EXPECT_EQ(Text(d, 2746), u"(0～64)");
                  PlatUiSetText(Item(d, 2735), u"70");  // above the cap: clamped at once
                  EXPECT_EQ(Text(d, 2735), u"64");
                  PlatUiSetText(Item(d, 2738), u"-");  // a lone minus passes and shows the default
                  PlatUiType(Item(d, 2729), u"x");     // letters cannot be typed
                  EXPECT_EQ(PlatUiBeepCount(), 1u);
                  Ok(d);
                  EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
                }),
            IDOK);
  EXPECT_EQ(ListTabs().TabIndexSpace, 64);
  // Both sides are cast to a signed 16-bit value, so that a negative position compares equal
  // whatever integer type holds it.
  EXPECT_EQ(static_cast<int16_t>(ListTabs().TabTextPosition), static_cast<int16_t>(ctx->TabTextPosition.defaultValue));

  // A new tab count puts the distances back to their defaults; Cancel
  // reloads the list's values.
  ASSERT_TRUE(ctx->lpTabIndexNum->count >= 2);
  Run(kDlgIndexPaper, [&](HWND d) {
    const LRESULT row = SendDlgItemMessageW(d, 2726, CB_GETCURSEL, 0, 0);
    // Picks a row other than the current one, since the reset comes with a change of the tab
    // count.
    PlatUiSelect(Item(d, 2726), row == 0 ? 1 : 0);
    EXPECT_EQ(Text(d, 2735), U16(ctx->TabIndexSpace.defaultValue));
    EXPECT_EQ(ctx->TabIndexSpace.current, ctx->TabIndexSpace.defaultValue);
    EXPECT_EQ(ctx->TabTopMargin.current, ctx->TabTopMargin.defaultValue);
    Cancel(d);
  });
  // 64 was stored by the OK of the first run, so its return shows the values being reloaded from
  // the list after the dialog had already replaced them in ctx.
  EXPECT_EQ(ctx->TabIndexSpace.current, 64);
  EXPECT_EQ(ListTabs().TabIndexNum, 5);
}

// ---- Tab text details -------------------------------------------------------

TEST_F(InsertSheetDialog, UnknownTypefaceFallsBackAndCancelRestores) {
  // Clearing the whole buffer first leaves the copied name terminated, as the copy brings no null
  // of its own.
  std::fill(std::begin(ctx->TabTextFontName), std::end(ctx->TabTextFontName), u'\0');
  const std::u16string missing = u"No Such Face";
  std::copy(missing.begin(), missing.end(), ctx->TabTextFontName);
  const uint16_t size = ctx->TabTextFontSize.current;
  ASSERT_EQ(Run(kDlgTabText,
                [&](HWND d) {
                  const std::u16string shown = Text(d, 2458);
                  EXPECT_FALSE(shown.empty());
                  EXPECT_EQ(std::u16string(ctx->TabTextFontName), shown);
                  // The expected face depends on the fonts the combo lists: this one if it is
                  // present, the first row if not. Asking the combo keeps the test valid on either
                  // system.
                  const LRESULT listed = SendDlgItemMessageW(d, 2458, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                             reinterpret_cast<LPARAM>(u"ＭＳ Ｐゴシック"));
                  if (listed != CB_ERR) {
                    EXPECT_EQ(shown, u"ＭＳ Ｐゴシック");
                  } else {
                    EXPECT_EQ(SendDlgItemMessageW(d, 2458, CB_GETCURSEL, 0, 0), 0);
                  }
                  Cancel(d);
                }),
            IDCANCEL);
  // The field named a listed face from the opening on; Cancel keeps that.
  EXPECT_NE(std::u16string(ctx->TabTextFontName), missing);
  EXPECT_EQ(ctx->TabTextFontSize.current, size);
}

TEST_F(InsertSheetDialog, TabTextSizeIsKeptInItsRange) {
  // A reference, so the limits are read from the live slot. The asserts make sure that 99 lies
  // above the range and 1 below it.
  const NumberSlot& size = ctx->TabTextFontSize;
  ASSERT_LT(size.maximum, 99);
  ASSERT_GT(size.minimum, 1);
  const std::u16string above = u"99", below = u"1";
  const std::u16string maxText = U16(size.maximum), minText = U16(size.minimum);
  ASSERT_EQ(Run(kDlgTabText,
                [&](HWND d) {
                  PlatUiSetText(Item(d, 2462), above.c_str());  // replaced by the maximum at once
                  EXPECT_EQ(Text(d, 2462), maxText);
                  EXPECT_EQ(ctx->TabTextFontSize.current, size.maximum);
                  // A number that is too small may be the beginning of a valid one, as 1 is of 12,
                  // so the lower limit is checked on OK. The first Ok puts the minimum in the
                  // field, and the second then finds a valid number and closes the dialog.
                  PlatUiSetText(Item(d, 2462), below.c_str());  // accepted while typing
                  EXPECT_EQ(Text(d, 2462), below);
                  Ok(d);  // refused on OK, showing the minimum
                  ASSERT_EQ(Boxes().size(), 1u);
                  EXPECT_EQ(Boxes()[0].caption, Str(28550));
                  EXPECT_EQ(Text(d, 2462), minText);
                  Ok(d);
                }),
            IDOK);
  EXPECT_EQ(ctx->TabTextFontSize.current, size.minimum);
}

TEST_F(InsertSheetDialog, RestoreDefaultsThenCancelKeepsTheOpeningValues) {
  OptionList* orient = ctx->lpTabTextOrient;
  ASSERT_TRUE(orient && orient->count >= 2);
  // Takes whichever of the first two values is not the default, so that the restore button has
  // something to change.
  const uint16_t other = orient->Items()[0].value == orient->defaultValue ? orient->Items()[1].value : orient->Items()[0].value;
  SetCur(orient, other);
  ctx->TabTextFontSize.current = ctx->TabTextFontSize.maximum;
  Run(kDlgTabText, [&](HWND d) {
    PlatUiClick(Item(d, 2464));
    // The button changes ctx at once, before OK, so Cancel has to bring back the values from the
    // opening.
    EXPECT_EQ(orient->current, orient->defaultValue);
    EXPECT_EQ(ctx->TabTextFontSize.current, ctx->TabTextFontSize.defaultValue);
    Cancel(d);
  });
  EXPECT_EQ(orient->current, other);
  EXPECT_EQ(ctx->TabTextFontSize.current, ctx->TabTextFontSize.maximum);
}

// ---- Previews ----------------------------------------------------------------

class InsertPreviews : public InsertSheetDialog {
 protected:
  void SetUp() override {
    InsertSheetDialog::SetUp();
    if (HasFatalFailure()) return;
    screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateBitmap(kW, kH, 1, 32, nullptr);
    // A new memory context holds a 1 by 1 monochrome bitmap, so one of the preview's size has to
    // be selected before drawing.
    SelectObject(dc, bitmap);
    item.CtlType = ODT_BUTTON;
    item.hDC = dc;
    item.rcItem = RECT{0, 0, kW, kH};
  }
  void TearDown() override {
    // The context goes first, because a bitmap cannot be deleted while it is selected into one.
    // The null checks cover a SetUp that returned early.
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    InsertSheetDialog::TearDown();
  }
  // Records what draw does between start and stop and then copies the entries out, so a later
  // trace does not disturb the result.
  template <typename Fn>
  std::vector<PLAT_DRAWOP> Trace(Fn draw) {
    PlatDrawTraceStart();
    draw();
    PlatDrawTraceStop();
    std::vector<PLAT_DRAWOP> out(PlatDrawTraceCount());
    for (UINT i = 0; i < out.size(); ++i) PlatDrawTraceEntry(i, &out[i]);
    return out;
  }
  static std::vector<std::u16string> Texts(const std::vector<PLAT_DRAWOP>& ops) {
    std::vector<std::u16string> out;
    for (const auto& op : ops)
      if (op.kind == PLAT_DRAW_TEXT) out.push_back(op.text);
    return out;
  }
  // Blits without a bitmap id are passed over, so an empty result means no picture with an id, not
  // that nothing was drawn.
  static std::vector<DWORD> Bitmaps(const std::vector<PLAT_DRAWOP>& ops) {
    std::vector<DWORD> out;
    for (const auto& op : ops)
      if (op.kind == PLAT_DRAW_BLIT && op.bitmapId) out.push_back(op.bitmapId);
    return out;
  }
  static bool Has(const std::vector<DWORD>& ids, DWORD id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

  static constexpr int kW = 180, kH = 180;
  HDC screen = nullptr, dc = nullptr;
  HBITMAP bitmap = nullptr;
  DRAWITEMSTRUCT item{};
};

TEST_F(InsertPreviews, IndexPaperRowsAndEllipsis) {
  struct Case {
    uint16_t tabs;
    std::vector<std::u16string> rows;
    bool ellipsis;
  } cases[] = {
      {2, {u" 1/ 2", u" 2/ 2"}, false},
      {5, {u" 1/ 5", u" 2/ 5", u" 3/ 5", u" 4/ 5", u" 5/ 5"}, false},
      {9, {u" 1/ 9", u" 2/ 9", u" 8/ 9", u" 9/ 9"}, true},
  };
  for (const Case& c : cases) {
    SetCur(ctx->lpTabIndexNum, c.tabs);
    const auto ops = Trace([&] { DrawIndexPreview(nullptr, &item, ctx); });
    std::vector<std::u16string> rows;
    // The slash singles out the row labels from any other text in the preview. Labels are padded
    // to two places. With 9 tabs the rows are the first two and the last two, with the ellipsis
    // picture for those between.
    for (const auto& t : Texts(ops))
      if (t.find(u'/') != std::u16string::npos) rows.push_back(t);
    EXPECT_EQ(rows, c.rows) << c.tabs;
    const auto ids = Bitmaps(ops);
    EXPECT_TRUE(Has(ids, c.tabs == 2 ? 15880u : 15883u)) << c.tabs;
    EXPECT_EQ(Has(ids, 15886), c.ellipsis) << c.tabs;
  }
  EXPECT_EQ(ctx->preview.sheetPreviews[0].right, kW);
}

TEST_F(InsertPreviews, TabLengthOfLetterAndOtherTabPaper) {
  ctx->TabTopMargin.current = ctx->TabBottomMargin.current = 10;
  ctx->TabIndexSpace.current = 0;
  SetCur(ctx->lpTabIndexNum, 5);
  for (uint16_t paper : {1025, 1033}) {
    SetCur(ctx->lpTabPaperSize, paper);
    const TabPreviewLayout l = ComputeTabPreviewLayout(ctx, kW, kH, 96);
    EXPECT_EQ(l.paperKind, paper);
    // Lengths are in hundredths of a millimetre: the two margins of 10 mm take 2000, which gives
    // 25940 / 5 = 5188 for paper 1025 and 27700 / 5 = 5540 for 1033. The spacing is 0, so the gaps
    // take nothing.
    EXPECT_EQ(l.tabHeight, ((paper == 1025 ? 27940 : 29700) - 2000) / 5) << paper;
    EXPECT_LT(l.tab.top, l.tab.bottom);
    EXPECT_LE(l.clip.bottom - l.clip.top, kH);
  }
}

TEST_F(InsertPreviews, IndexPaperSwapsTheSheetAndTabPictures) {
  ASSERT_EQ(PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd), 1);
  Work().liveTabText.Set(u"第1章");
  SetCur(ctx->lpInterSheetListPRNType, 1);
  ctx->PrnTabIndex.current = 0;
  auto sheet = Trace([&] { DrawInsertPreview(nullptr, &item, ctx); });
  auto tab = Trace([&] { DrawTabPreview(nullptr, &item, ctx, kIdcSheetTabPreview); });
  EXPECT_TRUE(Has(Bitmaps(sheet), 15892));
  // The tab preview is checked for pictures and text alone, so it may still paint a background.
  // The sheet preview is held to more when the tick is on: its trace has to be empty.
  EXPECT_TRUE(Bitmaps(tab).empty());
  EXPECT_TRUE(Texts(tab).empty());

  ctx->PrnTabIndex.current = 1;
  sheet = Trace([&] { DrawInsertPreview(nullptr, &item, ctx); });
  tab = Trace([&] { DrawTabPreview(nullptr, &item, ctx, kIdcSheetTabPreview); });
  EXPECT_TRUE(sheet.empty());
  EXPECT_TRUE(Has(Bitmaps(tab), 15910));  // the print-type mark of type 1
  const auto texts = Texts(tab);
  EXPECT_NE(std::find(texts.begin(), texts.end(), u"第1章"), texts.end());
}

}  // namespace
