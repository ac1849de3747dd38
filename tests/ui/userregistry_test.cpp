// Per-user registry housekeeping: the driver-version record, the clean-up of
// unknown subkeys and the DEVMODE check before use.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "list_fixture.h"
#include "settings/devmode.h"
#include "settings/uicontext_services.h"
#include "ui/entry/uictx_services.h"
#include "ui/storage/userregistry.h"

namespace {

using zttest::KeyExists;
using zttest::PrinterKey;

constexpr uint16_t kVersion = kDmDriverVersion;

// Tests arrange the state under the HKEY_CURRENT_USER key of printerName, call the code and read
// back both the registry and the DEVMODE bytes. A test that makes no key starts as a first use,
// since no version is stored; StoreVersion with kVersion makes the key look up to date, and any
// other low 14 bits make it look like another driver's.
class UserRegistryTest : public zttest::ListTest {
 protected:
  // Missing parent keys are created on the way, so one path ending in Child gives two levels below
  // the printer key. A failed ASSERT leaves only this helper, and the calling test runs on.
  void MakeKey(const std::u16string& path) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Only "DriverVersion" stored, as by an earlier driver that wrote no lists.
  void StoreVersion(DWORD v) { SetDword(PrinterKey(printerName), u"DriverVersion", v); }
  DWORD StoredVersion() {
    DWORD v = 0;
    RegReadValue(HKEY_CURRENT_USER, PrinterKey(printerName).c_str(), REG_DWORD, u"DriverVersion", &v, sizeof v);
    return v;
  }

  // A whole DEVMODE whose private part names this test's printer.
  std::vector<uint8_t> Devmode(uint16_t version, uint8_t overlay, uint8_t overlayIndex, uint8_t watermark) {
    // The vector starts zeroed, so every field not written below is 0. Offsets count from the
    // start of the whole DEVMODE, not from its private part.
    std::vector<uint8_t> dm(kDmTotalSize);
    ImgPutText(dm.data(), DM_OFFSET(base.mirror.dmDeviceName), CCHDEVICENAME, printerName);
    ImgPutU16(dm.data(), DM_OFFSET(base.mirror.dmDriverVersion), version);
    dm[DM_OFFSET(base.lpOverlay)] = overlay;
    dm[DM_OFFSET(base.bOverlayIndex)] = overlayIndex;
    dm[DM_OFFSET(base.watermarkIndex)] = watermark;
    return dm;
  }
  // PrepareUserRegistry takes the private part, hence the added offset. It edits the buffer in
  // place, so tests check the same dm afterwards.
  static void Prepare(std::vector<uint8_t>& dm) { PrepareUserRegistry(dm.data() + kDmPrivateOffset); }
};

TEST_F(UserRegistryTest, CheckDriverVersionStates) {
  EXPECT_EQ(CheckDriverVersion(printerName, kVersion), DRIVERVERSION_MISSING);  // no key
  MakeKey(PrinterKey(printerName));
  EXPECT_EQ(CheckDriverVersion(printerName, kVersion), DRIVERVERSION_MISSING);  // no value
  // The size is in bytes: five digits and the terminator are 6 units of 2 bytes, 12 in all.
  SetBytes(PrinterKey(printerName), u"DriverVersion", REG_SZ, u"17152", 12);
  EXPECT_EQ(CheckDriverVersion(printerName, kVersion), DRIVERVERSION_MISSING);  // not a number
  // Both sides are masked before comparing. In the third row the stored 0xC300 and the asked
  // 0x0300 both come to 0x0300 under 0x3FFF, so they are the same version.
  struct Case {
    DWORD stored;
    uint16_t asked;
    int want;
  } cases[] = {
      {kVersion, kVersion, DRIVERVERSION_SAME},
      {kVersion, kVersion | 0xC000, DRIVERVERSION_SAME},  // only the low 14 bits count
      {0x4300 | 0x8000, 0x0300, DRIVERVERSION_SAME},
      {kVersion, kVersion + 1, DRIVERVERSION_OTHER},
      {0x2300, kVersion, DRIVERVERSION_OTHER},
  };
  for (const Case& c : cases) {
    StoreVersion(c.stored);
    EXPECT_EQ(CheckDriverVersion(printerName, c.asked), c.want) << std::hex << c.stored << " " << c.asked;
  }
  // The printer's key holds a version by now, so MISSING here comes from the name alone.
  EXPECT_EQ(CheckDriverVersion(u"", kVersion), DRIVERVERSION_MISSING);
  EXPECT_EQ(CheckDriverVersion(nullptr, kVersion), DRIVERVERSION_MISSING);
}

TEST_F(UserRegistryTest, WriteDriverVersionStoresTheVersionAndTheFactoryLists) {
  ASSERT_EQ(WriteDriverVersion(printerName, kVersion), 1);
  // Binary mode keeps the line ends as stored, because the dump is compared byte for byte.
  std::ifstream in(std::string(ZT_TEST_DIR) + "/fixtures/factory_lists.txt", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream golden;
  golden << in.rdbuf();
  // The first 3 characters are the heading of the printer key itself. The version line is spliced
  // in after them, so the golden file needs no edit when kVersion changes.
  ASSERT_EQ(golden.str().substr(0, 3), "[]\n");
  EXPECT_EQ(zttest::DumpPrinterKey(printerName),
            "[]\n  \"DriverVersion\" = dword:" + std::to_string(kVersion) + "\n" + golden.str().substr(3));
  EXPECT_EQ(WriteDriverVersion(u"", kVersion), 0);
  EXPECT_EQ(WriteDriverVersion(nullptr, kVersion), 0);
}

TEST_F(UserRegistryTest, CleanKeepsOnlyTheKnownSubkeysOfThisPrinter) {
  const std::u16string kept[] = {u"ZD_UIPROFILE", u"BookMode", u"TempPlistID", u"Tempfile Count", u"Tempfile Name"};
  for (const auto& k : kept) MakeKey(PrinterKey(printerName, k.c_str(), u"Child"));
  // ZD_UIPROFILE2 is longer than a kept name and Book is shorter than one, so a prefix match in
  // either direction would fail here.
  const LPCWSTR gone[] = {u"Form", u"WaterMark", u"Fax Cover Sheet", u"ZD_UIPROFILE2", u"Book", u"Other"};
  // The child makes each unknown key non-empty, so the clean-up has to delete whole trees.
  for (LPCWSTR g : gone) MakeKey(PrinterKey(printerName, g, u"Child"));
  StoreVersion(kVersion);
  WCHAR other[] = u"ZD Lists 2";  // a printer whose name starts like this one's
  MakeKey(PrinterKey(other, u"Form"));

  EXPECT_EQ(RegCleanPrinterKey(printerName), 1);
  for (const auto& k : kept) EXPECT_TRUE(KeyExists(PrinterKey(printerName, k.c_str(), u"Child"))) << plat::ToUtf8(k);
  for (LPCWSTR g : gone) EXPECT_FALSE(KeyExists(PrinterKey(printerName, g))) << plat::ToUtf8(g);
  EXPECT_EQ(StoredVersion(), kVersion);  // values of the printer key stay
  EXPECT_TRUE(KeyExists(PrinterKey(other, u"Form")));
}

TEST_F(UserRegistryTest, CleanComparesNamesExactly) {
  // Registry lookups ignore case, but the clean-up's own comparison does not: a known name in
  // other case counts as unknown and goes.
  MakeKey(PrinterKey(printerName, u"bookmode"));
  MakeKey(PrinterKey(printerName, u"TEMPPLISTID"));
  EXPECT_EQ(RegCleanPrinterKey(printerName), 1);
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"bookmode")));
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"TEMPPLISTID")));
  EXPECT_TRUE(KeyExists(PrinterKey(printerName)));
}

