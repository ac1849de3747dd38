// The dialog templates of the settings-library dialogs.
#pragma once
#include "win/user32.h"

extern const PLAT_DLGTEMPLATE kTplUsetSave;     // 2500
extern const PLAT_DLGTEMPLATE kTplUsetRecall;   // 2520
extern const PLAT_DLGTEMPLATE kTplRecallDetails;  // 2540
extern const PLAT_DLGTEMPLATE kTplUsetEdit;     // 2560
