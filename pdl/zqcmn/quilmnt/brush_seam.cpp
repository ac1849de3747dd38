// Stand-in for brushes and pens: nothing is written yet. Delete this file when
// the brush unit defines these functions.
#include "pdl/zqcmn/escsteps.h"
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"

BOOL SelectPen(PDEV*, BRUSHOBJ*, LINEATTRS*) { return TRUE; }
BOOL OutputDitherBrush(PDEV*, const uint8_t*) { return TRUE; }

void ResetPatternCache(PDEV* pdev) {
  uint8_t* js = PdevBytes(pdev) + kJobStateOffset;
  ImgPutU32(js, 27264, 0);
  for (int slot = 0; slot < 10; ++slot) ImgPutU32(js, 27268 + 4 * slot, 0xFFFFFFFF);
  Native(pdev).job.patternCache = nullptr;
}

void PatternCacheFree(PDEV*) {}
// No realization yet: the engine keeps the brush's solid colour.
BOOL PdlRealizeBrushBody(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) { return FALSE; }
