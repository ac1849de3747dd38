// Blank-page removal: the ink checks before a drawing call and before a
// writer writes, and the staging of a page's bytes in the buffer and the
// staging file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "pdl/pdl_job.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "settings/byteimage.h"
#include "support/machine.h"
#include "win/kernel32.h"

namespace {

// kNoSolid is what GDI puts in iSolidColor for a brush that is not one plain colour; such a brush
// must be judged by its realization.
constexpr ULONG kWhite = 0xFFFFFF, kBlack = 0x000000, kNoSolid = 0xFFFFFFFF;

// A realized brush of a kind with two palette words (bit 0, bit 1).
std::vector<uint8_t> Realized(uint32_t kind, uint32_t bit0, uint32_t bit1) {
  // The 40 bytes are a 32-byte head and two palette words of four bytes. The offset stored at 20
  // points to the words, so it has to change if the head grows.
  std::vector<uint8_t> rb(40, 0);
  ImgPutU32(rb.data(), 16, 2);   // palette count
  ImgPutU32(rb.data(), 20, 32);  // palette offset
  ImgPutU32(rb.data(), 24, kind);
  ImgPutU32(rb.data(), 32, bit0);
  ImgPutU32(rb.data(), 36, bit1);
  return rb;
}

// Every check answers 1 when a call leaves the page blank and 0 when it may put ink on it. The
// device surface stands for the page and the bitmap for a source, a mask or a target off the page.
class InkChecks : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both flags must start at 1. Once the page counts as inked or marked, checks answer 0 without
    // regard to colours, and the white cases could not be told apart.
    js()->pageBlank = 1;
    js()->pageUntouched = 1;
    device.iType = STYPE_DEVICE;
    device.dhpdev = reinterpret_cast<DHPDEV>(job.pdev);
    bitmap.iType = STYPE_BITMAP;
    bitmap.iBitmapFormat = BMF_8BPP;
  }
  JobState* js() { return job.js(); }
  // Writers' caches: ROP2 (mix), ROP3, brush mode, set and clear image greys.
  void Caches(ULONG mix, ULONG rop3, int32_t mode, ULONG set, ULONG clear) {
    // The offsets count from the start of the job state inside the PDEV, not from the PDEV itself.
    // They must follow the job state's layout, or the checks would read other values than those
    // set here.
    uint8_t* b = PdevBytes(job.pdev) + kJobStateOffset;
    ImgPutU32(b, 27932, mix);
    ImgPutU32(b, 27936, rop3);
    ImgPutI32(b, 27972, mode);
    ImgPutU32(b, 27976, set);
    ImgPutU32(b, 27980, clear);
  }
  BRUSHOBJ Solid(ULONG c) { return BRUSHOBJ{c, nullptr, 0, c}; }

  zttest::PdlJob job;
  SURFOBJ device{}, bitmap{};
  RECTL rect{10, 10, 20, 20};
};

