// Where a path that the driver did not get from the person at the keyboard may
// lead: a path read from a settings file, a settings-library entry, the
// registry lists, the printer's stored DEVMODE or an application's DEVMODE
// names only a file of the machine's drive C: (forms and pictures: the person
// keeps them there, where the Form page's file dialog opens; the library and
// temporary folders are on it too), and a job's temporary file only one of the
// driver's temporary folders. Everything that can lead elsewhere is refused,
// never repaired: another drive, a relative, UNC or device path, "..", device
// names, names Windows would alter, and paths longer than 259 characters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

enum DriverPathKind : uint8_t {
  DRIVERPATH_FORM = 1,  // a form file: a .qmr file in any folder of drive C:
  DRIVERPATH_FILE = 2,  // any file in any folder of drive C: (the fax cover logo)
  DRIVERPATH_TEMP = 3,  // a job's temporary file: in the temporary folder or the spooler's job folder
};

enum DriverPathVerdict : uint8_t {
  DRIVERPATH_OK = 0,
  DRIVERPATH_EMPTY,     // no path at all
  DRIVERPATH_TOO_LONG,  // more than 259 characters
  DRIVERPATH_NOT_C,     // not a full path of drive C: (another drive, relative, rooted, UNC or device path)
  DRIVERPATH_PARENT,    // a ".." component
  DRIVERPATH_BAD_NAME,  // a reserved character, a device name, a name ending in a dot or blank, no file name
  DRIVERPATH_NOT_FORM,  // a form path whose file is not a .qmr file
  DRIVERPATH_OUTSIDE,   // a temporary file outside the driver's temporary folders
};

// Whether Windows opens the file name (a path's last part) as a device in
// every folder, whatever its extension: CON, PRN, AUX, NUL, CONIN$, CONOUT$,
// COM0 to COM9 and LPT0 to LPT9 (also with a superscript 1, 2 or 3), letter
// case ignored, before the first dot and any blanks before it.
bool IsDeviceFileName(const WCHAR* name, size_t units);

// Judges the path (at most `units` units of it are read; it ends at its first
// zero) as a path of `kind`. Forward slashes count as backslashes, as Windows
// takes them; repeated separators and "." components are dropped. When the
// path is accepted and `out` is given, out (MAX_PATH units) receives it in
// that form, the one the driver then uses.
DriverPathVerdict ConfineDriverPath(const WCHAR* path, size_t units, DriverPathKind kind, WCHAR* out);
