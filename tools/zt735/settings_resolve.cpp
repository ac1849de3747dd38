// Settings by name through the solver, and the lists of the settings.
#include "tools/zt735/settings_resolve.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "ui/dialogs/dialogs.h"
#include "ui/dialogs/setup_steps.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/pages/form.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/availability.h"
#include "ui/rules/changelists.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace zt {

namespace {

using plat::ToUtf8;

constexpr uint16_t kWatermarkUseParam = 37;  // Watermark_Use
constexpr uint16_t kPdlTypeParam = 98;       // lpPDLType
constexpr uint16_t kPasswordParam = 19;      // Password_Check
constexpr uint16_t kJobCombParam = 81;       // JobComb_Check
constexpr uint16_t kOverlayCreate = 2, kOverlayPrint = 3;  // lpOverlay's form modes

// Two key names alike, regardless of case.
bool SameKey(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
bool SameKeyNoCase(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) &&
         std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}


// ---- The tables of the settings that take a way of their own ---------------

// The row of kUnsettableSettings that refuses name=text; null when none does.
// The rows' parameters are looked up once: the settings list asks this of
// every choice of every list.
const UnsettableSetting* UnsettableRow(const char* name, const char* text) {
  static const std::array<uint16_t, std::size(kUnsettableSettings)> rowParams = [] {
    std::array<uint16_t, std::size(kUnsettableSettings)> params{};
    for (size_t i = 0; i < params.size(); ++i) params[i] = FindParamByName(kUnsettableSettings[i].name);
    return params;
  }();
  const uint16_t param = FindParamByName(name);
  long value = 0;
  const bool number = IsNumber(text, &value);
  for (size_t i = 0; i < rowParams.size(); ++i) {
    const UnsettableSetting& row = kUnsettableSettings[i];
    if (param && rowParams[i] == param && (row.value < 0 || (number && value == row.value))) return &row;
  }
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

// The row of kDialogValues for key=value; null when the choice is a value.
const DialogValue* DialogValueRow(const char* key, long value) {
  for (const DialogValue& row : kDialogValues)
    if (SameKey(row.key, key) && row.value == value) return &row;
  return nullptr;
}

std::string DialogValueText(const DialogValue& row) {
  return std::string(row.key) + "=" + std::to_string(row.value) + " cannot be set: it is no value but opens " +
         row.dialog + "; " + row.instead;
}

const UiOnlySetting* UiOnlyRow(const char* key) {
  for (const UiOnlySetting& row : kUiOnlySettings)
    if (SameKey(row.key, key)) return &row;
  return nullptr;
}

// Whether every control of a parameter is on the device sheet's Options
// page: a setting of the printer, which a job takes from the printer.
bool DeviceSetting(uint16_t param) {
  const std::vector<uint16_t> items = ItemsShowing(param);
  return !items.empty() && std::all_of(items.begin(), items.end(),
                                       [](uint16_t item) { return GetItemPage(item) == kOptionsPageId; });
}

std::string DeviceSettingText(const char* key) {
  return std::string(key) +
         " cannot be set for a job: it is a setting of the printer's device sheet (its installed units and "
         "language), which every job takes from the printer; " + kWhereUnitsAreSet;
}

// ---- Watermarks by name -----------------------------------------------------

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
    ctx->ActiveDialogId = kWatermarkPageId;
    ResolveAfterChangeTo(nullptr, ctx, kIdcWatermarkCheck, 1);
    BindItems(ctx);
  }
  if (GetItemValue(kIdcWatermarkCheck) != 1) {
    error = "the driver did not turn the watermark on for " + std::string(kWatermarkKey) + "=" + name;
    return false;
  }
  return true;
}

// ---- The form file of the form modes ----------------------------------------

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
  if (v == kFormPathNotWritable) error += ": " + WinError(GetLastError());
  return false;
}

// What a page's own code refuses of a value that its rules would take.
std::string PageRefusal(const UiContext* ctx, uint16_t param, long value) {
  // Not even the value it holds: no page changes it.
  if (param == kPdlTypeParam && ctx->lpPDLType && ctx->lpPDLType->current == 0)
    return "the Options page's language buttons change nothing while the printer speaks its own language, "
           "QUILM2 (lpPDLType=0)";
  if (param == kPasswordParam && value == 1 && ctx->Password_Check.current != 1 && StoredPasswordEmpty(ctx))
    return "a confidential print needs the password that the confidential-print dialog asks for, and none is "
           "stored; type it on the Setup page (zt735 sheet --script: page 100, click 144, and type it in the "
           "dialog)";
  if (param == kJobCombParam && value == 1 && ctx->JobComb_Check.current != 1 && StoredPasswordEmpty(ctx))
    return "a saved image needs the password of the user settings, and none is stored; type it on the Setup "
           "page (zt735 sheet --script: page 100, click 145, and type it in the dialog)";
  return {};
}

