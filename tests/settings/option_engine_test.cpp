/*
 * Checks the option tables and the queries that read them. OptFind turns an option id into a table
 * and its first row, OptCountChoices counts on from that row, and OptQuery answers one operation
 * code by return value, out buffer or both. Most tests pass a handle without a resource module, so
 * numbers must come from the tables alone, and one test installs the module to compare texts. Out
 * buffers are often filled with a marker first, because a return of 0 can be a real value, a
 * success or a refusal. The expected counts and row indexes are tied to the table contents and
 * change with them.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <set>
#include <vector>

#include "settings/option_engine.h"
#include "support/driverdir.h"
#include "support/machine.h"

namespace {

// A handle cell as StrDllOpen leaves it when the resource module is missing.
struct NoModule {
  HMODULE module = nullptr;
  // Points at the member above, so a copied NoModule would still refer to the original's cell. The
  // handle itself is not null, which matters because a null handle is refused outright.
  StrDllHandle h = &module;
};

// Queries return unsigned values, so a limit of -2 arrives as 4294967294 and is turned back here.
int32_t Signed(uint32_t v) { return static_cast<int32_t>(v); }

TEST(OptionTables, EveryOptionIsOneRunInOneTable) {
  // Shared by all three walks, so an id that occurs in two tables fails just like one whose rows
  // are split within a table.
  std::set<uint16_t> seen;
  auto walk = [&](auto& table) {
    // No row inside the loop can carry the end id, so the first row always counts as a new run.
    uint16_t prev = kOptEndId;
    for (size_t i = 0; table[i].optionId != kOptEndId; ++i) {
      if (table[i].optionId == prev) continue;
      EXPECT_TRUE(seen.insert(table[i].optionId).second) << "option " << table[i].optionId << " split";
      prev = table[i].optionId;
    }
    // The loop above has no bound other than the end row, so each table must close with one.
    EXPECT_EQ(table.back().optionId, kOptEndId);
  };
  walk(kOptChoiceTable);
  walk(kOptPaperTable);
  walk(kOptRangeTable);
  // 134 choice options, 2 paper options, 32 range options.
  EXPECT_EQ(seen.size(), 134u + 2u + 32u);
}

struct CountCase {
  uint16_t option;
  uint32_t count;
  int32_t def;
};

TEST(OptQuery, CountAndDefaultFollowTheTables) {
  NoModule m;
  // A choice or paper option counts its rows, while a range option counts as 1 however wide it is:
  // 164 gives 1 with default 2100. The default is a value, not an index, as 600 for option 5
  // shows. Option 116 and the unknown 1000 both have default 0; only the count tells them apart.
  const CountCase cases[] = {
      {3, 2, 1},      {11, 44, 257},  {27, 6, 7},     {31, 8, 1},     {53, 2, 2},     {55, 3, 3},
      {59, 2, 1},     {62, 2, 2},     {66, 2, 2},     {67, 2, 200},   {5, 2, 600},    {86, 1, 7},
      {96, 2, 1},     {116, 2, 0},    {117, 2, 1},    {120, 2, 1},    {122, 2, 0},    {136, 10, 1},
      {139, 6, 4096}, {148, 2, 2},    {149, 1, 1},    {153, 10, 1},   {155, 14, 5},   {217, 3, 2},
      {163, 3, 0},    {0, 73, 9},     {22, 73, 9},    {2, 1, 1},      {56, 1, 0},     {164, 1, 2100},
      {26, 1, 100},   {82, 1, 20},    {81, 1, 500},   {219, 1, 12},   {223, 1, 0},    {1000, 0, 0},
      {1005, 0, 0},   {230, 0, 0},    {4, 0, 0},      {kOptEndId, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    EXPECT_EQ(OptQuery(m.h, c.option, OPTQ_COUNT, nullptr, 0, 0), c.count);
    EXPECT_EQ(Signed(OptGetDefault(m.h, c.option)), c.def);
  }
}

TEST(OptQuery, RangeLimitsAreSignedAndOnlyForRangeOptions) {
  NoModule m;
  struct Case {
    uint16_t option;
    int32_t min, max, step;
  } const cases[] = {{56, -2, 2, 1}, {223, -10, 10, 1}, {2, 1, 9999, 1}, {75, 330, 2540, 1},
                     {76, 13, 100, 1}, {165, 0, 5000, 1}, {178, 0, 2500, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    uint32_t out = 77;
    EXPECT_EQ(Signed(OptQuery(m.h, c.option, OPTQ_MIN, &out, 0, 0)), c.min);
    EXPECT_EQ(Signed(out), c.min);
    // The out pointer is optional for the limits, since the return value carries the result too.
    EXPECT_EQ(Signed(OptQuery(m.h, c.option, OPTQ_MAX, nullptr, 0, 0)), c.max);
    EXPECT_EQ(Signed(OptQuery(m.h, c.option, OPTQ_STEP, nullptr, 0, 0)), c.step);
    EXPECT_EQ(OptQuery(m.h, c.option, OPTQ_VALUE, nullptr, 0, 0), 0u);
  }
  uint32_t out = 77;
  EXPECT_EQ(OptQuery(m.h, 11, OPTQ_MIN, &out, 0, 0), 0u);
  EXPECT_EQ(out, 77u);
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_MAX, nullptr, 0, 0), 0u);
}

TEST(OptQuery, ValuesAndSingleValues) {
  NoModule m;
  uint16_t v16[44];
  std::memset(v16, 0xEE, sizeof v16);
  // The last argument is the size of one element in bytes, 2 here and 4 for the 32-bit buffer
  // below. Success returns 0, so only the buffer shows that the values were written.
  EXPECT_EQ(OptQuery(m.h, 11, OPTQ_VALUES, v16, 0, 2), 0u);
  EXPECT_EQ(v16[0], 257);
  EXPECT_EQ(v16[3], 2057);
  EXPECT_EQ(v16[43], 511);

  uint32_t v32[73];
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_VALUES, v32, 0, 4), 0u);
  EXPECT_EQ(v32[0], 8u);
  EXPECT_EQ(v32[72], 14342u);

  // A valid index sets the out value; an index beyond the rows leaves it alone.
  uint32_t out = 123;
  EXPECT_EQ(OptQuery(m.h, 31, OPTQ_VALUE, &out, 7, 0), 6u);
  EXPECT_EQ(out, 6u);
  out = 123;
  EXPECT_EQ(OptQuery(m.h, 31, OPTQ_VALUE, &out, 8, 0), 0u);
  EXPECT_EQ(out, 123u);
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_VALUE, &out, 53, 0), 2057u);
  EXPECT_EQ(OptQuery(m.h, 165, OPTQ_DEFAULT_VALUE, &out, 0, 0), 2100u);
  EXPECT_EQ(out, 2100u);
}

TEST(OptQuery, PaperSizesAndAreas) {
  NoModule m;
  uint32_t size[2] = {1, 1};
  // Row 0 is paper code 8, A3, in hundredths of a millimetre. This code returns 0 on success,
  // whereas the default-paper codes below return 1.
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_PAPER_SIZE, size, 0, 0), 0u);
  EXPECT_EQ(size[0], 29700u);
  EXPECT_EQ(size[1], 42000u);
  size[0] = size[1] = 5;
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_PAPER_SIZE, size, 73, 0), 0u);
  EXPECT_EQ(size[0], 5u);
  EXPECT_EQ(size[1], 5u);

  uint32_t area[4];
  // Left, top, right, bottom of the default A4: 21000 - 254 = 20746 and 29700 - 254 = 29446.
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_DEFAULT_PAPER_AREA, area, 0, 0), 1u);
  EXPECT_EQ((std::array<uint32_t, 4>{area[0], area[1], area[2], area[3]}),
            (std::array<uint32_t, 4>{254, 254, 20746, 29446}));
  // Option 22 lists the same papers in dots at 300 dpi, rounded down: 297 mm / 25.4 x 300 =
  // 3507.87, so 3507.
  EXPECT_EQ(OptQuery(m.h, 22, OPTQ_DEFAULT_PAPER_SIZE, size, 0, 0), 1u);
  EXPECT_EQ(size[0], 2480u);
  EXPECT_EQ(size[1], 3507u);

  // Every row: the size of its base paper; a whole-sheet row (0x1000) prints to
  // the border, the others keep the margin.
  std::vector<uint32_t> codes(73), sizes(146), areas(292), px(292);
  ASSERT_EQ(OptQuery(m.h, 0, OPTQ_VALUES, codes.data(), 0, 4), 0u);
  ASSERT_EQ(OptQuery(m.h, 0, OPTQ_PAPER_SIZES, sizes.data(), 0, 0), 73u);
  ASSERT_EQ(OptQuery(m.h, 0, OPTQ_PAPER_AREAS, areas.data(), 0, 0), 73u);
  ASSERT_EQ(OptQuery(m.h, 22, OPTQ_PAPER_AREAS, px.data(), 0, 0), 73u);
  for (size_t i = 0; i < 73; ++i) {
    SCOPED_TRACE(codes[i]);
    const bool whole = codes[i] & 0x1000;
    const uint32_t w = sizes[2 * i], l = sizes[2 * i + 1];
    EXPECT_EQ(areas[4 * i], whole ? 0u : 254u);
    EXPECT_EQ(areas[4 * i + 2], whole ? w : w - 254);
    EXPECT_EQ(areas[4 * i + 3], whole ? l : l - 254);
    EXPECT_EQ(px[4 * i + 1], whole ? 0u : 30u);
    // Clears the flag bits 0x2000, 0x1000 and 0x0800: 4105 and 2057 both become 9. Code 1033
    // (0x409) keeps its 0x400 and is therefore its own base.
    const uint32_t base = codes[i] & ~0x3800u;
    uint32_t baseSize[2];
    for (uint16_t j = 0; j < 73; ++j)
      if (codes[j] == base) OptQuery(m.h, 0, OPTQ_PAPER_SIZE, baseSize, j, 0);
    EXPECT_EQ(w, baseSize[0]);
    EXPECT_EQ(l, baseSize[1]);
  }
  EXPECT_EQ(sizes[2 * 11], 22200u);  // 1033
  EXPECT_EQ(sizes[2 * 12 + 1], 27940u);  // 1025
}

TEST(OptQuery, RefusalsGiveZero) {
  NoModule m;
  uint32_t out[8] = {};
  EXPECT_EQ(OptQuery(nullptr, 11, OPTQ_COUNT, nullptr, 0, 0), 0u);
  EXPECT_EQ(OptGetDefault(nullptr, 0), 0u);
  for (uint16_t op : {0, 11, 12, 13, 20, 1000}) EXPECT_EQ(OptQuery(m.h, 11, op, out, 0, 4), 0u) << op;
  // Codes that need an out buffer refuse a null one.
  for (uint16_t op : {2, 3, 4, 5, 14, 15, 16, 17, 18, 19})
    EXPECT_EQ(OptQuery(m.h, 0, op, nullptr, 1, 4), 0u) << op;
  // Paper codes on a choice option, range codes on a paper option.
  EXPECT_EQ(OptQuery(m.h, 11, OPTQ_PAPER_SIZES, out, 0, 0), 0u);
  EXPECT_EQ(OptQuery(m.h, 0, OPTQ_STEP, out, 0, 0), 0u);
  EXPECT_EQ(OptQuery(m.h, 2, OPTQ_STRINGS, out, 0, 4), 0u);
}

TEST(OptQuery, TextsAreEmptyWithoutTheResourceModule) {
  NoModule m;
  WCHAR texts[3][8];
  std::memset(texts, 0x55, sizeof texts);
  // The result is rows times units per text, 3 x 8, not the length of the texts, so it is 24 even
  // when each one is empty.
  EXPECT_EQ(OptQuery(m.h, 28, OPTQ_STRINGS, texts, 0, 8), 24u);
  for (auto& t : texts) EXPECT_EQ(t[0], 0);

  WCHAR one[8];
  std::memset(one, 0x55, sizeof one);
  EXPECT_EQ(OptQuery(m.h, 28, OPTQ_STRING, one, 2, 8), 0u);
  EXPECT_EQ(one[0], 0);
  std::memset(one, 0x55, sizeof one);
  EXPECT_EQ(OptQuery(m.h, 28, OPTQ_STRING, one, 3, 8), 0u);  // beyond the rows: untouched
  EXPECT_EQ(one[0], 0x5555);
  EXPECT_EQ(OptQuery(m.h, 56, OPTQ_DEFAULT_STRING, one, 0, 8), 0u);  // range option: cleared
  EXPECT_EQ(one[0], 0);
}

TEST(OptQuery, TextsComeFromTheResourceModule) {
  zttest::TempMachine machine;
  ASSERT_TRUE(zttest::InstallModule("ZT735SR1.DLL", u"ZT735SR1.DLL"));
  // The module has to be installed before this call. The handle can be valid while its module is
  // null, hence the two checks that follow.
  StrDllHandle h = StrDllOpen();
  ASSERT_NE(h, nullptr);
  ASSERT_NE(*h, nullptr);
  // Reads the expected text straight from the module with the same limit as the query, so both are
  // cut at the same place.
  auto text = [&](UINT id, int cch) {
    std::vector<WCHAR> buf(cch + 1, 0);
    LoadModuleString(*h, id, buf.data(), cch);
    return std::u16string(buf.data());
  };

  // Option 28: three trays with the texts 21522..21524.
  WCHAR all[3][16];
  EXPECT_EQ(OptQuery(h, 28, OPTQ_STRINGS, all, 0, 16), 48u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(text(21522 + i, 16).empty());
    EXPECT_EQ(std::u16string(all[i]), text(21522 + i, 16));
  }
  WCHAR one[16];
  const std::u16string def = text(21522, 16);
  // A single text returns its length without the terminator, unlike the whole list above.
  EXPECT_EQ(OptQuery(h, 28, OPTQ_DEFAULT_STRING, one, 0, 16), def.size());
  EXPECT_EQ(std::u16string(one), def);
  // The limit counts the terminator.
  EXPECT_EQ(OptQuery(h, 28, OPTQ_STRING, one, 2, 3), 2u);
  EXPECT_EQ(std::u16string(one), text(21524, 3));
  // A choice without a display text reads as empty.
  std::memset(one, 0x55, sizeof one);
  EXPECT_EQ(OptQuery(h, 3, OPTQ_STRING, one, 0, 16), 0u);
  EXPECT_EQ(one[0], 0);
  StrDllClose(h);
}

TEST(OptionEngine, FindAndCount) {
  uint16_t first = 999;
  EXPECT_EQ(OptFind(3, &first), OPT_TABLE_CHOICE);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(OptFind(22, &first), OPT_TABLE_PAPER);
  // Rows are numbered within their own table; option 0 takes rows 0 to 72 of the paper table.
  EXPECT_EQ(first, 73);
  EXPECT_EQ(OptFind(2, nullptr), OPT_TABLE_RANGE);
  EXPECT_EQ(OptFind(1000, &first), OPT_TABLE_NONE);

  uint16_t def = 42;
  ASSERT_EQ(OptFind(53, &first), OPT_TABLE_CHOICE);
  EXPECT_EQ(OptCountChoices(OPT_TABLE_CHOICE, first, &def, true), 2u);
  // This is the index of the default row, not its value: option 53 defaults to value 2, which is
  // row 1.
  EXPECT_EQ(def, 1);
  // Without a place for the default the count is 0, although the option has two rows.
  EXPECT_EQ(OptCountChoices(OPT_TABLE_CHOICE, first, nullptr, true), 0u);
  ASSERT_EQ(OptFind(26, &first), OPT_TABLE_RANGE);
  def = 42;
  EXPECT_EQ(OptCountChoices(OPT_TABLE_RANGE, first, &def, true), 1u);
  // A range option has no default row, so the variable keeps its old content.
  EXPECT_EQ(def, 42);
}

TEST(ProductFeatures, FlagsAndMappings) {
  const std::pair<uint16_t, uint32_t> features[] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 1},
                                                    {5, 1}, {6, 0}, {7, 1}, {8, 0}};
  for (auto [f, on] : features) {
    EXPECT_EQ(IsFeatureOn(f), on) << f;
    EXPECT_EQ(CheckFeature(f), on) << f;
  }
  // The whole number decides, not its low bits: 8198 (0x2006) is on while 4102 (0x1006) is off.
  const std::pair<uint16_t, uint32_t> lists[] = {{4097, 1}, {4098, 1}, {4099, 1}, {4100, 1},
                                                 {4101, 0}, {8198, 1}, {0, 0},    {4102, 0}};
  for (auto [l, on] : lists) EXPECT_EQ(IsListEnabled(l), on) << l;
  // The position is the category number. It is separate from the feature numbers: category 8 is on
  // while feature 8 is off, and 7 is the reverse.
  const uint32_t categories[] = {0, 1, 1, 1, 1, 1, 0, 0, 1, 0};
  for (uint16_t c = 0; c < std::size(categories); ++c) EXPECT_EQ(IsKeyCategoryEnabled(c), categories[c]) << c;
}

}  // namespace
