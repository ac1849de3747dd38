// The list schemas, the level finding of the walk, the list default table and
// the decimal parser.
#include <gtest/gtest.h>

#include <cstring>

#include "list_fixture.h"
#include "settings/regschema.h"
#include "settings/udpaper.h"
#include "ui/storage/regwalk.h"

namespace {

// Returns the index of the first row holding the item within the slice it is given, or -1 when
// there is none. The index is only meaningful for that slice, so a row found in one list must not
// be used with set.all.
int RowOf(const SchemaSlice& s, uint16_t item) {
  for (uint16_t r = 0; r < s.count; ++r)
    if (s.rows[r].def.itemId == item) return r;
  return -1;
}

TEST(ListSchemaTest, SetHoldsEachListsRowsAndMarksTheCountItems) {
  zttest::TempMachine machine;
  RegSchemaSet set{};
  CreateListSchemaSet(&set);
  // The fax cover sheet is switched off in this product: its slice is empty.
  const uint16_t expected[kSchemaListCount] = {33, 10, 12, 7, 0, 5};
  // The six counts add up to 67, which must be the row count of the joined slice.
  uint16_t total = 0;
  for (size_t l = 0; l < kSchemaListCount; ++l) {
    EXPECT_EQ(set.list[l].count, expected[l]) << kSchemaListIds[l];
    total += expected[l];
  }
  EXPECT_EQ(set.all.count, total);
  // Index 67 is one past the last counted row, so the joined array must have room for an end row
  // with item id 0.
  EXPECT_EQ(set.all.rows[total].def.itemId, 0);  // end row

  for (uint16_t r = 0; r < set.all.count; ++r) {
    const RegSchemaRt& row = set.all.rows[r];
    uint16_t item = row.def.itemId;
    // These four items are the ones expected to carry countParent; a new counted row in a schema
    // has to be added here too.
    bool counts = item == 40 || item == 9 || item == 12 || item == 31;
    EXPECT_EQ(row.countParent, counts ? 1u : 0u) << item;
    // The bounds are running sums of the expected counts: 33, 43, 55 and 62. List 4 is empty and
    // owns no rows, so rows 62 to 66 go straight to list 5. A changed count shifts every later
    // bound.
    EXPECT_EQ(row.def.listId, kSchemaListIds[r < 33 ? 0 : r < 43 ? 1 : r < 55 ? 2 : r < 62 ? 3 : 5]) << item;
  }
  FreeListSchemaSet(&set);
  EXPECT_EQ(set.all.rows, nullptr);
}

TEST(ListSchemaTest, StaticTablesKeepTheirOrderAndCounts) {
  EXPECT_EQ(SchemaDefCount(kISListSchema), kISListSchemaRows);
  EXPECT_EQ(SchemaDefCount(kFormListSchema), kFormListSchemaRows);
  EXPECT_EQ(SchemaDefCount(kWmListSchema), kWmListSchemaRows);
  EXPECT_EQ(SchemaDefCount(kFontSubSchema), kFontSubSchemaRows);
  EXPECT_EQ(SchemaDefCount(kFaxCoverSchema), kFaxCoverSchemaRows);
  // "Sender Telnum" (81) is stored before "Sender Faxnum" (80).
  EXPECT_EQ(kFaxCoverSchema[10].itemId, 81);
  EXPECT_EQ(std::u16string(kFaxCoverSchema[10].level2), u"Sender Telnum");
  EXPECT_EQ(kFaxCoverSchema[11].itemId, 80);
  // Counted rows and their ranges.
  EXPECT_EQ(kISListSchema[5].countItem, 40);
  EXPECT_EQ(kISListSchema[5].last, 127);
  EXPECT_EQ(kWmListSchema[2].countItem, 12);
  EXPECT_EQ(kWmListSchema[2].last, 50);
}

TEST(ListSchemaTest, FindLevelsNamesTheKeyRowsAboveAnItem) {
  zttest::TempMachine machine;
  RegSchemaSet set{};
  CreateListSchemaSet(&set);
  const SchemaSlice& is = set.list[0];
  const SchemaSlice& wm = set.list[2];
  RegWalkPos pos{};
  // Item 42 lies three keys deep, under 37 and 38. The returned rows are indexes into the slice
  // passed in, which is why RowOf searches the same slice.
  ASSERT_EQ(RegListFindLevels(42, &pos, nullptr, &is), 1);
  EXPECT_EQ(pos.depth, 3);
  EXPECT_EQ(pos.row1, RowOf(is, 37));
  EXPECT_EQ(pos.row2, RowOf(is, 38));
  EXPECT_EQ(pos.row3, RowOf(is, 42));
  ASSERT_EQ(RegListFindLevels(12, &pos, nullptr, &wm), 1);
  EXPECT_EQ(pos.depth, 2);
  EXPECT_EQ(pos.row1, RowOf(wm, 11));
  EXPECT_EQ(pos.row2, RowOf(wm, 12));
  ASSERT_EQ(RegListFindLevels(11, &pos, nullptr, &wm), 1);
  EXPECT_EQ(pos.depth, 1);
  // A field inside a block has no name; an item of another list is not there.
  pos.depth = 9;
  // The depth was preset to 9 so that the next check can tell a reset to 0 from a value left
  // untouched.
  EXPECT_EQ(RegListFindLevels(43, &pos, nullptr, &is), 0);
  EXPECT_EQ(pos.depth, 0);
  EXPECT_EQ(RegListFindLevels(12, &pos, nullptr, &is), 0);
  // The user papers' value row has no key above it in its list.
  EXPECT_EQ(RegListFindLevels(93, &pos, nullptr, &set.all), 0);
  FreeListSchemaSet(&set);
}

TEST(ListDefaultsTest, TableHoldsEachFieldsDefaultInItsType) {
  zttest::TempMachine machine;
  EXPECT_EQ(kListDefaults[kListDefaultRows].itemId, 0u);
  // Together with the check before it, this pins kListDefaultRows exactly: the last counted row is
  // a real one and the row after it ends the table.
  EXPECT_NE(kListDefaults[kListDefaultRows - 1].itemId, 0u);

  RegSchemaSet set{};
  CreateListSchemaSet(&set);
  ListGroup* g = ListGroupCreate();
  uint8_t* table = ListDefaultsBuild(g, &set.all);
  ASSERT_NE(table, nullptr);
  // Looks a default up by its row in set.all, the slice the table was built from. A row without a
  // default is still found, with result 1, but its pointer stays null; result 0 is what an index
  // at or past the count gives.
  auto slot = [&](uint16_t item) -> const uint8_t* {
    int r = RowOf(set.all, item);
    ListDefaultRef ref{};
    EXPECT_EQ(ListDefaultsFind(&set.all, static_cast<uint16_t>(r), &ref, table), 1) << item;
    return ref.ptr;
  };
  EXPECT_EQ(ImgGetU16(slot(44), 0), 4096);  // Tray
  EXPECT_EQ(ImgGetU32(slot(51), 0), 1u);    // TabIndexAutoNo
  EXPECT_EQ(slot(65)[0], 5);                // TabIndexNum, one byte
  EXPECT_EQ(ImgGetU32(slot(7), 0), 4132u);  // Style
  EXPECT_EQ(ImgGetU32(slot(25), 0), 126u);  // watermark colour
  EXPECT_EQ(ImgGetU32(slot(94), 0), 8267u); // user paper width
  const uint8_t* font = slot(17);
  std::u16string face;
  // The face name is stored as 16-bit units, so unit i is read at byte 2 * i until a zero unit
  // ends it.
  for (size_t i = 0; ImgGetU16(font, 2 * i); ++i) face.push_back(ImgGetU16(font, 2 * i));
  EXPECT_EQ(face, u"ＭＳ Ｐゴシック");
  // Key rows and blocks have no default.
  EXPECT_EQ(slot(37), nullptr);
  EXPECT_EQ(slot(42), nullptr);
  ListDefaultRef ref{};
  EXPECT_EQ(ListDefaultsFind(&set.all, set.all.count, &ref, table), 0);
  // The built table is released here by the caller, separately from the group and the schema set.
  GlobalFree(table);
  ListGroupFree(&g);
  FreeListSchemaSet(&set);
}

// Each row tries a text at or near the limit of its type. FT_I16 takes -32768 but not 32768, and
// FT_U32A takes -2147483648 but not 2147483648. FT_U8 takes both 255 and -5, the latter stored as
// 256 - 5 = 251, while FT_U32B drops the sign and stores 5.
TEST(ParseSignedValueTest, AcceptsASignAndDigitsThatFitTheType) {
  struct Case {
    const char16_t* text;
    uint16_t type;
    int ok;
    uint32_t value;  // the bytes stored, read little-endian
  } cases[] = {
      {u"-5", FT_U8, 1, 251},          {u"-5", FT_U32B, 1, 5},         {u"+", FT_U32, 0, 0},
      {u"-", FT_U8, 0, 0},             {u"", FT_U16, 1, 0},            {u"+12", FT_I16, 1, 12},
      {u"-1", FT_I16, 1, 0xFFFF},      {u"65535", FT_U16, 1, 65535},   {u"65536", FT_U16, 0, 0},
      {u"32768", FT_I16, 0, 0},        {u"-32768", FT_I16, 1, 0x8000}, {u"255", FT_U8, 1, 255},
      {u"256", FT_U8, 0, 0},           {u"-129", FT_U8, 0, 0},         {u"4294967295", FT_U32, 1, 0xFFFFFFFF},
      {u"4294967296", FT_U32, 0, 0},   {u"99999999999999999999", FT_U32B, 0, 0},
      {u"2147483648", FT_U32A, 0, 0},  {u"-2147483648", FT_U32A, 1, 0x80000000},
      {u"1-2", FT_U32, 0, 0},          {u"--1", FT_U32, 0, 0},         {u" 1", FT_U32, 0, 0},
      {u"12a", FT_U32, 0, 0},          {u"3", FT_BLOCK, 0, 0},         {u"3", FT_TEXT, 0, 0},
  };
  for (const Case& c : cases) {
    uint8_t out[4];
    // The 0xEE fill makes any byte written outside the field visible in the last loop.
    std::memset(out, 0xEE, sizeof out);
    EXPECT_EQ(ParseSignedValue(out, c.type, c.text), c.ok) << plat::ToUtf8(c.text) << " type " << c.type;
    size_t width = FieldTypeWidth(c.type);
    if (c.ok) {
      uint32_t v = 0;
      // Joins the stored bytes with the lowest first: -1 as FT_I16 leaves FF FF, which reads as
      // 0xFFFF.
      for (size_t i = 0; i < width; ++i) v |= static_cast<uint32_t>(out[i]) << (8 * i);
      EXPECT_EQ(v, c.value) << plat::ToUtf8(c.text);
    }
    // Nothing beyond the width, and nothing at all on failure.
    for (size_t i = c.ok ? width : 0; i < 4; ++i) EXPECT_EQ(out[i], 0xEE) << plat::ToUtf8(c.text) << " byte " << i;
  }
  EXPECT_EQ(ParseSignedValue(nullptr, FT_U32, u"1"), 0);
  uint32_t v = 7;
  EXPECT_EQ(ParseSignedValue(&v, FT_U32, nullptr), 0);
  // A null text is refused without touching the destination, so the 7 must survive.
  EXPECT_EQ(v, 7u);
}

}  // namespace
