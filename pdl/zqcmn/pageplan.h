// The page plan of a job with inter-sheet lists: the physical sheets with
// the logical pages on their sides, their duplex mode, binding, tray and tab
// number; the image shift of the binding margin; and the tab text of tab
// sheets, replayed from the index-tab capture.
//
// The entry points the page set-up and the escapes call are declared in
// pagesteps.h and escsteps.h; this header adds what the plan's own pieces and
// its tests need.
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
