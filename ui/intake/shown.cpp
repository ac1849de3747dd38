// What the pages show of the settings and let a person change.
#include "ui/intake/shown.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/routes.h"
#include "ui/intake/named.h"
#include "ui/intake/trial.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/rules/zoom.h"
#include "ui/storage/lists.h"

namespace intake {

namespace {

ItemState StateOf(uint16_t item) { return {item, GetItemValue(item)}; }

// Why the unit of `item` is missing; None when its device rules hold.
Why MissingUnit(uint16_t item) {
  if (GetDeviceEnableState(item)) return {};
  for (size_t i = 0; i < g_deviceEnableRuleCount; ++i)
    if (kDeviceEnableRules[i].control == item) return Why(Why::UnitMissing, StateOf(kDeviceEnableRules[i].master));
  return Why(Why::UnitMissing);
}

// Whether an opener of a dialog opens it in the settings evaluated.
bool Opens(const UiContext* ctx, const DialogOpener& o) {
  if (!ShownEnabled(ctx, o.control)) return false;
  if (o.value < 0) return true;
  const uint16_t now = GetItemValue(o.control);
  return o.flag ? (now & o.value) == o.value : now == o.value;
}

// The values of the opener's list that open its dialog (for a flag, every
// choice carrying it, any of which serves).
std::vector<int> OpeningValues(const DialogOpener& o) {
  if (!o.flag) return {o.value};
  std::vector<int> values;
  const ItemOptions options = GetItemOptions(o.control);
  for (uint16_t i = 0; i < options.count(); ++i)
    if ((options.value(i) & o.value) == o.value) values.push_back(options.value(i));
  if (values.empty()) values.push_back(o.value);
  return values;
}

const KeyNeeds* KeyNeedsRow(uint16_t param) {
  const char* key = ParamNameOf(param);
  for (const KeyNeeds& row : kKeyNeeds)
    if (key && std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

// The KEY=VALUE words of a field of the tables, separated by blanks.
std::vector<Need> TableWords(const char* words) {
  std::vector<Need> settings;
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    settings.push_back({word.substr(0, eq), word.substr(eq + 1), {}});
  }
  return settings;
}

// What the item's setting requires (kKeyNeeds) and the settings lack, as the
// state of the first such setting's control; none when nothing is lacking.
ItemState LackingRequirement(uint16_t item) {
  const int row = FindItemRow(item);
  if (row < 0) return {};
  for (const Need& need : RequiredOf(kUiItems[row].param)) {
    const std::vector<uint16_t> items = ItemsShowing(FindParamByName(need.key.c_str()));
    if (!items.empty() && std::to_string(static_cast<int16_t>(GetItemValue(items.front()))) != need.value)
      return StateOf(items.front());
  }
  return {};
}

// ---- What a setting needs ----------------------------------------------------

void AddNeed(std::vector<Need>& needs, const Need& need) {
  for (const Need& n : needs)
    if (n.key == need.key) return;
  needs.push_back(need);
}

void AddItemNeeds(UiContext* ctx, uint16_t item, std::vector<Need>& needs, int depth = 0);
void AddWords(UiContext* ctx, const char* words, std::vector<Need>& needs);

// The item's setting at the first of `values` (any of them serves) with what
// its item needs first, and what the page needs before it offers that value.
void AddSettingNeed(UiContext* ctx, uint16_t item, const std::vector<int>& values, std::vector<Need>& needs,
                    int depth) {
  const int row = FindItemRow(item);
  const char* key = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
  if (!key || values.empty()) return;
  AddItemNeeds(ctx, item, needs, depth + 1);
  for (const DialogOpener& o : kDialogOpeners)
    if (!o.flag && o.control == item && o.value == values.front()) AddWords(ctx, o.needs, needs);
  Need need{key, std::to_string(static_cast<int16_t>(values.front())), {}};
  if (values.size() > 1)
    for (int v : values) need.serves.push_back({static_cast<int16_t>(v), static_cast<int16_t>(v)});
  AddNeed(needs, need);
}

// The units the item's device rules ask for, unless the units installed allow
// it already: a unit any of whose values serves, as one need ("lpOutputUnit=2
// or 3"), else the first way whole (an AND chain).
void AddDeviceNeeds(UiContext* ctx, uint16_t item, std::vector<Need>& needs, int depth) {
  if (GetDeviceEnableState(item)) return;
  size_t i = 0;
  while (i < g_deviceEnableRuleCount && kDeviceEnableRules[i].control != item) ++i;
  if (i == g_deviceEnableRuleCount) return;
  size_t end = i + 1;
  while (end < g_deviceEnableRuleCount && kDeviceEnableRules[end].control == 0) ++end;
  bool oneUnit = true;
  std::vector<int> values;
  for (size_t j = i; j < end; ++j) {
    oneUnit = oneUnit && kDeviceEnableRules[j].term == 0 && kDeviceEnableRules[j].master == kDeviceEnableRules[i].master;
    values.push_back(kDeviceEnableRules[j].value);
  }
  if (oneUnit) return AddSettingNeed(ctx, kDeviceEnableRules[i].master, values, needs, depth);
  size_t j = i;
  do {
    AddSettingNeed(ctx, kDeviceEnableRules[j].master, {kDeviceEnableRules[j].value}, needs, depth);
    ++j;
  } while (kDeviceEnableRules[i].term == 1 && j < end &&
           (kDeviceEnableRules[j].term == 2 || kDeviceEnableRules[j].term == 3));
}

// The switch of the item: the master of its first enable rule, at the values
// of its rule's alternatives that the master's control offers (every one
// serves; the first is set).
void AddSwitchNeeds(UiContext* ctx, uint16_t item, std::vector<Need>& needs, int depth) {
  const int rule = FindEnableRow(item);
  if (rule < 0 || kEnableRules[rule].kind == kEnableCallback || kEnableRules[rule].master == 0 ||
      FindItemRow(kEnableRules[rule].master) < 0)
    return;
  const uint16_t master = kEnableRules[rule].master;
  const ItemOptions options = GetItemOptions(master);
  std::vector<int> values;
  for (size_t j = rule; j < g_enableRuleCount && (j == static_cast<size_t>(rule) || kEnableRules[j].control == 0) &&
                        kEnableRules[j].master == master;
       ++j)
    if (!options || options.find(static_cast<uint16_t>(kEnableRules[j].value)) >= 0)
      values.push_back(kEnableRules[j].value);
  if (values.empty()) values.push_back(kEnableRules[rule].value);
  AddSettingNeed(ctx, master, values, needs, depth);
}

void AddItemNeeds(UiContext* ctx, uint16_t item, std::vector<Need>& needs, int depth) {
  if (depth > 8) return;
  AddDeviceNeeds(ctx, item, needs, depth);
  AddSwitchNeeds(ctx, item, needs, depth);
  // A dialog's setting: what opens the dialog.
  const uint16_t page = GetItemPage(item);
  for (const DialogOpener& o : kDialogOpeners) {
    if (o.dialog != page) continue;
    AddItemNeeds(ctx, o.control, needs, depth + 1);
    AddWords(ctx, o.needs, needs);
    if (o.value >= 0) AddSettingNeed(ctx, o.control, OpeningValues(o), needs, depth);
    break;
  }
}

// A need whose value is a range of the key's (kKeyNeeds): "LO..HI", ".." (the
// range the key takes in ctx's settings), "!OTHER" (any value but the one
// the setting OTHER holds) or "!N" (any choice of the key's list but N):
// what serves, and the first value that serves as the value given.
void SetRange(UiContext* ctx, uint16_t param, Need& need) {
  const std::string text = need.value;
  if (text.size() > 1 && text[0] == '!' && std::isdigit(static_cast<unsigned char>(text[1]))) {
    need.except = text.substr(1);
    const std::vector<uint16_t> items = ItemsShowing(param);
    need.value = need.except;
    for (uint16_t value : items.empty() ? std::vector<uint16_t>{} : ShownValues(ctx, items.front()))
      if (std::to_string(static_cast<int16_t>(value)) != need.except) {
        need.value = std::to_string(static_cast<int16_t>(value));
        break;
      }
    return;
  }
  long lo = 0, hi = 0;
  if (text[0] == '!' || text == "..") {
    NumberRange(ctx, param, &lo, &hi);
  } else {
    lo = std::strtol(text.c_str(), nullptr, 10);
    hi = std::strtol(text.c_str() + text.find("..") + 2, nullptr, 10);
  }
  need.serves = {{lo, hi}};
  if (text[0] == '!') {
    const std::vector<uint16_t> other = ItemsShowing(FindParamByName(text.c_str() + 1));
    const long taken = other.empty() ? lo - 1 : static_cast<int16_t>(GetItemValue(other.front()));
    if (taken >= lo && taken <= hi) {
      need.serves.clear();
      if (taken > lo) need.serves.push_back({lo, taken - 1});
      if (taken < hi) need.serves.push_back({taken + 1, hi});
      if (taken == lo) lo = taken + 1;
    }
  }
  need.value = std::to_string(lo);
}

// The words of a kKeyNeeds field as needs, each after what it requires.
void AddWords(UiContext* ctx, const char* words, std::vector<Need>& needs) {
  for (const Need& need : WordNeeds(ctx, words)) {
    const uint16_t param = FindParamByName(need.key.c_str());
    const std::vector<uint16_t> items = ItemsShowing(param);
    if (!items.empty()) AddItemNeeds(ctx, items.front(), needs);
    for (const Need& required : RequiredOf(param)) AddNeed(needs, required);
    AddNeed(needs, need);
  }
}

// Watermark_Use=1 prints only with a watermark chosen: a need of it names
// one (the chosen one, else the list's first) by its name.
void ChooseWatermarkForNeeds(const UiContext* ctx, std::vector<Need>& needs) {
  for (Need& need : needs) {
    if (need.key != "Watermark_Use" || need.value != "1") continue;
    const std::vector<std::u16string> names = WatermarkNames(ctx);
    const size_t chosen = ctx->bWatermarkFixed;
    const size_t entry = chosen > 0 && chosen < names.size() ? chosen : 1;
    if (entry < names.size()) need = {kWatermarkKey, plat::ToUtf8(names[entry].c_str()), {}};
  }
}

}  // namespace

std::vector<uint16_t> ItemsShowing(uint16_t param, uint16_t value) {
  std::vector<uint16_t> items, later;
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    if (item.param != param || item.kind == kItemRestore) continue;
    // A radio button of a dialog that keeps no value row shows whichever value.
    const int16_t shows = item.kind == kItemRadio ? GetRadioButtonValue(item.id) : -1;
    if (shows >= 0 && value != 0xFFFF && static_cast<uint16_t>(shows) != value) continue;
    (item.page == kSetupPageId ? items : later).push_back(item.id);
  }
  items.insert(items.end(), later.begin(), later.end());
  return items;
}

Why WhyNotShown(const UiContext* ctx, uint16_t item) {
  if (Why unit = MissingUnit(item)) return unit;
  if (!IsItemEnabled(item)) {
    // The switch that disables it, or, where the page's own code decides, the
    // setting it requires that is missing.
    const uint16_t by = GetEnableMaster(item);
    return Why(Why::Disabled, by != 65535 && by != 0 && FindItemRow(by) >= 0 ? StateOf(by) : LackingRequirement(item));
  }
  if (item == kIdcSetupZoomEdit && !ZoomFieldEnabled(ctx, true)) return Why(Why::ZoomField);
  const uint16_t page = GetItemPage(item);
  if (page == kDlgImageShift && !ImgShiftControlEnabled(ctx, item))
    return Why(Why::ShiftGreyed,
               StateOf(GetItemValue(kIdcShiftDriverValues) != 0 ? kIdcShiftDriverValues : kIdcShiftBackAutoCheck));
  if (page >= kFirstDialogItemPage) {
    const DialogOpener* first = nullptr;
    bool opened = false;
    for (const DialogOpener& o : kDialogOpeners)
      if (o.dialog == page) {
        if (!first) first = &o;
        opened = opened || Opens(ctx, o);
      }
    if (first && !opened) return Why(Why::DialogClosed, StateOf(first->control), page, first->value >= 0);
  }
  return {};
}

std::vector<ShownOption> ShownOptions(UiContext* ctx, uint16_t item) {
  std::vector<ShownOption> shown;
  const Trial trial(ctx);
  UiContext* copy = trial.ctx();
  if (!copy) return shown;
  BindItems(copy);
  EvaluateEnableRules(nullptr, copy);
  if (MarkShownOptions(copy, item)) {
    const auto* list = static_cast<const OptionList*>(GetItemOptions(item).header());
    for (uint16_t i = 0; i < list->count; ++i) {
      const OptionItem& option = list->Items()[i];
      if (option.state != OPTSTATE_ALLOWED) continue;
      shown.push_back({option.value, std::u16string(option.name, std::find(option.name, option.name + kOptionNameUnits,
                                                                             u'\0'))});
    }
  }
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  return shown;
}

std::vector<uint16_t> ShownValues(UiContext* ctx, uint16_t item) {
  std::vector<uint16_t> values;
  for (const ShownOption& o : ShownOptions(ctx, item)) values.push_back(o.value);
  return values;
}

bool NumberRange(UiContext* ctx, uint16_t param, long* lo, long* hi) {
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex || ctx->paramRt[row].type != UIPARAM_NUMBER) return false;
  // A user-defined size: the custom-size limits of the paper source, in 0.1 mm.
  const char* key = ParamNameOf(param);
  const bool width = key && (std::strcmp(key, "UDPaperWidth") == 0 || std::strcmp(key, "UDMediaWidth") == 0);
  const bool length = key && (std::strcmp(key, "UDPaperLength") == 0 || std::strcmp(key, "UDMediaLength") == 0);
  if (width || length) {
    const CustomSizeLimitRow* limits = GetCustomSizeLimits(Cur(ctx->lpMediaSource), Cur(ctx->lpSourceUnit));
    *lo = 10L * (width ? limits->minWidth : limits->minLength);
    *hi = 10L * (width ? limits->maxWidth : limits->maxLength);
    return true;
  }
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t type = 0;
  CallParamBinder(param, row, ctx, &slot, &size, &type);
  if (!slot || OptFind(ctx->paramRt[row].optionId, nullptr) != OPT_TABLE_RANGE) return false;
  const auto* n = reinterpret_cast<const NumberSlot*>(slot);
  *lo = static_cast<int16_t>(n->minimum);
  *hi = static_cast<int16_t>(n->maximum);
  if (*hi < *lo) *lo = n->minimum, *hi = n->maximum;
  return true;
}

