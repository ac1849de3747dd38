// The two pictures of the library dialogs (control 166: page layout, or the
// device on the summary's device tab; control 167: the machine) drawn from
// the shown settings, and the help ids of the library dialogs.
#pragma once
#include "win/user32.h"

struct UiContext;

void UsetDrawLayoutPreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown, BOOL deviceTab);
void UsetDrawMachinePreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown);
// The control and help-id pairs that WM_HELP and WM_CONTEXTMENU hand to WinHelpW.
const DWORD* UsetHelpIds(void);
