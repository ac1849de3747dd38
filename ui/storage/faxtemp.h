// The records of a fax job's temporary files, kept under the printer's
// per-user key so that the job's clean-up can delete the files afterwards:
//   "Fax Cover Sheet"\"Tempfile Count"  REG_DWORD "0" = number of files
//   "Fax Cover Sheet"\"Tempfile Name"   REG_SZ "0", "1", ... = full file names
// Each call returns the result of its last registry call (ERROR_SUCCESS or an
// error code); registry errors are never shown to the user.
#pragma once
#include "win/windef.h"

inline constexpr int kFcsTempNameUnits = 260;  // a recorded name with its terminator

LONG FcsTempCreateCountKey(LPCWSTR printerName);
// The REG_DWORD value named by valueIndex ("%d"; callers pass 0); 0 when the
// key or the value is missing or is not a DWORD.
DWORD FcsTempReadCount(LPCWSTR printerName, DWORD valueIndex);
// A count of 0 deletes the "Tempfile Count" key instead of storing it.
LONG FcsTempWriteCount(LPCWSTR printerName, DWORD count);
LONG FcsTempCreateNameKey(LPCWSTR printerName);
// out holds kFcsTempNameUnits units; it holds the empty text on failure.
LONG FcsTempReadName(LPCWSTR printerName, DWORD index, LPWSTR out);
// A name longer than kFcsTempNameUnits - 1 units is refused (ERROR_INVALID_PARAMETER)
// rather than stored cut, which would later name another file.
LONG FcsTempWriteName(LPCWSTR printerName, DWORD index, LPCWSTR fileName);
// Mode 1 deletes the value of index; any other mode deletes the
// "Tempfile Name" key (only when it has no subkeys).
LONG FcsTempDeleteName(LPCWSTR printerName, DWORD index, DWORD mode);
