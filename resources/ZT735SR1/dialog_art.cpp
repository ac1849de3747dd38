// The pictures of the feature dialogs, the Version page, the Image page's
// quality sample, the one-per-sheet list, the insert list, the quick menu and
// the watermark editor's cursors, each drawn at the size of the place its
// page or dialog gives it.
#include <utility>

#include "artkit.h"
#include "srtables.h"

namespace sr {

// ---- Glyphs -----------------------------------------------------------------

int Glyph(Art& a, int x, int y, char c, uint8_t v) {
  // Rows of 3 bits, top first.
  struct Face {
    char c;
    uint8_t rows[5];
  };
  static constexpr Face kFace[] = {
      {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 3, 1, 7}},
      {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 2, 2, 2}},
      {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'Z', {7, 1, 2, 4, 7}}, {'D', {6, 5, 5, 5, 6}},
      {'-', {0, 0, 7, 0, 0}}, {'!', {2, 2, 2, 0, 2}}, {'i', {2, 0, 2, 2, 2}}, {'?', {7, 1, 3, 0, 2}},
  };
  for (const Face& f : kFace)
    if (f.c == c)
      for (int r = 0; r < 5; ++r)
        for (int b = 0; b < 3; ++b)
          if (f.rows[r] & (4 >> b)) a.Px(x + b, y + r, v);
  return 4;
}

void Label(Art& a, int x, int y, const char* text, uint8_t v) {
  for (; *text; ++text) x += Glyph(a, x, y, *text, v);
}

namespace {

// A sheet of paper with a one-pixel shadow to the right and below.
void Sheet(Art& a, int x, int y, int w, int h, uint8_t frame = kGrey) {
  a.Fill(x + 1, y + h, w, 1, kGrey);
  a.Fill(x + w, y + 1, 1, h, kGrey);
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, frame);
}

// Text lines on a sheet, every other line shorter.
void Lines(Art& a, int x, int y, int w, int h, uint8_t v, int step = 3) {
  for (int j = 0, k = 0; j + 1 <= h; j += step, ++k) a.Fill(x, y + j, k % 3 == 2 ? w * 2 / 3 : w, 1, v);
}

// A double-headed arrow along a row or a column.
void Span(Art& a, int x0, int y0, int x1, int y1, uint8_t v) {
  a.Line(x0, y0, x1, y1, v);
  const bool across = y0 == y1;
  for (int k = 1; k <= 3; ++k) {
    if (across) {
      a.Line(x0 + k, y0 - k, x0 + k, y0 + k, v);
      a.Line(x1 - k, y1 - k, x1 - k, y1 + k, v);
    } else {
      a.Line(x0 - k, y0 + k, x0 + k, y0 + k, v);
      a.Line(x1 - k, y1 - k, x1 + k, y1 - k, v);
    }
  }
}

// A solid arrow from its tail at x0 to its tip at x1 (either way) along y,
// its shaft 2 x half + 1 pixels wide.
void FatArrow(Art& a, int x0, int x1, int y, int half, uint8_t fill, uint8_t edge) {
  const int dir = x1 >= x0 ? 1 : -1, head = 2 * half;
  for (int x = x0;; x += dir) {
    const int d = (x1 - x) * dir, reach = d < head ? d : half;
    a.Fill(x, y - reach, 1, 2 * reach + 1, fill);
    a.Px(x, y - reach, edge);
    a.Px(x, y + reach, edge);
    if (d == head - 1) a.Fill(x, y - reach, 1, reach - half, edge), a.Fill(x, y + half + 1, 1, reach - half, edge);
    if (x == x1) break;
  }
  a.Fill(x0, y - half, 1, 2 * half + 1, edge);
}

