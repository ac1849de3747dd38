// Stand-in for text output: text calls are accepted and draw nothing yet.
// Delete this file when the text unit defines these functions.
#include "pdl/zqcmn/roadsteps.h"

void WriteFontConfig(PDEV*) {}
BOOL OutputText(SURFOBJ*, STROBJ*, FONTOBJ*, CLIPOBJ*, RECTL*, RECTL*, BRUSHOBJ*, BRUSHOBJ*, POINTL*, MIX) {
  return TRUE;
}
