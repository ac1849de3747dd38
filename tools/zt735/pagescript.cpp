// Page scripts: parsing, drawing on a DC, and the built-in sample.
#include "tools/zt735/pagescript.h"
#include "tools/zt735/text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#include "win/kernel32.h"

namespace zt {

namespace {

// A verb and how many arguments it takes (text calls: at least the minimum,
// the rest of the line is the text).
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

// Words are separated by the C locale's white space.
bool Space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The next word of a line from pos (white space before it skipped); false
// when the line has none left.
bool NextWord(const std::string& line, size_t& pos, std::string& word) {
  while (pos < line.size() && Space(line[pos])) ++pos;
  if (pos == line.size()) return false;
  const size_t start = pos;
  while (pos < line.size() && !Space(line[pos])) ++pos;
  word.assign(line, start, pos - start);
  return true;
}

const Verb* FindVerb(std::string_view name) {
  for (const Verb& v : kVerbs)
    if (name == v.name) return &v;
  return nullptr;
}

bool IsInt(const std::string& s) {
  char* end = nullptr;
  errno = 0;
  std::strtol(s.c_str(), &end, 10);
  return !s.empty() && end && *end == 0;
}

bool ParseInt(const std::string& s, long& out) {
  char* end = nullptr;
  errno = 0;
  out = std::strtol(s.c_str(), &end, 10);
  return !s.empty() && end && *end == 0 && errno == 0 && out >= -kMaxCoordinate && out <= kMaxCoordinate;
}

// Why a number argument is refused: not a number, or out of range.
std::string NumberProblem(const std::string& s, const char* what) {
  if (!IsInt(s)) return std::string(what) + " '" + s + "' is not a whole number";
  return std::string(what) + " " + s + " is out of range (" + std::to_string(-kMaxCoordinate) + " to " +
         std::to_string(kMaxCoordinate) + ")";
}

bool ParseColor(const std::string& s, COLORREF& out) {
  if (s.size() != 6) return false;
  char* end = nullptr;
  unsigned long rgb = std::strtoul(s.c_str(), &end, 16);
  if (!end || *end) return false;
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
std::string CheckCall(const ScriptCall& c) {
  const auto& a = c.args;
  const std::string_view verb = c.verb;  // compares by length first
  long n;
  COLORREF col;
  auto allInts = [&](size_t from, size_t to) {
    for (size_t i = from; i < to && i < a.size(); ++i)
      if (!ParseInt(a[i], n)) return false;
    return true;
  };
  // The first number argument that is refused, with the reason; empty when all are fine.
  auto badNumber = [&](size_t from, size_t to, const char* what) -> std::string {
    for (size_t i = from; i < to && i < a.size(); ++i)
      if (!ParseInt(a[i], n)) return NumberProblem(a[i], what);
    return {};
  };
  if (verb == "pen") {
    if (!ParseColor(a[0], col)) return "a colour is 6 hex digits RRGGBB";
    if (a.size() > 1 && (!ParseInt(a[1], n) || n < 0)) return "a pen width is a number of pixels";
    if (a.size() > 2 && PenStyle(a[2]) < 0) return "pen styles: solid dash dot null";
  } else if (verb == "brush") {
    if (a[0] == "null") return a.size() == 1 ? "" : "'brush null' takes nothing more";
    if (a[0] == "hatch") {
      if (a.size() != 3 || HatchStyle(a[1]) < 0 || !ParseColor(a[2], col))
        return "'brush hatch STYLE RRGGBB', styles: horizontal vertical fdiagonal bdiagonal cross diagcross";
      return "";
    }
    if (a.size() != 1 || !ParseColor(a[0], col)) return "'brush RRGGBB', 'brush null' or 'brush hatch STYLE RRGGBB'";
  } else if (verb == "font") {
    if (!allInts(0, 2) || !ParseInt(a[0], n) || n <= 0) return "'font HEIGHT [WEIGHT] [FACE]', numbers in pixels";
  } else if (verb == "textcolor" || verb == "bkcolor") {
    if (!ParseColor(a[0], col)) return "a colour is 6 hex digits RRGGBB";
  } else if (verb == "bkmode") {
    if (a[0] != "opaque" && a[0] != "transparent") return "'bkmode opaque' or 'bkmode transparent'";
  } else if (verb == "clip") {
    if (a.size() == 1 ? a[0] != "none" : a.size() != 4) return "'clip L T R B' or 'clip none'";
    if (a.size() == 4)
      if (std::string why = badNumber(0, 4, "the coordinate"); !why.empty()) return why;
  } else if (verb == "polygon" || verb == "polyline") {
    if (a.size() % 2) return "points are pairs of numbers X Y";
    if (std::string why = badNumber(0, a.size(), "the coordinate"); !why.empty()) return why;
  } else if (verb == "patblt") {
    if (std::string why = badNumber(0, 4, "the number"); !why.empty()) return why + " ('patblt X Y W H [ROP]')";
    if (a.size() == 5 && std::strtoul(a[4].c_str(), nullptr, 16) == 0) return "a raster operation is hexadecimal";
  } else if (verb == "image") {
    if (a.size() == 5 || !allInts(0, a.size())) return "'image X Y W H [DW DH]', numbers in pixels";
    for (size_t i = 2; i < a.size(); ++i)
      if (!ParseInt(a[i], n) || n < 1 || n > 4096) return "image sizes are 1 to 4096 pixels";
  } else if (std::string why = badNumber(0, a.size(), "the coordinate"); !why.empty()) {
    return why;
  }
  return "";
}

int Int(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }
COLORREF Color(const std::string& s) {
  COLORREF c = 0;
  ParseColor(s, c);
  return c;
}

}  // namespace

PageDrawer::PageDrawer(HDC hdc) : hdc_(hdc) {}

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
  enum { kPen, kBrush, kFont };
  const auto& a = c.args;
  const std::string_view v = c.verb;  // compares by length first
  if (v == "pen") {
    int style = a.size() > 2 ? PenStyle(a[2]) : PS_SOLID;
    return Select(CreatePen(style, a.size() > 1 ? Int(a[1]) : 1, Color(a[0])), kPen);
  }
  if (v == "brush") {
    if (a[0] == "null") return SelectObject(hdc, GetStockObject(NULL_BRUSH)) != nullptr;
    if (a[0] == "hatch") return Select(CreateHatchBrush(HatchStyle(a[1]), Color(a[2])), kBrush);
    return Select(CreateSolidBrush(Color(a[0])), kBrush);
  }
  if (v == "font") {
    std::u16string face = Wide(c.rest);
    return Select(CreateFontW(Int(a[0]), 0, 0, 0, a.size() > 1 ? Int(a[1]) : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0,
                              0, 0, 0, face.empty() ? nullptr : face.c_str()),
                  kFont);
  }
  if (v == "textcolor") return SetTextColor(hdc, Color(a[0])) != CLR_INVALID;
  if (v == "bkcolor") return SetBkColor(hdc, Color(a[0])) != CLR_INVALID;
  if (v == "bkmode") return SetBkMode(hdc, a[0] == "opaque" ? OPAQUE : TRANSPARENT) != 0;
  if (v == "moveto") return MoveToEx(hdc, Int(a[0]), Int(a[1]), nullptr);
  if (v == "lineto") return LineTo(hdc, Int(a[0]), Int(a[1]));
  if (v == "rect") return Rectangle(hdc, Int(a[0]), Int(a[1]), Int(a[2]), Int(a[3]));
  if (v == "ellipse") return Ellipse(hdc, Int(a[0]), Int(a[1]), Int(a[2]), Int(a[3]));
  if (v == "polygon" || v == "polyline") {
    std::vector<POINT> pts;
    for (size_t i = 0; i + 1 < a.size(); i += 2) pts.push_back(POINT{Int(a[i]), Int(a[i + 1])});
    int n = static_cast<int>(pts.size());
    return v == "polygon" ? Polygon(hdc, pts.data(), n) : Polyline(hdc, pts.data(), n);
  }
  if (v == "text") {
    std::u16string t = Wide(c.rest);
    return TextOutW(hdc, Int(a[0]), Int(a[1]), t.c_str(), static_cast<int>(t.size()));
  }
  if (v == "patblt") {
    DWORD rop = a.size() == 5 ? static_cast<DWORD>(std::strtoul(a[4].c_str(), nullptr, 16)) : PATCOPY;
    return PatBlt(hdc, Int(a[0]), Int(a[1]), Int(a[2]), Int(a[3]), rop);
  }
  if (v == "image") {
    // A grey ramp, black on the left to white on the right, as a 24-bit DIB.
    int w = Int(a[2]), h = Int(a[3]);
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
    int dw = a.size() == 6 ? Int(a[4]) : w, dh = a.size() == 6 ? Int(a[5]) : h;
    return StretchDIBits(hdc, Int(a[0]), Int(a[1]), dw, dh, 0, 0, w, h, bits.get(), &bmi, DIB_RGB_COLORS,
                         SRCCOPY) != 0;
  }
  if (v == "clip") {
    if (a[0] == "none") return SelectClipRgn(hdc, nullptr) != ERROR;
    return IntersectClipRect(hdc, Int(a[0]), Int(a[1]), Int(a[2]), Int(a[3])) != ERROR;
  }
  return false;
}

bool PageDrawer::Draw(const ScriptCall& c, std::string& error) {
  if (Run(c)) return true;
  error = "line " + std::to_string(c.line) + ": '" + c.verb + "' failed (" + WinError(GetLastError()) + ")";
  return false;
}

namespace {

// The length of the UTF-8 sequence at s[i], or 0 when it is not valid UTF-8.
size_t Utf8Length(const std::string& s, size_t i) {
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

int ScriptReader::ReadLine(std::string& line) {
  line.clear();
  int ch;
  bool any = false;
  while ((ch = getc_unlocked(in_)) != EOF) {
    any = true;
    ++bytes_;
    if (ch == '\n') break;
    if (line.size() >= kMaxLineBytes) {
      error_ = "line " + std::to_string(number_ + 1) + ": longer than " + std::to_string(kMaxLineBytes) +
               " bytes; a page script is text with one call per line";
      return -1;
    }
    line.push_back(static_cast<char>(ch));
  }
  if (ferror(in_)) {
    error_ = "cannot read: " + std::string(std::strerror(errno));
    return -1;
  }
  if (!any) return 0;
  ++number_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (number_ == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  for (size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c != 0 && c < 0x80) {  // ASCII, most of any script
      ++i;
      continue;
    }
    const size_t n = c == 0 ? 0 : Utf8Length(line, i);
    if (!n) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(line[i]));
      error_ = "line " + std::to_string(number_) + ", column " + std::to_string(i + 1) + ": byte " + byte +
               " is not UTF-8 text; a page script is text, not a binary file";
      return -1;
    }
    i += n;
  }
  return 1;
}

int ScriptReader::Next(ScriptCall& call) {
  std::string& line = line_;
  std::string w;
  for (;;) {
    const int got = ReadLine(line);
    if (got <= 0) return got;
    const int number = number_;
    size_t pos = 0;
    call.line = number;
    call.verb.clear();
    call.args.clear();
    call.rest.clear();
    if (!NextWord(line, pos, call.verb) || call.verb[0] == '#') continue;
    const Verb* verb = FindVerb(call.verb);
    if (!verb) {
      error_ = "line " + std::to_string(number) + ": unknown call '" + call.verb + "'";
      return -1;
    }
    // Text and font faces take the rest of the line after their fixed arguments.
    const std::string_view name = call.verb;  // compares by length first
    const bool takesRest = name == "text" || name == "font";
    bool ended = false;  // a word was looked for and the line had none left
    while (static_cast<int>(call.args.size()) < verb->maxArgs) {
      if (!NextWord(line, pos, w)) {
        ended = true;
        break;
      }
      if (name == "font" && call.args.size() == 1 && !std::isdigit(static_cast<unsigned char>(w[0]))) {
        call.rest = w;
        break;
      }
      call.args.push_back(w);
    }
    // The rest of the line after the last word taken, without the spaces before it.
    const size_t start = ended ? std::string::npos : line.find_first_not_of(' ', pos);
    const std::string tail = start == std::string::npos ? "" : line.substr(start);
    if (takesRest) {
      call.rest = call.rest.empty() ? tail : tail.empty() ? call.rest : call.rest + " " + tail;
    } else if (!tail.empty()) {
      error_ = "line " + std::to_string(number) + ": too many arguments for '" + call.verb + "'";
      if (call.verb == "polygon" || call.verb == "polyline")
        error_ += " (at most " + std::to_string(kMaxPoints) + " points)";
      return -1;
    }
    if (static_cast<int>(call.args.size()) < verb->minArgs) {
      error_ = "line " + std::to_string(number) + ": too few arguments for '" + call.verb + "'";
      return -1;
    }
    if (name == "page") return 1;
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
         "  image X Y W H [DW DH]         a W x H grey ramp, stretched to DW x DH\n") +
         "Limits: lines of at most " + std::to_string(kMaxLineBytes) + " bytes, at most " +
         std::to_string(kMaxPoints) + " points per polygon or polyline, coordinates from " +
         std::to_string(-kMaxCoordinate) + " to " + std::to_string(kMaxCoordinate) + ".\n";
}

}  // namespace zt
