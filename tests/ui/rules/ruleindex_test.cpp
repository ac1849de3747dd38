// The prohibition-rule tables, their index and the checks of a change list.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "ui/rules/changes.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_fixture.h"
#include "ui/rules/ruleindex.h"

namespace {

std::vector<uint16_t> CondItems(const uint16_t* row, uint16_t terms) {
  std::vector<uint16_t> items;
  for (uint16_t i = 0; i < terms; ++i) items.push_back(row[2 * i]);
  std::sort(items.begin(), items.end());
  return items;
}

// The tables come from the device model: each combination is stored once
// for each of its triggers, a target among the conditions goes to another of
// its values, and every table ends with an all-zero row.
TEST(ProhibitRules, EveryCombinationStandsOncePerTrigger) {
  for (uint16_t terms = 2; terms <= 5; ++terms) {
    SCOPED_TRACE(terms);
    const size_t n = kProhibitRows[terms - 2];
    const uint16_t* end = nullptr;
    switch (terms) {
      case 2: end = kProhibit2[n]; break;
      case 3: end = kProhibit3[n]; break;
      case 4: end = kProhibit4[n]; break;
      default: end = kProhibit5[n]; break;
    }
    for (int i = 0; i < 2 * terms + 2; ++i) EXPECT_EQ(end[i], 0) << i;
    EXPECT_EQ(ProhibitRow(terms, n), nullptr);

    // family (condition items, target) -> combination -> its triggers
    std::map<std::pair<std::vector<uint16_t>, uint16_t>,
             std::map<std::set<std::pair<uint16_t, uint16_t>>, std::vector<uint16_t>>> seen;
    for (size_t r = 0; r < n; ++r) {
      const uint16_t* row = ProhibitRow(terms, r);
      ASSERT_NE(row, nullptr);
      ASSERT_NE(row[0], 0) << r;
      std::set<std::pair<uint16_t, uint16_t>> pairs;
      for (uint16_t i = 0; i < terms; ++i) {
        pairs.insert({row[2 * i], row[2 * i + 1]});
        if (row[2 * i] == row[2 * terms]) {
          EXPECT_NE(row[2 * i + 1], row[2 * terms + 1]) << "row " << r;
        }
      }
      EXPECT_EQ(pairs.size(), terms) << "row " << r << " names one condition twice";
      seen[{CondItems(row, terms), row[2 * terms]}][pairs].push_back(row[0]);
    }
    for (const auto& [family, combinations] : seen)
      for (const auto& [pairs, list] : combinations) {
        const std::set<uint16_t> distinct(list.begin(), list.end());
        EXPECT_EQ(distinct.size(), list.size()) << "a combination stored twice under one trigger, target "
                                                << family.second;
      }
  }
}

TEST(ProhibitRules, TheTellingRowsStandAsGiven) {
  auto has = [](uint16_t terms, std::vector<uint16_t> want) {
    for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r)
      if (std::equal(want.begin(), want.end(), ProhibitRow(terms, r))) return true;
    return false;
  };
  EXPECT_TRUE(has(2, {123, 1, 301, 1, 301, 0}));
  EXPECT_TRUE(has(2, {301, 1, 123, 1, 123, 0}));
  EXPECT_TRUE(has(2, {114, 8, 612, 1, 612, 2}));
  EXPECT_TRUE(has(3, {111, 11, 114, 257, 122, 8, 122, 1}));
  EXPECT_TRUE(has(3, {114, 257, 111, 11, 122, 8, 122, 1}));
  EXPECT_TRUE(has(3, {122, 8, 114, 257, 111, 11, 122, 1}));
  EXPECT_TRUE(has(4, {111, 8, 114, 257, 120, 259, 802, 2, 120, 7}));
  EXPECT_TRUE(has(4, {802, 2, 114, 257, 111, 8, 120, 259, 120, 7}));
  EXPECT_TRUE(has(5, {2407, 259, 114, 257, 111, 8, 2411, 0, 802, 2, 2407, 1}));
}

