// Stand-in for index-tab capture: nothing is captured, the bytes go on to the
// spooler. Delete this file when the capture unit defines these functions.
#include "pdl/zqcmn/roadsteps.h"
#include "pdl/zqcmn/zqcmnnt.h"

void TabCaptureWrite(PDEV* pdev, const void* bytes, ULONG length) { WriteToSpooler(pdev, bytes, length); }
void TabCaptureFree(PDEV*) {}
