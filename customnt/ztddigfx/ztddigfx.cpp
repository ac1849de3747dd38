// The DDI entry layer: DrvEnableDriver, the function table, the `Drv*`
// entries and their `Custom*` twins.
#include "settings/workmem.h"
#include "customnt/ztddigfx/ztddigfx.h"

#include <cstdarg>
#include <cstring>

#include "base/basedrv.h"
#include "base/kmsettings.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/zqiesc.h"
#include "pdl/zqcmn/streamnt.h"
#include "settings/devmode_default.h"

namespace {

// Presents the driver to the graphics engine: DrvEnableDriver hands over a function table, and
// calls then arrive through its entries, most of which pass their arguments straight to the Base
// layer. Enabling a PDEV, enabling its surface, escapes and text take a detour through Custom
// functions, which settle the job's settings, choose the surface type or pick a handler before
// falling back to Base. The PDEV made by CustomEnablePDEV is the shared state: later calls get it
// as a handle or through the surface's dhpdev, and the detours check its signatures before reading
// it.
constexpr ULONG kPoolTag = kDriverPoolTag;

// Packs the variable arguments into a va_list because EngDebugPrint takes one rather than the
// arguments themselves.
void DebugPrint(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  EngDebugPrint("", format, ap);
  va_end(ap);
}

// The caller passes its own __LINE__, since the macro used in here would report this function's
// line for each failure.
void Failed(int line, const char* what) { DebugPrint("%s (%d): %s failed.\n", SourceFileName(__FILE__), line, what); }

// A plain cast with no check: a handle that came from the engine must pass _bValidatePDEV before
// its fields are read.
PDEV* AsPdev(DHPDEV h) { return reinterpret_cast<PDEV*>(h); }

// Both settings must hold. CustomEnableSurface uses this to choose between a one-bit device
// surface and the Base surface, and reads the devmode through it, so validate the PDEV first.
bool OneBitPdl(const PDEV* pdev) {
  return pdev->devmode.ext.f1Plane1Bit_Check == 1 && pdev->devmode.base.lpGraphicsMode == 2;
}

// ---- Drv* entries: each calls its Custom* twin ----------------------------------

DHPDEV DrvEnablePDEV(DEVMODEW* pdm, LPWSTR logAddress, ULONG cPat, HSURF* patterns, ULONG cjCaps, ULONG* caps,
                     ULONG cjDevInfo, DEVINFO* devinfo, HDEV hdev, LPWSTR deviceName, HANDLE printer) {
  return CustomEnablePDEV(pdm, logAddress, cPat, patterns, cjCaps, caps, cjDevInfo, devinfo, hdev, deviceName,
                          printer);
}
// An entry without a Custom twin goes directly to Base. To add behaviour to one, give it a twin
// and call that here; its table row stays as it is.
BOOL DrvResetPDEV(DHPDEV oldPdev, DHPDEV newPdev) { return BaseResetPDEV(oldPdev, newPdev); }
VOID DrvCompletePDEV(DHPDEV dhpdev, HDEV hdev) { BaseCompletePDEV(dhpdev, hdev); }
VOID DrvDisablePDEV(DHPDEV dhpdev) { BaseDisablePDEV(dhpdev); }
HSURF DrvEnableSurface(DHPDEV dhpdev) { return CustomEnableSurface(dhpdev); }
VOID DrvDisableSurface(DHPDEV dhpdev) { BaseDisableSurface(dhpdev); }
BOOL DrvStartDoc(SURFOBJ* pso, LPWSTR docName, DWORD jobId) { return BaseStartDoc(pso, docName, jobId); }
BOOL DrvEndDoc(SURFOBJ* pso, FLONG fl) { return BaseEndDoc(pso, fl); }
BOOL DrvStartPage(SURFOBJ* pso) { return BaseStartPage(pso); }
BOOL DrvSendPage(SURFOBJ* pso) { return BaseSendPage(pso); }
BOOL DrvStartBanding(SURFOBJ* pso, POINTL* origin) { return BaseStartBanding(pso, origin); }
BOOL DrvNextBand(SURFOBJ* pso, POINTL* origin) { return BaseNextBand(pso, origin); }
ULONG DrvEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  return CustomEscape(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}
ULONG DrvDrawEscape(SURFOBJ* pso, ULONG iEsc, CLIPOBJ* pco, RECTL* prcl, ULONG cjIn, PVOID pvIn) {
  return BaseDrawEscape(pso, iEsc, pco, prcl, cjIn, pvIn);
}
BOOL DrvCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* dstRect, POINTL* srcPt) {
  return BaseCopyBits(dst, src, pco, pxlo, dstRect, srcPt);
}
BOOL DrvBitBlt(SURFOBJ* trg, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* trgRect,
               POINTL* srcPt, POINTL* maskPt, BRUSHOBJ* pbo, POINTL* brushOrg, ROP4 rop4) {
  return BaseBitBlt(trg, src, mask, pco, pxlo, trgRect, srcPt, maskPt, pbo, brushOrg, rop4);
}
BOOL DrvStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* pco, XLATEOBJ* pxlo, COLORADJUSTMENT* pca,
                   POINTL* htOrg, RECTL* dstRect, RECTL* srcRect, POINTL* maskPt, ULONG mode) {
  return BaseStretchBlt(dst, src, mask, pco, pxlo, pca, htOrg, dstRect, srcRect, maskPt, mode);
}
BOOL DrvStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                   LINEATTRS* la, MIX mix) {
  return BaseStrokePath(pso, ppo, pco, pxo, pbo, brushOrg, la, mix);
}
BOOL DrvFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix,
                 FLONG options) {
  return BaseFillPath(pso, ppo, pco, pbo, brushOrg, mix, options);
}
BOOL DrvStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke,
                          LINEATTRS* la, BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options) {
  return BaseStrokeAndFillPath(pso, ppo, pco, pxo, stroke, la, fill, brushOrg, mix, options);
}
BOOL DrvTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix) {
  return CustomTextOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
}
ULONG DrvGetGlyphMode(DHPDEV dhpdev, FONTOBJ* pfo) { return BaseGetGlyphMode(dhpdev, pfo); }
BOOL DrvRealizeBrush(BRUSHOBJ* pbo, SURFOBJ* target, SURFOBJ* pattern, SURFOBJ* mask, XLATEOBJ* pxlo,
                     ULONG hatch) {
  return BaseRealizeBrush(pbo, target, pattern, mask, pxlo, hatch);
}
// This entry has no Custom twin, so the PDEV check is made here, before Base sees the handle.
ULONG DrvDitherColor(DHPDEV dhpdev, ULONG mode, ULONG rgb, ULONG* pul) {
  PDEV* pdev = AsPdev(dhpdev);
  if (!_bValidatePDEV(pdev)) {
    Failed(__LINE__, "_bValidatePDEV");
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return BaseDitherColor(dhpdev, mode, rgb, pul);
}

// Erases the signature so that differently typed entries fit one table. The compiler therefore
// can't notice a row whose index and function don't belong together, and the engine would call it
// with the wrong arguments.
template <class F>
PFN Fn(F f) {
  return reinterpret_cast<PFN>(reinterpret_cast<void*>(f));
}

// Work buffers of DrvEnablePDEV, freed on every path.
struct WorkDevmodes {
  // The null defaults let the destructor run after a partial setup: CustomEnablePDEV can return
  // after any failed step and only what was obtained is released.
  DriverDevmode* dm = nullptr;
  DriverDevmode* stored = nullptr;
  StrDllHandle strings = nullptr;
  ~WorkDevmodes() {
    if (dm) EngFreeMem(dm);
    if (stored) EngFreeMem(stored);
    if (strings) StrDllCloseKernel(strings);
  }
};

// Copies at most LF_FACESIZE - 1 characters, 31 for the usual size of 32, and always terminates.
// What follows the terminator is left alone, so the caller clears the structure first.
void SetFace(LOGFONTW& lf, const char16_t* face) {
  size_t i = 0;
  for (; face[i] && i + 1 < LF_FACESIZE; ++i) lf.lfFaceName[i] = face[i];
  lf.lfFaceName[i] = 0;
}

}  // namespace

