// What the pages show of the settings and let a person change: the controls
// that show a setting, whether the page lets a person change one in given
// settings (and why not), the choices a list shows, the range a number
// takes, and what a setting needs on to count.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "ui/ids/routes.h"
#include "ui/intake/verdict.h"

namespace intake {

// The controls of the item table that show parameter `param`: for radio
// buttons the one of `value` (every one for 65535), else each item bound to
// it, the Setup page's first.
std::vector<uint16_t> ItemsShowing(uint16_t param, uint16_t value = 0xFFFF);

// Whether the page or feature dialog of `item` lets a person change it in
// ctx's settings as EvaluateEnableRules last evaluated them: its enable and
// device rules, the zoom rule for the zoom field, the image-shift dialog's
// greyed fields, and for a dialog's item a page control that opens the
// dialog (kDialogOpeners). The reason when it does not.
Why WhyNotShown(const UiContext* ctx, uint16_t item);
inline bool ShownEnabled(const UiContext* ctx, uint16_t item) { return !WhyNotShown(ctx, item); }

// The choices the list item `item` shows in ctx's settings, in list order,
// each with the name the page gives it there (empty: the value's caption);
// computed on a copy of the settings.
std::vector<ShownOption> ShownOptions(UiContext* ctx, uint16_t item);
// Their values alone.
std::vector<uint16_t> ShownValues(UiContext* ctx, uint16_t item);

// The range a number setting takes in ctx's settings: its own, and for a
// user-defined paper's size the custom-size limits of the paper source (0.1
// mm). False for a setting that is no number with a range.
bool NumberRange(UiContext* ctx, uint16_t param, long* lo, long* hi);

// What parameter `param` needs to count, as the settings that make it print:
// the switches (and, where the installed units do not allow it, the units)
// that its control `item` needs (0: its first control), then its kKeyNeeds,
// each after what it needs in turn (where several values serve, all of
// them). Empty when nothing is needed.
std::vector<Need> NeedsOf(UiContext* ctx, uint16_t param, uint16_t item = 0);
// Those of `needs` that the settings NeedsOf read do not meet already: the
// setting's control greyed out, or holding no value that serves (read from
// the controls' states NeedsOf evaluated).
std::vector<Need> UnmetNeeds(const std::vector<Need>& needs);
// What a setting given by name requires beside it, beyond the enable rules
// of its control: the `needs` of its kKeyNeeds row.
std::vector<Need> RequiredOf(uint16_t param);
// KEY=VALUE words of the tables (kKeyNeeds' forms, ranges among them) as needs.
std::vector<Need> WordNeeds(UiContext* ctx, const char* words);

// Whether a value number is one parameter `param` takes: a choice of its
// list, a state of a switch, a number of its range.
bool TakesValue(UiContext* ctx, uint16_t param, long value);

// Whether no page of this model shows parameter `param` (kUnshownSettings).
bool NoPageShows(uint16_t param);
// The list choice of `key` that opens a dialog (kDialogChoices); null when
// `value` is a value.
const DialogChoice* DialogOfChoice(const char* key, long value);
// Whether every control of a parameter is on the device sheet's Options
// page: a setting of the printer, which a job takes from the printer.
bool DeviceSetting(uint16_t param);

}  // namespace intake
