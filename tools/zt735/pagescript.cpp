// Page scripts: parsing, drawing on a DC, and the built-in sample.
#include "tools/zt735/pagescript.h"
#include "tools/zt735/picture.h"
#include "tools/zt735/text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <type_traits>

#include "win/kernel32.h"

namespace zt {

namespace {

// A verb and how many arguments it takes (text calls: at least the minimum,
// the rest of the line is the text). A call's kind is its index here.
struct Verb {
  std::string_view name;
  int minArgs, maxArgs;
};
constexpr Verb kVerbs[] = {
    {"page", 0, 0},      {"pen", 1, 3},     {"brush", 1, 3},   {"font", 1, 2},    {"textcolor", 1, 1},
    {"bkcolor", 1, 1},   {"bkmode", 1, 1},  {"moveto", 2, 2},  {"lineto", 2, 2},  {"rect", 4, 4},
    {"ellipse", 4, 4},   {"polygon", 4, 2 * kMaxPoints}, {"polyline", 4, 2 * kMaxPoints}, {"text", 2, 2}, {"patblt", 4, 5},
    {"clip", 1, 4},      {"image", 4, 6},
};
// (kNewPage: the front end is built as one unit, where the sheet script's
// actions have a kPage of their own.)
enum Kind {
  kNewPage, kPen, kBrush, kFont, kTextColor, kBkColor, kBkMode, kMoveTo, kLineTo, kRect,
  kEllipse, kPolygon, kPolyline, kText, kPatBlt, kClip, kImage,
};
static_assert(std::size(kVerbs) == kImage + 1);
constexpr int MostArgs() {
  int most = 0;
  for (const Verb& v : kVerbs) most = v.maxArgs > most ? v.maxArgs : most;
  return most;
}
static_assert(MostArgs() <= static_cast<int>(std::extent_v<decltype(ScriptCall::number)>));

// Words are separated by the C locale's white space.
struct SpaceTable {
  bool space[256];
  constexpr SpaceTable() : space{} {
    for (int c = 0; c < 256; ++c) space[c] = c == ' ' || (c >= '\t' && c <= '\r');
  }
};
constexpr SpaceTable kSpace;
bool Space(char c) { return kSpace.space[static_cast<unsigned char>(c)]; }

// The next word of a line from pos (white space before it skipped); false
// when the line has none left.
bool NextWord(std::string_view line, size_t& pos, std::string_view& word) {
  const char* p = line.data() + pos;
  const char* const end = line.data() + line.size();
  while (p != end && Space(*p)) ++p;
  if (p == end) {
    pos = line.size();
    return false;
  }
  const char* const start = p;
  while (p != end && !Space(*p)) ++p;
  word = std::string_view(start, static_cast<size_t>(p - start));
  pos = static_cast<size_t>(p - line.data());
  return true;
}

int KindOf(std::string_view name) {
  for (size_t i = 0; i < std::size(kVerbs); ++i) {
    const std::string_view v = kVerbs[i].name;
    if (v.size() == name.size() && v[0] == name[0] && v == name) return static_cast<int>(i);
  }
  return -1;
}

// A word read as strtol reads a whole word in base 10: an optional sign, then
// digits to its end. A value beyond the range is only told apart as such.
ScriptCall::Number ReadNumber(std::string_view w, long& out) {
  size_t i = !w.empty() && (w[0] == '+' || w[0] == '-') ? 1 : 0;
  if (i == w.size()) return ScriptCall::kNotNumber;
  long v = 0;
  for (; i < w.size(); ++i) {
    const unsigned d = static_cast<unsigned char>(w[i]) - unsigned{'0'};
    if (d > 9) return ScriptCall::kNotNumber;
    if (v <= kMaxCoordinate) v = v * 10 + d;  // past the range it stays past it, without overflow
  }
  out = w[0] == '-' ? -v : v;
  return v <= kMaxCoordinate ? ScriptCall::kInRange : ScriptCall::kOutOfRange;
}

// Why number argument i is refused: not a number, or out of range.
std::string NumberProblem(const ScriptCall& c, size_t i, const char* what) {
  const std::string& s = c.args[i];
  if (c.number[i] == ScriptCall::kNotNumber) return std::string(what) + " '" + s + "' is not a whole number";
  return std::string(what) + " " + s + " is out of range (" + std::to_string(-kMaxCoordinate) + " to " +
         std::to_string(kMaxCoordinate) + ")";
}

// The value of every hex digit by its byte; -1 for the other bytes.
struct HexDigits {
  signed char value[256];
  constexpr HexDigits() : value{} {
    for (int i = 0; i < 256; ++i)
      value[i] = static_cast<signed char>(i >= '0' && i <= '9'   ? i - '0'
                                          : i >= 'a' && i <= 'f' ? i - 'a' + 10
                                          : i >= 'A' && i <= 'F' ? i - 'A' + 10
                                                                 : -1);
  }
};
constexpr HexDigits kHexDigits;
int HexDigit(char c) { return kHexDigits.value[static_cast<unsigned char>(c)]; }

// Six hex digits; other six-character words are read by strtoul as they
// always were.
bool ParseColor(std::string_view s, COLORREF& out) {
  if (s.size() != 6) return false;
  unsigned long rgb = 0;
  for (char ch : s) {
    const int d = HexDigit(ch);
    if (d < 0) {
      const std::string word(s);
      char* end = nullptr;
      rgb = std::strtoul(word.c_str(), &end, 16);
      if (!end || *end) return false;
      break;
    }
    rgb = rgb << 4 | static_cast<unsigned>(d);
  }
  out = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  return true;
}

int PenStyle(const std::string& s) {
  if (s == "solid") return PS_SOLID;
  if (s == "dash") return PS_DASH;
  if (s == "dot") return PS_DOT;
  if (s == "null") return PS_NULL;
  return -1;
}

int HatchStyle(const std::string& s) {
  static const char* kNames[] = {"horizontal", "vertical", "fdiagonal", "bdiagonal", "cross", "diagcross"};
  for (int i = 0; i < 6; ++i)
    if (s == kNames[i]) return i;
  return -1;
}

// The checks of one call's arguments beyond their count; empty when fine.
// A colour argument is kept read in the call.
std::string CheckCall(ScriptCall& c) {
  const auto& a = c.args;
  long n = 0;
  COLORREF col = 0;
  // Argument i as a number in range, into n.
  auto number = [&](size_t i) {
    if (c.number[i] != ScriptCall::kInRange) return false;
    n = c.value[i];
    return true;
  };
  auto allInts = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < a.size(); ++i)
      if (!number(i)) return false;
    return true;
  };
  // The first number argument that is refused, with the reason; empty when all are fine.
  auto badNumber = [&](size_t from, size_t to, const char* what) -> std::string {
    for (size_t i = from; i < to && i < a.size(); ++i)
      if (!number(i)) return NumberProblem(c, i, what);
    return {};
  };
  switch (c.kind) {
    case kPen:
      if (!ParseColor(a[0], col)) return "a colour is 6 hex digits RRGGBB";
      if (a.size() > 1 && (!number(1) || n < 0)) return "a pen width is a number of pixels";
      if (a.size() > 2 && PenStyle(a[2]) < 0) return "pen styles: solid dash dot null";
      break;
    case kBrush:
      if (std::string_view(a[0]) == "null") return a.size() == 1 ? "" : "'brush null' takes nothing more";
      if (std::string_view(a[0]) == "hatch") {
        if (a.size() != 3 || HatchStyle(a[1]) < 0 || !ParseColor(a[2], col))
          return "'brush hatch STYLE RRGGBB', styles: horizontal vertical fdiagonal bdiagonal cross diagcross";
        break;
      }
      if (a.size() != 1 || !ParseColor(a[0], col)) return "'brush RRGGBB', 'brush null' or 'brush hatch STYLE RRGGBB'";
      break;
    case kFont:
      if (!allInts(0, 2) || !number(0) || n <= 0) return "'font HEIGHT [WEIGHT] [FACE]', numbers in pixels";
      break;
    case kTextColor:
    case kBkColor:
      if (!ParseColor(a[0], col)) return "a colour is 6 hex digits RRGGBB";
      break;
    case kBkMode:
      if (a[0] != "opaque" && a[0] != "transparent") return "'bkmode opaque' or 'bkmode transparent'";
      break;
    case kClip:
      if (a.size() == 1 ? a[0] != "none" : a.size() != 4) return "'clip L T R B' or 'clip none'";
      if (a.size() == 4)
        if (std::string why = badNumber(0, 4, "the coordinate"); !why.empty()) return why;
      break;
    case kPolygon:
    case kPolyline:
      if (a.size() % 2) return "points are pairs of numbers X Y";
      if (std::string why = badNumber(0, a.size(), "the coordinate"); !why.empty()) return why;
      break;
    case kPatBlt:
      if (std::string why = badNumber(0, 4, "the number"); !why.empty()) return why + " ('patblt X Y W H [ROP]')";
      if (a.size() == 5 && std::strtoul(a[4].c_str(), nullptr, 16) == 0) return "a raster operation is hexadecimal";
      break;
    case kImage:
      if (!c.rest.empty()) {  // a picture file
        if (!allInts(0, 4)) return "'image X Y W H FILE', numbers in pixels";
        for (size_t i = 2; i < 4; ++i)
          if (!number(i) || n < 1 || n > kMaxPictureTarget)
            return "a picture is drawn 1 to " + std::to_string(kMaxPictureTarget) + " pixels wide and high";
        break;
      }
      if (a.size() == 5 || !allInts(0, a.size())) return "'image X Y W H [DW DH]' or 'image X Y W H FILE', numbers in pixels";
      for (size_t i = 2; i < a.size(); ++i)
        if (!number(i) || n < 1 || n > 4096) return "image sizes are 1 to 4096 pixels";
      break;
    default:
      return badNumber(0, a.size(), "the coordinate");
  }
  if (c.kind == kPen || c.kind == kBrush || c.kind == kTextColor || c.kind == kBkColor) {
    c.hasColour = true;
    c.colour = col;  // every path that reaches here read its colour into col
  }
  return "";
}