// The row order is free because each row carries its index, but the number of rows must match
// kDrvFnCount. Too many fail to compile; too few compile, leaving zeroed rows that DrvEnableDriver
// still reports to the engine.
const DRVFN DrvFnTable[kDrvFnCount] = {
    {INDEX_DrvEnablePDEV, Fn(DrvEnablePDEV)},
    {INDEX_DrvResetPDEV, Fn(DrvResetPDEV)},
    {INDEX_DrvCompletePDEV, Fn(DrvCompletePDEV)},
    {INDEX_DrvDisablePDEV, Fn(DrvDisablePDEV)},
    {INDEX_DrvEnableSurface, Fn(DrvEnableSurface)},
    {INDEX_DrvDisableSurface, Fn(DrvDisableSurface)},
    {INDEX_DrvStartDoc, Fn(DrvStartDoc)},
    {INDEX_DrvEndDoc, Fn(DrvEndDoc)},
    {INDEX_DrvStartPage, Fn(DrvStartPage)},
    {INDEX_DrvSendPage, Fn(DrvSendPage)},
    {INDEX_DrvStartBanding, Fn(DrvStartBanding)},
    {INDEX_DrvNextBand, Fn(DrvNextBand)},
    {INDEX_DrvEscape, Fn(DrvEscape)},
    {INDEX_DrvDrawEscape, Fn(DrvDrawEscape)},
    {INDEX_DrvCopyBits, Fn(DrvCopyBits)},
    {INDEX_DrvBitBlt, Fn(DrvBitBlt)},
    {INDEX_DrvStretchBlt, Fn(DrvStretchBlt)},
    {INDEX_DrvStrokePath, Fn(DrvStrokePath)},
    {INDEX_DrvFillPath, Fn(DrvFillPath)},
    {INDEX_DrvStrokeAndFillPath, Fn(DrvStrokeAndFillPath)},
    {INDEX_DrvTextOut, Fn(DrvTextOut)},
    {INDEX_DrvGetGlyphMode, Fn(DrvGetGlyphMode)},
    {INDEX_DrvRealizeBrush, Fn(DrvRealizeBrush)},
    {INDEX_DrvDitherColor, Fn(DrvDitherColor)},
};

