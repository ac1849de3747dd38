// The settings --set names, as a person types them and as the pages show them.
#include "tools/zt735/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/listgroup.h"
#include "settings/optslot.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/unsettable.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/zoom.h"
#include "ui/storage/lists.h"

namespace zt {

namespace {

using plat::ToUtf8;

// Distance of two keys by their letters, ASCII case aside.
size_t Distance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      const size_t next = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = row[j];
      row[j] = next;
    }
  }
  return row[b.size()];
}

// Every key --set takes: the named parameters that no row refuses whole,
// and the keys of its own (Watermark, Form).
std::vector<std::string> SettableKeys() {
  std::vector<std::string> keys = {kWatermarkKey, kFormKey};
  for (uint16_t param = 1; param < kFirstListItemParam; ++param) {
    const char* name = ParamNameOf(param);
    if (!name) continue;
    const bool refused = std::any_of(std::begin(kUnsettableSettings), std::end(kUnsettableSettings),
                                     [&](const UnsettableSetting& row) {
                                       return row.value < 0 && std::strcmp(row.name, name) == 0;
                                     });
    if (!refused) keys.push_back(name);
  }
  return keys;
}

// The option list or compact list a parameter is bound to, with its type.
struct BoundList {
  const OptionListHeader* head = nullptr;
  bool compact = false;
};
BoundList ListOf(UiContext* ctx, uint16_t param) {
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex) return {};
  const uint16_t type = ctx->paramRt[row].type;
  if (type != UIPARAM_OPTION_LIST && type != UIPARAM_COMPACT_LIST) return {};
  uint8_t* slot = nullptr;
  uint32_t size = 0;
  uint16_t fieldType = 0;
  CallParamBinder(param, row, ctx, &slot, &size, &fieldType);
  return {reinterpret_cast<const OptionListHeader*>(slot), type == UIPARAM_COMPACT_LIST};
}

// The name a list gives option i: its own, else the caption of the value.
std::string ChoiceName(const BoundList& list, size_t i, uint16_t item) {
  uint16_t value = 0;
  const WCHAR* name = nullptr;
  if (list.compact) {
    value = static_cast<const CompactOptionList*>(list.head)->Items()[i].value;
  } else {
    const OptionItem& option = static_cast<const OptionList*>(list.head)->Items()[i];
    value = option.value;
    const std::u16string own(option.name, std::find(option.name, option.name + kOptionNameUnits, u'\0'));
    if (!own.empty()) return ToUtf8(own.c_str());
  }
  if (item) name = GetValueCaption(item, value);
  return name && *name ? ToUtf8(name) : std::string();
}


std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The name of a page or feature dialog, as the reasons give it.
std::string PlaceName(uint16_t page) {
  switch (page) {
    case 100: return "the Setup page";
    case 200: return "the Cover and insert sheets page";
    case 300: return "the Finishing page";
    case 400: return "the Form page";
    case 500: return "the Watermark page";
    case 600: return "the Image page";
    case 700: return "the Font page";
    case 800: return "the Options page";
    case 2020: return "the OHP interleave dialog";
    case 2300: return "the binding-margin dialog";
    case 2320: return "the image-shift dialog";
    case 2355: return "the print-position dialog";
  }
  return "dialog " + std::to_string(page);
}

// Why the unit of `item` is missing; empty when its device rules hold.
std::string MissingUnit(uint16_t item) {
  if (GetDeviceEnableState(item)) return {};
  for (size_t i = 0; i < g_deviceEnableRuleCount; ++i)
    if (kDeviceEnableRules[i].control == item)
      return "the unit it needs is not installed: " + ItemState(kDeviceEnableRules[i].master) +
             "; " + kWhereUnitsAreSet;
  return "the unit it needs is not installed";
}

// Whether an opener of a dialog opens it in the settings evaluated.
bool Opens(const UiContext* ctx, const DialogOpener& o) {
  if (!ShownEnabled(ctx, o.control)) return false;
  if (o.value < 0) return true;
  const uint16_t now = GetItemValue(o.control);
  return o.flag ? (now & o.value) == o.value : now == o.value;
}

// A value of the opener's list that opens its dialog (for a flag, the first
// choice carrying it).
int OpeningValue(const DialogOpener& o) {
  if (!o.flag) return o.value;
  const ItemOptions options = GetItemOptions(o.control);
  for (uint16_t i = 0; i < options.count(); ++i)
    if ((options.value(i) & o.value) == o.value) return options.value(i);
  return o.value;
}

