// The command formatter, the line writer and the text helpers.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "base/pdev.h"
#include "pdl/zqcmn/streamnt.h"
#include "win/platctl.h"

namespace {

// The returned count is checked against the text in the buffer, so a row of the table also fails
// when its text is right but its length is wrong. This holds only for results that fit, since a
// cut one reports its full length.
std::string Fmt(const char* format, ...) {
  char buf[kStreamLineSize];
  va_list ap;
  va_start(ap, format);
  ULONG n = FormatCommand(buf, sizeof buf, format, ap);
  va_end(ap);
  EXPECT_EQ(n, std::strlen(buf));
  return buf;
}

// Hex output is padded to an even number of digits, so 0 gives "00". %f takes a signed number in
// 256ths and writes up to three rounded decimals without trailing zeros: 0x101 is 257/256 =
// 1.0039, written "1.004". %c keeps the low byte, so 0x141 prints as 'A'.
TEST(FormatCommand, Conversions) {
  const std::string empty;
  struct Row {
    std::string got;
    const char* want;
  } rows[] = {
      {Fmt("#%X", 0xFFFFFF), "#FFFFFF"},
      {Fmt("#%X", 0x0000FF), "#FF"},
      {Fmt("#%X", 0), "#00"},
      {Fmt("%x", 5), "05"},
      {Fmt("%x", 0x1234), "1234"},
      {Fmt("%x", 0xABCDEF01u), "ABCDEF01"},
      {Fmt("%d %l", -42, INT_MIN), "-42 -2147483648"},
      {Fmt("%u", 0xFFFFFFFFu), "4294967295"},
      {Fmt("%b %b", 7, 0), "true false"},
      {Fmt("%c%c", 0x141, 'z'), "Az"},
      {Fmt("%f", 0), "0"},
      {Fmt("%f", 0x80), "0.5"},
      {Fmt("%f", 0x1FF), "1.996"},
      {Fmt("%f", 0x180), "1.5"},
      {Fmt("%f", 0x140), "1.25"},
      {Fmt("%f", 0x101), "1.004"},
      {Fmt("%f", -0x80), "-0.5"},
      {Fmt("%f", 0x300), "3"},
      {Fmt("%f", -0x1234C0), "-4660.75"},
      {Fmt("[%s]", ""), "[]"},
      {Fmt("[%s]", "abc"), "[abc]"},
      {Fmt("%q%%"), "q%"},
      {Fmt("end%"), "end"},
      {Fmt("rct %d %d %d %d;\n", 1, -2, 300, 4000), "rct 1 -2 300 4000;\n"},
      // Digits go two at a time: every length and the pair boundaries.
      {Fmt("%d %d %d %d %d %d", 0, 9, 10, 99, 100, 101), "0 9 10 99 100 101"},
      {Fmt("%d %d %u", -1000, 1234567, 1000000000u), "-1000 1234567 1000000000"},
      {Fmt("%d %u", INT_MAX, 4000000009u), "2147483647 4000000009"},
  };
  for (const Row& r : rows) EXPECT_EQ(r.got, r.want);
}

// The caller owns the buffer, so the bytes behind cap can be inspected after the call.
std::string FmtCut(char* buf, size_t cap, ULONG* len, const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  *len = FormatCommand(buf, cap, format, ap);
  va_end(ap);
  return buf;
}

TEST(FormatCommand, LongStringIsCutAtTheBufferEnd) {
  char buf[16];
  std::memset(buf, '#', sizeof buf);
  ULONG len = 0;
  EXPECT_EQ(FmtCut(buf, 8, &len, "x%sy", "abcdefghij"), "xabcdef");
  // The count is that of the uncut text, 1 + 10 + 1, although only seven characters and the
  // terminator fit into 8 bytes.
  EXPECT_EQ(len, 12u);
  for (size_t i = 8; i < sizeof buf; ++i) EXPECT_EQ(buf[i], '#') << i;
}

// Collects what the command stream writes.
std::string g_stream;
int g_pieces = 0;
// A plain function pointer carries no test state, hence the globals. The length is passed on
// because the bytes need not end in a null.
BOOL Collect(PDEV*, const void* bytes, ULONG length) {
  g_stream.append(static_cast<const char*>(bytes), length);
  ++g_pieces;
  return TRUE;
}

class StreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    block.reset(new PdevBlock());
    pdev = &block->image;
    // Must be set before a test writes, since the collected text and piece count come only through
    // this hook.
    Native(pdev).streamOut = Collect;
    g_stream.clear();
    g_pieces = 0;
    PlatEngDebugBreakClear();
    PlatDebugClear();
  }
  // Owns the memory pdev points into, so pdev is valid only as long as this block.
  std::unique_ptr<PdevBlock> block;
  PDEV* pdev = nullptr;
};

