// Texts of the front end: UTF-8 and UTF-16, error codes with their meaning.
// UTF-16 becomes UTF-8 through the platform's one converter, plat::ToUtf8.
#pragma once
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "win/windef.h"

namespace zt {

// A Windows error code with its meaning: "error 5 (access denied)".
std::string WinError(DWORD code);
// The system's reason for a failed call on a host file (an errno).
std::string SysError(int err);

// UTF-8 -> UTF-16.
std::u16string Wide(const std::string& s);

// The text as it may go to a terminal: every control character (the line
// feed too, unless `keepLines`) as \t, \r, \n or \xHH (U+0080 to U+009F as
// \u0080), every format character (U+202E, U+200B, ...) and line or
// paragraph separator as \uHHHH (\UHHHHHHHH beyond U+FFFF), and every byte
// that is no UTF-8 as \xHH, so that nothing a user or a file gave can move
// the cursor, colour the terminal, turn a line round or fake a line or a
// column; a run of more than 400 characters without a blank (a key of a
// hundred thousand) shown by its first 160 and last 40, saying how many were
// left out.
std::string Printable(const std::string& text, bool keepLines = false);
// A text as a person's typing of it is compared: half-width and full-width
// forms alike (ｾｯﾄｱｯﾌﾟ and セットアップ, Ａ４ and A4), case aside (Unicode's
// NFKC case folding).
std::string Folded(const std::string& utf8);
// A text as a word a person types is compared: Folded, without its blanks
// (U+3000 among them), hyphens and underscores (600dpi and 600 dpi,
// two-sided and Two_Sided alike).
std::string AsWord(const std::string& utf8);
// The text without the blanks (' ' and U+3000, the full-width one) at
// either end.
std::string TrimBlanks(const std::string& utf8);
// Whether `words` (separated by blanks) holds one that is `word` as AsWord
// gives it.
bool HasWord(const char* words, const std::string& word);

// The edits that turn one text into the other, byte by byte: a letter
// added, left out or changed, or two neighbours swapped.
size_t EditDistance(const std::string& a, const std::string& b);
// The cells of the edit tables this thread has filled so far: what a search
// compared, whatever the machine's speed.
size_t EditCellsFilled();
// "A", "A or B", "A, B or C".
std::string OrList(const std::vector<std::string>& words);
// The names a person who typed `typed` may have meant, nearest first, at
// most three: those spelt within `most` edits of it, then those that begin
// with it (both Folded); empty when none is near.
std::vector<std::string> NearestNames(const std::string& typed, const std::vector<std::string>& names, size_t most);

}  // namespace zt
