// winspool of the stand-in print system: printers, drivers, printer data and
// jobs. Printer data is the registry key
// HKLM\SYSTEM\CurrentControlSet\Control\Print\Printers\<name>\PrinterDriverData.
#pragma once
#include "win/windef.h"
#include "win/devmode.h"

typedef struct _PRINTER_DEFAULTSW {
  LPWSTR pDatatype;
  DEVMODEW* pDevMode;
  DWORD DesiredAccess;
} PRINTER_DEFAULTSW, *PPRINTER_DEFAULTSW, *LPPRINTER_DEFAULTSW;

typedef struct _PRINTER_INFO_1W {
  DWORD Flags;
  LPWSTR pDescription;
  LPWSTR pName;
  LPWSTR pComment;
} PRINTER_INFO_1W, *PPRINTER_INFO_1W, *LPPRINTER_INFO_1W;

typedef struct _PRINTER_INFO_2W {
  LPWSTR pServerName;
  LPWSTR pPrinterName;
  LPWSTR pShareName;
  LPWSTR pPortName;
  LPWSTR pDriverName;
  LPWSTR pComment;
  LPWSTR pLocation;
  DEVMODEW* pDevMode;
  LPWSTR pSepFile;
  LPWSTR pPrintProcessor;
  LPWSTR pDatatype;
  LPWSTR pParameters;
  LPVOID pSecurityDescriptor;
  DWORD Attributes;
  DWORD Priority;
  DWORD DefaultPriority;
  DWORD StartTime;
  DWORD UntilTime;
  DWORD Status;
  DWORD cJobs;
  DWORD AveragePPM;
} PRINTER_INFO_2W, *PPRINTER_INFO_2W, *LPPRINTER_INFO_2W;

typedef struct _PRINTER_INFO_4W {
  LPWSTR pPrinterName;
  LPWSTR pServerName;
  DWORD Attributes;
} PRINTER_INFO_4W, *PPRINTER_INFO_4W, *LPPRINTER_INFO_4W;

typedef struct _DRIVER_INFO_1W {
  LPWSTR pName;
} DRIVER_INFO_1W, *PDRIVER_INFO_1W, *LPDRIVER_INFO_1W;

typedef struct _DRIVER_INFO_2W {
  DWORD cVersion;
  LPWSTR pName;
  LPWSTR pEnvironment;
  LPWSTR pDriverPath;
  LPWSTR pDataFile;
  LPWSTR pConfigFile;
} DRIVER_INFO_2W, *PDRIVER_INFO_2W, *LPDRIVER_INFO_2W;

typedef struct _DOC_INFO_1W {
  LPWSTR pDocName;
  LPWSTR pOutputFile;
  LPWSTR pDatatype;
} DOC_INFO_1W, *PDOC_INFO_1W, *LPDOC_INFO_1W;

#define PRINTER_ACCESS_ADMINISTER 0x00000004
#define PRINTER_ACCESS_USE 0x00000008
#define PRINTER_ALL_ACCESS 0x000F000C
#define PRINTER_ATTRIBUTE_LOCAL 0x00000040
#define PRINTER_ENUM_LOCAL 0x00000002
#define PRINTER_ENUM_CONNECTIONS 0x00000004
#define PRINTER_ENUM_ICON8 0x00800000

// DrvPrinterEvent events (the spooler tells the user-interface module).
#ifndef PRINTER_EVENT_INITIALIZE
#define PRINTER_EVENT_CONFIGURATION_CHANGE 0
#define PRINTER_EVENT_ADD_CONNECTION 1
#define PRINTER_EVENT_DELETE_CONNECTION 2
#define PRINTER_EVENT_INITIALIZE 3
#define PRINTER_EVENT_DELETE 4
#endif

#ifndef ERROR_INVALID_ENVIRONMENT
#define ERROR_INVALID_ENVIRONMENT 1805L
#endif

extern "C" {

BOOL OpenPrinterW(LPWSTR name, LPHANDLE phPrinter, LPPRINTER_DEFAULTSW defaults);
BOOL ClosePrinter(HANDLE hPrinter);
HANDLE AddPrinterW(LPWSTR server, DWORD level, LPBYTE info);
BOOL DeletePrinter(HANDLE hPrinter);
// The local printers (PRINTER_ENUM_LOCAL) in the registry's order; level 4 only.
BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, LPBYTE buf, DWORD cbBuf, LPDWORD needed,
                   LPDWORD returned);
// Level 1 or 2. Level 2's DEVMODE is the printer's default (kept with
// AddPrinterW or SetPrinterW), else the one its driver's DrvDocumentProperties
// makes without a DEVMODE.
BOOL GetPrinterW(HANDLE hPrinter, DWORD level, LPBYTE buf, DWORD cbBuf, LPDWORD needed);
// Level 2 with Command 0 (other levels: ERROR_INVALID_LEVEL), through a
// handle opened with PRINTER_ACCESS_ADMINISTER: the printer's values and its
// default DEVMODE. A null text or DEVMODE keeps what the printer has; its
// name, driver and port cannot change here (ERROR_NOT_SUPPORTED).
BOOL SetPrinterW(HANDLE hPrinter, DWORD level, LPBYTE info, DWORD command);
BOOL GetPrinterDriverW(HANDLE hPrinter, LPWSTR environment, DWORD level, LPBYTE buf, DWORD cbBuf,
                       LPDWORD needed);
BOOL GetPrinterDriverDirectoryW(LPWSTR server, LPWSTR environment, DWORD level, LPBYTE buf,
                                DWORD cbBuf, LPDWORD needed);
DWORD GetPrinterDataW(HANDLE hPrinter, LPWSTR name, LPDWORD type, LPBYTE data, DWORD size,
                      LPDWORD needed);
DWORD SetPrinterDataW(HANDLE hPrinter, LPWSTR name, DWORD type, LPBYTE data, DWORD size);
DWORD DeletePrinterDataW(HANDLE hPrinter, LPWSTR name);
DWORD SetPrinterDataExW(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, DWORD type,
                        LPBYTE data, DWORD size);
DWORD GetPrinterDataExW(HANDLE hPrinter, LPCWSTR keyName, LPCWSTR valueName, LPDWORD type,
                        LPBYTE data, DWORD size, LPDWORD needed);

// Jobs: a job on a printer whose data names an output hook ("SPLUserModePrinterDriver")
// passes its bytes through that module's DrvSpl* entry points; WritePrinter of the hook
// appends to the printer's port file.
DWORD StartDocPrinterW(HANDLE hPrinter, DWORD level, LPBYTE docInfo);
BOOL StartPagePrinter(HANDLE hPrinter);
BOOL WritePrinter(HANDLE hPrinter, LPVOID buf, DWORD cb, LPDWORD written);
BOOL EndPagePrinter(HANDLE hPrinter);
BOOL EndDocPrinter(HANDLE hPrinter);
BOOL AbortPrinter(HANDLE hPrinter);

}  // extern "C"