TEST_F(InkChecks, BitBltByRasterOperationAndBrush) {
  BRUSHOBJ white = Solid(kWhite), black = Solid(kBlack), greyish = Solid(0x01FFFFFF);
  // A hatch is white only if both its words are. Kind 6 is judged by its second word alone, so
  // black and white together count as blank, while kind 7 counts as ink even with two white words.
  std::vector<uint8_t> hatchWhite = Realized(2, kWhite, kWhite), hatchInk = Realized(2, kBlack, kWhite),
                       solidRb = Realized(6, kBlack, kWhite), dither = Realized(7, kWhite, kWhite);
  BRUSHOBJ hw{kNoSolid, hatchWhite.data(), 0, 0}, hi{kNoSolid, hatchInk.data(), 0, 0},
      sr{kNoSolid, solidRb.data(), 0, 0}, dt{kNoSolid, dither.data(), 0, 0}, unrealized{kNoSolid, nullptr, 0, 0};
  // Each byte of rop4 is one raster operation, and 0xF0F0 copies the pattern in both. Whiteness
  // and blackness ignore the brush, so a black brush can be blank and a white one ink.
  struct Case {
    const char* what;
    BRUSHOBJ* brush;
    ROP4 rop4;
    ULONG blank;
  } cases[] = {
      {"white pattern copy", &white, 0xF0F0, 1},
      {"black pattern copy", &black, 0xF0F0, 0},
      {"only the low 24 bits make white", &greyish, 0xF0F0, 1},
      {"whiteness", &black, 0xFFFF, 1},
      {"blackness", &white, 0x0000, 0},
      {"xor with white", &white, 0x5A5A, 0},
      {"source copy draws the source", &white, 0xCCCC, 0},
      {"halves differ", &white, 0xF0AA, 0},
      {"no brush counts white", nullptr, 0xF0F0, 1},
      {"white hatch", &hw, 0xF0F0, 1},
      {"inked hatch", &hi, 0xF0F0, 0},
      {"solid realization by its second colour", &sr, 0xF0F0, 1},
      {"dither brushes always ink", &dt, 0xF0F0, 0},
      {"a realization that cannot be had", &unrealized, 0xF0F0, 1},
  };
  // All rows run on one job and blank rows follow inked ones, so a check must report ink without
  // leaving anything behind that sways the next.
  for (const Case& c : cases)
    EXPECT_EQ(InkCheckBitBlt(job.pdev, &device, nullptr, nullptr, &rect, c.brush, c.rop4), c.blank) << c.what;
  // The same white copy that was blank above counts as ink once a mask is given.
  EXPECT_EQ(InkCheckBitBlt(job.pdev, &device, nullptr, &bitmap, &rect, &white, 0xF0F0), 0u) << "a mask";
  EXPECT_EQ(InkCheckBitBlt(job.pdev, &bitmap, nullptr, nullptr, &rect, &black, 0xF0F0), 1u) << "not the page";
  EXPECT_EQ(InkCheckBitBlt(job.pdev, &device, nullptr, nullptr, nullptr, &black, 0xF0F0), 1u) << "no rectangle";
}

TEST_F(InkChecks, CommonRulesDecideFirst) {
  BRUSHOBJ black = Solid(kBlack);
  // This black fill is the measure for what follows: with the same arguments it turns to 1 while
  // the watermark is drawn, so a page with nothing but a watermark still counts as blank.
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &black, 0x0D0D, FP_WINDINGMODE), 0u);
  js()->watermarkDrawing = 1;
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &black, 0x0D0D, FP_WINDINGMODE), 1u) << "the watermark";
  js()->watermarkDrawing = 0;
  js()->pageBlank = 0;
  BRUSHOBJ white = Solid(kWhite);
  // White brush and white mix together would be blank, but a page that already has ink stays
  // inked.
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &white, 0x1010, FP_WINDINGMODE), 0u) << "already inked";
  EXPECT_EQ(InkCheckFillPath(nullptr, nullptr, &black, 0x0D0D, FP_WINDINGMODE), 1u);
  // The page is set blank again first, so that the answer below comes from the failed output and
  // not from earlier ink.
  js()->pageBlank = 1;
  job.pdev->flags = job.pdev->flags | PDEV_OUTPUT_FAILED;
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &black, 0x0D0D, FP_WINDINGMODE), 1u) << "no more output";
}