// ---- OHP interleave dialog (2020) -------------------------------------------
// The films and the interleaf sheets between them stand fanned out on the
// dialog's face (10214 printed interleaves, 10215 blank ones); 10213 is the
// front film, drawn over them with SRCAND so that the stack shows through it.
void OhpFilm(Art& a, int x, int y) {
  a.Fill(x, y, 40, 50, kWhite);
  a.Frame(x, y, 40, 50, kTeal);
  a.Line(x + 28, y + 8, x + 35, y + 1, kCyan);
  a.Line(x + 31, y + 8, x + 38, y + 1, kCyan);
}
// The layers behind the front film, back to front: film, interleaf, film,
// interleaf, each 10 pixels left of the one behind it and a pixel lower.
void OhpStack(Art& a, uint32_t id) {
  a.Fill(0, 0, a.w(), a.h(), kSilver);
  const bool printed = id == 10214;
  for (int k = 3; k >= 0; --k) {
    const int x = 10 * k, y = 5 - k;
    if (k % 2) {
      OhpFilm(a, x, y);
    } else {
      Sheet(a, x, y, 40, 50);
      if (printed) Lines(a, x + 5, y + 6, 26, 38, kNavy);
    }
  }
}
void OhpFront(Art& a, uint32_t) {
  a.Frame(0, 0, 40, 50, kTeal);
  a.Frame(1, 1, 38, 48, kCyan);
  a.Fill(5, 6, 24, 2, kBlue);  // what the film carries
  a.Ring(19, 26, 7, kBlue);
  a.Line(31, 7, 35, 3, kGrey);  // the shine of the film
}

// ---- Custom paper size dialog (2200): 90 x 65 --------------------------------
// A sheet with its width measured above it and its length beside it; the
// dialog writes the word for paper into the sheet.
void CustomSize(Art& a, uint32_t) {
  Sheet(a, 24, 9, 40, 54);
  Span(a, 24, 3, 63, 3, kBlue);
  Span(a, 72, 9, 72, 62, kBlue);
  a.Fill(29, 14, 30, 3, kNavy);
}

// ---- Print position dialog (2355): 90 x 65 -----------------------------------
// A wide sheet fed to the left (the arrow under it); the printed area stands
// at its leading edge (10230), trailing edge (10231) or centre (10232).
void PrintPosition(Art& a, uint32_t id) {
  Sheet(a, 4, 6, 82, 40);
  FatArrow(a, 44, 6, 56, 3, kSilver, kGrey);
  if (id == 10233) return;  // the mask: the sheet and the arrow
  const int place = id == 10230 ? 8 : id == 10231 ? 56 : 32;
  a.Fill(place, 11, 26, 30, kCyan);
  a.Frame(place, 11, 26, 30, kNavy);
  Lines(a, place + 3, 15, 20, 23, kNavy);
}

// ---- One-per-sheet list (Finishing page 309): 24 x 24 over the sheet mask ---
// Two pages on the sheet: 1 and 2 (10660 turned, 10661 upright) or page 1
// twice (10662, 10663).
void OnePerSheetItem(Art& a, uint32_t id) {
  const int k = static_cast<int>(id - 10660);
  const bool upright = k % 2 == 1, repeat = k >= 2;
  const int w = upright ? 16 : 22, h = upright ? 22 : 16, x = (a.w() - w) / 2, y = (a.h() - h) / 2;
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, kBlack);
  if (upright) a.Fill(x + 1, y + h / 2, w - 2, 1, kSilver);
  else a.Fill(x + w / 2, y + 1, 1, h - 2, kSilver);
  for (int cell = 0; cell < 2; ++cell) {
    const int cx = upright ? x + w / 2 : x + w / 4 + cell * (w / 2), cy = upright ? y + h / 4 + cell * (h / 2) : y + h / 2;
    Glyph(a, cx - 1, cy - 2, repeat || cell == 0 ? '1' : '2', kNavy);
  }
}

uint8_t& canvasAt(Art& a, int x, int y) { return a.canvas().px[static_cast<size_t>(y) * a.w() + x]; }

