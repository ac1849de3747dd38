// The person's input on the desktop windows, turned into the simulated
// user's actions of the window system: a click on a button clicks it, a
// click on a list selects the item under the pointer, a click anywhere else
// presses and releases the mouse button on the window under it; typed text
// goes to the focus through WM_CHAR; Tab, Enter, Escape, arrows and Alt
// access keys work as the dialog manager makes them work.
#include <algorithm>
#include <cwctype>

#include "platform/display/internal.h"
#include "win/commctrl.h"
#include "win/platui.h"
#include "win/prsht.h"
#include "win/wingdi.h"

namespace plat::display {
namespace {

bool Is(HWND h, const char16_t* cls) {
  std::u16string a = ClassOf(h), b = cls;
  auto lower = [](std::u16string s) {
    for (auto& c : s)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return s;
  };
  return lower(a) == lower(b);
}

LONG Style(HWND h) { return GetWindowLongW(h, GWL_STYLE); }

HWND TopOf(HWND h) {
  while (h && GetParent(h)) h = GetParent(h);
  return h;
}

bool IsSheet(HWND top) { return Is(top, u"ZtPropertySheet"); }

bool IsGroupBox(HWND h) { return Is(h, u"Button") && (Style(h) & BS_TYPEMASK) == BS_GROUPBOX; }

bool IsPushButton(HWND h) {
  LONG t = Style(h) & BS_TYPEMASK;
  return Is(h, u"Button") && (t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON || t == BS_OWNERDRAW);
}

std::vector<HWND> Children(HWND h) {
  std::vector<HWND> kids;
  for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
  return kids;
}

// The innermost shown window at a screen point; group boxes let the click
// through to what lies in or under them.
HWND ChildAt(HWND h, POINT screen) {
  if (!(Style(h) & WS_VISIBLE)) return nullptr;
  RECT r;
  if (!GetWindowRect(h, &r) || !PtInRect(&r, screen)) return nullptr;
  std::vector<HWND> kids = Children(h);
  for (auto it = kids.rbegin(); it != kids.rend(); ++it)
    if (HWND c = ChildAt(*it, screen); c && !IsGroupBox(c)) return c;
  return h;
}

POINT ToClient(HWND h, POINT screen) {
  ScreenToClient(h, &screen);
  return screen;
}

// Where a point of a shown window's picture lies on the window system's screen.
POINT PictureToScreen(const Shown& s, int x, int y) {
  RECT r;
  GetWindowRect(s.hwnd, &r);
  return POINT{r.left + x - s.client.x, r.top + y - s.client.y};
}

// Controls the Tab key visits in the top-level window, in order: those with
// WS_TABSTOP, shown and enabled, the pages of a sheet included.
void TabStops(HWND h, std::vector<HWND>& out) {
  for (HWND c : Children(h)) {
    LONG st = Style(c);
    if (!(st & WS_VISIBLE)) continue;
    if (Is(c, u"#32770"))
      TabStops(c, out);
    else if ((st & WS_TABSTOP) && !(st & WS_DISABLED))
      out.push_back(c);
  }
}

void MoveFocus(HWND top, bool back) {
  std::vector<HWND> stops;
  TabStops(top, stops);
  if (stops.empty()) return;
  auto it = std::find(stops.begin(), stops.end(), GetFocus());
  size_t i = it == stops.end() ? (back ? stops.size() - 1 : 0)
                               : (static_cast<size_t>(it - stops.begin()) + (back ? stops.size() - 1 : 1)) % stops.size();
  HWND next = stops[i];
  PlatUiFocus(next);
  // Tabbing into an edit selects its text, so what is typed replaces it.
  if (Is(next, u"Edit")) SendMessageW(next, EM_SETSEL, 0, -1);
}

void Cancel(HWND top) {
  if (IsSheet(top))
    PlatUiSheetPress(top, PSBTN_CANCEL);
  else
    SendMessageW(top, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(top, IDCANCEL)));
  PlatUiPump();
}

// Enter: the focused push button, else the dialog's default button (OK of a sheet).
void Accept(HWND top, HWND focus) {
  if (focus && IsPushButton(focus)) {
    PlatUiClick(focus);
    return;
  }
  if (IsSheet(top)) {
    PlatUiSheetPress(top, PSBTN_OK);
    return;
  }
  int id = LOWORD(SendMessageW(top, DM_GETDEFID, 0, 0));
  HWND button = GetDlgItem(top, id);
  if (button && PlatUiClick(button)) return;
  SendMessageW(top, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  PlatUiPump();
}

// Alt+letter: the control whose text marks that letter with '&' (a label
// passes it on to the control after it).
bool AccessKey(HWND top, char16_t letter) {
  auto marks = [&](const std::u16string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
      if (text[i] != u'&') continue;
      if (text[i + 1] == u'&') {
        ++i;
        continue;
      }
      return std::towlower(text[i + 1]) == std::towlower(letter);
    }
    return false;
  };
  if (IsSheet(top) && marks(u"適用(&A)")) return PlatUiSheetPress(top, PSBTN_APPLYNOW) != FALSE;
  std::vector<HWND> all;
  std::vector<HWND> pending{top};
  while (!pending.empty()) {
    HWND h = pending.back();
    pending.pop_back();
    std::vector<HWND> kids = Children(h);
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
      if (Style(*it) & WS_VISIBLE) pending.push_back(*it);
    if (h != top) all.push_back(h);
  }
  for (size_t i = 0; i < all.size(); ++i) {
    HWND c = all[i];
    if (!marks(TextOf(c)) || !IsWindowEnabled(c)) continue;
    if (Is(c, u"Button") && !IsGroupBox(c)) return PlatUiClick(c) != FALSE;
    for (size_t j = i + 1; j < all.size(); ++j)
      if ((Style(all[j]) & WS_TABSTOP) && IsWindowEnabled(all[j])) return PlatUiFocus(all[j]) != FALSE;
  }
  return false;
}

int ItemCount(HWND h) {
  if (Is(h, u"ComboBox")) return static_cast<int>(SendMessageW(h, CB_GETCOUNT, 0, 0));
  if (Is(h, u"ListBox")) return static_cast<int>(SendMessageW(h, LB_GETCOUNT, 0, 0));
  return 0;
}

int CurrentItem(HWND h) {
  if (Is(h, u"ComboBox")) return static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
  if (Is(h, u"ListBox")) return static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
  return -1;
}

// Arrow keys: the next item of a list, the next radio button of a group,
// a step of a trackbar or an up-down control; elsewhere the key itself.
void Arrow(HWND focus, UINT vk) {
  int step = vk == VK_DOWN || vk == VK_RIGHT ? 1 : -1;
  if (Is(focus, u"ComboBox") || Is(focus, u"ListBox")) {
    int n = ItemCount(focus), cur = CurrentItem(focus);
    int next = std::clamp(cur < 0 ? 0 : cur + step, 0, std::max(n - 1, 0));
    if (n > 0 && next != cur) PlatUiSelect(focus, next);
    return;
  }
  if (Is(focus, u"msctls_trackbar32")) {
    PlatUiScroll(focus, static_cast<int>(SendMessageW(focus, TBM_GETPOS, 0, 0)) + step);
    return;
  }
  if (Is(focus, u"msctls_updown32")) {
    PlatUiScroll(focus, vk == VK_UP || vk == VK_RIGHT ? 1 : -1);
    return;
  }
  LONG type = Style(focus) & BS_TYPEMASK;
  if (Is(focus, u"Button") && (type == BS_AUTORADIOBUTTON || type == BS_RADIOBUTTON)) {
    HWND parent = GetParent(focus);
    std::vector<HWND> group;
    for (HWND c : Children(parent)) {
      LONG t = Style(c) & BS_TYPEMASK;
      if (Is(c, u"Button") && (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON) && (Style(c) & WS_VISIBLE) &&
          IsWindowEnabled(c))
        group.push_back(c);
    }
    auto it = std::find(group.begin(), group.end(), focus);
    if (it == group.end()) return;
    size_t i = static_cast<size_t>(it - group.begin());
    size_t next = (i + group.size() + (step > 0 ? 1 : group.size() - 1)) % group.size();
    PlatUiFocus(group[next]);
    PlatUiClick(group[next]);
    return;
  }
  PlatUiKey(focus, vk);
}

// ---- The drop-down list of a combo box --------------------------------------

struct DropDown {
  HWND combo = nullptr;
  SDL_Window* window = nullptr;
  int count = 0, itemHeight = 16, width = 0, height = 0, hot = -1;
};
DropDown g_drop;

std::u16string ComboItem(HWND combo, int i) {
  LRESULT n = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
  if (n <= 0 || n > 4096) return {};
  std::u16string s(static_cast<size_t>(n) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
  s.resize(static_cast<size_t>(n));
  return s;
}

void PaintDropDown() {
  DropDown& d = g_drop;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateBitmap(d.width, d.height, 1, 32, nullptr);
  HGDIOBJ oldBmp = SelectObject(dc, bmp);
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(d.combo, WM_GETFONT, 0, 0));
  HGDIOBJ oldFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
  RECT all{0, 0, d.width, d.height};
  FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
  SetBkMode(dc, TRANSPARENT);
  bool ownerDrawn = (Style(d.combo) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
  for (int i = 0; i < d.count; ++i) {
    RECT r{1, 1 + i * d.itemHeight, d.width - 1, 1 + (i + 1) * d.itemHeight};
    bool hot = i == d.hot;
    if (ownerDrawn) {
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, static_cast<UINT>(GetDlgCtrlID(d.combo)), static_cast<UINT>(i),
                         ODA_DRAWENTIRE, static_cast<UINT>(hot ? ODS_SELECTED : 0), d.combo, dc, r,
                         static_cast<ULONG_PTR>(SendMessageW(d.combo, CB_GETITEMDATA, static_cast<WPARAM>(i), 0))};
      SendMessageW(GetParent(d.combo), WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(hot ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    std::u16string text = ComboItem(d.combo, i);
    RECT t{r.left + 2, r.top, r.right - 2, r.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &t, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  FrameRect(dc, &all, GetSysColorBrush(COLOR_WINDOWTEXT));
  std::vector<uint8_t> pixels = ReadBitmap(dc, bmp, d.width, d.height);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBmp);
  DeleteObject(bmp);
  DeleteDC(dc);
  Present(d.window, pixels, d.width, d.height);
}

void OpenDropDown(const Shown& s, HWND combo) {
  CloseDropDown();
  int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  if (count <= 0) return;
  RECT cr, tr;
  GetWindowRect(combo, &cr);
  GetWindowRect(s.hwnd, &tr);
  int x = 0, y = 0;
  SDL_GetWindowPosition(s.window, &x, &y);
  DropDown d;
  d.combo = combo;
  d.count = count;
  LRESULT ih = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
  d.itemHeight = ih > 0 && ih < 100 ? static_cast<int>(ih) : 16;
  d.width = std::max<int>(cr.right - cr.left, 40);
  d.height = count * d.itemHeight + 2;
  d.hot = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  d.window = SDL_CreateWindow("", x + s.client.x + (cr.left - tr.left), y + s.client.y + (cr.bottom - tr.top),
                              d.width, d.height,
                              SDL_WINDOW_BORDERLESS | SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR |
                                  SDL_WINDOW_ALWAYS_ON_TOP);
  if (!d.window) return;
  g_drop = d;
  PaintDropDown();
}

// Chooses item i of the open list (the combo box sends CBN_SELCHANGE) and closes it.
void ChooseDropDown(int i) {
  HWND combo = g_drop.combo;
  CloseDropDown();
  if (i >= 0 && IsWindow(combo) && i != static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0)))
    PlatUiSelect(combo, i);
}

bool DropDownEvent(const SDL_Event& e) {
  DropDown& d = g_drop;
  if (!d.window) return false;
  Uint32 id = SDL_GetWindowID(d.window);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.windowID != id) return false;
      if (int hot = e.motion.y / d.itemHeight; hot != d.hot && hot < d.count) {
        d.hot = hot;
        PaintDropDown();
      }
      return true;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.windowID != id) {
        CloseDropDown();  // a click elsewhere dismisses the list and goes on
        return false;
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.windowID != id) return false;
      ChooseDropDown(std::min((e.button.y - 1) / d.itemHeight, d.count - 1));
      return true;
    case SDL_KEYDOWN:
      switch (e.key.keysym.sym) {
        case SDLK_ESCAPE: CloseDropDown(); return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: ChooseDropDown(d.hot); return true;
        case SDLK_UP:
        case SDLK_DOWN:
          d.hot = std::clamp(d.hot + (e.key.keysym.sym == SDLK_DOWN ? 1 : -1), 0, d.count - 1);
          PaintDropDown();
          return true;
      }
      return true;
    case SDL_TEXTINPUT:
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.windowID == id && e.window.event == SDL_WINDOWEVENT_EXPOSED) PaintDropDown();
      return e.window.windowID == id;
  }
  return false;
}

