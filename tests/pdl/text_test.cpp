// Text output: the resident-font choice through the substitution list, the
// font commands with their caches, the job's "foc" lines, character codes,
// rectangles, and strings of real fonts as resident text or glyph images.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/basedrv.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/zqientnt.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/zqimage.h"
#include "platform/win32k/engine.h"
#include "settings/byteimage.h"
#include "settings/escapes.h"
#include "tests/pdl/pdl_job.h"

namespace {

using zttest::PdlJob;

// The lines of the text writer (font, character, rectangle and note lines).
std::string TextLines(const std::string& out) {
  std::istringstream in(out);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (line.rfind("fo", 0) == 0 || line.rfind("txo ", 0) == 0 || line.rfind("sba ", 0) == 0 ||
        line.rfind("rem ", 0) == 0)
      kept += line + "\n";
  }
  return kept;
}

// Substitution pairs as the base driver keeps them: 132-byte rows, each
// linking to the next by its index.
class PairTable {
 public:
  void Add(const std::u16string& trueType, const std::u16string& printer) {
    size_t at = bytes_.size();
    bytes_.resize(at + kEscFontSubRowBytes, 0);
    ImgPutText(bytes_.data() + at, 4, 32, trueType.c_str());
    ImgPutText(bytes_.data() + at, 68, 32, printer.c_str());
    ULONG rows = static_cast<ULONG>(bytes_.size() / kEscFontSubRowBytes);
    for (ULONG i = 0; i < rows; ++i) ImgPutU32(bytes_.data() + i * kEscFontSubRowBytes, 0, i + 1 < rows ? i + 1 : 0);
  }
  // Writes a new TrueType name over row `row`, in place.
  void Rename(size_t row, const std::u16string& trueType) {
    uint8_t* at = bytes_.data() + row * kEscFontSubRowBytes;
    std::memset(at + 4, 0, 64);
    ImgPutText(at, 4, 32, trueType.c_str());
  }
  void Attach(PDEV* pdev) {
    Native(pdev).fontSubTable = bytes_.data();
    pdev->devmode.base.lpFontSubTable = 1;
  }

 private:
  std::vector<uint8_t> bytes_;
};

// Font metrics built by hand, the family name after the fixed part.
struct Metrics {
  std::vector<uint8_t> bytes;
  Metrics(const std::u16string& family, int charset, int weight = 400, bool italic = false) {
    bytes.assign(sizeof(IFIMETRICS) + 2 * (family.size() + 1), 0);
    IFIMETRICS ifi{};
    ifi.cjThis = static_cast<ULONG>(bytes.size());
    ifi.dpwszFamilyName = sizeof(IFIMETRICS);
    ifi.jWinCharSet = static_cast<BYTE>(charset);
    ifi.usWinWeight = static_cast<USHORT>(weight);
    ifi.lItalicAngle = italic ? -120 : 0;
    ifi.fwdUnitsPerEm = 2048;
    std::memcpy(bytes.data(), &ifi, sizeof ifi);
    std::memcpy(bytes.data() + sizeof ifi, family.c_str(), 2 * (family.size() + 1));
  }
  IFIMETRICS* get() { return reinterpret_cast<IFIMETRICS*>(bytes.data()); }
};

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    job.pdev->nupScale = 10000;
    job.dm().base.FontUseFlg = 1;
    ResetStateCache(job.pdev);
    job.Take();
  }
  void TearDown() override { Native(job.pdev).fontSubTable = nullptr; }
  PDEV* p() { return job.pdev; }

  PdlJob job;
  PairTable pairs;
};

