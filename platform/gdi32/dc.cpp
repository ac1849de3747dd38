// Device contexts: printer DCs that drive the printer's graphics module
// through its function table (with the user-interface module's document
// events around each step), memory DCs, attributes, clipping and escapes.
#include <algorithm>
#include <cstring>

#include "platform/advapi32/regstore.h"
#include "platform/gdi32/gdi.h"
#include "win/kernel32.h"
#include "win/winspool.h"

namespace gdi {

DcObj* FindDc(HDC h) { return plat::GdiFindAs<DcObj>(h, plat::GdiKind::Dc); }
eng::Device* DeviceOf(DcObj* dc) { return dc ? eng::FindDevice(dc->hdev) : nullptr; }

SURFOBJ* TargetOf(DcObj* dc) {
  if (!dc) return nullptr;
  if (dc->printer) {
    eng::Device* d = DeviceOf(dc);
    return d ? EngLockSurface(d->surface) : nullptr;
  }
  eng::Surface* s = BitmapSurface(dc->bitmap);
  return s ? &s->so : nullptr;
}

LONG DpiOf(DcObj* dc) {
  eng::Device* d = DeviceOf(dc);
  return d && d->gdi.ulLogPixelsY ? static_cast<LONG>(d->gdi.ulLogPixelsY) : 96;
}

namespace {

// Sends a document event to the user-interface module; events raised while
// one is being handled (the module drawing or escaping on the DC) are not sent again.
// The registry reads of one event (the module's settings, printer data) are
// as of one look at the store.
int Event(DcObj* dc, int code, ULONG cbIn, PVOID pvIn, ULONG cbOut = 0, PVOID pvOut = nullptr) {
  if (!dc->docEvent || dc->eventDepth > 0) return DOCUMENTEVENT_SUCCESS;
  plat::reg::ReadScope scope;
  ++dc->eventDepth;
  int r = dc->docEvent(dc->hPrinter, dc->self, code, cbIn, pvIn, cbOut, pvOut);
  --dc->eventDepth;
  return r;
}

// A caller's DEVMODE whose header a DC can take: at least up to dmFields,
// and no larger than a DEVMODE with room for fields of a later version.
bool UsableDevmodeHeader(const DEVMODEW* pdm) {
  return pdm->dmSize >= offsetof(DEVMODEW, dmFields) + 4 && pdm->dmSize <= sizeof(DEVMODEW) + 64;
}

// The DEVMODE's bytes as its header counts them; empty without a usable one.
std::vector<uint8_t> CopyDevmode(const DEVMODEW* pdm) {
  std::vector<uint8_t> v;
  if (!pdm || !UsableDevmodeHeader(pdm)) return v;
  const auto* bytes = reinterpret_cast<const uint8_t*>(pdm);
  v.assign(bytes, bytes + pdm->dmSize + pdm->dmDriverExtra);
  return v;
}

DEVMODEW* Devmode(DcObj* dc) {
  return dc->devmode.empty() ? nullptr : reinterpret_cast<DEVMODEW*>(dc->devmode.data());
}

std::vector<uint8_t> StoredDevmode(HANDLE hPrinter) {
  DWORD needed = 0;
  GetPrinterW(hPrinter, 2, nullptr, 0, &needed);
  if (!needed) return {};
  std::vector<uint8_t> buf(needed);
  if (!GetPrinterW(hPrinter, 2, buf.data(), needed, &needed)) return {};
  return CopyDevmode(reinterpret_cast<PRINTER_INFO_2W*>(buf.data())->pDevMode);
}

// Enables a PDEV and its surface for the DC's devmode; the new device's handle, or null.
HDEV EnableDevice(DcObj* dc, DRVFN* fns, ULONG count, HDEV reuseTable) {
  auto d = std::make_unique<eng::Device>();
  if (eng::Device* prev = eng::FindDevice(reuseTable)) d->fn = prev->fn;
  for (ULONG i = 0; fns && i < count; ++i)
    if (fns[i].iFunc < INDEX_LAST) d->fn[fns[i].iFunc] = fns[i].pfn;
  d->module = dc->gfxModule;
  d->driverPath = dc->driverPath;
  d->dataFile = dc->dataFile;
  d->hPrinter = dc->hPrinter;
  eng::Device* raw = d.get();
  HDEV hdev = static_cast<HDEV>(plat::GdiAdd(std::move(d)));
  auto enable = raw->Fn<PFN_DrvEnablePDEV>(INDEX_DrvEnablePDEV);
  if (!hdev || !enable) {
    if (hdev) plat::GdiRemove(hdev);
    return nullptr;
  }
  HSURF patterns[HS_DDI_MAX] = {};
  std::u16string logAddress;
  raw->dhpdev = enable(Devmode(dc), logAddress.data(), HS_DDI_MAX, patterns, sizeof(GDIINFO),
                       reinterpret_cast<ULONG*>(&raw->gdi), sizeof(DEVINFO), &raw->devinfo, hdev,
                       dc->printerName.data(), dc->hPrinter);
  if (!raw->dhpdev) {
    plat::GdiRemove(hdev);
    return nullptr;
  }
  if (auto complete = raw->Fn<PFN_DrvCompletePDEV>(INDEX_DrvCompletePDEV)) complete(raw->dhpdev, hdev);
  return hdev;
}

bool EnableSurface(eng::Device* d) {
  auto enable = d->Fn<PFN_DrvEnableSurface>(INDEX_DrvEnableSurface);
  d->surface = enable ? enable(d->dhpdev) : nullptr;
  return d->surface != nullptr;
}

void DisableDevice(HDEV hdev) {
  eng::Device* d = eng::FindDevice(hdev);
  if (!d) return;
  if (d->surface)
    if (auto f = d->Fn<PFN_DrvDisableSurface>(INDEX_DrvDisableSurface)) f(d->dhpdev);
  if (auto f = d->Fn<PFN_DrvDisablePDEV>(INDEX_DrvDisablePDEV)) f(d->dhpdev);
  plat::GdiRemove(hdev);
}

void ReleasePrinterDc(DcObj* dc) {
  if (dc->hdev) DisableDevice(dc->hdev);
  dc->hdev = nullptr;
  if (dc->gfxModule) FreeLibrary(dc->gfxModule);
  if (dc->uiModule) FreeLibrary(dc->uiModule);
  if (dc->hPrinter) ClosePrinter(dc->hPrinter);
  dc->gfxModule = dc->uiModule = nullptr;
  dc->hPrinter = nullptr;
}

HDC NewDc(std::unique_ptr<DcObj> dc) {
  DcObj* raw = dc.get();
  raw->pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  raw->brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  raw->font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  HDC h = static_cast<HDC>(plat::GdiAdd(std::move(dc)));
  if (h) raw->self = h;
  return h;
}

// Sets one attribute of a DC and answers the one before (fail: no such DC).
template <class T>
T SwapAttr(HDC hdc, T DcObj::*field, T value, T fail) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return fail;
  std::swap(dc->*field, value);
  return value;
}
template <class T>
T GetAttr(HDC hdc, T DcObj::*field, T fail) {
  DcObj* dc = FindDc(hdc);
  return dc ? dc->*field : fail;
}

bool EqualsNoCase(const std::u16string& a, const char16_t* b) {
  std::u16string c(b);
  if (a.size() != c.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::towupper(a[i]) != std::towupper(c[i])) return false;
  return true;
}

HDC CreatePrinterDc(LPCWSTR driver, LPCWSTR device, const DEVMODEW* pdm, bool infoOnly) {
  if (!device || !*device || (driver && *driver && !EqualsNoCase(driver, u"WINSPOOL")) ||
      (pdm && !UsableDevmodeHeader(pdm))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto dc = std::make_unique<DcObj>();
  dc->printer = true;
  dc->infoOnly = infoOnly;
  dc->printerName = device;
  if (!OpenPrinterW(dc->printerName.data(), &dc->hPrinter, nullptr)) return nullptr;
  DWORD needed = 0;
  GetPrinterDriverW(dc->hPrinter, nullptr, 2, nullptr, 0, &needed);
  std::vector<uint8_t> info(needed ? needed : 1);
  if (!needed || !GetPrinterDriverW(dc->hPrinter, nullptr, 2, info.data(), needed, &needed)) {
    ReleasePrinterDc(dc.get());
    SetLastError(ERROR_UNKNOWN_PRINTER_DRIVER);
    return nullptr;
  }
  auto* di = reinterpret_cast<DRIVER_INFO_2W*>(info.data());
  dc->driverPath = di->pDriverPath ? di->pDriverPath : u"";
  dc->dataFile = di->pDataFile ? di->pDataFile : u"";
  if (di->pConfigFile && (dc->uiModule = LoadLibraryW(di->pConfigFile)))
    dc->docEvent = reinterpret_cast<PFN_DrvDocumentEvent>(
        reinterpret_cast<void*>(GetProcAddress(dc->uiModule, "DrvDocumentEvent")));
  dc->devmode = pdm ? CopyDevmode(pdm) : StoredDevmode(dc->hPrinter);

  // CREATEDCPRE may hand back a devmode of its own.
  std::u16string drv = driver ? driver : u"WINSPOOL";
  DOCEVENT_CREATEDCPRE pre{drv.data(), dc->printerName.data(), Devmode(dc.get()), infoOnly};
  DEVMODEW* replaced = nullptr;
  if (Event(dc.get(), DOCUMENTEVENT_CREATEDCPRE, sizeof pre, &pre, sizeof replaced, &replaced) ==
      DOCUMENTEVENT_FAILURE) {
    ReleasePrinterDc(dc.get());
    SetLastError(ERROR_CANCELLED);
    return nullptr;
  }
  if (replaced) dc->devmode = CopyDevmode(replaced);

  dc->gfxModule = LoadLibraryW(dc->driverPath.c_str());
  auto enableDriver = dc->gfxModule ? reinterpret_cast<PFN_DrvEnableDriver>(reinterpret_cast<void*>(
                                          GetProcAddress(dc->gfxModule, "DrvEnableDriver")))
                                    : nullptr;
  DRVENABLEDATA ded{};
  HDEV hdev = nullptr;
  if (enableDriver && enableDriver(DDI_DRIVER_VERSION_NT4, sizeof ded, &ded))
    hdev = EnableDevice(dc.get(), ded.pdrvfn, ded.c, nullptr);
  dc->hdev = hdev;
  eng::Device* d = eng::FindDevice(hdev);
  if (!d || !EnableSurface(d)) {
    DEVMODEW* none = nullptr;
    Event(dc.get(), DOCUMENTEVENT_CREATEDCPOST, sizeof none, &none);
    ReleasePrinterDc(dc.get());
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (SURFOBJ* so = EngLockSurface(d->surface)) dc->compatFormat = so->iBitmapFormat;
  DcObj* raw = dc.get();
  HDC h = NewDc(std::move(dc));
  DEVMODEW* used = Devmode(raw);
  Event(raw, DOCUMENTEVENT_CREATEDCPOST, sizeof used, &used);
  return h;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

extern "C" {

HDC CreateDCW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR /*pszPort*/, const DEVMODEW* pdm) {
  return CreatePrinterDc(pwszDriver, pwszDevice, pdm, false);
}

HDC CreateICW(LPCWSTR pwszDriver, LPCWSTR pwszDevice, LPCWSTR /*pszPort*/, const DEVMODEW* pdm) {
  return CreatePrinterDc(pwszDriver, pwszDevice, pdm, true);
}

HDC CreateCompatibleDC(HDC hdc) {
  DcObj* ref = hdc ? FindDc(hdc) : nullptr;
  if (hdc && !ref) return nullptr;
  auto dc = std::make_unique<DcObj>();
  dc->compatFormat = ref ? ref->compatFormat : BMF_24BPP;
  DcObj* raw = dc.get();
  HDC h = NewDc(std::move(dc));
  // A new memory DC holds a one-pixel monochrome bitmap.
  HBITMAP mono = CreateBitmap(1, 1, 1, 1, nullptr);
  if (h && mono) SelectObject(h, mono);
  (void)raw;
  return h;
}

BOOL DeleteDC(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (dc->printer) {
    if (dc->inDoc) AbortDoc(hdc);
    Event(dc, DOCUMENTEVENT_DELETEDC, 0, nullptr);
    ReleasePrinterDc(dc);
  } else if (eng::Surface* s = BitmapSurface(dc->bitmap)) {
    s->selectedInto = nullptr;
  }
  return plat::GdiRemove(hdc) ? TRUE : FALSE;
}

HDC ResetDCW(HDC hdc, const DEVMODEW* pdm) {
  DcObj* dc = FindDc(hdc);
  if (!dc || !dc->printer || dc->inPage) return nullptr;
  // A DEVMODE is refused as CreateDC refuses it, before the driver sees it;
  // the driver gets a copy as large as its header says. Without one the DC
  // is reset to the printer's default.
  if (pdm && !UsableDevmodeHeader(pdm)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::vector<uint8_t> given = pdm ? CopyDevmode(pdm) : StoredDevmode(dc->hPrinter);
  const DEVMODEW* in = given.empty() ? nullptr : reinterpret_cast<const DEVMODEW*>(given.data());
  DEVMODEW* replaced = nullptr;
  if (Event(dc, DOCUMENTEVENT_RESETDCPRE, sizeof in, &in, sizeof replaced, &replaced) == DOCUMENTEVENT_FAILURE)
    return nullptr;
  std::vector<uint8_t> old = dc->devmode;
  dc->devmode = replaced ? CopyDevmode(replaced) : in ? given : old;
  HDEV oldDev = dc->hdev;
  HDEV newDev = EnableDevice(dc, nullptr, 0, oldDev);
  eng::Device* od = eng::FindDevice(oldDev);
  eng::Device* nd = eng::FindDevice(newDev);
  auto reset = od ? od->Fn<PFN_DrvResetPDEV>(INDEX_DrvResetPDEV) : nullptr;
  if (!nd || (reset && !reset(od->dhpdev, nd->dhpdev))) {
    if (nd) DisableDevice(newDev);
    dc->devmode = old;
    return nullptr;
  }
  DisableDevice(oldDev);
  dc->hdev = newDev;
  if (!EnableSurface(nd)) {
    DisableDevice(newDev);
    dc->hdev = nullptr;
    return nullptr;
  }
  DEVMODEW* used = Devmode(dc);
  Event(dc, DOCUMENTEVENT_RESETDCPOST, sizeof used, &used);
  return hdc;
}

int GetDeviceCaps(HDC hdc, int index) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return 0;
  eng::Device* d = DeviceOf(dc);
  if (!d) {
    eng::Surface* s = BitmapSurface(dc->bitmap);
    switch (index) {
      case TECHNOLOGY: return DT_RASDISPLAY;
      case HORZRES: return s ? s->so.sizlBitmap.cx : 0;
      case VERTRES: return s ? s->so.sizlBitmap.cy : 0;
      case BITSPIXEL: return s ? static_cast<int>(eng::BitsPerPixel(s->so.iBitmapFormat)) : 0;
      case PLANES: return 1;
      case LOGPIXELSX: case LOGPIXELSY: return 96;
      case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP;
      default: return 0;
    }
  }
  const GDIINFO& g = d->gdi;
  switch (index) {
    case DRIVERVERSION: return static_cast<int>(g.ulVersion);
    case TECHNOLOGY: return static_cast<int>(g.ulTechnology);
    case HORZSIZE: return static_cast<int>(g.ulHorzSize);
    case VERTSIZE: return static_cast<int>(g.ulVertSize);
    case HORZRES: return static_cast<int>(g.ulHorzRes);
    case VERTRES: return static_cast<int>(g.ulVertRes);
    case BITSPIXEL: return static_cast<int>(g.cBitsPixel);
    case PLANES: return static_cast<int>(g.cPlanes);
    case NUMCOLORS: return static_cast<int>(g.ulNumColors);
    case NUMBRUSHES: case NUMPENS: return -1;
    case NUMFONTS: return static_cast<int>(d->devinfo.cFonts);
    case TEXTCAPS: return static_cast<int>(g.flTextCaps);
    case RASTERCAPS: {
      eng::Surface* s = eng::FindSurface(d->surface);
      return RC_BITBLT | RC_STRETCHBLT | RC_STRETCHDIB | RC_DI_BITMAP | (s && s->banding ? RC_BANDING : 0);
    }
    case CLIPCAPS: return 1;
    case ASPECTX: return static_cast<int>(g.ulAspectX);
    case ASPECTY: return static_cast<int>(g.ulAspectY);
    case ASPECTXY: return static_cast<int>(g.ulAspectXY);
    case LOGPIXELSX: return static_cast<int>(g.ulLogPixelsX);
    case LOGPIXELSY: return static_cast<int>(g.ulLogPixelsY);
    case PHYSICALWIDTH: return g.szlPhysSize.cx;
    case PHYSICALHEIGHT: return g.szlPhysSize.cy;
    case PHYSICALOFFSETX: return g.ptlPhysOffset.x;
    case PHYSICALOFFSETY: return g.ptlPhysOffset.y;
    default: return 0;
  }
}

int StartDocW(HDC hdc, const DOCINFOW* lpdi) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || dc->infoOnly || dc->inDoc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return SP_ERROR;
  }
  const DOCINFOW* in = lpdi;
  if (Event(dc, DOCUMENTEVENT_STARTDOC, sizeof in, &in) == DOCUMENTEVENT_FAILURE) return SP_ERROR;
  std::u16string name = lpdi && lpdi->lpszDocName ? lpdi->lpszDocName : u"";
  std::u16string output = lpdi && lpdi->lpszOutput ? lpdi->lpszOutput : u"";
  std::u16string datatype = u"RAW";
  DOC_INFO_1W di1{name.data(), output.empty() ? nullptr : output.data(), datatype.data()};
  dc->jobId = StartDocPrinterW(dc->hPrinter, 1, reinterpret_cast<LPBYTE>(&di1));
  if (!dc->jobId) return SP_ERROR;
  auto start = d->Fn<PFN_DrvStartDoc>(INDEX_DrvStartDoc);
  if (start && !start(EngLockSurface(d->surface), lpdi && lpdi->lpszDocName ? name.data() : nullptr, dc->jobId)) {
    AbortPrinter(dc->hPrinter);
    dc->jobId = 0;
    return SP_ERROR;
  }
  dc->inDoc = true;
  DWORD job = dc->jobId;
  if (Event(dc, DOCUMENTEVENT_STARTDOCPOST, sizeof job, &job) == DOCUMENTEVENT_FAILURE) {
    AbortDoc(hdc);
    return SP_ERROR;
  }
  return static_cast<int>(job);
}

int StartPage(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || !dc->inDoc) return SP_ERROR;
  if (dc->inPage) return 1;
  // What the user-interface module draws at this event belongs to the page.
  dc->journal.clear();
  dc->inPage = true;
  if (Event(dc, DOCUMENTEVENT_STARTPAGE, 0, nullptr) == DOCUMENTEVENT_FAILURE) {
    dc->inPage = false;
    dc->journal.clear();
    return SP_ERROR;
  }
  StartPagePrinter(dc->hPrinter);
  eng::Surface* s = eng::FindSurface(d->surface);
  if (!(s && s->banding)) {
    auto start = d->Fn<PFN_DrvStartPage>(INDEX_DrvStartPage);
    if (start && !start(&s->so)) {
      dc->inPage = false;
      return SP_ERROR;
    }
  }
  return 1;
}

int EndPage(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || !dc->inDoc || !dc->inPage) return SP_ERROR;
  if (Event(dc, DOCUMENTEVENT_ENDPAGE, 0, nullptr) == DOCUMENTEVENT_FAILURE) return SP_ERROR;
  eng::Surface* s = eng::FindSurface(d->surface);
  bool ok = true;
  if (s && s->banding) {
    // The page is drawn band by band: every recorded call again for each band.
    auto startBand = d->Fn<PFN_DrvStartBanding>(INDEX_DrvStartBanding);
    auto nextBand = d->Fn<PFN_DrvNextBand>(INDEX_DrvNextBand);
    POINTL origin{0, 0};
    ok = startBand && nextBand && startBand(&s->so, &origin);
    for (int guard = 0; ok && origin.x != -1 && guard < 100000; ++guard) {
      for (BandOp& op : dc->journal) op(&s->so, origin);
      ok = nextBand(&s->so, &origin);
    }
  } else if (auto send = d->Fn<PFN_DrvSendPage>(INDEX_DrvSendPage)) {
    ok = send(&s->so);
  }
  dc->journal.clear();
  dc->inPage = false;
  EndPagePrinter(dc->hPrinter);
  return ok ? 1 : SP_ERROR;
}

