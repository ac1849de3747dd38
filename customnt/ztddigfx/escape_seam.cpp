// Stand-in for the private escape protocol and the standard escapes: no code
// is taken yet. Delete this file when the escape unit defines these functions.
#include "base/basedrv.h"
#include "customnt/ztddigfx/ztddigfx.h"

ULONG EscPdevData(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG EscReserved(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG EscFax(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG EscPagePlan(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG EscJobCheck(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG EscPageStagePath(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 2; }
ULONG BaseEscape(SURFOBJ*, ULONG, ULONG, PVOID, ULONG, PVOID) { return 0; }
