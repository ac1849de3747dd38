// The command stream writer and its formatter.
#include "pdl/zqcmn/streamnt.h"

#include <cstdint>
#include <cstring>

#include "base/splout.h"
#include "pdl/zqcmn/zqcmnnt.h"

namespace {

// "00" to "99": the digits of a number are taken two at a time.
struct DigitPairs {
  char text[200];
  constexpr DigitPairs() : text{} {
    for (int i = 0; i < 100; ++i) {
      text[2 * i] = static_cast<char>('0' + i / 10);
      text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
  }
};
constexpr DigitPairs kDigitPairs;

// Counts the digits first, then fills them in from the right, so the text lands in place with no
// reversing. No terminator is written; the returned end is the only mark of the length.
char* PutUnsigned(char* p, uint32_t v) {
  int n = 1;
  // At ten digits the test on n stops the loop first, so the bound, which no longer fits in 32
  // bits by then, is never compared.
  for (uint32_t bound = 10; n < 10 && v >= bound; bound *= 10) ++n;
  char* const end = p + n;
  char* q = end;
  // 12345 has five digits: "45" goes in, then "23", and the 1 left over is written below as a
  // single digit.
  while (v >= 100) {
    q -= 2;
    q[0] = kDigitPairs.text[2 * (v % 100)];
    q[1] = kDigitPairs.text[2 * (v % 100) + 1];
    v /= 100;
  }
  // One or two digits are left here, exactly filling the gap at p. Zero takes the other branch and
  // gives "0".
  if (v >= 10) {
    q[-2] = kDigitPairs.text[2 * v];
    q[-1] = kDigitPairs.text[2 * v + 1];
  } else {
    q[-1] = static_cast<char>('0' + v);
  }
  return end;
}

}  // namespace

char* PutDecimal(char* p, int32_t v) {
  if (v < 0) *p++ = '-';
  // Negating as unsigned keeps the lowest value defined: -2147483648 becomes 2147483648, which a
  // signed negation could not hold.
  return PutUnsigned(p, v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v));
}

char* PutFixed(char* p, int32_t v) {
  uint32_t mag = v < 0 ? 0u - static_cast<uint32_t>(v) : static_cast<uint32_t>(v);
  // The sign comes from v, not from the integer part, so -128 gives "-0.5" although its integer
  // part is 0.
  if (v < 0) *p++ = '-';
  p = PutUnsigned(p, mag >> 8);
  uint32_t f = mag & 0xFF;
  if (!f) return p;
  // Scales to hundred-thousandths, then rounds to thousandths. f = 1 gives 390, then 4 (".004"); f
  // = 255 gives 99609, then 996. The result stays below 1000, so no carry into the integer part is
  // needed.
  uint32_t q = (f * 100000 / 256 + 50) / 100;
  *p++ = '.';
  for (uint32_t div = 100; div; div /= 10) {
    *p++ = static_cast<char>('0' + q / div % 10);
    // Stops once the remaining digits are zeros: f = 128 gives q = 500 and ends after ".5".
    if (q % div == 0) break;
  }
  return p;
}

char* PutHex(char* p, uint32_t v) {
  static const char kDigits[] = "0123456789ABCDEF";
  if (v <= 0xFF) {  // a byte: always two digits
    p[0] = kDigits[v >> 4];
    p[1] = kDigits[v & 0xF];
    return p + 2;
  }
  // Eight digits hold any 32-bit value. They are collected lowest first and copied out backwards:
  // 0x1A3 is stored as 3, A, 1.
  char digits[8];
  int n = 0;
  do {
    digits[n++] = kDigits[v & 0xF];
    v >>= 4;
  } while (v);
  if (n < 2) digits[n++] = '0';
  while (n) *p++ = digits[--n];
  return p;
}

