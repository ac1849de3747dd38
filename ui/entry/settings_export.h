// What the front end's private exports share.
#pragma once
#include "settings/devmode.h"

// The user-defined paper of the DEVMODE itself (code 256) must have a size
// within the custom-size limits of its paper source; any other paper passes.
// false with a message in err.
bool UserPaperSizeFits(const DriverDevmode& dm, char* err, int errSize);
