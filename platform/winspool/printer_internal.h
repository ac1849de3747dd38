// Internals of the printer handles that other parts of the stand-in spooler
// (the job road) need. Not seen by the driver.
#pragma once
#include <string>

#include "win/windef.h"

namespace plat {

// The name of the printer an open printer handle refers to; false for a
// handle that is not (or no longer) an open printer handle.
bool PrinterFromHandle(HANDLE h, std::u16string& name);

// The port of the printer an open printer handle refers to, as
// PRINTER_INFO_2 gives it (without asking the driver for its DEVMODE); empty
// for an unknown handle or printer.
std::u16string PrinterPort(HANDLE h);

// The access rights granted when the handle was opened (PRINTER_ACCESS_*);
// 0 for an unknown handle.
DWORD PrinterHandleAccess(HANDLE h);

// One slot per printer handle for the job road's own state. The cleanup
// function runs when the handle is closed (ClosePrinter) or the slot is set
// again. False for an unknown handle (the cleanup is then run at once on
// the given state, so it never leaks).
bool SetPrinterHandleJob(HANDLE h, void* job, void (*cleanup)(void*));
// The state set on the handle, or null.
void* PrinterHandleJob(HANDLE h);
// Whether h is an open printer handle, and its job (null when it has none).
bool PrinterHandleJob(HANDLE h, void** job);

}  // namespace plat
