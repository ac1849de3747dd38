// A job through zt735 print that strokes and fills paths inside a clip
// rectangle: the path, fill, stroke, raster-operation and clip lines reach
// the port in the order the drawing calls made them.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

// Installs a printer, prints the page script through it and answers the port's bytes.
std::string PrintScript(const char* text) {
  zttest::TempMachine m{false};
  ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string script = m.root() + "/page.txt";
  std::FILE* f = std::fopen(script.c_str(), "w");
  if (!f) return "";
  std::fputs(text, f);
  std::fclose(f);
  const std::string out = m.root() + "/job.prn";
  r = RunZt(m, {"print", "--printer", "ZD", "-o", out, script});
  EXPECT_EQ(r.status, 0) << r.err;
  return ReadWholeFile(out);
}

TEST(PathJob, StrokeFillAndClipReachThePort) {
  const std::string job = PrintScript(
      "page\n"
      "pen 000000 1\n"
      "brush null\n"
      "polyline 100 100 400 100 400 300\n"
      "pen 000000 1 null\n"
      "brush 000000\n"
      "clip 200 200 1200 1000\n"
      "polygon 300 300 800 300 550 700\n"
      "clip none\n"
      "page\n"
      "pen 000000 1\n"
      "brush null\n"
      "polyline 100 100 400 100 400 300\n");

  // Page 1: the page clip at page start, the stroke with copy pen...
  size_t page = job.find("cps 0;\n");
  ASSERT_NE(page, std::string::npos) << job;
  const std::string stroke = "phb 1;\nmta 100 100;\nltr 2 300 0 0 200;\nphe;\n";
  size_t s1 = job.find(stroke, page);
  ASSERT_NE(s1, std::string::npos) << job;
  EXPECT_NE(job.find("rop 2 #0D;\n", page), std::string::npos);
  EXPECT_NE(job.find("phs 0 1;\n", s1), std::string::npos);
  // ...then the fill inside its clip rectangle.
  size_t clip = job.find("cpc 1 200 200 1200 1000;\ncps 1;\n", s1);
  ASSERT_NE(clip, std::string::npos) << job;
  size_t fill = job.find("phb 1;\nmta 300 300;\nltr 2 500 0 -250 400;\nphc;\nphe;\n", clip);
  ASSERT_NE(fill, std::string::npos) << job;
  EXPECT_NE(job.find("phf e 0 1;\n", fill), std::string::npos);

  // Page 2 selects the page clip and states the raster operation again, but
  // does not define the unchanged page clip a second time.
  size_t eject = job.find("prn;\n", fill);
  ASSERT_NE(eject, std::string::npos);
  size_t s2 = job.find(stroke, eject);
  ASSERT_NE(s2, std::string::npos) << job;
  const std::string second = job.substr(eject, s2 - eject);
  EXPECT_NE(second.find("cps 0;\n"), std::string::npos) << second;
  EXPECT_EQ(second.find("cpc 0 "), std::string::npos) << second;
  EXPECT_NE(second.find("rop 2 #0D;\n"), std::string::npos) << second;
}

// A wide pen is a geometric line the module declines together with a fill;
// the platform then asks for the fill and the stroke apart, and the job goes on.
TEST(PathJob, WidePenShapeIsFilledAndStrokedApart) {
  const std::string job = PrintScript("page\npen 000000 4\nbrush 000000\npolygon 100 100 500 100 300 400\n");
  const std::string path = "phb 1;\nmta 100 100;\nltr 2 400 0 -200 300;\nphc;\nphe;\n";
  size_t combined = job.find(path);
  ASSERT_NE(combined, std::string::npos) << job;
  size_t declined = job.find("rem geometric pen;\n", combined);
  ASSERT_NE(declined, std::string::npos) << job;
  // The fill again, then the stroke of the same path.
  size_t fill = job.find(path, declined);
  ASSERT_NE(fill, std::string::npos) << job;
  EXPECT_NE(job.find("phf e 0 1;\n", fill), std::string::npos);
  size_t stroke = job.find(path, fill + path.size());
  ASSERT_NE(stroke, std::string::npos) << job;
  EXPECT_NE(job.find("phs 0 1;\n", stroke), std::string::npos);
}

}  // namespace
