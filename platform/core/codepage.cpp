// Code-page conversion through iconv, with the Windows rules for lengths,
// terminators, size queries and characters that do not convert.
#include "platform/core/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

#include "win/kernel32.h"

namespace plat {

namespace {

// Converts text between UTF-16 and two encodings, CP932 for the ANSI and OEM code pages and UTF-8
// for CP_UTF8. The length-checked entry points validate their arguments, convert the whole text
// into a temporary string, and only then answer a size query or copy to the caller's buffer.
// Decode and Encode copy plain ASCII directly and send other text through a per-thread iconv
// converter. Run drives that converter and leaves each sequence it cannot convert to a callback,
// which chooses the replacement and how far to skip.
enum class Cp { Ansi, Utf8, Bad };

Cp Classify(UINT codePage) {
  switch (codePage) {
    case CP_ACP:
    case CP_OEMCP:
    case kAnsiCodePage:
      return Cp::Ansi;
    case CP_UTF8:
      return Cp::Utf8;
    default:
      return Cp::Bad;
  }
}

// Anything but Ansi maps to UTF-8, so Bad has to be turned away before this is reached.
const char* IconvName(Cp cp) { return cp == Cp::Ansi ? "CP932" : "UTF-8"; }

// One converter per direction and code page, per thread (iconv_t keeps state).
class Converters {
 public:
  ~Converters() {
    for (auto& cd : cd_)
      if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  }
  // Slots 0 and 1 hold CP932 from and to wide, 2 and 3 the same for UTF-8; decoding UTF-8 thus
  // uses 2 + 1 = 3. A converter is opened on first use. A failed open leaves -1 in the slot, so
  // the next call tries again.
  iconv_t Get(Cp cp, bool toWide) {
    iconv_t& cd = cd_[(cp == Cp::Ansi ? 0 : 2) + (toWide ? 1 : 0)];
    if (cd == reinterpret_cast<iconv_t>(-1))
      cd = toWide ? iconv_open("UTF-16LE", IconvName(cp)) : iconv_open(IconvName(cp), "UTF-16LE");
    else
      iconv(cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return cd;
  }

 private:
  iconv_t cd_[4] = {reinterpret_cast<iconv_t>(-1), reinterpret_cast<iconv_t>(-1),
                    reinterpret_cast<iconv_t>(-1), reinterpret_cast<iconv_t>(-1)};
};

thread_local Converters t_converters;

// Whether the code page keeps the 128 ASCII characters as single bytes of
// the same value both ways, so that ASCII text needs no converter. Found out
// once from the converter itself.
bool AsciiIsIdentity(Cp cp) {
  auto check = [](Cp c) {
    iconv_t to = iconv_open(IconvName(c), "UTF-16LE"), from = iconv_open("UTF-16LE", IconvName(c));
    bool same = to != reinterpret_cast<iconv_t>(-1) && from != reinterpret_cast<iconv_t>(-1);
    char wide[256], narrow[128], back[256];
    for (int i = 0; i < 128; ++i) {
      wide[2 * i] = static_cast<char>(i);
      wide[2 * i + 1] = 0;
      narrow[i] = static_cast<char>(i);
    }
    char out[512];
    auto run = [&](iconv_t cd, char* in, size_t n, char* expect, size_t expectLen) {
      char* inp = in;
      char* outp = out;
      size_t inLeft = n, outLeft = sizeof out;
      return iconv(cd, &inp, &inLeft, &outp, &outLeft) != static_cast<size_t>(-1) && inLeft == 0 &&
             static_cast<size_t>(outp - out) == expectLen && std::memcmp(out, expect, expectLen) == 0;
    };
    // The expected result is copied out first because run takes its input through a non-const
    // pointer, and the second run needs the same wide bytes to compare with.
    std::memcpy(back, wide, sizeof back);
    same = same && run(to, wide, sizeof wide, narrow, sizeof narrow) && run(from, narrow, sizeof narrow, back, sizeof back);
    if (to != reinterpret_cast<iconv_t>(-1)) iconv_close(to);
    if (from != reinterpret_cast<iconv_t>(-1)) iconv_close(from);
    return same;
  };
  // Function statics are initialised once, even with several threads arriving together, so later
  // calls only read the two answers.
  static const bool ansi = check(Cp::Ansi), utf8 = check(Cp::Utf8);
  return cp == Cp::Ansi ? ansi : cp == Cp::Utf8 ? utf8 : false;
}

// An empty range counts as ASCII.
template <typename Unit>
bool AllAscii(const Unit* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (static_cast<uint32_t>(static_cast<std::make_unsigned_t<Unit>>(p[i])) >= 0x80) return false;
  return true;
}

// Bytes 0xA1 to 0xDF are left out of the lead range because they are single-byte half-width
// katakana.
bool IsSjisLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
bool IsSjisTrail(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// Runs iconv over the whole input. At a sequence that does not convert,
// onBad(pos) appends a replacement and returns how many input bytes to skip,
// or 0 to give up (false).
template <typename OnBad>
bool Run(iconv_t cd, const char* in, size_t n, std::string& out, OnBad onBad) {
  char buf[1024];
  char* inp = const_cast<char*>(in);
  size_t inLeft = n;
  while (inLeft > 0) {
    char* outp = buf;
    size_t outLeft = sizeof buf;
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buf, static_cast<size_t>(outp - buf));
    if (r != static_cast<size_t>(-1)) continue;
    // A full buffer is no error: its contents are already appended, and iconv has advanced inp, so
    // the loop resumes with the rest.
    if (errno == E2BIG) continue;
    size_t skip = onBad(static_cast<size_t>(inp - in), out);
    if (skip == 0) return false;
    // An input cut off in mid-character can leave fewer bytes than the callback asks to skip;
    // without the clamp inLeft would wrap around.
    if (skip > inLeft) skip = inLeft;
    inp += skip;
    inLeft -= skip;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  return true;
}

// Low byte first, to match the UTF-16LE bytes that iconv writes into the same string.
void AppendUnit(std::string& out, char16_t c) {
  out += static_cast<char>(c & 0xFF);
  out += static_cast<char>(c >> 8);
}

// Decodes n bytes; false when strict and a sequence is invalid.
bool Decode(Cp cp, const char* in, size_t n, std::u16string& result, bool strict) {
  if (AllAscii(in, n) && AsciiIsIdentity(cp)) {
    result.assign(in, in + n);
    return true;
  }
  iconv_t cd = t_converters.Get(cp, true);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string bytes;
  bool ok = Run(cd, in, n, bytes, [&](size_t pos, std::string& out) -> size_t {
    if (strict) return 0;
    const auto* u = reinterpret_cast<const unsigned char*>(in);
    if (cp == Cp::Ansi) {
      AppendUnit(out, u'\u30FB');  // the katakana middle dot Windows shows for an undefined code
      // Two bytes are skipped only if they form a lead and trail pair. For 0x81 0x20 just the lead
      // is replaced, and the space is converted normally on the next round.
      return (IsSjisLead(u[pos]) && pos + 1 < n && IsSjisTrail(u[pos + 1])) ? 2 : 1;
    }
    AppendUnit(out, u'\uFFFD');
    return 1;
  });
  if (!ok) return false;
  result.resize(bytes.size() / 2);
  std::memcpy(result.data(), bytes.data(), result.size() * 2);
  return true;
}

// Encodes n units; characters without a code become defaultChar (usedDefault set).
bool Encode(Cp cp, const char16_t* in, size_t n, std::string& result, const std::string& defaultChar,
            bool& usedDefault) {
  // This path overwrites result, while Run below appends to it, so callers pass an empty string.
  // usedDefault is only ever set here, so it must start out false.
  if (AllAscii(in, n) && AsciiIsIdentity(cp)) {
    result.assign(in, in + n);
    return true;
  }
  iconv_t cd = t_converters.Get(cp, false);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::string units(n * 2, '\0');
  for (size_t i = 0; i < n; ++i) {
    units[2 * i] = static_cast<char>(in[i] & 0xFF);
    units[2 * i + 1] = static_cast<char>(in[i] >> 8);
  }
  return Run(cd, units.data(), units.size(), result, [&](size_t pos, std::string& out) -> size_t {
    // Run reports a byte offset, and each unit takes two bytes: offset 6 is unit 3.
    size_t i = pos / 2;
    // A valid surrogate pair with no code is one character, so it yields one default character and
    // skips four bytes. Skipping two would strand the low surrogate and add a second replacement.
    bool pair = i + 1 < n && in[i] >= 0xD800 && in[i] <= 0xDBFF && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF;
    if (cp == Cp::Utf8) {
      out += "\xEF\xBF\xBD";  // a lone surrogate
    } else {
      out += defaultChar;
      usedDefault = true;
    }
    return pair ? 4 : 2;
  });
}

}  // namespace

int MbToWide(UINT codePage, DWORD flags, const char* mb, int cbMb, char16_t* wc, int cchWc) {
  Cp cp = Classify(codePage);
  if (cp == Cp::Bad || !mb || cbMb == 0 || cchWc < 0 || (cchWc > 0 && !wc)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Any negative length means terminated text, and the terminator is converted and counted: "AB"
  // gives 3. With an explicit length no terminator is added.
  size_t n = cbMb < 0 ? std::strlen(mb) + 1 : static_cast<size_t>(cbMb);
  std::u16string text;
  if (!Decode(cp, mb, n, text, (flags & MB_ERR_INVALID_CHARS) != 0)) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return 0;
  }
  // A size query still converts everything, so invalid input under MB_ERR_INVALID_CHARS fails here
  // as well.
  if (cchWc == 0) return static_cast<int>(text.size());
  // A buffer that is too small is left untouched; no partial text is copied.
  if (text.size() > static_cast<size_t>(cchWc)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(wc, text.data(), text.size() * sizeof(char16_t));
  return static_cast<int>(text.size());
}

int WideToMb(UINT codePage, DWORD /*flags*/, const char16_t* wc, int cchWc, char* mb, int cbMb,
             const char* defaultChar, BOOL* usedDefault) {
  Cp cp = Classify(codePage);
  // UTF-8 accepts neither a default character nor a usedDefault pointer, even if the text would
  // need no replacement.
  if (cp == Cp::Bad || !wc || cchWc == 0 || cbMb < 0 || (cbMb > 0 && !mb) ||
      (cp == Cp::Utf8 && (defaultChar || usedDefault))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = 0;
  if (cchWc < 0) {
    while (wc[n]) ++n;
    ++n;
  } else {
    n = static_cast<size_t>(cchWc);
  }
  // The default character is one character of the code page: one byte, or a lead and a trail byte.
  const bool given = defaultChar && *defaultChar;
  // The second byte is taken only after a lead byte and if it is not the terminator: "?x" gives
  // just "?".
  const bool dbcs = given && IsSjisLead(static_cast<unsigned char>(defaultChar[0])) && defaultChar[1];
  const std::string def = given ? std::string(defaultChar, dbcs ? 2 : 1) : std::string(1, '?');
  std::string text;
  bool used = false;
  if (!Encode(cp, wc, n, text, def, used)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Stored before the size checks, so a size query or a too-small buffer also reports whether a
  // replacement was needed.
  if (usedDefault) *usedDefault = used ? TRUE : FALSE;
  if (cbMb == 0) return static_cast<int>(text.size());
  if (text.size() > static_cast<size_t>(cbMb)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(mb, text.data(), text.size());
  return static_cast<int>(text.size());
}

int AnsiToWide(const char* mb, int cbMb, char16_t* wc, int cchWc) {
  return MbToWide(CP_ACP, 0, mb, cbMb, wc, cchWc);
}

int WideToAnsi(const char16_t* wc, int cchWc, char* mb, int cbMb) {
  return WideToMb(CP_ACP, 0, wc, cchWc, mb, cbMb, nullptr, nullptr);
}

// Not strict, so invalid bytes become middle dots; the result has exactly the view's text, with no
// terminator counted. If no converter can be opened, it is empty.
std::u16string AnsiToWide(std::string_view s) {
  std::u16string out;
  Decode(Cp::Ansi, s.data(), s.size(), out, false);
  return out;
}

std::string WideToAnsi(std::u16string_view s) {
  std::string out;
  bool used = false;
  Encode(Cp::Ansi, s.data(), s.size(), out, "?", used);
  return out;
}

}  // namespace plat
