// Settings by name through the solver, and the list of changed settings.
#include "tools/zt735/settings_resolve.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <optional>
#include <string>
#include <vector>

#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/ids/pages.h"
#include "ui/pages/form.h"
#include "ui/pages/layout_lists.h"
#include "ui/storage/lists.h"
#include "settings/listgroup.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "platform/core/text.h"
#include "win/kernel32.h"

namespace zt {

namespace {

using plat::ToUtf8;

constexpr uint16_t kOrderParam = 10;        // lpOrder
constexpr uint16_t kWatermarkUseParam = 37; // Watermark_Use
constexpr uint16_t kWatermarkPage = 500;
constexpr uint16_t kOverlayCreate = 2, kOverlayPrint = 3;  // lpOverlay's form modes

// The item that edits a parameter the way the Setup page would: a radio
// button of the value, else the parameter's row on the Setup page, else its
// first row. -1 when no item edits it.
int ItemRowOf(uint16_t param, uint16_t value) {
  int first = -1, setup = -1;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if (item.param != param || item.kind == kItemRestore) continue;
    if (item.kind == kItemRadio && static_cast<uint16_t>(GetRadioButtonValue(item.id)) == value)
      return static_cast<int>(row);
    if (first < 0) first = static_cast<int>(row);
    if (setup < 0 && item.page == 100 && item.kind != kItemRadio) setup = static_cast<int>(row);
  }
  return setup >= 0 ? setup : first;
}

std::string Refusal(UiContext* ctx, const char* name, const char* text, ParamSetResult r);

// The value a text names for a parameter, checked as the settings model
// checks it; the slot keeps its value.
int ParseValue(UiContext* ctx, uint16_t item, const char* name, const char* text, uint16_t* value,
               std::string* error) {
  void* slot = GetItemStorage(item);
  uint16_t saved[3] = {};
  if (slot) std::memcpy(saved, slot, sizeof saved);
  const ParamSetResult r = ParamSetByName(ctx, name, text);
  if (r == PARAMSET_OK && slot) std::memcpy(value, slot, sizeof *value);
  if (slot) std::memcpy(slot, saved, sizeof saved);
  if (r == PARAMSET_OK) return 1;
  *error = Refusal(ctx, name, text, r);
  return 0;
}

// The row of kUnsettableSettings that refuses name=text; null when none does.
const UnsettableSetting* UnsettableRow(const char* name, const char* text) {
  const uint16_t param = FindParamByName(name);
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  const bool number = *text && end && !*end;
  for (const UnsettableSetting& row : kUnsettableSettings)
    if (param && FindParamByName(row.name) == param && (row.value < 0 || (number && value == row.value)))
      return &row;
  return nullptr;
}

// "KEY cannot be set: why; what instead" (KEY=VALUE for a refused value).
std::string UnsettableText(const UnsettableSetting& row) {
  std::string text = row.name;
  if (row.value >= 0) text += "=" + std::to_string(row.value);
  text += std::string(" cannot be set: ") + row.why + "; " + row.instead;
  if (row.unit) text += std::string("; ") + kWhereUnitsAreSet;
  return text;
}

// The watermarks a user chooses by name: entries 1.. of the watermark list
// (entry 0 is the page's "none").
const WmListTable* Watermarks(const UiContext* ctx) {
  const WmListTable* t = ctx && ctx->listGroup ? ctx->listGroup->watermark : nullptr;
  return t && t->entries ? t : nullptr;
}
int WatermarkCount(const WmListTable* t) { return t ? std::min<int>(t->count, kWmEntries) : 0; }

// The names of the watermarks, quoted and separated by commas.
std::string WatermarkNames(const UiContext* ctx) {
  const WmListTable* t = Watermarks(ctx);
  std::string names;
  for (int i = 1; i < WatermarkCount(t); ++i) {
    const std::u16string name = t->entries[i].text.Str();
    if (!name.empty()) names += (names.empty() ? "\"" : ", \"") + ToUtf8(name.c_str()) + "\"";
  }
  return names.empty() ? std::string("none: the list is empty") : names;
}

// The entry of the watermark named `name`; 0 when none is.
int FindWatermark(const UiContext* ctx, const std::string& name) {
  const WmListTable* t = Watermarks(ctx);
  const std::u16string wanted = Wide(name);
  for (int i = 1; i < WatermarkCount(t) && !wanted.empty(); ++i)
    if (t->entries[i].text.Str() == wanted) return i;
  return 0;
}

// Whether the chosen watermark is one that prints (an entry with a text).
bool WatermarkChosen(const UiContext* ctx) {
  const WmListTable* t = Watermarks(ctx);
  const int i = ctx->bWatermarkFixed;
  return i > 0 && i < WatermarkCount(t) && !t->entries[i].text.Str().empty();
}

// The committed value of every item takes its current one, as a page does
// at Apply for the values it shows; then the layout's follow-up flags, which
// the solver changes without an item, are committed as Apply commits them,
// so the DEVMODE carries the solver's whole result.
void CommitItems(UiContext* ctx) {
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    auto* words = static_cast<uint16_t*>(ItemRowStorage(row));
    if (!words) continue;
    const uint16_t kind = kUiItems[row].kind;
    words[(kind == kItemList || kind == kItemRadio) ? 2 : 1] = words[0];
  }
  CommitLayoutFlags(ctx);
}

