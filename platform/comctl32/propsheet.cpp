// Property-sheet pages and the sheet window: pages made on first show,
// PSN_SETACTIVE/KILLACTIVE on page changes, PSN_APPLY/RESET/QUERYCANCEL/HELP
// for the sheet's buttons, and the PSM_* messages pages send to the sheet.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "platform/comctl32/sheet.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::ui {
namespace {

struct PageObj {
  std::vector<unsigned char> bytes;  // the caller's description (at least a whole PROPSHEETPAGEW)
  HWND hwnd = nullptr;
  bool taken = false;
  bool refused = false;
  PROPSHEETPAGEW* psp() { return reinterpret_cast<PROPSHEETPAGEW*>(bytes.data()); }
};

std::recursive_mutex g_mutex;
std::map<uintptr_t, std::unique_ptr<PageObj>>& Pages() {
  static auto* m = new std::map<uintptr_t, std::unique_ptr<PageObj>>();
  return *m;
}
uintptr_t g_nextPage = 0x50000;

PageObj* FindPage(HPROPSHEETPAGE h) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto it = Pages().find(reinterpret_cast<uintptr_t>(h));
  return it == Pages().end() ? nullptr : it->second.get();
}

const PLAT_DLGTEMPLATE* PageTemplate(PageObj* p, int* id) {
  PROPSHEETPAGEW* psp = p->psp();
  *id = 0;
  if (psp->dwFlags & PSP_DLGINDIRECT) {
    if (!psp->pResource || psp->pResource->version != PLAT_DLGTEMPLATE_VERSION) {
      SetLastError(ERROR_INVALID_DATA);
      return nullptr;
    }
    return psp->pResource;
  }
  return FindDialogTemplate(psp->hInstance, psp->pszTemplate, id);
}

void ReleasePage(HPROPSHEETPAGE h) {
  PageObj* p = FindPage(h);
  if (!p) return;
  if (p->hwnd && IsWindow(p->hwnd)) DestroyWindow(p->hwnd);
  PROPSHEETPAGEW* psp = p->psp();
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback) psp->pfnCallback(nullptr, PSPCB_RELEASE, psp);
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Pages().erase(reinterpret_cast<uintptr_t>(h));
}

struct SheetData : ControlData {
  std::vector<HPROPSHEETPAGE> pages;
  int cur = -1;
  std::set<HWND> changed;
  bool closed = false;
  bool applied = false;
  HWND tabs = nullptr;  // the strip of the pages' tabs
  SheetHooks hooks;
};

SheetData* Sheet(HWND sheet) { return IsClass(sheet, u"ZtPropertySheet") ? DataOf<SheetData>(sheet) : nullptr; }

// The sheet's layout: the tab row, the page below it, the buttons under the page.
constexpr int kPageX = 7, kPageY = 30, kTabHeight = 20, kButtonW = 75, kButtonH = 23, kGap = 6;
const char16_t* const kButtons[] = {u"OK", u"キャンセル", u"適用(&A)", u"ヘルプ"};
// The sheet's buttons are push buttons of its own, with Windows' ids.
constexpr int kIdApply = 0x3021;
constexpr int kIdTabs = 0x3020;  // the strip of the pages' tabs
constexpr int kButtonIds[] = {IDOK, IDCANCEL, kIdApply, IDHELP};
constexpr int kPress[] = {PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW, PSBTN_HELP};

