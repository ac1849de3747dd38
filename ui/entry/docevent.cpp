// The document-event chain: the body of DrvDocumentEvent, the escapes that
// fetch the job's records from the graphics module, and the handlers for the
// user information, the spreadsheet ResetDC workaround and the page staging
// file.
#include "ui/entry/docevent.h"

#include <cstring>

#include "settings/devmode.h"
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/geometry.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/entry/conform.h"
#include "ui/entry/entry.h"
#include "ui/entry/faxsend.h"
#include "ui/storage/userregistry.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

// Passes each document event through a fixed chain of handlers, then conforms or releases the DC's
// DEVMODE, and ends with the page handler. The first handler to answer anything but 1 sets the
// result and the rest are skipped. Knowledge of the running job comes through escapes to the
// graphics module, copied into global blocks that the fetching code must free. What has to outlive
// one event is kept in the job state, under the printer's registry key or against the printer
// handle. Events are told apart by the low 16 bits of the escape number, so 0x10005 counts as
// event 5.
int EventCode(int iEsc) { return iEsc & 0xFFFF; }

void* FetchRecord(HDC hdc, ULONG code, size_t size) {
  // GPTR gives fixed, zero-filled memory, so the handle is itself the pointer and can be cast to a
  // record without GlobalLock.
  void* rec = GlobalAlloc(GPTR, size);
  if (!rec) return nullptr;
  if (!SendEsc(hdc, code, 0, nullptr, static_cast<ULONG>(size), rec)) {
    GlobalFree(rec);
    return nullptr;
  }
  return rec;
}

// Order matters: the user information handler lifts output suppression at STARTDOC before any
// later handler runs, and the spreadsheet handler patches the DEVMODE at RESETDCPRE before
// HandleDcDevmodeEvent conforms it.
constexpr DocEventHandler kChain[] = {
    HandleUserInfoEvent,  HandleExcelResetDcEvent, HandleFaxEvent,       HandleStageFileEvent,
    HandleInsertSheetEvent, HandleJobConfirmEvent, HandleFormCheckEvent,
};
static_assert(sizeof kChain / sizeof kChain[0] == 7);

}  // namespace

bool SendEsc(HDC hdc, ULONG code, ULONG cbIn, const void* in, ULONG cbOut, void* out) {
  // ExtEscape answers 0 for an escape that is not supported and a negative number for an error, so
  // only a positive answer counts as taken.
  return ExtEscape(hdc, static_cast<int>(code), static_cast<int>(cbIn), static_cast<LPCSTR>(in),
                   static_cast<int>(cbOut), static_cast<LPSTR>(out)) > 0;
}

uint8_t* FetchJobSettings(HDC hdc) {
  return static_cast<uint8_t*>(FetchRecord(hdc, ESC_GET_JOB_SETTINGS, kJobRecordSize));
}
JobState* FetchJobState(HDC hdc) { return static_cast<JobState*>(FetchRecord(hdc, ESC_GET_JOB_STATE, kJobStateSize)); }
DriverDevmode* FetchJobDevmode(HDC hdc) {
  return static_cast<DriverDevmode*>(FetchRecord(hdc, ESC_GET_DEVMODE, kDmTotalSize));
}
void FreeEscRecord(void* record) {
  if (record) GlobalFree(record);
}

bool CancelJobOutput(HDC hdc) {
  uint8_t on = 1;
  // The second escape is sent only if the first was taken; a refusal there leaves the output
  // suppressed but the form mode untouched.
  return SendEsc(hdc, ESC_SET_OUTPUT_SUPPRESSED, 1, &on) && SendEsc(hdc, ESC_CANCEL_FORM_MODE);
}

