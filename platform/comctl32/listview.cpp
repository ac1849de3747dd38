// The list view: columns, items with sub-item texts, images, states and
// data; LVN_ITEMCHANGING/ITEMCHANGED for every state change, and the click,
// double-click, column-click and key notifications of the user.
#include <algorithm>

#include "platform/core/text.h"
#include "platform/user32/ctlimpl.h"
#include "win/commctrl.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

struct LvItem {
  std::vector<std::u16string> texts;  // [0] the item, then sub-items
  int image = 0;
  UINT state = 0;
  LPARAM param = 0;
  int indent = 0;
};

struct LvColumn {
  std::u16string text;
  int fmt = LVCFMT_LEFT;
  int cx = 50;
};

struct ListViewData : ControlData {
  std::vector<LvItem> items;
  std::vector<LvColumn> columns;
  HIMAGELIST images[3] = {nullptr, nullptr, nullptr};
  DWORD exStyle = 0;
  COLORREF bk = RGB(255, 255, 255);
  COLORREF textBk = RGB(255, 255, 255);
  COLORREF text = RGB(0, 0, 0);
  int top = 0;   // the first row in view
  LONG left = 0;  // pixels of the report's columns scrolled out at the left
  std::u16string search;  // typed ahead to find an item by its text
  DWORD searchAt = 0;     // when its last character came
  int dragged = -1;       // the column whose divider the pointer drags
  LONG dragFrom = 0;      // where the drag began, and the column's width then
  int widthFrom = 0;
  int pressed = -1;       // the column whose header the button went down on
  // What the scroll bars leave of the window, from its corner: the client
  // area that GetClientRect answers (a row drawn to its right edge ends at
  // the vertical bar).
  bool ClientArea(HWND h, RECT* r) override;
};

// Geometry: a row per item below the column header of the report view.
constexpr LONG kRowHeight = 16;
constexpr LONG kHeaderHeight = 18;
constexpr LONG kIconWidth = 18;
constexpr LONG kDividerReach = 4;       // how near a divider the pointer takes it
constexpr LONG kCellPadding = 12;       // a cell's text and its margins
constexpr DWORD kSearchPauseMs = 1000;  // a pause that starts a new type-ahead search
LONG BarWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
LONG BarHeight() { return GetSystemMetrics(SM_CYHSCROLL); }

