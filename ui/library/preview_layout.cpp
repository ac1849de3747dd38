// The page-layout picture (kIdcLayoutPreview in the paper view): a sheet or booklet
// spread with marks for N-up frames and their order, borders, staples, punch
// holes, binding margin, duplex binding, one page per sheet and zoom, with the
// names and sizes of the document paper and the output paper, the zoom and the
// copy count around it. The settings are first reduced to a descriptor that
// the painters alone read:
//   0 sheet turned (parity of the turns)     9 margin side 1..4
//   1 zoom mark: 0 none, 1 enlarged, 2 reduced  10 duplex binding mark 0..2
//   2 N-up picture (8..13: one page per sheet)  11 duplex binding side 3 / 4
//   3 duplex                                 12 N-up order 1..6
//   4 staple code                            13 N-up border 0..2
//   5 punch side                             14 booklet
//   6 punch holes                            15 booklet arrangement
//   7 binding margin                         16 booklet source: 1 engine, 2 standard
//   8 margin mode                            17 one page per sheet, first mode
#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <span>

#include "settings/option_ids.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/library/preview.h"
#include "ui/library/preview_marks.h"
#include "ui/rules/slotvalue.h"
#include "win/kernel32.h"

namespace {

constexpr UINT kStrArrow = 26000;
constexpr int kMaxPaperText = 31;                    // a paper's name or size text
constexpr int kMaxLineText = 2 * kMaxPaperText + 1;  // a name, a blank and a size text

bool On(const CheckSlot& slot) { return slot.current == 1; }
uint8_t Low(const OptionListHeader* list) { return static_cast<uint8_t>(Cur(list) & 0xFF); }

uint8_t NupCode(uint16_t layout) {
  switch (layout) {
    case 5: return 3;
    case 6: return 4;
    case 7: return 5;
    case 8: return 1;
    case 10: return 2;
    default: return 0;
  }
}

uint8_t StapleCode(uint16_t staple) {
  switch (staple) {
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 5: return 5;
    case 6: return 4;
    default: return 0;
  }
}

// The switches of one branch of the settings (standard or finishing).
struct Switches {
  bool nup, onePerSheet, booklet, engBooklet, staple, punch, margin, duplex;
  const OptionListHeader* bookletValue;
  const OptionListHeader* engBookletValue;
};

int Height(const RECT& r) { return r.bottom - r.top; }

void Invalidate(HWND control, const RECT& r) {
  if (control && r.right > r.left && r.bottom > r.top) InvalidateRect(control, &r, FALSE);
}

// The rows a text's glyphs may ink in the font of tm: its cell, and the row
// below it, which some glyphs reach (a parenthesis).
LONG InkHeight(const TEXTMETRICW& tm) { return tm.tmHeight + 1; }

// The y of a text in rect (ExtTextOutW's) in the font of tm: its ink rows
// centred, moved down by dy.
LONG TextTop(const TEXTMETRICW& tm, const RECT& rect, int dy) {
  return rect.top + (Height(rect) - InkHeight(tm)) / 2 + dy;
}

// Draws text (at most its own length) clipped to rect, at x, and up and
// down as TextTop places it.
void DrawFitted(HDC dc, const WCHAR* source, const RECT& rect, int x, int dy, bool fit) {
  WCHAR text[kMaxLineText + 1] = {};
  if (source) lstrcpynW(text, source, kMaxLineText + 1);
  if (fit) PreviewFitText(dc, text, &rect);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  ExtTextOutW(dc, x, TextTop(tm, rect, dy), ETO_CLIPPED, &rect, text, static_cast<UINT>(lstrlenW(text)), nullptr);
}

// A text, its rectangle, where in it the text starts and how far down it is
// moved (DrawFitted's x less the rectangle's left, and its dy).
struct FittedText {
  const WCHAR* text;
  const RECT* rect;
  int indent, dy;
};

LONG TextWidth(HDC dc, const WCHAR* text) {
  SIZE extent{};
  if (text) GetTextExtentPoint32W(dc, text, std::min(lstrlenW(text), kMaxLineText), &extent);
  return extent.cx;
}

// Whether every text lies whole inside its rectangle in the DC's font: no
// wider than the room PreviewFitText allows, its ink rows inside the
// rectangle where DrawFitted places them.
bool AllFit(HDC dc, std::span<const FittedText> texts) {
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  for (const FittedText& t : texts) {
    const LONG y = TextTop(tm, *t.rect, t.dy);
    if (y < t.rect->top || y + InkHeight(tm) > t.rect->bottom) return false;
    if (t.text && TextWidth(dc, t.text) >= t.rect->right - t.rect->left - 5 - t.indent) return false;
  }
  return true;
}

// The cut of the DC's font, from its own size down to the smallest that
// still reads, in which the texts lie whole; selected for the object's
// lifetime. fits() is false when no size did (the DC's font then stays).
class FittedFont {
 public:
  FittedFont(HDC dc, std::span<const FittedText> texts) : dc_(dc) {
    fits_ = AllFit(dc, texts);
    LOGFONTW lf{};
    TEXTMETRICW tm{};
    if (fits_ || !GetObjectW(GetCurrentObject(dc, OBJ_FONT), sizeof lf, &lf) || !GetTextMetricsW(dc, &tm)) return;
    for (LONG cell = tm.tmHeight - 1; cell >= kSmallestCell && !fits_; --cell) {
      lf.lfHeight = cell;  // positive: the cell height
      lf.lfWidth = 0;
      font_ = CreateFontIndirectW(&lf);
      if (!font_) return;
      old_ = SelectObject(dc, font_);
      fits_ = AllFit(dc, texts);
      if (!fits_) Drop();
    }
  }
  ~FittedFont() { Drop(); }
  FittedFont(const FittedFont&) = delete;
  FittedFont& operator=(const FittedFont&) = delete;
  bool fits() const { return fits_; }
  // The cell height the texts lie whole in (0 when no size did).
  LONG cell() const {
    TEXTMETRICW tm{};
    return fits_ && GetTextMetricsW(dc_, &tm) ? tm.tmHeight : 0;
  }

