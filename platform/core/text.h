// UTF-16 <-> UTF-8 conversion for the platform's own use (host paths, logs).
#pragma once
#include <string>

#include "win/windef.h"

namespace plat {

std::string ToUtf8(const char16_t* s, size_t n);
std::string ToUtf8(const char16_t* s);  // null gives ""
inline std::string ToUtf8(const std::u16string& s) { return ToUtf8(s.data(), s.size()); }
std::u16string FromUtf8(const std::string& s);
// Upper-cases ASCII letters; Windows names compare this way in this machine.
char16_t FoldCase(char16_t c);
bool EqualNoCase(const std::u16string& a, const std::u16string& b);
// Case-insensitive order (by folded units), as the registry enumerates.
int CompareNoCase(const std::u16string& a, const std::u16string& b);

}  // namespace plat
