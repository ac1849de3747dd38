// Settings from outside made what the sheet shows of them.
#include "ui/entry/conform.h"

#include "settings/devmode_writer.h"
#include "settings/optslot.h"
#include "ui/entry/uictx_services.h"
#include "ui/ids/pages.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/zoom.h"

namespace {


// Whether the value of a list is prohibited by a rule that involves an
// installed unit (a control of the Options page).
bool ProhibitedByUnits(UiContext* ctx, uint16_t item, uint16_t value) {
  const ItemOptions options = GetItemOptions(item);
  const int i = options.find(value);
  if (i < 0) return false;
  const OptionVerdict verdict = ExplainOptionAvailability(ctx, item, static_cast<uint16_t>(i));
  if (verdict.kind != 1 || !verdict.row) return false;
  for (uint16_t t = 1; t < verdict.terms; ++t)
    if (GetItemPage(verdict.row[2 * t]) == kOptionsPageId) return true;
  return false;
}

// An item set to its default, current and committed alike, when it is not
// there already; 1 when it changed.
int ToDefault(uint16_t item) {
  const auto def = static_cast<uint16_t>(GetItemDefault(item));
  if (GetItemValue(item) == def) return 0;
  SetItemValue(item, def);
  if (const int row = FindItemRow(item); row >= 0) CommitItemRow(static_cast<size_t>(row));
  return 1;
}

}  // namespace

int ConformToInstalledUnits(UiContext* ctx) {
  if (!ctx) return 0;
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  int changed = 0;
  for (size_t r = 0; r < g_deviceEnableRuleCount; ++r) {
    const uint16_t control = kDeviceEnableRules[r].control;
    const uint16_t kind = control ? GetItemType(control) : 0;
    if ((kind == kItemCheck || kind == kItemList) && !GetDeviceEnableState(control)) changed += ToDefault(control);
  }
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if (item.kind != kItemList || item.page == kOptionsPageId || item.page >= kFirstDialogItemPage) continue;
    if (ProhibitedByUnits(ctx, item.id, GetItemValue(item.id))) changed += ToDefault(item.id);
  }
  if (changed) SyncLayoutFlags(ctx);
  return changed;
}

bool ConformDevmodeToInstalledUnits(StrDllHandle h, HANDLE printer, DriverDevmode* dm) {
  if (!dm) return false;
  // The settings object is made from a copy: making one touches the DEVMODE
  // it is made from, which must stay as it is when nothing changes.
  DriverDevmode work = *dm;
  InstallUiContextServices();
  UiContext* ctx = nullptr;
  if (!UiContextCreate(h, &ctx, &work, 0, printer)) return false;
  const bool changed = ConformToInstalledUnits(ctx) > 0;
  if (changed) {
    UiContextToDevmode(ctx, &work, h);
    *dm = work;
  }
  UiContextDestroy(&ctx);
  return changed;
}
