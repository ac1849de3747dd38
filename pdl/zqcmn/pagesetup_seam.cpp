// Stand-in for the page set-up unit: no set-up commands yet; every page ends
// with its print command so that each page of the document leaves the printer
// as a sheet side. Delete this file when the page set-up unit defines these
// functions.
#include <cstring>

#include "pdl/zqcmn/roadsteps.h"
#include "pdl/zqcmn/streamnt.h"

BOOL IsNativePdl(PDEV* pdev) { return pdev->devmode.base.lpPDLType == 0; }

void ResetStateCache(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  std::memset(js->drawCache, 0xFF, sizeof js->drawCache);
}

void LeadingInserts(PDEV*) {}
void WritePageSetup(PDEV*) {}
void PageStartStep(PDEV*) {}

void PageEndWithInserts(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  StreamPrintf(pdev, "prn;\n");
  js->planPageCounter = js->planPageCounter + 1;
  js->physicalPage = js->physicalPage + 1;
  js->pageSetupDone = 0;
}
