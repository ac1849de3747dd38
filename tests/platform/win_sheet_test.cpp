// The common property-sheet host: the entry's reasons in order, the pages'
// notifications, the results reported on OK and Cancel, and a refused page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_util.h"
#include "support/machine.h"
#include "win/compstui.h"
#include "win/kernel32.h"
#include "win/ktmw32.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace {

const PLAT_DLGITEM kPageItems[] = {
    {201, u"Button", u"Option", BS_AUTOCHECKBOX | WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 80, 10},
};
const PLAT_DLGTEMPLATE kPage = {PLAT_DLGTEMPLATE_VERSION, WS_CHILD, 0, 0, 0, 200, 100, u"Page", 1, kPageItems};

std::vector<std::string> g_log;
bool g_storeOnApply = false;  // each page stores a value of its own at PSN_APPLY

// Stores "page<n>" under HKEY_CURRENT_USER\Software\SheetTest.
void StorePageValue(LONG_PTR n) {
  HKEY k = regtest::Create(HKEY_CURRENT_USER, u"Software\\SheetTest");
  ASSERT_NE(k, nullptr);
  const std::u16string name = u"page" + std::u16string(1, static_cast<char16_t>(u'0' + n));
  EXPECT_EQ(regtest::SetDword(k, name.c_str(), 1), ERROR_SUCCESS);
  RegCloseKey(k);
}

// The values the pages stored, as the registry holds them (outside any transaction).
std::vector<std::u16string> StoredPageValues() {
  const HANDLE current = PlatRegSetThreadTransaction(nullptr);
  HKEY k = nullptr;
  std::vector<std::u16string> names;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\SheetTest", 0, KEY_READ, &k) == ERROR_SUCCESS) {
    names = regtest::Values(k);
    RegCloseKey(k);
  }
  PlatRegSetThreadTransaction(current);
  return names;
}

INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    // The page's lParam arrives in the description the page was made from.
    auto* psp = reinterpret_cast<PROPSHEETPAGEW*>(lp);
    SetWindowLongPtrW(page, DWL_USER, psp->lParam);
    g_log.push_back("init" + std::to_string(psp->lParam));
    return TRUE;
  }
  if (msg == WM_COMMAND) {
    PropSheet_Changed(GetParent(page), page);
    return TRUE;
  }
  if (msg != WM_NOTIFY) return FALSE;
  LONG_PTR n = GetWindowLongPtrW(page, DWL_USER);
  switch (reinterpret_cast<NMHDR*>(lp)->code) {
    case PSN_SETACTIVE: g_log.push_back("active" + std::to_string(n)); break;
    case PSN_KILLACTIVE: g_log.push_back("kill" + std::to_string(n)); break;
    case PSN_RESET: g_log.push_back("reset" + std::to_string(n)); break;
    case PSN_APPLY:
      g_log.push_back("apply" + std::to_string(n));
      if (g_storeOnApply) StorePageValue(n);
      break;
  }
  return TRUE;
}

struct Entry {
  int pages = 2;
  bool badPage = false;
  bool failResult = false;  // SET_RESULT of OK fails, as when the sheet could not store its settings
  LONG_PTR lastHandle = 0;
  PFNCOMPROPSHEET callback = nullptr;
  HANDLE hostHandle = nullptr;
};

