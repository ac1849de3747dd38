// UTF-16 <-> UTF-8 conversion for the platform's own use (host paths, logs).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "win/windef.h"

namespace plat {

std::string ToUtf8(const char16_t* s, size_t n);
std::string ToUtf8(const char16_t* s);  // null gives ""
inline std::string ToUtf8(const std::u16string& s) { return ToUtf8(s.data(), s.size()); }
std::u16string FromUtf8(const std::string& s);
// Whether s is well-formed UTF-8 (no stray, overlong or surrogate sequence).
bool IsUtf8(const std::string& s);

// The mark that keeps names cut to fit a file name apart: '~' and the 16
// hex digits of the FNV-1a hash of the whole name (its units' bytes, low byte first).
std::u16string HashTail(const std::u16string& name);
inline constexpr size_t kHashTailUnits = 17;
// The name as a host file name of at most maxBytes bytes (UTF-8): itself
// when it fits, else its head cut at a whole character and HashTail(name).
std::u16string FitHostName(const std::u16string& name, size_t maxBytes);
// The longest name a host file name may have, in bytes.
inline constexpr size_t kHostNameMax = 255;
// Upper-cases ASCII letters; Windows names compare this way in this machine.
char16_t FoldCase(char16_t c);
bool EqualNoCase(const std::u16string& a, const std::u16string& b);
// Case-insensitive order (by folded units), as the registry enumerates.
int CompareNoCase(const std::u16string& a, const std::u16string& b);

}  // namespace plat
