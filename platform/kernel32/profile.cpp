// Private profiles: INI files of 8-bit text in the ANSI code page, "key=value"
// lines under "[section]" lines, names compared without case. Lines the calls
// do not change are written back byte for byte; every write goes to a new
// file that is renamed into place, so a failed write leaves the old file whole.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"

namespace {

std::mutex g_profileMutex;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

struct Line {
  std::string raw;     // the bytes on disk, without the line end
  std::u16string text;
  enum Kind { Other, Section, Pair } kind = Other;
  std::u16string name;   // section name or key
  std::u16string value;  // of a Pair
};

Line Parse(std::string raw) {
  Line l;
  l.text = plat::AnsiToWide(std::string_view(raw));
  l.raw = std::move(raw);
  std::u16string t = Trim(l.text);
  if (t.empty() || t[0] == u';') return l;
  if (t[0] == u'[') {
    size_t close = t.find(u']');
    l.kind = Line::Section;
    l.name = Trim(t.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1));
    return l;
  }
  l.kind = Line::Pair;
  size_t eq = t.find(u'=');
  l.name = Trim(t.substr(0, eq));
  if (eq != std::u16string::npos) l.value = Trim(t.substr(eq + 1));
  return l;
}

Line Make(const std::u16string& text) { return Parse(plat::WideToAnsi(text)); }

// The profile's host path: a bare file name lives in the Windows directory.
bool ProfilePath(LPCWSTR file, std::string& host) {
  if (!file || !*file) return false;
  std::u16string f = file;
  if (f.find_first_of(u"\\/:") == std::u16string::npos) f = std::u16string(k32::kWindowsDir) + u"\\" + f;
  return k32::MapName(f, host);
}

bool Load(const std::string& host, std::vector<Line>& lines) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    size_t end = nl == std::string::npos ? data.size() : nl;
    size_t cut = (end > pos && data[end - 1] == '\r') ? end - 1 : end;
    lines.push_back(Parse(data.substr(pos, cut - pos)));
    pos = nl == std::string::npos ? data.size() : nl + 1;
  }
  return true;
}

bool Save(const std::string& host, const std::vector<Line>& lines) {
  std::string data;
  for (const auto& l : lines) data += l.raw + "\r\n";
  std::string tmp = host + ".~new";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    SetLastError(k32::ErrorFromErrno(errno));
    return false;
  }
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  ok = (std::fflush(f) == 0) && ok;
  ok = (std::fclose(f) == 0) && ok;
  if (!ok || std::rename(tmp.c_str(), host.c_str()) != 0) {
    SetLastError(ERROR_WRITE_FAULT);
    ::unlink(tmp.c_str());
    return false;
  }
  return true;
}

// The parsed lines of the profile last read or written, kept while the file
// on disk is the one they came from (same file, size and modification time),
// so that a run of writes to one profile does not parse it again each time.
struct ProfileCache {
  std::string host;
  struct stat st {};
  std::vector<Line> lines;
  bool valid = false;
} g_cache;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Takes the lines of the file out of the cache, or loads them. Called with
// g_profileMutex held.
bool TakeLines(const std::string& host, std::vector<Line>& lines) {
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    g_cache.valid = false;
    return false;
  }
  if (g_cache.valid && g_cache.host == host && SameFile(g_cache.st, st)) {
    lines = std::move(g_cache.lines);
    g_cache.valid = false;
    return true;
  }
  g_cache.valid = false;
  return Load(host, lines);
}

// Keeps the lines as the cached state of the file as it now is on disk.
void KeepLines(const std::string& host, std::vector<Line>&& lines) {
  struct stat st;
  g_cache.valid = ::stat(host.c_str(), &st) == 0;
  if (!g_cache.valid) return;
  g_cache.host = host;
  g_cache.st = st;
  g_cache.lines = std::move(lines);
}

bool SaveKept(const std::string& host, std::vector<Line>& lines) {
  if (!Save(host, lines)) {
    g_cache.valid = false;
    return false;
  }
  KeepLines(host, std::move(lines));
  return true;
}

