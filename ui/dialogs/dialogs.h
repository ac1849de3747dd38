// The feature dialogs that the pages open modally on the settings object:
// their templates (resources of the module), procedures, mark-dirty and
// refresh routines, and the operations other code calls.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/ids/dialogs.h"
#include "win/user32.h"

extern const PLAT_DLGTEMPLATE kTplUserSettings, kTplConfidential, kTplBoxSave, kTplJobPassword, kTplJobPassword2,
    kTplCode, kTplCustomSize, kTplBindMargin, kTplImageShift, kTplPrintPosition, kTplTimer, kTplNetAddress,
    kTplOhpInterleave, kTplPunch, kTplBooklet;

// The procedure that serves a template id; null for an id that is no feature dialog.
DLGPROC FeatureDialogProc(uint16_t templateId);
// The module whose resources hold the templates (set at process attach).
void SetFeatureDialogInstance(HINSTANCE instance);
HINSTANCE FeatureDialogInstance(void);
// DialogBoxParamW of the template with its procedure; -1 for an unknown id.
INT_PTR OpenFeatureDialog(HWND parent, uint16_t templateId, LPARAM param);
// Installs the mark-dirty routines of the dialogs whose items the rules
// reach (binding margin, image shift, print position, OHP interleave).
void InstallFeatureDialogRoutines(void);

// Identity dialogs.
INT_PTR CALLBACK UserSettingsDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK BoxSaveDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK JobPasswordDlgProc(HWND, UINT, WPARAM, LPARAM);
INT_PTR CALLBACK CodeDlgProc(HWND, UINT, WPARAM, LPARAM);
void CodeDlgMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void CodeDlgRefresh(HWND dlg, UiContext* ctx);

// Custom paper sizes.
INT_PTR CALLBACK CustomSizeDlgProc(HWND, UINT, WPARAM, LPARAM);
void CustomSizeMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void CustomSizeRefresh(HWND dlg, UiContext* ctx);

// Binding margin.
INT_PTR CALLBACK BindMarginDlgProc(HWND, UINT, WPARAM, LPARAM);
void BindMarginMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void BindMarginRefresh(HWND dlg, UiContext* ctx);
// Appends to `text` the notice of the margins the open dialog adjusted; 0 when there is none.
uint32_t BuildBindMarginAdjustText(HWND dlg, UiContext* ctx, WCHAR* text, size_t units);

// Image shift.
INT_PTR CALLBACK ImgShiftDlgProc(HWND, UINT, WPARAM, LPARAM);
void ImgShiftMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void ImgShiftRefresh(HWND dlg, UiContext* ctx);
// Whether the image-shift dialog leaves its control `control` enabled in
// ctx's settings: the front side's controls and the back-side check only
// with the driver's values (lpImgShiftMode 0), the back side's only while,
// besides, the back does not follow the front (ImgShiftBackAuto_Check not 1).
bool ImgShiftControlEnabled(const UiContext* ctx, int control);
// With the back following the front (ImgShiftBackAuto_Check 1), what the
// dialog makes of the back side after a change of the front control
// `control` (a direction button or an amount edit), or of all of it when
// `control` is the back-side check: the left/right direction the opposite
// of the front's, up/down the same, the amounts copied. Nothing otherwise.
void ImgShiftBackFollows(UiContext* ctx, int control);

// Print position, timer, network address.
INT_PTR CALLBACK PrintPosDlgProc(HWND, UINT, WPARAM, LPARAM);
void PrintPosMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void PrintPosRefresh(HWND dlg, UiContext* ctx);
INT_PTR CALLBACK TimerDlgProc(HWND, UINT, WPARAM, LPARAM);
void TimerMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void TimerRefresh(HWND dlg, UiContext* ctx);
// The local time as "HH:MM" into text (at least 6 units); answers the length,
// 0 (nothing changed) without a text.
int FormatCurrentTime(uint32_t ignored, WCHAR* text, uint16_t* hour, uint16_t* minute);
// lParam: the caller's address text (16 units), overwritten on OK only.
INT_PTR CALLBACK NetAddressDlgProc(HWND, UINT, WPARAM, LPARAM);

