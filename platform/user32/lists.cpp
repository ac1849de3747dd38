// List boxes and combo boxes: items with texts and data, the selection, and
// the LBN_/CBN_ notifications of a user's choice.
#include <algorithm>

#include "platform/user32/ctlimpl.h"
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
  DWORD editLimit = 0x7FFFFFFE;
  std::vector<int> tabStops{32};  // dialog units; one value: a stop at every multiple of it
};

bool Combo(HWND h) { return IsClass(h, u"ComboBox"); }

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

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

void Paint(HWND h, ListData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  bool combo = Combo(h);
  HBRUSH br = ControlColor(h, dc, combo ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX);
  FillRect(dc, &ps.rcPaint, br ? br : GetSysColorBrush(COLOR_WINDOW));
  // A closed combo box shows its selection field only: the rest of its window
  // is the room of the dropped list, and what lies beneath shows there.
  if (WindowPtr w = Find(h)) w->shownHeight = combo && !d->dropped ? std::max(d->itemHeight, 20) + 4 : 0;
  bool enabled = IsWindowEnabled(h);
  UINT disabled = enabled ? 0 : ODS_DISABLED;
  // A combo box shows its selection field with the drop-down button; its list
  // shows below it while dropped. A list box has its items in a sunken frame.
  RECT inner = ps.rcPaint;
  if (combo) {
    inner.bottom = std::min<LONG>(inner.bottom, std::max(d->itemHeight, 20) + 4);
    DrawEdge(dc, &inner, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (!enabled) FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    RECT arrow{inner.right - 16, inner.top, inner.right, inner.bottom};
    DrawFrameControl(dc, &arrow, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE));
    inner.right = arrow.left;
  } else {
    inner = PaintBorder(h, dc, inner);
  }
  if (OwnerDrawn(h)) {
    if (combo) {
      ULONG_PTR data = d->cur >= 0 ? d->items[static_cast<size_t>(d->cur)].data : 0;
      DrawOwnerItem(h, ODT_COMBOBOX, static_cast<UINT>(d->cur), ODS_COMBOBOXEDIT | disabled | ODS_SELECTED, dc,
                    RECT{inner.left, inner.top, inner.right, inner.top + d->itemHeight}, data);
    }
    if (!combo || d->dropped) {
      LONG y = combo ? ps.rcPaint.top + std::max(d->itemHeight, 20) + 4 : inner.top;
      for (size_t i = 0; i < d->items.size(); ++i, y += d->itemHeight) {
        UINT st = disabled | ((static_cast<int>(i) == d->cur || d->items[i].selected) ? ODS_SELECTED : 0);
        DrawOwnerItem(h, combo ? ODT_COMBOBOX : ODT_LISTBOX, static_cast<UINT>(i), st, dc,
                      RECT{inner.left, y, inner.right, y + d->itemHeight}, d->items[i].data);
      }
    }
  } else {
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    LONG y = inner.top;
    auto line = [&](const std::u16string& t, bool selected) {
      RECT r{inner.left, y, inner.right, combo ? inner.bottom : y + d->itemHeight};
      if (selected) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      RECT tr{r.left + 2, r.top, r.right, r.bottom};
      if (!combo && (Style(h) & LBS_USETABSTOPS)) DrawTabbedLine(dc, t, tr, d->tabStops);
      else DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &tr, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (selected) SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
      y += d->itemHeight;
    };
    if (combo) {
      WindowPtr w = Find(h);
      line(w ? w->text : std::u16string(), false);
    } else {
      for (size_t i = 0; i < d->items.size(); ++i)
        line(d->items[i].text, static_cast<int>(i) == d->cur || d->items[i].selected);
    }
  }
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
  SyncIfCombo(m);
  InvalidateRect(m.h, nullptr, TRUE);
  return n - 1;
}

LRESULT OnResetContent(const ListMsg& m) {
  m.d->items.clear();
  m.d->cur = -1;
  SyncIfCombo(m);
  InvalidateRect(m.h, nullptr, TRUE);
  return Combo(m.h) ? CB_OKAY : 0;
}

LRESULT OnGetCount(const ListMsg& m) { return Count(m); }
LRESULT OnGetCurSel(const ListMsg& m) { return m.d->cur; }

LRESULT OnSetCurSel(const ListMsg& m) {
  // No notification: only the user's choice sends one.
  m.d->cur = Valid(m, m.wp) ? static_cast<int>(m.wp) : -1;
  SyncIfCombo(m);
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

LRESULT OnShowDropDown(const ListMsg& m) {
  if (static_cast<bool>(m.wp) != m.d->dropped) {
    m.d->dropped = m.wp != 0;
    NotifyCommand(m.h, m.d->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
  }
  return TRUE;
}

LRESULT OnGetDroppedState(const ListMsg& m) { return m.d->dropped; }

LRESULT OnComboLimitText(const ListMsg& m) {
  m.d->editLimit = m.wp ? static_cast<DWORD>(m.wp) : 0x7FFFFFFE;
  return TRUE;
}

LRESULT OnSetDroppedWidth(const ListMsg& m) { return static_cast<LRESULT>(m.wp); }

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

LRESULT OnComboKillFocus(const ListMsg& m) {
  NotifyCommand(m.h, CBN_KILLFOCUS);
  return 0;
}

constexpr Route<ListData> kComboRoutes[] = {
    {CB_SHOWDROPDOWN, OnShowDropDown},
    {CB_GETDROPPEDSTATE, OnGetDroppedState},
    {CB_LIMITTEXT, OnComboLimitText},
    {CB_SETDROPPEDWIDTH, OnSetDroppedWidth},
    {CB_GETDROPPEDCONTROLRECT, OnGetDroppedControlRect},
    {WM_SETTEXT, OnComboSetText},
    {WM_SETFOCUS, OnComboSetFocus},
    {WM_KILLFOCUS, OnComboKillFocus},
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
  m.d->top = static_cast<int>(m.wp);
  return 0;
}

LRESULT OnGetItemRect(const ListMsg& m) {
  if (!Valid(m, m.wp) || !m.lp) return LB_ERR;
  RECT rc;
  GetClientRect(m.h, &rc);
  LONG y = (static_cast<LONG>(m.wp) - m.d->top) * m.d->itemHeight;
  *reinterpret_cast<LPRECT>(m.lp) = RECT{0, y, rc.right, y + m.d->itemHeight};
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

constexpr Route<ListData> kListRoutes[] = {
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

void RegisterLists() {
  RegisterBuiltin(u"ListBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
  RegisterBuiltin(u"ComboBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
}

}  // namespace plat::ui
