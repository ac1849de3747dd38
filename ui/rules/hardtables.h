// Static tables of the hard-coded rules: what the finisher can do with a
// sheet of each paper code (staple, punch, fold, sheet capabilities), the
// paper that holds folded pages, the cross-feed papers, the output trays that
// a centre finish excludes, and three small tables that the solver reads.
#pragma once
#include <cstddef>
#include <cstdint>

struct UiContext;

// How many rows of a table stand before the row that ends it.
template <class Row, class F>
uint16_t CountUntil(const Row* rows, F isEnd) {
  uint16_t n = 0;
  while (!isEnd(rows[n])) ++n;
  return n;
}

// Rows with paper 0 continue the row above; -1 ends a table. The condition
// columns are 0 in every row.
struct StapleCapability {
  int16_t paper;
  int16_t result;
  uint16_t item;
  int16_t value;
  uint16_t chain;
};
struct PunchCapability {
  int16_t paper;
  int16_t result[3];  // 2, 3 and 4 holes
  uint16_t item;
  int16_t value;
  uint16_t chain;
};
struct FoldCapability {
  int16_t paper;
  int16_t result[2];  // centre-finish values 1 to 4, value 7
  uint16_t item;
  int16_t value;
  uint16_t chain;
};
struct SheetCapability {
  int16_t paper;
  int16_t result[4];  // kinds 4, 5, 6 and 7
  uint16_t item;
  int16_t value;
  uint16_t chain;
};
struct FoldedSheetPaper {
  int16_t key;  // 0 ends the table
  int16_t paper;
  int16_t folded;
};
struct OutputTrayFinishRule {
  int16_t tray;  // 0 ends the table
  uint16_t item;
  uint32_t enabled;
  uint16_t value;
};
struct DeviceListValueMap {
  uint16_t item;  // 0 ends the table
  int16_t value;
  int16_t replacement;
};
struct LinkedDefaultPair {
  uint16_t first;  // 0 ends the table
  uint16_t second;
};
struct RefreshLink {
  uint16_t first;  // 0 ends the table
  uint16_t second;
};

inline constexpr size_t kStapleCapabilityRows = 59;
inline constexpr size_t kPunchCapabilityRows = 58;
inline constexpr size_t kFoldCapabilityRows = 59;
inline constexpr size_t kSheetCapabilityRows = 58;
inline constexpr size_t kFoldedSheetPaperRows = 86;
inline constexpr size_t kCrossFeedPaperRows = 46;
inline constexpr size_t kReselectTrayItemRows = 3;
inline constexpr size_t kOutputTrayFinishRuleRows = 18;
inline constexpr size_t kDeviceListValueMapRows = 2;
inline constexpr size_t kLinkedDefaultPairRows = 6;
inline constexpr size_t kRefreshLinkRows = 0;

extern const StapleCapability kStapleCapability[kStapleCapabilityRows + 1];
extern const PunchCapability kPunchCapability[kPunchCapabilityRows + 1];
extern const FoldCapability kFoldCapability[kFoldCapabilityRows + 1];
extern const SheetCapability kSheetCapability[kSheetCapabilityRows + 1];
extern const FoldedSheetPaper kFoldedSheetPaper[kFoldedSheetPaperRows + 1];
extern const int16_t kCrossFeedPapers[kCrossFeedPaperRows + 1];
extern const uint16_t kReselectTrayItems[kReselectTrayItemRows + 1];
extern const OutputTrayFinishRule kOutputTrayFinishRules[kOutputTrayFinishRuleRows + 1];
extern const DeviceListValueMap kDeviceListValueMap[kDeviceListValueMapRows + 1];
extern const LinkedDefaultPair kLinkedDefaultPairs[kLinkedDefaultPairRows + 1];
extern const RefreshLink kRefreshLinks[kRefreshLinkRows + 1];

// Row counts taken by CountStaticTables.
struct HardTableCounts {
  uint16_t staple, punch, fold, sheet, folded, crossFeed, reselect, outputTray, deviceMap, linked, refresh;
};
extern HardTableCounts g_hardCounts;
void CountHardRuleTables(void);

// The folded paper of a paper code under a key (the lpPOD_OnePerSheet
// value); the code itself when no row matches.
int16_t FoldSheetPaper(int16_t key, int16_t paper);
bool IsCrossFeedPaper(int16_t paper);

enum FinishTable : uint16_t { kFinishStaple = 1, kFinishPunch = 2, kFinishFold = 3 };
// The result of the first row of the paper (0 when none). The punch column
// is chosen by `holes` (2 to 4), the fold column by the centre-finish value
// (1 to 4, or 7); another value answers 0.
int16_t FindFinishCapability(uint16_t table, int16_t paper, uint16_t column);
// The sheet capability of the paper for kind 4 to 7 (another kind: 0).
int16_t LookupSheetCapability(int16_t paper, uint16_t kind);
// The request from the current values (lpPunchHoles, lpCenterFinish).
int16_t LookupFinishCapability(UiContext* ctx, int16_t paper, uint16_t table);
// The same with the option under test of `item` (162 or 318 for the fold table).
int16_t LookupFinishCapabilityForOption(UiContext* ctx, int16_t paper, uint16_t table, uint16_t item,
                                        uint16_t optionIndex);
