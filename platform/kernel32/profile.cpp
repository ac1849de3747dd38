// Private profiles: INI files of 8-bit text in the ANSI code page, "key=value"
// lines under "[section]" lines, names compared without case, and a line's
// section name, key and value taken without the blanks and tabs around them
// (a section's listing gives "key=value" so). Lines the calls do not change
// are written back byte for byte.
//
// As the system documents it, the most recently used profile is kept in
// memory: writes change the kept lines, and the file is written when the
// cache is flushed (WritePrivateProfileStringW with only the file name),
// when a profile call turns to another file, when a file call of this
// machine opens, copies, moves or lists the file, and when the process ends.
// A file is written into a new file that is renamed into place, so a failed
// write leaves the old file whole; the writes it held are then dropped, and
// the next flush of that file fails with the error.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/codepage.h"
#include "platform/core/hooks.h"
#include "platform/core/outfile.h"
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

// The text of a line's bytes: ASCII (most lines of a profile) as it
// stands, anything else through the code page.
std::u16string Widen(std::string_view raw) {
  for (unsigned char c : raw)
    if (c >= 0x80) return plat::AnsiToWide(raw);
  return std::u16string(raw.begin(), raw.end());
}

// One line as read; its text is made again where a call needs it whole
// (rarely), so that a long profile costs little more memory than its bytes.
struct Line {
  std::string raw;     // the bytes on disk, without the line end
  enum Kind { Other, Section, Pair } kind = Other;
  std::u16string name;  // section name or key
  std::u16string Text() const { return Widen(raw); }
  std::u16string Value() const;  // of a Pair: what follows the '=', trimmed
  std::u16string Listed() const;  // of a Pair: "key=value", both trimmed ("key" without a '=')
};

template <typename View>
View TrimView(View s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

// Sorts a line's text (bytes of ASCII, or wide) into its kind and name.
template <typename View>
void Classify(View text, Line& l) {
  const View t = TrimView(text);
  if (t.empty() || t[0] == ';') return;
  if (t[0] == '[') {
    const size_t close = t.find(']');
    l.kind = Line::Section;
    const View name = TrimView(t.substr(1, close == View::npos ? View::npos : close - 1));
    l.name.assign(name.begin(), name.end());
    return;
  }
  l.kind = Line::Pair;
  const View name = TrimView(t.substr(0, t.find('=')));
  l.name.assign(name.begin(), name.end());
}

Line Parse(std::string raw) {
  Line l;
  l.raw = std::move(raw);
  // An ASCII line (most of them) is read as its bytes, widened one to one.
  bool ascii = true;
  for (unsigned char c : l.raw) ascii = ascii && c < 0x80;
  if (ascii) {
    Classify(std::string_view(l.raw), l);
  } else {
    const std::u16string text = l.Text();
    Classify(std::u16string_view(text), l);
  }
  return l;
}

std::u16string Line::Value() const {
  const std::u16string text = Text();
  const size_t eq = text.find(u'=');
  return eq == std::u16string::npos ? std::u16string()
                                    : std::u16string(TrimView(std::u16string_view(text).substr(eq + 1)));
}

std::u16string Line::Listed() const {
  return raw.find('=') == std::string::npos ? name : name + u"=" + Value();
}

Line Make(const std::u16string& text) { return Parse(plat::WideToAnsi(text)); }

// The profile's host path: a bare file name lives in the Windows directory.
bool ProfilePath(LPCWSTR file, std::string& host) {
  if (!file || !*file) return false;
  std::u16string f = file;
  if (f.find_first_of(u"\\/:") == std::u16string::npos) f = std::u16string(k32::kWindowsDir) + u"\\" + f;
  return k32::MapName(f, host);
}

// Why ProfilePath refused a file: a link out of the machine's root, or a name that is none.
DWORD PathError() { return plat::MapLeftRoot() ? ERROR_CANT_ACCESS_FILE : ERROR_INVALID_NAME; }

bool Load(const std::string& host, std::vector<Line>& lines) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  std::string data;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    data.resize(static_cast<size_t>(size));
    in.read(data.data(), size);
    data.resize(static_cast<size_t>(in.gcount()));
  }
  lines.reserve(lines.size() + static_cast<size_t>(std::count(data.begin(), data.end(), '\n')) + 1);
  size_t pos = 0;
  while (pos < data.size()) {
    size_t nl = data.find('\n', pos);
    size_t end = nl == std::string::npos ? data.size() : nl;
    size_t cut = (end > pos && data[end - 1] == '\r') ? end - 1 : end;
    lines.push_back(Parse(std::string(data, pos, cut - pos)));
    pos = nl == std::string::npos ? data.size() : nl + 1;
  }
  return true;
}

// Writes the file whole; false with the error set (ERROR_DISK_FULL for a
// disk without room), the file as it was.
bool Save(const std::string& host, const std::vector<Line>& lines) {
  std::string data;
  for (const auto& l : lines) data += l.raw + "\r\n";
  const plat::OutputTarget t = plat::ClassifyOutput(host);
  int error = t.error;
  if (t.kind != plat::OutputKind::Replace || !plat::ReplaceFileWhole(t, data.data(), data.size(), false, error)) {
    SetLastError(k32::ErrorFromErrno(error ? error : EIO));
    return false;
  }
  return true;
}

