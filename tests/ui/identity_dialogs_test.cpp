// The identity dialogs driven by keystrokes: user settings and confidential
// output, box save, job ID and password, the numeric code.
#include <gtest/gtest.h>

#include "settings/strres.h"
#include "ui/feature_dialog_fixture.h"

namespace {

using zttest::FeatureDialogTest;
using Identity = FeatureDialogTest;

TEST_F(Identity, PasswordIsStoredScrambledAndNeverShownInClearAgain) {
  ctx->UnDisplayPassword_Check.current = 0;  // plain edit shown
  ASSERT_EQ(Run(kDlgUserSettings,
                [&](HWND d) {
                  EXPECT_TRUE(Visible(d, 1808));
                  EXPECT_FALSE(Visible(d, 1802));
                  PlatUiType(Item(d, 1806), u"1234");
                  PlatUiType(Item(d, 1808), u"abc123");
                  Ok(d);
                }),
            IDOK);
  EXPECT_EQ(std::u16string(ctx->userId), u"1234");
  EXPECT_NE(std::u16string(ctx->confidentialPassword).find(u"abc"), 0u);
  EXPECT_EQ(StoredPassword(), u"abc123");

  // Masked now: reopening fills both edits; making it visible empties them.
  ctx->UnDisplayPassword_Check.current = 1;
  Run(kDlgUserSettings, [&](HWND d) {
    EXPECT_TRUE(Visible(d, 1802));
    EXPECT_EQ(Text(d, 1802), u"abc123");
    PlatUiClick(Item(d, 1807));
    EXPECT_TRUE(Visible(d, 1808));
    EXPECT_EQ(Text(d, 1808), u"");
    EXPECT_EQ(Text(d, 1802), u"");
    Cancel(d);
  });
  EXPECT_EQ(StoredPassword(), u"abc123");  // Cancel wrote nothing
}

TEST_F(Identity, RefusedKeystrokesBeepAndNeverPassTheLimits) {
  struct Case {
    uint16_t dialog;
    int edit;
    const char16_t* typed;
    const char16_t* shown;
    UINT beeps;
  } cases[] = {
      {kDlgUserSettings, 1806, u"12a3-", u"123", 2},          // digits only
      {kDlgUserSettings, 1806, u"123456789", u"12345678", 1},  // eight at most
      {kDlgUserSettings, 1808, u"ab-c9!x", u"abc9x", 2},      // letters and digits
      {kDlgBoxSave, 2003, u"1234567890", u"123456789", 1},    // box number: nine digits
      {kDlgJobPassword, 2016, u"Ab1-", u"Ab1", 1},
      {kDlgCode, 2834, u"7x", u"7", 1},
  };
  ctx->UnDisplayPassword_Check.current = 0;
  for (const Case& c : cases) {
    PlatUiReset();
    Run(c.dialog, [&](HWND d) {
      PlatUiType(Item(d, c.edit), c.typed);
      EXPECT_EQ(Text(d, c.edit), c.shown) << Narrow(c.typed);
      Cancel(d);
    });
    EXPECT_EQ(PlatUiBeepCount(), c.beeps) << Narrow(c.typed);
    EXPECT_EQ(PlatUiLastBeep(), 10u);
  }
  // A long paste still ends at the limit; with the whole text selected a
  // character replaces it even at the limit.
  Run(kDlgUserSettings, [&](HWND d) {
    PlatUiSetText(Item(d, 1806), u"");
    PlatUiPaste(Item(d, 1806), u"12345678901234567890");
    EXPECT_EQ(Text(d, 1806), u"12345678");
    PlatUiSetText(Item(d, 1808), u"abcdefgh");
    SendMessageW(Item(d, 1808), EM_SETSEL, 0, -1);
    PlatUiType(Item(d, 1808), u"Z");
    EXPECT_EQ(Text(d, 1808), u"Z");
    Ok(d);
  });
  EXPECT_EQ(std::u16string(ctx->userId), u"12345678");
  EXPECT_EQ(StoredPassword(), u"Z");
}

TEST_F(Identity, EditingTheUserIdEmptiesThePasswordOnceAndOnlyForARealChange) {
  StorePassword(u"secret1");
  std::copy_n(u"42", 3, ctx->userId);
  ctx->UnDisplayPassword_Check.current = 0;
  Run(kDlgUserSettings, [&](HWND d) {
    HWND id = Item(d, 1806);
    PlatUiFocus(id);
    SendMessageW(id, EM_SETSEL, 2, 2);
    PlatUiKey(id, VK_DELETE);  // nothing after the caret
    SendMessageW(id, EM_SETSEL, 0, 0);
    PlatUiKey(id, VK_BACK);  // nothing before the caret
    EXPECT_EQ(Text(d, 1808), u"secret1");
    SendMessageW(id, EM_SETSEL, 2, 2);
    PlatUiType(id, u"7");
    EXPECT_EQ(Text(d, 1808), u"");
    PlatUiType(Item(d, 1808), u"new1");
    PlatUiType(id, u"8");  // only the first change clears
    EXPECT_EQ(Text(d, 1808), u"new1");
    Ok(d);
  });
  EXPECT_EQ(std::u16string(ctx->userId), u"4278");
  EXPECT_EQ(StoredPassword(), u"new1");
}

TEST_F(Identity, ConfidentialOutputShowsTheIdReadOnly) {
  SetConfidentialMode(ctx, 1);
  Run(kDlgConfidential, [&](HWND d) {
    EXPECT_FALSE(Visible(d, 1806));
    EXPECT_TRUE(Visible(d, 1809));
    EXPECT_EQ(Text(d, 1809), StrGet(21006));
    Ok(d);
  });
  EXPECT_EQ(std::u16string(ctx->userId), u"");
}

TEST_F(Identity, WithoutAUsableWindowsUserThePasswordStaysMasked) {
  for (const char16_t* user : {u"", u"a-user-name-of-thirty-three-chars"}) {
    SetUserName(user);
    ctx->UnDisplayPassword_Check.current = 0;
    Run(kDlgUserSettings, [&](HWND d) {
      EXPECT_TRUE(Visible(d, 1802));
      EXPECT_FALSE(Visible(d, 1808));
      EXPECT_FALSE(Enabled(d, 1807));
      EXPECT_TRUE(Checked(d, 1807));
      Cancel(d);
    });
  }
}

TEST_F(Identity, PastedTextIsRefusedAtOkWithTheFieldsMessage) {
  ctx->UnDisplayPassword_Check.current = 0;
  // Job ID: the job-ID message without a beep; the field is emptied and keeps the focus.
  Run(kDlgJobPassword, [&](HWND d) {
    PlatUiSetText(Item(d, 2016), u"AB-1");
    PlatUiQueueMessageBoxAnswer(IDOK);
    Ok(d);
    EXPECT_EQ(Text(d, 2016), u"");
    EXPECT_EQ(GetFocus(), Item(d, 2016));
    Cancel(d);
  });
  EXPECT_EQ(PlatUiBeepCount(), 0u);
  ASSERT_EQ(PlatUiMessageBoxCount(), 1u);
  PLATUI_MSGBOX box{};
  PlatUiMessageBox(0, &box);
  EXPECT_EQ(std::u16string(box.caption), FormatStr(21012, StrGet(25405)));
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONEXCLAMATION));

  // Box save: a user ID of zeros only is out of range, one with a 1 is not.
  PlatUiReset();
  ASSERT_EQ(Run(kDlgBoxSave,
                [&](HWND d) {
                  PlatUiType(Item(d, 1806), u"00000000");
                  PlatUiType(Item(d, 1808), u"pw");
                  PlatUiQueueMessageBoxAnswer(IDOK);
                  Ok(d);
                  EXPECT_EQ(Text(d, 1806), u"");
                  EXPECT_EQ(Text(d, 1808), u"");
                  PlatUiType(Item(d, 1806), u"00000001");
                  Ok(d);
                }),
            IDOK);
  EXPECT_EQ(LastBoxText(), FormatStr(21000, StrGet(25101), StrGet(25102), u"99999999"));
  EXPECT_EQ(std::u16string(ctx->userId), u"00000001");
  EXPECT_EQ(std::u16string(ctx->boxNumber), u"");  // an empty box number is accepted
}

