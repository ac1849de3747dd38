// Stand-in for the conflicts resolved at the start of a document sheet: the
// settings object stays as it was created. Remove it when the solver
// defines the function.
#include "ui/rules/rules.h"

void ResolveAtStart(HWND, UiContext*) {}