// A setting of the command as Apply took it: the key its name resolved to
// (a caption's among them) and its value as a number, with the words given.
struct GivenSetting {
  size_t set;
  uint16_t param;
  std::string number, named;
};

// Why the list item does not offer `value` in ctx's settings: the settings
// of every rule that prohibits it ("X (key) is V and ..."; each must change
// for it to be offered), else the hard-coded rule's name; empty when no rule
// does. `given` are settings of the command, so that one of them is named as
// the cause.
std::string NotOfferedBecause(UiContext* ctx, uint16_t item, uint16_t value, const std::vector<GivenSetting>& given) {
  const int i = GetItemOptions(item).find(value);
  if (i < 0) return {};
  std::vector<std::string> causes;
  const OptionReasons reasons = ExplainOptionFully(ctx, item, static_cast<uint16_t>(i));
  for (const CompletedRule& rule : reasons.rows) {
    std::string states;
    for (uint16_t t = 1; t < rule.terms; ++t) {
      const uint16_t other = rule.row[2 * t];
      states += (states.empty() ? "" : " and ") + ItemState(other);
      const int row = FindItemRow(other);
      const uint16_t param = row < 0 ? 0 : kUiItems[row].param;
      const std::string now = std::to_string(static_cast<int16_t>(GetItemValue(other)));
      for (const GivenSetting& set : given)
        if (param && set.param == param && set.number == now) {
          states += " (given as " + set.named + ")";
          break;
        }
    }
    if (!states.empty() && std::find(causes.begin(), causes.end(), states) == causes.end()) causes.push_back(states);
  }
  std::string text;
  for (size_t c = 0; c < causes.size(); ++c) text += (c == 0 ? "while " : ", and while ") + causes[c];
  for (size_t r = 0; r < reasons.rules.size(); ++r)
    text += std::string(r == 0 ? (text.empty() ? "by the rule of " : ", and by the rule of ") : " and of ") +
            reasons.rules[r];
  return text;
}

// ---- What a setting holds and takes ----------------------------------------

// The committed value of every item takes its current one, as a page does
// at Apply for the values it shows; then the layout's follow-up flags, which
// the solver changes without an item, are committed as Apply commits them,
// so the DEVMODE carries the solver's whole result.
void CommitItems(UiContext* ctx) {
  for (size_t row = 0; row < g_uiItemCount; ++row) CommitItemRow(row);
  CommitLayoutFlags(ctx);
}

// What a named parameter holds now and what it takes, as texts.
struct Described {
  bool settable = false;
  std::string value, allowed;
};

// Whether --set takes the choice `value` of key at all (not a row of the
// unsettable values, not a choice that opens a dialog).
bool TakesChoice(const char* key, uint16_t value) {
  return !UnsettableRow(key, std::to_string(static_cast<int16_t>(value)).c_str()) &&
         !DialogValueRow(key, static_cast<int16_t>(value));
}

// The choices the list item shows once what the parameter needs is on, set
// as --set sets it (on a copy of the settings); those of the settings as they
// are when that is refused, or while such a copy is being worked out.
std::vector<Choice> ChoicesWithNeeds(UiContext* ctx, uint16_t param, uint16_t item) {
  static int depth = 0;
  const std::vector<NamedSetting> needs = depth ? std::vector<NamedSetting>{} : NeedsOf(ctx, param);
  if (needs.empty()) return ShownChoices(ctx, item);
  UiContext* copy = UiContextClone(ctx);
  if (!copy) return {};
  std::string refused;
  ++depth;
  const bool taken = ResolveSettingsByName(copy, needs, refused, true);
  --depth;
  std::vector<Choice> shown = ShownChoices(taken ? copy : ctx, item);
  UiContextFree(&copy);
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  return shown;
}

// The choices of a list parameter as --set takes them: those the list of
// its first control shows in these settings, else all of the list's.
std::string ListChoices(UiContext* ctx, uint16_t param, const OptionListHeader* head, bool compact) {
  const char* key = ParamNameOf(param);
  const std::vector<uint16_t> items = ItemsShowing(param);
  std::string allowed;
  auto add = [&](const std::string& text) { allowed += (allowed.empty() ? "" : ", ") + text; };
  if (!items.empty() && GetItemType(items.front()) == kItemList) {
    for (const Choice& c : ChoicesWithNeeds(ctx, param, items.front()))
      if (TakesChoice(key, c.value) && PageRefusal(ctx, param, c.value).empty()) add(c.text);
    return allowed;
  }
  // Radio buttons show the values of their rows only.
  const bool radios = !items.empty() && GetItemType(items.front()) == kItemRadio &&
                      GetRadioButtonValue(items.front()) >= 0;
  for (uint16_t i = 0; i < head->count; ++i) {
    const uint16_t value = compact ? static_cast<const CompactOptionList*>(head)->Items()[i].value
                                   : static_cast<const OptionList*>(head)->Items()[i].value;
    const WCHAR* caption = items.empty() ? nullptr : GetValueCaption(items.front(), value);
    if (!compact) {
      const OptionItem& option = static_cast<const OptionList*>(head)->Items()[i];
      if (option.name[0]) caption = option.name;
    }
    if (!TakesChoice(key, value) || (radios && ItemsShowing(param, value).empty()) ||
        !PageRefusal(ctx, param, static_cast<int16_t>(value)).empty())
      continue;
    add(std::to_string(static_cast<int16_t>(value)) + (caption && *caption ? " (" + ToUtf8(caption) + ")" : ""));
  }
  return allowed;
}

