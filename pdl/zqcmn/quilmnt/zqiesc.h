// The private escapes of the graphics module (codes and payloads:
// settings/escapes.h): the handlers the entry layer asks in turn, and the
// pieces behind them.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// The private escape handlers, asked in their order; each answers 2 for a
// code that is not its own.
ULONG EscPdevData(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscReserved(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscFax(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscPagePlan(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscJobCheck(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscPageStagePath(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

// The page plan's two groups of codes, as EscPagePlan hands them on.
ULONG EscInsertTable(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscTabCapture(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

// The job user check: the DEVMODE's owner against the print-time user name;
// the result goes to the job state, and the user-option flags (USERID and
// confidential print, job combination, box, timer) are 1 only for results 1
// and 2.
USHORT VerifyJobUser(PDEV* pdev);

// The language layer's escapes: QUERYESCSUPPORT (999 for SETCOPYCOUNT, 1 for
// the three path escapes), BEGIN_PATH, END_PATH and CLIP_TO_PATH.
ULONG PdlEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
