// The dialog templates of the property pages this folder defines; each lives
// in its own tpl_*.cpp and has a row in templates.cpp.
#pragma once
#include "win/user32.h"

extern const PLAT_DLGTEMPLATE kSetupTemplate;    // 100
extern const PLAT_DLGTEMPLATE kVersionTemplate;  // 1000

// The caption of a page's tab by template id (the sheet shows a page whose
// template the module lacks as an empty page with this caption); null for
// an id that is no page.
const char16_t* PageCaption(uint16_t templateId);
// An empty page template with the page's caption; null for an id that is no page.
const PLAT_DLGTEMPLATE* EmptyPageTemplate(uint16_t templateId);
