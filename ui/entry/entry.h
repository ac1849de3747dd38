// The printer-interface entry points of ZT735UI1: the exports, their first
// layers and the bodies behind them that answer without a window (document
// properties, DEVMODE conversion, printer events, device capabilities).
#pragma once
#include <cstdint>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "win/winddiui.h"
#include "win/windef.h"
#include "win/winspool.h"

// ---- Exports (the names the print system looks up) ----
ZT_DLLEXPORT BOOL DevQueryPrintEx(PDEVQUERYPRINT_INFO pDQPInfo);
ZT_DLLEXPORT BOOL DllInitialize(HINSTANCE hModule, DWORD reason, LPVOID reserved);
ZT_DLLEXPORT LONG DrvAdvancedDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                                                DEVMODEW* pdmInput);
ZT_DLLEXPORT BOOL DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded,
                                    DWORD fMode);
ZT_DLLEXPORT DWORD DrvDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD iDevCap, PVOID pvOutput,
                                         DEVMODEW* pDevMode);
ZT_DLLEXPORT LONG DrvDevicePropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
ZT_DLLEXPORT int DrvDocumentEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                                  PVOID pvOut);
ZT_DLLEXPORT LONG DrvDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                                        DEVMODEW* pdmInput, DWORD fMode);
ZT_DLLEXPORT LONG DrvDocumentPropertySheets(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);
ZT_DLLEXPORT BOOL DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
ZT_DLLEXPORT DWORD ZT_GetEnvExtraSize(void);
ZT_DLLEXPORT BOOL PrinterProperties(HWND hwnd, HANDLE hPrinter);

// ---- Module state and sizes ----
// The instance handle received at process attach (null before it).
HINSTANCE UiModuleHandle(void);
// Size of the DEVMODE's extension part (1199) and of its whole private part
// (2395, the dmDriverExtra); a DEVMODE buffer is GetDriverExtraSize() + 220.
DWORD QueryEnvExtraSize(void);
DWORD GetDriverExtraSize(void);
// The entry line a body writes before it looks at its arguments:
// "UI:<name>() Called\n".
void WriteEntryLine(const char16_t* bodyName);

// ---- Bodies ----
BOOL ReturnTrue(void);
BOOL SkipPrinterProperties(HWND hwnd, HANDLE hPrinter);

LONG QX_DrvDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                              DEVMODEW* pdmInput, DWORD fMode);
LONG QX_DrvAdvancedDocumentProperties(HWND hwnd, HANDLE hPrinter, LPWSTR pDeviceName, DEVMODEW* pdmOutput,
                                      DEVMODEW* pdmInput);
BOOL QX_DrvConvertDevMode(LPWSTR pPrinterName, DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded, DWORD fMode);
BOOL QX_DrvPrinterEvent(LPWSTR pPrinterName, INT DriverEvent, DWORD Flags, LPARAM lParam);
LONG QX_DrvDevicePropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam);
LONG QX_DrvDocumentPropertySheets(PPROPSHEETUI_INFO info, LPARAM lParam);
int RunDocEventChain(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);

// ---- The DEVMODE builder of the document-properties entries ----
// One request of BuildOutputDevmode. `area` receives the built DEVMODE
// (kDmTotalSize bytes) and `result` points at it afterwards; the builder opens
// `strDll` and leaves it to the request's owner to close.
struct DocPropRequest {
  HANDLE printer;
  LPWSTR printerName;
  DriverDevmode* result;
  DEVMODEW* input;   // the caller's DEVMODE, any program's, may be null
  DEVMODEW* output;  // may be null
  DWORD fMode;
  DriverDevmode* area;
  StrDllHandle strDll;
};

// Defaults, the printer's data, the caller's DEVMODE, the installed options and
// the page geometry, in that order. 1, or -1 with nothing left open.
int BuildOutputDevmode(DocPropRequest* req);

// Merges any program's DEVMODE into one of ours: the whole private part only
// when it is this driver's and model's with the right sizes, else the public
// fields alone. Nothing for a null source.
void MergeCallerDevmode(StrDllHandle h, const DEVMODEW* src, DriverDevmode* dst);

// PRINTER_INFO_<level> or DRIVER_INFO_<level> of a printer in a new block that
// the caller frees with FreeLockedBlock; null on failure.
void* GetPrinterInfo(HANDLE hPrinter, DWORD level);
void* GetPrinterDriverInfo(HANDLE hPrinter, DWORD level);
// Copies src's dmSize + dmDriverExtra bytes.
void CopyDevmode(DEVMODEW* dst, const DEVMODEW* src);

// ---- Conversion ----
struct ConvertInfo {
  uint16_t driverVersion;    // 0x4300
  uint16_t driverExtra;      // 2395
  uint16_t version351;       // dmDriverVersion of a 3.51 DEVMODE: 0
  uint16_t driverExtra351;   // dmDriverExtra of a 3.51 DEVMODE: 0
};
// The DEVMODE version told by its size (188: 0x320, 212: 0x400, 220: 0x401),
// else its own dmSpecVersion; 0 for a null DEVMODE or one too short to hold
// the header fields a conversion rewrites.
uint16_t GetDevmodeVersion(const DEVMODEW* dm);
// Copies what both DEVMODEs hold of the public and of the private part; dst
// keeps its version, sizes and driver version. Bytes copied, or -1.
int ConvertDevmode(const DEVMODEW* src, DEVMODEW* dst);
// 0 failed (last error set), 1 done, 2 the caller builds the driver default.
int ConvertDevmodeRequest(LPWSTR pPrinterName, const DEVMODEW* pdmIn, DEVMODEW* pdmOut, LONG* pcbNeeded,
                          DWORD fMode, const ConvertInfo* info);

// ---- Printer data of the spooler-side module ----
// (kUserModeDriverValue, settings/devmode_default.h.)
// Makes sure the printer's "SPLUserModePrinterDriver" names ZT735UM1.DLL.
void SetUserModeDriverName(HANDLE hPrinter);

// ---- Device capabilities ----
DWORD DispatchDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput,
                                 DEVMODEW* pDevmode);
DWORD QX_DrvDeviceCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput,
                               DEVMODEW* pDevmode);
DWORD GetPaperCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput, DEVMODEW* pDevmode);
DWORD GetExtendedCapabilities(HANDLE hPrinter, LPWSTR pDeviceName, WORD index, PVOID pOutput,
                              DEVMODEW* pDevmode);
// Whether applications see a paper code of the device.
bool IsVisiblePaperCode(uint16_t code);
