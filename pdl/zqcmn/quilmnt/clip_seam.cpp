// Stand-in for clipping: nothing is written yet. Delete this file when the
// clip unit defines these functions.
#include "pdl/zqcmn/escsteps.h"
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"

BOOL SetClip(PDEV*, CLIPOBJ*) { return TRUE; }
BOOL SetUnscaledClip(PDEV*, const RECTL*) { return TRUE; }

void ResetClipCache(PDEV* pdev) {
  GetJobState(pdev)->clipLastId = 0;
  Native(pdev).job.clipList = nullptr;
}

void ClipCacheFree(PDEV*) {}
void ClipRestore(PDEV*) {}
void ClipFromPath(PDEV*) {}
