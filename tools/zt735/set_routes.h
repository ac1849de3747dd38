// How --set reaches the settings that no page control shows as a value of
// its own: the list choices that open a dialog instead of being a value, the
// feature dialogs and the page controls that open them, the settings without
// a control of the item table that count only with others on, and the
// settings that only the user interface keeps. Constexpr data, so that the
// tests check them against the option tables and the jobs.
#pragma once
#include <cstdint>

namespace zt {

// A choice of a list that opens a dialog of the page instead of being a
// value: --set refuses it, naming the keys that the dialog sets.
struct DialogValue {
  const char* key;
  int value;
  const char* dialog;   // what the choice opens
  const char* instead;  // what to give instead
  const char* uses;     // the keys `instead` names, separated by blanks
};

inline constexpr DialogValue kDialogValues[] = {
    {"lpMediaSize", 512, "the custom-size dialog",
     "choose a user-defined paper with lpMediaSize=513..521, or lpMediaSize=256 with its size in UDPaperWidth, "
     "UDPaperLength and lpUDPaperUnit",
     "lpMediaSize UDPaperWidth UDPaperLength lpUDPaperUnit"},
    {"lpOutputPaper", 512, "the custom-size dialog",
     "choose a user-defined paper with lpOutputPaper=513..521, or lpOutputPaper=256 with its size in UDMediaWidth, "
     "UDMediaLength and lpUDMediaUnit",
     "lpOutputPaper UDMediaWidth UDMediaLength lpUDMediaUnit"},
    {"lpOutputPaper", 511, "the print-position dialog",
     "give a wide output paper (lpOutputPaper=8201, A4 (ワイド), ...) and its print position with lpWidePaperPos",
     "lpOutputPaper lpWidePaperPos"},
    {"lpBindMargin", 10, "the binding-margin dialog",
     "give the binding side with lpBindMargin=1..4 and the margins with lpMarginMode, fMargin, bMargin and "
     "MarginEqual_Check",
     "lpBindMargin lpMarginMode fMargin bMargin MarginEqual_Check"},
};

// A choice that --set takes only with settings given after it, in kKeyNeeds'
// forms: a user-defined paper with its size within the paper source's limits.
struct ChoiceWith {
  const char* key;
  int value;
  const char* after;
};

inline constexpr ChoiceWith kChoicesWith[] = {
    {"lpMediaSize", 256, "UDPaperWidth=.. UDPaperLength=.."},
    {"lpOutputPaper", 256, "UDMediaWidth=.. UDMediaLength=.."},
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
    {2300, 156},               // the binding-margin dialog: とじしろ設定... of the Setup page
    {2300, 343},               // ... or of the Finishing page
    {2355, 114, 0x2000, true}, // the print-position dialog: a wide output paper
    {2320, 345},               // the image-shift dialog: its button on the Finishing page
    {2020, 122, 127, false, "Sort_Check=0"},  // the OHP interleave dialog: OHP film as the paper type (unsorted)
};

// What a setting needs to count, beyond what the enable rules of its control
// say: `needs` (KEY=VALUE, separated by blanks) are required, and --set
// refuses the setting without them (a setting without a control counts only
// then; a page's own code disables the control otherwise); `with` are
// settings that make it show in a job (for the listing and the tests, never
// required): KEY=LO..HI where any value of the range serves, KEY=.. where
// any value the key takes in the settings does, KEY=!OTHER where any but the
// value of the setting OTHER does. Each named setting with what it needs in
// turn.
struct KeyNeeds {
  const char* key;
  const char* needs;
  const char* with = "";
};

inline constexpr KeyNeeds kKeyNeeds[] = {
    // The user-defined paper 10 of the document and of the output, sized
    // within the paper source's limits (".." names them).
    {"UDPaperWidth", "lpMediaSize=256", "UDPaperLength=.."},
    {"UDPaperLength", "lpMediaSize=256", "UDPaperWidth=.."},
    {"lpUDPaperUnit", "lpMediaSize=256", "UDPaperWidth=.. UDPaperLength=.."},
    {"UDMediaWidth", "lpOutputPaper=256", "UDMediaLength=.."},
    {"UDMediaLength", "lpOutputPaper=256", "UDMediaWidth=.."},
    {"lpUDMediaUnit", "lpOutputPaper=256", "UDMediaWidth=.. UDMediaLength=.."},
    // The cover-sheet feeder's trays, beside their check boxes on the Cover page.
    {"lpFrontPITray", "FrontCoverSheet_Check=1"},
    {"lpBackPITray", "BackCoverSheet_Check=1"},
    // The back margin of the binding-margin dialog, disabled while both sides are the same.
    {"bMargin", "MarginEqual_Check=0", "Duplex_Check=1"},
    {"MarginEqual_Check", "", "fMargin=!bMargin Duplex_Check=1"},
    // A zoom of its own needs an output paper of its own.
    {"Zoom", "", "lpOutputPaper=8"},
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

// Settings that --set takes although the job is the same: only the user
// interface keeps them, for the reason given.
struct UiOnlySetting {
  const char* key;
  const char* why;
  int except = -1;  // a value that does change the job (-1: none)
};

// The working values of the inserted-sheet dialogs: every entry of a list
// keeps its own, and the job prints the entries'.
inline constexpr char kInsertEntryValue[] =
    "a value the inserted-sheet dialogs start a new entry with; each entry of the list keeps its own, which the "
    "job prints (edit the entries on the Cover and insert sheets page, zt735 sheet --script, page 200)";
// An installed unit: what the pages offer changes with it, the job only
// through the settings that use the unit.
inline constexpr char kInstalledUnit[] =
    "an installed unit: it changes what the pages offer, and the job only through the settings that use it";

inline constexpr UiOnlySetting kUiOnlySettings[] = {
    {"lpInterSheetListPRNType", kInsertEntryValue},
    {"lpInterSheetListTray", kInsertEntryValue},
    {"lpInterSheetListBinding", kInsertEntryValue},
    {"PrnTabIndex", kInsertEntryValue},
    {"lpPrnTabIndexNo", kInsertEntryValue},
    {"lpTabTextOrient", kInsertEntryValue},
    {"lpTabTextAlign", kInsertEntryValue},
    {"lpTabTextFontStyle", kInsertEntryValue},
    {"TabTextFontName", kInsertEntryValue},
    {"TabTextFontSize", kInsertEntryValue},
    {"lpTabPaperSize", kInsertEntryValue},
    {"lpTabIndexNum", kInsertEntryValue},
    {"TabTopMargin", kInsertEntryValue},
    {"TabBottomMargin", kInsertEntryValue},
    {"TabIndexSpace", kInsertEntryValue},
    {"TabTextPosition", kInsertEntryValue},
    {"Mixplex_Check",
     "the insert defaults dialog's working value; the inserted-sheet list keeps its own sides page by page, which "
     "the job prints (set it in that dialog: zt735 sheet --script, page 200, click 248)"},
    {"UnDisplayPassword_Check", "it hides the password in the print-time confirmation"},
    {"Layout_Check2", "the switch of the Setup page's finishing settings (N-up, staple, duplex, punch, binding "
                      "margin): alone it prints nothing, the settings it enables do"},
    {"POD_Check", "the switch of the Finishing page's settings: alone it prints nothing, the settings it enables do"},
    {"ImgShiftBackAuto_Check",
     "turned off, the back side keeps its shifts, which the job prints; turned on, the image-shift dialog fills "
     "them from the front side's",
     1},
    {"f1Plane1Bit_Check",
     "the graphics module draws its one-bit surface with the colours of the drawing itself, as the other output "
     "does; Windows would dither the brushes for it, which this print system does not"},
    {"lpOhpIntlvType", "this model's jobs carry no paper type, and with it no OHP interleave"},
    {"OverlayPrompt", "it asks at print time whether to print over the form; answered yes, the job is the same"},
    {"lpUDPaperUnit", "the unit the custom-size dialog shows the size in; the size is the same"},
    {"lpUDMediaUnit", "the unit the custom-size dialog shows the size in; the size is the same"},
    {"lpInterSheetList",
     "the inserted-sheet list the Cover and insert sheets page edits; the job prints its entries, and a list has "
     "none until that page fills it"},
    {"lpCoverMediaType",
     "this model's jobs carry no paper type; the covers' paper type chooses what the manual feed tray offers"},
    {"lpMediaType",
     "this model's jobs carry no paper type but OHP film with its interleave (127); the paper type chooses what "
     "the manual feed tray offers",
     127},
};

}  // namespace zt
