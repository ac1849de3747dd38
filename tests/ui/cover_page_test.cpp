// The Cover and insert sheets page and its insert-sheet list in a real
// document sheet, driven as a user does: clicking rows, headers and buttons,
// pressing keys, answering the dialogs and boxes, and what the user then sees
// or gets.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "entry_fixture.h"
#include "settings/listrecords.h"
#include "settings/pagelist.h"
#include "settings/strres.h"
#include "support/driverdir.h"
#include "ui/dialogs/dialogs.h"
#include "ui/pages/cover.h"
#include "ui/rules/items.h"
#include "win/commctrl.h"
#include "win/compstui.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

using User = std::function<void(HWND sheet)>;
void RunUser(HWND sheet, void* user) { (*static_cast<User*>(user))(sheet); }

struct Entry {
  const char16_t* page;
  uint16_t type;
  uint16_t tray = 7;
  uint16_t binding = 1;
  const char16_t* tab = nullptr;  // null: no index paper
  uint16_t tabNumber = 0;
  uint32_t automatic = 1;
};

class CoverPage : public zttest::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    ASSERT_TRUE(zttest::InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
    module = LoadLibraryW((zttest::DriverDirWin() + u"ZT735UI1.DLL").c_str());
    ASSERT_NE(module, nullptr);
    DllInitialize(reinterpret_cast<HINSTANCE>(module), 1, nullptr);
  }
  void TearDown() override {
    DllInitialize(nullptr, 1, nullptr);
    if (module) FreeLibrary(module);
    EntryTest::TearDown();
  }

  // Opens the document sheet on the Cover page with `user` acting on it.
  LONG Run(User user, DriverDevmode* out = nullptr, DWORD fMode = DM_COPY | DM_PROMPT) {
    DriverDevmode scratch{};
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmOut = &(out ? out : &scratch)->pub;
    h.cbOut = kDmTotalSize;
    h.fMode = fMode;
    User onCover = [&](HWND sheet) {
      PlatUiSheetSelect(sheet, 1);
      user(sheet);
    };
    PlatUiQueueAction(RunUser, &onCover);
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), &result);
  }

  // The cover sheet inserter is installed, on the finisher it needs.
  void InstallInserter() {
    DriverDevmode dm = Built();
    dm.ext.lpOutputUnit = 2;
    dm.ext.lpCoverSheetTray = 2;
    StoreDefault(dm);
  }

  static HWND Page(HWND sheet) { return PlatUiSheetPage(sheet, 1); }
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
  static HWND List(HWND sheet) { return Control(sheet, kIdcCoverInsertList); }
  static UiContext* Ctx(HWND sheet) { return PageContext(Page(sheet)); }
  static InsertEntry* Rows(HWND sheet) { return reinterpret_cast<InsertEntry*>(Ctx(sheet)->insertTable); }

  // Insert sheets on, the working table holding `entries`, shown in the list.
  static void Fill(HWND sheet, const std::vector<Entry>& entries) {
    UiContext* ctx = Ctx(sheet);
    if (ctx->InterSheet_Check.current != 1) {
      PlatUiQueueMessageBoxAnswer(IDYES);  // the changes that insert sheets bring
      ASSERT_TRUE(PlatUiClick(Control(sheet, 215)));
    }
    std::memset(ctx->insertTable, 0, kInsertTableSize);
    for (size_t i = 0; i < entries.size(); ++i) {
      InsertEntry& e = Rows(sheet)[i];
      e.Page.Set(entries[i].page);
      e.Type = entries[i].type;
      e.Tray = entries[i].tray;
      e.Binding = entries[i].binding;
      e.PrnTabIndex = entries[i].tab ? 1 : 0;
      if (entries[i].tab) e.TabText.Set(entries[i].tab);
      e.PrnTabIndexNo = entries[i].tabNumber;
      e.TabIndexAutoNo = entries[i].automatic;
    }
    ctx->InterSheetListData_PageListNum = static_cast<uint16_t>(entries.size());
    FillInsertListView(Page(sheet), ctx);
  }

  static std::u16string Cell(HWND list, int row, int column) {
    WCHAR text[260] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // The page texts of the entry rows, top to bottom.
  static std::vector<std::u16string> Pages(HWND list) {
    std::vector<std::u16string> out;
    const auto rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 1; row < rows; ++row) out.push_back(Cell(list, row, 0));
    return out;
  }
  static int Selected(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  }
  static int Focused(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  // Chooses the entry of a combo box whose option has this value.
  static bool Choose(HWND sheet, int id, const OptionList* list, uint16_t value) {
    int position = 0;
    for (uint16_t i = 0; i < list->count; ++i) {
      if (list->Items()[i].state != 1) continue;
      if (list->Items()[i].value == value) return PlatUiSelect(Control(sheet, id), position);
      ++position;
    }
    return false;
  }

  HMODULE module = nullptr;
};

