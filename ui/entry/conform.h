// Settings that came from outside the sheet (an application's DEVMODE of
// this driver, a settings file, a library entry), made what the sheet shows
// of them on this printer.
#pragma once
#include <cstdint>
#include <vector>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "settings/uicontext.h"
#include "ui/ids/pages.h"
#include "win/windef.h"

// A setting that no page or dialog of this model shows: the control that
// would show it (or open the dialog that shows it) is in none of this
// model's templates, or hidden there, or `opening` is a choice its list does
// not hold. No user of this printer makes it, so settings from outside take
// its default: the job then never does what no page offers (the Setup page's
// centre finishing folding on a printer without a finisher, say).
struct UnshownSetting {
  uint16_t param;
  uint16_t control;   // 0: no control of any page or dialog
  int opening = -1;   // the choice of `control` that opens the dialog showing it
};

inline constexpr UnshownSetting kUnshownSettings[] = {
    {57, kIdcSetupBookletCheck},         // Booklet_Check
    {104, kIdcSetupBookletList},         // lpBooklet2
    {101, kIdcSetupBookletList},         // lpBookletMode: the booklet dialog opened from the booklet list
    {58, kIdcSetupEngBookletCheck},      // EngBooklet_Check
    {105, kIdcSetupEngBookletList},      // lpEngBooklet
    {65, kIdcSetupCenterFinishCheck},    // Set_CenterFinish_Check
    {144, kIdcSetupOutputMethodList},    // lpOutputMethod
    {102, kIdcSetupPunchList, 4},        // lpPunchHoles: the punch dialog of the punch list's choice 4
    {24, kIdcCoverSourceList},           // lpCoverSource
    {83, kIdcFinishingTandemCheck},      // TandemMode_Check
    {118, kIdcFinishingTandemList},      // lpTandemMode
    {236, kIdcFinishingIdentityList},    // lpJobCombType
    {237, kIdcFinishingIdentityButton},  // lpJobModeSpl: the numeric code dialog that button opens
    {94, kIdcImageDiffusionMode2},       // lpErrDiffMode
    {84, kIdcImageEngineSaveTonerCheck}, // EngSaveToner_Check
    {88, 0},                             // UnDisplayJob_Check
};

// What the printer's installed units allow, as the pages show it: a check box
// or a list whose unit the device rules do not find installed goes to its
// default (the sheet shows it off and greyed), and a list's value that a rule
// of the installed units prohibits goes to the list's default (the page's
// list does not show it); a setting no page shows (kUnshownSettings) goes to
// its default too, and with `unshown` each of those that changed is added
// there. The number of settings changed.
struct UnshownChange {
  uint16_t param, from, to;
};
int ConformToInstalledUnits(UiContext* ctx, std::vector<UnshownChange>* unshown = nullptr);

// ConformToInstalledUnits on a DEVMODE of this driver: written back into
// `dm` when it changed anything (true then); `dm` stays as it was otherwise.
bool ConformDevmodeToInstalledUnits(StrDllHandle h, HANDLE printer, DriverDevmode* dm);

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
