// The pictures of the previews, drawn to the places the previews put them:
// the sheet of the page-layout picture (64 x 92 upright, 92 x 64 turned) with
// its marks, the icons of the machine picture (37 x 40 in the top row, 37 x 36
// in the bottom row) and the layers of the device picture (150 x 96, all
// centred on one point). Each figure is drawn once with a transparent field;
// its role makes a mask, an image over its mask, or a plain picture of it.
#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "artkit.h"
#include "srtables.h"

namespace sr {

namespace {

// Columns and rows of an N-up picture code on a w x h area.
std::pair<int, int> Grid(int code, int w, int h) {
  static constexpr std::pair<int, int> kCells[6] = {{1, 1}, {2, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 4}};
  auto [a, b] = kCells[code % 8 < 6 ? code % 8 : 0];
  return w >= h ? std::pair{a, b} : std::pair{b, a};
}

// The cells of an N-up picture: pages with text, or the frame lines between
// and around them (t pixels wide).
void GridCells(Art& a, int x, int y, int w, int h, int code, bool text, uint8_t line, int t) {
  auto [cols, rows] = Grid(code, w, h);
  if (!text) {
    a.Frame(x, y, w, h, line, t);
    for (int c = 1; c < cols; ++c) a.Fill(x + c * w / cols - t / 2, y, t, h, line);
    for (int r = 1; r < rows; ++r) a.Fill(x, y + r * h / rows - t / 2, w, t, line);
    return;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const int cx = x + c * w / cols, cy = y + r * h / rows;
      const int cw = x + (c + 1) * w / cols - cx, ch = y + (r + 1) * h / rows - cy;
      a.Page(cx + 1, cy + 1, cw - 2, ch - 2, kSilver);
    }
}

// Sheet sizes of the page-layout picture.
constexpr int kLong = 92, kShort = 64;
int SheetW(bool turned) { return turned ? kLong : kShort; }
int SheetH(bool turned) { return turned ? kShort : kLong; }

// ---- Pictures by id ---------------------------------------------------------
struct ArtRow {
  uint32_t first, last;  // ids
  PictureRole role;
  int w, h;              // size, or 0 to ask size()
  void (*paint)(Art&, uint32_t id);
  std::pair<int, int> (*size)(uint32_t id);
};

void Sheet(Art& a, uint32_t id) {
  a.Frame(0, 0, a.w(), a.h(), kGrey);
  a.Fill(a.w() - 1, 1, 1, a.h() - 1, kBlack);
  a.Fill(1, a.h() - 1, a.w() - 1, 1, kBlack);
  // booklets: the spine or the fold of the spread
  const uint32_t k = id >= 15072 ? (id - 15072) % 3 : id >= 15002 && id <= 15007 ? (id - 15002) % 3 : 9;
  const uint32_t arrangement = id >= 15002 && id <= 15007 ? (k == 0 ? 1 : k == 1 ? 0 : 2) : k;
  if (arrangement == 0) a.Fill(a.w() - 4, 0, 3, a.h(), kGrey);
  if (arrangement == 1) a.Fill(1, 0, 3, a.h(), kGrey);
  if (arrangement == 2) a.Dashed(a.w() / 2, 1, a.w() / 2, a.h() - 2, kGrey);
  // A booklet's base picture shows its pages: one beside the spine, or the
  // two of the spread.
  if (id >= 15072 && arrangement == 2) {
    a.Page(6, 6, a.w() / 2 - 10, a.h() - 12, kSilver);
    a.Page(a.w() / 2 + 4, 6, a.w() / 2 - 10, a.h() - 12, kSilver);
  } else if (id >= 15072) {
    a.Page(arrangement == 1 ? 10 : 6, 8, a.w() - 16, a.h() - 16, kSilver);
  }
}
std::pair<int, int> SheetSize(uint32_t id) {
  const uint32_t k = id >= 15070 ? id - 15070 : id - 15000;
  // upright: 15000, 15070; booklet arrangements 0 and 1 upright, 2 turned
  bool turned = k == 1;
  if (id >= 15002 && id <= 15007) turned = (id - 15002) % 3 == 2;
  if (id >= 15072) turned = (id - 15072) % 3 == 2;
  return {SheetW(turned), SheetH(turned)};
}

// N-up frames: index = code x 2 + turned; 15080.. codes 0-5, 15092.. codes 8-13.
int NupIndex(uint32_t id) { return id < 15092 ? static_cast<int>(id - 15080) : static_cast<int>(id - 15092) + 16; }
std::pair<int, int> NupSize(uint32_t id) {
  const int i = NupIndex(id);
  const bool turned = i % 2, two = i >= 16;
  if (two) return turned ? std::pair{37, 48} : std::pair{48, 37};
  return turned ? std::pair{74, 48} : std::pair{48, 74};
}
void Nup(Art& a, uint32_t id) { GridCells(a, 0, 0, a.w(), a.h(), NupIndex(id) / 2, true, kGrey, 1); }

// Border masks: P 15200.., 15210.. (two pages), 15220.., 15230..; L +5.
struct BorderKind {
  bool two, turned;
  int code;
  bool dotted;
};
BorderKind Border(uint32_t id) {
  const uint32_t k = id - 15200, group = k / 10, n = k % 10;
  const bool two = group % 2, turned = n >= 5;
  return {two, turned, static_cast<int>(n % 5) + 1, group >= 2};
}
std::pair<int, int> BorderSize(uint32_t id) {
  if (id >= 15240) {
    const bool two = id >= 15242, turned = id % 2;
    if (two) return turned ? std::pair{41, 52} : std::pair{52, 41};
    return {SheetW(turned), SheetH(turned)};
  }
  const BorderKind b = Border(id);
  if (b.two) return b.turned ? std::pair{41, 52} : std::pair{52, 41};
  return {SheetW(b.turned), SheetH(b.turned)};
}
// The second set (15220..) is the dotted border: the same lines, two pixels
// drawn and two left out.
void BorderMask(Art& a, uint32_t id) {
  const BorderKind b = Border(id);
  if (b.two) GridCells(a, 2, 2, a.w() - 4, a.h() - 4, b.code, false, kBlack, 1);
  else if (b.turned) GridCells(a, 9, 8, 74, 48, b.code, false, kBlack, 1);
  else GridCells(a, 8, 9, 48, 74, b.code, false, kBlack, 1);
  if (!b.dotted) return;
  for (int y = 0; y < a.h(); ++y)
    for (int x = 0; x < a.w(); ++x)
      if ((x + y) / 2 % 2) a.Px(x, y, 255);
}
void Solid(Art& a, uint32_t) { a.Fill(0, 0, a.w(), a.h(), kBlack); }

// Binding margin strips 15060..15067: (side - 1) x 2 + turned.
std::pair<int, int> MarginSize(uint32_t id) {
  const uint32_t k = id - 15060, side = k / 2 + 1;
  const bool turned = k % 2;
  return side <= 2 ? std::pair{4, SheetH(turned)} : std::pair{SheetW(turned), 4};
}
void Margin(Art& a, uint32_t) {
  a.Fill(0, 0, a.w(), a.h(), kSilver);
  for (int i = -a.h(); i < a.w(); i += 3) a.Line(i, 0, i + a.h(), a.h(), kGrey);
}

// Order arrows: mask ids and their places in the four groups (single P, single
// L, two P, two L); the size keeps the arrow centred on its page.
struct OrderKind {
  int order;  // 1..6
  bool turned, two;
};
OrderKind Order(uint32_t mask) {
  static constexpr uint32_t kMasks[4][6] = {{15136, 15138, 15120, 15122, 15124, 15126},
                                            {15140, 15142, 15128, 15130, 15132, 15134},
                                            {15166, 15168, 15150, 15152, 15154, 15156},
                                            {15170, 15172, 15158, 15160, 15162, 15164}};
  for (int g = 0; g < 4; ++g)
    for (int o = 0; o < 6; ++o)
      if (kMasks[g][o] == mask) return {o + 1, (g % 2) != 0, g >= 2};
  return {1, false, false};
}
std::pair<int, int> OrderSize(uint32_t id) {
  const OrderKind k = Order(id - (id % 2));
  static constexpr std::pair<int, int> kSingleP[6] = {{12, 48}, {12, 48}, {38, 60}, {38, 60}, {38, 62}, {44, 62}};
  static constexpr std::pair<int, int> kSingleL[6] = {{48, 12}, {48, 12}, {62, 40}, {62, 40}, {60, 38}, {66, 38}};
  static constexpr std::pair<int, int> kTwoP[6] = {{28, 15}, {28, 15}, {44, 33}, {44, 33}, {44, 33}, {48, 33}};
  static constexpr std::pair<int, int> kTwoL[6] = {{15, 28}, {15, 28}, {33, 44}, {33, 44}, {35, 44}, {35, 44}};
  const auto& t = k.two ? (k.turned ? kTwoL : kTwoP) : (k.turned ? kSingleL : kSingleP);
  return t[k.order - 1];
}
void OrderArrow(Art& a, uint32_t id) {
  const OrderKind k = Order(id - (id % 2));
  const int m = 3, r = a.w() - 1 - m, b = a.h() - 1 - m;
  if (k.order <= 2) {
    const bool across = a.w() >= a.h();
    if (across) k.order == 1 ? a.Arrow(m, a.h() / 2, r, a.h() / 2, kRed) : a.Arrow(r, a.h() / 2, m, a.h() / 2, kRed);
    else k.order == 1 ? a.Arrow(a.w() / 2, m, a.w() / 2, b, kRed) : a.Arrow(a.w() / 2, b, a.w() / 2, m, kRed);
    return;
  }
  const bool mirror = k.order == 4 || k.order == 6;
  auto X = [&](int x) { return mirror ? a.w() - 1 - x : x; };
  if (k.order <= 4) {  // rows first: a Z
    a.Line(X(m), m, X(r), m, kRed, 2);
    a.Line(X(r), m, X(m), b, kRed, 2);
    a.Arrow(X(m), b, X(r), b, kRed);
  } else {  // columns first: an N
    a.Line(X(m), m, X(m), b, kRed, 2);
    a.Line(X(m), b, X(r), m, kRed, 2);
    a.Arrow(X(r), m, X(r), b, kRed);
  }
}

// One page per sheet: a small page marked 1.
void OnePage(Art& a, uint32_t) {
  a.Fill(0, 0, a.w(), a.h(), kWhite);
  a.Frame(0, 0, a.w(), a.h(), kBlue);
  const int cx = a.w() / 2, top = 3, bottom = a.h() - 4;
  a.Line(cx, top, cx, bottom, kBlue);
  a.Line(cx, top, cx - 2, top + 2, kBlue);
  a.Line(cx - 2, bottom, cx + 2, bottom, kBlue);
  for (int x : {0, a.w() - 1})  // rounded corners, where the list shows through
    for (int y : {0, a.h() - 1}) a.Px(x, y, 255);
}

// Staples: first part (a shadow, SRCAND) 15040.., second part 15020.. (image)
// and 15030.. (mask). Offsets 0, 1: codes 1 and 2 (corners); 2..4: codes 3..5
// upright; 5..7: codes 3..5 turned.
std::pair<int, int> StapleSize(uint32_t id) {
  const uint32_t k = id % 10;
  if (k <= 1) return {16, 16};
  const bool turned = k >= 5;
  const uint32_t code = (turned ? k - 5 : k - 2) + 3;
  return code == 5 ? std::pair{SheetW(turned), 12} : std::pair{12, SheetH(turned)};
}
void Staple(Art& a, uint32_t id) {
  const uint32_t k = id % 10;
  // The staple itself (over its mask) is steel grey; its shadow silver.
  const bool shadow = id < 15020 || id >= 15040;
  const uint8_t v = shadow ? kSilver : id < 15030 ? kGrey : kBlack;
  auto bar = [&](int x0, int y0, int x1, int y1) { a.Line(x0 + shadow, y0 + shadow, x1 + shadow, y1 + shadow, v, 2); };
  if (k == 0) bar(3, 9, 9, 3);
  else if (k == 1) bar(a.w() - 4, 9, a.w() - 10, 3);
  else if (a.w() == 12) {  // two staples along a side
    const int x = (k == 3 || k == 6) ? a.w() - 5 : 4;
    bar(x, a.h() / 4 - 4, x, a.h() / 4 + 4);
    bar(x, 3 * a.h() / 4 - 4, x, 3 * a.h() / 4 + 4);
  } else {
    bar(a.w() / 4 - 4, 4, a.w() / 4 + 4, 4);
    bar(3 * a.w() / 4 - 4, 4, 3 * a.w() / 4 + 4, 4);
  }
}

void Hole(Art& a, uint32_t) { a.Disc(3, 3, 3, kGrey); }

// Duplex-side marks (opaque): the page with its back shown by a dashed edge.
std::pair<int, int> DuplexSideSize(uint32_t id) {
  static constexpr std::pair<int, int> kSizes[4] = {{42, 64}, {62, 44}, {29, 42}, {44, 29}};
  return kSizes[id - 15110];
}
void DuplexSide(Art& a, uint32_t) {
  a.Fill(0, 0, a.w(), a.h(), kWhite);
  a.Page(2, 2, a.w() - 2, a.h() - 2, kGrey);
  a.Dashed(0, 0, a.w() - 3, 0, kGrey);
  a.Dashed(0, 0, 0, a.h() - 3, kGrey);
}

// Margin-mode-2 marks: dashed edges of the shifted image, along the binding
// side (sides 1 and 2) or across it (sides 3 and 4).
struct Mode2Kind {
  bool along;
  int w, h;
};
Mode2Kind Mode2(uint32_t id) {
  if (id < 15258) {
    const uint32_t k = id - 15250;
    const bool along = k % 2 == 0, turned = k >= 4;
    if (!turned) return along ? Mode2Kind{true, 56, 90} : Mode2Kind{false, 62, 84};
    return along ? Mode2Kind{true, 84, 62} : Mode2Kind{false, 90, 56};
  }
  const uint32_t mask = (id >= 15263 && id <= 15267) || id >= 15273 ? id - 5 : id;
  if (mask == 15258) return {true, 56, 43};
  if (mask <= 15262) return {false, 62, 40};
  if (mask <= 15271) return {true, 40, 62};
  return {false, 43, 56};
}
std::pair<int, int> Mode2Size(uint32_t id) { return {Mode2(id).w, Mode2(id).h}; }
void Mode2Mark(Art& a, uint32_t id) {
  if (Mode2(id).along) {
    a.Dashed(0, 0, 0, a.h() - 1, kTeal);
    a.Dashed(a.w() - 1, 0, a.w() - 1, a.h() - 1, kTeal);
  } else {
    a.Dashed(0, 0, a.w() - 1, 0, kTeal);
    a.Dashed(0, a.h() - 1, a.w() - 1, a.h() - 1, kTeal);
  }
}

// Duplex binding marks: a green turn-over arrow.
void Binding(Art& a, uint32_t) {
  a.Ring(8, 8, 6, kGreen);
  a.Fill(8, 2, 9, 13, 255);  // keep the left half of the ring
  a.Arrow(8, 14, 15, 14, kGreen);
  a.Line(8, 2, 14, 2, kGreen, 2);
}

// Zoom marks: a magnifier with + (15010, 15011) or - (15012, 15013).
void Zoom(Art& a, uint32_t id) {
  const bool plus = (id - 15010) % 4 < 2;
  a.Disc(6, 6, 5, kWhite);
  a.Ring(6, 6, 5, kBlue);
  a.Line(10, 10, 14, 14, kBlue, 2);
  a.Fill(4, 6, 5, 1, kBlue);
  if (plus) a.Fill(6, 4, 1, 5, kBlue);
}

// ---- Machine picture ---------------------------------------------------------
void Watermark(Art& a, uint32_t id) {
  const uint32_t v = id % 10 % 3;
  if (v == 2) a.Line(6, 33, 28, 8, kSilver, 3);
  a.Page(4, 2, 27, 35);
  if (v == 1) a.Line(6, 33, 28, 8, kBlue, 3);
  if (v == 2) a.Line(6, 33, 28, 8, kCyan, 1);
}

void Overlay(Art& a, uint32_t id) {
  const uint32_t v = id == 15839 || id == 15840 ? 4 : id % 10 % 3 + 1;
  a.Page(4, 2, 27, 35);
  if (v == 2) {  // a form being registered
    a.Frame(7, 6, 21, 27, kRed);
    a.Fill(7, 13, 21, 1, kRed);
    a.Arrow(30, 22, 36, 30, kRed);
  } else if (v >= 3) {
    a.Frame(7, 6, 21, 27, v == 4 ? kDarkRed : kMagenta);
    a.Fill(7, 13, 21, 1, v == 4 ? kDarkRed : kMagenta);
    a.Fill(17, 13, 1, 20, v == 4 ? kDarkRed : kMagenta);
  }
}

// Feed side codes 0..12: the paper stack of the feeder; each code draws the
// part of the stack it stands for, so later ones lie on earlier ones.
int FeedCode(uint32_t id) {
  if (id >= 15612) return static_cast<int>(id % 15612 % 3) + 10;  // 15612.. / 15615..
  const uint32_t k = (id - 15570) % 10;
  return k == 9 ? 0 : static_cast<int>(k) + 1;
}
void Feed(Art& a, uint32_t id) {
  const int code = FeedCode(id >= 15615 ? id - 3 : id >= 15580 && id <= 15589 ? id - 10 : id);
  auto sheet = [&](int y, uint8_t v) {
    a.Fill(3, y, 30, 3, v);
    a.Frame(3, y, 30, 3, kGrey);
  };
  switch (code) {
    case 0: sheet(6, kWhite); break;
    case 1: sheet(6, kBlue); break;
    case 2: sheet(6, kGreen); a.Fill(8, 7, 12, 1, kBlack); break;
    case 3: sheet(6, kGreen); break;
    case 7: sheet(31, kGreen); a.Fill(8, 32, 12, 1, kBlack); break;
    case 8: sheet(31, kGreen); break;
    case 9: sheet(31, kBlue); break;
    default: {  // the body of the stack, with inserted sheets and cover insertions
      for (int y = 10; y < 30; y += 3) sheet(y, kWhite);
      if (code == 5 || code == 6 || code == 10 || code == 11) {
        sheet(16, kYellow);
        sheet(25, kYellow);
      }
      if (code == 6 || code == 11) a.Fill(12, 17, 10, 1, kBlack);
      if (code >= 10) {
        sheet(13, kMagenta);
        a.Fill(34, 13, 3, 3, kMagenta);
      }
      a.Fill(1, 37, 35, 2, kGrey);  // the feeder's floor
    }
  }
}

// Output side codes 0..10.
int OutputCode(uint32_t id) {
  if (id == 15610 || id == 15611) return 9;
  if (id == 15620 || id == 15621) return 10;
  return static_cast<int>(id >= 15599 ? id - 15599 : id - 15590);
}
void Output(Art& a, uint32_t id) {
  const int code = OutputCode(id);
  // The output unit with its exit tray and the printed sheets on it.
  auto tray = [&]() {
    a.Fill(12, 10, 16, 28, kSilver);
    a.Frame(12, 10, 16, 28, kGrey);
    a.Fill(14, 14, 12, 2, kGrey);  // the exit slot
    a.Line(28, 24, 36, 20, kGrey, 2);
    for (int i = 1; i <= 2; ++i) a.Line(29, 23 - i * 3, 35, 20 - i * 3, kGrey);
  };
  switch (code) {
    case 10:  // tandem: a second machine beside it
      a.Fill(0, 14, 10, 24, kSilver);
      a.Frame(0, 14, 10, 24, kGrey);
      a.Line(2, 10, 8, 10, kGrey, 2);
      break;
    case 2:  // jobs kept together
    case 7: tray(); if (code == 2) a.Fill(16, 2, 14, 7, kYellow), a.Frame(16, 2, 14, 7, kOlive); break;
    case 6: a.Fill(12, 0, 11, 10, kNavy); a.Fill(14, 1, 7, 3, kWhite); a.Fill(15, 6, 5, 3, kSilver); break;  // image save
    case 5: a.Disc(31, 6, 5, kWhite); a.Ring(31, 6, 5, kTeal); a.Line(31, 6, 31, 3, kTeal); a.Line(31, 6, 34, 6, kTeal); break;
    case 4: a.Fill(27, 31, 10, 8, kOlive); a.Ring(32, 29, 3, kOlive); break;  // confidential
    case 8: tray(); a.Frame(16, 0, 14, 9, kRed); a.Fill(16, 4, 14, 1, kRed); break;  // form creation
    default: tray(); break;
  }
}

// Bottom row icons: special paper, image shift, chapters, centre finishing.
void Special(Art& a, uint32_t id) {
  const uint32_t v = (id - 15520) % 3;
  a.Fill(2, 26, 33, 3, kGrey);  // the bypass tray
  a.Line(2, 29, 8, 34, kGrey, 2);
  if (v == 0) {  // thick paper
    a.Fill(6, 12, 26, 12, kSilver);
    a.Frame(6, 12, 26, 12, kGrey);
  } else {  // transparencies, with white interleave sheets for value 2
    for (int i = 0; i < 3; ++i) a.Frame(6 + i * 2, 8 + i * 5, 24, 8, kCyan);
    if (v == 2) a.Fill(9, 14, 20, 2, kSilver), a.Fill(11, 19, 20, 2, kSilver);
  }
}
void Shift(Art& a, uint32_t) {
  a.Page(4, 4, 22, 28);
  a.Arrow(14, 18, 34, 18, kRed);
}
void Chapters(Art& a, uint32_t) {
  a.Page(4, 4, 24, 28);
  for (int i = 0; i < 3; ++i) a.Fill(28, 7 + i * 9, 5, 6, i == 1 ? kRed : kYellow), a.Frame(28, 7 + i * 9, 5, 6, kGrey);
}
void CentreFinish(Art& a, uint32_t id) {
  const uint32_t v = (id >= 15556 ? id - 15556 : id - 15550) + 1;  // 1..6
  if (v <= 4) {  // a folded booklet, stitched (1, 3) and trimmed (3, 4)
    a.Line(4, 30, 18, 8, kGrey, 2);
    a.Line(18, 8, 32, 30, kGrey, 2);
    a.Line(4, 30, 32, 30, kSilver);
    if (v == 1 || v == 3) a.Fill(16, 6, 5, 3, kBlack);
    if (v >= 3) a.Dashed(30, 2, 30, 34, kRed);
  } else if (v == 5) {  // Z-fold
    a.Line(4, 10, 32, 16, kGrey, 2);
    a.Line(32, 16, 4, 22, kGrey, 2);
    a.Line(4, 22, 32, 28, kGrey, 2);
  } else {  // double parallel fold
    a.Line(6, 8, 30, 8, kGrey, 2);
    a.Line(30, 8, 30, 28, kGrey, 2);
    a.Line(10, 14, 26, 14, kGrey, 2);
    a.Line(26, 14, 26, 28, kGrey, 2);
  }
}

// ---- Device picture: layers of one 150 x 96 field ---------------------------
// The machine and its units on a plan 150 pixels wide (DevicePlan), cut to
// the 144 pixels of the preview's control.
void DevicePlan(Art& a, uint32_t id) {
  auto box = [&](int x, int y, int w, int h, uint8_t fill) {
    a.Fill(x, y, w, h, fill);
    a.Frame(x, y, w, h, kGrey);
  };
  auto mark = [&](int x, int y) { a.Arrow(x - 12, y, x - 2, y, kRed); };
  switch (id) {
    case 19000:  // the machine: scanner, panel, body with two trays and the bypass tray
      box(45, 20, 56, 12, kWhite);
      box(45, 32, 56, 58, kWhite);
      a.Fill(92, 24, 6, 4, kTeal);
      box(50, 62, 46, 10, kSilver);
      box(50, 75, 46, 10, kSilver);
      a.Line(44, 50, 36, 56, kGrey, 2);  // bypass tray
      break;
    case 19001: box(101, 46, 14, 3, kSilver); break;  // exit tray
    case 19002: box(18, 60, 26, 30, kSilver); a.Fill(20, 70, 22, 1, kGrey); break;  // side deck
    case 19003: box(8, 52, 36, 38, kSilver); a.Fill(10, 64, 32, 1, kGrey); break;  // large deck
    case 19004:
    case 19005:  // finisher, with its punch / Z-fold unit
      box(109, 26, 30, 64, kWhite);
      box(139, 40, 9, 4, kSilver);
      box(139, 58, 9, 4, kSilver);
      if (id == 19005) box(101, 40, 8, 50, kSilver), a.Disc(105, 48, 2, kGrey);
      break;
    case 19006:
    case 19007: box(111, 74, 26, 14, kSilver); a.Line(116, 81, 132, 81, kGrey); break;  // saddle unit
    case 19008:
    case 19009: box(109, 16, 30, 10, kSilver); break;  // cover-sheet tray
    case 19010:
    case 19011: box(111, 74, 26, 14, kSilver); a.Line(116, 81, 132, 81, kGrey); a.Dashed(134, 74, 134, 88, kRed); break;
    case 19020: mark(40, 53); break;  // bypass tray
    case 19021: mark(50, 67); break;  // tray 1
    case 19022: mark(50, 80); break;  // tray 2
    case 19023: mark(18, 75); break;  // deck
    case 19024: a.Arrow(26, 40, 26, 50, kRed); break;  // large deck: from above, it stands at the edge
    // The chosen output tray: an arrow onto it.
    case 19027: a.Arrow(124, 47, 117, 47, kRed); break;             // exit tray
    case 19028: case 19029: a.Arrow(143, 28, 143, 38, kRed); break;  // top tray
    case 19030: case 19031: a.Arrow(143, 74, 143, 63, kRed); break;  // main tray
    default: a.Arrow(123, 95, 123, 87, kRed); break;                 // booklet tray
  }
}
constexpr int kDevicePlanWidth = 150, kDeviceCut = 5;
void Device(Art& a, uint32_t id) {
  Canvas plan{kDevicePlanWidth, a.h(), std::vector<uint8_t>(static_cast<size_t>(kDevicePlanWidth) * a.h(), 255)};
  Art p(plan);
  DevicePlan(p, id);
  for (int y = 0; y < a.h(); ++y)
    for (int x = 0; x < a.w(); ++x) a.Px(x, y, plan.px[static_cast<size_t>(y) * kDevicePlanWidth + x + kDeviceCut]);
}

// ---- Insert dialogs ---------------------------------------------------------
// Index paper 15880..15883 (2, 3, 4 tabs; five rows for more): the sheet with
// its tabs on the right edge at the rows of the tab numbers; 15884/15885 the
// mark of one tab's place (text drawn into the mask by the preview); 15886/
// 15887 the dots between the rows.
void IndexPaper(Art& a, uint32_t id) {
  const int n = id == 15880 ? 2 : id == 15881 ? 3 : id == 15882 ? 4 : 5;
  const int step = n == 2 ? 44 : n == 3 ? 27 : n == 4 ? 22 : 18;
  a.Fill(24, 20, 72, 132, kWhite);
  a.Frame(24, 20, 72, 132, kGrey);
  a.Fill(96, 21, 1, 132, kBlack);
  a.Fill(25, 152, 72, 1, kBlack);
  int y = (n == 2 ? 27 : 33) + (124 / n) / 2;
  for (int row = 0; row < n; ++row, y += step) {
    a.Fill(96, y - 3, 12, step - 4, kYellow);
    a.Frame(96, y - 3, 12, step - 4, kGrey);
  }
}
void TabMark(Art& a, uint32_t id) {
  const uint8_t v = id == 15885 ? kBlack : kRed;
  a.Line(0, 7, 12, 7, v, 2);
  a.Line(0, 7, 4, 3, v);
  a.Line(0, 7, 4, 11, v);
}
void Dots(Art& a, uint32_t id) {
  const uint8_t v = id == 15887 ? kBlack : kGrey;
  for (int k = 0; k < 3; ++k) a.Disc(6, 4 + 6 * k, 1, v);
}
std::pair<int, int> IndexSize(uint32_t id) {
  if (id <= 15883) return {200, 176};
  if (id <= 15885) return {120, 16};
  return {12, 20};
}

// The inserted sheet by print type: three pages of the document with the
// insert between them, upright (first of each pair) or turned.
bool InsertTurned(uint32_t id) {
  return id == 15893 || id == 15894 || id == 15895 || id == 15899 || id == 15901 || id == 15903 || id == 15907;
}
std::pair<int, int> InsertSize(uint32_t id) { return InsertTurned(id) ? std::pair{128, 100} : std::pair{100, 128}; }
void InsertSheet(Art& a, uint32_t id) {
  const bool turned = InsertTurned(id);
  const int pw = turned ? 72 : 52, ph = turned ? 52 : 72;
  // 0 plain insert, 1 after, 2 blank, 3 printed long edge, 4 printed short edge, 5 chapter, 6 before
  const int kind = (id == 15890 || id == 15893) ? 0 : (id == 15892 || id == 15895) ? 1
                 : (id == 15898 || id == 15899) ? 2 : (id == 15900 || id == 15901) ? 3
                 : (id == 15902 || id == 15903) ? 4 : (id == 15906 || id == 15907) ? 5 : 6;
  const int insertAt = kind == 6 ? 0 : kind == 1 ? 2 : 1;
  for (int i = 0; i < 3; ++i) {
    const int x = 4 + 14 * i, y = 4 + 14 * i;
    if (i != insertAt) {
      a.Page(x, y, pw, ph);
      continue;
    }
    a.Fill(x, y, pw, ph, kCyan);
    a.Frame(x, y, pw, ph, kNavy);
    if (kind == 3 || kind == 4) {
      for (int j = y + 8; j < y + ph - 6; j += 4) a.Fill(x + 6, j, pw - 12, 1, kNavy);
      if (kind == 3) a.Fill(x, y, 3, ph, kNavy);
      else a.Fill(x, y, pw, 3, kNavy);
    }
    if (kind == 5) a.Fill(x + pw - 6, y + 6, 6, 12, kRed);
  }
}
// Marks of the tab preview by print type, and the texture of the tab paper.
void TabTypeMark(Art& a, uint32_t id) {
  a.Page(1, 1, 11, 14);
  if (id == 15910) a.Fill(9, 1, 3, 14, kRed);
  if (id == 15911) {  // the whole tab sheet printed
    a.Fill(1, 1, 11, 14, kCyan), a.Frame(1, 1, 11, 14, kNavy);
    for (int y = 4; y < 13; y += 3) a.Fill(3, y, 7, 1, kNavy);
  }
  if (id == 15909) a.Fill(1, 1, 3, 14, kRed);
}
void TabTexture(Art& a, uint32_t) {
  a.Fill(0, 0, a.w(), a.h(), kYellow);
  a.Px(1, 1, kOlive);
  a.Px(5, 5, kOlive);
}

// Sizes that hold for a whole row.
std::pair<int, int> Top(uint32_t) { return {37, 40}; }
std::pair<int, int> Bottom(uint32_t) { return {37, 36}; }

const ArtRow kArt[] = {
    {15000, 15007, PictureRole::Plain, 0, 0, Sheet, SheetSize},
    {15070, 15077, PictureRole::Plain, 0, 0, Sheet, SheetSize},
    {15010, 15013, PictureRole::Image, 16, 16, Zoom, nullptr},
    {15014, 15017, PictureRole::Mask, 16, 16, [](Art& a, uint32_t id) { Zoom(a, id - 4); }, nullptr},
    {15020, 15027, PictureRole::Image, 0, 0, Staple, StapleSize},
    {15030, 15037, PictureRole::Mask, 0, 0, [](Art& a, uint32_t id) { Staple(a, id - 10); }, StapleSize},
    {15040, 15047, PictureRole::Plain, 0, 0, Staple, StapleSize},
    {15050, 15050, PictureRole::Image, 7, 7, Hole, nullptr},
    {15051, 15051, PictureRole::Mask, 7, 7, Hole, nullptr},
    {15060, 15067, PictureRole::Plain, 0, 0, Margin, MarginSize},
    {15080, 15103, PictureRole::Plain, 0, 0, Nup, NupSize},
    {15110, 15113, PictureRole::Plain, 0, 0, DuplexSide, DuplexSideSize},
    {15120, 15143, PictureRole::Mask, 0, 0, OrderArrow, OrderSize},  // even ids masks, odd images (fixed below)
    {15150, 15173, PictureRole::Mask, 0, 0, OrderArrow, OrderSize},
    {15180, 15191, PictureRole::Mask, 18, 18, Binding, nullptr},
    {15200, 15239, PictureRole::Mask, 0, 0, BorderMask, BorderSize},
    {15240, 15243, PictureRole::Image, 0, 0, Solid, BorderSize},
    {15250, 15277, PictureRole::Mask, 0, 0, Mode2Mark, Mode2Size},
    {15500, 15502, PictureRole::Image, 0, 0, Watermark, Top},
    {15503, 15505, PictureRole::Mask, 0, 0, Watermark, Top},
    {15510, 15512, PictureRole::Image, 0, 0, Overlay, Top},
    {15513, 15515, PictureRole::Mask, 0, 0, Overlay, Top},
    {15839, 15839, PictureRole::Image, 0, 0, Overlay, Top},
    {15840, 15840, PictureRole::Mask, 0, 0, Overlay, Top},
    {15520, 15522, PictureRole::Image, 0, 0, Special, Bottom},
    {15523, 15525, PictureRole::Mask, 0, 0, [](Art& a, uint32_t id) { Special(a, id - 3); }, Bottom},
    {15530, 15530, PictureRole::Image, 0, 0, Shift, Bottom},
    {15531, 15531, PictureRole::Mask, 0, 0, Shift, Bottom},
    {15540, 15540, PictureRole::Image, 0, 0, Chapters, Bottom},
    {15541, 15541, PictureRole::Mask, 0, 0, Chapters, Bottom},
    {15550, 15555, PictureRole::Image, 0, 0, CentreFinish, Bottom},
    {15556, 15561, PictureRole::Mask, 0, 0, CentreFinish, Bottom},
    {15570, 15579, PictureRole::Image, 0, 0, Feed, Top},
    {15580, 15589, PictureRole::Mask, 0, 0, Feed, Top},
    {15612, 15614, PictureRole::Image, 0, 0, Feed, Top},
    {15615, 15617, PictureRole::Mask, 0, 0, Feed, Top},
    {15590, 15598, PictureRole::Image, 0, 0, Output, Top},
    {15599, 15607, PictureRole::Mask, 0, 0, Output, Top},
    {15610, 15610, PictureRole::Image, 0, 0, Output, Top},
    {15611, 15611, PictureRole::Mask, 0, 0, Output, Top},
    {15620, 15620, PictureRole::Image, 0, 0, Output, Top},
    {15621, 15621, PictureRole::Mask, 0, 0, Output, Top},
    {15870, 15873, PictureRole::Mask, 0, 0, OnePage, nullptr},
    {15880, 15883, PictureRole::Plain, 0, 0, IndexPaper, IndexSize},
    {15884, 15884, PictureRole::Image, 0, 0, TabMark, IndexSize},
    {15885, 15885, PictureRole::Mask, 0, 0, TabMark, IndexSize},
    {15886, 15886, PictureRole::Image, 0, 0, Dots, IndexSize},
    {15887, 15887, PictureRole::Mask, 0, 0, Dots, IndexSize},
    {15890, 15895, PictureRole::Plain, 0, 0, InsertSheet, InsertSize},
    {15898, 15903, PictureRole::Plain, 0, 0, InsertSheet, InsertSize},
    {15906, 15907, PictureRole::Plain, 0, 0, InsertSheet, InsertSize},
    {15908, 15911, PictureRole::Plain, 14, 16, TabTypeMark, nullptr},
    {15912, 15912, PictureRole::Plain, 8, 8, TabTexture, nullptr},
    {19000, 19011, PictureRole::Plain, 144, 96, Device, nullptr},
    {19020, 19024, PictureRole::Plain, 144, 96, Device, nullptr},
    {19027, 19035, PictureRole::Plain, 144, 96, Device, nullptr},
    // Feature dialogs, the Version and Image pages, the quick menu.
    {10213, 10215, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {10216, 10216, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {10217, 10217, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {10230, 10232, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {10233, 10233, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {10660, 10663, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {11202, 11204, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {11205, 11205, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {12000, 12000, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {12001, 12001, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {12200, 12211, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},  // even ids images, odd masks
    {12220, 12223, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15850, 15852, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15853, 15855, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {15920, 15937, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},  // even ids masks, odd images
    {15280, 15281, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {15290, 15294, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15300, 15304, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15310, 15327, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {15330, 15337, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {15340, 15347, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15350, 15357, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
    {15360, 15367, PictureRole::Image, 0, 0, DialogArt, DialogArtSize},
    {15370, 15373, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {15380, 15384, PictureRole::Plain, 0, 0, DialogArt, DialogArtSize},
    {15390, 15394, PictureRole::Mask, 0, 0, DialogArt, DialogArtSize},
};

// Pairs drawn through a mask where the mask is the even id and the image the
// odd one.
bool OddIsImage(uint32_t id) {
  return (id >= 15120 && id <= 15173) || (id >= 15180 && id <= 15191) || (id >= 15870 && id <= 15873) ||
         (id >= 15920 && id <= 15937);
}
// Pairs drawn through a mask where the image is the even id and the mask the
// odd one: the quick menu's icons.
bool EvenIsImage(uint32_t id) { return (id >= 12200 && id <= 12211) || (id >= 12220 && id <= 12223); }
// Margin-mode-2 pairs: 15250, 15251, 15254, 15255, 15258..15262 and
// 15268..15272 are masks, the others images.
bool Mode2IsImage(uint32_t id) {
  if (id < 15258) return (id - 15250) % 4 >= 2;
  return (id >= 15263 && id <= 15267) || id >= 15273;
}

}  // namespace

namespace {

// The state pictures of the pages: each group (on, off and their common
// mask) shares one outline, so that every image of the group fits the mask.
void PagePicture(Art& a, int x, int y, int w, int h, uint8_t frame, uint8_t lines) {
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, frame);
  for (int j = y + 3; j < y + h - 2; j += 3) a.Fill(x + 3, j, w - 6, 1, lines);
}

void Orientation(Art& a, bool portrait) {
  const int x = portrait ? 5 : 1, y = portrait ? 1 : 5, w = portrait ? 14 : 22, h = portrait ? 22 : 14;
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, kBlack);
  // A letter A upright on the sheet.
  const int cx = x + w / 2, top = y + 3, bottom = y + h - 4;
  a.Line(cx, top, cx - 4, bottom, kNavy, 2);
  a.Line(cx, top, cx + 4, bottom, kNavy, 2);
  a.Line(cx - 2, (top + bottom) / 2 + 2, cx + 2, (top + bottom) / 2 + 2, kNavy);
}

void Stack(Art& a, bool on) {
  for (int k = 2; k >= 0; --k) PagePicture(a, 2 + 4 * k, 2 + 3 * k, 12, 15, on ? kBlack : kGrey, on ? kBlue : kSilver);
}

void Groups(Art& a, uint8_t band) {
  for (int s = 0; s < 2; ++s)
    for (int k = 1; k >= 0; --k) {
      const int x = 1 + 12 * s + 2 * k, y = 3 + 3 * k;
      PagePicture(a, x, y, 9, 15, band == kSilver ? kGrey : kBlack, kSilver);
      a.Fill(x + 1, y + 6, 7, 3, band);
    }
}

// A blank sheet with its corner folded; crossed out where blank pages are
// left out.
void BlankPage(Art& a, bool on) {
  const uint8_t frame = on ? kBlack : kGrey;
  a.Fill(5, 1, 14, 22, kWhite);
  a.Frame(5, 1, 14, 22, frame);
  for (int i = 0; i < 5; ++i) a.Fill(19 - 5 + i, 1, 5 - i, 1, 255), a.Px(14 + i, 1 + i, frame);
  a.Fill(14, 1, 1, 5, frame);
  a.Fill(14, 5, 5, 1, frame);
  if (on) {
    a.Line(7, 4, 16, 19, kRed, 2);
    a.Line(16, 4, 7, 19, kRed, 2);
  }
}

void Padlock(Art& a, bool on) {
  a.Ring(12, 9, 6, on ? kBlack : kGrey);
  a.Ring(12, 9, 5, on ? kBlack : kGrey);
  a.Fill(4, 10, 16, 12, on ? kOlive : kSilver);
  a.Frame(4, 10, 16, 12, on ? kBlack : kGrey);
  a.Fill(11, 14, 2, 4, on ? kBlack : kGrey);
}

void Pause(Art& a, bool on) {
  a.Disc(12, 12, 10, on ? kRed : kSilver);
  a.Fill(8, 7, 3, 10, on ? kWhite : kGrey);
  a.Fill(13, 7, 3, 10, on ? kWhite : kGrey);
}

void ImageSave(Art& a, bool on) {
  a.Fill(2, 2, 20, 20, on ? kNavy : kSilver);
  a.Fill(6, 3, 12, 7, kWhite);
  a.Fill(7, 14, 10, 7, on ? kSilver : kWhite);
  a.Frame(2, 2, 20, 20, on ? kBlack : kGrey);
}

void ImageShift(Art& a, bool on) {
  PagePicture(a, 4, 3, 22, 26, on ? kBlack : kGrey, kSilver);
  a.Arrow(8, 16, 21, 16, on ? kBlue : kGrey);
}

void ChapterState(Art& a, uint32_t id) {
  const bool plain = id == 15810, on = id == 15812;
  for (int s = 0; s < 2; ++s) PagePicture(a, 2 + 14 * s, 6, 14, 20, plain ? kGrey : kBlack, kSilver);
  if (on) a.Fill(15, 3, 3, 10, kRed);
  else a.Fill(15, 3, 3, 10, plain ? kSilver : kWhite);
}

// The sheet of a picture-list item: upright (16 x 22) or turned (22 x 16),
// centred on the 24 x 24 item picture.
void ListSheet(Art& a, bool upright, int& x, int& y, int& w, int& h) {
  w = upright ? 16 : 22;
  h = upright ? 22 : 16;
  x = (a.w() - w) / 2;
  y = (a.h() - h) / 2;
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, kBlack);
}

// N-up items: the pages of the sheet in their grid (2, 4, 6, 9, 16 up).
void NupItem(Art& a, uint32_t id) {
  if (id >= 10010) {  // masks: the upright and the turned sheet
    int x, y, w, h;
    ListSheet(a, id == 10010, x, y, w, h);
    return;
  }
  const int k = static_cast<int>(id - 10000), code = 1 + k / 2;
  // 2 and 6 up turn the sheet of a portrait document; 4, 9 and 16 keep it.
  const bool portraitDoc = k % 2 == 0, turns = code == 1 || code == 3;
  int x, y, w, h;
  ListSheet(a, portraitDoc != turns, x, y, w, h);
  GridCells(a, x + 1, y + 1, w - 2, h - 2, code, false, kNavy, 1);
}

// Page-order items: the reading path over the pages of the sheet.
void OrderItem(Art& a, uint32_t id) {
  int x, y, w, h;
  if (id >= 10032) {  // masks: the upright and the turned sheet
    ListSheet(a, id == 10032, x, y, w, h);
    return;
  }
  const int k = static_cast<int>(id - 10020);
  const bool twoUp = k < 4;
  // 2 up: a portrait document on the turned sheet, a landscape one upright;
  // 4 up: 10024.. upright, 10028.. turned.
  const bool upright = twoUp ? k >= 2 : k < 8;
  ListSheet(a, upright, x, y, w, h);
  GridCells(a, x + 1, y + 1, w - 2, h - 2, twoUp ? 1 : 2, false, kSilver, 1);
  const int l = x + 3, r = x + w - 4, t = y + 3, b = y + h - 4, cx = x + w / 2, cy = y + h / 2;
  if (twoUp) {
    const bool forward = k % 2 == 0;
    if (!upright) forward ? a.Arrow(l, cy, r, cy, kRed) : a.Arrow(r, cy, l, cy, kRed);
    else forward ? a.Arrow(cx, t, cx, b, kRed) : a.Arrow(cx, b, cx, t, kRed);
    return;
  }
  const int order = 3 + (k - 4) % 4;
  const bool mirror = order == 4 || order == 6;
  auto X = [&](int v) { return mirror ? 2 * x + w - 1 - v : v; };
  if (order <= 4) {  // rows first
    a.Line(X(l), t, X(r), t, kRed);
    a.Line(X(r), t, X(l), b, kRed);
    a.Arrow(X(l), b, X(r), b, kRed);
  } else {  // columns first
    a.Line(X(l), t, X(l), b, kRed);
    a.Line(X(l), b, X(r), t, kRed);
    a.Arrow(X(r), t, X(r), b, kRed);
  }
}

// Output-method items 1 to 5 (print, confidential print, box save twice,
// timer print) over one round badge.
void MethodItem(Art& a, uint32_t id) {
  a.Disc(12, 12, 10, kWhite);
  a.Ring(12, 12, 10, kBlack);
  if (id >= 10245) return;  // masks
  switch (id - 10239) {
    case 1: a.Fill(7, 10, 10, 7, kGrey); a.Fill(9, 6, 6, 4, kWhite); a.Frame(9, 6, 6, 4, kBlack); break;
    case 2: a.Ring(12, 10, 4, kBlack); a.Fill(7, 11, 10, 7, kOlive); break;
    case 3: case 4: a.Fill(6, 8, 12, 9, id == 10242 ? kNavy : kTeal); a.Fill(8, 10, 8, 2, kWhite); break;
    case 5: a.Line(12, 12, 12, 5, kBlack); a.Line(12, 12, 17, 12, kBlack); break;
  }
}

// Form modes (32 x 32), one picture each in three places: no form (15830
// on, 15836 off, mask 15833), printing over a form (15831 on, 15837 off, mask
// 15834; 15841 with the form showing through, mask 15842) and creating a form
// (15832 on, 15838 off, mask 15835); the active picture in colour, the others
// grey.
void FormMode(Art& a, uint32_t id) {
  const bool on = id == 15830 || id == 15831 || id == 15832 || (id >= 15833 && id <= 15835) || id >= 15841;
  const uint8_t frame = on ? kBlack : kGrey;
  switch (id) {
    case 15830: case 15833: case 15836:  // no form: a plain page
      PagePicture(a, 8, 3, 17, 25, frame, kSilver);
      break;
    case 15831: case 15834: case 15837:  // printing over a form: the form behind the page
      PagePicture(a, 11, 2, 17, 22, frame, on ? kCyan : kSilver);
      PagePicture(a, 4, 8, 17, 22, frame, kSilver);
      break;
    case 15841: case 15842:  // the same with the page transparent: the form shows through it
      PagePicture(a, 11, 2, 17, 22, frame, kCyan);
      PagePicture(a, 4, 8, 17, 22, frame, kSilver);
      for (int y = 9; y < 24; y += 3) a.Fill(12, y, 8, 1, kCyan);
      a.Fill(11, 8, 10, 1, frame);
      a.Fill(20, 3, 1, 21, frame);
      break;
    default:  // creating a form: the page goes into a form file
      PagePicture(a, 3, 2, 15, 21, frame, kSilver);
      a.Arrow(12, 22, 18, 26, on ? kRed : kGrey);
      a.Fill(17, 19, 13, 11, on ? kNavy : kSilver);
      a.Frame(17, 19, 13, 11, frame);
      a.Fill(20, 20, 7, 4, kWhite);
      break;
  }
}

}  // namespace

bool StatePaint(Canvas& canvas, uint32_t id) {
  Art a(canvas);
  if (id >= 10000 && id <= 10011) return NupItem(a, id), true;
  if (id >= 10020 && id <= 10033) return OrderItem(a, id), true;
  if (id >= 10240 && id <= 10249) return MethodItem(a, id), true;
  if ((id >= 15830 && id <= 15838) || id == 15841 || id == 15842) return FormMode(a, id), true;
  switch (id) {
    case 10200: case 10201: Orientation(a, true); return true;
    case 10202: case 10203: Orientation(a, false); return true;
    case 10204: case 10206: Stack(a, true); return true;
    case 10205: Stack(a, false); return true;
    case 10207: case 10208: Groups(a, kYellow); return true;
    case 10209: case 10210: Groups(a, kSilver); return true;
    case 10211: case 10212: Groups(a, kCyan); return true;
    case 10220: case 10222: BlankPage(a, true); return true;
    case 10221: BlankPage(a, false); return true;
    case 15800: case 15803: Padlock(a, true); return true;
    case 15806: Padlock(a, false); return true;
    case 15801: case 15804: Pause(a, true); return true;
    case 15807: Pause(a, false); return true;
    case 15802: case 15805: ImageSave(a, true); return true;
    case 15808: ImageSave(a, false); return true;
    case 15820: case 15821: ImageShift(a, true); return true;
    case 15822: ImageShift(a, false); return true;
    case 15810: case 15811: case 15812: case 15813: case 15814: ChapterState(a, id); return true;
  }
  return false;
}

bool ArtPicture(uint32_t id, PictureRole& role, int& w, int& h) {
  for (const ArtRow& row : kArt) {
    if (id < row.first || id > row.last) continue;
    role = row.role;
    if (OddIsImage(id)) role = id % 2 ? PictureRole::Image : PictureRole::Mask;
    if (EvenIsImage(id)) role = id % 2 ? PictureRole::Mask : PictureRole::Image;
    if (id >= 15250 && id <= 15277) role = Mode2IsImage(id) ? PictureRole::Image : PictureRole::Mask;
    if (row.size) std::tie(w, h) = row.size(id);
    else if (id >= 15870 && id <= 15873) std::tie(w, h) = id >= 15872 ? std::pair{18, 12} : std::pair{12, 18};
    else w = row.w, h = row.h;
    return true;
  }
  return false;
}

std::vector<uint32_t> ArtIds() {
  std::vector<uint32_t> ids;
  for (const ArtRow& row : kArt)
    for (uint32_t id = row.first; id <= row.last; ++id) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

void ArtPaint(Canvas& canvas, uint32_t id) {
  Art a(canvas);
  for (const ArtRow& row : kArt)
    if (id >= row.first && id <= row.last) {
      row.paint(a, id);
      return;
    }
}

}  // namespace sr
