// Settings that came from outside the sheet (an application's DEVMODE of
// this driver, a settings file, a library entry), made what the sheet shows
// of them on this printer.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/ids/routes.h"
#include "win/windef.h"

// What the printer's installed units allow, as the pages show it: a check box
// or a list whose unit the device rules do not find installed goes to its
// default (the sheet shows it off and greyed), and a list's value that a rule
// of the installed units prohibits goes to the list's default (the page's
// list does not show it); of the settings no page shows (kUnshownSettings),
// one that commands a unit the printer lacks, or a facility this model has
// not, goes to its default too, and with `unshown` each of those that
// changed is added there (`told` false for a value that means the default).
// The number of settings changed.
struct UnshownChange {
  uint16_t param, from, to;
  bool told = true;
};
int ConformToInstalledUnits(UiContext* ctx, std::vector<UnshownChange>* unshown = nullptr);

// Whether a rule that involves an installed unit (a control of the Options
// page) prohibits the list item's value in ctx's settings (bound): the page's
// list does not offer it on this printer.
bool ProhibitedByUnits(UiContext* ctx, uint16_t item, uint16_t value);

// ConformToInstalledUnits on a DEVMODE of this driver: written back into
// `dm` when it changed anything (true then); `dm` stays as it was otherwise.
bool ConformDevmodeToInstalledUnits(StrDllHandle h, HANDLE printer, DriverDevmode* dm);

// Whether the zoom of a DEVMODE of this driver (false for any other) was
// fitted to another size of its user-defined output paper than the printer
// keeps for that paper, which prints: its output paper's size fields (the
// size the zoom was fitted to; 0 x 0 says none) say another size
// (OtherPaperSize).
bool ZoomFittedToOtherUserPaper(const DEVMODEW* dm, HANDLE printer);
// Such a DEVMODE's zoom fitted again as the Setup page fits it when that
// paper is chosen (FitZoomToKeptUserPaper), written back into `dm` (true
// then); `dm` stays as it was otherwise.
bool FitDevmodeZoomToKeptUserPaper(StrDllHandle h, HANDLE printer, DriverDevmode* dm);

// The DEVMODE a printer DC is about to be made (CREATEDCPRE) or reset
// (RESETDCPRE) with, made as DrvDocumentProperties makes a job's DEVMODE of
// a caller's (BuildOutputDevmode): whatever the caller's is (another
// driver's, a damaged one), the DC gets one of this driver, its fields
// checked as the merge checks them, with the printer's installed options,
// conformed. When that is not the caller's DEVMODE byte for byte, *out
// receives it, which this module keeps, by the DC's printer handle, until
// ReleaseDcDevmode (the event's POST); otherwise (and when it cannot be made)
// *out stays. False only when there was no memory for it.
bool ConformDcDevmode(HANDLE printer, const DEVMODEW* in, DEVMODEW** out);
void ReleaseDcDevmode(HANDLE printer);
