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

// FindCodec stops at the row with key id 0, so that row must stay last and no real entry may use
// id 0. A key listed here is stored in the long-text form by UsetWriteKeyText and read back in it
// by UsetReadKeyText; a key without a row is stored as a plain value.
constexpr UsetCodecDef kCodecTable[] = {
    {USETKEY_FCS_CommentText, 0, 1, 1, 2, 0},
    {USETKEY_IS_Name, 0, 0, 0, 4, 0},
    {USETKEY_UD_Name, 0, 0, 0, 2, 0},
    {0, 0, 0, 0, 0, 0},
};
// Counts the rows plus the closing one, so adding a key means raising the 3 here as well.
static_assert(std::size(kCodecTable) == 3 + 1);

// The default UsetReadLongText passes to UsetGetValue to tell a missing value from a stored one. A
// stored line "error" is not mistaken for it as long as the key's marks add a star, since it then
// reads as "*error".
constexpr char16_t kMissing[] = u"error";
constexpr int kValueUnits = kUsetLongestValue + 1;

const UsetCodecDef* FindCodec(uint16_t keyId) {
  for (const UsetCodecDef* c = kCodecTable; c->keyId; ++c)
    if (c->keyId == keyId) return c;
  return nullptr;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The length without the terminator; a null text counts as 0.
size_t Units(const WCHAR* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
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
  // Pattern "Tray%d" with number 3 gives "Tray3". A longer result keeps its first units - 1
  // characters so that the terminator fits, which is why units must be at least 1. A null pattern
  // gives an empty text.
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
      // Only a CR directly before an LF is dropped; a CR elsewhere, also one at the very end of
      // the text, stays in its line.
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

// The section headers of a loaded file (lines of at most kLongestLine
// characters ended by CR LF), by their names folded (UsetFoldName), each
// with the position after it; the first of two counts.
constexpr size_t kLongestLine = 1023;
using HeaderLines = std::unordered_map<std::string, const char*>;

HeaderLines FindHeaderLines(const UsetLoadedFile* file) {
  HeaderLines headers;
  const char* end = file->bytes + file->size;
  UsetForEachLine(file, [&](uint32_t, std::string_view line, bool cr) {
    // The line's bytes exclude its ending, so the next line starts 2 bytes on after CR LF. For a
    // last line "[A]\r" without LF this lands one past the end of the file, and the test below
    // rejects it.
    const char* next = line.data() + line.size() + (cr ? 2 : 1);
    if (!cr || next > end || line.size() + 2 > kLongestLine) return true;  // an unended line is no header
    const UsetLineParts parts = UsetSplitLine(line);
    // emplace leaves an existing name alone, which makes the first of two equal headers the one
    // that counts.
    if (parts.kind == UsetLineParts::HEADER && parts.closed) headers.emplace(UsetFoldName(parts.name), next);
    return true;
  });
  return headers;
}

// Where the section's header line leaves off (null when it is missing or the last line).
const char* HeaderPosition(const HeaderLines& headers, const WCHAR* name, const UsetLoadedFile* file) {
  // The file's bytes are compared as if each were widened to one character, without the code page,
  // so the name is narrowed the same way before it is folded.
  std::string folded;
  for (const WCHAR* c = name; *c; ++c) {
    if (*c > 0xFF) return nullptr;  // a widened byte never equals it
    folded += static_cast<char>(*c);
  }
  const auto it = headers.find(UsetFoldName(folded));
  if (it == headers.end()) return nullptr;
  // A header that ends the file has no lines after it, and its section is treated like a missing
  // one.
  return it->second < file->bytes + file->size ? it->second : nullptr;
}

}  // namespace

DWORD OsGetFileSize(ULONG_PTR, HANDLE file) { return GetFileSize(file, nullptr); }

DWORD UsetFileBytes(LPCWSTR path) {
  HANDLE h = path ? OsCreateFile(0, path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)
                  : INVALID_HANDLE_VALUE;
  // A null path and a file that cannot be opened give the same answer as a failed size query.
  if (h == INVALID_HANDLE_VALUE) return INVALID_FILE_SIZE;
  DWORD high = 0;
  DWORD size = GetFileSize(h, &high);
  OsCloseHandle(0, h);
  // One less than INVALID_FILE_SIZE keeps a huge file distinct from one whose size could not be
  // had.
  return high ? INVALID_FILE_SIZE - 1 : size;  // beyond 4 GB: larger than any limit
}

UsetLoadedFile* UsetFileLoad(UiContext* ctx, LPCWSTR path) {
  if (!path) return nullptr;
  HANDLE h = OsCreateFile(0, path, GENERIC_READ, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  DWORD size = OsGetFileSize(0, h);
  char* bytes = nullptr;
  // An empty file, a failed size query and a file above kUsetMaxFileBytes all leave bytes null, so
  // the load fails without reading.
  if (size != 0 && size != INVALID_FILE_SIZE && size <= kUsetMaxFileBytes) bytes = static_cast<char*>(WorkAlloc(size_t{size} + 1));
  DWORD read = 0;
  // A read that returns fewer bytes than the size counts as a failure, so a half-read file is not
  // indexed.
  bool ok = bytes && OsReadFile(0, h, bytes, size, &read) && read == size;
  OsCloseHandle(0, h);

  const UsetKeyRt* keys = ctx ? ctx->keyRt : nullptr;
  uint16_t keyCount = keys ? ctx->keyRtCount : 0;
  uint32_t count = 0;
  for (uint16_t r = 0; r < keyCount; ++r) {
    const UsetKeyDef& d = keys[r].def;
    // A row stands for one section per number from first to last: first 1 and last 4 add 4. The
    // filling loop below must skip the same rows as this test, or its position would run past the
    // allocated entries.
    if (d.section[0] && d.last >= d.first) count += d.last - d.first + 1u;
  }
  UsetLoadedFile* file = ok ? static_cast<UsetLoadedFile*>(WorkAlloc(sizeof(UsetLoadedFile))) : nullptr;
  UsetSectionEntry* index =
      file && count ? static_cast<UsetSectionEntry*>(WorkAlloc(count * sizeof(UsetSectionEntry))) : nullptr;
  // No index is a failure only when the key table asks for sections; without a context, or with an
  // empty table, the file loads with a section count of 0.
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
      // A section the file lacks still gets its entry, with a null position, so the entries match
      // the key table whatever the file holds.
      s.pos = HeaderPosition(headers, s.name, file);
      s.row = r;
      s.index = static_cast<uint16_t>(i);
    }
  }
  return file;
}