// [first, end) of the lines of the first section of that name (header excluded), or nullopt.
std::optional<std::pair<size_t, size_t>> FindSection(const std::vector<Line>& lines, const std::u16string& name) {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != Line::Section || !plat::EqualNoCase(lines[i].name, name)) continue;
    size_t end = i + 1;
    while (end < lines.size() && lines[end].kind != Line::Section) ++end;
    return std::make_pair(i + 1, end);
  }
  return std::nullopt;
}

std::u16string Unquote(const std::u16string& v) {
  if (v.size() >= 2 && (v[0] == u'"' || v[0] == u'\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
  return v;
}

// Copies a list of names, each with its terminator, and one more terminator.
// When it does not fit, the last name is cut and the result is cch - 2.
DWORD CopyList(const std::vector<std::u16string>& names, LPWSTR out, DWORD cch) {
  std::u16string all;
  for (const auto& n : names) {
    all += n;
    all += u'\0';
  }
  all += u'\0';
  if (all.size() <= cch) {
    all.copy(out, all.size());
    return static_cast<DWORD>(all.size() - 1);
  }
  if (cch < 2) {
    out[0] = 0;
    return 0;
  }
  all.copy(out, cch - 2);
  out[cch - 2] = 0;
  out[cch - 1] = 0;
  return cch - 2;
}

// The value of section/key, or nullopt.
// Called with g_profileMutex held.
std::optional<std::u16string> Lookup(LPCWSTR section, LPCWSTR key, LPCWSTR file) {
  std::string host;
  std::vector<Line> lines;
  if (!ProfilePath(file, host) || !TakeLines(host, lines)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::optional<std::u16string> found;
  auto range = FindSection(lines, Trim(section));
  std::u16string k = Trim(key);
  for (size_t i = range ? range->first : 0; range && i < range->second; ++i)
    if (lines[i].kind == Line::Pair && plat::EqualNoCase(lines[i].name, k)) {
      found = Unquote(lines[i].value);
      break;
    }
  KeepLines(host, std::move(lines));
  return found;
}

}  // namespace

extern "C" DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD cch,
                                          LPCWSTR file) {
  if (!out || cch == 0) return 0;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  if (!section || !key) {
    std::vector<std::u16string> names;
    std::string host;
    std::vector<Line> lines;
    if (ProfilePath(file, host) && Load(host, lines)) {
      if (!section) {
        for (const auto& l : lines)
          if (l.kind == Line::Section) names.push_back(l.name);
      } else if (auto range = FindSection(lines, Trim(section))) {
        for (size_t i = range->first; i < range->second; ++i)
          if (lines[i].kind == Line::Pair) names.push_back(lines[i].name);
      }
    } else {
      SetLastError(ERROR_FILE_NOT_FOUND);
    }
    return CopyList(names, out, cch);
  }
  std::u16string value;
  if (auto found = Lookup(section, key, file)) {
    value = *found;
  } else {
    value = def ? std::u16string(def) : std::u16string();
    while (!value.empty() && IsBlank(value.back())) value.pop_back();
  }
  size_t n = value.size() < cch ? value.size() : cch - 1;
  value.copy(out, n);
  out[n] = 0;
  return static_cast<DWORD>(n);
}

extern "C" UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file) {
  if (!section || !key) return static_cast<UINT>(def);
  std::optional<std::u16string> value;
  {
    std::lock_guard<std::mutex> lock(g_profileMutex);
    value = Lookup(section, key, file);
  }
  if (!value) return static_cast<UINT>(def);
  // Leading digits, with an optional '-'; a value without digits reads as 0.
  const std::u16string& v = *value;
  size_t i = 0;
  bool negative = false;
  if (i < v.size() && (v[i] == u'-' || v[i] == u'+')) negative = v[i++] == u'-';
  uint32_t n = 0;
  for (; i < v.size() && v[i] >= u'0' && v[i] <= u'9'; ++i) n = n * 10 + static_cast<uint32_t>(v[i] - u'0');
  return negative ? 0u - n : n;
}