TEST_F(Identity, CodeDialogPutsTheJobModeBackOnCancelAndDropsThePasswordOfAnotherCode) {
  ASSERT_TRUE(ctx->lpJobModeSpl != nullptr);
  ctx->lpJobModeSpl->current = 1;
  Run(kDlgCode, [&](HWND d) {
    EXPECT_TRUE(Checked(d, 2831));
    PlatUiClick(Item(d, 2832));
    EXPECT_EQ(ctx->lpJobModeSpl->current, 2);
    Cancel(d);
  });
  EXPECT_EQ(ctx->lpJobModeSpl->current, 1);

  std::copy_n(u"111", 4, ctx->userId);
  StorePassword(u"keep");
  Run(kDlgCode, [&](HWND d) { Ok(d); });
  EXPECT_EQ(StoredPassword(), u"keep");
  Run(kDlgCode, [&](HWND d) {
    PlatUiFocus(Item(d, 2834));
    SendMessageW(Item(d, 2834), EM_SETSEL, 3, 3);
    PlatUiType(Item(d, 2834), u"2");
    Ok(d);
  });
  EXPECT_EQ(std::u16string(ctx->userId), u"1112");
  EXPECT_EQ(StoredPassword(), u"");
}

// Access keys as a person uses them: with the password in the clear, its
// label's key goes past the hidden masked edit to the plain one, in each
// dialog with the pair. Where the user ID shows read-only, its key leaves the
// focus where it was rather than taking it to the password.
TEST_F(Identity, AccessKeysReachTheEditsThatShow) {
  struct Case {
    uint16_t dialog;
    UINT idKey;
    int idEdit, plain;
  } cases[] = {
      {kDlgUserSettings, 'U', 1806, 1808},
      {kDlgConfidential, 'U', 1806, 1808},
      {kDlgJobPassword, 'J', 2016, 2018},
  };
  for (const Case& c : cases) {
    ctx->UnDisplayPassword_Check.current = 0;
    Run(c.dialog, [&](HWND d) {
      ASSERT_TRUE(Visible(d, c.plain));
      PlatUiKeyPress(d, c.idKey, MOD_ALT);
      PlatUiTextInput(d, u"555");
      PlatUiKeyPress(d, 'P', MOD_ALT);
      PlatUiTextInput(d, u"1234");
      EXPECT_EQ(Text(d, c.idEdit), u"555") << c.dialog;
      EXPECT_EQ(Text(d, c.plain), u"1234") << c.dialog;
      Cancel(d);
    });
  }
  SetConfidentialMode(ctx, 1);
  Run(kDlgConfidential, [&](HWND d) {
    ASSERT_FALSE(Visible(d, 1806));
    PlatUiFocus(Item(d, 1807));
    PlatUiKeyPress(d, 'U', MOD_ALT);
    EXPECT_EQ(GetFocus(), Item(d, 1807));
    Cancel(d);
  });
}

TEST_F(Identity, HelpOpensTheDriversHelpFile) {
  Run(kDlgUserSettings, [&](HWND d) {
    PlatUiHelpKey(Item(d, 1806));
    PlatUiContextMenu(Item(d, 1806));
    Cancel(d);
  });
  ASSERT_EQ(PlatUiHelpCount(), 2u);
  PLATUI_HELP help{};
  PlatUiHelp(0, &help);
  EXPECT_EQ(help.command, static_cast<UINT>(HELP_WM_HELP));
  const std::u16string file = help.file;
  EXPECT_EQ(file.substr(file.size() - 36), u"\\spool\\drivers\\w32x86\\2\\ZT735HL0.hlp");
  PlatUiHelp(1, &help);
  EXPECT_EQ(help.command, static_cast<UINT>(HELP_CONTEXTMENU));
}

}  // namespace