TEST_F(StreamTest, LineOf255IsWrittenLongerLineAssertsAndIsCut) {
  std::string text255(255 - 5, 'a');  // "rem " + text + "\n"
  EXPECT_EQ(StreamPrintf(pdev, "rem %s\n", text255.c_str()), 255u);
  EXPECT_EQ(g_stream, "rem " + text255 + "\n");
  EXPECT_EQ(PlatEngDebugBreakCount(), 0u);
  EXPECT_STREQ(PlatDebugOutput(), "");

  g_stream.clear();
  std::string text300(300, 'b');
  // The full line would be 4 + 300 + 2 = 306 characters. The cut at 255 leaves 251 of the b's and
  // drops the closing ";\n".
  EXPECT_EQ(StreamPrintf(pdev, "rem %s;\n", text300.c_str()), 255u);
  EXPECT_EQ(g_stream, "rem " + text300.substr(0, 251));
  EXPECT_EQ(PlatEngDebugBreakCount(), 1u);
  // rfind from position 0 matches only a prefix, leaving the rest of the message free to change.
  EXPECT_EQ(std::string(PlatDebugOutput()).rfind("Assertion failed: streamnt.cpp (", 0), 0u) << PlatDebugOutput();
}

TEST_F(StreamTest, EmptyLineWritesNothing) {
  EXPECT_EQ(StreamPrintf(pdev, "%s", ""), 0u);
  EXPECT_EQ(g_pieces, 0);
}

TEST_F(StreamTest, RawWritesOverTheRoadLimitArePassedInPieces) {
  std::string big(140000, 'z');
  EXPECT_TRUE(StreamWrite(pdev, big.data(), static_cast<ULONG>(big.size())));
  EXPECT_EQ(g_pieces, 3);
  EXPECT_EQ(g_stream, big);
}

TEST(StreamText, AnsiAndWideHelpersTerminateWithoutCuttingCharacters) {
  // The literal is split because "\x7b" would otherwise take the following "ab" as more hex
  // digits.
  const char sjis[] = "\x93\xfa\x96\x7b" "ab";  // 日本ab
  WCHAR wide[8];
  std::fill(std::begin(wide), std::end(wide), u'#');
  EXPECT_EQ(AnsiToWideN(wide, sjis, 8), 4u);
  EXPECT_EQ(std::u16string(wide), u"日本ab");
  EXPECT_EQ(AnsiToWideN(wide, sjis, 3), 2u);
  EXPECT_EQ(std::u16string(wide), u"日本");
  EXPECT_EQ(AnsiToWideN(wide, sjis, 0), 4u);  // sized by the source

  char ansi[8];
  std::memset(ansi, '#', sizeof ansi);
  EXPECT_EQ(WideToAnsiN(ansi, u"日本ab", 8), 6u);
  EXPECT_STREQ(ansi, sjis);
  std::memset(ansi, '#', sizeof ansi);
  // One of the 4 bytes is for the terminator.
  EXPECT_EQ(WideToAnsiN(ansi, u"日本ab", 4), 2u);  // 本 does not fit into 3 bytes whole
  EXPECT_STREQ(ansi, "\x93\xfa");
  // The buffer was refilled with '#', so this zero was written by the call, one byte past the
  // terminator.
  EXPECT_EQ(ansi[3], 0);
  EXPECT_EQ(WideToAnsiN(ansi, u"日本ab", -1), 6u);
}

TEST(StreamText, SourceFileName) {
  EXPECT_STREQ(SourceFileName("pdl\\zqcmn\\streamnt.c"), "streamnt.c");
  EXPECT_STREQ(SourceFileName("/a/b/c.cpp"), "c.cpp");
  EXPECT_STREQ(SourceFileName("plain"), "plain");
}

}  // namespace