// Argument i of a checked call as a number; a call made by hand is read from its words.
int Int(const ScriptCall& c, size_t i) {
  if (c.number[i] == ScriptCall::kInRange) return static_cast<int>(c.value[i]);
  return static_cast<int>(std::strtol(c.args[i].c_str(), nullptr, 10));
}
COLORREF Color(const std::string& s) {
  COLORREF c = 0;
  ParseColor(s, c);
  return c;
}

}  // namespace

PageDrawer::PageDrawer(HDC hdc, PictureCache* pictures) : hdc_(hdc), pictures_(pictures) {}

PageDrawer::~PageDrawer() {
  SelectObject(hdc_, GetStockObject(BLACK_PEN));
  SelectObject(hdc_, GetStockObject(WHITE_BRUSH));
  SelectObject(hdc_, GetStockObject(SYSTEM_FONT));
  SelectClipRgn(hdc_, nullptr);
  for (HGDIOBJ o : made_)
    if (o) DeleteObject(o);
}

// Selects an object the page made; the one it replaces is deleted, so a page
// of many pens holds one at a time.
bool PageDrawer::Select(HGDIOBJ o, int kind) {
  if (!o) return false;
  if (!SelectObject(hdc_, o)) {
    DeleteObject(o);
    return false;
  }
  if (made_[kind]) DeleteObject(made_[kind]);
  made_[kind] = o;
  return true;
}

