// The graphics module's front: DrvEnableDriver, the function table of 24 DDI
// functions, the `Custom*` layer (four overrides, the rest forwards to the base
// driver) and the block signature test the entry layer uses.
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

inline constexpr ULONG kDrvFnCount = 24;
// The table GDI receives, in its stored order.
extern const DRVFN DrvFnTable[kDrvFnCount];

// Fills `pded` with {0x20000, 24, DrvFnTable}. Refuses (ERROR_BAD_DRIVER_LEVEL,
// buffer untouched) an engine older than 0x20000 or a buffer smaller than a
// DRVENABLEDATA.
ZT_DLLEXPORT BOOL DrvEnableDriver(ULONG iEngineVersion, ULONG cj, DRVENABLEDATA* pded);

// TRUE when the block is given and signed at bytes 0 and 6452.
BOOL _bValidatePDEV(const PDEV* pdev);

// The default fonts of DEVINFO for the block's resolution and mode; nothing
// when either is null.
void SetDefaultDevinfoFonts(PDEV* pdev, DEVINFO* devinfo);

DHPDEV CustomEnablePDEV(DEVMODEW* pdm, LPWSTR logAddress, ULONG cPat, HSURF* patterns, ULONG cjCaps, ULONG* caps,
                        ULONG cjDevInfo, DEVINFO* devinfo, HDEV hdev, LPWSTR deviceName, HANDLE printer);
HSURF CustomEnableSurface(DHPDEV dhpdev);
ULONG CustomEscape(SURFOBJ* pso, ULONG iEsc, ULONG cjIn, PVOID pvIn, ULONG cjOut, PVOID pvOut);
BOOL CustomTextOut(SURFOBJ* pso, STROBJ* pstro, FONTOBJ* pfo, CLIPOBJ* pco, RECTL* extra, RECTL* opaque,
                   BRUSHOBJ* fore, BRUSHOBJ* opaqueBrush, POINTL* org, MIX mix);