TEST(TextTables, HoldEveryResidentFontAndTheTangents) {
  EXPECT_EQ(kResidentFontTable[kResidentFontCount].face, nullptr);
  const ResidentFont& arialBold = kResidentFontTable[7];
  EXPECT_STREQ(arialBold.face, "Arial");
  EXPECT_STREQ(arialBold.printerFont, "Arial_Bold");
  EXPECT_EQ(arialBold.weight, 700);
  EXPECT_STREQ(kResidentFontTable[43].family, "Courier");
  EXPECT_STREQ(kResidentFontTable[82].printerFont, "Symbol");
  EXPECT_EQ(kResidentFontTable[82].charset, 2);
  // "@HGP明朝L" in Shift-JIS, the vertical twin of row 84.
  EXPECT_STREQ(kResidentFontTable[86].face, "@HGP\x96\xBE\x92\xA9L");
  EXPECT_STREQ(kResidentFontTable[86].printerFont, "HGPMinchoL");
  EXPECT_EQ(kResidentFontTable[91].charset, 128);

  const std::pair<int, float> given[] = {{0, 0.0f},        {1, 0.0017f},      {100, 0.1763f},   {433, 0.9423f},
                                         {450, 1.0f},      {890, 57.245f},    {898, 285.3392f}, {899, 568.4124f},
                                         {900, 0.0f}};
  for (auto [i, v] : given) EXPECT_FLOAT_EQ(kTangentTable[i], v) << i;
  for (size_t i = 0; i + 1 < kTangentCount; ++i) {
    ASSERT_LT(kTangentTable[i], kTangentTable[i + 1]) << i;
    ASSERT_LE(kTangentTable[i], std::round(std::tan(i * M_PI / 1800) * 10000) / 10000 + 1e-4) << i;
  }
}