TEST_F(CoverPage, RowsShowTheEntriesBelowTheSummaryOfTheDocument) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"2,4,6-10", 0, 7, 2, u"Intro", 3, 0}, {u"12", 5, 4, 3}});
    HWND list = List(sheet);
    UiContext* ctx = Ctx(sheet);
    ASSERT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 3);
    auto caption = [](uint16_t item, uint16_t value) { return std::u16string(GetValueCaption(item, value)); };
    const std::vector<std::u16string> summary = {StrGet(28511), caption(2405, 2), u"",
                                                 caption(120, ctx->lpMediaSource->current), u"", u""};
    const std::string count = std::to_string(ctx->lpTabIndexNum->current);
    const std::u16string tabs(count.begin(), count.end());
    const std::vector<std::u16string> first = {u"2,4,6-10", caption(2405, 0), StrGet(28580), caption(2407, 7),
                                               u"Intro", u" 3/" + tabs};
    // A sheet fed from elsewhere shows no tray; a manual number has no mark.
    const std::vector<std::u16string> second = {u"12", caption(2405, 5), StrGet(28581), u"", u"", u""};
    for (int column = 0; column < 6; ++column) {
      EXPECT_EQ(Cell(list, 0, column), summary[column]) << column;
      EXPECT_EQ(Cell(list, 1, column), first[column]) << column;
      EXPECT_EQ(Cell(list, 2, column), second[column]) << column;
    }
    Rows(sheet)[0].TabIndexAutoNo = 1;
    FillInsertListView(Page(sheet), ctx);
    EXPECT_EQ(Cell(list, 1, 5), u" 3/" + tabs + u"*") << "an automatic number is marked";
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, TheSummaryRowNeverStaysSelected) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"1", 0}, {u"3", 0}, {u"5", 0}});
    HWND list = List(sheet);
    ASSERT_TRUE(PlatUiSelect(list, 2));
    EXPECT_TRUE(IsWindowEnabled(Control(sheet, 251))) << "an entry is selected: it can be edited";
    ASSERT_TRUE(PlatUiSelect(list, 0));
    EXPECT_EQ(Selected(list), -1);
    EXPECT_EQ(Focused(list), 2) << "the focus goes back to the entry that was selected";
    EXPECT_FALSE(IsWindowEnabled(Control(sheet, 251)));
    // Up on the first entry, or Page Up, leaves the first entry selected.
    ASSERT_TRUE(PlatUiSelect(list, 1));
    PlatUiKey(list, VK_UP);
    EXPECT_EQ(Selected(list), 1);
    ASSERT_TRUE(PlatUiSelect(list, 3));
    PlatUiKey(list, VK_PRIOR);
    EXPECT_EQ(Selected(list), 1);
    PlatUiKey(list, VK_DOWN);
    EXPECT_EQ(Selected(list), 2);
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, HeaderClicksSortWithOneSharedDirection) {
  Run([](HWND sheet) {
    // Same first page: type 6 before 5 before 2-4 before 0-1 when ascending.
    Fill(sheet, {{u"5", 0}, {u"5-7", 3}, {u"2", 1}, {u"5,9", 6}, {u"5", 5}});
    HWND list = List(sheet);
    auto types = [&] {
      std::vector<int> out;
      for (int i = 0; i < 5; ++i) out.push_back(Rows(sheet)[i].Type);
      return out;
    };
    ASSERT_TRUE(PlatUiClickColumn(list, 0));
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"2", u"5,9", u"5", u"5-7", u"5"}));
    EXPECT_EQ(types(), (std::vector<int>{1, 6, 5, 3, 0}));
    ASSERT_TRUE(PlatUiClickColumn(list, 0));
    EXPECT_EQ(types(), (std::vector<int>{0, 3, 5, 6, 1})) << "the second click sorts descending";
    // Entries with index paper go before those without, by their texts; the
    // next column then sorts descending.
    Fill(sheet, {{u"2", 0}, {u"1", 0, 7, 1, u"b"}, {u"3", 0, 7, 1, u"a"}});
    ASSERT_TRUE(PlatUiClickColumn(list, 4));
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"3", u"1", u"2"}));
    ASSERT_TRUE(PlatUiClickColumn(list, 0));
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"3", u"2", u"1"}));
    // A single entry is not sorted and leaves the direction as it is.
    Fill(sheet, {{u"1", 0}});
    ASSERT_TRUE(PlatUiClickColumn(list, 0));
    Fill(sheet, {{u"2", 0}, {u"1", 0}});
    ASSERT_TRUE(PlatUiClickColumn(list, 0));
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"1", u"2"}));
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, DeletingClosesTheGapAndSelectsTheNextEntry) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"1", 0}, {u"3", 0}, {u"5", 0}, {u"7", 0}});
    HWND list = List(sheet);
    UiContext* ctx = Ctx(sheet);
    ASSERT_TRUE(PlatUiSelect(list, 2));
    ASSERT_TRUE(PlatUiClick(Control(sheet, 252)));
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"1", u"5", u"7"}));
    EXPECT_EQ(ctx->InterSheetListData_PageListNum, 3);
    EXPECT_EQ(Rows(sheet)[3].Page.Unit(0), 0) << "the freed row is empty";
    EXPECT_EQ(Selected(list), 2) << "the entry that took the place";
    EXPECT_TRUE(PlatUiSheetChanged(sheet));
    ASSERT_TRUE(PlatUiSelect(list, 3));
    PlatUiKey(list, VK_DELETE);
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"1", u"5"}));
    EXPECT_EQ(Selected(list), 2) << "the last entry deleted: the new last one";
    PlatUiKey(list, VK_DELETE);
    PlatUiKey(list, VK_DELETE);
    EXPECT_EQ(ctx->InterSheetListData_PageListNum, 0);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 1);
    EXPECT_EQ(Selected(list), -1) << "the only entry deleted: nothing selected";
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, MovingSwapsNeighboursAndBeepsAtTheEnds) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"1", 0}, {u"3", 0}, {u"5", 0}});
    HWND list = List(sheet);
    const UINT beeps = PlatUiBeepCount();
    ASSERT_TRUE(PlatUiSelect(list, 1));
    ASSERT_TRUE(PlatUiClick(Control(sheet, 253)));
    EXPECT_EQ(PlatUiBeepCount(), beeps + 1);
    EXPECT_EQ(PlatUiLastBeep(), 10u);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 254)));
    ASSERT_TRUE(PlatUiClick(Control(sheet, 254))) << "the arrows stay usable after a move";
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"3", u"5", u"1"}));
    EXPECT_EQ(Selected(list), 3);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 254)));
    EXPECT_EQ(PlatUiBeepCount(), beeps + 2);
    EXPECT_EQ(Pages(list), (std::vector<std::u16string>{u"3", u"5", u"1"}));
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, AFullListTakesNoMoreEntries) {
  Run([](HWND sheet) {
    Fill(sheet, std::vector<Entry>(kInsertTableRows, Entry{u"1", 0}));
    const UINT shown = PlatUiMessageBoxCount();
    PlatUiQueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 250)));
    ASSERT_EQ(PlatUiMessageBoxCount(), shown + 1);
    PLATUI_MSGBOX box{};
    PlatUiMessageBox(shown, &box);
    EXPECT_EQ(std::u16string(box.text), StrGet(28585));
    EXPECT_EQ(std::u16string(box.caption), StrGet(20157));
    EXPECT_EQ(Ctx(sheet)->InterSheetListData_PageListNum, kInsertTableRows);
    EXPECT_EQ(PlatUiFindDialog(kDlgInsertSheet), nullptr);
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u) << "no insert sheet dialog opened";
}

