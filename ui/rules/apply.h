// Applying a resolved change: the decision between telling, asking and
// refusing, the writing of the user's and the forced values, and the refresh
// of the live page or dialog (enable states, changed controls, the inserted-
// sheet list, previews, option lists).
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "ui/rules/changes.h"
#include "win/windef.h"

// Keeps the copy count within the range the settings allow (force 1 turns a
// count of 0 into 1); on the Setup page the copies box shows a count it reset.
void ClampCopies(HWND window, UiContext* ctx, uint32_t force);

void ConfirmAndApplyChange(HWND window, UiContext* ctx, uint16_t control, ChangeList& list, ChangeRecord& record);
void ConfirmAndApplyRecall(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record);
void ApplyStartupResolution(HWND window, UiContext* ctx, ChangeList& list, ChangeRecord& record);

// Writes the entries' old values (mode 2) or new values (any other mode),
// then every forced change; either may be null.
void ApplyChangeList(HWND window, UiContext* ctx, const ChangeList* list, const ChangeRecord* record, uint16_t mode);

void RefreshAfterChange(HWND window, UiContext* ctx);
void RefreshInsertList(HWND window, UiContext* ctx, const ChangeList& list, const ChangeRecord& record);
void InvalidateInsertListView(HWND window, UiContext* ctx);
void RefreshPreviewsAfterChange(HWND window, UiContext* ctx);
void DispatchChangedItems(HWND window, UiContext* ctx, const ChangeList* list, const ChangeRecord* record,
                          uint16_t mode, uint16_t linked);
void RefreshLinkedItems(HWND window, UiContext* ctx, uint16_t item);
void RefreshListItems(HWND window, UiContext* ctx, uint16_t control, const ChangeList* list);

// Puts the user's controls back to their old values and redisplays them;
// the forced changes are dropped.
void RevertChange(HWND window, UiContext* ctx, const ChangeList& list);
// The refresh after an applied change (the four refresh steps, the changed
// items and the lists).
void RefreshAfterApply(HWND window, UiContext* ctx, uint16_t control, const ChangeList& list,
                       const ChangeRecord& record);
