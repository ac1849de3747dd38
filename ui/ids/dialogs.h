// The template ids of the feature dialogs, and the control ids of their templates (in their units in
// ui/dialogs/ and in ui/dialogs/tpl_*.cpp), one enum per template or per
// family of templates that share their controls, as a resource header
// declares them. An id a dialog serves that its template lacks is named all
// the same.
#pragma once
#include <cstdint>

// The template ids of the feature dialogs, which the items and rules also use
// as the dialogs' ids.
enum FeatureDialogId : uint16_t {
  kDlgUserSettings = 1800,
  kDlgNetAddress = 1810,
  kDlgConfidential = 2000,
  kDlgBoxSave = 2001,
  kDlgJobPassword = 2010,
  kDlgOhpInterleave = 2020,
  kDlgCustomSize = 2200,
  kDlgBindMargin = 2300,
  kDlgImageShift = 2320,
  kDlgInsertSheet = 2400,
  kDlgInsertDefaults = 2430,
  kDlgTabText = 2450,
  kDlgIndexPaper = 2720,
  kDlgPrintPosition = 2355,
  kDlgBooklet = 2760,
  kDlgTimer = 2770,
  kDlgPunch = 2790,
  kDlgCoverInsert = 2800,
  kDlgJobPassword2 = 2820,
  kDlgCode = 2830,
  kDlgWatermarkEdit = 1100,
};

// Templates 1800 (user settings), 2000 (confidential output) and 2001 (box save).
enum UserSettingsControl : int {
  kIdcUserPasswordLabel = 1801,
  kIdcUserPasswordMasked = 1802,  // the password typed masked ...
  kIdcUserPasswordOther = 1804,   // emptied with the two password edits; no template holds it
  kIdcUserIdLabel = 1805,
  kIdcUserIdEdit = 1806,
  kIdcUserHidePasswordCheck = 1807,
  kIdcUserPasswordPlain = 1808,  // ... and in the clear, at the same place
  kIdcUserIdShown = 1809,        // the user ID read-only (2000, 2001)
  kIdcUserBoxNumberLabel = 2002,
  kIdcUserBoxNumberEdit = 2003,
};

// Templates 2010 and 2820: job ID and password.
enum JobPasswordControl : int {
  kIdcJobPasswordLabel = 2011,
  kIdcJobPasswordMasked = 2012,
  kIdcJobIdLabel = 2015,
  kIdcJobIdEdit = 2016,
  kIdcJobHidePasswordCheck = 2017,
  kIdcJobPasswordPlain = 2018,
};

// Template 2830: the numeric code.
enum CodeControl : int {
  kIdcCodeJobMode1 = 2831,
  kIdcCodeJobMode2 = 2832,
  kIdcCodeLabel = 2833,
  kIdcCodeEdit = 2834,
};

// Template 2020: OHP interleave.
enum OhpInterleaveControl : int {
  kIdcOhpBlank = 2021,    // lpOhpIntlvType 0
  kIdcOhpPrinted = 2022,  // lpOhpIntlvType 1
  kIdcOhpTrayLabel = 2023,
  kIdcOhpTrayList = 2024,  // lpOIPaperTray
  kIdcOhpPicture = 2025,   // hidden: the place of the picture
};

// Template 2200: custom paper sizes.
enum CustomSizeControl : int {
  kIdcCustomPaperList = 2201,  // the ten user papers
  kIdcCustomPaperLabel = 2202,
  kIdcCustomSizeGroup = 2203,
  kIdcCustomWidthEdit = 2204,
  kIdcCustomWidthSpin = 2205,
  kIdcCustomWidthLabel = 2206,
  kIdcCustomLengthEdit = 2207,
  kIdcCustomLengthSpin = 2208,
  kIdcCustomLengthLabel = 2209,
  kIdcCustomLengthRange = 2210,  // hidden: the places of the painted ranges and caption
  kIdcCustomWidthRange = 2211,
  kIdcCustomSourceCaption = 2212,
  kIdcCustomPicture = 2213,
  kIdcCustomNameLabel = 2214,
  kIdcCustomNameEdit = 2215,
  kIdcCustomUnitGroup = 2217,
  kIdcCustomMm = 2218,
  kIdcCustomInch = 2219,
};

