// The prohibition rules hold together as a device: every row names values
// its controls write, no way out lands in another prohibited combination,
// no combination of a row stands after whichever of its settings a person
// changes last (an inserted sheet's item as its dialog changes it), every
// value of a page's list is shown by the page and kept when chosen there on
// some installed-option configuration, and the solver settles after every
// single change of the defaults. (The dialogs' lists, which run no solver,
// are chosen through the dialogs in tests/ui/dialog_lists_test.cpp.) ZT735_RULES_SWEEP=full tries every configuration of the installed
// options (3 x 3 x 2 x 2 x 3 x 2); by default none installed and every unit
// installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/ids/pages.h"
#include "ui/pages/setup.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardtables.h"
#include "ui/rules/insert_entry_rules.h"
#include "ui/rules/items.h"
#include "ui/rules/rules_fixture.h"
#include "ui/rules/ruleindex.h"
#include "ui/rules/solver.h"
#include "win/platui.h"

namespace {

bool FullSweep() {
  const char* sweep = std::getenv("ZT735_RULES_SWEEP");
  return sweep && std::strcmp(sweep, "full") == 0;
}

// The buttons of a radio item's group (those that share its slot), by id.
std::vector<uint16_t> RadioGroup(uint16_t radio) {
  std::vector<uint16_t> group;
  for (size_t row = 0; row < g_uiItemCount; ++row)
    if (kUiItems[row].kind == kItemRadio && ItemRowStorage(row) == GetItemStorage(radio))
      group.push_back(kUiItems[row].id);
  std::sort(group.begin(), group.end());
  return group;
}

// The value a radio button writes into its group: its row of the button
// table, or, for a group the table does not hold (the print position), its
// place in the group as its dialog writes it.
uint16_t RadioWrites(uint16_t radio) {
  const int16_t v = GetRadioButtonValue(radio);
  if (v >= 0) return static_cast<uint16_t>(v);
  const std::vector<uint16_t> group = RadioGroup(radio);
  return static_cast<uint16_t>(std::find(group.begin(), group.end(), radio) - group.begin());
}

// The values a control writes: a list's options, a check box 0 and 1, a
// radio button its own value (never the other values of its group).
std::set<uint16_t> Offered(uint16_t item) {
  std::set<uint16_t> out;
  if (GetItemType(item) == kItemRadio) {
    out = {RadioWrites(item)};
  } else if (ItemOptions o = GetItemOptions(item)) {
    for (uint16_t i = 0; i < o.count(); ++i) out.insert(o.value(i));
  } else if (GetItemType(item) == kItemCheck) {
    out = {0, 1};
  }
  return out;
}

// The control that writes `value` into the item's slot: the item, or the
// button of its radio group that writes it (0 when none does).
uint16_t WritingControl(uint16_t item, uint16_t value) {
  if (GetItemType(item) != kItemRadio) return item;
  for (uint16_t radio : RadioGroup(item))
    if (RadioWrites(radio) == value) return radio;
  return 0;
}

// The values a row may name for an item: what its control writes (a radio
// row is found under every button of its group, so any button's value), and
// for the papers the codes as the rules compare them: user sizes as 256,
// also the sheets that the one-per-sheet and booklet layouts fold pages onto.
std::set<uint16_t> RuleValues(uint16_t item) {
  std::set<uint16_t> out;
  if (GetItemType(item) == kItemRadio) {
    for (uint16_t radio : RadioGroup(item)) out.insert(RadioWrites(radio));
    return out;
  }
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

TEST_F(ConsistencyTest, ARadioButtonOffersTheValueItWritesOnly) {
  EXPECT_EQ(Offered(324), std::set<uint16_t>{1});
  EXPECT_EQ(Offered(325), std::set<uint16_t>{2});
  EXPECT_EQ(Offered(612), std::set<uint16_t>{1});
  EXPECT_EQ(Offered(2358), std::set<uint16_t>{1});
  EXPECT_EQ(WritingControl(324, 2), 325);
  EXPECT_EQ(WritingControl(2301, 2), 2302);
  EXPECT_EQ(WritingControl(122, 8), 122);
}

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
constexpr uint16_t kUnitItems[] = {804, 802, 824, 826, 830, 838};
constexpr Config kAllInstalled = {3, 2, 2, 2, 3, 2};
std::vector<Config> Configs() {
  if (FullSweep()) {
    std::vector<Config> all;
    for (uint16_t o : {1, 2, 3})
      for (uint16_t s : {1, 2, 3})
        for (uint16_t i : {1, 2})
          for (uint16_t t : {1, 2})
            for (uint16_t p : {1, 2, 3})
              for (uint16_t d : {1, 2}) all.push_back({o, s, i, t, p, d});
    return all;
  }
  return {{1, 1, 1, 1, 1, 1}, kAllInstalled};
}

// Values that other settings make possible: the booklet tray takes folded
// sets, an inserted sheet has a binding of its own when it is printed on
// both sides, which needs sides page by page, and the page orders past the
// second are those of four pages and more on a sheet.
struct Preparation {
  uint16_t item, value, other, otherValue;
};
constexpr Preparation kPreparations[] = {
    {139, 4, 318, 2},   {2409, 2, 2434, 1}, {2409, 2, 2405, 3}, {2409, 3, 2434, 1}, {2409, 3, 2405, 3},
    {2405, 2, 2434, 1}, {2405, 3, 2434, 1}, {127, 3, 125, 10},  {127, 4, 125, 10},  {127, 5, 125, 10},
    {127, 6, 125, 10},  {304, 3, 303, 10},  {304, 4, 303, 10},  {304, 5, 303, 10},  {304, 6, 303, 10}};

// Settings that a control needs beside its enable masters: the cover paper
// type is offered while a cover comes from the manual feed tray, the
// sides-page-by-page check while inserted sheets are on.
constexpr Preparation kNeeds[] = {{231, 0, 201, 1}, {231, 0, 212, 4}, {2434, 0, 215, 1}};

class RulesDriver : public zttest::RulesTest {
 protected:
  void Install(const Config& c) {
    BindItems(ctx);
    const uint16_t values[] = {c.output, c.source, c.inserter, c.trimmer, c.punchFold, c.disk};
    for (size_t i = 0; i < std::size(kUnitItems); ++i) SetItemValue(kUnitItems[i], values[i]);
    Settle();
  }
  void Settle() {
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
    Settle();
  }
  // Whether the item's page, filling its list in these settings, shows the
  // value (judged on a copy, as a fill may move a value it does not show).
  bool PageShows(uint16_t item, uint16_t value) {
    UiContext* copy = UiContextClone(ctx);
    if (!copy) return false;
    BindItems(copy);
    EvaluateEnableRules(nullptr, copy);
    bool shown = false;
    if (MarkShownOptions(copy, item)) {
      const ItemOptions o = GetItemOptions(item);
      const int i = o.find(value);
      shown = i >= 0 && o.state(static_cast<size_t>(i)) == OPTSTATE_ALLOWED;
    }
    UiContextFree(&copy);
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
    return shown;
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

using SolverSweep = RulesDriver;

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
      if (it.id == 111 || it.id == 114) values.erase(512);  // opens the custom size dialog
      // The document sizes the Setup page never lists (turned sheets, wide
      // print areas, tab sizes that leave the edges) come only with an
      // application's DEVMODE.
      if (it.id == 111)
        std::erase_if(values, [](uint16_t v) {
          return PaperIsRotated(static_cast<int16_t>(v)) || (v & 0x2000) || ((v & 0x400) && !(v & 0x1000));
        });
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
                settled = settled && Change(WritingControl(p.other, p.otherValue), p.otherValue, &kept);
              }
          }
          // A page's list: the page must show the value before a person can
          // choose it there.
          const bool shown = it.kind != kItemList || it.page >= kFirstDialogItemPage || PageShows(it.id, v);
          if (GetItemValue(it.id) != v || withChain) {
            settled = settled && Change(it.id, v, &kept);
            kept = kept && shown;
            ++changes;
            EXPECT_TRUE(settled) << "no stable result after " << it.id << " = " << v << " (config " << c.output
                                 << c.source << c.inserter << c.trimmer << c.punchFold << c.disk << ")";
            if (kept && deviceOn) reached[{it.id, v}] = true;
          } else if (deviceOn && shown) {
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

// One combination that rows prohibit: their condition pairs.
using Combination = std::vector<std::pair<uint16_t, uint16_t>>;

// The combinations of the rows of one table, but those a person cannot set
// (a folded sheet as the document size, which only the layouts make).
std::vector<Combination> Combinations(uint16_t terms) {
  std::set<Combination> seen;
  std::vector<Combination> out;
  for (size_t r = 0; r < kProhibitRows[terms - 2]; ++r) {
    const uint16_t* row = ProhibitRow(terms, r);
    Combination c;
    for (uint16_t i = 0; i < terms; ++i) c.emplace_back(row[2 * i], row[2 * i + 1]);
    std::sort(c.begin(), c.end());
    const bool settable =
        std::none_of(c.begin(), c.end(), [](auto p) { return p.first == 111 && !Offered(111).count(p.second); });
    if (seen.insert(c).second && settable) out.push_back(c);
  }
  return out;
}

// The inserted sheet's items: the insert sheet dialog's working values (and
// the insert defaults dialog's sides page by page).
bool InsertItem(uint16_t item) { return GetItemPage(item) == 2400 || GetItemPage(item) == 2430; }

class CombinationSweep : public RulesDriver, public ::testing::WithParamInterface<uint16_t> {
 protected:
  // The settings of the combination but the last, directly in the slots, on
  // a printer with every unit the combination does not name installed and
  // with the settings that switch its items on.
  void Prepare(const Combination& c, size_t last) {
    BindItems(ctx);
    for (size_t row = 0; row < g_uiItemCount; ++row)
      if (kUiItems[row].kind != kItemRestore) SetItemValue(kUiItems[row].id, defaults_[row]);
    const uint16_t units[] = {kAllInstalled.output, kAllInstalled.source, kAllInstalled.inserter,
                              kAllInstalled.trimmer, kAllInstalled.punchFold, kAllInstalled.disk};
    for (size_t i = 0; i < std::size(kUnitItems); ++i) SetItemValue(kUnitItems[i], units[i]);
    for (auto [item, value] : c) {
      for (auto [master, mv] : EnableChain(item)) SetItemValue(master, mv);
      for (const Preparation& p : kNeeds)
        if (p.item == item) SetItemValue(p.other, p.otherValue);
    }
    for (size_t i = 0; i < c.size(); ++i)
      if (i != last) SetItemValue(c[i].first, c[i].second);
    EvaluateEnableRules(nullptr, ctx);
  }
  // Whether a person can make the change here: an installed option always;
  // another control while it is enabled, a list only to an option it
  // offers; an inserted sheet's item as its dialog offers it. The inserted
  // sheet's items are working values of the dialogs: a change elsewhere (or
  // of sides page by page, which empties the list) leaves the entries to the
  // insert check, which marks them.
  bool CouldChange(const Combination& c, uint16_t item, uint16_t value) {
    const bool inserts = std::any_of(c.begin(), c.end(), [item](auto p) { return InsertItem(p.first) && p.first != item; });
    if (inserts && (!InsertItem(item) || item == 2434)) return false;
    if (!IsSettingEnabled(item) || !GetDeviceEnableState(item) || PageDisables(item)) return false;
    return !IsSheetList(item) || SheetListOffers(item, value);
  }
  // The insert sheet dialog's lists, which it fills judged against the
  // entry's paper and changes without the solver.
  static bool IsSheetList(uint16_t item) { return item == 2405 || item == 2407 || item == 2409; }
  bool SheetListOffers(uint16_t item, uint16_t value) {
    InsertTestPaper paper(ctx);
    UpdateItemAvailability(ctx, item);
    const ItemOptions o = GetItemOptions(item);
    const int i = o.find(value);
    return i >= 0 && o.state(static_cast<size_t>(i)) != OPTSTATE_PROHIBITED;
  }
  // A change of the inserted sheet's item as its dialog makes it: a print
  // type brings its binding (an edge for a sheet printed on both sides, the
  // job's edge while the job is two-sided) and a chapter the job's tray;
  // index paper turned off moves what it kept allowed; then every list is
  // filled again, a value no longer allowed falling back (the tray to the
  // first allowed, the others to their defaults).
  void SheetDialogChange(uint16_t item, uint16_t value) {
    SetItemValue(item, value);
    if (item == 2405) {
      const bool duplexOn = (GetItemValue(123) == 1 && GetItemValue(132) == 1) ||
                            (GetItemValue(301) == 1 && GetItemValue(310) == 1);
      SetItemValue(2409, value != 3 ? 1 : duplexOn && GetItemValue(133) == 3 ? 3 : 2);
      if (value == 5) SetItemValue(2407, 4096);
    }
    InsertTestPaper paper(ctx);
    if (item == 2411 && value == 0) {
      EvaluateEnableRules(nullptr, ctx);
      const bool duplex = InsertDuplexPossible();
      { ItemEnabledForTest t(ctx, 2407); MoveInsertTrayToAllowed(); }
      { ItemEnabledForTest t(ctx, 2405); MoveInsertTypeToAllowed(duplex); }
      { ItemEnabledForTest t(ctx, 2409); MoveInsertBindingToAllowed(ctx); }
    }
    for (uint16_t list : {2405, 2407, 2409}) {
      UpdateItemAvailability(ctx, list);
      if (!ItemValueProhibited(list)) continue;
      const ItemOptions o = GetItemOptions(list);
      uint16_t fallback = static_cast<OptionList*>(o.header())->defaultValue;
      for (uint16_t i = 0; list == 2407 && i < o.count(); ++i)
        if (o.state(i) != OPTSTATE_PROHIBITED) {
          fallback = o.value(i);
          break;
        }
      SetItemValue(list, fallback);
    }
  }
  // Controls that their page or dialog switches off beside the enable
  // rules: the inserted sheet's binding unless it is printed on both sides,
  // its tray for a chapter, its index paper where the index-paper rule bars
  // it, and the printer fonts in raster mode (which keep their value).
  bool PageDisables(uint16_t item) {
    switch (item) {
      case 2409: return GetItemValue(2405) != 3;
      case 2407: return GetItemValue(2405) == 5;
      case 2411: return InsertIndexPaperBarred(ctx);
      case 701: return GetItemValue(612) == 1;
      default: return false;
    }
  }
  // The combination stands: every pair holds (papers as the rules compare
  // them) and every item takes part.
  bool Stands(const Combination& c) {
    BindItems(ctx);
    EvaluateEnableRules(nullptr, ctx);
    for (auto [item, value] : c) {
      uint16_t now = GetItemValue(item);
      if (item == 111 || item == 114) now = static_cast<uint16_t>(NormalizeUdPaperCode(static_cast<int16_t>(now)));
      if (now != value || !(GetItemPage(item) == 800 || IsSettingEnabled(item)) || PageDisables(item)) return false;
    }
    return true;
  }
  std::vector<uint16_t> defaults_;
};

// A combination that a dialog leaves standing on purpose, with the item the
// dialog changes: a chapter chosen while sorting is off (inserted sheets
// switch sorting off), whose row is sorting's way out alone.
struct LeftStanding {
  Combination combination;
  uint16_t item;
};
const LeftStanding kLeftStanding[] = {{{{142, 0}, {2405, 5}}, 2405}};
bool LeftStandingOnPurpose(const Combination& c, uint16_t item) {
  return std::any_of(std::begin(kLeftStanding), std::end(kLeftStanding),
                     [&](const LeftStanding& l) { return l.combination == c && l.item == item; });
}

// Whatever order the settings of a combination come in, one of them comes
// last; from a state where the others hold, that change, where a person
// can make it, must not leave the combination standing.
TEST_P(CombinationSweep, NoCombinationStandsAfterItsLastChange) {
  StrDllLoad();
  defaults_ = Values();
  size_t checked = 0, impossible = 0;
  for (const Combination& c : Combinations(GetParam())) {
    std::string text;
    for (auto [i, v] : c) text.append(" ").append(std::to_string(i)).append("=").append(std::to_string(v));
    for (size_t last = 0; last < c.size(); ++last) {
      Prepare(c, last);
      const auto [item, value] = c[last];
      if (!CouldChange(c, item, value)) {
        ++impossible;
        continue;
      }
      bool kept = false;
      bool settled = true;
      if (InsertItem(item) && item != 2434)
        SheetDialogChange(item, value);
      else
        settled = Change(WritingControl(item, value), value, &kept);
      ++checked;
      EXPECT_TRUE(settled) << "no stable result:" << text << ", last " << item;
      if (LeftStandingOnPurpose(c, item))
        EXPECT_TRUE(Stands(c)) << "the combination" << text << " is no longer chosen in its dialog";
      else
        EXPECT_FALSE(Stands(c)) << "the combination" << text << " stands after " << item << " changed last";
    }
  }
  std::printf("[ rules    ] %zu last changes of %u-term combinations, %zu not to be made\n", checked, GetParam(),
              impossible);
  StrDllUnload();
}

INSTANTIATE_TEST_SUITE_P(Terms, CombinationSweep, ::testing::Values(2, 3, 4, 5));

}  // namespace
