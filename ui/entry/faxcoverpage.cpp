// The fax cover page of a batch: the job switched to the cover page's set-up
// and back, and the cover sheet drawn with GDI in one of five styles.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "settings/byteimage.h"
#include "settings/driverpath.h"
#include "settings/escapes.h"
#include "settings/oswrap.h"
#include "settings/paper.h"
#include "settings/strres.h"
#include "ui/entry/docevent.h"
#include "ui/entry/faxcover.h"
#include "ui/storage/lists.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/user32.h"

namespace {

// Job-settings record: the DEVMODE and the fields the cover page reads.
constexpr size_t kRecDevmode = kJobRecordDevmodeOffset;
// DEVMODE bytes.
constexpr size_t kDmSwitches = DM_OFFSET(ext.FaxCover_Subject);  // the cover's switch bytes start here
// Non-zero lets the header carry the date handed in by the caller; FillFaxCoverLayout copies the
// byte to dateOn and clears that again when no usable date came with it.
constexpr size_t kDmSendTimeSet = DM_OFFSET(ext.option72Flag);
constexpr size_t kDmMirrorLength = DM_OFFSET(base.mirror.dmPaperLength),
                 kDmMirrorWidth = DM_OFFSET(base.mirror.dmPaperWidth),
                 kDmMirrorYRes = DM_OFFSET(base.mirror.dmYResolution);
constexpr size_t kDmPrintArea = DM_OFFSET(base.printableArea);  // left, top, right, bottom in 0.01 mm
constexpr size_t kDmOutputWidth = DM_OFFSET(ext.outputPaperWidth), kDmOutputLength = DM_OFFSET(ext.outputPaperLength);

const uint8_t* Dm(const uint8_t* record) { return record + kRecDevmode; }

// ---- Units -----------------------------------------------------------------

// 1/10000 inch to device units at r dots per inch.
int32_t Dev(int64_t v, int32_t r) { return static_cast<int32_t>((v * r + 5000) / 10000); }
// 0.01 mm to 1/10000 inch.
int64_t Inch(int64_t v) { return (v * 1000 + 127) / 254; }
// A point is 1/72 inch, so the height is r * points / 72, rounded to the nearest dot. 12 points at
// 600 dpi give 723600 / 7200 = 100 dots, 48 points give 400.
int32_t FontHeight(int32_t r, int32_t points) { return static_cast<int32_t>((int64_t{r} * points * 100 + 3600) / 7200); }
// A zero divisor gives 0; otherwise the quotient is cut towards zero, so callers add their own
// half for rounding.
int32_t Div(int64_t a, int64_t b) { return b ? static_cast<int32_t>(a / b) : 0; }

// ---- Styles ----------------------------------------------------------------

struct CoverFont {
  const char16_t* face;
  int16_t weight;
  uint8_t charset;
  // Goes into lfPitchAndFamily as it stands: pitch and family bits in one byte.
  uint8_t pitch;
};
struct CoverStyleRow {
  // The slot is the role of the text: 0 the date, title, page count and captions, 1 the
  // destination values, 2 the subject and the comment, 3 the sender values.
  CoverFont font[4];
  // String ids by role: 0 title, 1 destination, 2 page count, 3 subject, 4 sender, 5 telephone, 6
  // fax number, 7 e-mail. Slots 2, 5, 6 and 7 are used as formats for Apply, so their strings need
  // a %s or %d to show the value.
  uint16_t caption[8];
};

constexpr char16_t kPGothic[] = u"ＭＳ Ｐゴシック";
constexpr char16_t kGothic[] = u"ＭＳ ゴシック";
constexpr char16_t kMincho[] = u"ＭＳ 明朝";
constexpr char16_t kPMincho[] = u"ＭＳ Ｐ明朝";
constexpr char16_t kArial[] = u"Arial";
constexpr uint8_t kSjis = 128;

// Indexed by the zero-based style. The block code also branches on the style number (2 for
// right-aligned sender values, 3 and up for the name-first order), so moving a row means changing
// those tests too.
constexpr CoverStyleRow kStyles[kCoverStyles] = {
    {{{kPGothic, 700, kSjis, 50}, {kMincho, 400, kSjis, 49}, {kPMincho, 400, kSjis, 18}, {kMincho, 400, kSjis, 49}},
     {31650, 31651, 31652, 31653, 31654, 31655, 31656, 31657}},
    {{{kPGothic, 700, kSjis, 50}, {kMincho, 400, kSjis, 49}, {kPMincho, 400, kSjis, 18}, {kMincho, 400, kSjis, 49}},
     {31658, 31651, 31652, 31659, 31654, 31655, 31656, 31657}},
    {{{kPMincho, 700, kSjis, 18}, {kGothic, 400, kSjis, 49}, {kPMincho, 400, kSjis, 18}, {kGothic, 400, kSjis, 49}},
     {31660, 31651, 31661, 31653, 31662, 31655, 31656, 31657}},
    {{{kArial, 700, 0, 16}, {kGothic, 400, kSjis, 49}, {kPGothic, 400, kSjis, 50}, {kGothic, 400, kSjis, 49}},
     {31665, 31666, 31667, 31668, 31669, 31670, 31671, 31672}},
    {{{kArial, 700, 0, 16}, {kGothic, 400, kSjis, 49}, {kPGothic, 400, kSjis, 50}, {kGothic, 400, kSjis, 49}},
     {31673, 31666, 31667, 31668, 31669, 31670, 31671, 31672}},
};

// The clamp keeps a style outside 0..4 from reading past the table.
const CoverStyleRow& StyleOf(const FaxCoverLayout* l) { return kStyles[std::clamp(l->style, 0, kCoverStyles - 1)]; }

std::u16string Caption(const FaxCoverLayout* l, int slot) {
  LPCWSTR s = StrGet(StyleOf(l).caption[slot]);
  // A string that cannot be loaded becomes empty text. Where the caption serves as a format, Apply
  // then yields nothing and the value is left out with it.
  return s ? s : u"";
}

// A "%s" or "%d" format applied to one argument; other text stays.
std::u16string Apply(const std::u16string& format, const std::u16string& arg) {
  std::u16string out;
  // One argument is placed once: a second %s or %d stays as literal text. The argument is copied
  // without being scanned, so a percent sign inside a stored value does no harm. "FAX:%s" with
  // "123" gives "FAX:123".
  bool done = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (!done && format[i] == u'%' && i + 1 < format.size() && (format[i + 1] == u's' || format[i + 1] == u'd')) {
      out += arg;
      ++i;
      done = true;
    } else if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u'%') {
      out += u'%';
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

// Texts of packed records may sit at odd addresses: read unit by unit.
std::u16string Field(const WCHAR* text, size_t units) {
  std::u16string s;
  const auto* b = reinterpret_cast<const uint8_t*>(text);
  // Ends at the first zero unit or after units, whichever comes first, so a field filled to its
  // last unit needs no terminator.
  for (size_t i = 0; i < units; ++i) {
    uint16_t u = ImgGetU16(b, 2 * i);
    if (!u) break;
    s.push_back(static_cast<char16_t>(u));
  }
  return s;
}
template <size_t N>
std::u16string Field(const WCHAR (&text)[N]) {
  return Field(text, N);
}

// ---- Text primitives -------------------------------------------------------

HFONT MakeFont(const FaxCoverLayout* l, int index, int32_t height) {
  const CoverFont& f = StyleOf(l).font[index];
  LOGFONTW lf{};
  // A positive lfHeight asks GDI for the cell height, not the character height, so the line
  // heights measured later follow this value closely.
  lf.lfHeight = height;
  lf.lfWeight = f.weight;
  lf.lfCharSet = f.charset;
  lf.lfPitchAndFamily = f.pitch;
  size_t n = std::char_traits<char16_t>::length(f.face);
  // The structure starts zeroed and at most LF_FACESIZE - 1 units are copied, which leaves the
  // terminator in place.
  std::memcpy(lf.lfFaceName, f.face, std::min<size_t>(n, LF_FACESIZE - 1) * sizeof(WCHAR));
  return CreateFontIndirectW(&lf);
}

// Gives a zero size for a missing font or empty text. The previous font is selected back, because
// the caller deletes its font and GDI does not delete one still selected into a DC.
SIZE Measure(HDC hdc, HFONT font, const std::u16string& text) {
  SIZE size{0, 0};
  if (!font || text.empty()) return size;
  HGDIOBJ old = SelectObject(hdc, font);
  GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(hdc, old);
  return size;
}

// Draws the text with its top-left (alignment 0) or top-right (2) at x, y,
// clipped to the drawing area; the extent of the text.
SIZE DrawText(const FaxCoverLayout* l, HFONT font, int32_t x, int32_t y, const std::u16string& text, int align) {
  SIZE size = Measure(l->hdc, font, text);
  if (!font || text.empty()) return size;
  // The saved state covers font, colours and alignment. RestoreDC thus also takes the font out of
  // the DC before Fonts deletes it.
  int saved = SaveDC(l->hdc);
  SelectObject(l->hdc, font);
  SetBkColor(l->hdc, RGB(255, 255, 255));
  SetTextColor(l->hdc, RGB(0, 0, 0));
  SetTextAlign(l->hdc, align == 2 ? (TA_RIGHT | TA_TOP) : (TA_LEFT | TA_TOP));
  // The clipping affects the drawing and not the returned size, so a caller still advances by the
  // full text height when part of the text falls outside the area.
  ExtTextOutW(l->hdc, x, y, ETO_CLIPPED, &l->area, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  RestoreDC(l->hdc, saved);
  return size;
}

void FillCoverRect(HDC hdc, int32_t left, int32_t right, int32_t top, int32_t height, COLORREF colour) {
  // FillRect leaves out the right and bottom edges, so a height of 0 would paint nothing. The rule
  // thickness Dev(157, r) rounds to 0 below 32 dpi, and the one-dot minimum keeps the rule visible
  // there.
  RECT r{left, top, right, top + (height == 0 ? 1 : height)};
  HBRUSH brush = CreateSolidBrush(colour);
  if (!brush) return;
  FillRect(hdc, &r, brush);
  DeleteObject(brush);
}

constexpr COLORREF kGrey = RGB(100, 100, 100);

// Owns up to two fonts for the length of one block. The destructor covers the early returns too,
// such as the one taken when the first font was made and the second was not.
struct Fonts {
  HFONT f[2] = {nullptr, nullptr};
  ~Fonts() {
    for (HFONT h : f)
      if (h) DeleteObject(h);
  }
};

// A rule across to the drawing area's right edge, 787/10000 inch below y.
void Rule(const FaxCoverLayout* l, int32_t left, int32_t y) {
  // The rule lies inside the 1969/10000 inch that the blocks add to their height. At 600 dpi that
  // is 118 dots: 47 above the rule, 9 for the rule and 62 before the next block.
  FillCoverRect(l->hdc, left, l->area.right, y + Dev(787, l->resolution), Dev(157, l->resolution), RGB(0, 0, 0));
}

// ---- Fields ----------------------------------------------------------------

std::u16string FieldText(const FaxCoverLayout* l, int field) {
  const FaxCoverSettings* s = l->settings;
  // Without settings each field reads as empty.
  if (!s) return u"";
  // The field numbers are shared with the order and switch tables of DrawCoverBlock4, which uses 5
  // to 10; renumbering a case here means changing them there.
  switch (field) {
    case 0: return Apply(u"%s", Field(s->Subject));
    // The trailing space separates this value from the next one on the same line.
    case 1: return Field(s->ReceiptCompany1).empty() ? u"" : Apply(u"%s ", Field(s->ReceiptCompany1));
    case 2: return Field(s->ReceiptCompany2).empty() ? u"" : Apply(u"%s ", Field(s->ReceiptCompany2));
    case 3: return Field(s->ReceiptName).empty() ? u"" : Apply(u"%s ", Field(s->ReceiptName));
    // An empty number suppresses the label as well, so no label stands without its value.
    case 4: return Field(s->ReceiptFaxnum).empty() ? u"" : Apply(Caption(l, 6), Field(s->ReceiptFaxnum));
    case 5: return Field(s->SenderCompany1);
    case 6: return Field(s->SenderCompany2);
    case 7: return Field(s->SenderName);
    case 8: return Field(s->SenderTelnum).empty() ? u"" : Apply(Caption(l, 5), Field(s->SenderTelnum));
    case 9: return Field(s->SenderFaxnum).empty() ? u"" : Apply(Caption(l, 6), Field(s->SenderFaxnum));
    case 10: return Field(s->SenderEmail).empty() ? u"" : Apply(Caption(l, 7), Field(s->SenderEmail));
    case 11: {
      std::u16string n;
      // The digits are plain ASCII, so widening them one by one is enough.
      for (char c : std::to_string(static_cast<uint32_t>(s->Pagenum))) n.push_back(static_cast<char16_t>(c));
      return Apply(Caption(l, 2), n);
    }
    case 12: return Field(s->Text);
    case 13: return Field(s->Fixedform).empty() ? u"" : Apply(u"%s ", Field(s->Fixedform));
    default: return u"";
  }
}

// ---- Blocks (each returns its height) ----------------------------------------

int32_t DrawHeader(FaxCoverLayout* l, int32_t y) {
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 12));
  if (!f.f[0]) return 0;
  WCHAR date[64] = {};
  if (l->sw[CSW_DATE]) FormatCoverDate(l, date, 64);
  // With the date switched off a single space is drawn instead: its height keeps the title at the
  // same place on the sheet.
  SIZE s = DrawText(l, f.f[0], l->area.right, y, date[0] ? date : u" ", 2);
  return s.cy;
}

// Draws the title between two grey bands. The returned 3937/10000 inch holds both bands and the
// gap below: at 600 dpi 236 dots, of which 94 are bands and 142 are gap.
int32_t DrawCoverBlock0(FaxCoverLayout* l, int32_t y) {
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 48));
  if (!f.f[0]) return 0;
  int32_t band = Dev(787, l->resolution);
  FillCoverRect(l->hdc, l->area.left, l->area.right, y, band, kGrey);
  SIZE s = DrawText(l, f.f[0], l->area.left, y + band, Caption(l, 0), 0);
  FillCoverRect(l->hdc, l->area.left, l->area.right, y + band + s.cy, band, kGrey);
  return s.cy + Dev(3937, l->resolution);
}

