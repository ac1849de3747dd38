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
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "ui/dialogs/dialogs.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/pages/setup.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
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
    case 2430: return "the insert defaults dialog";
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

// A setting that another needs: its key, the value --set gives it, and where
// more values serve, all of them in words ("2 or 3", "1..50").
struct Need {
  std::string name, value, serves;
};

void AddNeed(std::vector<Need>& needs, const Need& need) {
  for (const Need& n : needs)
    if (n.name == need.name) return;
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
  Need need{key, std::to_string(static_cast<int16_t>(values.front())), ""};
  for (size_t i = 1; i < values.size(); ++i)
    need.serves += " or " + std::to_string(static_cast<int16_t>(values[i]));
  if (!need.serves.empty()) need.serves = need.value + need.serves;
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
    if (o.value >= 0) AddSettingNeed(ctx, o.control, {OpeningValue(o)}, needs, depth);
    break;
  }
}

const KeyNeeds* KeyNeedsRow(uint16_t param) {
  const char* key = ParamNameOf(param);
  for (const KeyNeeds& row : kKeyNeeds)
    if (key && std::strcmp(row.key, key) == 0) return &row;
  return nullptr;
}

// "LO..HI", or "LO" for a range of one value.
std::string RangeText(long lo, long hi) { return lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi); }

// A need whose value is a range of the key's (kKeyNeeds): "LO..HI", ".." (the
// range the key takes in ctx's settings) or "!OTHER" (any value but the one
// the setting OTHER holds): what serves in words, and --set gives it the
// first value that serves.
void SetRange(UiContext* ctx, uint16_t param, Need& need) {
  const std::string text = need.value;
  long lo = 0, hi = 0;
  if (text[0] == '!' || text == "..") {
    NumberRange(ctx, param, &lo, &hi);
  } else {
    lo = std::strtol(text.c_str(), nullptr, 10);
    hi = std::strtol(text.c_str() + text.find("..") + 2, nullptr, 10);
  }
  need.serves = RangeText(lo, hi);
  if (text[0] == '!') {
    const std::vector<uint16_t> other = ItemsShowing(FindParamByName(text.c_str() + 1));
    const long taken = other.empty() ? lo - 1 : static_cast<int16_t>(GetItemValue(other.front()));
    if (taken >= lo && taken <= hi) {
      need.serves = taken > lo ? RangeText(lo, taken - 1) : "";
      if (taken < hi) need.serves += (need.serves.empty() ? "" : " or ") + RangeText(taken + 1, hi);
      if (taken == lo) lo = taken + 1;
    }
  }
  need.value = std::to_string(lo);
}

// The KEY=VALUE words of a field of the tables, separated by blanks.
std::vector<NamedSetting> TableWords(const char* words) {
  std::vector<NamedSetting> settings;
  std::istringstream in(words);
  for (std::string word; in >> word;) {
    const size_t eq = word.find('=');
    settings.push_back({word.substr(0, eq), word.substr(eq + 1)});
  }
  return settings;
}

// The words as needs: a value that is a range (SetRange) says what of it serves.
std::vector<Need> WordNeeds(UiContext* ctx, const char* words) {
  std::vector<Need> needs;
  for (const NamedSetting& word : TableWords(words)) {
    Need need{word.name, word.value, ""};
    if (need.value.find("..") != std::string::npos || need.value[0] == '!')
      SetRange(ctx, FindParamByName(need.name.c_str()), need);
    needs.push_back(need);
  }
  return needs;
}

// The words of a kKeyNeeds field as needs, each after what it requires.
void AddWords(UiContext* ctx, const char* words, std::vector<Need>& needs) {
  for (const Need& need : WordNeeds(ctx, words)) {
    const uint16_t param = FindParamByName(need.name.c_str());
    const std::vector<uint16_t> items = ItemsShowing(param);
    if (!items.empty()) AddItemNeeds(ctx, items.front(), needs);
    for (const NamedSetting& required : RequiredOf(param)) AddNeed(needs, {required.name, required.value, ""});
    AddNeed(needs, need);
  }
}

