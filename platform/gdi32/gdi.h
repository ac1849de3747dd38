// Internals of gdi32: the objects behind pens, brushes, fonts, regions and DCs.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win32k/engine.h"
#include "win/wingdi.h"
#include "win/winddiui.h"

namespace gdi {

struct PenObj : plat::GdiObject {
  PenObj() : GdiObject(plat::GdiKind::Pen) {}
  LOGPEN lp{};
  bool stock = false;
};
struct BrushObj : plat::GdiObject {
  BrushObj() : GdiObject(plat::GdiKind::Brush) {}
  LOGBRUSH lb{};
  bool stock = false;
};
struct FontObj : plat::GdiObject {
  FontObj() : GdiObject(plat::GdiKind::Font) {}
  LOGFONTW lf{};
  bool stock = false;
};
struct RegionObj : plat::GdiObject {
  RegionObj() : GdiObject(plat::GdiKind::Region) {}
  std::vector<RECTL> rects;
};

// A drawing call kept for the bands of a page; run with the band's origin.
using BandOp = std::function<void(SURFOBJ* pso, POINTL origin)>;

struct DcObj : plat::GdiObject {
  DcObj() : GdiObject(plat::GdiKind::Dc) {}
  HDC self = nullptr;
  bool printer = false;
  bool infoOnly = false;
  // The printer's device.
  HDEV hdev = nullptr;
  HANDLE hPrinter = nullptr;
  std::u16string printerName, driverPath, dataFile;
  HMODULE gfxModule = nullptr, uiModule = nullptr;
  PFN_DrvDocumentEvent docEvent = nullptr;
  std::vector<uint8_t> devmode;
  int eventDepth = 0;
  bool inDoc = false, inPage = false;
  DWORD jobId = 0;
  std::vector<BandOp> journal;
  // A memory DC's bitmap, and the format of bitmaps compatible with the DC.
  HBITMAP bitmap = nullptr;
  ULONG compatFormat = BMF_24BPP;
  // Attributes.
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  COLORREF textColor = 0x000000, bkColor = 0xFFFFFF;
  UINT textAlign = TA_LEFT | TA_TOP;
  int bkMode = OPAQUE, rop2 = R2_COPYPEN, polyFill = 1, stretchMode = BLACKONWHITE;
  POINT cur{0, 0};
  bool hasClip = false;
  std::vector<RECTL> clip;
};

DcObj* FindDc(HDC h);
eng::Device* DeviceOf(DcObj* dc);
SURFOBJ* TargetOf(DcObj* dc);
// The surface behind a bitmap handle (an engine bitmap, or a resource bitmap's copy).
eng::Surface* BitmapSurface(HBITMAP h);
// A surface of a device-independent bitmap (BI_RGB or BI_BITFIELDS, its
// colour table taken); `bits` given: the caller's pixels, read in place and
// kept alive by the caller; else its own zeroed pixels. Null when refused.
HSURF NewDibSurface(const BITMAPINFO* pbmi, void* bits);
LONG DpiOf(DcObj* dc);
const LOGPEN& PenOf(DcObj* dc);
const LOGBRUSH& BrushOf(DcObj* dc);
const LOGFONTW& FontOf(DcObj* dc);

}  // namespace gdi