int RunDocEventChain(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  for (DocEventHandler h : kChain) {
    int r = h(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
    if (r != 1) return r;
  }
  if (!HandleDcDevmodeEvent(hPrinter, iEsc, cbIn, pvIn, cbOut, pvOut)) return DOCUMENTEVENT_FAILURE;
  bool startDoc = EventCode(iEsc) == DOCUMENTEVENT_STARTDOC;
  if (startDoc) {
    // The string DLL stays loaded through HandlePageEvent at STARTDOC, so each way out from here
    // on needs its own StrDllUnload.
    StrDllLoad();
    uint8_t* rec = FetchJobSettings(hdc);
    if (!rec) {
      StrDllUnload();
      return DOCUMENTEVENT_FAILURE;
    }
    PrepareUserRegistry(reinterpret_cast<uint8_t*>(&RecordDevmode(rec)->base));
    FreeEscRecord(rec);
  }
  int r = HandlePageEvent(hPrinter, hdc, iEsc, cbIn, pvIn, cbOut, pvOut);
  if (startDoc) StrDllUnload();
  return r;
}

// ---- The DEVMODE of a DC ------------------------------------------------------
// The DEVMODE a DC is made or reset with is the first the driver sees of it
// (an application may hand one straight to CreateDC): it is conformed to the
// printer here, as DrvDocumentProperties conforms one, and the conformed one
// handed back for the DC; the POST event (or the DC's deletion) releases it.

bool HandleDcDevmodeEvent(HANDLE hPrinter, int iEsc, ULONG cbIn, PVOID pvIn, ULONG cbOut, PVOID pvOut) {
  const int ev = EventCode(iEsc);
  // These events end the life of a DEVMODE handed back at a PRE event, so it is released here and
  // must not be used afterwards.
  if (ev == DOCUMENTEVENT_CREATEDCPOST || ev == DOCUMENTEVENT_RESETDCPOST || ev == DOCUMENTEVENT_DELETEDC) {
    ReleaseDcDevmode(hPrinter);
    return true;
  }
  // An output buffer that is not exactly one pointer wide cannot take the DEVMODE's address; such
  // a call passes as success with nothing written.
  if ((ev != DOCUMENTEVENT_CREATEDCPRE && ev != DOCUMENTEVENT_RESETDCPRE) || !pvIn || !pvOut ||
      cbOut != sizeof(DEVMODEW*))
    return true;
  // Stays null when the input size does not fit the event, and ConformDcDevmode is then called
  // with that null.
  const DEVMODEW* in = nullptr;
  if (ev == DOCUMENTEVENT_CREATEDCPRE && cbIn == sizeof(DOCEVENT_CREATEDCPRE))
    in = static_cast<const DOCEVENT_CREATEDCPRE*>(pvIn)->pdm;
  else if (ev == DOCUMENTEVENT_RESETDCPRE && cbIn == sizeof(DEVMODEW*))
    in = *static_cast<DEVMODEW* const*>(pvIn);
  return ConformDcDevmode(hPrinter, in, static_cast<DEVMODEW**>(pvOut));
}

// ---- User information ------------------------------------------------------

int HandleUserInfoEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  switch (EventCode(iEsc)) {
    case DOCUMENTEVENT_STARTDOC: {
      WCHAR name[256] = {};
      DWORD cch = 256;
      GetUserNameW(name, &cch);  // on failure the name stays empty and clears the job's user
      uint8_t off = 0;
      // Suppression is switched off for each new document, so a job cancelled earlier on the same
      // DC does not silence this one.
      if (!SendEsc(hdc, ESC_SET_USER_NAME, kEscUserNameBytes, name) ||
          !SendEsc(hdc, ESC_SET_OUTPUT_SUPPRESSED, 1, &off))
        return DOCUMENTEVENT_FAILURE;
      return 1;
    }
    case DOCUMENTEVENT_STARTPAGE: {
      uint8_t sizes[kEscUserPaperBytes] = {};
      // Each user paper takes 8 bytes, width first: paper 3 puts its width at offset 16 and its
      // length at 20, and the ten together span 80 bytes. The sizes are sent again at every page
      // start.
      for (int i = 1; i <= 10; ++i) {
        LONG width = 0, length = 0;
        GetUdPaperSize(GetUdPaperCode(i), &width, &length, hPrinter);
        ImgPutI32(sizes, static_cast<size_t>(i - 1) * 8, width);
        ImgPutI32(sizes, static_cast<size_t>(i - 1) * 8 + 4, length);
      }
      return SendEsc(hdc, ESC_SET_USER_PAPER_SIZES, sizeof sizes, sizes) ? 1 : DOCUMENTEVENT_FAILURE;
    }
    default:
      return 1;
  }
}

// ---- Spreadsheet ResetDC workaround -------------------------------------------
// A spreadsheet program resets the DC between its sheets with a DEVMODE of its
// own that may have lost the graphics mode and language of the job; the values
// of the running job are kept under the printer's "BookMode" key meanwhile.

namespace {

DWORD ReadBookModeValue(LPCWSTR printerName, LPCWSTR value) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (!CreateBookModeKey(printerName, &key, &disposition)) return 0;
  DWORD data = 0, type = 0, size = sizeof data;
  // Opening the key creates it if missing. A new key gets the value written as 0 at once; an
  // existing key with a missing, mistyped or wrongly sized value also reads as 0, which callers
  // take as nothing stored.
  if (disposition == REG_CREATED_NEW_KEY) {
    RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  } else if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(&data), &size) !=
                 ERROR_SUCCESS ||
             type != REG_DWORD || size != sizeof data) {
    data = 0;
  }
  RegCloseKey(key);
  return data;
}

void WriteBookModeValue(LPCWSTR printerName, LPCWSTR value, DWORD data) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (!CreateBookModeKey(printerName, &key, &disposition)) return;
  RegSetValueExW(key, value, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  RegCloseKey(key);
}

}  // namespace

DWORD ReadStoredGfxMode(LPCWSTR printerName) { return ReadBookModeValue(printerName, u"bGFXMode"); }
void WriteStoredGfxMode(LPCWSTR printerName, DWORD value) { WriteBookModeValue(printerName, u"bGFXMode", value); }
DWORD ReadStoredPdlType(LPCWSTR printerName) { return ReadBookModeValue(printerName, u"bPDLType"); }
void WriteStoredPdlType(LPCWSTR printerName, DWORD value) { WriteBookModeValue(printerName, u"bPDLType", value); }

int HandleExcelResetDcEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG cbIn, PVOID pvIn, ULONG, PVOID) {
  int ev = EventCode(iEsc);
  // The range test relies on the numeric order of the event codes; STARTDOCPOST lies above
  // ENDDOCPOST and so drops out here.
  if (!hPrinter || ev < DOCUMENTEVENT_RESETDCPRE || ev > DOCUMENTEVENT_ENDDOCPOST) return 1;
  WCHAR name[32] = {};
  if (ev == DOCUMENTEVENT_RESETDCPRE) {
    // The input is one pointer to the program's new DEVMODE.
    if (cbIn != sizeof(DEVMODEW*) || !pvIn) return 1;
    DEVMODEW* dm = *static_cast<DEVMODEW**>(pvIn);
    if (!dm || !DevmodeValidate(dm)) return 1;
    if (!GetPrinterNameByHandle(hPrinter, name, 32)) return DOCUMENTEVENT_FAILURE;
    DevmodeBasePart& base = reinterpret_cast<DriverDevmode*>(dm)->base;
    // Zero means no value is held, so the program's own setting stays. A stored 2 replaces
    // whatever mode the new DEVMODE carries. The patch is made in the caller's DEVMODE itself, not
    // in a copy.
    if (DWORD gfx = ReadStoredGfxMode(name)) base.lpGraphicsMode = static_cast<uint8_t>(gfx);
    if (DWORD pdl = ReadStoredPdlType(name)) base.lpPDLType = static_cast<uint8_t>(pdl);
    return 1;
  }
  if (ev != DOCUMENTEVENT_STARTDOC && ev != DOCUMENTEVENT_ABORTDOC && ev != DOCUMENTEVENT_ENDDOCPOST) return 1;
  if (!GetPrinterNameByHandle(hPrinter, name, 32)) return DOCUMENTEVENT_FAILURE;
  // Only a STARTDOC in the spreadsheet program fills these in. Any other STARTDOC, an abort or the
  // end of the document writes the zeros, which switches the patching at RESETDCPRE off again.
  DWORD gfx = 0, pdl = 0;
  if (ev == DOCUMENTEVENT_STARTDOC && IsExcelProcess()) {
    uint8_t* rec = FetchJobSettings(hdc);
    if (!rec) return DOCUMENTEVENT_FAILURE;
    gfx = RecordDevmode(rec)->base.lpGraphicsMode;
    pdl = RecordDevmode(rec)->base.lpPDLType;
    FreeEscRecord(rec);
  }
  WriteStoredGfxMode(name, gfx);
  WriteStoredPdlType(name, pdl);
  return 1;
}

// ---- Page staging file --------------------------------------------------------

int HandleStageFileEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  int ev = EventCode(iEsc);
  if (ev == DOCUMENTEVENT_ABORTDOC) {
    DeleteFaxCoverTempFiles(hPrinter);
    return 1;
  }
  if (ev != DOCUMENTEVENT_STARTDOCPOST && ev != DOCUMENTEVENT_ENDDOCPOST) return 1;
  uint8_t* rec = FetchJobSettings(hdc);
  // The settings record serves only as a gate: its content is not read, and the job state is
  // fetched only if it could be had. FreeEscRecord accepts the null of a failed fetch.
  JobState* state = rec ? FetchJobState(hdc) : nullptr;
  FreeEscRecord(rec);
  if (!state) return 0;
  int result = 1;
  if (state->blankRemoval) {
    if (ev == DOCUMENTEVENT_STARTDOCPOST) {
      WCHAR dir[260] = {}, path[260] = {};
      UINT n = GetSystemDirectoryW(dir, 260);
      // The appended folder has 16 characters plus the terminator, hence 17: a system path of 242
      // still fits in 260, while 243 is refused. With a unique number of 0, GetTempFileNameW also
      // creates the file, so from here on it exists on disk.
      if (!n || n >= 260 - 17 || !lstrcatW(dir, u"\\spool\\PRINTERS\\") || !GetTempFileNameW(dir, u"eco", 0, path)) {
        result = 0;
      } else if (!SendEsc(hdc, ESC_SET_PAGE_STAGE_PATH, kEscPathBytes, path)) {
        DeleteFileW(path);  // nobody would ever remove it
        result = 0;
      } else {
        // Noted only once the graphics module has taken the path. The ABORTDOC branch passes its
        // cleanup nothing but the printer handle, so the name has to be reachable from there.
        SetFaxCoverTempCount(hPrinter, 1);
        SetFaxCoverTempName(hPrinter, 0, path);
      }
    } else {
      // At the normal end the path comes from the job state instead of the printer's list. The
      // file is deleted first, then both places forget it; a refused clearing escape does not
      // change the result.
      WCHAR path[260] = {};
      state->stagePath.Get(path, 260);
      DeleteTempFile(path);
      SendEsc(hdc, ESC_CLEAR_PAGE_STAGE_PATH);
      ClearFaxCoverTempList(hPrinter);
    }
  }
  FreeEscRecord(state);
  return result;
}