// The sort as the index must do it: Shell sort with gaps 3h+1, a walk that
// stops at the first pair whose item is smaller.
std::vector<uint16_t> ReferenceSort(uint16_t terms) {
  const uint16_t n = static_cast<uint16_t>(kProhibitRows[terms - 2]);
  std::vector<uint16_t> a(n);
  for (uint16_t i = 0; i < n; ++i) a[i] = i;
  auto key = [&](uint16_t r) {
    const uint16_t* row = ProhibitRow(terms, r);
    return std::make_pair(row[0], static_cast<int16_t>(row[1]));
  };
  int h = 1;
  while (h < n / 3) h = 3 * h + 1;
  for (; h > 0; h /= 3)
    for (int i = h; i < n; ++i)
      for (int j = i - h; j >= 0; j -= h) {
        if (key(a[j]).first < key(a[j + h]).first) break;
        if (key(a[j]) > key(a[j + h])) std::swap(a[j], a[j + h]);
      }
  return a;
}

using RuleIndexTest = zttest::RulesTest;

TEST_F(RuleIndexTest, EachTableIsSortedWithADirectoryOfItsFirstPairs) {
  ASSERT_NE(ctx->ruleIndex, nullptr);
  const RuleIndex& index = *ctx->ruleIndex;
  for (uint16_t terms = 2; terms <= 5; ++terms) {
    SCOPED_TRACE(terms);
    const uint16_t t = terms - 2, n = static_cast<uint16_t>(kProhibitRows[t]);
    ASSERT_NE(index.rows[t], nullptr);
    std::vector<uint16_t> sorted(index.rows[t], index.rows[t] + n);
    EXPECT_EQ(sorted, ReferenceSort(terms));
    // The tables are written in the index's order: the sort moves no row.
    for (uint16_t i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i) << "row out of the index's order";
    ASSERT_GT(index.keyCount[t], 0);
    uint16_t expectFirst = 0;
    for (uint16_t k = 0; k < index.keyCount[t]; ++k) {
      const RuleKey& key = index.keys[t][k];
      EXPECT_EQ(key.first, expectFirst);
      for (uint16_t p = key.first; p <= key.last; ++p) {
        const uint16_t* row = ProhibitRow(terms, sorted[p]);
        EXPECT_EQ(row[0], key.item);
        EXPECT_EQ(static_cast<int16_t>(row[1]), key.value);
      }
      if (k > 0) {
        const RuleKey& prev = index.keys[t][k - 1];
        EXPECT_TRUE(prev.item < key.item || (prev.item == key.item && prev.value < key.value));
      }
      uint16_t first = 9, last = 9;
      EXPECT_EQ(FindRuleRange(key.item, key.value, terms, index.keys[t], static_cast<int16_t>(index.keyCount[t]),
                              &first, &last),
                1);
      EXPECT_EQ(first, key.first);
      EXPECT_EQ(last, key.last);
      expectFirst = key.last + 1;
    }
    EXPECT_EQ(expectFirst, n);
    // Keys that are not there: below the first, above the last, between two.
    const RuleKey* dir = index.keys[t];
    const int16_t count = static_cast<int16_t>(index.keyCount[t]);
    for (auto [item, value] : {std::pair<uint16_t, int16_t>{1, 0}, {65000, 0}, {dir[0].item, -300}}) {
      uint16_t first = 9, last = 9;
      EXPECT_EQ(FindRuleRange(item, value, terms, dir, count, &first, &last), 0);
      EXPECT_EQ(first, 0);
      EXPECT_EQ(last, 0);
    }
  }
  uint16_t first = 9, last = 9;
  EXPECT_EQ(FindRuleRange(114, 8, 2, nullptr, 0, &first, &last), 0);
  EXPECT_EQ(first + last, 0);
}

