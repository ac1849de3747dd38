// Windows paths mapped below the machine root.
#pragma once
#include <string>

#include "win/windef.h"

namespace plat {

// Maps a Windows path to a host path. Drive letters become <root>/<LETTER>, UNC
// paths <root>/UNC/..., relative and rooted paths start at C:\. Existing
// components are matched without case. False for a name Windows refuses, and
// for a path of the machine that a symbolic link below the root leads out of
// it (drive Z:, the host's own files, excepted).
bool MapPath(const std::u16string& winPath, std::string& out);
bool MapPath(LPCWSTR winPath, std::string& out);
// Whether the last MapPath of this thread failed because a symbolic link led
// out of the machine root (ERROR_CANT_ACCESS_FILE for the caller).
bool MapLeftRoot();
// Creates every missing folder of a host path.
bool MakeDirs(const std::string& hostPath);

}  // namespace plat