// ---- The mouse --------------------------------------------------------------

// What the left button went down on: a button clicks as it comes up over
// the same control; a plain window gets the press, moves and release.
struct Pressed {
  HWND window = nullptr;
  enum { None, Button, Raw, Close } kind = None;
};
Pressed g_pressed;

int ItemAt(HWND h, POINT client, UINT rectMsg, int count, int first = 0) {
  for (int i = first; i < count; ++i) {
    RECT r{};
    if (rectMsg == LVM_GETITEMRECT) r.left = LVIR_BOUNDS;
    if (!SendMessageW(h, rectMsg, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r)) && rectMsg != LB_GETITEMRECT)
      continue;
    if (PtInRect(&r, client)) return i;
  }
  return -1;
}

void ButtonDown(const SDL_MouseButtonEvent& b) {
  Shown* s = ShownById(b.windowID);
  if (!s) return;
  HWND top = s->hwnd;
  if (!IsWindowEnabled(top)) {
    // A window under a modal one: the modal one comes forward.
    if (Shown* m = ShownByHwnd(PlatUiActiveModal())) SDL_RaiseWindow(m->window);
    return;
  }
  UINT hit = PlatUiPictureHitTest(top, POINT{b.x, b.y});
  if (hit == HTCLOSE && b.button == SDL_BUTTON_LEFT) {
    g_pressed = Pressed{top, Pressed::Close};
    return;
  }
  if (hit != HTCLIENT) return;
  POINT screen = PictureToScreen(*s, b.x, b.y);
  HWND target = ChildAt(top, screen);
  if (!target) return;
  POINT client = ToClient(target, screen);
  if (b.button == SDL_BUTTON_RIGHT) {
    PlatUiContextMenu(target);
    return;
  }
  if (b.button != SDL_BUTTON_LEFT) return;
  if (Is(target, u"Button")) {
    g_pressed = Pressed{target, Pressed::Button};
  } else if (Is(target, u"Edit")) {
    PlatUiFocus(target);
  } else if (Is(target, u"ComboBox")) {
    PlatUiFocus(target);
    OpenDropDown(*s, target);
  } else if (Is(target, u"ListBox")) {
    PlatUiFocus(target);
    int i = ItemAt(target, client, LB_GETITEMRECT, ItemCount(target),
                   static_cast<int>(SendMessageW(target, LB_GETTOPINDEX, 0, 0)));
    if (i >= 0) b.clicks >= 2 ? PlatUiDoubleClick(target, i) : PlatUiSelect(target, i);
  } else if (Is(target, u"SysListView32")) {
    PlatUiFocus(target);
    int i = ItemAt(target, client, LVM_GETITEMRECT, static_cast<int>(SendMessageW(target, LVM_GETITEMCOUNT, 0, 0)));
    if (i >= 0) b.clicks >= 2 ? PlatUiDoubleClick(target, i) : PlatUiSelect(target, i);
  } else if (Is(target, u"SysTabControl32")) {
    int i = ItemAt(target, client, TCM_GETITEMRECT, static_cast<int>(SendMessageW(target, TCM_GETITEMCOUNT, 0, 0)));
    if (i >= 0) PlatUiSelect(target, i);
  } else if (Is(target, u"msctls_trackbar32")) {
    RECT r;
    GetClientRect(target, &r);
    bool vert = (Style(target) & TBS_VERT) != 0;
    int lo = static_cast<int>(SendMessageW(target, TBM_GETRANGEMIN, 0, 0));
    int hi = static_cast<int>(SendMessageW(target, TBM_GETRANGEMAX, 0, 0));
    int span = std::max<int>(1, vert ? r.bottom : r.right);
    int at = vert ? client.y : client.x;
    PlatUiScroll(target, lo + (hi - lo) * std::clamp(at, 0, span) / span);
  } else if (Is(target, u"msctls_updown32")) {
    RECT r;
    GetClientRect(target, &r);
    bool up = (Style(target) & UDS_HORZ) ? client.x >= r.right / 2 : client.y < r.bottom / 2;
    PlatUiScroll(target, up ? 1 : -1);
  } else {
    g_pressed = Pressed{target, Pressed::Raw};
    PlatUiMousePress(target, client);
  }
}