int EndDoc(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || !dc->inDoc) return SP_ERROR;
  if (dc->inPage) EndPage(hdc);
  if (Event(dc, DOCUMENTEVENT_ENDDOC, 0, nullptr) == DOCUMENTEVENT_FAILURE) return SP_ERROR;
  auto end = d->Fn<PFN_DrvEndDoc>(INDEX_DrvEndDoc);
  BOOL ok = end ? end(EngLockSurface(d->surface), 0) : TRUE;
  DWORD err = ok ? ERROR_SUCCESS : GetLastError();
  // A job the spooler could not deliver is not printed, whatever the driver said.
  if (!EndDocPrinter(dc->hPrinter)) {
    err = GetLastError();
    ok = FALSE;
  }
  dc->inDoc = false;
  dc->jobId = 0;
  Event(dc, DOCUMENTEVENT_ENDDOCPOST, 0, nullptr);
  // The caller learns why the job failed, not what the event's calls left.
  if (!ok && err != ERROR_SUCCESS) SetLastError(err);
  return ok ? 1 : SP_ERROR;
}

int AbortDoc(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || !dc->inDoc) return SP_ERROR;
  Event(dc, DOCUMENTEVENT_ABORTDOC, 0, nullptr);
  if (auto end = d->Fn<PFN_DrvEndDoc>(INDEX_DrvEndDoc)) end(EngLockSurface(d->surface), ED_ABORTDOC);
  AbortPrinter(dc->hPrinter);
  dc->inDoc = dc->inPage = false;
  dc->journal.clear();
  dc->jobId = 0;
  return 1;
}

