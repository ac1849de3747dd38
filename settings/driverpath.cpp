#include "settings/driverpath.h"

#include <string>
#include <vector>

#if !ZT735_KERNEL_MODE
#include "win/kernel32.h"
#endif

namespace {

constexpr size_t kLongest = MAX_PATH - 1;  // 259 characters and the terminating zero

char16_t Fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

bool SameFolded(const std::u16string& a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

bool BadCharacter(char16_t c) {
  return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' || c == u'*';
}

#if !ZT735_KERNEL_MODE
// The folder part of a normalised path (no trailing backslash).
std::u16string FolderOf(const std::u16string& path) { return path.substr(0, path.rfind(u'\\')); }

// A folder the system names, without its trailing backslash.
template <typename Ask>
std::u16string SystemFolder(Ask ask, const char16_t* tail) {
  WCHAR buf[MAX_PATH] = {};
  const DWORD n = ask(buf);
  if (n == 0 || n >= MAX_PATH) return {};
  std::u16string folder(buf, n);
  while (!folder.empty() && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  return folder + tail;
}

// The driver makes a job's temporary files in the user's temporary folder and
// in the spooler's job folder, never below them.
bool InTemporaryFolder(const std::u16string& path) {
  const std::u16string folder = FolderOf(path);
  const std::u16string temp = SystemFolder([](WCHAR* b) { return GetTempPathW(MAX_PATH, b); }, u"");
  const std::u16string jobs =
      SystemFolder([](WCHAR* b) { return static_cast<DWORD>(GetSystemDirectoryW(b, MAX_PATH)); }, u"\\spool\\PRINTERS");
  return (!temp.empty() && lstrcmpiW(folder.c_str(), temp.c_str()) == 0) ||
         (!jobs.empty() && lstrcmpiW(folder.c_str(), jobs.c_str()) == 0);
}
#endif

}  // namespace

bool IsDeviceFileName(const WCHAR* name, size_t units) {
  size_t n = 0;
  while (name && n < units && name[n] && name[n] != u'.') ++n;
  std::u16string stem(name ? name : u"", n);
  while (!stem.empty() && stem.back() == u' ') stem.pop_back();
  for (std::u16string_view d : {u"CON", u"PRN", u"AUX", u"NUL", u"CONIN$", u"CONOUT$"})
    if (SameFolded(stem, d)) return true;
  if (stem.size() == 4 && (SameFolded(stem.substr(0, 3), u"COM") || SameFolded(stem.substr(0, 3), u"LPT"))) {
    const char16_t d = stem[3];
    return (d >= u'0' && d <= u'9') || d == u'\u00B9' || d == u'\u00B2' || d == u'\u00B3';
  }
  return false;
}

DriverPathVerdict ConfineDriverPath(const WCHAR* path, size_t units, DriverPathKind kind, WCHAR* out) {
  size_t n = 0;
  while (path && n < units && path[n]) ++n;
  if (n == 0) return DRIVERPATH_EMPTY;
  if (n > kLongest) return DRIVERPATH_TOO_LONG;
  std::u16string p(path, n);
  for (char16_t& c : p)
    if (c == u'/') c = u'\\';

  // Only "C:\..." is a full path of drive C:; "\\server\share", "\\?\" and
  // "\\.\" begin with two separators, "C:x" is relative to C:'s current folder.
  if (p.size() < 3 || Fold(p[0]) != u'C' || p[1] != u':' || p[2] != u'\\') return DRIVERPATH_NOT_C;

  std::vector<std::u16string> parts;
  for (size_t pos = 3; pos <= p.size();) {
    size_t end = p.find(u'\\', pos);
    if (end == std::u16string::npos) end = p.size();
    std::u16string part = p.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty() || part == u".") continue;
    if (part == u"..") return DRIVERPATH_PARENT;
    // Windows drops a name's trailing dots and blanks: such a name is another file's.
    if (part.back() == u'.' || part.back() == u' ') return DRIVERPATH_BAD_NAME;
    for (char16_t c : part)
      if (BadCharacter(c)) return DRIVERPATH_BAD_NAME;
    if (IsDeviceFileName(part.data(), part.size())) return DRIVERPATH_BAD_NAME;
    parts.push_back(std::move(part));
  }
  // A path ending in a separator names a folder, not a file.
  if (parts.empty() || p.back() == u'\\') return DRIVERPATH_BAD_NAME;

  std::u16string normal = p.substr(0, 2);
  for (const std::u16string& part : parts) normal += u"\\" + part;

  switch (kind) {
    case DRIVERPATH_FORM: {
      const std::u16string& file = parts.back();
      if (file.size() <= 4 || !SameFolded(file.substr(file.size() - 4), u".QMR")) return DRIVERPATH_NOT_FORM;
      break;
    }
    case DRIVERPATH_FILE: break;
    case DRIVERPATH_TEMP:
#if ZT735_KERNEL_MODE
      return DRIVERPATH_OUTSIDE;
#else
      if (!InTemporaryFolder(normal)) return DRIVERPATH_OUTSIDE;
      break;
#endif
    default: return DRIVERPATH_OUTSIDE;
  }
  if (out) {
    normal.copy(out, normal.size());
    out[normal.size()] = 0;
  }
  return DRIVERPATH_OK;
}
