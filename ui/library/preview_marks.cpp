// The marks of the page-layout picture. P and L below stand for the sheet
// upright (descriptor byte 0 = 0) and turned (1); "two pages" is a layout of
// one page per sheet (byte 2 at least 8).
#include <utility>

#include "settings/strres.h"
#include "ui/library/preview_marks.h"

namespace {

// Paints the marks onto the sheet bitmap, reading nothing but the descriptor for its choices.
// PaintLayoutMarks is the entry: it calls the painters in a fixed order, so later marks lie over
// earlier ones. The painters turn descriptor bytes into resource ids by arithmetic or tables, and
// leave out marks whose codes they have no picture for. Shifted and SecondPage place the marks
// that follow the binding margin or repeat on a second page. PaintZoomMark stands apart:
// PreviewDrawLayout calls it once the marked sheet has been copied to the canvas.
bool Turned(const LayoutPreviewDesc& d) { return d[0] != 0; }
// One page per sheet adds 8 to an N-up code of 0 to 5, so such layouts run from 8 (no N-up) to 13.
bool TwoPages(const LayoutPreviewDesc& d) { return d[2] >= 8; }

SIZE SizeOf(HBITMAP bitmap) {
  // A null bitmap or a failed query gives a size of 0 by 0.
  BITMAP bm{};
  if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

SIZE ResourceSize(UINT id) {
  // Loads the bitmap just to measure it and frees it again, on each call.
  HBITMAP b = LoadModuleBitmap(ResourceDllModule(), id);
  const SIZE s = SizeOf(b);
  if (b) DeleteObject(b);
  return s;
}

// A mark moves away from the binding edge while the binding margin is on.
POINT Shifted(const LayoutPreviewDesc& d, int x, int y, int by) {
  // Sides 1 to 4 are left, right, top and bottom. With side 2, (8, 9) moved by 4 becomes (4, 9);
  // without a side the mark stays put.
  if (!d[7]) return POINT{x, y};
  switch (d[9]) {
    case 1: return POINT{x + by, y};
    case 2: return POINT{x - by, y};
    case 3: return POINT{x, y + by};
    case 4: return POINT{x, y - by};
    default: return POINT{x, y};
  }
}

void Masked(HDC dc, POINT at, UINT mask, UINT image) { PreviewBlitMasked(dc, at.x, at.y, mask, image); }

// Two marks of a two-page layout: the second page's place.
POINT SecondPage(const LayoutPreviewDesc& d, POINT first, int offset) {
  // Turned sheets have their pages side by side, upright ones stacked: (8, 8) with offset 45 gives
  // (8, 53) when upright. Callers pass a first place that is already shifted, so both marks move
  // together.
  return Turned(d) ? POINT{first.x + offset, first.y} : POINT{first.x, first.y + offset};
}

}  // namespace

void PaintNupFrames(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  const int code = d[2] > 13 ? 0 : d[2];
  if (code == 6 || code == 7) return;
  const int index = code * 2 + d[0];
  // Each code has an upright and a turned picture. Codes 6 and 7 have none, so ids close up after
  // code 5: code 3 upright is 15086, code 9 turned is index 19 and thus 15095.
  const UINT id = code < 6 ? 15080u + index : 15092u + (index - 16);
  if (TwoPages(d)) {
    const POINT first = Shifted(d, 8, 8, 4), second = SecondPage(d, first, 45);
    PreviewBlitAt(dc, first.x, first.y, id, SRCAND);
    PreviewBlitAt(dc, second.x, second.y, id, SRCAND);
  } else {
    const POINT at = Turned(d) ? Shifted(d, 9, 8, 4) : Shifted(d, 8, 9, 4);
    PreviewBlitAt(dc, at.x, at.y, id, SRCAND);
  }
}

void PaintDuplexSideMarks(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  auto place = [&](int x, int y) { return d[9] ? Shifted(d, x, y, 3) : POINT{0, 0}; };
  // The caller lets only N-up codes 0 and 8 through, so 8 alone stands for two pages here. These
  // marks are copied opaquely (SRCCOPY) and would wipe out anything painted beneath them earlier.
  const bool two = d[2] == 8;
  if (Turned(d)) {
    if (two) {
      const POINT a = place(9, 11), b = place(56, 11);
      PreviewBlitAt(dc, a.x, a.y, 15112, SRCCOPY);
      PreviewBlitAt(dc, b.x, b.y, 15112, SRCCOPY);
    } else {
      const POINT a = place(15, 10);
      PreviewBlitAt(dc, a.x, a.y, 15111, SRCCOPY);
    }
  } else if (two) {
    const POINT a = place(10, 10), b = place(10, 57);
    PreviewBlitAt(dc, a.x, a.y, 15113, SRCCOPY);
    PreviewBlitAt(dc, b.x, b.y, 15113, SRCCOPY);
  } else {
    const POINT a = place(11, 14);
    PreviewBlitAt(dc, a.x, a.y, 15110, SRCCOPY);
  }
}

void PaintMarginMode2Marks(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  const int side = d[9];
  if (side < 1 || side > 4) return;
  const POINT at = side == 1 ? POINT{7, 1} : side == 3 ? POINT{1, 7} : POINT{1, 1};
  const bool along = side <= 2;  // the mark of sides 1 and 2 runs down the sheet
  if (!TwoPages(d)) {
    // The image id is the mask id plus 2: side 3 on a turned sheet gives 15255 and 15257.
    const UINT mask = Turned(d) ? (along ? 15254 : 15255) : (along ? 15250 : 15251);
    Masked(dc, at, mask, mask + 2);
    return;
  }
  // Mask / image pairs of the first and second page.
  std::pair<UINT, UINT> first, second;
  if (!Turned(d)) {
    // Row 0 is empty so that the side can index the table directly. On an upright sheet both pages
    // share a pair for sides 1 and 2 and differ for 3 and 4; on a turned sheet it is the other way
    // round.
    static constexpr std::pair<UINT, UINT> kP[5][2] = {
        {}, {{15258, 15263}, {15258, 15263}}, {{15258, 15263}, {15258, 15263}},
        {{15259, 15264}, {15260, 15265}}, {{15261, 15266}, {15262, 15267}}};
    first = kP[side][0];
    second = kP[side][1];
    Masked(dc, at, first.first, first.second);
    Masked(dc, POINT{at.x, 48}, second.first, second.second);
  } else {
    static constexpr std::pair<UINT, UINT> kL[5][2] = {
        {}, {{15268, 15273}, {15269, 15274}}, {{15270, 15275}, {15271, 15276}},
        {{15272, 15277}, {15272, 15277}}, {{15272, 15277}, {15272, 15277}}};
    first = kL[side][0];
    second = kL[side][1];
    Masked(dc, at, first.first, first.second);
    Masked(dc, POINT{48, at.y}, second.first, second.second);
  }
}

void PaintBorders(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  const int c = d[2];
  // Codes 6 to 8 have no border pictures; 8 is one page per sheet without N-up.
  if (!d[13] || d[13] > 2 || !((c >= 1 && c <= 5) || (c >= 9 && c <= 13))) return;
  // The mask carries the border style and the N-up code, while the image depends only on page
  // count and turn. Style 2 with code 3 on a turned sheet gives 15222 + 5 = 15227.
  const UINT first = c <= 5 ? (d[13] == 1 ? 15200u : 15220u) + (c - 1) : (d[13] == 1 ? 15210u : 15230u) + (c - 9);
  const UINT mask = first + (Turned(d) ? 5 : 0);
  if (TwoPages(d)) {
    const UINT image = Turned(d) ? 15243 : 15242;
    const POINT a = Shifted(d, 6, 6, 4), b = SecondPage(d, a, 45);
    Masked(dc, a, mask, image);
    Masked(dc, b, mask, image);
  } else {
    Masked(dc, Shifted(d, 0, 0, 4), mask, Turned(d) ? 15241 : 15240);
  }
}

void PaintMargin(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  const int side = d[9];
  if (side < 1 || side > 4) return;
  // The strip lies at the edge itself and is not shifted. Side 4 upright is 15066 at y 88; turned
  // it is 15067 at y 60.
  const UINT id = 15060u + (side - 1) * 2 + d[0];
  POINT at{0, 0};
  if (side == 2) at = Turned(d) ? POINT{88, 0} : POINT{60, 0};
  if (side == 4) at = Turned(d) ? POINT{0, 60} : POINT{0, 88};
  PreviewBlitAt(dc, at.x, at.y, id, SRCAND);
}

void PaintOrderArrows(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  const int order = d[12];
  if (order < 1 || order > 6) return;
  static constexpr UINT kMask[4][6] = {
      {15136, 15138, 15120, 15122, 15124, 15126},   // single page, P
      {15140, 15142, 15128, 15130, 15132, 15134},   // single page, L
      {15166, 15168, 15150, 15152, 15154, 15156},   // two pages, P
      {15170, 15172, 15158, 15160, 15162, 15164}};  // two pages, L
  // Ids step by two because each image directly follows its mask. Two pages, turned, order 3 reads
  // row 3 and gives mask 15158 with image 15159. The turn byte is used as an index, so it must be
  // 0 or 1.
  const UINT mask = kMask[(TwoPages(d) ? 2 : 0) + d[0]][order - 1];
  if (!TwoPages(d)) {
    static constexpr POINT kP[6] = {{26, 22}, {26, 22}, {13, 16}, {13, 16}, {13, 15}, {10, 15}};
    static constexpr POINT kL[6] = {{22, 26}, {22, 26}, {15, 12}, {15, 12}, {16, 13}, {13, 13}};
    const POINT at = (Turned(d) ? kL : kP)[order - 1];
    Masked(dc, Shifted(d, at.x, at.y, 4), mask, mask + 1);
    return;
  }
  static constexpr POINT kP[6] = {{18, 19}, {18, 19}, {10, 10}, {10, 10}, {10, 10}, {8, 10}};
  static constexpr POINT kL[6] = {{19, 18}, {19, 18}, {10, 10}, {10, 10}, {9, 10}, {9, 10}};
  const POINT at = (Turned(d) ? kL : kP)[order - 1];
  const POINT a = Shifted(d, at.x, at.y, 4), b = SecondPage(d, a, 45);
  Masked(dc, a, mask, mask + 1);
  Masked(dc, b, mask, mask + 1);
}

void PaintOnePerSheet(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  if (!d[17]) return;
  if (Turned(d))
    Masked(dc, Shifted(d, 37, 26, 4), 15872, 15873);
  else
    Masked(dc, Shifted(d, 26, 37, 4), 15870, 15871);
}

namespace {

// The place of both staple parts: codes 2 and 4 sit at the right edge.
POINT StaplePlace(HBITMAP canvas, const LayoutPreviewDesc& d, UINT id) {
  if (d[4] != 2 && d[4] != 4) return POINT{0, 0};
  // Flush right: the canvas width less the width of the picture named by id.
  return POINT{SizeOf(canvas).cx - ResourceSize(id).cx, 0};
}

bool StapleIds(const LayoutPreviewDesc& d, UINT base, UINT& id) {
  const int code = d[4];
  if (code < 1 || code > 5) return false;
  // Codes 1 and 2 use the same picture for both turns, codes 3 to 5 have a turned one 3 ids
  // further on. Code 4 turned gives base + 2 + 1 + 3, which is 15046 from base 15040.
  id = code <= 2 ? base + (code - 1) : base + 2 + (code - 3) + (Turned(d) ? 3 : 0);
  return true;
}

}  // namespace

void PaintStapleFirst(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d) {
  UINT id = 0;
  if (!StapleIds(d, 15040, id)) return;
  const POINT at = StaplePlace(canvas, d, id);
  PreviewBlitAt(dc, at.x, at.y, id, SRCAND);
}

void PaintPunchHoles(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d) {
  const int side = d[5], holes = d[6];
  if (side < 1 || side > 3 || holes < 2 || holes > 4) return;
  const SIZE sheet = SizeOf(canvas), hole = ResourceSize(15050);
  const int length = side == 3 ? sheet.cx : sheet.cy;
  // 11 applies along the height of a turned sheet or the width of an upright one, 14 along the
  // other direction.
  const int offset = (side <= 2 && Turned(d)) || (side == 3 && !Turned(d)) ? 11 : 14;
  // Places on the quarter grid in eighths of the side: four holes at the
  // quarters, two at the middle quarters, three between them.
  static constexpr int kEighths[5][4] = {{}, {}, {4, 6}, {3, 5, 7}, {2, 4, 6, 8}};
  for (int i = 0; i < holes; ++i) {
    // Multiplied before dividing to keep precision: three holes on a length of 120 with offset 14
    // land at 31, 61 and 91.
    const int along = kEighths[holes][i] * length / 8 - offset;
    POINT at = side == 1 ? POINT{1, along} : side == 2 ? POINT{sheet.cx - 1 - hole.cx, along} : POINT{along, 2};
    Masked(dc, at, 15051, 15050);
  }
}

void PaintStapleSecond(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d) {
  UINT first = 0, image = 0, mask = 0;
  // The id of the first part is needed only for its width, so that both parts share one place.
  if (!StapleIds(d, 15040, first) || !StapleIds(d, 15020, image) || !StapleIds(d, 15030, mask)) return;
  Masked(dc, StaplePlace(canvas, d, first), mask, image);
}

void PaintDuplexBinding(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  if (!d[10]) return;
  if (!Turned(d)) {
    // Mark 2 means that a staple or punch sits at the right edge, so the binding mark moves left,
    // from x 45 to 0 here and from 74 to 0 on a turned sheet. It makes no difference for side 3
    // upright or side 4 turned.
    if (d[10] == 1 && d[11] != 3) Masked(dc, POINT{45, 1}, 15182, 15183);
    else if (d[11] == 3) Masked(dc, POINT{0, 74}, 15180, 15181);
    else Masked(dc, POINT{0, 1}, 15184, 15185);
  } else if (d[11] != 3) {
    Masked(dc, POINT{1, 45}, 15188, 15189);
  } else if (d[10] == 1) {
    Masked(dc, POINT{74, 0}, 15186, 15187);
  } else {
    Masked(dc, POINT{0, 0}, 15190, 15191);
  }
}

void PaintZoomMark(HDC dc, HBITMAP, const LayoutPreviewDesc& d) {
  if (d[1] != 1 && d[1] != 2) return;
  // Four images are followed by their four masks: reduced on a turned sheet is image 15013 with
  // mask 15017.
  const UINT image = 15010u + (d[1] == 2 ? 2 : 0) + d[0];
  Masked(dc, POINT{0, 0}, image + 4, image);
}

void PaintLayoutMarks(HDC dc, HBITMAP canvas, const LayoutPreviewDesc& d) {
  // Margin mode 2 without N-up has page marks of its own in place of the frames. They come first
  // because some are copied opaquely.
  if (d[8] == 2 && (d[2] == 0 || d[2] == 8)) {
    PaintDuplexSideMarks(dc, canvas, d);
    PaintMarginMode2Marks(dc, canvas, d);
  } else if (!(d[14] == 1 && d[16] == 2)) {
    PaintNupFrames(dc, canvas, d);
  }
  if (d[13]) PaintBorders(dc, canvas, d);
  if (d[7]) PaintMargin(dc, canvas, d);
  if (d[12]) PaintOrderArrows(dc, canvas, d);
  if (d[17]) PaintOnePerSheet(dc, canvas, d);
  // The staple is painted in two parts with the punch holes between them, so its second part lies
  // over the holes.
  if (d[4]) PaintStapleFirst(dc, canvas, d);
  if (d[5]) PaintPunchHoles(dc, canvas, d);
  if (d[4]) PaintStapleSecond(dc, canvas, d);
  if (d[10]) PaintDuplexBinding(dc, canvas, d);
}
