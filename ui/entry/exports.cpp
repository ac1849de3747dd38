// The export table of ZT735UI1, the DLL entry and the first layers between
// each export and its body.
#include <string>

#include "settings/devmode_default.h"
#include "ui/dialogs/dialogs.h"
#include "ui/entry/entry.h"
#include "ui/entry/sheets.h"
#include "win/kernel32.h"

namespace {

// Connects the names the print system looks up to the code that does the work. Most exports pass
// through a thin Call layer that adds nothing but the hop, while document events and device
// capabilities go straight to their dispatchers. The only state held here is the module handle,
// stored at process attach, so UiModuleHandle gives null before that.
HINSTANCE g_module = nullptr;  // written once at process attach

// First layers that only forward.
LONG CallDevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam) {
  return QX_DrvDevicePropertySheets(info, lParam);
}
BOOL CallConvertDevMode(LPWSTR name, DEVMODEW* in, DEVMODEW* out, LONG* pcb, DWORD fMode) {
  return QX_DrvConvertDevMode(name, in, out, pcb, fMode);
}
BOOL CallPrinterEvent(LPWSTR name, INT event, DWORD flags, LPARAM lParam) {
  return QX_DrvPrinterEvent(name, event, flags, lParam);
}
// TRUE tells the spooler that the job can print on this printer; the query structure is neither
// read nor filled in.
BOOL CallDevQueryPrintEx(PDEVQUERYPRINT_INFO) { return ReturnTrue(); }
LONG CallDocumentProperties(HWND hwnd, HANDLE printer, LPWSTR name, DEVMODEW* out, DEVMODEW* in, DWORD fMode) {
  // The window handle is dropped by the body, which shows no dialog. A mode of 0 asks only for the
  // buffer size, 2395 + 220 = 2615 bytes.
  return QX_DrvDocumentProperties(hwnd, printer, name, out, in, fMode);
}
LONG CallAdvancedDocumentProperties(HWND hwnd, HANDLE printer, LPWSTR name, DEVMODEW* out, DEVMODEW* in) {
  // This entry has no mode argument, so its body passes all bits set: it cannot serve as a size
  // query, and a null output gives -1.
  return QX_DrvAdvancedDocumentProperties(hwnd, printer, name, out, in);
}
BOOL CallPrinterProperties(HWND hwnd, HANDLE printer) { return SkipPrinterProperties(hwnd, printer); }

}  // namespace

HINSTANCE UiModuleHandle(void) { return g_module; }

DWORD QueryEnvExtraSize(void) { return static_cast<DWORD>(kDmExtSize); }
// Base part plus extension, 1196 + 1199 = 2395. The extension size is asked through the module's
// own export, so both answers come from QueryEnvExtraSize.
DWORD GetDriverExtraSize(void) { return static_cast<DWORD>(kDmBaseSize) + ZT_GetEnvExtraSize(); }

void WriteEntryLine(const char16_t* bodyName) {
  // For QX_DrvDocumentProperties the debugger sees "UI:QX_DrvDocumentProperties() Called" and a
  // line break.
  std::u16string line = u"UI:";
  line += bodyName;
  line += u"() Called\n";
  OutputDebugStringW(line.c_str());
}

BOOL ReturnTrue(void) { return TRUE; }

BOOL SkipPrinterProperties(HWND, HANDLE) { return TRUE; }

// ---- Exports ----

BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo) { return CallDevQueryPrintEx(pDQPInfo); }

BOOL DllInitialize(HINSTANCE hModule, DWORD reason, LPVOID) {
  // Thread attach, thread detach and process detach change nothing. The dialog code gets the same
  // handle here, before any export can need it.
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = hModule;
    SetFeatureDialogInstance(hModule);
  }
  return TRUE;
}

LONG DrvAdvancedDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                                   DEVMODEW* pdmInput) {
  return CallAdvancedDocumentProperties(hwnd, hPrinter, pDeviceName, pdmOutput, pdmInput);
}

BOOL DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded, DWORD fMode) {
  return CallConvertDevMode(pPrinterName, pdmIn, pdmOut, pcbNeeded, fMode);
}

DWORD DrvDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD iDevCap, PVOID pvOutput, DEVMODEW* pDevMode) {
  return DispatchDeviceCapabilities(hPrinter, pDeviceName, iDevCap, pvOutput, pDevMode);
}

LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return CallDevicePropertySheets(pPSUIInfo, lParam);
}

// The result is that of the chain: the first handler answer other than 1, a failure, or what the
// page handler returns.
int DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  return RunDocEventChain(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
}

LONG DrvDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput, DEVMODEW* pdmInput,
                           DWORD fMode) {
  return CallDocumentProperties(hwnd, hPrinter, pDeviceName, pdmOutput, pdmInput, fMode);
}

LONG DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam) {
  return CallDocumentPropertySheets(pPSUIInfo, lParam);
}

BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam) {
  return CallPrinterEvent(pPrinterName, DriverEvent, Flags, lParam);
}

DWORD ZT_GetEnvExtraSize(void) { return QueryEnvExtraSize(); }

BOOL PrinterProperties(HWND hwnd, HANDLE hPrinter) { return CallPrinterProperties(hwnd, hPrinter); }
