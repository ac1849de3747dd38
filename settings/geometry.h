// Page geometry of a driver DEVMODE: resolution, paper and output paper sizes,
// printable areas in 0.01 mm and in device dots, and the fitted zoom. Also the
// option lookups the geometry and the DEVMODE merge share.
#pragma once
#include <cstddef>
#include <cstdint>

#include "settings/devmode.h"
#include "settings/strres.h"
#include "win/windef.h"

// Index of the code among option 0's papers; 0 (the first paper) when it is
// not there or the handle is missing.
int FindPaperIndex(StrDllHandle h, int16_t code);

// The value when it lies within the option's minimum and maximum (signed
// 16-bit), otherwise the option's default. Options without a range have
// minimum and maximum 0. The value is taken whole, so a size that does not
// fit 16 bits is out of range rather than wrapped into it.
int32_t ClampOptionValue(StrDllHandle h, uint16_t option, int32_t value);

// Index of the value at `src` among the option's values, compared in `width`
// (1: 16 bits, 0 or 2: 32 bits, 3: 8 bits); when found the value is copied to
// `dst` in that width. -1 when not found or when the option has more values
// than `work` (workCount u32 entries) holds; `dst` is then untouched. `src`
// and `dst` may be unaligned.
int FindOptionValueIndex(StrDllHandle h, uint32_t* work, size_t workCount, uint16_t option,
                         const void* src, void* dst, int width);

// Copies `src` to `dst` (u16, may be unaligned) and returns 1 when it lies
// within the option's minimum and maximum; 0 (nothing copied) otherwise.
int CheckOptionRange(StrDllHandle h, uint16_t option, int16_t src, void* dst);

// Zoom in percent that fits rectangle a onto rectangle b: the smaller of the
// width and length ratios; 100 when a is empty.
LONG CalcFitZoomRect(const RECT& a, const RECT& b);
// The fit zoom of the paper onto the output paper after the binding margin.
LONG CalcFitZoomFromDevmode(const DriverDevmode* dm);

// Size in 0.1 mm of user paper `code` (256, 513..521): the printer's stored
// "UDPaper%ld" value when it can be read, else the factory size. Returns 0
// (outputs untouched) for any other code.
int GetUdPaperSize(int16_t code, LONG* width, LONG* length, HANDLE printer);
int GetDevmodeUdPaperSize(const DriverDevmode* dm, int16_t code, LONG* width, LONG* length,
                          HANDLE printer);

// Completes the DEVMODE's geometry (see geometry.cpp). Returns 1, or 0 when
// the handle is missing (only the header is then rewritten).
int CalcPageGeometry(StrDllHandle h, DriverDevmode* dm, HANDLE printer);
