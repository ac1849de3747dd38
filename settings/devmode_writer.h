// The settings object written back into the driver DEVMODE when a sheet ends
// with its result: every committed value into its field, with the fields that
// several settings decide together, and the fax destinations into their file.
#pragma once
#include <cstdint>

#include "settings/devmode.h"
#include "settings/strres.h"

struct UiContext;

// Writes the fields; the page geometry is not recomputed here. Returns 1 (0
// only for a missing argument).
int UiContextToDevmode(UiContext* ctx, DriverDevmode* dm, StrDllHandle h);

// Size in 0.01 mm of a paper of the device's paper option (option 0); a code
// the option does not list gives its first paper; 0 x 0 without a handle.
struct PaperSize {
  uint32_t width;
  uint32_t length;
};
void OptGetPaperSizeByCode(StrDllHandle h, uint16_t code, PaperSize* out);
