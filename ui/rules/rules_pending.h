// What the solver takes of option availability and of the hard-coded rules.
// Implemented by the stand-in file rules_pending_seam.cpp until their code
// defines them (remove the stand-in, define the same name).
#pragma once
#include <cstdint>

#include "win/windef.h"

struct UiContext;
struct ChangeList;
struct ChangeRecord;

// Option availability.
void UpdateItemAvailability(UiContext* ctx, uint16_t item);
uint32_t RestoreRememberedPaperSize(HWND window, UiContext* ctx, ChangeList* list);
uint32_t EnsureAllowedValue(HWND window, UiContext* ctx, uint16_t item);

// The hard-coded solver passes and the inserted-sheet entry check (mode 1:
// the conflicting entries; mode 2: the newly conflicting ones).
void StaplePass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void PunchPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void FoldPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void OnePerSheetPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void BookletPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void TrayReselectPass(HWND window, UiContext* ctx, ChangeRecord* record);
void OutputTrayPass(HWND window, UiContext* ctx, ChangeRecord* record);
int16_t CheckInsertEntries(HWND window, UiContext* ctx, uint16_t mode);