// What the item's setting requires (kKeyNeeds) and the settings lack, as the
// state of the first such setting's control; empty when nothing is lacking.
std::string LackingRequirement(uint16_t item) {
  const int row = FindItemRow(item);
  if (row < 0) return {};
  for (const NamedSetting& need : RequiredOf(kUiItems[row].param)) {
    const std::vector<uint16_t> items = ItemsShowing(FindParamByName(need.name.c_str()));
    if (!items.empty() && std::to_string(static_cast<int16_t>(GetItemValue(items.front()))) != need.value)
      return ItemState(items.front());
  }
  return {};
}

// Needs in words: "A=1, B=2 or 3 and C=1..50".
std::string NeedsWords(const std::vector<Need>& needs) {
  std::string text;
  for (size_t i = 0; i < needs.size(); ++i)
    text += (i == 0 ? "" : i + 1 == needs.size() ? " and " : ", ") + needs[i].name + "=" +
            (needs[i].serves.empty() ? needs[i].value : needs[i].serves);
  return text;
}

// Watermark_Use=1 prints only with a watermark chosen: a need of it names
// one (the chosen one, else the list's first) by its name.
void ChooseWatermarkForNeeds(const UiContext* ctx, std::vector<Need>& needs) {
  for (Need& need : needs) {
    if (need.name != "Watermark_Use" || need.value != "1") continue;
    const WmListTable* t = ctx->listGroup ? ctx->listGroup->watermark : nullptr;
    const int count = t && t->entries ? std::min<int>(t->count, kWmEntries) : 0;
    int entry = ctx->bWatermarkFixed > 0 && ctx->bWatermarkFixed < count ? ctx->bWatermarkFixed : 1;
    if (entry < count) need = {kWatermarkKey, ToUtf8(t->entries[entry].text.Str().c_str()), ""};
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

std::string KeyCaption(uint16_t param) {
  const std::vector<uint16_t> items = ItemsShowing(param);
  return items.empty() ? std::string() : PlainCaption(GetItemCaption(items.front()));
}

std::vector<uint16_t> KeysOfCaption(const std::string& text) {
  std::vector<uint16_t> params;
  const std::string wanted = Folded(text);
  for (const std::string& key : SettableKeys()) {
    const uint16_t param = FindParamByName(key.c_str());
    const std::string caption = param ? KeyCaption(param) : "";
    if (!caption.empty() && Folded(caption) == wanted) params.push_back(param);
  }
  return params;
}

std::vector<std::string> KeysHolding(const std::string& text) {
  const std::string wanted = Folded(text);
  if (wanted.size() < 3) return {};
  // Ranked: the name begins with it, the name behind its "lp" or "POD_"
  // does, the name holds it, the caption holds it or it holds the caption;
  // in the listing's order within a rank.
  std::vector<std::pair<int, std::string>> found;
  for (const std::string& key : SettableKeys()) {
    const std::string name = Folded(key);
    std::string stem = name;
    for (const char* prefix : {"lppod_", "pod_", "lp"})
      if (stem.rfind(prefix, 0) == 0) {
        stem.erase(0, std::strlen(prefix));
        break;
      }
    const uint16_t param = FindParamByName(key.c_str());
    const std::string caption = param ? Folded(KeyCaption(param)) : "";
    int rank = name.rfind(wanted, 0) == 0                    ? 0
               : stem.rfind(wanted, 0) == 0                  ? 1
               : name.find(wanted) != std::string::npos      ? 2
               : !caption.empty() && (caption.find(wanted) != std::string::npos ||
                                      (caption.size() >= 6 && wanted.find(caption) != std::string::npos))
                   ? 3
                   : -1;
    if (rank >= 0) found.emplace_back(rank, key);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> keys;
  for (const auto& [rank, key] : found) keys.push_back(key);
  return keys;
}

std::string NearestKeys(const std::string& name) {
  // The keys whose name or caption holds what was typed; else those spelt
  // nearest to it.
  std::vector<std::string> near = KeysHolding(name);
  if (near.empty()) {
    const size_t limit = std::max<size_t>(2, name.size() / 4);
    std::vector<std::pair<size_t, std::string>> spelt;
    for (const std::string& key : SettableKeys()) {
      const size_t d = Distance(name, key);
      if (d <= limit) spelt.emplace_back(d, key);
    }
    std::stable_sort(spelt.begin(), spelt.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [d, key] : spelt) near.push_back(key);
  }
  if (near.size() > 3) near.resize(3);
  std::string text;
  for (size_t i = 0; i < near.size(); ++i)
    text += (i == 0 ? "" : i + 1 == near.size() ? " or " : ", ") + near[i];
  return text;
}

std::string ValueAsNumber(UiContext* ctx, uint16_t param, const std::string& text) {
  if (IsNumber(text.c_str()) || !ctx) return text;
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex) return text;
  // A choice as settings list gives it whole: "9 (A4)".
  if (const size_t open = text.find(" ("); open != std::string::npos && text.back() == ')' &&
                                           IsNumber(text.substr(0, open).c_str()))
    return text.substr(0, open);
  const std::string wanted = Folded(text);
  // A number in full-width digits ("３", "－１").
  const uint16_t type = ctx->paramRt[row].type;
  if (type != UIPARAM_TEXT && type != UIPARAM_TEXT_BLOCK && IsNumber(wanted.c_str())) return wanted;
  const std::vector<uint16_t> items = ItemsShowing(param);
  // The caption of a value as the pages, --explain and defaults give it.
  auto captionOf = [&](uint16_t value) {
    for (uint16_t item : items)
      if (const WCHAR* caption = GetValueCaption(item, value); caption && *caption && Folded(ToUtf8(caption)) == wanted)
        return true;
    return false;
  };
  if (type == UIPARAM_CHECK) {
    if (wanted == "on" || captionOf(1)) return "1";
    if (wanted == "off" || captionOf(0)) return "0";
    return text;
  }
  const BoundList list = ListOf(ctx, param);
  for (size_t i = 0; list.head && i < list.head->count; ++i) {
    const uint16_t value = list.compact ? static_cast<const CompactOptionList*>(list.head)->Items()[i].value
                                        : static_cast<const OptionList*>(list.head)->Items()[i].value;
    const std::string name = ChoiceName(list, i, items.empty() ? 0 : items.front());
    if ((!name.empty() && Folded(name) == wanted) || captionOf(value))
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
    // The switch that disables it, or, where the page's own code decides, the
    // setting it requires that is missing.
    const uint16_t by = GetEnableMaster(item);
    const std::string state = by != 65535 && by != 0 && FindItemRow(by) >= 0 ? ItemState(by) : LackingRequirement(item);
    reason = "the page disables it in these settings" + (state.empty() ? std::string() : ": " + state);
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
  std::vector<Need> needs;
  const std::vector<uint16_t> items = ItemsShowing(param);
  if (!items.empty()) AddItemNeeds(ctx, items.front(), needs);
  if (const KeyNeeds* row = KeyNeedsRow(param)) {
    AddWords(ctx, row->needs, needs);
    AddWords(ctx, row->with, needs);
  }
  ChooseWatermarkForNeeds(ctx, needs);
  std::vector<NamedSetting> settings;
  for (const Need& need : needs) settings.push_back({need.name, need.value});
  return settings;
}

std::string WordsText(UiContext* ctx, const char* words) {
  return NeedsWords(WordNeeds(ctx, words));
}

std::vector<NamedSetting> RequiredOf(uint16_t param) {
  const KeyNeeds* row = KeyNeedsRow(param);
  return TableWords(row ? row->needs : "");
}

std::string NeedsText(UiContext* ctx, uint16_t param) {
  EvaluateEnableRules(nullptr, ctx);
  const KeyNeeds* row = KeyNeedsRow(param);
  auto way = [&](uint16_t item) {
    std::vector<Need> needs;
    if (item) AddItemNeeds(ctx, item, needs);
    if (row) {
      AddWords(ctx, row->needs, needs);
      AddWords(ctx, row->with, needs);
    }
    ChooseWatermarkForNeeds(ctx, needs);
    return NeedsWords(needs);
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

bool IsNumber(const char* text, long* value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (value) *value = v;
  return *text && end && !*end;
}

}  // namespace zt
