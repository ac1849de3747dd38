// Ids of the device options that code asks by name (the option tables hold
// every option; most are reached through a parameter's descriptor row).
#pragma once
#include <cstdint>

inline constexpr uint16_t kOptPaper = 0;              // papers; sizes and areas in 0.01 mm
inline constexpr uint16_t kOptCopies = 2;
inline constexpr uint16_t kOptOrientation = 3;
inline constexpr uint16_t kOptResolution = 5;
inline constexpr uint16_t kOptOutputPaper = 11;       // 257: the document's own paper
inline constexpr uint16_t kOptPaperDots = 22;         // the papers of option 0 in 300-dpi pixels
inline constexpr uint16_t kOptZoom = 26;
inline constexpr uint16_t kOptMediaSource = 27;       // trays
inline constexpr uint16_t kOptFrontCoverUse = 41;
inline constexpr uint16_t kOptFrontCover = 42;
inline constexpr uint16_t kOptBackCoverUse = 43;
inline constexpr uint16_t kOptBackCover = 44;
inline constexpr uint16_t kOptMixplex = 124;
inline constexpr uint16_t kOptViewSetting = 131;
inline constexpr uint16_t kOptTabPaperSize = 154;
inline constexpr uint16_t kOptTabIndexNum = 155;
inline constexpr uint16_t kOptUdWidth = 164;
inline constexpr uint16_t kOptUdLength = 165;
inline constexpr uint16_t kOptTabTopMargin = 220;
inline constexpr uint16_t kOptTabBottomMargin = 221;
inline constexpr uint16_t kOptTabIndexSpace = 222;
inline constexpr uint16_t kOptTabTextPosition = 223;

// The output-paper value that follows the document's paper size.
inline constexpr uint16_t kFollowDocumentPaper = 257;
// The code of user paper 10 (user papers 1..9 are 513..521), which every
// user-defined size also compares as in the rules; and the list choice that
// opens the custom-size dialog.
inline constexpr uint16_t kUserPaper10 = 256;
inline constexpr uint16_t kPaperCustomSizeChoice = 512;

// Values that code names: the manual feed tray of the paper sources
// (lpMediaSource, the cover and insert trays) and index (tab) paper among the
// paper types of the manual feed tray (lpMediaType, lpCoverMediaType).
inline constexpr uint16_t kSourceManualFeed = 4;
inline constexpr uint16_t kStockIndexPaper = 8;

// The form modes of lpOverlay: no form, a form file created from the job, the
// job printed over a form file.
inline constexpr uint16_t kOverlayOff = 1;
inline constexpr uint16_t kOverlayCreate = 2;
inline constexpr uint16_t kOverlayPrint = 3;
