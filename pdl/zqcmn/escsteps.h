// Steps of the language layer's units and the base driver that the private
// escapes call, each defined by the unit that owns it.
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// Page plan (pageplan.cpp; ESC_BUILD_PAGE_PLAN, ESC_QUERY_PAGE_PLAN): 1 when a plan was
// built, else 0; the number of tabbed sheets before the first sheet with the
// given tab number (0 when none).
ULONG BuildPagePlan(PDEV* pdev);
USHORT TabOrdinal(PDEV* pdev, USHORT tabNumber);

// Fax job files: writes the buffered job-file bytes out.
void FaxJobFileFlush(PDEV* pdev);

// Raster mode: sends the band bitmap drawn so far and fills it with white.
void RasterFlushBand(PDEV* pdev);

// Clipping: back to the clip of the drawing calls, and the clip from path 3.
void ClipRestore(PDEV* pdev);
void ClipFromPath(PDEV* pdev);

// Index-tab capture (the escapes' side of the capture unit, tabcapture.cpp).
ULONG TabCaptureSetup(PDEV* pdev, ULONG rows);   // 0: more than 128 rows, or no memory
void TabCaptureStart(PDEV* pdev);
void TabCaptureStop(PDEV* pdev);
ULONG TabCaptureStore(PDEV* pdev, int pass);     // pass 1 or 2; 0: no table, no memory or past the rows
ULONG TabCaptureNext(PDEV* pdev);                // 0 at the last row
ULONG TabCaptureExists(PDEV* pdev);
ULONG TabCaptureSetRowNumber(PDEV* pdev, ULONG row);  // 0: no table or past the rows
