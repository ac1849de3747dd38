// The property sheet window that the common property-sheet host runs (not
// seen by the driver).
#pragma once
#include <string>
#include <vector>

#include "platform/user32/wnd.h"
#include "win/prsht.h"

namespace plat::ui {

// Whether a page handle is alive and not yet taken by a sheet, and whether its
// template can be found.
bool PageUsable(HPROPSHEETPAGE page);

struct SheetHooks {
  void* context = nullptr;
  // After every page took PSN_APPLY; closing is TRUE for OK.
  void (*applied)(void* context, bool closing) = nullptr;
  // After every page took PSN_RESET.
  void (*cancelled)(void* context) = nullptr;
};

// Makes the sheet window with the pages (it takes them over) and shows the
// first page that can be made.
HWND CreateSheet(HWND owner, const std::u16string& title, const std::vector<HPROPSHEETPAGE>& pages,
                 const SheetHooks& hooks);
// Whether the sheet was closed by OK or Cancel, and whether anything was applied.
bool SheetClosed(HWND sheet);
bool SheetApplied(HWND sheet);
// Closes the sheet as Cancel does even when a page objects.
void SheetForceCancel(HWND sheet);
// Destroys the sheet's window and its pages.
void DestroySheet(HWND sheet);

}  // namespace plat::ui