void ButtonUp(const SDL_MouseButtonEvent& b) {
  if (b.button != SDL_BUTTON_LEFT) return;
  Pressed p = g_pressed;
  g_pressed = Pressed{};
  Shown* s = ShownById(b.windowID);
  if (!s || !IsWindow(p.window)) return;
  POINT screen = PictureToScreen(*s, b.x, b.y);
  switch (p.kind) {
    case Pressed::Close:
      if (PlatUiPictureHitTest(s->hwnd, POINT{b.x, b.y}) == HTCLOSE) SendMessageW(p.window, WM_CLOSE, 0, 0);
      PlatUiPump();
      break;
    case Pressed::Button:
      if (ChildAt(s->hwnd, screen) == p.window) PlatUiClick(p.window);
      break;
    case Pressed::Raw:
      PlatUiMouseRelease(p.window, ToClient(p.window, screen));
      break;
    case Pressed::None:
      break;
  }
}

void Motion(const SDL_MouseMotionEvent& m) {
  Shown* s = ShownById(m.windowID);
  if (!s || !IsWindowEnabled(s->hwnd) || PlatUiPictureHitTest(s->hwnd, POINT{m.x, m.y}) != HTCLIENT) return;
  POINT screen = PictureToScreen(*s, m.x, m.y);
  HWND target = g_pressed.kind == Pressed::Raw && IsWindow(g_pressed.window) ? g_pressed.window
                                                                              : ChildAt(s->hwnd, screen);
  if (target) PlatUiMouseMove(target, ToClient(target, screen));
}

