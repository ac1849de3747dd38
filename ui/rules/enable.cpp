// Evaluation of the enable rules, their application to a page, and the
// snapshots that let a caller evaluate for another settings object and put
// the sheet's results back.
#include "ui/rules/enable.h"

#include <algorithm>

#include "settings/listrecords.h"
#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"
#include "win/user32.h"

uint16_t g_enableRuleCount = kEnableRuleRows;
uint16_t g_deviceEnableRuleCount = kDeviceEnableRuleRows;
uint16_t g_auxEnableRuleCount = kAuxEnableRuleRows;
uint16_t g_insertListSelection = 65535;

namespace {

uint32_t g_ruleResult[kEnableRuleRows];
uint32_t g_deviceResult[kDeviceEnableRuleRows];
uint32_t g_auxResult[kAuxEnableRuleRows + 1];

bool Matches(uint16_t master, int16_t value) { return static_cast<int16_t>(GetItemValue(master)) == value; }

// The pair of row i or of one of its continuation rows matches.
bool RowOrContinuationMatches(size_t i) {
  if (Matches(kEnableRules[i].master, kEnableRules[i].value)) return true;
  for (size_t j = i + 1; j < g_enableRuleCount && kEnableRules[j].control == 0; ++j)
    if (Matches(kEnableRules[j].master, kEnableRules[j].value)) return true;
  return false;
}

// The result of a level-2-or-higher row's master control: 1 when it has no row.
uint32_t MasterResult(uint16_t master) {
  int m = FindEnableRow(master);
  return m < 0 ? 1 : g_ruleResult[m];
}

// All rows of one control evaluated together; `kind` of the evaluated row
// decides OR or AND.
uint32_t EvaluateJoined(uint16_t control, uint16_t kind) {
  uint32_t parent = 1;
  bool first = true;
  uint32_t joined = 0;
  for (size_t i = 0; i < g_enableRuleCount; ++i) {
    const EnableRule& r = kEnableRules[i];
    if (r.control != control) continue;
    if (r.level >= 2 && FindEnableRow(r.master) >= 0) parent = MasterResult(r.master);
    uint32_t answer = (parent == 1 && RowOrContinuationMatches(i)) ? 1 : 0;
    if (kind == kEnableAnd) joined = first ? answer : (joined & answer);
    else joined |= answer;
    first = false;
  }
  return joined;
}

// Never past the table's rows (before its end row) or the results, whatever the count.
template <class Row, size_t N, size_t M>
void EvaluateGroups(const Row (&rows)[N], uint16_t rowCount, uint32_t (&results)[M]) {
  const size_t count = std::min({static_cast<size_t>(rowCount), N - 1, M});
  std::fill(results, results + count, 0u);
  size_t i = 0;
  while (i < count) {
    size_t end = i + 1;
    while (end < count && rows[end].control == 0) ++end;
    bool held = false;
    for (size_t t = i; t < end && !held;) {
      if constexpr (requires { rows[t].term; }) {
        if (rows[t].term == 1) {
          bool all = Matches(rows[t].master, rows[t].value);
          size_t u = t + 1;
          for (; u < end && (rows[u].term == 2 || rows[u].term == 3); ++u)
            all = all && Matches(rows[u].master, rows[u].value);
          held = all;
          t = u;
          continue;
        }
      }
      held = Matches(rows[t].master, rows[t].value);
      ++t;
    }
    for (size_t k = i; k < end; ++k) results[k] = held ? 1 : 0;
    i = end;
  }
}

// The result of the group of `control` in a device or aux table; -1 when the
// table has no group for it.
template <class Row>
int GroupResult(const Row* rows, uint16_t count, const uint32_t* results, uint16_t control) {
  for (size_t i = 0; i < count; ++i)
    if (rows[i].control == control) return static_cast<int>(results[i]);
  return -1;
}

}  // namespace

int FindEnableRow(uint16_t control) {
  if (control == 0) return -1;
  for (size_t i = 0; i < g_enableRuleCount; ++i)
    if (kEnableRules[i].control == control) return static_cast<int>(i);
  return -1;
}