TEST_F(RuleIndexTest, RuleValuesFoldPaperUnderTheOneSheetAndBookletLayouts) {
  struct Case {
    const char* what;
    uint16_t pod, onePerSheet, booklet, key, item, value, outputPaper, expect;
  };
  const Case cases[] = {
      {"user size", 0, 0, 0, 1, 114, 515, 257, 256},
      {"one per sheet, key 1", 1, 1, 0, 1, 114, 9, 257, 8},
      {"booklet, key 2", 1, 0, 1, 2, 114, 2057, 257, 8},
      {"key 3 maps nothing", 1, 1, 0, 3, 114, 9, 257, 9},
      {"bookbinding off", 0, 1, 0, 1, 114, 9, 257, 9},
      {"document size while the output follows it", 1, 1, 0, 1, 111, 9, 257, 8},
      {"document size with its own output size", 1, 1, 0, 1, 111, 9, 11, 9},
      {"other items keep their value", 1, 1, 0, 1, 122, 9, 257, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetItemValue(301, c.pod);
    SetItemValue(308, c.onePerSheet);
    SetItemValue(312, c.booklet);
    SetItemValue(309, c.key);
    SetItemValue(114, c.outputPaper);
    uint16_t v = 0;
    GetRuleTermValues(ctx, c.item, c.value, &v, 2, 0, 1);
    EXPECT_EQ(v, c.expect);
  }
}

TEST_F(RuleIndexTest, RowValuesTranslateThePaperItemsOfTheRow) {
  // {111, 11}, {114, 257}, {122, 8}: row of the 3-term table.
  size_t row = 0;
  for (; row < kProhibitRows[1]; ++row) {
    const uint16_t* r = ProhibitRow(3, row);
    if (r[0] == 122 && r[1] == 8 && r[2] == 114 && r[3] == 257 && r[4] == 111 && r[5] == 11) break;
  }
  ASSERT_LT(row, kProhibitRows[1]);
  SetItemValue(114, 257);
  SetItemValue(111, 9);
  SetItemValue(301, 1);
  SetItemValue(308, 1);
  SetItemValue(309, 1);
  uint16_t values[3] = {};
  GetRuleTermValues(ctx, 122, 8, values, 3, static_cast<uint16_t>(row), 2);
  EXPECT_EQ(values[0], 8);
  EXPECT_EQ(values[1], 257);
  EXPECT_EQ(values[2], 8);  // the document size folded: output follows it
  SetItemValue(114, 520);
  GetRuleTermValues(ctx, 122, 8, values, 3, static_cast<uint16_t>(row), 2);
  EXPECT_EQ(values[1], 256);
  EXPECT_EQ(values[2], 9);
}

TEST_F(RuleIndexTest, TablesAreCountedToTheirEndRows) {
  g_prohibitCount[0] = 0;
  g_uiItemCount = 0;
  g_enableRuleCount = 0;
  g_hardCounts.folded = 0;
  CountStaticTables();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(g_prohibitCount[t], kProhibitRows[t]);
  EXPECT_EQ(g_uiItemCount, 147);
  EXPECT_EQ(g_valueCaptionCount, kValueCaptionRows);
  EXPECT_EQ(g_radioButtonValueCount, 35);
  EXPECT_EQ(g_enableRuleCount, 139);
  EXPECT_EQ(g_deviceEnableRuleCount, 32);
  EXPECT_EQ(g_auxEnableRuleCount, 0);
  const HardTableCounts& c = g_hardCounts;
  EXPECT_EQ(c.folded, 86);
  EXPECT_EQ(c.crossFeed, 46);
  EXPECT_EQ(c.reselect, 3);
  EXPECT_EQ(c.outputTray, 18);
  EXPECT_EQ(c.deviceMap, 2);
  EXPECT_EQ(c.linked, 6);
  EXPECT_EQ(c.refresh, 0);
  EXPECT_EQ(c.staple, 59);
  EXPECT_EQ(c.punch, 58);
  EXPECT_EQ(c.fold, 59);
  EXPECT_EQ(c.sheet, 58);
}

// One user change checked against one table.
struct Check {
  ChangeList list;
  ChangeRecord record;
};
Check RunCheck(UiContext* ctx, uint16_t terms, uint16_t item, uint16_t oldValue, uint16_t newValue) {
  Check c;
  c.list.entries.push_back(ChangeEntry{item, oldValue, newValue});
  c.list.trigger = item;
  c.list.firstCount = 1;
  SetItemValue(item, newValue);
  EvaluateEnableRules(nullptr, ctx);
  switch (terms) {
    case 2: CheckRuleTable2(nullptr, ctx, &c.list, &c.record); break;
    case 3: CheckRuleTable3(nullptr, ctx, &c.list, &c.record); break;
    case 4: CheckRuleTable4(nullptr, ctx, &c.list, &c.record); break;
    default: CheckRuleTable5(nullptr, ctx, &c.list, &c.record); break;
  }
  return c;
}

TEST_F(RuleIndexTest, ChecksForceTheEscapeAndNameWhatBlocksTheUsersOwnItem) {
  // Simple finishing switched on while bookbinding is on: bookbinding goes.
  SetItemValue(301, 1);
  Check a = RunCheck(ctx, 2, 123, 0, 1);
  ASSERT_EQ(a.record.forced.size(), 1u);
  EXPECT_EQ(a.record.forced[0].item, 301);
  EXPECT_EQ(a.record.forced[0].value, 0);
  EXPECT_EQ(a.record.forced[0].kind, FORCED_RULE);
  EXPECT_EQ(a.record.forced[0].slot, GetItemStorage(301));
  EXPECT_TRUE(a.record.blocking.empty());
  EXPECT_EQ(a.record.kind, RESOLVE_NONE);

  // A cassette that cannot hold the output paper is put back: the paper blocks it.
  SetItemValue(301, 0);
  SetItemValue(114, 88);
  Check b = RunCheck(ctx, 2, 120, 7, 1);
  ASSERT_FALSE(b.record.forced.empty());
  EXPECT_EQ(b.record.forced[0].item, 120);
  EXPECT_EQ(b.record.forced[0].value, 7);
  ASSERT_EQ(b.record.blocking.size(), 1u);
  EXPECT_EQ(b.record.blocking[0].item, 114);
  EXPECT_EQ(b.record.blocking[0].value, 88);

  // Paper 8 under raster graphics: the mode goes to vector, the kind says why.
  SetItemValue(120, 7);
  SetItemValue(612, 1);
  Check c = RunCheck(ctx, 2, 114, 257, 8);
  ASSERT_FALSE(c.record.forced.empty());
  EXPECT_EQ(c.record.forced[0].item, 612);
  EXPECT_EQ(c.record.forced[0].value, 2);
  EXPECT_EQ(c.record.kind, RESOLVE_RASTER_CONFLICT);
}

TEST_F(RuleIndexTest, RasterModeRowsApplyEvenToDisabledItems) {
  SetItemValue(123, 0);  // N-up (124) disabled
  SetItemValue(124, 1);
  Check raster = RunCheck(ctx, 2, 612, 2, 1);
  bool nupOff = false;
  for (const ForcedChange& f : raster.record.forced) nupOff |= f.item == 124 && f.value == 0;
  EXPECT_TRUE(nupOff);
  // The same combination reached from the disabled item itself is skipped.
  SetItemValue(612, 1);
  Check nup = RunCheck(ctx, 2, 124, 0, 1);
  for (const ForcedChange& f : nup.record.forced) EXPECT_NE(f.item, 124);
}

TEST_F(RuleIndexTest, SettingEnabledCountsAlwaysEnabledControls) {
  SetItemValue(611, 1);  // raster: 604 disabled by its row
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsItemEnabled(604), 0u);
  EXPECT_EQ(IsSettingEnabled(604), 1u);
  EXPECT_EQ(IsSettingEnabled(103), 1u);   // an item without a row
  EXPECT_EQ(IsSettingEnabled(9999), 0u);  // neither
  SetItemValue(123, 0);
  EvaluateEnableRules(nullptr, ctx);
  EXPECT_EQ(IsSettingEnabled(124), 0u);
}

}  // namespace
