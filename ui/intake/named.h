// Settings given by name, taken in order as a person changes them on the
// page that serves each: through the control enabled in the settings of the
// moment, the solver and the pages' own steps; then the resulting settings
// checked as the pages would show them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "settings/uicontext.h"
#include "ui/intake/verdict.h"

namespace intake {

// The keys of their own: a watermark of the printer's list by its name, and
// the form file of the form modes by its path.
inline constexpr char kWatermarkKey[] = "Watermark";
inline constexpr char kFormKey[] = "Form";

// One setting given by name, as read from the person's words: the parameters
// its name may mean (one for a key; those of a caption otherwise), each with
// the value the words give it (a number as text, or a text setting's text).
// Without candidates the setting is refused by whoever read the words (an
// unknown name, a key that is no setting of a page) and the intake stops
// there.
struct Given {
  enum Own : uint8_t { Param, Watermark, Form };
  struct Candidate {
    uint16_t param;
    std::string value;
  };
  Own own = Param;
  std::vector<Candidate> candidates;  // Param
  std::string text;                   // Watermark: the name; Form: the path
};

// What TakeNamed did: the refusal, and the parameter each given setting was
// taken as (0: not reached, or one of the own keys).
struct NamedOutcome {
  Refusal refusal;
  std::vector<uint16_t> taken;
};

// Changes ctx by the settings given, in order, each as the page that serves
// it in the settings of the moment takes it (for a setting two pages show,
// the one whose control is enabled): a choice that opens a dialog, a setting
// of the device sheet (without `device`) and what a page's own code refuses
// are refused; a value must be one the control's list shows then; the change
// goes through the solver (whose questions the platform's queue answers); a
// setting without a control is set directly. Then the resulting settings are
// checked as a page would show them: every change, and a list's choice given
// as the list holds it, must still have an enabled control that offers it
// (or, without a control, what it needs on), and a
// setting that a later one of another key changed again without a question
// of the driver is refused with the order to give them in. A form file named
// is kept in the Form page's list unless `keepForm` is false.
NamedOutcome TakeNamed(UiContext* ctx, const std::vector<Given>& given, bool device, bool keepForm);

// The names of the printer's watermark list, by entry (entry 0 is the page's
// "none"); empty without the list.
std::vector<std::u16string> WatermarkNames(const UiContext* ctx);
// Whether the chosen watermark is one that prints (an entry with a text).
bool WatermarkChosen(const UiContext* ctx);
// What a page's own code refuses of `value` for `param` that its rules
// would take: None, PdlFixed or NoPassword.
Refusal::Kind PageRefusal(const UiContext* ctx, uint16_t param, long value);
// What TakeNamed refuses of `param` given as `text` (a number as text, or a
// text setting's text) before it changes anything: a setting no page of
// this model shows, a choice that opens a dialog, a setting of the device
// sheet (without `device`; what the device sheet's own code refuses of it
// is said instead), what a page's own code refuses. None when it goes on to
// the change.
Refusal Judged(const UiContext* ctx, uint16_t param, const std::string& text, bool device);
// Why TakeNamed refuses `param` given at the value it holds, `text` (a key
// that takes not even that is no setting a person makes): what Judged
// refuses, a value the settings model does not take, Watermark_Use=1 while
// none is chosen; None when it takes it. Nothing of ctx changes.
Refusal HeldValueRefusal(UiContext* ctx, uint16_t param, const std::string& text, bool device);
// The settings of every rule that rules the list item's `value` out in ctx's
// settings (each must change for it to be offered), and the hard-coded rules
// that do; into `r`.
void ExplainNotOffered(UiContext* ctx, uint16_t item, uint16_t value, Refusal& r);
// The items bound to ctx with their enable states and option availability,
// and the user papers with their margins, as a page has them before the user
// changes anything; the captions of the
// driver's messages loaded (StrDllLoad; the caller unloads them).
void PrepareItems(UiContext* ctx);

}  // namespace intake