namespace {

// Appends to a fixed buffer, never past cap - 1, while counting the length
// the whole text would have.
class LineWriter {
 public:
  LineWriter(char* buf, size_t cap) : buf_(buf), cap_(cap) {}
  void Put(char c) {
    // The last slot is kept for the terminator. The count goes on after the buffer is full, which
    // is how a cut line is noticed.
    if (len_ + 1 < cap_) buf_[len_] = c;
    ++len_;
  }
  void Put(const char* s) {
    while (*s) Put(*s++);
  }
  void Put(const char* s, const char* end) {
    while (s < end) Put(*s++);
  }
  // Numbers go straight into the line where it has room for the longest.
  void Signed(int32_t v) {
    // The longest number, "-2147483648", has 11 characters. With less room the number is built
    // aside and passes through Put, which cuts it at the buffer's end but counts it whole.
    if (Room(11)) {
      len_ = static_cast<size_t>(PutDecimal(buf_ + len_, v) - buf_);
      return;
    }
    char text[12];
    Put(text, PutDecimal(text, v));
  }
  void Unsigned(uint32_t v) {
    if (Room(10)) {
      len_ = static_cast<size_t>(PutUnsigned(buf_ + len_, v) - buf_);
      return;
    }
    char text[12];
    Put(text, PutUnsigned(text, v));
  }
  void Hex(uint32_t v) {
    if (Room(8)) {
      len_ = static_cast<size_t>(PutHex(buf_ + len_, v) - buf_);
      return;
    }
    char text[8];
    Put(text, PutHex(text, v));
  }
  void Fixed(int32_t v) {
    // The longest text is a sign, seven digits, a point and three decimals: 12 characters.
    char text[16];
    Put(text, PutFixed(text, v));
  }
  // Whether n more characters still leave room for the terminator.
  bool Room(size_t n) const { return len_ < cap_ && cap_ - len_ > n; }
  size_t Finish() {
    // A cut line gets its terminator in the last slot; a buffer of size 0 is not touched.
    if (cap_) buf_[len_ < cap_ ? len_ : cap_ - 1] = 0;
    return len_;
  }

 private:
  char* buf_;
  size_t cap_;
  size_t len_ = 0;
};

}  // namespace

void DriverDebugPrint(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  EngDebugPrint("", format, ap);
  va_end(ap);
}

ULONG FormatCommand(char* buffer, size_t cap, const char* format, va_list args) {
  LineWriter out(buffer, cap);
  for (const char* p = format; p && *p; ++p) {
    if (*p != '%') {
      out.Put(*p);
      continue;
    }
    char conv = *++p;
    if (!conv) break;  // a "%" at the very end is dropped
    switch (conv) {
      // The single letter is the whole conversion: "%ld" would write the number and then a plain
      // "d".
      case 'd':
      case 'l':
        out.Signed(va_arg(args, int32_t));
        break;
      case 'u':
        out.Unsigned(va_arg(args, uint32_t));
        break;
      case 'X':
      case 'x':
        out.Hex(va_arg(args, uint32_t));
        break;
      case 'b':
        out.Put(va_arg(args, int32_t) ? "true" : "false");
        break;
      case 'c':
        out.Put(static_cast<char>(va_arg(args, int32_t) & 0xFF));
        break;
      case 's': {
        const char* s = va_arg(args, const char*);
        // A null string writes nothing, but its argument has been taken, so the later conversions
        // still match theirs.
        if (s) out.Put(s);
        break;
      }
      case 'f':
        out.Fixed(va_arg(args, int32_t));
        break;
      default:
        // Takes no argument; this is also how "%%" gives one percent sign.
        out.Put(conv);
        break;
    }
  }
  return static_cast<ULONG>(out.Finish());
}

ULONG StreamPrintf(PDEV* pdev, const char* format, ...) {
  char line[kStreamLineSize];
  va_list ap;
  va_start(ap, format);
  ULONG len = FormatCommand(line, sizeof line, format, ap);
  va_end(ap);
  if (len >= kStreamLineSize) {
    DriverDebugPrint("Assertion failed: %s (%d)\n", SourceFileName(__FILE__), __LINE__);
    EngDebugBreak();
    // The length is that of the uncut line, so it must be lowered before the write, which would
    // otherwise read past the end of the line buffer.
    len = kStreamLineSize - 1;
  }
  if (len > 0) StreamWrite(pdev, line, len);
  return len;
}