bool PageDrawer::Run(const ScriptCall& c) {
  HDC hdc = hdc_;
  enum { kMadePen, kMadeBrush, kMadeFont };
  const auto& a = c.args;
  auto I = [&c](size_t i) { return Int(c, i); };
  auto C = [&c](size_t i) { return c.hasColour ? c.colour : Color(c.args[i]); };
  const int kind = c.kind >= 0 ? c.kind : KindOf(c.verb);
  switch (kind) {
    case kPen: {
      int style = a.size() > 2 ? PenStyle(a[2]) : PS_SOLID;
      return Select(CreatePen(style, a.size() > 1 ? I(1) : 1, C(0)), kMadePen);
    }
    case kBrush:
      if (std::string_view(a[0]) == "null") return SelectObject(hdc, GetStockObject(NULL_BRUSH)) != nullptr;
      if (std::string_view(a[0]) == "hatch") return Select(CreateHatchBrush(HatchStyle(a[1]), C(2)), kMadeBrush);
      return Select(CreateSolidBrush(C(0)), kMadeBrush);
    case kFont: {
      std::u16string face = Wide(c.rest);
      return Select(CreateFontW(I(0), 0, 0, 0, a.size() > 1 ? I(1) : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                face.empty() ? nullptr : face.c_str()),
                    kMadeFont);
    }
    case kTextColor: return SetTextColor(hdc, C(0)) != CLR_INVALID;
    case kBkColor: return SetBkColor(hdc, C(0)) != CLR_INVALID;
    case kBkMode: return SetBkMode(hdc, a[0] == "opaque" ? OPAQUE : TRANSPARENT) != 0;
    case kMoveTo: return MoveToEx(hdc, I(0), I(1), nullptr);
    case kLineTo: return LineTo(hdc, I(0), I(1));
    case kRect: return Rectangle(hdc, I(0), I(1), I(2), I(3));
    case kEllipse: return Ellipse(hdc, I(0), I(1), I(2), I(3));
    case kPolygon:
    case kPolyline: {
      POINT pts[kMaxPoints];
      int n = 0;
      for (size_t i = 0; i + 1 < a.size() && n < kMaxPoints; i += 2) pts[n++] = POINT{I(i), I(i + 1)};
      return kind == kPolygon ? Polygon(hdc, pts, n) : Polyline(hdc, pts, n);
    }
    case kText: {
      std::u16string t = Wide(c.rest);
      return TextOutW(hdc, I(0), I(1), t.c_str(), static_cast<int>(t.size()));
    }
    case kPatBlt: {
      DWORD rop = a.size() == 5 ? static_cast<DWORD>(std::strtoul(a[4].c_str(), nullptr, 16)) : PATCOPY;
      return PatBlt(hdc, I(0), I(1), I(2), I(3), rop);
    }
    case kImage: {
      if (!c.rest.empty()) {
        if (!pictures_) {
          own_ = std::make_unique<PictureCache>();
          pictures_ = own_.get();
        }
        const Picture* picture = pictures_->Read(c.rest, why_);
        return picture && DrawPicture(hdc, I(0), I(1), I(2), I(3), *picture);
      }
      // A grey ramp, black on the left to white on the right, as a 24-bit DIB.
      int w = I(2), h = I(3);
      // One row is made and copied into every row, in a buffer kept for the
      // next image (a page of pictures would otherwise map and clear tens of
      // megabytes for each one). The ramp depends on its size alone, so a
      // buffer that already holds one of this size is drawn as it is.
      int stride = (w * 3 + 3) & ~3;
      static std::unique_ptr<uint8_t[]> bits;
      static size_t held = 0;
      static int madeW = 0, madeH = 0;
      if (madeW != w || madeH != h) {
        // Every byte is written below: the block is not cleared first.
        if (held < static_cast<size_t>(stride) * h) {
          bits.reset(new uint8_t[static_cast<size_t>(stride) * h]);
          held = static_cast<size_t>(stride) * h;
        }
        std::memset(&bits[3 * static_cast<size_t>(w)], 0, static_cast<size_t>(stride - 3 * w));  // row padding
        for (int x = 0; x < w; ++x) {
          uint8_t g = static_cast<uint8_t>(w > 1 ? x * 255 / (w - 1) : 0);
          bits[3 * static_cast<size_t>(x)] = bits[3 * static_cast<size_t>(x) + 1] =
              bits[3 * static_cast<size_t>(x) + 2] = g;
        }
        for (int y = 1; y < h; ++y)
          std::memcpy(&bits[static_cast<size_t>(y) * stride], bits.get(), static_cast<size_t>(stride));
        madeW = w;
        madeH = h;
      }
      BITMAPINFO bmi{};
      bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
      bmi.bmiHeader.biWidth = w;
      bmi.bmiHeader.biHeight = -h;  // top-down
      bmi.bmiHeader.biPlanes = 1;
      bmi.bmiHeader.biBitCount = 24;
      bmi.bmiHeader.biCompression = BI_RGB;
      int dw = a.size() == 6 ? I(4) : w, dh = a.size() == 6 ? I(5) : h;
      return StretchDIBits(hdc, I(0), I(1), dw, dh, 0, 0, w, h, bits.get(), &bmi, DIB_RGB_COLORS, SRCCOPY) != 0;
    }
    case kClip:
      if (a[0] == "none") return SelectClipRgn(hdc, nullptr) != ERROR;
      return IntersectClipRect(hdc, I(0), I(1), I(2), I(3)) != ERROR;
    default:
      return false;
  }
}