// Values one after another from the indent, a value that would pass the
// right edge starting a new line; the height used.
int32_t DrawFlow(FaxCoverLayout* l, HFONT font, int32_t indent, int32_t y, const std::vector<std::u16string>& values,
                 bool newLineAfterLast) {
  // x and line describe the current row, while top keeps the starting y so that the result is a
  // height and not a position.
  int32_t x = indent, line = 0, top = y;
  for (size_t i = 0; i < values.size(); ++i) {
    const std::u16string& v = values[i];
    if (v.empty()) continue;
    SIZE s = Measure(l->hdc, font, v);
    // The test on x lets the first value of a row stay even when it is wider than the row; it is
    // then clipped, and no empty row is made. With indent 100 and right edge 1000, widths 500 and
    // 300 share a row up to 900, and a value of 200 starts the next.
    if (x > indent && x + s.cx > l->area.right) {
      y += line;
      x = indent;
      line = 0;
    }
    DrawText(l, font, x, y, v, 0);
    x += s.cx;
    // A row is as high as its tallest value.
    line = std::max<int32_t>(line, s.cy);
  }
  (void)newLineAfterLast;
  // With no values, or empty ones alone, this is 0 and the caller's caption decides the height.
  return y + line - top;
}

// The form used when CSW_RECEIVE_SETUP is off: the fixed text from the settings stands in place of
// the recipients, and the destination records are not looked at.
int32_t DrawCoverDestShort(FaxCoverLayout* l, int32_t y) {
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 18));
  f.f[1] = MakeFont(l, 1, FontHeight(l->resolution, 18));
  // A height of 0 leaves y where it was, so the next block moves up into this place.
  if (!f.f[0] || !f.f[1]) return 0;
  SIZE c = DrawText(l, f.f[0], l->area.left, y, Caption(l, 1), 0);
  int32_t indent = l->area.left + c.cx;
  SIZE v = DrawText(l, f.f[1], indent, y, FieldText(l, 13), 0);
  int32_t h = std::max(c.cy, v.cy);
  Rule(l, indent, y + h);
  return h + Dev(1969, l->resolution);
}