int SetAbortProc(HDC hdc, ABORTPROC) { return FindDc(hdc) ? 1 : SP_ERROR; }

int ExtEscape(HDC hdc, int iEscape, int cjInput, LPCSTR lpInData, int cjOutput, LPSTR lpOutData) {
  DcObj* dc = FindDc(hdc);
  eng::Device* d = DeviceOf(dc);
  if (!d || cjInput < 0 || cjOutput < 0) return -1;
  DOCEVENT_ESCAPE ev{iEscape, cjInput, const_cast<LPSTR>(lpInData)};
  if (Event(dc, DOCUMENTEVENT_ESCAPE, sizeof ev, &ev) == DOCUMENTEVENT_FAILURE) return -1;
  auto esc = d->Fn<PFN_DrvEscape>(INDEX_DrvEscape);
  if (!esc) return 0;
  return static_cast<int>(esc(EngLockSurface(d->surface), static_cast<ULONG>(iEscape), static_cast<ULONG>(cjInput),
                              const_cast<LPSTR>(lpInData), static_cast<ULONG>(cjOutput), lpOutData));
}

int Escape(HDC hdc, int iEscape, int cjIn, LPCSTR pvIn, LPVOID pvOut) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return SP_ERROR;
  switch (iEscape) {
    case QUERYESCSUPPORT: {
      if (cjIn < static_cast<int>(sizeof(DWORD)) || !pvIn) return 0;
      DWORD code;
      std::memcpy(&code, pvIn, sizeof code);
      switch (code) {
        case QUERYESCSUPPORT: case SETCOPYCOUNT: case STARTDOC: case ENDDOC: case NEWFRAME: case ABORTDOC:
        case SETABORTPROC: return 1;
        default: return ExtEscape(hdc, QUERYESCSUPPORT, sizeof code, reinterpret_cast<LPCSTR>(&code), 0, nullptr);
      }
    }
    case SETCOPYCOUNT:
      return ExtEscape(hdc, SETCOPYCOUNT, cjIn, pvIn, pvOut ? static_cast<int>(sizeof(DWORD)) : 0,
                       static_cast<LPSTR>(pvOut));
    case STARTDOC: {
      std::u16string name;
      for (int i = 0; pvIn && i < cjIn && pvIn[i]; ++i) name += static_cast<char16_t>(static_cast<uint8_t>(pvIn[i]));
      DOCINFOW di{sizeof(DOCINFOW), name.c_str(), nullptr, nullptr, 0};
      return StartDocW(hdc, &di) > 0 ? StartPage(hdc) : SP_ERROR;
    }
    case NEWFRAME: return EndPage(hdc) > 0 ? StartPage(hdc) : SP_ERROR;
    case ENDDOC: return EndDoc(hdc);
    case ABORTDOC: return AbortDoc(hdc);
    case SETABORTPROC: return 1;
    default: return ExtEscape(hdc, iEscape, cjIn, pvIn, 0, static_cast<LPSTR>(pvOut));
  }
}

