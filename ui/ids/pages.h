// Control ids of the property pages' templates (ui/pages/tpl_*.cpp), one enum
// per template, as a resource header declares them. They sit below every
// folder of the module, so that the rules, the Setup page's feature steps and
// the tests may name a page's controls too. An id the page serves that its
// template lacks is named all the same: its handlers stay in place for a
// template that adds the control.
#pragma once
#include <cstdint>

// The template ids of the property pages, which the items and rules also
// use as the pages' ids.
enum PageTemplateId : uint16_t {
  kSetupPageId = 100,
  kCoverPageId = 200,
  kFinishingPageId = 300,
  kFormPageId = 400,
  kWatermarkPageId = 500,
  kImagePageId = 600,
  kFontPageId = 700,
  kOptionsPageId = 800,
  kVersionPageId = 1000,
};

// Items whose page id is this or above sit on the feature dialogs the pages
// open, not on a page (the Version page holds no item).
inline constexpr uint16_t kFirstDialogItemPage = kVersionPageId;

// The previews and the view switch of the document pages (the library dialogs
// show the same two previews).
enum PreviewControl : int {
  kIdcViewPaper = 163,       // radio "用紙": the paper view
  kIdcViewMachine = 164,     // radio "本体": the machine view
  kIdcPreviewFrame = 165,    // disabled button behind both previews
  kIdcLayoutPreview = 166,   // owner-drawn: page layout (paper view) or device (machine view)
  kIdcMachinePreview = 167,  // owner-drawn: the machine with its units
  kIdcViewLabel = 168,       // "ﾋﾞｭｰ："
};

// Template 100: the Setup page.
enum SetupControl : int {
  kIdcSetupCopiesLabel = 101,
  kIdcSetupCopiesRange = 102,  // "(1-9999)"
  kIdcSetupCopiesEdit = 103,
  kIdcSetupCopiesSpin = 104,
  kIdcSetupOrientationLabel = 105,
  kIdcSetupPortrait = 106,
  kIdcSetupLandscape = 107,
  kIdcSetupOrientationArea = 108,  // hidden: the place of the orientation picture
  kIdcSetupDocumentSizeLabel = 110,
  kIdcSetupDocumentSizeList = 111,  // lpMediaSize
  kIdcSetupOutputPaperLabel = 113,
  kIdcSetupOutputPaperList = 114,  // lpOutputPaper
  kIdcSetupZoomLabel = 115,
  kIdcSetupZoomEdit = 116,
  kIdcSetupZoomSpin = 117,
  kIdcSetupZoomPercent = 118,
  kIdcSetupPaperTrayLabel = 119,
  kIdcSetupPaperTrayList = 120,  // lpMediaSource
  kIdcSetupPaperTypeLabel = 121,
  kIdcSetupPaperTypeList = 122,  // lpMediaType
  kIdcSetupQuickFinishingCheck = 123,
  kIdcSetupNupCheck = 124,
  kIdcSetupLayoutList = 125,  // pictures: lpLayout
  kIdcSetupOrderLabel = 126,  // "順序/境界"
  kIdcSetupOrderList = 127,   // pictures: lpOrder
  kIdcSetupBorderLabel = 128,
  kIdcSetupBorderList = 129,  // lpBorder2
  kIdcSetupStapleCheck = 130,
  kIdcSetupStapleList = 131,
  kIdcSetupDuplexCheck = 132,
  kIdcSetupDuplexList = 133,
  kIdcSetupBookletCheck = 134,
  kIdcSetupBookletList = 135,  // lpBooklet2
  kIdcSetupPunchCheck = 136,
  kIdcSetupPunchList = 137,
  kIdcSetupOutputTrayLabel = 138,
  kIdcSetupOutputTrayList = 139,
  kIdcSetupOutputModeLabel = 140,
  kIdcSetupOutputModeList = 141,  // lpOutputOrder
  kIdcSetupSortCheck = 142,
  kIdcSetupGroupCheck = 143,         // "仕分け": Collate_Check
  kIdcSetupConfidentialCheck = 144,  // Password_Check
  kIdcSetupUserSettingsButton = 145,
  kIdcSetupSortArea = 146,  // hidden: the places of the state pictures
  kIdcSetupGroupArea = 147,
  kIdcSetupPaperGroup = 148,
  kIdcSetupFinishingGroup = 149,
  kIdcSetupOutputGroup = 150,
  kIdcSetupDefaultsButton = 151,
  kIdcSetupMessageTrigger = 154,  // owner-drawn: shows the solver's pending message
  kIdcSetupBindMarginCheck = 155,
  kIdcSetupBindMarginList = 156,
  kIdcSetupBlankPageCheck = 157,  // PaperLess_Check
  kIdcSetupBlankPageArea = 158,
  kIdcSetupEngBookletCheck = 159,
  kIdcSetupEngBookletList = 160,
  kIdcSetupCenterFinishCheck = 161,
  kIdcSetupCenterFinishList = 162,
  kIdcSetupRecallButton = 170,  // the quick Save/Recall menu
  kIdcSetupOutputMethodLabel = 171,
  kIdcSetupOutputMethodList = 172,  // pictures: lpOutputMethod
  kIdcSetupConfidentialArea = 2362,
};