DWORD LvStyle(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
bool Report(HWND h) { return (LvStyle(h) & 3) == LVS_REPORT; }
LONG HeaderHeight(HWND h) { return Report(h) && !(LvStyle(h) & LVS_NOCOLUMNHEADER) ? kHeaderHeight : 0; }
// The client area inside the border.
RECT Inner(HWND h) {
  RECT c = WindowArea(h);
  if ((LvStyle(h) & WS_BORDER) || (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE)) InflateRect(&c, -2, -2);
  return c;
}
LONG ColumnsWidth(const ListViewData* d) {
  LONG w = 0;
  for (const auto& col : d->columns) w += col.cx;
  return w;
}
// Where the list view puts its parts. The scroll bars take their room from
// the area inside the border, as a window's bars do: a vertical one when the
// rows do not all fit, one along the bottom when a report's columns are
// wider than the view. Header and rows are laid out and cut in `view`, the
// area the bars leave.
struct LvLayout {
  RECT inner;       // inside the border
  RECT view;        // left of the vertical bar, above the one along the bottom
  bool upright;     // a vertical scroll bar
  bool sideways;    // a scroll bar along the bottom
  int page;         // rows the view shows whole (at least 1)
};

LvLayout LayoutOf(HWND h, const ListViewData* d) {
  LvLayout l{};
  l.inner = Inner(h);
  const LONG width = l.inner.right - l.inner.left;
  const LONG rows = l.inner.bottom - l.inner.top - HeaderHeight(h);
  const bool columns = Report(h) && !d->columns.empty();
  const auto count = static_cast<LONG>(d->items.size());
  // Each bar narrows the room of the other: twice round settles both.
  for (int round = 0; round < 2; ++round) {
    l.sideways = columns && ColumnsWidth(d) > width - (l.upright ? BarWidth() : 0);
    l.upright = count > std::max<LONG>(1, (rows - (l.sideways ? BarHeight() : 0)) / kRowHeight);
  }
  l.view = RECT{l.inner.left, l.inner.top, l.inner.right - (l.upright ? BarWidth() : 0),
                l.inner.bottom - (l.sideways ? BarHeight() : 0)};
  l.view.right = std::max(l.view.right, l.view.left);
  l.view.bottom = std::max(l.view.bottom, l.view.top);
  l.page = static_cast<int>(std::max<LONG>(1, (l.view.bottom - l.view.top - HeaderHeight(h)) / kRowHeight));
  return l;
}

bool ListViewData::ClientArea(HWND h, RECT* r) {
  const LvLayout l = LayoutOf(h, this);
  *r = RECT{0, 0, l.view.right, l.view.bottom};
  return true;
}

// The rectangle of item i of a kind of LVIR_*, in client coordinates.
RECT ItemRect(HWND h, const ListViewData* d, int i, int kind) {
  RECT c = LayoutOf(h, d).view;
  if (Report(h)) c.left -= d->left;
  LONG top = c.top + HeaderHeight(h) + static_cast<LONG>(i - d->top) * kRowHeight;
  LONG right = c.right;
  if (Report(h) && !d->columns.empty()) {
    right = c.left;
    for (const auto& col : d->columns) right += col.cx;
  }
  LONG icon = d->images[LVSIL_SMALL] ? kIconWidth : 0;
  LONG labelRight = Report(h) && !d->columns.empty() ? c.left + d->columns[0].cx : right;
  switch (kind) {
    case LVIR_ICON: return RECT{c.left, top, c.left + icon, top + kRowHeight};
    case LVIR_LABEL: return RECT{c.left + icon, top, labelRight, top + kRowHeight};
    case LVIR_SELECTBOUNDS:
      return RECT{c.left + icon, top, (d->exStyle & LVS_EX_FULLROWSELECT) ? right : labelRight, top + kRowHeight};
    default: return RECT{c.left, top, right, top + kRowHeight};
  }
}

LRESULT SendLv(HWND h, UINT code, int item, UINT newState, UINT oldState, UINT changed, LPARAM param) {
  NMLISTVIEW nm{};
  nm.iItem = item;
  nm.uNewState = newState;
  nm.uOldState = oldState;
  nm.uChanged = changed;
  nm.lParam = param;
  return NotifyParent(h, &nm.hdr, code);
}

// Changes the state bits of one item; answers false when the parent refused.
bool SetState(HWND h, ListViewData* d, size_t i, UINT state, UINT mask) {
  LvItem& it = d->items[i];
  UINT next = (it.state & ~mask) | (state & mask);
  if (next == it.state) return true;
  if (SendLv(h, LVN_ITEMCHANGING, static_cast<int>(i), next, it.state, LVIF_STATE, it.param)) return false;
  if (i >= d->items.size()) return false;
  UINT old = d->items[i].state;
  d->items[i].state = next;
  SendLv(h, LVN_ITEMCHANGED, static_cast<int>(i), next, old, LVIF_STATE, d->items[i].param);
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

bool SingleSel(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & LVS_SINGLESEL) != 0; }

void CopyText(const std::u16string& t, LVITEMW* item) {
  if (item->pszText && item->cchTextMax > 0) CopyOut(t, item->pszText, item->cchTextMax);
}

using LvMsg = Msg<ListViewData>;

int Count(const LvMsg& m) { return static_cast<int>(m.d->items.size()); }
bool Valid(const LvMsg& m, int i) { return i >= 0 && i < Count(m); }
void ScrollTo(const LvMsg& m, int first);

// ---- Columns ---------------------------------------------------------------

void StoreColumn(LvColumn& col, const LVCOLUMNW* c) {
  if (c->mask & LVCF_TEXT) col.text = Text(c->pszText);
  if (c->mask & LVCF_FMT) col.fmt = c->fmt;
  if (c->mask & LVCF_WIDTH) col.cx = c->cx;
}

LRESULT OnInsertColumn(const LvMsg& m) {
  auto* c = reinterpret_cast<const LVCOLUMNW*>(m.lp);
  if (!c) return -1;
  LvColumn col;
  StoreColumn(col, c);
  size_t pos = std::min<size_t>(m.wp, m.d->columns.size());
  m.d->columns.insert(m.d->columns.begin() + static_cast<long>(pos), col);
  return static_cast<LRESULT>(pos);
}

LRESULT OnSetColumn(const LvMsg& m) {
  auto* c = reinterpret_cast<const LVCOLUMNW*>(m.lp);
  if (!c || m.wp >= m.d->columns.size()) return FALSE;
  StoreColumn(m.d->columns[m.wp], c);
  return TRUE;
}

LRESULT OnGetColumn(const LvMsg& m) {
  auto* c = reinterpret_cast<LVCOLUMNW*>(m.lp);
  if (!c || m.wp >= m.d->columns.size()) return FALSE;
  const LvColumn& col = m.d->columns[m.wp];
  if (c->mask & LVCF_TEXT) CopyOut(col.text, c->pszText, c->cchTextMax);
  if (c->mask & LVCF_FMT) c->fmt = col.fmt;
  if (c->mask & LVCF_WIDTH) c->cx = col.cx;
  return TRUE;
}

LRESULT OnDeleteColumn(const LvMsg& m) {
  if (m.wp >= m.d->columns.size()) return FALSE;
  m.d->columns.erase(m.d->columns.begin() + static_cast<long>(m.wp));
  return TRUE;
}

// The width column k needs for its widest cell (and, with the header, its
// header's text), as LVSCW_AUTOSIZE and LVSCW_AUTOSIZE_USEHEADER make it.
int FittingWidth(HWND h, const ListViewData* d, size_t k, bool header) {
  HDC dc = GetDC(h);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  auto width = [&](const std::u16string& t) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    return r.right;
  };
  LONG widest = header ? width(d->columns[k].text) : 0;
  const LONG icon = k == 0 && d->images[LVSIL_SMALL] ? kIconWidth : 0;
  for (const LvItem& it : d->items)
    if (k < it.texts.size()) widest = std::max(widest, icon + width(it.texts[k]));
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return static_cast<int>(widest + kCellPadding);
}

