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

// The families of rows: the condition items (as a multiset), the item that
// is changed, and the number of rows.
struct Family {
  uint16_t terms;
  uint16_t conds[5];
  uint16_t target;
  uint16_t rows;
};
constexpr Family kFamilies[] = {
    {2, {114, 120, 0, 0, 0}, 120, 48},
    {2, {114, 122, 0, 0, 0}, 122, 64},
    {2, {114, 132, 0, 0, 0}, 132, 10},
    {2, {114, 143, 0, 0, 0}, 143, 6},
    {2, {114, 212, 0, 0, 0}, 212, 46},
    {2, {114, 214, 0, 0, 0}, 214, 46},
    {2, {114, 310, 0, 0, 0}, 310, 10},
    {2, {114, 317, 0, 0, 0}, 317, 4},
    {2, {114, 612, 0, 0, 0}, 114, 36},
    {2, {114, 612, 0, 0, 0}, 612, 36},
    {2, {114, 2024, 0, 0, 0}, 2024, 4},
    {2, {120, 802, 0, 0, 0}, 120, 1},
    {2, {122, 130, 0, 0, 0}, 130, 6},
    {2, {122, 132, 0, 0, 0}, 132, 8},
    {2, {122, 136, 0, 0, 0}, 136, 8},
    {2, {122, 142, 0, 0, 0}, 142, 2},
    {2, {122, 201, 0, 0, 0}, 201, 2},
    {2, {122, 205, 0, 0, 0}, 205, 2},
    {2, {122, 215, 0, 0, 0}, 215, 2},
    {2, {122, 233, 0, 0, 0}, 233, 2},
    {2, {122, 235, 0, 0, 0}, 235, 2},
    {2, {122, 308, 0, 0, 0}, 308, 2},
    {2, {122, 310, 0, 0, 0}, 310, 8},
    {2, {122, 312, 0, 0, 0}, 312, 6},
    {2, {122, 314, 0, 0, 0}, 314, 2},
    {2, {122, 318, 0, 0, 0}, 317, 48},
    {2, {122, 319, 0, 0, 0}, 319, 6},
    {2, {122, 321, 0, 0, 0}, 321, 8},
    {2, {123, 301, 0, 0, 0}, 123, 1},
    {2, {123, 301, 0, 0, 0}, 301, 1},
    {2, {124, 157, 0, 0, 0}, 157, 2},
    {2, {124, 612, 0, 0, 0}, 124, 2},
    {2, {130, 139, 0, 0, 0}, 130, 1},
    {2, {130, 139, 0, 0, 0}, 139, 1},
    {2, {130, 142, 0, 0, 0}, 130, 1},
    {2, {130, 142, 0, 0, 0}, 142, 1},
    {2, {130, 231, 0, 0, 0}, 130, 4},
    {2, {130, 312, 0, 0, 0}, 130, 1},
    {2, {130, 312, 0, 0, 0}, 312, 1},
    {2, {130, 318, 0, 0, 0}, 130, 4},
    {2, {130, 318, 0, 0, 0}, 317, 4},
    {2, {130, 804, 0, 0, 0}, 130, 2},
    {2, {131, 137, 0, 0, 0}, 131, 8},
    {2, {131, 137, 0, 0, 0}, 137, 8},
    {2, {132, 312, 0, 0, 0}, 132, 1},
    {2, {132, 312, 0, 0, 0}, 312, 1},
    {2, {136, 139, 0, 0, 0}, 136, 1},
    {2, {136, 139, 0, 0, 0}, 139, 1},
    {2, {136, 231, 0, 0, 0}, 136, 6},
    {2, {136, 233, 0, 0, 0}, 136, 1},
    {2, {136, 233, 0, 0, 0}, 233, 1},
    {2, {136, 235, 0, 0, 0}, 136, 1},
    {2, {136, 235, 0, 0, 0}, 235, 1},
    {2, {136, 312, 0, 0, 0}, 136, 1},
    {2, {136, 312, 0, 0, 0}, 312, 2},
    {2, {136, 318, 0, 0, 0}, 136, 4},
    {2, {136, 318, 0, 0, 0}, 317, 4},
    {2, {136, 830, 0, 0, 0}, 136, 2},
    {2, {136, 2411, 0, 0, 0}, 2411, 1},
    {2, {139, 143, 0, 0, 0}, 143, 2},
    {2, {139, 233, 0, 0, 0}, 139, 1},
    {2, {139, 233, 0, 0, 0}, 233, 1},
    {2, {139, 235, 0, 0, 0}, 139, 1},
    {2, {139, 235, 0, 0, 0}, 235, 1},
    {2, {139, 319, 0, 0, 0}, 139, 1},
    {2, {139, 319, 0, 0, 0}, 319, 1},
    {2, {139, 321, 0, 0, 0}, 139, 1},
    {2, {139, 321, 0, 0, 0}, 321, 1},
    {2, {139, 804, 0, 0, 0}, 139, 6},
    {2, {142, 201, 0, 0, 0}, 142, 1},
    {2, {142, 201, 0, 0, 0}, 201, 1},
    {2, {142, 205, 0, 0, 0}, 142, 1},
    {2, {142, 205, 0, 0, 0}, 205, 1},
    {2, {142, 215, 0, 0, 0}, 142, 1},
    {2, {142, 215, 0, 0, 0}, 215, 1},
    {2, {142, 308, 0, 0, 0}, 142, 1},
    {2, {142, 308, 0, 0, 0}, 308, 1},
    {2, {142, 312, 0, 0, 0}, 142, 1},
    {2, {142, 312, 0, 0, 0}, 312, 1},
    {2, {142, 314, 0, 0, 0}, 142, 1},
    {2, {142, 314, 0, 0, 0}, 314, 1},
    {2, {142, 318, 0, 0, 0}, 142, 4},
    {2, {142, 318, 0, 0, 0}, 317, 4},
    {2, {142, 319, 0, 0, 0}, 142, 1},
    {2, {142, 319, 0, 0, 0}, 319, 1},
    {2, {142, 324, 0, 0, 0}, 142, 1},
    {2, {142, 324, 0, 0, 0}, 323, 1},
    {2, {142, 2405, 0, 0, 0}, 2405, 1},
    {2, {143, 318, 0, 0, 0}, 143, 4},
    {2, {143, 318, 0, 0, 0}, 317, 4},
    {2, {143, 804, 0, 0, 0}, 143, 2},
    {2, {144, 326, 0, 0, 0}, 144, 1},
    {2, {144, 326, 0, 0, 0}, 326, 1},
    {2, {157, 215, 0, 0, 0}, 157, 2},
    {2, {157, 302, 0, 0, 0}, 157, 2},
    {2, {157, 308, 0, 0, 0}, 157, 2},
    {2, {157, 312, 0, 0, 0}, 157, 2},
    {2, {157, 314, 0, 0, 0}, 157, 2},
    {2, {157, 612, 0, 0, 0}, 157, 2},
    {2, {201, 309, 0, 0, 0}, 201, 2},
    {2, {205, 309, 0, 0, 0}, 205, 2},
    {2, {205, 312, 0, 0, 0}, 205, 1},
    {2, {205, 312, 0, 0, 0}, 312, 1},
    {2, {212, 802, 0, 0, 0}, 212, 1},
    {2, {214, 802, 0, 0, 0}, 214, 1},
    {2, {215, 309, 0, 0, 0}, 215, 2},
    {2, {215, 312, 0, 0, 0}, 215, 1},
    {2, {215, 312, 0, 0, 0}, 312, 1},
    {2, {215, 314, 0, 0, 0}, 215, 1},
    {2, {215, 314, 0, 0, 0}, 314, 1},
    {2, {231, 312, 0, 0, 0}, 312, 4},
    {2, {231, 318, 0, 0, 0}, 317, 36},
    {2, {231, 319, 0, 0, 0}, 319, 4},
    {2, {231, 321, 0, 0, 0}, 321, 6},
    {2, {233, 321, 0, 0, 0}, 233, 1},
    {2, {233, 321, 0, 0, 0}, 321, 1},
    {2, {233, 824, 0, 0, 0}, 233, 2},
    {2, {235, 318, 0, 0, 0}, 235, 4},
    {2, {235, 318, 0, 0, 0}, 317, 4},
    {2, {235, 321, 0, 0, 0}, 235, 1},
    {2, {235, 321, 0, 0, 0}, 321, 1},
    {2, {235, 824, 0, 0, 0}, 235, 2},
    {2, {302, 314, 0, 0, 0}, 302, 1},
    {2, {302, 314, 0, 0, 0}, 314, 1},
    {2, {302, 612, 0, 0, 0}, 302, 2},
    {2, {308, 312, 0, 0, 0}, 308, 1},
    {2, {308, 312, 0, 0, 0}, 312, 1},
    {2, {308, 314, 0, 0, 0}, 308, 1},
    {2, {308, 314, 0, 0, 0}, 314, 1},
    {2, {308, 2411, 0, 0, 0}, 308, 1},
    {2, {310, 312, 0, 0, 0}, 310, 1},
    {2, {310, 312, 0, 0, 0}, 312, 1},
    {2, {312, 319, 0, 0, 0}, 312, 1},
    {2, {312, 319, 0, 0, 0}, 319, 1},
    {2, {312, 321, 0, 0, 0}, 312, 1},
    {2, {312, 321, 0, 0, 0}, 321, 1},
    {2, {312, 2405, 0, 0, 0}, 2405, 1},
    {2, {317, 804, 0, 0, 0}, 317, 2},
    {2, {317, 2411, 0, 0, 0}, 2411, 1},
    {2, {318, 319, 0, 0, 0}, 317, 4},
    {2, {318, 319, 0, 0, 0}, 319, 4},
    {2, {318, 321, 0, 0, 0}, 317, 4},
    {2, {318, 321, 0, 0, 0}, 321, 4},
    {2, {318, 804, 0, 0, 0}, 317, 8},
    {2, {318, 826, 0, 0, 0}, 317, 1},
    {2, {318, 826, 0, 0, 0}, 318, 3},
    {2, {318, 830, 0, 0, 0}, 317, 8},
    {2, {319, 804, 0, 0, 0}, 319, 2},
    {2, {320, 322, 0, 0, 0}, 320, 8},
    {2, {320, 322, 0, 0, 0}, 322, 8},
    {2, {321, 830, 0, 0, 0}, 321, 2},
    {2, {321, 2411, 0, 0, 0}, 2411, 1},
    {2, {326, 838, 0, 0, 0}, 326, 2},
    {2, {328, 2358, 0, 0, 0}, 328, 1},
    {2, {328, 2358, 0, 0, 0}, 2357, 1},
    {2, {405, 612, 0, 0, 0}, 405, 1},
    {2, {604, 612, 0, 0, 0}, 603, 2},
    {2, {612, 637, 0, 0, 0}, 612, 1},
    {2, {612, 637, 0, 0, 0}, 637, 1},
    {2, {612, 640, 0, 0, 0}, 612, 1},
    {2, {612, 640, 0, 0, 0}, 640, 1},
    {2, {612, 701, 0, 0, 0}, 701, 1},
    {2, {612, 2411, 0, 0, 0}, 2411, 1},
    {2, {802, 2024, 0, 0, 0}, 2024, 1},
    {2, {802, 2407, 0, 0, 0}, 2407, 1},
    {2, {804, 824, 0, 0, 0}, 824, 2},
    {2, {804, 826, 0, 0, 0}, 826, 4},
    {2, {804, 830, 0, 0, 0}, 830, 4},
    {2, {2405, 2407, 0, 0, 0}, 2407, 5},
    {2, {2405, 2409, 0, 0, 0}, 2409, 10},
    {2, {2405, 2411, 0, 0, 0}, 2405, 1},
    {2, {2405, 2411, 0, 0, 0}, 2411, 1},
    {2, {2405, 2434, 0, 0, 0}, 2405, 2},
    {2, {2407, 2411, 0, 0, 0}, 2407, 1},
    {2, {2407, 2411, 0, 0, 0}, 2411, 1},
    {2, {2409, 2434, 0, 0, 0}, 2409, 2},
    {3, {111, 114, 120, 0, 0}, 120, 51},
    {3, {111, 114, 122, 0, 0}, 122, 69},
    {3, {111, 114, 132, 0, 0}, 132, 24},
    {3, {111, 114, 143, 0, 0}, 143, 18},
    {3, {111, 114, 212, 0, 0}, 212, 48},
    {3, {111, 114, 214, 0, 0}, 214, 48},
    {3, {111, 114, 310, 0, 0}, 310, 24},
    {3, {111, 114, 317, 0, 0}, 317, 6},
    {3, {111, 114, 2024, 0, 0}, 2024, 12},
    {3, {111, 114, 2405, 0, 0}, 2405, 2},
    {3, {111, 114, 2407, 0, 0}, 2407, 6},
    {3, {114, 120, 231, 0, 0}, 231, 25},
    {3, {114, 120, 802, 0, 0}, 120, 123},
    {3, {114, 139, 804, 0, 0}, 139, 12},
    {3, {114, 212, 231, 0, 0}, 231, 75},
    {3, {114, 212, 802, 0, 0}, 212, 123},
    {3, {114, 214, 231, 0, 0}, 231, 75},
    {3, {114, 214, 802, 0, 0}, 214, 123},
    {3, {114, 233, 824, 0, 0}, 233, 24},
    {3, {114, 235, 824, 0, 0}, 235, 24},
    {3, {114, 317, 804, 0, 0}, 317, 3},
    {3, {114, 318, 804, 0, 0}, 317, 36},
    {3, {114, 802, 2024, 0, 0}, 2024, 81},
    {3, {114, 802, 2407, 0, 0}, 2407, 4},
    {3, {114, 2405, 2411, 0, 0}, 2405, 6},
    {3, {114, 2407, 2411, 0, 0}, 2407, 46},
    {3, {120, 132, 231, 0, 0}, 132, 2},
    {3, {122, 2407, 2411, 0, 0}, 2411, 14},
    {3, {124, 155, 2302, 0, 0}, 124, 1},
    {3, {124, 155, 2302, 0, 0}, 2301, 2},
    {3, {132, 212, 231, 0, 0}, 132, 6},
    {3, {132, 214, 231, 0, 0}, 132, 6},
    {3, {132, 2405, 2434, 0, 0}, 2405, 2},
    {3, {132, 2411, 2434, 0, 0}, 2411, 1},
    {3, {155, 612, 2302, 0, 0}, 2301, 3},
    {3, {201, 215, 2434, 0, 0}, 201, 3},
    {3, {205, 215, 2434, 0, 0}, 205, 3},
    {3, {212, 231, 310, 0, 0}, 310, 6},
    {3, {214, 231, 310, 0, 0}, 310, 6},
    {3, {231, 2405, 2407, 0, 0}, 2405, 4},
    {3, {302, 342, 2302, 0, 0}, 302, 1},
    {3, {302, 342, 2302, 0, 0}, 2301, 2},
    {3, {310, 2405, 2434, 0, 0}, 2405, 2},
    {3, {310, 2411, 2434, 0, 0}, 2411, 1},
    {3, {342, 612, 2302, 0, 0}, 2301, 3},
    {3, {2405, 2409, 2434, 0, 0}, 2409, 1},
    {3, {2405, 2411, 2434, 0, 0}, 2405, 2},
    {4, {111, 114, 120, 231, 0}, 231, 19},
    {4, {111, 114, 120, 802, 0}, 120, 168},
    {4, {111, 114, 139, 804, 0}, 139, 32},
    {4, {111, 114, 212, 231, 0}, 231, 76},
    {4, {111, 114, 212, 802, 0}, 212, 168},
    {4, {111, 114, 214, 231, 0}, 231, 76},
    {4, {111, 114, 214, 802, 0}, 214, 168},
    {4, {111, 114, 233, 824, 0}, 233, 32},
    {4, {111, 114, 235, 824, 0}, 235, 32},
    {4, {111, 114, 317, 804, 0}, 317, 3},
    {4, {111, 114, 318, 804, 0}, 317, 60},
    {4, {111, 114, 802, 2024, 0}, 2024, 120},
    {4, {111, 114, 2405, 2411, 0}, 2405, 12},
    {4, {111, 114, 2407, 2411, 0}, 2407, 32},
    {4, {114, 114, 317, 804, 0}, 317, 1},
    {4, {114, 114, 318, 804, 0}, 317, 20},
    {4, {114, 120, 231, 2407, 0}, 2407, 25},
    {4, {114, 231, 2407, 2411, 0}, 2407, 25},
    {4, {114, 802, 2407, 2411, 0}, 2407, 82},
    {4, {120, 231, 2405, 2407, 0}, 2405, 4},
    {4, {123, 301, 2405, 2434, 0}, 2405, 1},
    {4, {132, 231, 2407, 2434, 0}, 2407, 2},
    {4, {132, 2405, 2411, 2434, 0}, 2405, 1},
    {4, {212, 231, 2407, 2411, 0}, 2411, 14},
    {4, {214, 231, 2407, 2411, 0}, 2411, 14},
    {4, {231, 310, 2407, 2434, 0}, 2407, 2},
    {4, {310, 2405, 2411, 2434, 0}, 2405, 1},
    {5, {111, 114, 120, 231, 2407}, 2407, 19},
    {5, {111, 114, 231, 2407, 2411}, 2407, 19},
    {5, {111, 114, 802, 2407, 2411}, 2407, 84},
};

