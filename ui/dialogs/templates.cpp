// Every feature dialog's template, one row per dialog. Each template lives in
// the unit of its dialog (or in a tpl_*.cpp beside it); add its row here.
#include "ui/dialogs/templates.h"

#include <iterator>

#include "ui/dialogs/dialogs.h"

namespace {
#define ROW(id, tpl) {PLAT_RT_DIALOG, id, &tpl, sizeof(PLAT_DLGTEMPLATE)}
// {PLAT_RT_DIALOG, id, &template, sizeof(PLAT_DLGTEMPLATE)}
const PLAT_RESOURCE kRows[] = {
    ROW(kDlgUserSettings, kTplUserSettings), ROW(kDlgNetAddress, kTplNetAddress),
    ROW(kDlgConfidential, kTplConfidential), ROW(kDlgBoxSave, kTplBoxSave),
    ROW(kDlgJobPassword, kTplJobPassword),   ROW(kDlgOhpInterleave, kTplOhpInterleave),
    ROW(kDlgCustomSize, kTplCustomSize),     ROW(kDlgBindMargin, kTplBindMargin),
    ROW(kDlgImageShift, kTplImageShift),     ROW(kDlgPrintPosition, kTplPrintPosition),
    ROW(kDlgBooklet, kTplBooklet),           ROW(kDlgTimer, kTplTimer),
    ROW(kDlgPunch, kTplPunch),               ROW(kDlgJobPassword2, kTplJobPassword2),
    ROW(kDlgCode, kTplCode),
    ROW(kDlgWatermarkEdit, kWatermarkEditTemplate), ROW(kDlgInsertSheet, kInsertSheetTemplate),
    ROW(kDlgInsertDefaults, kInsertDefaultsTemplate), ROW(kDlgTabText, kTabTextTemplate),
    ROW(kDlgIndexPaper, kIndexPaperTemplate),   ROW(kDlgCoverInsert, kCoverInsertTemplate),
};
#undef ROW
}  // namespace

std::span<const PLAT_RESOURCE> FeatureDialogResources() { return {kRows, std::size(kRows)}; }
