// The message boxes that tell the user what the solver did with a change:
// forced changes, refusals, no stable result, inserted-sheet conflicts, the
// two questions, the recall message, the start message shown late, and the
// notices of two feature dialogs. Texts and captions come from the resource
// module by string id; a message of any length is built without overrun.
#pragma once
#include <cstdint>
#include <string>

#include "settings/uicontext.h"
#include "ui/rules/changes.h"
#include "win/windef.h"

// The caption of the product: model name, a blank, the language name.
std::u16string ProductCaption();

// Each takes the page or dialog window (may be null) and the settings
// object; the control is the one that started the change.
void ShowUnresolvedMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record);
void ShowRasterModeMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                           const ChangeRecord& record);
void ShowCoverOffMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                         const ChangeRecord& record);
void ShowCoverRevertMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                            const ChangeRecord& record);
uint32_t ShowRadioChangeNotice(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                               const ChangeRecord& record);
void ShowRefusalMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                        const ChangeRecord& record);
// 1 on Yes; on No the change is reverted and 0.
uint32_t AskForcedChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                          const ChangeRecord& record);
uint32_t AskCustomSizeChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                              const ChangeRecord& record);
uint32_t ShowBindMarginDialogChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                                     const ChangeRecord& record);
uint32_t ShowInsertDefaultsDialogChanges(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                                         const ChangeRecord& record);
void ShowConflictMessage(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                         const ChangeRecord& record);
void ShowDeferredChangeMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record);
// The message after a recall (not for an unresolved one); the caller applies.
void ShowRecallMessage(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record);
void ShowBindingMarginNotice(HWND window, UiContext* ctx);
void ShowInsertEntryNotice(HWND window, UiContext* ctx);

// Appends the inserted-sheet conflict note to text when inserted sheets newly
// conflict; 1 when it appended.
uint32_t AppendInsertConflictNote(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record,
                                  std::u16string& text);