void AddNeed(std::vector<NamedSetting>& needs, const NamedSetting& need) {
  for (const NamedSetting& n : needs)
    if (n.name == need.name) return;
  needs.push_back(need);
}

void AddItemNeeds(UiContext* ctx, uint16_t item, std::vector<NamedSetting>& needs, int depth = 0);
void AddWords(UiContext* ctx, const char* words, std::vector<NamedSetting>& needs);

// The item's setting at `value` with what its item needs first.
void AddSettingNeed(UiContext* ctx, uint16_t item, int value, std::vector<NamedSetting>& needs, int depth) {
  const int row = FindItemRow(item);
  const char* key = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
  if (!key) return;
  AddItemNeeds(ctx, item, needs, depth + 1);
  AddNeed(needs, {key, std::to_string(static_cast<int16_t>(value))});
}

void AddItemNeeds(UiContext* ctx, uint16_t item, std::vector<NamedSetting>& needs, int depth) {
  if (depth > 8) return;
  // The units of the first way its device rules allow (an AND chain whole),
  // unless the units installed allow it already.
  for (size_t i = 0; i < g_deviceEnableRuleCount && !GetDeviceEnableState(item); ++i) {
    if (kDeviceEnableRules[i].control != item) continue;
    size_t j = i;
    do {
      AddSettingNeed(ctx, kDeviceEnableRules[j].master, kDeviceEnableRules[j].value, needs, depth);
      ++j;
    } while (kDeviceEnableRules[i].term == 1 && j < g_deviceEnableRuleCount && kDeviceEnableRules[j].control == 0 &&
             (kDeviceEnableRules[j].term == 2 || kDeviceEnableRules[j].term == 3));
    break;
  }
  // Its switch: the master of its first enable rule, at the first value of
  // its rule's alternatives that the master's control offers.
  const int rule = FindEnableRow(item);
  if (rule >= 0 && kEnableRules[rule].kind != kEnableCallback && kEnableRules[rule].master != 0 &&
      FindItemRow(kEnableRules[rule].master) >= 0) {
    const uint16_t master = kEnableRules[rule].master;
    int value = kEnableRules[rule].value;
    const ItemOptions options = GetItemOptions(master);
    for (size_t j = rule; options && options.find(static_cast<uint16_t>(value)) < 0 && j + 1 < g_enableRuleCount &&
                          kEnableRules[j + 1].control == 0 && kEnableRules[j + 1].master == master;)
      value = kEnableRules[++j].value;
    AddSettingNeed(ctx, master, value, needs, depth);
  }
  // A dialog's setting: what opens the dialog.
  const uint16_t page = GetItemPage(item);
  for (const DialogOpener& o : kDialogOpeners) {
    if (o.dialog != page) continue;
    AddItemNeeds(ctx, o.control, needs, depth + 1);
    AddWords(ctx, o.needs, needs);
    if (o.value >= 0) AddSettingNeed(ctx, o.control, OpeningValue(o), needs, depth);
    break;
  }
}

const KeyNeeds* KeyNeedsRow(uint16_t param) {
  const char* key = ParamNameOf(param);
  for (const KeyNeeds& row : kKeyNeeds)
    if (key && std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

// The KEY=VALUE words of a kKeyNeeds field, each after what it requires.
void AddWords(UiContext* ctx, const char* words, std::vector<NamedSetting>& needs) {
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    const NamedSetting need{word.substr(0, eq), word.substr(eq + 1)};
    const uint16_t param = FindParamByName(need.name.c_str());
    const std::vector<uint16_t> items = ItemsShowing(param);
    if (!items.empty()) AddItemNeeds(ctx, items.front(), needs);
    for (const NamedSetting& required : RequiredOf(param)) AddNeed(needs, required);
    AddNeed(needs, need);
  }
}

// Watermark_Use=1 prints only with a watermark chosen: a need of it names
// one (the chosen one, else the list's first) by its name.
void ChooseWatermarkForNeeds(const UiContext* ctx, std::vector<NamedSetting>& needs) {
  for (NamedSetting& need : needs) {
    if (need.name != "Watermark_Use" || need.value != "1") continue;
    const WmListTable* t = ctx->listGroup ? ctx->listGroup->watermark : nullptr;
    const int count = t && t->entries ? std::min<int>(t->count, kWmEntries) : 0;
    int entry = ctx->bWatermarkFixed > 0 && ctx->bWatermarkFixed < count ? ctx->bWatermarkFixed : 1;
    if (entry < count) need = {kWatermarkKey, ToUtf8(t->entries[entry].text.Str().c_str())};
  }
}

}  // namespace

