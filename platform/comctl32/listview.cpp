// The list view: columns, items with sub-item texts, images, states and
// data; LVN_ITEMCHANGING/ITEMCHANGED for every state change, and the click,
// double-click, column-click and key notifications of the user.
#include <algorithm>

#include "platform/user32/ctlimpl.h"
#include "win/commctrl.h"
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
};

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

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  auto* d = DataOf<ListViewData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  const int n = static_cast<int>(d->items.size());
  auto valid = [&](int i) { return i >= 0 && i < n; };
  switch (msg) {
    case LVM_GETITEMCOUNT: return n;
    case LVM_INSERTCOLUMNW: {
      auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
      if (!c) return -1;
      LvColumn col;
      if (c->mask & LVCF_TEXT) col.text = Text(c->pszText);
      if (c->mask & LVCF_FMT) col.fmt = c->fmt;
      if (c->mask & LVCF_WIDTH) col.cx = c->cx;
      size_t pos = std::min<size_t>(wp, d->columns.size());
      d->columns.insert(d->columns.begin() + static_cast<long>(pos), col);
      return static_cast<LRESULT>(pos);
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
      auto* c = reinterpret_cast<LVCOLUMNW*>(lp);
      if (!c || wp >= d->columns.size()) return FALSE;
      LvColumn& col = d->columns[wp];
      if (msg == LVM_SETCOLUMNW) {
        if (c->mask & LVCF_TEXT) col.text = Text(c->pszText);
        if (c->mask & LVCF_FMT) col.fmt = c->fmt;
        if (c->mask & LVCF_WIDTH) col.cx = c->cx;
      } else {
        if (c->mask & LVCF_TEXT) CopyOut(col.text, c->pszText, c->cchTextMax);
        if (c->mask & LVCF_FMT) c->fmt = col.fmt;
        if (c->mask & LVCF_WIDTH) c->cx = col.cx;
      }
      return TRUE;
    }
    case LVM_DELETECOLUMN:
      if (wp >= d->columns.size()) return FALSE;
      d->columns.erase(d->columns.begin() + static_cast<long>(wp));
      return TRUE;
    case LVM_SETCOLUMNWIDTH:
      if (wp >= d->columns.size()) return FALSE;
      d->columns[wp].cx = static_cast<int>(static_cast<short>(LOWORD(lp)));
      return TRUE;
    case LVM_GETCOLUMNWIDTH: return wp < d->columns.size() ? d->columns[wp].cx : 0;
    case LVM_INSERTITEMW: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      if (!in || in->iSubItem != 0) return -1;
      LvItem it;
      it.texts.resize(1);
      if (in->mask & LVIF_TEXT) it.texts[0] = Text(in->pszText);
      if (in->mask & LVIF_IMAGE) it.image = in->iImage;
      if (in->mask & LVIF_PARAM) it.param = in->lParam;
      if (in->mask & LVIF_STATE) it.state = in->state & in->stateMask;
      int pos = std::clamp(in->iItem, 0, n);
      DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
      if (style & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool asc = style & LVS_SORTASCENDING;
        pos = 0;
        while (pos < n && (asc ? d->items[static_cast<size_t>(pos)].texts[0] <= it.texts[0]
                               : d->items[static_cast<size_t>(pos)].texts[0] >= it.texts[0]))
          ++pos;
      }
      d->items.insert(d->items.begin() + pos, it);
      SendLv(h, LVN_INSERTITEM, pos, 0, 0, 0, it.param);
      InvalidateRect(h, nullptr, TRUE);
      return pos;
    }
    case LVM_SETITEMW:
    case LVM_GETITEMW: {
      auto* in = reinterpret_cast<LVITEMW*>(lp);
      if (!in || !valid(in->iItem) || in->iSubItem < 0) return FALSE;
      LvItem& it = d->items[static_cast<size_t>(in->iItem)];
      size_t sub = static_cast<size_t>(in->iSubItem);
      if (msg == LVM_GETITEMW) {
        if (in->mask & LVIF_TEXT) CopyText(sub < it.texts.size() ? it.texts[sub] : std::u16string(), in);
        if (in->mask & LVIF_IMAGE) in->iImage = it.image;
        if (in->mask & LVIF_PARAM) in->lParam = it.param;
        if (in->mask & LVIF_STATE) in->state = it.state & in->stateMask;
        return TRUE;
      }
      if (in->mask & LVIF_TEXT) {
        if (it.texts.size() <= sub) it.texts.resize(sub + 1);
        it.texts[sub] = Text(in->pszText);
      }
      if (sub == 0) {
        if (in->mask & LVIF_IMAGE) it.image = in->iImage;
        if (in->mask & LVIF_PARAM) it.param = in->lParam;
        if (in->mask & LVIF_STATE) return SetState(h, d, static_cast<size_t>(in->iItem), in->state, in->stateMask);
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SETITEMTEXTW:
    case LVM_GETITEMTEXTW: {
      auto* in = reinterpret_cast<LVITEMW*>(lp);
      if (!in || !valid(static_cast<int>(wp)) || in->iSubItem < 0) return msg == LVM_SETITEMTEXTW ? FALSE : 0;
      LvItem& it = d->items[wp];
      size_t sub = static_cast<size_t>(in->iSubItem);
      if (msg == LVM_SETITEMTEXTW) {
        if (it.texts.size() <= sub) it.texts.resize(sub + 1);
        it.texts[sub] = Text(in->pszText);
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
      std::u16string t = sub < it.texts.size() ? it.texts[sub] : std::u16string();
      return in->pszText && in->cchTextMax > 0 ? CopyOut(t, in->pszText, in->cchTextMax) : 0;
    }
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      if (!in) return FALSE;
      int i = static_cast<int>(wp);
      if (i == -1) {
        for (size_t k = 0; k < d->items.size(); ++k) SetState(h, d, k, in->state, in->stateMask);
        return TRUE;
      }
      if (!valid(i)) return FALSE;
      if ((in->state & in->stateMask & LVIS_SELECTED) && SingleSel(h))
        for (size_t k = 0; k < d->items.size(); ++k)
          if (static_cast<int>(k) != i) SetState(h, d, k, 0, LVIS_SELECTED);
      if ((in->state & in->stateMask & LVIS_FOCUSED))
        for (size_t k = 0; k < d->items.size(); ++k)
          if (static_cast<int>(k) != i) SetState(h, d, k, 0, LVIS_FOCUSED);
      return SetState(h, d, static_cast<size_t>(i), in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE: return valid(static_cast<int>(wp)) ? d->items[wp].state & static_cast<UINT>(lp) : 0;
    case LVM_GETNEXTITEM: {
      UINT flags = LOWORD(lp);
      for (int i = static_cast<int>(wp) + 1; i < n; ++i) {
        UINT st = d->items[static_cast<size_t>(i)].state;
        if (((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)))
          continue;
        return i;
      }
      return -1;
    }
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(d->items.begin(), d->items.end(), [](const LvItem& i) { return i.state & LVIS_SELECTED; });
    case LVM_DELETEITEM: {
      int i = static_cast<int>(wp);
      if (!valid(i)) return FALSE;
      SendLv(h, LVN_DELETEITEM, i, 0, 0, 0, d->items[static_cast<size_t>(i)].param);
      if (static_cast<int>(d->items.size()) > i) d->items.erase(d->items.begin() + i);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_DELETEALLITEMS: {
      // A parent that answers TRUE to LVN_DELETEALLITEMS wants no LVN_DELETEITEM per item.
      bool quiet = SendLv(h, LVN_DELETEALLITEMS, -1, 0, 0, 0, 0) != 0;
      while (!d->items.empty()) {
        if (!quiet) SendLv(h, LVN_DELETEITEM, 0, 0, 0, 0, d->items.front().param);
        if (!d->items.empty()) d->items.erase(d->items.begin());
      }
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_FINDITEMW: {
      auto* fi = reinterpret_cast<const LVFINDINFOW*>(lp);
      if (!fi) return -1;
      std::u16string s = Text(fi->psz);
      for (int i = static_cast<int>(wp) + 1; i < n; ++i) {
        const LvItem& it = d->items[static_cast<size_t>(i)];
        if ((fi->flags & LVFI_PARAM) && it.param == fi->lParam) return i;
        if (fi->flags & LVFI_STRING) {
          const std::u16string& t = it.texts[0];
          if ((fi->flags & LVFI_PARTIAL) ? t.compare(0, s.size(), s) == 0 : t == s) return i;
        }
      }
      return -1;
    }
    case LVM_SORTITEMS: {
      auto cmp = reinterpret_cast<PFNLVCOMPARE>(lp);
      if (!cmp) return FALSE;
      std::stable_sort(d->items.begin(), d->items.end(),
                       [&](const LvItem& a, const LvItem& b) { return cmp(a.param, b.param, static_cast<LPARAM>(wp)) < 0; });
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LVM_ENSUREVISIBLE: return valid(static_cast<int>(wp));
    case LVM_REDRAWITEMS: InvalidateRect(h, nullptr, TRUE); return TRUE;
    case LVM_GETTOPINDEX: return 0;
    case LVM_GETCOUNTPERPAGE: {
      RECT r;
      GetClientRect(h, &r);
      return std::max<LONG>(1, (r.bottom - r.top) / 16);
    }
    case LVM_GETITEMRECT: {
      auto* r = reinterpret_cast<LPRECT>(lp);
      if (!r || !valid(static_cast<int>(wp))) return FALSE;
      RECT c;
      GetClientRect(h, &c);
      *r = RECT{0, static_cast<LONG>(wp) * 16, c.right, static_cast<LONG>(wp + 1) * 16};
      return TRUE;
    }
    case LVM_SETITEMCOUNT: return TRUE;
    case LVM_SETIMAGELIST: {
      if (wp > 2) return 0;
      HIMAGELIST old = d->images[wp];
      d->images[wp] = reinterpret_cast<HIMAGELIST>(lp);
      return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: return wp <= 2 ? reinterpret_cast<LRESULT>(d->images[wp]) : 0;
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = d->exStyle;
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      d->exStyle = (d->exStyle & ~mask) | (static_cast<DWORD>(lp) & mask);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE: return d->exStyle;
    case LVM_SETBKCOLOR: d->bk = static_cast<COLORREF>(lp); return TRUE;
    case LVM_GETBKCOLOR: return d->bk;
    case kUserSelect:
    case kUserDblClk: {
      int i = static_cast<int>(wp);
      if (!valid(i) || !IsWindowEnabled(h)) return FALSE;
      if (GetFocus() != h) SetFocus(h);
      for (size_t k = 0; k < d->items.size(); ++k)
        if (static_cast<int>(k) != i) SetState(h, d, k, 0, LVIS_SELECTED | LVIS_FOCUSED);
      if (static_cast<size_t>(i) < d->items.size())
        SetState(h, d, static_cast<size_t>(i), LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      NMITEMACTIVATE act{};
      act.iItem = i;
      NotifyParent(h, &act.hdr, NM_CLICK);
      if (msg == kUserDblClk) {
        NMITEMACTIVATE dbl{};
        dbl.iItem = i;
        NotifyParent(h, &dbl.hdr, NM_DBLCLK);
      }
      return TRUE;
    }
    case kUserColumn: {
      if (wp >= d->columns.size()) return FALSE;
      NMLISTVIEW nm{};
      nm.iItem = -1;
      nm.iSubItem = static_cast<int>(wp);
      NotifyParent(h, &nm.hdr, LVN_COLUMNCLICK);
      return TRUE;
    }
    case WM_KEYDOWN: {
      NMLVKEYDOWN kd{};
      kd.wVKey = static_cast<WORD>(wp);
      NotifyParent(h, &kd.hdr, LVN_KEYDOWN);
      return 0;
    }
    case WM_SETFOCUS: {
      NMHDR hdr{};
      NotifyParent(h, &hdr, NM_SETFOCUS);
      return 0;
    }
    case WM_KILLFOCUS: {
      NMHDR hdr{};
      NotifyParent(h, &hdr, NM_KILLFOCUS);
      return 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HBRUSH br = CreateSolidBrush(d->bk);
      FillRect(dc, &ps.rcPaint, br);
      DeleteObject(br);
      SetBkMode(dc, TRANSPARENT);
      HIMAGELIST small = d->images[LVSIL_SMALL];
      for (size_t i = 0; i < d->items.size(); ++i) {
        LONG y = static_cast<LONG>(i) * 16;
        int x = 0;
        if (small) {
          ImageList_Draw(small, d->items[i].image, dc, 0, y, ILD_NORMAL);
          x = 18;
        }
        RECT r{x, y, ps.rcPaint.right, y + 16};
        const std::u16string& t = d->items[i].texts[0];
        DrawTextW(dc, t.c_str(), static_cast<int>(t.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND: return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

void RegisterListView() {
  RegisterBuiltin(WC_LISTVIEWW, ListViewProc, [] { return std::unique_ptr<ControlData>(new ListViewData); });
}

}  // namespace plat::ui