std::vector<uint16_t> CondItems(const uint16_t* row, uint16_t terms) {
  std::vector<uint16_t> items;
  for (uint16_t i = 0; i < terms; ++i) items.push_back(row[2 * i]);
  std::sort(items.begin(), items.end());
  return items;
}

TEST(ProhibitRules, EveryFamilyHasItsRowsEveryCombinationOncePerTrigger) {
  const size_t totals[4] = {764, 1159, 1190, 122};
  for (uint16_t terms = 2; terms <= 5; ++terms) {
    SCOPED_TRACE(terms);
    // The end row is all zero.
    const uint16_t* end = nullptr;
    switch (terms) {
      case 2: end = kProhibit2[764]; break;
      case 3: end = kProhibit3[1159]; break;
      case 4: end = kProhibit4[1190]; break;
      default: end = kProhibit5[122]; break;
    }
    for (int i = 0; i < 2 * terms + 2; ++i) EXPECT_EQ(end[i], 0) << i;

    size_t familyRows = 0;
    std::map<std::pair<std::vector<uint16_t>, uint16_t>, uint16_t> expected;
    for (const Family& f : kFamilies) {
      if (f.terms != terms) continue;
      std::vector<uint16_t> conds(f.conds, f.conds + terms);
      std::sort(conds.begin(), conds.end());
      expected[{conds, f.target}] = f.rows;
      familyRows += f.rows;
    }
    EXPECT_EQ(familyRows, totals[terms - 2]);

    // family -> combination (its pairs as a set) -> the triggers it is stored under
    std::map<std::pair<std::vector<uint16_t>, uint16_t>, std::map<std::set<std::pair<uint16_t, uint16_t>>,
                                                                  std::vector<uint16_t>>> seen;
    std::map<std::pair<std::vector<uint16_t>, uint16_t>, uint16_t> counted;
    for (size_t r = 0; r < totals[terms - 2]; ++r) {
      const uint16_t* row = ProhibitRow(terms, r);
      ASSERT_NE(row, nullptr);
      ASSERT_NE(row[0], 0) << r;
      auto key = std::make_pair(CondItems(row, terms), row[2 * terms]);
      ASSERT_TRUE(expected.count(key)) << "row " << r << " belongs to no family";
      ++counted[key];
      std::set<std::pair<uint16_t, uint16_t>> pairs;
      for (uint16_t i = 0; i < terms; ++i) pairs.insert({row[2 * i], row[2 * i + 1]});
      // A target among the conditions is changed to another of its values.
      for (uint16_t i = 0; i < terms; ++i)
        if (row[2 * i] == row[2 * terms]) {
          EXPECT_NE(row[2 * i + 1], row[2 * terms + 1]) << "row " << r;
        }
      seen[key][pairs].push_back(row[0]);
    }
    EXPECT_EQ(ProhibitRow(terms, totals[terms - 2]), nullptr);
    for (const auto& [key, rows] : expected) {
      EXPECT_EQ(counted[key], rows) << "family with target " << key.second;
      size_t orders = 0;
      for (const auto& [pairs, triggers] : seen[key]) {
        std::set<uint16_t> distinct(triggers.begin(), triggers.end());
        EXPECT_EQ(distinct.size(), triggers.size()) << "a combination stored twice under one trigger";
        if (orders == 0) orders = triggers.size();
        EXPECT_EQ(triggers.size(), orders) << "combinations of one family stored under different triggers";
      }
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
  EXPECT_TRUE(has(4, {802, 2, 114, 257, 120, 259, 111, 8, 120, 7}));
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
  EXPECT_EQ(g_prohibitCount[0], 764);
  EXPECT_EQ(g_prohibitCount[1], 1159);
  EXPECT_EQ(g_prohibitCount[2], 1190);
  EXPECT_EQ(g_prohibitCount[3], 122);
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

  // A tray that the output paper cannot use is put back: the paper blocks it.
  SetItemValue(301, 0);
  SetItemValue(114, 88);
  Check b = RunCheck(ctx, 2, 120, 7, 259);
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
