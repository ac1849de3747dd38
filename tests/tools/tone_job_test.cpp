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
