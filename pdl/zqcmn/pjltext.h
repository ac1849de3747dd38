// Texts that go into a PJL line (document and user names, IDs).
#pragma once
#include <cstddef>

#include "win/windef.h"

// Lead byte of a double-byte character of the system code page (932).
bool IsAnsiLeadByte(unsigned char c);

// Copies `src` into `out` (cap bytes, cap >= 1): at most cap - 1 bytes,
// never half a double-byte character, terminated. Line ends and other control
// characters become blanks and double quotes become single quotes, so the
// text can neither end its PJL line nor its quoted value.
size_t PjlLineText(char* out, size_t cap, const char* src);

// The same for a UTF-16 text, converted to the system code page first.
size_t PjlLineTextW(char* out, size_t cap, const WCHAR* src);
