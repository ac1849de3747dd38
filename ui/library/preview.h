// The previews of the pages and library dialogs: the machine picture
// (kIdcMachinePreview), the device picture (kIdcLayoutPreview in the machine
// view, kIdcOptionsDevicePreview on the Options page) and the page-layout
// picture (kIdcLayoutPreview in the paper view), and the bitmap drawing
// operations that every preview shares.
// The pictures keep no state of their own: each WM_DRAWITEM rebuilds them
// from the settings object, which keeps the rectangles of the last paint so
// that holders of the settings object alone can invalidate them.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "win/user32.h"
#include "win/wingdi.h"

// Sizes in pixels that the pictures are drawn for (the placements of their
// bitmaps assume at least these).
inline constexpr int kLayoutPreviewWidth = 200;
inline constexpr int kLayoutPreviewHeight = 170;
inline constexpr int kMachinePreviewWidth = 160;
inline constexpr int kMachinePreviewHeight = 84;

// ---- Shared drawing --------------------------------------------------------
// The empty sunken frame: white fill, highlight, shadow and face frames, inner
// black left and top lines.
void PreviewDrawBackground(const DRAWITEMSTRUCT* item);
// Mask with SRCAND, then image with SRCINVERT, at (x, y) in the image's size.
void PreviewBlitMasked(HDC dc, int x, int y, UINT maskId, UINT imageId);
// One bitmap at (x, y) with rop.
void PreviewBlitAt(HDC dc, int x, int y, UINT bitmapId, DWORD rop);
// One bitmap centred on centre, SRCAND when masked, else SRCCOPY. memDc is a
// memory DC of the caller that the bitmap is selected into for the blit.
void PreviewBlitCentered(HDC dc, HDC memDc, POINT centre, UINT bitmapId, BOOL masked);

// ---- Machine picture ---------------------------------------------------------
struct MachineParts {
  uint8_t watermark;  // 0 none, 1 over, 2 under
  uint8_t overlay;    // 1..4
  uint8_t special;    // bottom part 1: 0..2, 3 none
  uint8_t shift;      // bottom part 2: 0/1
  uint8_t chapters;   // bottom part 3: 0/1
  uint8_t centre;     // bottom part 4: 0 none, 1..6
  uint8_t slots[4];   // bottom-row order: part number (1..4) per slot, 0 empty
  RECT item;
};
MachineParts* PreviewPickMachineParts(MachineParts* out, UiContext* ctx);
// Choose and draw the feed-side and output-side pictures at their places.
void PreviewPickFeedSide(HDC dc, MachineParts* parts, UiContext* ctx);
void PreviewPickOutputSide(HDC dc, MachineParts* parts, UiContext* ctx);
// WM_DRAWITEM of the machine picture; a null settings object draws the empty frame.
void PreviewDrawMachine(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);
void PreviewSetMachineRect(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);

// ---- Device picture ----------------------------------------------------------
// The machine with its installed units, model and emulation names.
void PreviewDrawDevice(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);
// The chosen paper source and output tray over the device picture.
void PreviewDrawDeviceParts(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);

// ---- Page-layout picture -----------------------------------------------------
// What the layout painters read of the settings (byte meanings in
// preview_layout.cpp).
struct LayoutPreviewDesc {
  uint8_t b[18];
  uint8_t& operator[](int i) { return b[i]; }
  uint8_t operator[](int i) const { return b[i]; }
};
static_assert(sizeof(LayoutPreviewDesc) == 18);
LayoutPreviewDesc PreviewBuildLayout(UiContext* ctx);
// The rectangles of the control's area, kept in the settings object.
void PreviewLayoutRects(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);
UINT PreviewPaperBitmapId(const LayoutPreviewDesc& d);
UINT PreviewPaperMaskId(const LayoutPreviewDesc& d);
// Shortens text in place (ending it in "..") until it fits rect.
void PreviewFitText(HDC dc, WCHAR* text, const RECT* rect);
// WM_DRAWITEM of kIdcLayoutPreview in the paper view.
void PreviewDrawLayout(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);

// ---- Invalidation ----------------------------------------------------------
// Each invalidates, without erasing, the rectangles of the last paint of
// `control`: the machine picture, the inner area of the paper picture, the
// parts of the layout picture, and the device picture.
void InvalidateMachinePreview(HWND window, int control, UiContext* ctx);
void InvalidatePaperPreview(HWND window, int control, UiContext* ctx);
void InvalidateLayoutPreviewParts(HWND window, int control, UiContext* ctx);
void InvalidateLayoutPreview(HWND window, int control, UiContext* ctx);
// Everything of the two previews that a change can alter.
void PreviewInvalidateAll(HWND window, UiContext* ctx);

// WM_DRAWITEM of kIdcLayoutPreview: the layout in the paper view (view setting 1),
// else the device picture and its parts.
void PreviewDrawPaperOrDevice(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx);

// ---- Insert dialogs: index paper (kIdcIndexPreview), insert sheet (kIdcSheetPreview),
// tab (kIdcSheetTabPreview, kIdcTabTextPreview) ----
// Where the tab preview puts the tab and its text for a control of the given
// size and resolution (the tab paper's proportions scaled into the control).
struct TabPreviewLayout {
  RECT item;               // the control's area
  RECT tab;                // the tab
  RECT clip;               // the text's clip: the tab with its margins
  int dpi;
  int centreX, centreY, available;
  int tabHeight;           // 0.01 mm
  int halfWidth, tabPixels, m1, m2, textOffset;
  int fontScale;           // in 1/10000
  uint16_t paperKind;      // 1025 letter tab paper, 1033 otherwise
  uint16_t printType;
  uint8_t direction, alignment, style, size;
  WCHAR face[32];
  WCHAR text[65];
};
TabPreviewLayout ComputeTabPreviewLayout(const UiContext* ctx, int width, int height, int dpi);
// WM_DRAWITEM of each; every one keeps its item rectangle in the settings
// object for the invalidate operations.
void DrawIndexPreview(HWND dlg, const DRAWITEMSTRUCT* item, UiContext* ctx);
void DrawInsertPreview(HWND dlg, const DRAWITEMSTRUCT* item, UiContext* ctx);
void DrawTabPreview(HWND dlg, const DRAWITEMSTRUCT* item, UiContext* ctx, int control);
// Invalidate (without erasing) the rectangle of the last drawing of the
// picture in control `control` of the dialog; nothing before the first one.
void InvalidateIndexPreview(HWND dlg, int control, UiContext* ctx);
void InvalidateInsertPreview(HWND dlg, int control, UiContext* ctx);
void InvalidateTabPreview(HWND dlg, int control, UiContext* ctx);
