// Stand-in for the fax batch files: a fax-file job's bytes go on to the
// spooler like any job's. Delete this file when the fax unit defines these
// functions.
#include "pdl/zqcmn/escsteps.h"
#include "pdl/zqcmn/roadsteps.h"
#include "pdl/zqcmn/zqcmnnt.h"

void FaxJobPrepare(PDEV*) {}
void FaxJobFileWrite(PDEV* pdev, const void* bytes, ULONG length) { WriteToSpooler(pdev, bytes, length); }
void FaxJobFinish(PDEV*) {}
void FaxJobBufferFree(PDEV*) {}
void FaxJobFileFlush(PDEV*) {}
