// The prohibition-rule tables against the families of the device's own
// tables: every family stands with the device's number of rows, or with the
// number that docs/device-model.md's table of departures gives, for the reason it
// gives; the model's every statement shows in those numbers, so that a
// statement lost from the model fails here; and each family's rows are the
// ones reviewed (a digest of their values is kept), so that a statement
// whose values change without changing a number fails here too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ui/rules/device_families.h"
#include "ui/rules/model/device_model.h"
#include "ui/rules/ruleindex.h"

namespace {

// A family: its condition items in ascending order and its target.
using Family = std::pair<std::vector<uint16_t>, uint16_t>;
using Counts = std::map<Family, size_t>;

Family Of(const uint16_t* row, uint16_t terms) {
  std::vector<uint16_t> items;
  for (uint16_t i = 0; i < terms; ++i) items.push_back(row[2 * i]);
  std::sort(items.begin(), items.end());
  return {items, row[2 * terms]};
}

Counts CompiledCounts() {
  Counts n;
  for (uint16_t terms = 2; terms <= 5; ++terms)
    for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r) ++n[Of(ProhibitRow(terms, r), terms)];
  return n;
}

Counts GeneratedCounts(const devmodel::Tables& tables) {
  Counts n;
  for (uint16_t t = 0; t < 4; ++t)
    for (const devmodel::Row& r : tables.rows[t]) ++n[Of(r.words.data(), t + 2)];
  return n;
}

// Each family's rows, every word of each, in a fixed order.
std::map<Family, std::vector<std::vector<uint16_t>>> CompiledRows() {
  std::map<Family, std::vector<std::vector<uint16_t>>> rows;
  for (uint16_t terms = 2; terms <= 5; ++terms)
    for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r) {
      const uint16_t* row = ProhibitRow(terms, r);
      rows[Of(row, terms)].emplace_back(row, row + 2 * terms + 2);
    }
  for (auto& [family, list] : rows) std::sort(list.begin(), list.end());
  return rows;
}

// FNV-1a over the rows' words.
uint64_t Digest(const std::vector<std::vector<uint16_t>>& rows) {
  uint64_t h = 1469598103934665603ull;
  for (const auto& row : rows)
    for (uint16_t w : row)
      for (int b = 0; b < 2; ++b) {
        h ^= (w >> (8 * b)) & 0xFF;
        h *= 1099511628211ull;
      }
  return h;
}

std::string Name(const Family& f) {
  std::string s;
  for (uint16_t item : f.first) s += (s.empty() ? "" : "·") + std::to_string(item);
  return s + " → " + std::to_string(f.second);
}

// The departures docs/device-model.md lists: family -> (the device's rows, rows made).
std::map<std::string, std::pair<size_t, size_t>> ReadDepartures() {
  std::ifstream in(std::string(ZT_SOURCE_DIR) + "/docs/device-model.md");
  std::map<std::string, std::pair<size_t, size_t>> out;
  std::string line;
  bool inTable = false;
  while (std::getline(in, line)) {
    if (line.rfind("## ", 0) == 0) inTable = line.find("depart") != std::string::npos;
    if (!inTable || line.rfind("| ", 0) != 0 || line.find("→") == std::string::npos) continue;
    std::vector<std::string> cells;
    std::stringstream s(line.substr(1));
    std::string cell;
    while (std::getline(s, cell, '|')) {
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
    }
    if (cells.size() >= 3) out[cells[0]] = {std::stoul(cells[1]), std::stoul(cells[2])};
  }
  return out;
}

const std::map<std::string, std::pair<size_t, size_t>>& Departures() {
  static const auto departures = ReadDepartures();
  return departures;
}

// What the tables say against the device's families and the departures:
// one line per family whose number is not the one expected.
std::vector<std::string> Mismatches(const Counts& made) {
  const auto& departures = Departures();
  std::vector<std::string> out;
  std::map<Family, bool> known;
  for (const zttest::DeviceFamily& d : zttest::kDeviceFamilies) {
    const Family f{{d.items, d.items + d.terms}, d.target};
    known[f] = true;
    const auto at = made.find(f);
    const size_t n = at == made.end() ? 0 : at->second;
    const auto dep = departures.find(Name(f));
    size_t want = d.rows;
    if (dep != departures.end()) {
      if (dep->second.first != d.rows) out.push_back(Name(f) + ": docs/device-model.md gives the device " +
                                                     std::to_string(dep->second.first) + " rows, not " +
                                                     std::to_string(d.rows));
      if (dep->second.second == d.rows) out.push_back(Name(f) + ": listed as departing with the device's own count");
      want = dep->second.second;
    }
    if (n != want) out.push_back(Name(f) + ": " + std::to_string(n) + " rows, expected " + std::to_string(want));
  }
  for (const auto& [f, n] : made)
    if (!known.count(f)) out.push_back(Name(f) + ": " + std::to_string(n) + " rows of no family of the device");
  return out;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& l : v) s += "\n  " + l;
  return s;
}

