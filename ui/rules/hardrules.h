// The hard-coded rules: constraints that depend on the paper size and on the
// way a sheet travels through the finisher, written as code over the
// capability tables. Each exists as an option rule (marks one option of a
// list prohibited) and as a solver pass (adds forced changes and conflict
// entries to the iteration's record). Also the check of the inserted-sheet
// entries against the current settings.
#pragma once
#include <cstdint>

#include "win/windef.h"

struct UiContext;
struct ChangeList;
struct ChangeRecord;

typedef void (*OptionRule)(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void ManualTrayPaperTypeRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void StapleOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void PunchOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void FoldOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void OnePerSheetOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void BookletOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);
void OutputTrayOptionRule(UiContext* ctx, uint16_t item, uint16_t optionIndex);

// The passes; `list` is the change list that started the resolution (its
// firstCount entries are the user's own changes).
void StaplePass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void PunchPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void FoldPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void OnePerSheetPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void BookletPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void TrayReselectPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);
void OutputTrayPass(HWND window, UiContext* ctx, ChangeList* list, ChangeRecord* record);

// Marks every entry of the working inserted-sheet list 1 (fits) or 4
// (conflicts). Mode 1: the number of conflicting entries; mode 2: that number
// minus the entries already marked 4 before; any other mode 0.
int16_t CheckInsertEntries(HWND window, UiContext* ctx, uint16_t mode);
