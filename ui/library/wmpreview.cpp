// The watermark pictures' shared drawing: the scaled paper, the text's place
// at its angle, the font lookups and the centre mark.
#include "ui/library/wmpreview.h"

#include <algorithm>
#include <cstring>

#include "settings/paper.h"
#include "ui/library/angle.h"
#include "ui/rules/items.h"
#include "win/kernel32.h"

namespace {
// Computes where paper and text lie in a small square preview and draws the text and centre mark
// there. WmMeasurePaper gives the geometry, the two offset functions convert between settings and
// pixels on it, and WmTextAnchor turns the text's middle into the reference point WmDrawText
// needs. The drawing functions put back the DC state they change.
constexpr WCHAR kStandardFace[] = u"ＭＳ Ｐゴシック";
constexpr COLORREF kMarkColour = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kSineOne = 16384;
}  // namespace

bool WmMeasurePaper(HWND window, int placeId, UiContext* ctx, WmPaperGeometry* g) {
  *g = WmPaperGeometry{};
  HWND place = GetDlgItem(window, placeId);
  if (!place || !ctx || !ctx->lpMediaSize) return false;
  RECT r{};
  GetWindowRect(place, &r);
  ScreenRectToClient(window, &r);
  int32_t hw = (r.right - r.left) / 2, hh = (r.bottom - r.top) / 2;
  // The longer side is trimmed equally at both ends: a control of 200 by 100 pixels loses 50 on
  // the left and right and leaves a centred square of 100. The halves are taken again afterwards.
  if (hh <= hw) {
    r.left += hw - hh;
    r.right -= hw - hh;
  } else {
    r.top += hh - hw;
    r.bottom -= hh - hw;
  }
  hw = (r.right - r.left) / 2;
  hh = (r.bottom - r.top) / 2;
  g->square = r;
  g->halfW = hw;
  g->halfH = hh;
  g->centre = POINT{r.left + hw, r.top + hh};

  uint32_t w = 0, l = 0, maxW = 0, maxL = 0;
  PaperGetSize(static_cast<int16_t>(ctx->lpMediaSize->current), &w, &l);
  PaperGetLargestSize(&maxW, &maxL);
  const int64_t basis = std::max(maxW, maxL);
  if (w == 0 || l == 0 || basis == 0) return false;
  // Exchanged before scaling, so width is the horizontal side in both the stored sizes and the
  // drawn rectangle.
  if (ctx->lpOrientation && ctx->lpOrientation->current == 2) std::swap(w, l);
  g->width = static_cast<int32_t>(w);
  g->length = static_cast<int32_t>(l);
  // Scaling by the largest paper's longer side keeps papers in proportion to each other. With a
  // basis of 42000, a paper of 21000 by 29700 and halves of 100, the scaled halves are 50 and 70,
  // so dx is 50 and dy is 30.
  const auto dx = static_cast<int32_t>(hw - (int64_t{w} * 1000 / basis) * hw / 1000);
  const auto dy = static_cast<int32_t>(hh - (int64_t{l} * 1000 / basis) * hh / 1000);
  g->paper = RECT{r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
  g->inset = RECT{g->paper.left + 1, g->paper.top + 1, g->paper.right - 1, g->paper.bottom - 1};
  return true;
}

// The factor 10 brings tenths to the unit of side. An offset of 100 on a side of 21000 drawn 100
// pixels long gives 4, as the fraction is cut; a zero side gives 0.
int32_t WmOffsetToPixels(int32_t tenths, int32_t pixels, int32_t side) {
  return side ? static_cast<int32_t>(int64_t{tenths} * pixels * 10 / side) : 0;
}

// The way back is only as fine as a pixel: 4 pixels in the same example give 84, not the original
// 100.
int32_t WmPixelsToOffset(int32_t offset, int32_t pixels, int32_t side) {
  return pixels ? static_cast<int32_t>(int64_t{offset} * side / pixels / 10) : 0;
}

// The reference point lies half the text height from the middle, turned with the angle. For height
// 40 it is 20 pixels below at angle 0, and 20 pixels to the right at 900.
POINT WmTextAnchor(POINT at, int32_t height, int32_t angle) {
  const int32_t half = height / 2;
  const int32_t sx = (SinDeci(angle) * 10000 / kSineOne) * half / 10000;
  const int32_t sy = (CosDeci(angle) * 10000 / kSineOne) * half / 10000;
  return POINT{at.x + sx, at.y + sy};
}

// The record keeps its preset font when no face matches; the last match wins.
int CALLBACK FindTrueTypeFontProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM record) {
  auto* r = reinterpret_cast<FontFindRecord*>(record);
  if (font && r && r->wanted && (type & TRUETYPE_FONTTYPE) && lstrcmpW(font->lfFaceName, r->wanted) == 0)
    std::memcpy(&r->font, font, sizeof(LOGFONTW));
  return 1;
}

