// Document properties without a window: the job DEVMODE built from the
// defaults, the printer's stored settings and the caller's DEVMODE.
#include <cstring>

#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/locked_block.h"
#include "ui/entry/conform.h"
#include "ui/entry/entry.h"
#include "win/kernel32.h"

void MergeCallerDevmode(StrDllHandle h, const DEVMODEW* src, DriverDevmode* dst) {
  if (!src || !dst) return;
  if (DevmodeSameDriver(src, &dst->pub))
    MergeDevmode(h, reinterpret_cast<const DriverDevmode*>(src), dst);
  else
    MergePublicDevmodeFields(h, src, dst);
}

namespace {

// Fetches a GetPrinterW / GetPrinterDriverW answer: a size query that must
// fail for want of a buffer, then the real call into a block of that size.
template <typename Fetch>
void* FetchInfoBlock(Fetch fetch) {
  DWORD needed = 0;
  if (fetch(nullptr, 0, &needed) || GetLastError() != ERROR_INSUFFICIENT_BUFFER || needed == 0) return nullptr;
  void* block = AllocLockedBlock(needed);
  if (!block) return nullptr;
  if (!fetch(static_cast<LPBYTE>(block), needed, &needed)) {
    FreeLockedBlock(block);
    return nullptr;
  }
  return block;
}

// DrvDocumentProperties and DrvAdvancedDocumentProperties after their entry line.
LONG RunDocumentProperties(HANDLE printer, LPWSTR name, DEVMODEW* out, DEVMODEW* in, DWORD fMode) {
  const LONG total = static_cast<LONG>(GetDriverExtraSize() + kDmPublicSize);
  if (fMode == 0) return total;
  if ((fMode & DM_COPY) && !out) return -1;
  auto* area = static_cast<DriverDevmode*>(AllocLockedBlock(kDmTotalSize));
  if (!area) return -1;
  DocPropRequest req{printer, name, nullptr, in, out, fMode | DM_COPY, area, nullptr};
  if (BuildOutputDevmode(&req) != 1) {
    FreeLockedBlock(area);
    return -1;
  }
  if (out) std::memcpy(out, req.result, kDmTotalSize);
  StrDllClose(req.strDll);
  FreeLockedBlock(area);
  return 1;
}

}  // namespace

void* GetPrinterInfo(HANDLE hPrinter, DWORD level) {
  return FetchInfoBlock(
      [&](LPBYTE buf, DWORD size, LPDWORD needed) { return GetPrinterW(hPrinter, level, buf, size, needed); });
}

void* GetPrinterDriverInfo(HANDLE hPrinter, DWORD level) {
  return FetchInfoBlock([&](LPBYTE buf, DWORD size, LPDWORD needed) {
    return GetPrinterDriverW(hPrinter, nullptr, level, buf, size, needed);
  });
}

void CopyDevmode(DEVMODEW* dst, const DEVMODEW* src) {
  if (!dst || !src) return;
  std::memcpy(dst, src, static_cast<size_t>(src->dmSize) + src->dmDriverExtra);
}

int BuildOutputDevmode(DocPropRequest* req) {
  if (!req || !req->area) return -1;
  auto* work = static_cast<DriverDevmode*>(AllocLockedBlock(2 * kDmTotalSize));
  if (!work) return -1;
  DriverDevmode* built = &work[0];
  DriverDevmode* stored = &work[1];
  auto fail = [&]() {
    StrDllClose(req->strDll);
    req->strDll = nullptr;
    FreeLockedBlock(work);
    return -1;
  };

  req->strDll = StrDllOpen();
  if (!req->strDll) return fail();
  StrDllHandle h = req->strDll;
  if (!DevmodeBuildDefault(h, built, req->printerName, req->printer)) return fail();
  auto* info = static_cast<PRINTER_INFO_2W*>(GetPrinterInfo(req->printer, 2));
  if (!info) return fail();
  PrinterDefaultDevmode(req->printer, stored, req->printerName, h);

  // Settings from outside: a DEVMODE of this driver, or the public fields of
  // any (an application's paper source of a unit the printer lacks).
  const bool merged = info->pDevMode || req->input;
  MergeCallerDevmode(h, info->pDevMode, built);
  MergeCallerDevmode(h, req->input, built);
  // Options installed on the printer win over whatever the caller brought;
  // and what the caller's settings want of a unit that is not installed goes
  // as the sheet shows it, so that no job commands a unit the printer lacks.
  DevmodeCopyInstalledOptions(stored, built);
  if (merged) ConformDevmodeToInstalledUnits(h, req->printer, built);
  // A zoom fitted to another size of the user output paper than prints.
  if (merged) FitDevmodeZoomToKeptUserPaper(h, req->printer, built);
  FreeLockedBlock(info);
  CalcPageGeometry(h, built, req->printer);

  CopyDevmode(&req->area->pub, &built->pub);
  req->result = req->area;
  FreeLockedBlock(work);
  return 1;
}

LONG QX_DrvDocumentProperties(HWND, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput, DEVMODEW* pdmInput,
                              DWORD fMode) {
  WriteEntryLine(u"QX_DrvDocumentProperties");
  return RunDocumentProperties(hPrinter, pDeviceName, pdmOutput, pdmInput, fMode);
}

LONG QX_DrvAdvancedDocumentProperties(HWND, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                                      DEVMODEW* pdmInput) {
  WriteEntryLine(u"QX_DrvAdvancedDocumentProperties");
  return RunDocumentProperties(hPrinter, pDeviceName, pdmOutput, pdmInput, 0xFFFFFFFFu);
}
