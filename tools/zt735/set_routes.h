// The words --set gives for the settings that no page control shows as a
// value of its own: what each list choice that opens a dialog opens and what
// to give instead (the choices are kDialogChoices, ui/ids/routes.h), the
// settings that only the user interface keeps, with why the job is the same,
// and the choices a list offers only once other settings are made.
// Constexpr data, so that the tests check them against the option tables,
// the routes and the jobs.
#pragma once
#include <cstdint>

#include "ui/ids/routes.h"

namespace zt {

// A choice of a list that opens a dialog of the page instead of being a
// value (a row of kDialogChoices): --set refuses it, naming the keys that the
// dialog sets.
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
     "choose a user-defined paper with lpOutputPaper=513..521 or lpOutputPaper=256 (user paper 10), which prints at "
     "the size the printer keeps for it",
     "lpOutputPaper"},
    {"lpOutputPaper", 511, "the print-position dialog",
     "give a wide output paper (lpOutputPaper=8201, A4 (ワイド), ...) and its print position with lpWidePaperPos",
     "lpOutputPaper lpWidePaperPos"},
    {"lpBindMargin", 10, "the binding-margin dialog",
     "give the binding side with lpBindMargin=1..4 and the margins with lpMarginMode, fMargin, bMargin and "
     "MarginEqual_Check",
     "lpBindMargin lpMarginMode fMargin bMargin MarginEqual_Check"},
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

// Choices that a list offers only once other settings are made, beyond the
// rules' own (kDialogOpeners): settings list, and the refusal of such a
// choice, name what to make first (KEY=VALUE, separated by blanks, in
// kKeyNeeds' forms, in the order to give them), and the tests make it and
// give each value. Where other settings serve too, it is one way (`only`
// false).
struct ChoiceOfferedWith {
  const char* key;
  int lo, hi;  // the values
  const char* with;
  bool only = true;
};

inline constexpr ChoiceOfferedWith kChoicesOfferedWith[] = {
    // Saddle stitch and fold: of a booklet, on the saddle-stitch finisher;
    // with a trim, on its trimmer too.
    {"lpCenterFinish", 1, 2, "POD_Booklet_Check=1 lpOutputUnit=3"},
    {"lpCenterFinish", 3, 4, "POD_Booklet_Check=1 lpOutputUnit=3 lpTrimmer=2"},
    // The saddle tray: of a centre finish that the saddle-stitch finisher folds.
    {"lpOutputTray", 4, 4, "lpOutputUnit=3 POD_Check=1 POD_Booklet_Check=1 CenterFinish_Check=1 lpCenterFinish=1..4"},
    // A booklet that opens at the top: on a landscape page (or a portrait one
    // that an N-up layout turns).
    {"lpPOD_Booklet", 2, 2, "lpOrientation=2", false},
};

}  // namespace zt
