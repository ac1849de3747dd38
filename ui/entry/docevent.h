// The document-event chain of the user-interface module: the handlers that
// run around each document and page call of a print job and talk to the
// graphics module of that job through its private escapes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/jobstate.h"
#include "settings/listrecords.h"
#include "ui/storage/formfile.h"
#include "win/wingdi.h"
#include "win/winddiui.h"
#include "win/winspool.h"

// Every handler takes DrvDocumentEvent's arguments. 1 lets the chain go on;
// any other value ends DrvDocumentEvent with that value.
typedef int (*DocEventHandler)(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut,
                               PVOID pvOut);

int HandleUserInfoEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleExcelResetDcEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleFaxEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleStageFileEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleInsertSheetEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleJobConfirmEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
int HandleFormCheckEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
// Runs after the seven handlers: at CREATEDCPRE and RESETDCPRE hands back the
// DC's DEVMODE conformed to the printer when that changes it (ConformDcDevmode),
// at CREATEDCPOST, RESETDCPOST and DELETEDC releases it. False when there was
// no memory for it.
bool HandleDcDevmodeEvent(HANDLE hPrinter, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);
// Runs after the seven handlers for every event; always 1.
int HandlePageEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut);

// ---- Records fetched from the graphics module --------------------------------
// Each fetch gives a movable global block of the record's size, or null when
// the block cannot be made or the escape is refused; FreeEscRecord frees it.
uint8_t* FetchJobSettings(HDC hdc);        // the job-settings record, kJobRecordSize bytes
JobState* FetchJobState(HDC hdc);
DriverDevmode* FetchJobDevmode(HDC hdc);
void FreeEscRecord(void* record);
// The DEVMODE inside a job-settings record.
inline DriverDevmode* RecordDevmode(uint8_t* record) {
  return reinterpret_cast<DriverDevmode*>(record + kJobRecordDevmodeOffset);
}
// ExtEscape with the private code; true when the graphics module took it.
bool SendEsc(HDC hdc, ULONG code, ULONG cbIn = 0, const void* in = nullptr, ULONG cbOut = 0, void* out = nullptr);
// Suppresses the job's output and turns its form mode off; false when either
// escape is refused.
bool CancelJobOutput(HDC hdc);

// ---- Spreadsheet ResetDC bookkeeping ("BookMode" key of the printer) --------
DWORD ReadStoredGfxMode(LPCWSTR printerName);
void WriteStoredGfxMode(LPCWSTR printerName, DWORD value);
DWORD ReadStoredPdlType(LPCWSTR printerName);
void WriteStoredPdlType(LPCWSTR printerName, DWORD value);

// ---- Insert sheets and index tabs ---------------------------------------------
int SendInsertTable(HDC hdc);
int CountIndexTabRows(HDC hdc);
void DrawIndexTabRows(HDC hdc);
int DrawIndexTabText(HDC hdc, const TabSettingRec* tabSettings, const InsertEntry* row, int pass);
int SendTabCaptureOn(HDC hdc);
int SendTabCaptureOff(HDC hdc);
int SendTabRowCount(HDC hdc, DWORD n);
int SendTabRowIndex(HDC hdc, DWORD n);
int SendTabPassDone(HDC hdc, int pass);
int SendTabRowDone(HDC hdc);
int SendTabPageDone(HDC hdc);
DWORD QueryTabRowsReady(HDC hdc);
int DrawRotatedText(HDC hdc, int pass, LPCWSTR face, int size, int style, int orientation, int alignment,
                    LPCWSTR text);
void BuildTextFont(HDC hdc, int pass, LPCWSTR face, int size, int style, int orientation, int alignment,
                   LOGFONTW* lf);
UINT GetTextAlignMode(int pass, int orientation, int alignment);
BYTE GetFaceCharset(HDC hdc, LPCWSTR face);
int CALLBACK MatchFontFaceProc(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, LPARAM context);


// ---- Page-time form question and watermark ------------------------------------
struct FormPromptRecord {
  uint32_t style;
  WCHAR text[278];
  WCHAR path[260];
};
struct PrintWatermarkRec {
  uint32_t style;
  uint32_t size;
  uint32_t angle;
  WCHAR face[32];
  WCHAR text[33];
  uint8_t grey;
  int32_t x;  // 0.1 mm from the page centre
  int32_t y;
};
void CheckFormFileAtPrint(HANDLE hPrinter, HDC hdc);
void DrawWatermarkAtPrint(HANDLE hPrinter, HDC hdc, const RECT* clip);
// All take the private part of a DEVMODE (its byte 220 onwards).
void FormatFormPromptText(const DevmodeBasePart* devmodePrivate, FormPromptRecord* out);
void GetSelectedWatermark(const DevmodeBasePart* devmodePrivate, PrintWatermarkRec* out);
void GetFormPromptForPrint(const DevmodeBasePart* devmodePrivate, FormPromptRecord* out);
void GetWatermarkForPrint(const DevmodeBasePart* devmodePrivate, PrintWatermarkRec* out);
int CALLBACK CopyFontCharsetProc(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD fontType, LPARAM context);