int CALLBACK FontFaceEnumProc(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM combo) {
  if (font && combo && (type & TRUETYPE_FONTTYPE))
    SendMessageW(reinterpret_cast<HWND>(combo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(font->lfFaceName));
  return 1;
}

void WmResolveFace(HDC dc, LOGFONTW* lf, const WCHAR* face) {
  FontFindRecord record{};
  record.font.lfWeight = FW_NORMAL;
  record.font.lfCharSet = SHIFTJIS_CHARSET;
  record.font.lfPitchAndFamily = FF_SWISS | VARIABLE_PITCH;
  lstrcpynW(record.font.lfFaceName, kStandardFace, LF_FACESIZE);
  record.wanted = face;
  EnumFontFamiliesW(dc, nullptr, FindTrueTypeFontProc, reinterpret_cast<LPARAM>(&record));
  lf->lfCharSet = record.font.lfCharSet;
  lf->lfPitchAndFamily = record.font.lfPitchAndFamily;
  // The wanted name is set even when no such face was found; character set and pitch are then the
  // presets above.
  lstrcpynW(lf->lfFaceName, face, LF_FACESIZE);
}

void DrawPreviewLine(HDC dc, int x1, int y1, int x2, int y2, int width) {
  HPEN pen = CreatePen(PS_SOLID, width ? width : 1, kMarkColour);
  HGDIOBJ old = pen ? SelectObject(dc, pen) : nullptr;
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  // A pen must be out of the DC before it can be deleted.
  if (old) SelectObject(dc, old);
  if (pen) DeleteObject(pen);
}

void WmDrawCentreMark(HDC dc, const RECT& inset, POINT at) {
  const int saved = SaveDC(dc);
  HRGN clip = CreateRectRgnIndirect(&inset);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  // LineTo leaves out its end point, so running to +2 draws three pixels, from -1 to +1.
  DrawPreviewLine(dc, at.x - 1, at.y, at.x + 2, at.y, 1);
  DrawPreviewLine(dc, at.x, at.y - 1, at.x, at.y + 2, 1);
  RestoreDC(dc, saved);
}

void WmDrawText(HDC dc, const LOGFONTW& lf, COLORREF colour, const RECT& inset, POINT anchor, const WCHAR* text) {
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const COLORREF oldBack = SetBkColor(dc, kWhite);
  const COLORREF oldText = SetTextColor(dc, colour);
  const UINT oldAlign = SetTextAlign(dc, TA_CENTER | TA_BOTTOM);
  const WCHAR* t = text ? text : u"";
  // ETO_OPAQUE fills the rectangle even for an empty string, which is why a null text becomes one.
  ExtTextOutW(dc, anchor.x, anchor.y, ETO_OPAQUE | ETO_CLIPPED, &inset, t, static_cast<UINT>(lstrlenW(t)), nullptr);
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
  if (oldFont) SelectObject(dc, oldFont);
  if (font) DeleteObject(font);
}
