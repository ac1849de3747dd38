// The classic look: 3-D edges, the frame controls (check boxes, radio
// buttons, push buttons, scroll arrows) and text with '&' prefixes and word
// breaks, as the controls and the dialogs' owner drawing use them.
#include <algorithm>
#include <vector>

#include "platform/user32/wndtable.h"
#include "win/wingdi.h"

namespace {

void Line(HDC dc, int x0, int y0, int x1, int y1, COLORREF c) {
  HPEN pen = CreatePen(PS_SOLID, 1, c);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void Fill(HDC dc, const RECT& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

// One ring of an edge: top-left colour, bottom-right colour.
void Ring(HDC dc, RECT& r, UINT flags, COLORREF tl, COLORREF br) {
  if (flags & BF_TOP) Line(dc, r.left, r.top, r.right, r.top, tl);
  if (flags & BF_LEFT) Line(dc, r.left, r.top, r.left, r.bottom, tl);
  if (flags & BF_BOTTOM) Line(dc, r.left, r.bottom - 1, r.right, r.bottom - 1, br);
  if (flags & BF_RIGHT) Line(dc, r.right - 1, r.top, r.right - 1, r.bottom, br);
  if (flags & BF_LEFT) ++r.left;
  if (flags & BF_TOP) ++r.top;
  if (flags & BF_RIGHT) --r.right;
  if (flags & BF_BOTTOM) --r.bottom;
}

// A filled arrow triangle pointing dir (0 up, 1 down, 2 left, 3 right) centred in r.
void Arrow(HDC dc, const RECT& r, int dir, COLORREF c) {
  int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
  int n = std::max(2, std::min(r.right - r.left, r.bottom - r.top) / 4);
  for (int i = 0; i < n; ++i) {
    switch (dir) {
      case 0: Line(dc, cx - i, cy - n / 2 + i, cx + i + 1, cy - n / 2 + i, c); break;
      case 1: Line(dc, cx - (n - 1 - i), cy - n / 2 + i, cx + (n - 1 - i) + 1, cy - n / 2 + i, c); break;
      case 2: Line(dc, cx - n / 2 + i, cy - i, cx - n / 2 + i, cy + i + 1, c); break;
      default: Line(dc, cx - n / 2 + i, cy - (n - 1 - i), cx - n / 2 + i, cy + (n - 1 - i) + 1, c); break;
    }
  }
}

// The classic check mark: a 7-pixel tick three pixels thick.
void CheckMark(HDC dc, int x, int y, COLORREF c) {
  static const int kTop[7] = {2, 3, 4, 3, 2, 1, 0};
  for (int i = 0; i < 7; ++i) Line(dc, x + i, y + kTop[i], x + i, y + kTop[i] + 3, c);
}

}  // namespace

extern "C" BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags) {
  if (!hdc || !rect) return FALSE;
  RECT r = *rect;
  COLORREF hi = GetSysColor(COLOR_BTNHIGHLIGHT), light = GetSysColor(COLOR_3DLIGHT);
  COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_3DDKSHADOW);
  if (edge & BDR_RAISEDOUTER) Ring(hdc, r, flags, light, dark);
  else if (edge & BDR_SUNKENOUTER) Ring(hdc, r, flags, shadow, hi);
  if (edge & BDR_RAISEDINNER) Ring(hdc, r, flags, hi, shadow);
  else if (edge & BDR_SUNKENINNER) Ring(hdc, r, flags, dark, light);
  if (flags & BF_MIDDLE) Fill(hdc, r, GetSysColor(COLOR_BTNFACE));
  if (flags & BF_ADJUST) *rect = r;
  return TRUE;
}

