// Form files as the page lists them and as the print-time check reads them.
#include "ui/storage/formfile.h"

#include <cstring>
#include <string>

namespace {

// Opens form files to tell their language, existence, size and date, and shortens paths for
// display. The probes share one helper that opens without sharing, so a file another program holds
// open fails with a sharing violation. FormFileExists takes that error as proof of existence, and
// FormFileFacts answers a failed open with a second one that asks for no data access.
HANDLE OpenForReading(LPCWSTR path) {
  if (!path || !path[0]) return INVALID_HANDLE_VALUE;
  return CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
}

}  // namespace

int ProbeFormFilePdl(LPCWSTR path) {
  HANDLE f = OpenForReading(path);
  if (f == INVALID_HANDLE_VALUE) return -1;
  DWORD size = GetFileSize(f, nullptr);
  if (size == 0 || size == INVALID_FILE_SIZE) {
    CloseHandle(f);
    return -1;
  }
  // Only the head decides; the longest mark is 11 bytes.
  char head[12] = {};
  // A file shorter than 11 bytes is read whole; got then keeps starts from matching a mark longer
  // than the data.
  DWORD want = size < 11 ? size : 11, got = 0;
  BOOL ok = ReadFile(f, head, want, &got, nullptr);
  CloseHandle(f);
  if (!ok) return -1;
  auto starts = [&](const char* mark) {
    size_t n = std::strlen(mark);
    return got >= n && std::memcmp(head, mark, n) == 0;
  };
  if (starts("foc ") || starts("org %")) return 0;
  if (starts("\x1b&f16Y")) return 1;
  if (starts(") HP-PCL XL")) return 2;
  return -1;
}

void ShortenPathForMessage(LPWSTR out, LPCWSTR path) {
  if (!out) return;
  out[0] = 0;
  if (!path || !path[0]) return;
  // Takes at most 259 units of the path, leaving room for a terminator in a 260-unit buffer.
  std::u16string p(path, std::char_traits<char16_t>::length(path) < 259 ? std::char_traits<char16_t>::length(path)
                                                                          : 259);
  // The backslash stays with the folder part, so joining the parts needs no separator. Without a
  // backslash the whole text is the file part.
  size_t slash = p.rfind(u'\\');
  std::u16string folder = slash == std::u16string::npos ? u"" : p.substr(0, slash + 1);
  std::u16string file = slash == std::u16string::npos ? p : p.substr(slash + 1);
  for (std::u16string* part : {&folder, &file})
    if (part->size() >= 32) *part = part->substr(0, 29) + u"...";
  std::u16string all = folder + file;
  all.copy(out, all.size());
  out[all.size()] = 0;
}

bool FormFileExists(LPCWSTR path) {
  HANDLE f = OpenForReading(path);
  if (f != INVALID_HANDLE_VALUE) {
    CloseHandle(f);
    return true;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

bool FormFileFacts(LPCWSTR path, WCHAR size[kFormSizeTextUnits], WCHAR date[kFormDateTextUnits]) {
  HANDLE f = OpenForReading(path);
  // Access 0 asks only for attributes, which works even while another program holds the file
  // without sharing.
  if (f == INVALID_HANDLE_VALUE) f = CreateFileW(path, 0, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return false;
  FILETIME written{}, local{};
  SYSTEMTIME st{};
  DWORD high = 0;
  const DWORD low = GetFileSize(f, &high);
  const bool ok = GetFileTime(f, nullptr, nullptr, &written) && !(low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) &&
                  FileTimeToLocalFileTime(&written, &local) && FileTimeToSystemTime(&local, &st);
  CloseHandle(f);
  if (!ok) return false;
  // Kilobytes from 312 bytes up; a file above 2 GB still shows a count that fits.
  const uint64_t bytes = (static_cast<uint64_t>(high) << 32) | low;
  // Adding 712 rounds up from a remainder of 312: 1335 bytes give 2047 / 1024 = 1, while 1336 give
  // 2048 / 1024 = 2.
  uint64_t kb = (bytes + 712) / 1024;
  if (kb == 0) kb = 1;
  // The cap keeps the value positive for %d; "2147483647KB" with its terminator takes 13 of the 16
  // units.
  if (kb > 0x7FFFFFFF) kb = 0x7FFFFFFF;
  wsprintfW(size, u"%dKB", static_cast<int>(kb));
  wsprintfW(date, u"%02d/%02d/%02d %d:%02d", st.wYear % 100, st.wMonth, st.wDay, st.wHour, st.wMinute);
  return true;
}
