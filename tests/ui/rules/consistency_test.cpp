// The prohibition rules hold together as a device: every row names values
// its items offer, no way out lands in another prohibited combination, every
// value a page offers can be set on some installed-option configuration,
// and the solver settles after every single change of the defaults.
// ZT735_RULES_SWEEP=full tries every configuration of the installed options
// (3 x 3 x 2 x 2 x 3 x 2); by default none installed and every unit installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/strres.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_fixture.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/solver.h"
#include "win/platui.h"

namespace {

// The values an item offers: its list's options, radio group or check box.
std::set<uint16_t> Offered(uint16_t item) {
  std::set<uint16_t> out;
  if (ItemOptions o = GetItemOptions(item)) {
    for (uint16_t i = 0; i < o.count(); ++i) out.insert(o.value(i));
  } else if (GetItemType(item) == kItemCheck) {
    out = {0, 1};
  }
  return out;
}

// The values the rules compare: user sizes as 256, and for the papers also
// the sheets that the one-per-sheet and booklet layouts fold pages onto.
std::set<uint16_t> RuleValues(uint16_t item) {
  std::set<uint16_t> out;
  for (uint16_t v : Offered(item)) {
    if (item == 111 || item == 114) {
      v = static_cast<uint16_t>(NormalizeUdPaperCode(static_cast<int16_t>(v)));
      out.insert(static_cast<uint16_t>(FoldSheetPaper(1, static_cast<int16_t>(v))));
    }
    out.insert(v);
  }
  return out;
}

using Pairs = std::map<uint16_t, uint16_t>;

// Every row whose conditions all hold in `state` (items it does not name do
// not hold).
std::vector<std::pair<const uint16_t*, uint16_t>> RowsHolding(const Pairs& state) {
  std::vector<std::pair<const uint16_t*, uint16_t>> out;
  for (uint16_t terms = 2; terms <= 5; ++terms)
    for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r) {
      const uint16_t* row = ProhibitRow(terms, r);
      bool holds = true;
      for (uint16_t i = 0; i < terms && holds; ++i) {
        auto at = state.find(row[2 * i]);
        holds = at != state.end() && at->second == row[2 * i + 1];
      }
      if (holds) out.emplace_back(row, terms);
    }
  return out;
}

using ConsistencyTest = zttest::RulesTest;

TEST_F(ConsistencyTest, RowsNameOfferedValuesAndNoWayOutIsProhibited) {
  size_t rows = 0;
  for (uint16_t terms = 2; terms <= 5; ++terms)
    for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r, ++rows) {
      const uint16_t* row = ProhibitRow(terms, r);
      Pairs state;
      for (uint16_t i = 0; i <= terms; ++i) {
        const uint16_t item = row[2 * i], value = row[2 * i + 1];
        EXPECT_EQ(RuleValues(item).count(value), 1u)
            << "row " << terms << "/" << r << ": item " << item << " offers no value " << value;
        if (i < terms) state[item] = value;
      }
      // The way out taken; radio buttons of one group share its value.
      const uint16_t target = row[2 * terms], out = row[2 * terms + 1];
      state[target] = out;
      for (auto& [item, value] : state)
        if (GetItemStorage(item) && GetItemStorage(item) == GetItemStorage(target)) value = out;
      for (const auto& [other, otherTerms] : RowsHolding(state)) {
        // Only a row that the new value takes part in: a way out that
        // switches a master off leaves its list's value as it was.
        bool names = false;
        for (uint16_t i = 0; i < otherTerms && !names; ++i)
          names = GetItemStorage(other[2 * i]) == GetItemStorage(target);
        if (!names) continue;
        ADD_FAILURE() << "the way out of row " << terms << "/" << r << " (" << row[2 * terms] << " = "
                      << row[2 * terms + 1] << ") completes the row starting " << other[0] << " = " << other[1];
      }
    }
  std::printf("[ rules    ] %zu rows checked\n", rows);
}

// The installed options of the Options page.
struct Config {
  uint16_t output, source, inserter, trimmer, punchFold, disk;
};
std::vector<Config> Configs() {
  const char* sweep = std::getenv("ZT735_RULES_SWEEP");
  if (sweep && std::strcmp(sweep, "full") == 0) {
    std::vector<Config> all;
    for (uint16_t o : {1, 2, 3})
      for (uint16_t s : {1, 2, 3})
        for (uint16_t i : {1, 2})
          for (uint16_t t : {1, 2})
            for (uint16_t p : {1, 2, 3})
              for (uint16_t d : {1, 2}) all.push_back({o, s, i, t, p, d});
    return all;
  }
  return {{1, 1, 1, 1, 1, 1}, {3, 2, 2, 2, 3, 2}};
}

// Values that other settings make possible: the booklet tray takes folded
// sets, and an inserted sheet has a binding side when it is a printed interleaf.
struct Preparation {
  uint16_t item, value, other, otherValue;
};
constexpr Preparation kPreparations[] = {{139, 4, 318, 2}, {2409, 2, 2405, 3}, {2409, 3, 2405, 3}};

