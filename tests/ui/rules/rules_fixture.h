// A printer of this driver and a settings object made for it the way the
// sheet makes one (table counts and rule index included), with the items
// bound to it, for the tests of the settings rules.
#pragma once
#include <gtest/gtest.h>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/strres.h"
#include "settings/test_printer.h"
#include "settings/uicontext.h"
#include "support/machine.h"
#include "ui/entry/uictx_services.h"
#include "ui/rules/items.h"

namespace zttest {

class RulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTestPrinter(name, &printer);
    if (HasFatalFailure()) return;
    InstallUiContextServices();
    h = StrDllOpen();
    ASSERT_NE(h, nullptr);
    PrinterDefaultDevmode(printer, &dm, name, h);
    CalcPageGeometry(h, &dm, printer);
    ctx = Create();
    ASSERT_NE(ctx, nullptr);
    BindItems(ctx);
  }
  void TearDown() override {
    UiContextDestroy(&ctx);
    if (h) StrDllClose(h);
    if (printer) ClosePrinter(printer);
  }

  // Another settings object for the same printer; the caller destroys it.
  UiContext* Create() {
    DriverDevmode work = dm;
    UiContext* c = nullptr;
    EXPECT_EQ(UiContextCreate(h, &c, &work, 0, printer), 1);
    return c;
  }

  TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  HANDLE printer = nullptr;
  StrDllHandle h = nullptr;
  DriverDevmode dm{};
  UiContext* ctx = nullptr;
};

}  // namespace zttest
