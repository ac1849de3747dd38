// The command stream writer: every line of job output (PJL and QUILM2) is
// formatted into a 256-byte line and written to the device block's output
// road; raw byte blocks go straight to the stream.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/pdev.h"

// Size of the line buffer; every line the driver writes is shorter.
inline constexpr size_t kStreamLineSize = 256;

// Formats `format` into `buffer` (cap bytes, cap >= 1): at most cap - 1
// characters and a terminating zero. Conversions, each taking one 32-bit
// argument: %d %l signed, %u unsigned, %X %x hexadecimal (upper case, at
// least 2 digits), %b "true"/"false", %c one character, %s a string, %f 24.8
// fixed point; any other character after "%" is copied, a "%" at the end is
// dropped. Answers the length of the whole line, which is cap or more when
// the line was cut.
ULONG FormatCommand(char* buffer, size_t cap, const char* format, va_list args);

// The numbers of the formatter without a line around them, for writers that
// build their lines themselves: v in decimal (%d, at most 11 characters) or
// in upper-case hexadecimal of at least two digits (%x, at most 8), written
// at p; each answers the end of what it wrote.
char* PutDecimal(char* p, int32_t v);
char* PutHex(char* p, uint32_t v);
// v in 24.8 fixed point as %f writes it (at most 13 characters): the integer
// part, then up to three decimals of the fraction rounded to thousandths,
// without trailing zeros.
char* PutFixed(char* p, int32_t v);

// Formats one line and writes it; answers the bytes written (0: nothing). A
// line of 256 characters or more is a programming error: it is reported as an
// assertion (debug output and a debugger break), and only its first 255
// characters are written.
ULONG StreamPrintf(PDEV* pdev, const char* format, ...);

// Writes raw bytes into the output road; always answers TRUE. The road takes
// at most 65,535 bytes at a time; longer data is passed on in such pieces.
BOOL StreamWrite(PDEV* pdev, const void* bytes, ULONG length);

// Collects commands into one line of its own and writes them as one piece
// (a path of dozens of points is then one write, not one per point); what is
// written is the same bytes, in the same order, as writing every piece. A
// tab capture takes a write whole or drops it, so while one runs every piece
// is written as it ends, as it would be on its own. The numbers are written
// as the formatter writes them, without it.
template <size_t Size>
class BasicStreamBatch {
 public:
  static constexpr size_t kSize = Size;
  static_assert(kSize >= 64);

  // (A single line is one write in any case: it need not ask.)
  explicit BasicStreamBatch(PDEV* pdev) : pdev_(pdev), pieces_(kSize > 64 && GetJobState(pdev)->tabCaptureOn == 1) {}
  ~BasicStreamBatch() { Flush(); }
  BasicStreamBatch(const BasicStreamBatch&) = delete;
  BasicStreamBatch& operator=(const BasicStreamBatch&) = delete;

  template <size_t N>
  void Put(const char (&text)[N]) {
    Put(text, N - 1);
  }
  void Put(const char* text, size_t n) {
    if (n > kSize - used_) Flush();
    if (n > kSize) {
      StreamWrite(pdev_, text, static_cast<ULONG>(n));
      wrote_ = true;
      return;
    }
    std::memcpy(line_ + used_, text, n);
    used_ += n;
  }
  // v as %d writes it.
  void Decimal(int32_t v) {
    if (kSize - used_ < 11) Flush();
    used_ = static_cast<size_t>(PutDecimal(line_ + used_, v) - line_);
  }
  // v as %X writes it.
  void Hex(uint32_t v) {
    if (kSize - used_ < 8) Flush();
    used_ = static_cast<size_t>(PutHex(line_ + used_, v) - line_);
  }
  // v as %f writes it.
  void Fixed(int32_t v) {
    if (kSize - used_ < 13) Flush();
    used_ = static_cast<size_t>(PutFixed(line_ + used_, v) - line_);
  }
  // The end of what would be one write.
  void Piece() {
    if (pieces_) Flush();
  }
  void Flush() {
    if (used_) {
      StreamWrite(pdev_, line_, static_cast<ULONG>(used_));
      wrote_ = true;
    }
    used_ = 0;
  }
  // Whether every piece is written as it ends.
  bool pieces() const { return pieces_; }
  // What is collected and not yet written, and whether it is all there was.
  const char* text() const { return line_; }
  size_t size() const { return used_; }
  bool whole() const { return !wrote_; }

 private:
  PDEV* pdev_;
  bool pieces_;
  bool wrote_ = false;
  size_t used_ = 0;
  char line_[kSize];
};
using StreamBatch = BasicStreamBatch<2048>;
// One short command line.
using StreamLine = BasicStreamBatch<64>;

// Holds what one drawing call writes through StreamWrite and hands it on to
// the road in large writes when the call ends or the hold is full: the road
// gets the same bytes in the same order, in far fewer writes. While it is
// held, the block's stream hook points here. Nothing is held while a tab
// capture runs (it takes each write whole or drops it).
class OutputBatch {
 public:
  explicit OutputBatch(PDEV* pdev);
  ~OutputBatch();
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

 private:
  static BOOL Hold(PDEV* pdev, const void* bytes, ULONG length);
  void Flush();
  static constexpr size_t kSize = 4096;
  PDEV* pdev_;
  PdevWriteFn road_ = nullptr;  // the hook it replaces; null: not holding
  OutputBatch* outer_ = nullptr;
  size_t used_ = 0;
  char bytes_[kSize];
};

// Widens an ANSI string into n characters of dest (n < 1: the source's
// length plus one); dest[n - 1] is always 0. Answers the characters before
// the terminator.
ULONG AnsiToWideN(WCHAR* dest, const char* src, LONG n);
// Narrows a UTF-16 string into n bytes of dest (n < 1: the converted length
// plus one); dest[n - 1] is always 0 and no double-byte character is cut.
// Answers the bytes before the terminator.
ULONG WideToAnsiN(char* dest, const WCHAR* src, LONG n);

// A line of debug output (EngDebugPrint with an empty prefix).
void DriverDebugPrint(const char* format, ...);
// The part of a path after its last backslash (or slash), for debug lines.
const char* SourceFileName(const char* path);
