// Wide-string calls (null-safe the way Windows is) and the wsprintf formatter.
#include <algorithm>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/core/codepage.h"
#include "win/kernel32.h"

namespace {

char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// Writes into out[0..cap-1], always leaving room for the terminator.
class Sink {
 public:
  Sink(char16_t* out, size_t cap) : out_(out), cap_(cap) {}
  void Put(char16_t c) {
    if (n_ + 1 < cap_) out_[n_++] = c;
  }
  void Put(const char16_t* s, size_t len) {
    for (size_t i = 0; i < len; ++i) Put(s[i]);
  }
  size_t Finish() {
    if (cap_) out_[n_] = 0;
    return n_;
  }

 private:
  char16_t* out_;
  size_t cap_;
  size_t n_ = 0;
};

// One conversion: %[-][#][0][width][.precision][h|l]type.
struct Spec {
  bool left = false, zero = false, alt = false;
  size_t width = 0;
  long precision = -1;  // none
  bool narrow = false, shortArg = false;
  char16_t type = 0;    // 0: the format ended inside the conversion
};

// A run of digits, at most `limit` (a width or precision beyond what the
// output can hold shows nothing more, and must not overflow).
size_t Digits(const char16_t*& p, size_t limit) {
  size_t n = 0;
  while (*p >= u'0' && *p <= u'9') {
    n = std::min(limit, n * 10 + static_cast<size_t>(*p++ - u'0'));
  }
  return n;
}

// Reads the conversion after a '%'; p is left on its type letter.
Spec ParseSpec(const char16_t*& p, size_t cap) {
  Spec s;
  for (;; ++p) {
    if (*p == u'-') s.left = true;
    else if (*p == u'0') s.zero = true;
    else if (*p == u'#') s.alt = true;
    else break;
  }
  s.width = Digits(p, cap);
  if (*p == u'.') {
    ++p;
    s.precision = static_cast<long>(Digits(p, cap));
  }
  if (*p == u'h') {
    s.narrow = s.shortArg = true;
    ++p;
  } else if (*p == u'l' || *p == u'w') {
    ++p;
  }
  s.type = *p;
  return s;
}

// %c and %C: one character (narrow ones through the code page).
std::u16string FormatChar(const Spec& s, va_list* ap) {
  int v = va_arg(*ap, int);
  if (s.narrow || s.type == u'C') {
    char b = static_cast<char>(v);
    return plat::AnsiToWide(std::string_view(&b, 1));
  }
  return std::u16string(1, static_cast<char16_t>(v));
}

// %s and %S: a string, at most precision characters of it.
std::u16string FormatString(const Spec& s, va_list* ap) {
  std::u16string body;
  if (s.narrow || s.type == u'S') {
    const char* text = va_arg(*ap, const char*);
    body = text ? plat::AnsiToWide(std::string_view(text)) : u"(null)";
  } else {
    const char16_t* text = va_arg(*ap, const char16_t*);
    body = text ? std::u16string(text) : u"(null)";
  }
  if (s.precision >= 0 && body.size() > static_cast<size_t>(s.precision)) body.resize(static_cast<size_t>(s.precision));
  return body;
}

// %d %i %u %x %X %p: a 32-bit number (16-bit with h), its digits in `body`
// and its sign or 0x in `prefix`.
void FormatNumber(Spec s, va_list* ap, std::u16string& prefix, std::u16string& body) {
  uint32_t u;
  bool negative = false;
  if (s.type == u'p') {
    u = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(va_arg(*ap, void*)));
    if (s.precision < 0) s.precision = 8;
  } else if (s.type == u'd' || s.type == u'i') {
    int32_t v = va_arg(*ap, int32_t);
    if (s.shortArg) v = static_cast<int16_t>(v);
    negative = v < 0;
    u = negative ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  } else {
    u = va_arg(*ap, uint32_t);
    if (s.shortArg) u = static_cast<uint16_t>(u);
  }
  const bool decimal = s.type == u'd' || s.type == u'i' || s.type == u'u';
  const unsigned base = decimal ? 10 : 16;
  const char* digits = (s.type == u'x') ? "0123456789abcdef" : "0123456789ABCDEF";
  std::u16string num;
  do {
    num.insert(num.begin(), static_cast<char16_t>(digits[u % base]));
    u /= base;
  } while (u);
  if (s.precision == 0 && num == u"0") num.clear();
  while (s.precision > 0 && num.size() < static_cast<size_t>(s.precision)) num.insert(num.begin(), u'0');
  if (negative) prefix.assign(1, u'-');
  if (s.alt && base == 16 && s.type != u'p') prefix = (s.type == u'x') ? u"0x" : u"0X";
  body = num;
}