// Frees the bytes and the index together; section positions and values that point into the bytes
// are invalid afterwards.
void UsetFileFree(UsetLoadedFile* file) {
  if (!file) return;
  WorkFree(file->bytes);
  WorkFree(file->sections);
  WorkFree(file);
}

// Finds a section by name, also one the key table does not know, by going through the whole file
// on every call. Where a key position is at hand, UsetLookupSection uses the index made by the
// load instead.
const char* UsetFindSection(LPCWSTR name, const UsetLoadedFile* file) {
  if (!name || !file || !file->bytes) return nullptr;
  return HeaderPosition(FindHeaderLines(file), name, file);
}

const char* UsetLookupSection(const UsetKeyPos* pos, const UsetLoadedFile* file) {
  if (!pos || !file) return nullptr;
  // Matches the table row and section number rather than the name. Null means either that there is
  // no such entry or that the file lacks the section.
  for (uint32_t i = 0; i < file->sectionCount; ++i) {
    const UsetSectionEntry& s = file->sections[i];
    if (s.row == pos->sectionRow && s.index == pos->sectionIndex) return s.pos;
  }
  return nullptr;
}

namespace {

// The value of `key` in the section that starts at p, as the bytes [*v, *ve)
// of its line, which a CR ends; false when the section has no such line.
// The line's text ends at its first CR or LF.
bool FindValueBytes(const char* p, const char* end, LPCWSTR key, const char** v, const char** ve) {
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n') ++q;
    // The line is split without its CR or LF, and the views in parts point into the file's bytes,
    // so *v and *ve do too.
    const UsetLineParts parts = UsetSplitLine(std::string_view(p, static_cast<size_t>(q - p)));
    // Any line that begins with "[" ends the section, even one without a closing bracket that
    // FindHeaderLines would not accept as a header.
    if (parts.kind == UsetLineParts::HEADER) return false;  // the next section
    if (parts.kind == UsetLineParts::PAIR && UsetSameName(parts.name, key)) {
      *v = parts.value.empty() ? q : parts.value.data();
      *ve = q;
      // The first line with the key decides: if no CR ends it, the key counts as missing and later
      // lines with the same key are not tried.
      return q < end && *q == '\r';  // a line not ended by a CR is no value
    }
    // Going on from the LF skips whatever follows a lone CR: in "a=1\rb=2" the key b is not found.
    const char* lf = static_cast<const char*>(std::memchr(q, '\n', end - q));
    if (!lf) return false;
    p = lf + 1;
  }
  return false;
}

}  // namespace