TEST(TextTables, IntHypotIsTheCeilingOfTheLength) {
  const struct {
    LONG x, y, want;
  } cases[] = {{0, -5, 5}, {-7, 0, 7}, {3, 4, 5}, {1, 1, 2}, {2, 3, 4}, {-6, 8, 10}, {0, 0, 0},
               {0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF}, {46341, 1, 46342}};
  for (const auto& c : cases) EXPECT_EQ(IntHypot(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(Text, SubstitutionPairsDecideTheResidentFont) {
  const std::u16string msp = u"\uFF2D\uFF33 \uFF30\u660E\u671D";  // "ＭＳ Ｐ明朝"
  pairs.Add(u"Gone", u"Not a printer font");
  pairs.Add(u"Empty", u"");
  pairs.Add(u"Gone", u"Arial");  // the walk goes on past a pair without a resident font
  pairs.Add(u"Arial", u"Arial");
  pairs.Add(msp, u"HGP\u660E\u671DL");
  pairs.Attach(p());
  const struct {
    std::u16string family;
    int charset;
    uint16_t want;
  } cases[] = {
      {u"Arial", 0, 5},
      {u"Arial", 1, 5},                      // DEFAULT_CHARSET takes any row
      {u"Arial", 128, kNoResidentFont},      // a charset of another row
      {u"Arial", 77, kNoResidentFont},       // an unknown charset
      {u"Gone", 0, 5},
      {u"Empty", 0, kNoResidentFont},
      {u"Times", 0, kNoResidentFont},        // no pair
      {msp, 128, 84},
      {u"@" + msp, 128, 86},                 // the vertical form picks the "@" twin
      {u"", 0, kNoResidentFont},
  };
  for (const auto& c : cases) {
    Metrics m(c.family, c.charset);
    EXPECT_EQ(FindResidentFont(p(), m.get()), c.want) << c.charset;
  }

  // A pair changed in place decides from then on.
  Metrics arial(u"Arial", 0), arimo(u"Arimo", 0);
  pairs.Rename(3, u"Arimo");
  EXPECT_EQ(FindResidentFont(p(), arial.get()), kNoResidentFont);
  EXPECT_EQ(FindResidentFont(p(), arimo.get()), 5);
  pairs.Rename(3, u"Arial");
  EXPECT_EQ(FindResidentFont(p(), arial.get()), 5);

  job.dm().base.FontUseFlg = 0;
  EXPECT_EQ(FindResidentFont(p(), arial.get()), kNoResidentFont) << "substitution off";
  job.dm().base.FontUseFlg = 1;
  // A family name that lies outside the metrics is not read.
  arial.get()->dpwszFamilyName = 1 << 20;
  EXPECT_EQ(FindResidentFont(p(), arial.get()), kNoResidentFont);
  Native(p()).fontSubTable = nullptr;
  job.dm().base.lpFontSubTable = 0;
  Metrics again(u"Arial", 0);
  EXPECT_EQ(FindResidentFont(p(), again.get()), kNoResidentFont) << "no table";
}

TEST_F(Text, TheStyleRowWithTheBestScoreIsSelectedAndOnlyChangesAreWritten) {
  TextFontAttrs attrs{0, 0, 12 * 256, 256, 0};
  Metrics bold(u"Arial", 0, 700);
  SelectResidentFont(p(), bold.get(), attrs, 5);
  EXPECT_EQ(TextLines(job.Take()), "fos 7;\nfop %12 %1;\nfor %0;\nfob 0;\nfoi 0;\n");
  SelectResidentFont(p(), bold.get(), attrs, 5);
  EXPECT_EQ(job.Take(), "") << "nothing changed";

  // Weight 900 upright scores 2 on rows 5 and 7: the first wins, emboldened.
  Metrics black(u"Arial", 0, 900);
  SelectResidentFont(p(), black.get(), attrs, 5);
  EXPECT_EQ(TextLines(job.Take()), "fos 5;\nfob 1;\n");
  // An italic face on an upright-only font is slanted.
  Metrics italic(u"Marigold", 0, 400, true);
  attrs.height = 10 * 256;
  SelectResidentFont(p(), italic.get(), attrs, 22);
  EXPECT_EQ(TextLines(job.Take()), "fos 22;\nfop %10 %1;\nfob 0;\nfoi 1;\n");
}

TEST_F(Text, TheJobNamesItsResidentFontsOnce) {
  OutputFontConfig(p());
  EXPECT_EQ(job.Take(), "rem lpFontSubTable = NULL;\n");

  pairs.Add(u"\uFF2D\uFF33 \uFF30\u660E\u671D", u"HGP\u660E\u671DL");
  pairs.Add(u"Arial", u"Arial");
  pairs.Add(u"Symbol", u"Symbol");
  pairs.Add(u"Helvetica", u"Arial");  // a second pair on the same printer font
  pairs.Attach(p());
  OutputFontConfig(p());
  EXPECT_EQ(job.Take(),
            "foc Arial Arial 1 W1 5;\nfoc Arial Arial 1 W1 5;\n"
            "foc Arial_Italic Arial 1 W1 6;\nfoc Arial_Italic Arial 1 W1 6;\n"
            "foc Arial_Bold Arial 1 W1 7;\nfoc Arial_Bold Arial 1 W1 7;\n"
            "foc Arial_Bold_Italic Arial 1 W1 8;\nfoc Arial_Bold_Italic Arial 1 W1 8;\n"
            "foc Symbol Symbol 1 WD 81;\n"
            "foc HGPMinchoL HGPMinchoL 2 SJ 84;\nfoc HGPMinchoL HGPMinchoL 3 SJ 86;\n");

  job.dm().base.FontUseFlg = 0;
  OutputFontConfig(p());
  job.dm().base.FontUseFlg = 1;
  job.dm().base.lpGraphicsMode = 1;  // raster mode
  OutputFontConfig(p());
  EXPECT_EQ(job.Take(), "");
}

TEST_F(Text, CharacterCodesAndWhatTheyMark) {
  Metrics latin(u"Arial", 0), japanese(u"HGP", 128);
  const struct {
    IFIMETRICS* ifi;
    char16_t c;
    BOOL written;
    const char* line;
    bool marks;
  } cases[] = {
      {latin.get(), u'A', TRUE, "txo #41 100 200;\n", true},
      {latin.get(), u' ', TRUE, "txo #20 100 200;\n", false},
      {latin.get(), u'\u00E9', TRUE, "txo #E9 100 200;\n", true},
      {latin.get(), u'\u0100', FALSE, "", false},                  // not in a single-byte font
      {japanese.get(), u'\u3042', TRUE, "txo #82A0 100 200;\n", true},  // "あ"
      {japanese.get(), u'\u3000', TRUE, "txo #8140 100 200;\n", false}, // full-width space
      {japanese.get(), u'A', TRUE, "txo #41 100 200;\n", true},
      {japanese.get(), u'?', TRUE, "txo #3F 100 200;\n", true},
      {japanese.get(), u'\u0E01', FALSE, "", false},               // no Shift-JIS form
  };
  for (const auto& c : cases) {
    job.js()->pageUntouched = 1;
    EXPECT_EQ(OutputGlyphCode(p(), &c.c, 100, 200, c.ifi), c.written) << int(c.c);
    EXPECT_EQ(job.Take(), c.line) << int(c.c);
    EXPECT_EQ(job.js()->pageUntouched == 0, c.marks) << int(c.c);
  }
  EXPECT_FALSE(OutputGlyphCode(p(), nullptr, 0, 0, latin.get()));
}

TEST_F(Text, RectanglesAreBandsThroughThePageTransform) {
  RECTL thin{10, 20, 110, 21};
  OutputTextRect(p(), &thin);
  RECTL box{10, 20, 110, 70};
  OutputTextRect(p(), &box);
  RECTL extra[] = {{10, 50, 60, 52}, {40, 30, 90, 31}, {0, 0, 0, 0}, {1, 1, 900, 900}};
  OutputExtraRects(p(), extra);
  RECTL none[] = {{0, 0, 0, 0}};
  OutputExtraRects(p(), none);
  EXPECT_EQ(job.Take(), "sba 10 20 100;\nsba 10 20 100 50;\nsba 10 30 80 22;\n");

  p()->nupScale = 5000;
  p()->nupOffsetX = 1000;
  p()->nupOffsetY = 7;
  OutputTextRect(p(), &box);
  EXPECT_EQ(job.Take(), "sba 1005 17 50 25;\n");
}

TEST_F(Text, GlyphColoursFollowTheWatermark) {
  BRUSHOBJ fore{};
  fore.iSolidColor = 0x0000FF;  // device colours are BGR: pure blue, grey 28
  const struct {
    uint32_t watermark, mode;
    const char* rop3;
    const char* colours;
  } cases[] = {{0, 0, "rop 3 #CC;\n", "bri #1C1C1C #FFFFFF;\n"}, {1, 2, "rop 3 #A8;\n", "bri #00 #FFFFFF;\n"},
               {1, 1, "rop 3 #74;\n", "bri #00 #FFFFFF;\n"}};
  for (const auto& c : cases) {
    ResetStateCache(p());
    job.Take();
    job.js()->watermarkDrawing = c.watermark;
    job.js()->watermarkMode = c.mode;
    SelectTextColour(p(), &fore, 0x0D0D);
    std::string out = job.Take();
    EXPECT_NE(out.find("brm 1;\n"), std::string::npos) << out;
    EXPECT_NE(out.find(c.rop3), std::string::npos) << out;
    EXPECT_NE(out.find(c.colours), std::string::npos) << out;
  }
}

TEST_F(Text, MissingObjectsAreRefused) {
  SURFOBJ so{};
  so.dhpdev = reinterpret_cast<DHPDEV>(p());
  STROBJ str{};
  FONTOBJ font{};
  const struct {
    SURFOBJ* pso;
    STROBJ* pstro;
    FONTOBJ* pfo;
  } cases[] = {{nullptr, &str, &font}, {&so, nullptr, &font}, {&so, &str, nullptr}};
  for (const auto& c : cases) {
    EngSetLastError(0);
    EXPECT_FALSE(OutputText(c.pso, c.pstro, c.pfo, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0x0D0D));
    EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  }
  EXPECT_EQ(job.Take(), "");
}

// Strings of real fonts from the engine, at the job's resolution.
class TextStrings : public Text {
 protected:
  void SetUp() override {
    Text::SetUp();
    dpi = static_cast<int16_t>(job.dm().pub.dmPrintQuality);
    ASSERT_GT(dpi, 0);
    pairs.Add(u"Arial", u"Arial");
    pairs.Attach(p());
  }
  void TearDown() override {
    if (str) eng::DeleteString(str);
    if (font) eng::DeleteFont(font);
    Text::TearDown();
  }
  void Make(const char16_t* face, int points, int escapement, const std::u16string& text, int weight = 400) {
    if (str) eng::DeleteString(str);
    if (font) eng::DeleteFont(font);
    LOGFONTW lf{};
    lf.lfHeight = -points * dpi / 72;
    lf.lfEscapement = escapement;
    lf.lfWeight = weight;
    std::u16string f(face);
    std::memcpy(lf.lfFaceName, f.c_str(), 2 * (f.size() + 1));
    font = eng::RealizeFont(lf, dpi, dpi);
    ASSERT_NE(font, nullptr);
    str = eng::MakeString(font, 100, 200, text.data(), static_cast<UINT>(text.size()), nullptr, false);
  }
  std::string Draw() {
    OutputDeviceFontText(p(), str, eng::FontObj(font));
    return TextLines(job.Take());
  }

  int dpi = 0;
  eng::RealFont* font = nullptr;
  STROBJ* str = nullptr;
};

TEST_F(TextStrings, ASubstitutedFaceIsWrittenAsCharacters) {
  Make(u"Arial", 12, 0, u"Ab");
  std::string lines = Draw();
  EXPECT_EQ(lines.substr(0, lines.find("txo")), "fos 5;\nfop %12 %1;\nfor %0;\nfob 0;\nfoi 0;\n");
  const GLYPHPOS* gp = str->pgp;
  EXPECT_EQ(lines.substr(lines.find("txo")), "txo #41 " + std::to_string(gp[0].ptl.x) + " " +
                                                 std::to_string(gp[0].ptl.y) + ";\ntxo #62 " +
                                                 std::to_string(gp[1].ptl.x) + " " + std::to_string(gp[1].ptl.y) +
                                                 ";\n");
}

TEST_F(TextStrings, RotationIsWrittenInDegrees) {
  const struct {
    int escapement;
    const char* line;
  } cases[] = {{900, "for %90;\n"}, {1800, "for %180;\n"}, {2700, "for %270;\n"}, {450, "for %45;\n"},
               {300, "for %30;\n"}};
  for (const auto& c : cases) {
    ResetStateCache(p());
    Make(u"Arial", 12, c.escapement, u"A");
    std::string lines = Draw();
    EXPECT_NE(lines.find(c.line), std::string::npos) << c.escapement << "\n" << lines;
  }
}

TEST_F(TextStrings, WhatCannotBeResidentTextBecomesGlyphImages) {
  Make(u"Arial", 500, 0, u"A");  // beyond the largest resident size
  EXPECT_EQ(Draw(), "");
  Make(u"Arial", 400, 0, u"A");  // the largest that fits
  EXPECT_NE(Draw().find("txo #41"), std::string::npos);
  Make(u"DejaVu Sans", 12, 0, u"A");  // no pair
  EXPECT_EQ(Draw(), "");
  Make(u"Arial", 12, 0, u"\u0100");  // a character the font cannot carry
  EXPECT_EQ(Draw().find("txo"), std::string::npos);
  // Between characters the image keeps its place.
  Make(u"Arial", 12, 0, u"A\u0100b");
  std::string out = (OutputDeviceFontText(p(), str, eng::FontObj(font)), job.Take());
  const size_t a = out.find("txo #41"), image = out.find(" <!"), b = out.find("txo #62");
  EXPECT_TRUE(a < image && image < b && b != std::string::npos) << out;
  job.dm().base.FontUseFlg = 0;
  Make(u"Arial", 12, 0, u"A");
  EXPECT_EQ(Draw(), "");
}

// A glyph image drawn again comes from what the job kept of it: the bytes are
// those of a job that never saw the glyph, for another size of the same face
// too (the same glyph handles), after its kept command was made again for
// another image of the same rows, and the page is marked as drawn on.
TEST_F(TextStrings, GlyphImagesDrawnAgainAreWhatAFreshJobWrites) {
  auto fresh = [&] {
    zttest::PdlJob cold;
    cold.pdev->nupScale = 10000;
    ResetStateCache(cold.pdev);
    cold.Take();
    OutputDeviceFontText(cold.pdev, str, eng::FontObj(font));
    return cold.Take();
  };
  auto drawn = [&] {
    OutputDeviceFontText(p(), str, eng::FontObj(font));
    return job.Take();
  };
  Make(u"DejaVu Sans", 5, 0, u"Ab A");
  const std::string first = fresh();
  ASSERT_NE(first.find(" <!"), std::string::npos) << first;
  ASSERT_EQ(drawn(), first);
  EXPECT_EQ(drawn(), first);
  Make(u"DejaVu Sans", 6, 0, u"Ab A");
  const std::string larger = fresh();
  ASSERT_NE(larger, first);
  EXPECT_EQ(drawn(), larger);

  // The same rows as an image one pixel narrower or wider (the same bytes a
  // row) take the kept command's place; the glyph still goes out as itself.
  HGLYPH hg = str->pgp[0].hg;
  GLYPHDATA* gd = nullptr;
  ASSERT_EQ(FONTOBJ_cGetGlyphs(eng::FontObj(font), FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&gd)), 1u);
  const GLYPHBITS* gb = gd->gdf.pgb;
  const LONG w = gb->sizlBitmap.cx, h = gb->sizlBitmap.cy, other = w % 8 ? w + 1 : w - 1;
  std::vector<uint8_t> rows(gb->aj, gb->aj + size_t((w + 7) / 8) * h);
  OutputImage1(p(), rows.data(), other, h, (w + 7) / 8, 0, 0, other, h);
  EXPECT_NE(job.Take().find("imm 1 " + std::to_string(other) + " "), std::string::npos);
  EXPECT_EQ(drawn(), larger);

  // A new page is marked by black letters and by nothing else, whether the
  // glyphs are drawn for the first time or again.
  const struct {
    ULONG colour;
    const char16_t* text;
    bool marks;
  } inks[] = {{0x000000, u"  ", false}, {0x000000, u"Ab", true}, {0xFFFFFF, u"Ab", false}};
  for (const auto& c : inks) {
    Make(u"DejaVu Sans", 7, 0, c.text);
    BRUSHOBJ brush{};
    brush.iSolidColor = c.colour;
    for (int pass = 0; pass < 2; ++pass) {
      job.js()->pageUntouched = 1;
      SelectTextColour(p(), &brush, 0x0D0D);
      drawn();
      EXPECT_EQ(job.js()->pageUntouched, c.marks ? 0u : 1u) << c.colour << " pass " << pass;
    }
  }
}

// Kept glyphs skip the stream's road only where it would hand them to the
// spooler's buffer unchanged (the bytes are the same either way); anything
// standing between the two sends them along the road again.
std::string g_spooled;
BOOL Spool(PDEV*, const void* bytes, ULONG length) {
  g_spooled.append(static_cast<const char*>(bytes), length);
  return TRUE;
}

TEST_F(TextStrings, KeptGlyphsGoStraightToTheSpoolerOnlyWhenNothingStandsBetween) {
  Make(u"DejaVu Sans", 5, 0, u"Ab A");
  OutputDeviceFontText(p(), str, eng::FontObj(font));
  job.Take();
  const std::string alongTheRoad = (OutputDeviceFontText(p(), str, eng::FontObj(font)), job.Take());
  ASSERT_NE(alongTheRoad.find(" <!"), std::string::npos) << alongTheRoad;

  PdevNative& nat = Native(p());
  const PdevWriteFn collect = nat.streamOut;
  nat.streamOut = BaseWrite;
  nat.write = Spool;
  EXPECT_EQ(DirectRoad(p()), &Spool);
  g_spooled.clear();
  OutputDeviceFontText(p(), str, eng::FontObj(font));
  EXPECT_EQ(g_spooled, alongTheRoad);

  JobState* js = job.js();
  js->tabCaptureOn = 1;
  EXPECT_EQ(DirectRoad(p()), nullptr);
  js->tabCaptureOn = 0;
  for (uint8_t JobState::*flag : {&JobState::outputSuppressed, &JobState::blankRemoval}) {
    js->*flag = 1;
    EXPECT_EQ(DirectRoad(p()), nullptr);
    js->*flag = 0;
  }
  {
    OutputBatch held(p());
    EXPECT_EQ(DirectRoad(p()), nullptr);
  }
  nat.streamOut = collect;
  EXPECT_EQ(DirectRoad(p()), nullptr);
  nat.write = nullptr;
}

// The job keeps glyph images in memory of a fixed size: glyphs kept before
// that memory was filled and taken again are drawn as new ones.
TEST_F(TextStrings, GlyphsKeptBeforeTheirMemoryWasReusedAreDrawnAnew) {
  std::u16string chars;
  for (const auto& [from, to] : {std::pair{0x21, 0x7E}, {0xA1, 0x17F}, {0x391, 0x3C9}, {0x410, 0x44F}})
    for (int c = from; c <= to; ++c) chars += static_cast<char16_t>(c);
  auto draw = [&](PDEV* pdev, zttest::PdlJob& in) {
    OutputDeviceFontText(pdev, str, eng::FontObj(font));
    return in.Take();
  };
  // Small glyphs first, then larger ones a little beyond the memory, so
  // that many of the first are still found but their memory is taken.
  size_t written = 0;
  for (const auto& [points, weight] : {std::pair{4, 400}, {7, 700}, {8, 400}, {8, 700}}) {
    Make(u"DejaVu Sans", points, 0, chars, weight);
    written += draw(p(), job).size();
  }
  ASSERT_GT(written, 300u << 10);
  Make(u"DejaVu Sans", 4, 0, chars);
  zttest::PdlJob cold;
  cold.pdev->nupScale = 10000;
  ResetStateCache(cold.pdev);
  cold.Take();
  EXPECT_EQ(draw(p(), job), draw(cold.pdev, cold));
}

TEST_F(TextStrings, NupPagesScaleTheSizeThePositionsAndTheGlyphOutlines) {
  p()->nupScale = 5000;
  p()->nupOffsetX = 1000;
  p()->nupOffsetY = 7;
  Make(u"Arial", 12, 0, u"A");
  const POINTL at = str->pgp[0].ptl;
  std::string lines = Draw();
  EXPECT_NE(lines.find("fop %6 %1;\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("txo #41 " + std::to_string(at.x / 2 + 1000) + " " + std::to_string(at.y / 2 + 7) + ";\n"),
            std::string::npos)
      << lines;

  // Without a pair the outline is drawn at half size as an image.
  Make(u"DejaVu Sans", 12, 0, u"A");
  std::string out = (OutputDeviceFontText(p(), str, eng::FontObj(font)), job.Take());
  EXPECT_EQ(TextLines(out), "");
  EXPECT_NE(out.find(" <!"), std::string::npos) << out;

  // Captured tab text keeps its own size.
  job.js()->tabCaptureOn = 1;
  Make(u"Arial", 12, 0, u"A");
  lines = Draw();
  job.js()->tabCaptureOn = 0;
  EXPECT_NE(lines.find("fop %12 %1;\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("txo #41 " + std::to_string(at.x) + " " + std::to_string(at.y) + ";\n"), std::string::npos)
      << lines;
}

}  // namespace
