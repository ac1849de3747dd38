// Resources of a module of the stand-in machine. A module (for example the
// resource module ZT735SR1.DLL) carries its strings, bitmaps, icons, cursors
// and other data as one table that it exports by name:
//
//   ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceTable(DWORD* count);
//
// The platform finds it with GetProcAddress and looks resources up by type and
// integer id. Data formats by type:
//   RT_STRING  UTF-16 text without terminator; size in bytes (2 per unit)
//   RT_BITMAP  a packed DIB: BITMAPINFOHEADER (40 bytes), colour table, pixels
//   RT_ICON, RT_CURSOR  a packed DIB of the picture (drawn with its colours)
//   any other type: bytes the module's own code interprets
//
// A row may leave its bytes to be made when first asked for (pictures drawn
// by code, which most programs never show): its data is null and its size
// the size of the bytes. The platform then calls the module's export
//
//   ZT_DLLEXPORT const PLAT_RESOURCE* PlatResourceMake(DWORD index);
//
// which makes row `index` of its table once and answers a complete row (the
// same type, id and size; data valid while the module is loaded), or null
// when it cannot be made.
#pragma once
#include "win/windef.h"

#define RT_CURSOR MAKEINTRESOURCEW(1)
#define RT_BITMAP MAKEINTRESOURCEW(2)
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_RCDATA MAKEINTRESOURCEW(10)

// Numeric resource types as they appear in a PLAT_RESOURCE row.
#define PLAT_RT_CURSOR 1
#define PLAT_RT_BITMAP 2
#define PLAT_RT_ICON 3
#define PLAT_RT_MENU 4
#define PLAT_RT_DIALOG 5
#define PLAT_RT_STRING 6
#define PLAT_RT_RCDATA 10

typedef struct _PLAT_RESOURCE {
  DWORD type;        // PLAT_RT_*
  DWORD id;          // integer resource id
  const void* data;  // the resource's bytes, valid while the module is loaded
  DWORD size;        // size of data in bytes
} PLAT_RESOURCE;

typedef const PLAT_RESOURCE* (*PLAT_RESOURCE_TABLE_PROC)(DWORD* count);
#define PLAT_RESOURCE_TABLE_EXPORT "PlatResourceTable"
typedef const PLAT_RESOURCE* (*PLAT_RESOURCE_MAKE_PROC)(DWORD index);
#define PLAT_RESOURCE_MAKE_EXPORT "PlatResourceMake"

typedef struct HRSRC__* HRSRC;

extern "C" {
// The resource of a module by integer name and type (MAKEINTRESOURCEW); null
// when the module has none (ERROR_RESOURCE_TYPE_NOT_FOUND / _NAME_NOT_FOUND).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// Finds a resource of a module by numeric type and id; null when the module has
// none (ERROR_RESOURCE_TYPE_NOT_FOUND / ERROR_RESOURCE_NAME_NOT_FOUND) or
// cannot make it (ERROR_NOT_ENOUGH_MEMORY). A row made when first asked for
// is answered as the module made it.
const PLAT_RESOURCE* PlatFindResource(HMODULE module, DWORD type, DWORD id);
}
