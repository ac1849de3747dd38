// The settings rules' step a document sheet runs when it opens that has no
// unit of its own yet: the conflicts resolved at start. The other opening
// steps are declared by their units (items.h, enable.h, availability.h,
// hardrules.h, zoom.h).
#pragma once
#include "settings/uicontext.h"
#include "win/user32.h"

void ResolveAtStart(HWND hwnd, UiContext* ui);