// ---- Image page quality sample (601): 111 x 74 -------------------------------
// A photograph (sky, sun, hills) on the left and text with a chart on the
// right. 11203 draws the text and the chart black, 11204 everything black;
// the mask 11205 keeps the text out of the halftone.
void QualitySample(Art& a, uint32_t id) {
  const bool blackText = id == 11203 || id == 11204, allBlack = id == 11204;
  a.Fill(0, 0, a.w(), a.h(), kWhite);
  // The photograph: sky in bands, a sun, two hills and a lake.
  const int pw = 64, ph = a.h();
  static constexpr uint8_t kSky[] = {kNavy, kBlue, kBlue, kCyan, kCyan, kWhite};
  for (int y = 0; y < ph; ++y) a.Fill(0, y, pw, 1, kSky[std::min(5, y * 6 / 40)]);
  a.Disc(46, 14, 7, kYellow);
  for (int x = 0; x < pw; ++x) {
    const int far = 34 + std::abs(x - 22) / 3, near = 46 + std::abs(x - 48) / 2;
    a.Fill(x, far, 1, ph - far, kDarkGreen);
    a.Fill(x, near, 1, ph - near, kGreen);
  }
  a.Fill(0, 62, pw, ph - 62, kTeal);
  for (int x = 2; x < pw; x += 7) a.Fill(x, 66, 3, 1, kCyan);
  // All in black: the land and the water black, the sky white, the sun drawn
  // round.
  if (allBlack) {
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) {
        uint8_t& v = canvasAt(a, x, y);
        v = (v == kDarkGreen || v == kGreen || v == kTeal) ? kBlack : kWhite;
      }
    a.Ring(46, 14, 7, kBlack);
  }
  // The text and the chart.
  if (id == 11205) {
    a.Fill(0, 0, a.w(), a.h(), 255);
    for (int j = 0; j < 4; ++j) a.Fill(70, 6 + 5 * j, j == 3 ? 24 : 37, 2, kBlack);
    return;
  }
  const uint8_t text = blackText ? kBlack : kNavy;
  for (int j = 0; j < 4; ++j) a.Fill(70, 6 + 5 * j, j == 3 ? 24 : 37, 2, text);
  a.Fill(70, 70, 37, 1, blackText ? kBlack : kGrey);
  static constexpr int kBars[] = {14, 26, 20, 32};
  static constexpr uint8_t kBarColours[] = {kRed, kGreen, kBlue, kMagenta};
  for (int b = 0; b < 4; ++b) {
    const int x = 73 + 8 * b, top = 70 - kBars[b];
    a.Fill(x, top, 6, kBars[b], blackText ? uint8_t{kBlack} : kBarColours[b]);
  }
  a.Frame(0, 0, a.w(), a.h(), kGrey);
}

// ---- Version page logo (1006): 32 x 33 ---------------------------------------
// The printer with a sheet coming out and the model number. 12001 is the
// logo's shape in white (drawn with SRCPAINT before the logo with SRCAND).
void Logo(Art& a, uint32_t id) {
  const bool shape = id == 12001;
  auto fill = [&](int x, int y, int w, int h, uint8_t v) { a.Fill(x, y, w, h, shape ? uint8_t{kWhite} : v); };
  fill(4, 2, 24, 10, kWhite);  // the sheet on top
  if (!shape) Lines(a, 7, 4, 18, 7, kGrey, 2), a.Frame(4, 2, 24, 10, kGrey);
  fill(1, 11, 30, 13, kNavy);  // the body
  if (!shape) {
    a.Fill(3, 13, 26, 2, kBlue);
    a.Fill(24, 17, 4, 2, kGreen);
    Label(a, 4, 17, "735", kWhite);
  }
  fill(5, 24, 22, 8, kWhite);  // the output tray with a printed sheet
  if (!shape) a.Frame(5, 24, 22, 8, kNavy), a.Fill(8, 27, 16, 1, kGrey), a.Fill(8, 29, 10, 1, kGrey);
}

