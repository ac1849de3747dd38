// Every feature dialog's template, one row per dialog. Each template lives in
// the unit of its dialog (or in a tpl_*.cpp beside it); add its row here.
#include "ui/dialogs/templates.h"

#include <iterator>

namespace {
// {PLAT_RT_DIALOG, id, &template, sizeof(PLAT_DLGTEMPLATE)}
constexpr PLAT_RESOURCE kRows[] = {
    {0, 0, nullptr, 0},  // placeholder: keeps the array non-empty
    {PLAT_RT_DIALOG, 1100, &kWatermarkEditTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 2400, &kInsertSheetTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 2430, &kInsertDefaultsTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 2450, &kTabTextTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 2720, &kIndexPaperTemplate, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, 2800, &kCoverInsertTemplate, sizeof(PLAT_DLGTEMPLATE)},
};
}  // namespace

std::span<const PLAT_RESOURCE> FeatureDialogResources() { return {kRows + 1, std::size(kRows) - 1}; }
