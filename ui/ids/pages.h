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

// Where each page keeps its refresh word in UiContext::pageRefresh: one bit
// per group of the page's controls that its refresh routine redisplays.
enum PageRefreshSlot : int {
  kSetupRefreshSlot = 0,
  kCoverRefreshSlot = 1,
  kFinishingRefreshSlot = 2,
  kFormRefreshSlot = 3,
  kWatermarkRefreshSlot = 4,
  kImageRefreshSlot = 5,
  kFontRefreshSlot = 6,
  kOptionsRefreshSlot = 7,
};

// The Setup page's refresh word: the groups that SetupPageRefresh redisplays.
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

// The Cover page's refresh word: the groups that CoverPageRefresh redisplays.
enum CoverRefresh : uint32_t {
  kCoverRefreshFront = 0x1,      // the front cover check
  kCoverRefreshFrontKind = 0x2,  // blank or printed
  kCoverRefreshBack = 0x4,
  kCoverRefreshBackKind = 0x8,
  kCoverRefreshSource = 0x10,
  kCoverRefreshInsert = 0x1000,  // the insert sheets check
  kCoverRefreshFrontTray = 0x2000,
  kCoverRefreshBackTray = 0x4000,
  kCoverRefreshPaperType = 0x8000,  // of covers and inserts from the manual tray
  kCoverRefreshFeederFront = 0x10000,
  kCoverRefreshFeederBack = 0x20000,
  kCoverRefreshListName = 0x40000,
  kCoverRefreshView = 0x80000,
  kCoverRefreshInsertion = 0x100000,  // the cover insertion check
};
inline constexpr uint32_t kCoverRefreshAll = kCoverRefreshFront | kCoverRefreshFrontKind | kCoverRefreshBack |
                                             kCoverRefreshBackKind | kCoverRefreshSource | kCoverRefreshInsert |
                                             kCoverRefreshFrontTray | kCoverRefreshBackTray | kCoverRefreshPaperType |
                                             kCoverRefreshFeederFront | kCoverRefreshFeederBack |
                                             kCoverRefreshListName | kCoverRefreshView | kCoverRefreshInsertion;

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

// The Finishing page's refresh word: the groups that FinishingPageRefresh
// redisplays.
enum FinishingRefresh : uint32_t {
  kFinishingRefreshFinishing = 0x1,  // the bookbinding finishing check
  kFinishingRefreshNup = 0x2,
  kFinishingRefreshLayout = 0x4,  // the layout, order and border lists: only with kFinishingRefreshNup
  kFinishingRefreshOrder = 0x8,
  kFinishingRefreshBorder = 0x10,
  kFinishingRefreshCombine = 0x20,
  kFinishingRefreshDuplex = 0x40,
  kFinishingRefreshBooklet = 0x80,
  kFinishingRefreshChapter = 0x100,
  kFinishingRefreshCenterFinish = 0x200,
  kFinishingRefreshStaple = 0x400,
  kFinishingRefreshPunch = 0x800,
  kFinishingRefreshPause = 0x2000,
  kFinishingRefreshImageSave = 0x4000,  // the image-save check alone
  kFinishingRefreshImageShift = 0x8000,
  kFinishingRefreshTandem = 0x40000,
  kFinishingRefreshJobControl = 0x80000,  // image save with its job mode and identity
  kFinishingRefreshBindMargin = 0x100000,
  kFinishingRefreshView = 0x200000,
};
inline constexpr uint32_t kFinishingRefreshAll =
    kFinishingRefreshFinishing | kFinishingRefreshNup | kFinishingRefreshLayout | kFinishingRefreshOrder |
    kFinishingRefreshBorder | kFinishingRefreshCombine | kFinishingRefreshDuplex | kFinishingRefreshBooklet |
    kFinishingRefreshChapter | kFinishingRefreshCenterFinish | kFinishingRefreshStaple | kFinishingRefreshPunch |
    kFinishingRefreshPause | kFinishingRefreshImageSave | kFinishingRefreshImageShift | kFinishingRefreshTandem |
    kFinishingRefreshJobControl | kFinishingRefreshBindMargin | kFinishingRefreshView;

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

