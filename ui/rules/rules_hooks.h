// What the settings rules ask of the pages, dialogs and previews above them.
// The user-interface module installs the table once (InstallUiContextServices)
// before any settings object is changed; a hook left null stands for a control
// that is not there, and its call does nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/uicontext.h"
#include "win/windef.h"

struct RulesHooks {
  // Setup page: the copies box shows the count the rules reset, focused.
  void (*showCopiesReset)(HWND page, uint16_t copies) = nullptr;
  // Setup page: enables the zoom controls by the page's zoom rule, binding-margin
  // clause included.
  void (*applySetupZoomControls)(HWND page, UiContext* ctx) = nullptr;
  // Cover and insert sheets page: refills the insert-sheet list view.
  void (*fillInsertListView)(HWND page, UiContext* ctx) = nullptr;
  // Binding margin dialog: appends the notice of the margins it adjusted to
  // `text`; 0 when there is none.
  uint32_t (*bindMarginAdjustText)(HWND dialog, UiContext* ctx, WCHAR* text, size_t units) = nullptr;
  // Previews: invalidate, without erasing, the machine picture, the inner area
  // of the paper picture, the parts of the layout picture, and the device
  // picture kept by the last paint of `control`.
  void (*invalidateMachinePreview)(HWND window, int control, UiContext* ctx) = nullptr;
  void (*invalidatePaperPreview)(HWND window, int control, UiContext* ctx) = nullptr;
  void (*invalidateLayoutPreviewParts)(HWND window, int control, UiContext* ctx) = nullptr;
  void (*invalidateLayoutPreview)(HWND window, int control, UiContext* ctx) = nullptr;
};

void SetRulesHooks(const RulesHooks& hooks);
const RulesHooks& GetRulesHooks();