int32_t DrawCoverDestList(FaxCoverLayout* l, int32_t y) {
  // With the four recipient switches off the block vanishes whole, caption and rule included.
  bool any = l->sw[CSW_RECEIVE_NAME] || l->sw[CSW_RECEIVE_FAXNUM] || l->sw[CSW_RECEIVE_COMPANY1] ||
             l->sw[CSW_RECEIVE_COMPANY2];
  if (!any) return 0;
  uint8_t personal = l->sw[CSW_RECEIVE_PERSONAL];
  int32_t height = FontHeight(l->resolution, 18);
  // The range comes from the caller unchecked; it is cut to the records present, and a first at or
  // past that end gives a count of 0.
  uint32_t shown = std::min(l->end, l->destCount);
  uint32_t count = shown > l->first ? shown - l->first : 0;
  // From ten destinations on, the text shrinks in proportion to their number. At 600 dpi 18 points
  // are 150 dots: 10 destinations keep 150, 20 get 75. The factor uses the whole batch count, not
  // the part from first to end.
  if (personal == 0 && l->destCount >= 10) height = height * 10 / std::max<int32_t>(1, static_cast<int32_t>(l->destCount));
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 18));
  // The floor of 1 matters because lfHeight 0 would make GDI pick its default height instead of a
  // tiny one. The caption keeps the full 18 points.
  f.f[1] = MakeFont(l, 1, std::max<int32_t>(1, height));
  if (!f.f[0] || !f.f[1]) return 0;
  SIZE c = DrawText(l, f.f[0], l->area.left, y, Caption(l, 1), 0);
  int32_t indent = l->area.left + c.cx;
  // Styles 3 and 4 put the name before the companies and company 2 before company 1, the same
  // order as order34 in DrawCoverBlock4.
  bool western = l->style >= 3;
  std::u16string faxFormat = western ? u"Fax:%s" : u"FAX:%s";
  int32_t used = 0;
  // Draws one recipient at y + used and adds its height to used, so successive calls stack
  // downwards. The switched-on names flow along a row and the fax number gets a line of its own.
  auto group = [&](const std::u16string& name, const std::u16string& fax, const std::u16string& c1,
                   const std::u16string& c2) {
    std::vector<std::u16string> values;
    auto add = [&](int sw, const std::u16string& v) {
      if (l->sw[sw] && !v.empty()) values.push_back(Apply(u"%s ", v));
    };
    if (western) {
      add(CSW_RECEIVE_NAME, name);
      add(CSW_RECEIVE_COMPANY2, c2);
      add(CSW_RECEIVE_COMPANY1, c1);
    } else {
      add(CSW_RECEIVE_COMPANY1, c1);
      add(CSW_RECEIVE_COMPANY2, c2);
      add(CSW_RECEIVE_NAME, name);
    }
    used += DrawFlow(l, f.f[1], indent, y + used, values, true);
    if (l->sw[CSW_RECEIVE_FAXNUM] && !fax.empty()) used += DrawText(l, f.f[1], indent, y + used, Apply(faxFormat, fax), 0).cy;
  };
  // Records are drawn for the values 0 and 1 of the personal switch. Another value, a missing list
  // or an empty range falls back to the one recipient stored in the settings.
  if ((personal == 0 || personal == 1) && l->dests && count) {
    // first and shown index the whole batch list, not a list that starts at this page's
    // recipients.
    for (uint32_t i = l->first; i < shown; ++i) {
      const DestRecordW& d = l->dests[i];
      group(Field(d.text[0], kDestTextBytes), Field(d.text[1], kDestTextBytes), Field(d.text[2], kDestTextBytes),
            Field(d.text[3], kDestTextBytes));
    }
  } else if (l->settings) {
    const FaxCoverSettings* s = l->settings;
    group(Field(s->ReceiptName), Field(s->ReceiptFaxnum), Field(s->ReceiptCompany1), Field(s->ReceiptCompany2));
  }
  // The caption sets the least height, so the rule stays below it even when no value was drawn.
  int32_t h = std::max<int32_t>(c.cy, used);
  Rule(l, indent, y + h);
  return h + Dev(1969, l->resolution);
}