TEST_F(UserRegistryTest, CleanRefusesAnEmptyNameAndPassesOverAMissingKey) {
  EXPECT_EQ(RegCleanPrinterKey(u""), 0);
  EXPECT_EQ(RegCleanPrinterKey(nullptr), 0);
  // A missing key counts as success, and the clean-up must not create it.
  EXPECT_EQ(RegCleanPrinterKey(printerName), 1);
  EXPECT_FALSE(KeyExists(PrinterKey(printerName)));
}

TEST_F(UserRegistryTest, FirstUseStoresTheFactoryListsAndResetsTheChoices) {
  // The choices start at values other than the expected 1, 0 and 0, so each check proves a write.
  auto dm = Devmode(kVersion, 0, 3, 2);
  Prepare(dm);
  EXPECT_EQ(StoredVersion(), kVersion);
  EXPECT_TRUE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData15")));
  EXPECT_EQ(dm[DM_OFFSET(base.lpOverlay)], 1);
  EXPECT_EQ(dm[DM_OFFSET(base.bOverlayIndex)], 0);
  EXPECT_EQ(dm[DM_OFFSET(base.watermarkIndex)], 0);
}

TEST_F(UserRegistryTest, SameVersionKeepsTheUsersKeyAndChoices) {
  auto first = Devmode(kVersion, 0, 0, 0);
  Prepare(first);
  // This key serves as a marker: it would vanish if the second Prepare ran the clean-up.
  MakeKey(PrinterKey(printerName, u"Unknown"));
  // A version that differs only above its low 14 bits is the same driver.
  auto dm = Devmode(kVersion | 0x4000, 2, 3, 7);
  Prepare(dm);
  EXPECT_TRUE(KeyExists(PrinterKey(printerName, u"Unknown")));
  EXPECT_EQ(StoredVersion(), kVersion);
  EXPECT_EQ(dm[DM_OFFSET(base.lpOverlay)], 2);
  EXPECT_EQ(dm[DM_OFFSET(base.bOverlayIndex)], 3);
  EXPECT_EQ(dm[DM_OFFSET(base.watermarkIndex)], 7);
}

