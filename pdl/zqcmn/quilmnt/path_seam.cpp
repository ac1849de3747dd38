// Stand-in for paths and raster-operation state: nothing is written yet.
// Delete this file when the path unit defines these functions.
#include "pdl/zqcmn/escsteps.h"
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"

BOOL SetRop2(PDEV*, ULONG) { return TRUE; }

void ResetPathCache(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  js->pathRecordCount = 0;
  js->pathPointCount = 0;
  Native(pdev).job.pathRecords = nullptr;
  Native(pdev).job.pathPoints = nullptr;
}

void PathCacheFree(PDEV*) {}
BOOL PathFill(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) { return TRUE; }
BOOL PathStroke(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) { return TRUE; }
BOOL PathStrokeFill(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
  return TRUE;
}