// Refuses an engine older than the NT4 interface or a structure too small for the three fields set
// below. A newer engine is accepted but still told NT4, the level this table is offered at. The
// table is static, so the pointer stays valid after the return.
BOOL DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded) {
  if (iEngineVersion < DDI_DRIVER_VERSION_NT4 || cj < sizeof(DRVENABLEDATA) || !pded) {
    EngSetLastError(ERROR_BAD_DRIVER_LEVEL);
    return FALSE;
  }
  pded->iDriverVersion = DDI_DRIVER_VERSION_NT4;
  pded->c = kDrvFnCount;
  pded->pdrvfn = const_cast<DRVFN*>(DrvFnTable);
  return TRUE;
}

// Null is rejected, but any other pointer is read, so it must point to readable memory. Both
// signature fields have to match.
BOOL _bValidatePDEV(const PDEV* pdev) {
  return pdev && pdev->signature == kPdevSignature && pdev->signature2 == kPdevSignature;
}

// Takes the resolution from the finished PDEV, so it can run only after BaseEnablePDEV has
// succeeded. It writes fields up to cFonts, and the caller must have checked that the DEVINFO
// reaches that far.
void SetDefaultDevinfoFonts(PDEV* pdev, DEVINFO* di) {
  if (!pdev || !di) return;
  const LONG r = static_cast<uint16_t>(pdev->devmode.base.mirror.dmPrintQuality);
  // Adding 36, half of 72, rounds to the nearest pixel: 600 dpi gives 6036 / 72 = 83, and 400 dpi
  // gives 4036 / 72 = 56, where plain division would give 55.
  const LONG h = (r * 10 + 36) / 72;  // 10 points in device pixels
  const bool pdl = pdev->devmode.base.lpGraphicsMode == 2;
  LOGFONTW& def = di->lfDefaultFont;
  std::memset(&def, 0, sizeof def);
  def.lfHeight = h;
  // At 600 dpi the width is 83 / 2 = 41, a half-width cell. In the other modes zero lets the font
  // mapper choose the width from the height.
  def.lfWidth = pdl ? h / 2 : 0;
  def.lfWeight = pdl ? FW_NORMAL : 0;
  def.lfCharSet = SHIFTJIS_CHARSET;
  def.lfOutPrecision = pdl ? OUT_CHARACTER_PRECIS : 0;
  def.lfClipPrecision = pdl ? CLIP_CHARACTER_PRECIS : 0;
  def.lfPitchAndFamily = FIXED_PITCH | FF_ROMAN;
  // Without a face name the mapper chooses by the other fields, such as character set, pitch and
  // family.
  if (pdl) SetFace(def, u"HG明朝L");
  std::memset(&di->lfAnsiVarFont, 0, sizeof(LOGFONTW));
  di->lfAnsiVarFont.lfHeight = h;
  di->lfAnsiVarFont.lfPitchAndFamily = VARIABLE_PITCH | FF_ROMAN;
  std::memset(&di->lfAnsiFixFont, 0, sizeof(LOGFONTW));
  di->lfAnsiFixFont.lfHeight = h;
  di->lfAnsiFixFont.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  di->cFonts = 0;  // resident printer fonts are not enumerated to GDI
}