std::vector<Need> NeedsOf(UiContext* ctx, uint16_t param, uint16_t item) {
  EvaluateEnableRules(nullptr, ctx);
  std::vector<Need> needs;
  const std::vector<uint16_t> items = ItemsShowing(param);
  if (!item && !items.empty()) item = items.front();
  if (item) AddItemNeeds(ctx, item, needs);
  if (const KeyNeeds* row = KeyNeedsRow(param)) {
    AddWords(ctx, row->needs, needs);
    AddWords(ctx, row->with, needs);
  }
  ChooseWatermarkForNeeds(ctx, needs);
  return needs;
}

std::vector<Need> UnmetNeeds(const std::vector<Need>& needs) {
  std::vector<Need> unmet;
  for (const Need& need : needs) {
    const std::vector<uint16_t> items = ItemsShowing(FindParamByName(need.key.c_str()));
    bool met = !items.empty() && IsItemEnabled(items.front());
    if (met) {
      const long now = static_cast<int16_t>(GetItemValue(items.front()));
      if (!need.except.empty())
        met = std::to_string(now) != need.except;
      else if (need.serves.empty())
        met = std::to_string(now) == need.value;
      else
        met = std::any_of(need.serves.begin(), need.serves.end(),
                          [now](const Span& s) { return now >= s.lo && now <= s.hi; });
    }
    if (!met) unmet.push_back(need);
  }
  return unmet;
}

