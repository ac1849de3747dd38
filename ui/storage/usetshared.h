// A settings library of the previous version, which kept a printer's library
// under the printer's name cut to its first 31 bytes (of the code page), so
// that printers whose names begin alike shared one, handed over to each of
// them: an entry whose file lies in a printer's own folder of entries
// (usetfolder.h) goes to that printer, a placeholder to every one, and any
// other entry to the printer the cut name names when it is installed, else
// to the printer that opens its library first. Each printer's part is
// written as its own library (under its whole name, usetreg.h), and the
// shared one is marked handed over, so that from then on no printer's
// operation changes another's entries.
#pragma once
#include "ui/storage/usetlib.h"

// Hands the library kept under the cut name of the library's printer over
// to the printers that shared it, when it is there and was not handed over
// yet; a printer that has a library of its own already keeps it. 1 when done
// or there is nothing to do; 0 (with the last error) when it could not be
// stored, the registry then as it was.
int UsetLibHandOverShared(UsetLibrary* lib);