// Builds the devmode in layers, each over the last: driver defaults, the caller's settings, then
// the printer's installed options. Page geometry comes after them because it depends on the
// result. Null means failure, and the work buffers are released on the way out.
DHPDEV CustomEnablePDEV(DEVMODEW* pdm, LPWSTR logAddress, ULONG cPat, HSURF* patterns, ULONG cjCaps, ULONG* caps,
                        ULONG cjDevInfo, DEVINFO* devinfo, HDEV hdev, LPWSTR deviceName, HANDLE printer) {
  if (!pdm) return nullptr;
  WorkDevmodes work;
  work.strings = StrDllOpenKernel();
  if (!work.strings) return nullptr;
  // Both buffers must hold a whole DriverDevmode, since the copy below writes
  // sizeof(DriverDevmode) bytes. The assertion ties the offset and extension constants to that
  // size.
  const ULONG size = PdlGetDevmodeExtSize() + static_cast<ULONG>(kDmExtOffset);
  static_assert(kDmExtSize + kDmExtOffset == sizeof(DriverDevmode));
  work.dm = static_cast<DriverDevmode*>(EngAllocMem(FL_ZERO_MEMORY, size, kPoolTag));
  work.stored = static_cast<DriverDevmode*>(EngAllocMem(FL_ZERO_MEMORY, size, kPoolTag));
  if (!work.dm || !work.stored) return nullptr;

  // The defaults must exist before the comparison, which reads their public part. They also supply
  // whatever a devmode from another driver doesn't.
  DevmodeBuildDefault(work.strings, work.dm, deviceName, printer);
  if (DevmodeSameDriver(pdm, &work.dm->pub)) {
    std::memcpy(work.dm, pdm, sizeof(DriverDevmode));  // the sizes were checked equal to ours
  } else {
    MergePublicDevmodeFieldsKernel(work.strings, work.dm, pdm);
  }
  DWORD type = 0, needed = 0;
  // The stored devmode is optional: with no printer handle, a failed read, a different size or a
  // failed validation it is skipped and the job goes on. When used, it comes after the caller's
  // settings, so the installed options it copies replace those the caller sent.
  if (printer && EngGetPrinterData(printer, const_cast<LPWSTR>(kPrinterDefaultDevmodeValue), &type,
                                   reinterpret_cast<LPBYTE>(work.stored), size, &needed) == ERROR_SUCCESS &&
      needed == size && DevmodeValidate(work.stored)) {
    DevmodeCopyInstalledOptions(work.stored, work.dm);
  }
  CalcPageGeometryKernel(work.strings, work.dm, printer);

  // The devmode passed here belongs to the work buffers and is freed when this function returns,
  // so the pointer is good only during the call.
  DHPDEV dh = BaseEnablePDEV(&work.dm->pub, logAddress, cPat, patterns, cjCaps, caps, cjDevInfo, devinfo, hdev,
                             deviceName, printer, &kPdlHooks);
  // The fonts are written into the caller's DEVINFO only when it has room for them.
  if (dh && cjDevInfo >= offsetof(DEVINFO, cFonts) + sizeof(ULONG)) SetDefaultDevinfoFonts(AsPdev(dh), devinfo);
  return dh;
}