LONG CALLBACK SheetEntry(PPROPSHEETUI_INFO info, LPARAM lParam) {
  auto* e = reinterpret_cast<Entry*>(info->lParamInit);
  switch (info->Reason) {
    case PROPSHEETUI_REASON_INIT:
      g_log.push_back("INIT");
      for (int i = 0; i < e->pages; ++i) {
        PROPSHEETPAGEW psp{};
        psp.dwSize = sizeof psp;
        psp.dwFlags = PSP_DLGINDIRECT | PSP_HASHELP;
        psp.pResource = &kPage;
        psp.pfnDlgProc = PageProc;
        psp.lParam = i + 1;
        if (e->badPage && i == 1) {
          psp.dwFlags = PSP_HASHELP;  // template 999 of a module that has none
          psp.pszTemplate = MAKEINTRESOURCEW(999);
        }
        HPROPSHEETPAGE page = CreatePropertySheetPageW(&psp);
        LONG_PTR h = info->pfnComPropSheet(info->hComPropSheet, CPSFUNC_ADD_HPROPSHEETPAGE,
                                           reinterpret_cast<LPARAM>(page), 0);
        if (!h) {
          info->Result = 0;
          return 0;
        }
        e->lastHandle = h;
      }
      e->callback = info->pfnComPropSheet;
      e->hostHandle = info->hComPropSheet;
      info->UserData = 0x1234;
      info->Result = 1;
      return 1;
    case PROPSHEETUI_REASON_GET_INFO_HEADER:
      reinterpret_cast<PPROPSHEETUI_INFO_HEADER>(lParam)->pTitle = const_cast<LPWSTR>(u"Printer 1");
      g_log.push_back("HEADER");
      return 1;
    case PROPSHEETUI_REASON_SET_RESULT:
      info->Result = static_cast<ULONG_PTR>(reinterpret_cast<PSETRESULT_INFO>(lParam)->Result);
      g_log.push_back("RESULT" + std::to_string(info->Result));
      return e->failResult && info->Result == CPSUI_OK ? -1 : 1;
    case PROPSHEETUI_REASON_DESTROY:
      g_log.push_back("DESTROY" + std::to_string(lParam) + (info->UserData == 0x1234 ? "" : "?"));
      return 1;
  }
  return -1;
}

std::string Joined() {
  std::string s;
  for (auto& l : g_log) s += (s.empty() ? "" : " ") + l;
  return s;
}

// The user ticks the option on page 2 and presses the button of the context.
void Act(HWND sheet, void* button) {
  EXPECT_EQ(PlatUiSheetPageCount(sheet), 2u);
  WCHAR title[32];
  PlatUiSheetTitle(sheet, title, 32);
  EXPECT_EQ(std::u16string(title), u"Printer 1");
  EXPECT_TRUE(PlatUiSheetSelect(sheet, 1));
  // The sheet, its buttons and its pages' controls have the one dialog font.
  const LRESULT font = SendMessageW(sheet, WM_GETFONT, 0, 0);
  EXPECT_NE(font, 0);
  EXPECT_EQ(SendMessageW(GetDlgItem(sheet, IDOK), WM_GETFONT, 0, 0), font);
  EXPECT_EQ(SendMessageW(PlatUiFindControl(PlatUiSheetPage(sheet, 1), 201), WM_GETFONT, 0, 0), font);
  EXPECT_TRUE(PlatUiClick(PlatUiFindControl(PlatUiSheetPage(sheet, 1), 201)));
  EXPECT_TRUE(PlatUiSheetChanged(sheet));
  EXPECT_TRUE(PlatUiSheetPress(sheet, static_cast<int>(reinterpret_cast<intptr_t>(button))));
}

TEST(WinSheet, OkAppliesEveryShownPageThenReportsAndDestroys) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  PlatUiQueueAction(Act, reinterpret_cast<void*>(static_cast<intptr_t>(PSBTN_OK)));
  DWORD result = 99;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), CPSUI_OK);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_OK));
  EXPECT_EQ(Joined(),
            "INIT HEADER init1 active1 kill1 init2 active2 kill2 apply1 apply2 RESULT1 DESTROY1");
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  EXPECT_EQ(PlatUiWindowCount(), 0u);
}

TEST(WinSheet, CancelResetsPagesAndReportsCancel) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  PlatUiQueueAction(Act, reinterpret_cast<void*>(static_cast<intptr_t>(PSBTN_CANCEL)));
  DWORD result = 99;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), CPSUI_CANCEL);
  EXPECT_EQ(result, static_cast<DWORD>(CPSUI_CANCEL));
  EXPECT_EQ(Joined(), "INIT HEADER init1 active1 kill1 init2 active2 reset1 reset2 RESULT0 DESTROY1");
  // With nobody at the sheet it is cancelled the same way, and counted.
  g_log.clear();
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), CPSUI_CANCEL);
  EXPECT_EQ(PlatUiUnansweredCount(), 1u);
  EXPECT_EQ(PlatUiWindowCount(), 0u);
}

// A page that reports its own result during PSN_APPLY, as the driver's do.
// The tabs and buttons of the sheet take mouse clicks as a person makes them
// (press and release on the sheet itself): the second tab, then Apply, then OK.
void ClickThrough(HWND sheet, void*) {
  RECT c;
  GetClientRect(sheet, &c);
  auto click = [&](POINT pt) { EXPECT_TRUE(PlatUiDrag(sheet, pt, pt)); };
  auto button = [&](int i) { return POINT{c.right - 7 - 4 * 75 - 3 * 6 + i * (75 + 6) + 37, c.bottom - 6 - 11}; };
  click(POINT{60, 16});  // the second tab, right of the first one's title
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 1);
  EXPECT_TRUE(PlatUiClick(PlatUiFindControl(PlatUiSheetPage(sheet, 1), 201)));
  click(button(2));  // Apply
  EXPECT_FALSE(PlatUiSheetChanged(sheet));
  click(button(0));  // OK
}