LRESULT OnSetColumnWidth(const LvMsg& m) {
  if (m.wp >= m.d->columns.size()) return FALSE;
  const auto cx = static_cast<int>(static_cast<short>(LOWORD(m.lp)));
  m.d->columns[m.wp].cx = cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER
                              ? FittingWidth(m.h, m.d, m.wp, cx == LVSCW_AUTOSIZE_USEHEADER)
                              : cx;
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetColumnWidth(const LvMsg& m) { return m.wp < m.d->columns.size() ? m.d->columns[m.wp].cx : 0; }

// ---- Items -----------------------------------------------------------------

LRESULT OnGetItemCount(const LvMsg& m) { return Count(m); }

LRESULT OnInsertItem(const LvMsg& m) {
  auto* in = reinterpret_cast<const LVITEMW*>(m.lp);
  if (!in || in->iSubItem != 0) return -1;
  int n = Count(m);
  LvItem it;
  it.texts.resize(1);
  if (in->mask & LVIF_TEXT) it.texts[0] = Text(in->pszText);
  if (in->mask & LVIF_IMAGE) it.image = in->iImage;
  if (in->mask & LVIF_PARAM) it.param = in->lParam;
  if (in->mask & LVIF_STATE) it.state = in->state & in->stateMask;
  int pos = std::clamp(in->iItem, 0, n);
  DWORD style = static_cast<DWORD>(GetWindowLongW(m.h, GWL_STYLE));
  if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
    bool asc = style & LVS_SORTASCENDING;
    const auto& items = m.d->items;
    pos = 0;
    while (pos < n && (asc ? items[static_cast<size_t>(pos)].texts[0] <= it.texts[0]
                           : items[static_cast<size_t>(pos)].texts[0] >= it.texts[0]))
      ++pos;
  }
  m.d->items.insert(m.d->items.begin() + pos, it);
  SendLv(m.h, LVN_INSERTITEM, pos, 0, 0, 0, it.param);
  InvalidateRect(m.h, nullptr, TRUE);
  return pos;
}

LRESULT OnGetItem(const LvMsg& m) {
  auto* in = reinterpret_cast<LVITEMW*>(m.lp);
  if (!in || !Valid(m, in->iItem) || in->iSubItem < 0) return FALSE;
  const LvItem& it = m.d->items[static_cast<size_t>(in->iItem)];
  size_t sub = static_cast<size_t>(in->iSubItem);
  if (in->mask & LVIF_TEXT) CopyText(sub < it.texts.size() ? it.texts[sub] : std::u16string(), in);
  if (in->mask & LVIF_IMAGE) in->iImage = it.image;
  if (in->mask & LVIF_PARAM) in->lParam = it.param;
  if (in->mask & LVIF_STATE) in->state = it.state & in->stateMask;
  return TRUE;
}

