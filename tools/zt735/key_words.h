// The words a person finds a setting and gives a value by, beyond the names
// and captions of the driver: the printer-language variable a key sets in
// the job and the English words of other print systems' command lines, the
// English words of some values, of a switch's two states, of papers, and
// the units a number is given in. Constexpr data, so that the tests check
// the rows against the keys and the jobs. Words are compared as a person's
// typing of them (Folded), blanks, hyphens and underscores aside.
#pragma once

namespace zt {

struct KeyWords {
  const char* key;       // a key --set takes
  const char* variable;  // the PJL variable whose line in the job's header the key changes ("": none)
  const char* words;     // English words, separated by blanks
};

// A word of several rows finds each of them, in the listing's order.
inline constexpr KeyWords kKeyWords[] = {
    {"Copies", "COPIES", "copies number-of-copies"},
    {"lpOrientation", "ORIENTATION", "orientation orientation-requested landscape portrait"},
    {"lpMediaSize", "PAPER", "media paper paper-size page-size"},
    {"lpOutputPaper", "PAPER", "media paper output-paper"},
    {"lpMediaSource", "PAPERTRAY", "media-source input-slot tray paper-source"},
    {"lpMediaType", "", "media-type paper-type"},
    {"Nup_Check", "", "n-up number-up"},
    {"lpLayout", "", "number-up pages-per-sheet"},
    {"Staple_Check", "STAPLEPOSITION", "staple stapling"},
    {"lpStaple", "STAPLEPOSITION", "staple-position"},
    {"Duplex_Check", "DUPLEX", "sides duplex two-sided"},
    {"lpDuplex", "BINDING", "sides binding long-edge short-edge"},
    {"lpOutputTray", "OUTPUTBIN", "output-bin bin"},
    {"lpOutputOrder", "OUTPUTMODE", "output-order face-up face-down reverse"},
    {"Sort_Check", "COLLATE", "collate sort"},
    {"Collate_Check", "JOBOFFSET", "offset job-offset jog"},
    {"Password_Check", "", "confidential hold"},
    {"Punch_Check", "PUNCH", "punch"},
    {"lpPunch", "PUNCH", "punch-position punch-edge"},
    {"Front_Check", "FRONTCOVER", "cover front-cover"},
    {"lpFrontCover", "FRONTPRINT", "front-cover-print"},
    {"Back_Check", "BACKCOVER", "cover back-cover"},
    {"lpBackCover", "BACKPRINT", "back-cover-print"},
    {"lpFrontCoverTray", "FRONTTRAY", "front-cover-tray cover-tray"},
    {"lpBackCoverTray", "BACKTRAY", "back-cover-tray cover-tray"},
    {"FrontCoverSheet_Check", "PIFRONT", "front-insert"},
    {"BackCoverSheet_Check", "PIBACK", "back-insert"},
    {"CenterFinish_Check", "FOLD", "fold stitch trim saddle-stitch"},
    {"WaitMode_Check", "WAIT", "wait proof"},
    {"ImageShift_Check", "IMAGESHIFT", "image-shift shift"},
    {"lpWidePaperPos", "PRINTPOSITION", "print-position"},
    {"lpResolution", "RESOLUTION", "resolution printer-resolution dpi"},
    {"Density", "DENSITY", "density darkness"},
    {"lpSmoothing", "SMOOTHING", "smoothing"},
    {"SaveToner", "", "toner-save economode"},
};

// A value of a key by English words.
struct ValueWords {
  const char* key;
  int value;
  const char* words;
};
inline constexpr ValueWords kValueWords[] = {
    {"lpOrientation", 1, "portrait"},
    {"lpOrientation", 2, "landscape"},
    {"lpDuplex", 2, "long-edge two-sided-long-edge"},
    {"lpDuplex", 3, "short-edge two-sided-short-edge"},
    {"lpOutputOrder", 1, "normal face-down"},
    {"lpOutputOrder", 2, "reverse face-up"},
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
    {"postcard", "JPOST"},
    {"hagaki", "JPOST"},
};

// A number given with its unit: the number times `scale` is the value.
struct NumberUnit {
  const char* key;
  const char* unit;
  int scale;
};
inline constexpr NumberUnit kNumberUnits[] = {
    {"Zoom", "%", 1},
    {"fMargin", "mm", 1},
    {"bMargin", "mm", 1},
    {"TabTopMargin", "mm", 1},
    {"TabBottomMargin", "mm", 1},
    {"TabIndexSpace", "mm", 1},
    {"TabTextPosition", "mm", 1},
    {"UDPaperWidth", "mm", 10},
    {"UDPaperLength", "mm", 10},
    {"ImgShiftValueLRF", "mm", 10},
    {"ImgShiftValueUDF", "mm", 10},
    {"ImgShiftValueLRB", "mm", 10},
    {"ImgShiftValueUDB", "mm", 10},
};

}  // namespace zt