void EvaluateEnableRules(HWND window, UiContext* ctx) {
  BindItems(ctx);
  uint16_t highest = 1;
  for (size_t i = 0; i < g_enableRuleCount; ++i) {
    if (kEnableRules[i].control == 0) continue;
    g_ruleResult[i] = 0;
    highest = std::max(highest, kEnableRules[i].level);
  }
  for (size_t i = 0; i < g_enableRuleCount; ++i) {
    const EnableRule& r = kEnableRules[i];
    if (r.kind == kEnableCallback && r.control != 0)
      g_ruleResult[i] = r.callback ? r.callback(window, ctx, r.control, r.page) : 0;
  }
  for (uint16_t level = 0; level <= highest; ++level) {
    for (size_t i = 0; i < g_enableRuleCount; ++i) {
      const EnableRule& r = kEnableRules[i];
      if (r.control == 0 || r.kind == kEnableCallback || r.level != level) continue;
      if (level == 0) {
        g_ruleResult[i] = 1;
      } else if (r.combine == 2) {
        uint32_t joined = EvaluateJoined(r.control, r.kind);
        for (size_t k = 0; k < g_enableRuleCount; ++k)
          if (kEnableRules[k].control == r.control) g_ruleResult[k] = joined;
      } else {
        bool holds = RowOrContinuationMatches(i);
        if (holds && level >= 2) holds = MasterResult(r.master) == 1;
        g_ruleResult[i] = holds ? 1 : 0;
      }
    }
  }
  EvaluateGroups(kDeviceEnableRules, g_deviceEnableRuleCount, g_deviceResult);
  EvaluateGroups(kAuxEnableRules, g_auxEnableRuleCount, g_auxResult);
  for (size_t i = 0; i < g_enableRuleCount; ++i) {
    uint16_t c = kEnableRules[i].control;
    uint32_t result = g_ruleResult[i] ? 1 : 0;
    if (c != 0) {
      int device = GroupResult(kDeviceEnableRules, g_deviceEnableRuleCount, g_deviceResult, c);
      if (device >= 0) result = (result == 1 && device == 1) ? 1 : 0;
      int aux = GroupResult(kAuxEnableRules, g_auxEnableRuleCount, g_auxResult, c);
      if (aux >= 0) result = (result == 1 && aux == 1) ? 1 : 0;
    }
    g_ruleResult[i] = result;
  }
}

void ApplyEnableStates(HWND window, UiContext* ctx) {
  if (!ctx) return;
  for (size_t i = 0; i < g_enableRuleCount; ++i) {
    const EnableRule& r = kEnableRules[i];
    if (r.page != ctx->ActiveDialogId) continue;
    // A control that the page does not have is left alone, as EnableWindow
    // does with a null window.
    HWND control = window ? GetDlgItem(window, r.control) : nullptr;
    if (control) EnableWindow(control, g_ruleResult[i] != 0);
  }
}

uint32_t IsItemEnabled(uint16_t control) {
  int r = FindEnableRow(control);
  if (r >= 0) return g_ruleResult[r];
  return GetItemPage(control) != 65535 ? 1 : 0;
}

void SetItemEnabled(uint16_t control, uint32_t value) {
  if (control == 0) return;
  for (size_t i = 0; i < g_enableRuleCount; ++i)
    if (kEnableRules[i].control == control) g_ruleResult[i] = value;
}

uint32_t GetDeviceEnableState(uint16_t control) {
  int r = control ? GroupResult(kDeviceEnableRules, g_deviceEnableRuleCount, g_deviceResult, control) : -1;
  return r < 0 ? 1 : static_cast<uint32_t>(r);
}

uint16_t GetEnableMaster(uint16_t control) {
  int r = FindEnableRow(control);
  return r < 0 ? 65535 : kEnableRules[r].master;
}

uint32_t IsAlwaysEnabled(uint16_t control) {
  int r = FindEnableRow(control);
  return r < 0 ? 0 : kEnableRules[r].alwaysEnabled;
}

