// Stand-ins for the steps of pagesteps.h: no page plan is ever built, greys
// go through the job's tone table alone, staging has nothing to flush, and the
// brush, raster-operation and clip commands are not written yet. Remove a
// stand-in when its unit defines the function.
#include <cstring>

#include "pdl/zqcmn/pagesteps.h"
#include "settings/option_engine.h"
#include "settings/paper.h"

namespace {
// Answers the page plan, duplex, origin and grey questions of the page set-up and header writers
// from the devmode and the job state. With no plan, duplex and binding fall back to the job's own
// values, and BlankSidesBefore adds 0 to the page numbers that the insert-sheet option prints. The
// reset functions set cache counters, slots and pointers back to their empty values and release
// nothing themselves.
constexpr uint16_t kFeatureInsertLists = 2;

// Duplex can be switched on by the layout group or by the POD group; in either one, both the
// group's own check and its duplex check must be 1.
bool JobDuplexes(const DriverDevmode& dm) {
  return (dm.ext.Layout_Check2 == 1 && dm.ext.Duplex_Check == 1) ||
         (dm.ext.POD_Check == 1 && dm.ext.POD_Duplex_Check == 1);
}
}  // namespace

BOOL PagePlanActive(PDEV* pdev) {
  return pdev->devmode.ext.InterSheet_Check == 1 && IsFeatureOn(kFeatureInsertLists) != 0;
}

BOOL PagePlanBuilt(PDEV*) { return FALSE; }

// Must agree with JobBinding: a booklet gives mode 2 with binding 3, dmDuplex 2 or 3 gives mode 2
// with that same number as binding, and everything else gives mode 1 with binding 0.
int JobDuplexMode(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  if (dm.ext.Booklet_Check == 1) return 2;
  int16_t duplex = dm.base.mirror.dmDuplex;
  return JobDuplexes(dm) && (duplex == 2 || duplex == 3) ? 2 : 1;
}

int JobBinding(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  if (dm.ext.Booklet_Check == 1) return 3;
  int16_t duplex = dm.base.mirror.dmDuplex;
  return JobDuplexes(dm) && (duplex == 2 || duplex == 3) ? duplex : 0;
}

int PlanTrayForPage(PDEV* pdev) { return pdev->devmode.ext.defaultSourceCopy; }
BOOL PlanPaperForPage(PDEV*, int*) { return FALSE; }

void PlanDuplexForPage(PDEV* pdev, int* mode, int* binding) {
  *mode = JobDuplexMode(pdev);
  *binding = JobBinding(pdev);
}

ULONG PageInserts(PDEV*, int, InsertSheetSpec*) { return 0; }
int BlankSidesBefore(PDEV*, int) { return 0; }

POINTL ImageShiftOffset(PDEV* pdev) {
  const DriverDevmode& dm = pdev->devmode;
  if (IsUdPaperCode(static_cast<int16_t>(dm.base.lpOutputPaper))) {
    RECT m = GetCustomSizeMargins(7, 0);
    return POINTL{m.left, m.top};
  }
  return POINTL{dm.ext.outputPrintableArea[0], dm.ext.outputPrintableArea[1]};
}

BOOL PrintInsertSheet(PDEV*, const InsertSheetSpec&) { return FALSE; }

ULONG RgbToGrey(PDEV* pdev, ULONG colour) {
  ULONG r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // The weights add up to 100, so the index stays within 0 to 255: pure red gives 30 * 255 / 100 =
  // 76, white gives 255.
  ULONG grey = GetJobState(pdev)->toneTable[(30 * r + 59 * g + 11 * b) / 100];
  return grey | (grey << 8) | (grey << 16);
}

void PagePattern(PDEV* pdev) {
  if (pdev->devmode.ext.SaveToner != 1) return;
  static const uint8_t kPattern[8] = {0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55};
  const JobState* js = GetJobState(pdev);
  RECTL page{0, 0, js->pageWidth, js->pageHeight};
  PdlPatternRect(pdev, &page, 0x0F0F, kPattern, &page);
}

void StageFlush(PDEV*) {}

BOOL SelectPen(PDEV*, BRUSHOBJ*, LINEATTRS*) { return TRUE; }
BOOL OutputDitherBrush(PDEV*, const uint8_t*) { return TRUE; }

void ResetPatternCache(PDEV* pdev) {
  uint8_t* js = PdevBytes(pdev) + kJobStateOffset;
  ImgPutU32(js, 27264, 0);
  for (int slot = 0; slot < 10; ++slot) ImgPutU32(js, 27268 + 4 * slot, 0xFFFFFFFF);
  Native(pdev).job.patternCache = nullptr;
}

BOOL SetRop2(PDEV*, ULONG) { return TRUE; }

void ResetPathCache(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  js->pathRecordCount = 0;
  js->pathPointCount = 0;
  Native(pdev).job.pathRecords = nullptr;
  Native(pdev).job.pathPoints = nullptr;
}

BOOL SetClip(PDEV*, CLIPOBJ*) { return TRUE; }
BOOL SetUnscaledClip(PDEV*, const RECTL*) { return TRUE; }

void ResetClipCache(PDEV* pdev) {
  GetJobState(pdev)->clipLastId = 0;
  Native(pdev).job.clipList = nullptr;
}
