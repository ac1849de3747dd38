// The prohibition rules: four tables of combinations of item values (2, 3, 4
// or 5 conditions) that must not hold at once, each with the one change that
// escapes it; the sorted index over them that every settings object holds
// from its creation to its destruction; the rule values of items (paper sizes
// folded under the one-per-sheet and booklet layouts); and the checks of a
// change list against one table. Also the counting of every static rule and
// item table when a settings object is created.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/rules/prohibit_counts.h"
#include "win/windef.h"

struct UiContext;
struct ChangeList;
struct ChangeRecord;

// The four tables, generated from the device model (ui/rules/model). A row
// of the k-term table is k condition pairs {item, value} (the first is the
// trigger) and one result pair {target, value}, all 16-bit; each table ends
// with an all-zero row. kProhibitRows comes with the generated tables.
extern const uint16_t kProhibit2[kProhibitRows[0] + 1][6];
extern const uint16_t kProhibit3[kProhibitRows[1] + 1][8];
extern const uint16_t kProhibit4[kProhibitRows[2] + 1][10];
extern const uint16_t kProhibit5[kProhibitRows[3] + 1][12];

// Row `row` of the terms-term table (terms 2..5), null outside; the row counts
// taken by CountStaticTables.
const uint16_t* ProhibitRow(uint16_t terms, size_t row);
extern uint16_t g_prohibitCount[4];

// One directory entry: the sorted positions first..last (both included) of
// the rows whose first pair is {item, value}.
struct RuleKey {
  uint16_t reserved;
  uint16_t item;
  int16_t value;
  uint16_t first;
  uint16_t last;
};

// Directories and sorted row arrays of the 2-, 3-, 4- and 5-term tables.
struct RuleIndex {
  RuleKey* keys[4];
  uint16_t keyCount[4];
  uint16_t* rows[4];
};

// Counts the rows of every static rule and item table into their count words.
void CountStaticTables(void);
// Builds the settings object's index; a table whose arrays cannot be
// allocated has an empty directory and prohibits nothing.
void BuildRuleIndexes(UiContext* ctx);
// Frees the arrays that exist and the block; clears the cell.
void FreeRuleIndexes(UiContext* ctx);

// The steps of the index, for tests and the availability code.
void SortRuleRows(uint16_t count, uint16_t terms, uint16_t** out);
void BuildRuleDirectory(uint16_t count, uint16_t terms, const uint16_t* sorted, RuleKey** out, uint16_t* outCount);
int FindRuleRange(uint16_t item, int16_t value, uint16_t terms, const RuleKey* directory, int16_t count,
                  uint16_t* first, uint16_t* last);

// The values that a rule compares: mode 1 values[0] for one item with the
// value given; mode 2 values[0..terms-1] for row `row` of the terms table,
// with values[0] = value and the current values of the row's other items.
void GetRuleTermValues(UiContext* ctx, uint16_t item, uint16_t value, uint16_t* values, uint16_t terms, uint16_t row,
                       uint16_t mode);
// The first row of the terms-term table whose first pair is {item, the rule
// value of `value`}, whose other conditions hold now and that `accept` takes;
// null when none. A walk over every such row answers false from `accept`.
using RowFilter = bool (*)(const uint16_t* row, uint16_t terms, void* context);
const uint16_t* FindHoldingRow(UiContext* ctx, uint16_t item, uint16_t value, uint16_t terms, RowFilter accept,
                               void* context);
// 1 when the item takes part in the rules: its always-enabled flag or its
// evaluated enable state; an item without an enable row when it is an item.
uint32_t IsSettingEnabled(uint16_t item);

// Tests every entry of the change list against one table and appends forced
// changes and blocking settings to the record. The window is not used.
void CheckRuleTable2(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void CheckRuleTable3(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void CheckRuleTable4(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void CheckRuleTable5(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