 private:
  // The smallest cell height whose Japanese still reads.
  static constexpr LONG kSmallestCell = 9;
  void Drop() {
    if (!font_) return;
    SelectObject(dc_, old_);
    DeleteObject(font_);
    font_ = nullptr;
  }
  HDC dc_;
  HFONT font_ = nullptr;
  HGDIOBJ old_ = nullptr;
  bool fits_ = false;
};

// The paper texts above the picture, each at most kMaxPaperText long.
struct PaperTexts {
  using Text = WCHAR[kMaxPaperText + 1];
  PaperTexts(const WCHAR* dn, const WCHAR* ds, const WCHAR* on, const WCHAR* os, const WCHAR* a) {
    const WCHAR* from[] = {dn, ds, on, os, a};
    Text* to[] = {&docName, &docSize, &outName, &outSize, &arrow};
    for (size_t i = 0; i < 5; ++i) lstrcpynW(*to[i], from[i] ? from[i] : u"", kMaxPaperText + 1);
  }
  Text docName, docSize, outName, outSize, arrow;
};

// The arrow between the size texts, at the middle of the upper strip.
void DrawArrow(HDC dc, const PreviewWords& p, const WCHAR* arrow) {
  const LONG mid = p.layoutUpper.left + (p.layoutUpper.right - p.layoutUpper.left) / 2 - 6;
  RECT rect{mid, p.outSize.top, p.outSize.left + 7, p.outSize.bottom};
  DrawFitted(dc, arrow, rect, mid, 1, false);
}

// The cell height of the smaller of the fonts the texts' groups lie whole
// in (0 when a group does not fit).
LONG CellOf(HDC dc, std::initializer_list<std::span<const FittedText>> groups) {
  LONG smallest = 0;
  for (std::span<const FittedText> texts : groups) {
    FittedFont fitted(dc, texts);
    const LONG cell = fitted.cell();
    if (!cell) return 0;
    smallest = smallest ? std::min(smallest, cell) : cell;
  }
  return smallest;
}

// The papers in two columns, the document's at the left and the output's at
// the right, each name over its size: the names and the size texts in a
// font of their own, so that a long size text does not shrink the names.
struct Columns {
  const FittedText names[2], sizes[2];
  Columns(const PreviewWords& p, const PaperTexts& t)
      : names{{t.outName, &p.outName, 7, 0}, {t.docName, &p.docName, 0, 0}},
        sizes{{t.outSize, &p.outSize, 7, 1}, {t.docSize, &p.docSize, 0, 1}} {}
  LONG Cell(HDC dc) const { return CellOf(dc, {names, sizes}); }
};

void DrawColumns(HDC dc, const PreviewWords& p, const PaperTexts& t) {
  const Columns c(p, t);
  {
    FittedFont nameFont(dc, c.names);
    DrawFitted(dc, t.outName, p.outName, p.outName.left + 7, 0, false);
    DrawFitted(dc, t.docName, p.docName, p.docName.left, 0, false);
  }
  FittedFont sizeFont(dc, c.sizes);
  DrawFitted(dc, t.outSize, p.outSize, p.outSize.left + 7, 1, false);
  DrawFitted(dc, t.docSize, p.docSize, p.docSize.left, 1, false);
  DrawArrow(dc, p, t.arrow);
}

// The papers in two lines across the whole strip: of two papers, "name
// (size)" of the document, then the arrow and the output's (without the
// sizes, the names alone); of the document's paper alone, its name over its
// size text.
struct Lines {
  WCHAR first[kMaxLineText + 1] = {}, second[kMaxLineText + 1] = {};
  RECT top, bottom;
  int indent = 0;  // room for the arrow before the second line
  Lines(HDC dc, const PreviewWords& p, const PaperTexts& t, bool single, bool sizes)
      : top{p.layoutUpper.left, p.docName.top, p.layoutUpper.right, p.docName.bottom},
        bottom{p.layoutUpper.left, p.docSize.top, p.layoutUpper.right, p.docSize.bottom} {
    if (single) {
      lstrcpynW(first, t.docName, kMaxLineText + 1);
      lstrcpynW(second, t.docSize, kMaxLineText + 1);
      return;
    }
    wsprintfW(first, sizes ? u"%s %s" : u"%s", t.docName, t.docSize);
    wsprintfW(second, sizes ? u"%s %s" : u"%s", t.outName, t.outSize);
    indent = static_cast<int>(TextWidth(dc, t.arrow)) + 2;
  }
  LONG Cell(HDC dc) const {
    const FittedText lines[] = {{first, &top, 0, 0}, {second, &bottom, indent, 1}};
    return CellOf(dc, {lines});
  }
  void Draw(HDC dc, const WCHAR* arrow) const {
    const FittedText lines[] = {{first, &top, 0, 0}, {second, &bottom, indent, 1}};
    FittedFont fitted(dc, lines);
    const int arrowWidth = indent ? static_cast<int>(TextWidth(dc, arrow)) + 2 : 0;
    DrawFitted(dc, first, top, top.left, 0, false);
    if (indent) DrawFitted(dc, arrow, bottom, bottom.left, 1, false);
    DrawFitted(dc, second, bottom, bottom.left + arrowWidth, 1, false);
  }
};

// The names alone in their columns (the size texts left out), in the
// smallest font if need be, and only then cut to end in "..".
void DrawNames(HDC dc, const PreviewWords& p, const PaperTexts& t) {
  const FittedText names[] = {{t.outName, &p.outName, 7, 0}, {t.docName, &p.docName, 0, 0}};
  FittedFont fitted(dc, names);
  DrawFitted(dc, t.outName, p.outName, p.outName.left + 7, 0, !fitted.fits());
  DrawFitted(dc, t.docName, p.docName, p.docName.left, 0, !fitted.fits());
}

// The papers' texts whole, in the layout that reads largest: the columns,
// unless two lines across the strip have room for a larger font; then the
// two papers' names alone in two lines; only then the names cut in their
// columns.
void DrawPaperTexts(HDC dc, const PreviewWords& p, const PaperTexts& t, bool same) {
  const LONG columns = Columns(p, t).Cell(dc);
  const Lines lines(dc, p, t, same, true);
  const LONG across = lines.Cell(dc);
  if (columns && columns >= across) return DrawColumns(dc, p, t);
  if (across) return lines.Draw(dc, t.arrow);
  const Lines names(dc, p, t, same, false);
  if (!same && names.Cell(dc)) return names.Draw(dc, t.arrow);
  DrawNames(dc, p, t);
}

// A short text (the zoom, the copies) whole in its rectangle: at x, or moved
// left as far as the rectangle allows, or in a smaller font; moved down by
// dy, or as far as the rectangle has room for.
void DrawShort(HDC dc, const WCHAR* text, const RECT& rect, int x, int dy) {
  const FittedText room[] = {{text, &rect, -3, 0}};  // up to 2 pixels from the right edge
  FittedFont fitted(dc, room);
  const int width = static_cast<int>(TextWidth(dc, text));
  const int left = std::max<int>(static_cast<int>(rect.left), std::min<int>(x, static_cast<int>(rect.right) - 2 - width));
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  const LONG below = rect.bottom - InkHeight(tm) - TextTop(tm, rect, 0);
  DrawFitted(dc, text, rect, left, std::clamp<int>(dy, 0, std::max<int>(0, static_cast<int>(below))), false);
}

}  // namespace

