// Stand-in for the fax job sender until it exists: the fax handler of the
// document-event chain only reports the end of every document (which lets the
// graphics module close the job stream) and clears leftover temporary files
// when a document is aborted; the timer start time and the printer's record of
// temporary files are kept as the sender will keep them.
#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "ui/entry/docevent.h"
#include "ui/storage/faxtemp.h"
#include "win/kernel32.h"

namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

int HandleFaxEvent(HANDLE hPrinter, HDC hdc, int iEsc, ULONG, PVOID, ULONG, PVOID) {
  switch (iEsc & 0xFFFF) {
    case DOCUMENTEVENT_ENDDOC:
      SendEsc(hdc, ESC_FAX_END_DOC);
      return 1;
    case DOCUMENTEVENT_ABORTDOC:
      DeleteFaxCoverTempFiles(hPrinter);
      return 1;
    default:
      return 1;
  }
}

int SendTimerStartTime(HDC hdc, WORD hour, WORD minute) {
  // The next moment at hour:minute: today when it is still ahead, else tomorrow.
  SYSTEMTIME now{};
  GetLocalTime(&now);
  int y = now.wYear, mo = now.wMonth, d = now.wDay;
  if (hour * 60 + minute <= now.wHour * 60 + now.wMinute) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = kDays[(mo - 1) % 12] + (mo == 2 && IsLeapYear(y) ? 1 : 0);
    if (++d > last) {
      d = 1;
      if (++mo > 12) {
        mo = 1;
        ++y;
      }
    }
  }
  uint8_t t[kEscSendTimeBytes];
  const uint16_t words[5] = {static_cast<uint16_t>(y), static_cast<uint16_t>(mo), static_cast<uint16_t>(d), hour,
                             minute};
  for (int i = 0; i < 5; ++i) ImgPutU16(t, static_cast<size_t>(2 * i), words[i]);
  return SendEsc(hdc, ESC_SET_RESERVATION_TIME, sizeof t, t) ? 1 : 0;
}

void SetFaxCoverTempCount(HANDLE hPrinter, DWORD count) {
  WCHAR name[32] = {};
  if (GetPrinterNameByHandle(hPrinter, name, 32)) FcsTempWriteCount(name, count);
}

void SetFaxCoverTempName(HANDLE hPrinter, DWORD index, LPCWSTR file) {
  WCHAR name[32] = {};
  if (GetPrinterNameByHandle(hPrinter, name, 32)) FcsTempWriteName(name, index, file);
}

void ClearFaxCoverTempList(HANDLE hPrinter) {
  WCHAR name[32] = {};
  if (!GetPrinterNameByHandle(hPrinter, name, 32)) return;
  FcsTempDeleteName(name, 0, 0);
  FcsTempWriteCount(name, 0);
}

void DeleteFaxCoverTempFiles(HANDLE hPrinter) {
  WCHAR name[32] = {};
  if (!GetPrinterNameByHandle(hPrinter, name, 32)) return;
  DWORD count = FcsTempReadCount(name, 0);
  for (DWORD i = 0; i < count && i < 1000; ++i) {
    WCHAR file[kFcsTempNameUnits];
    if (FcsTempReadName(name, i, file) == ERROR_SUCCESS && file[0]) DeleteTempFile(file);
    FcsTempDeleteName(name, i, 1);
  }
  FcsTempDeleteName(name, 0, 0);
  FcsTempWriteCount(name, 0);
}

int DeleteTempFile(LPCWSTR path) {
  if (!path || !path[0]) return 0;
  HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(f);
  DeleteFileW(path);
  return 1;
}