// The Form overlay page's refresh word.
enum FormRefresh : uint32_t {
  kFormRefreshMode = 0x1,
  kFormRefreshPrompt = 0x2,
  kFormRefreshOrder = 0x8,
  kFormRefreshActivating = 0x10,  // the page becomes active: the mode and prompt stay as shown
  kFormRefreshModeAgain = 0x20,   // the mode, also while activating
  kFormRefreshView = 0x40,
  kFormRefreshRecalled = 0x80,   // settings were recalled: every group
  kFormRefreshLanguage = 0x100,  // the printer language or the graphics mode changed: the mode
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

// The Watermark page's refresh word.
enum WatermarkRefresh : uint32_t {
  kWatermarkRefreshUse = 0x1,
  kWatermarkRefreshList = 0x2,
  kWatermarkRefreshOrder = 0x4,
  kWatermarkRefreshFirstPage = 0x8,
  kWatermarkRefreshView = 0x20,
};
inline constexpr uint32_t kWatermarkRefreshAll = kWatermarkRefreshUse | kWatermarkRefreshList | kWatermarkRefreshOrder |
                                                 kWatermarkRefreshFirstPage | kWatermarkRefreshView;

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

// The Image page's refresh word.
enum ImageRefresh : uint32_t {
  kImageRefreshSaveToner = 0x1,
  kImageRefreshHalftone = 0x2,  // the halftone buttons and the dither radios
  kImageRefreshIntensity = 0x4,
  kImageRefreshGraphicsMode = 0x8,
  kImageRefreshSmoothing = 0x10,
  kImageRefreshReserved = 0x20,  // no control sets it; cleared without action
  kImageRefreshResolution = 0x100,
  kImageRefreshDensity = 0x200,
  kImageRefreshEngineSaveToner = 0x400,
  kImageRefreshPrintBlack = 0x800,
  kImageRefreshPrintBlackMode = 0x1000,
  kImageRefreshWindowsDither = 0x2000,
  kImageRefreshOption240 = 0x4000,
  kImageRefreshOption242 = 0x8000,
  kImageRefreshSwitch241 = 0x10000,
  kImageRefreshView = 0x20000,
};
inline constexpr uint32_t kImageRefreshAll =
    kImageRefreshSaveToner | kImageRefreshHalftone | kImageRefreshIntensity | kImageRefreshGraphicsMode |
    kImageRefreshSmoothing | kImageRefreshResolution | kImageRefreshDensity | kImageRefreshEngineSaveToner |
    kImageRefreshPrintBlack | kImageRefreshPrintBlackMode | kImageRefreshWindowsDither | kImageRefreshOption240 |
    kImageRefreshOption242 | kImageRefreshSwitch241 | kImageRefreshView;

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

// The Options page's refresh word: one bit per list (OptionRefreshBits) and
// one for the printer language.
enum OptionsRefresh : uint32_t {
  kOptionsRefreshSourceUnit = 0x1,
  kOptionsRefreshOutputUnit = 0x2,
  kOptionsRefreshHardDisk = 0x4,
  kOptionsRefreshFaxUnit = 0x8,
  kOptionsRefreshMemory = 0x10,
  kOptionsRefreshNetworkCard = 0x20,
  kOptionsRefreshFinisher = 0x80,
  kOptionsRefreshLargeTray = 0x100,
  kOptionsRefreshCoverFeeder = 0x200,
  kOptionsRefreshTrimmer = 0x400,
  kOptionsRefreshPunchUnit = 0x800,
  kOptionsRefreshFoldUnit = 0x1000,
  kOptionsRefreshEngine = 0x2000,
  kOptionsRefreshTandem = 0x4000,
  kOptionsRefreshCopierDisk = 0x8000,
  kOptionsRefreshAutoDuplex = 0x10000,
  kOptionsRefreshSaddleUnit = 0x20000,
  kOptionsRefreshPunchKit = 0x80000,
  kOptionsRefreshLanguage = 0x100000,
};
inline constexpr uint32_t kOptionsRefreshAll =
    kOptionsRefreshSourceUnit | kOptionsRefreshOutputUnit | kOptionsRefreshHardDisk | kOptionsRefreshFaxUnit |
    kOptionsRefreshMemory | kOptionsRefreshNetworkCard | kOptionsRefreshFinisher | kOptionsRefreshLargeTray |
    kOptionsRefreshCoverFeeder | kOptionsRefreshTrimmer | kOptionsRefreshPunchUnit | kOptionsRefreshFoldUnit |
    kOptionsRefreshEngine | kOptionsRefreshTandem | kOptionsRefreshCopierDisk | kOptionsRefreshAutoDuplex |
    kOptionsRefreshSaddleUnit | kOptionsRefreshPunchKit | kOptionsRefreshLanguage;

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