bool PageDrawer::Draw(const ScriptCall& c, std::string& error) {
  why_.clear();
  if (Run(c)) return true;
  if (!why_.empty())
    error = "line " + std::to_string(c.line) + ": " + why_;
  else
    error = "line " + std::to_string(c.line) + ": '" + c.verb + "' failed (" + WinError(GetLastError()) + ")";
  return false;
}

namespace {

// The length of the UTF-8 sequence at s[i], or 0 when it is not valid UTF-8.
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
  if (!n || i + n > s.size() || (n == 2 && c < 0xC2) || (n == 4 && c > 0xF4)) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((b(i + k) & 0xC0) != 0x80) return 0;
  if (n == 3 && ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) >= 0xA0))) return 0;  // overlong, surrogate
  if (n == 4 && ((c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) >= 0x90))) return 0;
  return n;
}

}  // namespace

int ScriptReader::ReadLine() {
  size_t n = 0;              // bytes of the line copied into buffer_
  const char* at = nullptr;  // or where it lies whole in read_
  bool any = false, newline = false;
  for (;;) {
    if (pos_ == end_) {
      pos_ = 0;
      end_ = failed_ ? 0 : std::fread(read_.get(), 1, kReadSize, in_);
      if (std::ferror(in_) && !failed_) failed_ = errno ? errno : EIO;
      if (end_ == 0) break;
    }
    any = true;
    const char* start = read_.get() + pos_;
    const size_t avail = end_ - pos_;
    const char* nl = static_cast<const char*>(std::memchr(start, '\n', avail));
    const size_t take = nl ? static_cast<size_t>(nl - start) : avail;
    if (n + take > kMaxLineBytes) {
      bytes_ += static_cast<long long>(kMaxLineBytes) + 1;
      error_ = "line " + std::to_string(number_ + 1) + ": longer than " + std::to_string(kMaxLineBytes) +
               " bytes; a page script is text with one call per line";
      return -1;
    }
    pos_ += take;
    if (nl && n == 0) {
      at = start;  // the whole line is here: no copy
      n = take;
    } else {
      std::memcpy(buffer_.get() + n, start, take);
      n += take;
    }
    if (nl) {
      ++pos_;
      newline = true;
      break;
    }
  }
  bytes_ += static_cast<long long>(n) + (newline ? 1 : 0);
  if (failed_ && !newline) {
    error_ = "cannot read: " + std::string(std::strerror(failed_));
    return -1;
  }
  if (!any) return 0;
  ++number_;
  std::string_view line(at ? at : buffer_.get(), n);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  for (size_t i = 0; i < line.size();) {
    if (line.size() - i >= 8) {  // eight ASCII bytes without a NUL at a time, most of any script
      uint64_t v;
      std::memcpy(&v, line.data() + i, 8);
      constexpr uint64_t kLow = 0x0101010101010101u, kHigh = 0x8080808080808080u;
      if (((v | ((v - kLow) & ~v)) & kHigh) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c != 0 && c < 0x80) {  // ASCII
      ++i;
      continue;
    }
    const size_t len = c == 0 ? 0 : Utf8Length(line, i);
    if (!len) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[i]));
      error_ = "line " + std::to_string(number_) + ", column " + std::to_string(i + 1) + ": byte " + byte +
               " is not UTF-8 text; a page script is text, not a binary file";
      return -1;
    }
    i += len;
  }
  line_ = line;
  return 1;
}

