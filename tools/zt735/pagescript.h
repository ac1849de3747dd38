// Page scripts: the documents `zt735 print` prints. A script is UTF-8 text,
// one drawing call per line; "page" begins a new page, and a drawing call
// before the first "page" begins the first page by itself. Blank lines and
// lines starting with "#" are ignored.
#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "win/wingdi.h"

namespace zt {

class PictureCache;

// Limits of a script, so that any input is read with bounded memory.
inline constexpr size_t kMaxLineBytes = 64 * 1024;
inline constexpr int kMaxPoints = 32;               // of a polygon or polyline
inline constexpr long kMaxCoordinate = 999999;      // coordinates and sizes, either sign

struct ScriptCall {
  int line = 0;
  std::string verb;
  std::vector<std::string> args;
  std::string rest;  // the text after the verb (text calls), the face of a font, the file of a picture
  // The reader reads every argument as a whole number once, as it splits the
  // line: how it reads, and its value when it is a number in range.
  enum Number : unsigned char { kNotNumber, kOutOfRange, kInRange };
  Number number[2 * kMaxPoints] = {};
  long value[2 * kMaxPoints] = {};
  int kind = -1;  // which call, for the drawer
  // The colour argument of a colour call, as the reader checked it.
  bool hasColour = false;
  COLORREF colour = 0;
};

// Reads a script as a stream, one call at a time, checking each line as it
// comes: a document is never held whole in memory, and a line longer than
// kMaxLineBytes, a NUL byte or bytes that are not UTF-8 stop the reading at
// once with the line's number. A UTF-8 byte-order mark is skipped.
class ScriptReader {
 public:
  explicit ScriptReader(FILE* in) : in_(in), read_(new char[kReadSize]), buffer_(new char[kMaxLineBytes]) {}
  // 1 with the next call ("page" included), 0 at the end, -1 on an error.
  int Next(ScriptCall& call);
  const std::string& error() const { return error_; }
  long long bytesRead() const { return bytes_; }

 private:
  static constexpr size_t kReadSize = 64 * 1024;
  // 1 with a line (in line_), 0 at the end, -1 on an error.
  int ReadLine();
  FILE* in_;
  std::unique_ptr<char[]> read_;  // what was read ahead, from pos_ to end_
  size_t pos_ = 0, end_ = 0;
  int failed_ = 0;                  // the error the stream reported
  std::unique_ptr<char[]> buffer_;  // a line that spans two reads
  std::string_view line_;
  int number_ = 0;
  long long calls_ = 0;  // the calls answered so far
  long long bytes_ = 0;
  std::string error_;
};

// Draws the calls of one page on a DC; the pens, brushes and fonts it makes
// are released with it. Pictures come through the document's `pictures`
// (without one, through a cache of the page's own).
class PageDrawer {
 public:
  explicit PageDrawer(HDC hdc, PictureCache* pictures = nullptr);
  ~PageDrawer();
  PageDrawer(const PageDrawer&) = delete;
  PageDrawer& operator=(const PageDrawer&) = delete;
  // False with a message naming the line when the call fails.
  bool Draw(const ScriptCall& call, std::string& error);

 private:
  bool Select(HGDIOBJ o, int kind);
  bool Run(const ScriptCall& c);
  HDC hdc_;
  HGDIOBJ made_[3] = {};  // the pen, brush and font this page selected
  std::string why_;       // why the last call failed, when the system's error does not say
  PictureCache* pictures_;
  std::unique_ptr<PictureCache> own_;  // the page's own, made when first needed
};

// The built-in sample document.
const char* SamplePageScript();
// The vocabulary and limits, for --help.
std::string PageScriptHelp();

}  // namespace zt