// Puts a page below the tabs and grows the sheet to hold it and the buttons.
void PlacePage(HWND sheet, HWND page) {
  RECT pr, sr;
  GetClientRect(page, &pr);
  GetWindowRect(sheet, &sr);
  SetWindowPos(page, nullptr, kPageX, kPageY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  int cx = std::max<int>(sr.right - sr.left, pr.right + 2 * kPageX);
  int cy = std::max<int>(sr.bottom - sr.top, kPageY + pr.bottom + 2 * kGap + kButtonH + kGap);
  if (cx != sr.right - sr.left || cy != sr.bottom - sr.top)
    SetWindowPos(sheet, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

std::u16string PageTitle(PageObj* p) {
  PROPSHEETPAGEW* psp = p->psp();
  if ((psp->dwFlags & PSP_USETITLE) && psp->pszTitle && !IS_INTRESOURCE(psp->pszTitle)) return Text(psp->pszTitle);
  int id = 0;
  const PLAT_DLGTEMPLATE* t = PageTemplate(p, &id);
  return t && t->caption ? Text(t->caption) : std::u16string();
}

// Where the sheet draws the frame around the pages, each page's tab (empty
// for a page that refused) and its buttons (OK, Cancel, Apply, Help).
struct SheetLayout {
  RECT body;
  std::vector<RECT> tabs;
  RECT buttons[4];
};

SheetLayout LayoutSheet(HWND h, SheetData* d, HDC dc) {
  SheetLayout l;
  RECT client;
  GetClientRect(h, &client);
  l.body = RECT{kPageX - 3, kPageY - 4, client.right - kPageX + 3, client.bottom - 2 * kGap - kButtonH + 2};
  int x = kPageX - 3;
  for (size_t i = 0; i < d->pages.size(); ++i) {
    PageObj* p = FindPage(d->pages[i]);
    if (!p || p->refused) {
      l.tabs.push_back(RECT{0, 0, 0, 0});
      continue;
    }
    std::u16string title = PageTitle(p);
    RECT size{0, 0, 0, 0};
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &size, DT_CALCRECT | DT_SINGLELINE);
    bool current = static_cast<int>(i) == d->cur;
    RECT tab{x, l.body.top - kTabHeight + (current ? -2 : 0), x + size.right + 12, l.body.top + (current ? 1 : 0)};
    if (current) InflateRect(&tab, 2, 0);
    l.tabs.push_back(tab);
    x += size.right + 12;
  }
  int bx = client.right - kPageX - 4 * kButtonW - 3 * kGap;
  for (int i = 0; i < 4; ++i, bx += kButtonW + kGap)
    l.buttons[i] = RECT{bx, client.bottom - kGap - kButtonH, bx + kButtonW, client.bottom - kGap};
  return l;
}

// The frame round the pages; the strip over its top edge draws the tabs.
void PaintSheet(HWND h, SheetData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
  SheetLayout l = LayoutSheet(h, d, dc);
  DrawEdge(dc, &l.body, EDGE_RAISED, BF_RECT);
  EndPaint(h, &ps);
}

// Where the strip of tabs lies in the sheet: the row of the tabs (the
// current one reaches out left of the frame) and the frame's top edge under them.
RECT StripPlace(const SheetLayout& l) { return RECT{0, l.body.top - kTabHeight - 2, l.body.right + 3, l.body.top + 1}; }

// The strip: the frame's top edge, each page's tab (the current one over
// the edge), and the focus rectangle round the current page's title while
// the strip has the focus.
void PaintTabs(HWND strip, HWND sheet, SheetData* d) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(strip, &ps);
  HDC sheetDc = GetDC(sheet);
  SheetLayout l = LayoutSheet(sheet, d, sheetDc);
  ReleaseDC(sheet, sheetDc);
  const RECT place = StripPlace(l);
  auto here = [&place](RECT r) {
    OffsetRect(&r, -place.left, -place.top);
    return r;
  };
  RECT all{0, 0, place.right - place.left, place.bottom - place.top};
  FillRect(dc, &all, GetSysColorBrush(COLOR_BTNFACE));
  RECT body = here(l.body);
  DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
  SetBkMode(dc, TRANSPARENT);
  for (size_t i = 0; i < d->pages.size(); ++i) {
    PageObj* p = FindPage(d->pages[i]);
    if (!p || p->refused) continue;
    std::u16string title = PageTitle(p);
    RECT tab = here(l.tabs[i]);
    FillRect(dc, &tab, GetSysColorBrush(COLOR_BTNFACE));
    DrawEdge(dc, &tab, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextW(dc, title.c_str(), static_cast<int>(title.size()), &tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (static_cast<int>(i) == d->cur && GetFocus() == strip) {
      RECT focus = tab;
      InflateRect(&focus, -3, -3);
      DrawFocusRect(dc, &focus);
    }
  }
  EndPaint(strip, &ps);
}

// What a click at pt of the sheet hits: a tab (index, button -1) or a button
// (PSBTN_*, index -1); both -1 for neither.
void SheetHit(HWND h, SheetData* d, POINT pt, int* tab, int* button) {
  *tab = *button = -1;
  HDC dc = GetDC(h);
  SheetLayout l = LayoutSheet(h, d, dc);
  ReleaseDC(h, dc);
  for (size_t i = 0; i < l.tabs.size(); ++i)
    if (PtInRect(&l.tabs[i], pt)) *tab = static_cast<int>(i);
  for (int i = 0; i < 4; ++i)
    if (PtInRect(&l.buttons[i], pt)) *button = kPress[i];
}

// Puts the sheet's buttons at their places under the page frame, Apply
// enabled while a page has changes.
void PlaceButtons(HWND sheet, SheetData* d) {
  HDC dc = GetDC(sheet);
  SheetLayout l = LayoutSheet(sheet, d, dc);
  ReleaseDC(sheet, dc);
  for (int i = 0; i < 4; ++i)
    if (HWND b = GetDlgItem(sheet, kButtonIds[i])) {
      const RECT& r = l.buttons[i];
      SetWindowPos(b, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    }
  if (d->tabs) {
    const RECT r = StripPlace(l);
    SetWindowPos(d->tabs, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
  }
  if (HWND apply = GetDlgItem(sheet, kIdApply)) EnableWindow(apply, !d->changed.empty());
}

// The page's window, made on first use; null when the page refuses.
HWND PageWindow(HWND sheet, SheetData* d, size_t i) {
  if (i >= d->pages.size()) return nullptr;
  PageObj* p = FindPage(d->pages[i]);
  if (!p || p->refused) return nullptr;
  if (p->hwnd && IsWindow(p->hwnd)) return p->hwnd;
  PROPSHEETPAGEW* psp = p->psp();
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback && !psp->pfnCallback(nullptr, PSPCB_CREATE, psp)) {
    p->refused = true;
    return nullptr;
  }
  int id = 0;
  const PLAT_DLGTEMPLATE* t = PageTemplate(p, &id);
  if (!t) {
    p->refused = true;
    return nullptr;
  }
  HWND page = MakeDialog(psp->hInstance, t, id, sheet, psp->pfnDlgProc, reinterpret_cast<LPARAM>(psp),
                         WS_CHILD | DS_CONTROL, WS_POPUP | WS_CAPTION | WS_VISIBLE);
  p = FindPage(d->pages[i]);  // the page procedure may have run anything
  if (!p) return nullptr;
  if (!page) p->refused = true;
  p->hwnd = page;
  if (page) {
    // Pages come first in the Tab order, before the sheet's buttons.
    if (WindowPtr sw = Find(sheet)) {
      auto& kids = sw->children;
      if (auto at = std::find(kids.begin(), kids.end(), page); at != kids.end()) {
        kids.erase(at);
        kids.insert(kids.begin(), page);
      }
    }
    PlacePage(sheet, page);
    PlaceButtons(sheet, d);
  }
  return page;
}

LRESULT Notify(HWND page, UINT code, LPARAM lParam) {
  PSHNOTIFY n{};
  n.hdr.hwndFrom = GetParent(page);
  n.hdr.idFrom = 0;
  n.hdr.code = code;
  n.lParam = lParam;
  return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&n));
}

HWND Current(HWND, SheetData* d) {
  if (d->cur < 0) return nullptr;
  PageObj* p = FindPage(d->pages[static_cast<size_t>(d->cur)]);
  return p && IsWindow(p->hwnd) ? p->hwnd : nullptr;
}

bool Activate(HWND sheet, SheetData* d, int index) {
  if (index < 0 || static_cast<size_t>(index) >= d->pages.size()) return false;
  if (index == d->cur) return true;
  HWND old = Current(sheet, d);
  if (old && Notify(old, PSN_KILLACTIVE, 0)) return false;  // the page keeps the focus
  HWND next = PageWindow(sheet, d, static_cast<size_t>(index));
  if (!next) return false;
  if (old) ShowWindow(old, SW_HIDE);
  d->cur = index;
  ShowWindow(next, SW_SHOW);
  Notify(next, PSN_SETACTIVE, 0);
  return true;
}

// PSN_APPLY to every page that has a window; false when one refuses, or
// when the sheet's owner could not keep what they applied.
bool ApplyAll(HWND sheet, SheetData* d, bool closing) {
  HWND cur = Current(sheet, d);
  if (cur && Notify(cur, PSN_KILLACTIVE, 0)) return false;
  if (d->hooks.applying) d->hooks.applying(d->hooks.context);
  int refused = -1;  // the page that refused, to be shown
  bool accepted = true;
  for (size_t i = 0; accepted && i < d->pages.size(); ++i) {
    PageObj* p = FindPage(d->pages[i]);
    if (!p || !p->hwnd || !IsWindow(p->hwnd)) continue;
    LRESULT r = Notify(p->hwnd, PSN_APPLY, closing ? TRUE : FALSE);
    if (r == PSNRET_INVALID) refused = static_cast<int>(i);
    accepted = r != PSNRET_INVALID && r != PSNRET_INVALID_NOCHANGEPAGE;
  }
  const bool kept = d->hooks.applied ? d->hooks.applied(d->hooks.context, closing, accepted) : accepted;
  if (refused >= 0) Activate(sheet, d, refused);
  if (!accepted || !kept) return false;
  d->changed.clear();
  PlaceButtons(sheet, d);
  d->applied = true;
  return true;
}

void Close(HWND sheet, SheetData* d) {
  d->closed = true;
  for (HPROPSHEETPAGE h : d->pages) {
    PageObj* p = FindPage(h);
    if (p && p->hwnd && IsWindow(p->hwnd)) DestroyWindow(p->hwnd);
    if (p) p->hwnd = nullptr;
  }
  ShowWindow(sheet, SW_HIDE);
}

void Reset(HWND sheet, SheetData* d) {
  for (HPROPSHEETPAGE h : d->pages) {
    PageObj* p = FindPage(h);
    if (p && p->hwnd && IsWindow(p->hwnd)) Notify(p->hwnd, PSN_RESET, FALSE);
  }
  if (d->hooks.cancelled) d->hooks.cancelled(d->hooks.context);
  Close(sheet, d);
}

bool Press(HWND sheet, SheetData* d, int button) {
  if (d->closed) return false;
  switch (button) {
    case PSBTN_OK:
      if (!ApplyAll(sheet, d, true)) return false;
      Close(sheet, d);
      return true;
    case PSBTN_APPLYNOW:
      if (d->changed.empty()) return false;  // Apply is disabled
      return ApplyAll(sheet, d, false);
    case PSBTN_CANCEL: {
      HWND cur = Current(sheet, d);
      if (cur && Notify(cur, PSN_QUERYCANCEL, 0)) return false;
      Reset(sheet, d);
      return true;
    }
    case PSBTN_HELP: {
      HWND cur = Current(sheet, d);
      if (cur) Notify(cur, PSN_HELP, 0);
      return cur != nullptr;
    }
  }
  return false;
}

// The sheet's keyboard: Ctrl+Tab and Ctrl+PgDn go to the next page,
// Ctrl+Shift+Tab and Ctrl+PgUp to the previous one (wrapping, over pages
// that refused), the focus to the new page's first tab stop; every other key
// goes through the dialog manager over the pages and the sheet's buttons.
// Goes to the page after the current one (before it: back), wrapping, over
// pages that refused; false when the current page keeps the focus.
bool StepPage(HWND h, SheetData* d, bool back) {
  const int n = static_cast<int>(d->pages.size());
  for (int k = 1; k < n; ++k) {
    const int i = ((d->cur + (back ? -k : k)) % n + n) % n;
    PageObj* p = FindPage(d->pages[static_cast<size_t>(i)]);
    if (!p || p->refused) continue;
    return Activate(h, d, i);
  }
  return false;
}

// The sheet's keyboard: Ctrl+Tab and Ctrl+PgDn go to the next page,
// Ctrl+Shift+Tab and Ctrl+PgUp to the previous one, the focus to the new
// page's first tab stop, or to the strip of tabs where the page has none or
// the strip had it; every other key goes through the dialog manager over the
// pages, the sheet's buttons and the strip.
BOOL IsSheetMessage(HWND h, SheetData* d, LPMSG msg) {
  if (!msg) return FALSE;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (msg->message == WM_KEYDOWN && ctrl && (msg->wParam == VK_TAB || msg->wParam == VK_NEXT || msg->wParam == VK_PRIOR)) {
    const bool onStrip = GetFocus() == d->tabs;
    if (StepPage(h, d, msg->wParam == VK_PRIOR || (msg->wParam == VK_TAB && shift))) {
      HWND page = Current(h, d);
      HWND first = page && !onStrip ? GetNextDlgTabItem(page, nullptr, FALSE) : nullptr;
      SetFocus(first ? first : d->tabs);
      if (d->tabs) InvalidateRect(d->tabs, nullptr, TRUE);
    }
    return TRUE;
  }
  return IsDialogMessageW(h, msg);
}

// The strip of the pages' tabs, a child of the sheet and the last stop of
// Tab, after the sheet's buttons: Left and Right go to the page before or
// after it (the focus stays), a click goes to the page clicked.
LRESULT CALLBACK TabStripProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  HWND sheet = GetParent(h);
  SheetData* d = sheet ? Sheet(sheet) : nullptr;
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_PAINT: PaintTabs(h, sheet, d); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(h, nullptr, TRUE); return 0;
    case WM_KEYDOWN:
      if ((wp == VK_LEFT || wp == VK_RIGHT) && StepPage(sheet, d, wp == VK_LEFT)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      POINT pt{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))};
      MapWindowPoints(h, sheet, &pt, 1);
      SendMessageW(sheet, msg, wp, MAKELPARAM(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y)));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
  }
  return DefWindowProcW(h, msg, wp, lp);
}

