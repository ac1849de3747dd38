/*
 * Converts text between UTF-16 and bytes in both directions, through the ANSI code page (932 here)
 * and through UTF-8, and compares lengths, contents and error codes. The tests are independent and
 * share only the two constants that spell the same text in each encoding. They cover size queries,
 * explicit and terminated lengths, buffers one unit too small, refused arguments, and characters
 * or bytes with no counterpart.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/codepage.h"
#include "win/kernel32.h"

namespace {

// "あ～\" in CP932: the wave dash row maps to U+FF5E, 0x5C stays a backslash.
const char kSjis[] = "\x82\xA0\x81\x60\x5C";
// Three UTF-16 units stand against 2 + 2 + 1 = 5 bytes in kSjis. With a terminator the counts
// become 4 units and 6 bytes, which the size queries below expect.
const char16_t kWide[] = u"\u3042\uFF5E\\";

TEST(Kernel32CodePage, AnsiRoundTripWithTerminatorAndSizeQuery) {
  EXPECT_EQ(GetACP(), 932u);
  // A length of -1 means the source ends at its terminator, which is then converted and counted. A
  // destination size of 0 only asks for the size needed.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kSjis, -1, nullptr, 0), 4);  // 3 characters + terminator
  char16_t w[8] = {};
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, kSjis, -1, w, 8), 4);
  EXPECT_EQ(std::u16string(w), kWide);
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr), 6);
  char mb[8] = {};
  // With an explicit length of 3 no terminator is written. The string comparison below works
  // because mb was filled with zeros.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, w, 3, mb, 8, nullptr, nullptr), 5);  // no terminator asked for
  EXPECT_EQ(std::string(mb), kSjis);
  EXPECT_EQ(plat::WideToAnsi(std::u16string_view(kWide)), kSjis);
  EXPECT_EQ(plat::AnsiToWide(std::string_view(kSjis)), kWide);
}

TEST(Kernel32CodePage, AsciiIsTheSameBytesAloneAndAmongOtherCharacters) {
  // Text of ASCII alone takes a short road; it must give what the converter
  // gives for the same characters beside a Japanese one.
  std::u16string ascii;
  std::string bytes;
  // Codes 1 to 0x7F give 127 characters, the count used throughout the loop below.
  for (char16_t c = 1; c < 0x80; ++c) {
    ascii += c;
    bytes += static_cast<char>(c);
  }
  for (UINT cp : {UINT(CP_ACP), UINT(CP_UTF8)}) {
    const std::string japanese = cp == CP_UTF8 ? "\xE3\x81\x82" : "\x82\xA0";
    char mb[512] = {};
    // Starting at TRUE proves that the call itself writes FALSE when nothing was replaced. UTF-8
    // gets a null pointer instead, since that code page refuses the flag.
    BOOL used = TRUE;
    ASSERT_EQ(WideCharToMultiByte(cp, 0, ascii.data(), static_cast<int>(ascii.size()), mb, sizeof mb, nullptr,
                                  cp == CP_UTF8 ? nullptr : &used),
              127)
        << cp;
    EXPECT_EQ(std::string(mb, 127), bytes) << cp;
    if (cp != CP_UTF8) {
      EXPECT_FALSE(used);
    }
    std::u16string mixed = u"\u3042" + ascii;
    // One Japanese character in front makes the text mixed: 2 + 127 = 129 bytes in CP932, 3 + 127
    // = 130 in UTF-8.
    ASSERT_EQ(WideCharToMultiByte(cp, 0, mixed.data(), static_cast<int>(mixed.size()), mb, sizeof mb, nullptr,
                                  nullptr),
              static_cast<int>(japanese.size() + 127));
    EXPECT_EQ(std::string(mb, japanese.size() + 127), japanese + bytes) << cp;

    char16_t wide[256] = {};
    ASSERT_EQ(MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes.data(), 127, wide, 256), 127) << cp;
    EXPECT_EQ(std::u16string(wide, 127), ascii) << cp;
    const std::string both = japanese + bytes;
    // The Japanese character shrinks to one unit, so both code pages give 1 + 127 = 128.
    ASSERT_EQ(MultiByteToWideChar(cp, 0, both.data(), static_cast<int>(both.size()), wide, 256), 128) << cp;
    EXPECT_EQ(std::u16string(wide, 128), u"\u3042" + ascii) << cp;
  }
}

TEST(Kernel32CodePage, Utf8RoundTripIncludingSurrogatePairs) {
  const char16_t wide[] = u"a\u00E9\u3042\U0001F600";
  char mb[16];
  int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, mb, sizeof mb, nullptr, nullptr);
  // The four characters take 1, 2, 3 and 4 bytes, plus the terminator: 11 in all.
  ASSERT_EQ(n, 1 + 2 + 3 + 4 + 1);
  char16_t back[8];
  // The last character needs a surrogate pair, so the way back gives 1 + 1 + 1 + 2 units and the
  // terminator, 6.
  ASSERT_EQ(MultiByteToWideChar(CP_UTF8, 0, mb, n, back, 8), 6);
  EXPECT_EQ(std::u16string(back), wide);
}

TEST(Kernel32CodePage, ShortBuffersAndBadArguments) {
  char16_t w[3] = {u'x', u'x', u'x'};
  SetLastError(0);
  // The text needs 4 units with its terminator and gets room for 3. The call returns 0 rather than
  // a shortened count.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, kSjis, -1, w, 3), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);
  char mb[5];
  EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, kWide, -1, mb, 5, nullptr, nullptr), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INSUFFICIENT_BUFFER);

  // In turn: a code page that is not supported here, a null source with a nonzero length, and a
  // source length of zero.
  struct { UINT cp; const char* mb; int cb; } bad[] = {{1252, "a", 1}, {CP_ACP, nullptr, 1}, {CP_ACP, "a", 0}};
  for (const auto& b : bad) {
    SetLastError(0);
    EXPECT_EQ(MultiByteToWideChar(b.cp, 0, b.mb, b.cb, w, 3), 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
  }
  BOOL used = FALSE;
  EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, u"a", 1, mb, 5, nullptr, &used), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_PARAMETER);
}

TEST(Kernel32CodePage, CharactersThatDoNotConvert) {
  // U+00E9 has no CP932 code: the default character stands in and is reported.
  char mb[8] = {};
  BOOL used = FALSE;
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"a\u00E9b", 3, mb, 8, nullptr, &used), 3);
  EXPECT_EQ(std::string(mb, 3), "a?b");
  EXPECT_TRUE(used);
  // The caller's own default character takes the place of the question mark.
  ASSERT_EQ(WideCharToMultiByte(CP_ACP, 0, u"\u00E9", 1, mb, 8, "*", &used), 1);
  EXPECT_EQ(mb[0], '*');

  // An undefined double-byte code and a lone lead byte at the end.
  char16_t w[8] = {};
  // The five bytes read as "a", one undefined pair, "b" and a lone lead byte, giving 4 units with
  // "b" at index 2. The literal is split because "b" is a hex digit and would otherwise join the
  // escape before it.
  ASSERT_EQ(MultiByteToWideChar(CP_ACP, 0, "a\x85\x40" "b\x82", 5, w, 8), 4);
  EXPECT_EQ(w[0], u'a');
  EXPECT_EQ(w[2], u'b');
  SetLastError(0);
  // With MB_ERR_INVALID_CHARS a lone lead byte fails the whole call, where the call without the
  // flag above still produced a unit for it.
  EXPECT_EQ(MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, "a\x82", 2, w, 8), 0);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NO_UNICODE_TRANSLATION);
  EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, "\xC3", 1, w, 8), 0);
}

}  // namespace
