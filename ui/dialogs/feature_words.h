// Words of the settings object that belong to the feature dialogs: the
// identity dialogs' confidential-mode flag and the custom-size dialog's work
// set. They sit at the end of UiContext::ruleWords (the last
// sizeof(FeatureDialogWords) bytes of that area are the feature dialogs').
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/optslot.h"
#include "settings/uicontext.h"

inline constexpr uint16_t kUdPaperChoices = 10;

struct FeatureDialogWords {
  uint32_t confidentialMode;   // 1: identity dialogs opened from the output method
  uint16_t customSizeSet;      // 1: the custom-size dialog edits the paper-size set, else the media set
  uint16_t workUnit;           // 1 millimetres, 2 inches
  NumberSlot workWidth;        // in the display unit, limits included
  NumberSlot workLength;
  uint32_t reserved;
  uint8_t workList[OptionList::SizeFor(kUdPaperChoices)];  // user papers 1..10
};

inline constexpr size_t kFeatureWordsOffset =
    offsetof(UiContext, ruleWords) + sizeof(UiContext::ruleWords) - sizeof(FeatureDialogWords);
static_assert(sizeof(FeatureDialogWords) <= sizeof(UiContext::ruleWords));
static_assert(kFeatureWordsOffset % 4 == 0);

inline FeatureDialogWords& FeatureWords(UiContext* ctx) {
  return *reinterpret_cast<FeatureDialogWords*>(reinterpret_cast<uint8_t*>(ctx) + kFeatureWordsOffset);
}
inline OptionList* CustomSizeWorkList(UiContext* ctx) {
  return reinterpret_cast<OptionList*>(FeatureWords(ctx).workList);
}
