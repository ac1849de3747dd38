// A settings object of a test printer made as a property sheet makes it:
// the printer's DEVMODE from the driver, the option tables behind a handle
// and the module's services (lists, rule index).
#pragma once
#include <gtest/gtest.h>

#include "settings/devmode.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/test_printer.h"
#include "settings/uicontext.h"
#include "support/machine.h"
#include "ui/entry/entry.h"
#include "ui/entry/uictx_services.h"
#include "win/platui.h"

namespace zttest {

class SheetContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTestPrinter(name, &printer);
    if (HasFatalFailure()) return;
    PlatUiReset();
    InstallUiContextServices();
    StrDllLoad();
    PaperLoadNames();
    handle = StrDllOpen();
    ASSERT_NE(handle, nullptr);
    ASSERT_EQ(DrvDocumentProperties(nullptr, printer, name, &dm.pub, nullptr, DM_COPY), 1);
    ASSERT_EQ(UiContextCreate(handle, &ctx, &dm, 0, printer), 1);
  }
  void TearDown() override {
    UiContextDestroy(&ctx);
    if (handle) StrDllClose(handle);
    StrDllUnload();
    if (printer) ClosePrinter(printer);
  }

  // The message boxes shown since the test began, as {caption, text, flags}.
  struct Box {
    std::u16string caption, text;
    UINT type;
  };
  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i) {
      PLATUI_MSGBOX box{};
      PlatUiMessageBox(i, &box);
      out.push_back({box.caption ? box.caption : u"", box.text ? box.text : u"", box.type});
    }
    return out;
  }

  TempMachine machine;
  WCHAR name[16] = u"ZD Rules";
  HANDLE printer = nullptr;
  StrDllHandle handle = nullptr;
  DriverDevmode dm{};
  UiContext* ctx = nullptr;
};

}  // namespace zttest
