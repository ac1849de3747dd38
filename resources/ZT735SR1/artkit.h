// The drawing kit of the resource pictures: the palette and a canvas painter
// with the few figures every picture is made of.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "srtables.h"

namespace sr {

// Palette indices of the resource pictures.
enum : uint8_t {
  kBlack = 0, kDarkRed = 1, kDarkGreen = 2, kOlive = 3, kNavy = 4, kPurple = 5, kTeal = 6, kSilver = 7,
  kGrey = 8, kRed = 9, kGreen = 10, kYellow = 11, kBlue = 12, kMagenta = 13, kCyan = 14, kWhite = 15,
};

class Art {
 public:
  explicit Art(Canvas& c) : c_(c) {}
  int w() const { return c_.width; }
  int h() const { return c_.height; }
  Canvas& canvas() { return c_; }
  void Px(int x, int y, uint8_t v) {
    if (x >= 0 && y >= 0 && x < c_.width && y < c_.height) c_.px[static_cast<size_t>(y) * c_.width + x] = v;
  }
  void Fill(int x, int y, int w, int h, uint8_t v) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Px(i, j, v);
  }
  void Frame(int x, int y, int w, int h, uint8_t v, int t = 1) {
    Fill(x, y, w, t, v);
    Fill(x, y + h - t, w, t, v);
    Fill(x, y, t, h, v);
    Fill(x + w - t, y, t, h, v);
  }
  void Line(int x0, int y0, int x1, int y1, uint8_t v, int t = 1) {
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    for (int err = dx + dy;;) {
      Fill(x0 - t / 2, y0 - t / 2, t, t, v);
      if (x0 == x1 && y0 == y1) break;
      const int e2 = 2 * err;
      if (e2 >= dy) err += dy, x0 += sx;
      if (e2 <= dx) err += dx, y0 += sy;
    }
  }
  void Dashed(int x0, int y0, int x1, int y1, uint8_t v) {
    const int n = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= n; ++i)
      if (i % 4 < 2) Px(x0 + (n ? (x1 - x0) * i / n : 0), y0 + (n ? (y1 - y0) * i / n : 0), v);
  }
  void Disc(int cx, int cy, int r, uint8_t v) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i)
        if (i * i + j * j <= r * r + r / 2) Px(cx + i, cy + j, v);
  }
  void Ring(int cx, int cy, int r, uint8_t v) {
    for (int j = -r; j <= r; ++j)
      for (int i = -r; i <= r; ++i) {
        const int d = i * i + j * j;
        if (d <= r * r + r && d >= (r - 1) * (r - 1)) Px(cx + i, cy + j, v);
      }
  }
  // A line ending in an arrowhead at (x1, y1).
  void Arrow(int x0, int y0, int x1, int y1, uint8_t v) {
    Line(x0, y0, x1, y1, v, 2);
    const int dx = (x1 > x0) - (x1 < x0), dy = (y1 > y0) - (y1 < y0);
    for (int k = 0; k <= 4; ++k) {  // the head widens from the tip backwards
      const int cx = x1 - dx * k, cy = y1 - dy * k;
      Line(cx + dy * k, cy - dx * k, cx - dy * k, cy + dx * k, v);
    }
  }
  // A document page: white, framed, with grey text lines.
  void Page(int x, int y, int w, int h, uint8_t frame = kGrey) {
    Fill(x, y, w, h, kWhite);
    Frame(x, y, w, h, frame);
    const int m = std::max(2, std::min(w, h) / 6);
    for (int j = y + m; j + 1 < y + h - m + 1; j += 3)
      Fill(x + m, j, std::max(1, (j / 3) % 3 == 2 ? (w - 2 * m) * 2 / 3 : w - 2 * m), 1, kSilver);
  }

 private:
  Canvas& c_;
};

// The pictures of the feature dialogs, the Version and Image pages and the
// quick menu (dialog_art.cpp), drawn as art rows, and their sizes.
void DialogArt(Art& a, uint32_t id);
std::pair<int, int> DialogArtSize(uint32_t id);

// Draws a digit or one of the letters of the pictures' labels in a 3 x 5
// pixel face, its top left corner at (x, y); answers the advance (4).
int Glyph(Art& a, int x, int y, char c, uint8_t v);
// Draws a text of such glyphs.
void Label(Art& a, int x, int y, const char* text, uint8_t v);

}  // namespace sr
