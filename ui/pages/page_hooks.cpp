// The pages', feature dialogs' and previews' answers to what the settings rules
// below them ask.
#include "ui/dialogs/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/library/preview.h"
#include "ui/pages/cover.h"
#include "ui/pages/pages.h"
#include "ui/pages/setup.h"

// Hands the settings rules a table of callbacks into the pages and previews, so that they can
// update what is on screen without naming page code. The table is filled on the first call and the
// same object is returned from then on.
const RulesHooks& PageRulesHooks() {
  static const RulesHooks hooks = [] {
    RulesHooks h;
    // A lambda, because the hook passes no control id and ShowReset needs one.
    h.showCopiesReset = [](HWND page, uint16_t copies) { ShowReset(page, kIdcSetupCopiesEdit, copies); };
    h.applySetupZoomControls = [](HWND page, UiContext* ctx) { ApplyZoomRule(page, ctx, true); };
    h.fillInsertListView = FillInsertListView;
    h.bindMarginAdjustText = BuildBindMarginAdjustText;
    h.invalidateMachinePreview = InvalidateMachinePreview;
    h.invalidatePaperPreview = InvalidatePaperPreview;
    h.invalidateLayoutPreviewParts = InvalidateLayoutPreviewParts;
    h.invalidateLayoutPreview = InvalidateLayoutPreview;
    return h;
  }();
  return hooks;
}
