// What the sheet's OK makes of the values being edited.
#include "ui/intake/commit.h"

#include "settings/uiparam.h"
#include "ui/rules/apply_checks.h"
#include "ui/rules/items.h"

namespace intake {

// The rows are bound first because CommitItemRow gets only a row number, not the context.
void CommitItems(UiContext* ctx) {
  BindItems(ctx);
  for (size_t row = 0; row < g_uiItemCount; ++row) CommitItemRow(row);
  CommitLayoutFlags(ctx);
}

void KeepBindMarginsEqual(UiContext* ctx) {
  if (ctx->MarginEqual_Check.current == 1) ctx->bMargin.current = ctx->fMargin.current;
}

// The margins are made equal before the commit, so that the back margin copied from the front is
// the value committed.
void ApplyAsTheSheet(UiContext* ctx) {
  KeepBindMarginsEqual(ctx);
  CommitItems(ctx);
  ctx->bWatermarkFixed = ctx->bWatermarkCurrent;
  CheckSettingsOnApply(ctx);
}

// A copy, so it can be compared after the slot changes; empty when the parameter has no slot.
std::vector<uint8_t> SlotBytes(UiContext* ctx, uint16_t param) {
  const BoundSlot b = BindParamSlot(ctx, param);
  if (!b.slot) return {};
  switch (b.type) {
    case UIPARAM_OPTION_LIST:
    case UIPARAM_COMPACT_LIST:
    case UIPARAM_CHECK:
    case UIPARAM_NUMBER: return {b.slot, b.slot + 2};
    default: return {b.slot, b.slot + b.size};
  }
}

}  // namespace intake