LRESULT CALLBACK SheetProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  SheetData* d = DataOf<SheetData>(h);
  if (!d) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case PSM_CHANGED:
      if (wp) d->changed.insert(reinterpret_cast<HWND>(wp));
      PlaceButtons(h, d);
      return 0;
    case PSM_UNCHANGED:
      d->changed.erase(reinterpret_cast<HWND>(wp));
      PlaceButtons(h, d);
      return 0;
    case PSM_ISDIALOGMESSAGE:
      return IsSheetMessage(h, d, reinterpret_cast<LPMSG>(lp));
    case DM_GETDEFID:
      return MAKELRESULT(IDOK, DC_HASDEFID);
    case WM_COMMAND:
      if (HIWORD(wp) == BN_CLICKED)
        for (int i = 0; i < 4; ++i)
          if (LOWORD(wp) == kButtonIds[i]) {
            Press(h, d, kPress[i]);
            return 0;
          }
      return 0;
    case PSM_SETCURSEL: {
      int index = static_cast<int>(wp);
      if (lp)
        for (size_t i = 0; i < d->pages.size(); ++i)
          if (d->pages[i] == reinterpret_cast<HPROPSHEETPAGE>(lp)) index = static_cast<int>(i);
      return Activate(h, d, index);
    }
    case PSM_PRESSBUTTON: return Press(h, d, static_cast<int>(wp));
    case PSM_APPLY: return Press(h, d, PSBTN_APPLYNOW);
    case PSM_GETCURRENTPAGEHWND: return reinterpret_cast<LRESULT>(Current(h, d));
    case PSM_QUERYSIBLINGS:
      for (HPROPSHEETPAGE pg : std::vector<HPROPSHEETPAGE>(d->pages)) {
        PageObj* p = FindPage(pg);
        if (!p || !p->hwnd || !IsWindow(p->hwnd)) continue;
        if (LRESULT r = SendMessageW(p->hwnd, PSM_QUERYSIBLINGS, wp, lp)) return r;
      }
      return 0;
    case PSM_CANCELTOCLOSE:
    case PSM_RESTARTWINDOWS:
    case PSM_REBOOTSYSTEM:
      return 0;
    case PSM_SETTITLEW:
      SetWindowTextW(h, reinterpret_cast<LPCWSTR>(lp));
      return 0;
    case WM_CLOSE:
      Press(h, d, PSBTN_CANCEL);
      return 0;
    // A tab takes the click as the button goes down, a button as it comes up.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: {
      int tab, button;
      SheetHit(h, d, POINT{static_cast<SHORT>(LOWORD(lp)), static_cast<SHORT>(HIWORD(lp))}, &tab, &button);
      if (msg == WM_LBUTTONDOWN && tab >= 0) Activate(h, d, tab);
      if (msg == WM_LBUTTONUP && button >= 0) Press(h, d, button);
      return 0;
    }
    case WM_PAINT:
      PaintSheet(h, d);
      return 0;
    case WM_ERASEBKGND:
      return 1;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace

void RegisterPropertySheet() {
  RegisterBuiltin(u"ZtPropertySheet", SheetProc, [] { return std::unique_ptr<ControlData>(new SheetData); });
  RegisterBuiltin(u"ZtSheetTabs", TabStripProc, nullptr);
}

bool PageUsable(HPROPSHEETPAGE page) {
  PageObj* p = FindPage(page);
  if (!p || p->taken) return false;
  int id = 0;
  return PageTemplate(p, &id) != nullptr;
}

HWND CreateSheet(HWND owner, const std::u16string& title, const std::vector<HPROPSHEETPAGE>& pages,
                 const SheetHooks& hooks) {
  HWND sheet = CreateWindowExW(0, u"ZtPropertySheet", title.c_str(), WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                               375, 422, owner, nullptr, nullptr, nullptr);
  SheetData* d = Sheet(sheet);
  if (!d) return nullptr;
  d->hooks = hooks;
  // The sheet is a dialog: it and its buttons have the dialog font.
  const WPARAM font = reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT));
  SendMessageW(sheet, WM_SETFONT, font, FALSE);
  for (int i = 0; i < 4; ++i) {
    HWND button = CreateWindowExW(0, u"Button", kButtons[i],
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) |
                                      (kButtonIds[i] == kIdApply ? WS_DISABLED : 0),
                                  0, 0, kButtonW, kButtonH, sheet,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButtonIds[i])), nullptr, nullptr);
    if (button) SendMessageW(button, WM_SETFONT, font, FALSE);
  }
  d->tabs = CreateWindowExW(0, u"ZtSheetTabs", nullptr, WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, sheet,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kIdTabs)), nullptr, nullptr);
  if (d->tabs) SendMessageW(d->tabs, WM_SETFONT, font, FALSE);
  PlaceButtons(sheet, d);
  for (HPROPSHEETPAGE pg : pages) {
    if (PageObj* p = FindPage(pg)) p->taken = true;
    d->pages.push_back(pg);
  }
  for (size_t i = 0; i < d->pages.size(); ++i)
    if (Activate(sheet, d, static_cast<int>(i))) break;
  return sheet;
}