namespace {

// Whether the profile file may be written (a read-only file, a folder, a
// file held by a handle that does not share writing, or a missing folder
// refuse it; the error is set); *exists tells whether it is there.
bool MayWrite(const std::string& host, bool* exists) {
  struct stat st;
  *exists = ::stat(host.c_str(), &st) == 0;
  if (*exists) {
    if (S_ISDIR(st.st_mode) || (k32::AttributesOf(host, false) & FILE_ATTRIBUTE_READONLY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // A handle that does not share writing keeps the file as it is.
    if (k32::InUse(host, GENERIC_WRITE, FILE_SHARE_READ)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  } else if (!k32::ParentExists(host)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

}  // namespace

extern "C" BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!section) {
    // With nothing to write the call only flushes, which this machine never needs.
    if (!key && !value) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::string host;
  if (!ProfilePath(file, host)) {
    SetLastError(file ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  bool exists = false;
  if (!MayWrite(host, &exists)) return FALSE;
  std::vector<Line> lines;
  if (exists) TakeLines(host, lines);
  std::u16string sec = Trim(section);
  auto range = FindSection(lines, sec);
  if (!key) {  // the whole section goes
    if (!range) return TRUE;
    lines.erase(lines.begin() + static_cast<long>(range->first - 1), lines.begin() + static_cast<long>(range->second));
    return SaveKept(host, lines);
  }
  std::u16string k = Trim(key);
  std::optional<size_t> at;
  if (range) {
    for (size_t i = range->first; i < range->second; ++i)
      if (lines[i].kind == Line::Pair && plat::EqualNoCase(lines[i].name, k)) {
        at = i;
        break;
      }
  }
  if (!value) {  // the key goes
    if (!at) return TRUE;
    lines.erase(lines.begin() + static_cast<long>(*at));
    return SaveKept(host, lines);
  }
  if (at) {
    lines[*at] = Make(lines[*at].name + u"=" + value);  // the key keeps its spelling
  } else if (range) {
    size_t pos = range->second;
    while (pos > range->first && lines[pos - 1].kind == Line::Other && Trim(lines[pos - 1].text).empty()) --pos;
    lines.insert(lines.begin() + static_cast<long>(pos), Make(k + u"=" + value));
  } else {
    lines.push_back(Make(u"[" + sec + u"]"));
    lines.push_back(Make(k + u"=" + value));
  }
  return SaveKept(host, lines);
}

extern "C" DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR out, DWORD cch, LPCWSTR file) {
  if (!out || cch == 0) return 0;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  std::vector<std::u16string> pairs;
  std::string host;
  std::vector<Line> lines;
  if (section && ProfilePath(file, host) && TakeLines(host, lines)) {
    if (auto range = FindSection(lines, Trim(section)))
      for (size_t i = range->first; i < range->second; ++i)
        if (lines[i].kind == Line::Pair) pairs.push_back(Trim(lines[i].text));
    KeepLines(host, std::move(lines));
  } else {
    SetLastError(ERROR_FILE_NOT_FOUND);
  }
  return CopyList(pairs, out, cch);
}

extern "C" BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR file) {
  std::string host;
  if (!section || !ProfilePath(file, host)) {
    SetLastError(file ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  bool exists = false;
  if (!MayWrite(host, &exists)) return FALSE;
  std::vector<Line> lines;
  if (exists) TakeLines(host, lines);
  std::u16string sec = Trim(section);
  std::vector<Line> body;
  for (LPCWSTR p = pairs; p && *p; p += std::char_traits<char16_t>::length(p) + 1) body.push_back(Make(p));
  auto range = FindSection(lines, sec);
  size_t at = lines.size();
  if (range) {
    // The section's old lines go; blank lines before the next section stay.
    size_t end = range->second;
    while (end > range->first && lines[end - 1].kind == Line::Other && Trim(lines[end - 1].text).empty()) --end;
    lines.erase(lines.begin() + static_cast<long>(range->first), lines.begin() + static_cast<long>(end));
    at = range->first;
  } else {
    lines.push_back(Make(u"[" + sec + u"]"));
    at = lines.size();
  }
  lines.insert(lines.begin() + static_cast<long>(at), body.begin(), body.end());
  return SaveKept(host, lines);
}
