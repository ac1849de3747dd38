// Stand-in for the drawing bodies (brushes, paths, clipping, text, bitmaps):
// the calls are accepted and draw nothing yet. Delete this file when the
// drawing units define these functions.
#include "pdl/zqcmn/roadsteps.h"

void WriteFontConfig(PDEV*) {}
void PathCacheFree(PDEV*) {}
void ClipCacheFree(PDEV*) {}
void PatternCacheFree(PDEV*) {}
BOOL PdlCopyBitsBody(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return TRUE; }
BOOL PdlBitBltBody(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                   ROP4) {
  return TRUE;
}
BOOL PdlStretchBltBody(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                       POINTL*, ULONG) {
  return TRUE;
}
BOOL OutputText(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
  return TRUE;
}
BOOL PathFill(SURFOBJ*, PATHOBJ*, CLIPOBJ*, BRUSHOBJ*, POINTL*, MIX, FLONG) { return TRUE; }
BOOL PathStroke(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, POINTL*, LINEATTRS*, MIX) { return TRUE; }
BOOL PathStrokeFill(SURFOBJ*, PATHOBJ*, CLIPOBJ*, XFORMOBJ*, BRUSHOBJ*, LINEATTRS*, BRUSHOBJ*, POINTL*, MIX, FLONG) {
  return TRUE;
}
// No realization yet: the engine keeps the brush's solid colour.
BOOL PdlRealizeBrushBody(BRUSHOBJ*, SURFOBJ*, SURFOBJ*, SURFOBJ*, XLATEOBJ*, ULONG) { return FALSE; }
