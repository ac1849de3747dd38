// Lookups in the capability tables and the other tables of the hard-coded rules.
#include "ui/rules/hardtables.h"

#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "ui/rules/items.h"

// Answers what can be done with a sheet of a given paper code by searching static tables from top
// to bottom. A finish request is narrowed in steps: the option under test or the current list
// value becomes a column, the column selects one result field, and the walk finds the row that
// supplies it. The searches share the row counts held here, which start at the declared table
// sizes and are replaced by a count up to each table's end row.
HardTableCounts g_hardCounts = {kStapleCapabilityRows,   kPunchCapabilityRows,  kFoldCapabilityRows,
                                kSheetCapabilityRows,    kFoldedSheetPaperRows, kCrossFeedPaperRows,
                                kReselectTrayItemRows,   kOutputTrayFinishRuleRows, kDeviceListValueMapRows,
                                kLinkedDefaultPairRows,  kRefreshLinkRows};

namespace {

// The walk of a capability table: rows of paper 0 take the paper of the row
// above; a row without a condition answers; a chain (flag 1 to flag 2)
// answers its first row's result when every condition in it holds.
template <class Row, class Result>
int16_t Walk(const Row* rows, uint16_t count, int16_t paper, Result result) {
  // A query for paper 0 can match only rows above the first non-zero code, because current never
  // returns to 0 after that.
  int16_t current = 0;
  for (uint16_t i = 0; i < count; ++i) {
    if (rows[i].paper != 0) current = rows[i].paper;
    if (current != paper) continue;
    const Row& r = rows[i];
    if (r.item == 0) return result(r);
    // The scan goes on after a failed condition because j has to reach the row flagged 2. On
    // failure i jumps there and the loop's own ++i steps past it: a failed chain in rows 5 to 7
    // resumes at row 8.
    if (r.chain == 1) {
      bool all = true;
      uint16_t j = i;
      for (; j < count; ++j) {
        all = all && static_cast<int16_t>(GetItemValue(rows[j].item)) == rows[j].value;
        if (rows[j].chain == 2) break;
      }
      if (all) return result(r);
      i = j;
      continue;
    }
    if (static_cast<int16_t>(GetItemValue(r.item)) == r.value) return result(r);
  }
  return 0;
}

uint16_t CurrentValue(const OptionListHeader* list) { return list ? list->current : 0; }

}  // namespace

void CountHardRuleTables(void) {
  HardTableCounts& c = g_hardCounts;
  // The four capability tables end at -1 because paper 0 already means "same paper as above"; the
  // other tables end at 0. CountUntil has no upper bound, so a table that lost its end row would
  // be read past its end.
  c.staple = CountUntil(kStapleCapability, [](const StapleCapability& r) { return r.paper == -1; });
  c.punch = CountUntil(kPunchCapability, [](const PunchCapability& r) { return r.paper == -1; });
  c.fold = CountUntil(kFoldCapability, [](const FoldCapability& r) { return r.paper == -1; });
  c.sheet = CountUntil(kSheetCapability, [](const SheetCapability& r) { return r.paper == -1; });
  c.folded = CountUntil(kFoldedSheetPaper, [](const FoldedSheetPaper& r) { return r.key == 0; });
  c.crossFeed = CountUntil(kCrossFeedPapers, [](int16_t p) { return p == 0; });
  c.reselect = CountUntil(kReselectTrayItems, [](uint16_t i) { return i == 0; });
  c.outputTray = CountUntil(kOutputTrayFinishRules, [](const OutputTrayFinishRule& r) { return r.tray == 0; });
  c.deviceMap = CountUntil(kDeviceListValueMap, [](const DeviceListValueMap& r) { return r.item == 0; });
  c.linked = CountUntil(kLinkedDefaultPairs, [](const LinkedDefaultPair& r) { return r.first == 0; });
  c.refresh = CountUntil(kRefreshLinks, [](const RefreshLink& r) { return r.first == 0; });
}

int16_t FoldSheetPaper(int16_t key, int16_t paper) {
  for (uint16_t i = 0; i < g_hardCounts.folded; ++i)
    if (kFoldedSheetPaper[i].key == key && kFoldedSheetPaper[i].paper == paper) return kFoldedSheetPaper[i].folded;
  return paper;
}

bool IsCrossFeedPaper(int16_t paper) {
  for (uint16_t i = 0; i < g_hardCounts.crossFeed; ++i)
    if (kCrossFeedPapers[i] == paper) return true;
  return false;
}

int16_t FindFinishCapability(uint16_t table, int16_t paper, uint16_t column) {
  switch (table) {
    case kFinishStaple:
      return Walk(kStapleCapability, g_hardCounts.staple, paper, [](const StapleCapability& r) { return r.result; });
    case kFinishPunch:
      // Hole counts 2, 3 and 4 become indexes 0, 1 and 2. The range test keeps the subtraction
      // inside the array and also turns column 0, the result of a missing list, into the answer 0.
      if (column < 2 || column > 4) return 0;
      return Walk(kPunchCapability, g_hardCounts.punch, paper,
                  [column](const PunchCapability& r) { return r.result[column - 2]; });
    case kFinishFold: {
      // Several centre-finish values share one result: value 3 reads result[0], value 7 reads
      // result[1], and value 5 gives -1 and so the answer 0.
      int c = (column >= 1 && column <= 4) ? 0 : column == 7 ? 1 : -1;
      if (c < 0) return 0;
      return Walk(kFoldCapability, g_hardCounts.fold, paper, [c](const FoldCapability& r) { return r.result[c]; });
    }
    default:
      return 0;
  }
}

int16_t LookupSheetCapability(int16_t paper, uint16_t kind) {
  if (kind < 4 || kind > 7) return 0;
  return Walk(kSheetCapability, g_hardCounts.sheet, paper,
              [kind](const SheetCapability& r) { return r.result[kind - 4]; });
}

int16_t LookupFinishCapability(UiContext* ctx, int16_t paper, uint16_t table) {
  // Without a context or a list the column stays 0, which answers 0 for punch and fold; the staple
  // table ignores the column.
  uint16_t column = 0;
  if (ctx && table == kFinishPunch) column = CurrentValue(ctx->lpPunchHoles);
  if (ctx && table == kFinishFold) column = CurrentValue(ctx->lpCenterFinish);
  return FindFinishCapability(table, paper, column);
}

int16_t LookupFinishCapabilityForOption(UiContext* ctx, int16_t paper, uint16_t table, uint16_t item,
                                        uint16_t optionIndex) {
  // Uses the value of the option being tested instead of the one now selected, so each option can
  // be judged without changing the setting. An index beyond the list falls through to the current
  // value.
  if (table == kFinishFold && (item == kIdcSetupCenterFinishList || item == kIdcFinishingCenterFinishList)) {
    ItemOptions o = GetItemOptions(item);
    if (o && optionIndex < o.count()) return FindFinishCapability(table, paper, o.value(optionIndex));
  }
  return LookupFinishCapability(ctx, paper, table);
}