// A control's caption as a list shows it: without its accelerator ("(&P)"
// or "&") and the colon after it.
std::string PlainCaption(const WCHAR* caption) {
  std::u16string text = caption ? caption : u"";
  for (size_t at; (at = text.find(u"(&")) != std::u16string::npos && at + 3 < text.size() + 1 && text.find(u')', at) == at + 3;)
    text.erase(at, 4);
  std::u16string out;
  for (char16_t c : text)
    if (c != u'&') out += c;
  while (!out.empty() && (out.back() == u':' || out.back() == u' ')) out.pop_back();
  return ToUtf8(out.c_str());
}

std::string ValueText(uint16_t item, uint16_t value) {
  const WCHAR* caption = GetValueCaption(item, value);
  return caption && *caption ? ToUtf8(caption) : std::to_string(static_cast<int16_t>(value));
}

// What a named parameter holds now and what it takes, as texts.
struct Described {
  bool settable = false;
  std::string value, allowed;
};

// Whether a choice of a list is one --set takes and, for the page order, one
// the page offers with the current layout and orientation.
bool Offered(uint16_t param, const OptionItem& item) {
  if (UnsettableRow(ParamNameOf(param), std::to_string(item.value).c_str())) return false;
  return param != kOrderParam || item.state != OPTSTATE_PROHIBITED;
}

Described Describe(UiContext* ctx, uint16_t param) {
  Described d;
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex) return d;
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  CallParamBinder(param, row, ctx, &slot, &size, &type);
  if (!slot) return d;
  const int item = ItemRowOf(param, 0xFFFF);
  const uint16_t itemId = item >= 0 ? kUiItems[item].id : 0;
  // A choice as "value (caption)": the name the list shows for it, else the
  // caption the summary and the messages give the value.
  auto choice = [&](uint16_t value, const WCHAR* name) {
    const WCHAR* caption = name;
    if ((!caption || !*caption) && itemId) caption = GetValueCaption(itemId, value);
    std::string text = std::to_string(static_cast<int16_t>(value));
    if (caption && *caption) text += " (" + ToUtf8(caption) + ")";
    return text;
  };
  d.settable = true;
  switch (ctx->paramRt[row].type) {
    case UIPARAM_OPTION_LIST: {
      const auto* list = reinterpret_cast<const OptionList*>(slot);
      // The value's name as the list offers it (the page order has one value
      // under a name for each orientation).
      int16_t now = FindOptionIndex(list, static_cast<int16_t>(list->current));
      for (uint16_t i = 0; i < list->count; ++i)
        if (list->Items()[i].value == list->current && Offered(param, list->Items()[i])) {
          now = static_cast<int16_t>(i);
          break;
        }
      d.value = choice(list->current, now < 0 ? nullptr : list->Items()[now].name);
      for (uint16_t i = 0; i < list->count; ++i) {
        const OptionItem& option = list->Items()[i];
        if (!Offered(param, option)) continue;
        d.allowed += (d.allowed.empty() ? "" : ", ") + choice(option.value, option.name);
      }
      break;
    }
    case UIPARAM_COMPACT_LIST: {
      const auto* list = reinterpret_cast<const CompactOptionList*>(slot);
      d.value = choice(list->current, nullptr);
      for (uint16_t i = 0; i < list->count; ++i) {
        const uint16_t value = list->Items()[i].value;
        if (UnsettableRow(ParamNameOf(param), std::to_string(value).c_str())) continue;
        d.allowed += (d.allowed.empty() ? "" : ", ") + choice(value, nullptr);
      }
      break;
    }
    case UIPARAM_CHECK:
      d.value = std::to_string(reinterpret_cast<const CheckSlot*>(slot)->current);
      d.allowed = "0 (off), 1 (on)";
      break;
    case UIPARAM_NUMBER: {
      const auto* n = reinterpret_cast<const NumberSlot*>(slot);
      const bool ranged = OptFind(ctx->paramRt[row].optionId, nullptr) == OPT_TABLE_RANGE;
      long lo = static_cast<int16_t>(n->minimum), hi = static_cast<int16_t>(n->maximum);
      if (hi < lo) lo = n->minimum, hi = n->maximum;
      d.value = std::to_string(lo < 0 ? static_cast<int16_t>(n->current) : n->current);
      d.allowed = ranged ? std::to_string(lo) + ".." + std::to_string(hi) : "a whole number";
      break;
    }
    case UIPARAM_SCALAR: {
      int32_t v = 0;
      uint32_t sz = sizeof v;
      ParamGetValue(param, &v, &sz, FT_U32, nullptr, nullptr, nullptr, ctx, kParamCurrent);
      d.value = std::to_string(v);
      d.allowed = "a whole number";
      break;
    }
    case UIPARAM_TEXT:
    case UIPARAM_TEXT_BLOCK:
      if (type != FT_TEXT) {
        d.settable = false;
        break;
      }
      d.value = "\"" + ToUtf8(reinterpret_cast<const WCHAR*>(slot)) + "\"";
      d.allowed = "a text of at most " + std::to_string(size / sizeof(WCHAR) - 1) + " ASCII characters";
      break;
    default:
      d.settable = false;
  }
  return d;
}

