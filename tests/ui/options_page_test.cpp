// The Options page of the device sheet, driven as a user does: installing a
// finisher is stored with the printer, published for the directory service
// and then offered by the device capabilities and the document sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "page_sheet_fixture.h"
#include "win/winddiui.h"

namespace {

class OptionsPage : public zttest::PageSheetTest {
 protected:
  std::vector<uint8_t> DsValue(const char16_t* value) {
    std::vector<uint8_t> data(16);
    DWORD type = 0, needed = 0;
    if (GetPrinterDataExW(printer, u"DsDriver", value, &type, data.data(), static_cast<DWORD>(data.size()),
                          &needed) != ERROR_SUCCESS)
      return {};
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    data.resize(needed);
    return data;
  }
  uint8_t StoredOutputUnit() {
    const std::vector<uint8_t> dm = Data(u"TAMOR NT");
    return dm.size() > 2325 ? dm[2325] : 0xFF;
  }
  // Chooses the output unit on the device sheet and applies it with OK.
  void InstallOutputUnit(const char16_t* unit) {
    const LONG r = RunDevice([unit](HWND sheet) {
      HWND combo = Control(sheet, 804);
      ASSERT_NE(combo, nullptr);
      ASSERT_TRUE(Choose(combo, unit));
      EXPECT_TRUE(PlatUiSheetChanged(sheet));
      EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_OK));
    });
    EXPECT_EQ(r, CPSUI_OK);
  }
  // Whether the document sheet lets the user staple: on the Setup page
  // (130), and on the Finishing page (319) once bookbinding finishing is on.
  std::pair<bool, bool> StapleOffered() {
    std::pair<bool, bool> offered{};
    RunDocument([&](HWND sheet) {
      offered.first = IsWindowEnabled(Control(sheet, 130));
      EXPECT_TRUE(PlatUiSheetSelect(sheet, 2));
      PlatUiQueueMessageBoxAnswer(IDYES);
      EXPECT_TRUE(PlatUiClick(Control(sheet, 301)));
      offered.second = IsWindowEnabled(Control(sheet, 319));
      EXPECT_TRUE(PlatUiSheetPress(sheet, PSBTN_CANCEL));
    });
    return offered;
  }
  DWORD Staple() { return DrvDeviceCapabilities(printer, name, DC_STAPLE, nullptr, nullptr); }
};

TEST_F(OptionsPage, AFinisherInstalledOnThePageIsStoredPublishedAndOffered) {
  EXPECT_EQ(Staple(), 0u) << "no output unit: no stapling";
  EXPECT_EQ(StapleOffered(), std::make_pair(false, false));

  InstallOutputUnit(u"フィニッシャー");
  EXPECT_EQ(StoredOutputUnit(), 2);
  EXPECT_EQ(DsValue(u"printStaplingSupported"), std::vector<uint8_t>{1});
  EXPECT_EQ(DsValue(u"printDuplexSupported"), std::vector<uint8_t>{1});
  EXPECT_EQ(Staple(), 1u);
  EXPECT_EQ(StapleOffered(), std::make_pair(true, true));

  InstallOutputUnit(u"なし");
  EXPECT_EQ(StoredOutputUnit(), 1);
  EXPECT_EQ(DsValue(u"printStaplingSupported"), std::vector<uint8_t>{0});
  EXPECT_EQ(DsValue(u"printDuplexSupported"), std::vector<uint8_t>{1});
  EXPECT_EQ(Staple(), 0u);
  EXPECT_EQ(StapleOffered(), std::make_pair(false, false));
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// The network address is typed in its dialog; the page keeps it until the
// sheet's OK, and a cancelled dialog or sheet changes nothing.
TEST_F(OptionsPage, NetworkAddressIsKeptOnlyWhenTheSheetIsConfirmed) {
  auto stored = [&] {
    DriverDevmode dm{};
    const std::vector<uint8_t> data = Data(u"TAMOR NT");
    if (data.size() >= kDmTotalSize) std::memcpy(&dm, data.data(), kDmTotalSize);
    WCHAR text[17] = {};
    dm.ext.networkAddress.Get(text, 17);
    return std::u16string(text);
  };
  struct Case {
    bool dialogOk, sheetOk;
    const char16_t* kept;
  } cases[] = {{true, false, u""}, {false, true, u""}, {true, true, u"192.168.1.5"}};
  for (const Case& c : cases) {
    static const Case* current;
    current = &c;
    RunDevice([](HWND sheet) {
      PlatUiQueueAction(
          [](HWND dlg, void*) {
            const char16_t* octets[] = {u"192", u"168", u"1", u"5"};
            for (int i = 0; i < 4; ++i) PlatUiSetText(GetDlgItem(dlg, 1812 + i), octets[i]);
            PlatUiClick(GetDlgItem(dlg, current->dialogOk ? IDOK : IDCANCEL));
          },
          nullptr);
      ASSERT_TRUE(PlatUiClick(Control(sheet, 813)));
      EXPECT_EQ(PlatUiSheetChanged(sheet), current->dialogOk ? TRUE : FALSE);
      EXPECT_TRUE(PlatUiSheetPress(sheet, current->sheetOk ? PSBTN_OK : PSBTN_CANCEL));
    });
    EXPECT_EQ(stored(), c.kept) << c.dialogOk << c.sheetOk;
  }
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

}  // namespace
