// Which procedure serves which feature dialog, and the mark-dirty routines
// that the rules reach while a dialog is open.
#include "ui/dialogs/dialogs.h"
#include "ui/rules/items.h"

// Two procedures serve two templates each, so they cannot tell from being called which dialog is
// open. A new feature dialog needs a case here, or OpenFeatureDialog will not open it.
DLGPROC FeatureDialogProc(uint16_t templateId) {
  switch (templateId) {
    case kDlgUserSettings:
    case kDlgConfidential: return UserSettingsDlgProc;
    case kDlgBoxSave: return BoxSaveDlgProc;
    case kDlgJobPassword:
    case kDlgJobPassword2: return JobPasswordDlgProc;
    case kDlgCode: return CodeDlgProc;
    case kDlgCustomSize: return CustomSizeDlgProc;
    case kDlgBindMargin: return BindMarginDlgProc;
    case kDlgImageShift: return ImgShiftDlgProc;
    case kDlgPrintPosition: return PrintPosDlgProc;
    case kDlgTimer: return TimerDlgProc;
    case kDlgNetAddress: return NetAddressDlgProc;
    case kDlgOhpInterleave: return OhpInterleaveDlgProc;
    case kDlgPunch: return PunchDlgProc;
    case kDlgBooklet: return BookletDlgProc;
    case kDlgInsertDefaults: return InsertDefaultsDlgProc;
    case kDlgCoverInsert: return CoverInsertDlgProc;
    case kDlgInsertSheet: return InsertSheetDlgProc;
    case kDlgTabText: return TabTextDlgProc;
    case kDlgIndexPaper: return IndexPaperDlgProc;
    case kDlgWatermarkEdit: return WatermarkEditDlgProc;
    default: return nullptr;
  }
}

// PrintPosDlgProc calls this while it initialises, so it can run many times; it registers the same
// routines each time.
void InstallFeatureDialogRoutines(void) {
  SetMarkDirtyRoutine(kDlgBindMargin, BindMarginMarkDirty);
  SetMarkDirtyRoutine(kDlgImageShift, ImgShiftMarkDirty);
  SetMarkDirtyRoutine(kDlgPrintPosition, PrintPosMarkDirty);
  SetMarkDirtyRoutine(kDlgOhpInterleave, OhpInterleaveMarkDirty);
  SetMarkDirtyRoutine(kDlgInsertDefaults, InsertDefaultsMarkDirty);
  SetMarkDirtyRoutine(kDlgInsertSheet, InsertSheetMarkDirty);
  SetMarkDirtyRoutine(kDlgTabText, TabTextMarkDirty);
}

namespace {
// Must be set before the first dialog opens: with a null instance Windows looks for the template
// in the program's executable.
HINSTANCE g_instance = nullptr;
}

void SetFeatureDialogInstance(HINSTANCE instance) { g_instance = instance; }
HINSTANCE FeatureDialogInstance(void) { return g_instance; }

// Runs the dialog modally and gives back its EndDialog result. An id without a procedure gives -1,
// as does a failure of DialogBoxParamW, so callers must not expect only IDOK or IDCANCEL.
INT_PTR OpenFeatureDialog(HWND parent, uint16_t templateId, LPARAM param) {
  DLGPROC proc = FeatureDialogProc(templateId);
  if (!proc) return -1;
  return DialogBoxParamW(g_instance, MAKEINTRESOURCEW(templateId), parent, proc, param);
}
