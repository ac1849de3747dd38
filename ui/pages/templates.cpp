// Every property page's template, one row per page. Each template lives in
// the unit of its page (or in a tpl_*.cpp beside it); add its row here.
#include "ui/pages/templates.h"

#include <iterator>

namespace {
// {PLAT_RT_DIALOG, id, &template, sizeof(PLAT_DLGTEMPLATE)}
constexpr PLAT_RESOURCE kRows[] = {
    {0, 0, nullptr, 0},  // placeholder: keeps the array non-empty
    {PLAT_RT_DIALOG, 200, &kCoverPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 300, &kFinishingPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 400, &kFormPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 500, &kWatermarkPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 600, &kImagePageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 700, &kFontPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 800, &kOptionsPageTemplate, sizeof(PLAT_DLGTEMPLATE)},
};
}  // namespace

std::span<const PLAT_RESOURCE> PageTemplateResources() { return {kRows + 1, std::size(kRows) - 1}; }