// A new tab count numbers every tab anew; the same count keeps the numbers
// set by hand.
TEST_F(CoverPage, TheIndexPaperDialogRenumbersOnlyForANewTabCount) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"2", 0, 1, 1, u"A", 3, 0}, {u"4", 0, 1, 1, u"B", 4, 1}, {u"6", 0, 1, 1, u"C", 5, 1}});
    auto numbers = [&] {
      std::vector<int> out;
      for (int i = 0; i < 3; ++i) out.push_back(Rows(sheet)[i].PrnTabIndexNo * 10 + Rows(sheet)[i].TabIndexAutoNo);
      return out;
    };
    User same = [](HWND dialog) { PlatUiClick(GetDlgItem(dialog, IDOK)); };
    PlatUiQueueAction(RunUser, &same);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 255)));
    EXPECT_EQ(numbers(), (std::vector<int>{30, 41, 51}));
    const OptionList* counts = Ctx(sheet)->lpTabIndexNum;
    int other = -1;  // the combo position of another count of at least 3
    for (int i = 0, position = 0; i < counts->count && other < 0; ++i) {
      if (counts->Items()[i].state != 1) continue;
      if (counts->Items()[i].value != counts->current && counts->Items()[i].value >= 3) other = position;
      ++position;
    }
    ASSERT_GE(other, 0);
    User changed = [&](HWND dialog) {
      PlatUiSelect(GetDlgItem(dialog, 2726), other);
      PlatUiClick(GetDlgItem(dialog, IDOK));
    };
    PlatUiQueueAction(RunUser, &changed);
    ASSERT_TRUE(PlatUiClick(Control(sheet, 255)));
    EXPECT_EQ(numbers(), (std::vector<int>{11, 21, 31}));
    EXPECT_EQ(Cell(List(sheet), 1, 5).substr(0, 3), u" 1/") << "the list shows the new numbers";
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

