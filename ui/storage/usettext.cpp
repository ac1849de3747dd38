// Text access of settings files: the loaded file with its section index, the
// value lookup, the long-text form and the quoted and comment forms.
#include "ui/storage/usettext.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>

#include "settings/oswrap.h"
#include "settings/uicontext.h"
#include "settings/usetkey_ids.h"
#include "settings/workmem.h"
#include "win/kernel32.h"

namespace {

constexpr UsetCodecDef kCodecTable[] = {
    {USETKEY_FCS_CommentText, 0, 1, 1, 2, 0},
    {USETKEY_IS_Name, 0, 0, 0, 4, 0},
    {USETKEY_UD_Name, 0, 0, 0, 2, 0},
    {0, 0, 0, 0, 0, 0},
};
static_assert(std::size(kCodecTable) == 3 + 1);

constexpr char16_t kMissing[] = u"error";
constexpr int kValueUnits = kUsetLongestValue + 1;

const UsetCodecDef* FindCodec(uint16_t keyId) {
  for (const UsetCodecDef* c = kCodecTable; c->keyId; ++c)
    if (c->keyId == keyId) return c;
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

size_t Units(const WCHAR* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

// Bytes [p, p+len) widened one to one equal the wide text.
bool SameWidened(const char* p, size_t len, const WCHAR* text, size_t textLen) {
  if (len != textLen) return false;
  for (size_t i = 0; i < len; ++i)
    if (static_cast<unsigned char>(p[i]) != text[i]) return false;
  return true;
}

// The pattern with its first "%d" replaced by the number, cut to the buffer.
void FormatIndexed(const WCHAR* pattern, unsigned number, WCHAR* out, size_t units) {
  std::u16string s;
  bool done = false;
  for (size_t i = 0; pattern && pattern[i]; ++i) {
    if (!done && pattern[i] == u'%' && pattern[i + 1] == u'd') {
      for (char c : std::to_string(number)) s.push_back(static_cast<char16_t>(c));
      ++i;
      done = true;
    } else {
      s.push_back(pattern[i]);
    }
  }
  size_t n = s.size() < units ? s.size() : units - 1;
  std::memcpy(out, s.data(), n * sizeof(WCHAR));
  out[n] = 0;
}

// Splits the text into lines at LF, dropping the CR of a CR LF pair; the end
// of the text ends the last line. TAB characters become blanks on request.
template <typename Fn>
bool ForEachLine(LPCWSTR text, bool tabToBlank, Fn&& fn) {
  std::u16string line;
  unsigned n = 0;
  for (const WCHAR* p = text ? text : u"";; ++p) {
    if (*p == 0 || *p == u'\n') {
      if (*p == u'\n' && !line.empty() && line.back() == u'\r') line.pop_back();
      if (!fn(n++, line)) return false;
      line.clear();
      if (*p == 0) return true;
      continue;
    }
    line.push_back(tabToBlank && *p == u'\t' ? u' ' : *p);
  }
}

// Writes what the profile cache holds for the file; FALSE when earlier writes did not reach it.
BOOL FlushProfileCache(LPCWSTR path) { return OsWritePrivateProfileString(0, nullptr, nullptr, nullptr, path); }

// The lines of a loaded file that may be section headers ("[" ... "]" CR LF,
// after blanks, of at most kLongestLine characters), each with the position
// after it; the first of two equal lines counts.
constexpr size_t kLongestLine = 1023;
using HeaderLines = std::unordered_map<std::string_view, const char*>;

HeaderLines FindHeaderLines(const UsetLoadedFile* file) {
  HeaderLines headers;
  const char* p = file->bytes;
  const char* end = file->bytes + file->size;
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    if (!lf) break;  // an unended last line is no header
    const size_t length = static_cast<size_t>(lf + 1 - p);
    if (*p == '[' && length >= 4 && length <= kLongestLine && lf[-1] == '\r' && lf[-2] == ']')
      headers.emplace(std::string_view(p, length), lf + 1);
    p = lf + 1;
  }
  return headers;
}

// Where the section's header line "[name]" CR LF leaves off (null when it
// is missing or the last line).
const char* HeaderPosition(const HeaderLines& headers, const WCHAR* name, const UsetLoadedFile* file) {
  std::string header = "[";
  for (const WCHAR* c = name; *c; ++c) {
    if (*c > 0xFF) return nullptr;  // a widened byte never equals it
    header += static_cast<char>(*c);
  }
  header += "]\r\n";
  const auto it = headers.find(header);
  if (it == headers.end()) return nullptr;
  return it->second < file->bytes + file->size ? it->second : nullptr;
}

}  // namespace

DWORD OsGetFileSize(ULONG_PTR, HANDLE file) { return GetFileSize(file, nullptr); }

DWORD UsetFileBytes(LPCWSTR path) {
  HANDLE h = path ? OsCreateFile(0, path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                  : INVALID_HANDLE_VALUE;
  if (h == INVALID_HANDLE_VALUE) return INVALID_FILE_SIZE;
  DWORD high = 0;
  DWORD size = GetFileSize(h, &high);
  OsCloseHandle(0, h);
  return high ? INVALID_FILE_SIZE - 1 : size;  // beyond 4 GB: larger than any limit
}

UsetLoadedFile* UsetFileLoad(UiContext* ctx, LPCWSTR path) {
  if (!path) return nullptr;
  HANDLE h = OsCreateFile(0, path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = OsGetFileSize(0, h);
  char* bytes = nullptr;
  if (size != 0 && size != INVALID_FILE_SIZE && size <= kUsetMaxFileBytes) bytes = static_cast<char*>(WorkAlloc(size_t{size} + 1));
  DWORD read = 0;
  bool ok = bytes && OsReadFile(0, h, bytes, size, &read) && read == size;
  OsCloseHandle(0, h);

  const UsetKeyRt* keys = ctx ? ctx->keyRt : nullptr;
  uint16_t keyCount = keys ? ctx->keyRtCount : 0;
  uint32_t count = 0;
  for (uint16_t r = 0; r < keyCount; ++r) {
    const UsetKeyDef& d = keys[r].def;
    if (d.section[0] && d.last >= d.first) count += d.last - d.first + 1u;
  }
  UsetLoadedFile* file = ok ? static_cast<UsetLoadedFile*>(WorkAlloc(sizeof(UsetLoadedFile))) : nullptr;
  UsetSectionEntry* index =
      file && count ? static_cast<UsetSectionEntry*>(WorkAlloc(count * sizeof(UsetSectionEntry))) : nullptr;
  if (!file || (count && !index)) {
    WorkFree(index);
    WorkFree(file);
    WorkFree(bytes);
    return nullptr;
  }
  file->ctx = 0;
  CopyText16(file->path, std::size(file->path), path);
  file->bytes = bytes;
  file->size = size;
  file->sectionCount = count;
  file->sections = index;

  // Every header line is found in one pass over the file, and each section
  // of the key table looked up among them: the load takes time in
  // proportion to the file, whatever it holds.
  const HeaderLines headers = FindHeaderLines(file);
  uint32_t e = 0;
  for (uint16_t r = 0; r < keyCount; ++r) {
    const UsetKeyDef& d = keys[r].def;
    if (!d.section[0] || d.last < d.first) continue;
    for (unsigned i = d.first; i <= d.last; ++i, ++e) {
      UsetSectionEntry& s = index[e];
      FormatIndexed(d.section, i, s.name, kUsetSectionNameUnits);
      s.pos = HeaderPosition(headers, s.name, file);
      s.row = r;
      s.index = static_cast<uint16_t>(i);
    }
  }
  return file;
}

void UsetFileFree(UsetLoadedFile* file) {
  if (!file) return;
  WorkFree(file->bytes);
  WorkFree(file->sections);
  WorkFree(file);
}

const char* UsetFindSection(LPCWSTR name, const UsetLoadedFile* file) {
  if (!name || !file || !file->bytes) return nullptr;
  return HeaderPosition(FindHeaderLines(file), name, file);
}

const char* UsetLookupSection(const UsetKeyPos* pos, const UsetLoadedFile* file) {
  if (!pos || !file) return nullptr;
  for (uint32_t i = 0; i < file->sectionCount; ++i) {
    const UsetSectionEntry& s = file->sections[i];
    if (s.row == pos->sectionRow && s.index == pos->sectionIndex) return s.pos;
  }
  return nullptr;
}

namespace {

// The value of `key` in the section that starts at p, as the bytes [*v, *ve)
// of its line, which a CR ends; false when the section has no such line.
bool FindValueBytes(const char* p, const char* end, LPCWSTR key, const char** v, const char** ve) {
  const size_t keyLen = Units(key);
  while (p < end) {
    while (p < end && IsBlank(*p)) ++p;
    if (p >= end || *p == '[') return false;
    const char* q = p;
    while (q < end && *q != '=' && *q != '\r' && *q != '\n') ++q;
    if (SameWidened(p, q - p, key, keyLen)) {
      *v = q < end && *q == '=' ? q + 1 : q;
      *ve = *v;
      while (*ve < end && **ve != '\r' && **ve != '\n') ++*ve;
      return *ve < end && **ve == '\r';  // a line not ended by a CR is no value
    }
    const char* lf = static_cast<const char*>(std::memchr(q, '\n', end - q));
    if (!lf) return false;
    p = lf + 1;
  }
  return false;
}

}  // namespace

void UsetGetValue(const UsetKeyPos* pos, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                  const UsetLoadedFile* file) {
  const char* p = UsetLookupSection(pos, file);
  if (!p || !key || !out || sizeBytes < 2) return (void)CopyText16(out, sizeBytes / 2, def);
  const char *v = nullptr, *ve = nullptr;
  if (FindValueBytes(p, file->bytes + file->size, key, &v, &ve)) {
    const int len = static_cast<int>(ve - v);
    const int n = len ? MultiByteToWideChar(CP_ACP, 0, v, len, nullptr, 0) : 0;
    if ((!len || n > 0) && static_cast<DWORD>(n) + 1 <= sizeBytes / 2) {
      if (len) MultiByteToWideChar(CP_ACP, 0, v, len, out, n);
      out[n] = 0;
      return;
    }
  }
  CopyText16(out, sizeBytes / 2, def);
}

bool UsetFindValueBytes(LPCWSTR section, LPCWSTR key, const UsetLoadedFile* file, std::string& out) {
  const char* p = key ? UsetFindSection(section, file) : nullptr;
  const char *v = nullptr, *ve = nullptr;
  if (!p || !FindValueBytes(p, file->bytes + file->size, key, &v, &ve)) return false;
  out.assign(v, ve);
  return true;
}

namespace {

// One line of a loaded file: [begin, end) without its LF; `cr` when a CR ends it.
struct FileLine {
  const char* begin;
  const char* end;
  bool cr;
};

// The characters the bytes make in the code page (the reader's measure).
size_t CodePageUnits(const char* p, size_t n) {
  if (n == 0) return 0;
  const int units = MultiByteToWideChar(CP_ACP, 0, p, static_cast<int>(n), nullptr, 0);
  return units > 0 ? static_cast<size_t>(units) : n;
}

// Judges one line of a section as the reader would read it.
class LineJudge {
 public:
  explicit LineJudge(UsetLineFault* out) : out_(out) {}
  // false once a fault is found (in *out_).
  bool Take(const FileLine& l, uint32_t number) {
    const char* p = l.begin;
    while (p < l.end && IsBlank(*p)) ++p;
    const char* e = l.end;
    if (l.cr) --e;  // the CR is not part of the text
    if (p == e || *p == ';') return true;
    if (*p == '[') return Header(std::string_view(p, static_cast<size_t>(e - p)), l.cr, number);
    if (!inSection_) return true;
    const char* eq = static_cast<const char*>(std::memchr(p, '=', static_cast<size_t>(e - p)));
    const std::string_view key(p, static_cast<size_t>((eq ? eq : e) - p));
    if (key.empty()) return true;  // no key: nothing the reader could look up
    if (!l.cr) return Fault(USETLINE_NO_CR, number, 0, key);
    if (eq && static_cast<size_t>(e - eq - 1) > kUsetLongestValue &&
        CodePageUnits(eq + 1, static_cast<size_t>(e - eq - 1)) > kUsetLongestValue)
      return Fault(USETLINE_TOO_LONG, number, 0, key);
    const auto [at, fresh] = keys_.emplace(key, number);
    return fresh || Fault(USETLINE_KEY_TWICE, number, at->second, key);
  }

 private:
  bool Header(std::string_view text, bool cr, uint32_t number) {
    keys_.clear();
    section_ = text;
    // What the reader takes for a header: "[" name "]" CR LF.
    inSection_ = cr && text.size() >= 2 && text.back() == ']';
    if (!inSection_) return true;
    const auto [at, fresh] = headers_.emplace(text, number);
    return fresh || Fault(USETLINE_SECTION_TWICE, number, at->second, {});
  }
  bool Fault(int kind, uint32_t number, uint32_t earlier, std::string_view key) {
    out_->kind = kind;
    out_->line = number;
    out_->earlierLine = earlier;
    std::string_view name = section_;
    if (name.size() >= 2 && name.front() == '[' && name.back() == ']') name = name.substr(1, name.size() - 2);
    out_->section.assign(name);
    out_->key.assign(key);
    return false;
  }

  UsetLineFault* out_;
  bool inSection_ = false;
  std::string_view section_;
  std::unordered_map<std::string_view, uint32_t> headers_, keys_;
};

}  // namespace

bool UsetFindLineFault(const UsetLoadedFile* file, UsetLineFault* out) {
  UsetLineFault none{};
  UsetLineFault& f = out ? *out : none;
  f = UsetLineFault{};
  if (!file || !file->bytes) return false;
  LineJudge judge(&f);
  const char* p = file->bytes;
  const char* end = file->bytes + file->size;
  for (uint32_t number = 1; p < end; ++number) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* e = lf ? lf : end;
    const bool cr = e > p && e[-1] == '\r';
    if (!judge.Take(FileLine{p, e, cr}, number)) return true;
    p = lf ? lf + 1 : end;
  }
  return false;
}

const UsetCodecDef* UsetCodecTable(void) { return kCodecTable; }

uint16_t UsetCodecMarks(uint16_t keyId) {
  const UsetCodecDef* c = FindCodec(keyId);
  return c ? c->marks : 0;
}
uint32_t UsetCodecIsSplit(uint16_t keyId) {
  const UsetCodecDef* c = FindCodec(keyId);
  return c ? c->split : 0;
}
uint32_t UsetCodecTabToBlank(uint16_t keyId) {
  const UsetCodecDef* c = FindCodec(keyId);
  return c ? c->tabToBlank : 0;
}

void UsetReadKeyText(const UsetKeyPos* pos, uint16_t keyId, LPCWSTR, LPCWSTR key, LPCWSTR def, LPWSTR out,
                     DWORD sizeBytes, const UsetLoadedFile* file) {
  if (FindCodec(keyId)) UsetReadLongText(pos, keyId, key, def, out, sizeBytes, file);
  else UsetGetValue(pos, key, def, out, sizeBytes, file);
}

BOOL UsetWriteKeyText(uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path) {
  if (FindCodec(keyId)) return UsetWriteLongText(keyId, section, key, text, path);
  return OsWritePrivateProfileString(0, section, key, text, path);
}

BOOL UsetWriteLongText(uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path) {
  uint16_t marks = UsetCodecMarks(keyId);
  bool split = UsetCodecIsSplit(keyId) != 0;
  BOOL result = FALSE;
  bool ok = ForEachLine(text, UsetCodecTabToBlank(keyId) != 0, [&](unsigned n, const std::u16string& line) {
    std::u16string value;
    if (marks == 2 || marks == 4) value += u'*';
    value += line;
    if (marks == 3 || marks == 4) value += u'*';
    WCHAR name[kUsetSectionNameUnits];
    if (split) FormatIndexed(u"%d", n, name, kUsetSectionNameUnits);
    result = OsWritePrivateProfileString(0, section, split ? name : key, value.c_str(), path);
    return result != FALSE;
  });
  return ok ? result : FALSE;
}

void UsetReadLongText(const UsetKeyPos* pos, uint16_t keyId, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                      const UsetLoadedFile* file) {
  uint16_t marks = UsetCodecMarks(keyId);
  size_t m = marks == 2 || marks == 3 ? 1 : marks == 4 ? 2 : 0;
  size_t lead = marks == 2 || marks == 4 ? 1 : 0;
  bool split = UsetCodecIsSplit(keyId) != 0;
  size_t units = sizeBytes / 2;
  if (!out || units == 0) return;

  WCHAR* value = static_cast<WCHAR*>(WorkAlloc(kValueUnits * sizeof(WCHAR)));
  if (!value) return (void)CopyText16(out, sizeBytes / 2, def);
  size_t len = 0;
  bool any = false;
  for (unsigned n = 0; n <= 0xFFFF; ++n) {
    WCHAR name[kUsetSectionNameUnits];
    if (split) FormatIndexed(u"%d", n, name, kUsetSectionNameUnits);
    UsetGetValue(pos, split ? name : key, kMissing, value, kValueUnits * sizeof(WCHAR), file);
    if (std::char_traits<char16_t>::compare(value, kMissing, std::size(kMissing)) == 0) break;
    if (!any) out[0] = 0;
    any = true;
    size_t l = Units(value);
    if (l >= 1 && l >= m) {
      size_t sep = split && n > 0 ? 2 : 0;
      if (len + sep + (l - m) < units) {
        if (sep) out[len++] = u'\r', out[len++] = u'\n';
        std::memcpy(out + len, value + lead, (l - m) * sizeof(WCHAR));
        len += l - m;
        out[len] = 0;
      }
    }
    if (!split) break;
  }
  WorkFree(value);
  if (!any) CopyText16(out, sizeBytes / 2, def);
}

BOOL IniWriteQuoted(LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path) {
  if (!FlushProfileCache(path)) return FALSE;
  std::u16string value = u"*";
  value.append(text ? text : u"", text ? std::min<size_t>(Units(text), kQuotedTextUnits) : 0);
  value += u'*';
  return OsWritePrivateProfileString(0, section, key, value.c_str(), path);
}

int IniReadQuoted(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path) {
  WCHAR value[kQuotedTextUnits + 3];
  DWORD n = OsGetPrivateProfileString(0, section, key, u"**", value, kQuotedTextUnits + 3, path);
  if (n >= 3 && n <= kQuotedTextUnits + 2 && value[0] == u'*' && value[n - 1] == u'*' && n - 2 < sizeBytes / 2) {
    std::memcpy(out, value + 1, (n - 2) * sizeof(WCHAR));
    out[n - 2] = 0;
    return static_cast<int>(n - 2);
  }
  CopyText16(out, sizeBytes / 2, def);
  return 0;
}

BOOL IniWriteComment(LPCWSTR section, LPCWSTR text, LPCWSTR path) {
  if (!FlushProfileCache(path) || !OsWritePrivateProfileString(0, section, nullptr, nullptr, path)) return FALSE;
  unsigned lines = 0;
  bool ok = ForEachLine(text, true, [&](unsigned n, const std::u16string& line) {
    std::u16string value(1, u'*');
    value.append(line, 0, kCommentLineUnits).push_back(u'*');
    WCHAR name[16];
    FormatIndexed(u"%d", n, name, std::size(name));
    lines = n + 1;
    return OsWritePrivateProfileString(0, section, name, value.c_str(), path) != FALSE;
  });
  if (!ok) return FALSE;
  WCHAR count[16];
  FormatIndexed(u"%d", lines, count, std::size(count));
  return OsWritePrivateProfileString(0, section, u"commentX", count, path);
}

int IniReadComment(LPCWSTR section, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path) {
  UINT lines = OsGetPrivateProfileInt(0, section, u"commentX", 0, path);
  if (lines == 0 || !out) return 0;
  size_t units = sizeBytes / 2;
  std::u16string text;
  WCHAR value[kCommentLineUnits + 3];
  for (UINT n = 0; n < lines && text.size() < units; ++n) {
    WCHAR name[16];
    FormatIndexed(u"%d", n, name, std::size(name));
    DWORD l = OsGetPrivateProfileString(0, section, name, u"**", value, std::size(value), path);
    if (l == 0) {
      CopyText16(out, sizeBytes / 2, def);
      return 0;
    }
    if (n > 0) text += u"\r\n";
    if (l >= 2) text.append(value + 1, l - 2);
  }
  if (text.size() + 1 > units) {
    CopyText16(out, sizeBytes / 2, def);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  out[text.size()] = 0;
  return static_cast<int>(text.size());
}
