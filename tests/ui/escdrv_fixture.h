// A printer whose graphics module is the logging escape module of
// fixtures/escape_driver.cpp, with a device context on it and the module's
// job record and job state at hand.
#pragma once
#include <gtest/gtest.h>

#include "settings/strres.h"
#include "support/driverdir.h"
#include "ui/entry_fixture.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace zttest {

class EscDrvTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    ASSERT_TRUE(InstallModule("ZTESCDRV.DLL", u"ZT735DD1.DLL"));
    hdc = CreateDCW(u"WINSPOOL", name, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    drv = LoadLibraryW((DriverDirWin() + u"ZT735DD1.DLL").c_str());
    ASSERT_NE(drv, nullptr);
    Fn<void (*)()>("EscDrvReset")();
    record = Fn<uint8_t* (*)()>("EscDrvRecord")();
    state = Fn<uint8_t* (*)()>("EscDrvState")();
    StrDllLoad();
  }
  void TearDown() override {
    StrDllUnload();
    if (hdc) DeleteDC(hdc);
    if (drv) FreeLibrary(drv);
    EntryTest::TearDown();
  }

  template <class F>
  F Fn(const char* what) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(drv, what)));
  }

  HDC hdc = nullptr;
  HMODULE drv = nullptr;
  uint8_t* record = nullptr;
  uint8_t* state = nullptr;
};

}  // namespace zttest
