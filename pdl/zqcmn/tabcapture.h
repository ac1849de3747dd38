// Index-tab capture: while a tab sheet's text is drawn, the stream's bytes
// are kept per table row so that the page plan can replay them on the tab
// sheets it places.
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// The road's side: bytes written while a capture runs, and the table freed.
void TabCaptureWrite(PDEV* pdev, const void* bytes, ULONG length);
void TabCaptureFree(PDEV* pdev);

// The escapes' side.
ULONG TabCaptureSetup(PDEV* pdev, ULONG rows);   // 0: more than 128 rows, or no memory
void TabCaptureStart(PDEV* pdev);
void TabCaptureStop(PDEV* pdev);
ULONG TabCaptureStore(PDEV* pdev, int pass);     // pass 1 or 2; 0: no table, no memory or past the rows
ULONG TabCaptureNext(PDEV* pdev);                // 0 at the last row
ULONG TabCaptureExists(PDEV* pdev);
ULONG TabCaptureSetRowNumber(PDEV* pdev, ULONG row);  // 0: no table or past the rows
