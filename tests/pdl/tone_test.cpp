// Tone curves, CAD snapping and the colour modes of the drawing calls.
#include <gtest/gtest.h>

#include "pdl/zqcmn/tone.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

void SetIntensity(PdlJob& job, int16_t value) {
  job.dm().ext.Intensity = static_cast<uint16_t>(value);
  BuildToneTable(job.pdev);
}

TEST(ToneCurves, EndsAndIdentity) {
  struct Case {
    int16_t intensity;
    uint8_t black, at128;
  } cases[] = {{-2, 16, 168}, {-1, 5, 152}, {0, 0, 128}, {1, 0, 102}, {2, 0, 73}, {3, 0, 128}, {-7, 0, 128}};
  for (const Case& c : cases) {
    PdlJob job;
    SetIntensity(job, c.intensity);
    const uint8_t* t = job.js()->toneTable;
    EXPECT_EQ(t[0], c.black) << c.intensity;
    EXPECT_EQ(t[128], c.at128) << c.intensity;
    EXPECT_EQ(t[255], 255) << c.intensity;  // white stays white
    EXPECT_EQ(t[230], 230) << c.intensity;
    for (int i = 1; i < 256; ++i) ASSERT_LE(t[i - 1], t[i]) << c.intensity << " at " << i;
  }
}

TEST(ToneCurves, GreyOfAColour) {
  PdlJob job;
  EXPECT_EQ(RgbToGrey(job.pdev, 0x0000FF), 0x4C4C4Cu);  // pure red: 255 x 30 / 100 = 76
  EXPECT_EQ(RgbToGrey(job.pdev, 0xFFFFFF), 0xFFFFFFu);
  SetIntensity(job, -2);
  EXPECT_EQ(RgbToGrey(job.pdev, 0x000000), 0x101010u);  // black lifted to 16
  EXPECT_EQ(PdlRgbToGrey(job.pdev, 0x808080), 0xA8A8A8u);
  EXPECT_EQ(PdlApplyToneCurve(job.pdev, 128), 168u);
}

// CAD mode 1 snaps lines, text and the page set-up but not images; mode 2
// snaps images too. White is never snapped.
TEST(ToneCurves, CadSnapByColourMode) {
  struct Case {
    uint8_t cadMode;
    ULONG colourMode;
    ULONG lightGrey;  // RgbToGrey(0xC0C0C0)
  } cases[] = {
      {1, kColourPath, 0}, {1, kColourText, 0},      {1, kColourPage, 0},      {1, kColourImage, 0xC0C0C0},
      {1, kColourNone, 0xC0C0C0}, {2, kColourImage, 0}, {2, kColourPath, 0}, {2, kColourNone, 0xC0C0C0},
      {3, kColourPath, 0xC0C0C0},
  };
  for (const Case& c : cases) {
    PdlJob job;
    job.dm().ext.PrintCAD_Check = 1;
    job.dm().ext.lpPrintCADMode = c.cadMode;
    SetColourMode(job.pdev, c.colourMode);
    EXPECT_EQ(RgbToGrey(job.pdev, 0xC0C0C0), c.lightGrey) << int(c.cadMode) << " " << c.colourMode;
    EXPECT_EQ(RgbToGrey(job.pdev, 0xFFFFFF), 0xFFFFFFu);
    EXPECT_EQ(job.pdev->toneConversion, c.lightGrey == 0 ? 1 : 0);
  }
  PdlJob off;  // CAD mode set but the switch off
  off.dm().ext.lpPrintCADMode = 2;
  SetColourMode(off.pdev, kColourPath);
  EXPECT_FALSE(CadSnapActive(off.pdev));
}

TEST(ToneCurves, ColourModeAndToneFlag) {
  PdlJob job;
  SetColourMode(job.pdev, kColourText);
  EXPECT_EQ(GetColourMode(job.pdev), kColourText);
  EXPECT_EQ(job.pdev->toneConversion, 0);
  SetColourMode(job.pdev, 5);  // ignored
  EXPECT_EQ(GetColourMode(job.pdev), kColourText);

  SetIntensity(job, 1);
  SetColourMode(job.pdev, kColourPath);
  EXPECT_EQ(job.pdev->toneConversion, 1);
  EXPECT_TRUE(PdlUseToneConversion(job.pdev));
  // While the print-time watermark is drawn, no tone processing.
  job.js()->watermarkDrawing = 1;
  EXPECT_FALSE(PdlUseToneConversion(job.pdev));
  SetColourMode(job.pdev, kColourPath);
  EXPECT_EQ(job.pdev->toneConversion, 0);
}

}  // namespace
