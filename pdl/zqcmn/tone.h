// Tone: every colour the printer gets is a grey level, taken through the
// job's tone curve (the density setting) and, in CAD print mode, snapped to
// black for the kinds of drawing the mode names; with toner saving on, a
// pattern is laid over each finished page.
#pragma once
#include <cstdint>

#include "base/pdev.h"

// Kinds of drawing in progress (the colour mode).
enum ColourMode : ULONG {
  kColourNone = 0,   // job start and end
  kColourPage = 1,   // page set-up
  kColourImage = 2,  // bit-block transfers, copies, stretches
  kColourPath = 3,   // fill, stroke, stroke-and-fill
  kColourText = 4,
};

// The four fixed curves, index = grey level; `ToneCurveFor` gives the curve
// of an `Intensity` value (-2, -1, 1, 2), null for any other value.
const uint8_t* ToneCurveFor(int intensity);

// Fills the job's tone table from `Intensity` (the identity for 0 and
// values without a curve).
void BuildToneTable(PDEV* pdev);
// Sets the colour mode (values above 4 are ignored) and recomputes the
// block's tone flag.
void SetColourMode(PDEV* pdev, ULONG mode);
ULONG GetColourMode(PDEV* pdev);
// CAD print mode snaps greys to black for the current colour mode.
BOOL CadSnapActive(PDEV* pdev);
// A grey level (0 black .. 255 white) through CAD snapping and the tone table.
ULONG ApplyToneCurve(PDEV* pdev, ULONG grey);
// The tone-corrected grey of an RGB colour (0x00BBGGRR) as 0xGGGGGG.
ULONG RgbToGrey(PDEV* pdev, ULONG colour);
// The toner-saving pattern over a finished page (nothing without toner saving).
void PagePattern(PDEV* pdev);

// The language layer's names for the drawing units.
ULONG PdlApplyToneCurve(PDEV* pdev, ULONG grey);
ULONG PdlRgbToGrey(PDEV* pdev, ULONG colour);
// Tone processing applies to the drawing call now: (a density other than 0
// or CAD snapping) and no print-time watermark being drawn.
BOOL PdlUseToneConversion(PDEV* pdev);
