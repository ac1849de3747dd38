// The pictures of the insert dialogs: the index paper with its tabs and
// their numbers, the inserted sheet by its print type, and one tab of the
// index paper with its text as it will be printed.
#include <algorithm>
#include <iterator>
#include <string>

#include "settings/byteimage.h"
#include "settings/strres.h"
#include "ui/library/pict.h"
#include "ui/library/preview.h"
#include "ui/rules/slotvalue.h"
#include "ui/storage/islistwork.h"
#include "win/kernel32.h"

namespace {

constexpr const char16_t* kLabelFace = u"ＭＳ Ｐゴシック";

// Indexes into preview.sheetPreviews, where each drawing function keeps its item rectangle for the
// matching invalidate function.
enum SheetPreview { kIndexRect = 0, kInsertRect = 1, kTabRect = 2 };

LOGFONTW LabelFont(int height) {
  LOGFONTW lf{};
  // A positive height asks for the cell height, internal leading included, not the character
  // height.
  lf.lfHeight = height;
  lf.lfWeight = 400;
  lf.lfCharSet = 128;
  lf.lfPitchAndFamily = 0x32;
  CopyText16(lf.lfFaceName, std::size(lf.lfFaceName), kLabelFace);
  return lf;
}

struct Bitmap {
  HBITMAP h;
  explicit Bitmap(UINT id) : h(LoadModuleBitmap(ResourceDllModule(), id)) {}
  ~Bitmap() {
    if (h) DeleteObject(h);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
};

int StrLength(UINT id) {
  LPCWSTR s = StrGet(id);
  return s ? lstrlenW(s) : 0;
}

void Invalidate(HWND dlg, int control, const UiContext* ctx, SheetPreview which) {
  if (!dlg || !ctx) return;
  const RECT r = ctx->preview.sheetPreviews[which];
  // An empty rectangle means that the picture has not been painted yet, so there is nothing to
  // refresh.
  if (r.right <= r.left || r.bottom <= r.top) return;
  InvalidateRect(GetDlgItem(dlg, control), &r, FALSE);
}

// Rows of tab marks and tab numbers for n tabs: (rows shown, step), and
// whether an ellipsis stands for the tabs between.
struct TabRows {
  // markStep enters the position of the rotated label, and numberStep is the distance in pixels
  // from one tab number to the next.
  int count, markStep, numberStep;
  bool ellipsis;
};
TabRows RowsFor(int n) {
  switch (n) {
    case 2: return {2, 30, 44, false};
    case 3: return {3, 24, 27, false};
    case 4: return {4, 21, 22, false};
    case 5: return {5, 18, 18, false};
    // Counts outside 2 to 5 share the five-row picture, with the middle row given up to the
    // ellipsis.
    default: return {5, 18, 18, true};
  }
}

void DrawIndexPaperPicture(const DRAWITEMSTRUCT* item, const UiContext* ctx) {
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const LOGFONTW font = LabelFont(12);
  const int n = Cur(ctx->lpTabIndexNum);
  const UINT paperId = n == 2 ? 15880 : n == 3 ? 15881 : n == 4 ? 15882 : 15883;
  {
    Bitmap paper(paperId);
    // Each entry holds a string id, its length and its x and y offsets in the picture. String
    // 28577 is used twice, at y 35 and y 130.
    const PictLabelItem labels[] = {
        {28575, static_cast<uint32_t>(StrLength(28575)), 115, 20},
        {28577, static_cast<uint32_t>(StrLength(28577)), 115, 35},
        {28576, static_cast<uint32_t>(StrLength(28576)), 115, 115},
        {28577, static_cast<uint32_t>(StrLength(28577)), 115, 130},
        {28574, static_cast<uint32_t>(StrLength(28574)), 80, 160},
    };
    PictDrawLabel(paper.h, dc, static_cast<int>(std::size(labels)), labels, &font, r.top, r.left);
  }
  const TabRows rows = RowsFor(n);
  {
    Bitmap mask(15885), image(15884);
    // Two tabs give 44 + 62 - 30 = 76, three give 61, four give 54 and five rows give 50.
    const int y = 44 + 124 / rows.count - rows.markStep;
    PictDrawLabelRotated(mask.h, image.h, dc, 28573, StrLength(28573), r.left + 100, r.top + y, 15, 3, &font);
  }
  if (rows.ellipsis) {
    // The SRCAND pass clears the shape of the ellipsis, then SRCPAINT ORs its image into the
    // cleared pixels.
    PreviewBlitAt(dc, r.left + 80, r.top + 80, 15887, SRCAND);
    PreviewBlitAt(dc, r.left + 80, r.top + 80, 15886, SRCPAINT);
  }
  HFONT f = CreateFontIndirectW(&font);
  HGDIOBJ oldFont = f ? SelectObject(dc, f) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, RGB(0, 0, 0));
  // Starts half a row down, with integer division: 27 + 31 = 58 for two tabs, 33 + 20 = 53 for
  // three, 33 + 12 = 45 for five rows.
  int y = (n == 2 ? 27 : 33) + (124 / rows.count) / 2;
  int k = 1;
  for (int row = 0; row < rows.count; ++row, y += rows.numberStep) {
    // The middle row stays empty for the ellipsis and the count jumps to the last two tabs. With 8
    // tabs the rows read 1/8, 2/8, a gap, 7/8 and 8/8. The continue still runs the loop's step, so
    // y moves past the gap.
    if (rows.ellipsis && row == 2) {
      k = n - 1;
      continue;
    }
    WCHAR text[16] = {};
    wsprintfW(text, u"%2d/%2d", k++, n);
    ExtTextOutW(dc, r.left + 54, r.top + y, ETO_CLIPPED, &r, text, static_cast<UINT>(lstrlenW(text)), nullptr);
  }
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (f) {
    // The font must be out of the DC before it can be deleted.
    SelectObject(dc, oldFont);
    DeleteObject(f);
  }
}

// Counts the settings that turn the sheet by a quarter; two turns cancel out, so an odd count
// alone gives the turned picture. Orientation 2 with layout 5 and Nup_Check on makes two, so the
// sheet stands upright. The POD settings count only while Layout_Check2 is not 1.
bool InsertPictureTurned(const UiContext* ctx) {
  int count = Cur(ctx->lpOrientation) == 2 ? 1 : 0;
  const bool nupTurns = Cur(ctx->lpLayout) == 5 || Cur(ctx->lpLayout) == 8;
  if (ctx->Layout_Check2.current == 1) {
    if (ctx->Nup_Check.current == 1 && nupTurns) ++count;
  } else if (ctx->POD_Check.current == 1) {
    if (ctx->POD_Nup_Check.current == 1 && nupTurns) ++count;
    if (ctx->POD_OnePerSheet_Check.current == 1) ++count;
  }
  return count % 2 == 1;
}

void DrawInsertSheetPicture(const DRAWITEMSTRUCT* item, const UiContext* ctx) {
  const bool turned = InsertPictureTurned(ctx);
  const bool twoSidedBinding2 = Cur(ctx->lpInterSheetListBinding) == 2;
  // A duplex check counts only together with the check of its own mode, so a value left over in
  // the mode that is off has no effect.
  const bool duplexOn = (ctx->Layout_Check2.current == 1 && ctx->Duplex_Check.current == 1) ||
                        (ctx->POD_Check.current == 1 && ctx->POD_Duplex_Check.current == 1);
  UINT plain = 15890, rotated = 15893;
  switch (Cur(ctx->lpInterSheetListPRNType)) {
    case 0: break;
    case 1: plain = 15892, rotated = 15895; break;
    case 2: plain = 15898, rotated = 15899; break;
    case 3:
      if (twoSidedBinding2) plain = 15900, rotated = 15901;
      else plain = 15902, rotated = 15903;
      break;
    case 4:
      // Type 4 follows the job's duplex settings: without duplex it shares the pictures of type 2,
      // and with duplex those of type 3, picked by lpDuplex instead of the sheet's binding.
      if (!duplexOn) plain = 15898, rotated = 15899;
      else if (Cur(ctx->lpDuplex) == 2) plain = 15900, rotated = 15901;
      else plain = 15902, rotated = 15903;
      break;
    case 5: plain = 15906, rotated = 15907; break;
    case 6: plain = 15891, rotated = 15894; break;
    default: rotated = 15890; break;
  }
  const RECT& r = item->rcItem;
  // The two offsets differ because they place bitmaps of different orientation. SRCAND lets the
  // frame drawn before show through white areas.
  if (turned)
    PreviewBlitAt(item->hDC, r.left + 10, r.top - 2, rotated, SRCAND);
  else
    PreviewBlitAt(item->hDC, r.left + 25, r.top + 10, plain, SRCAND);
}

void DrawPolygon(HDC dc, const POINT* points, int n, HPEN pen, HBRUSH brush) {
  HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
  Polygon(dc, points, n);
  // Puts the old pen and brush back so that the caller can delete its own at once.
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
}

// The character set and pitch of an installed TrueType family; the default
// character set when it is not installed.
struct FaceTraits {
  const WCHAR* face;
  BYTE charset = DEFAULT_CHARSET, pitch = 0;
};
int CALLBACK TakeFaceTraits(const LOGFONTW* lf, const TEXTMETRICW*, DWORD fontType, LPARAM context) {
  auto* t = reinterpret_cast<FaceTraits*>(context);
  // Returning 1 goes on to the next family and 0 ends the enumeration at the first match. The name
  // comparison is case-sensitive, and fonts other than TrueType are passed over.
  if (!(fontType & TRUETYPE_FONTTYPE) || lstrcmpW(lf->lfFaceName, t->face) != 0) return 1;
  t->charset = lf->lfCharSet;
  t->pitch = lf->lfPitchAndFamily;
  return 0;
}

void DrawTabText(HDC dc, const TabPreviewLayout& l) {
  if (!l.text[0]) return;
  LOGFONTW lf{};
  // Points become pixels, rounded in the first division's half step, and are then scaled with the
  // tab. Size 10 at 96 dpi gives 99600 / 7200 = 13; with a fontScale of 7000 that becomes 96000 /
  // 10000 = 9.
  lf.lfHeight = static_cast<LONG>(((l.size * l.dpi * 100 + 3600) / 7200 * l.fontScale + 5000) / 10000);
  // Angles are in tenths of a degree, counterclockwise: 900 makes the text read upwards, 2700
  // downwards.
  lf.lfEscapement = lf.lfOrientation = l.direction == 1 ? 900 : 2700;
  lf.lfWeight = l.style == 2 || l.style == 4 ? 700 : 400;
  lf.lfItalic = l.style == 3 || l.style == 4 ? 1 : 0;
  FaceTraits traits{l.face};
  // A font that is not found leaves the defaults of FaceTraits, and the font mapper then chooses.
  EnumFontFamiliesW(dc, nullptr, TakeFaceTraits, reinterpret_cast<LPARAM>(&traits));
  lf.lfCharSet = traits.charset;
  lf.lfPitchAndFamily = traits.pitch;
  std::u16string face = l.face;
  // A leading "@" selects the vertical version of a Windows font, whose East Asian characters are
  // turned to stand upright in text that runs down.
  if (l.direction == 3 && lf.lfCharSet == 128) face = u"@" + face;
  CopyText16(lf.lfFaceName, std::size(lf.lfFaceName), face.c_str());
  HFONT font = CreateFontIndirectW(&lf);
  if (!font) return;
  const int h = lf.lfHeight;
  int x = 0, y = l.centreY;
  UINT align = TA_CENTER;
  if (l.direction == 1) {
    // The reference point is the top of the text. Text reading upwards has its top on the left, so
    // x lies half a height left of the centre; text reading downwards has it on the right, hence
    // the plus below.
    x = l.centreX - h / 2 + l.textOffset;
    // Alignment 1 places the text at the upper end of the tab and 3 at the lower end. Upward text
    // ends at the top, so it needs TA_RIGHT there; downward text starts there and takes TA_LEFT.
    // Other values keep the centred defaults.
    if (l.alignment == 1) y = l.tab.top, align = TA_RIGHT;
    else if (l.alignment == 3) y = l.tab.bottom, align = TA_LEFT;
  } else {
    x = l.centreX + h / 2 + l.textOffset;
    if (l.alignment == 1) y = l.tab.top, align = TA_LEFT;
    else if (l.alignment == 3) y = l.tab.bottom, align = TA_RIGHT;
  }
  HGDIOBJ old = SelectObject(dc, font);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBk = SetBkColor(dc, RGB(255, 255, 255));
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const UINT oldAlign = SetTextAlign(dc, align);
  ExtTextOutW(dc, x, y, ETO_CLIPPED, &l.clip, l.text, static_cast<UINT>(lstrlenW(l.text)), nullptr);
  SetTextAlign(dc, oldAlign);
  SetBkMode(dc, oldMode);
  SetBkColor(dc, oldBk);
  SetTextColor(dc, oldText);
  SelectObject(dc, old);
  DeleteObject(font);
}

// The order of the steps makes the picture: the text goes over the paper, the white polygon then
// covers whatever runs past the tab's edges, and the outline comes after it so that it is not
// painted over.
void DrawTabPreviewParts(HDC dc, const TabPreviewLayout& l) {
  const LONG L = l.tab.left, t = l.tab.top, R = l.tab.right, B = l.tab.bottom;
  const int m1 = l.m1, m2 = l.m2;
  {
    Bitmap pattern(15912);
    HBRUSH brush = pattern.h ? CreatePatternBrush(pattern.h) : CreateSolidBrush(RGB(255, 255, 0));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 0));
    // A strip of paper m1 wide left of the tab, then the tab itself, whose upper and lower edges
    // slant inwards by m1 from L to R.
    const POINT paper[] = {{L - m1, t - m1 - m2}, {L, t - m1 - m2}, {L, t - m1}, {R, t},
                           {R, B},                {L, B + m1},      {L, B + m1 + m2}, {L - m1, B + m1 + m2}};
    DrawPolygon(dc, paper, 8, pen, brush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
  DrawTabText(dc, l);
  {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The area outside the tab: above, below and to the right of it, following the slanted edges.
    // Text that crosses them within the clip disappears here.
    const POINT blank[] = {{R + m2, t - m1 - m2}, {L, t - m1 - m2},     {L, t - m1},
                           {R, t},                {R, B + 1},           {L, B + m1 + 1},
                           {L, B + m1 + 1 + m2},  {R + m2, B + m1 + 1 + m2}};
    DrawPolygon(dc, blank, 8, pen, brush);
    DeleteObject(pen);
  }
  {
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, R, t, nullptr);
    LineTo(dc, L, t - m1);
    // LineTo does not draw its end point, so the line goes one pixel further to cover the last
    // one.
    LineTo(dc, L, t - m1 - m2 - 1);
    MoveToEx(dc, R, t, nullptr);
    LineTo(dc, R, B + 1);
    MoveToEx(dc, R, B + 1, nullptr);
    LineTo(dc, L, B + m1 + 1);
    LineTo(dc, L, B + m1 + 1 + m2);
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  {
    const UINT label = l.paperKind == 1025 ? 28561 : l.paperKind == 1033 ? 28560 : 0;
    // Falls back to "--" when the paper has no label id or its string cannot be loaded.
    const std::u16string text = label && StrGet(label) ? StrGet(label) : u"--";
    // Nine points at the given resolution: 90000 / 7200 = 12 pixels at 96 dpi.
    LOGFONTW lf = LabelFont((900 * l.dpi + 3600) / 7200);
    HFONT font = CreateFontIndirectW(&lf);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const UINT oldAlign = SetTextAlign(dc, TA_LEFT | TA_TOP);
    ExtTextOutW(dc, 4, 4, ETO_CLIPPED, &l.item, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SetTextAlign(dc, oldAlign);
    SetBkMode(dc, oldMode);
    if (font) {
      SelectObject(dc, old);
      DeleteObject(font);
    }
  }
  const UINT mark = l.printType == 1 ? 15910 : l.printType == 2 || l.printType == 4 ? 15911 : l.printType == 6 ? 15909 : 15908;
  PreviewBlitAt(dc, 8, 24, mark, SRCAND);
}

}  // namespace

TabPreviewLayout ComputeTabPreviewLayout(const UiContext* ctx, int width, int height, int dpi) {
  TabPreviewLayout l{};
  const int d = dpi;
  l.dpi = d;
  l.item = RECT{0, 0, width, height};
  l.centreX = width / 2 + 28;
  l.centreY = height / 2 + 5;
  // Fixed sizes are given in hundredths of an inch and rounded to pixels: 24 at 96 dpi is 2354 /
  // 100 = 23.
  l.halfWidth = (24 * d + 50) / 100;
  l.paperKind = Cur(ctx->lpTabPaperSize) == 1025 ? 1025 : 1033;
  const int paper = l.paperKind == 1025 ? 27940 : 29700;
  // At least 1, because the tab height is divided by it.
  const int n = std::max<int>(1, Cur(ctx->lpTabIndexNum));
  // The casts read the stored values as signed 16-bit numbers, so they can be negative.
  const int top = static_cast<int16_t>(ctx->TabTopMargin.current), bottom = static_cast<int16_t>(ctx->TabBottomMargin.current);
  const int space = static_cast<int16_t>(ctx->TabIndexSpace.current), position = static_cast<int16_t>(ctx->TabTextPosition.current);
  // Margins and gaps are in millimetres, the paper in hundredths. For 29700, five tabs, margins of
  // 10 and gaps of 5: (29700 - 40 * 100) / 5 = 5140, or 51.4 mm.
  l.tabHeight = (paper - (top + bottom + (n - 1) * space) * 100) / n;
  // Goes through hundredths of an inch: 5140 becomes 202, which is 194 pixels at 96 dpi.
  l.tabPixels = ((10 * l.tabHeight + 127) / 254 * d + 50) / 100;
  l.textOffset = ((1000 * position + 127) / 254 * d + 50) / 100;
  l.m1 = (16 * d + 50) / 100;
  l.m2 = (8 * d + 50) / 100;
  const int a = (104 * d + 50) / 100, b = (47 * d + 50) / 100;
  l.available = a + b;
  l.fontScale = 10000;
  int s = 10000;
  // A tab that fits gets a scale that does not depend on its height, and its text keeps its real
  // size. A taller one is shrunk to the space along with its text: at 96 dpi, 194 pixels plus 45
  // against 145 gives a scale of 6066, or 60.66 percent.
  if (l.tabPixels + b <= l.available) {
    s = 10000 * l.available / ((149 * d + 50) / 100 + b);
  } else {
    if (n == 6) l.available = 124;
    s = 10000 * l.available / std::max(1, l.tabPixels + b);
    l.fontScale = s;
  }
  // Scales the five lengths in place, so the tab and clip rectangles must be computed after this.
  // The 194 pixels above become 118.
  for (int* v : {&l.halfWidth, &l.tabPixels, &l.textOffset, &l.m1, &l.m2}) *v = (*v * s + 5000) / 10000;
  l.tab = RECT{l.centreX - l.halfWidth, l.centreY - l.tabPixels / 2, l.centreX + l.halfWidth, l.centreY + l.tabPixels / 2};
  // Reaches beyond the tab by both margins above and below, and left to the control's edge.
  l.clip = RECT{0, l.tab.top - l.m1 - l.m2, l.tab.right, l.tab.bottom + l.m1 + l.m2};
  l.direction = static_cast<uint8_t>(Cur(ctx->lpTabTextOrient));
  l.alignment = static_cast<uint8_t>(Cur(ctx->lpTabTextAlign));
  CopyText16(l.face, std::size(l.face), ctx->TabTextFontName, std::size(ctx->TabTextFontName));
  l.style = static_cast<uint8_t>(Cur(ctx->lpTabTextFontStyle));
  const NumberSlot& size = ctx->TabTextFontSize;
  // The upper bound is raised to the minimum when it is smaller, since std::clamp is undefined for
  // reversed bounds.
  l.size = static_cast<uint8_t>(std::clamp<int>(size.current, size.minimum, std::max(size.minimum, size.maximum)));
  l.printType = Cur(ctx->lpInterSheetListPRNType);
  // Without a work block the text stays empty from the initialisation, and DrawTabText returns at
  // once.
  if (const auto* w = reinterpret_cast<const InsertWorkBlock*>(ctx->insertWork)) w->liveTabText.Get(l.text, std::size(l.text));
  return l;
}

void DrawIndexPreview(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item || !ctx) return;
  PreviewDrawBackground(item);
  ctx->preview.sheetPreviews[kIndexRect] = item->rcItem;
  DrawIndexPaperPicture(item, ctx);
}