void Wheel(const SDL_MouseWheelEvent& w) {
  Shown* s = ShownById(w.windowID);
  if (!s || !IsWindowEnabled(s->hwnd) || w.y == 0) return;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  HWND target = ChildAt(s->hwnd, PictureToScreen(*s, x, y));
  if (!target) return;
  int step = w.y > 0 ? 1 : -1;  // away from the person: up, or the previous item
  if (Is(target, u"msctls_updown32")) {
    PlatUiScroll(target, step);
  } else if (Is(target, u"msctls_trackbar32")) {
    PlatUiScroll(target, static_cast<int>(SendMessageW(target, TBM_GETPOS, 0, 0)) - step);
  } else if (Is(target, u"ListBox")) {
    int top = static_cast<int>(SendMessageW(target, LB_GETTOPINDEX, 0, 0));
    SendMessageW(target, LB_SETTOPINDEX, static_cast<WPARAM>(std::max(0, top - 3 * step)), 0);
  } else if (Is(target, u"ComboBox") && GetFocus() == target) {
    Arrow(target, step > 0 ? VK_UP : VK_DOWN);
  }
}

// ---- The keyboard -------------------------------------------------------------

bool g_swallowText = false;  // the text of a key that was an Alt access key

// The focus, when it lies in the window that has the keyboard.
HWND KeyboardFocus(uint32_t windowId, HWND* top) {
  // Keys without a window (a desktop that never gave one the focus) go to
  // the open modal window.
  Shown* s = windowId ? ShownById(windowId) : ShownByHwnd(PlatUiActiveModal());
  if (!s || !IsWindowEnabled(s->hwnd)) return nullptr;
  *top = s->hwnd;
  HWND f = GetFocus();
  return f && TopOf(f) == s->hwnd ? f : nullptr;
}

