// What the intake of settings answers, as data for those who put it into
// words: the state of a control as a reason names it, why a page does not let
// a person change a control, what a setting needs, why a setting given was
// refused, and what the intake changed of the settings a road brought in.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/pages/form.h"

namespace intake {

// A control of the item table and the value it held when a reason was made.
struct ItemState {
  uint16_t item = 0;
  uint16_t value = 0;
};

// Why the page (or feature dialog) of a control does not let a person change it.
struct Why {
  enum Kind : uint8_t {
    None,
    UnitMissing,     // the unit its device rules need is not installed; `state`: the unit (0: none named)
    Disabled,        // the page disables it; `state`: the switch, or the required setting lacking (0: none)
    ZoomField,       // the zoom takes a zoom only with an output paper of its own and no layout that fits it
    ShiftGreyed,     // the image-shift dialog greys it; `state`: the mode or the back-side check
    DialogClosed,    // the dialog that shows it is not opened; `state`: the control that opens it
  };
  Why() = default;
  explicit Why(Kind k, ItemState s = {}, uint16_t d = 0, bool v = false) : kind(k), state(s), dialog(d), byValue(v) {}
  Kind kind = None;
  ItemState state;
  uint16_t dialog = 0;      // DialogClosed: the dialog
  bool byValue = false;     // DialogClosed: its opener opens it for one choice (else while enabled)
  explicit operator bool() const { return kind != None; }
};

// A choice a list shows, with the name the page gives it there (empty: the
// value's caption).
struct ShownOption {
  uint16_t value;
  std::u16string name;
};

// A value range a needed setting may take ("2 or 3", "1..50").
struct Span {
  long lo, hi;
};
// A setting another needs: its key, the value given for it, and all the
// values that serve (empty: only `value`), or every value the key takes but
// `except`.
struct Need {
  std::string key, value;
  std::vector<Span> serves;
  std::string except = {};
};

// The states of the other settings of one rule that rules a choice out.
using Cause = std::vector<ItemState>;

// Why a setting given by name was refused. `set` and `by` are positions in
// the list of settings given.
struct Refusal {
  enum Kind : uint8_t {
    None,
    ByName,             // refused by whoever read the words: an unknown name, a key no page sets
    NoPageShows,        // no page of this model shows the setting (`param`)
    OpensDialog,        // the choice `value` of `param` opens a dialog (`dialog`) instead of being a value
    DeviceSetting,      // a setting of the printer's device sheet, given for a job
    PdlFixed,           // the language buttons change nothing while the printer speaks its own language
    NoPassword,         // `param` (a confidential print or a saved image) needs a password, and none is stored
    BadValue,           // `text` is no value of `param` (out of range when `outOfRange`)
    NotAllowed,         // the settings model does not take `text` for `param`
    NotSettable,        // `param` takes no single value
    NoControlShowsValue,
    NotOffered,         // the list `item` does not offer `value` now (`offered`, `causes`, `rules`)
    NotOfferedAfter,    // ... nor in the resulting settings
    NotEnabled,         // no control lets a person change it (`why`)
    NotTaken,           // the driver did not take it (`causes`: the one the driver's refusal named, if it did)
    Overturned,         // a later setting `by` changes it again, as its page does (`item` now holds `value`)
    LacksNeed,          // it counts only with `need` (`state`: the control of the need as it is)
    NoSuchWatermark,    // no watermark of the list has the name `text`
    WatermarkNotOn,     // the driver did not turn the watermark on
    NoWatermarkChosen,  // Watermark_Use=1 while none is chosen
    FormNeedsFile,      // lpOverlay `value` (2 or 3) without its form file
    FormNeedsMode,      // a form file named without a form mode
    FormRefused,        // the Form page refuses the file: `formVerdict` (and `error`)
    FormListUnread,     // the Form page's list cannot be read
    FormListNotKept,    // the Form page's list cannot be kept
    PaperOutOfLimits,   // `param`'s user-defined paper 10 has a size (`paper`) beyond its paper source's limits
  };
  Refusal() = default;
  explicit Refusal(Kind k) : kind(k) {}
  Kind kind = None;
  size_t set = SIZE_MAX, by = SIZE_MAX;
  uint16_t param = 0, item = 0, value = 0, dialog = 0;
  std::string text;
  bool outOfRange = false;
  Why why;
  std::vector<ShownOption> offered;   // the choices the list offered
  std::vector<Cause> causes;          // the rules that rule the value out, by the other settings' states
  std::vector<const char*> rules;     // ... and the hard-coded rules that do
  ItemState state;
  Need need;
  FormPathVerdict formVerdict = kFormPathTaken;
  struct {
    long width = 0, length = 0;  // 0.1 mm
    Span widths{0, 0}, lengths{0, 0};
  } paper;
  uint32_t error = 0;                 // the system's error of a refused form file
  explicit operator bool() const { return kind != None; }
};

// A setting that the intake took otherwise than the road brought it.
struct Note {
  enum Cause : uint8_t {
    AsTheSheetShows,  // the driver's rules, the units or the pages' own steps made it so
    NoPageSetsIt,     // a setting no page of this model shows, which commands what the printer has not
    KeptUserPaper,    // the user paper `to` of the output prints at the size the printer keeps (`paper`)
    ZoomFittedAgain,  // the zoom `from`, fitted to another size, fitted again to `to` for the size kept (`paper`)
  };
  Cause cause = AsTheSheetShows;
  uint16_t param = 0;  // the setting
  uint16_t item = 0;   // a control that shows it (0: none)
  uint16_t from = 0, to = 0;
  struct {
    long width = 0, length = 0;          // 0.1 mm, the size that prints
    long saidWidth = 0, saidLength = 0;  // ... and the size the road said
  } paper;
};

}  // namespace intake
