// Settings from outside made what the sheet shows of them.
#include "ui/entry/conform.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <new>

#include "settings/devmode_default.h"
#include "settings/devmode_writer.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/uiparam.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/entry/entry.h"
#include "ui/entry/uictx_services.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"

// Every rule that holds is looked at, as the solver's pass over the device
// lists does, so that a rule of the other settings found first hides none of
// the units' rules.
bool ProhibitedByUnits(UiContext* ctx, uint16_t item, uint16_t value) {
  if (GetItemOptions(item).find(value) < 0) return false;
  uint16_t terms = 0;
  return FindCompletedRuleNaming(ctx, item, value, kOptionsPageId, &terms) != nullptr;
}

namespace {

// An item set to its default, current and committed alike, when it is not
// there already; 1 when it changed.
int ToDefault(uint16_t item) {
  const auto def = static_cast<uint16_t>(GetItemDefault(item));
  if (GetItemValue(item) == def) return 0;
  SetItemValue(item, def);
  if (const int row = FindItemRow(item); row >= 0) CommitItemRow(static_cast<size_t>(row));
  return 1;
}

// The words of a check box or list parameter's value slot: the current and
// committed values and the default; no words for another kind.
struct ValueWords {
  uint16_t* current = nullptr;
  uint16_t* committed = nullptr;
  uint16_t defaultValue = 0;
};
ValueWords WordsOf(UiContext* ctx, uint16_t param) {
  const BoundSlot b = BindParamSlot(ctx, param);
  switch (b.slot ? b.type : 0) {
    case UIPARAM_CHECK: {
      auto* check = reinterpret_cast<CheckSlot*>(b.slot);
      return {&check->current, &check->committed, check->defaultValue};
    }
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST: {
      auto* list = reinterpret_cast<OptionListHeader*>(b.slot);
      return {&list->current, &list->committed, list->defaultValue};
    }
    default: return {};
  }
}

// A setting no page shows, to its default, current and committed alike,
// when it commands what the printer has not; 1 when it changed (added to
// `changes` when given).
int UnshownToDefault(UiContext* ctx, const UnshownSetting& u, std::vector<UnshownChange>* changes) {
  if (u.keep == UnshownKeep::Kept) return 0;
  if (u.keep == UnshownKeep::WithItsUnit && GetDeviceEnableState(u.unitOf)) return 0;
  const ValueWords w = WordsOf(ctx, u.param);
  if (!w.current || (*w.current == w.defaultValue && *w.committed == w.defaultValue)) return 0;
  if (changes && *w.current != w.defaultValue)
    changes->push_back({u.param, *w.current, w.defaultValue, u.quiet < 0 || *w.current != u.quiet});
  *w.current = *w.committed = w.defaultValue;
  return 1;
}

// The conformed DEVMODE handed to the print system at CREATEDCPRE or
// RESETDCPRE, by the printer handle of its DC, kept until the event's POST
// (the print system copies it).
std::mutex g_dcDevmodesLock;
std::map<HANDLE, std::unique_ptr<DriverDevmode>> g_dcDevmodes;

}  // namespace

int ConformToInstalledUnits(UiContext* ctx, std::vector<UnshownChange>* unshown) {
  if (!ctx) return 0;
  BindItems(ctx);
  int changed = 0;
  EvaluateEnableRules(nullptr, ctx);
  for (const UnshownSetting& u : kUnshownSettings) changed += UnshownToDefault(ctx, u, unshown);
  if (changed) EvaluateEnableRules(nullptr, ctx);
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
  if (changed) CommitLayoutFlags(ctx);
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

bool ZoomFittedToOtherUserPaper(const DEVMODEW* in, HANDLE printer) {
  if (!DevmodeValidate(in)) return false;
  const auto* dm = reinterpret_cast<const DriverDevmode*>(in);
  return dm->base.ZoomCheck != 0 &&
         SaysOtherThanKept(printer, dm->base.lpOutputPaper, dm->ext.UDMediaWidth, dm->ext.UDMediaLength);
}

bool FitDevmodeZoomToKeptUserPaper(StrDllHandle h, HANDLE printer, DriverDevmode* dm) {
  if (!dm || !ZoomFittedToOtherUserPaper(&dm->pub, printer)) return false;
  DriverDevmode work = *dm;
  InstallUiContextServices();
  UiContext* ctx = nullptr;
  if (!UiContextCreate(h, &ctx, &work, 0, printer)) return false;
  LoadUserPaperSizes(ctx);
  const bool fitted = FitZoomToKeptUserPaper(ctx);
  if (fitted) {
    ctx->Zoom.committed = ctx->Zoom.current;
    UiContextToDevmode(ctx, &work, h);
    *dm = work;
  }
  UiContextDestroy(&ctx);
  return fitted;
}

bool ConformDcDevmode(HANDLE printer, const DEVMODEW* in, DEVMODEW** out) {
  if (!in || !out) return true;
  std::unique_ptr<DriverDevmode> built(new (std::nothrow) DriverDevmode{});
  if (!built) return false;
  // Made as DrvDocumentProperties makes a job's DEVMODE of a caller's: the
  // driver's defaults and the printer's stored settings, the caller's merged
  // (all of one of this driver, the public fields of any other, each field
  // only when it holds a value the driver offers), the printer's installed
  // options, conformed to them, the page geometry. Whatever the caller handed
  // over (another driver's, a damaged one), the DC gets one of this driver.
  DocPropRequest req{printer, nullptr, nullptr, const_cast<DEVMODEW*>(in), nullptr, DM_COPY, built.get(), nullptr};
  if (BuildOutputDevmode(&req) != 1) return true;  // the graphics module makes its own of it
  StrDllClose(req.strDll);
  if (DevmodeValidate(in) && std::memcmp(in, built.get(), sizeof(DriverDevmode)) == 0) return true;
  *out = &built->pub;
  std::lock_guard<std::mutex> lock(g_dcDevmodesLock);
  g_dcDevmodes[printer] = std::move(built);
  return true;
}

void ReleaseDcDevmode(HANDLE printer) {
  std::lock_guard<std::mutex> lock(g_dcDevmodesLock);
  g_dcDevmodes.erase(printer);
}