TEST_F(CoverPage, AnEntryInConflictIsGreyUnlessSelected) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"1", 0}, {u"3", 0}});
    HWND list = List(sheet);
    UiContext* ctx = Ctx(sheet);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateBitmap(400, 100, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // The background colour of row 1 drawn in a state.
    auto drawn = [&](UINT state) {
      RECT label{LVIR_LABEL, 0, 0, 0};
      SendMessageW(list, LVM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_LISTVIEW;
      item.CtlID = kIdcCoverInsertList;
      item.itemID = 1;
      item.itemState = state;
      item.hwndItem = list;
      item.hDC = dc;
      DrawInsertListItem(ctx, &item);
      return GetPixel(dc, label.right + 1, label.top + 1);
    };
    EXPECT_EQ(drawn(0), GetSysColor(COLOR_WINDOW));
    Rows(sheet)[0].Stat = 4;
    EXPECT_EQ(drawn(0), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(drawn(ODS_SELECTED), GetSysColor(COLOR_HIGHLIGHT));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

// The list's client area ends at its vertical scroll bar, and so does the
// focused row it draws: the row's dotted frame shows its right edge there.
TEST_F(CoverPage, TheFocusFrameOfARowEndsAtTheScrollBar) {
  Run([](HWND sheet) {
    Fill(sheet, {{u"1", 0}, {u"2", 0}, {u"3", 0}, {u"4", 0}, {u"5", 0}, {u"6", 0}});
    HWND list = List(sheet);
    ASSERT_TRUE(PlatUiSelect(list, 2));
    RECT window{}, client{};
    GetWindowRect(list, &window);
    GetClientRect(list, &client);
    // Inside the border, left of the bar.
    const LONG bar = window.right - window.left - 2 - GetSystemMetrics(SM_CXVSCROLL);
    EXPECT_EQ(client.right, bar);
    RECT row{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
    int width = 0, height = 0;
    POINT origin{};
    PlatUiCompose(sheet, nullptr, 0, &width, &height, &origin);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    ASSERT_TRUE(PlatUiCompose(sheet, pixels.data(), static_cast<UINT>(pixels.size()), &width, &height, &origin));
    POINT at{0, 0};
    MapWindowPoints(list, sheet, &at, 1);
    // The colours down the row's last column before the bar: the fill and the frame's dots.
    std::set<uint32_t> colours;
    const int x = origin.x + at.x + bar - 1;
    for (int y = origin.y + at.y + row.top + 1; y < origin.y + at.y + row.bottom - 1; ++y) {
      const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
      colours.insert(static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16));
    }
    EXPECT_EQ(colours.size(), 2u) << "no dotted edge at the list's last column";
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, CoverInsertionWithoutPagesGoesOffAgain) {
  InstallInserter();
  Run([](HWND sheet) {
    UiContext* ctx = Ctx(sheet);
    HWND check = Control(sheet, 240);
    // The dialog left without pages.
    User none = [](HWND dialog) { PlatUiClick(GetDlgItem(dialog, IDOK)); };
    PlatUiQueueAction(RunUser, &none);
    PlatUiQueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(PlatUiClick(check));
    ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
    PLATUI_MSGBOX box{};
    PlatUiMessageBox(0, &box);
    EXPECT_EQ(std::u16string(box.text), StrGet(28598));
    EXPECT_EQ(std::u16string(box.caption), StrGet(20167));
    EXPECT_EQ(ctx->InsertCoverSheet_Check.current, 0);
    EXPECT_EQ(IsDlgButtonChecked(Page(sheet), 240), static_cast<UINT>(BST_UNCHECKED));
    // With a page it stays on; switching it off asks nothing.
    User page2 = [](HWND dialog) {
      PlatUiSetText(GetDlgItem(dialog, 2804), u"2");
      PlatUiClick(GetDlgItem(dialog, IDOK));
    };
    PlatUiQueueAction(RunUser, &page2);
    ASSERT_TRUE(PlatUiClick(check));
    EXPECT_EQ(ctx->InsertCoverSheet_Check.current, 1);
    ASSERT_TRUE(PlatUiClick(check));
    EXPECT_EQ(ctx->InsertCoverSheet_Check.current, 0);
    EXPECT_EQ(PlatUiMessageBoxCount(), 1u);
    EXPECT_EQ(PlatUiQueuedCount(), 0u);
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// The feeder trays have no item of their own: the page keeps the user's
// choice and OK writes it.
TEST_F(CoverPage, FeederTrayChoicesReachTheDevmode) {
  InstallInserter();
  uint16_t chosen = 0;
  DriverDevmode out{};
  Run(
      [&](HWND sheet) {
        UiContext* ctx = Ctx(sheet);
        const OptionList* trays = ctx->lpFrontPITray;
        ASSERT_GE(trays->count, 2);
        ASSERT_TRUE(PlatUiClick(Control(sheet, 233)));  // the tray list goes with its check
        chosen = trays->current == trays->Items()[0].value ? trays->Items()[1].value : trays->Items()[0].value;
        ASSERT_TRUE(Choose(sheet, 234, trays, chosen));
        EXPECT_EQ(trays->current, chosen);
        EXPECT_TRUE(PlatUiSheetChanged(sheet));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(out.ext.lpFrontPITray, chosen);
}

// Without the inserter its whole group is greyed, the controls the rules
// hold no rows for with it; with it each tray list goes with its check and
// the button of cover insertion with cover insertion.
TEST_F(CoverPage, TheInserterGroupFollowsTheInserterAndItsChecks) {
  const std::vector<int> group = {232, 233, 234, 235, 236, 240, 241};
  auto enabled = [&](HWND sheet) {
    std::vector<int> on;
    for (int id : group)
      if (IsWindowEnabled(Control(sheet, id))) on.push_back(id);
    return on;
  };
  Run([&](HWND sheet) {
    EXPECT_EQ(enabled(sheet), std::vector<int>{});
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
  InstallInserter();
  Run([&](HWND sheet) {
    EXPECT_EQ(enabled(sheet), (std::vector<int>{232, 233, 235, 240}));
    ASSERT_TRUE(PlatUiClick(Control(sheet, 235)));
    EXPECT_EQ(enabled(sheet), (std::vector<int>{232, 233, 235, 236, 240}));
    PlatUiSheetPress(sheet, PSBTN_CANCEL);
  });
}

TEST_F(CoverPage, WithoutPermissionTheInputsAreDisabled) {
  InstallInserter();
  DriverDevmode out{};
  const LONG r = Run(
      [](HWND sheet) {
        for (int id : {201, 202, 203, 205, 206, 207, 211, 212, 213, 214, 215, 231, 233, 234, 235, 236, 240, 246, 247,
                       248, 249, 250, 251, 252, 253, 254, 255, 256, 237, 163, 164}) {
          HWND c = Control(sheet, id);
          ASSERT_NE(c, nullptr) << id;
          EXPECT_FALSE(IsWindowEnabled(c)) << id;
        }
        EXPECT_TRUE(IsWindowEnabled(Control(sheet, 210))) << "the cover source is not in the list";
        // Cover insertion on (as the printer's settings may have it): its
        // button, which only shows the pages, stays usable.
        Ctx(sheet)->InsertCoverSheet_Check.current = 1;
        CoverPageRefresh(Page(sheet));
        EXPECT_TRUE(IsWindowEnabled(Control(sheet, 241)));
        EXPECT_FALSE(IsWindowEnabled(Control(sheet, 240)));
        Ctx(sheet)->InsertCoverSheet_Check.current = 0;
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out, DM_COPY | DM_PROMPT | DM_NOPERMISSION);
  EXPECT_EQ(r, CPSUI_OK);
}

}  // namespace