LayoutPreviewDesc PreviewBuildLayout(UiContext* ctx) {
  LayoutPreviewDesc d{};
  d[8] = 1;
  d[15] = 1;
  d[16] = 1;
  if (!ctx) return d;
  int turns = Cur(ctx->lpOrientation) == 2 ? 1 : 0;
  const uint16_t zoom = Cur(ctx->Zoom);
  d[1] = Cur(ctx->lpOutputPaper) == kFollowDocumentPaper || zoom == 100 ? 0 : zoom > 100 ? 1 : 2;
  Switches s{};
  if (On(ctx->Layout_Check2)) {
    s = {On(ctx->Nup_Check), false, !On(ctx->Nup_Check) && On(ctx->Booklet_Check), On(ctx->EngBooklet_Check),
         On(ctx->Staple_Check), On(ctx->Punch_Check), On(ctx->BindMargin_Check), On(ctx->Duplex_Check),
         ctx->lpBooklet, ctx->lpEngBooklet};
  } else if (On(ctx->POD_Check)) {
    const bool onePerSheet = On(ctx->POD_OnePerSheet_Check);
    s = {On(ctx->POD_Nup_Check), onePerSheet, false, !onePerSheet && On(ctx->POD_Booklet_Check),
         On(ctx->POD_Staple_Check), On(ctx->POD_Punch_Check), On(ctx->POD_BindMargin_Check),
         On(ctx->POD_Duplex_Check), nullptr, ctx->lpPOD_Booklet};
  }
  if (s.nup) {
    const uint16_t layout = Cur(ctx->lpLayout);
    d[2] = NupCode(layout);
    if (layout == 5 || layout == 8) ++turns;
    const uint16_t order = Cur(ctx->lpOrder);
    d[12] = order >= 1 && order <= 6 ? static_cast<uint8_t>(order) : 0;
    d[13] = static_cast<uint8_t>(std::min<uint16_t>(Cur(ctx->lpBorder), 2));
  }
  if (s.onePerSheet) {
    d[2] = static_cast<uint8_t>(d[2] + 8);
    ++turns;
    d[17] = Cur(ctx->lpPOD_OnePerSheet) == 1;
  }
  if (s.booklet) {
    d[14] = 1;
    d[15] = Low(s.bookletValue);
    d[16] = 2;
  }
  if (s.engBooklet) {
    d[14] = 1;
    d[15] = Low(s.engBookletValue);
    d[16] = 1;
  }
  const uint16_t staple = Cur(ctx->lpStaple), punch = Cur(ctx->lpPunch);
  if (s.staple) d[4] = StapleCode(staple);
  if (s.punch) {
    d[5] = punch == 1 ? 1 : punch == 2 ? 3 : punch == 3 ? 2 : 0;
    const uint16_t holes = Cur(ctx->lpPunchHoles);
    d[6] = holes == 3 || holes == 4 ? static_cast<uint8_t>(holes) : 2;
  }
  if (s.margin) {
    d[7] = 1;
    d[8] = Low(ctx->lpMarginMode);
    const uint16_t side = Cur(ctx->lpBindMargin);
    d[9] = side >= 1 && side <= 4 ? static_cast<uint8_t>(side) : 0;
  }
  d[11] = Cur(ctx->lpDuplex) == 3 ? 3 : 4;
  if (s.duplex) {
    d[3] = 1;
    d[10] = (s.staple && (staple == 3 || staple == 6)) || (s.punch && punch == 3) ? 2 : 1;
  }
  if (d[14] == 1 && d[16] == 2) ++turns;
  d[0] = static_cast<uint8_t>(turns % 2);
  if (d[15] == 2 && d[0] == 0) d[15] = 1;
  else if (d[15] <= 1 && d[0] == 1) d[15] = 2;
  return d;
}