TEST(WinSheet, TabsAndButtonsTakeMouseClicks) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  PlatUiQueueAction(ClickThrough, nullptr);
  DWORD result = 0;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), CPSUI_OK);
  EXPECT_EQ(Joined(), "INIT HEADER init1 active1 kill1 init2 active2 kill2 apply1 apply2 RESULT1 kill2 apply1 apply2 "
                      "RESULT1 DESTROY1");
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// The keyboard walks the whole sheet: Tab through the page and the sheet's
// buttons (Apply skipped while greyed), Ctrl+Tab and Ctrl+PgUp between the
// pages, Alt+A for Apply once a page changed (the greyed Apply hands the
// focus and the default frame to OK), Esc for Cancel.
constexpr int kTabStrip = 0x3020;  // the sheet's strip of tabs

void KeyThrough(HWND sheet, void*) {
  auto id = [] { return GetDlgCtrlID(GetFocus()); };
  HWND page0 = PlatUiSheetPage(sheet, 0);
  EXPECT_EQ(GetFocus(), PlatUiFindControl(page0, 201));
  for (int want : {IDOK, IDCANCEL, IDHELP, kTabStrip, 201}) {
    EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, 0));
    EXPECT_EQ(id(), want);
  }
  for (int want : {kTabStrip, IDHELP}) {
    EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, MOD_SHIFT));
    EXPECT_EQ(id(), want);
  }
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, MOD_CONTROL));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 1);
  EXPECT_EQ(GetFocus(), PlatUiFindControl(PlatUiSheetPage(sheet, 1), 201));
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, MOD_CONTROL));  // wraps
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 0);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_PRIOR, MOD_CONTROL));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 1);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_NEXT, MOD_CONTROL));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 0);
  EXPECT_TRUE(PlatUiTextInput(sheet, u" "));  // ticks the focused option: the page changed
  EXPECT_TRUE(PlatUiSheetChanged(sheet));
  EXPECT_TRUE(PlatUiKeyPress(sheet, 'A', MOD_ALT));
  EXPECT_FALSE(PlatUiSheetChanged(sheet));
  // The greyed Apply had the focus: the focus and the default frame go to OK.
  auto look = [](HWND button) { return GetWindowLongW(button, GWL_STYLE) & BS_TYPEMASK; };
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(sheet, 0x3021)));
  EXPECT_EQ(look(GetDlgItem(sheet, 0x3021)), BS_PUSHBUTTON);
  EXPECT_EQ(look(GetDlgItem(sheet, IDOK)), BS_DEFPUSHBUTTON);
  EXPECT_EQ(id(), IDOK);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_ESCAPE, 0));
}

// The strip of tabs is a stop of Tab: the arrows go from page to page with
// the focus on it, Ctrl+Tab keeps it there, and a page with no stop of its
// own hands the focus to the strip (a person sees where the keys go).
void KeysOnTheStrip(HWND sheet, void*) {
  auto id = [] { return GetDlgCtrlID(GetFocus()); };
  EnableWindow(PlatUiFindControl(PlatUiSheetPage(sheet, 1), 201), FALSE);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, MOD_CONTROL));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 1);
  EXPECT_EQ(id(), kTabStrip) << "the page without a stop left the focus nowhere";
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_LEFT, 0));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 0);
  EXPECT_EQ(id(), kTabStrip);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, MOD_CONTROL));
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 1);
  EXPECT_EQ(id(), kTabStrip);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_RIGHT, 0));  // wraps
  EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 0);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_TAB, 0));
  EXPECT_EQ(id(), 201);
  EXPECT_TRUE(PlatUiKeyPress(sheet, VK_ESCAPE, 0));
}

// Opens the sheet with act run in it; what the entry and the pages were told.
std::string RunSheetWith(PLATUI_ACTION act) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  PlatUiQueueAction(act, nullptr);
  DWORD result = 0;
  CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result);
  return Joined();
}