TEST(Families, EveryFamilyStandsWithItsRowsOrItsListedDeparture) {
  const std::vector<std::string> wrong = Mismatches(CompiledCounts());
  EXPECT_TRUE(wrong.empty()) << Lines(wrong);
  // Each departure is a family of the device.
  for (const auto& [name, counts] : Departures())
    EXPECT_TRUE(std::any_of(std::begin(zttest::kDeviceFamilies), std::end(zttest::kDeviceFamilies),
                            [&](const zttest::DeviceFamily& d) {
                              return Name({{d.items, d.items + d.terms}, d.target}) == name;
                            }))
        << name;
}

// docs/device-model.md's count of the families: of all, how many hold the device's
// number of rows and how many stand in the table of departures.
TEST(Families, TheDocCountsTheFamiliesItsTableHolds) {
  std::ifstream in(std::string(ZT_SOURCE_DIR) + "/docs/device-model.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string flat = std::regex_replace(text.str(), std::regex(R"(\s+)"), " ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(flat, m,
                                std::regex(R"(of the (\d+) families, (\d+) hold the device's number of rows; )"
                                           R"(the other (\d+) stand in the table below)")));
  const size_t all = std::stoul(m[1]), hold = std::stoul(m[2]), other = std::stoul(m[3]);
  EXPECT_EQ(all, std::size(zttest::kDeviceFamilies));
  EXPECT_EQ(other, Departures().size());
  EXPECT_EQ(hold + other, all);
}

// One line per family of the tables: its name, its number of rows and the
// digest of its rows' values.
std::map<std::string, std::string> DigestLines(const std::string& text) {
  std::map<std::string, std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') lines[line.substr(0, line.find(" | "))] = line;
  return lines;
}

std::string DigestText() {
  std::string text =
      "# The rows of each family of the prohibition-rule tables: family | rows | digest of their values.\n"
      "# Kept by Families.EachFamilyHoldsTheRowsReviewed; ZT_UPDATE_GOLDEN=1 keeps the tables' own.\n";
  std::vector<std::string> lines;
  for (const auto& [family, rows] : CompiledRows()) {
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(Digest(rows)));
    lines.push_back(Name(family) + " | " + std::to_string(rows.size()) + " | " + digest);
  }
  std::sort(lines.begin(), lines.end());
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

// Every family's rows are the ones kept in the fixture, value for value: a
// statement that changes which combinations it names, its triggers or its
// ways out, even with the same number of rows, shows here. With
// ZT_UPDATE_GOLDEN set the tables' own digests are kept anew and the
// families that changed are printed for review.
TEST(Families, EachFamilyHoldsTheRowsReviewed) {
  const std::string path = std::string(ZT_TEST_DIR) + "/fixtures/family_digests.txt";
  std::ifstream in(path, std::ios::binary);
  std::stringstream kept;
  kept << in.rdbuf();
  const std::string got = DigestText();
  const auto want = DigestLines(kept.str()), now = DigestLines(got);
  std::string changed;
  for (const auto& [name, line] : now)
    if (!want.count(name) || want.at(name) != line) changed += "\n  " + line;
  for (const auto& [name, line] : want)
    if (!now.count(name)) changed += "\n  gone: " + line;
  if (std::getenv("ZT_UPDATE_GOLDEN")) {
    if (!changed.empty()) std::fprintf(stderr, "family_digests.txt changes:%s\n", changed.c_str());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << got;
    return;
  }
  ASSERT_FALSE(want.empty()) << path;
  EXPECT_TRUE(changed.empty()) << "families whose rows differ from the kept ones (ZT_UPDATE_GOLDEN=1 keeps them):"
                               << changed;
}

// The model linked here makes the very tables the module was built with.
TEST(Families, TheModelMakesTheCompiledTables) {
  devmodel::Tables tables;
  std::string why;
  ASSERT_TRUE(devmodel::GenerateRows(devmodel::Prohibitions(), &tables, &why)) << why;
  for (uint16_t t = 0; t < 4; ++t) {
    ASSERT_EQ(tables.rows[t].size(), kProhibitRows[t]);
    for (size_t r = 0; r < kProhibitRows[t]; ++r)
      ASSERT_TRUE(std::equal(tables.rows[t][r].words.begin(), tables.rows[t][r].words.end(), ProhibitRow(t + 2, r)))
          << t + 2 << "-term row " << r;
  }
}

// Leaving any one statement out of the model changes a family's number of
// rows, which the test above catches. (The rows of one statement do not
// depend on the others: the tables without it are the whole tables less its
// own rows.)
TEST(Families, EveryStatementOfTheModelShowsInTheFamilies) {
  const std::vector<devmodel::Prohibition>& model = devmodel::Prohibitions();
  const Counts all = CompiledCounts();
  for (size_t s = 0; s < model.size(); ++s) {
    devmodel::Tables own;
    std::string why;
    ASSERT_TRUE(devmodel::GenerateRows({model[s]}, &own, &why)) << why;
    Counts without = all;
    for (const auto& [family, n] : GeneratedCounts(own)) without[family] -= n;
    std::erase_if(without, [](const auto& f) { return f.second == 0; });
    EXPECT_FALSE(Mismatches(without).empty()) << "statement " << s << " (" << model[s].what
                                              << ") can be lost unnoticed";
  }
}

}  // namespace