namespace {

template <class Row>
EnableSnapshot* SaveTable(const Row* rows, uint16_t count, const uint32_t* results) {
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(EnableSnapshot) * (count ? count : 1));
  auto* snap = mem ? static_cast<EnableSnapshot*>(GlobalLock(mem)) : nullptr;
  if (!snap) {
    if (mem) GlobalFree(mem);
    return nullptr;
  }
  for (size_t i = 0; i < count; ++i) snap[i] = EnableSnapshot{rows[i].control, results[i]};
  return snap;
}

void RestoreTable(const EnableSnapshot* snap, uint16_t count, uint32_t* results) {
  if (!snap) return;
  for (size_t i = 0; i < count; ++i) results[i] = snap[i].result;
}

void FreeTable(EnableSnapshot* snap) {
  if (!snap) return;
  HGLOBAL mem = GlobalHandle(snap);
  GlobalUnlock(mem);
  GlobalFree(mem);
}

}  // namespace

void SaveEnableStates(EnableSnapshot** rules, EnableSnapshot** device, EnableSnapshot** aux) {
  if (rules) *rules = SaveTable(kEnableRules, g_enableRuleCount, g_ruleResult);
  if (device) *device = SaveTable(kDeviceEnableRules, g_deviceEnableRuleCount, g_deviceResult);
  if (aux) *aux = SaveTable(kAuxEnableRules, g_auxEnableRuleCount, g_auxResult);
}

void RestoreEnableStates(const EnableSnapshot* rules, const EnableSnapshot* device, const EnableSnapshot* aux) {
  RestoreTable(rules, g_enableRuleCount, g_ruleResult);
  RestoreTable(device, g_deviceEnableRuleCount, g_deviceResult);
  RestoreTable(aux, g_auxEnableRuleCount, g_auxResult);
}

void FreeEnableStates(EnableSnapshot* rules, EnableSnapshot* device, EnableSnapshot* aux) {
  FreeTable(rules);
  FreeTable(device);
  FreeTable(aux);
}

// The manual feed tray (4) is in use by a cover, or by an inserted sheet of
// the working list (tray 4, or tray 4096 = the job's tray while that is 4).
uint32_t EnableManualTrayPaperType(HWND, UiContext* ctx, uint16_t, uint16_t) {
  if (!ctx) return 0;
  auto cur = [](const OptionListHeader* l) { return l ? l->current : 0; };
  if (ctx->Front_Check.current == 1 && cur(ctx->lpFrontCoverTray) == 4) return 1;
  if (ctx->Back_Check.current == 1 && cur(ctx->lpBackCoverTray) == 4) return 1;
  if (ctx->InterSheet_Check.current != 1 || !ctx->insertTable) return 0;
  const auto* rows = reinterpret_cast<const InsertEntry*>(ctx->insertTable);
  uint16_t n = std::min<uint16_t>(ctx->InterSheetListData_PageListNum, kInsertTableRows);
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t tray = rows[i].Tray;
    if (tray == 4 || (tray == 4096 && cur(ctx->lpMediaSource) == 4)) return 1;
  }
  return 0;
}

uint32_t EnableInsertListControl(HWND window, UiContext* ctx, uint16_t control, uint16_t) {
  if (!ctx || ctx->InterSheet_Check.current != 1) return 0;
  if (control < kIdcCoverInsertEdit || control > kIdcCoverInsertDown) return 1;
  if (ctx->InterSheetListData_PageListNum == 0) return 0;
  (void)window;
  HWND focus = GetFocus();
  return focus && GetDlgCtrlID(focus) == kIdcCoverInsertList && g_insertListSelection != 65535 ? 1 : 0;
}

uint32_t EnableOverlayFormChoice(HWND, UiContext* ctx, uint16_t, uint16_t) {
  if (!ctx || !ctx->lpGraphicsMode || !ctx->lpPDLType) return 1;
  return ctx->lpGraphicsMode->current == 2 && ctx->lpPDLType->current == 1 ? 0 : 1;
}

uint32_t EnableDitherPattern(HWND, UiContext* ctx, uint16_t, uint16_t) {
  return ctx && ctx->lpDitherType && ctx->lpDitherType->current == 0 ? 1 : 0;
}
