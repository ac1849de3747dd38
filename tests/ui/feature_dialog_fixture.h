// A settings object of a test printer and the feature dialogs' templates
// from the built module, for tests that open a dialog as a page does and
// drive it as a user would.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "settings/destlist.h"
#include "support/driverdir.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/dlgframe.h"
#include "ui/dialogs/feature_words.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/uictx_sheet_fixture.h"
#include "win/kernel32.h"

namespace zttest {

class FeatureDialogTest : public SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
    module = LoadLibraryW((DriverDirWin() + u"ZT735UI1.DLL").c_str());
    ASSERT_NE(module, nullptr);
    SetFeatureDialogInstance(reinterpret_cast<HINSTANCE>(module));
    SetUserName(u"alice");
    ctx->mayChange = 1;
  }
  void TearDown() override {
    SetFeatureDialogInstance(nullptr);
    if (module) FreeLibrary(module);
    SheetContextTest::TearDown();
  }

  // Opens the dialog on param and runs act as its user; the dialog's result.
  using Act = std::function<void(HWND)>;
  INT_PTR Run(uint16_t id, const Act& act, LPARAM param = 0) {
    Act copy = act;
    PlatUiQueueAction([](HWND w, void* c) { (*static_cast<Act*>(c))(w); }, &copy);
    return OpenFeatureDialog(nullptr, id, param ? param : reinterpret_cast<LPARAM>(ctx));
  }

  // A change a person makes on the control's page: the page's command runs
  // the solver under the page's id, every question answered with its
  // default (yes). True when the value stands afterwards.
  bool OnPage(uint16_t control, uint16_t value) {
    BindItems(ctx);
    ctx->ActiveDialogId = GetItemPage(control);
    ResolveAfterChangeTo(nullptr, ctx, control, value);
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
    return GetItemValue(control) == value;
  }

  static HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }
  static std::u16string Text(HWND dlg, int id) {
    WCHAR buf[300] = {};
    GetDlgItemTextW(dlg, id, buf, 300);
    return buf;
  }
  static void Ok(HWND dlg) { PlatUiClick(GetDlgItem(dlg, IDOK)); }
  static void Cancel(HWND dlg) { PlatUiClick(GetDlgItem(dlg, IDCANCEL)); }
  static bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != FALSE; }
  static bool Visible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != FALSE; }
  static bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
  // The option values a combo box lists (its items' data), in its order.
  static std::vector<uint16_t> ComboValues(HWND dlg, int combo) {
    std::vector<uint16_t> out;
    const auto n = static_cast<int>(SendDlgItemMessageW(dlg, combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i)
      out.push_back(static_cast<uint16_t>(SendDlgItemMessageW(dlg, combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return out;
  }

  void SetUserName(const char16_t* user) {
    std::u16string n = user;
    ctx->userNameLength = static_cast<uint8_t>(n.size());
    std::copy(n.begin(), n.end(), ctx->userName);
  }
  // The stored password in clear.
  std::u16string StoredPassword() const {
    WCHAR clear[12] = {};
    ScramblePassword(ctx->confidentialPassword, clear);
    clear[11] = 0;
    return clear;
  }
  void StorePassword(const char16_t* clear) {
    WCHAR text[11] = {};
    std::u16string c = clear;
    std::copy(c.begin(), c.end(), text);
    ScramblePassword(text, ctx->confidentialPassword);
  }
  static std::u16string LastBoxText() {
    UINT n = PlatUiMessageBoxCount();
    if (!n) return u"";
    PLATUI_MSGBOX box{};
    PlatUiMessageBox(n - 1, &box);
    return box.text ? box.text : u"";
  }

  // ASCII text of a UTF-16 string, for failure messages.
  static std::string Narrow(const std::u16string& s) { return std::string(s.begin(), s.end()); }

  HMODULE module = nullptr;
};

}  // namespace zttest
