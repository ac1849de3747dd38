#include <gtest/gtest.h>

#include <string>

#include "win/kernel32.h"

namespace {

TEST(Kernel32Strings, NullSafeCopiesAndComparisons) {
  EXPECT_EQ(lstrlenW(nullptr), 0);
  EXPECT_EQ(lstrlenA(nullptr), 0);
  char16_t buf[8] = {u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'x'};
  EXPECT_EQ(lstrcpyW(nullptr, u"a"), nullptr);
  EXPECT_EQ(lstrcpyW(buf, nullptr), nullptr);
  EXPECT_EQ(lstrcpynW(buf, u"abcdef", 4), buf);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(buf[4], u'x');  // nothing written past the limit
  lstrcpynW(buf, u"zz", 0);
  EXPECT_EQ(std::u16string(buf), u"abc");
  EXPECT_EQ(std::u16string(lstrcatW(buf, u"de")), u"abcde");

  struct {
    const char16_t* a;
    const char16_t* b;
    int cmp, cmpi;
  } cases[] = {
      {u"abc", u"abc", 0, 0},   {u"abc", u"ABC", -1, 0}, {u"ABC", u"abd", -1, -1},
      {u"ab", u"abc", -1, -1},  {u"b", u"A", 1, 1},      {nullptr, u"a", -1, -1},
      {u"a", nullptr, 1, 1},    {nullptr, nullptr, 0, 0}, {u"a_b", u"aB", -1, -1},
  };
  for (const auto& c : cases) {
    int cmp = lstrcmpW(c.a, c.b), cmpi = lstrcmpiW(c.a, c.b);
    EXPECT_EQ((cmp > 0) - (cmp < 0), c.cmp) << (c.a ? "a" : "null");
    EXPECT_EQ((cmpi > 0) - (cmpi < 0), c.cmpi);
  }
}

TEST(Kernel32Strings, WsprintfConversions) {
  char16_t out[1100];
  auto f = [&](const char16_t* fmt, auto... args) {
    int n = wsprintfW(out, fmt, args...);
    EXPECT_EQ(n, lstrlenW(out));
    return std::u16string(out);
  };
  EXPECT_EQ(f(u"%d|%i|%u", -12, 7, 3000000000u), u"-12|7|3000000000");
  EXPECT_EQ(f(u"%ld|%lu|%lx", (LONG)-5, (DWORD)0xFFFFFFFFu, (DWORD)0xBEEF), u"-5|4294967295|beef");
  EXPECT_EQ(f(u"%x %X %#x %08X", 255, 255, 255, 0xABCu), u"ff FF 0xff 00000ABC");
  EXPECT_EQ(f(u"[%5d][%-5d][%05d][%.3d]", 42, 42, -42, 7), u"[   42][42   ][-0042][007]");
  EXPECT_EQ(f(u"[%s][%-4s][%4s][%.2s]", u"\u3042b", u"ab", u"ab", u"abc"), u"[\u3042b][ab  ][  ab][ab]");
  EXPECT_EQ(f(u"%hs|%S", "narrow", "\x82\xA0"), u"narrow|\u3042");
  EXPECT_EQ(f(u"%c%c%%", u'A', 0x3042), u"A\u3042%");
  EXPECT_EQ(f(u"%s", (const char16_t*)nullptr), u"(null)");
  EXPECT_EQ(f(u" %ld mm", (LONG)210), u" 210 mm");

  // Output stops at 1023 units and a terminator.
  std::u16string big(2000, u'q');
  EXPECT_EQ(wsprintfW(out, u"%s", big.c_str()), 1023);
  EXPECT_EQ(out[1023], 0);
  // A width or precision far beyond the output (a format from a stored
  // list) fills the output and no more: it neither overflows nor runs on.
  EXPECT_EQ(wsprintfW(out, u"%99999999999999999999d", 5), 1023);
  EXPECT_EQ(out[1022], u' ');
  EXPECT_EQ(wsprintfW(out, u"%.99999999999999999999d|", 5), 1023);
  EXPECT_EQ(out[0], u'0');
  EXPECT_EQ(f(u"%.99999999999999999999s|", u"ab"), u"ab|");
}

TEST(Kernel32Strings, BoundedFormatNeverWritesPastItsBuffer) {
  char16_t out[8];
  for (auto& c : out) c = u'#';
  EXPECT_EQ(wnsprintfW(out, 5, u"%d-%s", 1234, u"xyz"), 4);
  EXPECT_EQ(std::u16string(out), u"1234");
  EXPECT_EQ(out[5], u'#');
  EXPECT_EQ(wnsprintfW(out, 0, u"abc"), 0);
  EXPECT_EQ(out[0], u'1');
  EXPECT_EQ(wnsprintfW(out, 8, u"%04X", 0x1Fu), 4);
  EXPECT_EQ(std::u16string(out), u"001F");
}

}  // namespace
