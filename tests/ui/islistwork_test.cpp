// The inter-sheet lists in a settings object (names, working copy, tab
// settings, library recall steps) and the print-time readers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "list_fixture.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/uicontext.h"
#include "ui/entry/docevent.h"
#include "ui/entry/uictx_services.h"
#include "ui/storage/islistwork.h"

namespace {

using zttest::GroupHolder;

// Each test starts with list 3 known in the store and in the context's list group, while the
// context itself still has list 1 chosen and a working copy of zero rows. A test that wants list 3
// in the working copy has to load it first.
class ISListWorkTest : public zttest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // asked for here before its members are used.
    if (HasFatalFailure()) return;
    InstallUiContextServices();
    // The default lists must be stored before the context is created, because creation already
    // takes the tab settings of list 1 from them.
    ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
    h = StrDllOpen();
    ASSERT_NE(h, nullptr);
    // The devmode is filled first, then its page geometry is calculated, and the context is
    // created from the result; all three steps need the open string handle.
    PrinterDefaultDevmode(printer, &dm, printerName, h);
    CalcPageGeometry(h, &dm, printer);
    ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);
    ASSERT_TRUE(ctx->listGroup != nullptr);
    ASSERT_TRUE(ctx->lpInterSheetList != nullptr);
    ASSERT_TRUE(ctx->insertTable != nullptr);

    // List 3 gets two rows, Mixplex on and tab settings at the ends of their
    // ranges; the object reads the lists again.
    GroupHolder g;
    // The whole group is read before it is changed, so the write below puts the other lists back
    // as they were.
    ASSERT_EQ(ListsRegRead(g.g, &set, printerName, printer), 1);
    // Lists are numbered from 1 but stored from 0, so list 3 is lists[2].
    ISNamedList& l = g->interSheet->lists[2];
    l.pageCount = 2;
    l.Mixplex = 1;
    l.rows[0].Page.Set(u"3");
    l.rows[1].Page.Set(u"7-9");
    l.rows[1].Tray = 4;
    *l.tabSetting = kList3Tabs;
    ASSERT_EQ(ListsRegWrite(g.g, &set, printerName), 1);
    // This refreshes the context's list group, not its working copy:
    // InterSheetListData_PageListNum stays 0 until a list is loaded.
    ASSERT_EQ(ListGroupRegRead(ctx), 1);
  }
  // Both contexts go before the string handle they were created with. TearDown also runs after a
  // SetUp that stopped early, so h may still be null, and clone is null except in the recall test.
  void TearDown() override {
    UiContextFree(&clone);
    UiContextDestroy(&ctx);
    if (h) StrDllClose(h);
    ListTest::TearDown();
  }

  // The table is viewed in place, not copied, so a later load shows through the same pointer.
  const InsertEntry* Rows(UiContext* c) { return reinterpret_cast<const InsertEntry*>(c->insertTable); }
  static TabSettingRec Tabs(const UiContext* c) {
    TabSettingRec r{};
    GetTabSettings(c, &r);
    return r;
  }
  static std::u16string Name(const OptionList* list, int i) { return list->Items()[i].name; }

  // The two byte pairs hold 16-bit values, low byte first: 0x01, 0x04 is 0x0401 = 1025, and 0xF6,
  // 0xFF is 0xFFF6, which is -10 when read as signed.
  static constexpr TabSettingRec kList3Tabs = {{{0x01, 0x04}}, 13, 0, 50, 20, {{0xF6, 0xFF}}};  // 1025, ..., -10
  StrDllHandle h = nullptr;
  DriverDevmode dm{};
  UiContext* ctx = nullptr;
  UiContext* clone = nullptr;
};

