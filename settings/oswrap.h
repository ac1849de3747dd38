// Registry, printer-data and operating-system wrappers of the settings model,
// and the per-user registry key of a printer:
//   HKEY_CURRENT_USER\Software\VARDEN TRUSELO\QUILM2\VARDEN TRUSELO ZD-735\<printer>
// where <printer> is the printer name cut to 31 bytes of the ANSI code page
// and stripped of a leading "\\" (so \\SRV\P gives the two levels SRV\P).
//
// Results are truth values 1 or 0, except ReadPrinterData, which answers 0 on
// success and 1 on failure like the spooler call under it.
#pragma once
#include "win/windef.h"

inline constexpr int kPrinterKeyPathUnits = 260;  // buffer size callers give BuildPrinterKeyPath
inline constexpr int kFittedNameUnits = 32;       // buffer size of FitPrinterName (31 units + 0)

// Printer data (both modules; the graphics module reads through the engine).
DWORD ReadPrinterData(HANDLE printer, ULONG_PTR ctx, LPCWSTR name, LPBYTE buf, DWORD size, LPDWORD needed);
LPCWSTR GetPdlName(void);    // "QUILM2"
LPCWSTR GetModelName(void);  // "VARDEN TRUSELO ZD-735"
// Digits of the whole text weighted by powers of ten; no sign, no checks.
DWORD ParseDecimalString(LPCWSTR text);

#if !ZT735_KERNEL_MODE
#include "win/advapi32.h"

// Stores one printer-data value; FALSE (with the last error) when it is not stored.
BOOL WritePrinterData(HANDLE printer, ULONG_PTR ctx, LPCWSTR name, const BYTE* data, DWORD size, DWORD type);
// Whether printer data can be written through the handle: stores the value
// that names the spooler-side module as it stands (so the probe leaves no
// value behind, whatever fails). 0 without a handle; 1 also when the disk is
// full, which takes no right away (what is then stored fails with the reason).
uint32_t CanWritePrinterData(HANDLE printer);

HKEY RegUserRoot(void);
// Writes "Software\VARDEN TRUSELO\QUILM2\VARDEN TRUSELO ZD-735\" (with the
// trailing backslash); buf holds at least kPrinterKeyPathUnits units.
void BuildProductKeyPath(LPWSTR buf);
// The printer name as it fits in a key: converted to the ANSI code page, cut to
// 31 bytes without splitting a character, converted back. out holds
// kFittedNameUnits units. Returns 2 x the units written.
int FitPrinterName(LPCWSTR printerName, LPWSTR out);
// The printer's key path, with an optional subkey and (only after the first)
// a second one; buf holds kPrinterKeyPathUnits units. FALSE (and an empty
// path) when the path would not fit.
BOOL BuildPrinterKeyPath(LPWSTR buf, LPCWSTR printerName, LPCWSTR subkey1, LPCWSTR subkey2);

// One value of an existing key (opened with KEY_ALL_ACCESS, never created).
// A stored value of another type than `type` (unless REG_NONE) is refused.
BOOL RegReadValue(HKEY root, LPCWSTR keyPath, DWORD type, LPCWSTR valueName, LPVOID buf, DWORD size);
BOOL RegWriteValue(HKEY root, LPCWSTR keyPath, DWORD type, LPCWSTR valueName, const void* data, DWORD size);
// Creates the key at the path (with its missing levels); FALSE on failure.
BOOL RegCreateKeyPath(HKEY root, LPCWSTR keyPath);
// One change of the registry made whole. While one lives on a thread, the
// registry writes made there through these wrappers and the settings
// library's (RegWriteValue, RegCreateKeyPath, RegDeleteSubkeys, the
// library's index) go into one registry transaction, and their reads
// (RegReadValue, the library's) see what it changed; Commit applies it
// whole. A batch made while one is open joins it: its Commit leaves the
// commit to the outermost one, and a joined batch that ends without Commit
// rolls the whole back, so nothing of it is stored.
class RegWriteBatch {
 public:
  RegWriteBatch();
  ~RegWriteBatch();
  RegWriteBatch(const RegWriteBatch&) = delete;
  RegWriteBatch& operator=(const RegWriteBatch&) = delete;
  // True when every write reached the registry (joined: when the outermost
  // may still store them); else false with the last error set.
  bool Commit();
  // The transaction of the batch open on this thread, or null.
  static HANDLE Current();

