// The change lists that reach the solver from a confirmed feature dialog and
// from a settings-library recall, the two changes every first list gets (the
// page order after an N-up change, the inserted-sheet list switch), and the
// start resolution's message kept until a page can show it.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/uicontext.h"
#include "ui/rules/changes.h"
#include "win/windef.h"

// The dialog change list of the settings object: every item of dialogId's
// page whose value differs from its saved value, as {item, saved, current}.
void BuildDialogChangeList(UiContext* ctx, uint16_t dialogId);
void FreeDialogChangeList(UiContext* ctx);
// The dialog's entries whose item is not yet among `entries`, appended in order.
void MergeDialogChanges(UiContext* ctx, std::vector<ChangeEntry>& entries);
// The recall change list: every item (not a button, not of the insert-entry
// dialogs 2400, 2430, 2450) whose value differs from its saved value, as
// {item, current, current}.
void BuildRecallChangeList(UiContext* ctx);
void FreeRecallChangeList(UiContext* ctx);
// The entries of the two lists, read-only.
const ChangeEntry* DialogChanges(const UiContext* ctx);
const ChangeEntry* RecallChanges(const UiContext* ctx);

// Keeps the page order consistent with a new N-up layout in the entries.
void AddLayoutOrderChange(UiContext* ctx, std::vector<ChangeEntry>& entries);
// Switches the working insert list when the entries change the list choice
// (247), appending the entry of the per-page duplex switch 2434.
void SwitchInsertListChange(HWND window, UiContext* ctx, std::vector<ChangeEntry>& entries);

// The named list last loaded into the working insert table: the one the
// solver remembered, or the one the sheet loaded when it opened.
uint16_t RememberedInsertList(const UiContext* ctx);

// The start resolution's list and record, kept for the first page drawn.
void SaveDeferredChange(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record);
void FreeDeferredChange(HWND window, UiContext* ctx);
// Shows the kept message once (when the pending flag is set) and frees it.
void ShowPendingSolverMessage(HWND window, UiContext* ctx);