bool SheetClosed(HWND sheet) {
  SheetData* d = Sheet(sheet);
  return !d || d->closed;
}

bool SheetApplied(HWND sheet) {
  SheetData* d = Sheet(sheet);
  return d && d->applied;
}

void SheetForceCancel(HWND sheet) {
  if (SheetData* d = Sheet(sheet); d && !d->closed) Reset(sheet, d);
}

void DestroySheet(HWND sheet) {
  SheetData* d = Sheet(sheet);
  if (!d) return;
  std::vector<HPROPSHEETPAGE> pages = d->pages;
  Close(sheet, d);
  DestroyWindow(sheet);
  for (HPROPSHEETPAGE pg : pages) ReleasePage(pg);
}

}  // namespace plat::ui

using namespace plat::ui;

extern "C" HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
  if (!page || page->dwSize < PROPSHEETPAGEW_V1_SIZE ||
      ((page->dwFlags & PSP_DLGINDIRECT) ? !page->pResource : !page->pszTemplate)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto p = std::make_unique<PageObj>();
  // A description larger than the structure carries the caller's data behind it.
  size_t size = page->dwSize > sizeof(PROPSHEETPAGEW) ? page->dwSize : sizeof(PROPSHEETPAGEW);
  p->bytes.resize(size);
  std::memcpy(p->bytes.data(), page, size);
  p->psp()->dwSize = static_cast<DWORD>(size);
  PROPSHEETPAGEW* psp = p->psp();
  uintptr_t token;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    token = g_nextPage;
    g_nextPage += 4;
    Pages()[token] = std::move(p);
  }
  if ((psp->dwFlags & PSP_USECALLBACK) && psp->pfnCallback) psp->pfnCallback(nullptr, PSPCB_ADDREF, psp);
  return reinterpret_cast<HPROPSHEETPAGE>(token);
}

