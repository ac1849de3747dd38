// Stand-in for blank-page removal and page staging: pages are not staged,
// their bytes go on to the spooler, and every drawing call counts as ink.
// Delete this file when the staging unit defines these functions.
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"
#include "pdl/zqcmn/zqcmnnt.h"

void StagePrepare(PDEV*) {}
void StageFree(PDEV*) {}
void StageWrite(PDEV* pdev, const void* bytes, ULONG length) { WriteToSpooler(pdev, bytes, length); }
void StageReplay(PDEV*) {}
void SetPageBlank(PDEV* pdev, BOOL blank) { GetJobState(pdev)->pageBlank = blank ? 1 : 0; }
ULONG InkCheckStretchBlt(PDEV*, SURFOBJ*, SURFOBJ*, RECTL*) { return 0; }
ULONG InkCheckCopyBits(PDEV*, SURFOBJ*, SURFOBJ*, RECTL*) { return 0; }
ULONG InkCheckBitBlt(PDEV*, SURFOBJ*, SURFOBJ*, RECTL*, BRUSHOBJ*, ROP4) { return 0; }
ULONG InkCheckTextOut(PDEV*, STROBJ*, BRUSHOBJ*, RECTL*, BRUSHOBJ*) { return 0; }
ULONG InkCheckFillPath(PDEV*, PATHOBJ*, BRUSHOBJ*, MIX) { return 0; }
ULONG InkCheckStrokePath(PDEV*, PATHOBJ*, BRUSHOBJ*, MIX) { return 0; }
ULONG InkCheckStrokeAndFillPath(PDEV*, PATHOBJ*, BRUSHOBJ*, BRUSHOBJ*, MIX) { return 0; }
void StageFlush(PDEV*) {}