// The parsed lines of the profile last read or written. Clean, they are kept
// while the file on disk is the one they came from (same file, size and
// modification time), so that a run of calls does not parse it again each
// time; dirty, they hold writes the file has not got yet.
struct ProfileCache {
  std::string host;
  struct stat st {};
  std::vector<Line> lines;
  bool valid = false;
  bool dirty = false;
} g_cache;
// Whether the cache holds writes, for the file calls to look at without the lock.
std::atomic<bool> g_dirty{false};
// Files whose held writes could not be written, with the error: their next
// flush fails.
std::map<std::string, DWORD> g_lost;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void Forget() {
  g_cache.valid = g_cache.dirty = false;
  g_dirty = false;
  g_cache.lines.clear();
}

// Writes the held writes into the file. Called with g_profileMutex held.
bool FlushLocked() {
  if (!g_cache.valid || !g_cache.dirty) return true;
  if (Save(g_cache.host, g_cache.lines)) {
    g_cache.dirty = false;
    g_dirty = false;
    struct stat st;
    if (::stat(g_cache.host.c_str(), &st) == 0) g_cache.st = st;
    else Forget();
    return true;
  }
  g_lost[g_cache.host] = GetLastError();
  Forget();
  return false;
}

// Whether the cache holds writes for the file. Called with g_profileMutex held.
bool Held(const std::string& host) { return g_cache.valid && g_cache.dirty && g_cache.host == host; }

// Takes the lines of the file out of the cache, or loads them (the cache
// first writes what it holds for another file); `held` tells whether they
// hold writes the file has not got yet. Called with g_profileMutex held.
bool TakeLines(const std::string& host, std::vector<Line>& lines, bool& held) {
  held = false;
  if (g_cache.valid && g_cache.host != host) {
    const DWORD error = GetLastError();
    FlushLocked();  // a failure is kept for that file's own flush
    SetLastError(error);
  }
  if (Held(host)) {
    lines = std::move(g_cache.lines);
    held = true;
    Forget();
    return true;
  }
  struct stat st;
  if (::stat(host.c_str(), &st) != 0) {
    Forget();
    return false;
  }
  if (g_cache.valid && SameFile(g_cache.st, st)) {
    lines = std::move(g_cache.lines);
    Forget();
    return true;
  }
  Forget();
  return Load(host, lines);
}

// Puts the lines back into the cache: as writes the file has yet to get
// (held), or as the state of the file as it now is on disk.
BOOL PutBack(const std::string& host, std::vector<Line>&& lines, bool held) {
  if (g_cache.valid && g_cache.host != host) FlushLocked();
  g_cache.host = host;
  g_cache.lines = std::move(lines);
  if (held) {
    g_cache.valid = g_cache.dirty = true;
    g_dirty = true;
    return TRUE;
  }
  struct stat st;
  g_cache.valid = ::stat(host.c_str(), &st) == 0;
  g_cache.dirty = false;
  g_dirty = false;
  if (g_cache.valid) g_cache.st = st;
  else g_cache.lines.clear();
  return TRUE;
}

// The flush of the file (or of whatever is held, for no file): false with
// the error when its writes did not reach it.
BOOL FlushFile(const std::string* host) {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  bool ok = true;
  if (!host || (g_cache.valid && g_cache.host == *host)) ok = FlushLocked();
  if (host) {
    auto it = g_lost.find(*host);
    if (it != g_lost.end()) {
      SetLastError(it->second);
      g_lost.erase(it);
      return FALSE;
    }
  } else if (!g_lost.empty()) {
    SetLastError(g_lost.begin()->second);
    g_lost.clear();
    return FALSE;
  }
  return ok ? TRUE : FALSE;
}

void FlushAtExit() { FlushFile(nullptr); }

// A new root: what is held belongs to the old one and is written there.
void FlushOnRootChange() {
  std::lock_guard<std::mutex> lock(g_profileMutex);
  FlushLocked();
  Forget();
  g_lost.clear();
}

