// The module's own sheets on a test printer, driven as a user does: the
// document or device sheet opened through the driver's entry points with a
// user acting on it, and a one-page job printed with a DEVMODE the sheet gave.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "entry_fixture.h"
#include "settings/devmode.h"
#include "support/driverdir.h"
#include "ui/entry/entry.h"
#include "win/compstui.h"
#include "win/platctl.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace zttest {

class PageSheetTest : public EntryTest {
 protected:
  using User = std::function<void(HWND sheet)>;

  void SetUp() override {
    EntryTest::SetUp();
    PlatUiReset();
    PlatSetUserName(u"alice");
    ASSERT_TRUE(InstallModule("ZT735UI1.DLL", u"ZT735UI1.DLL"));
    ASSERT_TRUE(InstallModule("ZT735DD1.DLL", u"ZT735DD1.DLL"));
    ASSERT_TRUE(InstallModule("ZT735UM1.DLL", u"ZT735UM1.DLL"));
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

  // The document sheet with `user` acting on it, opened on the caller's
  // settings `in` when given; answers the sheet's result.
  LONG RunDocument(User user, DriverDevmode* out = nullptr, DWORD fMode = DM_COPY | DM_PROMPT,
                   DriverDevmode* in = nullptr) {
    DriverDevmode scratch{};
    DOCUMENTPROPERTYHEADER h{};
    h.cbSize = sizeof h;
    h.hPrinter = printer;
    h.pszPrinterName = name;
    h.pdmIn = in ? &in->pub : nullptr;
    h.pdmOut = &(out ? out : &scratch)->pub;
    h.cbOut = kDmTotalSize;
    h.fMode = in ? fMode | DM_MODIFY : fMode;
    return RunSheet(DrvDocumentPropertySheets, reinterpret_cast<LPARAM>(&h), user);
  }
  // The device sheet (installed options) with `user` acting on it.
  LONG RunDevice(User user) {
    DEVICEPROPERTYHEADER h{sizeof(DEVICEPROPERTYHEADER), 0, printer, name};
    return RunSheet(DrvDevicePropertySheets, reinterpret_cast<LPARAM>(&h), user);
  }

  static HWND Page(HWND sheet) { return PlatUiSheetPage(sheet, PlatUiSheetCurrentPage(sheet)); }
  static HWND Control(HWND sheet, int id) { return GetDlgItem(Page(sheet), id); }
  static std::u16string Text(HWND w) {
    WCHAR buf[256] = {};
    GetWindowTextW(w, buf, 256);
    return buf;
  }
  static bool Checked(HWND sheet, int id) { return IsDlgButtonChecked(Page(sheet), id) == BST_CHECKED; }
  // The texts a combo box lists.
  static std::vector<std::u16string> Items(HWND combo) {
    std::vector<std::u16string> out;
    const auto n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      WCHAR text[128] = {};
      SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      out.emplace_back(text);
    }
    return out;
  }
  // Chooses the entry with this text, as a person picks it from the list.
  static bool Choose(HWND combo, const char16_t* text) {
    const auto i = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
    return i >= 0 && PlatUiSelect(combo, static_cast<int>(i));
  }
  // The option values a combo box lists (its items' data), in list order.
  static std::vector<int> Values(HWND combo) {
    std::vector<int> out;
    const auto n = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) out.push_back(static_cast<int>(SendMessageW(combo, CB_GETITEMDATA, i, 0)));
    return out;
  }
  // Chooses the entry of this option value, as a person picks its caption.
  static bool ChooseValue(HWND combo, int value) {
    const std::vector<int> values = Values(combo);
    for (size_t i = 0; i < values.size(); ++i)
      if (values[i] == value) return PlatUiSelect(combo, static_cast<int>(i));
    return false;
  }
  // Selects the whole text of an edit and types over it, key by key.
  static void TypeOver(HWND edit, const char16_t* text) {
    PlatUiFocus(edit);
    SendMessageW(edit, EM_SETSEL, 0, -1);
    PlatUiType(edit, text);
  }

  // The bytes a one-page job printed with `dm` leaves in its output file.
  std::string Print(DriverDevmode dm) {
    HDC dc = CreateDCW(u"WINSPOOL", name, nullptr, &dm.pub);
    EXPECT_NE(dc, nullptr);
    if (!dc) return {};
    DOCINFOW di{sizeof di, u"Job", u"C:\\job.prn", nullptr, 0};
    EXPECT_GT(StartDocW(dc, &di), 0);
    EXPECT_EQ(StartPage(dc), 1);
    Rectangle(dc, 100, 100, 400, 400);
    EXPECT_EQ(EndPage(dc), 1);
    EXPECT_EQ(EndDoc(dc), 1);
    DeleteDC(dc);
    char host[4096];
    const size_t n = PlatMapPath(u"C:\\job.prn", host, sizeof host);
    std::ifstream in(std::string(host, n), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  HMODULE module = nullptr;

 private:
  static void RunUser(HWND sheet, void* user) { (*static_cast<User*>(user))(sheet); }
  LONG RunSheet(PFNPROPSHEETUI entry, LPARAM header, User& user) {
    PlatUiQueueAction(RunUser, &user);
    DWORD result = 0;
    return CommonPropertySheetUIW(nullptr, entry, header, &result);
  }
};

}  // namespace zttest