 private:
  HANDLE transaction_;    // the outermost batch's; INVALID_HANDLE_VALUE for a joined one
  bool joined_ = false;
  bool committed_ = false;
};
// Deletes keyPath with all its subkeys, but only when it is this printer's
// key or a key below it.
BOOL RegDeleteTree(HKEY root, LPCWSTR printerName, LPCWSTR keyPath);
// The recursive worker: deletes the subkeys it can, then the key itself
// (in a RegWriteBatch: the whole tree, as one change of the batch).
BOOL RegDeleteSubkeys(HKEY root, LPCWSTR keyPath);

// The printer-driver directory with its trailing backslash, in a new 520-byte
// block (GlobalAlloc; the caller frees it with GlobalFree), or null.
LPWSTR GetDriverDir(HANDLE printer);
// Creates or opens the printer's "BookMode" key under HKEY_CURRENT_USER.
BOOL CreateBookModeKey(LPCWSTR printerName, PHKEY key, LPDWORD disposition);
// Records the id of a destination-list temporary file ("zpb" prefix) in the
// ring of the last ten under the printer's "TempPlistID" key; the file
// recorded ten ids earlier is deleted. 0 when the id is the current one.
// Takes the printer name where the settings object will be passed.
DWORD UpdateTempPlistId(LPCWSTR printerName, ULONG_PTR unused, DWORD id);

// Operating-system calls with a leading context word (0, unused).
BOOL OsWritePrivateProfileString(ULONG_PTR ctx, LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file);
DWORD OsGetPrivateProfileString(ULONG_PTR ctx, LPCWSTR section, LPCWSTR key, LPCWSTR def, LPWSTR buf, DWORD size,
                                LPCWSTR file);
UINT OsGetPrivateProfileInt(ULONG_PTR ctx, LPCWSTR section, LPCWSTR key, INT def, LPCWSTR file);  // low 16 bits
BOOL OsCopyFile(ULONG_PTR ctx, LPCWSTR source, LPCWSTR target, BOOL failIfExists);
HANDLE OsCreateFile(ULONG_PTR ctx, LPCWSTR name, DWORD access, DWORD disposition, DWORD flagsAndAttributes,
                    HANDLE hTemplate);  // share mode 0
BOOL OsDeleteFile(ULONG_PTR ctx, LPCWSTR name);
DWORD OsGetFileAttributes(ULONG_PTR ctx, LPCWSTR name);
BOOL OsReadFile(ULONG_PTR ctx, HANDLE file, LPVOID buf, DWORD count, LPDWORD read);
BOOL OsCloseHandle(ULONG_PTR ctx, HANDLE handle);
LONG OsRegCreateKeyEx(ULONG_PTR ctx, HKEY key, LPCWSTR subkey, DWORD reserved, LPWSTR className, DWORD options,
                      REGSAM access, LPSECURITY_ATTRIBUTES security, PHKEY result, LPDWORD disposition);
LONG OsRegOpenKeyEx(ULONG_PTR ctx, HKEY key, LPCWSTR subkey, DWORD options, REGSAM access, PHKEY result);
LONG OsRegCloseKey(ULONG_PTR ctx, HKEY key);
LONG OsRegDeleteKey(ULONG_PTR ctx, HKEY key, LPCWSTR subkey);
LONG OsRegDeleteValue(ULONG_PTR ctx, HKEY key, LPCWSTR name);
LONG OsRegQueryValueEx(ULONG_PTR ctx, HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                       LPDWORD size);
LONG OsRegSetValueEx(ULONG_PTR ctx, HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data,
                     DWORD size);
// True when the file opens for reading or is held open by someone else.
BOOL OsFileExists(ULONG_PTR ctx, LPCWSTR name);
// The keys of a registry transaction (RegWriteBatch::Current()): their
// changes reach the registry with its commit, their reads see them.
LONG OsRegOpenKeyTransacted(ULONG_PTR ctx, HKEY key, LPCWSTR subkey, REGSAM access, PHKEY result,
                            HANDLE transaction);
LONG OsRegCreateKeyTransacted(ULONG_PTR ctx, HKEY key, LPCWSTR subkey, REGSAM access, PHKEY result,
                              HANDLE transaction);
LONG OsRegDeleteKeyTransacted(ULONG_PTR ctx, HKEY key, LPCWSTR subkey, HANDLE transaction);

#endif  // !ZT735_KERNEL_MODE
