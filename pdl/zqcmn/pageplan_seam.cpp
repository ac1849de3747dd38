// Stand-in for the page plan: no plan is ever built. The page set-up takes the
// job's own tray, duplex and binding, no inserted sheets and the printable
// area's origin as image shift. Delete this file when the page-plan unit
// defines these functions.
#include "pdl/zqcmn/escsteps.h"
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"
#include "settings/option_engine.h"
#include "settings/paper.h"

namespace {
constexpr uint16_t kFeatureInsertLists = 2;

bool JobDuplexes(const DriverDevmode& dm) {
  return (dm.ext.Layout_Check2 == 1 && dm.ext.Duplex_Check == 1) ||
         (dm.ext.POD_Check == 1 && dm.ext.POD_Duplex_Check == 1);
}
}  // namespace

BOOL PagePlanActive(PDEV* pdev) {
  return pdev->devmode.ext.InterSheet_Check == 1 && IsFeatureOn(kFeatureInsertLists) != 0;
}

BOOL PagePlanBuilt(PDEV*) { return FALSE; }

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

void PagePlanFree(PDEV*) {}
ULONG BuildPagePlan(PDEV*) { return 0; }