// Why a value text was refused for a named parameter, with what it takes.
std::string Refusal(UiContext* ctx, const char* name, const char* text, ParamSetResult r) {
  const Described d = Describe(ctx, FindParamByName(name));
  const std::string takes = d.allowed.empty() ? "" : "; it takes " + d.allowed;
  if (r == PARAMSET_BAD_VALUE) {
    char* end = nullptr;
    errno = 0;
    std::strtoll(text, &end, 10);
    const bool number = *text && end && !*end;
    return std::string(name) + ": '" + text + "' is " + (number ? "out of range" : "not a whole number") + takes;
  }
  return std::string(name) + ": the value '" + text + "' is not allowed for this setting" + takes;
}

// "caption (key): value  [default: value]" for every item whose value is not
// the one `defaults` (the driver's defaults; null: the item's default) holds
// (items sharing one value slot are listed once); then "key: value
// [default: value]" for every other named setting that differs, so nothing
// is left out for want of a caption. The items are bound to ctx.
std::string Explain(UiContext* ctx, UiContext* defaults) {
  std::vector<uint16_t> driver(g_uiItemCount);
  if (defaults) BindItems(defaults);
  for (size_t row = 0; row < g_uiItemCount; ++row)
    driver[row] = defaults ? GetItemValue(kUiItems[row].id) : static_cast<uint16_t>(GetItemDefault(kUiItems[row].id));
  BindItems(ctx);
  std::string out;
  std::vector<const void*> seen;
  std::vector<uint16_t> shown;  // the parameters the items show
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    const void* slot = ItemRowStorage(row);
    if (!slot) continue;
    shown.push_back(item.param);
    if (std::find(seen.begin(), seen.end(), slot) != seen.end()) continue;
    seen.push_back(slot);
    const uint16_t value = GetItemValue(item.id), def = driver[row];
    if (value == def) continue;
    const char* key = ParamNameOf(item.param);
    out += PlainCaption(GetItemCaption(item.id)) + " (" + (key ? key : std::to_string(item.param)) +
           "): " + ValueText(item.id, value) + "  [default: " + ValueText(item.id, def) + "]\n";
  }
  for (uint16_t param = 1; param < kFirstListItemParam && defaults; ++param) {
    const char* key = ParamNameOf(param);
    if (!key || std::find(shown.begin(), shown.end(), param) != shown.end()) continue;
    const Described now = Describe(ctx, param), def = Describe(defaults, param);
    if (now.settable && now.value != def.value)
      out += std::string(key) + ": " + now.value + "  [default: " + def.value + "]\n";
  }
  return out;
}

}  // namespace

