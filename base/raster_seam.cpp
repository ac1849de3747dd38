// Stand-in for raster mode: the page is a one-bit engine bitmap that the
// engine draws itself; no image commands are sent yet, so raster pages leave
// as empty page sections. Delete this file when the raster unit defines these
// functions.
#include "pdl/zqcmn/escsteps.h"
#include "base/basedrv.h"

HSURF RasterEnableSurface(PDEV* pdev) {
  const DevmodeBasePart& dm = pdev->devmode.base;
  SIZEL size{dm.printableAreaDots[2] - dm.printableAreaDots[0], dm.printableAreaDots[3] - dm.printableAreaDots[1]};
  if (pdev->docOrientation == 2) std::swap(size.cx, size.cy);
  HBITMAP bmp = EngCreateBitmap(size, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);
  HSURF surf = reinterpret_cast<HSURF>(bmp);
  if (!surf) return nullptr;
  if (!EngAssociateSurface(surf, Native(pdev).hdev, 0)) {
    EngDeleteSurface(surf);
    return nullptr;
  }
  return surf;
}

void RasterStartPage(PDEV* pdev) {
  if (SURFOBJ* so = EngLockSurface(Native(pdev).surface)) {
    RECTL all{0, 0, so->sizlBitmap.cx, so->sizlBitmap.cy};
    EngEraseSurface(so, &all, 0xFFFFFFFF);
    EngUnlockSurface(so);
  }
}

BOOL RasterSendPage(PDEV*) { return TRUE; }

BOOL RasterStartBanding(PDEV*, POINTL* origin) {
  if (origin) *origin = POINTL{0, 0};
  return TRUE;
}

BOOL RasterNextBand(PDEV*, POINTL* origin) {
  if (origin) *origin = POINTL{-1, -1};
  return TRUE;
}

ULONG RasterDitherColor(PDEV*, ULONG, ULONG, ULONG*) { return DCR_SOLID; }
void RasterFlushBand(PDEV*) {}
