// The settings --set names, as a person types them and as the pages show them.
#include "tools/zt735/settings_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/listgroup.h"
#include "settings/option_engine.h"
#include "settings/optslot.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "settings/uiparam.h"
#include "settings/uiparam_names.h"
#include "tools/zt735/key_words.h"
#include "tools/zt735/text.h"
#include "tools/zt735/unsettable.h"
#include "ui/entry/conform.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/intake/named.h"
#include "ui/intake/shown.h"
#include "ui/pages/templates.h"
#include "ui/rules/enable.h"
#include "ui/rules/items.h"

namespace zt {

namespace {

using plat::ToUtf8;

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
  const BoundSlot b = BindParamSlot(ctx, param);
  if (b.type != UIPARAM_OPTION_LIST && b.type != UIPARAM_COMPACT_LIST) return {};
  return {reinterpret_cast<const OptionListHeader*>(b.slot), b.type == UIPARAM_COMPACT_LIST};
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

// The value of option i of a list.
uint16_t ChoiceValue(const BoundList& list, size_t i) {
  return list.compact ? static_cast<const CompactOptionList*>(list.head)->Items()[i].value
                      : static_cast<const OptionList*>(list.head)->Items()[i].value;
}

// The row of kKeyWords of a key; null when it has none.
const KeyWords* WordsOfKey(const std::string& key) {
  for (const KeyWords& row : kKeyWords)
    if (key == row.key) return &row;
  return nullptr;
}

// Whether a key's words or the variable it prints are `word` (AsWord).
bool KeyHasWord(const std::string& key, const std::string& word) {
  const KeyWords* row = WordsOfKey(key);
  return row && (HasWord(row->words, word) || HasWord(row->variable, word));
}

std::string PaperBaseName(const std::string& text);

// Whether the key's values are papers (kPaperKeys).
bool IsPaperKey(const std::string& key) {
  return std::any_of(std::begin(kPaperKeys), std::end(kPaperKeys), [&](const char* k) { return key == k; });
}

// Whether a paper of the list (null: of the table) is named `text` in
// English (PaperBaseName) or has a name that holds `wanted` (Folded); the
// papers' names must be loaded.
bool PaperNamed(const BoundList& list, const std::string& text, const std::string& wanted) {
  const std::string name = PaperBaseName(text);
  const PaperEntry* table = PaperTable();
  for (size_t i = 0; i < (list.head ? list.head->count : kPaperRowCount); ++i) {
    const PaperEntry* paper = list.head ? PaperFind(static_cast<int16_t>(ChoiceValue(list, i))) : &table[i];
    const char16_t* shown = paper ? PaperGetName(paper->code) : nullptr;
    if (paper && ((paper->baseName[0] && AsWord(ToUtf8(paper->baseName)) == name) ||
                  (shown && *shown && Folded(ToUtf8(shown)).find(wanted) != std::string::npos)))
      return true;
  }
  return false;
}

// The paper table's base name that `word` (AsWord) names: the name itself,
// another name of it, or the middle of a self-describing media name
// (iso_a4_210x297mm); empty when it names none.
std::string PaperBaseName(const std::string& text) {
  std::string word = AsWord(text);
  const std::string folded = Folded(text);
  if (const size_t first = folded.find('_'), last = folded.rfind('_');
      first != std::string::npos && last > first && folded.find('x', last) != std::string::npos)
    word = AsWord(folded.substr(first + 1, last - first - 1));
  for (const PaperWord& row : kPaperWords)
    if (AsWord(row.word) == word) return AsWord(row.name);
  return word;
}

// The value a list's choice whose paper has the English name `text` gives,
// the first in the list's order; empty when none.
std::string PaperValue(const char* key, const BoundList& list, const std::string& text) {
  if (!IsPaperKey(key)) return {};
  const std::string name = PaperBaseName(text);
  for (size_t i = 0; list.head && i < list.head->count; ++i) {
    const uint16_t value = ChoiceValue(list, i);
    const PaperEntry* paper = PaperFind(static_cast<int16_t>(value));
    if (paper && paper->baseName[0] && AsWord(ToUtf8(paper->baseName)) == name)
      return std::to_string(static_cast<int16_t>(value));
  }
  return {};
}

// The value English words name (kValueWords); empty when none.
std::string WordValue(const char* key, const std::string& word) {
  for (const ValueWords& row : kValueWords)
    if (std::strcmp(row.key, key) == 0 && HasWord(row.words, word)) return std::to_string(row.value);
  return {};
}

// A number with a unit larger than any a key holds is left as typed (and
// refused as out of range).
constexpr long long kLargestUnitNumber = 100000;
// Digits after the point that a number with a unit may have.
constexpr size_t kMostDecimals = 4;

// `number` (a decimal number as typed: -5, 210, 8.25) times per/div as the
// whole number a key holds; empty when it is no such number, or when it is
// not a whole one and `rounds` is false.
std::string Scaled(const std::string& number, long long per, long long div, bool rounds) {
  const size_t point = number.find('.');
  const std::string whole = number.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : number.substr(point + 1);
  long value = 0;
  if (!IsNumber(whole.c_str(), &value) || value < -kLargestUnitNumber || value > kLargestUnitNumber ||
      (point != std::string::npos && (fraction.empty() || fraction.size() > kMostDecimals)) ||
      !std::all_of(fraction.begin(), fraction.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return {};
  long long scaled = std::llabs(value), den = div;
  for (char c : fraction) scaled = scaled * 10 + (c - '0'), den *= 10;
  scaled *= per;
  if (scaled % den != 0 && !rounds) return {};
  const long long result = (scaled + (rounds ? den / 2 : 0)) / den;
  return std::to_string(whole[0] == '-' ? -result : result);
}

// A number given with its unit (50%, 210mm, 21cm, 8.5in, -5 mm) as the
// number the key holds; empty when the key has no such unit or the text is
// no such number.
std::string UnitNumber(const char* key, const std::string& text) {
  std::string typed;
  for (char c : Folded(text))
    if (c != ' ') typed += c;
  auto numberBefore = [&](const char* unit) {
    const size_t n = std::strlen(unit);
    return typed.size() > n && typed.compare(typed.size() - n, n, unit) == 0 ? typed.substr(0, typed.size() - n)
                                                                            : std::string();
  };
  for (const NumberUnit& row : kNumberUnits)
    if (const std::string number = numberBefore(row.unit); std::strcmp(row.key, key) == 0 && !number.empty())
      return Scaled(number, row.per, 1, false);
  for (const LengthKey& row : kLengthKeys) {
    if (std::strcmp(row.key, key) != 0) continue;
    for (const LengthUnit& unit : kLengthUnits)
      if (const std::string number = numberBefore(unit.unit); !number.empty())
        return Scaled(number, static_cast<long long>(unit.mm) * row.perMm, unit.div, unit.rounds);
  }
  return {};
}

// A list choice with its caption as the pages show it.
struct CaptionedChoice {
  int16_t value;
  std::string caption;
};

// The choices the first control that shows `param` captions, in the
// table's order (kValueCaptions); the driver's strings must be loaded.
std::vector<CaptionedChoice> CaptionedChoices(uint16_t param) {
  std::vector<CaptionedChoice> choices;
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  for (const ValueCaption* row = kValueCaptions; !items.empty() && row->item; ++row)
    if (const WCHAR* text = row->item == items.front() ? StrGet(row->text) : nullptr; text && *text)
      choices.push_back({static_cast<int16_t>(row->value), ToUtf8(text)});
  return choices;
}

// The number a caption reads as a count or a tray's number by the row
// `only` of kNumberCaptions (null: any row); -1 when it reads none.
long CaptionNumber(const std::string& caption, const NumberCaption* only) {
  const std::string folded = Folded(caption);
  for (const NumberCaption& row : kNumberCaptions) {
    const std::string before = Folded(row.before), after = Folded(row.after);
    if ((only && only != &row) || folded.size() <= before.size() + after.size() ||
        folded.compare(0, before.size(), before) != 0 ||
        folded.compare(folded.size() - after.size(), after.size(), after) != 0)
      continue;
    const std::string digits = folded.substr(before.size(), folded.size() - before.size() - after.size());
    long n = 0;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    if (std::all_of(digits.begin(), digits.end(), digit) && IsNumber(digits.c_str(), &n))
      return n;
  }
  return -1;
}

// The choice of `param` whose caption reads `n` (by the row `only`, null:
// any); null when none does.
std::optional<CaptionedChoice> ChoiceReadAs(uint16_t param, long n, const NumberCaption* only = nullptr) {
  for (const CaptionedChoice& c : CaptionedChoices(param))
    if (CaptionNumber(c.caption, only) == n) return c;
  return std::nullopt;
}

// Whether `n` is the code of a choice of the key's list: of the list ctx's
// settings bind (where given), or of the captions.
bool IsChoiceCode(UiContext* ctx, uint16_t param, long n) {
  const BoundList list = ctx ? ListOf(ctx, param) : BoundList{};
  for (size_t i = 0; list.head && i < list.head->count; ++i)
    if (static_cast<int16_t>(ChoiceValue(list, i)) == n) return true;
  const std::vector<CaptionedChoice> choices = CaptionedChoices(param);
  return std::any_of(choices.begin(), choices.end(), [&](const CaptionedChoice& c) { return c.value == n; });
}

// Whether no rule of the printer's installed units rules `value` out of the
// list that shows `param`, as its page fills the list once its switch
// enables it (a disabled list takes no part in the rules).
bool OfferedOnPrinter(UiContext* ctx, uint16_t param, long value) {
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  if (!ctx || items.empty()) return true;
  EvaluateEnableRules(nullptr, ctx);
  SetItemEnabled(items.front(), 1);
  const bool ruledOut = ProhibitedByUnits(ctx, items.front(), static_cast<uint16_t>(value));
  EvaluateEnableRules(nullptr, ctx);
  return !ruledOut;
}

// A number as the choice a caption reads it as where it is no code of the
// list (lpLayout=4: 4ページ/枚, code 10), else as it stands.
std::string CountedChoice(UiContext* ctx, uint16_t param, const std::string& number) {
  long n = 0;
  if (!IsNumber(number.c_str(), &n) || IsChoiceCode(ctx, param, n)) return number;
  const std::optional<CaptionedChoice> read = ChoiceReadAs(param, n);
  return read ? std::to_string(read->value) : number;
}

// A number with a word of kNumberCaptions after it ("4up", "6-up") as the
// choice whose caption reads it; empty when it is none.
std::string NumberWordChoice(uint16_t param, const std::string& word) {
  for (const NumberCaption& row : kNumberCaptions) {
    const std::string after = AsWord(row.word);
    long n = 0;
    if (after.empty() || word.size() <= after.size() ||
        word.compare(word.size() - after.size(), after.size(), after) != 0 ||
        !IsNumber(word.substr(0, word.size() - after.size()).c_str(), &n))
      continue;
    if (const std::optional<CaptionedChoice> read = ChoiceReadAs(param, n, &row)) return std::to_string(read->value);
  }
  return {};
}

// Whether a value of the key is `word` (AsWord) by its English words
// (kValueWords), a paper's name (of the keys of papers: of its list in ctx's
// settings, where given), a count with its word ("4up") or a number with the
// key's unit ("21cm"), as --set reads them, or has a caption that holds
// `wanted` (Folded).
bool ValueNamed(UiContext* ctx, const std::string& key, uint16_t param, const std::string& wanted,
                const std::string& word, const std::string& text) {
  for (const ValueWords& row : kValueWords)
    if (key == row.key && HasWord(row.words, word)) return true;
  if (IsPaperKey(key) && PaperNamed(ctx ? ListOf(ctx, param) : BoundList{}, text, wanted)) return true;
  if ((param && !NumberWordChoice(param, word).empty()) || !UnitNumber(key.c_str(), text).empty()) return true;
  // The captions of the table itself: what GetValueCaption adds reads the
  // items' settings, which need not be bound here.
  for (uint16_t item : param ? intake::ItemsShowing(param) : std::vector<uint16_t>{})
    for (const ValueCaption* row = kValueCaptions; row->item; ++row)
      if (const WCHAR* caption = row->item == item ? StrGet(row->text) : nullptr;
          caption && *caption && Folded(ToUtf8(caption)).find(wanted) != std::string::npos)
        return true;
  return false;
}

// "LO..HI", or "LO" for a range of one value.
std::string RangeText(long lo, long hi) { return lo == hi ? std::to_string(lo) : std::to_string(lo) + ".." + std::to_string(hi); }

// A need's value as --set takes it without doubt (UnambiguousValue: a tray
// of code 4 is 手差しトレイ, not 4, which reads as トレイ4).
std::string NeedValue(const std::string& key, const std::string& value) {
  const uint16_t param = FindParamByName(key.c_str());
  long n = 0;
  return param && IsNumber(value.c_str(), &n) ? UnambiguousValue(param, n) : value;
}

// What serves of a need in words: "2 or 3", "1..50", "0..9 or 11..50".
std::string ServesText(const intake::Need& need) {
  if (need.serves.empty()) return NeedValue(need.key, need.value);
  std::string text;
  for (const intake::Span& s : need.serves)
    text += (text.empty() ? "" : " or ") +
            (s.lo == s.hi ? NeedValue(need.key, std::to_string(s.lo)) : RangeText(s.lo, s.hi));
  return text;
}

}  // namespace

std::string PlaceName(uint16_t page) {
  switch (page) {
    case kSetupPageId: return "the Setup page";
    case kCoverPageId: return "the Cover and insert sheets page";
    case kFinishingPageId: return "the Finishing page";
    case kFormPageId: return "the Form page";
    case kWatermarkPageId: return "the Watermark page";
    case kImagePageId: return "the Image page";
    case kFontPageId: return "the Font page";
    case kOptionsPageId: return "the Options page";
    case kDlgOhpInterleave: return "the OHP interleave dialog";
    case kDlgBindMargin: return "the binding-margin dialog";
    case kDlgImageShift: return "the image-shift dialog";
    case kDlgPrintPosition: return "the print-position dialog";
    case kDlgInsertDefaults: return "the insert defaults dialog";
  }
  return "dialog " + std::to_string(page);
}

std::string NeedsWords(const std::vector<intake::Need>& given) {
  // A form mode (lpOverlay=2 creates a form, 3 prints over one) is taken
  // only with its form file.
  std::vector<intake::Need> needs;
  for (const intake::Need& need : given) {
    needs.push_back(need);
    if (need.key == "lpOverlay" && (need.value == "2" || need.value == "3") && need.serves.empty())
      needs.push_back({kFormKey, "PATH", {}});
  }
  std::string text;
  for (size_t i = 0; i < needs.size(); ++i) {
    text += (i == 0 ? "" : i + 1 == needs.size() ? " and " : ", ") + needs[i].key;
    text += needs[i].except.empty() ? "=" : " other than ";
    text += needs[i].except.empty() ? ServesText(needs[i]) : needs[i].except;
  }
  return text;
}

std::string WhyText(const intake::Why& why) {
  switch (why.kind) {
    case intake::Why::None: return {};
    case intake::Why::UnitMissing:
      return why.state.item ? "the unit it needs is not installed: " + StateText(why.state) + "; " + kWhereUnitsAreSet
                            : "the unit it needs is not installed";
    case intake::Why::Disabled:
      return "the page disables it in these settings" + (why.state.item ? ": " + StateText(why.state) : std::string());
    case intake::Why::ZoomField:
      return "the zoom field takes a zoom only with an output paper of its own (lpOutputPaper other than 257) and "
             "without N-up, booklet or a reducing binding margin";
    case intake::Why::ShiftGreyed:
      return "the image-shift dialog greys it while " + StateText(why.state) +
             (why.state.item == kIdcShiftDriverValues ? " (the printer's own shifts apply)"
                                                      : " (the back side follows the front side's shifts)");
    case intake::Why::DialogClosed:
      return "it is a setting of " + PlaceName(why.dialog) + ", which " + PlaceName(GetItemPage(why.state.item)) +
             " opens only " + (why.byValue ? "for another choice" : "while it is enabled") + ": " +
             StateText(why.state);
  }
  return {};
}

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

std::string ItemState(uint16_t item) { return StateText({item, GetItemValue(item)}); }

std::string StateText(const intake::ItemState& state) {
  const int row = FindItemRow(state.item);
  const char* key = row >= 0 ? ParamNameOf(kUiItems[row].param) : nullptr;
  return PlainCaption(GetItemCaption(state.item)) + " (" + (key ? key : std::to_string(state.item)) + ") is " +
         ValueText(state.item, state.value);
}

namespace {

// The text of control `id` of a page's template; empty when it has none.
std::string TemplateText(uint16_t page, uint16_t id) {
  static constexpr std::pair<uint16_t, const PLAT_DLGTEMPLATE*> kTemplates[] = {
      {kCoverPageId, &kCoverPageTemplate}, {kFinishingPageId, &kFinishingPageTemplate},
      {kFormPageId, &kFormPageTemplate},   {kWatermarkPageId, &kWatermarkPageTemplate},
      {kImagePageId, &kImagePageTemplate}, {kFontPageId, &kFontPageTemplate},
      {kOptionsPageId, &kOptionsPageTemplate},
  };
  for (const auto& [number, tpl] : kTemplates)
    for (UINT i = 0; number == page && i < tpl->cItems; ++i)
      if (tpl->items[i].id == id && tpl->items[i].text) return PlainCaption(tpl->items[i].text);
  return {};
}

}  // namespace

std::string KeyCaption(uint16_t param) {
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  if (!items.empty()) return PlainCaption(GetItemCaption(items.front()));
  const char* key = ParamNameOf(param);
  for (const KeyCaptionControls& row : kKeyCaptionControls)
    if (key && std::strcmp(row.key, key) == 0) {
      const std::string group = row.group ? TemplateText(row.page, row.group) : "";
      return group + (group.empty() ? "" : " ") + TemplateText(row.page, row.label);
    }
  return {};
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

std::vector<std::string> KeysHolding(const std::string& text, UiContext* ctx) {
  const std::string wanted = Folded(text), word = AsWord(text);
  if (wanted.size() < 3) return {};
  // Ranked: one of the key's words (kKeyWords), the name begins with it, the
  // name behind its "lp" or "POD_" does, the name holds it, the caption
  // holds it or it holds the caption, a value's words are it or its caption
  // holds it; in the listing's order within a rank.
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
    int rank = KeyHasWord(key, word)                         ? 0
               : name.rfind(wanted, 0) == 0                  ? 1
               : stem.rfind(wanted, 0) == 0                  ? 2
               : name.find(wanted) != std::string::npos      ? 3
               : !caption.empty() && (caption.find(wanted) != std::string::npos ||
                                      (caption.size() >= 6 && wanted.find(caption) != std::string::npos))
                   ? 4
               : ValueNamed(ctx, key, param, wanted, word, text) ? 5
                                                      : -1;
    if (rank >= 0) found.emplace_back(rank, key);
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> keys;
  for (const auto& [rank, key] : found) keys.push_back(key);
  return keys;
}

std::string PrintedVariable(const std::string& key) {
  const KeyWords* row = WordsOfKey(key);
  return row ? row->variable : "";
}

uint16_t ParamOfKey(const std::string& typed) {
  if (const uint16_t param = FindParamByName(typed.c_str())) return param;
  return FindParamByName(Folded(typed).c_str());
}

bool IsOwnKey(const std::string& typed, const char* own) {
  return Folded(typed) == Folded(own);
}

std::string NearestKeys(const std::string& name, UiContext* ctx) {
  // The keys whose name or caption holds what was typed; else those spelt
  // nearest to it.
  std::vector<std::string> near = KeysHolding(name, ctx);
  if (near.empty()) near = NearestNames(name, SettableKeys(), std::max<size_t>(2, name.size() / 4));
  if (near.size() > 3) near.resize(3);
  return OrList(near);
}

std::string AmbiguousNumber(UiContext* ctx, uint16_t param, const std::string& text) {
  const std::string number = Folded(text);
  long n = 0;
  if (!IsNumber(number.c_str(), &n)) return {};
  const std::optional<CaptionedChoice> read = ChoiceReadAs(param, n);
  if (!read || read->value == n || !IsChoiceCode(ctx, param, n)) return {};
  const std::string key = ParamNameOf(param), code = std::to_string(n);
  const std::string coded = UnambiguousValue(param, n);
  // Only a reading the page offers on this printer is offered.
  std::vector<std::string> gives;
  const auto reading = [&](long value, const std::string& caption) {
    if (!OfferedOnPrinter(ctx, param, value)) return std::string(", which this printer's units rule out");
    gives.push_back(key + "=" + caption);
    return std::string();
  };
  const std::string codeReads = reading(n, coded);
  const std::string captionReads = reading(read->value, read->caption);
  return key + "=" + text + " reads two ways: code " + code + " is " + coded + codeReads + ", and " + code +
         " reads as " + read->caption + " (code " + std::to_string(read->value) + ")" + captionReads +
         (gives.empty() ? "" : "; give " + OrList(gives));
}

std::string UnambiguousValue(uint16_t param, long value) {
  const std::optional<CaptionedChoice> read = ChoiceReadAs(param, value);
  if (read && read->value != value)
    for (const CaptionedChoice& c : CaptionedChoices(param))
      if (c.value == value) return c.caption;
  return std::to_string(value);
}

std::string ValueAsNumber(UiContext* ctx, uint16_t param, const std::string& text) {
  if (IsNumber(text.c_str())) return CountedChoice(ctx, param, text);
  if (!ctx) return text;
  const uint16_t row = UiContextFindRow(ctx, param);
  if (row == kNoIndex) return text;
  // A choice as settings list gives it whole: "9 (A4)". A name that is
  // another code's choice ("6 (6ページ/枚)") names two, and is taken as neither.
  if (const size_t open = text.find(" ("); open != std::string::npos && text.back() == ')' &&
                                           IsNumber(text.substr(0, open).c_str())) {
    const std::string code = text.substr(0, open), named = text.substr(open + 2, text.size() - open - 3);
    const std::string other = ValueAsNumber(ctx, param, named);
    return IsNumber(other.c_str()) && other != code ? text : code;
  }
  const std::string wanted = Folded(text), word = AsWord(text);
  const char* key = ParamNameOf(param);
  // A number in full-width digits ("３", "－１"), or with its unit ("50%").
  const uint16_t type = ctx->paramRt[row].type;
  if (type != UIPARAM_TEXT && type != UIPARAM_TEXT_BLOCK && IsNumber(wanted.c_str()))
    return CountedChoice(ctx, param, wanted);
  if (const std::string number = UnitNumber(key, text); !number.empty()) return number;
  if (word.empty()) return text;
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  // The caption of a value as the pages, --explain and defaults give it.
  auto captionOf = [&](uint16_t value) {
    for (uint16_t item : items)
      if (const WCHAR* caption = GetValueCaption(item, value); caption && *caption && AsWord(ToUtf8(caption)) == word)
        return true;
    return false;
  };
  if (type == UIPARAM_CHECK) {
    if (HasWord(kSwitchOnWords, word) || captionOf(1)) return "1";
    if (HasWord(kSwitchOffWords, word) || captionOf(0)) return "0";
    return text;
  }
  const BoundList list = ListOf(ctx, param);
  for (size_t i = 0; list.head && i < list.head->count; ++i) {
    const uint16_t value = ChoiceValue(list, i);
    const std::string name = ChoiceName(list, i, items.empty() ? 0 : items.front());
    if ((!name.empty() && AsWord(name) == word) || captionOf(value)) return std::to_string(static_cast<int16_t>(value));
  }
  // English words of a value, a count with its word ("4up"), and the English names of papers.
  if (std::string value = WordValue(key, word); !value.empty()) return value;
  if (std::string value = NumberWordChoice(param, word); !value.empty()) return value;
  if (std::string value = PaperValue(key, list, text); !value.empty()) return value;
  return text;
}

std::string RangeUnit(const std::string& key) {
  for (const LengthKey& row : kLengthKeys)
    if (key == row.key)
      return row.perMm == 1 ? "mm" : row.perMm == 10 ? "0.1 mm" : "1/" + std::to_string(row.perMm) + " mm";
  for (const NumberUnit& row : kNumberUnits)
    if (key == row.key && row.per == 1) return row.unit;
  return {};
}

std::string WordsTaken(UiContext* ctx, uint16_t param, const std::string& allowed) {
  const char* key = param ? ParamNameOf(param) : nullptr;
  if (!key || !ctx) return {};
  auto slashed = [](std::string words) {
    std::replace(words.begin(), words.end(), ' ', '/');
    return words;
  };
  if (BindParamSlot(ctx, param).type == UIPARAM_CHECK)
    return "the words " + slashed(kSwitchOnWords) + " (1) and " + slashed(kSwitchOffWords) + " (0)";
  for (const LengthKey& row : kLengthKeys)
    if (std::strcmp(row.key, key) == 0) {
      std::vector<std::string> units;
      for (const LengthUnit& unit : kLengthUnits) units.push_back(unit.unit);
      return "a length in " + OrList(units) + " (210mm, 8.5in)";
    }
  const BoundList list = ListOf(ctx, param);
  const std::vector<CaptionedChoice> captioned = CaptionedChoices(param);
  std::vector<std::string> words, names;  // names: the papers' already given
  for (size_t i = 0; list.head && i < list.head->count; ++i) {
    const int16_t value = static_cast<int16_t>(ChoiceValue(list, i));
    const std::string listed = ", " + allowed + ",", number = ", " + std::to_string(value);
    if (listed.find(number + " ") == std::string::npos && listed.find(number + ",") == std::string::npos) continue;
    std::string said;
    for (const ValueWords& row : kValueWords)
      if (std::strcmp(row.key, key) == 0 && row.value == value) said = slashed(row.words);
    for (const NumberCaption& row : kNumberCaptions)
      for (const CaptionedChoice& c : captioned)
        if (const long n = CaptionNumber(c.caption, &row); *row.word && c.value == value && n >= 0)
          said = std::to_string(n) + row.word;
    // A paper by its English name, where the list names it otherwise (レター: letter).
    const PaperEntry* paper = IsPaperKey(key) ? PaperFind(value) : nullptr;
    const std::string name = paper ? ToUtf8(paper->baseName) : "";
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
      const char16_t* shown = PaperGetName(value);
      if (!shown || AsWord(ToUtf8(shown)) != AsWord(name)) said = Folded(name);
    }
    if (!said.empty()) words.push_back(said + " (" + std::to_string(value) + ")");
  }
  std::string text;
  for (const std::string& w : words) text += (text.empty() ? "the words " : ", ") + w;
  return text;
}

std::vector<Choice> ShownChoices(UiContext* ctx, uint16_t item) {
  std::vector<Choice> shown;
  for (const intake::ShownOption& o : intake::ShownOptions(ctx, item)) shown.push_back(ShownChoice(item, o));
  return shown;
}

Choice ShownChoice(uint16_t item, const intake::ShownOption& o) {
  const std::string name = o.name.empty() ? ValueText(item, o.value) : ToUtf8(o.name);
  const std::string number = std::to_string(static_cast<int16_t>(o.value));
  return {o.value, number + (name.empty() || name == number ? "" : " (" + name + ")")};
}

std::vector<NamedSetting> NeedsOf(UiContext* ctx, uint16_t param) {
  std::vector<NamedSetting> settings;
  for (const intake::Need& need : intake::NeedsOf(ctx, param))
    settings.push_back({need.key, NeedValue(need.key, need.value)});
  return settings;
}

std::string WordsText(UiContext* ctx, const char* words) { return NeedsWords(intake::WordNeeds(ctx, words)); }

std::string NeedsText(UiContext* ctx, uint16_t param) {
  const std::vector<uint16_t> items = intake::ItemsShowing(param);
  if (items.empty()) {
    const std::string text = NeedsWords(intake::NeedsOf(ctx, param));
    return text.empty() ? text : "needs " + text;
  }
  std::string text;
  std::vector<uint16_t> places;
  for (uint16_t item : items) {
    const uint16_t page = GetItemPage(item);
    if (std::find(places.begin(), places.end(), page) != places.end()) continue;
    places.push_back(page);
    const std::string needs = NeedsWords(intake::NeedsOf(ctx, param, item));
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