std::string PlainCaption(const WCHAR* caption) {
  std::u16string text = caption ? caption : u"";
  for (size_t at; (at = text.find(u"(&")) != std::u16string::npos && at + 3 < text.size() + 1 &&
                  text.find(u')', at) == at + 3;)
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

std::string ItemState(uint16_t item) {
  const int row = FindItemRow(item);
  const char* key = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
  return PlainCaption(GetItemCaption(item)) + " (" + (key ? key : std::to_string(item)) + ") is " +
         ValueText(item, GetItemValue(item));
}

std::vector<uint16_t> ItemValues(UiContext* ctx) {
  BindItems(ctx);
  std::vector<uint16_t> values(g_uiItemCount);
  for (size_t row = 0; row < g_uiItemCount; ++row) values[row] = GetItemValue(kUiItems[row].id);
  return values;
}

std::vector<std::string> ChangedItems(UiContext* ctx, const std::vector<uint16_t>& before) {
  BindItems(ctx);
  std::vector<std::string> lines;
  std::vector<const void*> seen;
  for (size_t row = 0; row < g_uiItemCount && row < before.size(); ++row) {
    const UiItem& item = kUiItems[row];
    const void* slot = ItemRowStorage(row);
    if (!slot || std::find(seen.begin(), seen.end(), slot) != seen.end()) continue;
    seen.push_back(slot);
    const uint16_t now = GetItemValue(item.id);
    if (now == before[row]) continue;
    const char* key = ParamNameOf(item.param);
    lines.push_back(PlainCaption(GetItemCaption(item.id)) + " (" + (key ? key : std::to_string(item.id)) + ") from " +
                    ValueText(item.id, before[row]) + " to " + ValueText(item.id, now));
  }
  return lines;
}

std::string NearestKeys(const std::string& name) {
  const size_t limit = std::max<size_t>(2, name.size() / 4);
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& key : SettableKeys()) {
    const size_t d = Distance(name, key);
    if (d <= limit) near.emplace_back(d, key);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (near.size() > 3) near.resize(3);
  std::string text;
  for (size_t i = 0; i < near.size(); ++i)
    text += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i].second;
  return text;
}

std::string ValueAsNumber(UiContext* ctx, uint16_t param, const std::string& text) {
  if (IsNumber(text.c_str()) || !ctx) return text;
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex) return text;
  if (ctx->paramRt[row].type == UIPARAM_CHECK) {
    if (Lower(text) == "on") return "1";
    if (Lower(text) == "off") return "0";
    return text;
  }
  const BoundList list = ListOf(ctx, param);
  const std::vector<uint16_t> items = ItemsShowing(param);
  for (size_t i = 0; list.head && i < list.head->count; ++i) {
    const uint16_t value = list.compact ? static_cast<const CompactOptionList*>(list.head)->Items()[i].value
                                        : static_cast<const OptionList*>(list.head)->Items()[i].value;
    const std::string name = ChoiceName(list, i, items.empty() ? 0 : items.front());
    if (!name.empty() && (name == text || Lower(name) == Lower(text)))
      return std::to_string(static_cast<int16_t>(value));
  }
  return text;
}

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