TEST_F(InkChecks, PathsTextAndBitmaps) {
  // The pattern brush has neither a solid colour nor a realization. BitBlt takes such a brush as
  // white, but strokes and text take it as ink.
  BRUSHOBJ white = Solid(kWhite), black = Solid(kBlack), pattern{kNoSolid, nullptr, 0, 0};
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &white, 0x0D0D, FP_ALTERNATEMODE), 1u);
  EXPECT_EQ(InkCheckFillPath(job.pdev, nullptr, &black, 0x0D0D, 3), 1u) << "no fill mode";
  EXPECT_EQ(InkCheckStrokePath(job.pdev, nullptr, &white, 0x0D0D), 1u);
  EXPECT_EQ(InkCheckStrokePath(job.pdev, nullptr, &black, 0x0D0D), 0u);
  EXPECT_EQ(InkCheckStrokePath(job.pdev, nullptr, &pattern, 0x0D0D), 0u) << "a pen without a solid colour";
  EXPECT_EQ(InkCheckStrokeAndFillPath(job.pdev, nullptr, &white, &white, 0x0D0D, FP_WINDINGMODE), 1u);
  // One black brush of the two is enough to make ink.
  EXPECT_EQ(InkCheckStrokeAndFillPath(job.pdev, nullptr, &black, &white, 0x0D0D, FP_WINDINGMODE), 0u);

  STROBJ str{};
  FONTOBJ font{};
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, &str, &font, nullptr, nullptr, &white, nullptr, 0x0D0D), 1u);
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, &str, &font, nullptr, nullptr, &black, nullptr, 0x0D0D), 0u);
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, &str, &font, nullptr, nullptr, &pattern, nullptr, 0x0D0D), 0u);
  // White text alone was blank above; the opaque rectangle is judged by its own brush.
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, &str, &font, nullptr, &rect, &white, &black, 0x0D0D), 0u)
      << "a black opaque rectangle";
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, &str, &font, &rect, nullptr, &white, nullptr, 0x0606), 0u)
      << "white text with extra rectangles under an inverting mix";
  EXPECT_EQ(InkCheckTextOut(job.pdev, &device, nullptr, &font, nullptr, nullptr, &black, nullptr, 0x0D0D), 1u);

  // Any bitmap copied or stretched onto the page is ink, whatever it holds.
  EXPECT_EQ(InkCheckCopyBits(job.pdev, &device, &bitmap, &rect), 0u);
  EXPECT_EQ(InkCheckStretchBlt(job.pdev, &device, &bitmap, &rect), 0u);
  // A run-length bitmap is not counted as ink, though the same call with the 8-bit format was. The
  // next line shows the same for a device surface as the source.
  bitmap.iBitmapFormat = BMF_8RLE;
  EXPECT_EQ(InkCheckCopyBits(job.pdev, &device, &bitmap, &rect), 1u);
  EXPECT_EQ(InkCheckStretchBlt(job.pdev, &device, &device, &rect), 1u);
}

