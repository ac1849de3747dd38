// What the watermark pictures share (the Watermark page and the watermark
// editor): the miniature of the job's paper in a square, the place of the
// text on it, the font lookups and the blue centre mark.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"
#include "win/wingdi.h"
#include "win/user32.h"

// The paper of the job, scaled into the square made from a place control.
struct WmPaperGeometry {
  RECT square;            // the preview square, client coordinates
  RECT paper;             // the paper rectangle inside it
  RECT inset;             // the paper less one pixel on each side (text clip)
  int32_t halfW, halfH;   // half the square's width and height
  POINT centre;           // the square's centre
  int32_t width, length;  // the paper in 0.01 mm, exchanged for landscape
};
// Measures the square of control `placeId` and the job's paper in it; false
// (the geometry zeroed) without the control or a paper size.
bool WmMeasurePaper(HWND window, int placeId, UiContext* ctx, WmPaperGeometry* g);

// Pixels on the miniature of a centre offset in 0.1 mm along a paper side
// of `side` (0.01 mm) drawn `pixels` long; and back from pixels.
int32_t WmOffsetToPixels(int32_t tenths, int32_t pixels, int32_t side);
int32_t WmPixelsToOffset(int32_t offset, int32_t pixels, int32_t side);

// The reference point of TA_CENTER | TA_BOTTOM text of the given height at
// the angle (0.1 degree, counter-clockwise) whose middle lies at `at`.
POINT WmTextAnchor(POINT at, int32_t height, int32_t angle);

// The record of FindTrueTypeFontProc: the font to complete and the face wanted.
struct FontFindRecord {
  LOGFONTW font;
  const WCHAR* wanted;
};
// EnumFontFamiliesW callback: a TrueType face of the wanted name is copied
// into the record's LOGFONTW; the enumeration always goes on.
int CALLBACK FindTrueTypeFontProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM record);
// EnumFontFamiliesW callback: adds each TrueType family's name to the combo
// box given as lParam; the enumeration always goes on.
int CALLBACK FontFaceEnumProc(const LOGFONTW* font, const TEXTMETRICW* metrics, DWORD type, LPARAM combo);
// Character set and pitch of lf from the TrueType face named face on dc,
// starting from weight 400, Shift-JIS, FF_SWISS | VARIABLE_PITCH and the
// standard Japanese face; lf's face name becomes face.
void WmResolveFace(HDC dc, LOGFONTW* lf, const WCHAR* face);

// A solid blue line of the given width (0 gives 1).
void DrawPreviewLine(HDC dc, int x1, int y1, int x2, int y2, int width);
// The small cross at `at`, clipped to the paper's inside.
void WmDrawCentreMark(HDC dc, const RECT& inset, POINT at);
// The watermark text in `colour` on white at `anchor` (TA_CENTER |
// TA_BOTTOM), clipped to and filling `inset`, so the old text goes with it;
// the DC's font, colours and alignment are put back.
void WmDrawText(HDC dc, const LOGFONTW& lf, COLORREF colour, const RECT& inset, POINT anchor, const WCHAR* text);
