// Steps that the page set-up and the PJL writers take from the other units of
// the language layer (page plan, tone, staging, images, brushes, paths,
// clipping), each defined in its own unit.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/tone.h"
#include "win/winddi.h"

// Page plan of inserted sheets, chapters and tab sheets.
BOOL PagePlanActive(PDEV* pdev);    // the job asks for a plan
BOOL PagePlanBuilt(PDEV* pdev);     // and the plan was built
// The job's own duplex mode (1 simplex, 2 duplex) and binding (0, 2, 3).
int JobDuplexMode(PDEV* pdev);
int JobBinding(PDEV* pdev);
// For the current page; each only when the plan is active and built.
int PlanTrayForPage(PDEV* pdev);
BOOL PlanPaperForPage(PDEV* pdev, int* paper);          // FALSE: no paper of the plan
void PlanDuplexForPage(PDEV* pdev, int* mode, int* binding);  // the job's values without a plan
// Entries for the sheets around page `page` (0: before page 1); fills them
// when `buffer` is given. 0 without a plan.
ULONG PageInserts(PDEV* pdev, int page, InsertSheetSpec* buffer);
// Blank sides the plan puts before the side of `page`.
int BlankSidesBefore(PDEV* pdev, int page);
// The page's origin in 0.01 mm (printable corner plus the binding shift).
POINTL ImageShiftOffset(PDEV* pdev);
// Prints a tab sheet's text on the sheet being written.
BOOL PrintInsertSheet(PDEV* pdev, const InsertSheetSpec& spec);

// Staging and the writers' ink checks (InkCheckPath, InkCheckGlyph,
// InkCheckImage1, InkCheckImage8): staging.h.

// Images: a rectangle through the page transform of the N-up placement;
// the opaque form widens a rectangle that became empty to one pixel.
void MapRect(PDEV* pdev, RECTL* rect);
void MapRectOpaque(PDEV* pdev, RECTL* rect);

// Tone (tone.h), brushes and pens (ztbrush.h), raster operations and the path
// cache (ztpath.h), clipping (ztclip.h).