[[maybe_unused]] const bool g_hooked = (plat::AddRootHook(&FlushOnRootChange), std::atexit(&FlushAtExit), true);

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
  bool held = false;
  if (!ProfilePath(file, host) || !TakeLines(host, lines, held)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::optional<std::u16string> found;
  auto range = FindSection(lines, Trim(section));
  std::u16string k = Trim(key);
  for (size_t i = range ? range->first : 0; range && i < range->second; ++i)
    if (lines[i].kind == Line::Pair && plat::EqualNoCase(lines[i].name, k)) {
      found = Unquote(lines[i].Value());
      break;
    }
  PutBack(host, std::move(lines), held);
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
    bool held = false;
    if (ProfilePath(file, host) && TakeLines(host, lines, held)) {
      if (!section) {
        for (const auto& l : lines)
          if (l.kind == Line::Section) names.push_back(l.name);
      } else if (auto range = FindSection(lines, Trim(section))) {
        for (size_t i = range->first; i < range->second; ++i)
          if (lines[i].kind == Line::Pair) names.push_back(lines[i].name);
      }
      PutBack(host, std::move(lines), held);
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
  const bool onDisk = ::stat(host.c_str(), &st) == 0;
  *exists = onDisk || Held(host);
  if (onDisk) {
    if (S_ISDIR(st.st_mode) || (k32::AttributesOf(host, false) & FILE_ATTRIBUTE_READONLY)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return false;
    }
    // A handle that does not share writing keeps the file as it is.
    if (k32::InUse(host, GENERIC_WRITE, FILE_SHARE_READ)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return false;
    }
  } else if (!*exists && !k32::ParentExists(host)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  return true;
}

}  // namespace

extern "C" BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
  if (!section) {
    // With nothing to write the call flushes the cache (for one file, or all).
    if (key || value) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    std::string host;
    if (!file) return FlushFile(nullptr);
    if (!ProfilePath(file, host)) {
      SetLastError(PathError());
      return FALSE;
    }
    return FlushFile(&host);
  }
  std::string host;
  if (!ProfilePath(file, host)) {
    SetLastError(file ? PathError() : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  bool exists = false;
  if (!MayWrite(host, &exists)) return FALSE;
  std::vector<Line> lines;
  bool held = false;
  if (exists) TakeLines(host, lines, held);
  std::u16string sec = Trim(section);
  auto range = FindSection(lines, sec);
  if (!key) {  // the whole section goes
    if (!range) return exists ? PutBack(host, std::move(lines), held) : TRUE;
    lines.erase(lines.begin() + static_cast<long>(range->first - 1), lines.begin() + static_cast<long>(range->second));
    return PutBack(host, std::move(lines), true);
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
    if (!at) return exists ? PutBack(host, std::move(lines), held) : TRUE;
    lines.erase(lines.begin() + static_cast<long>(*at));
    return PutBack(host, std::move(lines), true);
  }
  if (at) {
    lines[*at] = Make(lines[*at].name + u"=" + value);  // the key keeps its spelling
  } else if (range) {
    size_t pos = range->second;
    while (pos > range->first && lines[pos - 1].kind == Line::Other && Trim(lines[pos - 1].Text()).empty()) --pos;
    lines.insert(lines.begin() + static_cast<long>(pos), Make(k + u"=" + value));
  } else {
    lines.push_back(Make(u"[" + sec + u"]"));
    lines.push_back(Make(k + u"=" + value));
  }
  return PutBack(host, std::move(lines), true);
}

extern "C" DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR out, DWORD cch, LPCWSTR file) {
  if (!out || cch == 0) return 0;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  std::vector<std::u16string> pairs;
  std::string host;
  std::vector<Line> lines;
  bool held = false;
  if (section && ProfilePath(file, host) && TakeLines(host, lines, held)) {
    if (auto range = FindSection(lines, Trim(section)))
      for (size_t i = range->first; i < range->second; ++i)
        if (lines[i].kind == Line::Pair) pairs.push_back(lines[i].Listed());
    PutBack(host, std::move(lines), held);
  } else {
    SetLastError(ERROR_FILE_NOT_FOUND);
  }
  return CopyList(pairs, out, cch);
}

extern "C" BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR pairs, LPCWSTR file) {
  std::string host;
  if (!section || !ProfilePath(file, host)) {
    SetLastError(file && section ? PathError() : file ? ERROR_INVALID_NAME : ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_profileMutex);
  bool exists = false;
  if (!MayWrite(host, &exists)) return FALSE;
  std::vector<Line> lines;
  bool held = false;
  if (exists) TakeLines(host, lines, held);
  std::u16string sec = Trim(section);
  std::vector<Line> body;
  for (LPCWSTR p = pairs; p && *p; p += std::char_traits<char16_t>::length(p) + 1) body.push_back(Make(p));
  auto range = FindSection(lines, sec);
  size_t at = lines.size();
  if (range) {
    // The section's old lines go; blank lines before the next section stay.
    size_t end = range->second;
    while (end > range->first && lines[end - 1].kind == Line::Other && Trim(lines[end - 1].Text()).empty()) --end;
    lines.erase(lines.begin() + static_cast<long>(range->first), lines.begin() + static_cast<long>(end));
    at = range->first;
  } else {
    lines.push_back(Make(u"[" + sec + u"]"));
    at = lines.size();
  }
  lines.insert(lines.begin() + static_cast<long>(at), body.begin(), body.end());
  return PutBack(host, std::move(lines), true);
}

namespace k32 {

bool ProfileHoldsWrites() { return g_dirty.load(); }

bool FlushProfileOf(const std::string& host, bool discard) {
  if (!g_dirty.load()) return true;
  std::lock_guard<std::mutex> lock(g_profileMutex);
  if (!Held(host)) return true;
  if (discard) {
    Forget();
    return true;
  }
  if (FlushLocked()) return true;
  SetLastError(g_lost[host]);
  return false;
}

}  // namespace k32