void PreviewLayoutRects(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item || !ctx) return;
  PreviewWords& p = ctx->preview;
  const RECT& r = item->rcItem;
  p.layoutInner = RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
  const RECT& in = p.layoutInner;
  const LONG ih = Height(in);
  const LONG line17 = in.top + ih * 17 / 100, line77 = in.top + ih * 77 / 100;
  p.layoutBand = RECT{in.left + 2, line17, in.right, line77};
  p.pictureCentre = POINT{p.layoutBand.left + (p.layoutBand.right - p.layoutBand.left) / 2,
                          p.layoutBand.top + (Height(p.layoutBand) + 12) / 2 + 12};
  p.layoutLower = RECT{in.left + 2, line77, in.right, in.bottom};
  p.layoutUpper = RECT{in.left + 2, in.top + 2, in.right, line17};
  const LONG w = p.layoutLower.right - p.layoutLower.left, h = Height(p.layoutLower);
  const LONG mid = p.layoutUpper.left + (p.layoutUpper.right - p.layoutUpper.left) / 2, top = p.layoutUpper.top;
  p.docName = RECT{p.layoutUpper.left, top, mid, top + h / 3};
  p.docSize = RECT{p.layoutUpper.left, top + h / 3, mid, top + 2 * h / 3};
  p.outName = RECT{mid, top, p.layoutUpper.right, top + h / 3};
  p.outSize = RECT{mid, top + h / 3, p.layoutUpper.right, top + 2 * h / 3};
  p.zoomText = RECT{in.left + 3 * w / 4, line17 - 5, in.right, line17 + h / 3};
  p.copiesText = RECT{in.left + 3 * w / 4, line77 + 24 - h / 3, in.right, line77 + 24};
}

