// Bit-block transfers through zt735 print: a brush rectangle becomes one
// rectangle command, a picture an ink image, dithered to one bit when the
// job asks for the ordered dither and the picture is drawn 1:1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

class BitmapJob : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
  }

  std::string Print(const char* script, const std::vector<std::string>& sets = {}) {
    ZtResult r;
    std::string job = zttest::PrintScript(m, "ZD", script, sets, &r);
    EXPECT_EQ(r.status, 0) << r.err;
    return job;
  }

  zttest::TempMachine m{false};
};

TEST_F(BitmapJob, RectanglesAndImagesReachThePort) {
  std::string job = Print("page\nbrush 000000\npatblt 100 200 50 40\nimage 300 400 64 2 128 4\n");
  EXPECT_NE(job.find("rop 2 #0D;\n"), std::string::npos) << job;
  EXPECT_NE(job.find("rcr 100 200 51 41;\n"), std::string::npos) << job;
  // The ramp runs from full ink to none; stretched, it stays eight-bit.
  size_t image = job.find("mta 300 400;\nbm");
  ASSERT_NE(image, std::string::npos) << job;
  EXPECT_EQ(job.compare(image + 15, 21, "m 8 64 2 128 4 64 128"), 0) << job.substr(image, 60);
  EXPECT_NE(job.find("rop 3 #CC;\n"), std::string::npos);
  EXPECT_NE(job.find("prn;"), std::string::npos);
}

TEST_F(BitmapJob, OrderedDitherSendsOneBitImages) {
  std::string job = Print("page\nimage 0 0 16 16\n", {"lpDither=3", "lpDitherType=0"});
  size_t image = job.find("mta 0 0;\ni");
  ASSERT_NE(image, std::string::npos) << job;
  std::string head = job.substr(image + 9, 14);
  EXPECT_TRUE(head == "imm 1 16 16 2 " || head == "imt 1 16 16 2 ") << head;
  EXPECT_EQ(job.find(" 8 16 16 16 "), std::string::npos);
  EXPECT_NE(job.find("bri #00 #FFFFFF;\n"), std::string::npos);
}

}  // namespace
