// What the sheet's OK makes of the values being edited: every control's value
// committed, the layout's follow-up flags, the binding margins kept equal
// while their check says so, and the Apply of every page.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/uicontext.h"

namespace intake {

// The committed value of every item takes its current one, as a page (and a
// feature dialog's OK) does for the values it shows; then the layout's
// follow-up flags, which the solver changes without an item, are committed
// as Apply commits them.
void CommitItems(UiContext* ctx);
// Both sides' binding margins the same while the binding-margin dialog's
// check says so, as the dialog keeps them when the front one is typed.
void KeepBindMarginsEqual(UiContext* ctx);
// The sheet's OK: the items committed, the Watermark page's choice of
// watermark, and the commits and checks every page's Apply runs
// (CheckSettingsOnApply: every value slot, the output paper resolved from
// the user's choice). Nothing is stored.
void ApplyAsTheSheet(UiContext* ctx);
// The bytes of parameter `param`'s current value (a choice, switch or number:
// its current word; any other: its field), to see whether a change changed it.
std::vector<uint8_t> SlotBytes(UiContext* ctx, uint16_t param);

}  // namespace intake