LRESULT OnSetItem(const LvMsg& m) {
  auto* in = reinterpret_cast<const LVITEMW*>(m.lp);
  if (!in || !Valid(m, in->iItem) || in->iSubItem < 0) return FALSE;
  LvItem& it = m.d->items[static_cast<size_t>(in->iItem)];
  size_t sub = static_cast<size_t>(in->iSubItem);
  if (in->mask & LVIF_TEXT) {
    if (it.texts.size() <= sub) it.texts.resize(sub + 1);
    it.texts[sub] = Text(in->pszText);
  }
  if (sub == 0) {
    if (in->mask & LVIF_IMAGE) it.image = in->iImage;
    if (in->mask & LVIF_PARAM) it.param = in->lParam;
    if (in->mask & LVIF_STATE) return SetState(m.h, m.d, static_cast<size_t>(in->iItem), in->state, in->stateMask);
  }
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnSetItemText(const LvMsg& m) {
  auto* in = reinterpret_cast<const LVITEMW*>(m.lp);
  if (!in || !Valid(m, static_cast<int>(m.wp)) || in->iSubItem < 0) return FALSE;
  LvItem& it = m.d->items[m.wp];
  size_t sub = static_cast<size_t>(in->iSubItem);
  if (it.texts.size() <= sub) it.texts.resize(sub + 1);
  it.texts[sub] = Text(in->pszText);
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetItemText(const LvMsg& m) {
  auto* in = reinterpret_cast<LVITEMW*>(m.lp);
  if (!in || !Valid(m, static_cast<int>(m.wp)) || in->iSubItem < 0) return 0;
  const LvItem& it = m.d->items[m.wp];
  size_t sub = static_cast<size_t>(in->iSubItem);
  std::u16string t = sub < it.texts.size() ? it.texts[sub] : std::u16string();
  return in->pszText && in->cchTextMax > 0 ? CopyOut(t, in->pszText, in->cchTextMax) : 0;
}

LRESULT OnSetItemState(const LvMsg& m) {
  auto* in = reinterpret_cast<const LVITEMW*>(m.lp);
  if (!in) return FALSE;
  ListViewData* d = m.d;
  int i = static_cast<int>(m.wp);
  if (i == -1) {
    for (size_t k = 0; k < d->items.size(); ++k) SetState(m.h, d, k, in->state, in->stateMask);
    return TRUE;
  }
  if (!Valid(m, i)) return FALSE;
  if ((in->state & in->stateMask & LVIS_SELECTED) && SingleSel(m.h))
    for (size_t k = 0; k < d->items.size(); ++k)
      if (static_cast<int>(k) != i) SetState(m.h, d, k, 0, LVIS_SELECTED);
  if ((in->state & in->stateMask & LVIS_FOCUSED))
    for (size_t k = 0; k < d->items.size(); ++k)
      if (static_cast<int>(k) != i) SetState(m.h, d, k, 0, LVIS_FOCUSED);
  return SetState(m.h, d, static_cast<size_t>(i), in->state, in->stateMask);
}

LRESULT OnGetItemState(const LvMsg& m) {
  return Valid(m, static_cast<int>(m.wp)) ? m.d->items[m.wp].state & static_cast<UINT>(m.lp) : 0;
}

LRESULT OnGetNextItem(const LvMsg& m) {
  UINT flags = LOWORD(m.lp);
  for (int i = static_cast<int>(m.wp) + 1; i < Count(m); ++i) {
    UINT st = m.d->items[static_cast<size_t>(i)].state;
    if (((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)))
      continue;
    return i;
  }
  return -1;
}

LRESULT OnGetSelectedCount(const LvMsg& m) {
  return std::count_if(m.d->items.begin(), m.d->items.end(),
                       [](const LvItem& i) { return i.state & LVIS_SELECTED; });
}

LRESULT OnDeleteItem(const LvMsg& m) {
  int i = static_cast<int>(m.wp);
  if (!Valid(m, i)) return FALSE;
  SendLv(m.h, LVN_DELETEITEM, i, 0, 0, 0, m.d->items[static_cast<size_t>(i)].param);
  if (Count(m) > i) m.d->items.erase(m.d->items.begin() + i);
  ScrollTo(m, m.d->top);
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnDeleteAllItems(const LvMsg& m) {
  // A parent that answers TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM per item.
  bool quiet = SendLv(m.h, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) != 0;
  auto& items = m.d->items;
  while (!items.empty()) {
    if (!quiet) SendLv(m.h, LVN_DELETEITEM, 0, 0, 0, 0, items.front().param);
    if (!items.empty()) items.erase(items.begin());
  }
  m.d->top = 0;
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnFindItem(const LvMsg& m) {
  auto* fi = reinterpret_cast<const LVFINDINFOW*>(m.lp);
  if (!fi) return -1;
  std::u16string s = Text(fi->psz);
  for (int i = static_cast<int>(m.wp) + 1; i < Count(m); ++i) {
    const LvItem& it = m.d->items[static_cast<size_t>(i)];
    if ((fi->flags & LVFI_PARAM) && it.param == fi->lParam) return i;
    if (fi->flags & LVFI_STRING) {
      const std::u16string& t = it.texts[0];
      // Texts match without regard to case, as the list view compares them.
      if ((fi->flags & LVFI_PARTIAL) ? t.size() >= s.size() && plat::EqualNoCase(t.substr(0, s.size()), s)
                                     : plat::EqualNoCase(t, s))
        return i;
    }
  }
  return -1;
}

LRESULT OnSortItems(const LvMsg& m) {
  auto cmp = reinterpret_cast<PFNLVCOMPARE>(m.lp);
  if (!cmp) return FALSE;
  std::stable_sort(m.d->items.begin(), m.d->items.end(), [&](const LvItem& a, const LvItem& b) {
    return cmp(a.param, b.param, static_cast<LPARAM>(m.wp)) < 0;
  });
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

// ---- View ------------------------------------------------------------------

LRESULT OnGetCountPerPage(const LvMsg& m);

// Scrolls so that row `first` is the top row (within the rows there are).
void ScrollTo(const LvMsg& m, int first) {
  const int page = static_cast<int>(OnGetCountPerPage(m));
  first = std::clamp(first, 0, std::max(0, Count(m) - page));
  if (first == m.d->top) return;
  m.d->top = first;
  InvalidateRect(m.h, nullptr, TRUE);
}

// Scrolls the least that brings row i into view.
void MakeVisible(const LvMsg& m, int i) {
  const int page = static_cast<int>(OnGetCountPerPage(m));
  if (i < m.d->top) ScrollTo(m, i);
  else if (i >= m.d->top + page) ScrollTo(m, i - page + 1);
}

LRESULT OnEnsureVisible(const LvMsg& m) {
  if (!Valid(m, static_cast<int>(m.wp))) return FALSE;
  MakeVisible(m, static_cast<int>(m.wp));
  return TRUE;
}

// The scroll bar and the wheel move the view by rows or pages.
LRESULT OnVScroll(const LvMsg& m) {
  const int page = static_cast<int>(OnGetCountPerPage(m));
  switch (LOWORD(m.wp)) {
    case SB_LINEUP: ScrollTo(m, m.d->top - 1); break;
    case SB_LINEDOWN: ScrollTo(m, m.d->top + 1); break;
    case SB_PAGEUP: ScrollTo(m, m.d->top - page); break;
    case SB_PAGEDOWN: ScrollTo(m, m.d->top + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollTo(m, static_cast<short>(HIWORD(m.wp))); break;
    case SB_TOP: ScrollTo(m, 0); break;
    case SB_BOTTOM: ScrollTo(m, Count(m)); break;
  }
  return 0;
}

// kUserScroll: wParam rows down (negative: up).
LRESULT OnUserScroll(const LvMsg& m) {
  ScrollTo(m, m.d->top + static_cast<int>(static_cast<INT_PTR>(m.wp)));
  return TRUE;
}

LRESULT OnRedrawItems(const LvMsg& m) {
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetTopIndex(const LvMsg& m) { return m.d->top; }

LRESULT OnGetCountPerPage(const LvMsg& m) { return LayoutOf(m.h, m.d).page; }

// Scrolls the columns sideways to `left` pixels (within their width).
void ScrollSideways(const LvMsg& m, LONG left) {
  const RECT c = LayoutOf(m.h, m.d).view;
  left = std::clamp<LONG>(left, 0, std::max<LONG>(0, ColumnsWidth(m.d) - (c.right - c.left)));
  if (left == m.d->left) return;
  m.d->left = left;
  InvalidateRect(m.h, nullptr, TRUE);
}

LRESULT OnHScroll(const LvMsg& m) {
  const RECT c = LayoutOf(m.h, m.d).view;
  switch (LOWORD(m.wp)) {
    case SB_LINELEFT: ScrollSideways(m, m.d->left - BarWidth()); break;
    case SB_LINERIGHT: ScrollSideways(m, m.d->left + BarWidth()); break;
    case SB_PAGELEFT: ScrollSideways(m, m.d->left - (c.right - c.left)); break;
    case SB_PAGERIGHT: ScrollSideways(m, m.d->left + (c.right - c.left)); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollSideways(m, static_cast<short>(HIWORD(m.wp))); break;
  }
  return 0;
}

// The kind (LVIR_*) comes in the rectangle's left.
LRESULT OnGetItemRect(const LvMsg& m) {
  auto* r = reinterpret_cast<LPRECT>(m.lp);
  if (!r || !Valid(m, static_cast<int>(m.wp)) || r->left < LVIR_BOUNDS || r->left > LVIR_SELECTBOUNDS) return FALSE;
  *r = ItemRect(m.h, m.d, static_cast<int>(m.wp), r->left);
  return TRUE;
}

LRESULT OnSetTextBkColor(const LvMsg& m) {
  m.d->textBk = static_cast<COLORREF>(m.lp);
  return TRUE;
}
LRESULT OnGetTextBkColor(const LvMsg& m) { return m.d->textBk; }
LRESULT OnSetTextColor(const LvMsg& m) {
  m.d->text = static_cast<COLORREF>(m.lp);
  return TRUE;
}
LRESULT OnGetTextColor(const LvMsg& m) { return m.d->text; }

LRESULT OnSetItemCount(const LvMsg&) { return TRUE; }

LRESULT OnSetImageList(const LvMsg& m) {
  if (m.wp > 2) return 0;
  HIMAGELIST old = m.d->images[m.wp];
  m.d->images[m.wp] = reinterpret_cast<HIMAGELIST>(m.lp);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnGetImageList(const LvMsg& m) { return m.wp <= 2 ? reinterpret_cast<LRESULT>(m.d->images[m.wp]) : 0; }

LRESULT OnSetExtendedStyle(const LvMsg& m) {
  DWORD old = m.d->exStyle;
  DWORD mask = m.wp ? static_cast<DWORD>(m.wp) : 0xFFFFFFFFu;
  m.d->exStyle = (m.d->exStyle & ~mask) | (static_cast<DWORD>(m.lp) & mask);
  return old;
}

LRESULT OnGetExtendedStyle(const LvMsg& m) { return m.d->exStyle; }

LRESULT OnSetBkColor(const LvMsg& m) {
  m.d->bk = static_cast<COLORREF>(m.lp);
  return TRUE;
}

LRESULT OnGetBkColor(const LvMsg& m) { return m.d->bk; }

// ---- The user --------------------------------------------------------------

// Item i alone becomes selected and focused, with the notifications of each
// change (the parent may change states again while it is told).
void SelectOnly(HWND h, ListViewData* d, int i) {
  for (size_t k = 0; k < d->items.size(); ++k)
    if (static_cast<int>(k) != i) SetState(h, d, k, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (i >= 0 && static_cast<size_t>(i) < d->items.size())
    SetState(h, d, static_cast<size_t>(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

// A click (or double click) on item wp: it alone is selected and focused.
LRESULT OnUserClick(const LvMsg& m) {
  int i = static_cast<int>(m.wp);
  if (!Valid(m, i) || !IsWindowEnabled(m.h)) return FALSE;
  if (GetFocus() != m.h) SetFocus(m.h);
  SelectOnly(m.h, m.d, i);
  NMITEMACTIVATE act{};
  act.iItem = i;
  NotifyParent(m.h, &act.hdr, NM_CLICK);
  if (m.msg == kUserDblClk) {
    NMITEMACTIVATE dbl{};
    dbl.iItem = i;
    NotifyParent(m.h, &dbl.hdr, NM_DBLCLK);
  }
  return TRUE;
}

void ClickColumn(HWND h, int column) {
  NMLISTVIEW nm{};
  nm.iItem = -1;
  nm.iSubItem = column;
  NotifyParent(h, &nm.hdr, LVN_COLUMNCLICK);
}

LRESULT OnUserColumn(const LvMsg& m) {
  if (m.wp >= m.d->columns.size()) return FALSE;
  ClickColumn(m.h, static_cast<int>(m.wp));
  return TRUE;
}

// What of the column header lies under a point: the column whose divider
// (its right edge) is within reach, else the column whose header it is.
struct HeaderHit {
  int divider = -1;
  int column = -1;
};

HeaderHit HitHeader(HWND h, const ListViewData* d, POINT pt) {
  const RECT c = LayoutOf(h, d).view;
  HeaderHit hit;
  if (!HeaderHeight(h) || pt.y < c.top || pt.y >= c.top + kHeaderHeight || pt.x < c.left || pt.x >= c.right)
    return hit;
  LONG x = c.left - d->left;
  for (size_t k = 0; k < d->columns.size(); ++k) {
    const LONG right = x + d->columns[k].cx;
    // The last divider within reach wins, so that a column dragged to no width can be widened again.
    if (pt.x >= right - kDividerReach && pt.x <= right + kDividerReach) hit.divider = static_cast<int>(k);
    else if (pt.x >= x && pt.x < right) hit.column = static_cast<int>(k);
    x = right;
  }
  if (hit.divider >= 0) hit.column = -1;
  return hit;
}

POINT PointOf(LPARAM lp) { return POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))}; }

// The button down on the header: on a divider the drag of the column's
// width begins; on a column's header the click waits for the button to come
// up over it (LVN_COLUMNCLICK).
LRESULT OnButtonDown(const LvMsg& m) {
  const HeaderHit hit = HitHeader(m.h, m.d, PointOf(m.lp));
  m.d->dragged = hit.divider;
  m.d->pressed = hit.column;
  if (hit.divider >= 0) {
    m.d->dragFrom = PointOf(m.lp).x;
    m.d->widthFrom = m.d->columns[static_cast<size_t>(hit.divider)].cx;
  }
  return 0;
}

LRESULT OnMouseMove(const LvMsg& m) {
  if (m.d->dragged < 0 || !(m.wp & MK_LBUTTON) || static_cast<size_t>(m.d->dragged) >= m.d->columns.size()) return 0;
  m.d->columns[static_cast<size_t>(m.d->dragged)].cx =
      std::max<int>(0, m.d->widthFrom + static_cast<int>(PointOf(m.lp).x - m.d->dragFrom));
  InvalidateRect(m.h, nullptr, TRUE);
  return 0;
}

LRESULT OnButtonUp(const LvMsg& m) {
  const int pressed = m.d->pressed;
  m.d->dragged = m.d->pressed = -1;
  if (pressed >= 0 && HitHeader(m.h, m.d, PointOf(m.lp)).column == pressed) ClickColumn(m.h, pressed);
  return 0;
}

// A double click on a divider fits the column to its widest text.
LRESULT OnButtonDoubleClick(const LvMsg& m) {
  const HeaderHit hit = HitHeader(m.h, m.d, PointOf(m.lp));
  if (hit.divider >= 0) {
    m.d->columns[static_cast<size_t>(hit.divider)].cx = FittingWidth(m.h, m.d, static_cast<size_t>(hit.divider), true);
    InvalidateRect(m.h, nullptr, TRUE);
  }
  return 0;
}

int FocusedItem(const ListViewData* d) {
  for (size_t k = 0; k < d->items.size(); ++k)
    if (d->items[k].state & LVIS_FOCUSED) return static_cast<int>(k);
  return -1;
}

// Type-ahead: the characters typed without a pause of a second find the
// first item from the focused one on whose text begins with them; one
// character typed again and again steps through the items that begin with
// it. A space with nothing typed ahead selects the focused item.
LRESULT OnChar(const LvMsg& m) {
  const auto c = static_cast<char16_t>(m.wp);
  const int n = Count(m);
  if (c < u' ' || n == 0) return 0;
  const DWORD now = GetTickCount();
  if (now - m.d->searchAt > kSearchPauseMs) m.d->search.clear();
  m.d->searchAt = now;
  const int from = FocusedItem(m.d);
  if (c == u' ' && m.d->search.empty()) {
    if (from >= 0) SelectOnly(m.h, m.d, from);
    return 0;
  }
  m.d->search.push_back(c);
  const bool again = std::all_of(m.d->search.begin(), m.d->search.end(), [&](char16_t k) { return k == c; });
  const std::u16string want = again ? std::u16string(1, c) : m.d->search;
  const int start = again ? from + 1 : std::max(from, 0);
  for (int k = 0; k < n; ++k) {
    const int i = (start + k) % n;
    const std::u16string& t = m.d->items[static_cast<size_t>(i)].texts[0];
    if (t.size() < want.size() || !plat::EqualNoCase(t.substr(0, want.size()), want)) continue;
    SelectOnly(m.h, m.d, i);
    if (Valid(m, i)) MakeVisible(m, i);
    return 0;
  }
  MessageBeep(MB_OK);
  return 0;
}

// The parent hears of the key first; the arrow, page and home/end keys then
// move the selection from the focused item (the first item when none).
LRESULT OnKeyDown(const LvMsg& m) {
  NMLVKEYDOWN kd{};
  kd.wVKey = static_cast<WORD>(m.wp);
  NotifyParent(m.h, &kd.hdr, LVN_KEYDOWN);
  const int n = Count(m);
  if (n == 0) return 0;
  const int from = FocusedItem(m.d);
  // Page keys go to the first or last row in view, or a page further when
  // already there.
  const int page = static_cast<int>(OnGetCountPerPage(m));
  const int top = static_cast<int>(OnGetTopIndex(m)), bottom = top + page - 1;
  const bool selected = from >= 0 && (m.d->items[static_cast<size_t>(from)].state & LVIS_SELECTED);
  int to = from;
  switch (m.wp) {
    case VK_LEFT: ScrollSideways(m, m.d->left - BarWidth()); return 0;
    case VK_RIGHT: ScrollSideways(m, m.d->left + BarWidth()); return 0;
    // An arrow first selects the focused item that the focus came to unselected.
    case VK_UP: to = from < 0 ? 0 : selected ? from - 1 : from; break;
    case VK_DOWN: to = selected ? from + 1 : std::max(from, 0); break;
    case VK_PRIOR: to = from > top ? top : from - page; break;
    case VK_NEXT: to = from < bottom ? bottom : from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return 0;
  }
  to = std::clamp(to, 0, n - 1);
  if (to != from || !(m.d->items[static_cast<size_t>(to)].state & LVIS_SELECTED)) SelectOnly(m.h, m.d, to);
  if (Valid(m, to)) MakeVisible(m, to);
  return 0;
}

// The focus coming to the list shows where it is: with no focused item, the
// selected one (else the first) takes the focus rectangle, unselected.
LRESULT OnSetFocus(const LvMsg& m) {
  NMHDR hdr{};
  NotifyParent(m.h, &hdr, NM_SETFOCUS);
  if (FocusedItem(m.d) < 0 && Count(m) > 0) {
    int at = static_cast<int>(OnGetNextItem(LvMsg{m.h, m.d, m.msg, static_cast<WPARAM>(-1), LVNI_SELECTED}));
    if (!Valid(m, at)) at = 0;
    SetState(m.h, m.d, static_cast<size_t>(at), LVIS_FOCUSED, LVIS_FOCUSED);
    if (Valid(m, at)) MakeVisible(m, at);
  }
  InvalidateRect(m.h, nullptr, TRUE);
  return 0;
}

LRESULT OnKillFocus(const LvMsg& m) {
  NMHDR hdr{};
  NotifyParent(m.h, &hdr, NM_KILLFOCUS);
  InvalidateRect(m.h, nullptr, TRUE);
  return 0;
}

// The column header of the report view.
void PaintHeader(HDC dc, const LvMsg& m, const RECT& c) {
  LONG x = c.left - m.d->left;
  for (const LvColumn& col : m.d->columns) {
    RECT r{x, c.top, x + col.cx, c.top + kHeaderHeight};
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT t{r.left + 4, r.top, r.right - 4, r.bottom};
    UINT align = (col.fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : (col.fmt & 3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, col.text.c_str(), static_cast<int>(col.text.size()), &t,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    x = r.right;
  }
  if (x < c.right) {
    RECT rest{x, c.top, c.right, c.top + kHeaderHeight};
    DrawFrameControl(dc, &rest, DFC_BUTTON, DFCS_BUTTONPUSH);
  }
}

// One row drawn by the list view: icon, label and, in the report view, the
// sub-items in their columns (a text cut by its column ends in "..."); a
// selected row in the highlight colours.
void PaintRow(HDC dc, const LvMsg& m, size_t i, bool enabled) {
  const LvItem& it = m.d->items[i];
  bool selected = (it.state & LVIS_SELECTED) && (GetFocus() == m.h || (LvStyle(m.h) & LVS_SHOWSELALWAYS));
  RECT sel = ItemRect(m.h, m.d, static_cast<int>(i), LVIR_SELECTBOUNDS);
  if (selected) FillRect(dc, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
  if (HIMAGELIST small = m.d->images[LVSIL_SMALL]) {
    RECT icon = ItemRect(m.h, m.d, static_cast<int>(i), LVIR_ICON);
    ImageList_Draw(small, it.image, dc, icon.left + 1, icon.top, ILD_NORMAL);
  }
  LONG x = ItemRect(m.h, m.d, static_cast<int>(i), LVIR_LABEL).left;
  RECT row = ItemRect(m.h, m.d, static_cast<int>(i), LVIR_BOUNDS);
  size_t columns = Report(m.h) ? std::max<size_t>(1, m.d->columns.size()) : 1;
  for (size_t k = 0; k < columns; ++k) {
    LONG right = Report(m.h) && k < m.d->columns.size()
                     ? (k == 0 ? ItemRect(m.h, m.d, static_cast<int>(i), LVIR_LABEL).right : x + m.d->columns[k].cx)
                     : row.right;
    bool highlighted = selected && (k == 0 || (m.d->exStyle & LVS_EX_FULLROWSELECT));
    SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : enabled ? m.d->text : GetSysColor(COLOR_GRAYTEXT));
    RECT t{x + 2, row.top, right - 2, row.bottom};
    const std::u16string text = k < it.texts.size() ? it.texts[k] : std::u16string();
    // A column's cells are aligned as its header; the first is always left.
    const int fmt = k > 0 && k < m.d->columns.size() ? m.d->columns[k].fmt & 3 : LVCFMT_LEFT;
    const UINT align = fmt == LVCFMT_RIGHT ? DT_RIGHT : fmt == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    x = right;
  }
}

// The scroll bars in the room the layout gave them, with the box between
// them where both show.
void PaintScrollBars(HDC dc, const LvMsg& m, const LvLayout& l, bool enabled) {
  const RECT& c = l.inner;
  const RECT& v = l.view;
  if (l.upright)
    PaintScrollBar(dc, RECT{v.right, c.top, c.right, v.bottom}, true, m.d->top, l.page, Count(m), enabled);
  if (l.sideways)
    PaintScrollBar(dc, RECT{c.left, v.bottom, v.right, c.bottom}, false, static_cast<int>(m.d->left),
                   static_cast<int>(v.right - v.left), static_cast<int>(ColumnsWidth(m.d)), enabled);
  if (l.upright && l.sideways) {
    RECT corner{v.right, v.bottom, c.right, c.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

LRESULT OnPaint(const LvMsg& m) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(m.h, &ps);
  bool enabled = IsWindowEnabled(m.h);
  HBRUSH br = CreateSolidBrush(enabled ? m.d->bk : GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &ps.rcPaint, br);
  DeleteObject(br);
  PaintBorder(m.h, dc, ps.rcPaint);
  const LvLayout l = LayoutOf(m.h, m.d);
  PaintScrollBars(dc, m, l, enabled);
  // Header and rows only in the view, never under the bars.
  const RECT& c = l.view;
  IntersectClipRect(dc, c.left, c.top, c.right, c.bottom);
  SetBkMode(dc, TRANSPARENT);
  if (HeaderHeight(m.h)) PaintHeader(dc, m, c);
  bool ownerDrawn = Report(m.h) && (LvStyle(m.h) & LVS_OWNERDRAWFIXED);
  for (size_t i = static_cast<size_t>(m.d->top); i < m.d->items.size(); ++i) {
    if (ItemRect(m.h, m.d, static_cast<int>(i), LVIR_BOUNDS).top >= c.bottom) break;
    if (ownerDrawn) {
      // The parent draws each row: the item's data and its whole rectangle.
      UINT state = ((m.d->items[i].state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                   ((m.d->items[i].state & LVIS_FOCUSED) && GetFocus() == m.h ? ODS_FOCUS : 0) |
                   (enabled ? 0 : ODS_DISABLED);
      DrawOwnerItem(m.h, ODT_LISTVIEW, static_cast<UINT>(i), state, dc,
                    ItemRect(m.h, m.d, static_cast<int>(i), LVIR_BOUNDS), static_cast<ULONG_PTR>(m.d->items[i].param));
    } else {
      PaintRow(dc, m, i, enabled);
      // The focus rectangle round the focused row's selectable part.
      if ((m.d->items[i].state & LVIS_FOCUSED) && GetFocus() == m.h) {
        RECT f = ItemRect(m.h, m.d, static_cast<int>(i), LVIR_SELECTBOUNDS);
        DrawFocusRect(dc, &f);
      }
    }
  }
  EndPaint(m.h, &ps);
  return 0;
}

LRESULT OnEraseBkgnd(const LvMsg&) { return 1; }

constexpr Route<ListViewData> kListViewRoutes[] = {
    {LVM_GETITEMCOUNT, OnGetItemCount},
    {LVM_INSERTCOLUMNW, OnInsertColumn},
    {LVM_SETCOLUMNW, OnSetColumn},
    {LVM_GETCOLUMNW, OnGetColumn},
    {LVM_DELETECOLUMN, OnDeleteColumn},
    {LVM_SETCOLUMNWIDTH, OnSetColumnWidth},
    {LVM_GETCOLUMNWIDTH, OnGetColumnWidth},
    {LVM_INSERTITEMW, OnInsertItem},
    {LVM_SETITEMW, OnSetItem},
    {LVM_GETITEMW, OnGetItem},
    {LVM_SETITEMTEXTW, OnSetItemText},
    {LVM_GETITEMTEXTW, OnGetItemText},
    {LVM_SETITEMSTATE, OnSetItemState},
    {LVM_GETITEMSTATE, OnGetItemState},
    {LVM_GETNEXTITEM, OnGetNextItem},
    {LVM_GETSELECTEDCOUNT, OnGetSelectedCount},
    {LVM_DELETEITEM, OnDeleteItem},
    {LVM_DELETEALLITEMS, OnDeleteAllItems},
    {LVM_FINDITEMW, OnFindItem},
    {LVM_SORTITEMS, OnSortItems},
    {LVM_ENSUREVISIBLE, OnEnsureVisible},
    {LVM_REDRAWITEMS, OnRedrawItems},
    {LVM_GETTOPINDEX, OnGetTopIndex},
    {LVM_GETCOUNTPERPAGE, OnGetCountPerPage},
    {LVM_GETITEMRECT, OnGetItemRect},
    {LVM_SETITEMCOUNT, OnSetItemCount},
    {LVM_SETIMAGELIST, OnSetImageList},
    {LVM_GETIMAGELIST, OnGetImageList},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, OnSetExtendedStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, OnGetExtendedStyle},
    {LVM_SETBKCOLOR, OnSetBkColor},
    {LVM_SETTEXTBKCOLOR, OnSetTextBkColor},
    {LVM_GETTEXTBKCOLOR, OnGetTextBkColor},
    {LVM_SETTEXTCOLOR, OnSetTextColor},
    {LVM_GETTEXTCOLOR, OnGetTextColor},
    {LVM_GETBKCOLOR, OnGetBkColor},
    {kUserSelect, OnUserClick},
    {kUserDblClk, OnUserClick},
    {kUserColumn, OnUserColumn},
    {kUserScroll, OnUserScroll},
    {WM_VSCROLL, OnVScroll},
    {WM_HSCROLL, OnHScroll},
    {WM_KEYDOWN, OnKeyDown},
    {WM_CHAR, OnChar},
    {WM_LBUTTONDOWN, OnButtonDown},
    {WM_MOUSEMOVE, OnMouseMove},
    {WM_LBUTTONUP, OnButtonUp},
    {WM_LBUTTONDBLCLK, OnButtonDoubleClick},
    {WM_GETDLGCODE, [](const LvMsg&) -> LRESULT { return DLGC_WANTARROWS | DLGC_WANTCHARS; }},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBkgnd},
};

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return Dispatch(kListViewRoutes, h, msg, wp, lp);
}

}  // namespace

void RegisterListView() {
  RegisterBuiltin(WC_LISTVIEWW, ListViewProc, [] { return std::unique_ptr<ControlData>(new ListViewData); });
}

}  // namespace plat::ui