// ---- Quick menu icons: 16 x 16 -----------------------------------------------
void Document(Art& a, int x, int y, uint8_t frame = kBlack) {
  a.Fill(x, y, 9, 12, kWhite);
  a.Frame(x, y, 9, 12, frame);
  a.Line(x + 6, y, x + 8, y + 2, frame);
  for (int j = y + 3; j < y + 10; j += 2) a.Fill(x + 2, j, 5, 1, kGrey);
}
void MenuIcon(Art& a, uint32_t id) {
  const uint32_t image = id % 2 ? id - 1 : id;
  switch (image) {
    case 12200:  // save: the settings go down into the library
      Document(a, 1, 0);
      a.Fill(4, 13, 11, 3, kOlive), a.Frame(4, 13, 11, 3, kBlack);
      a.Arrow(12, 1, 12, 11, kBlue);
      break;
    case 12202:  // recall: the settings come up out of the library
      Document(a, 1, 0);
      a.Fill(4, 13, 11, 3, kOlive), a.Frame(4, 13, 11, 3, kBlack);
      a.Arrow(12, 11, 12, 1, kGreen);
      break;
    case 12204:  // organise the library: a folder with its entries
      a.Fill(1, 4, 14, 11, kYellow), a.Frame(1, 4, 14, 11, kOlive);
      a.Fill(1, 2, 6, 2, kOlive);
      for (int j = 7; j < 14; j += 3) a.Fill(4, j, 8, 1, kOlive);
      break;
    case 12208:  // recall details: a document looked at closely
      Document(a, 1, 0);
      a.Disc(11, 9, 3, kWhite), a.Ring(11, 9, 3, kNavy), a.Line(13, 12, 15, 15, kNavy, 2);
      break;
    case 12210:  // the library is full: a warning
      for (int j = 0; j < 14; ++j) a.Fill(7 - j / 2, 1 + j, 2 + j, 1, kYellow);
      a.Line(7, 1, 0, 14, kBlack), a.Line(8, 1, 15, 14, kBlack), a.Fill(0, 14, 16, 1, kBlack);
      Glyph(a, 6, 6, '!', kBlack);
      break;
    case 12220:  // an entry that holds nothing yet: a dashed sheet
      a.Dashed(3, 1, 12, 1, kGrey), a.Dashed(3, 14, 12, 14, kGrey);
      a.Dashed(3, 1, 3, 14, kGrey), a.Dashed(12, 1, 12, 14, kGrey);
      break;
    case 12222:  // a saved entry: the settings sheet with its tab
      Document(a, 3, 2, kNavy);
      a.Fill(1, 0, 6, 4, kBlue);
      break;
    default:  // any other command: a plain sheet
      Document(a, 3, 2);
      break;
  }
}