void Key(const SDL_KeyboardEvent& k) {
  HWND top = nullptr;
  HWND focus = KeyboardFocus(k.windowID, &top);
  if (!top) return;
  SDL_Keycode sym = k.keysym.sym;
  Uint16 mod = k.keysym.mod;
  if ((mod & KMOD_ALT) && sym >= SDLK_a && sym <= SDLK_z) {
    g_swallowText = AccessKey(top, static_cast<char16_t>(u'a' + (sym - SDLK_a)));
    return;
  }
  if (mod & KMOD_CTRL) {
    if (!focus) return;
    if (sym == SDLK_v) {
      char* text = SDL_GetClipboardText();
      std::u16string t = Utf16(text);
      SDL_free(text);
      PlatUiPaste(focus, t.c_str());
    } else if (sym == SDLK_c || sym == SDLK_x) {
      SendMessageW(focus, sym == SDLK_c ? WM_COPY : WM_CUT, 0, 0);
      PlatUiPump();
      SDL_SetClipboardText(ToUtf8(PlatUiClipboardText()).c_str());
    }
    g_swallowText = true;
    return;
  }
  switch (sym) {
    case SDLK_TAB: MoveFocus(top, (mod & KMOD_SHIFT) != 0); return;
    case SDLK_ESCAPE: Cancel(top); return;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      if (focus && Is(focus, u"Edit") && (Style(focus) & ES_MULTILINE) && (Style(focus) & ES_WANTRETURN))
        PlatUiKey(focus, VK_RETURN);
      else
        Accept(top, focus);
      return;
    case SDLK_F1:
      if (focus) PlatUiHelpKey(focus);
      return;
  }
  if (!focus) return;
  switch (sym) {
    case SDLK_UP: Arrow(focus, VK_UP); return;
    case SDLK_DOWN: Arrow(focus, VK_DOWN); return;
    case SDLK_LEFT: Arrow(focus, VK_LEFT); return;
    case SDLK_RIGHT: Arrow(focus, VK_RIGHT); return;
    case SDLK_BACKSPACE: PlatUiKey(focus, VK_BACK); return;
    case SDLK_DELETE: PlatUiKey(focus, VK_DELETE); return;
    case SDLK_HOME: PlatUiKey(focus, VK_HOME); return;
    case SDLK_END: PlatUiKey(focus, VK_END); return;
    case SDLK_PAGEUP: PlatUiKey(focus, VK_PRIOR); return;
    case SDLK_PAGEDOWN: PlatUiKey(focus, VK_NEXT); return;
  }
}

