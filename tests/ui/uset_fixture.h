// A printer with factory lists and a settings object made from its default
// DEVMODE, for the settings-file and settings-library tests; plus reading and
// writing raw files on the test machine.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "list_fixture.h"
#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/uicontext.h"
#include "ui/entry/uictx_services.h"
#include "win/kernel32.h"

namespace zttest {

inline void WriteRawFile(LPCWSTR path, const std::string& bytes) {
  HANDLE h = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  ASSERT_TRUE(WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
  CloseHandle(h);
}

inline std::string ReadRawFile(LPCWSTR path) {
  HANDLE h = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<missing>";
  std::string s(GetFileSize(h, nullptr), '\0');
  DWORD read = 0;
  ReadFile(h, s.data(), static_cast<DWORD>(s.size()), &read, nullptr);
  CloseHandle(h);
  return s;
}

class UsetTest : public ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    InstallUiContextServices();
    ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
    h = StrDllOpen();
    ASSERT_NE(h, nullptr);
    PrinterDefaultDevmode(printer, &dm, printerName, h);
    CalcPageGeometry(h, &dm, printer);
    ctx = NewContext();
    ASSERT_NE(ctx, nullptr);
  }
  void TearDown() override {
    UiContextDestroy(&ctx);
    if (h) StrDllClose(h);
    ListTest::TearDown();
  }

  // A settings object of the printer's default DEVMODE; destroy it with UiContextDestroy.
  UiContext* NewContext() {
    DriverDevmode work = dm;
    UiContext* c = nullptr;
    EXPECT_EQ(UiContextCreate(h, &c, &work, 0, printer), 1);
    return c;
  }

  StrDllHandle h = nullptr;
  DriverDevmode dm{};
  UiContext* ctx = nullptr;
};

}  // namespace zttest