int ScriptReader::Next(ScriptCall& call) {
  for (;;) {
    const int got = ReadLine();
    if (got <= 0) return got;
    const std::string_view line = line_;
    const int number = number_;
    size_t pos = 0;
    call.line = number;
    call.verb.clear();
    call.args.clear();
    call.rest.clear();
    call.kind = -1;
    call.hasColour = false;
    std::string_view w;
    if (!NextWord(line, pos, w)) continue;
    call.verb.assign(w);
    if (w[0] == '#') continue;
    const int kind = KindOf(w);
    if (kind < 0) {
      error_ = "line " + std::to_string(number) + ": unknown call '" + call.verb + "'";
      // A first line that is no call: likely a file of another kind.
      if (!calls_) error_ += " (a document is a page script: see \"Page scripts\" in docs/scripts.md)";
      return -1;
    }
    const Verb& verb = kVerbs[kind];
    call.kind = kind;
    bool ended = false;  // a word was looked for and the line had none left
    while (static_cast<int>(call.args.size()) < verb.maxArgs) {
      if (!NextWord(line, pos, w)) {
        ended = true;
        break;
      }
      if (kind == kFont && call.args.size() == 1 && !std::isdigit(static_cast<unsigned char>(w[0]))) {
        call.rest = w;
        break;
      }
      const size_t i = call.args.size();
      call.number[i] = ReadNumber(w, call.value[i]);
      // A fifth word of an image call that is no number names a picture file (the rest of the line).
      if (kind == kImage && i == 4 && call.number[i] == ScriptCall::kNotNumber) {
        call.rest = w;
        break;
      }
      call.args.emplace_back(w);
    }
    // Text, font faces and picture files take the rest of the line after their fixed arguments.
    const bool takesRest = kind == kText || kind == kFont || (kind == kImage && !call.rest.empty());
    // The rest of the line after the last word taken, without the spaces before it.
    const size_t start = ended ? std::string_view::npos : line.find_first_not_of(' ', pos);
    const std::string_view tail = start == std::string_view::npos ? std::string_view() : line.substr(start);
    if (takesRest) {
      if (call.rest.empty())
        call.rest = tail;
      else if (!tail.empty())
        call.rest.append(" ").append(tail);
    } else if (!tail.empty()) {
      error_ = "line " + std::to_string(number) + ": too many arguments for '" + call.verb + "'";
      if (kind == kPolygon || kind == kPolyline) error_ += " (at most " + std::to_string(kMaxPoints) + " points)";
      return -1;
    }
    if (static_cast<int>(call.args.size()) < verb.minArgs) {
      error_ = "line " + std::to_string(number) + ": too few arguments for '" + call.verb + "'";
      return -1;
    }
    ++calls_;
    if (kind == kNewPage) return 1;
    std::string why = CheckCall(call);
    if (!why.empty()) {
      error_ = "line " + std::to_string(number) + ": " + why;
      return -1;
    }
    return 1;
  }
}

