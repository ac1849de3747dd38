// Which controls of the pages and feature dialogs are enabled, from the
// current settings only: the enable rules of the controls, the device enable
// rules of the installed options and a third (empty) table of the same kind.
// The results live in process-wide rows and describe the settings object that
// was evaluated last.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

struct UiContext;

typedef uint32_t (*EnableCallback)(HWND window, UiContext* ctx, uint16_t control, uint16_t page);

enum EnableKind : uint16_t { kEnableOr = 1, kEnableAnd = 2, kEnableCallback = 3 };

struct EnableRule {
  uint16_t control;  // 0: continuation of the row above; 0xFFFF ends the table
  uint16_t page;
  uint16_t master;
  int16_t value;
  uint16_t combine;  // 2: the control's own rows are evaluated together
  uint16_t kind;     // EnableKind
  EnableCallback callback;
  uint16_t level;
  uint32_t alwaysEnabled;
};

struct DeviceEnableRule {
  uint16_t control;  // 0: continuation; 0xFFFF ends the table
  uint32_t recheck;
  uint16_t master;
  int16_t value;
  uint16_t term;     // 0 alone, 1 opens an AND chain, 2 or 3 continues it
};

struct AuxEnableRule {
  uint16_t control;  // 0: continuation; 0xFFFF ends the table
  uint16_t master;
  int16_t value;
};

inline constexpr size_t kEnableRuleRows = 139;
inline constexpr size_t kDeviceEnableRuleRows = 32;
inline constexpr size_t kAuxEnableRuleRows = 0;

extern const EnableRule kEnableRules[kEnableRuleRows + 1];
extern const DeviceEnableRule kDeviceEnableRules[kDeviceEnableRuleRows + 1];
extern const AuxEnableRule kAuxEnableRules[kAuxEnableRuleRows + 1];

extern uint16_t g_enableRuleCount;
extern uint16_t g_deviceEnableRuleCount;
extern uint16_t g_auxEnableRuleCount;

// Recomputes every row's result for ctx (binding the items first); the
// window, which may be null, is only handed to the callbacks.
void EvaluateEnableRules(HWND window, UiContext* ctx);
// Enables or disables the controls of the live page or dialog (the rows whose
// page is ctx's ActiveDialogId).
void ApplyEnableStates(HWND window, UiContext* ctx);
uint32_t IsItemEnabled(uint16_t control);
void SetItemEnabled(uint16_t control, uint32_t value);
uint32_t GetDeviceEnableState(uint16_t control);
uint16_t GetEnableMaster(uint16_t control);  // 65535 when the control has no row
// The always-enabled flag of the control's first row; 0 when it has none.
uint32_t IsAlwaysEnabled(uint16_t control);
// Index of the control's first row; -1 when none.
int FindEnableRow(uint16_t control);

// A copy of one table's results.
struct EnableSnapshot {
  uint16_t control;
  uint32_t result;
};
void SaveEnableStates(EnableSnapshot** rules, EnableSnapshot** device, EnableSnapshot** aux);
void RestoreEnableStates(const EnableSnapshot* rules, const EnableSnapshot* device, const EnableSnapshot* aux);
void FreeEnableStates(EnableSnapshot* rules, EnableSnapshot* device, EnableSnapshot* aux);

// The callbacks.
uint32_t EnableManualTrayPaperType(HWND window, UiContext* ctx, uint16_t control, uint16_t page);
uint32_t EnableInsertListControl(HWND window, UiContext* ctx, uint16_t control, uint16_t page);
uint32_t EnableOverlayFormChoice(HWND window, UiContext* ctx, uint16_t control, uint16_t page);
uint32_t EnableDitherPattern(HWND window, UiContext* ctx, uint16_t control, uint16_t page);

// The selected row of the insert list view 249 (65535 none); the list view's
// page keeps it up to date.
extern uint16_t g_insertListSelection;
