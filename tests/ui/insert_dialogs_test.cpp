// The insert defaults and cover insertion dialogs driven as a user would.
#include <gtest/gtest.h>

#include <cstring>

#include "settings/listgroup.h"
#include "settings/listrecords.h"
#include "settings/pagelist.h"
#include "ui/dialogs/tplkit.h"
#include "ui/feature_dialog_fixture.h"
#include "ui/storage/lists.h"

namespace {

using namespace tpl;

// The tests reach these controls by number, so the ids have to match the ones
// InsertDefaultsDlgProc uses: 2433 is read as the list name and 2434 as the per-page sides check
// box.
const PLAT_DLGITEM kDefaultsItems[] = {
    Group(2431, u"", 7, 6, 200, 60), Edit(2433, 14, 20, 120),
    Check(2434, u"片面/両面印刷をﾍﾟｰｼﾞ毎に指定(&M)", 14, 36, 180), Label(2435, u"", 14, 50, 180),
    Ok(100, 72), Cancel(156, 72),
};
const PLAT_DLGTEMPLATE kDefaultsTpl = Dialog(u"挿入紙の初期設定", 214, 92, kDefaultsItems);

const PLAT_DLGITEM kCoverItems[] = {
    Label(2801, u"PI ﾄﾚｲ", 7, 8, 40), Combo(2802, 50, 6, 100), Edit(2804, 50, 24, 150),
    Label(2805, u"入力例  2,4,6-10  (ｶﾝﾏ,ﾊｲﾌﾝ）", 50, 40, 150), Ok(100, 56), Cancel(156, 56),
};
const PLAT_DLGTEMPLATE kCoverTpl = Dialog(u"ｶﾊﾞｰ挿入設定", 214, 76, kCoverItems);

// Runs the two dialog procedures on the small templates above and reads the outcome back from ctx,
// its working table and the named lists.
class InsertDialogs : public zttest::FeatureDialogTest {
 protected:
  // The modal call does not return until the dialog ends, so the act is queued first and gets the
  // dialog's window once it runs. The captureless lambda reaches the act through a void pointer,
  // which needs the non-const copy; that copy lives in this frame and so outlasts the dialog. The
  // act itself has to end the dialog with Ok or Cancel.
  INT_PTR RunTpl(const PLAT_DLGTEMPLATE& t, DLGPROC proc, const Act& act) {
    Act copy = act;
    PlatUiQueueAction([](HWND w, void* c) { (*static_cast<Act*>(c))(w); }, &copy);
    return DialogBoxIndirectParamW(nullptr, &t, nullptr, proc, reinterpret_cast<LPARAM>(ctx));
  }
  INT_PTR Defaults(const Act& act) { return RunTpl(kDefaultsTpl, InsertDefaultsDlgProc, act); }
  INT_PTR Cover(const Act& act) { return RunTpl(kCoverTpl, CoverInsertDlgProc, act); }

