// The dialog templates of the feature dialogs, as resource rows of this module.
#pragma once
#include <span>

#include "win/resource.h"
#include "win/user32.h"

std::span<const PLAT_RESOURCE> FeatureDialogResources();

// The feature dialogs' templates, each defined in its own unit.
extern const PLAT_DLGTEMPLATE kWatermarkEditTemplate;   // 1100
extern const PLAT_DLGTEMPLATE kInsertSheetTemplate;     // 2400
extern const PLAT_DLGTEMPLATE kInsertDefaultsTemplate;  // 2430
extern const PLAT_DLGTEMPLATE kTabTextTemplate;         // 2450
extern const PLAT_DLGTEMPLATE kIndexPaperTemplate;      // 2720
extern const PLAT_DLGTEMPLATE kCoverInsertTemplate;     // 2800