int32_t DrawCoverBlock4(FaxCoverLayout* l, int32_t y) {
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 18));
  f.f[1] = MakeFont(l, 3, FontHeight(l->resolution, 18));
  if (!f.f[0] || !f.f[1]) return 0;
  const int order012[6] = {5, 6, 7, 8, 9, 10};  // company 1, company 2, name, telephone, fax, e-mail
  const int order34[6] = {7, 6, 5, 8, 9, 10};
  // Maps a FieldText number to its switch. Entries 0 to 4 are fillers: the loops below look up 5
  // to 10.
  const int switchOf[11] = {0, 0, 0, 0, 0, CSW_SENDER_COMPANY1, CSW_SENDER_COMPANY2, CSW_SENDER_NAME,
                            CSW_SENDER_TELNUM, CSW_SENDER_FAXNUM, CSW_SENDER_EMAIL};
  bool any = false;
  // Checked before the caption is drawn, so a sender block with its six switches off takes no
  // space.
  for (int i = 5; i <= 10; ++i) any |= l->sw[switchOf[i]] != 0;
  if (!any) return 0;
  SIZE c = DrawText(l, f.f[0], l->area.left, y, Caption(l, 4), 0);
  int32_t indent = l->area.left + c.cx;
  int32_t used = 0;
  const int* order = l->style >= 3 ? order34 : order012;
  for (int k = 0; k < 6; ++k) {
    int field = order[k];
    if (!l->sw[switchOf[field]]) continue;
    std::u16string text = FieldText(l, field);
    // A switched-on field with no stored text takes no line.
    if (text.empty()) continue;
    // Style 2 sets the values against the right edge; the others start them behind the caption.
    SIZE s = l->style == 2 ? DrawText(l, f.f[1], l->area.right, y + used, text, 2)
                           : DrawText(l, f.f[1], indent, y + used, text, 0);
    used += s.cy;
  }
  int32_t h = std::max<int32_t>(c.cy, used);
  Rule(l, indent, y + h);
  return h + Dev(1969, l->resolution);
}

// The page count stands at the right edge without a separate caption, since caption 2 is the
// format around the number. Its rule therefore runs from the left edge of the area.
int32_t DrawCoverBlockNoCaption(FaxCoverLayout* l, int32_t y) {
  if (!l->sw[CSW_PAGENUM]) return 0;
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 16));
  if (!f.f[0]) return 0;
  SIZE s = DrawText(l, f.f[0], l->area.right, y, FieldText(l, 11), 2);
  Rule(l, l->area.left, y + s.cy);
  return s.cy + Dev(1969, l->resolution);
}

int32_t DrawCoverBlock3(FaxCoverLayout* l, int32_t y) {
  // The value 1 alone turns the subject on; other non-zero values leave it off, unlike the other
  // block switches.
  if (l->sw[CSW_SUBJECT] != 1) return 0;
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 18));
  f.f[1] = MakeFont(l, 2, FontHeight(l->resolution, 18));
  if (!f.f[0] || !f.f[1]) return 0;
  SIZE c = DrawText(l, f.f[0], l->area.left, y, Caption(l, 3), 0);
  SIZE v = DrawText(l, f.f[1], l->area.left + c.cx, y, FieldText(l, 0), 0);
  int32_t h = std::max(c.cy, v.cy);
  // Starts at the area's left edge, so it underlines the caption too, while the destination and
  // sender rules start behind theirs.
  Rule(l, l->area.left, y + h);
  return h + Dev(1969, l->resolution);
}

int32_t DrawCoverTextBlock(FaxCoverLayout* l, int32_t y) {
  if (!l->settings) return 0;
  Fonts f;
  f.f[0] = MakeFont(l, 0, FontHeight(l->resolution, 16));
  f.f[1] = MakeFont(l, 2, FontHeight(l->resolution, 16));
  if (!f.f[0] || !f.f[1]) return 0;
  // The comment has no caption; the width of six spaces in the caption font serves as its indent.
  int32_t indent = l->area.left + Measure(l->hdc, f.f[0], u"      ").cx;
  std::u16string text = FieldText(l, 12);
  int32_t used = 0;
  std::u16string line;
  // Draws the collected line and moves down by its height. An empty line is drawn as one space,
  // because empty text measures 0 and blank lines would collapse. "A", newline, newline, "B" thus
  // takes three lines.
  auto flush = [&] {
    SIZE s = DrawText(l, f.f[1], indent, y + used, line.empty() ? u" " : line, 0);
    used += s.cy;
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\n') {
      flush();
    } else if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
      // the CR of a CR LF pair is dropped
    } else {
      // A tab is replaced by one space. Lines are not wrapped: one that is too long is clipped at
      // the right edge.
      line.push_back(c == u'\t' ? u' ' : c);
    }
  }
  // Draws the last line when no newline ends it; a text that does end in a newline gets no extra
  // blank line.
  if (!line.empty()) flush();
  return used + Dev(1969, l->resolution);
}

}  // namespace

// ---- Date --------------------------------------------------------------------

void FormatCoverDate(const FaxCoverLayout* l, LPWSTR out, size_t units) {
  if (!out || units == 0) return;
  int year, month, day;
  // The array follows SYSTEMTIME's order, with the weekday's place at index 2, so the day is at
  // index 3.
  if (l->dateOn) {
    year = l->date[0];
    month = l->date[1];
    day = l->date[3];
  } else {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    year = now.wYear;
    month = now.wMonth;
    day = now.wDay;
  }
  if (l->style <= 2) {
    // The string from the resources receives year, month and day in that order, and a replacement
    // must take three integers the same way. A missing or empty string gives 2024/3/5 for 5 March
    // 2024.
    LPCWSTR fmt = StrGet(31663);
    wnsprintfW(out, units, fmt && fmt[0] ? fmt : u"%d/%d/%d", year, month, day);
  } else if (l->style == 3) {
    // For 5 March 2024 style 3 writes 03/05/2024 and style 4 writes 2024/03/05; the width of 2
    // pads and does not shorten the year.
    wnsprintfW(out, units, u"%02d/%02d/%02d", month, day, year);
  } else {
    wnsprintfW(out, units, u"%02d/%02d/%02d", year, month, day);
  }
}

// ---- The logo bitmap -----------------------------------------------------------