std::u16string UsetFormatIndexed(const WCHAR* pattern, unsigned number) {
  WCHAR name[kUsetSectionNameUnits];
  // Uses the same length limit as the names in the section index, so a name cut here is cut as it
  // is there.
  FormatIndexed(pattern, number, name, kUsetSectionNameUnits);
  return name;
}

UsetLineParts UsetSplitLine(std::string_view line) {
  auto trim = [](std::string_view t) {
    while (!t.empty() && IsBlank(t.front())) t.remove_prefix(1);
    while (!t.empty() && IsBlank(t.back())) t.remove_suffix(1);
    return t;
  };
  UsetLineParts parts;
  const std::string_view t = trim(line);
  // Blank lines and comment lines return the parts as created, neither header nor pair.
  if (t.empty() || t[0] == ';') return parts;
  if (t[0] == '[') {
    const size_t close = t.find(']');
    parts.kind = UsetLineParts::HEADER;
    parts.closed = close != std::string_view::npos;
    // "[ A ] x" gives the name "A": text after the bracket is ignored. Without a closing bracket
    // the name runs to the end of the line, and callers must look at closed before taking it as a
    // section.
    parts.name = trim(t.substr(1, parts.closed ? close - 1 : std::string_view::npos));
    return parts;
  }
  // A line without "=" is a pair with an empty value, its whole trimmed text being the key.
  const size_t eq = t.find('=');
  parts.name = trim(t.substr(0, eq));
  if (parts.name.empty()) return parts;  // no key
  parts.kind = UsetLineParts::PAIR;
  if (eq != std::string_view::npos) {
    // The value's bytes run to the line's end, as the line holds them.
    const size_t at = static_cast<size_t>(t.data() - line.data()) + eq + 1;
    // The name is trimmed but the value is not. In "  Key=a " the trimmed text starts at 2 and its
    // "=" is at 3 there, so the value starts at 6 and is "a " with its blank.
    parts.value = line.substr(at);
  }
  return parts;
}

bool UsetSameName(std::string_view bytes, const WCHAR* name) {
  // Only A to Z are folded, as in UsetFoldName; the two must agree, or a key found by one would be
  // a different key to the other.
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  size_t i = 0;
  for (; name && name[i]; ++i)
    if (i >= bytes.size() || lower(static_cast<unsigned char>(bytes[i])) != lower(name[i])) return false;
  // The name has ended here, so bytes left over mean a longer name: "Key1" does not match "Key".
  return i == bytes.size();
}