namespace {

// The items bound to ctx with their enable states and option availability,
// as a page has them before the user changes anything; the captions of the
// driver's messages loaded.
void PrepareItems(UiContext* ctx) {
  StrDllLoad();
  PaperLoadNames();
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  UpdateAllOptionAvailability(ctx);
}

// Why the page would not let the user change item in the state just
// evaluated (its control disabled); empty when it would.
std::string DisabledReason(uint16_t item) {
  auto master = [](uint16_t control) {
    const int row = FindItemRow(control);
    const char* key = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
    return PlainCaption(GetItemCaption(control)) + " (" + (key ? key : std::to_string(control)) + ") is " +
           ValueText(control, GetItemValue(control));
  };
  if (!GetDeviceEnableState(item)) {
    for (size_t i = 0; i < g_deviceEnableRuleCount; ++i)
      if (kDeviceEnableRules[i].control == item)
        return "the unit it needs is not installed: " + master(kDeviceEnableRules[i].master) +
               "; install the unit on the device sheet first (zt735 sheet --device --store)";
    return "the unit it needs is not installed";
  }
  if (!IsItemEnabled(item)) {
    const uint16_t by = GetEnableMaster(item);
    return "the page disables it in these settings" +
           (by != 65535 && by != 0 && FindItemRow(by) >= 0 ? std::string(": ") + master(by) : std::string());
  }
  return {};
}

// The page orders that the Setup page's order list offers with the current
// layout and orientation marked in ctx's lpOrder (the others prohibited),
// worked out on a copy so that ctx's values stay as they are.
void MarkOfferedOrders(UiContext* ctx) {
  UiContext* copy = ctx->lpOrder ? UiContextClone(ctx) : nullptr;
  if (!copy) return;
  BindItems(copy);
  EvaluateEnableRules(nullptr, copy);
  FillOrderCombo(nullptr, copy, kIdcSetupOrderList);
  for (uint16_t i = 0; i < ctx->lpOrder->count && i < copy->lpOrder->count; ++i)
    ctx->lpOrder->Items()[i].state = copy->lpOrder->Items()[i].state;
  UiContextFree(&copy);
  BindItems(ctx);
}

// "value (name)" of a list's option.
std::string OptionText(const OptionItem& option) {
  std::string text = std::to_string(static_cast<int16_t>(option.value));
  const std::u16string name(option.name, std::find(option.name, option.name + kOptionNameUnits, u'\0'));
  return name.empty() ? text : text + " (" + ToUtf8(name.c_str()) + ")";
}

// " (the page offers ... in these settings)": the choices of a list that
// the page shows in the settings as they are; empty for any other setting.
std::string OfferedNow(UiContext* ctx, uint16_t param, uint16_t item) {
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex || ctx->paramRt[row].type != UIPARAM_OPTION_LIST) return {};
  UpdateItemAvailability(ctx, item);
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  CallParamBinder(param, row, ctx, &slot, &size, &type);
  const auto* list = reinterpret_cast<const OptionList*>(slot);
  std::string offered;
  for (uint16_t i = 0; list && i < list->count; ++i) {
    const OptionItem& option = list->Items()[i];
    if (option.state == OPTSTATE_PROHIBITED || !Offered(param, option)) continue;
    offered += (offered.empty() ? "" : ", ") + OptionText(option);
  }
  return offered.empty() ? std::string() : " (the page offers " + offered + " in these settings)";
}

// Two key names alike, regardless of case.
bool SameKey(const char* a, const char* b) { return strcasecmp(a, b) == 0; }

// Watermark=NAME: the watermark of that name chosen, as the Watermark page's
// list chooses it, and watermark printing turned on through the solver, as
// its check box turns it on.
bool ChooseWatermark(UiContext* ctx, const std::string& name, std::string& error) {
  const int entry = FindWatermark(ctx, name);
  if (!entry) {
    error = std::string(kWatermarkKey) + "=" + name + ": no watermark of the printer's list has that name (" +
            WatermarkNames(ctx) + ")";
    return false;
  }
  ctx->bWatermarkCurrent = ctx->bWatermarkFixed = static_cast<uint8_t>(entry);
  if (GetItemValue(kIdcWatermarkCheck) != 1) {
    ctx->ActiveDialogId = kWatermarkPage;
    ResolveAfterChangeTo(nullptr, ctx, kIdcWatermarkCheck, 1);
    BindItems(ctx);
  }
  if (GetItemValue(kIdcWatermarkCheck) != 1) {
    error = "the driver did not turn the watermark on for " + std::string(kWatermarkKey) + "=" + name;
    return false;
  }
  return true;
}