TEST_F(InkChecks, WritersCheckTheCachedState) {
  BRUSHOBJ white = Solid(kWhite), black = Solid(kBlack);
  const ULONG whiteColour = kWhite;
  Caches(0x0D0D, 0xCC, 1, 0xFFFFFF, 0xFFFFFF);
  EXPECT_EQ(InkCheckPath(job.pdev, &white, &whiteColour), 1u);
  EXPECT_EQ(InkCheckPath(job.pdev, &black, nullptr), 0u);
  // Under the white mix a black brush marks nothing, so the mix is looked at before the colour.
  Caches(0x1010, 0xCC, 1, 0, 0);
  EXPECT_EQ(InkCheckPath(job.pdev, &black, nullptr), 1u) << "white raster operation";

  // Glyphs: spaces never mark; others only in white under source copy.
  struct Glyph {
    ULONG code, rop3;
    int32_t mode;
    ULONG set, clear, blank;
  } glyphs[] = {
      {0x20, 0x66, 2, 0, 0, 1},          {0x8140, 0x66, 2, 0, 0, 1},
      {'A', 0xCC, 1, 0xFFFFFF, 0, 1},    {'A', 0xCC, 1, 0, 0xFFFFFF, 0},
      {'A', 0xCC, 2, 0xFFFFFF, 0, 0},    {'A', 0xCC, 2, 0xFFFFFF, 0xFFFFFF, 1},
      {'A', 0xB8, 1, 0xFFFFFF, 0, 0},    {'A', 0xCC, 1, 0xFFFFFFFF, 0, 0},
  };
  for (const Glyph& g : glyphs) {
    Caches(0x0D0D, g.rop3, g.mode, g.set, g.clear);
    EXPECT_EQ(InkCheckGlyph(job.pdev, g.code), g.blank) << std::hex << g.code << " " << g.mode;
  }

  // One-bit images: no set bit, or no clear bit where only clear bits would show.
  const uint8_t zeros[2][3] = {{0, 0, 0}, {0, 0, 9}}, ones[2][3] = {{0xFF, 0xFF, 0}, {0xFF, 0xFF, 0}};
  // Set bits are black here and clear bits do not show. The numbers after the data are the row
  // stride, the bytes used in a row and the rows: with two bytes used the 9 lies in the padding,
  // with three it is ink.
  Caches(0x0D0D, 0xCC, 1, 0, 0xFFFFFF);
  EXPECT_EQ(InkCheckImage1(job.pdev, zeros[0], 3, 2, 2), 1u) << "padding is not looked at";
  EXPECT_EQ(InkCheckImage1(job.pdev, zeros[0], 3, 3, 2), 0u);
  // Now set bits are white and clear bits black, so the image must be all ones to be blank. The
  // zero third byte of each row is padding and does not count.
  Caches(0x0D0D, 0xCC, 2, 0xFFFFFF, 0);
  EXPECT_EQ(InkCheckImage1(job.pdev, ones[0], 3, 2, 2), 1u);
  EXPECT_EQ(InkCheckImage1(job.pdev, zeros[0], 3, 2, 2), 0u);
  Caches(0x0D0D, 0x88, 1, 0, 0xFFFFFF);
  EXPECT_EQ(InkCheckImage1(job.pdev, zeros[0], 3, 2, 2), 0u) << "not source copy";
  EXPECT_EQ(InkCheckImage1(job.pdev, nullptr, 3, 2, 2), 0u) << "no data";
  // An 8-bit image is blank here when all its bytes are zero; the 9 in the second row makes ink.
  Caches(0x0D0D, 0xCC, 1, 0, 0);
  EXPECT_EQ(InkCheckImage8(job.pdev, zeros[0], 3), 1u);
  EXPECT_EQ(InkCheckImage8(job.pdev, zeros[1], 3), 0u);

  js()->pageUntouched = 0;
  EXPECT_EQ(InkCheckImage8(job.pdev, zeros[0], 3), 0u) << "the page is already marked";
}

// ---- Staging ----------------------------------------------------------------------

std::string g_out;
// Stands in for the device's write hook and takes all bytes. The text is global, as the hook gets
// no pointer but the PDEV, so SetUp has to clear it for each test.
BOOL Sink(PDEV*, const void* bytes, ULONG length) {
  g_out.append(static_cast<const char*>(bytes), length);
  return TRUE;
}

class Staging : public ::testing::Test {
 protected:
  void SetUp() override {
    g_out.clear();
    Native(job.pdev).write = Sink;
    job.js()->blankRemoval = 1;
    PageStageInit(job.pdev);
    // The folder for the staging file. No path is set yet, so a test works with the buffer alone
    // until it calls UseStageFile.
    ASSERT_TRUE(CreateDirectoryW(u"C:\\SPOOL", nullptr));
  }
  // The last test has already freed the stage itself, so PageStageFree must bear a second call on
  // the same job.
  void TearDown() override { PageStageFree(job.pdev); }
  void UseStageFile() { ImgPutText(&job.js()->stagePath, 0, 260, u"C:\\SPOOL\\eco1.tmp"); }
  void BeginPage() {
    // Bytes still waiting from before the page are sent on first; left in the stage, they would be
    // dropped along with a blank page. stagingActive comes last, so holding back starts with the
    // page's own bytes.
    PageStageFlush(job.pdev);
    PageStageReplay(job.pdev);
    SetPageBlank(job.pdev, TRUE);
    job.js()->stagingActive = 1;
  }
  // The page end: the bytes of a blank page are dropped, others sent on.
  void EndPage() {
    // The flush, the blank test and the replay must come before the resets. SetPageBlank(FALSE)
    // would make any page look inked, and clearing stagedBytes earlier would lose the count of
    // what is to be replayed.
    PageStageFlush(job.pdev);
    if (!IsPageBlank(job.pdev)) PageStageReplay(job.pdev);
    job.js()->stagedBytes = 0;
    SetPageBlank(job.pdev, FALSE);
    job.js()->stagingActive = 0;
  }
  void Write(const std::string& s) { PageStageWrite(job.pdev, s.data(), static_cast<ULONG>(s.size())); }

