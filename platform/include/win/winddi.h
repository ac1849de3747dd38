// The graphics-driver interface of the stand-in print system: the engine
// services a printer graphics module calls, and (as the rendering grows) the
// DDI structures and engine objects.
#pragma once
#include "win/windef.h"

typedef LONG FIX;
typedef struct HDEV__* HDEV;
typedef struct DHPDEV__* DHPDEV;
typedef struct HSURF__* HSURF;
typedef struct DHSURF__* DHSURF;
typedef ULONG FLONG;
typedef ULONG* PFLONG;
typedef ULONG_PTR HFF;
typedef ULONG_PTR HFC;
typedef ULONG HGLYPH;
typedef ULONG IDENT;
typedef CHAR* PCHAR;
typedef USHORT* PUSHORT;

#define FL_ZERO_MEMORY 0x00000001

extern "C" {

// Kernel-mode memory, tagged by the caller's pool tag.
PVOID EngAllocMem(ULONG flags, ULONG cjMemSize, ULONG ulTag);
VOID EngFreeMem(PVOID pv);

// Errors and diagnostics.
VOID EngSetLastError(ULONG err);
ULONG EngGetLastError(VOID);
VOID EngDebugPrint(PCSTR prefix, PCSTR format, va_list ap);
VOID EngDebugBreak(VOID);

// Code pages: the system ANSI code page (932).
VOID EngMultiByteToUnicodeN(LPWSTR unicode, ULONG maxBytesInUnicode, PULONG bytesInUnicode,
                            PCHAR multiByte, ULONG bytesInMultiByte);
VOID EngUnicodeToMultiByteN(PCHAR multiByte, ULONG maxBytesInMultiByte, PULONG bytesInMultiByte,
                            PWSTR unicode, ULONG bytesInUnicode);
INT EngMultiByteToWideChar(UINT codePage, LPWSTR wide, INT bytesInWide, LPSTR multiByte,
                           INT bytesInMultiByte);
INT EngWideCharToMultiByte(UINT codePage, LPWSTR wide, INT bytesInWide, LPSTR multiByte,
                           INT bytesInMultiByte);
VOID EngGetCurrentCodePage(PUSHORT oemCodePage, PUSHORT ansiCodePage);

// The printer: its data and the job's output (to the spooler).
DWORD EngGetPrinterData(HANDLE hPrinter, LPWSTR valueName, LPDWORD type, LPBYTE data, DWORD cjSize,
                        LPDWORD needed);
BOOL EngWritePrinter(HANDLE hPrinter, LPVOID buf, DWORD cbBuf, LPDWORD written);
LPWSTR EngGetDriverName(HDEV hdev);
LPWSTR EngGetPrinterDataFileName(HDEV hdev);

}  // extern "C"
