// Form files (".qmr") as the Form overlay page and the print-time check see
// them: the page-description language told from the first bytes, whether the
// file is there, its size and date as the page lists them, and the path
// shortened for a message.
#pragma once
#include <cstddef>

#include "win/kernel32.h"

// 0 QUILM2, 1 PCL 5e, 2 PCL XL, -1 unknown or unreadable. Only the head of
// the file is read, whatever its size.
int ProbeFormFilePdl(LPCWSTR path);
// Folder and file part each cut to 29 characters and "..." from 32 on; out
// holds at least 260 units.
void ShortenPathForMessage(LPWSTR out, LPCWSTR path);
// The file can be opened for reading, or another holds it open without
// sharing (a job writing it).
bool FormFileExists(LPCWSTR path);
// The list texts of a form file: "%dKB" (at least 1KB, rounded from 312 bytes
// up) and "yy/mm/dd h:mm" of its last write in local time. False when the
// file cannot be opened or its size and time not read.
inline constexpr size_t kFormSizeTextUnits = 16;
inline constexpr size_t kFormDateTextUnits = 32;
bool FormFileFacts(LPCWSTR path, WCHAR size[kFormSizeTextUnits], WCHAR date[kFormDateTextUnits]);