// The comparison covers all bytes of the record, padding too, so records are zeroed before they
// are filled.
bool SameTabs(const TabSettingRec& a, const TabSettingRec& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST_F(ISListWorkTest, SheetOpeningShowsTheNamesAndLoadsTheChosenList) {
  // Creation took the tab settings of list 1, the one chosen by default.
  ASSERT_EQ(ctx->lpInterSheetList->current, 1);
  EXPECT_EQ(ctx->InterSheetListData_nCurrent, 1);
  // Fields not set below are expected to be 0.
  TabSettingRec factory{};
  factory.TabPaperSize = 1033;
  factory.TabIndexNum = 5;
  factory.TabTopMargin = factory.TabBottomMargin = 34;
  factory.TabIndexSpace = 10;
  EXPECT_TRUE(SameTabs(Tabs(ctx), factory));

  ASSERT_EQ(CopyInsertListNames(nullptr, ctx), 1);
  ASSERT_EQ(ctx->lpInterSheetList->count, kISListCount);
  for (int i = 0; i < kISListCount; ++i) {
    EXPECT_EQ(Name(ctx->lpInterSheetList, i), ctx->listGroup->interSheet->lists[i].name);
    EXPECT_FALSE(Name(ctx->lpInterSheetList, i).empty());
  }

  // Switching to list 3: its rows, count, Mixplex and extreme tab settings.
  ctx->InterSheetListData_nCurrent = 3;
  // The chosen number 3 selects lists[2]. Its Mixplex value arrives in two places, the working
  // copy and the check box, and both are tested.
  ASSERT_EQ(LoadInsertList(nullptr, ctx), 1);
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 2);
  EXPECT_EQ(ctx->InterSheetListData_Mixplex, 1);
  EXPECT_EQ(ctx->Mixplex_Check.current, 1);
  EXPECT_EQ(Rows(ctx)[1].Page.Str(), u"7-9");
  EXPECT_EQ(Rows(ctx)[1].Tray, 4);
  // Unlike LoadInsertList, this call takes the index from 0, so 2 means the same list as number 3
  // above.
  SetTabSettingsOfList(ctx, 2);
  EXPECT_EQ(static_cast<int16_t>(ctx->TabTextPosition.current), -10);
  EXPECT_EQ(ctx->lpTabIndexNum->current, 13);
  EXPECT_EQ(ctx->lpTabPaperSize->current, 1025);
  // The chosen value and its position in the option list must move together; a changed value with
  // an old index would show the wrong line.
  EXPECT_EQ(ctx->lpTabPaperSize->Items()[ctx->lpTabPaperSize->currentIndex].value, 1025);
  EXPECT_TRUE(SameTabs(Tabs(ctx), kList3Tabs));
}

TEST_F(ISListWorkTest, BadListNumbersAndDamagedTabValuesChangeNothing) {
  ctx->InterSheetListData_nCurrent = 3;
  ASSERT_EQ(LoadInsertList(nullptr, ctx), 1);
  // 0 lies just below the first list number, 11 just above the last, and 0xFFFF is what -1 becomes
  // in 16 bits.
  for (uint16_t n : {0, 11, 0xFFFF}) {
    ctx->InterSheetListData_nCurrent = n;
    EXPECT_EQ(LoadInsertList(nullptr, ctx), 0) << n;
    EXPECT_EQ(ctx->InterSheetListData_PageListNum, 2);
    EXPECT_EQ(Rows(ctx)[0].Page.Str(), u"3");
  }
  TabSettingRec before = Tabs(ctx);
  // -1 and kISListCount are the nearest values outside the index range that starts at 0.
  SetTabSettingsOfList(ctx, -1);
  SetTabSettingsOfList(ctx, kISListCount);
  EXPECT_TRUE(SameTabs(Tabs(ctx), before));

  // A paper size and a tab count the options do not offer leave their lists alone.
  TabSettingRec damaged = kList3Tabs;
  damaged.TabPaperSize = 9999;
  damaged.TabIndexNum = 200;
  uint16_t paperIndex = ctx->lpTabPaperSize->currentIndex;
  SetTabSettings(ctx, &damaged);
  EXPECT_EQ(ctx->lpTabPaperSize->current, before.TabPaperSize);
  EXPECT_EQ(ctx->lpTabPaperSize->currentIndex, paperIndex);
  EXPECT_EQ(ctx->lpTabIndexNum->current, before.TabIndexNum);

  // Without a list group every operation refuses, except the form clearing.
  ListGroup* group = ctx->listGroup;
  // The group is set aside and put back at the end so that TearDown destroys a complete context.
  // The checks between are EXPECTs, which do not return early and skip that.
  ctx->listGroup = nullptr;
  EXPECT_EQ(CopyInsertListNames(nullptr, ctx), 0);
  EXPECT_EQ(LoadInsertList(nullptr, ctx), 0);
  EXPECT_EQ(ImportInsertListNames(ctx, ctx), 0);
  EXPECT_EQ(ClearFormFileList(ctx, nullptr), 1);
  ctx->listGroup = group;
}

