// Stand-in for raster operations and bitmap output: the calls are accepted
// and draw nothing yet. Delete this file when the bitmap unit defines these
// functions.
#include "pdl/zqcmn/roadsteps.h"

BOOL PdlCopyBitsBody(SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*) { return TRUE; }
BOOL PdlBitBltBody(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, RECTL*, POINTL*, POINTL*, BRUSHOBJ*, POINTL*,
                   ROP4) {
  return TRUE;
}
BOOL PdlStretchBltBody(SURFOBJ*, SURFOBJ*, SURFOBJ*, CLIPOBJ*, XLATEOBJ*, COLORADJUSTMENT*, POINTL*, RECTL*, RECTL*,
                       POINTL*, ULONG) {
  return TRUE;
}