void DrawInsertPreview(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx) {
  if (!item || !ctx) return;
  // Kept before the test, so that the area can still be invalidated when the picture is not shown
  // and has to appear later.
  ctx->preview.sheetPreviews[kInsertRect] = item->rcItem;
  if (ctx->PrnTabIndex.current != 0) return;
  PreviewDrawBackground(item);
  DrawInsertSheetPicture(item, ctx);
}

void DrawTabPreview(HWND, const DRAWITEMSTRUCT* item, UiContext* ctx, int) {
  if (!item || !ctx) return;
  ctx->preview.sheetPreviews[kTabRect] = item->rcItem;
  if (ctx->PrnTabIndex.current != 1) {
    // Blanks the control in the dialog's colour while the tab picture does not apply, so that no
    // earlier picture remains.
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  PreviewDrawBackground(item);
  const RECT& r = item->rcItem;
  const TabPreviewLayout layout =
      ComputeTabPreviewLayout(ctx, r.right - r.left, r.bottom - r.top, GetDeviceCaps(item->hDC, LOGPIXELSX));
  DrawTabPreviewParts(item->hDC, layout);
}

void InvalidateIndexPreview(HWND dlg, int control, UiContext* ctx) { Invalidate(dlg, control, ctx, kIndexRect); }
void InvalidateInsertPreview(HWND dlg, int control, UiContext* ctx) { Invalidate(dlg, control, ctx, kInsertRect); }
void InvalidateTabPreview(HWND dlg, int control, UiContext* ctx) { Invalidate(dlg, control, ctx, kTabRect); }
