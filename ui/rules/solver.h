// The constraint solver: works out what else has to change so that no
// prohibited combination remains after a user's change, a settings-library
// recall or the start of the document sheet, and hands the result to the
// apply step. It runs on the settings object alone; windows are only used
// to read the changed control and to show the result.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/uicontext.h"
#include "ui/rules/changes.h"
#include "win/windef.h"

// UiContext::SolverMode.
enum SolverModeValue : uint16_t {
  kSolverAtRest = 0,   // at rest and while resolving a change
  kSolverRecall = 2,
  kSolverStart = 3,    // the start run and while its message is shown
};

inline constexpr int kMaxSolverIterations = 21;

// The entry points. ResolveAfterChange reads the control's new value from
// the window (a null window leaves the value already in the settings).
void ResolveAfterChange(HWND window, UiContext* ctx, uint16_t control);
void ResolveAfterRecall(HWND window, UiContext* ctx);
void ResolveAtStart(HWND window, UiContext* ctx);
// ResolveAfterChange with the control's new value given, for a caller
// without a window (the front end's settings by name); the settings that the
// refusal of the change named (none when it was not refused) into `refusedBy`.
void ResolveAfterChangeTo(HWND window, UiContext* ctx, uint16_t control, uint16_t value,
                          std::vector<BlockingSetting>* refusedBy = nullptr);

// The snapshot of every item value.
void SnapshotUiItems(UiContext* ctx);
void RestoreUiItems(UiContext* ctx);
int16_t GetSavedUiItemValue(UiContext* ctx, uint16_t item);

// The forced changes worth showing, by solver mode (may be negative).
int16_t CountReportableChanges(HWND window, UiContext* ctx, const ChangeRecord& record);
// A list with a device enable rule that the installed options switch off.
bool DeviceDisabledList(uint16_t item);

// Steps shared with the special passes.
bool LayoutCondition(void);
bool HasLayoutForcedChange(const ChangeRecord& record, size_t from);
// Adds a forced change of the item (its slot from the bound item table).
void AddForced(ChangeRecord& record, uint16_t item, uint16_t value, uint16_t kind);

// Rows the solver's scratch lists have room for before they grow.
inline constexpr size_t kChangeListInitial = 147;

// The special passes that run in every iteration.
uint32_t RunSpecialPasses(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record);
uint16_t ResetUnavailableDeviceChecks(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record);
void EnablePartnerPositionLists(HWND window, UiContext* ctx, ChangeList& list);
void RunPostIterationPasses(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record, size_t from);
uint16_t MapDeviceListValue(HWND window, UiContext* ctx, uint16_t item, uint16_t value);

// The position pairs that staple and punch forced together must not form.
struct PositionPairRule {
  int16_t staple;  // 0 ends the table
  int16_t punch;
  uint16_t stapleReplacement;
  uint16_t punchReplacement;
};
inline constexpr size_t kPositionPairRuleRows = 8;
extern const PositionPairRule kPositionPairRules[kPositionPairRuleRows + 1];

// Seam of the tests: extra rows that one iteration checks after the
// prohibition tables (a pair that never settles); null when none.
typedef void (*SolverTestPass)(UiContext* ctx, ChangeList& list, ChangeRecord& record);
void SetSolverTestPass(SolverTestPass pass);
