// Stand-in for the PJL job header unit: no header and no closing universal
// exit are written yet, so the job is the QUILM2 pages alone. Delete this file
// when the header unit defines these functions.
#include "pdl/zqcmn/roadsteps.h"

void WritePjlHeader(PDEV*, LPCWSTR) {}
void WriteUel(PDEV*) {}
