// How the pages reach the settings that no control shows as a value of its
// own, and the settings that no page or dialog of this model shows at all:
// the list choices that open a dialog instead of being a value, the feature
// dialogs and the page controls that open them, the settings without a
// control of the item table that count only with others on, and the settings
// no template shows. Constexpr data beside the ids of the controls they name,
// so that the tests check them against the templates, the option tables and
// the jobs.
#pragma once
#include <cstdint>

#include "settings/option_ids.h"
#include "settings/param_ids.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"

// A choice of a list that opens a dialog of the page instead of being a
// value: a person never gives it as the setting's value.
struct DialogChoice {
  const char* key;  // the setting's key (settings-file name)
  int value;
  uint16_t dialog;  // the dialog the choice opens
};

inline constexpr DialogChoice kDialogChoices[] = {
    {"lpMediaSize", 512, kDlgCustomSize},
    {"lpOutputPaper", 512, kDlgCustomSize},
    {"lpOutputPaper", 511, kDlgPrintPosition},
    {"lpBindMargin", 10, kDlgBindMargin},
};

// A choice that is taken only with settings given after it, in KeyNeeds'
// forms: the document's user-defined paper 10 with its size within the paper
// source's limits. (The output paper's user paper 10 has no size of the
// settings: it prints at the size the printer keeps for it.)
struct ChoiceWith {
  const char* key;
  int value;
  const char* after;
};

inline constexpr ChoiceWith kChoicesWith[] = {
    {"lpMediaSize", kUserPaper10, "UDPaperWidth=.. UDPaperLength=.."},
};

// A feature dialog and a page control that opens it: a setting of the dialog
// counts only while such a control is enabled and, where `value` is given,
// holds it (with `flag`: holds a value that carries those bits).
struct DialogOpener {
  uint16_t dialog;   // the dialog's template id
  uint16_t control;  // the page control that opens it
  int value = -1;    // -1: opened by a button or by a choice that is no value
  bool flag = false;
  const char* needs = "";  // KEY=VALUE that the page needs before it offers `value`
};

inline constexpr DialogOpener kDialogOpeners[] = {
    {kDlgBindMargin, kIdcSetupBindMarginList},          // とじしろ設定... of the Setup page
    {kDlgBindMargin, kIdcFinishingBindMarginList},      // ... or of the Finishing page
    {kDlgPrintPosition, kIdcSetupOutputPaperList, 0x2000, true},  // a wide output paper
    {kDlgImageShift, kIdcFinishingImageShiftButton},    // its button on the Finishing page
    {kDlgOhpInterleave, kIdcSetupPaperTypeList, 127, false, "Sort_Check=0"},  // OHP film (unsorted)
};

// What a setting needs to count, beyond what the enable rules of its control
// say: `needs` (KEY=VALUE, separated by blanks) are required, and a setting
// given by name is refused without them (a setting without a control counts
// only then; a page's own code disables the control otherwise); `with` are
// settings that make it show in a job (for the listing and the tests, never
// required): KEY=LO..HI where any value of the range serves, KEY=.. where
// any value the key takes in the settings does, KEY=!OTHER where any but the
// value of the setting OTHER does, KEY=!N where any choice of its list but N
// does. Each named setting with what it needs in
// turn.
struct KeyNeeds {
  const char* key;
  const char* needs;
  const char* with = "";
};

