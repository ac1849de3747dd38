// The per-user printer key, the guarded tree delete, the ring of destination
// list ids and the small conversions of the OS wrappers.
#include <gtest/gtest.h>

#include <string>

#include "settings/devmode_default.h"
#include "settings/oswrap.h"
#include "support/machine.h"
#include "tests/settings/test_printer.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace {

const std::u16string kProduct = u"Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\";

std::u16string KeyPath(const std::u16string& printer, LPCWSTR sub1 = nullptr, LPCWSTR sub2 = nullptr) {
  WCHAR buf[kPrinterKeyPathUnits];
  BuildPrinterKeyPath(buf, printer.c_str(), sub1, sub2);
  return buf;
}

bool KeyExists(const std::u16string& path) {
  HKEY k = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS) return false;
  RegCloseKey(k);
  return true;
}

void MakeKey(const std::u16string& path) {
  HKEY k = nullptr;
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp),
            ERROR_SUCCESS);
  RegCloseKey(k);
}

TEST(PrinterKeyPath, LocalRemoteLongAndDoubleByteNames) {
  zttest::TempMachine machine;
  const std::u16string dbcs20(20, u'印');  // two bytes each in the ANSI code page
  struct Case { std::u16string name; std::u16string part; } cases[] = {
      {u"Printer 1", u"Printer 1"},
      {u"\\\\SRV\\Printer 1", u"SRV\\Printer 1"},  // a network printer: two key levels
      {std::u16string(40, u'x'), std::u16string(31, u'x')},
      {dbcs20, std::u16string(15, u'印')},  // 15 characters = 30 bytes; a 16th would split
      {std::u16string(u"a").append(dbcs20), std::u16string(u"a").append(15, u'印')},  // 1 + 30 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(KeyPath(c.name), kProduct + c.part) << std::string(c.part.begin(), c.part.end());

  EXPECT_EQ(KeyPath(u"P", u"TempPlistID"), kProduct + u"P\\TempPlistID");
  EXPECT_EQ(KeyPath(u"P", u"A", u"B"), kProduct + u"P\\A\\B");
  EXPECT_EQ(KeyPath(u"P", nullptr, u"B"), kProduct + u"P");  // the second only after a first

  WCHAR fitted[kFittedNameUnits];
  EXPECT_EQ(FitPrinterName(std::u16string(40, u'x').c_str(), fitted), 62);
  EXPECT_EQ(FitPrinterName(u"", fitted), 0);
  EXPECT_EQ(fitted[0], 0);

  WCHAR product[kPrinterKeyPathUnits];
  BuildProductKeyPath(product);
  EXPECT_EQ(std::u16string(product), kProduct);

  // A subkey that would overflow the path buffer gives an empty path, never a cut one.
  WCHAR buf[kPrinterKeyPathUnits];
  EXPECT_FALSE(BuildPrinterKeyPath(buf, u"P", std::u16string(300, u's').c_str(), nullptr));
  EXPECT_EQ(buf[0], 0);
}

TEST(RegDeleteTree, DeletesOnlyInsideThePrintersOwnKey) {
  zttest::TempMachine machine;
  MakeKey(KeyPath(u"Printer 1", u"InterSheet", u"List0"));
  MakeKey(KeyPath(u"Printer 1", u"WaterMark"));
  MakeKey(KeyPath(u"Printer 10", u"Form"));
  MakeKey(KeyPath(u"Other"));

  // Refused: outside the printer's key, a sibling whose name merely starts
  // with the printer's, the product key itself, missing arguments.
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", KeyPath(u"Other").c_str()));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", KeyPath(u"Printer 10").c_str()));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", kProduct.c_str()));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"", KeyPath(u"Other").c_str()));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"\\\\", kProduct.c_str()));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", u""));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, nullptr, KeyPath(u"Printer 1").c_str()));
  EXPECT_TRUE(KeyExists(KeyPath(u"Other")));
  EXPECT_TRUE(KeyExists(KeyPath(u"Printer 10", u"Form")));

  // A subtree below the key, then the whole key.
  EXPECT_TRUE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", KeyPath(u"Printer 1", u"InterSheet").c_str()));
  EXPECT_FALSE(KeyExists(KeyPath(u"Printer 1", u"InterSheet")));
  EXPECT_TRUE(KeyExists(KeyPath(u"Printer 1", u"WaterMark")));
  EXPECT_TRUE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", KeyPath(u"Printer 1").c_str()));
  EXPECT_FALSE(KeyExists(KeyPath(u"Printer 1")));
  EXPECT_TRUE(KeyExists(KeyPath(u"Printer 10", u"Form")));
  EXPECT_TRUE(KeyExists(KeyPath(u"Other")));
  EXPECT_FALSE(RegDeleteTree(HKEY_CURRENT_USER, u"Printer 1", KeyPath(u"Printer 1").c_str()));  // gone already
}