extern "C" BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state) {
  if (!hdc || !rect) return FALSE;
  RECT r = *rect;
  bool inactive = state & DFCS_INACTIVE;
  COLORREF ink = GetSysColor(inactive ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONPUSH) {
    DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    return TRUE;
  }
  if (type == DFC_BUTTON && (state & 0x1F) == DFCS_BUTTONRADIO) {
    // A sunken circle of 12 pixels with a dot when checked.
    int x = r.left, y = r.top + (r.bottom - r.top - 12) / 2;
    HBRUSH white = CreateSolidBrush(GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ ob = SelectObject(hdc, white), op = SelectObject(hdc, pen);
    Ellipse(hdc, x, y, x + 12, y + 12);
    SelectObject(hdc, op);
    DeleteObject(pen);
    if (state & DFCS_CHECKED) {
      HBRUSH dot = CreateSolidBrush(ink);
      HPEN none = CreatePen(PS_NULL, 0, 0);
      SelectObject(hdc, dot);
      op = SelectObject(hdc, none);
      Ellipse(hdc, x + 4, y + 4, x + 8, y + 8);
      SelectObject(hdc, op);
      DeleteObject(none);
      SelectObject(hdc, ob);
      DeleteObject(dot);
    } else {
      SelectObject(hdc, ob);
    }
    DeleteObject(white);
    return TRUE;
  }
  if (type == DFC_BUTTON) {  // check box: a sunken 13-pixel square with the tick
    int y = r.top + (r.bottom - r.top - 13) / 2;
    RECT box{r.left, y, r.left + 13, y + 13};
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    Fill(hdc, box, GetSysColor(inactive ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED) CheckMark(hdc, box.left + 1, box.top + 1, ink);
    return TRUE;
  }
  if (type == DFC_SCROLL) {
    DrawEdge(hdc, &r, (state & DFCS_PUSHED) ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    int kind = static_cast<int>(state & 0x1F);
    int dir = kind == DFCS_SCROLLUP ? 0 : kind == DFCS_SCROLLLEFT ? 2 : kind == DFCS_SCROLLRIGHT ? 3 : 1;
    Arrow(hdc, r, dir, ink);
    return TRUE;
  }
  return FALSE;
}

namespace {

// A line of text with its '&' prefixes taken out; underline: the index of
// the character a single '&' marks (-1 for none).
std::u16string StripPrefix(const std::u16string& s, int* underline) {
  std::u16string out;
  *underline = -1;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == u'&' && i + 1 < s.size()) {
      if (s[i + 1] != u'&' && *underline < 0) *underline = static_cast<int>(out.size());
      ++i;
    }
    out.push_back(s[i]);
  }
  return out;
}

LONG Width(HDC dc, const std::u16string& s) {
  SIZE sz{0, 0};
  GetTextExtentPoint32W(dc, s.c_str(), static_cast<int>(s.size()), &sz);
  return sz.cx;
}

// Breaks text into lines at newlines and, with a width, between words; in a
// run without spaces after its last path separator (a path breaks between
// its folders), else anywhere (as Japanese text runs).
std::vector<std::u16string> Lines(HDC dc, const std::u16string& text, LONG width, bool wrap) {
  std::vector<std::u16string> out;
  std::u16string line;
  auto flush = [&] {
    out.push_back(line);
    line.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\r') continue;
    if (c == u'\n') {
      flush();
      continue;
    }
    line.push_back(c);
    if (wrap && width > 0 && line.size() > 1 && Width(dc, line) > width) {
      // Break at the last space if there is one, else after the last path
      // separator, else before this character.
      size_t sp = line.find_last_of(u' ', line.size() - 2);
      const size_t sep = line.find_last_of(u"\\/", line.size() - 2);
      if (sp != std::u16string::npos && sp > 0) {
        std::u16string rest = line.substr(sp + 1);
        line.resize(sp);
        flush();
        line = rest;
      } else if (sep != std::u16string::npos) {
        std::u16string rest = line.substr(sep + 1);
        line.resize(sep + 1);
        flush();
        line = rest;
      } else {
        line.pop_back();
        flush();
        line.push_back(c);
      }
    }
  }
  if (!line.empty() || out.empty()) flush();
  return out;
}

// A line cut to end in "..." so that it fits width (DT_END_ELLIPSIS): the
// line itself when it fits, else as many of its characters as leave room
// for the dots.
std::u16string EndEllipsis(HDC dc, std::u16string line, LONG width) {
  if (Width(dc, line) <= width) return line;
  while (!line.empty() && Width(dc, line + u"...") > width) line.pop_back();
  return line + u"...";
}

}  // namespace

extern "C" int DrawTextW(HDC hdc, LPCWSTR text, int cch, LPRECT rect, UINT format) {
  if (!hdc || !text || !rect) return 0;
  std::u16string all = cch < 0 ? plat::ui::Text(text) : std::u16string(text, static_cast<size_t>(cch));
  bool single = format & DT_SINGLELINE;
  LONG width = rect->right - rect->left;
  std::vector<std::u16string> lines =
      single ? std::vector<std::u16string>{all} : Lines(hdc, all, width, (format & DT_WORDBREAK) != 0);
  TEXTMETRICW tm{};
  GetTextMetricsW(hdc, &tm);
  LONG lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 1;
  LONG total = lineHeight * static_cast<LONG>(lines.size());
  if (format & DT_CALCRECT) {
    LONG widest = 0;
    for (auto& l : lines) {
      int u;
      widest = std::max(widest, Width(hdc, (format & DT_NOPREFIX) ? l : StripPrefix(l, &u)));
    }
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }
  LONG y = rect->top;
  if (single && (format & DT_VCENTER)) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
  if (single && (format & DT_BOTTOM)) y = rect->bottom - lineHeight;
  for (const std::u16string& raw : lines) {
    int underline = -1;
    std::u16string line = (format & DT_NOPREFIX) ? raw : StripPrefix(raw, &underline);
    if (format & DT_END_ELLIPSIS) line = EndEllipsis(hdc, line, width);
    if (underline >= static_cast<int>(line.size())) underline = -1;
    LONG w = Width(hdc, line);
    LONG x = rect->left;
    if (format & DT_CENTER) x = rect->left + (width - w) / 2;
    if (format & DT_RIGHT) x = rect->right - w;
    ExtTextOutW(hdc, x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, rect, line.c_str(),
                static_cast<UINT>(line.size()), nullptr);
    if (underline >= 0) {
      LONG ux = x + Width(hdc, line.substr(0, static_cast<size_t>(underline)));
      LONG uw = Width(hdc, line.substr(static_cast<size_t>(underline), 1));
      LONG uy = y + tm.tmAscent + 1;
      if (uy < rect->bottom || (format & DT_NOCLIP)) Line(hdc, ux, uy, ux + uw, uy, GetTextColor(hdc));
    }
    y += lineHeight;
  }
  return total;
}