// The Setup page's refresh word (UiContext::pageRefresh[0]): one bit per group
// of controls that SetupPageRefresh redisplays.
enum SetupRefresh : uint32_t {
  kSetupRefreshCopies = 0x1,
  kSetupRefreshOrientation = 0x2,
  kSetupRefreshDocumentSize = 0x4,
  kSetupRefreshOutputPaper = 0x8,  // with the zoom spin's range
  kSetupRefreshZoom = 0x10,
  kSetupRefreshPaperTray = 0x20,
  kSetupRefreshQuickFinishing = 0x40,
  kSetupRefreshLayout = 0x100,  // the layout, order and border lists: only with kSetupRefreshNup
  kSetupRefreshStaple = 0x400,
  kSetupRefreshDuplex = 0x800,
  kSetupRefreshOutputTray = 0x1000,
  kSetupRefreshSort = 0x2000,
  kSetupRefreshGroup = 0x4000,
  kSetupRefreshConfidential = 0x8000,
  kSetupRefreshBorder = 0x10000,
  kSetupRefreshOrder = 0x20000,
  kSetupRefreshPaperType = 0x100000,
  kSetupRefreshNup = 0x200000,
  kSetupRefreshBooklet = 0x400000,
  kSetupRefreshPunch = 0x800000,
  kSetupRefreshOutputMode = 0x1000000,
  kSetupRefreshBlankPage = 0x2000000,
  kSetupRefreshBindMargin = 0x4000000,
  kSetupRefreshEngBooklet = 0x8000000,
  kSetupRefreshCenterFinish = 0x10000000,
  kSetupRefreshView = 0x40000000,  // the view switch of the previews
  kSetupRefreshOutputMethod = 0x80000000,
};
// Every group but the view switch (after a feature dialog), and every group
// (when the page opens or becomes active).
inline constexpr uint32_t kSetupRefreshAll =
    kSetupRefreshCopies | kSetupRefreshOrientation | kSetupRefreshDocumentSize | kSetupRefreshOutputPaper |
    kSetupRefreshZoom | kSetupRefreshPaperTray | kSetupRefreshQuickFinishing | kSetupRefreshLayout |
    kSetupRefreshStaple | kSetupRefreshDuplex | kSetupRefreshOutputTray | kSetupRefreshSort | kSetupRefreshGroup |
    kSetupRefreshConfidential | kSetupRefreshBorder | kSetupRefreshOrder | kSetupRefreshPaperType |
    kSetupRefreshNup | kSetupRefreshBooklet | kSetupRefreshPunch | kSetupRefreshOutputMode |
    kSetupRefreshBlankPage | kSetupRefreshBindMargin | kSetupRefreshEngBooklet | kSetupRefreshCenterFinish |
    kSetupRefreshOutputMethod;
inline constexpr uint32_t kSetupRefreshPage = kSetupRefreshAll | kSetupRefreshView;

