// Stand-in for tone curves and colour modes: the identity tone table and no
// per-call colour mode. Delete this file when the tone unit defines these
// functions.
#include "pdl/zqcmn/roadsteps.h"

void BuildToneTable(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  for (int i = 0; i < 256; ++i) js->toneTable[i] = static_cast<uint8_t>(i);
}

void SetDrawingKind(PDEV*, ULONG) {}
