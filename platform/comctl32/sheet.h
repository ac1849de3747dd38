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
  // Before the pages take PSN_APPLY.
  void (*applying)(void* context) = nullptr;
  // After the pages took PSN_APPLY: accepted when every one did; closing is
  // true for OK. False makes an accepted apply fail as a page's refusal does.
  bool (*applied)(void* context, bool closing, bool accepted) = nullptr;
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