int ParseBitmapBytes(uint8_t* bytes, uint32_t size, CoverBitmap* out) {
  if (!bytes || !out) return 0;
  *out = CoverBitmap{};
  constexpr uint32_t kFileHeader = 14;
  // 26 bytes are the file header and the smallest info header, so the reads of the pixel offset
  // and header size below stay inside the buffer.
  if (size < kFileHeader + 12 || ImgGetU16(bytes, 0) != 0x4D42) return 0;
  uint32_t offBits = ImgGetU32(bytes, 10);
  uint32_t headerSize = ImgGetU32(bytes, 14);
  int64_t width, height;
  uint32_t bitCount, colours, entry;
  if (headerSize == 40 || headerSize == 108 || headerSize == 124) {
    // Must come before the field reads: they reach up to byte 49, beyond the 26 bytes checked so
    // far.
    if (size < kFileHeader + headerSize) return 0;
    width = static_cast<int32_t>(ImgGetU32(bytes, 18));
    height = static_cast<int32_t>(ImgGetU32(bytes, 22));
    if (ImgGetU16(bytes, 26) != 1) return 0;  // planes
    bitCount = ImgGetU16(bytes, 28);
    uint32_t compression = ImgGetU32(bytes, 30);
    if (compression != 0) return 0;  // BI_RGB only: the size of the pixels is then known
    uint32_t used = ImgGetU32(bytes, 46);
    // A zero count means the full palette for the depth, for example 16 entries at 4 bits. Above 8
    // bits zero means no table at all.
    colours = used ? used : (bitCount <= 8 ? 1u << bitCount : 0);
    if (bitCount > 8 && used) colours = used;
    // Palette entries take 4 bytes with these headers and 3 with the 12-byte header.
    entry = 4;
  } else if (headerSize == 12) {
    width = ImgGetU16(bytes, 18);
    height = ImgGetU16(bytes, 20);
    if (ImgGetU16(bytes, 22) != 1) return 0;
    bitCount = ImgGetU16(bytes, 24);
    colours = bitCount <= 8 ? 1u << bitCount : 0;
    entry = 3;
  } else {
    return 0;
  }
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32) return 0;
  // A negative height marks rows stored top-down and is accepted. The limit of 20000 also bounds
  // the products below, at most 80000 bytes per row and 1.6 billion in total.
  if (width <= 0 || height == 0 || width > 20000 || height > 20000 || height < -20000) return 0;
  if (colours > 256 && bitCount <= 8) return 0;
  // Done in 64 bits because the colour count comes from the file and can be close to 2^32 at 24 or
  // 32 bits per pixel.
  uint64_t table = static_cast<uint64_t>(colours) * entry;
  if (kFileHeader + headerSize + table > size) return 0;
  // Rows are padded to 4 bytes: 10 pixels of 24 bits need 30 bytes and take (240 + 31) / 32 * 4 =
  // 32.
  uint64_t stride = ((static_cast<uint64_t>(width) * bitCount + 31) / 32) * 4;
  uint64_t pixels = stride * static_cast<uint64_t>(height < 0 ? -height : height);
  // An offset of 0 in the file is read as pixels that follow the colour table directly.
  uint64_t start = offBits ? offBits : kFileHeader + headerSize + table;
  // The pixels may not overlap the headers or table and must end within the file; a gap before
  // them is allowed.
  if (start < kFileHeader + headerSize + table || start + pixels > size) return 0;
  // From here out points into bytes, which must live as long as out is used. On the failure
  // returns out stays cleared and bytes still belongs to the caller.
  out->file = bytes;
  out->size = size;
  out->info = reinterpret_cast<const BITMAPINFO*>(bytes + kFileHeader);
  out->bits = bytes + start;
  out->width = static_cast<int32_t>(width);
  // The height is given as positive for scaling, while the header behind info keeps its sign, from
  // which GDI learns the row order.
  out->height = static_cast<int32_t>(height < 0 ? -height : height);
  return 1;
}

