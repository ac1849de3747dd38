// A job through zt735 print with a density and toner saving: the page's base
// colours come through the tone curve and the finished page gets the
// toner-saving pattern as a dither brush over the whole page.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

TEST(ToneJob, DensityAndTonerSavingReachThePort) {
  zttest::TempMachine m{false};
  ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string script = m.root() + "/page.txt";
  std::FILE* f = std::fopen(script.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("page\npage\n", f);
  std::fclose(f);
  const std::string out = m.root() + "/job.prn";
  r = RunZt(m, {"print", "--printer", "ZD", "-o", out, "--set", "Intensity=-2", "--set", "SaveToner=1", script});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string job = ReadWholeFile(out);

  // Black is lifted to grey 16 by the lightest curve; white stays white.
  EXPECT_NE(job.find("brc 0 #101010;\nbrc 1 #FFFFFF;\nbrc 10 #101010;\n"), std::string::npos);
  // The pattern's complement as an 8 x 8 brush, set bits in (toned) black.
  const std::string brush = "bru 11 #101010 #FFFFFF 8 8 1 <!\x55\x55\xAA\xAA\x55\x55\xAA\xAA!>;\nbrs 11;\n";
  size_t first = job.find(brush);
  ASSERT_NE(first, std::string::npos) << job;
  EXPECT_NE(job.find("rct 0 0 ", first), std::string::npos);
  // Every page states its brush again: the caches are reset at page start.
  EXPECT_NE(job.find(brush, first + brush.size()), std::string::npos);
}

}  // namespace

// A hatch brush prints its lines (bit 1 of the hatch bitmaps) in the brush's
// colour over the background colour, with red, green and blue weighed alike in
// colour and in one-bit output.
TEST(ToneJob, HatchLinesTakeTheBrushColour) {
  zttest::TempMachine m{false};
  ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
  ASSERT_EQ(r.status, 0) << r.err;
  struct Case {
    const char* script;
    const char* definition;
  } cases[] = {
      // Blue lines (grey 28) on green (grey 150).
      {"bkcolor 00FF00\nbrush hatch cross 0000FF\nrect 100 100 600 600\n", "bru 7 #1C1C1C #969696"},
      // Red lines (grey 76) on white.
      {"brush hatch horizontal FF0000\nrect 100 100 600 600\n", "bru 3 #4C4C4C #FFFFFF"},
      // Black lines on white.
      {"brush hatch diagcross 000000\nrect 100 100 600 600\n", "bru 8 #00 #FFFFFF"},
  };
  for (const char* oneBit : {"f1Plane1Bit_Check=0", "f1Plane1Bit_Check=1"}) {
    for (const Case& c : cases) {
      ZtResult run;
      const std::string job = zttest::PrintScript(m, "ZD", c.script, {oneBit}, &run);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_NE(job.find(c.definition), std::string::npos) << oneBit << ": " << c.script << job;
    }
  }
}
