// What the settings rules call of the pages, feature dialogs and previews,
// declared here so that the rules do not include the folders above them.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/user32.h"
#include "win/windef.h"

// Setup page: keeps the copy count within the range the settings allow
// (force 1 writes the clamped count back).
void ClampCopies(HWND window, UiContext* ctx, uint32_t force);
// Setup page: enables the zoom controls 115 to 118 together by the page's
// zoom rule, binding-margin clause included.
void ApplySetupZoomControls(HWND window, UiContext* ctx);
// Insert-sheet list view 249 of the Cover and insert sheets page: refill.
void FillInsertListView(HWND window, UiContext* ctx);
// Binding margin dialog: reloads the binding-position captions of
// lpBindMargin (mode 1 appends the margins), and the notice text of the
// margins the dialog adjusted (0 when there is none).
void UpdateBindPositionCaptions(HWND window, UiContext* ctx, uint16_t mode);
uint32_t BuildBindMarginAdjustText(HWND window, UiContext* ctx, WCHAR* text, size_t units);
// Insert sheet dialog: the work block's mode (2 while an existing entry is
// edited) and which of print type, tray, binding and index paper were
// changed automatically; 0 when there is no work block.
uint32_t GetInsertWorkNotice(const UiContext* ctx, uint16_t* mode, uint32_t flags[4]);
// Machine and page-layout previews (ui/library/preview.h): invalidate, without
// erasing, the machine picture, the inner area of 166, the parts of the
// layout picture, and the device picture kept by the last paint of control.
void InvalidateMachinePreview(HWND window, int control, UiContext* ctx);
void InvalidatePaperPreview(HWND window, int control, UiContext* ctx);
void InvalidateLayoutPreviewParts(HWND window, int control, UiContext* ctx);
void InvalidateLayoutPreview(HWND window, int control, UiContext* ctx);

// ---- What the property pages call of the settings library: the quick
// Save/Recall menu, its commands and dialogs.
void NoteMenuDismissClick(UINT message, LPARAM lParam);
BOOL ShowRecallMenu(HWND page, UiContext* ctx, int button);
BOOL IsLibraryMenuEntryId(UINT command);
BOOL RecallByMenuId(HWND page, UiContext* ctx, UINT command);
BOOL UsetMeasureMenuItem(HWND page, MEASUREITEMSTRUCT* item);
BOOL UsetDrawMenuItem(DRAWITEMSTRUCT* item);
void UsetShowLibraryFull(HWND page);
void UsetShowMenuNotice(HWND page);
// Committed := current for the seven recall switches (every page's Apply).
void SaveRecallFlags(UiContext* ctx);
// Dialogs of the settings library (2500, 2520, 2560, 2540).
INT_PTR CALLBACK UsetSaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UsetRecallDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UsetEditDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK RecallDetailsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