// Template 2300: the binding margin.
enum BindMarginControl : int {
  kIdcBindShift = 2301,   // "平行移動": lpMarginMode 1
  kIdcBindReduce = 2302,  // "自動縮小": lpMarginMode 2
  kIdcBindPositionLabel = 2303,
  kIdcBindPositionList = 2304,
  kIdcBindFrontLabel = 2305,
  kIdcBindFrontEdit = 2306,
  kIdcBindFrontSpin = 2307,
  kIdcBindFrontRange = 2308,
  kIdcBindBackLabel = 2309,
  kIdcBindBackEdit = 2310,
  kIdcBindBackSpin = 2311,
  kIdcBindBackRange = 2312,
  kIdcBindModeGroup = 2313,
  kIdcBindPicture = 2314,  // hidden: the place of the picture
  kIdcBindSameCheck = 2315,
  kIdcBindMessageTrigger = 2316,  // owner-drawn: shows the pending notice
};

// Template 2320: the image shift, the front side and the back side alike.
enum ImageShiftControl : int {
  kIdcShiftFrontLeft = 2321,
  kIdcShiftFrontRight = 2322,
  kIdcShiftFrontHorizontalEdit = 2323,
  kIdcShiftFrontHorizontalSpin = 2324,
  kIdcShiftFrontUp = 2325,
  kIdcShiftFrontDown = 2326,
  kIdcShiftFrontVerticalEdit = 2327,
  kIdcShiftFrontVerticalSpin = 2328,
  kIdcShiftFrontIntervalLabel = 2329,
  kIdcShiftFrontIntervalEdit = 2330,
  kIdcShiftFrontIntervalSpin = 2331,
  kIdcShiftBackLeft = 2332,
  kIdcShiftBackRight = 2333,
  kIdcShiftBackHorizontalEdit = 2334,
  kIdcShiftBackHorizontalSpin = 2335,
  kIdcShiftBackUp = 2336,
  kIdcShiftBackDown = 2337,
  kIdcShiftBackVerticalEdit = 2338,
  kIdcShiftBackVerticalSpin = 2339,
  kIdcShiftBackIntervalLabel = 2340,
  kIdcShiftBackIntervalEdit = 2341,
  kIdcShiftBackIntervalSpin = 2342,
  kIdcShiftFrontHorizontalRange = 2343,  // "(0-2500)"
  kIdcShiftFrontVerticalRange = 2344,
  kIdcShiftBackHorizontalRange = 2345,
  kIdcShiftBackVerticalRange = 2346,
  kIdcShiftFrontIntervalRange = 2347,
  kIdcShiftBackIntervalRange = 2348,
  kIdcShiftUnitNote = 2349,
  kIdcShiftDriverValues = 2350,   // lpImgShiftMode 0
  kIdcShiftMachineValues = 2351,  // lpImgShiftMode 1
  kIdcShiftFrontGroup = 2352,
  kIdcShiftBackGroup = 2353,
  kIdcShiftBackAutoCheck = 2354,
};

// Template 2355: the print position of wide and custom-size sheets.
enum PrintPositionControl : int {
  kIdcPositionGroup = 2356,
  kIdcPositionLeading = 2357,
  kIdcPositionCentre = 2358,
  kIdcPositionTrailing = 2359,
  kIdcPositionPicture = 2360,  // hidden: the place of the picture
  kIdcPositionFeedLabel = 2361,
};

// Template 2770: the print timer.
enum TimerControl : int {
  kIdcTimerLabel = 2771,
  kIdcTimerHourEdit = 2772,
  kIdcTimerHourSpin = 2773,
  kIdcTimerColon = 2774,
  kIdcTimerMinuteEdit = 2775,
  kIdcTimerMinuteSpin = 2776,
  kIdcTimerNowButton = 2777,
  kIdcTimerClockGroup = 2778,
  kIdcTimerClock = 2779,
};

// Template 1810: the printer's network address, four octets.
enum NetAddressControl : int {
  kIdcAddressLabel = 1811,
  kIdcAddressOctet1 = 1812,
  kIdcAddressOctet2 = 1813,
  kIdcAddressOctet3 = 1814,
  kIdcAddressOctet4 = 1815,
  kIdcAddressDot1 = 1816,
  kIdcAddressDot2 = 1817,
  kIdcAddressDot3 = 1818,
};