// The converted text padded to the width: on the right, with zeros after
// the sign of a number, or on the left.
void PutPadded(Sink& sink, const Spec& s, bool numeric, const std::u16string& prefix, const std::u16string& body) {
  const size_t len = prefix.size() + body.size();
  const size_t pad = s.width > len ? s.width - len : 0;
  if (s.left) {
    sink.Put(prefix.data(), prefix.size());
    sink.Put(body.data(), body.size());
    for (size_t i = 0; i < pad; ++i) sink.Put(u' ');
  } else if (s.zero && numeric) {
    sink.Put(prefix.data(), prefix.size());
    for (size_t i = 0; i < pad; ++i) sink.Put(u'0');
    sink.Put(body.data(), body.size());
  } else {
    for (size_t i = 0; i < pad; ++i) sink.Put(s.zero ? u'0' : u' ');
    sink.Put(prefix.data(), prefix.size());
    sink.Put(body.data(), body.size());
  }
}

// The wsprintf conversions: %[-][#][0][width][.precision][h|l]type with the
// types c C d i u x X s S p %. "l" reads a 32-bit value (LONG, DWORD).
size_t Format(char16_t* out, size_t cap, const char16_t* fmt, va_list ap) {
  Sink sink(out, cap);
  va_list args;
  va_copy(args, ap);
  for (const char16_t* p = fmt; *p; ++p) {
    if (*p != u'%') {
      sink.Put(*p);
      continue;
    }
    const char16_t* start = p++;
    const Spec spec = ParseSpec(p, cap);
    if (!spec.type) {  // a lone '%' at the end is written as it stands
      sink.Put(start, static_cast<size_t>(p - start));
      break;
    }
    std::u16string body, prefix;
    bool numeric = false;
    switch (spec.type) {
      case u'%': body = u"%"; break;
      case u'c':
      case u'C': body = FormatChar(spec, &args); break;
      case u's':
      case u'S': body = FormatString(spec, &args); break;
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'p':
        numeric = true;
        FormatNumber(spec, &args, prefix, body);
        break;
      default:  // an unknown type letter is written without its '%'
        body.assign(1, spec.type);
        break;
    }
    PutPadded(sink, spec, numeric, prefix, body);
  }
  va_end(args);
  return sink.Finish();
}

constexpr size_t kWsprintfMax = 1024;  // units, terminator included

}  // namespace

extern "C" int lstrlenW(LPCWSTR s) {
  if (!s) return 0;
  int n = 0;
  while (s[n]) ++n;
  return n;
}

extern "C" int lstrlenA(LPCSTR s) { return s ? static_cast<int>(std::strlen(s)) : 0; }

extern "C" LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
  if (!dst || !src) return nullptr;
  LPWSTR d = dst;
  while ((*d++ = *src++) != 0) {
  }
  return dst;
}

extern "C" LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int maxLength) {
  if (!dst || !src) return nullptr;
  if (maxLength <= 0) return dst;
  int i = 0;
  for (; i + 1 < maxLength && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

extern "C" LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) {
  if (!dst || !src) return nullptr;
  lstrcpyW(dst + lstrlenW(dst), src);
  return dst;
}

// Windows compares by word sort: letters without case first, then a lower-case
// letter before its upper-case form.
extern "C" int lstrcmpW(LPCWSTR a, LPCWSTR b) {
  if (!a || !b) return (a == b) ? 0 : (a ? 1 : -1);
  int tie = 0;
  for (size_t i = 0;; ++i) {
    char16_t x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return tie;
    if (!tie && a[i] != b[i]) tie = (a[i] == x) ? -1 : 1;  // the lower-case one comes first
  }
}

extern "C" int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
  if (!a || !b) return (a == b) ? 0 : (a ? 1 : -1);
  for (size_t i = 0;; ++i) {
    char16_t x = Lower(a[i]), y = Lower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}

extern "C" int wvsprintfW(LPWSTR out, LPCWSTR fmt, va_list args) {
  if (!out || !fmt) return 0;
  return static_cast<int>(Format(out, kWsprintfMax, fmt, args));
}

extern "C" int wsprintfW(LPWSTR out, LPCWSTR fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintfW(out, fmt, ap);
  va_end(ap);
  return n;
}

extern "C" int wnsprintfW(LPWSTR out, int cchOut, LPCWSTR fmt, ...) {
  if (!out || !fmt || cchOut <= 0) return 0;
  va_list ap;
  va_start(ap, fmt);
  size_t n = Format(out, static_cast<size_t>(cchOut), fmt, ap);
  va_end(ap);
  return static_cast<int>(n);
}