// OHP interleave, punch, booklet.
INT_PTR CALLBACK OhpInterleaveDlgProc(HWND, UINT, WPARAM, LPARAM);
void OhpInterleaveMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void OhpInterleaveRefresh(HWND dlg, UiContext* ctx);
INT_PTR CALLBACK PunchDlgProc(HWND, UINT, WPARAM, LPARAM);
void PunchMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void PunchRefresh(HWND dlg, UiContext* ctx);
INT_PTR CALLBACK BookletDlgProc(HWND, UINT, WPARAM, LPARAM);
void BookletMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void BookletRefresh(HWND dlg, UiContext* ctx);

// Insert defaults: the name of the current insert list and per-page
// simplex/duplex for its inserts.
INT_PTR CALLBACK InsertDefaultsDlgProc(HWND, UINT, WPARAM, LPARAM);
void InsertDefaultsMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void InsertDefaultsRefresh(HWND dlg, UiContext* ctx);

// Cover insertion: the tray and pages of inserted cover sheets.
INT_PTR CALLBACK CoverInsertDlgProc(HWND, UINT, WPARAM, LPARAM);
void CoverInsertMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void CoverInsertRefresh(HWND dlg, UiContext* ctx);
// Tells the user why cover insertion goes off (caption and the first text,
// or both texts unless single is 1), switches it off and redisplays.
void TurnOffCoverInsertWithNotice(HWND window, DWORD captionId, DWORD textId1, DWORD textId2, int single,
                                  UiContext* ctx);
// The cover-insertion tray back to its default, and no cover pages.
void ClearCoverInsertPages(UiContext* ctx);

// Insert sheet: one entry of the working insert table (its pages, print
// type, tray, binding, index paper, tab text and tab position). The page
// prepares the work block first (PrepareInsertEntryDialog) and commits it
// after IDOK (CommitInsertEntry).
INT_PTR CALLBACK InsertSheetDlgProc(HWND, UINT, WPARAM, LPARAM);
void InsertSheetMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void InsertSheetEnableControls(HWND dlg, UiContext* ctx);

// Tab text details: direction, alignment, typeface, style and size of the
// tab text; Cancel puts the opening values back.
INT_PTR CALLBACK TabTextDlgProc(HWND, UINT, WPARAM, LPARAM);
void TabTextMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void TabTextRefresh(HWND dlg, UiContext* ctx);

// Index paper: paper size, number of tabs and the four distances of the
// current named list's tab paper; OK stores them into the list.
INT_PTR CALLBACK IndexPaperDlgProc(HWND, UINT, WPARAM, LPARAM);
void IndexPaperRefresh(HWND dlg, UiContext* ctx);
// The ranges of the four distances of the index paper dialog, in mm: top
// gap, bottom gap, spacing (capped so that every tab fits on the paper) and
// text position.
struct IndexPaperRanges {
  int16_t max[4];
  int16_t min[4];
};
IndexPaperRanges IndexPaperEffectiveRanges(const UiContext* ctx);

// User papers and their units (index 0..9 is user paper 1..10); each answers
// 0 without a settings object or user-paper list.
uint32_t CustomSizeSetName(UiContext* ctx, int index, const WCHAR* text);
uint32_t CustomSizeSetValue(UiContext* ctx, int index, const WCHAR* key, uint32_t value);
uint32_t CustomSizeSetUnit(UiContext* ctx, int index, uint32_t unit);
// Mode 1 the name, mode 2 the name and size (needs 55 units), mode 3 nothing.
uint32_t CustomSizeFormatName(UiContext* ctx, uint16_t n, WCHAR* out, size_t units, uint16_t mode);
uint32_t CustomSizeToStoredAlt(uint32_t unit, uint32_t mm);
uint32_t CustomSizeMaxChars(uint32_t unit);
// The message when the custom size in force does not fit the source's limits.
void CustomSizeCheckLimits(HWND window, UiContext* ctx);
// The watermark editor, on the page's copy of the settings: its list is
// edited in place, and on OK the selected watermark becomes the current one.
INT_PTR CALLBACK WatermarkEditDlgProc(HWND, UINT, WPARAM, LPARAM);
void WatermarkEditMarkDirty(HWND dlg, uint16_t control, uint16_t value);
void WatermarkEditRefresh(HWND dlg, UiContext* ctx);