// Template 2760: the booklet mode.
enum BookletControl : int {
  kIdcBookletDoubleSize = 2761,  // lpBookletMode 1: on paper twice the output paper
  kIdcBookletOutputSize = 2762,  // lpBookletMode 2: on the output paper
  kIdcBookletPicture = 2763,     // hidden: the place of the picture
  kIdcBookletDoubleSizeNote = 2765,
  kIdcBookletOutputSizeNote = 2766,
};

// Template 2790: the punch holes; the radio of n holes is kDlgPunch + n.
enum PunchControl : int {
  kIdcPunchGroup = 2791,
  kIdcPunch2Holes = 2792,
  kIdcPunch3Holes = 2793,
  kIdcPunch4Holes = 2794,
};

// Template 1100: the watermark editor.
enum WatermarkEditControl : int {
  kIdcWmEditMessageGroup = 1101,
  kIdcWmEditListGroup = 1102,
  kIdcWmEditList = 1103,
  kIdcWmEditNew = 1104,
  kIdcWmEditDelete = 1105,
  kIdcWmEditText = 1106,
  kIdcWmEditFaceLabel = 1107,
  kIdcWmEditFaceList = 1108,
  kIdcWmEditStyleLabel = 1109,
  kIdcWmEditStyleList = 1110,
  kIdcWmEditSizeLabel = 1111,
  kIdcWmEditSizeMinLabel = 1112,  // "8"
  kIdcWmEditSizeMaxLabel = 1113,  // "400"
  kIdcWmEditSizeEdit = 1114,
  kIdcWmEditSizeScroll = 1115,
  kIdcWmEditSizeSpin = 1116,
  kIdcWmEditAngleEdit = 1117,
  kIdcWmEditAngleSpin = 1118,
  kIdcWmEditAngleGroup = 1119,
  kIdcWmEditAngleSlider = 1120,
  kIdcWmEditAngleMinLabel = 1121,  // "-90"
  kIdcWmEditAngleZeroLabel = 1122,
  kIdcWmEditAngleMaxLabel = 1123,  // "+90"
  kIdcWmEditDegreeLabel = 1124,
  kIdcWmEditPagePlace = 1125,  // hidden: the place of the page picture
  kIdcWmEditXLabel = 1126,
  kIdcWmEditX = 1127,
  kIdcWmEditYLabel = 1128,
  kIdcWmEditY = 1129,
  kIdcWmEditCentreYScroll = 1130,
  kIdcWmEditCentreXScroll = 1131,
  kIdcWmEditCentreButton = 1132,
  kIdcWmEditDensitySample = 1133,
  kIdcWmEditDensitySlider = 1134,
  kIdcWmEditDensityLight = 1135,
  kIdcWmEditDensityDark = 1136,
  kIdcWmEditDensityGroup = 1137,
  kIdcWmEditFontGroup = 1138,
  kIdcWmEditPositionGroup = 1139,
  kIdcWmEditDefaultsButton = 1140,
  kIdcWmEditColourList = 1142,  // 1142 and the help button: the template lacks them
  kIdcWmEditHelp = 2465,
};

// The watermark editor's refresh word: the fields that its refresh shows
// anew from the chosen row.
enum WmEditRefresh : uint32_t {
  kWmEditRefreshList = 0x1,  // the list itself, which the command handlers keep
  kWmEditRefreshText = 0x2,
  kWmEditRefreshFace = 0x4,
  kWmEditRefreshStyle = 0x8,
  kWmEditRefreshSize = 0x10,
  kWmEditRefreshAngle = 0x20,
  kWmEditRefreshColour = 0x40,
  kWmEditRefreshDensity = 0x80,
  kWmEditRefreshCentreX = 0x100,
  kWmEditRefreshCentreY = 0x200,
};
inline constexpr uint32_t kWmEditRefreshAll = kWmEditRefreshList | kWmEditRefreshText | kWmEditRefreshFace |
                                              kWmEditRefreshStyle | kWmEditRefreshSize | kWmEditRefreshAngle |
                                              kWmEditRefreshColour | kWmEditRefreshDensity |
                                              kWmEditRefreshCentreX | kWmEditRefreshCentreY;
// The fields of a row, without the list.
inline constexpr uint32_t kWmEditRefreshRow = kWmEditRefreshAll & ~kWmEditRefreshList;

