// The settings --set names, as a person types them and as the pages show
// them: a key and its nearest keys, a value by its number, its caption or
// on/off, the controls of the pages and dialogs that show a setting, whether
// the page lets a person change it in given settings (and why not), the
// choices a list shows, and what a setting needs on to count.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/uicontext.h"

namespace zt {

// A setting that --set names: its name and value text (UTF-8).
struct NamedSetting {
  std::string name, value;
};

// The keys --set takes that `name` points to, at most three, as "A, B or
// C": those whose name or caption holds it (Staple: Staple_Check, lpStaple
// and POD_Staple_Check), else those spelt nearest to it; empty when none is
// near. The driver's strings must be loaded.
std::string NearestKeys(const std::string& name);
// The caption settings list gives beside a key: its first control's.
std::string KeyCaption(uint16_t param);
// The keys --set takes whose caption is `text` (as a person types it:
// Folded), in the listing's order.
std::vector<uint16_t> KeysOfCaption(const std::string& text);
// The keys --set takes whose name or caption holds `text` (of 3 bytes or
// more), or whose caption it holds, the names that begin with it first.
std::vector<std::string> KeysHolding(const std::string& text);

// A value as a person types it for parameter `param`: a whole number (in
// full-width digits too), a choice as settings list gives it ("9 (A4)") or
// its name, the caption of a value as the pages, --explain and defaults give
// it (左とじ, する), or on/off for a switch, compared as Folded; the number
// as text, or `text` itself when it names none of them.
std::string ValueAsNumber(UiContext* ctx, uint16_t param, const std::string& text);

// The controls of the item table that show parameter `param`: for radio
// buttons the one of `value` (every one for 65535), else each item bound to
// it, the Setup page's first.
std::vector<uint16_t> ItemsShowing(uint16_t param, uint16_t value = 0xFFFF);

// Whether the page or feature dialog of `item` lets a person change it in
// ctx's settings as EvaluateEnableRules last evaluated them: its enable and
// device rules, the zoom rule for the zoom field, and for a dialog's item a
// page control that opens the dialog (kDialogOpeners). With the reason in
// words when it does not (the switch or the unit that is missing).
bool ShownEnabled(const UiContext* ctx, uint16_t item, std::string* why = nullptr);

// The choices the list item `item` shows in ctx's settings, as "value
// (name)" texts of the values; computed on a copy of the settings.
struct Choice {
  uint16_t value;
  std::string text;
};
std::vector<Choice> ShownChoices(UiContext* ctx, uint16_t item);

// What parameter `param` needs to count, as the settings that make it print:
// the switches (and, where the installed units do not allow it, the units)
// that its first control needs, then its kKeyNeeds, each after what it
// needs in turn (where several values serve, the first). Empty when nothing
// is needed.
std::vector<NamedSetting> NeedsOf(UiContext* ctx, uint16_t param);
// What --set requires beside a setting, beyond the enable rules of its
// control: the `needs` of its kKeyNeeds row.
std::vector<NamedSetting> RequiredOf(uint16_t param);
// NeedsOf in words, for each page that serves the setting: "needs A=1 and
// B=2 or 3 (the Setup page), or C=1..50 (the Finishing page)", naming every
// value that serves; empty when one way needs nothing.
std::string NeedsText(UiContext* ctx, uint16_t param);

// KEY=VALUE words of the tables (kKeyNeeds' forms, ranges among them) in
// words, as the needs lines give them: "A=1, B=1000..3140 and C=2".
std::string WordsText(UiContext* ctx, const char* words);

// The value of every item of the item table in ctx, to compare after a change.
std::vector<uint16_t> ItemValues(UiContext* ctx);
// "caption (key) from value to value" for every item whose value differs
// from `before` (ItemValues of the same settings), each value slot once.
std::vector<std::string> ChangedItems(UiContext* ctx, const std::vector<uint16_t>& before);

// A control's caption as a list shows it: without its accelerator ("(&P)"
// or "&") and the colon after it.
std::string PlainCaption(const WCHAR* caption);
// "caption (key) is value" of an item, for the reasons.
std::string ItemState(uint16_t item);
// The caption of an item's value, else the value as a number.
std::string ValueText(uint16_t item, uint16_t value);
// The range a number setting takes in ctx's settings: its own, and for a
// user-defined paper's size the custom-size limits of the paper source (0.1
// mm). False for a setting that is no number with a range.
bool NumberRange(UiContext* ctx, uint16_t param, long* lo, long* hi);
// Whether text is a whole decimal number (its value in *value).
bool IsNumber(const char* text, long* value = nullptr);

}  // namespace zt
