// The rule index of a settings object. The prohibition-rule tables have no
// rows yet, so every directory is empty and nothing is prohibited.
#include "ui/rules/ruleindex.h"

#include "settings/uicontext.h"
#include "win/kernel32.h"

void CountStaticTables(void) {}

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
