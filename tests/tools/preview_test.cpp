// `zt735 preview` run as a user runs it: the picture file and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/zt_run.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// Width and height from a PNG file's header; {0, 0} when it is not one.
std::pair<uint32_t, uint32_t> PngSize(const std::string& bytes) {
  // A PNG starts with an eight-byte signature whose bytes 1 to 3 spell PNG, then the IHDR chunk's
  // length and type, four bytes each. Width therefore sits at byte 16 and height at 20, and 24
  // bytes are the least that hold both; a shorter or missing file yields {0, 0}, which matches no
  // expected size.
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Big-endian, so each step shifts the earlier bytes up: 00 00 00 C8 gives 200. The cast keeps
    // a byte of 0x80 or more from being sign-extended where char is signed, which would set all
    // the higher bits.
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
    return v;
  };
  return {be32(16), be32(20)};
}

TEST(PreviewCommand, WritesThePictureAtTheControlSize) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);
  const std::string png = m.root() + "/layout.png";
  ZtResult r = RunZt(m, {"preview", "--printer", "P1", "--layout", "--set", "Copies=3", "-o", png});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PngSize(zttest::ReadWholeFile(png)), (std::pair<uint32_t, uint32_t>{200, 170}));
  // Goes over the layout picture in the same file, so a run that reported success without writing
  // would still show 200 x 170 and fail below.
  r = RunZt(m, {"preview", "--printer", "P1", "--machine", "--scale", "2", "-o", png});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PngSize(zttest::ReadWholeFile(png)), (std::pair<uint32_t, uint32_t>{320, 168}));
}

TEST(PreviewCommand, ALibraryEntryIsPicturedAsItsSettings) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);
  const std::string file = m.root() + "/Landscape.pvx";
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "P1", "--set", "lpOrientation=2", file}).status, 0);
  ASSERT_EQ(RunZt(m, {"library", "import", "--printer", "P1", file}).status, 0);
  // One picture per route to the settings: the library entry, the same value given by --set, and
  // neither.
  const std::string fromEntry = m.root() + "/entry.png", fromSet = m.root() + "/set.png",
                    plain = m.root() + "/plain.png";
  ZtResult r = RunZt(m, {"preview", "--printer", "P1", "--layout", "--library", "Landscape", "-o", fromEntry});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(RunZt(m, {"preview", "--printer", "P1", "--layout", "--set", "lpOrientation=2", "-o", fromSet}).status, 0);
  ASSERT_EQ(RunZt(m, {"preview", "--printer", "P1", "--layout", "-o", plain}).status, 0);
  EXPECT_EQ(zttest::ReadWholeFile(fromEntry), zttest::ReadWholeFile(fromSet));
  // Without this, the equality above would also hold if both runs ignored the orientation.
  EXPECT_NE(zttest::ReadWholeFile(fromEntry), zttest::ReadWholeFile(plain));
  // The plain picture has been compared by now, so its path can serve again as the output.
  r = RunZt(m, {"preview", "--printer", "P1", "--layout", "--library", "Nothing", "-o", plain});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("no entry named 'Nothing'"), std::string::npos) << r.err;
}

// The output paper reads as the Setup page shows it: by default it is the
// document's own (257), and the picture names the document's paper alone;
// an A4 output chosen for the A4 document adds the arrow, the output and
// the zoom.
TEST(PreviewCommand, TheOutputPaperIsTheUsersChoiceAsOnTheSetupPage) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);
  const std::string plain = m.root() + "/plain.png", same = m.root() + "/same.png", a4 = m.root() + "/a4.png";
  // Each run has its own output file, because the pictures are compared only after all three have
  // finished.
  const std::vector<std::vector<std::string>> runs = {
      {"preview", "--printer", "P1", "--layout", "-o", plain},
      {"preview", "--printer", "P1", "--layout", "--set", "lpOutputPaper=257", "-o", same},
      {"preview", "--printer", "P1", "--layout", "--set", "lpMediaSize=9", "--set", "lpOutputPaper=9", "-o", a4},
  };
  for (const ZtResult& r : zttest::RunZtAll(m, runs)) ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(zttest::ReadWholeFile(plain), zttest::ReadWholeFile(same));
  EXPECT_NE(zttest::ReadWholeFile(plain), zttest::ReadWholeFile(a4));
}

TEST(PreviewCommand, RefusesBadArguments) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "P1"}).status, 0);
  const std::string png = m.root() + "/p.png";
  // Status 2 answers a command line that is wrong in itself; the later cases are well formed but
  // fail on a key or a path, and end with status 1.
  EXPECT_EQ(RunZt(m, {"preview", "--printer", "P1", "-o", png}).status, 2);  // neither picture
  EXPECT_EQ(RunZt(m, {"preview", "--printer", "P1", "--layout", "--machine", "-o", png}).status, 2);
  EXPECT_EQ(RunZt(m, {"preview", "--printer", "P1", "--layout", "--scale", "0", "-o", png}).status, 2);
  ZtResult r = RunZt(m, {"preview", "--printer", "P1", "--layout", "--set", "NoSuchKey=1", "-o", png});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("NoSuchKey"), std::string::npos) << r.err;
  r = RunZt(m, {"preview", "--printer", "P1", "--layout", "-o", m.root() + "/no/such/dir/p.png"});
  EXPECT_EQ(r.status, 1) << r.err;
}

}  // namespace
