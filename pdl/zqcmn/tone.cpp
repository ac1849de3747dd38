// Tone tables, colour modes and the toner-saving page pattern.
#include "pdl/zqcmn/tone.h"

#include <cstring>

#include "pdl/zqcmn/pagesetup.h"

namespace {

// Turns colours into grey levels through a 256-entry table in the job state, and lays the
// toner-saving pattern over a page. BuildToneTable must run before a colour is looked up.
// SetColourMode must come before a drawing call's colours are converted, because the mode decides
// whether CAD snapping applies.
int Intensity(const PDEV* pdev) { return static_cast<int16_t>(static_cast<uint16_t>(pdev->devmode.ext.Intensity)); }

bool WatermarkBeingDrawn(PDEV* pdev) { return GetJobState(pdev)->watermarkDrawing != 0; }

}  // namespace

void BuildToneTable(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  if (const uint8_t* curve = ToneCurveFor(Intensity(pdev))) {
    std::memcpy(js->toneTable, curve, sizeof js->toneTable);
    return;
  }
  for (int i = 0; i < 256; ++i) js->toneTable[i] = static_cast<uint8_t>(i);
}

void SetColourMode(PDEV* pdev, ULONG mode) {
  if (mode > kColourText) return;
  GetJobState(pdev)->colourMode = static_cast<uint8_t>(mode);
  // The flag depends on the mode through CadSnapActive, so it is computed after the new mode is
  // stored.
  pdev->toneConversion = PdlUseToneConversion(pdev) ? 1 : 0;
}

ULONG GetColourMode(PDEV* pdev) { return GetJobState(pdev)->colourMode; }

BOOL CadSnapActive(PDEV* pdev) {
  const DevmodeExtPart& e = pdev->devmode.ext;
  if (e.PrintCAD_Check != 1) return FALSE;
  ULONG mode = GetColourMode(pdev);
  switch (e.lpPrintCADMode) {
    // Setting 1 leaves out kColourImage, so images keep their greys; setting 2 snaps them too.
    case 1: return mode == kColourPage || mode == kColourPath || mode == kColourText;
    case 2: return mode >= kColourPage && mode <= kColourText;
    default: return FALSE;
  }
}

ULONG ApplyToneCurve(PDEV* pdev, ULONG grey) {
  grey &= 0xFF;
  // White stays white, while 254 already becomes black. Snapping precedes the lookup, so the
  // table's entry 0 is the result.
  if (grey < 255 && CadSnapActive(pdev)) grey = 0;
  return GetJobState(pdev)->toneTable[grey];
}

ULONG RgbToGrey(PDEV* pdev, ULONG colour) {
  ULONG r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // The weights add up to 100, keeping the grey within 0 to 255: pure red gives 76 before the
  // curve.
  ULONG grey = ApplyToneCurve(pdev, (30 * r + 59 * g + 11 * b) / 100);
  return grey | (grey << 8) | (grey << 16);
}

BOOL PdlUseToneConversion(PDEV* pdev) {
  return (Intensity(pdev) != 0 || CadSnapActive(pdev)) && !WatermarkBeingDrawn(pdev);
}

ULONG PdlApplyToneCurve(PDEV* pdev, ULONG grey) { return ApplyToneCurve(pdev, grey); }
ULONG PdlRgbToGrey(PDEV* pdev, ULONG colour) { return RgbToGrey(pdev, colour); }

void PagePattern(PDEV* pdev) {
  if (pdev->devmode.ext.SaveToner != 1) return;
  static const uint8_t kPattern[8] = {0xAA, 0xAA, 0x55, 0x55, 0xAA, 0xAA, 0x55, 0x55};
  const JobState* js = GetJobState(pdev);
  RECTL page{0, 0, js->pageWidth, js->pageHeight};
  PdlPatternRect(pdev, &page, 0x0F0F, kPattern, &page);
}