TEST_F(UserRegistryTest, NewVersionCleansTheKeyAndStoresTheFactoryListsAgain) {
  // The low 14 bits must differ from those of kVersion, or the clean-up would not run.
  StoreVersion(0x4200);
  MakeKey(PrinterKey(printerName, u"ZD_UIPROFILE", u"Saved"));
  MakeKey(PrinterKey(printerName, u"Unknown"));
  MakeKey(PrinterKey(printerName, u"WaterMark", u"WMarkListData40"));  // left by the old driver
  auto dm = Devmode(kVersion, 0, 1, 4);
  Prepare(dm);
  EXPECT_EQ(StoredVersion(), kVersion);
  EXPECT_TRUE(KeyExists(PrinterKey(printerName, u"ZD_UIPROFILE", u"Saved")));
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"Unknown")));
  // WaterMark is not a kept subkey, so its whole tree goes first and the factory list is written
  // afterwards. In the reverse order the check for WMarkListData0 would fail.
  EXPECT_FALSE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData40")));
  EXPECT_TRUE(KeyExists(PrinterKey(printerName, u"WaterMark", u"WMarkListData0")));
  EXPECT_EQ(dm[DM_OFFSET(base.lpOverlay)], 1);
  EXPECT_EQ(dm[DM_OFFSET(base.watermarkIndex)], 0);
}

TEST_F(UserRegistryTest, ChosenWatermarkMustBeInTheStoredList) {
  // With the current version stored no factory list is written, so the list is just the five keys
  // made below, numbers 0 to 4.
  StoreVersion(kVersion);
  for (char16_t i = u'0'; i <= u'4'; ++i)
    MakeKey(PrinterKey(printerName, u"WaterMark", (u"WMarkListData" + std::u16string(1, i)).c_str()));
  // Number 4 is the last entry and stays; 5 is the first past the end and falls back to 0. The
  // overlay choice is not touched by this.
  struct Case {
    uint8_t chosen, want;
  } cases[] = {{0, 0}, {4, 4}, {5, 0}, {200, 0}};
  for (const Case& c : cases) {
    auto dm = Devmode(kVersion, 2, 3, c.chosen);
    Prepare(dm);
    EXPECT_EQ(dm[DM_OFFSET(base.watermarkIndex)], c.want) << int(c.chosen);
    EXPECT_EQ(dm[DM_OFFSET(base.lpOverlay)], 2);
  }
  // A gap ends the list: number 4 no longer exists when number 2 is missing.
  RegDeleteTree(HKEY_CURRENT_USER, printerName, PrinterKey(printerName, u"WaterMark", u"WMarkListData2").c_str());
  // Only 0 and 1 count now, so 4 falls back to 0 although its own key is still there.
  auto dm = Devmode(kVersion, 2, 3, 4);
  Prepare(dm);
  EXPECT_EQ(dm[DM_OFFSET(base.watermarkIndex)], 0);
}

TEST_F(UserRegistryTest, UnnamedOrUnterminatedDevmodes) {
  PrepareUserRegistry(nullptr);
  // No name: nothing is stored under the product key shared by all printers.
  auto unnamed = Devmode(kVersion, 0, 3, 2);
  ImgPutText(unnamed.data(), DM_OFFSET(base.mirror.dmDeviceName), CCHDEVICENAME, u"");
  Prepare(unnamed);
  WCHAR product[kPrinterKeyPathUnits];
  BuildProductKeyPath(product);
  EXPECT_FALSE(KeyExists(product));
  // The index keeps its 3, so an unnamed DEVMODE is left before the choices are reset.
  EXPECT_EQ(unnamed[DM_OFFSET(base.bOverlayIndex)], 3);
  // A name filling all 32 units is read without running past the field.
  auto full = Devmode(kVersion, 0, 0, 0);
  std::u16string name(CCHDEVICENAME, u'P');
  // Each unit takes 2 bytes, hence 2 * i. All 32 are filled, which leaves no room for a terminator
  // in the field.
  for (int i = 0; i < CCHDEVICENAME; ++i) ImgPutU16(full.data(), DM_OFFSET(base.mirror.dmDeviceName) + 2 * i, u'P');
  Prepare(full);
  // The lookup uses a terminated copy of the same 32 units, so it finds the version only if no
  // unit was dropped or added.
  EXPECT_EQ(CheckDriverVersion(name.c_str(), kVersion), DRIVERVERSION_SAME);
}

TEST_F(UserRegistryTest, SettingsObjectsPrepareTheRegistryOfTheirDevmode) {
  InstallUiContextServices();
  auto prepare = GetUiContextServices().prepareUserRegistry;
  ASSERT_NE(prepare, nullptr);
  auto dm = Devmode(kVersion, 0, 3, 2);
  // Unlike Prepare above, the service takes the start of the whole DEVMODE. The index going from 3
  // to 0 shows that the first-use path ran through it.
  prepare(reinterpret_cast<DriverDevmode*>(dm.data()));
  EXPECT_EQ(StoredVersion(), kVersion);
  EXPECT_EQ(dm[DM_OFFSET(base.bOverlayIndex)], 0);
}

}  // namespace
