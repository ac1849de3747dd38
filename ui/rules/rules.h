// The rule services a property sheet runs when it opens: the item tables
// bound to the settings object, the enable rules, every option's
// availability, the conflicts resolved at start, the inserted-sheet entries
// checked. The margins of a user-defined paper: CalcPaperMargins of zoom.h.
#pragma once
#include "settings/uicontext.h"
#include "win/user32.h"

void BindItems(UiContext* ui);
void EvaluateEnableRules(HWND hwnd, UiContext* ui);
void UpdateAllOptionAvailability(UiContext* ui);
void ResolveAtStart(HWND hwnd, UiContext* ui);
void CheckInsertEntries(HWND hwnd, UiContext* ui, int atStart);
