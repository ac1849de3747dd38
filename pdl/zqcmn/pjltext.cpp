// Texts that go into a PJL line.
#include "pdl/zqcmn/pjltext.h"

#include <vector>

#include "pdl/zqcmn/streamnt.h"

// Turns a document name, user name or similar text into bytes that fit a PJL line and a fixed
// buffer. The wide entry point measures its text, converts it into a temporary buffer and hands
// that to the byte version, which does the filtering and cutting for both. The byte version walks
// the text once and uses the lead-byte test to tell pairs from single bytes, so a cut falls
// between characters. Nothing is kept between calls.
bool IsAnsiLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Returns the number of bytes written without the terminator. Each replacement is one byte for one
// byte, so the result is shorter than the source only when the buffer runs out.
size_t PjlLineText(char* out, size_t cap, const char* src) {
  // With cap 0 the subtraction cap - 1 below would wrap to a huge limit. This exit writes nothing,
  // not even a terminator.
  if (!out || cap == 0) return 0;
  size_t n = 0;
  // A null source is read as empty text, which leaves just the terminator in the buffer.
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src ? src : ""); *p;) {
    // A lead byte directly before the terminator has no partner and takes the single-byte path.
    // Taking it as a pair would carry p past the end of the text.
    if (IsAnsiLeadByte(*p) && p[1]) {
      // A pair goes in whole or ends the copy. With cap 4 there is room for 3 bytes: one letter
      // and a pair fit, but after two letters 2 + 2 > 3 stops the loop and the result is the two
      // letters.
      if (n + 2 > cap - 1) break;
      out[n++] = static_cast<char>(*p++);
      out[n++] = static_cast<char>(*p++);
      continue;
    }
    if (n + 1 > cap - 1) break;
    unsigned char c = *p++;
    // A CR LF becomes two blanks, not one. The test is on an unsigned byte, so half-width katakana
    // at 0xA1 to 0xDF are not mistaken for control characters.
    if (c < 0x20 || c == 0x7F) c = ' ';
    if (c == '"') c = '\'';
    out[n++] = static_cast<char>(c);
  }
  // Both checks in the loop keep n at cap - 1 or below, so the terminator has a place even after a
  // cut.
  out[n] = 0;
  return n;
}

// A null source counts as zero units, and out and cap follow the rules of PjlLineText.
size_t PjlLineTextW(char* out, size_t cap, const WCHAR* src) {
  // Two bytes per unit hold any conversion; the cut happens in PjlLineText.
  size_t units = 0;
  if (src)
    while (src[units]) ++units;
  // The extra byte is for the terminator: 3 units give 7 bytes, and an empty or null text still
  // gives 1, so data() points to real storage.
  std::vector<char> ansi(2 * units + 1);
  WideToAnsiN(ansi.data(), src, static_cast<LONG>(ansi.size()));
  return PjlLineText(out, cap, ansi.data());
}
