// List boxes and combo boxes: items with texts and data, the selection, and
// the LBN_/CBN_ notifications of a user's choice.
#include <algorithm>

#include "platform/core/bgra.h"
#include "platform/user32/ctlimpl.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;
};

struct ListData : ControlData {
  std::vector<Item> items;
  int cur = -1;
  int itemHeight = 16;
  int hExtent = 0;
  int top = 0;
  bool dropped = false;
  // The open list of a combo box: where it lies on the screen, its first
  // shown item, how many it shows, and the item the pointer or keys light.
  RECT dropRect{};
  int dropTop = 0, dropShown = 0, hot = -1;
  int minVisible = 0;    // CB_SETMINVISIBLE (0: the template's dropped height decides)
  int droppedWidth = 0;  // CB_SETDROPPEDWIDTH
  DWORD editLimit = 0x7FFFFFFE;
  std::vector<int> tabStops{32};  // dialog units; one value: a stop at every multiple of it
};

bool Combo(HWND h) { return IsClass(h, u"ComboBox"); }

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }
int ScrollWidth() { return GetSystemMetrics(SM_CXVSCROLL); }
// The height of a combo box's selection field.
int FieldHeightOf(const ListData* d) { return std::max(d->itemHeight, 20) + 4; }

// A list box's room: its client area inside the border, the rows' part of
// it (less the vertical bar where the bar shows), how many rows show whole,
// and whether the bar shows: with WS_VSCROLL when the items do not all fit,
// with LBS_DISABLENOSCROLL always (without a thumb while they fit).
struct BoxLayout {
  RECT inner, rows;
  int page;
  bool bar;
};

BoxLayout BoxLayoutOf(HWND h, const ListData* d) {
  BoxLayout l{};
  GetClientRect(h, &l.inner);
  WindowPtr w = Find(h);
  if (w && ((w->style & WS_BORDER) || (w->exStyle & WS_EX_CLIENTEDGE))) InflateRect(&l.inner, -2, -2);
  l.page = std::max(1, static_cast<int>((l.inner.bottom - l.inner.top) / std::max(1, d->itemHeight)));
  const DWORD style = Style(h);
  l.bar = (style & WS_VSCROLL) && (static_cast<int>(d->items.size()) > l.page || (style & LBS_DISABLENOSCROLL));
  l.rows = l.inner;
  if (l.bar) l.rows.right = std::max(l.rows.left, l.rows.right - ScrollWidth());
  return l;
}

// The first row a list box shows, kept so that the last page is full.
void SetTop(HWND h, ListData* d, int first) {
  const int n = static_cast<int>(d->items.size());
  d->top = std::clamp(first, 0, std::max(0, n - BoxLayoutOf(h, d).page));
}

// Scrolls a list box so that item i shows whole.
void ShowItem(HWND h, ListData* d, int i) {
  if (i < 0) return;
  const int page = BoxLayoutOf(h, d).page;
  if (i < d->top) SetTop(h, d, i);
  else if (i >= d->top + page) SetTop(h, d, i - page + 1);
}