bool ShownEnabled(const UiContext* ctx, uint16_t item, std::string* why) {
  std::string reason = MissingUnit(item);
  if (reason.empty() && !IsItemEnabled(item)) {
    const uint16_t by = GetEnableMaster(item);
    reason = "the page disables it in these settings" +
             (by != 65535 && by != 0 && FindItemRow(by) >= 0 ? ": " + ItemState(by) : std::string());
  }
  if (reason.empty() && item == kIdcSetupZoomEdit && !ZoomFieldEnabled(ctx, true))
    reason = "the zoom field takes a zoom only with an output paper of its own (lpOutputPaper other than 257) and "
             "without N-up, booklet or a reducing binding margin";
  const uint16_t page = GetItemPage(item);
  if (reason.empty() && page == kDlgImageShift && !ImgShiftControlEnabled(ctx, item))
    reason = "the image-shift dialog greys it while " +
             ItemState(GetItemValue(kIdcShiftDriverValues) != 0 ? kIdcShiftDriverValues : kIdcShiftBackAutoCheck) +
             (GetItemValue(kIdcShiftDriverValues) != 0 ? " (the printer's own shifts apply)"
                                                       : " (the back side follows the front side's shifts)");
  if (reason.empty() && page >= kFirstDialogItemPage) {
    const DialogOpener* first = nullptr;
    bool opened = false;
    for (const DialogOpener& o : kDialogOpeners)
      if (o.dialog == page) {
        if (!first) first = &o;
        opened = opened || Opens(ctx, o);
      }
    if (first && !opened)
      reason = "it is a setting of " + PlaceName(page) + ", which " + PlaceName(GetItemPage(first->control)) +
               " opens only " + (first->value < 0 ? "while it is enabled" : "for another choice") + ": " +
               ItemState(first->control);
  }
  if (why) *why = reason;
  return reason.empty();
}

std::vector<Choice> ShownChoices(UiContext* ctx, uint16_t item) {
  std::vector<Choice> shown;
  UiContext* copy = UiContextClone(ctx);
  if (!copy) return shown;
  BindItems(copy);
  EvaluateEnableRules(nullptr, copy);
  if (MarkShownOptions(copy, item)) {
    const auto* list = static_cast<const OptionList*>(GetItemOptions(item).header());
    for (uint16_t i = 0; i < list->count; ++i) {
      const OptionItem& option = list->Items()[i];
      if (option.state != OPTSTATE_ALLOWED) continue;
      const std::string name = ChoiceName({list, false}, i, item);
      shown.push_back({option.value, std::to_string(static_cast<int16_t>(option.value)) +
                                         (name.empty() ? "" : " (" + name + ")")});
    }
  }
  UiContextFree(&copy);
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  return shown;
}

std::vector<NamedSetting> NeedsOf(UiContext* ctx, uint16_t param) {
  EvaluateEnableRules(nullptr, ctx);
  std::vector<NamedSetting> needs;
  const std::vector<uint16_t> items = ItemsShowing(param);
  if (!items.empty()) AddItemNeeds(ctx, items.front(), needs);
  if (const KeyNeeds* row = KeyNeedsRow(param)) {
    AddWords(ctx, row->needs, needs);
    AddWords(ctx, row->with, needs);
  }
  ChooseWatermarkForNeeds(ctx, needs);
  return needs;
}

std::vector<NamedSetting> RequiredOf(uint16_t param) {
  std::vector<NamedSetting> required;
  const KeyNeeds* row = KeyNeedsRow(param);
  std::istringstream words(row ? row->needs : "");
  for (std::string word; words >> word;) {
    const size_t eq = word.find('=');
    required.push_back({word.substr(0, eq), word.substr(eq + 1)});
  }
  return required;
}

std::string NeedsText(UiContext* ctx, uint16_t param) {
  EvaluateEnableRules(nullptr, ctx);
  const KeyNeeds* row = KeyNeedsRow(param);
  auto way = [&](uint16_t item) {
    std::vector<NamedSetting> needs;
    if (item) AddItemNeeds(ctx, item, needs);
    if (row) {
      AddWords(ctx, row->needs, needs);
      AddWords(ctx, row->with, needs);
    }
    ChooseWatermarkForNeeds(ctx, needs);
    std::string text;
    for (size_t i = 0; i < needs.size(); ++i)
      text += (i == 0 ? "" : i + 1 == needs.size() ? " and " : ", ") + needs[i].name + "=" + needs[i].value;
    return text;
  };
  const std::vector<uint16_t> items = ItemsShowing(param);
  if (items.empty()) {
    const std::string text = way(0);
    return text.empty() ? text : "needs " + text;
  }
  std::string text;
  std::vector<uint16_t> places;
  for (uint16_t item : items) {
    const uint16_t page = GetItemPage(item);
    if (std::find(places.begin(), places.end(), page) != places.end()) continue;
    places.push_back(page);
    const std::string needs = way(item);
    if (needs.empty()) return {};  // one way needs nothing
    text += (text.empty() ? "needs " : ", or ") + needs + " (" + PlaceName(page) + ")";
  }
  return text;
}

bool IsNumber(const char* text, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (value) *value = v;
  return *text && end && !*end;
}

}  // namespace zt