TEST(RegValues, ReadAndWriteOnlyExistingKeysAndMatchingTypes) {
  zttest::TempMachine machine;
  std::u16string key = KeyPath(u"P");
  DWORD v = 7;
  EXPECT_FALSE(RegWriteValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"n", &v, 4));  // not created
  MakeKey(key);
  EXPECT_TRUE(RegWriteValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"n", &v, 4));
  DWORD got = 0;
  EXPECT_TRUE(RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"n", &got, 4));
  EXPECT_EQ(got, 7u);
  EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"missing", &got, 4));
  EXPECT_TRUE(RegWriteValue(HKEY_CURRENT_USER, key.c_str(), REG_SZ, u"s", u"12", 6));
  got = 0xAAAAAAAA;
  EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"s", &got, 4));  // a text is no number
  BYTE small[2];
  EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, u"n", small, 2));  // does not fit
}

TEST(TempPlistId, KeepsARingOfTenAndDeletesTheFileTenIdsBack) {
  zttest::TempMachine machine;
  WCHAR temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  CreateDirectoryW(temp, nullptr);
  auto fileOf = [&](DWORD id) {
    WCHAR name[MAX_PATH];
    GetTempFileNameW(temp, u"zpb", id, name);
    return std::u16string(name);
  };
  auto touch = [&](DWORD id) {
    HANDLE h = CreateFileW(fileOf(id).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    CloseHandle(h);
  };
  const std::u16string key = KeyPath(u"Fax", u"TempPlistID");
  auto reg = [&](LPCWSTR name) {
    DWORD v = 0xFFFF;
    RegReadValue(HKEY_CURRENT_USER, key.c_str(), REG_DWORD, name, &v, 4);
    return v;
  };

  for (DWORD id = 0x101; id <= 0x10A; ++id) {
    touch(id);
    EXPECT_EQ(UpdateTempPlistId(u"Fax", 0, id), 1u);
  }
  EXPECT_EQ(reg(u"idx"), 10u);
  EXPECT_EQ(reg(u"1"), 0x101u);
  EXPECT_EQ(reg(u"10"), 0x10Au);
  EXPECT_EQ(UpdateTempPlistId(u"Fax", 0, 0x10A), 0u);  // the current id again: nothing changes
  EXPECT_EQ(reg(u"idx"), 10u);
  EXPECT_NE(GetFileAttributesW(fileOf(0x101).c_str()), INVALID_FILE_ATTRIBUTES);

  touch(0x10B);
  EXPECT_EQ(UpdateTempPlistId(u"Fax", 0, 0x10B), 1u);  // the eleventh takes slot 1
  EXPECT_EQ(reg(u"idx"), 1u);
  EXPECT_EQ(reg(u"1"), 0x10Bu);
  EXPECT_EQ(GetFileAttributesW(fileOf(0x101).c_str()), INVALID_FILE_ATTRIBUTES);  // the first file is gone
  EXPECT_NE(GetFileAttributesW(fileOf(0x102).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(GetFileAttributesW(fileOf(0x10B).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(OsWrappers, DecimalTextsProfileIntsAndFileExistence) {
  zttest::TempMachine machine;
  EXPECT_EQ(ParseDecimalString(u"0105"), 105u);
  EXPECT_EQ(ParseDecimalString(u""), 0u);
  EXPECT_EQ(ParseDecimalString(nullptr), 0u);

  const WCHAR* ini = u"C:\\test.ini";
  ASSERT_TRUE(OsWritePrivateProfileString(0, u"S", u"big", u"70000", ini));
  EXPECT_EQ(OsGetPrivateProfileInt(0, u"S", u"big", 5, ini), 4464u);  // cut to 16 bits
  EXPECT_EQ(OsGetPrivateProfileInt(0, u"S", u"none", 5, ini), 5u);

  EXPECT_TRUE(OsFileExists(0, ini));
  EXPECT_FALSE(OsFileExists(0, u"C:\\nothing.ini"));
  // A file someone holds without sharing still exists.
  HANDLE held = OsCreateFile(0, ini, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(OsFileExists(0, ini));
  OsCloseHandle(0, held);
}

TEST(PrinterData, MissingArgumentsFailWithTheRightResult) {
  BYTE buf[4];
  DWORD needed = 0;
  EXPECT_EQ(ReadPrinterData(nullptr, 0, u"TAMOR NT", buf, 4, &needed), 1u);
  EXPECT_EQ(ReadPrinterData(reinterpret_cast<HANDLE>(1), 0, nullptr, buf, 4, &needed), 1u);
  EXPECT_EQ(ReadPrinterData(reinterpret_cast<HANDLE>(1), 0, u"x", nullptr, 4, &needed), 1u);
  EXPECT_FALSE(WritePrinterData(reinterpret_cast<HANDLE>(1), 0, u"x", nullptr, 4, REG_BINARY));
  EXPECT_FALSE(WritePrinterData(reinterpret_cast<HANDLE>(1), 0, u"x", buf, 0, REG_BINARY));
  EXPECT_EQ(std::u16string(GetPdlName()), u"QUILM2");
  EXPECT_EQ(std::u16string(GetModelName()), u"VARDEN TRUSELO ZD-735");
}

// The write-right probe answers by the handle's right and leaves the
// printer's data as it was: it stores the value naming the spooler-side
// module as it stands, and no value of its own (which a full disk could keep
// from being deleted again).
TEST(PrinterData, TheWriteProbeAnswersByTheRightAndLeavesNoValue) {
  zttest::TempMachine m;
  HANDLE admin = nullptr, user = nullptr;
  AddTestPrinter(const_cast<LPWSTR>(u"Probe"), &admin);
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"Probe"), &user, nullptr));
  auto values = [&] {
    std::u16string names;
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM\\CurrentControlSet\\Control\\Print\\Printers\\Probe\\PrinterDriverData",
                            0, KEY_READ, &k),
              ERROR_SUCCESS);
    for (DWORD i = 0;; ++i) {
      char16_t name[300];
      DWORD cch = 300;
      if (RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names += std::u16string(name, cch) + u" ";
    }
    RegCloseKey(k);
    return names;
  };
  auto hook = [&] {
    char16_t text[80] = {};
    DWORD type = 0, size = 0;
    GetPrinterDataW(admin, const_cast<LPWSTR>(kUserModeDriverValue), &type, reinterpret_cast<LPBYTE>(text), sizeof text,
                    &size);
    return std::u16string(text, size / 2);
  };
  const char16_t other[] = u"OTHER.DLL";  // whatever it names stays
  ASSERT_EQ(SetPrinterDataW(admin, const_cast<LPWSTR>(kUserModeDriverValue), REG_SZ,
                            reinterpret_cast<LPBYTE>(const_cast<char16_t*>(other)), sizeof other),
            0u);
  const std::u16string before = values();
  EXPECT_EQ(CanWritePrinterData(admin), 1u);
  EXPECT_EQ(CanWritePrinterData(user), 0u);
  EXPECT_EQ(CanWritePrinterData(nullptr), 0u);
  EXPECT_EQ(values(), before);
  EXPECT_EQ(hook(), std::u16string(other, std::size(other)));
  // Without the value the probe writes it as the printer's set-up does.
  ASSERT_EQ(DeletePrinterDataW(admin, const_cast<LPWSTR>(kUserModeDriverValue)), 0u);
  EXPECT_EQ(CanWritePrinterData(admin), 1u);
  EXPECT_EQ(hook().substr(0, 12), u"ZT735UM1.DLL");
  EXPECT_EQ(values(), before);
  ClosePrinter(user);
  ClosePrinter(admin);
}

}  // namespace