TEST_F(ISListWorkTest, RecallTakesTheSourcesNamesAndReloadsTheTargetsList) {
  // The clone is kept in a member so that TearDown frees it even when an ASSERT below ends the
  // test.
  clone = UiContextClone(ctx);
  ASSERT_NE(clone, nullptr);
  // The source's names were renamed; the target chose list 3 (as copied by the recall).
  for (int i = 0; i < kISListCount; ++i) {
    std::u16string name = u"Recalled " + std::u16string(1, static_cast<char16_t>(u'0' + i));
    ImgPutText(ctx->lpInterSheetList->Items()[i].name, 0, kOptionNameUnits, name.c_str());
  }
  clone->lpInterSheetList->current = 3;
  clone->InterSheetListData_nCurrent = 3;
  // The target comes first, the source second. This one call brings over the names and also loads
  // the rows, Mixplex and tab settings of the target's chosen list.
  ASSERT_EQ(ImportInsertListNames(clone, ctx), 1);
  EXPECT_EQ(Name(clone->lpInterSheetList, 0), u"Recalled 0");
  EXPECT_EQ(Name(clone->lpInterSheetList, 9), u"Recalled 9");
  EXPECT_TRUE(SameTabs(Tabs(clone), kList3Tabs));
  EXPECT_EQ(clone->InterSheetListData_PageListNum, 2);
  EXPECT_EQ(Rows(clone)[1].Page.Str(), u"7-9");
  EXPECT_EQ(clone->Mixplex_Check.current, 1);
  // The source is untouched.
  EXPECT_EQ(ctx->InterSheetListData_PageListNum, 0);
}

TEST_F(ISListWorkTest, FormFileNamesAreClearedUpToTheFirstEmptyOne) {
  FormListTable* form = ctx->listGroup->form;
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->names, nullptr);
  // Slot 2 stays empty as a gap. Clearing stops there, so the name in slot 3 survives although the
  // count drops to 0.
  for (int k : {0, 1, 3}) ImgPutText(form->names[k], 0, kFormNameUnits, u"C:\\forms\\a.frm");
  form->FormListNum = 4;
  EXPECT_EQ(ClearFormFileList(ctx, nullptr), 1);
  EXPECT_EQ(form->FormListNum, 0);
  EXPECT_EQ(form->names[0][0], 0);
  EXPECT_EQ(form->names[1][0], 0);
  EXPECT_EQ(std::u16string(form->names[3]), u"C:\\forms\\a.frm");
}

TEST_F(ISListWorkTest, PrintTimeReadersSeeTheStoredLists) {
  // 99 is neither expected result, so a reader that returns 1 without writing its output is
  // noticed.
  uint32_t count = 99, mixplex = 99;
  InsertEntry row{};
  TabSettingRec tabs{};
  EXPECT_EQ(ISListReadPageCount(printerName, 3, &count), 1);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(ISListReadMixplex(printerName, 3, &mixplex), 1);
  EXPECT_EQ(mixplex, 1u);
  EXPECT_EQ(ISListReadTabSettings(printerName, 3, &tabs), 1);
  EXPECT_TRUE(SameTabs(tabs, kList3Tabs));
  // The list number counts from 1 but the page number from 0, so page 1 is the second row.
  EXPECT_EQ(ISListReadPage(printerName, 3, 1, &row), 1);
  EXPECT_EQ(row.Page.Str(), u"7-9");

  // A row beyond the stored ones reads as zero bytes.
  std::memset(&row, 0xAB, sizeof row);
  EXPECT_EQ(ISListReadPage(printerName, 4, 0, &row), 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&row);
  for (size_t i = 0; i < sizeof row; ++i) ASSERT_EQ(bytes[i], 0) << i;

  // Refusals: list and page numbers out of range, no output, no printer.
  EXPECT_EQ(ISListReadPageCount(printerName, 0, &count), 0);
  EXPECT_EQ(ISListReadPageCount(printerName, 11, &count), 0);
  EXPECT_EQ(ISListReadPage(printerName, 3, -1, &row), 0);
  EXPECT_EQ(ISListReadPage(printerName, 3, kISPageRows, &row), 0);
  EXPECT_EQ(ISListReadMixplex(printerName, 3, nullptr), 0);
  EXPECT_EQ(ISListReadTabSettings(nullptr, 3, &tabs), 0);
}

}  // namespace

