// Each printer's own folder of settings-library entries, below one folder of
// drive C: that the front end saves and imports entries into. The library
// uses it to tell which printer an entry belongs to when it hands a library
// that printers shared over to each of them.
#pragma once
#include <string>

// The folder that holds every printer's own folder of library entries.
inline constexpr char16_t kUsetLibraryFolder[] = u"C:\\ZT735 Library";

// The name of a printer's own folder: the printer's name with each character
// that a file name cannot hold (and '%', '~', a trailing dot or space, the
// first letter of a device name) written as %XX, so that no two printers
// share a folder. A name too long for a path, or for a file name of the host
// (255 bytes of UTF-8), is cut at a whole character and ends in '~' and the
// 16 hex digits of a hash of the whole name.
std::u16string UsetPrinterFolderName(const std::u16string& printerName);
// kUsetLibraryFolder\<UsetPrinterFolderName>; empty for an empty name.
std::u16string UsetPrinterFolder(const std::u16string& printerName);
