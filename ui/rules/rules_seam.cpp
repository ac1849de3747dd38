// Stand-ins for the calls of rules_seams.h: the pages, dialogs and previews
// they reach are not built yet, so each does nothing. Remove a stand-in when
// its owner defines the function.
#include "ui/rules/rules_seams.h"

void FillInsertListView(HWND, UiContext*) {}
int StoreInsertList(HWND, UiContext*) { return 0; }
uint32_t GetInsertWorkNotice(const UiContext*, uint16_t*, uint32_t*) { return 0; }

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