std::string UsetFoldName(std::string_view bytes) {
  std::string s(bytes);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

void UsetGetValue(const UsetKeyPos* pos, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                  const UsetLoadedFile* file) {
  const char* p = UsetLookupSection(pos, file);
  if (!p || !key || !out || sizeBytes < 2) return (void)CopyText16(out, sizeBytes / 2, def);
  const char *v = nullptr, *ve = nullptr;
  if (FindValueBytes(p, file->bytes + file->size, key, &v, &ve)) {
    const int len = static_cast<int>(ve - v);
    // The first call only measures. A result of 0 for a value that has bytes is a failed
    // conversion and leads to the default, while an empty value is valid and gives an empty text.
    const int n = len ? MultiByteToWideChar(CP_ACP, 0, v, len, nullptr, 0) : 0;
    // A value that does not fit is replaced by the default, not cut. With sizeBytes 10 there are 5
    // units, so 4 characters fit beside the terminator.
    if ((!len || n > 0) && static_cast<DWORD>(n) + 1 <= sizeBytes / 2) {
      if (len) MultiByteToWideChar(CP_ACP, 0, v, len, out, n);
      // The conversion gets an explicit length and therefore writes no terminator itself.
      out[n] = 0;
      return;
    }
  }
  CopyText16(out, sizeBytes / 2, def);
}

bool UsetFindValueBytes(LPCWSTR section, LPCWSTR key, const UsetLoadedFile* file, std::string& out) {
  const char* p = key ? UsetFindSection(section, file) : nullptr;
  const char *v = nullptr, *ve = nullptr;
  // When the section or key is not found, out keeps what it held.
  if (!p || !FindValueBytes(p, file->bytes + file->size, key, &v, &ve)) return false;
  // Hands out the bytes as the file has them, without code page conversion or a length limit.
  out.assign(v, ve);
  return true;
}

uint32_t UsetFindKeyLine(LPCWSTR section, LPCWSTR key, const UsetLoadedFile* file) {
  const char* p = key ? UsetFindSection(section, file) : nullptr;
  const char *v = nullptr, *ve = nullptr;
  if (!p || !FindValueBytes(p, file->bytes + file->size, key, &v, &ve)) return 0;
  return static_cast<uint32_t>(std::count(static_cast<const char*>(file->bytes), v, '\n')) + 1;
}

namespace {

// The characters the bytes make in the code page (the reader's measure).
size_t CodePageUnits(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  // Bytes that cannot be converted count one each, so an overlong value is still reported.
  return units > 0 ? static_cast<size_t>(units) : bytes.size();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Judges each line as the reader would read it.
class LineJudge {
 public:
  explicit LineJudge(UsetLineFault* out) : out_(out) {}
  // false once a fault is found (in *out_).
  bool Take(std::string_view line, bool cr, uint32_t number) {
    const UsetLineParts parts = UsetSplitLine(line);
    // Bytes no reader takes as they stand, wherever they are.
    const size_t nul = line.find('\0'), lone = line.find('\r');
    if (nul != std::string_view::npos || lone != std::string_view::npos)
      return Fault(nul != std::string_view::npos ? USETLINE_NUL : USETLINE_LONE_CR, number, 0, parts);
    // Only the part before "=" is searched, or the whole line when there is none; the same bytes
    // inside a value are accepted.
    if (line.substr(0, line.find('=')).find(kByteOrderMark) != std::string_view::npos)
      return Fault(USETLINE_BOM, number, 0, parts);
    if (parts.kind == UsetLineParts::HEADER) return Header(parts, cr, number);
    // Pairs before the first header, or after one the reader does not accept, are not read, so
    // they are checked only for the faults above.
    if (parts.kind != UsetLineParts::PAIR || !inSection_) return true;
    if (!cr) return Fault(USETLINE_NO_CR, number, 0, parts);
    // The byte count is tested first because it is cheap. Only a value above it is measured in
    // characters, since double-byte characters may still bring it within the limit.
    if (parts.value.size() > kUsetLongestValue && CodePageUnits(parts.value) > kUsetLongestValue)
      return Fault(USETLINE_TOO_LONG, number, 0, parts);
    // Keeps the line of the key's first appearance; when the name is there already, at->second is
    // the earlier line to report.
    const auto [at, fresh] = keys_.emplace(UsetFoldName(parts.name), number);
    return fresh || Fault(USETLINE_KEY_TWICE, number, at->second, parts);
  }

 private:
  bool Header(const UsetLineParts& parts, bool cr, uint32_t number) {
    // Keys need to be unique only within their section, while headers_ is kept for the whole file.
    keys_.clear();
    section_ = parts.name;
    // What the reader takes for a header: "[" name "]" CR LF.
    inSection_ = cr && parts.closed;
    if (!inSection_) return true;
    const auto [at, fresh] = headers_.emplace(UsetFoldName(parts.name), number);
    // Empty parts make Fault take the name from section_, set above to this header, and leave the
    // key empty.
    return fresh || Fault(USETLINE_SECTION_TWICE, number, at->second, {});
  }
  bool Fault(int kind, uint32_t number, uint32_t earlier, const UsetLineParts& parts) {
    out_->kind = kind;
    out_->line = number;
    out_->earlierLine = earlier;
    const bool header = parts.kind == UsetLineParts::HEADER;
    // A header at fault may be reported before section_ was updated, so its own name is used; for
    // other lines section_ names the section they stand in.
    out_->section.assign(header ? parts.name : section_);
    out_->key.assign(header ? std::string_view() : parts.name);
    return false;
  }

  UsetLineFault* out_;
  bool inSection_ = false;
  std::string_view section_;
  std::unordered_map<std::string, uint32_t> headers_, keys_;
};

}  // namespace

bool UsetFindLineFault(const UsetLoadedFile* file, UsetLineFault* out) {
  UsetLineFault none{};
  UsetLineFault& f = out ? *out : none;
  // Clears what the caller's record held before, so a file without a fault leaves it empty.
  f = UsetLineFault{};
  LineJudge judge(&f);
  bool found = false;
  UsetForEachLine(file, [&](uint32_t number, std::string_view line, bool cr) {
    found = !judge.Take(line, cr, number);
    // Returning false ends the pass, so only the first fault is reported.
    return !found;
  });
  return found;
}

const UsetCodecDef* UsetCodecTable(void) { return kCodecTable; }

uint16_t UsetCodecMarks(uint16_t keyId) {
  const UsetCodecDef* c = FindCodec(keyId);
  // A key without a row has marks 0, which means no stars; the two functions below likewise answer
  // 0 for it.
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
  // Must choose by the same table as UsetReadKeyText, or stars would show up in the text that is
  // read back.
  if (FindCodec(keyId)) return UsetWriteLongText(keyId, section, key, text, path);
  return OsWritePrivateProfileString(0, section, key, text, path);
}

BOOL UsetWriteLongText(uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path) {
  uint16_t marks = UsetCodecMarks(keyId);
  bool split = UsetCodecIsSplit(keyId) != 0;
  BOOL result = FALSE;
  bool ok = ForEachLine(text, UsetCodecTabToBlank(keyId) != 0, [&](unsigned n, const std::u16string& line) {
    std::u16string value;
    // Marks 2 puts a star before the line, 3 after it and 4 on both sides, so with 4 "abc" is
    // stored as "*abc*". UsetReadLongText must take off the same ones.
    if (marks == 2 || marks == 4) value += u'*';
    value += line;
    if (marks == 3 || marks == 4) value += u'*';
    WCHAR name[kUsetSectionNameUnits];
    // A split text has its lines under the keys "0", "1", "2" and so on, and the key passed in is
    // not used.
    if (split) FormatIndexed(u"%d", n, name, kUsetSectionNameUnits);
    result = OsWritePrivateProfileString(0, section, split ? name : key, value.c_str(), path);
    return result != FALSE;
  });
  return ok ? result : FALSE;
}

void UsetReadLongText(const UsetKeyPos* pos, uint16_t keyId, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                      const UsetLoadedFile* file) {
  uint16_t marks = UsetCodecMarks(keyId);
  // m is the number of stars around a value and lead the number before it. They are taken off by
  // count, without checking that the characters are stars.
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
    // A value longer than the buffer holds also comes back as the default, so it ends a split text
    // just as a missing one does.
    UsetGetValue(pos, split ? name : key, kMissing, value, kValueUnits * sizeof(WCHAR), file);
    // The comparison includes the terminator, so only exactly "error" matches, not "errors".
    if (std::char_traits<char16_t>::compare(value, kMissing, std::size(kMissing)) == 0) break;
    // Once a value is found the default is no longer used, so a stored empty text reads as empty.
    if (!any) out[0] = 0;
    any = true;
    size_t l = Units(value);
    if (l >= 1 && l >= m) {
      size_t sep = split && n > 0 ? 2 : 0;
      // With 10 units, 4 characters so far and "*abc" next, 4 + 2 + 3 = 9 fits and leaves the last
      // unit for the terminator. A line that does not fit is left out whole, together with its
      // line break.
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
  // Stops before writing if earlier writes cannot be brought to the file.
  if (!FlushProfileCache(path)) return FALSE;
  // The stars protect blanks at the ends of the text, which a profile read strips. A null text is
  // stored as "**", and text beyond kQuotedTextUnits is cut.
  std::u16string value = u"*";
  value.append(text ? text : u"", text ? std::min<size_t>(Units(text), kQuotedTextUnits) : 0);
  value += u'*';
  return OsWritePrivateProfileString(0, section, key, value.c_str(), path);
}

int IniReadQuoted(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path) {
  WCHAR value[kQuotedTextUnits + 3];
  DWORD n = OsGetPrivateProfileString(0, section, key, u"**", value, kQuotedTextUnits + 3, path);
  // n does not count the terminator: "*abc*" has 5, of which 3 are copied and returned. "**", the
  // default for a missing value, has only 2, so an empty text and a missing one both give def and
  // 0.
  if (n >= 3 && n <= kQuotedTextUnits + 2 && value[0] == u'*' && value[n - 1] == u'*' && n - 2 < sizeBytes / 2) {
    std::memcpy(out, value + 1, (n - 2) * sizeof(WCHAR));
    out[n - 2] = 0;
    return static_cast<int>(n - 2);
  }
  CopyText16(out, sizeBytes / 2, def);
  return 0;
}

BOOL IniWriteComment(LPCWSTR section, LPCWSTR text, LPCWSTR path) {
  // A null key deletes the whole section, so that lines of an earlier, longer comment do not
  // remain behind the new ones.
  if (!FlushProfileCache(path) || !OsWritePrivateProfileString(0, section, nullptr, nullptr, path)) return FALSE;
  unsigned lines = 0;
  bool ok = ForEachLine(text, true, [&](unsigned n, const std::u16string& line) {
    std::u16string value(1, u'*');
    value.append(line, 0, kCommentLineUnits).push_back(u'*');
    WCHAR name[16];
    FormatIndexed(u"%d", n, name, std::size(name));
    // The count is one more than the last line number: "a\nb" is stored as 0=*a*, 1=*b* and
    // commentX=2.
    lines = n + 1;
    return OsWritePrivateProfileString(0, section, name, value.c_str(), path) != FALSE;
  });
  if (!ok) return FALSE;
  WCHAR count[16];
  FormatIndexed(u"%d", lines, count, std::size(count));
  // The count goes in last. If a line fails before it, the section has no commentX and
  // IniReadComment finds no comment.
  return OsWritePrivateProfileString(0, section, u"commentX", count, path);
}

int IniReadComment(LPCWSTR section, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path) {
  UINT lines = OsGetPrivateProfileInt(0, section, u"commentX", 0, path);
  // Without a count the function returns 0 and leaves out as it was; def is not copied here.
  if (lines == 0 || !out) return 0;
  size_t units = sizeBytes / 2;
  std::u16string text;
  WCHAR value[kCommentLineUnits + 3];
  // Also stops once the text has filled the buffer, so a huge count in the file does not keep the
  // loop running.
  for (UINT n = 0; n < lines && text.size() < units; ++n) {
    WCHAR name[16];
    FormatIndexed(u"%d", n, name, std::size(name));
    DWORD l = OsGetPrivateProfileString(0, section, name, u"**", value, std::size(value), path);
    // A missing line reads as "**" and counts as an empty line; a line that is there with an empty
    // value makes the whole comment fall back to def.
    if (l == 0) {
      CopyText16(out, sizeBytes / 2, def);
      return 0;
    }
    if (n > 0) text += u"\r\n";
    // Takes off the first and last character by position, without checking for stars; a value of
    // one character adds nothing.
    if (l >= 2) text.append(value + 1, l - 2);
  }
  // The comment is given whole or not at all: 10 characters need 11 units, and with fewer the
  // caller gets def and 0.
  if (text.size() + 1 > units) {
    CopyText16(out, sizeBytes / 2, def);
    return 0;
  }
  std::memcpy(out, text.data(), text.size() * sizeof(WCHAR));
  out[text.size()] = 0;
  return static_cast<int>(text.size());
}
