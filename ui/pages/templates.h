// The dialog templates of the property pages, as resource rows of this module.
#pragma once
#include <span>

#include "win/resource.h"
#include "win/user32.h"

std::span<const PLAT_RESOURCE> PageTemplateResources();

// The page templates, each defined in its own unit.
extern const PLAT_DLGTEMPLATE kCoverPageTemplate;      // 200
extern const PLAT_DLGTEMPLATE kFinishingPageTemplate;  // 300
extern const PLAT_DLGTEMPLATE kFormPageTemplate;       // 400
extern const PLAT_DLGTEMPLATE kWatermarkPageTemplate;  // 500
extern const PLAT_DLGTEMPLATE kImagePageTemplate;      // 600
extern const PLAT_DLGTEMPLATE kFontPageTemplate;       // 700
extern const PLAT_DLGTEMPLATE kOptionsPageTemplate;    // 800