// ---- Insert list icons (14000 .. 14013): 16 x 16 -----------------------------
// The inserted sheet (cyan) before or after a page of the document, blank or
// printed, with the tab of index paper and its text; printed one- and
// two-sided pages; the start of a chapter.
void InsertIcon(Art& a, uint32_t id) {
  const int k = static_cast<int>(id - 14000);
  auto page = [&](int x, int y, bool printed, uint8_t fill = kWhite) {  // a sheet, its corner folded
    a.Fill(x, y, 9, 12, fill);
    a.Frame(x, y, 9, 12, kBlack);
    for (int i = 0; i < 3; ++i) a.Fill(x + 6 + i, y, 3 - i, 1, 255);
    a.Line(x + 6, y, x + 8, y + 2, kBlack);
    a.Fill(x + 6, y, 1, 3, kBlack);
    if (printed) Lines(a, x + 2, y + 3, 5, 7, kGrey, 2);
  };
  auto tab = [&](int x, int y, bool text) {
    a.Fill(x, y, 3, 5, kYellow), a.Frame(x, y, 3, 5, kOlive);
    if (text) a.Fill(x + 1, y + 1, 1, 3, kBlack);
  };
  if (k <= 8) {
    const int kind = k % 3;  // 0 a sheet, 1 a sheet before the page, 2 after it
    const bool index = k >= 3, text = k >= 6;
    if (kind == 0) page(3, 2, false, kCyan);
    if (kind == 1) page(6, 0, true), page(1, 4, false, kCyan);
    if (kind == 2) page(6, 0, false, kCyan), page(1, 4, true);
    if (index) tab(kind == 0 ? 12 : kind == 1 ? 10 : 15, kind == 1 ? 5 : 2, text);
    return;
  }
  switch (k) {
    case 9: page(3, 2, true); break;  // one-sided
    case 10:                           // two-sided
      page(6, 0, true), page(2, 4, true);
      a.Dashed(2, 4, 10, 4, kBlue);
      break;
    case 11: page(2, 2, true, kCyan), tab(11, 3, false); break;
    case 12: page(2, 2, true, kCyan), tab(11, 3, true); break;
    default:  // a chapter starts on a new sheet
      page(3, 2, true);
      a.Fill(9, 0, 3, 7, kRed);
      a.Px(10, 6, 255);
      break;
  }
}

// ---- Watermark page state pictures (2369): 32 x 32 ---------------------------
// A page with a watermark: none (15850), written over the text (15851) or
// lying behind it (15852); 15853 .. 15855 their masks.
void WatermarkState(Art& a, uint32_t id) {
  const uint32_t k = (id - 15850) % 3;
  Sheet(a, 5, 2, 22, 28, k == 0 ? kGrey : kBlack);
  auto mark = [&](uint8_t v) {
    for (int i = 0; i < 14; ++i) a.Fill(8 + i, 23 - i, 3, 2, v);
  };
  if (k == 2) mark(kSilver);
  Lines(a, 8, 6, 16, 22, k == 0 ? kSilver : kNavy);
  if (k == 1) mark(kBlue);
}

// ---- Booklet dialog (2760) ---------------------------------------------------
// The document's pages, the arrow, and the booklet made of them: printed on
// sheets twice the output paper (mode 1: the booklet has the output paper's
// size) or on the output paper (mode 2: half its size); opening on the left
// or the right, or (turned) at the top.
void Pages(Art& a, int x, int y, int w, int h) {
  for (int k = 2; k >= 0; --k) {
    Sheet(a, x + 4 * k, y + 4 * k, w, h);
    Lines(a, x + 4 * k + 4, y + 4 * k + 5, w - 8, h - 9, kNavy);
    Glyph(a, x + 4 * k + w - 6, y + 4 * k + h - 7, static_cast<char>('1' + k), kGrey);
  }
}
// A closed booklet: its cover, the pages' edges on the open side, the spine.
void Booklet(Art& a, int x, int y, int w, int h, int spine /* 0 left, 1 right, 2 top */) {
  for (int k = 3; k >= 1; --k) {
    const int dx = spine == 0 ? k : spine == 1 ? -k : 0, dy = spine == 2 ? k : k / 2;
    a.Fill(x + dx, y + dy, w, h, kWhite);
    a.Frame(x + dx, y + dy, w, h, kGrey);
  }
  a.Fill(x, y, w, h, kWhite);
  a.Frame(x, y, w, h, kBlack);
  if (spine == 0) a.Fill(x, y, 3, h, kNavy);
  if (spine == 1) a.Fill(x + w - 3, y, 3, h, kNavy);
  if (spine == 2) a.Fill(x, y, w, 3, kNavy);
  Lines(a, x + 6, y + 7, w - 12, h / 3, kNavy);
}
void BookletPicture(Art& a, uint32_t id) {
  const uint32_t image = id % 2 ? id : id + 1;  // the pairs are mask (even) and image (odd)
  switch (image) {
    case 15921: Pages(a, 0, 0, 30, 42); break;            // the document, upright
    case 15931: Pages(a, 0, 0, 42, 30); break;            // turned
    case 15937: FatArrow(a, 30, 62, 40, 5, kSilver, kGrey); break;
    case 15923: Booklet(a, 1, 9, 24, 33, 0); break;       // mode 2, opening on the left
    case 15925: Booklet(a, 5, 9, 24, 33, 1); break;       // mode 2, opening on the right
    case 15927: Booklet(a, 1, 0, 30, 42, 0); break;       // mode 1, left
    case 15929: Booklet(a, 5, 0, 30, 42, 1); break;       // mode 1, right
    case 15933: Booklet(a, 5, 4, 33, 24, 2); break;       // mode 2, turned: opening at the top
    case 15935: Booklet(a, 1, 0, 42, 30, 2); break;       // mode 1, turned
  }
}
std::pair<int, int> BookletSize(uint32_t id) {
  const uint32_t image = id % 2 ? id : id + 1;
  switch (image) {
    case 15921: return {40, 52};
    case 15931: return {52, 40};
    case 15937: return {74, 80};
    case 15933: case 15935: return {48, 36};
    default: return {38, 48};
  }
}

