// Stand-ins for the calls of rules_seams.h: the pages, dialogs and previews
// they reach are not built yet, so each does nothing. Remove a stand-in when
// its owner defines the function.
#include "ui/rules/rules_seams.h"

#include "win/wingdi.h"

void FillInsertListView(HWND, UiContext*) {}
int StoreInsertList(HWND, UiContext*) { return 0; }
void UpdateBindPositionCaptions(HWND, UiContext*, uint16_t) {}
uint32_t BuildBindMarginAdjustText(HWND, UiContext*, WCHAR*, size_t) { return 0; }
uint32_t GetInsertWorkNotice(const UiContext*, uint16_t*, uint32_t*) { return 0; }
void InvalidateMachinePreview(HWND, UiContext*, int) {}
void InvalidatePaperPreview(HWND, UiContext*, int) {}
void InvalidateLayoutPreviewParts(HWND, UiContext*, int) {}
void InvalidateLayoutPreview(HWND, UiContext*, int) {}

HGLOBAL PictCreate(HMODULE, HWND, HWND, uint32_t, uint32_t, uint32_t, COLORREF, uint16_t, uint16_t) { return nullptr; }
void PictPaint(HGLOBAL, const RECT*) {}
void PictDestroy(HGLOBAL) {}
void PreviewInvalidateAll(HWND, UiContext*) {}
namespace {
// An empty preview: the white area in its sunken frame.
void DrawEmptyPreview(const DRAWITEMSTRUCT* item) {
  if (!item) return;
  RECT r = item->rcItem;
  FillRect(item->hDC, &r, GetSysColorBrush(COLOR_WINDOW));
  DrawEdge(item->hDC, &r, EDGE_SUNKEN, BF_RECT);
}
}  // namespace
void PreviewDrawLayout(HWND, DRAWITEMSTRUCT* item, UiContext*) { DrawEmptyPreview(item); }
void PreviewDrawDevice(HWND, DRAWITEMSTRUCT* item, UiContext*) { DrawEmptyPreview(item); }
void PreviewDrawDeviceParts(HWND, DRAWITEMSTRUCT*, UiContext*) {}
void PreviewDrawMachine(HWND, DRAWITEMSTRUCT* item, UiContext*) { DrawEmptyPreview(item); }

void NoteMenuDismissClick(UINT, LPARAM) {}
BOOL ShowRecallMenu(HWND, UiContext*, WPARAM) { return FALSE; }
BOOL IsLibraryMenuEntryId(UINT command) { return command >= 2600 && command <= 2649; }
BOOL RecallByMenuId(HWND, UiContext*, UINT) { return FALSE; }
BOOL UsetMeasureMenuItem(HWND, MEASUREITEMSTRUCT*) { return FALSE; }
BOOL UsetDrawMenuItem(DRAWITEMSTRUCT*) { return FALSE; }
void UsetShowLibraryFull(HWND) {}
void UsetShowMenuNotice(HWND) {}
void SaveRecallFlags(UiContext*) {}

namespace {
// A dialog that is not built yet: it closes at once as if cancelled.
INT_PTR CancelledDialog(HWND dialog, UINT message) {
  if (message != WM_INITDIALOG) return FALSE;
  EndDialog(dialog, IDCANCEL);
  return TRUE;
}
}  // namespace

INT_PTR CALLBACK UsetSaveDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK UsetRecallDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK UsetEditDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK RecallDetailsDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK CustomSizeDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK PrintPosDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK OhpInterleaveDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK BookletDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK PunchDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK BindMarginDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK UserSettingsDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK BoxSaveDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
INT_PTR CALLBACK TimerDlgProc(HWND d, UINT m, WPARAM, LPARAM) { return CancelledDialog(d, m); }
uint32_t CustomSizeFormatName(UiContext*, uint16_t, WCHAR*, size_t, uint16_t) { return 0; }
void CustomSizeCheckLimits(HWND, UiContext*) {}