UINT PreviewPaperBitmapId(const LayoutPreviewDesc& d) {
  static constexpr UINT kBooklet[2][3] = {{15003, 15002, 15004}, {15006, 15005, 15007}};
  if (!d[14]) return d[0] ? 15001 : 15000;
  return kBooklet[d[16] == 2][std::min<uint8_t>(d[15], 2)];
}

UINT PreviewPaperMaskId(const LayoutPreviewDesc& d) {
  if (!d[14]) return d[0] ? 15071 : 15070;
  return (d[16] == 2 ? 15075u : 15072u) + std::min<uint8_t>(d[15], 2);
}

void PreviewFitText(HDC dc, WCHAR* text, const RECT* rect) {
  if (!dc || !text || !rect) return;
  const LONG room = rect->right - rect->left - 5;
  for (int n = lstrlenW(text); n > 0;) {
    SIZE extent{};
    GetTextExtentPoint32W(dc, text, n, &extent);
    if (extent.cx < room) return;
    if (n > 3) {  // one character less, ending in ".."
      text[n - 3] = u'.';
      text[n - 2] = u'.';
    }
    text[--n] = 0;
  }
}

void InvalidatePaperPreview(HWND window, int control, UiContext* ctx) {
  if (window && ctx) Invalidate(GetDlgItem(window, control), ctx->preview.layoutInner);
}

