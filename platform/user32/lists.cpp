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
};

bool Combo(HWND h) { return IsClass(h, u"ComboBox"); }

DWORD Style(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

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
  UINT disabled = IsWindowEnabled(h) ? 0 : ODS_DISABLED;
  if (OwnerDrawn(h)) {
    if (combo) {
      ULONG_PTR data = d->cur >= 0 ? d->items[static_cast<size_t>(d->cur)].data : 0;
      DrawOwnerItem(h, ODT_COMBOBOX, static_cast<UINT>(d->cur), ODS_COMBOBOXEDIT | disabled | ODS_SELECTED, dc,
                    RECT{0, 0, ps.rcPaint.right, d->itemHeight}, data);
    }
    if (!combo || d->dropped) {
      LONG y = combo ? d->itemHeight : 0;
      for (size_t i = 0; i < d->items.size(); ++i, y += d->itemHeight) {
        UINT st = disabled | ((static_cast<int>(i) == d->cur || d->items[i].selected) ? ODS_SELECTED : 0);
        DrawOwnerItem(h, combo ? ODT_COMBOBOX : ODT_LISTBOX, static_cast<UINT>(i), st, dc,
                      RECT{0, y, ps.rcPaint.right, y + d->itemHeight}, d->items[i].data);
      }
    }
  } else {
    SetBkMode(dc, TRANSPARENT);
    LONG y = 0;
    auto line = [&](const std::u16string& t) {
      RECT r{2, y, ps.rcPaint.right, y + d->itemHeight};
      DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      y += d->itemHeight;
    };
    if (combo) {
      WindowPtr w = Find(h);
      line(w ? w->text : std::u16string());
    } else {
      for (auto& it : d->items) line(it.text);
    }
  }
  EndPaint(h, &ps);
}