// ---- Binding margin dialog (2300) ---------------------------------------------
// The sheet (56 x 76 upright, 76 x 56 turned; a booklet 56 x 69 or, turned,
// 69 x 56) lies on a canvas 14 pixels larger along its length; its printed
// area stands off the bound edge by the margin (parallel shift), or is
// reduced so that it still fits (automatic reduction).
struct BindSheet {
  int w, h;
  int spine;  // -1 none, 0 left, 1 right, 2 top (a booklet)
};
// Sheet pictures by their id's place in a group of five: plain upright and
// turned, then the booklets of kinds 1, 0 and 2.
BindSheet BindSheetOf(uint32_t k) {
  switch (k) {
    case 0: return {56, 76, -1};
    case 1: return {76, 56, -1};
    case 2: return {56, 69, 0};
    case 3: return {56, 69, 1};
    default: return {69, 56, 2};
  }
}
// The sheet with its top right corner folded over; booklets show their spine.
void BindSheetFigure(Art& a, const BindSheet& s, bool shapeOnly) {
  a.Fill(0, 0, s.w, s.h, shapeOnly ? kBlack : kWhite);
  for (int y = 0; y < 6; ++y)  // the corner folded over: off the sheet above the fold
    for (int x = s.w - 6; x < s.w; ++x) a.Px(x, y, x - (s.w - 6) > y ? 255 : shapeOnly ? kBlack : kSilver);
  if (shapeOnly) return;
  a.Line(0, 0, s.w - 7, 0, kGrey);
  a.Line(0, 0, 0, s.h - 1, kGrey);
  a.Line(0, s.h - 1, s.w - 1, s.h - 1, kBlack);
  a.Line(s.w - 1, 6, s.w - 1, s.h - 1, kBlack);
  a.Line(s.w - 6, 0, s.w - 1, 5, kGrey);
  if (s.spine == 0) a.Fill(0, 0, 2, s.h, kNavy);
  if (s.spine == 1) a.Fill(s.w - 2, 6, 2, s.h - 6, kNavy);
  if (s.spine == 2) a.Fill(0, 0, s.w - 6, 2, kNavy);
}
void BindMarginPicture(Art& a, uint32_t id) {
  if (id == 15280 || id == 15281) {  // the canvas: the dialog's face with the sheet's shadow
    const bool turned = id == 15281;
    const int sx = turned ? 4 : 7, sy = turned ? 7 : 4, sw = turned ? 76 : 56, sh = turned ? 56 : 76;
    a.Fill(0, 0, a.w(), a.h(), kSilver);
    a.Fill(sx + 2, sy + sh, sw, 2, kGrey);
    a.Fill(sx + sw, sy + 2, 2, sh, kGrey);
    return;
  }
  if (id >= 15290 && id <= 15304) return BindSheetFigure(a, BindSheetOf((id - 15290) % 10), false);
  if (id >= 15390 && id <= 15394) return BindSheetFigure(a, BindSheetOf(id - 15390), true);
  if (id >= 15310 && id <= 15317) {  // the printed area: full size, or reduced
    a.Fill(0, 0, a.w(), a.h(), kWhite);
    a.Frame(0, 0, a.w(), a.h(), kCyan);
    Lines(a, 3, 3, a.w() - 6, a.h() - 6, kNavy, (id - 15310) / 2 % 2 ? 2 : 3);
    return;
  }
  if (id >= 15320 && id <= 15327) {  // the bound edge: a hatched band
    for (int y = 0; y < a.h(); ++y)
      for (int x = 0; x < a.w(); ++x)
        if ((x + y) % 3 == 0) a.Px(x, y, kGrey);
    return;
  }
  if (id >= 15370 && id <= 15373) {  // the reduction mark: an arrow into the corner of the area
    a.Fill(0, 0, 7, 7, kWhite);
    a.Line(0, 0, 5, 5, kRed);
    a.Fill(3, 6, 4, 1, kRed);
    a.Fill(6, 3, 1, 4, kRed);
    return;
  }
  if (id >= 15380 && id <= 15384) {  // the area before it was reduced, dashed
    const BindSheet s = BindSheetOf(id - 15380);
    const int w = s.w - 16, h = s.h - 14, x = 8, y = 7;
    a.Dashed(x, y, x + w - 1, y, kRed);
    a.Dashed(x, y + h - 1, x + w - 1, y + h - 1, kRed);
    a.Dashed(x, y, x, y + h - 1, kRed);
    a.Dashed(x + w - 1, y, x + w - 1, y + h - 1, kRed);
    return;
  }
  // The reduction pictures on the canvas: the margin's width measured on the
  // bound side, just outside the sheet (30 + 20 x booklet + 2 x (side - 1) +
  // turned for the masks, 10 more for the images).
  const uint32_t k = (id - 15330) % 10, side = k / 2 + 1;
  const bool turned = k % 2, booklet = id >= 15350;
  const BindSheet s = BindSheetOf(booklet ? (turned ? 4 : 2) : turned);
  const int sx = turned ? 4 : 7, sy = turned ? 7 : 4;
  if (side <= 2) {
    const int edge = side == 1 ? sx : sx + s.w - 1, inner = side == 1 ? edge + 10 : edge - 10;
    Span(a, std::min(edge, inner), sy - 3 + 1, std::max(edge, inner), sy - 3 + 1, kRed);
  } else {
    const int edge = side == 3 ? sy : sy + s.h - 1, inner = side == 3 ? edge + 10 : edge - 10;
    Span(a, sx - 4 + 1, std::min(edge, inner), sx - 4 + 1, std::max(edge, inner), kRed);
  }
}
std::pair<int, int> BindMarginSize(uint32_t id) {
  if (id == 15280) return {70, 84};
  if (id == 15281) return {84, 70};
  auto sheet = [](uint32_t k) {
    const BindSheet s = BindSheetOf(k);
    return std::pair{s.w, s.h};
  };
  if (id >= 15290 && id <= 15304) return sheet((id - 15290) % 10);
  if (id >= 15390 && id <= 15394) return sheet(id - 15390);
  if (id >= 15380 && id <= 15384) return sheet(id - 15380);
  if (id >= 15310 && id <= 15317) {
    const uint32_t k = id - 15310;
    const bool turned = k % 2, reduced = k / 2 % 2, booklet = k >= 4;
    int w = reduced ? 36 : 40, h = booklet ? (reduced ? 51 : 55) : (reduced ? 58 : 62);
    return turned ? std::pair{h, w} : std::pair{w, h};
  }
  if (id >= 15320 && id <= 15327) {
    const uint32_t k = id - 15320;
    const bool turned = k % 2, along = k < 4;  // sides 1 and 2 run along the length
    if (along) return turned ? std::pair{4, 54} : std::pair{4, 76};
    return turned ? std::pair{76, 4} : std::pair{54, 4};
  }
  if (id >= 15370 && id <= 15373) return {7, 7};
  return id % 2 ? std::pair{84, 70} : std::pair{70, 84};  // the reduction pictures, canvas sized
}

