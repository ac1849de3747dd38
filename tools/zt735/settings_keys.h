// The settings as a person types them and as the front end names them: a
// key and its nearest keys, a value by its number, its caption or on/off,
// the captions of controls and values, and what the intake answers (the
// reasons, what a setting needs) in words.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "ui/intake/verdict.h"

namespace zt {

// A setting that --set names: its name and value text (UTF-8).
struct NamedSetting {
  std::string name, value;
};

// The parameter a key names as a person types it: its name in any case or
// width (Ｃｏｐｉｅｓ); 0 when it names none.
uint16_t ParamOfKey(const std::string& typed);
// The PJL variable whose line in the job's header `key` changes
// (kKeyWords); empty when none is named for it.
std::string PrintedVariable(const std::string& key);
// Whether a key as a person types it is the front end's own key `own`
// (Watermark, Form) in any case or width.
bool IsOwnKey(const std::string& typed, const char* own);

// The keys --set takes that `name` points to, at most three, as "A, B or
// C": those whose name or caption holds it (Staple: Staple_Check, lpStaple
// and POD_Staple_Check), else those spelt nearest to it; empty when none is
// near. The driver's strings must be loaded.
std::string NearestKeys(const std::string& name, UiContext* ctx = nullptr);
// The caption settings list gives beside a key: its first control's.
std::string KeyCaption(uint16_t param);
// The keys --set takes whose caption is `text` (as a person types it:
// Folded), in the listing's order.
std::vector<uint16_t> KeysOfCaption(const std::string& text);
// The keys --set takes that one of their words (kKeyWords: the PJL variable
// they print, English words) is, or whose name or caption holds `text` (of 3
// bytes or more), or whose caption it holds, or one of whose values it names
// (a paper by its name: of the key's list in ctx's settings, where given);
// those of a word first, then the names that begin with it.
std::vector<std::string> KeysHolding(const std::string& text, UiContext* ctx = nullptr);

// A value as a person types it for parameter `param`: a whole number (in
// full-width digits too; a count or a tray's number that no choice has as
// its code as the choice whose caption reads it: lpLayout=4 is 4ページ/枚,
// code 10; "4up" too), a choice as settings list gives it ("9 (A4)") or
// its name, the caption of a value as the pages, --explain and defaults give
// it (左とじ, する), or on/off for a switch, compared as Folded; the number
// as text, or `text` itself when it names none of them.
std::string ValueAsNumber(UiContext* ctx, uint16_t param, const std::string& text);

// A bare number that reads as another choice of the key than the one whose
// code it is, by the captions of kNumberCaptions (lpLayout=6: code 6 is
// 9ページ/枚, and 6 reads as 6ページ/枚): the refusal naming both readings
// and how to give each; empty when it reads one way. The driver's strings
// must be loaded.
std::string AmbiguousNumber(UiContext* ctx, uint16_t param, const std::string& text);
// A value of `param` as --set takes it without doubt: the number, or the
// caption of its choice where the number reads as another choice.
std::string UnambiguousValue(uint16_t param, long value);

// The unit of a number key's range ("mm", "1/10 mm", "%"); empty when it
// has none of its own.
std::string RangeUnit(const std::string& key);
// What else than a value's number --set takes for parameter `param`, in
// words: "the words portrait (1), landscape (2)" of the choices `allowed`
// lists ("1 (縦), 2 (横)"), the switch words, the papers' English names, "a
// length in mm, cm or in (210mm, 8.5in)"; empty when nothing. The driver's
// strings must be loaded.
std::string WordsTaken(UiContext* ctx, uint16_t param, const std::string& allowed);

// The choices the list item `item` shows in ctx's settings, as "value
// (name)" texts of the values.
struct Choice {
  uint16_t value;
  std::string text;
};
std::vector<Choice> ShownChoices(UiContext* ctx, uint16_t item);
// A choice the list item shows as "value (name)".
Choice ShownChoice(uint16_t item, const intake::ShownOption& option);

// What parameter `param` needs to count, as the settings --set gives for it
// (where several values serve, the first).
std::vector<NamedSetting> NeedsOf(UiContext* ctx, uint16_t param);
// What the intake says a setting needs in words, for each page that serves
// the setting: "needs A=1 and B=2 or 3 (the Setup page), or C=1..50 (the
// Finishing page)", naming every value that serves; empty when one way
// needs nothing.
std::string NeedsText(UiContext* ctx, uint16_t param);
// KEY=VALUE words of the tables (kKeyNeeds' forms, ranges among them) in
// words, as the needs lines give them: "A=1, B=1000..3140 and C=2".
std::string WordsText(UiContext* ctx, const char* words);
// Needs in words: "A=1, B=2 or 3 and C=1..50".
std::string NeedsWords(const std::vector<intake::Need>& needs);

// A control's caption as a list shows it: without its accelerator ("(&P)"
// or "&") and the colon after it.
std::string PlainCaption(const WCHAR* caption);
// "caption (key) is value" of an item as it is now, or as a reason found it.
std::string ItemState(uint16_t item);
std::string StateText(const intake::ItemState& state);
// The caption of an item's value, else the value as a number.
std::string ValueText(uint16_t item, uint16_t value);
// The name of a page or feature dialog, as the reasons give it.
std::string PlaceName(uint16_t page);
// Why a page does not let a person change a control, in words.
std::string WhyText(const intake::Why& why);
// Whether text is a whole decimal number (its value in *value).
bool IsNumber(const char* text, long* value = nullptr);

}  // namespace zt
