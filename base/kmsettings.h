// The graphics module's own forms of the settings-model operations that need
// a service kernel mode lacks. The module has no resource module, no global
// memory and no spooler calls: string handles are empty cells, work blocks
// come from the engine pool (tag "Dqxd") and printer data is read with
// EngGetPrinterData. Every other operation of the settings model
// (DevmodeBuildDefault, DevmodeSameDriver, DevmodeCopyInstalledOptions, the
// option engine, the page-number lists, password scrambling) is built into the
// module unchanged from settings/.
#pragma once
#include "settings/devmode.h"
#include "settings/strres.h"
#include "settings/udpaper.h"
#include "win/windef.h"

// A string handle of this module: a pool cell holding 0, since no resource
// module is ever loaded here. Null when the cell cannot be had.
StrDllHandle StrDllOpenKernel(void);
// Clears and frees the cell; null is ignored.
void StrDllCloseKernel(StrDllHandle cell);

// MergePublicDevmodeFields with its work block from the pool: the public
// fields the source names, each only when the option tables allow its value.
// Nothing changes when the pool is exhausted or an argument is missing.
void MergePublicDevmodeFieldsKernel(StrDllHandle h, DriverDevmode* target, const DEVMODEW* source);

// CalcPageGeometry with its work block from the pool. The printer handle is
// where user-defined papers are read ("UDPaper%ld" through
// EngGetPrinterData). 1, or 0 without a handle or a work block.
int CalcPageGeometryKernel(StrDllHandle h, DriverDevmode* dm, HANDLE printer);

// Reads printer data "UDPaper1" .. "UDPaper10" into the list. A value that
// cannot be read or is not exactly one 44-byte record gives the factory width,
// length and unit, and the entry's name stays as it was (no names exist in
// this module). 0 for a missing list or printer; 1 otherwise, also when the
// product has no user papers (nothing is read then). `flags` is reserved: 0.
int UdPaperReadPrinterDataKernel(UdPaperList* list, HANDLE printer, ULONG flags);