inline constexpr KeyNeeds kKeyNeeds[] = {
    // The user-defined paper 10 of the document, sized within the paper
    // source's limits (".." names them).
    {"UDPaperWidth", "lpMediaSize=256", "UDPaperLength=.."},
    {"UDPaperLength", "lpMediaSize=256", "UDPaperWidth=.."},
    {"lpUDPaperUnit", "lpMediaSize=256", "UDPaperWidth=.. UDPaperLength=.."},
    // The cover-sheet feeder's trays, beside their check boxes on the Cover page.
    {"lpFrontPITray", "FrontCoverSheet_Check=1"},
    {"lpBackPITray", "BackCoverSheet_Check=1"},
    // The back margin of the binding-margin dialog, disabled while both sides are the same.
    {"bMargin", "MarginEqual_Check=0", "Duplex_Check=1"},
    {"MarginEqual_Check", "", "fMargin=!bMargin Duplex_Check=1"},
    // A zoom of its own needs an output paper of its own: any but the document's size.
    {"Zoom", "", "lpOutputPaper=!257"},
    // The one-bit output of the vector mode (the Image page refuses it in raster mode).
    {"f1Plane1Bit_Check", "", "lpGraphicsMode=2"},
    // The inserted sheets' sides page by page: a setting of the inserted-sheet list.
    {"Mixplex_Check", "InterSheet_Check=1"},
    // The dither patterns: the dither as the halftone.
    {"lpDither", "lpDitherType=0"},
    // A cover's paper type: a cover from the manual feed tray.
    {"lpCoverMediaType", "", "Front_Check=1 lpFrontCoverTray=4"},
    // The inserted-sheet list chosen: inserted sheets on.
    {"lpInterSheetList", "", "InterSheet_Check=1"},
    // The directions of the image shift move a shift of some length.
    {"lpImgShiftDirectLRF", "", "ImgShiftValueLRF=100"},
    {"lpImgShiftDirectUDF", "", "ImgShiftValueUDF=100"},
    // The back side's shifts, which the image-shift dialog greys while they follow the front's.
    {"lpImgShiftDirectLRB", "ImgShiftBackAuto_Check=0", "ImgShiftValueLRB=100"},
    {"lpImgShiftDirectUDB", "ImgShiftBackAuto_Check=0", "ImgShiftValueUDB=100"},
    {"ImgShiftValueLRB", "ImgShiftBackAuto_Check=0"},
    {"ImgShiftValueUDB", "ImgShiftBackAuto_Check=0"},
    {"ImgShiftPageIntervalB", "ImgShiftBackAuto_Check=0"},
    {"ImgShiftBackAuto_Check", "", "ImgShiftValueLRF=100 POD_Duplex_Check=1"},
};

// What settings from outside (an application's DEVMODE, a settings file, a
// library entry) keep of a setting that no page of this model shows.
enum class UnshownKeep : uint8_t {
  Kept,         // the job prints it without a unit, or prints nothing of it: kept as it came
  WithItsUnit,  // it commands a unit: kept while the unit that `unitOf` needs is installed
  Never,        // it commands a facility this model has not: always its default
};

// A setting that no page or dialog of this model shows: the control that
// would show it (or open the dialog that shows it) is in none of this
// model's templates, or hidden there, or `opening` is a choice its list does
// not hold. No person sets it on this printer; what settings from outside do
// with it is `keep`.
struct UnshownSetting {
  uint16_t param;
  uint16_t control;   // 0: no control of any page or dialog
  int opening = -1;   // the choice of `control` that opens the dialog showing it
  UnshownKeep keep = UnshownKeep::Kept;
  uint16_t unitOf = 0;  // WithItsUnit: a control whose unit the setting needs
  int quiet = -1;       // Never: a value that means the default here, taken without a word
};

inline constexpr UnshownSetting kUnshownSettings[] = {
    // The Setup page's booklet: a two-up booklet, printed without a unit.
    {kParamIdBookletCheck, kIdcSetupBookletCheck},
    {kParamIdBooklet2, kIdcSetupBookletList},
    {kParamIdBookletMode, kIdcSetupBookletList},  // the booklet dialog opened from the booklet list
    {kParamIdEngBookletCheck, kIdcSetupEngBookletCheck},
    {kParamIdEngBooklet, kIdcSetupEngBookletList},
    // The Setup page's centre finishing: the fold, stitch and trim of the saddle-stitch finisher.
    {kParamIdSetCenterFinishCheck, kIdcSetupCenterFinishCheck, -1, UnshownKeep::WithItsUnit,
     kIdcFinishingCenterFinishCheck},
    // The output method: confidential, box and timer printing, which this model's pages do not
    // offer; 1 is "print", as the default.
    {kParamIdOutputMethod, kIdcSetupOutputMethodList, -1, UnshownKeep::Never, 0, 1},
    {kParamIdPunchHoles, kIdcSetupPunchList, 4},  // the punch dialog of the punch list's choice 4
    {kParamIdCoverSource, kIdcCoverSourceList},   // prints nothing
    // Tandem printing, which needs a second engine that this model cannot have.
    {kParamIdTandemModeCheck, kIdcFinishingTandemCheck, -1, UnshownKeep::Never},
    {kParamIdTandemMode, kIdcFinishingTandemList, -1, UnshownKeep::Never},
    {kParamIdJobCombType, kIdcFinishingIdentityList},   // prints nothing
    {kParamIdJobModeSpl, kIdcFinishingIdentityButton},  // the numeric code dialog that button opens
    {kParamIdErrDiffMode, kIdcImageDiffusionMode2},     // the error diffusion's kind, printed without a unit
    {kParamIdEngSaveTonerCheck, kIdcImageEngineSaveTonerCheck},  // prints nothing
    {kParamIdUnDisplayJobCheck, 0},  // only the print-time confirmation reads it
};
