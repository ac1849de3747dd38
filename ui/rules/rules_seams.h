// What the settings rules call of the pages, feature dialogs and previews
// that are built later. Each is implemented by the stand-in file
// rules_seam.cpp until its owner defines it (remove the stand-in, define the
// same name).
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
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
