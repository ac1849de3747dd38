// Temp-file records of the fax job sender under the printer's
// "Fax Cover Sheet" key. They are kept whether or not the cover-sheet list
// itself is enabled.
#include "ui/storage/faxtemp.h"

#include "settings/oswrap.h"
#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {

// Stores a count and a set of file names in the registry, and reads or deletes them again. Each
// entry point builds a path for the printer, opens or creates the key, does one value operation
// and closes the key before it returns, so no handle outlives a call. Nothing here ties the count
// to the names: writing a name leaves the count as it was, and the caller must keep the two in
// step.
constexpr const WCHAR* kFaxCoverKey = u"Fax Cover Sheet";
constexpr const WCHAR* kCountKey = u"Tempfile Count";
constexpr const WCHAR* kNameKey = u"Tempfile Name";

// A null printer name stops here, before any path is built; callers must not use path when this
// returns false.
bool RecordPath(LPCWSTR printerName, LPCWSTR sub, WCHAR* path) {
  return printerName && BuildPrinterKeyPath(path, printerName, kFaxCoverKey, sub);
}

// Value names are signed decimal text, so 12 becomes "12". The longest result, "-2147483648", is
// 11 units and fits the callers' 16-unit buffers.
void IndexName(DWORD index, WCHAR* out) { wsprintfW(out, u"%d", static_cast<int>(index)); }

// Opens the key if it already exists, otherwise creates it. On success the caller owns the handle
// and must close it.
LONG CreateKey(LPCWSTR printerName, LPCWSTR sub, HKEY* key) {
  WCHAR path[kPrinterKeyPathUnits];
  if (!RecordPath(printerName, sub, path)) return ERROR_INVALID_PARAMETER;
  return RegCreateKeyExW(RegUserRoot(), path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, key,
                         nullptr);
}

LONG DeleteKey(LPCWSTR printerName, LPCWSTR sub) {
  WCHAR path[kPrinterKeyPathUnits];
  if (!RecordPath(printerName, sub, path)) return ERROR_INVALID_PARAMETER;
  return RegDeleteKeyW(RegUserRoot(), path);
}

LONG CreateAndClose(LPCWSTR printerName, LPCWSTR sub) {
  HKEY key = nullptr;
  LONG rc = CreateKey(printerName, sub, &key);
  // A failed close replaces the success code; a failed create leaves no handle to close.
  if (rc == ERROR_SUCCESS) rc = RegCloseKey(key);
  return rc;
}

}  // namespace

LONG FcsTempCreateCountKey(LPCWSTR printerName) { return CreateAndClose(printerName, kCountKey); }

LONG FcsTempCreateNameKey(LPCWSTR printerName) { return CreateAndClose(printerName, kNameKey); }

// Every failure reads as 0, which agrees with FcsTempWriteCount, where a count of 0 leaves no key
// behind.
DWORD FcsTempReadCount(LPCWSTR printerName, DWORD valueIndex) {
  WCHAR path[kPrinterKeyPathUnits], value[16];
  if (!RecordPath(printerName, kCountKey, path)) return 0;
  IndexName(valueIndex, value);
  HKEY key = nullptr;
  if (RegOpenKeyExW(RegUserRoot(), path, 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
  DWORD count = 0, type = 0, size = sizeof count;
  LONG rc = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(&count), &size);
  RegCloseKey(key);
  // The type and size are checked too, because a value of another kind could fit the four bytes
  // and pass as a count.
  return rc == ERROR_SUCCESS && type == REG_DWORD && size == sizeof count ? count : 0;
}

LONG FcsTempWriteCount(LPCWSTR printerName, DWORD count) {
  if (count == 0) return DeleteKey(printerName, kCountKey);
  HKEY key = nullptr;
  LONG rc = CreateKey(printerName, kCountKey, &key);
  if (rc != ERROR_SUCCESS) return rc;
  rc = RegSetValueExW(key, u"0", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(key);
  return rc;
}

LONG FcsTempReadName(LPCWSTR printerName, DWORD index, LPWSTR out) {
  if (!out) return ERROR_INVALID_PARAMETER;
  out[0] = 0;
  WCHAR path[kPrinterKeyPathUnits], value[16];
  if (!RecordPath(printerName, kNameKey, path)) return ERROR_INVALID_PARAMETER;
  IndexName(index, value);
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExW(RegUserRoot(), path, 0, KEY_READ, &key);
  if (rc != ERROR_SUCCESS) return rc;
  // The size is in bytes. A longer stored value makes the query fail, and the buffer is then
  // emptied below rather than left with part of a name.
  DWORD type = 0, size = kFcsTempNameUnits * sizeof(WCHAR);
  rc = RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<BYTE*>(out), &size);
  RegCloseKey(key);
  if (rc == ERROR_SUCCESS && type != REG_SZ) rc = ERROR_INVALID_DATA;
  if (rc != ERROR_SUCCESS) {
    out[0] = 0;
    return rc;
  }
  // A value stored without its terminator, or filling the whole buffer, is
  // ended inside the buffer.
  DWORD units = size / sizeof(WCHAR);
  // With "C:\a.tmp" stored with its terminator, size is 18 and out[9] is cleared; without it, size
  // is 16 and out[8] is cleared. A full 520 bytes gives 260 units, so out[259] is cleared.
  out[units < kFcsTempNameUnits ? units : kFcsTempNameUnits - 1] = 0;
  return rc;
}

LONG FcsTempWriteName(LPCWSTR printerName, DWORD index, LPCWSTR fileName) {
  if (!fileName) return ERROR_INVALID_PARAMETER;
  int units = lstrlenW(fileName);
  // 259 units pass and 260 are refused, so the stored text with its terminator never exceeds the
  // buffer of FcsTempReadName.
  if (units >= kFcsTempNameUnits) return ERROR_INVALID_PARAMETER;
  HKEY key = nullptr;
  LONG rc = CreateKey(printerName, kNameKey, &key);
  if (rc != ERROR_SUCCESS) return rc;
  WCHAR value[16];
  IndexName(index, value);
  rc = RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(fileName),
                      static_cast<DWORD>((units + 1) * sizeof(WCHAR)));
  RegCloseKey(key);
  return rc;
}

LONG FcsTempDeleteName(LPCWSTR printerName, DWORD index, DWORD mode) {
  if (mode != 1) return DeleteKey(printerName, kNameKey);
  HKEY key = nullptr;
  // Creates the key when it is missing, in which case the value deletion then reports the error.
  // The other values keep their numbers; nothing is moved down.
  LONG rc = CreateKey(printerName, kNameKey, &key);
  if (rc != ERROR_SUCCESS) return rc;
  WCHAR value[16];
  IndexName(index, value);
  rc = RegDeleteValueW(key, value);
  RegCloseKey(key);
  return rc;
}
