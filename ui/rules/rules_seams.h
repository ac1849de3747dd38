// What the settings rules call of the pages, feature dialogs and previews
// that are built later. Each is implemented by the stand-in file
// rules_seam.cpp until its owner defines it (remove the stand-in, define the
// same name).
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
// The working insert table back into its named list.
int StoreInsertList(HWND window, UiContext* ctx);
// Binding margin dialog: reloads the binding-position captions of
// lpBindMargin (mode 1 appends the margins), and the notice text of the
// margins the dialog adjusted (0 when there is none).
void UpdateBindPositionCaptions(HWND window, UiContext* ctx, uint16_t mode);
uint32_t BuildBindMarginAdjustText(HWND window, UiContext* ctx, WCHAR* text, size_t units);
// Insert sheet dialog: the work block's mode (2 while an existing entry is
// edited) and which of print type, tray, binding and index paper were
// changed automatically; 0 when there is no work block.
uint32_t GetInsertWorkNotice(const UiContext* ctx, uint16_t* mode, uint32_t flags[4]);
// Machine and page-layout previews of a page.
void InvalidateMachinePreview(HWND window, UiContext* ctx, int control);
void InvalidatePaperPreview(HWND window, UiContext* ctx, int control);
void InvalidateLayoutPreviewParts(HWND window, UiContext* ctx, int control);
void InvalidateLayoutPreview(HWND window, UiContext* ctx, int control);

// ---- What the property pages call of the previews, the picture controls,
// the settings-library menu and dialogs, and the feature dialogs.

// Picture controls: a bitmap (through its mask, with an optional coloured
// overlay) drawn at the place of a hidden static control of parent.
HGLOBAL PictCreate(HMODULE module, HWND parent, HWND control, uint32_t imageId, uint32_t maskId, uint32_t overlayId,
                   COLORREF overlayColour, uint16_t dx, uint16_t dy);
void PictPaint(HGLOBAL picture, const RECT* update);
void PictDestroy(HGLOBAL picture);
// Previews 166 (layout or device picture) and 167 (machine picture).
void PreviewInvalidateAll(HWND window, UiContext* ctx);
void PreviewDrawLayout(HWND window, DRAWITEMSTRUCT* item, UiContext* ctx);
void PreviewDrawDevice(HWND window, DRAWITEMSTRUCT* item, UiContext* ctx);
void PreviewDrawDeviceParts(HWND window, DRAWITEMSTRUCT* item, UiContext* ctx);
void PreviewDrawMachine(HWND window, DRAWITEMSTRUCT* item, UiContext* ctx);

// The quick Save/Recall menu of the pages and its commands.
void NoteMenuDismissClick(UINT message, LPARAM lParam);
BOOL ShowRecallMenu(HWND page, UiContext* ctx, WPARAM button);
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

// Feature dialogs the Setup page opens: custom size 2200, print position
// 2355, OHP interleave 2020, booklet 2760, punch 2790, binding margin 2300,
// user settings and confidential output 1800/2000, box save 2001, timer 2770.
// Each is opened modally with the settings object as its parameter.
INT_PTR CALLBACK CustomSizeDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PrintPosDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OhpInterleaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BookletDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK PunchDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BindMarginDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UserSettingsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK BoxSaveDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK TimerDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The name of user paper n (1..10) into out (mode 1: the name only); 1 or 0.
uint32_t CustomSizeFormatName(UiContext* ctx, uint16_t n, WCHAR* out, size_t units, uint16_t mode);
// Tells the user when the current paper's custom size lies outside what the
// paper source takes.
void CustomSizeCheckLimits(HWND window, UiContext* ctx);