// Template 2400: one insert sheet.
enum InsertSheetControl : int {
  kIdcSheetExample = 393,  // "入力例  2,4,6-10 ..."
  kIdcSheetGroup = 2401,
  kIdcSheetPagesLabel = 2402,
  kIdcSheetPagesEdit = 2403,
  kIdcSheetPrintTypeLabel = 2404,
  kIdcSheetPrintTypeList = 2405,
  kIdcSheetTrayLabel = 2406,
  kIdcSheetTrayList = 2407,
  kIdcSheetBindingLabel = 2408,
  kIdcSheetBindingList = 2409,
  kIdcSheetIndexPaperCheck = 2411,
  kIdcSheetTabTextLabel = 2412,
  kIdcSheetTabTextEdit = 2413,
  kIdcSheetTabPositionLabel = 2414,
  kIdcSheetTabPositionList = 2415,
  kIdcSheetTabTextButton = 2416,
  kIdcSheetPreview = 2417,     // owner-drawn: the inserted sheet ...
  kIdcSheetTabPreview = 2418,  // ... or, with index paper, its tab, at the same place
  kIdcSheetHelp = 2419,
  kIdcSheetMessageTrigger = 2429,
};

// Template 2430: the insert list's defaults.
enum InsertDefaultsControl : int {
  kIdcInsertDefaultsGroup = 2431,
  kIdcInsertDefaultsNameLabel = 2432,
  kIdcInsertDefaultsNameEdit = 2433,
  kIdcInsertDefaultsPerPageCheck = 2434,  // simplex/duplex per page
  kIdcInsertDefaultsWarning = 2435,
  kIdcInsertDefaultsHelp = 2436,
};

// Template 2450: the tab text details.
enum TabTextControl : int {
  kIdcTabTextDirectionLabel = 2452,
  kIdcTabTextDirectionList = 2453,
  kIdcTabTextAlignLabel = 2454,
  kIdcTabTextAlignList = 2455,
  kIdcTabTextFaceLabel = 2457,
  kIdcTabTextFaceList = 2458,
  kIdcTabTextStyleLabel = 2459,
  kIdcTabTextStyleList = 2460,
  kIdcTabTextSizeLabel = 2461,
  kIdcTabTextSizeEdit = 2462,
  kIdcTabTextSizeSpin = 2463,
  kIdcTabTextDefaultsButton = 2464,
  kIdcTabTextHelp = 2465,
  kIdcTabTextPreview = 2466,
};

// Template 2720: the index paper; each distance with its edit, spin, unit and range.
enum IndexPaperControl : int {
  kIdcIndexGroup = 2721,
  kIdcIndexSizeLabel = 2723,
  kIdcIndexSizeList = 2724,
  kIdcIndexTabsLabel = 2725,
  kIdcIndexTabsList = 2726,
  kIdcIndexTopLabel = 2728,
  kIdcIndexTopEdit = 2729,
  kIdcIndexTopSpin = 2730,
  kIdcIndexBottomLabel = 2731,
  kIdcIndexBottomEdit = 2732,
  kIdcIndexBottomSpin = 2733,
  kIdcIndexSpacingLabel = 2734,
  kIdcIndexSpacingEdit = 2735,
  kIdcIndexSpacingSpin = 2736,
  kIdcIndexTextLabel = 2737,
  kIdcIndexTextEdit = 2738,
  kIdcIndexTextSpin = 2739,
  kIdcIndexDefaultsButton = 2741,
  kIdcIndexPreview = 2743,
  kIdcIndexTopRange = 2744,
  kIdcIndexBottomRange = 2745,
  kIdcIndexSpacingRange = 2746,
  kIdcIndexTextRange = 2747,
  kIdcIndexTopUnit = 2748,  // "mm"
  kIdcIndexBottomUnit = 2749,
  kIdcIndexSpacingUnit = 2750,
  kIdcIndexTextUnit = 2751,
  kIdcIndexHelp = 2752,
};

// Template 2800: cover insertion.
enum CoverInsertionControl : int {
  kIdcInsertionTrayLabel = 2801,
  kIdcInsertionTrayList = 2802,
  kIdcInsertionPagesLabel = 2803,
  kIdcInsertionPagesEdit = 2804,
  kIdcInsertionExample = 2805,
};