  OptionList* Tray() const { return ctx->lpInsertPITray; }
  // Counts from 0, while InterSheetListData_nCurrent counts from 1: current list 2 is Named(1) and
  // Items()[1].
  ISNamedList* Named(int i) { return &ctx->listGroup->interSheet->lists[i]; }
  static std::u16string Name(const WCHAR* s) { return s; }
  // Two rows in the working table of list 1, which is not per-page simplex/duplex.
  void WithRows() {
    ctx->InterSheetListData_nCurrent = 1;
    ctx->InterSheetListData_Mixplex = 0;
    ctx->InterSheetListData_PageListNum = 2;
    // 0x11 makes the bytes of both rows nonzero, so RowsCleared can tell a cleared table from an
    // untouched one.
    std::memset(ctx->insertTable, 0x11, 2 * sizeof(InsertEntry));
  }
  bool RowsCleared() const {
    for (uint32_t i = 0; i < kInsertTableSize; ++i)
      if (ctx->insertTable[i]) return false;
    return true;
  }
  std::vector<int16_t> CoverPages() const {
    uint8_t n = 0;
    int16_t pages[kPageListMaxPages] = {};
    PageBlockGet(&ctx->pagenumStr, 3, &n, pages);
    return {pages, pages + n};
  }
};

TEST_F(InsertDialogs, PerPageDuplexNoticeAndRenameReachTheNamedList) {
  ASSERT_TRUE(ctx->lpInterSheetList && ctx->listGroup && ctx->listGroup->interSheet);
  ctx->InterSheetListData_nCurrent = 2;
  ctx->InterSheetListData_Mixplex = 0;
  ctx->InterSheetListData_PageListNum = 0;
  // These three start on, so that their sum of 0 after OK shows them switched off. pageRefresh[1]
  // starts at 0 so that the exact mask at the end shows just the bits this run set.
  ctx->Front_Check.current = ctx->Back_Check.current = ctx->InsertCoverSheet_Check.current = 1;
  ctx->pageRefresh[1] = 0;
  const std::u16string before = Name(ctx->lpInterSheetList->Items()[1].name);
  EXPECT_EQ(Defaults([&](HWND d) {
              EXPECT_EQ(Text(d, 2433), before);
              EXPECT_FALSE(Checked(d, 2434));
              PlatUiClick(Item(d, 2434));  // on: the notice first
              EXPECT_TRUE(Checked(d, 2434));
              ASSERT_EQ(Boxes().size(), 1u);
              EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_ICONINFORMATION));
              // Switching on tells the notice and switching off does not, so on, off, on gives two
              // boxes.
              PlatUiClick(Item(d, 2434));  // off: no message
              PlatUiClick(Item(d, 2434));
              EXPECT_EQ(Boxes().size(), 2u);
              PlatUiSetText(Item(d, 2433), u"");
              PlatUiType(Item(d, 2433), u" Monthly report");  // the leading space beeps
              EXPECT_EQ(Text(d, 2433), u"Monthly report");
              // "Monthly report" is 14 characters, so X and Y still fit and Z is dropped.
              PlatUiType(Item(d, 2433), u"XYZ");  // 16 characters at most
              EXPECT_EQ(Text(d, 2433), u"Monthly reportXY");
              Ok(d);
            }),
            IDOK);
  EXPECT_EQ(Name(Named(1)->name), u"Monthly reportXY");
  EXPECT_EQ(Name(ctx->lpInterSheetList->Items()[1].name), u"Monthly reportXY");
  EXPECT_EQ(Named(1)->Mixplex, 1);
  EXPECT_EQ(ctx->InterSheetListData_Mixplex, 1);
  EXPECT_EQ(ctx->Front_Check.current + ctx->Back_Check.current + ctx->InsertCoverSheet_Check.current, 0);
  EXPECT_EQ(ctx->pageRefresh[1], 0x01u | 0x04u | 0x100000u | 0x40000u);
}

TEST_F(InsertDialogs, ChangingDuplexOfAListWithRowsAsksBeforeClearingThem) {
  WithRows();
  Defaults([&](HWND d) {
    PlatUiClick(Item(d, 2434));
    // The question opens inside Ok, so its answer has to be queued before.
    PlatUiQueueMessageBoxAnswer(IDNO);
    Ok(d);  // No: the dialog stays, the box goes back
    EXPECT_FALSE(Checked(d, 2434));
    EXPECT_EQ(ctx->Mixplex_Check.current, 0);
    EXPECT_FALSE(RowsCleared());
    EXPECT_EQ(Boxes().back().type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
    Cancel(d);
  });
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 2);
  EXPECT_EQ(ctx->InterSheetListData_Mixplex, 0);

  // The rows survived the No above, so this second run meets the same question without another
  // call of WithRows.
  EXPECT_EQ(Defaults([&](HWND d) {
              PlatUiClick(Item(d, 2434));
              PlatUiQueueMessageBoxAnswer(IDYES);
              Ok(d);
            }),
            IDOK);
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 0);
  EXPECT_TRUE(RowsCleared());
  EXPECT_EQ(ctx->InterSheetListData_Mixplex, 1);
}

