// Stand-in for tone curves and colour modes: the identity tone table and no
// per-call colour mode. Delete this file when the tone unit defines these
// functions.
#include "pdl/zqcmn/pagesteps.h"
#include "pdl/zqcmn/roadsteps.h"

void BuildToneTable(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  for (int i = 0; i < 256; ++i) js->toneTable[i] = static_cast<uint8_t>(i);
}

void SetDrawingKind(PDEV*, ULONG) {}

ULONG RgbToGrey(PDEV* pdev, ULONG colour) {
  ULONG r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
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