namespace {

TEST_F(ISListWorkTest, StoringTheWorkingCopyWritesRowsCountAndTabTextIntoTheCurrentList) {
  ctx->InterSheetListData_nCurrent = 3;
  ASSERT_EQ(LoadInsertList(nullptr, ctx), 1);
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  rows[2].Page.Set(u"12");
  ctx->InterSheetListData_PageListNum = 3;
  ctx->InterSheetListData_Mixplex = 0;
  ASSERT_EQ(StoreInsertList(nullptr, ctx), 1);
  // This is a reference into the group, so it also shows the result of the second store further
  // down.
  const ISNamedList& l = ctx->listGroup->interSheet->lists[2];
  EXPECT_EQ(l.pageCount, 3);
  EXPECT_EQ(l.Mixplex, 0);
  EXPECT_EQ(l.rows[2].Page.Str(), u"12");
  // Storing also records the list's own number and its row count beside the rows.
  EXPECT_EQ(l.storedNumber, 3);
  EXPECT_EQ(l.storedCount, 3);
  // A count beyond the table is stored as the table's size.
  ctx->InterSheetListData_PageListNum = 500;
  ASSERT_EQ(StoreInsertList(nullptr, ctx), 1);
  EXPECT_EQ(l.pageCount, kISPageRows);
  ctx->InterSheetListData_nCurrent = 11;
  EXPECT_EQ(StoreInsertList(nullptr, ctx), 0);

  // Tab text: a face longer than the field is cut, and reads back as stored.
  ctx->InterSheetListData_nCurrent = 3;
  const std::u16string longFace(40, u'x');
  CopyText16(ctx->TabTextFontName, std::size(ctx->TabTextFontName), longFace.c_str());
  ctx->TabTextFontSize.current = 14;
  ASSERT_EQ(StoreTabTextSetting(nullptr, ctx), 1);
  // The working values are wiped so that what is read back can come from the stored list alone.
  ctx->TabTextFontName[0] = 0;
  ctx->TabTextFontSize.current = 0;
  ASSERT_EQ(LoadTabTextSetting(nullptr, ctx), 1);
  // 31 of the 40 characters remain, which makes 32 units with the terminator.
  EXPECT_EQ(std::u16string(ctx->TabTextFontName), longFace.substr(0, 31));
  EXPECT_EQ(ctx->TabTextFontSize.current, 14);
}

// Tabs are numbered by first page, then print type, whatever their place in the table. Here that
// order is row 1 (page 5), row 4 (page 5, type 1), row 2 (page 9), row 0 (page 20).
TEST_F(ISListWorkTest, IndexTabsAreNumberedInPageOrderFromHandNumbers) {
  auto* rows = reinterpret_cast<InsertEntry*>(ctx->insertTable);
  // Rows in table order: auto on page 20, hand-numbered 3 on page 5, auto on
  // page 9, a plain insert, auto on page 5 of print type 1 (after the other).
  struct Row {
    const char16_t* page;
    uint16_t type, no;
    uint32_t automatic;
    uint16_t index;
  } in[] = {{u"20", 0, 0, 1, 1}, {u"5-7", 0, 3, 0, 1}, {u"9", 0, 0, 1, 1}, {u"2", 0, 0, 1, 0}, {u"5", 1, 0, 1, 1}};
  // Numbering overwrites the rows, so they are built afresh for each case.
  auto fill = [&] {
    for (size_t i = 0; i < std::size(in); ++i) {
      rows[i] = InsertEntry{};
      rows[i].Page.Set(in[i].page);
      rows[i].Type = in[i].type;
      rows[i].PrnTabIndexNo = in[i].no;
      rows[i].TabIndexAutoNo = in[i].automatic;
      rows[i].PrnTabIndex = in[i].index;
    }
    ctx->InterSheetListData_PageListNum = static_cast<uint16_t>(std::size(in));
  };
  struct Case {
    uint16_t tabCount;
    bool all;
    // With 4 tabs, row 1 keeps its 3, row 4 gets 4, and the count wraps: row 2 gets 1 and row 0
    // gets 2. With all automatic, the hand number is dropped and the same order simply counts 1,
    // 2, 3, 4.
    uint16_t want[5];  // PrnTabIndexNo per row; row 3 is no index tab
  } cases[] = {
      {5, false, {1, 3, 5, 0, 4}},  // 3 by hand, then 4, 5, and 1 again
      {4, false, {2, 3, 1, 0, 4}},
      {5, true, {4, 1, 3, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "tabs " << c.tabCount << (c.all ? " all automatic" : ""));
    fill();
    OptionList* tabNum = ctx->lpTabIndexNum;
    ASSERT_NE(tabNum, nullptr);
    // The number of tabs in a set is where the numbering starts again at 1.
    tabNum->current = c.tabCount;
    if (c.all)
      AutoNumberIndexTabs(0, ctx);
    else
      RenumberIndexTabs(nullptr, ctx);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[i].PrnTabIndexNo, c.want[i]) << "row " << i;
    // Numbering all automatically also turns the hand-numbered row into an automatic one;
    // renumbering leaves its flag alone.
    EXPECT_EQ(rows[1].TabIndexAutoNo, c.all ? 1u : 0u);
  }
}

}  // namespace
