// The fax destination list file: reading and writing it.
#include "settings/destlist.h"

#include <cstring>
#include <memory>

#include "settings/devmode.h"
#include "settings/oswrap.h"
#include "win/kernel32.h"

namespace {

// Converts a text of at most 44 units into a 44-byte field. A text whose
// conversion needs more bytes is cut before the first unit that does not fit
// whole, so no double-byte character is split.
void PutDestText(const WCHAR* text, char* field) {
  std::memset(field, 0, kDestTextBytes);
  int units = 0;
  while (units < static_cast<int>(kDestTextBytes) && text[units]) ++units;
  for (; units > 0; --units) {
    char buf[kDestTextBytes];
    const int n = WideCharToMultiByte(CP_ACP, 0, text, units, buf, sizeof buf, nullptr, nullptr);
    if (n > 0) {
      std::memcpy(field, buf, static_cast<size_t>(n));
      return;
    }
  }
}

BOOL TempFolder(WCHAR (&folder)[MAX_PATH]) {
  const DWORD n = GetTempPathW(MAX_PATH, folder);
  return n > 0 && n < MAX_PATH;
}

// Deletes the list file of an id; the id 0 names no file.
void DeleteDestListFile(DWORD id) {
  WCHAR name[MAX_PATH];
  if (DestListFileName(id, name)) DeleteFileW(name);
}

}  // namespace

BOOL BuildDestListImage(const DestListSource& src, DestListFile* out) {
  if (!out) return FALSE;
  std::memset(out, 0, sizeof *out);
  if (src.count > kDestListMax) return FALSE;
  if (src.count == 0) return TRUE;
  for (const auto* t : src.text)
    if (!t) return FALSE;
  for (const uint8_t* o : src.option)
    if (!o) return FALSE;
  out->count = src.count;
  for (size_t i = 0; i < src.count; ++i) {
    DestRecord& r = out->records[i];
    for (size_t k = 0; k < kDestTextCount; ++k) PutDestText(src.text[k][i], r.text[k]);
    for (size_t k = 0; k < kDestOptionCount; ++k) r.option[k] = src.option[k][i * src.optionStride];
  }
  return TRUE;
}

BOOL DestListFileName(DWORD id, LPWSTR name) {
  if (!name || id == 0) return FALSE;
  WCHAR folder[MAX_PATH];
  if (!TempFolder(folder)) return FALSE;
  return GetTempFileNameW(folder, kDestListPrefix, id, name) != 0;
}

BOOL SaveDestListFile(LPCWSTR printerName, const DestListSource& src, DriverDevmode* dm) {
  if (!dm) return FALSE;
  const DWORD oldId = dm->ext.destListId;

  if (src.count == 0) {
    if (oldId == 0) return TRUE;
    DeleteDestListFile(oldId);
    dm->ext.destListId = 0;
    return TRUE;
  }

  // The image is complete before the file is touched, so a failure here never
  // leaves an emptied file behind.
  auto image = std::make_unique<DestListFile>();
  if (!BuildDestListImage(src, image.get())) {
    dm->ext.destListId = 0;
    return FALSE;
  }

  // With an id GetTempFileNameW only forms the name; without one it makes a
  // new empty file and answers its number, which becomes the id.
  WCHAR folder[MAX_PATH], name[MAX_PATH];
  UINT made = 0;
  if (TempFolder(folder)) made = GetTempFileNameW(folder, kDestListPrefix, oldId, name);
  const DWORD id = oldId != 0 ? oldId : made;
  HANDLE file = INVALID_HANDLE_VALUE;
  if (made != 0)
    file = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    if (made != 0 && oldId == 0) DeleteFileW(name);
    dm->ext.destListId = 0;
    return FALSE;
  }
  dm->ext.destListId = id;

  DWORD written = 0;
  const BOOL ok = WriteFile(file, image.get(), kDestListFileSize, &written, nullptr);
  CloseHandle(file);
  UpdateTempPlistId(printerName, 0, id);
  return ok && written == kDestListFileSize;
}

BOOL ReadDestListFile(DWORD id, DestListFile* out) {
  if (!out) return FALSE;
  std::memset(out, 0, sizeof *out);
  WCHAR name[MAX_PATH];
  if (!DestListFileName(id, name)) return FALSE;
  HANDLE file = CreateFileW(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return FALSE;
  DWORD high = 0;
  const DWORD size = GetFileSize(file, &high);
  DWORD read = 0;
  BOOL ok = size == kDestListFileSize && high == 0 &&
            ReadFile(file, out, kDestListFileSize, &read, nullptr) && read == kDestListFileSize;
  CloseHandle(file);
  ok = ok && CheckDestListImage(out, kDestListFileSize);
  if (!ok) std::memset(out, 0, sizeof *out);
  return ok;
}

int DestRecordText(const DestRecord& record, size_t which, LPWSTR out, size_t cchOut) {
  if (!out || cchOut == 0) return 0;
  out[0] = 0;
  if (which >= kDestTextCount) return 0;
  const char* text = record.text[which];
  int bytes = 0;
  while (bytes < static_cast<int>(kDestTextBytes) && text[bytes]) ++bytes;
  if (bytes == 0) return 0;
  const int cap = static_cast<int>(cchOut > kDestTextBytes ? kDestTextBytes : cchOut - 1);
  const int n = MultiByteToWideChar(CP_ACP, 0, text, bytes, out, cap);
  out[n > 0 ? n : 0] = 0;
  return n > 0 ? n : 0;
}
