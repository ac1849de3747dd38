// Multi-byte text <-> UTF-16 with the rules of MultiByteToWideChar and
// WideCharToMultiByte. The ANSI code page of this machine is 932 (Shift-JIS).
#pragma once
#include <string>
#include <string_view>

#include "win/windef.h"

namespace plat {

constexpr UINT kAnsiCodePage = 932;

// Windows semantics: a negative input length means "up to and including the
// terminator" (and the count returned includes it); an output size of 0 asks
// for the size needed; too small an output gives 0 with
// ERROR_INSUFFICIENT_BUFFER. codePage is 0 (CP_ACP), 1 (CP_OEMCP), 932 or
// 65001 (CP_UTF8); any other gives 0 with ERROR_INVALID_PARAMETER.
int MbToWide(UINT codePage, DWORD flags, const char* mb, int cbMb, char16_t* wc, int cchWc);
int WideToMb(UINT codePage, DWORD flags, const char16_t* wc, int cchWc, char* mb, int cbMb,
             const char* defaultChar, BOOL* usedDefault);

// The same in the ANSI code page (932).
int AnsiToWide(const char* mb, int cbMb, char16_t* wc, int cchWc);
int WideToAnsi(const char16_t* wc, int cchWc, char* mb, int cbMb);

// Whole-string conveniences; characters that do not convert become the
// code page's default character.
std::u16string AnsiToWide(std::string_view s);
std::string WideToAnsi(std::u16string_view s);

}  // namespace plat
