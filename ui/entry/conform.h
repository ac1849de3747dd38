// Settings that came from outside the sheet (an application's DEVMODE of
// this driver, a settings file, a library entry), made what the sheet shows
// of them on this printer.
#pragma once
#include <cstdint>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "win/windef.h"

// What the printer's installed units allow, as the pages show it: a check box
// or a list whose unit the device rules do not find installed goes to its
// default (the sheet shows it off and greyed), and a list's value that a rule
// of the installed units prohibits goes to the list's default (the page's
// list does not show it). The number of items changed.
int ConformToInstalledUnits(UiContext* ctx);

// ConformToInstalledUnits on a DEVMODE of this driver: written back into
// `dm` when it changed anything (true then); `dm` stays as it was otherwise.
bool ConformDevmodeToInstalledUnits(StrDllHandle h, HANDLE printer, DriverDevmode* dm);