void InvalidateLayoutPreviewParts(HWND window, int control, UiContext* ctx) {
  if (!window || !ctx) return;
  HWND c = GetDlgItem(window, control);
  const PreviewWords& p = ctx->preview;
  for (const RECT* r : {&p.layoutLower, &p.layoutUpper, &p.zoomText, &p.copiesText, &p.layoutBand}) Invalidate(c, *r);
}

void PreviewInvalidateAll(HWND window, UiContext* ctx) {
  if (!window || !ctx) return;
  InvalidatePaperPreview(window, kIdcLayoutPreview, ctx);
  if (!ctx->p100 || ctx->p100->current == 1)
    InvalidateLayoutPreviewParts(window, kIdcLayoutPreview, ctx);
  else
    InvalidateLayoutPreview(window, kIdcLayoutPreview, ctx);
  InvalidateMachinePreview(window, kIdcMachinePreview, ctx);
}

void PreviewDrawLayout(HWND window, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item) return;
  PreviewDrawBackground(item);
  if (!ctx) return;
  HDC dc = item->hDC;
  PreviewLayoutRects(window, item, ctx);
  const LayoutPreviewDesc d = PreviewBuildLayout(ctx);
  const PreviewWords& p = ctx->preview;
  HMODULE module = ResourceDllModule();
  HBITMAP canvas = LoadModuleBitmap(module, PreviewPaperBitmapId(d));
  HBITMAP base = LoadModuleBitmap(module, PreviewPaperMaskId(d));
  HDC canvasDc = CreateCompatibleDC(dc), workDc = CreateCompatibleDC(dc);
  if (canvas && base && canvasDc && workDc) {
    HGDIOBJ oldCanvas = SelectObject(canvasDc, canvas), oldWork = SelectObject(workDc, base);
    PaintLayoutMarks(workDc, canvas, d);
    BITMAP work{}, sheet{};
    GetObjectW(base, sizeof work, &work);
    GetObjectW(canvas, sizeof sheet, &sheet);
    BitBlt(canvasDc, 0, 0, work.bmWidth, work.bmHeight, workDc, 0, 0, SRCCOPY);
    PaintZoomMark(canvasDc, canvas, d);
    BitBlt(dc, p.pictureCentre.x - sheet.bmWidth / 2, p.pictureCentre.y - sheet.bmHeight / 2 - 2, sheet.bmWidth,
           sheet.bmHeight, canvasDc, 0, 0, SRCAND);
    SelectObject(canvasDc, oldCanvas);
    SelectObject(workDc, oldWork);
  }
  if (canvasDc) DeleteDC(canvasDc);
  if (workDc) DeleteDC(workDc);
  if (canvas) DeleteObject(canvas);
  if (base) DeleteObject(base);

  // Texts.
  HGDIOBJ oldFont = nullptr;
  if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(item->hwndItem, WM_GETFONT, 0, 0)))
    oldFont = SelectObject(dc, font);
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const auto output = static_cast<int16_t>(Cur(ctx->lpOutputPaper));
  const bool same = static_cast<uint16_t>(output) == kFollowDocumentPaper;
  const auto document = static_cast<int16_t>(Cur(ctx->lpMediaSize));
  // The papers' texts whole, in the first layout that has room for them.
  const PaperTexts texts{PaperGetName(document), PaperGetSizeText(document),
                         same ? StrGet(kStrIdNeverShown) : PaperGetName(output),
                         same ? StrGet(kStrIdNeverShown) : PaperGetSizeText(output),
                         StrGet(same ? kStrIdNeverShown : kStrArrow)};
  DrawPaperTexts(dc, p, texts, same);
  WCHAR number[32];
  if (!same && !d[14] && !d[2]) {
    wsprintfW(number, u"%3d %%", Cur(ctx->Zoom));
    DrawShort(dc, number, p.zoomText, p.zoomText.left + 7, 4);
  }
  if (Cur(ctx->Copies) > 1) {
    wsprintfW(number, u" X%d", Cur(ctx->Copies));
    DrawShort(dc, number, p.copiesText, p.copiesText.left + 2, 0);
  }
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
}
