// The owner check of a DEVMODE: the user recorded in the settings (a name of
// at most 32 units, the sum of its UTF-16 units and its length) against the
// user at hand. Both modules decide with it: the property sheet whether to
// clear the confidential fields, the graphics module whether the job may carry
// the user's hold, box and timer options.
#pragma once
#include <cstdint>

#include "win/windef.h"

inline constexpr size_t kUserKeyNameUnits = 32;

// 2 same user (names not empty), 1 both empty; else 3 no owner recorded,
// 5 another user, 4 no current user. Names are compared up to their
// terminator or kUserKeyNameUnits units.
USHORT CompareUserKeys(const WCHAR* stored, uint32_t storedSum, uint32_t storedLength, const WCHAR* current,
                       uint32_t currentSum, uint32_t currentLength);
// Whether a result lets the user's own options through (1 and 2).
inline bool UserKeySameUser(USHORT result) { return result == 1 || result == 2; }
