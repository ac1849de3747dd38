// Stand-in for the fax job sender until it exists: the fax handler of the
// document-event chain only reports the end of every document (which lets the
// graphics module close the job stream) and clears leftover temporary files
// when a document is aborted; the timer start time and the printer's record of
// temporary files are kept as the sender will keep them.
#include <string>

#include "settings/devmode_default.h"
#include "settings/escapes.h"
#include "settings/oswrap.h"
#include "ui/entry/docevent.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

bool TempKey(HANDLE hPrinter, LPCWSTR sub, WCHAR* path) {
  WCHAR name[32] = {};
  return GetPrinterNameByHandle(hPrinter, name, 32) && BuildPrinterKeyPath(path, name, u"Fax Cover Sheet", sub);
}

std::u16string IndexName(DWORD i) {
  std::u16string s;
  for (char c : std::to_string(i)) s.push_back(static_cast<char16_t>(c));
  return s;
}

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
  WCHAR path[kPrinterKeyPathUnits];
  if (!TempKey(hPrinter, u"Tempfile Count", path)) return;
  if (count == 0) {
    RegDeleteKeyW(RegUserRoot(), path);
    return;
  }
  HKEY key = nullptr;
  if (RegCreateKeyExW(RegUserRoot(), path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  RegSetValueExW(key, u"0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(key);
}

void SetFaxCoverTempName(HANDLE hPrinter, DWORD index, LPCWSTR file) {
  WCHAR path[kPrinterKeyPathUnits];
  if (!file || !TempKey(hPrinter, u"Tempfile Name", path)) return;
  HKEY key = nullptr;
  if (RegCreateKeyExW(RegUserRoot(), path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) != ERROR_SUCCESS)
    return;
  std::u16string value = IndexName(index);
  RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(file),
                 static_cast<DWORD>((lstrlenW(file) + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
}

void ClearFaxCoverTempList(HANDLE hPrinter) {
  WCHAR path[kPrinterKeyPathUnits];
  if (TempKey(hPrinter, u"Tempfile Name", path)) RegDeleteKeyW(RegUserRoot(), path);
  SetFaxCoverTempCount(hPrinter, 0);
}

void DeleteFaxCoverTempFiles(HANDLE hPrinter) {
  WCHAR countPath[kPrinterKeyPathUnits], namePath[kPrinterKeyPathUnits];
  if (!TempKey(hPrinter, u"Tempfile Count", countPath) || !TempKey(hPrinter, u"Tempfile Name", namePath)) return;
  DWORD count = 0;
  RegReadValue(RegUserRoot(), countPath, REG_DWORD, u"0", &count, sizeof count);
  for (DWORD i = 0; i < count && i < 1000; ++i) {
    WCHAR file[261] = {};
    std::u16string value = IndexName(i);
    if (RegReadValue(RegUserRoot(), namePath, REG_SZ, value.c_str(), file, 520) && file[0]) DeleteTempFile(file);
  }
  ClearFaxCoverTempList(hPrinter);
}

int DeleteTempFile(LPCWSTR path) {
  if (!path || !path[0]) return 0;
  HANDLE f = CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(f);
  DeleteFileW(path);
  return 1;
}