// Template 200: the Cover and insert sheets page.
enum CoverControl : int {
  kIdcCoverFrontCheck = 201,
  kIdcCoverFrontBlank = 202,
  kIdcCoverFrontPrinted = 203,
  kIdcCoverFrontOther = 204,  // 204, 208 and 227: the page only disables them
  kIdcCoverBackCheck = 205,
  kIdcCoverBackBlank = 206,
  kIdcCoverBackPrinted = 207,
  kIdcCoverBackOther = 208,
  kIdcCoverSourceList = 210,  // hidden: lpCoverSource
  kIdcCoverFrontTrayLabel = 211,
  kIdcCoverFrontTrayList = 212,
  kIdcCoverBackTrayLabel = 213,
  kIdcCoverBackTrayList = 214,
  kIdcCoverInsertCheck = 215,  // InterSheet_Check
  kIdcCoverTrayOther = 227,
  kIdcCoverPaperTypeGroup = 228,
  kIdcCoverPaperTypeLabel = 229,
  kIdcCoverManualTrayLabel = 230,
  kIdcCoverPaperTypeList = 231,  // lpCoverMediaType
  kIdcCoverFeederGroup = 232,    // "PI ｶﾊﾞｰｼｰﾄ"
  kIdcCoverFeederFrontCheck = 233,
  kIdcCoverFeederFrontList = 234,
  kIdcCoverFeederBackCheck = 235,
  kIdcCoverFeederBackList = 236,
  kIdcCoverDefaultsButton = 237,
  kIdcCoverMessageTrigger = 239,
  kIdcCoverInsertionCheck = 240,  // InsertCoverSheet_Check
  kIdcCoverInsertionButton = 241,
  kIdcCoverInsertGroup = 243,
  kIdcCoverListNameLabel = 246,
  kIdcCoverListNameList = 247,  // lpInterSheetList
  kIdcCoverInsertDefaultsButton = 248,
  kIdcCoverInsertList = 249,  // list view of the working insert table
  kIdcCoverInsertAdd = 250,
  kIdcCoverInsertEdit = 251,
  kIdcCoverInsertDelete = 252,
  kIdcCoverInsertUp = 253,
  kIdcCoverInsertDown = 254,
  kIdcCoverIndexPaperButton = 255,
  kIdcCoverRecallButton = 256,
};

// Template 300: the Finishing page.
enum FinishingControl : int {
  kIdcFinishingCheck = 301,  // POD_Check
  kIdcFinishingNupCheck = 302,
  kIdcFinishingLayoutList = 303,  // pictures: lpLayout
  kIdcFinishingOrderList = 304,   // pictures: lpOrder
  kIdcFinishingOrderLabel = 305,  // "順序/境界"
  kIdcFinishingBorderList = 306,  // pictures: lpBorder2
  kIdcFinishingBorderLabel = 307,
  kIdcFinishingCombineCheck = 308,  // POD_OnePerSheet_Check
  kIdcFinishingCombineList = 309,   // pictures
  kIdcFinishingDuplexCheck = 310,
  kIdcFinishingDuplexList = 311,
  kIdcFinishingBookletCheck = 312,
  kIdcFinishingBookletList = 313,
  kIdcFinishingChapterCheck = 314,
  kIdcFinishingChapterEdit = 315,  // the chapter pages
  kIdcFinishingChapterLabel = 316,
  kIdcFinishingCenterFinishCheck = 317,  // "綴じ/折り/断裁"
  kIdcFinishingCenterFinishList = 318,
  kIdcFinishingStapleCheck = 319,
  kIdcFinishingStapleList = 320,
  kIdcFinishingPunchCheck = 321,
  kIdcFinishingPunchList = 322,
  kIdcFinishingPauseCheck = 323,  // WaitMode_Check
  kIdcFinishingProofOn = 324,     // lpWaitMode 1
  kIdcFinishingProofOff = 325,    // lpWaitMode 2
  kIdcFinishingImageSaveCheck = 326,  // JobComb_Check
  kIdcFinishingJobPasswordButton = 327,
  kIdcFinishingImageShiftCheck = 328,
  kIdcFinishingTandemCheck = 329,
  kIdcFinishingTandemList = 330,
  kIdcFinishingTopGroup = 332,
  kIdcFinishingLayoutGroup = 333,
  kIdcFinishingUnitGroup = 335,
  kIdcFinishingJobControlGroup = 336,
  kIdcFinishingDefaultsButton = 338,
  kIdcFinishingSaveOnly = 340,      // lpJobMode 1
  kIdcFinishingSaveAndPrint = 341,  // lpJobMode 2
  kIdcFinishingBindMarginCheck = 342,
  kIdcFinishingBindMarginList = 343,
  kIdcFinishingMessageTrigger = 344,
  kIdcFinishingImageShiftButton = 345,
  kIdcFinishingProofLabel = 346,  // "確認出力"
  kIdcFinishingRecallButton = 347,
  kIdcFinishingIdentityList = 348,    // lpJobCombType
  kIdcFinishingIdentityButton = 349,  // the identity dialog lpJobCombType chooses
  kIdcFinishingChapterExample = 391,  // "入力例  2,4,6-10 ..."
  kIdcFinishingPauseArea = 2363,      // hidden: the places of the state pictures
  kIdcFinishingImageSaveArea = 2364,
  kIdcFinishingImageShiftArea = 2365,
  kIdcFinishingChapterArea = 2372,
};

