// Stand-ins for the escape steps of escsteps.h: no page plan is built, fax
// job files have nothing buffered, raster bands and clips are not kept yet.
// Remove a stand-in when its unit defines the function.
#include "pdl/zqcmn/escsteps.h"

ULONG BuildPagePlan(PDEV*) { return 0; }
USHORT TabOrdinal(PDEV*, USHORT) { return 0; }
void FaxJobFileFlush(PDEV*) {}
void RasterFlushBand(PDEV*) {}
void ClipRestore(PDEV*) {}
void ClipFromPath(PDEV*) {}
