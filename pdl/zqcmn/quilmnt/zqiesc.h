// The private escapes of the graphics module (codes and payloads:
// settings/escapes.h). The chain's handlers are declared with the entry layer
// (customnt/ztddigfx/ztddigfx.h); these are the pieces behind them.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// The page plan's two groups of codes, as EscPagePlan hands them on.
ULONG EscInsertTable(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
ULONG EscTabCapture(PDEV* pdev, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);

// The job user check: the DEVMODE's owner against the print-time user name;
// the result goes to the job state, and the user-option flags (USERID and
// confidential print, job combination, box, timer) are 1 only for results 1
// and 2.
USHORT VerifyJobUser(PDEV* pdev);

// The block of an escape's surface; null (ERROR_INVALID_PARAMETER) when it
// fails the signature test.
PDEV* EscapePdev(SURFOBJ* pso);
// The code a QUERYESCSUPPORT asks about: the low 16 bits of its input, 0 without one.
ULONG QueriedEscape(ULONG cjIn, PVOID pvIn);

// The language layer's escapes: QUERYESCSUPPORT (999 for SETCOPYCOUNT, 1 for
// the three path escapes), BEGIN_PATH, END_PATH and CLIP_TO_PATH.
ULONG PdlEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
