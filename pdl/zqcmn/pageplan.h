// The page plan of a job with inter-sheet lists: the physical sheets with
// the logical pages on their sides, their duplex mode, binding, tray and tab
// number; the image shift of the binding margin; and the tab text of tab
// sheets, replayed from the index-tab capture.
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "pdl/zqcmn/pagesetup.h"
#include "win/winddi.h"

// A blank side of the plan (front or back 0xFFFF).
inline constexpr int16_t kPlanBlank = -1;
// Room of the page table (entry 0 stays empty) and the largest last page.
inline constexpr int kPlanTableEntries = 20000;
inline constexpr int kPlanMaxPages = 10000;
// The insert table's tray value for the job's own paper source.
inline constexpr uint16_t kInsertTrayJobSource = 4096;

// One physical sheet of the plan.
struct PageTableEntry {
  int16_t front;     // page on the front; kPlanBlank a blank inserted sheet
  int16_t back;      // page on the back; 0 none (one-sided); kPlanBlank a blank back
  uint8_t mode;      // 1 one-sided, 2 two-sided
  uint8_t binding;   // 0 none, 2 long edge, 3 short edge
  uint16_t tray;
  uint16_t tab;      // insert-table row + 1, 0 none
  uint8_t groupEnd;  // 1 on the last sheet of a two-sided group
};

// Builds the plan (ESC_BUILD_PAGE_PLAN): 1 when a plan was built, else 0.
ULONG BuildPagePlan(PDEV* pdev);
// The number of tabbed sheets before the first sheet with the given tab
// number (0 when none; ESC_QUERY_PAGE_PLAN).
USHORT TabOrdinal(PDEV* pdev, USHORT tabNumber);
// Frees the plan.
void PagePlanFree(PDEV* pdev);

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

// The built plan's sheets 1..*count (index 0 is an empty entry); null when
// no plan was built.
const PageTableEntry* PlanSheets(PDEV* pdev, int* count);
// The plan's last page N; 0 without a plan.
int PlanLastPage(PDEV* pdev);

// 0 when the current page lies on a front, 1 on a back; `binding` (may be
// null) receives the binding of the page's sheet, else the job's duplex copy.
int PageSide(PDEV* pdev, int* binding);

// The tab strip of a tab sheet in device pixels at resolution `r`.
RECTL TabStripRect(int paper, int orientation, int r);
// The reference point of a tab's text in 0.1 mm; FALSE when the tab paper
// has no tabs.
BOOL TabTextAnchor(const InsertSheetSpec& spec, POINTL* point);

// Index-tab capture: whether an entry carries the tab number, and its replay
// into the stream (pass 1 for orientation 1, pass 2 otherwise). Replay of a
// tab number without an entry writes nothing and answers 1.
BOOL HasTabCapture(PDEV* pdev, ULONG tabNumber);
BOOL TabCaptureReplay(PDEV* pdev, int orientation, ULONG tabNumber);
