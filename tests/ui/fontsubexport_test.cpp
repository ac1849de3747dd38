// The font-substitution rows handed to the graphics module at the start of a
// document: taken from the user's stored list, linked by index, and only when
// the job asks for substitution.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "ui/entry/docevent.h"
#include "ui/list_fixture.h"
#include "ui/storage/userregistry.h"

namespace {

class FontSubExportTest : public zttest::ListTest {
 protected:
  void SetUp() override {
    ListTest::SetUp();
    if (HasFatalFailure()) return;
    HMODULE cell = nullptr;
    ASSERT_EQ(DevmodeBuildDefault(&cell, &dm, printerName, nullptr), 1);
    // The printer's first use, then its factory lists.
    PrepareUserRegistry(Bytes() + kDmPrivateOffset);
    ASSERT_EQ(ListsWriteDefaults(&set, printerName), 1);
    FontSubSchemaCreate(&slice);
    ASSERT_NE(slice.rows, nullptr);
  }
  void TearDown() override {
    FontSubSchemaFree(&slice.rows);
    ListTest::TearDown();
  }

  uint8_t* Bytes() { return reinterpret_cast<uint8_t*>(&dm); }

  // Replaces the stored list with the given pairs.
  void Store(std::initializer_list<std::pair<const char16_t*, const char16_t*>> pairs) {
    FontSubTable* t = FontSubCreate();
    ASSERT_NE(t, nullptr);
    for (const auto& [tt, dev] : pairs) {
      t->pairs[t->count].TTFaceName.Set(tt);
      t->pairs[t->count].DevFaceName.Set(dev);
      ++t->count;
    }
    EXPECT_EQ(FontSubRegWrite(t, &slice, printerName), 1);
    FontSubFree(&t);
  }

  // Exports with the switch as given; the rows are copied out and freed.
  int Export(uint8_t useFlag, std::vector<FontSubPair>* out) {
    dm.base.FontUseFlg = useFlag;
    dm.base.lpFontSubTable = 0;
    uint8_t* rows = reinterpret_cast<uint8_t*>(1);
    int n = ExportFontSubList(Bytes(), &rows);
    out->clear();
    if (rows) {
      const auto* r = reinterpret_cast<const FontSubPair*>(rows);
      out->assign(r, r + n);
    }
    std::free(rows);
    return n;
  }

  DriverDevmode dm{};
  SchemaSlice slice{};
};

TEST_F(FontSubExportTest, FactoryPairsAreExportedInOrder) {
  std::vector<FontSubPair> rows;
  ASSERT_EQ(Export(1, &rows), 32);
  ASSERT_EQ(rows.size(), 32u);
  EXPECT_NE(static_cast<uint32_t>(dm.base.lpFontSubTable), 0u);
  const FontSubDefault* defaults = FontSubGetDefaults();
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(rows[i].pair.TTFaceName.Str(), std::u16string(defaults[i].ttFace)) << i;
    EXPECT_EQ(rows[i].pair.DevFaceName.Str(), std::u16string(defaults[i].devFace)) << i;
  }
  EXPECT_EQ(rows[0].pair.DevFaceName.Str(), u"HGP明朝L");
  EXPECT_EQ(rows[12].pair.TTFaceName.Str(), u"Courier New");
  EXPECT_EQ(rows[12].pair.DevFaceName.Str(), u"Courier");
  EXPECT_EQ(static_cast<uint32_t>(rows[31].link), 0u);
}

TEST_F(FontSubExportTest, ThreeStoredPairsMakeThreeLinkedRows) {
  Store({{u"Arial", u"Helvetica"}, {u"Courier New", u"Courier"}, {u"Times New Roman", u"Times"}});
  std::vector<FontSubPair> rows;
  ASSERT_EQ(Export(1, &rows), 3);
  EXPECT_EQ(rows.size() * kEscFontSubRowBytes, 396u);
  EXPECT_NE(static_cast<uint32_t>(dm.base.lpFontSubTable), 0u);
  const char16_t* want[3][2] = {{u"Arial", u"Helvetica"}, {u"Courier New", u"Courier"}, {u"Times New Roman", u"Times"}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(static_cast<uint32_t>(rows[i].link), i < 2 ? i + 1 : 0u) << i;
    EXPECT_EQ(rows[i].pair.TTFaceName.Str(), want[i][0]) << i;
    EXPECT_EQ(rows[i].pair.DevFaceName.Str(), want[i][1]) << i;
  }
}

// Nothing is handed out, and the DEVMODE's link stays 0, when substitution is
// off (even with pairs stored) or the stored list is empty.
TEST_F(FontSubExportTest, NothingExportedWhenOffOrEmpty) {
  Store({{u"Arial", u"Helvetica"}});
  struct Case {
    const char* what;
    bool empty;
    uint8_t useFlag;
  } cases[] = {{"switched off", false, 0}, {"empty list", true, 1}};
  for (const Case& c : cases) {
    if (c.empty) Store({});
    std::vector<FontSubPair> rows;
    EXPECT_EQ(Export(c.useFlag, &rows), 0) << c.what;
    EXPECT_TRUE(rows.empty()) << c.what;
    EXPECT_EQ(static_cast<uint32_t>(dm.base.lpFontSubTable), 0u) << c.what;
  }
}

// A list longer than its block in the registry exports the whole block only.
TEST_F(FontSubExportTest, StoredCountBeyondTheBlockIsCut) {
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, zttest::PrinterKey(printerName, u"FontSubTbl").c_str(), 0,
                          KEY_ALL_ACCESS, &key),
            ERROR_SUCCESS);
  DWORD huge = 70000;
  ASSERT_EQ(RegSetValueExW(key, u"FontSubTblNum", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&huge), sizeof huge),
            ERROR_SUCCESS);
  RegCloseKey(key);
  std::vector<FontSubPair> rows;
  ASSERT_EQ(Export(1, &rows), kFontSubPairs);
  EXPECT_EQ(rows[31].pair.TTFaceName.Str(), u"Wingdings");
  EXPECT_EQ(rows[32].pair.TTFaceName.Str(), u"");
  EXPECT_EQ(static_cast<uint32_t>(rows[kFontSubPairs - 1].link), 0u);
}

}  // namespace