  // Declared before the job, so it is built first and outlives it.
  zttest::TempMachine machine;
  zttest::PdlJob job;
};

TEST_F(Staging, BlankPagesAreDroppedAndInkedPagesKept) {
  // The second round goes on with the same job and adds the file, so it also shows that the first
  // left nothing behind.
  for (bool file : {false, true}) {
    g_out.clear();
    if (file) UseStageFile();
    Write("header;\n");
    EXPECT_EQ(g_out, "header;\n") << "bytes between pages are not held back";
    BeginPage();
    Write("blank page;\n");
    EndPage();
    BeginPage();
    Write("inked page;\n");
    // Plays the part of a check that found ink. It may come after the bytes were written, as their
    // fate is decided at the page end.
    SetPageBlank(job.pdev, FALSE);
    EndPage();
    Write("between;\n");
    PageStageFlush(job.pdev);
    EXPECT_EQ(g_out, "header;\ninked page;\nbetween;\n") << (file ? "with" : "without") << " a staging file";
  }
}

TEST_F(Staging, APageLargerThanTheBufferIsReplayedWhole) {
  UseStageFile();
  // One and a half buffers make the page spill once. A letter at every 997th byte (a, j, s and so
  // on) makes a lost, doubled or misplaced piece show up in the comparison.
  std::string page(kStageBufferSize + kStageBufferSize / 2, 'x');
  for (size_t i = 0; i < page.size(); i += 997) page[i] = static_cast<char>('a' + i % 26);
  BeginPage();
  Write(page.substr(0, 1000));
  Write(page.substr(1000));
  EXPECT_EQ(g_out, "") << "nothing leaves before the page end";
  // stagedBytes counts what is in the file; the last half buffer is still in memory and joins it
  // only with the flush in EndPage.
  EXPECT_EQ(uint32_t(job.js()->stagedBytes), kStageBufferSize) << "the full buffer spilled into the file";
  SetPageBlank(job.pdev, FALSE);
  EndPage();
  // Compared inside EXPECT_TRUE so that a failure prints the size and not the whole page.
  EXPECT_TRUE(g_out == page) << g_out.size();

  // The same page left blank is dropped, spill and all.
  g_out.clear();
  BeginPage();
  Write(page);
  EndPage();
  EXPECT_EQ(g_out.size(), 0u);
}

TEST_F(Staging, BytesThatCannotBeStagedAreSentNotLost) {
  // Without a staging file an overflowing page goes out as it stands and
  // counts as inked, so that its end does not cut it in half.
  std::string page(kStageBufferSize + 10, 'y');
  BeginPage();
  Write(page);
  // The full buffer has gone out and the last ten bytes wait in memory. Were the page still blank,
  // EndPage would drop them and leave it cut short.
  EXPECT_EQ(g_out.size(), size_t{kStageBufferSize});
  EXPECT_FALSE(IsPageBlank(job.pdev));
  EndPage();
  EXPECT_TRUE(g_out == page);

  // Without a buffer the bytes take the same road at once.
  g_out.clear();
  PageStageFree(job.pdev);
  // The text must arrive without a flush, since there is nowhere to keep it.
  Write("no buffer;\n");
  EXPECT_EQ(g_out, "no buffer;\n");
}

}  // namespace
