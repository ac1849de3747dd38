// Control ids of the settings-library dialogs' templates (ui/library/tpl_*.cpp):
// Save (2500), Recall (2520), Recall details (2540) and Organise (2560). Each
// also shows the two previews of ui/ids/pages.h and a summary: a tab control
// whose tab text sits in the edit with the next id.
#pragma once
#include "ui/ids/pages.h"

// Templates 2500, 2520 and 2560.
enum UsetControl : int {
  // Save
  kIdcSaveHelp = 2501,
  kIdcSaveListLabel = 2502,
  kIdcSaveList = 2503,
  kIdcSaveNameLabel = 2504,
  kIdcSaveName = 2505,
  kIdcSaveCommentLabel = 2506,
  kIdcSaveComment = 2507,
  kIdcSaveFolderLabel = 2508,
  kIdcSaveFolder = 2509,
  kIdcSaveBrowse = 2510,
  kIdcSaveSummaryLabel = 2511,
  kIdcSaveCountLabel = 2512,
  kIdcSaveCount = 2513,
  kIdcSaveTabs = 2700,
  kIdcSaveTabText = 2701,
  // Recall
  kIdcRecallHelp = 2521,
  kIdcRecallListLabel = 2522,
  kIdcRecallList = 2523,
  kIdcRecallNameLabel = 2524,
  kIdcRecallName = 2525,
  kIdcRecallCommentLabel = 2526,
  kIdcRecallComment = 2527,
  kIdcRecallFolderLabel = 2528,
  kIdcRecallFolder = 2529,
  kIdcRecallSummaryLabel = 2531,
  kIdcRecallLocationLabel = 2532,  // 2532-2534: the location choice the template lacks
  kIdcRecallLocation1 = 2533,
  kIdcRecallLocation2 = 2534,
  kIdcRecallDetails = 2535,
  kIdcRecallCountLabel = 2536,
  kIdcRecallCount = 2537,
  kIdcRecallTabs = 2702,
  kIdcRecallTabText = 2703,
  // Organise
  kIdcEditHelp = 2561,
  kIdcEditListLabel = 2562,
  kIdcEditList = 2563,
  kIdcEditNameLabel = 2564,
  kIdcEditName = 2565,
  kIdcEditCommentLabel = 2566,
  kIdcEditComment = 2567,
  kIdcEditSummaryLabel = 2568,
  kIdcEditUp = 2569,
  kIdcEditDown = 2570,
  kIdcEditRemove = 2571,
  kIdcEditRegister = 2572,
  kIdcEditCountLabel = 2573,
  kIdcEditCount = 2574,
  kIdcEditClose = 2575,
  kIdcEditTabs = 2704,
  kIdcEditTabText = 2705,
};

// Template 2540: the recall switches' check boxes.
enum RecallDetailsControl : int {
  kIdcDetailsGroup = 2541,
  kIdcDetailsSizes = 2542,
  kIdcDetailsCustomSize = 2543,
  kIdcDetailsFormList = 2544,
  kIdcDetailsInsertList = 2545,
  kIdcDetailsWatermark = 2546,
  kIdcDetailsSwitch5 = 2547,  // recall switches 5 and 7, which the template lacks
  kIdcDetailsSwitch7 = 2548,
  kIdcDetailsSelectAll = 2549,
  kIdcDetailsDefaults = 2550,
};
