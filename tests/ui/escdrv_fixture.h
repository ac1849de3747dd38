// A printer whose graphics module is the stand-in driver of
// support/stub_driver.cpp, with a device context on it and the module's job
// record and job state at hand.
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
    ASSERT_TRUE(InstallModule("ZTSTUBDRV.DLL", u"ZT735DD1.DLL"));
    hdc = CreateDCW(u"WINSPOOL", name, nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    drv = LoadLibraryW((DriverDirWin() + u"ZT735DD1.DLL").c_str());
    ASSERT_NE(drv, nullptr);
    Fn<void (*)()>("StubDrvReset")();
    record = Fn<uint8_t* (*)()>("StubDrvRecord")();
    state = Fn<uint8_t* (*)()>("StubDrvState")();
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