TEST(WinSheet, TheTabStripIsAStopOfTab) {
  RunSheetWith(KeysOnTheStrip);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

TEST(WinSheet, TheKeyboardWalksPagesAndButtons) {
  EXPECT_EQ(RunSheetWith(KeyThrough), "INIT HEADER init1 active1 kill1 init2 active2 kill2 active1 kill1 active2 kill2 active1 "
                      "kill1 apply1 apply2 RESULT1 reset1 reset2 RESULT0 DESTROY1");
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// What the pages and the sheet entry store at an apply is stored whole, by
// the host or by the hook of the sheet's caller, which gets it before the
// registry holds it; a SET_RESULT that fails fails the apply, the sheet stays
// open and nothing is stored.
TEST(WinSheet, AnApplyIsStoredWholeOrFailsAsARefusal) {
  zttest::TempMachine m;
  const std::vector<std::u16string> both = {u"page1", u"page2"};
  struct Hook {
    std::vector<std::u16string> storedThen;
    BOOL closing = FALSE;
  };
  auto keep = [](void* context, HANDLE t, BOOL closing) -> BOOL {
    auto* hook = static_cast<Hook*>(context);
    hook->storedThen = StoredPageValues();
    hook->closing = closing;
    const BOOL committed = CommitTransaction(t);
    CloseHandle(t);
    return committed;
  };
  for (const int round : {0, 1, 2}) {
    SCOPED_TRACE(round == 0 ? "the host commits" : round == 1 ? "the caller's hook" : "SET_RESULT fails");
    PlatUiReset();
    g_log.clear();
    g_storeOnApply = true;
    RegDeleteTreeW(HKEY_CURRENT_USER, u"Software\\SheetTest");
    Entry e;
    e.failResult = round == 2;
    Hook hook;
    if (round == 1) PlatUiSetSheetApplied(keep, &hook);
    PlatUiQueueAction(
        [](HWND sheet, void* context) {
          const bool fails = static_cast<Entry*>(context)->failResult;
          EXPECT_TRUE(PlatUiSheetSelect(sheet, 1));
          EXPECT_EQ(PlatUiSheetPress(sheet, PSBTN_OK), !fails);
          if (fails) {
            EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
          }
        },
        &e);
    DWORD result = 99;
    EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result),
              round == 2 ? CPSUI_CANCEL : CPSUI_OK);
    EXPECT_EQ(StoredPageValues(), round == 2 ? std::vector<std::u16string>{} : both);
    if (round == 1) {
      EXPECT_EQ(hook.storedThen, std::vector<std::u16string>{});
      EXPECT_TRUE(hook.closing);
    }
  }
  g_storeOnApply = false;
}

TEST(WinSheet, PagesReportThroughTheHostCallback) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  e.pages = 1;
  PlatUiQueueAction(
      [](HWND sheet, void* ctx) {
        auto* en = static_cast<Entry*>(ctx);
        EXPECT_EQ(en->callback(en->hostHandle, CPSFUNC_SET_RESULT, en->lastHandle, CPSUI_OK), 1);
        EXPECT_EQ(en->callback(en->hostHandle, CPSFUNC_SET_RESULT, 0x7777, CPSUI_OK), -1);
        EXPECT_EQ(en->callback(en->hostHandle, CPSFUNC_GET_PAGECOUNT, 0, 0), 1);
        EXPECT_FALSE(PlatUiSheetPress(sheet, PSBTN_APPLYNOW));  // nothing changed yet
        PlatUiSheetPress(sheet, PSBTN_CANCEL);
      },
      &e);
  DWORD result = 0;
  EXPECT_EQ(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), CPSUI_CANCEL);
  EXPECT_EQ(Joined(), "INIT HEADER init1 active1 RESULT1 reset1 RESULT0 DESTROY1");
}

TEST(WinSheet, RefusedPageEndsTheSheetWithDestroy) {
  PlatUiReset();
  g_log.clear();
  Entry e;
  e.badPage = true;
  DWORD result = 99;
  EXPECT_LT(CommonPropertySheetUIW(nullptr, SheetEntry, reinterpret_cast<LPARAM>(&e), &result), 0);
  EXPECT_EQ(result, 0u);
  EXPECT_EQ(Joined(), "INIT DESTROY0?");  // DESTROY comes even though INIT stopped half-way
  EXPECT_EQ(PlatUiWindowCount(), 0u);
  EXPECT_EQ(CreatePropertySheetPageW(nullptr), nullptr);
}

}  // namespace