extern "C" BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
  PageObj* p = FindPage(page);
  if (!p || p->taken) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  ReleasePage(page);
  return TRUE;
}

// ---- The user's view of a sheet --------------------------------------------

extern "C" UINT PlatUiSheetPageCount(HWND sheet) {
  SheetData* d = Sheet(sheet);
  return d ? static_cast<UINT>(d->pages.size()) : 0;
}

extern "C" int PlatUiSheetCurrentPage(HWND sheet) {
  SheetData* d = Sheet(sheet);
  return d ? d->cur : -1;
}

extern "C" int PlatUiSheetPageTitle(HWND sheet, int index, LPWSTR buf, int cch) {
  SheetData* d = Sheet(sheet);
  if (!d || index < 0 || static_cast<size_t>(index) >= d->pages.size() || !buf || cch <= 0) return 0;
  PageObj* p = FindPage(d->pages[static_cast<size_t>(index)]);
  if (!p) return 0;
  std::u16string title = PageTitle(p);
  size_t n = std::min(title.size(), static_cast<size_t>(cch - 1));
  std::copy(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(n), buf);
  buf[n] = 0;
  return static_cast<int>(n);
}

extern "C" HWND PlatUiSheetPage(HWND sheet, int index) {
  SheetData* d = Sheet(sheet);
  if (!d || index < 0 || d->closed) return nullptr;
  return PageWindow(sheet, d, static_cast<size_t>(index));
}

extern "C" BOOL PlatUiSheetSelect(HWND sheet, int index) {
  SheetData* d = Sheet(sheet);
  if (!d || d->closed) return FALSE;
  int before = d->cur;
  bool ok = Activate(sheet, d, index) && d->cur != before;
  PlatUiPump();
  return ok;
}

extern "C" BOOL PlatUiSheetPress(HWND sheet, int button) {
  SheetData* d = Sheet(sheet);
  if (!d) return FALSE;
  bool ok = Press(sheet, d, button);
  PlatUiPump();
  return ok;
}

extern "C" BOOL PlatUiSheetChanged(HWND sheet) {
  SheetData* d = Sheet(sheet);
  return d && !d->changed.empty();
}

extern "C" int PlatUiSheetTitle(HWND sheet, LPWSTR buf, int cch) {
  return Sheet(sheet) ? GetWindowTextW(sheet, buf, cch) : 0;
}