// ---- Watermark editor cursors: the open hand and the hand that holds -------
void Hand(Art& a, uint32_t id) {
  const bool grab = id == 11001;
  auto part = [&](int x, int y, int w, int h) {
    a.Fill(x, y, w, h, kWhite);
    a.Frame(x, y, w, h, kBlack);
  };
  part(8, 14, 16, 12);  // the palm
  if (grab) {
    for (int f = 0; f < 4; ++f) part(8 + 4 * f, 10, 4, 6);
    part(5, 15, 4, 6);
  } else {
    for (int f = 0; f < 4; ++f) part(8 + 4 * f, 3 + (f == 0 || f == 3 ? 3 : 0), 4, 13 - (f == 0 || f == 3 ? 3 : 0));
    part(3, 12, 6, 4);
  }
  a.Fill(9, 15, 14, 10, kWhite);
}

// The binding margin dialog's pictures: canvas, sheets, printed areas,
// bound edges, the reduction pictures and marks.
bool IsBindMarginPicture(uint32_t id) {
  return id == 15280 || id == 15281 || (id >= 15290 && id <= 15294) || (id >= 15300 && id <= 15304) ||
         (id >= 15310 && id <= 15317) || (id >= 15320 && id <= 15327) || (id >= 15330 && id <= 15337) ||
         (id >= 15340 && id <= 15347) || (id >= 15350 && id <= 15357) || (id >= 15360 && id <= 15367) ||
         (id >= 15370 && id <= 15373) || (id >= 15380 && id <= 15384) || (id >= 15390 && id <= 15394);
}

}  // namespace