HSURF CustomEnableSurface(DHPDEV dhpdev) {
  PDEV* pdev = AsPdev(dhpdev);
  if (!_bValidatePDEV(pdev)) {
    Failed(__LINE__, "_bValidatePDEV");
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!OneBitPdl(pdev)) return BaseEnableSurface(dhpdev);
  DebugPrint("%s (%d): %s", SourceFileName(__FILE__), __LINE__, "\n\nEnter  DrvEnableSurface\n\n");
  const DevmodeBasePart& dm = pdev->devmode.base;
  // The surface covers the printable area, not the sheet: right minus left and bottom minus top.
  // Edges at 100 and 4860 dots give a width of 4760.
  SIZEL size{dm.printableAreaDots[2] - dm.printableAreaDots[0], dm.printableAreaDots[3] - dm.printableAreaDots[1]};
  // A device surface has no bits the engine can draw into, so drawing has to come through the
  // driver's hooked entries. The PDEV itself serves as the surface handle.
  HSURF surf = EngCreateDeviceSurface(reinterpret_cast<DHSURF>(pdev), size, BMF_1BPP);
  if (!surf) {
    Failed(__LINE__, "EngCreateDeviceSurface");
    return nullptr;
  }
  PdevNative& nat = Native(pdev);
  nat.surface = surf;
  // Ties the surface to the device and names the calls the driver hooks. Without it the engine
  // wouldn't send drawing on this surface to those entries.
  EngAssociateSurface(surf, nat.hdev, 0x4EB);
  PdlEnableSurface(pdev);
  return surf;
}

ULONG CustomEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut) {
  using Handler = ULONG (*)(PDEV*, ULONG, ULONG, PVOID, ULONG, PVOID);
  // Handlers are asked in this order and the first to claim an escape wins, so order matters if
  // two know the same code.
  static constexpr Handler kChain[] = {EscPdevData, EscReserved, EscFax, EscPagePlan, EscJobCheck,
                                       EscPageStagePath};
  // A surface without a PDEV skips the check and the chain and goes to Base; a PDEV with wrong
  // signatures is refused with 0.
  PDEV* pdev = pso ? AsPdev(pso->dhpdev) : nullptr;
  if (pdev) {
    if (!_bValidatePDEV(pdev)) {
      EngSetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    for (Handler h : kChain) {
      ULONG r = h(pdev, iEsc, cjIn, pvIn, cjOut, pvOut);
      // The value 2 means "not mine", so no handler can use it as a real result. Any other value
      // ends the search, including 0, which doesn't fall through to Base.
      if (r != 2) return r;
    }
  }
  return BaseEscape(pso, iEsc, cjIn, pvIn, cjOut, pvOut);
}

BOOL CustomTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                   BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix) {
  PDEV* pdev = pso ? AsPdev(pso->dhpdev) : nullptr;
  if (!pdev) return BaseTextOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
  if (!_bValidatePDEV(pdev)) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The job state is read for each call, so text can switch between the two paths within a job as
  // tabCaptureOn changes. The PDEV has to be validated first because GetJobState works from it.
  if (GetJobState(pdev)->tabCaptureOn == 1)
    return PdlTextOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
  return BaseTextOut(pso, pstro, pfo, pco, extra, opaque, fore, opaqueBrush, org, mix);
}
