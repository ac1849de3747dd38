// Display texts, bitmaps, icons and cursors of the outside resource module
// ZT735SR1.DLL in the printer-driver directory.
//
// Two ways to hold the module:
// - the counted, process-wide load (StrDllLoad / StrDllUnload), which also
//   owns the text cache that StrGet answers from;
// - an uncounted cell (StrDllHandle from StrDllOpen) that the option engine
//   and the settings object take as an argument.
// A missing module gives empty texts and no bitmaps; nothing fails because of it.
// The graphics module has no display texts: there the cell always holds 0 and
// the rest of this header is not built.
#pragma once
#include "win/windef.h"

// A cell holding the module handle of an uncounted load (0 when it failed).
typedef HMODULE* StrDllHandle;

// String ids the module answers for; anything outside gives the empty text.
inline constexpr DWORD kStrIdFirst = 20000;
inline constexpr DWORD kStrIdLast = 64000;
inline constexpr DWORD kStrIdNeverShown = 21200;  // always the empty text
inline constexpr int kStrMaxCachedUnits = 1000;   // texts this long or longer are not handed out

#if !ZT735_KERNEL_MODE

// Counted load: adds a use; loads the module (and makes the cache) when none
// is loaded. Returns the module handle or 0.
HMODULE StrDllLoad(void);
// The module of the counted load without adding a use (0 when none is loaded):
// the place the pages load their pictures from while the sheet holds the load.
HMODULE StrDllModule(void);
// Gives a use back; the last one frees the module. Every call empties the
// cache, so texts from StrGet are valid only until the next StrDllUnload.
void StrDllUnload(void);
// Makes an empty cache; 1 or 0 (no memory).
BOOL StrCacheInit(void);

// The text of a string id from the counted load through the cache; never null
// (the empty text on any failure). Texts already handed out never move while
// the cache grows.
LPCWSTR StrGet(DWORD id);
// Length in characters of a string (at most 1999), without using the cache.
int StrGetLength(DWORD id);

// The module of the counted load (pictures are loaded from it); 0 while no
// use holds it.
HMODULE ResourceDllModule(void);

// Uncounted load into a new cell; null only when the cell cannot be had.
StrDllHandle StrDllOpen(void);
void StrDllClose(StrDllHandle handle);

// Full path of the resource module: <system directory>\spool\drivers\w32x86\2\ZT735SR1.DLL.
// Writes at most cch units; returns the length, 0 when it does not fit.
int StrDllPath(LPWSTR buf, int cch);

// Thin wrappers over the module and resource calls.
HMODULE LoadDllModule(LPCWSTR path);
BOOL FreeDllModule(HMODULE module);
int LoadModuleString(HMODULE module, UINT id, LPWSTR buf, int cch);
HBITMAP LoadModuleBitmap(HMODULE module, UINT id);
HCURSOR LoadModuleCursor(HMODULE module, UINT id);
HICON LoadModuleIcon(HMODULE module, UINT id);

#endif  // !ZT735_KERNEL_MODE
