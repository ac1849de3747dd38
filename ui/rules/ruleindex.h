// The sorted index of the prohibition-rule tables that every settings object
// holds from its creation to its destruction, and the counts of the static
// rule and item tables.
#pragma once
#include <cstdint>

struct UiContext;

// One directory entry: the rows of one (first item, first value) pair.
struct RuleKey {
  uint16_t item;
  uint16_t value;
  uint16_t firstRow;  // index into the sorted row array
  uint16_t rowCount;
};

// Directories and sorted row arrays of the 2-, 3-, 4- and 5-term tables.
struct RuleIndex {
  RuleKey* keys[4];
  uint16_t keyCount[4];
  uint16_t* rows[4];
};

// Counts the rows of the static rule and item tables into their
// process-wide count words.
void CountStaticTables(void);
// Builds the settings object's index (an empty table prohibits nothing).
void BuildRuleIndexes(UiContext* ctx);
// Frees the arrays that exist and the block; clears the cell.
void FreeRuleIndexes(UiContext* ctx);
