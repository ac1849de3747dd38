// The command stream writer: every line of job output (PJL and QUILM2) is
// formatted into a 256-byte line and written to the device block's output
// road; raw byte blocks go straight to the stream.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdint>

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

// Formats one line and writes it; answers the bytes written (0: nothing). A
// line of 256 characters or more is a programming error: it is reported as an
// assertion (debug output and a debugger break), and only its first 255
// characters are written.
ULONG StreamPrintf(PDEV* pdev, const char* format, ...);

// Writes raw bytes into the output road; always answers TRUE. The road takes
// at most 65,535 bytes at a time; longer data is passed on in such pieces.
BOOL StreamWrite(PDEV* pdev, const void* bytes, ULONG length);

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
