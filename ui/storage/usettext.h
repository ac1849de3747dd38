// Text access of settings files. Settings files are written through the
// profile functions and read back by an own parser: the file is loaded once,
// the header of every section the key table names is located once, and each
// value is looked up in the loaded text from its section's position.
//
// Three keys hold long or marked texts (the fax cover-sheet comment lines, the
// inter-sheet list names, the user-paper names); the library's display name
// and comment use the quoted and numbered-line forms of the Ini* functions.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "win/windef.h"

struct UiContext;

inline constexpr int kUsetSectionNameUnits = 64;
inline constexpr int kUsetPathUnits = 260;

// A position in the key table: section row, key row and their repeat indexes.
struct UsetKeyPos {
  uint16_t sectionRow;
  uint16_t keyRow;
  uint16_t sectionIndex;
  uint16_t keyIndex;
  uint32_t byteCount;
  uint32_t written;
};

// One section of the key table at one repeat index.
struct UsetSectionEntry {
  WCHAR name[kUsetSectionNameUnits];  // formatted with the repeat index
  const char* pos;                    // just after the header line; null when absent
  uint16_t row;                       // key-table row of the section
  uint16_t index;                     // repeat index
};

// One settings file loaded into memory (its bytes end with a zero byte).
struct UsetLoadedFile {
  uint32_t ctx;
  WCHAR path[kUsetPathUnits];
  char* bytes;
  uint32_t size;
  uint32_t sectionCount;
  UsetSectionEntry* sections;
};

// A key whose text is written with markers and, when split, as numbered lines.
struct UsetCodecDef {
  uint16_t keyId;  // 0 ends the table
  uint16_t zero;
  uint32_t split;       // one key "%d" per line
  uint32_t tabToBlank;  // TAB characters are written as blanks
  uint16_t marks;       // 0 none, 2 '*' before, 3 '*' after, 4 both
  uint16_t zero2;
};
static_assert(sizeof(UsetCodecDef) == 16);

// The largest settings file the driver reads. A file of every list full,
// every text at its longest in two-byte characters, with the library
// sections, is about 1.0 MB (tests/ui/usetfile_test.cpp builds one and keeps
// it at most two thirds of the limit). A larger file is no settings file the
// driver wrote, and is refused before it is read.
inline constexpr uint32_t kUsetMaxFileBytes = 2u << 20;

// The longest value (in characters) the reader takes of a line; a longer one
// reads as missing.
inline constexpr int kUsetLongestValue = 1023;

// One line of a settings file as every reader of it takes it, by the rule of
// the profile functions: the blanks and tabs around a section's name, a key
// and its '=' do not count, nor the letter case of names (UsetSameName). A
// value keeps its bytes after the '=': a text's blanks are its own, and a
// number is read without them.
struct UsetLineParts {
  enum Kind : uint8_t {
    OTHER,   // blank, a comment (';'), or a line without a key ("=...")
    HEADER,  // '[' name ']' (anything after the ']' does not count)
    PAIR,    // key '=' value, or a key alone
  } kind = OTHER;
  bool closed = false;     // a header: with its ']'
  std::string_view name;   // a header's section name (without its ']' when it lacks one) or a pair's key
  std::string_view value;  // a pair's bytes after the '=' (empty without one)
};
// The parts of a line given without its line end.
UsetLineParts UsetSplitLine(std::string_view line);
// Whether the file's bytes name `name`: ASCII letters without regard to
// case, every other byte widened one to one.
bool UsetSameName(std::string_view bytes, const WCHAR* name);
// The bytes with ASCII letters in lower case: names that UsetSameName takes
// alike are equal.
std::string UsetFoldName(std::string_view bytes);

// The pattern with its first "%d" replaced by the number (a section or key
// name of the key table at an index).
std::u16string UsetFormatIndexed(const WCHAR* pattern, unsigned number);

// Calls fn(number, line, cr) for each line of a loaded file, 1 for the first:
// the line's bytes without its LF and without the CR before it (`cr`: a CR
// was there). Stops when fn returns false.
template <typename Fn>
void UsetForEachLine(const UsetLoadedFile* file, Fn&& fn) {
  if (!file || !file->bytes) return;
  const char* p = file->bytes;
  const char* end = file->bytes + file->size;
  for (uint32_t number = 1; p < end; ++number) {
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
    const char* e = lf ? lf : end;
    const bool cr = e > p && e[-1] == '\r';
    if (!fn(number, std::string_view(p, static_cast<size_t>(e - p - (cr ? 1 : 0))), cr)) return;
    p = lf ? lf + 1 : end;
  }
}

