// Stand-in for N-up placement: every logical page is placed unscaled at the
// sheet's origin and no frames are drawn. Delete this file when the N-up unit
// defines these functions.
#include "base/basedrv.h"

ULONG NupTransformScale(PDEV*) { return 10000; }

void NupPlaceLogicalPage(PDEV* pdev) {
  pdev->nupScale = 10000;
  pdev->nupOffsetX = 0;
  pdev->nupOffsetY = 0;
}

void NupDrawFrames(PDEV*) {}
void NupReconcileReset(PDEV*, PDEV*) {}
