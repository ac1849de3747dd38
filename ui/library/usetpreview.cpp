// The pictures of the library dialogs, drawn by the previews from the shown
// settings; without settings (an empty library) both show the empty frame.
#include "ui/library/usetpreview.h"

#include "ui/library/preview.h"

void UsetDrawLayoutPreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown, BOOL deviceTab) {
  if (!shown) {
    PreviewDrawBackground(item);
  } else if (deviceTab) {
    PreviewDrawDevice(dialog, item, shown);
    PreviewDrawDeviceParts(dialog, item, shown);
  } else {
    PreviewDrawLayout(dialog, item, shown);
  }
}

void UsetDrawMachinePreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown) {
  PreviewDrawMachine(dialog, item, shown);
}
