// Message texts of the resource DLL: a text by id, and one formatted with it.
#pragma once
#include <string>

#include "settings/strres.h"
#include "win/kernel32.h"

namespace restext {

// The text of `id`, empty when the resource DLL has none.
inline std::u16string Text(DWORD id) {
  LPCWSTR s = StrGet(id);
  return s ? s : u"";
}

// wsprintfW with the text of `id` as the format.
template <class... Args>
std::u16string Format(DWORD id, Args... args) {
  WCHAR out[1100] = {};
  std::u16string fmt = Text(id);
  wsprintfW(out, fmt.c_str(), args...);
  return out;
}

}  // namespace restext
