// The words a person finds a setting and gives a value by, beyond the names
// and captions of the driver: the printer-language variable a key sets in
// the job and the English words of other print systems' command lines, the
// English words of some values, of a switch's two states, of papers, and
// the units a number is given in. Constexpr data, so that the tests check
// the rows against the keys and the jobs. Words are compared as a person's
// typing of them (Folded), blanks, hyphens and underscores aside.
#pragma once
#include <cstdint>

#include "ui/ids/pages.h"

namespace zt {

struct KeyWords {
  const char* key;       // a key --set takes
  const char* variable;  // the PJL variable whose line in the job's header the key changes ("": none)
  const char* words;     // English words (and 不定形, the pages' word for a size a user gives), blank-separated
};

// A word of several rows finds each of them, in the listing's order.
inline constexpr KeyWords kKeyWords[] = {
    {"Copies", "COPIES", "copies number-of-copies"},
    {"lpOrientation", "ORIENTATION", "orientation orientation-requested landscape portrait"},
    {"lpMediaSize", "PAPER", "media paper paper-size page-size custom custom-size 不定形"},
    {"lpOutputPaper", "PAPER", "media paper output-paper"},
    {"lpMediaSource", "PAPERTRAY", "media-source input-slot tray paper-source"},
    {"lpMediaType", "", "media-type paper-type"},
    {"Nup_Check", "", "n-up number-up"},
    {"lpLayout", "", "number-up pages-per-sheet"},
    {"POD_Check", "", "finisher finishing finishings"},
    {"Staple_Check", "STAPLEPOSITION", "staple stapling finisher"},
    {"lpStaple", "STAPLEPOSITION", "staple-position"},
    {"Duplex_Check", "DUPLEX", "sides duplex two-sided"},
    {"lpDuplex", "BINDING", "sides binding long-edge short-edge"},
    {"lpOutputTray", "OUTPUTBIN", "output-bin bin"},
    {"lpOutputOrder", "OUTPUTMODE", "output-order face-up face-down reverse"},
    {"Sort_Check", "COLLATE", "collate sort"},
    {"Collate_Check", "JOBOFFSET", "offset job-offset jog"},
    {"Password_Check", "", "confidential hold"},
    {"Punch_Check", "PUNCH", "punch finisher"},
    {"lpPunch", "PUNCH", "punch-position punch-edge"},
    {"Front_Check", "FRONTCOVER", "cover front-cover"},
    {"lpFrontCover", "FRONTPRINT", "front-cover-print"},
    {"Back_Check", "BACKCOVER", "cover back-cover"},
    {"lpBackCover", "BACKPRINT", "back-cover-print"},
    {"lpFrontCoverTray", "FRONTTRAY", "front-cover-tray cover-tray"},
    {"lpBackCoverTray", "BACKTRAY", "back-cover-tray cover-tray"},
    {"FrontCoverSheet_Check", "PIFRONT", "insert front-insert inserter"},
    {"lpFrontPITray", "PIFRONT", "insert insert-tray front-insert-tray"},
    {"BackCoverSheet_Check", "PIBACK", "insert back-insert inserter"},
    {"lpBackPITray", "PIBACK", "insert insert-tray back-insert-tray"},
    {"InterSheet_Check", "", "insert inserted-sheets tab-sheets"},
    {"CenterFinish_Check", "FOLD", "fold stitch trim saddle saddle-stitch finisher"},
    {"lpCenterFinish", "STITCH", "saddle saddle-stitch z-fold"},
    {"WaitMode_Check", "WAIT", "wait proof"},
    {"ImageShift_Check", "IMAGESHIFT", "image-shift shift"},
    {"lpWidePaperPos", "PRINTPOSITION", "print-position"},
    {"lpResolution", "RESOLUTION", "resolution printer-resolution dpi"},
    {"Density", "DENSITY", "density darkness"},
    {"lpSmoothing", "SMOOTHING", "smoothing"},
    {"SaveToner", "", "toner-save economode"},
    {"UDPaperWidth", "", "custom custom-size 不定形"},
    {"UDPaperLength", "", "custom custom-size 不定形"},
};

// A value of a key by English words (AsWord: "tray 2" and "tray-2" are
// tray2), with what the job's line of the key's variable (kKeyWords) says
// for it; the tray, bin and staple words are those of the printer's language
// and the trays' and bins' own names.
struct ValueWords {
  const char* key;
  int value;
  const char* printed;  // the value of the key's variable in the job
  const char* words;
};
inline constexpr ValueWords kValueWords[] = {
    {"lpOrientation", 1, "PORTRAIT", "portrait"},
    {"lpOrientation", 2, "LANDSCAPE", "landscape"},
    {"lpDuplex", 2, "LONGEDGE", "long-edge two-sided-long-edge"},
    {"lpDuplex", 3, "SHORTEDGE", "short-edge two-sided-short-edge"},
    {"lpOutputOrder", 1, "FACEDOWN", "normal face-down"},
    {"lpOutputOrder", 2, "FACEUP", "reverse face-up"},
    {"lpMediaSource", 7, "AUTO", "auto automatic auto-select"},
    {"lpMediaSource", 1, "TRAY1", "tray1"},
    {"lpMediaSource", 2, "TRAY2", "tray2"},
    {"lpMediaSource", 258, "TRAY3", "tray3"},
    {"lpMediaSource", 259, "TRAY4", "tray4"},
    {"lpMediaSource", 4, "MANUAL", "manual manual-feed bypass"},
    {"lpFrontCoverTray", 1, "TRAY1", "tray1"},
    {"lpFrontCoverTray", 2, "TRAY2", "tray2"},
    {"lpFrontCoverTray", 258, "TRAY3", "tray3"},
    {"lpFrontCoverTray", 259, "TRAY4", "tray4"},
    {"lpFrontCoverTray", 4, "MANUAL", "manual manual-feed bypass"},
    {"lpBackCoverTray", 1, "TRAY1", "tray1"},
    {"lpBackCoverTray", 2, "TRAY2", "tray2"},
    {"lpBackCoverTray", 258, "TRAY3", "tray3"},
    {"lpBackCoverTray", 259, "TRAY4", "tray4"},
    {"lpBackCoverTray", 4, "MANUAL", "manual manual-feed bypass"},
    {"lpOutputTray", 2, "BIN2", "main main-tray bin2"},
    {"lpOutputTray", 3, "BIN1", "top top-tray bin1"},
    {"lpOutputTray", 4, "BIN3", "saddle saddle-tray bin3"},
    {"lpStaple", 2, "LEFT", "left top-left"},
    {"lpStaple", 3, "RIGHT", "right top-right"},
    {"lpStaple", 4, "LEFT2", "left2 dual-left"},
    {"lpStaple", 5, "TOP2", "top2 dual-top"},
    {"lpStaple", 6, "RIGHT2", "right2 dual-right"},
    {"lpPunch", 1, "LEFT", "left"},
    {"lpPunch", 2, "TOP", "top"},
    {"lpPunch", 3, "RIGHT", "right"},
};

// The captions of list choices that read as a number a person gives: a
// count (2ページ/枚: 2 pages a sheet) or a tray's number (トレイ3). A bare
// number such a caption reads is that choice, where no other choice has the
// number as its code; where one has (lpLayout=6: code 6 is 9ページ/枚), the
// number reads two ways and is refused, naming both. A number with the
// row's word after it ("4up", "6-up") reads as the count alone.
struct NumberCaption {
  const char* before;  // the caption's text before the number
  const char* after;   // and after it
  const char* word;    // an English word after a number that reads as it ("": none)
};
inline constexpr NumberCaption kNumberCaptions[] = {
    {"", "ページ/枚", "up"},
    {"トレイ", "", ""},
};

// The words of a switch's two states (besides 1 and 0 and the captions of
// its values).
inline constexpr char kSwitchOnWords[] = "on yes true";
inline constexpr char kSwitchOffWords[] = "off no false";

// The keys whose values are papers: a value is also named by its paper's
// English name (the paper table's base name: LETTER, LEGAL, TABLOID, ...),
// by another English name of that paper, or by a self-describing media name
// of other print systems (iso_a4_210x297mm, na_letter_8.5x11in: the part
// between the first and the last underscore); the first choice of the list
// with that name is taken.
inline constexpr const char* kPaperKeys[] = {"lpMediaSize", "lpOutputPaper", "lpTabPaperSize"};
struct PaperWord {
  const char* word;
  const char* name;  // the paper table's base name
};
inline constexpr PaperWord kPaperWords[] = {
    {"ledger", "TABLOID"},
    {"statement", "HALFLETTER"},
    {"half-letter", "HALFLETTER"},
    {"us-letter", "LETTER"},
    {"us-legal", "LEGAL"},
    {"postcard", "JPOST"},
    {"hagaki", "JPOST"},
};

// A number given with a unit of its own key: the number times `per` is the
// value.
struct NumberUnit {
  const char* key;
  const char* unit;
  int per;
};
inline constexpr NumberUnit kNumberUnits[] = {
    {"Zoom", "%", 1},
};

// The keys that hold a length, and what one millimetre is in each (1: it
// holds millimetres, 10: tenths of one).
struct LengthKey {
  const char* key;
  int perMm;
};
inline constexpr LengthKey kLengthKeys[] = {
    {"fMargin", 1},          {"bMargin", 1},          {"TabTopMargin", 1},      {"TabBottomMargin", 1},
    {"TabIndexSpace", 1},    {"TabTextPosition", 1},  {"UDPaperWidth", 10},     {"UDPaperLength", 10},
    {"ImgShiftValueLRF", 10}, {"ImgShiftValueUDF", 10}, {"ImgShiftValueLRB", 10}, {"ImgShiftValueUDB", 10},
};
// The units a length is given in: one is mm/div millimetres. A length the
// key cannot hold exactly is refused (210.55mm), but one in inches, which no
// key holds exactly, is rounded to the nearest it holds (8.27in: 210.1mm).
struct LengthUnit {
  const char* unit;
  int mm;
  int div;
  bool rounds;
};
inline constexpr LengthUnit kLengthUnits[] = {
    {"mm", 1, 1, false},
    {"cm", 10, 1, false},
    {"in", 254, 10, true},
};

// The captions of keys that no control of the item table shows (the page
// draws them itself): the texts of the controls of the page's template that
// name them, the group's (0: none) before the label's.
struct KeyCaptionControls {
  const char* key;
  uint16_t page;
  uint16_t group;
  uint16_t label;
};
inline constexpr KeyCaptionControls kKeyCaptionControls[] = {
    {"Intensity", kImagePageId, 0, kIdcImageIntensityGroup},
    {"lpFrontPITray", kCoverPageId, kIdcCoverFeederGroup, kIdcCoverFeederFrontCheck},
    {"lpBackPITray", kCoverPageId, kIdcCoverFeederGroup, kIdcCoverFeederBackCheck},
};

}  // namespace zt