std::pair<int, int> DialogArtSize(uint32_t id) {
  if (id == 10213) return {40, 50};
  if (id == 10214 || id == 10215) return {72, 57};
  if (id == 10216 || id == 10217 || (id >= 10230 && id <= 10233)) return {90, 65};
  if (id >= 10660 && id <= 10663) return {24, 24};
  if (id >= 11202 && id <= 11205) return {111, 74};
  if (id == 12000 || id == 12001) return {32, 33};
  if (id >= 15850 && id <= 15855) return {32, 32};
  if (id >= 15920 && id <= 15937) return BookletSize(id);
  if (IsBindMarginPicture(id)) return BindMarginSize(id);
  return {16, 16};  // the quick menu's icons
}

void DialogArt(Art& a, uint32_t id) {
  if (id == 10213) return OhpFront(a, id);
  if (id == 10214 || id == 10215) return OhpStack(a, id);
  if (id == 10216 || id == 10217) return CustomSize(a, id);
  if (id >= 10230 && id <= 10233) return PrintPosition(a, id);
  if (id >= 10660 && id <= 10663) return OnePerSheetItem(a, id);
  if (id >= 11202 && id <= 11205) return QualitySample(a, id);
  if (id == 12000 || id == 12001) return Logo(a, id);
  if (id >= 15850 && id <= 15855) return WatermarkState(a, id);
  if (id >= 15920 && id <= 15937) return BookletPicture(a, id);
  if (IsBindMarginPicture(id)) return BindMarginPicture(a, id);
  MenuIcon(a, id);
}

bool DialogPaint(Canvas& canvas, uint32_t id) {
  Art a(canvas);
  if (id >= 14000 && id <= 14013) return InsertIcon(a, id), true;
  if (id == 11000 || id == 11001) return Hand(a, id), true;
  return false;
}

}  // namespace sr
