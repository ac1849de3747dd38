// The printer's document sheet opened by the module's own instance, with a
// user acting on it as a person does; what the pages' tests share.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "entry_fixture.h"
#include "settings/devmode.h"
#include "support/driverdir.h"
#include "ui/entry/entry.h"
#include "win/compstui.h"
#include "win/platctl.h"
#include "win/platui.h"

namespace zttest {

class DocSheetTest : public EntryTest {
 protected:
  using User = std::function<void(HWND sheet)>;

  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    PlatSetUserName(u"alice");
    // The module's own instance: its templates are the ones the pages run on.
    ASSERT_TRUE(InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
    module = LoadLibraryW((DriverDirWin() + u"ZT735UI1.DLL").c_str());
    ASSERT_NE(module, nullptr);
    DllInitialize(reinterpret_cast<HINSTANCE>(module), 1, nullptr);
  }
  void TearDown() override {
    DllInitialize(nullptr, 1, nullptr);
    if (module) FreeLibrary(module);
    PlatSetUserName(nullptr);
    EntryTest::TearDown();
  }

  // Opens the document sheet with `user` acting on it; answers the sheet's result.
  LONG Run(User user, DriverDevmode* out = nullptr, DWORD fMode = DM_COPY | DM_PROMPT) {
    DriverDevmode scratch{};
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmOut = &(out ? out : &scratch)->pub;
    h.cbOut = kDmTotalSize;
    h.fMode = fMode;
    PlatUiQueueAction(RunUser, &user);
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), &result);
  }

  static HWND Page(HWND sheet) { return PlatUiSheetPage(sheet, PlatUiSheetCurrentPage(sheet)); }
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
  static std::u16string Text(HWND w) {
    WCHAR buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return buf;
  }

  HMODULE module = nullptr;

 private:
  static void RunUser(HWND sheet, void* user) { (*static_cast<User*>(user))(sheet); }
};

}  // namespace zttest
