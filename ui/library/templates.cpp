// Every settings-library, summary and preview dialog's template, one row per dialog. Each template lives in
// the unit of its dialog (or in a tpl_*.cpp beside it); add its row here.
#include "ui/library/templates.h"

#include <iterator>

#include "ui/library/tpl_library.h"
#include "ui/library/usetdlg.h"

namespace {
// {PLAT_RT_DIALOG, id, &template, sizeof(PLAT_DLGTEMPLATE)}
constexpr PLAT_RESOURCE kRows[] = {
    {0, 0, nullptr, 0},  // placeholder: keeps the array non-empty
    {PLAT_RT_DIALOG, kUsetSaveDlg, &kTplUsetSave, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, kUsetRecallDlg, &kTplUsetRecall, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, kRecallDetailsDlg, &kTplRecallDetails, sizeof(PLAT_DLGTEMPLATE)},
    {PLAT_RT_DIALOG, kUsetEditDlg, &kTplUsetEdit, sizeof(PLAT_DLGTEMPLATE)},
};
}  // namespace

std::span<const PLAT_RESOURCE> LibraryDialogResources() { return {kRows + 1, std::size(kRows) - 1}; }