std::vector<Need> RequiredOf(uint16_t param) {
  const KeyNeeds* row = KeyNeedsRow(param);
  return TableWords(row ? row->needs : "");
}

std::vector<Need> WordNeeds(UiContext* ctx, const char* words) {
  std::vector<Need> needs = TableWords(words);
  for (Need& need : needs)
    if (need.value.find("..") != std::string::npos || need.value[0] == '!')
      SetRange(ctx, FindParamByName(need.key.c_str()), need);
  return needs;
}

bool TakesValue(UiContext* ctx, uint16_t param, long value) {
  const uint16_t row = UiContextFindRow(ctx, param);
  const uint16_t type = row == kNoIndex ? 0 : ctx->paramRt[row].type;
  if (type == UIPARAM_CHECK) return value == 0 || value == 1;
  if (type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST) {
    const std::vector<uint16_t> items = ItemsShowing(param);
    return !items.empty() && GetItemOptions(items.front()).find(static_cast<uint16_t>(value)) >= 0;
  }
  long lo = 0, hi = 0;
  return !NumberRange(ctx, param, &lo, &hi) || (value >= lo && value <= hi);
}

bool NoPageShows(uint16_t param) {
  return std::any_of(std::begin(kUnshownSettings), std::end(kUnshownSettings),
                     [&](const UnshownSetting& u) { return u.param == param; });
}

const DialogChoice* DialogOfChoice(const char* key, long value) {
  for (const DialogChoice& row : kDialogChoices)
    if (key && std::strcmp(row.key, key) == 0 && row.value == value) return &row;
  return nullptr;
}

bool DeviceSetting(uint16_t param) {
  const std::vector<uint16_t> items = ItemsShowing(param);
  return !items.empty() && std::all_of(items.begin(), items.end(),
                                       [](uint16_t item) { return GetItemPage(item) == kOptionsPageId; });
}

}  // namespace intake