// The form mode lpOverlay holds now; 0 without the list.
uint16_t OverlayMode(const UiContext* ctx) { return ctx->lpOverlay ? ctx->lpOverlay->current : 0; }

// Why the Form page refuses a form file, in words.
const char* FormPathReason(FormPathVerdict v) {
  switch (v) {
    case kFormPathTaken: return "";
    case kFormPathNoFolder: return "give the full path of the file (C:\\FOLDER\\NAME.qmr)";
    case kFormPathBadName: return "the Form page does not take that file name";
    case kFormPathTooLong: return "the path is too long (at most 258 characters)";
    case kFormPathBadExtension: return "a form file to create ends in .qmr";
    case kFormPathNotTaken: return "the driver takes only a .qmr file in a folder of drive C:";
    case kFormPathNotWritable: return "the folder cannot take a new file (it is missing or read-only)";
    case kFormPathKept: return "a file of that name exists and is not replaced (give --yes to replace it)";
    case kFormPathNotFound: return "the form file cannot be opened (create it first with lpOverlay=2)";
    case kFormPathWrongLanguage: return "the form file's page-description language does not suit the job's";
    case kFormPathOtherPcl: return "the form file is of the other PCL than the job's";
    case kFormPathListFull: return "the Form page's list of form files is full (delete one on the Form page)";
  }
  return "the Form page does not take it";
}

// Form=PATH for the form mode lpOverlay holds, as the Form page takes a typed
// name; lpOverlay=2 or 3 given without it is refused (the mode needs a file).
bool ChooseForm(UiContext* ctx, const NamedSetting* form, const NamedSetting* overlay, uint16_t before,
                std::string& error) {
  const uint16_t mode = OverlayMode(ctx);
  const bool formMode = mode == kOverlayCreate || mode == kOverlayPrint;
  if (!form) {
    if (!overlay || !formMode || mode == before) return true;
    error = overlay->name + "=" + overlay->value + " cannot be set without its form file: give " + kFormKey +
            "=PATH, " +
            (mode == kOverlayCreate ? "the form file the job writes" : "the form file to print over") +
            " (C:\\FOLDER\\NAME.qmr)";
    return false;
  }
  if (!formMode) {
    error = std::string(kFormKey) + "=" + form->value +
            " names the form file of a form mode: give lpOverlay=2 (create a form) or lpOverlay=3 (print over a form)";
    return false;
  }
  const FormPathVerdict v = TakeFormPath(ctx, mode, Wide(form->value).c_str());
  if (v == kFormPathTaken) return true;
  error = std::string(kFormKey) + "=" + form->value + " cannot be set: " + FormPathReason(v);
  return false;
}

}  // namespace

int ResolveRecall(UiContext* ctx, const std::function<int()>& recall) {
  PrepareItems(ctx);
  SnapshotUiItems(ctx);
  const int ok = recall();
  if (ok) {
    BuildRecallChangeList(ctx);
    ResolveAfterRecall(nullptr, ctx);
    BindItems(ctx);
    CommitItems(ctx);
  }
  FreeRecallChangeList(ctx);
  StrDllUnload();
  return ok;
}

std::vector<NamedSetting> SplitSettings(const std::vector<std::string>& sets) {
  std::vector<NamedSetting> out;
  for (const std::string& s : sets) {
    const size_t eq = s.find('=');
    out.push_back({s.substr(0, eq), eq == std::string::npos ? std::string() : s.substr(eq + 1)});
  }
  return out;
}

bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& errorOut) {
  PrepareItems(ctx);
  std::string error;
  int ok = 1;
  struct Changed {
    uint16_t item;
    size_t set;
  };
  std::vector<Changed> changed;  // the items a setting changes, to check against the page at the end
  bool watermarkNamed = false, watermarkUse = false;
  size_t orderSet = sets.size();  // the last lpOrder given
  const NamedSetting *form = nullptr, *overlay = nullptr;  // the last Form and lpOverlay given
  const uint16_t overlayParam = FindParamByName("lpOverlay"), overlayBefore = OverlayMode(ctx);
  for (size_t i = 0; i < sets.size() && ok; ++i) {
    const char* name = sets[i].name.c_str();
    const char* text = sets[i].value.c_str();
    // A setting no page lets a user make is refused with what to use.
    if (const UnsettableSetting* row = UnsettableRow(name, text)) {
      error = UnsettableText(*row);
      ok = 0;
      break;
    }
    if (SameKey(name, kWatermarkKey)) {
      if (GetItemValue(kIdcWatermarkCheck) != 1) changed.push_back({kIdcWatermarkCheck, i});
      ok = ChooseWatermark(ctx, sets[i].value, error);
      if (ok) watermarkNamed = true;
      continue;
    }
    if (SameKey(name, kFormKey)) {
      form = &sets[i];
      continue;
    }
    const uint16_t param = FindParamByName(name);
    if (param && param == overlayParam) overlay = &sets[i];
    if (param == kWatermarkUseParam) watermarkUse = true;
    if (param == kOrderParam) orderSet = i;
    uint16_t value = 0;
    int row = -1;
    if (param) {
      // The item is chosen by the value for radio buttons, so parse first
      // through any item of the parameter.
      row = ItemRowOf(param, 0xFFFF);
      if (row >= 0 && !ParseValue(ctx, kUiItems[row].id, name, text, &value, &error)) ok = 0;
      if (ok && row >= 0) row = ItemRowOf(param, value);
    }
    if (!ok) break;
    if (row < 0) {
      switch (ParamSetByName(ctx, name, text)) {
        case PARAMSET_OK: break;
        case PARAMSET_UNKNOWN_NAME: error = std::string("unknown setting '") + name + "'"; ok = 0; break;
        case PARAMSET_NOT_SETTABLE: error = std::string(name) + " takes no single value"; ok = 0; break;
        case PARAMSET_BAD_VALUE:
        case PARAMSET_REFUSED:
          error = Refusal(ctx, name, text, ParamSetByName(ctx, name, text));
          ok = 0;
          break;
      }
      continue;
    }
    const uint16_t item = kUiItems[row].id;
    if (GetItemValue(item) != value) changed.push_back({item, i});
    ctx->ActiveDialogId = kUiItems[row].page;
    ResolveAfterChangeTo(nullptr, ctx, item, value);
    BindItems(ctx);
    if (GetItemValue(item) != value) {
      error = std::string("the driver did not take ") + name + "=" + text + OfferedNow(ctx, param, item);
      ok = 0;
    }
  }
  // Watermark_Use=1 prints nothing without a watermark chosen.
  if (ok && watermarkUse && !watermarkNamed && ctx->Watermark_Use.current == 1 && !WatermarkChosen(ctx)) {
    error = "Watermark_Use=1 prints no watermark: none is chosen; choose one by its name with Watermark=NAME (" +
            WatermarkNames(ctx) + ")";
    ok = 0;
  }
  // The form modes take their form file, as the Form page does when it is left.
  // A file added to the Form page's list is added to the list as it stands
  // now, under its lock until the list is kept below.
  std::optional<FormListLock> formLock;
  if (ok && form && ctx->printerName) {
    formLock.emplace(std::u16string(ctx->printerName));
    if (!formLock->held() || !ReloadFormList(ctx)) {
      error = std::string(kFormKey) + "=" + form->value + ": the Form page's list of form files cannot be read";
      ok = 0;
    }
  }
  if (ok && !ChooseForm(ctx, form, overlay, overlayBefore, error)) ok = 0;
  // The page order must be one the order list offers with the resulting
  // layout and orientation.
  if (ok && orderSet < sets.size() && ctx->lpOrder) {
    MarkOfferedOrders(ctx);
    bool offered = false;
    std::string orders;
    for (uint16_t i = 0; i < ctx->lpOrder->count; ++i) {
      const OptionItem& option = ctx->lpOrder->Items()[i];
      if (!Offered(kOrderParam, option)) continue;
      offered = offered || option.value == ctx->lpOrder->current;
      orders += (orders.empty() ? "" : ", ") + OptionText(option);
    }
    if (!offered) {
      error = sets[orderSet].name + "=" + sets[orderSet].value +
              " cannot be set: the order list does not offer it with this layout and orientation (it offers " +
              orders + ")";
      ok = 0;
    }
  }
  // A change the page would not allow in the resulting settings (its control
  // disabled there) is refused, as the user could not have made it.
  if (ok) {
    EvaluateEnableRules(nullptr, ctx);
    for (const Changed& c : changed) {
      const std::string why = DisabledReason(c.item);
      if (why.empty()) continue;
      error = sets[c.set].name + "=" + sets[c.set].value + " cannot be set: " + why;
      ok = 0;
      break;
    }
  }
  // A form file named is kept in the Form page's list, as the sheet's OK
  // keeps it, so that the settings name it wherever they are taken up.
  if (ok && form && !SaveFormList(ctx)) {
    error = std::string(kFormKey) + "=" + form->value + ": the Form page's list of form files cannot be kept";
    ok = 0;
  }
  if (ok) {
    BindItems(ctx);
    CommitItems(ctx);
  }
  FreeDeferredChange(nullptr, ctx);
  StrDllUnload();
  if (!ok) errorOut = error;
  return ok != 0;
}

