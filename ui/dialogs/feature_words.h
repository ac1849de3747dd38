// The custom-size dialog's work set in the settings object: it sits in
// UiContext::ruleWords right before the words that the pages and the feature
// dialogs share (uictx_words.h), which take the area's last 8 bytes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/optslot.h"
#include "settings/uicontext.h"
#include "ui/rules/uictx_words.h"

inline constexpr uint16_t kUdPaperChoices = 10;

struct FeatureDialogWords {
  uint16_t workUnit;           // 1 millimetres, 2 inches
  NumberSlot workWidth;        // in the display unit, limits included
  NumberSlot workLength;
  uint16_t reserved;
  uint8_t workList[OptionList::SizeFor(kUdPaperChoices)];  // user papers 1..10
};

inline constexpr size_t kFeatureWordsOffset =
    offsetof(UiContext, ruleWords) + kConfidentialModeOffset - sizeof(FeatureDialogWords);
static_assert(sizeof(FeatureDialogWords) <= kConfidentialModeOffset);
static_assert(kFeatureWordsOffset % 4 == 0);

inline FeatureDialogWords& FeatureWords(UiContext* ctx) {
  return *reinterpret_cast<FeatureDialogWords*>(reinterpret_cast<uint8_t*>(ctx) + kFeatureWordsOffset);
}
inline OptionList* CustomSizeWorkList(UiContext* ctx) {
  return reinterpret_cast<OptionList*>(FeatureWords(ctx).workList);
}
