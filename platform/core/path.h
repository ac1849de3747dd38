// Windows paths mapped below the machine root.
#pragma once
#include <string>

#include "win/windef.h"

namespace plat {

// Maps a Windows path to a host path. Drive letters become <root>/<LETTER>, UNC
// paths <root>/UNC/..., relative and rooted paths start at C:\. Existing
// components are matched without case. False for a name Windows refuses.
bool MapPath(const std::u16string& winPath, std::string& out);
bool MapPath(LPCWSTR winPath, std::string& out);
// Creates every missing folder of a host path.
bool MakeDirs(const std::string& hostPath);

}  // namespace plat