// A line of a loaded file that the reader would not take as it stands.
enum UsetLineFaultKind : int {
  USETLINE_NONE = 0,
  USETLINE_TOO_LONG = 1,       // a value longer than kUsetLongestValue characters
  USETLINE_KEY_TWICE = 2,      // a key given again in its section (the reader takes the first)
  USETLINE_SECTION_TWICE = 3,  // a section header given again (the reader takes the first)
  USETLINE_NO_CR = 4,          // a line of a section not ended by CR LF (the reader takes no value of it)
  USETLINE_NUL = 5,            // a NUL byte (a reader's text ends there)
  USETLINE_LONE_CR = 6,        // a CR inside a line (the reader ends the line's value there)
  USETLINE_BOM = 7,            // a byte-order mark in a key or before a header (the name is another)
};
struct UsetLineFault {
  int kind;
  uint32_t line;         // 1 for the first line
  uint32_t earlierLine;  // a key or section given twice: where it was first
  std::string section;   // the bytes of the section's name, as the file holds them
  std::string key;       // the bytes of the key
};

// The first line of the file, in file order, that the reader would not take
// as it stands; false when there is none. A NUL byte, a CR inside a line and
// a byte-order mark are faults wherever they stand; otherwise lines before
// the first section, blank lines, lines starting with ';' and lines without
// a key ("=...") are no settings and not judged. Keys and sections given
// twice are judged by UsetSameName.
bool UsetFindLineFault(const UsetLoadedFile* file, UsetLineFault* out);

// The size of the file in bytes; INVALID_FILE_SIZE when it cannot be opened.
DWORD UsetFileBytes(LPCWSTR path);

// Null when the file cannot be opened, is empty, larger than
// kUsetMaxFileBytes or unreadable, or memory is short.
UsetLoadedFile* UsetFileLoad(UiContext* ctx, LPCWSTR path);
void UsetFileFree(UsetLoadedFile* file);
// The position just after the line CR LF of the first header of the section
// (UsetSplitLine, UsetSameName), or null.
const char* UsetFindSection(LPCWSTR name, const UsetLoadedFile* file);
// The stored position of the section at pos's section row and repeat index.
const char* UsetLookupSection(const UsetKeyPos* pos, const UsetLoadedFile* file);
// The key's value in pos's section, else the default (cut to the buffer).
void UsetGetValue(const UsetKeyPos* pos, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                  const UsetLoadedFile* file);
// The bytes of the key's value in the section `section` as the file holds
// them (not converted from the code page); false when there is none.
bool UsetFindValueBytes(LPCWSTR section, LPCWSTR key, const UsetLoadedFile* file, std::string& out);
// The number of the line the reader takes the key's value of (1 for the
// first line); 0 when there is none.
uint32_t UsetFindKeyLine(LPCWSTR section, LPCWSTR key, const UsetLoadedFile* file);
void UsetReadKeyText(const UsetKeyPos* pos, uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR out,
                     DWORD sizeBytes, const UsetLoadedFile* file);
BOOL UsetWriteKeyText(uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path);

const UsetCodecDef* UsetCodecTable(void);
uint16_t UsetCodecMarks(uint16_t keyId);
uint32_t UsetCodecIsSplit(uint16_t keyId);
uint32_t UsetCodecTabToBlank(uint16_t keyId);
BOOL UsetWriteLongText(uint16_t keyId, LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path);
void UsetReadLongText(const UsetKeyPos* pos, uint16_t keyId, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes,
                      const UsetLoadedFile* file);

inline constexpr int kQuotedTextUnits = 40;   // text between the two '*'
inline constexpr int kCommentLineUnits = 512;  // one comment line without its markers
// "*" + text + "*" (the text cut to 40 characters).
BOOL IniWriteQuoted(LPCWSTR section, LPCWSTR key, LPCWSTR text, LPCWSTR path);
// The text between the markers and its length; else the default and 0.
int IniReadQuoted(LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path);
// Replaces the section by one key "%d" per line ("*" + line + "*", a line
// cut to 512 characters) and "commentX" with the line count.
BOOL IniWriteComment(LPCWSTR section, LPCWSTR text, LPCWSTR path);
// The lines joined with CR LF and the text's length; 0 (output unchanged) when
// there are no lines, 0 with the default when a line is missing or the text
// does not fit.
int IniReadComment(LPCWSTR section, LPCWSTR def, LPWSTR out, DWORD sizeBytes, LPCWSTR path);

DWORD OsGetFileSize(ULONG_PTR ctx, HANDLE file);
