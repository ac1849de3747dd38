// The Setup and Version pages in a real document sheet, driven as a user does:
// typing, choosing, pressing keys and the sheet's buttons, and what the user
// then sees (texts, messages, help) or gets (the DEVMODE).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "page_sheet_fixture.h"
#include "ui/pages/helpids.h"
#include "entry_fixture.h"
#include "settings/devmode.h"
#include "settings/strres.h"
#include "support/driverdir.h"
#include "ui/entry/entry.h"
#include "ui/helpids.h"
#include "ui/rules/items.h"
#include "win/compstui.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace {

class SetupPage : public zttest::PageSheetTest {
 protected:
  // An output paper other than "same as the document": zoom can then be set.
  static void ZoomOn(HWND sheet) {
    HWND paper = Control(sheet, 114);
    LRESULT a4 = SendMessageW(paper, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(u"A4"));
    ASSERT_GE(a4, 0);
    ASSERT_TRUE(PlatUiSelect(paper, static_cast<int>(a4)));
    ASSERT_TRUE(IsWindowEnabled(Control(sheet, 116)));
  }
};

TEST_F(SetupPage, ZoomBelowTheRangeIsReportedOnceWhenThePageIsLeftAndKeepsIt) {
  RunDocument([](HWND sheet) {
    ZoomOn(sheet);
    HWND zoom = Control(sheet, 116);
    TypeOver(zoom, u"24");
    EXPECT_EQ(Text(zoom), u"24");
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u) << "no message while typing";
    PlatUiQueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(PlatUiSheetSelect(sheet, 1));
    EXPECT_EQ(PlatUiSheetCurrentPage(sheet), 0);
    ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
    PLATUI_MSGBOX box{};
    ASSERT_TRUE(PlatUiMessageBox(0, &box));
    // The message names the zoom field by the name its item has everywhere.
    StrDllLoad();
    const std::u16string zoomName = GetItemCaption(116);
    WCHAR want[256] = {};
    wsprintfW(want, StrGet(21017), zoomName.c_str(), 25, 400);
    StrDllUnload();
    EXPECT_EQ(std::u16string(box.caption), zoomName);
    EXPECT_EQ(std::u16string(box.text), want);
    EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(GetFocus(), zoom);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

TEST_F(SetupPage, NumbersAboveTheMaximumOrClearedAreCorrectedAtOnce) {
  RunDocument([](HWND sheet) {
    ZoomOn(sheet);
    HWND zoom = Control(sheet, 116), copies = Control(sheet, 103);
    TypeOver(zoom, u"999");
    EXPECT_EQ(Text(zoom), u"400");
    TypeOver(copies, u"12");
    EXPECT_EQ(Text(copies), u"12");
    SendMessageW(copies, EM_SETSEL, 0, -1);
    PlatUiKey(copies, 0x2E);  // Delete over the selected digits: the field is empty
    EXPECT_EQ(Text(copies), u"1") << "an empty count is one copy";
    DWORD start = 9, end = 9;
    SendMessageW(copies, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 1u);
    PlatUiSetText(copies, u"12345");
    EXPECT_EQ(Text(copies), u"9999");
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

TEST_F(SetupPage, NumericFieldsRefuseKeysWithABeep) {
  RunDocument([](HWND sheet) {
    HWND copies = Control(sheet, 103);
    struct Case {
      const char16_t* typed;
      const char16_t* shown;
      UINT beeps;
    } cases[] = {
        {u"0", u"1", 1},      // a leading zero
        {u"a", u"1", 1},      // a letter
        {u"-5", u"5", 1},     // a sign
        {u"12345", u"1234", 1},  // a fifth digit
    };
    for (const Case& c : cases) {
      const UINT before = PlatUiBeepCount();
      TypeOver(copies, c.typed);
      EXPECT_EQ(Text(copies), c.shown) << std::string(c.typed, c.typed + 1);
      EXPECT_EQ(PlatUiBeepCount() - before, c.beeps);
      if (c.beeps) {
        EXPECT_EQ(PlatUiLastBeep(), 10u);
      }
    }
    PlatUiKey(copies, 0x08);  // backspace always reaches the edit
    EXPECT_EQ(Text(copies), u"123");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

TEST_F(SetupPage, HelpComesFromTheTableAndThePageContext) {
  RunDocument([](HWND sheet) {
    HWND page = Page(sheet), paper = Control(sheet, 111);
    ASSERT_TRUE(PlatUiHelpKey(paper));
    ASSERT_TRUE(PlatUiContextMenu(Control(sheet, 142)));
    ASSERT_TRUE(PlatUiSheetPress(sheet, PSBTN_HELP));
    ASSERT_EQ(PlatUiHelpCount(), 3u);
    PLATUI_HELP f1{}, menu{}, button{};
    PlatUiHelp(0, &f1);
    PlatUiHelp(1, &menu);
    PlatUiHelp(2, &button);
    EXPECT_EQ(f1.window, paper);
    EXPECT_EQ(f1.command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(f1.data, reinterpret_cast<ULONG_PTR>(HelpIdTable));
    EXPECT_EQ(menu.window, page) << "the page, not the control clicked";
    EXPECT_EQ(menu.command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(button.command, static_cast<UINT>(HELP_CONTEXT));
    EXPECT_EQ(button.data, 2002u);
    const std::u16string file(button.file);
    const std::u16string tail = u"\\spool\\drivers\\w32x86\\2\\ZT735HL0.hlp";
    ASSERT_GT(file.size(), tail.size());
    EXPECT_EQ(file.substr(file.size() - tail.size()), tail);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

// The machine has no help file: the help engine says so, naming it, for
// the Help button of every page, F1 and a right click alike.
TEST_F(SetupPage, HelpOnEveryPageSaysTheHelpFileIsMissing) {
  RunDocument([](HWND sheet) {
    const UINT pages = PlatUiSheetPageCount(sheet);
    ASSERT_GE(pages, 8u);
    for (UINT i = 0; i < pages; ++i) {
      if (i > 0) {
        ASSERT_TRUE(PlatUiSheetSelect(sheet, static_cast<int>(i))) << "page " << i;
      }
      ASSERT_TRUE(PlatUiSheetPress(sheet, PSBTN_HELP)) << "page " << i;
    }
    ASSERT_TRUE(PlatUiSheetSelect(sheet, 0));
    ASSERT_TRUE(PlatUiHelpKey(Control(sheet, 111)));
    ASSERT_TRUE(PlatUiContextMenu(Control(sheet, 142)));
    ASSERT_EQ(PlatUiMessageBoxCount(), pages + 2);
    for (UINT i = 0; i < pages + 2; ++i) {
      PLATUI_MSGBOX box{};
      ASSERT_TRUE(PlatUiMessageBox(i, &box));
      EXPECT_NE(std::u16string(box.text).find(u"ZT735HL0.hlp"), std::u16string::npos) << i;
      EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

TEST_F(SetupPage, ChangesReachTheCallersDevmodeOnOk) {
  DriverDevmode out{};
  const LONG r = RunDocument(
      [](HWND sheet) {
        TypeOver(Control(sheet, 103), u"3");
        ASSERT_TRUE(PlatUiClick(Control(sheet, 132)));  // duplex on
        EXPECT_TRUE(PlatUiSheetChanged(sheet));
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_EQ(out.pub.dmCopies, 3);
  EXPECT_NE(out.pub.dmDuplex, DMDUP_SIMPLEX);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  EXPECT_EQ(PlatUiWindowCount(), 0u);
}

// The user settings dialog opened by its access key, its fields reached by
// theirs with the password shown in the clear: the job carries the user ID
// as it was typed.
TEST_F(SetupPage, AUserIdTypedAfterItsAccessKeyReachesTheJob) {
  DriverDevmode in = Built();
  in.ext.UnDisplayPassword_Check = 0;
  DriverDevmode out{};
  const LONG r = RunDocument(
      [](HWND sheet) {
        static bool typed;
        typed = false;
        PlatUiQueueAction(
            [](HWND d, void*) {
              typed = true;
              PlatUiKeyPress(d, 'U', MOD_ALT);
              PlatUiTextInput(d, u"555");
              PlatUiKeyPress(d, 'P', MOD_ALT);
              PlatUiTextInput(d, u"1234");
              PlatUiKeyPress(d, VK_RETURN, 0);
            },
            nullptr);
        ASSERT_TRUE(PlatUiKeyPress(sheet, 'B', MOD_ALT));
        EXPECT_TRUE(typed) << "Alt+B opened no dialog";
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out, DM_COPY | DM_PROMPT, &in);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_NE(Print(out).find("@PJL SET USERID = 555\n"), std::string::npos);
}

// The caller's settings that hold a prohibited combination (a paper type of
// the manual tray other than the front cover's from the same tray) are
// resolved as the sheet opens, and the page says what changed once it is
// drawn: once, not again when it is drawn anew.
TEST_F(SetupPage, WhatTheSheetChangedAsItOpenedIsToldWhenThePageIsDrawn) {
  DriverDevmode dm = Built();
  dm.pub.dmDefaultSource = 4;  // the manual feed tray
  dm.pub.dmFields |= DM_DEFAULTSOURCE;
  dm.ext.Sort_Check = 0;       // sorting does not go with a front cover
  dm.ext.lpFrontCover = 2;     // a blank front cover
  dm.ext.lpFrontCoverTray = 4;
  dm.ext.lpMediaType = 3;
  dm.ext.lpCoverMediaType = 1;
  RunDocument([](HWND sheet) {
    EXPECT_EQ(PlatUiMessageBoxCount(), 0u) << "nothing before the page is drawn";
    PlatUiQueueMessageBoxAnswer(IDOK);
    ASSERT_TRUE(PlatUiPaint(Page(sheet)));
    ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
    PLATUI_MSGBOX box{};
    ASSERT_TRUE(PlatUiMessageBox(0, &box));
    StrDllLoad();
    const std::u16string type = GetItemCaption(122);
    EXPECT_NE(std::u16string(box.text).find(type), std::u16string::npos);
    StrDllUnload();
    ASSERT_TRUE(PlatUiPaint(Page(sheet)));
    EXPECT_EQ(PlatUiMessageBoxCount(), 1u);
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  }, nullptr, DM_COPY | DM_PROMPT, &dm);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

TEST_F(SetupPage, WithoutPermissionEveryInputIsDisabledAndOkStillReports) {
  DriverDevmode out{};
  const LONG r = RunDocument(
      [](HWND sheet) {
        for (int id : {103, 106, 111, 114, 123, 132, 142, 145, 151, 163, 170}) {
          HWND c = Control(sheet, id);
          ASSERT_NE(c, nullptr) << id;
          EXPECT_FALSE(IsWindowEnabled(c)) << id;
        }
        EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
      },
      &out, DM_COPY | DM_PROMPT | DM_NOPERMISSION);
  EXPECT_EQ(r, CPSUI_OK);
  EXPECT_TRUE(DevmodeValidate(&out));
}

TEST_F(SetupPage, EveryPageHasItsTabAndTheVersionPageItsTexts) {
  RunDocument([](HWND sheet) {
    const char16_t* captions[] = {u"ｾｯﾄｱｯﾌﾟ", u"表紙/挿入紙", u"製本加工", u"ﾌｫｰﾑ",
                                  u"ｳｫｰﾀｰﾏｰｸ", u"画像",        u"ﾌｫﾝﾄ",     u"ﾊﾞｰｼﾞｮﾝ"};
    ASSERT_EQ(PlatUiSheetPageCount(sheet), 8u);
    for (int i = 0; i < 8; ++i) {
      WCHAR title[64] = {};
      PlatUiSheetPageTitle(sheet, i, title, 64);
      EXPECT_EQ(std::u16string(title), captions[i]);
      EXPECT_TRUE(PlatUiSheetSelect(sheet, i) || i == 0) << i;  // a page without its template shows empty
    }
    EXPECT_EQ(Text(Control(sheet, 1001)), u"VARDEN TRUSELO ZD-735 series Print Controller");
    EXPECT_EQ(Text(Control(sheet, 1003)), u"Version : 03.00");
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

// Every control of templates 100 and 1000 with its class, and the pages' size.
TEST_F(SetupPage, TemplatesHoldTheirControls) {
  struct Control {
    int id;
    const char16_t* cls;
  };
  const Control setup[] = {
      {101, u"Static"},   {102, u"Static"},   {103, u"Edit"},     {104, u"msctls_updown32"}, {105, u"Static"},
      {106, u"Button"},   {107, u"Button"},   {108, u"Static"},   {110, u"Static"},   {111, u"ComboBox"},
      {113, u"Static"},   {114, u"ComboBox"}, {115, u"Static"},   {116, u"Edit"},     {117, u"msctls_updown32"},
      {118, u"Static"},   {119, u"Static"},   {120, u"ComboBox"}, {121, u"Static"},   {122, u"ComboBox"},
      {123, u"Button"},   {124, u"Button"},   {125, u"ComboBox"}, {126, u"Static"},   {127, u"ComboBox"},
      {129, u"ComboBox"}, {130, u"Button"},   {131, u"ComboBox"}, {132, u"Button"},   {133, u"ComboBox"},
      {136, u"Button"},   {137, u"ComboBox"}, {138, u"Static"},   {139, u"ComboBox"}, {140, u"Static"},
      {141, u"ComboBox"}, {142, u"Button"},   {143, u"Button"},   {144, u"Button"},   {145, u"Button"},
      {146, u"Static"},   {147, u"Static"},   {148, u"Button"},   {149, u"Button"},   {150, u"Button"},
      {151, u"Button"},   {154, u"Button"},   {155, u"Button"},   {156, u"ComboBox"}, {157, u"Button"},
      {158, u"Static"},   {163, u"Button"},   {164, u"Button"},   {165, u"Button"},   {166, u"Button"},
      {167, u"Button"},   {168, u"Static"},   {170, u"Button"},   {2362, u"Static"},
  };
  const Control version[] = {{1001, u"Static"}, {1002, u"Static"}, {1003, u"Static"}, {1004, u"Static"},
                             {1005, u"Static"}, {1006, u"Button"}, {1007, u"Button"}};
  struct Case {
    int page;
    const Control* controls;
    size_t count;
  } cases[] = {{0, setup, std::size(setup)}, {7, version, std::size(version)}};
  RunDocument([&](HWND sheet) {
    for (const Case& c : cases) {
      ASSERT_TRUE(PlatUiSheetSelect(sheet, c.page) || c.page == 0);
      HWND page = Page(sheet);
      for (size_t i = 0; i < c.count; ++i) {
        HWND ctl = GetDlgItem(page, c.controls[i].id);
        ASSERT_NE(ctl, nullptr) << c.controls[i].id;
        WCHAR cls[64] = {};
        GetClassNameW(ctl, cls, 64);
        EXPECT_EQ(std::u16string(cls), c.controls[i].cls) << c.controls[i].id;
      }
      for (int absent : {128, 134, 135, 159, 160, 161, 162, 171, 172}) EXPECT_EQ(GetDlgItem(page, absent), nullptr);
      RECT r{0, 0, 354, 230}, client;
      MapDialogRect(page, &r);
      GetClientRect(page, &client);
      EXPECT_EQ(client.right, r.right);
      EXPECT_EQ(client.bottom, r.bottom);
    }
    EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
  });
}

}  // namespace
