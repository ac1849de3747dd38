// Every value of a feature dialog's list can be chosen through the dialog as
// a person chooses it: in the settings a person makes for it, the dialog
// lists the value, selecting it keeps it, and OK stores it. The dialogs run
// no solver on their lists, so what a list shows is all a person can choose.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "settings/listgroup.h"
#include "ui/feature_dialog_fixture.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/enable.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "ui/storage/lists.h"

namespace {

constexpr uint16_t kNone = 0xFFFF;

// A dialog's list; what a person does before choosing each of its values
// is the fixture's, by list.
struct ListCase {
  uint16_t item;    // the list (its control id)
  uint16_t dialog;  // the dialog that shows it
  uint16_t skip;    // a value no one chooses from the list (kNone): the entry that opens
                    // the dialog itself, or the binding the dialog gives by itself to every
                    // sheet not printed on both sides, whose binding list it then disables
};
constexpr ListCase kCases[] = {
    {kIdcOhpTrayList, kDlgOhpInterleave, kNone},
    {kIdcBindPositionList, kDlgBindMargin, 10},
    {kIdcSheetPrintTypeList, kDlgInsertSheet, kNone},
    {kIdcSheetTrayList, kDlgInsertSheet, kNone},
    {kIdcSheetBindingList, kDlgInsertSheet, 1},
    {kIdcSheetTabPositionList, kDlgInsertSheet, kNone},
    {kIdcTabTextDirectionList, kDlgTabText, kNone},
    {kIdcTabTextAlignList, kDlgTabText, kNone},
};

class DialogLists : public zttest::FeatureDialogTest {
 protected:
  void SetUp() override {
    FeatureDialogTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(ctx->insertTable && ctx->insertWork);
    BindItems(ctx);
    SetItemValue(kIdcOptionsSourceUnitList, 2);  // tray 4 on the large-capacity unit
    EvaluateEnableRules(nullptr, ctx);
    defaults_ = ItemValues();
  }

  std::vector<uint16_t> ItemValues() {
    BindItems(ctx);
    std::vector<uint16_t> v;
    for (size_t row = 0; row < g_uiItemCount; ++row) v.push_back(GetItemValue(kUiItems[row].id));
    return v;
  }
  // The printer's settings as the sheet opened them, an empty insert list.
  void Reset() {
    BindItems(ctx);
    for (size_t row = 0; row < g_uiItemCount; ++row)
      if (kUiItems[row].kind != kItemRestore) SetItemValue(kUiItems[row].id, defaults_[row]);
    ctx->InterSheetListData_nCurrent = 1;
    ctx->InterSheetListData_Mixplex = 0;
    ctx->InterSheetListData_PageListNum = 0;
    std::memset(ctx->insertTable, 0, kInsertTableSize);
    EvaluateEnableRules(nullptr, ctx);
  }

  static OptionList* ListOf(uint16_t item) {
    return static_cast<OptionList*>(GetItemOptions(item).header());
  }
  static bool Select(HWND d, int combo, uint16_t value) {
    const std::vector<uint16_t> values = ComboValues(d, combo);
    const auto at = std::find(values.begin(), values.end(), value);
    return at != values.end() && PlatUiSelect(GetDlgItem(d, combo), static_cast<int>(at - values.begin()));
  }

