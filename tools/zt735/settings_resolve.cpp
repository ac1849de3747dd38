// Settings by name through the intake, in the person's words, and the lists
// of the settings.
#include "tools/zt735/settings_resolve.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/text.h"
#include "settings/param_ids.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/printerinfo.h"
#include "tools/zt735/set_routes.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "tools/zt735/user_paper.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/ids/routes.h"
#include "ui/intake/intake.h"
#include "ui/intake/named.h"
#include "ui/intake/shown.h"
#include "ui/intake/trial.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/lists.h"
#include "win/kernel32.h"
#include "win/platui.h"

namespace zt {

namespace {

using intake::Given;
using intake::Refusal;
using plat::ToUtf8;

// Two key names alike, regardless of case.
bool SameKey(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }
bool SameKeyNoCase(const std::string& a, const char* b) {
  return a.size() == std::strlen(b) &&
         std::equal(a.begin(), a.end(), b, [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// ---- The words of the settings that take a way of their own ------------------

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
// The user paper whose size the output paper's size fields among `sets`
// ask for: that of the last output paper given that is one, else the output
// paper of the settings, else user paper 10; and the size they give it
// (0.1 mm, each side not given the size the printer keeps, 0 for none).
struct AskedUserPaper {
  uint16_t code = kUserPaper10;
  long width = 0, length = 0;
};
AskedUserPaper UserPaperAskedFor(UiContext* ctx, const std::vector<NamedSetting>& sets) {
  AskedUserPaper asked;
  if (IsUdPaperCode(static_cast<int16_t>(Cur(ctx->lpOutputPaper)))) asked.code = Cur(ctx->lpOutputPaper);
  for (const NamedSetting& set : sets) {
    const uint16_t key = ParamOfKey(set.name);
    long value = 0;
    for (uint16_t param : key ? std::vector<uint16_t>{key} : KeysOfCaption(set.name)) {
      if (!IsNumber(ValueAsNumber(ctx, param, set.value).c_str(), &value)) continue;
      if (param == kParamIdOutputPaper && IsUdPaperCode(static_cast<int16_t>(value)))
        asked.code = static_cast<uint16_t>(value);
      if (param == kParamIdUDMediaWidth) asked.width = value;
      if (param == kParamIdUDMediaLength) asked.length = value;
    }
  }
  if (asked.width > 0 || asked.length > 0) {
    const intake::UserPaperSize kept = intake::KeptUserPaper(ctx, asked.code);
    if (asked.width <= 0) asked.width = kept.width;
    if (asked.length <= 0) asked.length = kept.length;
  }
  return asked;
}

// "KEY cannot be set: why; what instead" (KEY=VALUE for a refused value);
// the output paper's size fields add the way to size the user paper that
// `sets` (with the settings of ctx) ask for.
std::string UnsettableText(const UnsettableSetting& row, UiContext* ctx, const std::vector<NamedSetting>& sets = {}) {
  std::string text = row.name;
  if (row.value >= 0) text += "=" + std::to_string(row.value);
  text += std::string(" cannot be set: ") + row.why + "; " + row.instead;
  if (row.unit) text += std::string("; ") + kWhereUnitsAreSet;
  if (row.userPaper && ctx) {
    const AskedUserPaper asked = UserPaperAskedFor(ctx, sets);
    text += "; " + SizeUserPaperWords(ctx, asked.code, asked.width, asked.length);
  }
  return text;
}

// The words of a list choice that opens a dialog; null when the choice is a value.
const DialogValue* DialogValueRow(const char* key, long value) {
  for (const DialogValue& row : kDialogValues)
    if (SameKey(row.key, key) && row.value == value) return &row;
  return nullptr;
}

std::string DialogValueText(const char* key, long value) {
  const DialogValue* row = DialogValueRow(key, value);
  return std::string(key) + "=" + std::to_string(value) + " cannot be set: it is no value but opens " +
         (row ? std::string(row->dialog) + "; " + row->instead : PlaceName(0));
}

const UiOnlySetting* UiOnlyRow(const char* key) {
  for (const UiOnlySetting& row : kUiOnlySettings)
    if (SameKey(row.key, key)) return &row;
  return nullptr;
}

std::string DeviceSettingText(const char* key) {
  return std::string(key) +
         " cannot be set for a job: it is a setting of the printer's device sheet (its installed units and "
         "language), which every job takes from the printer; " + kWhereUnitsAreSet;
}

// ---- Watermarks and form files in words -----------------------------------------

// The names of the watermarks, quoted and separated by commas.
std::string WatermarkNames(const UiContext* ctx) {
  const std::vector<std::u16string> all = intake::WatermarkNames(ctx);
  std::string names;
  for (size_t i = 1; i < all.size(); ++i)
    if (!all[i].empty()) names += (names.empty() ? "\"" : ", \"") + ToUtf8(all[i]) + "\"";
  return names.empty() ? std::string("none: the list is empty") : names;
}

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

// What a page's own code refuses of a value that its rules would take, in words.
std::string PageRefusalText(Refusal::Kind kind, uint16_t param) {
  if (kind == Refusal::PdlFixed)
    return "the Options page's language buttons change nothing while the printer speaks its own language, "
           "QUILM2 (lpPDLType=0)";
  if (kind != Refusal::NoPassword) return {};
  if (param == kParamIdPasswordCheck)
    return "a confidential print needs the password that the confidential-print dialog asks for, and none is "
           "stored; type it on the Setup page (zt735 sheet --script: page 100, click 144, and type it in the "
           "dialog)";
  return "a saved image needs the password of the user settings, and none is stored; type it on the Setup "
         "page (zt735 sheet --script: page 100, click 145, and type it in the dialog)";
}

// What the form mode's file is for, in words.
const char* FormFileRole(uint16_t mode) {
  return mode == kOverlayCreate ? "the form file the job writes" : "the form file to print over";
}

// ---- What a setting holds and takes ----------------------------------------

// What a named parameter holds now and what it takes, as texts.
struct Described {
  bool settable = false;
  std::string value, allowed;
};

// Whether --set takes the choice `value` of key at all (not a row of the
// unsettable values, not a choice that opens a dialog).
bool TakesChoice(const char* key, uint16_t value) {
  return !UnsettableRow(key, std::to_string(static_cast<int16_t>(value)).c_str()) &&
         !intake::DialogOfChoice(key, static_cast<int16_t>(value));
}

// The driver's message boxes that trials on copies of the settings showed,
// as ranges of indices of the platform's record.
std::vector<std::pair<UINT, UINT>>& TrialBoxes() {
  static std::vector<std::pair<UINT, UINT>> boxes;
  return boxes;
}

// The choices the list item shows once what the parameter needs is on, set
// as --set sets it (on a copy of the settings, whose questions are no
// person's); those of the settings as they are when that is refused, or
// while such a copy is being worked out.
std::vector<Choice> ChoicesWithNeeds(UiContext* ctx, uint16_t param, uint16_t item) {
  static int depth = 0;
  const std::vector<NamedSetting> needs = depth ? std::vector<NamedSetting>{} : NeedsOf(ctx, param);
  if (needs.empty()) return ShownChoices(ctx, item);
  const intake::Trial trial(ctx);
  UiContext* copy = trial.ctx();
  if (!copy) return {};
  std::string refused;
  ++depth;
  const UINT from = PlatUiMessageBoxCount();
  const bool taken = ResolveSettingsByName(copy, needs, refused, true);
  if (PlatUiMessageBoxCount() > from) TrialBoxes().emplace_back(from, PlatUiMessageBoxCount());
  --depth;
  std::vector<Choice> shown = ShownChoices(taken ? copy : ctx, item);
  BindItems(ctx);
  EvaluateEnableRules(nullptr, ctx);
  return shown;
}

// The choices of a list parameter as --set takes them: those the list of
// its first control shows in these settings, else all of the list's.
std::string ListChoices(UiContext* ctx, uint16_t param, const OptionListHeader* head, bool compact) {
  const char* key = ParamNameOf(param);
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  std::string allowed;
  auto add = [&](const std::string& text) { allowed += (allowed.empty() ? "" : ", ") + text; };
  if (!items.empty() && GetItemType(items.front()) == kItemList) {
    for (const Choice& c : ChoicesWithNeeds(ctx, param, items.front()))
      if (TakesChoice(key, c.value) && intake::PageRefusal(ctx, param, c.value) == Refusal::None) add(c.text);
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
    if (!TakesChoice(key, value) || (radios && intake::ItemsShowing(param, value).empty()) ||
        intake::PageRefusal(ctx, param, static_cast<int16_t>(value)) != Refusal::None)
      continue;
    add(std::to_string(static_cast<int16_t>(value)) + (caption && *caption ? " (" + ToUtf8(caption) + ")" : ""));
  }
  return allowed;
}

// A list's current value as "value (name)".
std::string ListValue(uint16_t param, const OptionListHeader* head, bool compact) {
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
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
  const BoundSlot b = BindParamSlot(ctx, param);
  uint8_t* slot = b.slot;
  const uint32_t size = b.size;
  const uint16_t type = b.fieldType;
  if (!slot) return d;
  d.settable = true;
  switch (b.type) {
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST: {
      const bool compact = b.type == UIPARAM_COMPACT_LIST;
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
      const bool ranged = intake::NumberRange(ctx, param, &lo, &hi);
      d.value = std::to_string(lo < 0 ? static_cast<int16_t>(n->current) : n->current);
      d.allowed = ranged ? std::to_string(lo) + ".." + std::to_string(hi) : "a whole number";
      if (const std::string unit = RangeUnit(ParamNameOf(param)); ranged && !unit.empty())
        d.allowed += " (" + unit + ")";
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

// ---- The lists of the settings ---------------------------------------------

// "caption (key): value  [default: value]" for every item whose value is not
// the one `defaults` (the driver's defaults; null: the item's default) holds,
// the installed units against the driver's own (items sharing one value slot
// are listed once); then "key: value [default: value]" (with the caption of
// kKeyCaptionControls where there is one) for every other named setting that
// differs, so nothing is left out for want of a caption. The items are bound
// to ctx.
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
    const std::string caption = KeyCaption(param);
    if (now.settable && now.value != def.value)
      out += (caption.empty() ? std::string(key) : caption + " (" + key + ")") + ": " + now.value + "  [default: " +
             def.value + "]\n";
  }
  return out;
}

// ---- Keys as a person types them ----------------------------------------------

// The keys a name given as a key names: the key of that name (one of its
// own too), else the keys of that caption; empty when it names none.
std::vector<std::string> KeysOfName(const std::string& name) {
  for (const char* own : {kWatermarkKey, kFormKey})
    if (IsOwnKey(name, own)) return {own};
  if (const uint16_t param = ParamOfKey(name)) return {ParamNameOf(param)};
  std::vector<std::string> keys;
  for (uint16_t param : KeysOfCaption(name)) keys.push_back(ParamNameOf(param));
  return keys;
}

// The keys settings list KEY lists: the key KEY names; else the keys of that
// caption, then those its words find and those whose name or caption holds
// it (KeysHolding).
std::vector<std::string> KeysToList(const std::string& only, UiContext* ctx) {
  std::vector<std::string> keys = KeysOfName(only);
  if (ParamOfKey(only) || IsOwnKey(only, kWatermarkKey) || IsOwnKey(only, kFormKey)) return keys;
  for (const std::string& key : KeysHolding(only, ctx))
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  return keys;
}

// The keys (at most three, not `besides`) one of whose list choices `value`
// names by its caption or words, as "A, B or C"; empty when none does or the
// value is a number.
std::string KeysOfValue(UiContext* ctx, const std::string& value, uint16_t besides) {
  if (IsNumber(Folded(value).c_str())) return {};
  std::vector<std::string> keys;
  for (uint16_t param = 1; param < kFirstListItemParam && keys.size() < 3; ++param) {
    const char* name = ParamNameOf(param);
    const BoundSlot b = name && param != besides ? BindParamSlot(ctx, param) : BoundSlot{};
    if ((b.type == UIPARAM_OPTION_LIST || b.type == UIPARAM_COMPACT_LIST) && !UnsettableRow(name, "") &&
        ValueAsNumber(ctx, param, value) != value)
      keys.push_back(name);
  }
  std::string text;
  for (size_t i = 0; i < keys.size(); ++i) text += (i == 0 ? "" : i + 1 == keys.size() ? " or " : ", ") + keys[i];
  return text;
}

// The way to a choice that the page offers once other settings are made
// (kChoicesOfferedWith): "; the page offers it only with A=1 and B=2";
// empty without one.
std::string OfferedWithWords(UiContext* ctx, uint16_t param, uint16_t value) {
  const auto v = static_cast<int16_t>(value);
  for (const ChoiceOfferedWith& c : kChoicesOfferedWith)
    if (SameKey(c.key, ParamNameOf(param)) && v >= c.lo && v <= c.hi)
      return std::string("; the page offers it ") + (c.only ? "only " : "") + "with " + WordsText(ctx, c.with);
  return {};
}

// ---- One run of ResolveSettingsByName ---------------------------------------

// The named settings read into what the intake takes, given to it, and its
// refusal put into words.
class ResolveByNameRun {
 public:
  ResolveByNameRun(UiContext* ctx, const std::vector<NamedSetting>& sets) : ctx_(ctx), sets_(sets) {}

  bool Run(bool device, bool keepForm, std::string& error) {
    StrDllLoad();
    PaperLoadNames();
    // A value's caption may depend on other settings (the order list's on the
    // layout): the items read these settings, not those bound before.
    BindItems(ctx_);
    std::vector<Given> given;
    for (size_t i = 0; i < sets_.size(); ++i) given.push_back(Read(i));
    // A form file is added to the Form page's list as it stands now, under
    // its lock until the list is kept.
    std::optional<FormListLock> lock;
    for (size_t i = 0; i < given.size() && ctx_->printerName && !lock; ++i)
      if (given[i].own == Given::Form) {
        lock.emplace(std::u16string(ctx_->printerName));
        if (!lock->held()) {
          error = std::string(kFormKey) + "=" + sets_[i].value + ": the Form page's list of form files cannot be read";
          StrDllUnload();
          return false;
        }
      }
    const intake::NamedOutcome out = intake::TakeNamed(ctx_, given, device, keepForm);
    taken_ = out.taken;
    if (out.refusal) {
      error = Words(out.refusal);
      OneSettingEach(out.refusal.set, error);
      error += CaptionWords(out.refusal);
    }
    StrDllUnload();
    return !out.refusal;
  }

  // A refusal of the intake in words.
  std::string Say(const Refusal& r) {
    StrDllLoad();
    const std::string text = Words(r);
    StrDllUnload();
    return text;
  }

 private:
  std::string Named(size_t i) const { return i < sets_.size() ? sets_[i].name + "=" + sets_[i].value : ""; }
  Given Read(size_t i);
  std::string Words(const Refusal& r) const;
  std::string ByNameWords(size_t i) const { return i < readRefusals_.size() ? readRefusals_[i] : ""; }
  std::string NotOfferedWords(const Refusal& r, size_t before) const;
  std::string OfferedWords(const Refusal& r, bool takenOnly) const;
  void OneSettingEach(size_t i, std::string& error) const;
  std::string CaptionWords(const Refusal& r) const;

  UiContext* ctx_;
  const std::vector<NamedSetting>& sets_;
  std::vector<std::string> readRefusals_;  // why the words of a setting name no setting to take
  std::vector<std::vector<uint16_t>> captioned_;  // the keys of a setting given by a caption
  std::vector<uint16_t> taken_;
};

// A setting as the person's words name it: one of the keys of their own, a
// key, or the keys of a caption, each with its value as a number; a key that
// no page sets is refused here with its words.
Given ResolveByNameRun::Read(size_t i) {
  readRefusals_.resize(i + 1);
  captioned_.resize(i + 1);
  const NamedSetting& set = sets_[i];
  if (IsOwnKey(set.name, kWatermarkKey)) return {Given::Watermark, {}, set.value};
  if (IsOwnKey(set.name, kFormKey)) return {Given::Form, {}, set.value};
  Given g;
  if (const uint16_t param = ParamOfKey(set.name)) {
    const std::string value = ValueAsNumber(ctx_, param, set.value);
    if (std::string twoWays = AmbiguousNumber(ctx_, param, set.value); !twoWays.empty())
      readRefusals_[i] = std::move(twoWays);
    else if (const UnsettableSetting* row = UnsettableRow(ParamNameOf(param), value.c_str()))
      readRefusals_[i] = UnsettableText(*row, ctx_, sets_);
    else
      g.candidates.push_back({param, value});
    return g;
  }
  std::string captioned, twoWays;
  for (uint16_t param : KeysOfCaption(set.name)) {
    captioned_[i].push_back(param);
    captioned += (captioned.empty() ? "" : ", ") + std::string(ParamNameOf(param));
    const std::string value = ValueAsNumber(ctx_, param, set.value);
    const std::string ambiguous = AmbiguousNumber(ctx_, param, set.value);
    if (twoWays.empty()) twoWays = ambiguous;
    if (ambiguous.empty() && !UnsettableRow(ParamNameOf(param), value.c_str())) g.candidates.push_back({param, value});
  }
  if (!captioned.empty()) {
    readRefusals_[i] = !twoWays.empty() ? twoWays
                                        : Named(i) + ": " + set.name + " is the caption of " + captioned +
                                              ", and none of them takes '" + set.value +
                                              "' (see 'zt735 settings list --printer PRINTER " + set.name + "')";
    return g;
  }
  const std::string near = NearestKeys(set.name, ctx_);
  readRefusals_[i] = "unknown setting '" + set.name + "'" + (near.empty() ? "" : "; did you mean " + near + "?") +
                     " (see 'zt735 settings list')";
  return g;
}

// The choices a refusal's list offered, as the page shows them: all of them,
// or those --set takes.
std::string ResolveByNameRun::OfferedWords(const Refusal& r, bool takenOnly) const {
  std::string offered;
  for (const intake::ShownOption& o : r.offered)
    if (!takenOnly || TakesChoice(ParamNameOf(r.param), o.value))
      offered += (offered.empty() ? "" : ", ") + ShownChoice(r.item, o).text;
  return offered;
}

// Why the list does not offer a value: the settings of every rule that
// prohibits it ("X (key) is V and ..."; each must change for it to be
// offered), a setting of the command named as the cause where its value is
// the one the rule names, else the hard-coded rules' names; empty when no
// rule does. Only the settings given before `before` are named as given.
std::string ResolveByNameRun::NotOfferedWords(const Refusal& r, size_t before) const {
  std::string text;
  for (size_t c = 0; c < r.causes.size(); ++c) {
    std::string states;
    for (const intake::ItemState& state : r.causes[c]) {
      states += (states.empty() ? "" : " and ") + StateText(state);
      const int row = FindItemRow(state.item);
      const uint16_t param = row < 0 ? 0 : kUiItems[row].param;
      const std::string now = std::to_string(static_cast<int16_t>(state.value));
      for (size_t i = 0; i < before && i < taken_.size(); ++i)
        if (param && taken_[i] == param && ValueAsNumber(ctx_, param, sets_[i].value) == now) {
          states += " (given as " + Named(i) + ")";
          break;
        }
    }
    text += (c == 0 ? "while " : ", and while ") + states;
  }
  for (size_t i = 0; i < r.rules.size(); ++i)
    text += std::string(i == 0 ? (text.empty() ? "by the rule of " : ", and by the rule of ") : " and of ") +
            r.rules[i];
  return text;
}

std::string ResolveByNameRun::Words(const Refusal& r) const {
  const char* key = r.param ? ParamNameOf(r.param) : "";
  const std::string named = Named(r.set);
  switch (r.kind) {
    case Refusal::None: return {};
    case Refusal::ByName: return ByNameWords(r.set);
    case Refusal::NoPageShows: {
      const UnsettableSetting* row = UnsettableRow(key, "");
      return row ? UnsettableText(*row, ctx_, sets_) : std::string(key) + " cannot be set: no page of this model shows it";
    }
    case Refusal::OpensDialog: return DialogValueText(key, r.value);
    case Refusal::DeviceSetting: return DeviceSettingText(key);
    case Refusal::PdlFixed:
    case Refusal::NoPassword: return named + " cannot be set: " + PageRefusalText(r.kind, r.param);
    case Refusal::BadValue:
    case Refusal::NotAllowed: {
      const Described d = Describe(ctx_, r.param);
      const std::string words = WordsTaken(ctx_, r.param, d.allowed);
      const std::string takes =
          d.allowed.empty() ? "" : "; it takes " + d.allowed + (words.empty() ? "" : ", or " + words);
      return std::string(key) + ": '" + r.text + "' is no value of it" + takes;
    }
    case Refusal::NotSettable: return sets_[r.set].name + " takes no single value";
    case Refusal::NoControlShowsValue: return named + " cannot be set: no control of the pages shows that value";
    case Refusal::NotOffered: {
      const std::string because = NotOfferedWords(r, r.set);
      return named + " is no choice of the page " + (because.empty() ? "in these settings" : because) +
             " (the page offers " + OfferedWords(r, true) + ")" + OfferedWithWords(ctx_, r.param, r.value);
    }
    case Refusal::NotOfferedAfter: {
      const std::string because = NotOfferedWords(r, sets_.size());
      return named + " cannot be set: the page does not offer it " +
             (because.empty() ? "with the other settings given" : because) + " (it offers " + OfferedWords(r, false) +
             ")" + OfferedWithWords(ctx_, r.param, r.value);
    }
    case Refusal::NotEnabled: {
      // A control the settings disable: the settings that enable it and do
      // not hold already.
      const std::string needs = r.why.kind == intake::Why::Disabled
                                    ? NeedsWords(intake::UnmetNeeds(intake::NeedsOf(ctx_, r.param)))
                                    : "";
      return named + " cannot be set: " + WhyText(r.why) + (needs.empty() ? "" : "; give " + needs + " with it");
    }
    case Refusal::NotTaken: {
      // In the driver's words: "cannot be combined with 出力用紙 ユーザー定義用紙1", each with its key.
      std::string with;
      for (const intake::ItemState& state : r.causes.empty() ? intake::Cause{} : r.causes.front()) {
        const int row = FindItemRow(state.item);
        const char* blocking = row < 0 ? nullptr : ParamNameOf(kUiItems[row].param);
        with += (with.empty() ? "" : " and ") + PlainCaption(GetItemCaption(state.item)) + " " +
                ValueText(state.item, state.value) +
                (blocking ? " (" + std::string(blocking) + "=" + std::to_string(static_cast<int16_t>(state.value)) + ")"
                          : "");
      }
      return "the driver did not take " + named + (with.empty() ? "" : ": it cannot be combined with " + with);
    }
    case Refusal::Overturned:
      return named + " cannot be set before " + Named(r.by) + ", which changes " + key + " to " +
             ValueText(r.item, r.value) + " as the page does; give " + named + " after it";
    case Refusal::LacksNeed:
      return named + " cannot be set: it counts only with " + r.need.key + "=" + r.need.value + "; " +
             StateText(r.state);
    case Refusal::NoSuchWatermark:
      return std::string(kWatermarkKey) + "=" + sets_[r.set].value +
             ": no watermark of the printer's list has that name (" + WatermarkNames(ctx_) + ")";
    case Refusal::WatermarkNotOn:
      return "the driver did not turn the watermark on for " + std::string(kWatermarkKey) + "=" + sets_[r.set].value;
    case Refusal::NoWatermarkChosen:
      return "Watermark_Use=1 prints no watermark: none is chosen; choose one by its name with Watermark=NAME (" +
             WatermarkNames(ctx_) + ")";
    case Refusal::FormNeedsFile:
      return named + " cannot be set without its form file: give " + kFormKey + "=PATH, " + FormFileRole(r.value) +
             " (C:\\FOLDER\\NAME.qmr)";
    case Refusal::FormNeedsMode:
      return std::string(kFormKey) + "=" + sets_[r.set].value +
             " names the form file of a form mode: give lpOverlay=2 (create a form) or lpOverlay=3 (print over a form)";
    case Refusal::FormRefused: {
      std::string text = std::string(kFormKey) + "=" + sets_[r.set].value + " cannot be set: " +
                         FormPathReason(r.formVerdict);
      if (r.formVerdict == kFormPathNotWritable) text += ": " + WinError(r.error);
      return text;
    }
    case Refusal::FormListUnread:
      return std::string(kFormKey) + "=" + sets_[r.set].value + ": the Form page's list of form files cannot be read";
    case Refusal::FormListNotKept:
      return std::string(kFormKey) + "=" + sets_[r.set].value + ": the Form page's list of form files cannot be kept";
    case Refusal::PaperOutOfLimits: return WhatPrintsText(ctx_, r, "");
  }
  return "the driver did not take " + named;
}

// What a refusal of a setting given by a caption adds: the key the caption
// was taken as, the other keys of that caption, and the keys whose choice
// the value names; empty for a setting given by its key.
std::string ResolveByNameRun::CaptionWords(const Refusal& r) const {
  if (r.set >= captioned_.size() || captioned_[r.set].empty() || !r.param || r.kind == Refusal::ByName) return {};
  const NamedSetting& set = sets_[r.set];
  std::string others;
  for (uint16_t param : captioned_[r.set])
    if (param != r.param) others += (others.empty() ? "" : ", ") + std::string(ParamNameOf(param));
  const std::string valueKeys = KeysOfValue(ctx_, set.value, r.param);
  return "; " + set.name + " was taken as " + ParamNameOf(r.param) +
         (others.empty() ? "" : ", and is the caption of " + others + " too") +
         (valueKeys.empty() ? "" : "; " + set.value + " is a value of " + valueKeys);
}

// A refused value that holds more settings behind commas or blanks
// ("3,lpOrientation=2", lp's "2 Duplex_Check=on"): the refusal says to give
// each its own --set.
void ResolveByNameRun::OneSettingEach(size_t i, std::string& error) const {
  if (i >= sets_.size()) return;
  const std::string& value = sets_[i].value;
  std::string each = "--set " + sets_[i].name + "=";
  bool several = false;
  size_t from = 0;
  for (size_t at = value.find_first_of(", "); at != std::string::npos; at = value.find_first_of(", ", at + 1)) {
    const size_t start = value.find_first_not_of(' ', at + 1);
    const size_t eq = start == std::string::npos ? std::string::npos : value.find('=', start);
    const std::string key = eq == std::string::npos ? "" : value.substr(start, eq - start);
    if (key.empty() || key.find_first_of(", ") != std::string::npos || KeysOfName(key).empty()) continue;
    each += TrimBlanks(value.substr(from, at - from)) + " --set ";
    from = at = start;
    several = true;
  }
  each += value.substr(from);
  if (several) error = Named(i) + ": --set takes one setting; give each its own: " + each;
}

// ---- settings list -----------------------------------------------------------

// A key that refuses even the value it holds (derived, read-only, kept by a
// list, or one no page changes) is no setting a user makes; the refusal in
// `refused`.
bool TakesItsValue(UiContext* ctx, const char* name, const Described& d, bool device, std::string* refused = nullptr) {
  if (!d.value.empty() && d.value[0] == '"') return true;
  const std::string held = d.value.substr(0, d.value.find(' '));
  if (const UnsettableSetting* row = UnsettableRow(name, held.c_str())) {
    if (refused) *refused = UnsettableText(*row, ctx);
    return false;
  }
  Refusal r = intake::HeldValueRefusal(ctx, FindParamByName(name), held, device);
  if (!r) return true;
  const std::vector<NamedSetting> sets = {{name, held}};
  r.set = 0;
  if (refused) *refused = ResolveByNameRun(ctx, sets).Say(r);
  return false;
}

// What --set refuses in these settings, beyond the rules: the page's own
// refusals, and the watermark switch while no watermark is chosen (a
// Watermark=NAME turns it on).
std::string RefusedNow(const UiContext* ctx, uint16_t param, long value) {
  if (param == kParamIdWatermarkUse && value == 1 && ctx->Watermark_Use.current != 1 && !intake::WatermarkChosen(ctx))
    return "it prints no watermark while none is chosen; choose one by its name with Watermark=NAME, which turns it "
           "on";
  return PageRefusalText(intake::PageRefusal(ctx, param, value), param);
}

// The lines of a key's choices that take more than the choice: those the
// page offers only once other settings are made (where it does not offer
// them in these), those taken only with settings given after them, and those
// of a switch that are refused in these settings.
std::string ChoiceLines(UiContext* ctx, uint16_t param, const Described& d) {
  const char* name = ParamNameOf(param);
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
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
  const auto offered = [&](int value) { return (", " + d.allowed).find(", " + std::to_string(value) + " ") != std::string::npos; };
  for (const ChoiceOfferedWith& c : kChoicesOfferedWith)
    for (int value = c.lo; SameKey(c.key, name) && value <= c.hi; ++value)
      if (!offered(value))
        text += "    " + caption(value) + " is offered " + (c.only ? "only " : "") + "with " + WordsText(ctx, c.with) +
                "\n";
  for (const ChoiceWith& c : kChoicesWith)
    if (SameKey(c.key, name) && offered(c.value))
      text += "    " + caption(c.value) + " is taken with its size: " + WordsText(ctx, c.after) + "\n";
  if (param == kParamIdOutputPaper && offered(kUserPaper10)) {
    const intake::UserPaperSize kept = intake::KeptUserPaper10(ctx);
    text += "    " + caption(kUserPaper10) + " prints at the size the printer keeps for user paper 10, " +
            std::to_string(kept.width) + " x " + std::to_string(kept.length) + " (0.1 mm): " +
            SizeUserPaperWords(ctx, kUserPaper10) + "\n";
  }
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
  const std::string caption = KeyCaption(param);
  std::string text = std::string(name) + "=" + d.value + (caption.empty() ? "" : "  \"" + caption + "\"") + "\n    " +
                     d.allowed + "\n";
  if (const std::string needs = NeedsText(ctx, param); !needs.empty()) text += "    " + needs + "\n";
  text += ChoiceLines(ctx, param, d);
  for (const DialogValue& row : kDialogValues)
    if (SameKey(row.key, name))
      text += "    " + std::to_string(row.value) + " opens " + row.dialog + ", which --set does not: " +
              row.instead + "\n";
  if (intake::DeviceSetting(param)) text += "    a setting of the printer: " + std::string(kWhereUnitsAreSet) + "\n";
  if (const std::string variable = PrintedVariable(name); !variable.empty())
    text += "    in the job: @PJL SET " + variable + "\n";
  if (const UiOnlySetting* row = UiOnlyRow(name))
    text += std::string("    the job is the same") +
            (row->except < 0 ? "" : " (but for " + std::to_string(row->except) + ")") + ": " + row->why + "\n";
  return text;
}

// The watermark by its name, beside the switch that prints it.
std::string WatermarkLines(UiContext* ctx) {
  const std::vector<std::u16string> names = intake::WatermarkNames(ctx);
  const size_t i = ctx->bWatermarkFixed;
  const std::string now = i > 0 && i < names.size() ? ToUtf8(names[i]) : "";
  return std::string(kWatermarkKey) + "=\"" + now + "\"\n    the name of a watermark of the list (" +
         WatermarkNames(ctx) + "); turns Watermark_Use on\n";
}

// The form file beside the form modes that need it.
std::string FormLines(UiContext* ctx) {
  const uint16_t mode = ctx->lpOverlay ? ctx->lpOverlay->current : 0;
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

bool SplitSetting(const std::string& text, NamedSetting& setting) {
  static constexpr char kWideEquals[] = "\xEF\xBC\x9D";  // U+FF1D, a full-width '='
  const size_t eq = std::min(text.find('='), text.find(kWideEquals));
  const size_t value = eq == std::string::npos ? text.size() : eq + (text[eq] == '=' ? 1 : std::strlen(kWideEquals));
  setting = {TrimBlanks(text.substr(0, eq)), TrimBlanks(text.substr(value))};
  return eq != std::string::npos && !setting.name.empty();
}

bool TrialMessageBox(UINT index) {
  return std::any_of(TrialBoxes().begin(), TrialBoxes().end(),
                     [&](const std::pair<UINT, UINT>& r) { return index >= r.first && index < r.second; });
}

void ForgetTrialMessageBoxes() { TrialBoxes().clear(); }

std::vector<NamedSetting> SplitSettings(const std::vector<std::string>& sets) {
  std::vector<NamedSetting> out(sets.size());
  for (size_t i = 0; i < sets.size(); ++i) SplitSetting(sets[i], out[i]);
  return out;
}

bool ResolveSettingsByName(UiContext* ctx, const std::vector<NamedSetting>& sets, std::string& error, bool device,
                           bool keepForm) {
  return ResolveByNameRun(ctx, sets).Run(device, keepForm, error);
}

std::vector<std::string> NoteLines(const std::vector<intake::Note>& notes) {
  static constexpr char kAsShown[] = ", as the sheet shows it on this printer";
  std::vector<std::string> lines;
  for (const intake::Note& n : notes) {
    const char* key = ParamNameOf(n.param);
    const std::string name = key ? key : std::to_string(n.param);
    if (n.cause == intake::Note::KeptUserPaper)
      lines.push_back(PlainCaption(GetItemCaption(n.item)) + " (" + name + ") " + ValueText(n.item, n.to) +
                      " prints at " + MmSize(n.paper.width, n.paper.length) + ", the size this printer keeps for " +
                      UserPaperWords(n.to) + "; it says " + MmSize(n.paper.saidWidth, n.paper.saidLength));
    else if (n.cause == intake::Note::ZoomFittedAgain)
      lines.push_back("zoom " + std::to_string(n.from) + " % fitted again to " + std::to_string(n.to) + " % for " +
                      MmSize(n.paper.width, n.paper.length));
    else if (n.cause == intake::Note::NoPageSetsIt || !n.item)
      lines.push_back(name + " from " + std::to_string(static_cast<int16_t>(n.from)) + " to " +
                      std::to_string(static_cast<int16_t>(n.to)) + " (no page of this model sets it)" + kAsShown);
    else
      lines.push_back(PlainCaption(GetItemCaption(n.item)) + " (" + name + ") from " + ValueText(n.item, n.from) +
                      " to " + ValueText(n.item, n.to) + kAsShown);
  }
  return lines;
}

std::string WhatPrintsText(UiContext* ctx, const Refusal& r, const std::string& source) {
  const std::string head = source.empty() ? "" : source + ": ";
  switch (r.kind) {
    case Refusal::PaperOutOfLimits: {
      const std::string paper = head + ParamNameOf(r.param) + "=" + std::to_string(kUserPaper10);
      const std::string size = std::to_string(r.paper.width) + " x " + std::to_string(r.paper.length) + " (0.1 mm)";
      const std::string widths = std::to_string(r.paper.widths.lo) + ".." + std::to_string(r.paper.widths.hi);
      const std::string lengths = std::to_string(r.paper.lengths.lo) + ".." + std::to_string(r.paper.lengths.hi);
      if (r.param == kParamIdOutputPaper)
        return paper + " prints user paper 10 at the size the printer keeps for it, " + size +
               ", beyond the paper source's limits of " + widths + " x " + lengths + " (0.1 mm); " +
               SizeUserPaperWords(ctx, kUserPaper10);
      return paper + " is a user-defined paper of " + size + "; give it a size with UDPaperWidth=" + widths +
             " and UDPaperLength=" + lengths + " (0.1 mm)";
    }
    case Refusal::NoPassword:
      return head + ParamNameOf(r.param) + "=1 cannot be printed as it is: " + PageRefusalText(r.kind, r.param);
    case Refusal::NoWatermarkChosen:
      return head + "Watermark_Use=1 prints no watermark: none is chosen; choose one by its name with Watermark=NAME (" +
             WatermarkNames(ctx) + ")";
    case Refusal::FormNeedsFile:
      return head + "lpOverlay=" + std::to_string(r.value) + " cannot be printed as it is: the form mode needs " +
             FormFileRole(r.value) + "; give " + kFormKey + "=PATH (C:\\FOLDER\\NAME.qmr)";
    default: return head + "the settings cannot be printed as they are";
  }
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
  std::vector<std::string> keys = one ? KeysToList(only, ctx) : std::vector<std::string>{};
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
    if (!one && param == kParamIdWatermarkUse) text += WatermarkLines(ctx);
    if (!one && param == kParamIdOverlay) text += FormLines(ctx);
  }
  if (one && wanted(kWatermarkKey)) text += WatermarkLines(ctx);
  if (one && wanted(kFormKey)) text += FormLines(ctx);
  if (text.empty() && one) {
    const uint16_t param = ParamOfKey(only);
    const UnsettableSetting* row = param ? UnsettableRow(ParamNameOf(param), "") : nullptr;
    const std::string near = NearestKeys(only, ctx);
    std::string refused;  // why it takes not even the value it holds
    if (param && !row) TakesItsValue(ctx, ParamNameOf(param), Describe(ctx, param), device, &refused);
    error = row ? UnsettableText(*row, ctx)
                : param ? std::string(ParamNameOf(param)) + " is no setting --set takes" +
                              (refused.empty() ? "" : " (" + refused + ")")
                        : "unknown setting '" + only + "'" +
                              (near.empty() ? "; no key's name, caption, words or values hold it (zt735 settings "
                                              "list without KEY lists every key)"
                                            : "; did you mean " + near + "?");
  }
  StrDllUnload();
  return !text.empty() || !one;
}

}  // namespace zt