int LoadBitmapFile(LPCWSTR path, CoverBitmap* out) {
  if (!path || !path[0] || !out) return 0;
  *out = CoverBitmap{};
  // The logo's path comes from the stored cover settings: a picture of the
  // driver's places only.
  WCHAR normal[MAX_PATH];
  // Runs before the file is opened, and the open uses the normalised path it returns rather than
  // the stored one.
  if (ConfineDriverPath(path, MAX_PATH, DRIVERPATH_FILE, normal) != DRIVERPATH_OK) return 0;
  HANDLE h = CreateFileW(normal, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  DWORD size = GetFileSize(h, nullptr);
  uint8_t* bytes = nullptr;
  // Empty files and files over 64 MiB are refused before memory is taken.
  bool ok = size != INVALID_FILE_SIZE && size > 0 && size <= (64u << 20);
  if (ok) bytes = static_cast<uint8_t*>(GlobalAlloc(GPTR, size));
  ok = ok && bytes;
  for (DWORD done = 0; ok && done < size;) {
    DWORD chunk = std::min<DWORD>(size - done, 32767), got = 0;
    // A short read counts as failure, so a file that shrank after its size was taken is not parsed
    // with a zero-filled tail.
    ok = ReadFile(h, bytes + done, chunk, &got, nullptr) && got == chunk;
    done += got;
  }
  CloseHandle(h);
  // On failure the buffer is released here, since out does not own it then. On success it belongs
  // to out and goes back through FreeBitmapFile.
  if (!ok || !ParseBitmapBytes(bytes, size, out)) {
    if (bytes) GlobalFree(bytes);
    *out = CoverBitmap{};
    return 0;
  }
  return 1;
}

// The buffer must come from GlobalAlloc, as LoadBitmapFile's does. Clearing the structure makes a
// second call free nothing.
void FreeBitmapFile(CoverBitmap* bmp) {
  if (bmp && bmp->file) GlobalFree(bmp->file);
  if (bmp) *bmp = CoverBitmap{};
}

int DrawCoverLogo(FaxCoverLayout* l) {
  if (!l || !l->sw[CSW_IMAGE] || !l->logoPath[0]) return 0;
  // The offset counts from the page, not from the inset text area. It uses the zoomed resolution
  // and page rectangle that DrawCoverSheet sets first.
  int32_t x = l->page.left + Dev(Inch(l->logoX), l->resolution);
  int32_t y = l->page.top + Dev(Inch(l->logoY), l->resolution);
  // Both factors are percentages: a logo zoom of 50 on a page zoom of 80 gives 40. Unless CSW_ZOOM
  // is 1, the page zoom is used alone.
  int64_t s = l->sw[CSW_ZOOM] == 1 ? int64_t{l->logoZoom} * l->zoom / 100 : l->zoom;
  // textScale relates the printer's dots to 200 dpi. At 600 dpi and a zoom of 100 it makes s 300,
  // so a bitmap 200 pixels wide covers 600 dots, one inch.
  s = s * l->textScale / 100;
  CoverBitmap bmp{};
  if (!LoadBitmapFile(l->logoPath, &bmp)) return 0;
  // A scale of 0 draws the bitmap one pixel to one dot instead of letting it vanish.
  int32_t w = s ? static_cast<int32_t>(bmp.width * s * 100 / 10000) : bmp.width;
  int32_t h = s ? static_cast<int32_t>(bmp.height * s * 100 / 10000) : bmp.height;
  l->logoLeft = x;
  l->logoTop = y;
  l->logoScale = static_cast<int32_t>(s);
  SetStretchBltMode(l->hdc, COLORONCOLOR);
  int lines = StretchDIBits(l->hdc, x, y, w, h, 0, 0, bmp.width, bmp.height, bmp.bits, bmp.info, DIB_RGB_COLORS,
                            SRCCOPY);
  FreeBitmapFile(&bmp);
  return lines > 0 ? 1 : 0;
}

// ---- The layout -----------------------------------------------------------------

FaxCoverLayout* CreateFaxCoverLayout(const uint8_t* record) {
  if (!record) return nullptr;
  // GPTR zeroes the block, so fields not filled later read as 0 or null.
  auto* l = static_cast<FaxCoverLayout*>(GlobalAlloc(GPTR, sizeof(FaxCoverLayout)));
  if (!l) return nullptr;
  l->settings = FaxCoverCreate();
  auto* slice = static_cast<SchemaSlice*>(GlobalAlloc(GPTR, sizeof(SchemaSlice)));
  // Either failure undoes the whole construction, so a returned layout has both its settings and
  // its schema.
  if (!l->settings || !slice) {
    FaxCoverFree(&l->settings);
    if (slice) GlobalFree(slice);
    GlobalFree(l);
    return nullptr;
  }
  FaxCoverSchemaCreate(slice);
  l->schema = slice;
  WCHAR printer[33] = {};
  // The DEVMODE starts with the device name, 32 units that may lack a terminator; the 33rd unit of
  // the array supplies it.
  for (int i = 0; i < 32; ++i) printer[i] = ImgGetU16(Dm(record), static_cast<size_t>(i) * 2);
  LPCWSTR name = printer;
  while (*name == u'\\') ++name;
  // Reads under the name without its leading backslashes. GetCoverSheetPaper strips them the same
  // way, and the two must agree to find the same printer's settings.
  FaxCoverRegRead(l->settings, slice, name);
  return l;
}

void FreeFaxCoverLayout(FaxCoverLayout* l) {
  // PrintFaxCoverPage relies on null being accepted here, for the case where the layout could not
  // be made.
  if (!l) return;
  if (auto* slice = static_cast<SchemaSlice*>(l->schema)) {
    // The rows hang off the slice, so they go before the slice itself.
    FaxCoverSchemaFree(&slice->rows);
    GlobalFree(slice);
  }
  FaxCoverFree(&l->settings);
  GlobalFree(l);
}

int FillFaxCoverLayout(const uint8_t* record, FaxCoverLayout* l, HDC hdc, const DestRecordWArray* dests,
                       uint32_t first, uint32_t end, const FaxSendDate* date) {
  if (!record || !l) return 0;
  const uint8_t* dm = Dm(record);
  l->hdc = hdc;
  // Byte offset for each CoverSwitch. The DEVMODE order differs from the enum in one place: the
  // recipient's fax number is byte 6, behind the bytes for companies, set-up and personal, which
  // sit at 2 to 5.
  static constexpr uint8_t kSwitchBytes[kCoverSwitches] = {0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
  for (int i = 0; i < kCoverSwitches; ++i) l->sw[i] = dm[kDmSwitches + kSwitchBytes[i]];
  l->dests = dests ? dests->entries : nullptr;
  l->destCount = dests ? std::min<uint32_t>(dests->count, kDestListMax) : 0;
  l->first = first;
  l->end = end;
  l->resolution = static_cast<int16_t>(ImgGetU16(dm, kDmMirrorYRes));
  // Keeps a missing or negative resolution from collapsing the lengths computed from it.
  if (l->resolution <= 0) l->resolution = 600;

  bool portrait = ImgGetU16(record, kJobRecordDocOrientationOffset) == 1;
  if (l->sw[CSW_A4PFIX]) {
    l->printWidth = 20492;
    l->printLength = 29192;
    int64_t pw = ImgGetU16(dm, kDmMirrorWidth), pl = ImgGetU16(dm, kDmMirrorLength);
    int64_t ow = ImgGetU16(dm, kDmOutputWidth), ol = ImgGetU16(dm, kDmOutputLength);
    // Factors here are thousandths of a percent, 100000 being full size. For portrait, a mirror
    // size of 2970 x 4200 on output of 2100 x 2970 gives 141429 and 141414; the smaller one ends
    // as a zoom of 141. The other orientation starts from half and ends at 71.
    int64_t k = portrait ? 100000 : 50000;
    int64_t zx = ow ? (pw * k + ow / 2) / ow : 0, zy = ol ? (pl * k + ol / 2) / ol : 0;
    int64_t z = std::min(zx, zy);
    int64_t a = (z * ow + 1050) / 2100, b = (z * ol + 1485) / 2970;
    l->zoom = static_cast<int32_t>((std::min(a, b) + 500) / 1000);
  } else {
    int32_t left = static_cast<int32_t>(ImgGetU32(dm, kDmPrintArea)), top = static_cast<int32_t>(ImgGetU32(dm, kDmPrintArea + 4));
    int32_t right = static_cast<int32_t>(ImgGetU32(dm, kDmPrintArea + 8)),
            bottom = static_cast<int32_t>(ImgGetU32(dm, kDmPrintArea + 12));
    int64_t width = right - left, length = bottom - top;
    int64_t p = 20492, q = 29192;
    if (!portrait) {
      // Both pairs are swapped together, so the zoom still compares long side with long side while
      // the sheet becomes 291.92 mm wide.
      std::swap(width, length);
      std::swap(p, q);
    }
    l->printWidth = static_cast<int32_t>(p);
    l->printLength = static_cast<int32_t>(q);
    // The smaller ratio is taken so that the sheet fits both ways. A portrait area of 14000 x
    // 20000 gives 68 and 69, hence 68.
    l->zoom = static_cast<int32_t>(std::min((width * 100 + p / 2) / p, (length * 100 + q / 2) / q));
  }
  // Also catches a paper size of 0 above, whose factor comes out as 0.
  if (l->zoom <= 0) l->zoom = 100;
  l->originX = l->originY = l->marginX = l->marginY = 0;
  const FaxCoverSettings* s = l->settings;
  if (s) {
    // The stored position is in 1/10000 of the sheet: 5000 on a width of 20492 gives 10246, that
    // is 102.46 mm.
    l->logoX = Div(int64_t{l->printWidth} * s->XPosition + 5000, 10000);
    l->logoY = Div(int64_t{l->printLength} * s->YPosition + 5000, 10000);
    l->logoZoom = static_cast<int32_t>(s->Zoom);
    size_t n = 0;
    // Bounded by both arrays, with one unit kept back for the terminator written after the loop.
    for (; n + 1 < std::size(l->logoPath) && n < std::size(s->Filename) && s->Filename[n]; ++n) l->logoPath[n] = s->Filename[n];
    l->logoPath[n] = 0;
    // A stored style outside 1..5 is taken as the nearest one.
    l->style = std::clamp(static_cast<int32_t>(s->Style) - 1, 0, kCoverStyles - 1);
  }
  int64_t w = (int64_t{l->printWidth} * 100 + 127) / 254;
  int64_t h = (w * 200 + 500) / 1000;
  // The sheet width in dots at the job's resolution as a percentage of its width at 200 dpi. For
  // 20492 at 600 dpi: 4841 * 100 / 1614, about 300. The zoom is left out here because
  // DrawCoverLogo multiplies it in.
  l->textScale = h ? static_cast<int32_t>((((w * l->resolution + 500) / 1000) * 100 + h / 2) / h) : 100;
  l->dateOn = Dm(record)[kDmSendTimeSet];
  // A date whose words are all zero counts as not given, and FormatCoverDate then takes the local
  // clock.
  if (l->dateOn && date && !(date->w[0] | date->w[1] | date->w[2] | date->w[3] | date->w[4])) l->dateOn = 0;
  if (l->dateOn && date) {
    l->date[0] = date->w[0];
    l->date[1] = date->w[1];
    l->date[2] = 0;
    // The source has the day in its third word; the layout keeps it at index 3.
    l->date[3] = date->w[2];
  } else {
    l->dateOn = 0;
  }
  return 1;
}

void DrawCoverSheet(FaxCoverLayout* l) {
  if (!l || !l->hdc) return;
  // Scaling the resolution shrinks or enlarges fonts, gaps and rectangles together: 600 dpi at 71
  // percent becomes 426. The layout is changed in place, so a second call without a new
  // FillFaxCoverLayout would apply the zoom twice.
  l->resolution = (l->resolution * l->zoom + 50) / 100;
  int32_t r = l->resolution;
  int32_t w = Dev(Inch(l->printWidth - 2 * l->marginX), r);
  int32_t h = Dev(Inch(l->printLength - 2 * l->marginY), r);
  l->page.left = Dev(Inch(l->originX + l->marginX), r);
  l->page.top = Dev(Inch(l->originY + l->marginY), r);
  l->page.right = l->page.left + w;
  l->page.bottom = l->page.top + h;
  // The text area is inset by 15 mm at the sides and 20 mm at top and bottom, scaled along with
  // the rest.
  l->area.left = l->page.left + Dev(5906, r);
  l->area.top = l->page.top + Dev(7874, r);
  l->area.right = l->page.right - Dev(5906, r);
  l->area.bottom = l->page.bottom - Dev(7874, r);

  int saved = 0;
  if (!l->sw[CSW_A4PFIX]) {
    saved = SaveDC(l->hdc);
    // Clips the whole sheet, logo included, to the page. With CSW_A4PFIX on, saved stays 0 and no
    // restore follows.
    IntersectClipRect(l->hdc, l->page.left, l->page.top, l->page.right, l->page.bottom);
  }
  int32_t y = l->area.top;
  // Each block draws at y and returns the space it took. One that is switched off returns 0, so
  // the following blocks close up.
  y += DrawHeader(l, y);
  y += DrawCoverBlock0(l, y);
  y += l->sw[CSW_RECEIVE_SETUP] ? DrawCoverDestList(l, y) : DrawCoverDestShort(l, y);
  // The styles differ here in the order of the blocks alone; fonts and captions come from kStyles.
  switch (l->style) {
    case 2:
      y += DrawCoverBlockNoCaption(l, y);
      y += DrawCoverBlock3(l, y);
      y += DrawCoverTextBlock(l, y);
      y += DrawCoverBlock4(l, y);
      break;
    case 3:
      y += DrawCoverBlock4(l, y);
      y += DrawCoverBlock3(l, y);
      y += DrawCoverTextBlock(l, y);
      y += DrawCoverBlockNoCaption(l, y);
      break;
    default:
      y += DrawCoverBlock4(l, y);
      y += DrawCoverBlockNoCaption(l, y);
      y += DrawCoverBlock3(l, y);
      y += DrawCoverTextBlock(l, y);
      break;
  }
  int32_t band = Dev(787, r);
  // Placed from the bottom of the area and not from y, so it closes the sheet at the same height
  // whatever the blocks took.
  FillCoverRect(l->hdc, l->area.left, l->area.right, l->area.bottom - band, band, kGrey);
  // Drawn last: the bitmap is copied over whatever text lies under it. A logo that fails to load
  // leaves the rest of the sheet as it is.
  DrawCoverLogo(l);
  if (saved) RestoreDC(l->hdc, saved);
}

// ---- The cover page's set-up ------------------------------------------------------

void BuildPdevPageState(const uint8_t* record, PageState* state) {
  if (!record || !state) return;
  // Whatever PageStateFromRecord does not write is then 0 rather than leftover memory, which
  // matters because the structure is sent whole.
  std::memset(state, 0, sizeof *state);
  PageStateFromRecord(record, reinterpret_cast<uint8_t*>(state));
}

int SendPdevPageState(uint8_t* record, HDC hdc, const PageState* state) {
  // The record is updated after the driver has accepted the state, so a refused escape leaves the
  // record as it was.
  if (!state || !SendEsc(hdc, ESC_FAX_SET_PAGE_STATE, static_cast<ULONG>(sizeof *state), state)) return 0;
  if (record) PageStateToRecord(reinterpret_cast<const uint8_t*>(state), record);
  return 1;
}

int GetCoverSheetPaper(const uint8_t* record) {
  if (!record) return 5;
  WCHAR printer[33] = {};
  for (int i = 0; i < 32; ++i) printer[i] = ImgGetU16(Dm(record), static_cast<size_t>(i) * 2);
  LPCWSTR name = printer;
  while (*name == u'\\') ++name;
  WCHAR path[kPrinterKeyPathUnits];
  if (!BuildPrinterKeyPath(path, name, u"Fax Cover Sheet", nullptr)) return 5;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return 5;
  DWORD value = 0, type = 0, size = sizeof value;
  LONG rc = RegQueryValueExW(key, u"FCSPaper", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  // A failed query, another value type and an index past 5 give the same default as a missing key,
  // so the result lies in 0 to 5. It picks a row of kFaxPaperRows.
  if (rc != ERROR_SUCCESS || type != REG_DWORD || value >= 6) return 5;
  return static_cast<int>(value);
}

int SelectFaxCoverPaper(uint8_t* record, HDC hdc, const PageState* saved) {
  if (!record || !saved) return 0;
  const uint8_t* dm = Dm(record);
  // Byte 17 is the one FillFaxCoverLayout reads as CSW_A4PFIX; the two must agree on whether the
  // sheet has its fixed paper.
  bool fixed = dm[kDmSwitches + 17] != 0;
  int p = fixed ? GetCoverSheetPaper(record) : 0;
  PageState state;
  // Works on a copy, because PrintFaxCoverPage sends saved back after the page.
  std::memcpy(&state, saved, sizeof state);
  state.pageCounter = 0;
  state.nupScale = 10000;
  state.openCopies = 0;
  state.fileMode = 1;
  if (fixed) {
    if (p < 0 || p >= static_cast<int>(kFaxPaperRowCount)) return 0;
    const FaxPaperRow& row = kFaxPaperRows[static_cast<size_t>(p)];
    int16_t res = static_cast<int16_t>(ImgGetU16(dm, kDmMirrorYRes));
    RECT dots{}, mm{};
    // Returns before anything is sent, so neither the driver nor the record has changed on this
    // path.
    if (!PaperMarginsDevice(res, static_cast<int16_t>(row.code), &dots, p) ||
        !PaperMargins(static_cast<int16_t>(row.code), &mm, p))
      return 0;
    state.nextCommand = 3;
    state.openOutputMode = 1;
    state.sectionKind = 1;
    // The old mirror orientation moves to the document orientation, since the mirror's own is set
    // to 1 for the cover. It also selects the scale factor below.
    uint16_t mirror = saved->mirrorOrientation;
    state.docOrientation = mirror;
    state.mirrorOrientation = 1;
    state.outputPaper = row.code;
    state.outputWidth = row.width;
    state.outputLength = row.length;
    state.zoomCheck = 1;
    state.layoutSelect = 0;
    for (int i = 0; i < 4; ++i) {
      // Relies on the four LONGs of a RECT lying in the order left, top, right, bottom, which the
      // output arrays share.
      const LONG* d = &dots.left;
      const LONG* m = &mm.left;
      state.outputPrintDots[i] = static_cast<int32_t>(d[i]);
      state.outputPrintMm[i] = static_cast<int32_t>(m[i]);
    }
    // Drops the job's own N-up cells copied from saved; one cell is then set up from the paper
    // row.
    std::memset(&state.nup, 0, sizeof state.nup);
    int64_t paperWidth = saved->mirrorPaperWidth;
    int64_t f = mirror == 1 ? 10000 : 20000;
    // In 1/10000, rounded: a row width of 2100 against a mirror width of 2970 gives 7071, and the
    // zoom set from it below is 71 percent. A mirror width of 0 counts as full size.
    uint32_t zx = paperWidth ? static_cast<uint32_t>((int64_t{row.width} * f + paperWidth / 2) / paperWidth) : 10000;
    // The row's pixels are 600-dpi pixels; the job's dots follow its resolution.
    auto dotsOf = [&](int v) { return static_cast<uint32_t>(res > 0 ? int64_t{v} * res / 600 : v); };
    // The N-up record of one cell on the cover page's paper.
    NupState& nup = state.nup;
    nup.scale = zx;
    nup.orientation = 1;
    nup.sheetWidth = static_cast<uint16_t>(dotsOf(row.printWidth));
    nup.sheetHeight = static_cast<uint16_t>(dotsOf(row.printLength));
    nup.pageRects[0].right = static_cast<int32_t>(dotsOf(row.pixWidth));
    nup.pageRects[0].bottom = static_cast<int32_t>(dotsOf(row.pixLength));
    nup.cellRects[0].left = static_cast<int32_t>(dotsOf(row.marginLeft));
    nup.cellRects[0].top = static_cast<int32_t>(dotsOf(row.marginTop));
    // The right and bottom edges are the full pixel size less the margin, each converted to dots
    // first, so they round the same way as the page rectangle.
    nup.cellRects[0].right = static_cast<int32_t>(dotsOf(row.pixWidth) - dotsOf(row.marginRight));
    nup.cellRects[0].bottom = static_cast<int32_t>(dotsOf(row.pixLength) - dotsOf(row.marginBottom));
    state.zoom = static_cast<uint16_t>((zx + 50) / 100);
  } else {
    // Without the fixed paper the saved paper, zoom and N-up record stay; the layout fields alone
    // change in this branch.
    state.layoutCheck = 0;
    state.layout = 1;
    state.layoutSelect = 1;
  }
  state.mirrorCopies = 1;
  state.order = 1;
  state.splOutputMode = 0;
  state.bookletCheck = 0;
  state.overlay = 1;
  state.overlayIndex = 0;
  state.overlayPrompt = 0;
  // The cover carries no watermark; the job's own comes back when saved is sent.
  std::memset(state.watermark, 0, sizeof state.watermark);
  return SendPdevPageState(record, hdc, &state);
}

int PrintFaxCoverPage(uint8_t* record, HDC hdc, const DestRecordWArray* dests, uint32_t first, uint32_t end,
                      const FaxSendDate* date) {
  if (!record) return 0;
  auto* saved = static_cast<PageState*>(GlobalAlloc(GPTR, sizeof(PageState)));
  if (!saved) return 0;
  // Taken before the switch, since SelectFaxCoverPaper writes the cover's set-up into the record.
  BuildPdevPageState(record, saved);
  int ok = 0;
  if (SelectFaxCoverPaper(record, hdc, saved)) {
    FaxCoverLayout* layout = CreateFaxCoverLayout(record);
    // The order matters: the layout is filled after the switch, so it reads the record as changed
    // for the cover. EndPage is reached only when StartPage succeeded.
    if (layout && FillFaxCoverLayout(record, layout, hdc, dests, first, end, date) && StartPage(hdc) > 0) {
      // The layout counts in device dots, so the sheet needs MM_TEXT; the caller's mapping mode is
      // put back afterwards.
      int mode = SetMapMode(hdc, MM_TEXT);
      DrawCoverSheet(layout);
      SetMapMode(hdc, mode);
      ok = EndPage(hdc) > 0 ? 1 : 0;
    }
    FreeFaxCoverLayout(layout);
  }
  // Sent on the failure paths too, so the following pages get the job's own set-up back. Its
  // result does not affect ok, which tells whether the cover page was completed.
  SendPdevPageState(record, hdc, saved);
  GlobalFree(saved);
  return ok;
}