  // The settings a person makes on the pages for the inserted sheet's value,
  // through the pages and the dialogs they open: inserted sheets on, which
  // the list of entries needs (sorting goes off with them); a sheet printed
  // on its own sides (print type 2 or 3, a binding) needs sides page by page
  // and, on both sides, a two-sided job; a tab position needs the most tabs,
  // so that every position is one. False when one of them is refused.
  bool PrepareInsertSheet(uint16_t item, uint16_t value) {
    if (!OnPage(kIdcCoverInsertCheck, 1) || ctx->Sort_Check.current != 0) return false;
    const bool ownSides = (item == kIdcSheetPrintTypeList && (value == 2 || value == 3)) ||
                          item == kIdcSheetBindingList;
    if (ownSides) {
      if (!OnPage(kIdcSetupQuickFinishingCheck, 1) || !OnPage(kIdcSetupDuplexCheck, 1)) return false;
      Run(kDlgInsertDefaults, [](HWND d) {
        PlatUiClick(GetDlgItem(d, kIdcInsertDefaultsPerPageCheck));
        Ok(d);
      });
      if (ctx->InterSheetListData_Mixplex != 1) return false;
    }
    if (item == kIdcSheetTabPositionList) {
      Run(kDlgIndexPaper, [](HWND d) {
        const auto n = static_cast<int>(SendDlgItemMessageW(d, kIdcIndexTabsList, CB_GETCOUNT, 0, 0));
        PlatUiSelect(GetDlgItem(d, kIdcIndexTabsList), n - 1);
        Ok(d);
      });
      const OptionList* tabs = ctx->lpTabIndexNum;
      if (Cur(tabs) != tabs->Items()[tabs->count - 1].value) return false;
    }
    return true;
  }
  // What a person does in the insert sheet dialog before choosing: a page,
  // a sheet printed on both sides for an edge of its own, index paper from
  // tray 1 for a tab position.
  static void BeforeInsertSheet(HWND d, uint16_t item) {
    PlatUiSetText(GetDlgItem(d, kIdcSheetPagesEdit), u"3");
    if (item == kIdcSheetBindingList) {
      ASSERT_TRUE(Select(d, kIdcSheetPrintTypeList, 3)) << "two-sided is not offered";
    }
    if (item == kIdcSheetTabPositionList) {
      ASSERT_TRUE(Select(d, kIdcSheetTrayList, 1));
      PlatUiClick(GetDlgItem(d, kIdcSheetIndexPaperCheck));
      ASSERT_TRUE(Checked(d, kIdcSheetIndexPaperCheck)) << "index paper is refused";
    }
  }

  // Chooses `value` of the case's list through its dialog and OK; true
  // when the dialog listed it. The stored value is checked here.
  bool ChooseThroughDialog(const ListCase& c, uint16_t value) {
    Reset();
    if (c.dialog == kDlgInsertSheet) {
      EXPECT_TRUE(PrepareInsertSheet(c.item, value)) << c.item << " = " << value;
    }
    if (c.dialog == kDlgInsertSheet && !PrepareInsertEntryDialog(nullptr, ctx, kInsertAdd)) return false;
    bool listed = false;
    const INT_PTR result = Run(c.dialog, [&](HWND d) {
      if (c.dialog == kDlgInsertSheet) BeforeInsertSheet(d, c.item);
      if (c.dialog == kDlgOhpInterleave) PlatUiClick(GetDlgItem(d, kIdcOhpPrinted));
      listed = Enabled(d, c.item) && Select(d, c.item, value);
      if (!listed) {
        Cancel(d);
        return;
      }
      EXPECT_EQ(Cur(ListOf(c.item)), value) << c.item << " = " << value << " chosen, not kept";
      Ok(d);
    });
    if (!listed) return false;
    EXPECT_EQ(result, IDOK) << c.item << " = " << value;
    EXPECT_EQ(Cur(ListOf(c.item)), value) << c.item << " = " << value << " not stored by OK";
    if (c.dialog != kDlgInsertSheet) return true;
    CommitInsertEntry(nullptr, ctx);
    const InsertEntry& e = InsertRows(ctx)[0];
    const uint16_t stored = c.item == kIdcSheetPrintTypeList ? e.Type
                            : c.item == kIdcSheetTrayList    ? e.Tray
                            : c.item == kIdcSheetBindingList ? e.Binding
                                                             : e.PrnTabIndexNo;
    EXPECT_EQ(stored, value) << c.item << " = " << value << " not in the committed entry";
    return true;
  }

  std::vector<uint16_t> defaults_;
};

TEST_F(DialogLists, EveryValueOfADialogsListCanBeChosenThroughTheDialog) {
  // Every list of a dialog has its case.
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& it = kUiItems[row];
    if (it.kind != kItemList || it.page < kFirstDialogItemPage) continue;
    EXPECT_TRUE(std::any_of(std::begin(kCases), std::end(kCases), [&](const ListCase& c) { return c.item == it.id; }))
        << "list " << it.id << " of dialog " << it.page << " has no case";
  }
  std::string never;
  for (const ListCase& c : kCases) {
    const ItemOptions o = GetItemOptions(c.item);
    ASSERT_TRUE(o) << c.item;
    std::vector<uint16_t> values;
    for (uint16_t i = 0; i < o.count(); ++i)
      if (o.value(i) != c.skip) values.push_back(o.value(i));
    for (uint16_t v : values) {
      PlatUiReset();
      if (ChooseThroughDialog(c, v)) continue;
      never += ' ';
      never += std::to_string(c.item);
      never += '=';
      never += std::to_string(v);
    }
  }
  EXPECT_TRUE(never.empty()) << "listed by no dialog:" << never;
}

}  // namespace