TEST_F(InsertDialogs, ListNameMustBeGivenAndNotBeAnotherLists) {
  ctx->InterSheetListData_nCurrent = 1;
  const std::u16string own = Name(ctx->lpInterSheetList->Items()[0].name);
  const std::u16string other = Name(ctx->lpInterSheetList->Items()[3].name);
  ASSERT_NE(own, other);
  struct Case {
    std::u16string name;
    bool accepted;
  } cases[] = {{u"", false}, {other, false}, {own, true}};
  for (const Case& c : cases) {
    // Empties the record of boxes, so that a box seen below belongs to this case. A refused name
    // leaves the dialog open, which is why the act then cancels it; an accepted one has already
    // closed it.
    PlatUiReset();
    const INT_PTR r = Defaults([&](HWND d) {
      PlatUiSetText(Item(d, 2433), c.name.c_str());
      Ok(d);
      if (!Boxes().empty()) {
        EXPECT_EQ(Boxes()[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(GetFocus(), Item(d, 2433));
        Cancel(d);
      }
    });
    EXPECT_EQ(r == IDOK, c.accepted) << Narrow(c.name);
  }
  EXPECT_EQ(Name(Named(0)->name), own);
}

TEST_F(InsertDialogs, CoverPagesAreCheckedOnOk) {
  ASSERT_NE(Tray(), nullptr);
  // Pages come back in ascending order with ranges spelled out: 6-10,2,4 gives 2,4,6,7,8,9,10. 28
  // pages are accepted and 29 refused. For 1-28 the expected vector is left empty because that
  // case is checked by its size, whereas the empty text really stores an empty list.
  struct Case {
    const char16_t* text;
    bool stored;
    std::vector<int16_t> pages;
  } cases[] = {
      {u"3,5", true, {3, 5}},
      {u"6-10,2,4", true, {2, 4, 6, 7, 8, 9, 10}},
      {u"1-28", true, {}},
      {u"5,3,5", false, {}},
      {u"1-29", false, {}},
      {u"5-", false, {}},
      {u"", true, {}},
  };
  for (const Case& c : cases) {
    PlatUiReset();
    // Page 9 is stored before the dialog opens, so a refused text must leave exactly {9} and the
    // empty text must remove it.
    int16_t one[] = {9};
    PageBlockSet(&ctx->pagenumStr, 1, 3, one);
    const INT_PTR r = Cover([&](HWND d) {
      EXPECT_EQ(Text(d, 2804), u"9");
      PlatUiSetText(Item(d, 2804), c.text);
      Ok(d);
      if (PlatUiMessageBoxCount()) {
        EXPECT_EQ(GetFocus(), Item(d, 2804));
        Cancel(d);
      }
    });
    const std::string label = Narrow(c.text);
    EXPECT_EQ(r == IDOK, c.stored) << label;
    if (!c.stored) EXPECT_EQ(CoverPages(), std::vector<int16_t>{9}) << label;
    else if (c.text == std::u16string(u"1-28")) EXPECT_EQ(CoverPages().size(), 28u);
    else EXPECT_EQ(CoverPages(), c.pages) << label;
  }
}

TEST_F(InsertDialogs, DuplicateCoverPagesAreNamed) {
  Cover([&](HWND d) {
    PlatUiSetText(Item(d, 2804), u"5,3,5");
    Ok(d);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_NE(Boxes()[0].text.find(u"5"), std::u16string::npos);
    EXPECT_EQ(PlatUiBeepCount(), 1u);
    Cancel(d);
  });
}

TEST_F(InsertDialogs, CoverPageFilterAndTrayCancel) {
  OptionList* list = Tray();
  ASSERT_TRUE(list && list->count >= 2);
  const uint16_t tray = list->current;
  Cover([&](HWND d) {
    PlatUiSetText(Item(d, 2804), u"");
    PlatUiType(Item(d, 2804), u"12a3,1000");  // 'a' and the fourth digit beep
    EXPECT_EQ(Text(d, 2804), u"123,100");
    const int shown = static_cast<int>(SendDlgItemMessageW(d, 2802, CB_GETCURSEL, 0, 0));
    // Picks a row other than the shown one, which needs the two options asserted above. The choice
    // reaches list->current while the dialog is still open, so Cancel has to put the old tray
    // back.
    PlatUiSelect(Item(d, 2802), shown == 0 ? 1 : 0);
    EXPECT_NE(list->current, tray);
    Cancel(d);
  });
  EXPECT_EQ(list->current, tray);
}

TEST_F(InsertDialogs, CoverInsertionCanBeSwitchedOffAndCleared) {
  ctx->InsertCoverSheet_Check.current = 1;
  // The two calls differ in the fifth argument: with 0, the text 28541 is appended to the message
  // that 1 gives.
  TurnOffCoverInsertWithNotice(nullptr, 20167, 28540, 28541, 1, ctx);
  TurnOffCoverInsertWithNotice(nullptr, 20167, 28540, 28541, 0, ctx);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[1].text, Boxes()[0].text + StrGet(28541));
  EXPECT_EQ(Boxes()[0].caption, StrGet(20167));
  EXPECT_EQ(ctx->InsertCoverSheet_Check.current, 0);

  int16_t pages[] = {4, 2};
  PageBlockSet(&ctx->pagenumStr, 2, 3, pages);
  OptionList* list = Tray();
  ASSERT_NE(list, nullptr);
  list->current = static_cast<uint16_t>(list->defaultValue + 1);
  ClearCoverInsertPages(ctx);
  EXPECT_TRUE(CoverPages().empty());
  EXPECT_EQ(list->current, list->defaultValue);
}

}  // namespace
