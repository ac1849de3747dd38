// Texts of the front end that need no argument parser: UTF-8 and UTF-16,
// Windows error codes with their meaning, the system's reasons.
#include "tools/zt735/text.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

#include "win/kernel32.h"
#include "win/winsplp.h"
#include "win/winspool.h"

namespace zt {

std::string WinError(DWORD code) {
  struct Meaning {
    DWORD code;
    const char* text;
  };
  static constexpr Meaning kMeanings[] = {
      {ERROR_INVALID_FUNCTION, "invalid function"},
      {ERROR_FILE_NOT_FOUND, "file not found"},
      {ERROR_PATH_NOT_FOUND, "path not found"},
      {ERROR_TOO_MANY_OPEN_FILES, "too many open files"},
      {ERROR_ACCESS_DENIED, "access denied"},
      {ERROR_INVALID_HANDLE, "invalid handle"},
      {ERROR_NOT_ENOUGH_MEMORY, "not enough memory"},
      {ERROR_OUTOFMEMORY, "out of memory"},
      {ERROR_INVALID_DATA, "invalid data"},
      {ERROR_NOT_READY, "the device is not ready: no program reads from it"},
      {ERROR_WRITE_FAULT, "the device cannot be written"},
      {ERROR_READ_FAULT, "the device cannot be read"},
      {ERROR_GEN_FAILURE, "the device does not work"},
      {ERROR_SHARING_VIOLATION, "the file is in use by another process"},
      {ERROR_NOT_SUPPORTED, "not supported"},
      {ERROR_FILE_EXISTS, "the file exists"},
      {ERROR_INVALID_PARAMETER, "invalid parameter"},
      {ERROR_BROKEN_PIPE, "the pipe has been closed"},
      {ERROR_TIMEOUT, "the wait ran out"},
      {ERROR_DISK_FULL, "the disk is full"},
      {ERROR_CANT_ACCESS_FILE, "a symbolic link leads it out of the machine's root"},
      {ERROR_INSUFFICIENT_BUFFER, "the buffer is too small"},
      {ERROR_INVALID_NAME, "invalid file or folder name"},
      {ERROR_FILENAME_EXCED_RANGE, "the file name is too long"},
      {ERROR_INVALID_LEVEL, "invalid level"},
      {ERROR_MOD_NOT_FOUND, "module not found"},
      {ERROR_PROC_NOT_FOUND, "procedure not found in the module"},
      {ERROR_BAD_PATHNAME, "invalid path"},
      {ERROR_ALREADY_EXISTS, "it exists already"},
      {ERROR_MORE_DATA, "more data is available"},
      {ERROR_NO_MORE_ITEMS, "no more items"},
      {ERROR_REGISTRY_CORRUPT, "the registry is damaged"},
      {ERROR_REGISTRY_IO_FAILED, "the registry cannot be read or written"},
      {ERROR_CANCELLED, "cancelled by the user"},
      {ERROR_PRINT_CANCELLED, "the print job was cancelled"},
      {ERROR_UNKNOWN_PRINTER_DRIVER, "unknown printer driver"},
      {ERROR_INVALID_PRINTER_NAME, "no such printer, or an invalid printer name"},
      {ERROR_PRINTER_ALREADY_EXISTS, "the printer exists already"},
      {ERROR_INVALID_PRINTER_STATE, "the printer is busy with another job"},
      {ERROR_SPL_NO_STARTDOC, "no job was started"},
  };
  for (const Meaning& m : kMeanings)
    if (m.code == code) return "error " + std::to_string(code) + " (" + m.text + ")";
  return "error " + std::to_string(code);
}

std::string SysError(int err) { return std::strerror(err); }

std::u16string Wide(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string w(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

namespace {

// The code point of the well-formed UTF-8 sequence of `len` bytes at `i`.
UChar32 CodePoint(const std::string& text, size_t i, size_t len) {
  static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
  UChar32 c = static_cast<unsigned char>(text[i]) & kLeadMask[len];
  for (size_t k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return c;
}

// A character a terminal does not show as itself: a C1 control, a format
// character, a line or paragraph separator.
bool IsInvisible(UChar32 c) {
  const int8_t type = u_charType(c);
  return type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
         type == U_PARAGRAPH_SEPARATOR;
}

// A run of characters without a blank longer than this (a key of a hundred
// thousand characters) is shown by its head and its tail.
constexpr size_t kLongestRun = 400, kRunHead = 160, kRunTail = 40;

std::string CutLongRuns(const std::string& text) {
  std::string out;
  std::vector<size_t> starts;  // where the run's characters begin
  for (size_t i = 0; i <= text.size();) {
    size_t end = text.find_first_of(" \n", i);
    if (end == std::string::npos) end = text.size();
    starts.clear();
    for (size_t k = i; k < end; ++k)
      if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) starts.push_back(k);
    if (starts.size() > kLongestRun) {
      const size_t tail = starts[starts.size() - kRunTail];
      out.append(text, i, starts[kRunHead] - i);
      out += "...(" + std::to_string(starts.size() - kRunHead - kRunTail) + " characters left out)...";
      out.append(text, tail, end - tail);
    } else {
      out.append(text, i, end - i);
    }
    if (end < text.size()) out += text[end];
    i = end + 1;
  }
  return out;
}

}  // namespace

std::string Printable(const std::string& whole, bool keepLines) {
  const std::string text = CutLongRuns(whole);
  std::string out;
  out.reserve(text.size());
  char hex[16];
  for (size_t i = 0; i < text.size();) {
    const unsigned char b = static_cast<unsigned char>(text[i]);
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || !plat::IsUtf8(text.substr(i, len))) {
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
      ++i;
      continue;
    }
    if (len == 1 && (b < 0x20 || b == 0x7F) && !(keepLines && b == '\n')) {
      if (b == '\t' || b == '\r' || b == '\n') {
        out += b == '\t' ? "\\t" : b == '\r' ? "\\r" : "\\n";
      } else {
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
      }
    } else if (const UChar32 c = len > 1 ? CodePoint(text, i, len) : 0; c && IsInvisible(c)) {
      // C1 controls, format characters (U+202E turns the rest of a line
      // round, U+200B is not seen) and line or paragraph separators.
      std::snprintf(hex, sizeof hex, c > 0xFFFF ? "\\U%08X" : "\\u%04X", static_cast<unsigned>(c));
      out += hex;
    } else {
      out.append(text, i, len);
    }
    i += len;
  }
  return out;
}

std::string Folded(const std::string& utf8) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
  if (U_FAILURE(status) || !fold) return utf8;
  const icu::UnicodeString folded = fold->normalize(icu::UnicodeString::fromUTF8(utf8), status);
  std::string out;
  if (U_FAILURE(status)) return utf8;
  folded.toUTF8String(out);
  return out;
}

std::string AsWord(const std::string& utf8) {
  std::string word;
  for (char c : Folded(utf8))
    if (c != ' ' && c != '-' && c != '_') word += c;
  return word;
}

std::string TrimBlanks(const std::string& utf8) {
  static constexpr char kWideBlank[] = "\xE3\x80\x80";  // U+3000
  size_t from = 0, to = utf8.size();
  while (from < to) {
    if (utf8[from] == ' ')
      from += 1;
    else if (to - from >= 3 && utf8.compare(from, 3, kWideBlank) == 0)
      from += 3;
    else
      break;
  }
  while (from < to) {
    if (utf8[to - 1] == ' ')
      to -= 1;
    else if (to - from >= 3 && utf8.compare(to - 3, 3, kWideBlank) == 0)
      to -= 3;
    else
      break;
  }
  return utf8.substr(from, to - from);
}

bool HasWord(const char* words, const std::string& word) {
  for (const char* at = words; at && *at;) {
    const char* end = std::strchr(at, ' ');
    const size_t len = end ? static_cast<size_t>(end - at) : std::strlen(at);
    if (len && AsWord(std::string(at, len)) == word) return true;
    at = end ? end + 1 : nullptr;
  }
  return false;
}

namespace {
thread_local size_t editCells = 0;
}  // namespace

size_t EditCellsFilled() { return editCells; }

size_t EditDistance(const std::string& a, const std::string& b) {
  editCells += a.size() * b.size();
  // The table row by row: the row before the last one is for two neighbours swapped.
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, last[j - 1] + (a[i - 1] != b[j - 1])});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    std::swap(before, last);
    std::swap(last, row);
  }
  return last[b.size()];
}