COLORREF SetTextColor(HDC hdc, COLORREF color) { return SwapAttr(hdc, &DcObj::textColor, color, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return GetAttr(hdc, &DcObj::textColor, CLR_INVALID); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return SwapAttr(hdc, &DcObj::bkColor, color, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return GetAttr(hdc, &DcObj::bkColor, CLR_INVALID); }
int SetBkMode(HDC hdc, int mode) {
  return mode == TRANSPARENT || mode == OPAQUE ? SwapAttr(hdc, &DcObj::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC hdc) { return GetAttr(hdc, &DcObj::bkMode, 0); }
UINT SetTextAlign(HDC hdc, UINT align) { return SwapAttr(hdc, &DcObj::textAlign, align, static_cast<UINT>(GDI_ERROR)); }
UINT GetTextAlign(HDC hdc) { return GetAttr(hdc, &DcObj::textAlign, static_cast<UINT>(GDI_ERROR)); }
int SetROP2(HDC hdc, int rop2) {
  return rop2 >= R2_BLACK && rop2 <= R2_WHITE ? SwapAttr(hdc, &DcObj::rop2, rop2, 0) : 0;
}
int GetROP2(HDC hdc) { return GetAttr(hdc, &DcObj::rop2, 0); }
int SetPolyFillMode(HDC hdc, int mode) {
  return mode == 1 || mode == 2 ? SwapAttr(hdc, &DcObj::polyFill, mode, 0) : 0;
}
int SetStretchBltMode(HDC hdc, int mode) {
  return mode >= BLACKONWHITE && mode <= HALFTONE ? SwapAttr(hdc, &DcObj::stretchMode, mode, 0) : 0;
}
int SetMapMode(HDC hdc, int iMode) {
  // Only device units exist on this system.
  return FindDc(hdc) && iMode == MM_TEXT ? MM_TEXT : 0;
}
int GetMapMode(HDC hdc) { return FindDc(hdc) ? MM_TEXT : 0; }
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt) {
  if (lppt) *lppt = POINT{0, 0};
  return FindDc(hdc) && x == 0 && y == 0;
}
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT lppt) { return SetViewportOrgEx(hdc, x, y, lppt); }
int SaveDC(HDC hdc) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(DcObj::Saved{dc->pen, dc->brush, dc->font, dc->bitmap, dc->textColor, dc->bkColor,
                                   dc->textAlign, dc->bkMode, dc->rop2, dc->polyFill, dc->stretchMode, dc->cur,
                                   dc->hasClip, dc->clip});
  return static_cast<int>(dc->saved.size());
}