BOOL StreamWrite(PDEV* pdev, const void* bytes, ULONG length) {
  const PdevNative& nat = Native(pdev);
  // The stream hook comes first, which lets an open OutputBatch collect the bytes; then the
  // block's own write function, then the spooler buffer.
  PdevWriteFn road = nat.streamOut ? nat.streamOut : nat.write ? nat.write : SplBufferWrite;
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    ULONG piece = length < kMaxRoadWrite ? length : kMaxRoadWrite;
    road(pdev, p, piece);
    p += piece;
    length -= piece;
  }
  return TRUE;
}

OutputBatch::OutputBatch(PDEV* pdev) : pdev_(pdev) {
  PdevNative& nat = Native(pdev);
  // Leaving road_ null marks this object as not holding, and the destructor then does nothing.
  if (!nat.streamOut || GetJobState(pdev)->tabCaptureOn == 1) return;
  road_ = nat.streamOut;
  outer_ = static_cast<OutputBatch*>(nat.streamHold);
  nat.streamOut = Hold;
  nat.streamHold = this;
}

OutputBatch::~OutputBatch() {
  if (!road_) return;
  PdevNative& nat = Native(pdev_);
  // The hook and holder are restored before the flush, so the last bytes go out with the block as
  // it was before this hold.
  nat.streamOut = road_;
  nat.streamHold = outer_;
  Flush();
}

void OutputBatch::Flush() {
  if (!used_) return;
  const ULONG n = static_cast<ULONG>(used_);
  used_ = 0;
  road_(pdev_, bytes_, n);
}

BOOL OutputBatch::Hold(PDEV* pdev, const void* bytes, ULONG length) {
  auto* b = static_cast<OutputBatch*>(Native(pdev).streamHold);
  if (!b) return FALSE;  // not reached: the hook is ours only while a hold is open
  // With 4000 bytes held and 200 arriving, only 96 fit: the 4000 are written first and the 200
  // start a new hold.
  if (length > kSize - b->used_) {
    b->Flush();
    // A piece larger than the whole hold goes directly to the road; the flush before it keeps the
    // bytes in order.
    if (length > kSize) return b->road_(pdev, bytes, length);
  }
  std::memcpy(b->bytes_ + b->used_, bytes, length);
  b->used_ += length;
  return TRUE;
}

// Both helpers convert into n - 1 units, so the terminator never cuts a
// character in two, and also clear the last unit as callers expect.
ULONG AnsiToWideN(WCHAR* dest, const char* src, LONG n) {
  if (!dest) return 0;
  size_t srcLen = src ? std::strlen(src) : 0;
  // With n below 1 the caller must provide room for one unit per source byte plus the terminator.
  size_t cap = n < 1 ? srcLen + 1 : static_cast<size_t>(n);
  ULONG bytes = 0;
  EngMultiByteToUnicodeN(dest, static_cast<ULONG>((cap - 1) * 2), &bytes, const_cast<char*>(src ? src : ""),
                         static_cast<ULONG>(srcLen));
  dest[bytes / 2] = 0;
  dest[cap - 1] = 0;
  return bytes / 2;
}

ULONG WideToAnsiN(char* dest, const WCHAR* src, LONG n) {
  if (!dest) return 0;
  size_t srcLen = 0;
  if (src)
    while (src[srcLen]) ++srcLen;
  PWSTR from = const_cast<PWSTR>(src);
  size_t cap = static_cast<size_t>(n);
  if (n < 1) {
    // A first call without a destination asks for the size. If it fails, the capacity becomes 1
    // and the result is an empty string.
    INT need = EngWideCharToMultiByte(0, from, static_cast<INT>(srcLen * 2), nullptr, 0);
    cap = (need > 0 ? static_cast<size_t>(need) : 0) + 1;
  }
  ULONG bytes = 0;
  EngUnicodeToMultiByteN(dest, static_cast<ULONG>(cap - 1), &bytes, from, static_cast<ULONG>(srcLen * 2));
  dest[bytes] = 0;
  dest[cap - 1] = 0;
  return bytes;
}

// Points into the given path rather than copying, so the path must outlive the result. A path
// ending in a separator gives an empty name.
const char* SourceFileName(const char* path) {
  if (!path) return "";
  const char* name = path;
  for (const char* p = path; *p; ++p)
    if (*p == '\\' || *p == '/') name = p + 1;
  return name;
}
