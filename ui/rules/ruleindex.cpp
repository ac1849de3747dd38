// The rule index of a settings object. The prohibition-rule tables have no
// rows yet, so every directory is empty and nothing is prohibited.
#include "ui/rules/ruleindex.h"

#include "settings/uicontext.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"

namespace {
template <class Row, class F>
uint16_t CountUntil(const Row* rows, F isEnd) {
  uint16_t n = 0;
  while (!isEnd(rows[n])) ++n;
  return n;
}
}  // namespace

void CountStaticTables(void) {
  g_uiItemCount = CountUntil(kUiItems, [](const UiItem& r) { return r.id == 0; });
  g_valueCaptionCount = CountUntil(kValueCaptions, [](const ValueCaption& r) { return r.item == 0; });
  g_radioButtonValueCount = CountUntil(kRadioButtonValues, [](const RadioButtonValue& r) { return r.control == 0; });
}

void BuildRuleIndexes(UiContext* ctx) {
  if (!ctx) return;
  ctx->ruleIndex = static_cast<RuleIndex*>(GlobalAlloc(GPTR, sizeof(RuleIndex)));
}

void FreeRuleIndexes(UiContext* ctx) {
  if (!ctx || !ctx->ruleIndex) return;
  RuleIndex* index = ctx->ruleIndex;
  for (int t = 0; t < 4; ++t) {
    if (index->keys[t]) GlobalFree(index->keys[t]);
    if (index->rows[t]) GlobalFree(index->rows[t]);
  }
  GlobalFree(index);
  ctx->ruleIndex = nullptr;
}