std::string ExplainSettings(UiContext* ctx, UiContext* defaults) {
  StrDllLoad();
  PaperLoadNames();
  BindItems(ctx);
  std::string text = Explain(ctx, defaults);
  StrDllUnload();
  return text;
}

std::string ListSettings(UiContext* ctx) {
  StrDllLoad();
  PaperLoadNames();
  MarkOfferedOrders(ctx);
  BindItems(ctx);
  std::string text;
  for (uint16_t param = 1; param < kFirstListItemParam; ++param) {
    const char* name = ParamNameOf(param);
    if (!name) continue;
    // A key that no page sets is not offered (any value of it is refused).
    if (UnsettableRow(name, "")) continue;
    const Described d = Describe(ctx, param);
    if (!d.settable) continue;
    // A key that refuses even the value it holds (derived, read-only or
    // kept by a list) is no setting a user makes: it is not offered.
    if (d.value.empty() || d.value[0] != '"') {
      UiContext* trial = UiContextClone(ctx);
      std::string refused;
      const bool takes = trial && ResolveSettingsByName(trial, {{name, d.value.substr(0, d.value.find(' '))}}, refused);
      UiContextFree(&trial);
      BindItems(ctx);
      if (!takes) continue;
    }
    const int row = ItemRowOf(param, 0xFFFF);
    const std::string caption = row >= 0 ? PlainCaption(GetItemCaption(kUiItems[row].id)) : "";
    text += std::string(name) + "=" + d.value + (caption.empty() ? "" : "  \"" + caption + "\"") + "\n    " +
            d.allowed + "\n";
    // The watermark by its name, beside the switch that prints it.
    if (param == kWatermarkUseParam) {
      const WmListTable* t = Watermarks(ctx);
      const int i = ctx->bWatermarkFixed;
      const std::string now = i > 0 && i < WatermarkCount(t) ? ToUtf8(t->entries[i].text.Str().c_str()) : "";
      text += std::string(kWatermarkKey) + "=\"" + now + "\"\n    the name of a watermark of the list (" +
              WatermarkNames(ctx) + "); turns Watermark_Use on\n";
    }
    // The form file beside the form modes that need it.
    if (param == FindParamByName("lpOverlay")) {
      const uint16_t mode = OverlayMode(ctx);
      const FormListTable* forms = ctx->listGroup ? ctx->listGroup->form : nullptr;
      const WCHAR* field = nullptr;
      if (forms && mode == kOverlayCreate) field = forms->CreateFileName;
      if (forms && forms->names && mode == kOverlayPrint && ctx->bOverlayIndex < kFormNames)
        field = forms->names[ctx->bOverlayIndex];
      const std::string now =
          field ? ToUtf8(std::u16string(field, std::find(field, field + kFormNameUnits, u'\0')).c_str()) : "";
      text += std::string(kFormKey) + "=\"" + now +
              "\"\n    the full path of a .qmr file on drive C:, the form file lpOverlay=2 writes or lpOverlay=3 "
              "prints over (the form modes need it)\n";
    }
  }
  StrDllUnload();
  return text;
}

}  // namespace zt
