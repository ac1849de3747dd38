// The rule services a property sheet runs when it opens: the item tables
// bound to the settings object, the enable rules, every option's
// availability, the conflicts resolved at start, the inserted-sheet entries
// checked, and the margins of a user-defined paper.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/user32.h"

void BindItems(UiContext* ui);
void EvaluateEnableRules(HWND hwnd, UiContext* ui);
void UpdateAllOptionAvailability(UiContext* ui);
void ResolveAtStart(HWND hwnd, UiContext* ui);
void CheckInsertEntries(HWND hwnd, UiContext* ui, int atStart);
// Margins of a user-defined paper for the paper parameter (111 document paper, 114 output paper).
void CalcPaperMargins(UiContext* ui, uint16_t paramId, uint16_t paperCode);
