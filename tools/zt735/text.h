// Texts of the front end: UTF-8 and UTF-16, error codes with their meaning.
// UTF-16 becomes UTF-8 through the platform's one converter, plat::ToUtf8.
#pragma once
#include <string>

#include "platform/core/text.h"
#include "win/windef.h"

namespace zt {

// A Windows error code with its meaning: "error 5 (access denied)".
std::string WinError(DWORD code);
// The system's reason for a failed call on a host file (an errno).
std::string SysError(int err);

// UTF-8 -> UTF-16.
std::u16string Wide(const std::string& s);

// A text as a person's typing of it is compared: half-width and full-width
// forms alike (ｾｯﾄｱｯﾌﾟ and セットアップ, Ａ４ and A4), case aside (Unicode's
// NFKC case folding).
std::string Folded(const std::string& utf8);

}  // namespace zt
