// Stand-ins for the rule services: the opening steps leave the settings
// object as it was created. Remove a stand-in when its rule is built.
#include "ui/rules/rules.h"

void BindItems(UiContext*) {}
void EvaluateEnableRules(HWND, UiContext*) {}
void UpdateAllOptionAvailability(UiContext*) {}
void ResolveAtStart(HWND, UiContext*) {}
void CheckInsertEntries(HWND, UiContext*, int) {}
