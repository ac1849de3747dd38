// The common property-sheet host of the stand-in print system. The sheet
// entry points of a user-interface module (DrvDocumentPropertySheets,
// DrvDevicePropertySheets) are run through CommonPropertySheetUIW; the
// PROPSHEETUI_* structures and reasons live with those entry points in
// win/winddiui.h.
#pragma once
#include "win/prsht.h"
#include "win/winddiui.h"

#define PROPSHEETUI_INFO_VERSION 0x0100
#define PSUIINFO_UNICODE 0x0001

// Functions of the host's callback (PFNCOMPROPSHEET); the others are refused.
#define CPSFUNC_ADD_HPROPSHEETPAGE 0   // lParam1 HPROPSHEETPAGE: answers the page's host handle, 0 when refused
#define CPSFUNC_ADD_PROPSHEETPAGEW 1   // lParam1 PROPSHEETPAGEW*: as above, the page made by the host
#define CPSFUNC_GET_PAGECOUNT 8        // answers the number of pages
#define CPSFUNC_SET_RESULT 9           // lParam1 host handle (0: the sheet), lParam2 result; answers the number
                                       // of sheet entries told, -1 for an unknown handle

// Results of CommonPropertySheetUIW (negative: the sheet could not run).
#define ERR_CPSUI_GETLASTERROR (-1)
#define ERR_CPSUI_ALLOCMEM_FAILED (-2)
#define ERR_CPSUI_INVALID_PDATA (-3)
#define ERR_CPSUI_NULL_HINST (-10)
#define ERR_CPSUI_NO_PROPSHEETPAGE (-21)
#define ERR_CPSUI_TOO_MANY_PROPSHEETPAGES (-22)

#define MAXPROPPAGES 100

typedef LONG (CALLBACK* PFNPROPSHEETUI)(PPROPSHEETUI_INFO pPSUIInfo, LPARAM lParam);

extern "C" {
// Runs a property sheet: PROPSHEETUI_REASON_INIT (the entry adds its pages),
// GET_INFO_HEADER, the sheet itself (acted on by the script of win/platui.h;
// without one it is cancelled), SET_RESULT for the pages' reports and for the
// way the sheet closed (CPSUI_OK after OK or Apply, else CPSUI_CANCEL), then
// DESTROY. Answers CPSUI_OK or CPSUI_CANCEL, or a negative ERR_CPSUI_* when
// INIT failed or the sheet has no page; *pResult gets PROPSHEETUI_INFO.Result.
LONG CommonPropertySheetUIW(HWND hWndOwner, PFNPROPSHEETUI pfnPropSheetUI, LPARAM lParam, LPDWORD pResult);
}