const char* SamplePageScript() {
  return "# The sample document: two pages of text, lines and shapes.\n"
         "page\n"
         "font 100 700 DejaVu Sans\n"
         "text 300 300 ZD-735 sample page 1\n"
         "font 50 400 DejaVu Sans\n"
         "text 300 500 Text, lines, rectangles, ellipses and patterns through the driver.\n"
         "pen 000000 4\n"
         "moveto 300 700\n"
         "lineto 4000 700\n"
         "brush C0C0C0\n"
         "rect 300 900 1800 2000\n"
         "brush hatch cross 404040\n"
         "ellipse 2200 900 3800 2000\n"
         "pen 000000 2 dash\n"
         "brush null\n"
         "polygon 300 2400 1200 2400 750 3200\n"
         "page\n"
         "font 100 700 DejaVu Sans\n"
         "text 300 300 ZD-735 sample page 2\n"
         "clip 300 600 2300 1600\n"
         "brush 808080\n"
         "patblt 300 600 4000 4000\n"
         "clip none\n"
         "pen 000000 8\n"
         "polyline 300 2000 1000 2600 1700 2000 2400 2600\n"
         "image 300 3000 64 16 1024 128\n";
}

std::string PageScriptHelp() {
  return std::string("A page script is text, one drawing call per line (coordinates in device pixels,\n"
         "colours RRGGBB in hex). 'page' begins a new page; a call before the first\n"
         "'page' begins page 1. Blank lines and lines starting with '#' are skipped.\n"
         "  page                          begin a page\n"
         "  pen RRGGBB [WIDTH [solid|dash|dot|null]]\n"
         "  brush RRGGBB | brush null | brush hatch STYLE RRGGBB\n"
         "                                (STYLE: horizontal vertical fdiagonal bdiagonal cross diagcross)\n"
         "  font HEIGHT [WEIGHT] [FACE]   select a font\n"
         "  textcolor RRGGBB, bkcolor RRGGBB, bkmode opaque|transparent\n"
         "  moveto X Y, lineto X Y        lines with the pen\n"
         "  rect L T R B, ellipse L T R B shapes with the pen and the brush\n"
         "  polygon X Y X Y ..., polyline X Y X Y ...\n"
         "  text X Y TEXT                 the rest of the line, UTF-8\n"
         "  patblt X Y W H [ROP]          a rectangle of the brush (ROP in hex, default F00021)\n"
         "  clip L T R B | clip none      limit drawing to a rectangle\n"
         "  image X Y W H [DW DH]         a W x H grey ramp, stretched to DW x DH\n"
         "  image X Y W H FILE            the picture of a PNG file (8-bit grey or 24-bit colour), scaled\n"
         "                                to W x H; FILE (the rest of the line) is a path of this system\n") +
         "Limits: lines of at most " + std::to_string(kMaxLineBytes) + " bytes, at most " +
         std::to_string(kMaxPoints) + " points per polygon or polyline, coordinates from " +
         std::to_string(-kMaxCoordinate) + " to " + std::to_string(kMaxCoordinate) + ".\nPictures: files of at most " +
         std::to_string(kMaxPictureFileBytes >> 20) + " MiB, " + std::to_string(kMaxPictureSide) + " pixels a side and " +
         std::to_string(kMaxPictureBytes >> 20) + " MiB decoded, drawn at most " + std::to_string(kMaxPictureTarget) +
         " pixels a side.\n";
}

}  // namespace zt