// A list box row with its TAB characters expanded to the list's tab stops
// (dialog units from the row's left edge).
void DrawTabbedLine(HDC dc, const std::u16string& text, RECT r, const std::vector<int>& stops) {
  const LONG baseX = LOWORD(GetDialogBaseUnits());
  auto stopAfter = [&](LONG offset) {
    if (stops.size() == 1) {
      const LONG every = std::max<LONG>(1, stops[0] * baseX / 4);
      return (offset / every + 1) * every;
    }
    for (int du : stops)
      if (du * baseX / 4 > offset) return static_cast<LONG>(du * baseX / 4);
    return offset + 1;
  };
  const LONG left = r.left;
  size_t start = 0;
  for (;;) {
    const size_t tab = text.find(u'\t', start);
    const std::u16string piece = text.substr(start, tab == std::u16string::npos ? std::u16string::npos : tab - start);
    RECT pr{r.left, r.top, r.right, r.bottom};
    DrawTextW(dc, piece.c_str(), static_cast<int>(piece.size()), &pr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    if (tab == std::u16string::npos) return;
    SIZE size{};
    GetTextExtentPoint32W(dc, piece.c_str(), static_cast<int>(piece.size()), &size);
    r.left = left + stopAfter(r.left + size.cx - left);
    start = tab + 1;
  }
}

bool HasStrings(HWND h) {
  DWORD s = Style(h);
  if (Combo(h)) return !(s & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) || (s & CBS_HASSTRINGS);
  return !(s & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) || (s & LBS_HASSTRINGS);
}

bool Sorted(HWND h) { return (Style(h) & (Combo(h) ? CBS_SORT : LBS_SORT)) != 0; }

bool OwnerDrawn(HWND h) {
  return (Style(h) & (Combo(h) ? (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)
                               : (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE))) != 0;
}

int CompareNoCase(const std::u16string& a, const std::u16string& b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x = static_cast<char16_t>(x - 32);
    if (y >= u'a' && y <= u'z') y = static_cast<char16_t>(y - 32);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// Search from after `start` (wrapping), exact or by prefix, ignoring case.
int FindString(ListData* d, int start, const std::u16string& s, bool exact) {
  int n = static_cast<int>(d->items.size());
  if (n == 0) return -1;
  int from = (start < -1 || start >= n) ? 0 : start + 1;
  for (int k = 0; k < n; ++k) {
    int i = (from + k) % n;
    const std::u16string& t = d->items[static_cast<size_t>(i)].text;
    if (exact ? CompareNoCase(t, s) == 0 : CompareNoCase(t.substr(0, s.size()), s) == 0) return i;
  }
  return -1;
}

void SyncComboText(HWND h, ListData* d) {
  WindowPtr w = Find(h);
  if (!w) return;
  w->text = (d->cur >= 0 && d->cur < static_cast<int>(d->items.size())) ? d->items[static_cast<size_t>(d->cur)].text
                                                                          : std::u16string();
}

// One row of text: highlighted when selected, its TAB characters expanded
// in a list box with LBS_USETABSTOPS.
void PaintTextRow(HWND h, HDC dc, const ListData* d, const std::u16string& t, RECT r, bool selected, bool enabled) {
  if (selected) {
    FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  RECT tr{r.left + 2, r.top, r.right, r.bottom};
  if (!Combo(h) && (Style(h) & LBS_USETABSTOPS)) DrawTabbedLine(dc, t, tr, d->tabStops);
  else DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (selected) SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
}

// A combo box's selection field with the drop-down button. The rest of its
// window is the room of the dropped list, and what lies beneath shows there;
// the open list is a popup of its own (DropListPicture).
void PaintComboField(HWND h, ListData* d, HDC dc, RECT inner, bool enabled, bool focused) {
  if (WindowPtr w = Find(h)) w->shownHeight = FieldHeightOf(d);
  inner.bottom = std::min<LONG>(inner.bottom, FieldHeightOf(d));
  DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (!enabled) FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
  RECT arrow{inner.right - 16, inner.top, inner.right, inner.bottom};
  DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE));
  inner.right = arrow.left;
  const bool dropList = (Style(h) & 3) == CBS_DROPDOWNLIST;
  if (OwnerDrawn(h)) {
    ULONG_PTR data = d->cur >= 0 ? d->items[static_cast<size_t>(d->cur)].data : 0;
    DrawOwnerItem(h, ODT_COMBOBOX, static_cast<UINT>(d->cur),
                  ODS_COMBOBOXEDIT | (enabled ? 0 : ODS_DISABLED) | ODS_SELECTED | (focused ? ODS_FOCUS : 0), dc,
                  RECT{inner.left, inner.top, inner.right, inner.top + d->itemHeight}, data);
  } else {
    WindowPtr w = Find(h);
    // A drop-down list that has the focus shows its selection highlighted.
    PaintTextRow(h, dc, d, w ? w->text : std::u16string(), inner, focused && dropList, enabled);
  }
  if (!focused || !enabled || !dropList) return;
  RECT f = inner;
  InflateRect(&f, -1, -1);
  DrawFocusRect(dc, &f);
}

// A list box: its items from the first shown one in a sunken frame, the
// vertical bar where it shows, the focus rectangle on the current item.
void PaintListBox(HWND h, ListData* d, HDC dc, bool enabled, bool focused) {
  RECT client;
  GetClientRect(h, &client);
  PaintBorder(h, dc, client);
  const BoxLayout l = BoxLayoutOf(h, d);
  const int n = static_cast<int>(d->items.size());
  if (l.bar)
    PaintScrollBar(dc, RECT{l.rows.right, l.inner.top, l.inner.right, l.inner.bottom}, true, d->top, l.page, n,
                   enabled && n > l.page);
  IntersectClipRect(dc, l.rows.left, l.rows.top, l.rows.right, l.rows.bottom);
  auto rowRect = [&](int i) {
    const LONG y = l.rows.top + (i - d->top) * d->itemHeight;
    return RECT{l.rows.left, y, l.rows.right, y + d->itemHeight};
  };
  for (int i = d->top; i < n && i <= d->top + l.page; ++i) {
    const Item& it = d->items[static_cast<size_t>(i)];
    const bool selected = i == d->cur || it.selected;
    if (OwnerDrawn(h))
      DrawOwnerItem(h, ODT_LISTBOX, static_cast<UINT>(i), (enabled ? 0 : ODS_DISABLED) | (selected ? ODS_SELECTED : 0),
                    dc, rowRect(i), it.data);
    else
      PaintTextRow(h, dc, d, it.text, rowRect(i), selected, enabled);
  }
  if (!focused || !enabled) return;
  const RECT f = rowRect(std::max(d->cur, 0));
  DrawFocusRect(dc, &f);
}

void Paint(HWND h, ListData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const bool combo = Combo(h);
  HBRUSH br = ControlColor(h, dc, combo ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
  FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  const bool enabled = IsWindowEnabled(h), focused = GetFocus() == h;
  SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
  if (combo) PaintComboField(h, d, dc, ps.rcPaint, enabled, focused);
  else PaintListBox(h, d, dc, enabled, focused);
  EndPaint(h, &ps);
}

using ListMsg = Msg<ListData>;

int Count(const ListMsg& m) { return static_cast<int>(m.d->items.size()); }
LRESULT Err(const ListMsg& m) { return Combo(m.h) ? CB_ERR : LB_ERR; }
bool Valid(const ListMsg& m, WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < Count(m); }
Item& At(const ListMsg& m, WPARAM i) { return m.d->items[static_cast<size_t>(i)]; }
bool MultiSel(HWND h) { return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Asks the parent for an item's height, as owner-drawn lists do.
UINT MeasureItem(HWND h, UINT item, UINT height, ULONG_PTR data) {
  MEASUREITEMSTRUCT mis{static_cast<UINT>(Combo(h) ? ODT_COMBOBOX : ODT_LISTBOX), static_cast<UINT>(GetDlgCtrlID(h)),
                        item, 0, height, data};
  SendMessageW(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
  return mis.itemHeight;
}

LRESULT Insert(const ListMsg& m, int pos) {
  HWND h = m.h;
  ListData* d = m.d;
  int n = Count(m);
  Item it;
  if (HasStrings(h))
    it.text = Text(reinterpret_cast<LPCWSTR>(m.lp));
  else
    it.data = static_cast<ULONG_PTR>(m.lp);
  if (pos < 0 || pos > n) {
    pos = n;
    if (Sorted(h) && HasStrings(h)) {
      pos = 0;
      while (pos < n && CompareNoCase(d->items[static_cast<size_t>(pos)].text, it.text) <= 0) ++pos;
    }
  }
  d->items.insert(d->items.begin() + pos, it);
  if (d->cur >= pos) ++d->cur;
  if (OwnerDrawn(h) && (Style(h) & (Combo(h) ? CBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWVARIABLE)))
    MeasureItem(h, static_cast<UINT>(pos), static_cast<UINT>(d->itemHeight), it.data);
  InvalidateRect(h, nullptr, TRUE);
  return pos;
}

// The user picks item i: focus, selection and the notifications of a choice.
BOOL UserSelect(const ListMsg& m, int i) {
  HWND h = m.h;
  ListData* d = m.d;
  if (!Valid(m, static_cast<WPARAM>(i)) || !IsWindowEnabled(h)) return FALSE;
  if (GetFocus() != h) SetFocus(h);
  if (Combo(h)) {
    NotifyCommand(h, CBN_DROPDOWN);
    d->cur = i;
    SyncComboText(h, d);
    NotifyCommand(h, CBN_SELCHANGE);
    NotifyCommand(h, CBN_SELENDOK);
    NotifyCommand(h, CBN_CLOSEUP);
  } else {
    if (MultiSel(h)) At(m, static_cast<WPARAM>(i)).selected = !At(m, static_cast<WPARAM>(i)).selected;
    d->cur = i;
    ShowItem(h, d, i);
    if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_SELCHANGE);
  }
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

void SyncIfCombo(const ListMsg& m) {
  if (Combo(m.h)) SyncComboText(m.h, m.d);
}

// ---- Messages of both classes (combo boxes' CB_ forms arrive as LB_) -------

LRESULT OnAddString(const ListMsg& m) { return Insert(m, -1); }

LRESULT OnInsertString(const ListMsg& m) {
  int i = static_cast<int>(m.wp);
  if (i == -1) i = Count(m);
  if (i < 0 || i > Count(m)) return Err(m);
  return Insert(m, i);
}

LRESULT OnDeleteString(const ListMsg& m) {
  if (!Valid(m, m.wp)) return Err(m);
  int n = Count(m);
  ListData* d = m.d;
  d->items.erase(d->items.begin() + static_cast<long>(m.wp));
  if (d->cur == static_cast<int>(m.wp))
    d->cur = -1;
  else if (d->cur > static_cast<int>(m.wp))
    --d->cur;
  if (!Combo(m.h)) SetTop(m.h, d, d->top);
  SyncIfCombo(m);
  InvalidateRect(m.h, nullptr, TRUE);
  return n - 1;
}

LRESULT OnResetContent(const ListMsg& m) {
  m.d->items.clear();
  m.d->cur = -1;
  m.d->top = 0;
  SyncIfCombo(m);
  InvalidateRect(m.h, nullptr, TRUE);
  return Combo(m.h) ? CB_OKAY : 0;
}

LRESULT OnGetCount(const ListMsg& m) { return Count(m); }
LRESULT OnGetCurSel(const ListMsg& m) { return m.d->cur; }

LRESULT OnSetCurSel(const ListMsg& m) {
  // No notification: only the user's choice sends one. A list box scrolls
  // the new selection into view.
  m.d->cur = Valid(m, m.wp) ? static_cast<int>(m.wp) : -1;
  SyncIfCombo(m);
  if (!Combo(m.h)) ShowItem(m.h, m.d, m.d->cur);
  InvalidateRect(m.h, nullptr, TRUE);
  return Valid(m, m.wp) ? static_cast<LRESULT>(m.wp) : Err(m);
}

LRESULT OnGetText(const ListMsg& m) {
  if (!Valid(m, m.wp) || !m.lp) return Err(m);
  const Item& it = At(m, m.wp);
  if (!HasStrings(m.h)) {
    *reinterpret_cast<ULONG_PTR*>(m.lp) = it.data;
    return sizeof(ULONG_PTR);
  }
  // The caller's buffer must hold the text: Windows gives no size here.
  std::copy(it.text.begin(), it.text.end(), reinterpret_cast<LPWSTR>(m.lp));
  reinterpret_cast<LPWSTR>(m.lp)[it.text.size()] = 0;
  return static_cast<LRESULT>(it.text.size());
}

LRESULT OnGetTextLen(const ListMsg& m) {
  if (!Valid(m, m.wp)) return Err(m);
  return HasStrings(m.h) ? static_cast<LRESULT>(At(m, m.wp).text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
}

LRESULT OnGetItemData(const ListMsg& m) { return Valid(m, m.wp) ? static_cast<LRESULT>(At(m, m.wp).data) : Err(m); }

LRESULT OnSetItemData(const ListMsg& m) {
  if (!Valid(m, m.wp)) return Err(m);
  At(m, m.wp).data = static_cast<ULONG_PTR>(m.lp);
  return TRUE;
}

LRESULT OnFindString(const ListMsg& m) {
  int i = FindString(m.d, static_cast<int>(m.wp), Text(reinterpret_cast<LPCWSTR>(m.lp)), m.msg == LB_FINDSTRINGEXACT);
  return i < 0 ? Err(m) : i;
}

LRESULT OnSelectString(const ListMsg& m) {
  int i = FindString(m.d, static_cast<int>(m.wp), Text(reinterpret_cast<LPCWSTR>(m.lp)), false);
  if (i < 0) return Err(m);
  m.d->cur = i;
  SyncIfCombo(m);
  return i;
}

LRESULT OnSetItemHeight(const ListMsg& m) {
  if (m.lp <= 0 || m.lp > 255) return Err(m);
  m.d->itemHeight = static_cast<int>(LOWORD(m.lp));
  return 0;
}

LRESULT OnGetItemHeight(const ListMsg& m) { return m.d->itemHeight; }

constexpr Route<ListData> kSharedRoutes[] = {
    {LB_ADDSTRING, OnAddString},       {LB_INSERTSTRING, OnInsertString},
    {LB_DELETESTRING, OnDeleteString}, {LB_RESETCONTENT, OnResetContent},
    {LB_GETCOUNT, OnGetCount},         {LB_GETCURSEL, OnGetCurSel},
    {LB_SETCURSEL, OnSetCurSel},       {LB_GETTEXT, OnGetText},
    {LB_GETTEXTLEN, OnGetTextLen},     {LB_GETITEMDATA, OnGetItemData},
    {LB_SETITEMDATA, OnSetItemData},   {LB_FINDSTRING, OnFindString},
    {LB_FINDSTRINGEXACT, OnFindString}, {LB_SELECTSTRING, OnSelectString},
    {LB_SETITEMHEIGHT, OnSetItemHeight}, {LB_GETITEMHEIGHT, OnGetItemHeight},
};

// The combo box and list box messages share their meanings; a combo box's
// message of the shared set answers its list box form (WM_NULL for the rest).
UINT SharedForm(UINT msg) {
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_RESETCONTENT: return LB_RESETCONTENT;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_SETCURSEL: return LB_SETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_SELECTSTRING: return LB_SELECTSTRING;
    case CB_SETITEMHEIGHT: return LB_SETITEMHEIGHT;
    case CB_GETITEMHEIGHT: return LB_GETITEMHEIGHT;
  }
  return WM_NULL;
}

// ---- Combo boxes only ------------------------------------------------------

// ---- The drop-down list ------------------------------------------------------
// A popup under the combo box's field (above it when the screen has no room
// below), as many rows as CB_SETMINVISIBLE asks for, else as the combo box's
// dropped height holds but never fewer than kFewestDroppedRows (a template
// whose height only holds the field still opens a list that shows its
// choices), no more rows than items, with a scroll bar when there are more.

constexpr int kFewestDroppedRows = 8;

bool Scrolls(const ListData* d) { return static_cast<int>(d->items.size()) > d->dropShown; }

void RedrawTop(HWND h) {
  HWND top = h;
  while (WindowPtr w = Find(top)) {
    if (!w->parent) break;
    top = w->parent;
  }
  if (WindowPtr w = Find(top)) MarkInvalid(*w);
  InvalidateRect(h, nullptr, TRUE);
}

void ScrollTo(ListData* d, int first) {
  const int n = static_cast<int>(d->items.size());
  d->dropTop = std::clamp(first, 0, std::max(0, n - d->dropShown));
}

// Lights item i (clamped) and scrolls it into sight.
void Light(ListData* d, int i) {
  const int n = static_cast<int>(d->items.size());
  if (n == 0) return;
  d->hot = std::clamp(i, 0, n - 1);
  if (d->hot < d->dropTop) ScrollTo(d, d->hot);
  if (d->hot >= d->dropTop + d->dropShown) ScrollTo(d, d->hot - d->dropShown + 1);
}

// The width a list that draws its own items needs for its widest text: the
// text's margins, the frame and, when not every row shows, the scroll bar
// (0 for a list its owner draws).
LONG NeededWidth(HWND h, const ListData* d, bool scrolls) {
  if (OwnerDrawn(h)) return 0;
  HDC dc = GetDC(h);
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  LONG widest = 0;
  for (const auto& item : d->items) {
    RECT r{0, 0, 0, 0};
    DrawTextW(dc, item.text.c_str(), static_cast<int>(item.text.size()), &r,
              DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    widest = std::max(widest, r.right - r.left);
  }
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return widest + 6 + (scrolls ? ScrollWidth() : 0);
}

void OpenList(HWND h, ListData* d, const RECT* screenArea) {
  NotifyCommand(h, CBN_DROPDOWN);  // the owner may fill the list now
  if (!IsWindow(h)) return;
  const RECT screen = screenArea ? *screenArea
                                 : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  RECT cr;
  GetWindowRect(h, &cr);
  const int n = static_cast<int>(d->items.size());
  const int field = FieldHeightOf(d), ih = std::max(1, d->itemHeight);
  int rows = d->minVisible > 0 ? d->minVisible
                                : std::max<int>(kFewestDroppedRows, (cr.bottom - cr.top - field - 2) / ih);
  rows = std::clamp(rows, 1, std::max(1, n));
  // Below the field when the rows fit there; else on the side with more room, cut to it.
  const LONG below = screen.bottom - (cr.top + field), above = cr.top - screen.top;
  const bool up = rows * ih + 2 > below && above > below;
  rows = std::clamp<int>(static_cast<int>(((up ? above : below) - 2) / ih), 1, rows);
  const LONG height = rows * ih + 2;
  // As wide as the combo box, CB_SETDROPPEDWIDTH and the widest choice ask,
  // within the screen (a text cut there ends in "...").
  LONG width = std::max({cr.right - cr.left, static_cast<LONG>(d->droppedWidth), NeededWidth(h, d, n > rows)});
  width = std::min<LONG>(width, screen.right - screen.left);
  LONG x = std::max(screen.left, std::min(cr.left, screen.right - width));
  const LONG y = up ? cr.top - height : cr.top + field;
  d->dropRect = RECT{x, y, x + width, y + height};
  d->dropShown = rows;
  d->dropped = true;
  d->dropTop = 0;
  Light(d, d->cur < 0 ? 0 : d->cur);
  if (d->cur < 0) d->hot = -1;
  RedrawTop(h);
}

// Closes the list; with choose, the lit item becomes the selection with the
// notifications of a person's choice.
void CloseList(HWND h, ListData* d, bool choose) {
  if (!d->dropped) return;
  d->dropped = false;
  RedrawTop(h);
  const int pick = d->hot;
  if (choose && pick >= 0 && pick < static_cast<int>(d->items.size())) {
    const bool changed = pick != d->cur;
    d->cur = pick;
    SyncComboText(h, d);
    if (changed) NotifyCommand(h, CBN_SELCHANGE);
    if (IsWindow(h)) NotifyCommand(h, CBN_SELENDOK);
  } else {
    NotifyCommand(h, CBN_SELENDCANCEL);
  }
  if (IsWindow(h)) NotifyCommand(h, CBN_CLOSEUP);
}

// The open list's picture at (0,0) of dc, as large as its place.
void PaintDropList(HWND h, ListData* d, HDC dc) {
  const LONG w = d->dropRect.right - d->dropRect.left, ht = d->dropRect.bottom - d->dropRect.top;
  RECT all{0, 0, w, ht};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  const HFONT font = reinterpret_cast<HFONT>(SendMessageW(h, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  const LONG right = w - 1 - (Scrolls(d) ? ScrollWidth() : 0);
  const int n = static_cast<int>(d->items.size());
  for (int i = d->dropTop; i < std::min(n, d->dropTop + d->dropShown); ++i) {
    RECT r{1, 1 + (i - d->dropTop) * d->itemHeight, right, 1 + (i - d->dropTop + 1) * d->itemHeight};
    const bool lit = i == d->hot;
    if (OwnerDrawn(h)) {
      DrawOwnerItem(h, ODT_COMBOBOX, static_cast<UINT>(i), lit ? ODS_SELECTED | ODS_FOCUS : 0, dc, r,
                    d->items[static_cast<size_t>(i)].data);
      continue;
    }
    if (lit) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const std::u16string& t = d->items[static_cast<size_t>(i)].text;
    RECT tr{r.left + 2, r.top, r.right - 1, r.bottom};
    DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &tr,
              DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (lit) DrawFocusRect(dc, &r);
  }
  if (Scrolls(d)) PaintScrollBar(dc, RECT{right, 1, w - 1, ht - 1}, true, d->dropTop, d->dropShown, n);
  FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWFRAME));
  SelectObject(dc, oldFont);
}

// The person's pointer on the open list (pt in the list's picture): a press
// on the scroll bar scrolls, a move lights the item under it, a release on
// an item chooses it.
bool DropListPointer(HWND h, ListData* d, POINT pt, UINT msg) {
  if (!d->dropped) return false;
  const LONG w = d->dropRect.right - d->dropRect.left, ht = d->dropRect.bottom - d->dropRect.top;
  const LONG bar = Scrolls(d) ? w - 1 - ScrollWidth() : w;
  if (pt.x >= bar && pt.x < w && pt.y >= 0 && pt.y < ht) {
    if (msg != WM_LBUTTONDOWN) return true;
    const LONG side = ScrollWidth();
    if (pt.y < 1 + side) ScrollTo(d, d->dropTop - 1);
    else if (pt.y >= ht - 1 - side) ScrollTo(d, d->dropTop + 1);
    else {
      // The track: a page towards the point, or straight to it when the
      // thumb is under it.
      const int n = static_cast<int>(d->items.size());
      const LONG track = ht - 2 - 2 * side;
      const int first = static_cast<int>((pt.y - 1 - side) * std::max(0, n - d->dropShown) / std::max<LONG>(1, track));
      ScrollTo(d, first);
    }
    RedrawTop(h);
    return true;
  }
  const int row = pt.y < 1 ? -1 : static_cast<int>((pt.y - 1) / std::max(1, d->itemHeight));
  const int i = d->dropTop + row;
  const bool on = pt.x >= 0 && pt.x < bar && row >= 0 && row < d->dropShown && i < static_cast<int>(d->items.size());
  if (msg == WM_MOUSEMOVE && on && i != d->hot) {
    d->hot = i;
    RedrawTop(h);
  }
  if (msg == WM_LBUTTONUP && on) {
    d->hot = i;
    CloseList(h, d, true);
  }
  return on;
}

LRESULT OnShowDropDown(const ListMsg& m) {
  if (m.wp && !m.d->dropped)
    OpenList(m.h, m.d, nullptr);
  else if (!m.wp && m.d->dropped)
    CloseList(m.h, m.d, false);
  return TRUE;
}

LRESULT OnUserDropDown(const ListMsg& m) {
  if (m.d->dropped)
    CloseList(m.h, m.d, false);
  else
    OpenList(m.h, m.d, reinterpret_cast<const RECT*>(m.lp));
  return TRUE;
}

LRESULT OnComboGetTopIndex(const ListMsg& m) { return m.d->dropped ? m.d->dropTop : m.d->top; }

LRESULT OnSetMinVisible(const ListMsg& m) {
  if (static_cast<int>(m.wp) <= 0) return FALSE;
  m.d->minVisible = static_cast<int>(m.wp);
  return TRUE;
}

// The item a navigation key moves to from `from` in a list of n items,
// `page` items a page: false for another key or an empty list.
bool KeyTarget(WPARAM key, int from, int page, int n, int& to) {
  switch (key) {
    case VK_UP: case VK_LEFT: to = from - 1; break;
    case VK_DOWN: case VK_RIGHT: to = from + 1; break;
    case VK_PRIOR: to = from - page; break;
    case VK_NEXT: to = from + page; break;
    case VK_HOME: to = 0; break;
    case VK_END: to = n - 1; break;
    default: return false;
  }
  if (n == 0) return false;
  to = std::clamp(to, 0, n - 1);
  return true;
}

LRESULT OnGetMinVisible(const ListMsg& m) { return m.d->minVisible > 0 ? m.d->minVisible : 30; }

// F4, Alt+Down and Alt+Up open the list and close it again (choosing the
// lit item).
void ToggleList(const ListMsg& m) { m.d->dropped ? CloseList(m.h, m.d, true) : OpenList(m.h, m.d, nullptr); }

LRESULT OnComboSysKeyDown(const ListMsg& m) {
  if (m.wp == VK_DOWN || m.wp == VK_UP) ToggleList(m);
  else return DefWindowProcW(m.h, m.msg, m.wp, m.lp);
  return 0;
}

// Keys on a combo box: while its list is open the arrows, pages, Home and
// End light an item, Enter chooses it and Esc closes; while closed they
// choose at once.
LRESULT OnComboKeyDown(const ListMsg& m) {
  ListData* d = m.d;
  const int n = static_cast<int>(d->items.size());
  if (m.wp == VK_F4) {
    ToggleList(m);
    return 0;
  }
  if (d->dropped && (m.wp == VK_RETURN || m.wp == VK_ESCAPE)) {
    CloseList(m.h, d, m.wp == VK_RETURN);
    return 0;
  }
  const int from = d->dropped ? d->hot : d->cur;
  const int page = std::max(1, d->dropped ? d->dropShown - 1 : 1);
  int to = 0;
  if (!KeyTarget(m.wp, from, page, n, to)) return 0;
  if (d->dropped) {
    Light(d, to);
    RedrawTop(m.h);
  } else if (to != d->cur) {
    d->cur = to;
    SyncComboText(m.h, d);
    InvalidateRect(m.h, nullptr, TRUE);
    NotifyCommand(m.h, CBN_SELCHANGE);
    if (IsWindow(m.h)) NotifyCommand(m.h, CBN_SELENDOK);
  }
  return 0;
}

// The wheel scrolls an open list three rows a notch; on a closed one that
// has the focus it chooses the next item.
LRESULT OnComboWheel(const ListMsg& m) {
  const int notches = static_cast<SHORT>(HIWORD(m.wp)) / WHEEL_DELTA;
  if (notches == 0) return TRUE;
  if (m.d->dropped) {
    ScrollTo(m.d, m.d->dropTop - 3 * notches);
    RedrawTop(m.h);
    return TRUE;
  }
  if (GetFocus() != m.h) return 0;
  for (int k = 0; k < std::abs(notches) && IsWindow(m.h); ++k)
    SendMessageW(m.h, WM_KEYDOWN, notches > 0 ? VK_UP : VK_DOWN, 1);
  return TRUE;
}

LRESULT OnComboGetDlgCode(const ListMsg& m) {
  LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
  const auto* msg = reinterpret_cast<const MSG*>(m.lp);
  if (m.d->dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
    code |= DLGC_WANTMESSAGE;
  return code;
}

LRESULT OnComboKillFocusClose(const ListMsg& m) {
  CloseList(m.h, m.d, false);
  NotifyCommand(m.h, CBN_KILLFOCUS);
  return 0;
}

LRESULT OnGetComboBoxInfo(const ListMsg& m) {
  auto* info = reinterpret_cast<COMBOBOXINFO*>(m.lp);
  if (!info) return FALSE;
  RECT cr;
  GetClientRect(m.h, &cr);
  const LONG field = FieldHeightOf(m.d);
  info->rcItem = RECT{2, 2, cr.right - 18, field - 2};
  info->rcButton = RECT{cr.right - 18, 2, cr.right - 2, field - 2};
  info->stateButton = m.d->dropped ? 0x00000008 /* STATE_SYSTEM_PRESSED */ : 0;
  info->hwndCombo = m.h;
  info->hwndItem = nullptr;
  info->hwndList = nullptr;
  return TRUE;
}

LRESULT OnGetDroppedState(const ListMsg& m) { return m.d->dropped; }

LRESULT OnComboLimitText(const ListMsg& m) {
  m.d->editLimit = m.wp ? static_cast<DWORD>(m.wp) : 0x7FFFFFFE;
  return TRUE;
}

LRESULT OnSetDroppedWidth(const ListMsg& m) {
  m.d->droppedWidth = static_cast<int>(m.wp);
  return static_cast<LRESULT>(m.wp);
}

LRESULT OnGetDroppedWidth(const ListMsg& m) {
  RECT r;
  GetWindowRect(m.h, &r);
  return std::max<LRESULT>(r.right - r.left, m.d->droppedWidth);
}

LRESULT OnGetDroppedControlRect(const ListMsg& m) {
  if (m.lp) GetWindowRect(m.h, reinterpret_cast<LPRECT>(m.lp));
  return TRUE;
}

LRESULT OnComboSetText(const ListMsg& m) {
  if ((Style(m.h) & 3) != CBS_DROPDOWNLIST) return DefWindowProcW(m.h, m.msg, m.wp, m.lp);
  int i = FindString(m.d, -1, Text(reinterpret_cast<LPCWSTR>(m.lp)), true);
  if (i < 0) return CB_ERR;
  m.d->cur = i;
  SyncComboText(m.h, m.d);
  return TRUE;
}

LRESULT OnComboSetFocus(const ListMsg& m) {
  NotifyCommand(m.h, CBN_SETFOCUS);
  return 0;
}


constexpr Route<ListData> kComboRoutes[] = {
    {CB_SHOWDROPDOWN, OnShowDropDown},
    {CB_GETDROPPEDSTATE, OnGetDroppedState},
    {CB_LIMITTEXT, OnComboLimitText},
    {CB_SETDROPPEDWIDTH, OnSetDroppedWidth},
    {CB_GETDROPPEDWIDTH, OnGetDroppedWidth},
    {CB_SETMINVISIBLE, OnSetMinVisible},
    {CB_GETTOPINDEX, OnComboGetTopIndex},
    {CB_GETMINVISIBLE, OnGetMinVisible},
    {kUserDropDown, OnUserDropDown},
    {kGetComboBoxInfo, OnGetComboBoxInfo},
    {WM_KEYDOWN, OnComboKeyDown},
    {WM_SYSKEYDOWN, OnComboSysKeyDown},
    {WM_MOUSEWHEEL, OnComboWheel},
    {WM_GETDLGCODE, OnComboGetDlgCode},
    {CB_GETDROPPEDCONTROLRECT, OnGetDroppedControlRect},
    {WM_SETTEXT, OnComboSetText},
    {WM_SETFOCUS, OnComboSetFocus},
    {WM_KILLFOCUS, OnComboKillFocusClose},
};

// ---- List boxes only -------------------------------------------------------

LRESULT OnSetSel(const ListMsg& m) {
  if (static_cast<LONG>(m.lp) == -1) {
    for (auto& it : m.d->items) it.selected = m.wp != 0;
    return 0;
  }
  if (!Valid(m, static_cast<WPARAM>(m.lp))) return LB_ERR;
  At(m, static_cast<WPARAM>(m.lp)).selected = m.wp != 0;
  return 0;
}

LRESULT OnGetSel(const ListMsg& m) {
  if (!Valid(m, m.wp)) return LB_ERR;
  return MultiSel(m.h) ? At(m, m.wp).selected : m.d->cur == static_cast<int>(m.wp);
}

LRESULT OnGetSelCount(const ListMsg& m) {
  if (!MultiSel(m.h)) return LB_ERR;
  return std::count_if(m.d->items.begin(), m.d->items.end(), [](const Item& i) { return i.selected; });
}

LRESULT OnGetSelItems(const ListMsg& m) {
  if (!MultiSel(m.h) || !m.lp) return LB_ERR;
  int* out = reinterpret_cast<int*>(m.lp);
  int k = 0;
  for (int i = 0; i < Count(m) && k < static_cast<int>(m.wp); ++i)
    if (m.d->items[static_cast<size_t>(i)].selected) out[k++] = i;
  return k;
}

// wParam 0: a stop every 32 dialog units; 1: a stop every lParam[0]; else
// the wParam stops of lParam, in dialog units.
LRESULT OnSetTabStops(const ListMsg& m) {
  const auto* stops = reinterpret_cast<const INT*>(m.lp);
  if (m.wp == 0 || !stops) {
    m.d->tabStops = {32};
    return TRUE;
  }
  m.d->tabStops.assign(stops, stops + m.wp);
  return TRUE;
}

LRESULT OnSetHorizontalExtent(const ListMsg& m) {
  m.d->hExtent = static_cast<int>(m.wp);
  return 0;
}

LRESULT OnGetHorizontalExtent(const ListMsg& m) { return m.d->hExtent; }
LRESULT OnGetTopIndex(const ListMsg& m) { return m.d->top; }

LRESULT OnSetTopIndex(const ListMsg& m) {
  if (!Valid(m, m.wp)) return LB_ERR;
  SetTop(m.h, m.d, static_cast<int>(m.wp));
  InvalidateRect(m.h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetItemRect(const ListMsg& m) {
  if (!Valid(m, m.wp) || !m.lp) return LB_ERR;
  const RECT rows = BoxLayoutOf(m.h, m.d).rows;
  LONG y = rows.top + (static_cast<LONG>(m.wp) - m.d->top) * m.d->itemHeight;
  *reinterpret_cast<LPRECT>(m.lp) = RECT{rows.left, y, rows.right, y + m.d->itemHeight};
  return 0;
}

LRESULT OnListSetFocus(const ListMsg& m) {
  if (Style(m.h) & LBS_NOTIFY) NotifyCommand(m.h, LBN_SETFOCUS);
  return 0;
}

LRESULT OnListKillFocus(const ListMsg& m) {
  if (Style(m.h) & LBS_NOTIFY) NotifyCommand(m.h, LBN_KILLFOCUS);
  return 0;
}

// Keys on a list box: the arrows, pages, Home and End choose an item.
LRESULT OnListKeyDown(const ListMsg& m) {
  const int n = Count(m), from = m.d->cur;
  const int page = std::max(1, BoxLayoutOf(m.h, m.d).page - 1);
  int to = 0;
  if (!KeyTarget(m.wp, from, page, n, to)) return 0;
  if (to != from) UserSelect(m, to);
  return 0;
}

LRESULT OnListWheel(const ListMsg& m) {
  const int notches = static_cast<SHORT>(HIWORD(m.wp)) / WHEEL_DELTA;
  SetTop(m.h, m.d, m.d->top - 3 * notches);
  InvalidateRect(m.h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnListGetDlgCode(const ListMsg&) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

constexpr Route<ListData> kListRoutes[] = {
    {WM_KEYDOWN, OnListKeyDown},
    {WM_MOUSEWHEEL, OnListWheel},
    {WM_GETDLGCODE, OnListGetDlgCode},
    {LB_SETSEL, OnSetSel},
    {LB_GETSEL, OnGetSel},
    {LB_GETSELCOUNT, OnGetSelCount},
    {LB_GETSELITEMS, OnGetSelItems},
    {LB_SETTABSTOPS, OnSetTabStops},
    {LB_SETHORIZONTALEXTENT, OnSetHorizontalExtent},
    {LB_GETHORIZONTALEXTENT, OnGetHorizontalExtent},
    {LB_GETTOPINDEX, OnGetTopIndex},
    {LB_SETTOPINDEX, OnSetTopIndex},
    {LB_GETITEMRECT, OnGetItemRect},
    {WM_SETFOCUS, OnListSetFocus},
    {WM_KILLFOCUS, OnListKillFocus},
};

// ---- Window messages of both classes ---------------------------------------

LRESULT OnCreate(const ListMsg& m) {
  if (OwnerDrawn(m.h) && (Style(m.h) & (Combo(m.h) ? CBS_OWNERDRAWFIXED : LBS_OWNERDRAWFIXED))) {
    UINT height = MeasureItem(m.h, 0, static_cast<UINT>(m.d->itemHeight), 0);
    if (height > 0 && height < 256) m.d->itemHeight = static_cast<int>(height);
  }
  return 0;
}

LRESULT OnUserSelect(const ListMsg& m) { return UserSelect(m, static_cast<int>(m.wp)); }

LRESULT OnUserDblClk(const ListMsg& m) {
  if (!UserSelect(m, static_cast<int>(m.wp))) return FALSE;
  if (Combo(m.h))
    NotifyCommand(m.h, CBN_DBLCLK);
  else if (Style(m.h) & LBS_NOTIFY)
    NotifyCommand(m.h, LBN_DBLCLK);
  return TRUE;
}

LRESULT OnPaint(const ListMsg& m) {
  Paint(m.h, m.d);
  return 0;
}

LRESULT OnEraseBkgnd(const ListMsg&) { return 1; }

constexpr Route<ListData> kCommonRoutes[] = {
    {WM_CREATE, OnCreate},   {kUserSelect, OnUserSelect},    {kUserDblClk, OnUserDblClk},
    {WM_PAINT, OnPaint},     {WM_ERASEBKGND, OnEraseBkgnd},
};

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<ListData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  const bool combo = Combo(h);
  UINT shared = combo ? SharedForm(msg) : msg;
  if (const Route<ListData>* r = FindRoute(kSharedRoutes, shared)) return r->handle(ListMsg{h, d, shared, wp, lp});
  const Route<ListData>* r = combo ? FindRoute(kComboRoutes, msg) : FindRoute(kListRoutes, msg);
  if (!r) r = FindRoute(kCommonRoutes, msg);
  return r ? r->handle(ListMsg{h, d, msg, wp, lp}) : DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

void ComposeDropLists(HWND top, HDC canvas, POINT origin, RECT clip) {
  std::vector<HWND> pending{top};
  while (!pending.empty()) {
    HWND h = pending.back();
    pending.pop_back();
    WindowPtr w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    pending.insert(pending.end(), w->children.begin(), w->children.end());
    ListData* d = Combo(h) ? DataOf<ListData>(h) : nullptr;
    if (!d || !d->dropped) continue;
    const RECT& p = d->dropRect;
    const LONG cx = p.right - p.left, cy = p.bottom - p.top;
    if (cx <= 0 || cy <= 0) continue;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bmp = CreateBitmap(cx, cy, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    PaintDropList(h, d, mem);
    RECT at{origin.x + p.left, origin.y + p.top, origin.x + p.right, origin.y + p.bottom}, shown;
    if (IntersectRect(&shown, &at, &clip))
      BitBlt(canvas, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top, mem,
             shown.left - at.left, shown.top - at.top, SRCCOPY);
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
}

void RegisterLists() {
  RegisterBuiltin(u"ListBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
  RegisterBuiltin(u"ComboBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" BOOL GetComboBoxInfo(HWND combo, PCOMBOBOXINFO info) {
  if (!info || info->cbSize != sizeof(COMBOBOXINFO) || !IsClass(combo, u"ComboBox")) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return SendMessageW(combo, kGetComboBoxInfo, 0, reinterpret_cast<LPARAM>(info)) != 0;
}

extern "C" BOOL PlatUiDropDownPicture(HWND combo, RECT* place, void* pixels, UINT capacity) {
  ListData* d = IsClass(combo, u"ComboBox") ? DataOf<ListData>(combo) : nullptr;
  if (!d || !d->dropped) return FALSE;
  if (place) *place = d->dropRect;
  if (!pixels) return TRUE;
  const LONG cx = d->dropRect.right - d->dropRect.left, cy = d->dropRect.bottom - d->dropRect.top;
  if (static_cast<size_t>(capacity) < static_cast<size_t>(cx) * cy * 4) return FALSE;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(cx, cy, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bmp);
  PaintDropList(combo, d, mem);
  BITMAPINFO bi = plat::TopDownBgra(cx, cy);
  const bool ok = GetDIBits(mem, bmp, 0, static_cast<UINT>(cy), pixels, &bi, DIB_RGB_COLORS) == cy;
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  return ok ? TRUE : FALSE;
}

extern "C" BOOL PlatUiDropDownPointer(HWND combo, POINT pt, UINT message) {
  ListData* d = IsClass(combo, u"ComboBox") ? DataOf<ListData>(combo) : nullptr;
  if (!d || !d->dropped) return FALSE;
  const BOOL used = DropListPointer(combo, d, pt, message) ? TRUE : FALSE;
  PlatUiPump();
  return used;
}