LRESULT CALLBACK ListProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<ListData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  const bool combo = Combo(h);
  const int n = static_cast<int>(d->items.size());
  const LRESULT err = combo ? CB_ERR : LB_ERR;
  auto valid = [&](WPARAM i) { return static_cast<int>(i) >= 0 && static_cast<int>(i) < n; };
  auto at = [&](WPARAM i) -> Item& { return d->items[static_cast<size_t>(i)]; };
  auto insert = [&](int pos, LPARAM value) -> LRESULT {
    Item it;
    if (HasStrings(h))
      it.text = Text(reinterpret_cast<LPCWSTR>(value));
    else
      it.data = static_cast<ULONG_PTR>(value);
    if (pos < 0 || pos > n) {
      pos = n;
      if (Sorted(h) && HasStrings(h)) {
        pos = 0;
        while (pos < n && CompareNoCase(d->items[static_cast<size_t>(pos)].text, it.text) <= 0) ++pos;
      }
    }
    d->items.insert(d->items.begin() + pos, it);
    if (d->cur >= pos) ++d->cur;
    if (OwnerDrawn(h) && (Style(h) & (combo ? CBS_OWNERDRAWVARIABLE : LBS_OWNERDRAWVARIABLE))) {
      MEASUREITEMSTRUCT mis{static_cast<UINT>(combo ? ODT_COMBOBOX : ODT_LISTBOX),
                            static_cast<UINT>(GetDlgCtrlID(h)), static_cast<UINT>(pos), 0,
                            static_cast<UINT>(d->itemHeight), it.data};
      SendMessageW(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    }
    InvalidateRect(h, nullptr, TRUE);
    return pos;
  };
  auto userSelect = [&](int i) {
    if (!valid(static_cast<WPARAM>(i)) || !IsWindowEnabled(h)) return FALSE;
    if (GetFocus() != h) SetFocus(h);
    if (combo) {
      NotifyCommand(h, CBN_DROPDOWN);
      d->cur = i;
      SyncComboText(h, d);
      NotifyCommand(h, CBN_SELCHANGE);
      NotifyCommand(h, CBN_SELENDOK);
      NotifyCommand(h, CBN_CLOSEUP);
    } else {
      if (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))
        at(static_cast<WPARAM>(i)).selected = !at(static_cast<WPARAM>(i)).selected;
      d->cur = i;
      if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_SELCHANGE);
    }
    InvalidateRect(h, nullptr, TRUE);
    return TRUE;
  };

  // The combo box and list box messages share their meanings.
  UINT m = msg;
  if (combo) {
    switch (msg) {
      case CB_ADDSTRING: m = LB_ADDSTRING; break;
      case CB_INSERTSTRING: m = LB_INSERTSTRING; break;
      case CB_DELETESTRING: m = LB_DELETESTRING; break;
      case CB_RESETCONTENT: m = LB_RESETCONTENT; break;
      case CB_GETCOUNT: m = LB_GETCOUNT; break;
      case CB_GETCURSEL: m = LB_GETCURSEL; break;
      case CB_SETCURSEL: m = LB_SETCURSEL; break;
      case CB_GETLBTEXT: m = LB_GETTEXT; break;
      case CB_GETLBTEXTLEN: m = LB_GETTEXTLEN; break;
      case CB_GETITEMDATA: m = LB_GETITEMDATA; break;
      case CB_SETITEMDATA: m = LB_SETITEMDATA; break;
      case CB_FINDSTRING: m = LB_FINDSTRING; break;
      case CB_FINDSTRINGEXACT: m = LB_FINDSTRINGEXACT; break;
      case CB_SELECTSTRING: m = LB_SELECTSTRING; break;
      case CB_SETITEMHEIGHT: m = LB_SETITEMHEIGHT; break;
      case CB_GETITEMHEIGHT: m = LB_GETITEMHEIGHT; break;
      case LB_ADDSTRING: case LB_INSERTSTRING: case LB_DELETESTRING: case LB_RESETCONTENT: case LB_GETCOUNT:
      case LB_GETCURSEL: case LB_SETCURSEL: case LB_GETTEXT: case LB_GETTEXTLEN: case LB_GETITEMDATA:
      case LB_SETITEMDATA: case LB_FINDSTRING: case LB_FINDSTRINGEXACT: case LB_SELECTSTRING:
      case LB_SETITEMHEIGHT: case LB_GETITEMHEIGHT:
        m = WM_NULL;  // list box messages mean something else to a combo box
        break;
    }
  }
  switch (m) {
    case LB_ADDSTRING: return insert(-1, lp);
    case LB_INSERTSTRING: {
      int i = static_cast<int>(wp);
      if (i == -1) i = n;
      if (i < 0 || i > n) return err;
      return insert(i, lp);
    }
    case LB_DELETESTRING:
      if (!valid(wp)) return err;
      d->items.erase(d->items.begin() + static_cast<long>(wp));
      if (d->cur == static_cast<int>(wp))
        d->cur = -1;
      else if (d->cur > static_cast<int>(wp))
        --d->cur;
      if (combo) SyncComboText(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return n - 1;
    case LB_RESETCONTENT:
      d->items.clear();
      d->cur = -1;
      if (combo) SyncComboText(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return combo ? CB_OKAY : 0;
    case LB_GETCOUNT: return n;
    case LB_GETCURSEL: return d->cur;
    case LB_SETCURSEL:
      // No notification: only the user's choice sends one.
      d->cur = valid(wp) ? static_cast<int>(wp) : -1;
      if (combo) SyncComboText(h, d);
      InvalidateRect(h, nullptr, TRUE);
      return valid(wp) ? static_cast<LRESULT>(wp) : err;
    case LB_GETTEXT:
      if (!valid(wp) || !lp) return err;
      if (!HasStrings(h)) {
        *reinterpret_cast<ULONG_PTR*>(lp) = at(wp).data;
        return sizeof(ULONG_PTR);
      }
      // The caller's buffer must hold the text: Windows gives no size here.
      std::copy(at(wp).text.begin(), at(wp).text.end(), reinterpret_cast<LPWSTR>(lp));
      reinterpret_cast<LPWSTR>(lp)[at(wp).text.size()] = 0;
      return static_cast<LRESULT>(at(wp).text.size());
    case LB_GETTEXTLEN:
      if (!valid(wp)) return err;
      return HasStrings(h) ? static_cast<LRESULT>(at(wp).text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETITEMDATA: return valid(wp) ? static_cast<LRESULT>(at(wp).data) : err;
    case LB_SETITEMDATA:
      if (!valid(wp)) return err;
      at(wp).data = static_cast<ULONG_PTR>(lp);
      return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
      int i = FindString(d, static_cast<int>(wp), Text(reinterpret_cast<LPCWSTR>(lp)), m == LB_FINDSTRINGEXACT);
      return i < 0 ? err : i;
    }
    case LB_SELECTSTRING: {
      int i = FindString(d, static_cast<int>(wp), Text(reinterpret_cast<LPCWSTR>(lp)), false);
      if (i < 0) return err;
      d->cur = i;
      if (combo) SyncComboText(h, d);
      return i;
    }
    case LB_SETITEMHEIGHT:
      if (lp <= 0 || lp > 255) return err;
      d->itemHeight = static_cast<int>(LOWORD(lp));
      return 0;
    case LB_GETITEMHEIGHT: return d->itemHeight;
  }
  if (combo) {
    switch (msg) {
      case CB_SHOWDROPDOWN:
        if (static_cast<bool>(wp) != d->dropped) {
          d->dropped = wp != 0;
          NotifyCommand(h, d->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
        }
        return TRUE;
      case CB_GETDROPPEDSTATE: return d->dropped;
      case CB_LIMITTEXT:
        d->editLimit = wp ? static_cast<DWORD>(wp) : 0x7FFFFFFE;
        return TRUE;
      case CB_SETDROPPEDWIDTH: return static_cast<LRESULT>(wp);
      case CB_GETDROPPEDCONTROLRECT:
        if (lp) GetWindowRect(h, reinterpret_cast<LPRECT>(lp));
        return TRUE;
      case WM_SETTEXT:
        if ((Style(h) & 3) == CBS_DROPDOWNLIST) {
          int i = FindString(d, -1, Text(reinterpret_cast<LPCWSTR>(lp)), true);
          if (i < 0) return CB_ERR;
          d->cur = i;
          SyncComboText(h, d);
          return TRUE;
        }
        break;
      case WM_SETFOCUS: NotifyCommand(h, CBN_SETFOCUS); return 0;
      case WM_KILLFOCUS: NotifyCommand(h, CBN_KILLFOCUS); return 0;
    }
  } else {
    switch (msg) {
      case LB_SETSEL:
        if (static_cast<LONG>(lp) == -1) {
          for (auto& it : d->items) it.selected = wp != 0;
          return 0;
        }
        if (!valid(static_cast<WPARAM>(lp))) return LB_ERR;
        at(static_cast<WPARAM>(lp)).selected = wp != 0;
        return 0;
      case LB_GETSEL:
        if (!valid(wp)) return LB_ERR;
        return (Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) ? at(wp).selected : d->cur == static_cast<int>(wp);
      case LB_GETSELCOUNT: {
        if (!(Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL))) return LB_ERR;
        return std::count_if(d->items.begin(), d->items.end(), [](const Item& i) { return i.selected; });
      }
      case LB_GETSELITEMS: {
        if (!(Style(h) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) || !lp) return LB_ERR;
        int* out = reinterpret_cast<int*>(lp);
        int k = 0;
        for (int i = 0; i < n && k < static_cast<int>(wp); ++i)
          if (d->items[static_cast<size_t>(i)].selected) out[k++] = i;
        return k;
      }
      case LB_SETTABSTOPS: return TRUE;
      case LB_SETHORIZONTALEXTENT: d->hExtent = static_cast<int>(wp); return 0;
      case LB_GETHORIZONTALEXTENT: return d->hExtent;
      case LB_GETTOPINDEX: return d->top;
      case LB_SETTOPINDEX:
        if (!valid(wp)) return LB_ERR;
        d->top = static_cast<int>(wp);
        return 0;
      case LB_GETITEMRECT:
        if (!valid(wp) || !lp) return LB_ERR;
        {
          RECT rc;
          GetClientRect(h, &rc);
          LONG y = (static_cast<LONG>(wp) - d->top) * d->itemHeight;
          *reinterpret_cast<LPRECT>(lp) = RECT{0, y, rc.right, y + d->itemHeight};
        }
        return 0;
      case WM_SETFOCUS:
        if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_SETFOCUS);
        return 0;
      case WM_KILLFOCUS:
        if (Style(h) & LBS_NOTIFY) NotifyCommand(h, LBN_KILLFOCUS);
        return 0;
    }
  }
  switch (msg) {
    case WM_CREATE:
      if (OwnerDrawn(h) && (Style(h) & (combo ? CBS_OWNERDRAWFIXED : LBS_OWNERDRAWFIXED))) {
        MEASUREITEMSTRUCT mis{static_cast<UINT>(combo ? ODT_COMBOBOX : ODT_LISTBOX),
                              static_cast<UINT>(GetDlgCtrlID(h)), 0, 0, static_cast<UINT>(d->itemHeight), 0};
        SendMessageW(GetParent(h), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        if (mis.itemHeight > 0 && mis.itemHeight < 256) d->itemHeight = static_cast<int>(mis.itemHeight);
      }
      return 0;
    case kUserSelect: return userSelect(static_cast<int>(wp));
    case kUserDblClk:
      if (!userSelect(static_cast<int>(wp))) return FALSE;
      if (combo)
        NotifyCommand(h, CBN_DBLCLK);
      else if (Style(h) & LBS_NOTIFY)
        NotifyCommand(h, LBN_DBLCLK);
      return TRUE;
    case WM_PAINT: Paint(h, d); return 0;
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

void RegisterLists() {
  RegisterBuiltin(u"ListBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
  RegisterBuiltin(u"ComboBox", ListProc, [] { return std::unique_ptr<ControlData>(new ListData); });
}

}  // namespace plat::ui