// A list's current value as "value (name)".
std::string ListValue(uint16_t param, const OptionListHeader* head, bool compact) {
  const std::vector<uint16_t> items = ItemsShowing(param);
  const uint16_t value = head->current;
  const WCHAR* caption = items.empty() ? nullptr : GetValueCaption(items.front(), value);
  if (!compact) {
    const auto* list = static_cast<const OptionList*>(head);
    const int16_t i = FindOptionIndex(list, static_cast<int16_t>(value));
    if (i >= 0 && list->Items()[i].name[0]) caption = list->Items()[i].name;
  }
  return std::to_string(static_cast<int16_t>(value)) + (caption && *caption ? " (" + ToUtf8(caption) + ")" : "");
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
  d.settable = true;
  switch (ctx->paramRt[row].type) {
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST: {
      const bool compact = ctx->paramRt[row].type == UIPARAM_COMPACT_LIST;
      const auto* head = reinterpret_cast<const OptionListHeader*>(slot);
      d.value = ListValue(param, head, compact);
      d.allowed = ListChoices(ctx, param, head, compact);
      break;
    }
    case UIPARAM_CHECK:
      d.value = std::to_string(reinterpret_cast<const CheckSlot*>(slot)->current);
      d.allowed = "0 (off), 1 (on)";
      break;
    case UIPARAM_NUMBER: {
      const auto* n = reinterpret_cast<const NumberSlot*>(slot);
      long lo = 0, hi = 0;
      const bool ranged = NumberRange(ctx, param, &lo, &hi);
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
  if (r == PARAMSET_BAD_VALUE)
    return std::string(name) + ": '" + text + "' is " + (IsNumber(text) ? "out of range" : "no value of it") + takes;
  return std::string(name) + ": the value '" + text + "' is not allowed for this setting" + takes;
}

// The value a text names for a parameter, checked as the settings model
// checks it; the slot keeps its value. False with the reason.
bool ParseValue(UiContext* ctx, uint16_t item, const char* name, const char* text, uint16_t* value,
                std::string* error) {
  void* slot = GetItemStorage(item);
  uint16_t saved[3] = {};
  if (slot) std::memcpy(saved, slot, sizeof saved);
  const ParamSetResult r = ParamSetByName(ctx, name, text);
  if (r == PARAMSET_OK && slot) std::memcpy(value, slot, sizeof *value);
  if (slot) std::memcpy(slot, saved, sizeof saved);
  if (r == PARAMSET_OK) return true;
  *error = Refusal(ctx, name, text, r);
  return false;
}

// ---- The lists of the settings ---------------------------------------------

// "caption (key): value  [default: value]" for every item whose value is not
// the one `defaults` (the driver's defaults; null: the item's default) holds,
// the installed units against the driver's own (items sharing one value slot
// are listed once); then "key: value [default: value]" for every other named
// setting that differs, so nothing is left out for want of a caption. The
// items are bound to ctx.
std::string Explain(UiContext* ctx, UiContext* defaults) {
  std::vector<uint16_t> driver(g_uiItemCount);
  if (defaults) BindItems(defaults);
  for (size_t row = 0; row < g_uiItemCount; ++row) {
    const UiItem& item = kUiItems[row];
    const bool own = defaults && item.page != kOptionsPageId;
    driver[row] = own ? GetItemValue(item.id) : static_cast<uint16_t>(GetItemDefault(item.id));
  }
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

// ---- Keys as a person types them ----------------------------------------------

// Whether the value text names a value the parameter takes: a choice of its
// list, a state of a switch, a number of its range, any text of a text.
bool TakesValueText(UiContext* ctx, uint16_t param, const std::string& text) {
  long value = 0;
  const uint16_t row = UiContextFindRow(ctx, param);
  const uint16_t type = row == kNoIndex ? 0 : ctx->paramRt[row].type;
  if (!IsNumber(ValueAsNumber(ctx, param, text).c_str(), &value))
    return type == UIPARAM_TEXT || type == UIPARAM_TEXT_BLOCK;
  if (type == UIPARAM_CHECK) return value == 0 || value == 1;
  if (type == UIPARAM_OPTION_LIST || type == UIPARAM_COMPACT_LIST) {
    const std::vector<uint16_t> items = ItemsShowing(param);
    return !items.empty() && GetItemOptions(items.front()).find(static_cast<uint16_t>(value)) >= 0;
  }
  long lo = 0, hi = 0;
  return !NumberRange(ctx, param, &lo, &hi) || (value >= lo && value <= hi);
}

// The key that a caption (as settings list gives it beside the key) names
// for a value: of the keys with that caption that take the value, the first
// whose control the settings let a person change, else the first; 0 when
// none takes it (`keys` then names those of that caption).
uint16_t KeyOfCaption(UiContext* ctx, const std::string& caption, const std::string& value, std::string& keys) {
  uint16_t first = 0;
  keys.clear();
  EvaluateEnableRules(nullptr, ctx);
  for (uint16_t param : KeysOfCaption(caption)) {
    keys += (keys.empty() ? "" : ", ") + std::string(ParamNameOf(param));
    if (!TakesValueText(ctx, param, value)) continue;
    const std::vector<uint16_t> items = ItemsShowing(param);
    if (!items.empty() && ShownEnabled(ctx, items.front())) return param;
    if (!first) first = param;
  }
  return first;
}

// The keys a name given as a key names: the key of that name (one of its
// own too), else the keys of that caption; empty when it names none.
std::vector<std::string> KeysOfName(const std::string& name) {
  for (const char* own : {kWatermarkKey, kFormKey})
    if (SameKeyNoCase(name, own)) return {own};
  if (const uint16_t param = FindParamByName(name.c_str())) return {ParamNameOf(param)};
  std::vector<std::string> keys;
  for (uint16_t param : KeysOfCaption(name)) keys.push_back(ParamNameOf(param));
  return keys;
}

// ---- One run of ResolveSettingsByName ---------------------------------------

// The named settings applied in order, each as the page that serves it takes
// it, then the checks of the resulting settings and the form file kept.
class Resolution {
 public:
  Resolution(UiContext* ctx, const std::vector<NamedSetting>& sets, bool device, bool keepForm)
      : ctx_(ctx), sets_(sets), device_(device), keepForm_(keepForm), overlayBefore_(OverlayMode(ctx)) {}

  bool Run(std::string& error) {
    PrepareItems(ctx_);
    bool ok = true;
    for (size_t i = 0; i < sets_.size() && ok; ++i) {
      const UINT told = PlatUiMessageBoxCount();
      ok = Apply(i);
      if (!ok) OneSettingEach(i);
      else if (PlatUiMessageBoxCount() == told) NoteOverturned(i);
    }
    ok = ok && CheckWatermarkUse() && TakeForm() && CheckResult() && KeepForm();
    if (ok) {
      KeepMarginsEqual();
      BindItems(ctx_);
      CommitItems(ctx_);
    }
    FreeDeferredChange(nullptr, ctx_);
    StrDllUnload();
    if (!ok) error = error_;
    return ok;
  }

 private:
  // What a setting changed, for the checks of the resulting settings.
  struct Change {
    uint16_t param, value;
    size_t set;
    bool item;  // through a control of the item table; else set directly
    size_t overturnedBy = kNotOverturned;  // the setting that changed it again without a word
  };
  static constexpr size_t kNotOverturned = SIZE_MAX;

  bool Refuse(std::string why) {
    error_ = std::move(why);
    return false;
  }
  std::string Named(size_t i) const { return sets_[i].name + "=" + sets_[i].value; }

  bool Apply(size_t i);
  void OneSettingEach(size_t i);
  void NoteOverturned(size_t i);
  bool ApplyToItem(size_t i, uint16_t param, const char* text);
  bool ApplyDirectly(size_t i, uint16_t param, const char* text);
  uint16_t ServingItem(uint16_t param, uint16_t value) const;
  bool CheckWatermarkUse();
  bool TakeForm();
  bool CheckResult();
  bool CheckItemChange(const Change& c);
  bool CheckNeeds(const Change& c);
  bool KeepForm();
  void KeepMarginsEqual();

  UiContext* ctx_;
  const std::vector<NamedSetting>& sets_;
  bool device_;
  bool keepForm_;
  std::string error_;
  std::vector<Change> changed_;
  std::vector<GivenSetting> given_;  // the settings applied so far, as Apply took them
  bool watermarkNamed_ = false, watermarkUse_ = false;
  const NamedSetting* form_ = nullptr;     // the last Form given
  const NamedSetting* overlay_ = nullptr;  // the last lpOverlay given
  uint16_t overlayBefore_;
  std::optional<FormListLock> formLock_;
};

// A refused value that holds more settings behind commas ("3,lpOrientation=2"):
// the refusal says to give each its own --set.
void Resolution::OneSettingEach(size_t i) {
  const std::string& value = sets_[i].value;
  std::string each = "--set " + sets_[i].name + "=";
  bool several = false;
  for (size_t from = 0, comma; (comma = value.find(',', from)) != std::string::npos; from = comma + 1) {
    const size_t eq = value.find('=', comma);
    const std::string key = eq == std::string::npos ? "" : value.substr(comma + 1, eq - comma - 1);
    const bool named = !key.empty() && !KeysOfName(key).empty();
    each += value.substr(from, comma - from) + (named ? " --set " : ",");
    several = several || named;
    if (value.find(',', comma + 1) == std::string::npos) each += value.substr(comma + 1);
  }
  if (several) error_ = Named(i) + ": --set takes one setting; give each its own: " + each;
}

// The changes of earlier settings of other keys that setting i changed again
// as its page does, without a message of the driver (the zoom, which a
// paper's change works out anew): the earlier setting is then not in the
// result (CheckItemChange).
void Resolution::NoteOverturned(size_t i) {
  for (Change& c : changed_) {
    if (!c.item || c.set >= i || c.overturnedBy != kNotOverturned) continue;
    const std::vector<uint16_t> items = ItemsShowing(c.param, c.value);
    const bool sameKey = !given_.empty() && given_.back().set == i && given_.back().param == c.param;
    if (!items.empty() && GetItemValue(items.front()) != c.value && !sameKey) c.overturnedBy = i;
  }
}

// One named setting: the keys of their own, then a refusal by the tables,
// then through the control that serves it, or directly without one.
bool Resolution::Apply(size_t i) {
  const std::string& name = sets_[i].name;
  if (SameKeyNoCase(name, kWatermarkKey)) {
    if (GetItemValue(kIdcWatermarkCheck) != 1) changed_.push_back({kWatermarkUseParam, 1, i, true});
    watermarkNamed_ = ChooseWatermark(ctx_, sets_[i].value, error_);
    return watermarkNamed_;
  }
  if (SameKeyNoCase(name, kFormKey)) {
    form_ = &sets_[i];
    return true;
  }
  std::string captioned;  // the keys of a caption given as the key
  uint16_t param = FindParamByName(name.c_str());
  if (!param) param = KeyOfCaption(ctx_, name, sets_[i].value, captioned);
  if (!param && !captioned.empty())
    return Refuse(Named(i) + ": " + name + " is the caption of " + captioned + ", and none of them takes '" +
                  sets_[i].value + "' (see 'zt735 settings list --printer PRINTER " + name + "')");
  if (!param) {
    const std::string near = NearestKeys(name);
    return Refuse("unknown setting '" + name + "'" + (near.empty() ? "" : "; did you mean " + near + "?") +
                  " (see 'zt735 settings list')");
  }
  const char* key = ParamNameOf(param);
  const std::string text = ValueAsNumber(ctx_, param, sets_[i].value);
  given_.push_back({i, param, text, Named(i)});
  long value = 0;
  const bool number = IsNumber(text.c_str(), &value);
  if (const UnsettableSetting* row = UnsettableRow(key, text.c_str())) return Refuse(UnsettableText(*row));
  if (const DialogValue* row = number ? DialogValueRow(key, value) : nullptr) return Refuse(DialogValueText(*row));
  if (!device_ && DeviceSetting(param)) return Refuse(DeviceSettingText(key));
  if (const std::string why = number ? PageRefusal(ctx_, param, value) : std::string(); !why.empty())
    return Refuse(Named(i) + " cannot be set: " + why);
  if (param == FindParamByName("lpOverlay")) overlay_ = &sets_[i];
  if (param == kWatermarkUseParam) watermarkUse_ = true;
  return ItemsShowing(param).empty() ? ApplyDirectly(i, param, text.c_str()) : ApplyToItem(i, param, text.c_str());
}

// The control through which a change of param to value goes: the first one
// the settings let a person change (the Setup page's first), else the first.
uint16_t Resolution::ServingItem(uint16_t param, uint16_t value) const {
  const std::vector<uint16_t> items = ItemsShowing(param, value);
  for (uint16_t item : items)
    if (ShownEnabled(ctx_, item)) return item;
  return items.empty() ? 0 : items.front();
}

// A setting a control shows: its value checked by the settings model and
// offered by the control's list in these settings, then changed as the page
// changes it, through the solver (whose questions the caller answered).
bool Resolution::ApplyToItem(size_t i, uint16_t param, const char* text) {
  const char* key = ParamNameOf(param);
  uint16_t value = 0;
  const std::vector<uint16_t> any = ItemsShowing(param);
  if (!ParseValue(ctx_, any.front(), key, text, &value, &error_)) return false;
  if (GetItemValue(any.front()) == value) return true;  // nothing changes
  EvaluateEnableRules(nullptr, ctx_);
  const uint16_t item = ServingItem(param, value);
  if (!item) return Refuse(Named(i) + " cannot be set: no control of the pages shows that value");
  if (GetItemType(item) == kItemList) {
    const std::vector<Choice> shown = ShownChoices(ctx_, item);
    if (std::none_of(shown.begin(), shown.end(), [&](const Choice& c) { return c.value == value; })) {
      std::string offered;
      for (const Choice& c : shown)
        if (TakesChoice(key, c.value)) offered += (offered.empty() ? "" : ", ") + c.text;
      // The settings given before this one.
      const std::vector<GivenSetting> before(given_.begin(), given_.end() - 1);
      const std::string because = NotOfferedBecause(ctx_, item, value, before);
      return Refuse(Named(i) + " is no choice of the page " + (because.empty() ? "in these settings" : because) +
                    " (the page offers " + offered + ")");
    }
  }
  changed_.push_back({param, value, i, true});
  ctx_->ActiveDialogId = GetItemPage(item);
  ResolveAfterChangeTo(nullptr, ctx_, item, value);
  BindItems(ctx_);
  if (GetItemValue(item) != value) {
    EvaluateEnableRules(nullptr, ctx_);
    std::string reason;
    if (!ShownEnabled(ctx_, item, &reason)) return Refuse(Named(i) + " cannot be set: " + reason);
    return Refuse("the driver did not take " + Named(i));
  }
  // The image-shift dialog's back side follows a change of the front.
  if (GetItemPage(item) == kDlgImageShift) ImgShiftBackFollows(ctx_, item);
  return true;
}

// A setting no control shows: set directly, as the settings model takes it.
bool Resolution::ApplyDirectly(size_t i, uint16_t param, const char* text) {
  const char* key = ParamNameOf(param);
  const std::string before = Describe(ctx_, param).value;
  const ParamSetResult r = ParamSetByName(ctx_, key, text);
  switch (r) {
    case PARAMSET_OK: {
      long value = 0;
      IsNumber(text, &value);
      if (Describe(ctx_, param).value != before) changed_.push_back({param, static_cast<uint16_t>(value), i, false});
      return true;
    }
    case PARAMSET_UNKNOWN_NAME: return Refuse("unknown setting '" + sets_[i].name + "'");
    case PARAMSET_NOT_SETTABLE: return Refuse(sets_[i].name + " takes no single value");
    case PARAMSET_BAD_VALUE:
    case PARAMSET_REFUSED: return Refuse(Refusal(ctx_, key, text, r));
  }
  return false;
}

// Watermark_Use=1 prints nothing without a watermark chosen.
bool Resolution::CheckWatermarkUse() {
  if (!watermarkUse_ || watermarkNamed_ || ctx_->Watermark_Use.current != 1 || WatermarkChosen(ctx_)) return true;
  return Refuse("Watermark_Use=1 prints no watermark: none is chosen; choose one by its name with Watermark=NAME (" +
                WatermarkNames(ctx_) + ")");
}

// The form modes take their form file, as the Form page does when it is
// left. A file added to the Form page's list is added to the list as it
// stands now, under its lock until the list is kept (KeepForm).
bool Resolution::TakeForm() {
  if (form_ && ctx_->printerName) {
    formLock_.emplace(std::u16string(ctx_->printerName));
    if (!formLock_->held() || !ReloadFormList(ctx_))
      return Refuse(std::string(kFormKey) + "=" + form_->value + ": the Form page's list of form files cannot be read");
  }
  return ChooseForm(ctx_, form_, overlay_, overlayBefore_, error_);
}

// A change the pages would not allow in the resulting settings is refused,
// as a person could not have made it: its control disabled on every page
// that serves it, a choice its list no longer offers, or a setting without
// a control whose switch is off.
bool Resolution::CheckResult() {
  EvaluateEnableRules(nullptr, ctx_);
  for (const Change& c : changed_)
    if (!(c.item ? CheckItemChange(c) : true) || !CheckNeeds(c)) return false;
  return true;
}

bool Resolution::CheckItemChange(const Change& c) {
  const std::vector<uint16_t> items = ItemsShowing(c.param, c.value);
  if (items.empty()) return true;
  if (GetItemValue(items.front()) != c.value) {
    // Changed again later: by a setting of the same key, or as the driver said.
    const bool again = std::any_of(given_.begin(), given_.end(),
                                   [&](const GivenSetting& g) { return g.set > c.set && g.param == c.param; });
    if (again || c.overturnedBy == kNotOverturned) return true;
    return Refuse(Named(c.set) + " cannot be set before " + Named(c.overturnedBy) + ", which changes " +
                  ParamNameOf(c.param) + " to " + ValueText(items.front(), GetItemValue(items.front())) +
                  " as the page does; give " + Named(c.set) + " after it");
  }
  std::string why;
  uint16_t serving = 0;
  for (uint16_t item : items) {
    std::string reason;
    if (ShownEnabled(ctx_, item, &reason)) {
      serving = item;
      break;
    }
    if (why.empty()) why = reason;
  }
  if (!serving) return Refuse(Named(c.set) + " cannot be set: " + why);
  if (GetItemType(serving) != kItemList) return true;
  const std::vector<Choice> shown = ShownChoices(ctx_, serving);
  if (std::any_of(shown.begin(), shown.end(), [&](const Choice& x) { return x.value == c.value; })) return true;
  std::string offered;
  for (const Choice& x : shown) offered += (offered.empty() ? "" : ", ") + x.text;
  const std::string because = NotOfferedBecause(ctx_, serving, c.value, given_);
  return Refuse(Named(c.set) + " cannot be set: the page does not offer it " +
                (because.empty() ? "with the other settings given" : because) + " (it offers " + offered + ")");
}

bool Resolution::CheckNeeds(const Change& c) {
  for (const NamedSetting& need : RequiredOf(c.param)) {
    const std::vector<uint16_t> items = ItemsShowing(FindParamByName(need.name.c_str()));
    if (items.empty() || std::to_string(static_cast<int16_t>(GetItemValue(items.front()))) == need.value) continue;
    return Refuse(Named(c.set) + " cannot be set: it counts only with " + need.name + "=" + need.value + "; " +
                  ItemState(items.front()));
  }
  return true;
}

// Both sides' binding margins the same while the binding-margin dialog's
// check says so, as the dialog keeps them when the front one is typed.
void Resolution::KeepMarginsEqual() {
  if (ctx_->MarginEqual_Check.current == 1) ctx_->bMargin.current = ctx_->fMargin.current;
}

// A form file named is kept in the Form page's list, as the sheet's OK
// keeps it, so that the settings name it wherever they are taken up.
bool Resolution::KeepForm() {
  if (!form_ || !keepForm_ || SaveFormList(ctx_)) return true;
  return Refuse(std::string(kFormKey) + "=" + form_->value + ": the Form page's list of form files cannot be kept");
}

// ---- settings list -----------------------------------------------------------

// A key that refuses even the value it holds (derived, read-only, kept by a
// list, or one no page changes) is no setting a user makes; the refusal in
// `refused`.
bool TakesItsValue(UiContext* ctx, const char* name, const Described& d, bool device, std::string* refused = nullptr) {
  if (!d.value.empty() && d.value[0] == '"') return true;
  UiContext* trial = UiContextClone(ctx);
  std::string why;
  const bool takes = trial && ResolveSettingsByName(trial, {{name, d.value.substr(0, d.value.find(' '))}}, why, device);
  UiContextFree(&trial);
  BindItems(ctx);
  if (refused) *refused = why;
  return takes;
}

// What --set refuses in these settings, beyond the rules: the page's own
// refusals, and the watermark switch while no watermark is chosen (a
// Watermark=NAME turns it on).
std::string RefusedNow(const UiContext* ctx, uint16_t param, long value) {
  if (param == kWatermarkUseParam && value == 1 && ctx->Watermark_Use.current != 1 && !WatermarkChosen(ctx))
    return "it prints no watermark while none is chosen; choose one by its name with Watermark=NAME, which turns it "
           "on";
  return PageRefusal(ctx, param, value);
}

// The lines of a key's choices that take more than the choice: those the
// page offers only once other settings are made (where it does not offer
// them in these), those taken only with settings given after them, and those
// of a switch that are refused in these settings.
std::string ChoiceLines(UiContext* ctx, uint16_t param, const Described& d) {
  const char* name = ParamNameOf(param);
  const std::vector<uint16_t> items = ItemsShowing(param);
  auto caption = [&](int value) {
    const std::string text = items.empty() ? "" : ValueText(items.front(), static_cast<uint16_t>(value));
    return std::to_string(value) + (text == std::to_string(value) ? "" : " (" + text + ")");
  };
  std::string text;
  for (const DialogOpener& o : kDialogOpeners) {
    if (o.flag || !*o.needs || items.empty() || items.front() != o.control ||
        (", " + d.allowed).find(", " + std::to_string(o.value) + " ") != std::string::npos)
      continue;
    text += "    " + caption(o.value) + " is offered only with " + WordsText(ctx, o.needs) + "\n";
  }
  for (const ChoiceWith& c : kChoicesWith)
    if (SameKey(c.key, name) && (", " + d.allowed).find(", " + std::to_string(c.value) + " ") != std::string::npos)
      text += "    " + caption(c.value) + " is taken with its size: " + WordsText(ctx, c.after) + "\n";
  for (long value = 0; d.allowed == "0 (off), 1 (on)" && value <= 1; ++value)
    if (const std::string why = RefusedNow(ctx, param, value); !why.empty())
      text += "    " + std::to_string(value) + " is refused in these settings: " + why + "\n";
  return text;
}

// The lines of one key: "Name=value (caption)  "control caption"", then
// indented what it takes, what it needs, the choices that open a dialog,
// and why only the user interface keeps it.
std::string KeyLines(UiContext* ctx, uint16_t param, const Described& d) {
  const char* name = ParamNameOf(param);
  const std::vector<uint16_t> items = ItemsShowing(param);
  const std::string caption = items.empty() ? "" : PlainCaption(GetItemCaption(items.front()));
  std::string text = std::string(name) + "=" + d.value + (caption.empty() ? "" : "  \"" + caption + "\"") + "\n    " +
                     d.allowed + "\n";
  if (const std::string needs = NeedsText(ctx, param); !needs.empty()) text += "    " + needs + "\n";
  text += ChoiceLines(ctx, param, d);
  for (const DialogValue& row : kDialogValues)
    if (SameKey(row.key, name))
      text += "    " + std::to_string(row.value) + " opens " + row.dialog + ", which --set does not: " +
              row.instead + "\n";
  if (DeviceSetting(param)) text += "    a setting of the printer: " + std::string(kWhereUnitsAreSet) + "\n";
  if (const UiOnlySetting* row = UiOnlyRow(name))
    text += std::string("    the job is the same") +
            (row->except < 0 ? "" : " (but for " + std::to_string(row->except) + ")") + ": " + row->why + "\n";
  return text;
}

// The watermark by its name, beside the switch that prints it.
std::string WatermarkLines(UiContext* ctx) {
  const WmListTable* t = Watermarks(ctx);
  const int i = ctx->bWatermarkFixed;
  const std::string now = i > 0 && i < WatermarkCount(t) ? ToUtf8(t->entries[i].text.Str().c_str()) : "";
  return std::string(kWatermarkKey) + "=\"" + now + "\"\n    the name of a watermark of the list (" +
         WatermarkNames(ctx) + "); turns Watermark_Use on\n";
}

// The form file beside the form modes that need it.
std::string FormLines(UiContext* ctx) {
  const uint16_t mode = OverlayMode(ctx);
  const FormListTable* forms = ctx->listGroup ? ctx->listGroup->form : nullptr;
  const WCHAR* field = nullptr;
  if (forms && mode == kOverlayCreate) field = forms->CreateFileName;
  if (forms && forms->names && mode == kOverlayPrint && ctx->bOverlayIndex < kFormNames)
    field = forms->names[ctx->bOverlayIndex];
  const std::string now =
      field ? ToUtf8(std::u16string(field, std::find(field, field + kFormNameUnits, u'\0')).c_str()) : "";
  return std::string(kFormKey) + "=\"" + now +
         "\"\n    the full path of a .qmr file on drive C:, the form file lpOverlay=2 writes or lpOverlay=3 "
         "prints over (the form modes need it)\n";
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

bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& error, bool device,
                           bool keepForm) {
  return Resolution(ctx, sets, device, keepForm).Run(error);
}

std::string ExplainSettings(UiContext* ctx, UiContext* defaults) {
  StrDllLoad();
  PaperLoadNames();
  BindItems(ctx);
  std::string text = Explain(ctx, defaults);
  StrDllUnload();
  return text;
}

bool ListSettings(UiContext* ctx, const std::string& only, bool device, std::string& text, std::string& error) {
  StrDllLoad();
  PaperLoadNames();
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  text.clear();
  const bool one = !only.empty();
  // Every key in the listing's order, or those KEY names in their order, else
  // those whose name or caption holds it.
  std::vector<std::string> keys = one ? KeysOfName(only) : std::vector<std::string>{};
  if (one && keys.empty()) keys = KeysHolding(only);
  auto wanted = [&](const char* name) {
    return !one || std::any_of(keys.begin(), keys.end(), [&](const std::string& k) { return SameKeyNoCase(k, name); });
  };
  std::vector<uint16_t> params;
  for (uint16_t param = 1; param < kFirstListItemParam && !one; ++param) params.push_back(param);
  for (const std::string& key : keys)
    if (const uint16_t param = FindParamByName(key.c_str())) params.push_back(param);
  for (uint16_t param : params) {
    const char* name = ParamNameOf(param);
    if (!name || UnsettableRow(name, "")) continue;
    const Described d = Describe(ctx, param);
    if (!d.settable || d.allowed.empty() || !TakesItsValue(ctx, name, d, device)) continue;
    text += KeyLines(ctx, param, d);
    if (!one && param == kWatermarkUseParam) text += WatermarkLines(ctx);
    if (!one && param == FindParamByName("lpOverlay")) text += FormLines(ctx);
  }
  if (one && wanted(kWatermarkKey)) text += WatermarkLines(ctx);
  if (one && wanted(kFormKey)) text += FormLines(ctx);
  if (text.empty() && one) {
    const uint16_t param = FindParamByName(only.c_str());
    const UnsettableSetting* row = param ? UnsettableRow(ParamNameOf(param), "") : nullptr;
    const std::string near = NearestKeys(only);
    std::string refused;  // why it takes not even the value it holds
    if (param && !row) TakesItsValue(ctx, ParamNameOf(param), Describe(ctx, param), device, &refused);
    error = row ? UnsettableText(*row)
                : param ? std::string(ParamNameOf(param)) + " is no setting --set takes" +
                              (refused.empty() ? "" : " (" + refused + ")")
                        : "unknown setting '" + only + "'" + (near.empty() ? "" : "; did you mean " + near + "?");
  }
  StrDllUnload();
  return !text.empty() || !one;
}

}  // namespace zt