class SolverSweep : public zttest::RulesTest {
 protected:
  void Install(const Config& c) {
    BindItems(ctx);
    for (auto [item, value] : {std::pair<uint16_t, uint16_t>{804, c.output}, {802, c.source}, {824, c.inserter},
                               {826, c.trimmer}, {830, c.punchFold}, {838, c.disk}})
      SetItemValue(item, value);
    EvaluateEnableRules(nullptr, ctx);
    UpdateAllOptionAvailability(ctx);
  }
  // One change through the solver as a page makes it (every question
  // answered with its default, yes); false when the solver found no stable
  // result. The value stands afterwards in *kept.
  bool Change(uint16_t item, uint16_t value, bool* kept) {
    const UINT before = PlatUiMessageBoxCount();
    ctx->ActiveDialogId = GetItemPage(item);
    ResolveAfterChangeTo(nullptr, ctx, item, value);
    BindItems(ctx);
    *kept = GetItemValue(item) == value;
    const std::u16string unresolved = StrGet(22201);
    for (UINT n = before; n < PlatUiMessageBoxCount(); ++n) {
      PLATUI_MSGBOX box{};
      if (PlatUiMessageBox(n, &box) && unresolved == box.text) return false;
    }
    return true;
  }
  // Every item's value, and putting them back.
  std::vector<uint16_t> Values() {
    BindItems(ctx);
    std::vector<uint16_t> v;
    for (size_t row = 0; row < g_uiItemCount; ++row) v.push_back(GetItemValue(kUiItems[row].id));
    return v;
  }
  void Restore(const std::vector<uint16_t>& v) {
    BindItems(ctx);
    for (size_t row = 0; row < g_uiItemCount; ++row)
      if (kUiItems[row].kind != kItemRestore) SetItemValue(kUiItems[row].id, v[row]);
    EvaluateEnableRules(nullptr, ctx);
    UpdateAllOptionAvailability(ctx);
  }
  // The items that switch the item on, outermost first, with their values.
  std::vector<std::pair<uint16_t, uint16_t>> EnableChain(uint16_t item) {
    std::vector<std::pair<uint16_t, uint16_t>> chain;
    for (int guard = 0; guard < 4; ++guard) {
      const int r = FindEnableRow(item);
      if (r < 0 || kEnableRules[r].kind == 3 || kEnableRules[r].level == 0) break;
      item = kEnableRules[r].master;
      chain.insert(chain.begin(), {item, static_cast<uint16_t>(kEnableRules[r].value)});
    }
    return chain;
  }
};

TEST_F(SolverSweep, EveryOfferedValueIsReachableAndEveryChangeSettles) {
  StrDllLoad();
  std::map<std::pair<uint16_t, uint16_t>, bool> reached;  // offered page value -> set and kept somewhere
  size_t configs = 0, changes = 0;
  for (const Config& c : Configs()) {
    ++configs;
    for (size_t row = 0; row < g_uiItemCount; ++row) {
      const UiItem& it = kUiItems[row];
      if (it.page == 800 || it.kind == kItemRestore || it.kind == kItemNumber || it.kind == kItemSlider) continue;
      if (it.id == 163 || it.id == 164) continue;  // the preview's view, no setting
      Install(c);
      const bool deviceOn = GetDeviceEnableState(it.id) != 0;
      std::set<uint16_t> values = Offered(it.id);
      if (it.kind == kItemRadio) values = {static_cast<uint16_t>(GetRadioButtonValue(it.id))};
      if (it.id == 111 || it.id == 114) values.erase(512);  // opens the custom size dialog
      for (uint16_t v : values) {
        reached.emplace(std::make_pair(it.id, v), false);
        // From the defaults: one change, then the same change with the
        // item's enabling checks set first.
        for (int withChain = 0; withChain < 2; ++withChain) {
          const std::vector<uint16_t> saved = Values();
          bool kept = false, settled = true;
          if (withChain) {
            for (auto [master, mv] : EnableChain(it.id)) settled = settled && Change(master, mv, &kept);
            for (const Preparation& p : kPreparations)
              if (p.item == it.id && p.value == v) {
                for (auto [master, mv] : EnableChain(p.other)) settled = settled && Change(master, mv, &kept);
                settled = settled && Change(p.other, p.otherValue, &kept);
              }
          }
          if (GetItemValue(it.id) != v || withChain) {
            settled = settled && Change(it.id, v, &kept);
            ++changes;
            EXPECT_TRUE(settled) << "no stable result after " << it.id << " = " << v << " (config " << c.output
                                 << c.source << c.inserter << c.trimmer << c.punchFold << c.disk << ")";
            if (kept && deviceOn) reached[{it.id, v}] = true;
          } else if (deviceOn) {
            reached[{it.id, v}] = true;  // the default
          }
          Restore(saved);
          if (reached[{it.id, v}]) break;
        }
      }
    }
  }
  std::string never;
  for (const auto& [key, ok] : reached)
    if (!ok) never += " " + std::to_string(key.first) + "=" + std::to_string(key.second);
  EXPECT_TRUE(never.empty()) << "offered but never kept:" << never;
  std::printf("[ rules    ] %zu configurations, %zu changes tried\n", configs, changes);
  StrDllUnload();
}

}  // namespace