void Text(const SDL_TextInputEvent& t) {
  if (g_swallowText) {
    g_swallowText = false;
    return;
  }
  HWND top = nullptr;
  HWND focus = KeyboardFocus(t.windowID, &top);
  if (!focus) return;
  std::u16string text = Utf16(t.text);
  if (!text.empty()) PlatUiType(focus, text.c_str());
}

}  // namespace

void CloseDropDown() {
  if (g_drop.window) SDL_DestroyWindow(g_drop.window);
  g_drop = DropDown{};
}

bool HandleEvent(const SDL_Event& e) {
  if (g_drop.combo && !IsWindow(g_drop.combo)) CloseDropDown();
  if (DropDownEvent(e)) return true;
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN: ButtonDown(e.button); return true;
    case SDL_MOUSEBUTTONUP: ButtonUp(e.button); return true;
    case SDL_MOUSEMOTION: Motion(e.motion); return g_pressed.kind == Pressed::Raw;
    case SDL_MOUSEWHEEL: Wheel(e.wheel); return true;
    case SDL_KEYDOWN: Key(e.key); return true;
    case SDL_TEXTINPUT: Text(e.text); return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        if (Shown* s = ShownById(e.window.windowID); s && IsWindowEnabled(s->hwnd)) {
          SendMessageW(s->hwnd, WM_CLOSE, 0, 0);
          PlatUiPump();
        }
        return true;
      }
      return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN;
    case SDL_QUIT:
      // The desktop asks the program to end: the open modal window is cancelled.
      if (HWND active = PlatUiActiveModal()) {
        SendMessageW(active, WM_CLOSE, 0, 0);
        PlatUiPump();
      }
      return true;
  }
  return false;
}

}  // namespace plat::display
