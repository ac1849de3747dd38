// The build id of the user-interface code: a hash of the sources it was built
// from. The module carries it as a resource; the front end, which links the
// same code, compares it with the installed module's before it lets the
// linked dialogs take that module's templates.
#pragma once
#include "win/resource.h"

// The resource (PLAT_RT_RCDATA) that holds the id's text in the module.
inline constexpr DWORD kUiBuildIdResource = 1;

// The id's text, without terminator in the resource.
const char* UiBuildId(void);
// The module's row of the id.
PLAT_RESOURCE UiBuildIdResource(void);
// Whether `module` carries the same build id (false for a module without one).
bool IsSameUiBuild(HMODULE module);
