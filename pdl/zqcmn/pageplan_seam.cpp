// Stand-in for the page plan: no plan is ever built, so nothing is freed.
// Delete this file when the page-plan unit defines this function.
#include "pdl/zqcmn/roadsteps.h"

void PagePlanFree(PDEV*) {}