// Template 400: the Form overlay page.
enum FormControl : int {
  kIdcFormNone = 401,    // lpOverlay 1
  kIdcFormCreate = 402,  // lpOverlay 2
  kIdcFormPrint = 403,   // lpOverlay 3
  kIdcFormPromptCheck = 404,
  kIdcFormTransparentCheck = 405,  // OverlayOrder_Check
  kIdcFormDeleteButton = 406,
  kIdcFormFolderLabel = 407,
  kIdcFormFileLabel = 409,
  kIdcFormFileEdit = 410,
  kIdcFormBrowseButton = 411,
  kIdcFormList = 412,  // list view of the stored form files
  kIdcFormModeGroup = 414,
  kIdcFormMessageTrigger = 415,
  kIdcFormRecallButton = 416,
  kIdcFormFolderEdit = 417,  // read-only
  kIdcFormNoneArea = 2366,   // hidden: the places of the mode pictures
  kIdcFormCreateArea = 2367,
  kIdcFormPrintArea = 2368,
};

// Template 500: the Watermark page.
enum WatermarkControl : int {
  kIdcWatermarkCheck = 501,  // Watermark_Use
  kIdcWatermarkList = 502,   // bWatermarkCurrent
  kIdcWatermarkEditButton = 503,
  kIdcWatermarkOverwrite = 504,    // lpWatermarkOrder 1
  kIdcWatermarkTransparent = 505,  // lpWatermarkOrder 2
  kIdcWatermarkFirstPageCheck = 506,
  kIdcWatermarkPictureArea = 507,
  kIdcWatermarkOrderGroup = 509,
  kIdcWatermarkPictureGroup = 510,
  kIdcWatermarkMessageTrigger = 511,
  kIdcWatermarkRecallButton = 512,
  kIdcWatermarkOrderArea = 2369,  // hidden: the place of the order picture
};

// Template 600: the Image page.
enum ImageControl : uint16_t {
  kIdcImagePictureArea = 601,
  kIdcImageSaveTonerCheck = 602,
  kIdcImageDitherButton = 603,     // lpDitherType 0
  kIdcImageDiffusionButton = 604,  // lpDitherType 1
  kIdcImageDitherFine = 605,       // lpDither 2
  kIdcImageDitherDense = 606,      // lpDither 3
  kIdcImageDitherCoarse = 607,     // lpDither 4
  kIdcImageIntensitySlider = 608,
  kIdcImageIntensityLight = 609,
  kIdcImageIntensityDark = 610,
  kIdcImageVectorMode = 611,  // lpGraphicsMode 2
  kIdcImageRasterMode = 612,  // lpGraphicsMode 1
  kIdcImageSmoothingLabel = 613,
  kIdcImageSmoothingList = 614,
  kIdcImageDefaultsButton = 615,
  kIdcImageHalftoneFocus = 616,  // hidden list box: the keyboard focus of 603 and 604
  kIdcImagePictureGroup = 618,
  kIdcImageHalftoneGroup = 619,
  kIdcImageDitherGroup = 620,
  kIdcImageIntensityGroup = 621,
  kIdcImageGraphicsGroup = 622,
  kIdcImageSmoothingGroup = 623,
  kIdcImageResolutionLabel = 624,
  kIdcImageResolutionList = 625,
  kIdcImageDiffusionMode2 = 627,  // lpErrDiffMode 2, 1, 0
  kIdcImageDiffusionMode1 = 628,
  kIdcImageDiffusionMode0 = 629,
  kIdcImageDensitySlider = 630,
  kIdcImageDensityLight = 631,
  kIdcImageDensityStandard = 632,
  kIdcImageDensityGroup = 633,
  kIdcImageEngineSaveTonerCheck = 634,
  kIdcImageMessageTrigger = 636,
  kIdcImagePrintBlackCheck = 637,  // PrintCAD_Check
  kIdcImageBlackTextGraphics = 638,  // lpPrintCADMode 1
  kIdcImageBlackAll = 639,           // lpPrintCADMode 2
  kIdcImageWindowsDitherCheck = 640,
  kIdcImageOption240Value1 = 642,  // the image option of parameter 240: 1, 2, 3
  kIdcImageOption240Value2 = 643,
  kIdcImageOption240Value3 = 644,
  kIdcImageOption242List = 646,   // the image option of parameter 242
  kIdcImageSwitch241Check = 647,  // the image switch of parameter 241
  kIdcImageRecallButton = 648,
};