std::string OrList(const std::vector<std::string>& words) {
  std::string text;
  for (size_t i = 0; i < words.size(); ++i) text += (i == 0 ? "" : i + 1 == words.size() ? " or " : ", ") + words[i];
  return text;
}

namespace {

// The edits between two texts where they can be `most` or fewer, else more
// than `most`: texts whose lengths differ by more are never compared, so a
// name pasted or typed very long costs no more than its length.
size_t Within(const std::string& a, const std::string& b, size_t most) {
  const size_t gap = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
  return gap > most ? most + 1 : EditDistance(a, b);
}

}  // namespace

std::vector<std::string> NearestNames(const std::string& typed, const std::vector<std::string>& names, size_t most) {
  // As typed too, ASCII case aside: bytes that are no UTF-8 (Cop\xFFies)
  // fold into more than one.
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = Folded(typed), typedLower = lower(typed);
  std::vector<std::pair<size_t, std::string>> near;  // (edits, name); a name that begins with it counts most + 1
  for (const std::string& name : names) {
    const std::string folded = Folded(name);
    const size_t d = std::min(Within(wanted, folded, most), Within(typedLower, lower(name), most));
    if (d <= most)
      near.emplace_back(d, name);
    else if (!wanted.empty() && folded.rfind(wanted, 0) == 0)
      near.emplace_back(most + 1, name);
  }
  std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < near.size() && i < 3; ++i) out.push_back(near[i].second);
  return out;
}

}  // namespace zt
