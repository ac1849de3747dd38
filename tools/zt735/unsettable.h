// The settings that --set refuses because no page of this model lets a user
// make them, each with why and what to use instead. Constexpr data, so that
// the tests check the refusals against the same rows.
#pragma once

#include "ui/intake/named.h"

namespace zt {

// The keys --set takes to choose a watermark by its name (Watermark=NAME)
// and to name the form file of the form modes (Form=PATH).
using intake::kFormKey;
using intake::kWatermarkKey;

struct UnsettableSetting {
  const char* name;   // the key
  int value;          // the refused value; -1: every value
  const char* why;    // why no user sets it
  const char* instead;
  const char* uses;   // the keys `instead` names, separated by blanks (empty: none)
  bool unit = false;  // an installed unit: the refusal also says where units are set
  bool userPaper = false;  // the output paper's size: the refusal also says how to size the user paper asked for
};

// Where the printer's installed units are set, said with a refused unit.
inline constexpr char kWhereUnitsAreSet[] =
    "the printer's installed units are set on the device sheet's Options page (zt735 sheet --device --store) "
    "or kept with zt735 defaults --set";

// A setting of a fax job: this model's pages offer no fax (no output choice,
// no destinations, no cover sheet).
constexpr UnsettableSetting Fax(const char* name) {
  return {name, -1, "it is a setting of a fax job, which no page of this model offers", "print the job instead", ""};
}
// An installed unit that the Options page of this model has no control for.
constexpr UnsettableSetting NoControl(const char* name) {
  return {name, -1, "the Options page of this model has no control for it",
          "the units it sets are lpSourceUnit, lpOutputUnit, lpCoverSheetTray, lpTrimmer and lpPunchZFold",
          "lpSourceUnit lpOutputUnit lpCoverSheetTray lpTrimmer lpPunchZFold", true};
}

// The output paper's own size fields, which the job does not print.
inline constexpr char kOutputPaperSizeKept[] =
    "a user-defined output paper prints at the size the printer keeps for that user paper, whatever these say";
// What to give instead, before the way to size the user paper (SizeUserPaperWords).
inline constexpr char kChooseUserPaper[] =
    "choose the user paper with lpOutputPaper=513..521 or lpOutputPaper=256 (user paper 10)";

inline constexpr UnsettableSetting kUnsettableSettings[] = {
    // The output paper's size: that of the user paper it names.
    {"UDMediaWidth", -1, kOutputPaperSizeKept, kChooseUserPaper, "lpOutputPaper", false, true},
    {"UDMediaLength", -1, kOutputPaperSizeKept, kChooseUserPaper, "lpOutputPaper", false, true},
    {"lpUDMediaUnit", -1, kOutputPaperSizeKept, kChooseUserPaper, "lpOutputPaper", false, true},
    // Values the layout writes.
    {"Layout_Check", -1, "it follows the layout the page shows", "give Layout_Check2=1 with Nup_Check=1",
     "Layout_Check2 Nup_Check"},
    {"lpLayout_Select", -1, "it follows the layout the page shows", "give Layout_Check2=1 with Nup_Check=1",
     "Layout_Check2 Nup_Check"},
    {"lpBorder", -1, "it follows the border the page shows", "give lpBorder2", "lpBorder2"},
    {"ZTOutputPaperSize", -1, "it follows the output paper", "give lpOutputPaper", "lpOutputPaper"},
    {"ZoomCheck", -1, "it follows the output paper (on for an output paper of its own)",
     "give lpOutputPaper, and the zoom with Zoom", "lpOutputPaper Zoom"},
    // The booklet of the Setup page, which this model's Setup page does not
    // offer (it has no booklet control and its booklet lists are empty).
    {"Booklet_Check", -1, "this model's Setup page has no booklet",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    {"EngBooklet_Check", -1, "this model's Setup page has no booklet",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    {"lpBooklet", -1, "it follows the Setup page's booklet, which this model does not offer",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    {"lpBooklet2", -1, "this model's Setup page has no booklet",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    {"lpEngBooklet", -1, "this model's Setup page has no booklet",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    {"lpBookletMode", -1, "this model's Setup page has no booklet",
     "a booklet is made on the Finishing page: give POD_Check=1, POD_Booklet_Check=1 and lpPOD_Booklet",
     "POD_Check POD_Booklet_Check lpPOD_Booklet"},
    // The Setup page's centre finishing, which this model's Setup page does
    // not hold (the Finishing page's is the one it offers).
    {"Set_CenterFinish_Check", -1, "this model's Setup page has no centre finishing",
     "centre finishing is made on the Finishing page: give POD_Check=1, CenterFinish_Check=1 and lpCenterFinish",
     "POD_Check CenterFinish_Check lpCenterFinish"},
    {"UnDisplayJob_Check", -1,
     "no page or dialog of this model has a control for it (the print-time confirmation shows the job ID "
     "whatever it holds)",
     "hide the password in the confirmation with UnDisplayPassword_Check", "UnDisplayPassword_Check"},
    // Values of the pages' lists and dialogs, not of a setting.
    {"bWatermarkCurrent", -1, "it is the number of the chosen watermark in the watermark list",
     "choose the watermark by its name with Watermark=NAME", "Watermark"},
    {"bWatermarkFixed", -1, "it is the number of the chosen watermark in the watermark list",
     "choose the watermark by its name with Watermark=NAME", "Watermark"},
    {"bWatermarkDefault", -1, "it is the watermark list's own default number",
     "choose the watermark by its name with Watermark=NAME", "Watermark"},
    {"bOverlayIndex", -1, "it is the row of the chosen form in the Form page's list of form files",
     "name the form file with Form=PATH and lpOverlay=3", "Form lpOverlay"},
    {"InterSheetListData_nCurrent", -1, "it is kept by the inserted-sheet list",
     "give InterSheet_Check=1 and lpInterSheetList; the list's entries are edited on the Cover and insert "
     "sheets page (zt735 sheet --script, page 200)",
     "InterSheet_Check lpInterSheetList"},
    {"InterSheetListData_PageListNum", -1, "it is kept by the inserted-sheet list",
     "give InterSheet_Check=1 and lpInterSheetList; the list's entries are edited on the Cover and insert "
     "sheets page (zt735 sheet --script, page 200)",
     "InterSheet_Check lpInterSheetList"},
    {"InterSheetListData_Mixplex", -1, "it is kept by the inserted-sheet list",
     "give Mixplex_Check; the list's entries are edited on the Cover and insert sheets page "
     "(zt735 sheet --script, page 200)",
     "Mixplex_Check"},
    {"pagenumStr", -1, "it is the list of chapter pages typed on the Finishing page",
     "give Chapter_Check=1 and type the pages on the Finishing page (zt735 sheet --script, page 300, edit 315)",
     "Chapter_Check"},
    {"lpUDPaperType", -1, "it is the custom-size dialog's choice among the user-defined papers",
     "choose a user-defined paper with lpMediaSize=513..521 or lpMediaSize=256", "lpMediaSize"},
    {"lpUDMediaType", -1, "it is the custom-size dialog's choice among the user-defined papers",
     "choose a user-defined paper with lpOutputPaper=513..521 or lpOutputPaper=256", "lpOutputPaper"},
    {"InsertCoverSheet_Check", -1,
     "the cover-insert dialog turns it on together with the pages it inserts covers before, which --set does not "
     "take",
     "insert covers on the Cover and insert sheets page (zt735 sheet --script, page 200, click 241)", ""},
    {"lpInsertPITray", -1, "it is the tray of the covers the cover-insert dialog inserts before its pages",
     "insert covers on the Cover and insert sheets page (zt735 sheet --script, page 200, click 241)", ""},
    {"lpPunchHoles", -1, "the punch lists of this model offer no choice of the number of holes",
     "give the punch position with lpPunch", "lpPunch"},
    {"lpErrDiffMode", -1, "the Image page of this model has no control for it",
     "give the halftone with lpDitherType", "lpDitherType"},
    {"EngSaveToner_Check", -1, "the Image page of this model has no control for it",
     "give the toner saving with SaveToner", "SaveToner"},
    {"lpCoverSource", -1, "this model chooses the tray of each cover on its own",
     "give lpFrontCoverTray and lpBackCoverTray", "lpFrontCoverTray lpBackCoverTray"},
    {"lpImgShiftMode", -1, "this model offers no choice of the image-shift mode",
     "give ImageShift_Check=1 with the shifts (ImgShiftValueLRF, ImgShiftValueUDF, ...)",
     "ImageShift_Check ImgShiftValueLRF ImgShiftValueUDF"},
    {"lpOutputMethod", -1, "this model's Setup page offers no output method",
     "for a confidential print give Password_Check=1", "Password_Check"},
    {"lpJobCombType", -1, "this model offers no choice of the image-save kind",
     "give JobComb_Check=1 with lpJobMode", "JobComb_Check lpJobMode"},
    {"lpJobModeSpl", -1, "this model offers no choice of the image-save kind",
     "give JobComb_Check=1 with lpJobMode", "JobComb_Check lpJobMode"},
    // The fax: this model's pages offer no fax job, nor its destinations.
    Fax("lpQuality"),
    Fax("EcmTab"),
    Fax("IntlComTab"),
    Fax("FaxV34_CheckTab"),
    Fax("CoverSheet"),
    Fax("SubAddress"),
    Fax("SenderID"),
    Fax("szSubAddress"),
    Fax("szSenderID"),
    Fax("FaxCover_Subject"),
    Fax("FaxCover_ReceiveName"),
    Fax("FaxCover_ReceiveCompany1"),
    Fax("FaxCover_ReceiveCompany2"),
    Fax("FaxCover_ReceiveSetup"),
    Fax("FaxCover_ReceivePersonal"),
    Fax("FaxCover_ReceiveFaxnum"),
    Fax("FaxCover_SenderName"),
    Fax("FaxCover_SenderCompany1"),
    Fax("FaxCover_SenderCompany2"),
    Fax("FaxCover_SenderTelnum"),
    Fax("FaxCover_SenderFaxnum"),
    Fax("FaxCover_SenderEmail"),
    Fax("FaxCover_Date"),
    Fax("FaxCover_Pagenum"),
    Fax("FaxCover_Image"),
    Fax("FaxCover_Zoom"),
    Fax("FaxCover_A4PFix"),
    {"bTimeH", -1, "it is the send time of a fax job, which this model's pages do not offer", "print the job instead",
     ""},
    {"bTimeM", -1, "it is the send time of a fax job, which this model's pages do not offer", "print the job instead",
     ""},
    {"lpOutput", 1,
     "a fax job needs its destinations, which no page of this model offers (the job would print as "
     "lpOutput=2)",
     "print the job instead (lpOutput=2)", "lpOutput"},
    // Installed units this model does not have (their lists are empty and the
    // Options page has no control for them), and the tandem printing that
    // needs one.
    {"lpFinisher", -1, "this model has no unit of that name", "a finisher is the output unit: give lpOutputUnit=2",
     "lpOutputUnit", true},
    {"lpSaddleUnit", -1, "this model has no unit of that name",
     "a saddle-stitch finisher is the output unit: give lpOutputUnit=3", "lpOutputUnit", true},
    {"lpLargeCapacityTray", -1, "this model has no unit of that name",
     "a large-capacity feeder is the paper source unit: give lpSourceUnit=2", "lpSourceUnit", true},
    {"lpPunchKit", -1, "this model has no unit of that name", "the punch unit is lpPunchZFold=2", "lpPunchZFold", true},
    {"lpFoldUnit", -1, "this model has no unit of that name", "the Z-fold unit is lpPunchZFold=3", "lpPunchZFold", true},
    {"lpAutoDuplexUnit", -1, "this model prints both sides without a unit",
     "give Duplex_Check=1 with lpDuplex", "Duplex_Check lpDuplex"},
    NoControl("lpHardDisk"),
    NoControl("lpFAXUnit"),
    NoControl("lpMemory"),
    NoControl("lpNetworkCard"),
    NoControl("lpEngine"),
    NoControl("lpCopierHardDisk"),
    {"lpTandem", -1, "this model has no tandem printing", "no page of this model offers it", ""},
    {"TandemMode_Check", -1, "this model has no tandem printing", "no page of this model offers it", ""},
    {"lpTandemMode", -1, "this model has no tandem printing", "no page of this model offers it", ""},
};

}  // namespace zt
