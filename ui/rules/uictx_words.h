// Named words of the settings object's rule area that the pages and the
// feature dialogs share. They sit at the end of UiContext::ruleWords so that
// the blocks laid out from its start (identity, custom-size work set, preview
// words) keep their places.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "settings/uicontext.h"

inline constexpr size_t kConfidentialModeOffset = sizeof(UiContext::ruleWords) - 8;  // u32
inline constexpr size_t kCustomSizeSetOffset = sizeof(UiContext::ruleWords) - 4;     // u8

// 1 while the Setup page opens the user-settings or box-save dialog for
// confidential output or box saving, 0 when the user-settings button opens it.
inline uint32_t GetConfidentialMode(const UiContext* ctx) {
  uint32_t v;
  std::memcpy(&v, ctx->ruleWords + kConfidentialModeOffset, sizeof v);
  return v;
}
inline void SetConfidentialMode(UiContext* ctx, uint32_t v) {
  std::memcpy(ctx->ruleWords + kConfidentialModeOffset, &v, sizeof v);
}
// Which set the custom-size dialog edits: 1 the paper-size set (list 111), 0 the media set (list 114).
inline uint8_t GetCustomSizeSet(const UiContext* ctx) { return ctx->ruleWords[kCustomSizeSetOffset]; }
inline void SetCustomSizeSet(UiContext* ctx, uint8_t v) { ctx->ruleWords[kCustomSizeSetOffset] = v; }