// Restores saved state n (a negative n counts back from the latest) and
// drops it and every state saved after it.
BOOL RestoreDC(HDC hdc, int n) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return FALSE;
  int depth = static_cast<int>(dc->saved.size());
  int level = n < 0 ? depth + 1 + n : n;
  if (level < 1 || level > depth) return FALSE;
  DcObj::Saved s = dc->saved[static_cast<size_t>(level - 1)];
  dc->saved.resize(static_cast<size_t>(level - 1));
  dc->pen = s.pen;
  dc->brush = s.brush;
  dc->font = s.font;
  // The bitmap goes back through SelectObject, so that it changes hands properly.
  if (s.bitmap != dc->bitmap && plat::GdiFind(s.bitmap)) SelectObject(hdc, s.bitmap);
  dc->textColor = s.textColor;
  dc->bkColor = s.bkColor;
  dc->textAlign = s.textAlign;
  dc->bkMode = s.bkMode;
  dc->rop2 = s.rop2;
  dc->polyFill = s.polyFill;
  dc->stretchMode = s.stretchMode;
  dc->cur = s.cur;
  dc->hasClip = s.hasClip;
  dc->clip = s.clip;
  return TRUE;
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return ERROR;
  if (!hrgn) {
    dc->hasClip = false;
    dc->clip.clear();
    return SIMPLEREGION;
  }
  auto* r = plat::GdiFindAs<RegionObj>(hrgn, plat::GdiKind::Region);
  if (!r) return ERROR;
  dc->hasClip = true;
  dc->clip = r->rects;
  return dc->clip.empty() ? NULLREGION : dc->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipRgn(HDC hdc, HRGN hrgn) {
  DcObj* dc = FindDc(hdc);
  auto* r = plat::GdiFindAs<RegionObj>(hrgn, plat::GdiKind::Region);
  if (!dc || !r) return -1;
  if (!dc->hasClip) return 0;
  r->rects = dc->clip;
  return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  DcObj* dc = FindDc(hdc);
  if (!dc) return ERROR;
  RECTL r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  if (!dc->hasClip) {
    dc->clip = {r};
    dc->hasClip = true;
  } else {
    std::vector<RECTL> next;
    for (const RECTL& c : dc->clip) {
      RECTL k{std::max(c.left, r.left), std::max(c.top, r.top), std::min(c.right, r.right),
              std::min(c.bottom, r.bottom)};
      if (k.right > k.left && k.bottom > k.top) next.push_back(k);
    }
    dc->clip = next;
  }
  dc->clip.erase(std::remove_if(dc->clip.begin(), dc->clip.end(),
                                [](const RECTL& k) { return k.right <= k.left || k.bottom <= k.top; }),
                 dc->clip.end());
  return dc->clip.empty() ? NULLREGION : dc->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int GetClipBox(HDC hdc, LPRECT lprect) {
  DcObj* dc = FindDc(hdc);
  SURFOBJ* so = TargetOf(dc);
  if (!dc || !lprect) return ERROR;
  RECT all{0, 0, so ? so->sizlBitmap.cx : 0, so ? so->sizlBitmap.cy : 0};
  if (!dc->hasClip) {
    *lprect = all;
    return SIMPLEREGION;
  }
  if (dc->clip.empty()) {
    *lprect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  RECT u = dc->clip[0];
  for (const RECTL& c : dc->clip)
    u = RECT{std::min(u.left, c.left), std::min(u.top, c.top), std::max(u.right, c.right),
             std::max(u.bottom, c.bottom)};
  *lprect = u;
  return dc->clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

}  // extern "C"