// Template 700: the Font page.
enum FontControl : int {
  kIdcFontUsePrinterFontsCheck = 701,
  kIdcFontTableGroup = 702,
  kIdcFontTableFaceHead = 703,
  kIdcFontTablePrinterHead = 704,
  kIdcFontTable = 705,  // one row per TrueType face
  kIdcFontRowGroup = 706,
  kIdcFontRowFaceLabel = 707,
  kIdcFontRowPrinterLabel = 708,
  kIdcFontPrinterFontList = 709,
  kIdcFontFace = 710,  // the TrueType face of the chosen row
  kIdcFontDefaultsButton = 711,
  kIdcFontPageSelList = 713,  // lpFontPageSel
  kIdcFontMessageTrigger = 714,
};

// Template 800: the Options page of the device sheet; each list beside its label.
enum OptionsControl : int {
  kIdcOptionsSourceUnitLabel = 801,
  kIdcOptionsSourceUnitList = 802,
  kIdcOptionsOutputUnitLabel = 803,
  kIdcOptionsOutputUnitList = 804,
  kIdcOptionsHardDiskLabel = 805,
  kIdcOptionsHardDiskList = 806,
  kIdcOptionsFaxUnitList = 808,
  kIdcOptionsMemoryLabel = 809,
  kIdcOptionsMemoryList = 810,
  kIdcOptionsNetworkCardList = 812,
  kIdcOptionsNetAddressButton = 813,
  kIdcOptionsDefaultsButton = 815,
  kIdcOptionsDevicePreview = 816,  // owner-drawn: the machine with its units
  kIdcOptionsGroup = 817,
  kIdcOptionsFinisherList = 820,
  kIdcOptionsLargeTrayLabel = 821,
  kIdcOptionsLargeTrayList = 822,
  kIdcOptionsCoverFeederLabel = 823,
  kIdcOptionsCoverFeederList = 824,
  kIdcOptionsTrimmerLabel = 825,
  kIdcOptionsTrimmerList = 826,
  kIdcOptionsPunchKitLabel = 827,
  kIdcOptionsPunchKitList = 828,
  kIdcOptionsPunchUnitLabel = 829,
  kIdcOptionsPunchUnitList = 830,  // lpPunchZFold
  kIdcOptionsFoldUnitLabel = 831,
  kIdcOptionsFoldUnitList = 832,
  kIdcOptionsEngineList = 834,
  kIdcOptionsTandemLabel = 835,
  kIdcOptionsTandemList = 836,
  kIdcOptionsCopierDiskLabel = 837,
  kIdcOptionsCopierDiskList = 838,
  kIdcOptionsAutoDuplexList = 840,
  kIdcOptionsSaddleUnitList = 842,
  kIdcOptionsLanguageLabel = 843,
  kIdcOptionsPcl5e = 844,  // lpPDLType 1
  kIdcOptionsPclXl = 845,  // lpPDLType 2 or 3
  kIdcOptionsMessageTrigger = 848,
};

// Template 1000: the Version page.
enum VersionControl : int {
  kIdcVersionModel = 1001,
  kIdcVersionDriverName = 1002,
  kIdcVersionNumber = 1003,
  kIdcVersionCopyright = 1004,
  kIdcVersionNotice = 1005,
  kIdcVersionLogo = 1006,  // owner-drawn: the place of the logo
  kIdcVersionMessageTrigger = 1007,
};
