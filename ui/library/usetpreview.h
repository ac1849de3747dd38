// The two pictures of the library dialogs (kIdcLayoutPreview: page layout, or
// the device on the summary's device tab; kIdcMachinePreview: the machine) drawn from
// the shown settings.
#pragma once
#include "win/user32.h"

struct UiContext;

void UsetDrawLayoutPreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown, BOOL deviceTab);
void UsetDrawMachinePreview(HWND dialog, const DRAWITEMSTRUCT* item, UiContext* shown);
