// The keyboard and the pointer as a desktop's dialogs take them, headless:
// the dialog manager (Tab, arrows within a group, access keys, Enter and
// Esc), the keys and the double-click of an edit, the drop-down list of a
// combo box (its place, its height, its scroll bar, wheel and keys), the
// clicks, drags and keys of a scroll-bar control, and what a picture shows
// of them: the focus rectangle, the open list, the message box's icon and
// the inactive owner under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "win/platui.h"
#include "win/wingdi.h"

namespace {

constexpr int kEdit = 101, kCheck = 102, kRadioA = 103, kRadioB = 104, kCombo = 105, kLabel = 106, kEdit2 = 107,
              kTwin = 108;

const PLAT_DLGITEM kItems[] = {
    {kEdit, u"Edit", u"12 copies", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 5, 5, 80, 12},
    {kCheck, u"Button", u"&Staple", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 0, 5, 22, 60, 10},
    {kRadioA, u"Button", u"A&4", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 0, 5, 36, 40, 10},
    {kRadioB, u"Button", u"A&3", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 50, 36, 40, 10},
    {kCombo, u"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 0, 5, 50, 80,
     100},
    {kLabel, u"Static", u"&Name:", SS_LEFT | WS_GROUP | WS_VISIBLE, 0, 5, 70, 30, 10},
    // A hidden twin in the place of the edit after it (as a masked edit and its plain one).
    {kTwin, u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 0, 40, 70, 45, 12},
    {kEdit2, u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 40, 70, 45, 12},
    {IDOK, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP | WS_VISIBLE, 0, 5, 160, 40, 14},
    {IDCANCEL, u"Button", u"Cancel", BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0, 50, 160, 40, 14},
};
const PLAT_DLGTEMPLATE kTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 140, 180, u"Keys",
                                    sizeof kItems / sizeof kItems[0], kItems};

std::vector<std::string> g_log;

INT_PTR CALLBACK Proc(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  switch (msg) {
    case WM_INITDIALOG:
      for (int i = 1; i <= 35; ++i) {
        std::u16string item = u"Paper ";
        for (char c : std::to_string(i)) item += static_cast<char16_t>(c);
        SendDlgItemMessageW(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
      }
      SendDlgItemMessageW(dlg, kCombo, CB_SETCURSEL, 0, 0);
      CheckDlgButton(dlg, kRadioA, BST_CHECKED);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wp), code = HIWORD(wp);
      if (id == kCombo && code == CBN_SELCHANGE) g_log.push_back("selchange");
      if ((id == IDOK || id == IDCANCEL || id == kCheck) && code == BN_CLICKED)
        g_log.push_back("click" + std::to_string(id));
      return TRUE;
    }
  }
  return FALSE;
}

// A picture of a window as BGRX rows.
struct Picture {
  int width = 0, height = 0;
  POINT client{};
  std::vector<uint8_t> px;
  COLORREF At(int x, int y) const {
    const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
    return RGB(p[2], p[1], p[0]);
  }
};

Picture Take(HWND window) {
  Picture p;
  PlatUiCompose(window, nullptr, 0, &p.width, &p.height, &p.client);
  p.px.resize(static_cast<size_t>(p.width) * p.height * 4);
  EXPECT_TRUE(PlatUiCompose(window, p.px.data(), static_cast<UINT>(p.px.size()), &p.width, &p.height, &p.client));
  return p;
}

// What a control's picture shows anew as the focus comes to it from another
// control: the pixels that change (from `skip` pixels into it on), how many
// of them are the face colour inverted (the dots of the focus rectangle),
// and the box they lie in, in the control's own coordinates.
struct FocusShown {
  int changed = 0, dark = 0;
  RECT box{1 << 20, 1 << 20, -1, -1};
};

FocusShown FocusComes(HWND dlg, HWND from, HWND to, int skip = 0) {
  FocusShown f;
  EXPECT_TRUE(PlatUiFocus(from));
  const Picture before = Take(dlg);
  EXPECT_TRUE(PlatUiFocus(to));
  const Picture after = Take(dlg);
  RECT cr, dr;
  GetWindowRect(to, &cr);
  GetWindowRect(dlg, &dr);
  const int x0 = before.client.x + cr.left - dr.left, y0 = before.client.y + cr.top - dr.top;
  for (int y = 0; y < cr.bottom - cr.top; ++y)
    for (int x = skip; x < cr.right - cr.left; ++x) {
      if (before.At(x0 + x, y0 + y) == after.At(x0 + x, y0 + y)) continue;
      ++f.changed;
      f.dark += after.At(x0 + x, y0 + y) == RGB(63, 63, 63);
      f.box = RECT{std::min<LONG>(f.box.left, x), std::min<LONG>(f.box.top, y), std::max<LONG>(f.box.right, x + 1),
                   std::max<LONG>(f.box.bottom, y + 1)};
    }
  return f;
}

class WinKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    g_log.clear();
    dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, Proc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
  }
  void TearDown() override { PlatUiReset(); }
  HWND Item(int id) const { return GetDlgItem(dlg, id); }
  int FocusId() const { return GetDlgCtrlID(GetFocus()); }
  void Key(UINT vk, UINT mods = 0) { ASSERT_TRUE(PlatUiKeyPress(dlg, vk, mods)); }
  HWND dlg = nullptr;
};

TEST_F(WinKeys, TabVisitsTheTabStopsInOrderAndArrowsStayInTheGroup) {
  EXPECT_EQ(FocusId(), kEdit);  // the first tab stop, its text selected
  DWORD a = 1, b = 0;
  SendMessageW(Item(kEdit), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 9u);
  // One stop for the radio group (the checked button), wrapping at the end.
  const int forward[] = {kCheck, kRadioA, kCombo, kEdit2, IDOK, IDCANCEL, kEdit};
  for (int id : forward) {
    Key(VK_TAB);
    EXPECT_EQ(FocusId(), id);
  }
  Key(VK_TAB, MOD_SHIFT);
  EXPECT_EQ(FocusId(), IDCANCEL);
  // Cancel focused shows as the default button; OK loses the dark frame.
  EXPECT_EQ(GetWindowLongW(Item(IDCANCEL), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
  EXPECT_EQ(GetWindowLongW(Item(IDOK), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON);
  // An arrow on a radio button moves to the next of its group and checks it.
  ASSERT_TRUE(PlatUiFocus(Item(kRadioA)));
  Key(VK_RIGHT);
  EXPECT_EQ(FocusId(), kRadioB);
  EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioB), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(dlg, kRadioA), BST_UNCHECKED);
  Key(VK_DOWN);  // wraps within the group, never to the combo box after it
  EXPECT_EQ(FocusId(), kRadioA);
  // The checked button is now the group's stop.
  ASSERT_TRUE(PlatUiFocus(Item(kCombo)));
  Key(VK_TAB, MOD_SHIFT);
  EXPECT_EQ(FocusId(), kRadioA);
}

TEST_F(WinKeys, AccessKeysEnterAndEscape) {
  Key('S', MOD_ALT);  // clicks the check box
  EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), BST_CHECKED);
  EXPECT_EQ(FocusId(), kCheck);
  // A label gives the focus to the first control after it that can take it:
  // its hidden twin is passed over, and so is the twin shown but disabled.
  Key('N', MOD_ALT);
  EXPECT_EQ(FocusId(), kEdit2);
  ShowWindow(Item(kTwin), SW_SHOW);
  EnableWindow(Item(kTwin), FALSE);
  ASSERT_TRUE(PlatUiFocus(Item(kCheck)));
  Key('N', MOD_ALT);
  EXPECT_EQ(FocusId(), kEdit2);
  ShowWindow(Item(kTwin), SW_HIDE);
  // A letter typed on a button is an access key too; on an edit it is text.
  ASSERT_TRUE(PlatUiTextInput(dlg, u"3"));
  EXPECT_EQ(FocusId(), kEdit2);
  WCHAR text[16] = {};
  GetDlgItemTextW(dlg, kEdit2, text, 16);
  EXPECT_EQ(std::u16string(text), u"3");
  g_log.clear();
  Key(VK_RETURN);  // the default button
  Key(VK_ESCAPE);
  ASSERT_TRUE(PlatUiFocus(Item(IDCANCEL)));
  Key(VK_RETURN);  // the focused push button
  EXPECT_EQ(g_log, (std::vector<std::string>{"click1", "click2", "click2"}));
}

// The dialog's default button shows its dark frame as the dialog opens,
// though the first focus (an edit) was given while the dialog was hidden:
// modal, and made hidden and shown afterwards.
TEST_F(WinKeys, ADialogOpensWithTheDefaultFrameOnItsDefaultButton) {
  auto framed = [](HWND d) { return (GetWindowLongW(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; };
  EXPECT_EQ(FocusId(), kEdit);
  EXPECT_TRUE(framed(dlg));
  bool modalFramed = false;
  PlatUiQueueAction(
      [](HWND d, void* seen) {
        *static_cast<bool*>(seen) = GetDlgCtrlID(GetFocus()) == kEdit &&
                                    (GetWindowLongW(GetDlgItem(d, IDOK), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
        PlatUiClick(GetDlgItem(d, IDCANCEL));
      },
      &modalFramed);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, Proc, 0), IDCANCEL);
  EXPECT_TRUE(modalFramed);
}

TEST_F(WinKeys, EditKeysAndADoubleClickSelectAsOnADesktop) {
  HWND edit = Item(kEdit);
  auto sel = [&] {
    DWORD a = 0, b = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    return std::to_string(a) + "-" + std::to_string(b);
  };
  ASSERT_TRUE(PlatUiFocus(edit));
  Key(VK_HOME);
  EXPECT_EQ(sel(), "0-0");
  Key(VK_RIGHT, MOD_CONTROL);  // a word on
  EXPECT_EQ(sel(), "3-3");
  Key(VK_END, MOD_SHIFT);
  EXPECT_EQ(sel(), "3-9");
  Key(VK_LEFT, MOD_SHIFT);
  EXPECT_EQ(sel(), "3-8");
  Key('C', MOD_CONTROL);
  EXPECT_EQ(std::u16string(PlatUiClipboardText()), u"copie");
  Key(VK_LEFT);  // collapses to the selection's start
  EXPECT_EQ(sel(), "3-3");
  Key('A', MOD_CONTROL);
  EXPECT_EQ(sel(), "0-9");
  // A double-click on "copies" selects that word, on "12" that one.
  RECT r;
  GetClientRect(edit, &r);
  ASSERT_TRUE(PlatUiMouseDoublePress(edit, POINT{r.right - 12, r.bottom / 2}));
  ASSERT_TRUE(PlatUiMouseRelease(edit, POINT{r.right - 12, r.bottom / 2}));
  ASSERT_TRUE(PlatUiMouseDoublePress(edit, POINT{6, r.bottom / 2}));
  EXPECT_EQ(sel(), "0-2");
  ASSERT_TRUE(PlatUiMouseRelease(edit, POINT{6, r.bottom / 2}));
  Key('X', MOD_CONTROL);
  WCHAR text[16] = {};
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(text), u" copies");
  EXPECT_EQ(std::u16string(PlatUiClipboardText()), u"12");
}

TEST_F(WinKeys, TheDropDownListOpensUnderItsComboWithAScrollBar) {
  HWND combo = Item(kCombo);
  RECT cr;
  GetWindowRect(combo, &cr);
  const int item = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  const int field = std::max(item, 20) + 4;
  const int rows = (cr.bottom - cr.top - field - 2) / item;  // the template's dropped height
  ASSERT_GT(rows, 2);
  ASSERT_LT(rows, 35);
  ASSERT_TRUE(PlatUiDropDown(combo, nullptr));
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  RECT place{};
  ASSERT_TRUE(PlatUiDropDownPicture(combo, &place, nullptr, 0));
  EXPECT_EQ(place.left, cr.left);
  EXPECT_EQ(place.top, cr.top + field);  // right under the field, not under the dropped rectangle
  EXPECT_EQ(place.bottom - place.top, rows * item + 2);
  EXPECT_EQ(place.right - place.left, cr.right - cr.left);
  // The picture shows the list over the dialog, its scroll bar's up arrow at the top right.
  Picture pic = Take(dlg);
  RECT dr;
  GetWindowRect(dlg, &dr);
  const int px = pic.client.x + place.right - dr.left, py = pic.client.y + place.top - dr.top;
  EXPECT_EQ(pic.At(px - 1, py + 5), GetSysColor(COLOR_WINDOWFRAME));
  EXPECT_EQ(pic.At(px - 4, py + 9), GetSysColor(COLOR_BTNFACE));  // the arrow button
  EXPECT_EQ(pic.At(pic.client.x + place.left - dr.left + 3, py + 2 + item / 2), GetSysColor(COLOR_HIGHLIGHT));
  // Wheel and keys scroll and light; Enter chooses.
  ASSERT_TRUE(PlatUiWheel(combo, POINT{5, 5}, -2));
  EXPECT_EQ(SendMessageW(combo, CB_GETTOPINDEX, 0, 0), 6);
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_END, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETTOPINDEX, 0, 0), 35 - rows);
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_UP, 0));
  g_log.clear();
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_RETURN, 0));  // the list takes Enter, not the dialog
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 33);
  EXPECT_EQ(g_log, std::vector<std::string>{"selchange"});
  // A click on an item chooses it; a click on the scroll bar only scrolls.
  SendMessageW(combo, CB_SETMINVISIBLE, 5, 0);
  ASSERT_TRUE(PlatUiDropDown(combo, nullptr));
  ASSERT_TRUE(PlatUiDropDownPicture(combo, &place, nullptr, 0));
  EXPECT_EQ(place.bottom - place.top, 5 * item + 2);
  const LONG w = place.right - place.left, h = place.bottom - place.top;
  const int top = static_cast<int>(SendMessageW(combo, CB_GETTOPINDEX, 0, 0));
  EXPECT_TRUE(PlatUiDropDownPointer(combo, POINT{w - 5, h - 5}, WM_LBUTTONDOWN));
  EXPECT_EQ(SendMessageW(combo, CB_GETTOPINDEX, 0, 0), top + 1);
  EXPECT_TRUE(PlatUiDropDownPointer(combo, POINT{10, 1 + item + item / 2}, WM_LBUTTONUP));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), top + 2);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  // Esc closes an open list and leaves the dialog open.
  ASSERT_TRUE(PlatUiDropDown(combo, nullptr));
  g_log.clear();
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_ESCAPE, 0));
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(g_log.empty());
  // Alt+Down opens it as F4 does, Alt+Up closes it again.
  ASSERT_EQ(GetFocus(), combo);
  Key(VK_DOWN, MOD_ALT);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  Key(VK_UP, MOD_ALT);
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_TRUE(IsWindow(dlg));
}

TEST_F(WinKeys, AListOpensUpwardWhenTheScreenHasNoRoomBelow) {
  HWND combo = Item(kCombo);
  RECT cr;
  GetWindowRect(combo, &cr);
  const int item = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
  const RECT screen{0, 0, 800, cr.top + 40};
  ASSERT_TRUE(PlatUiDropDown(combo, &screen));
  RECT place{};
  ASSERT_TRUE(PlatUiDropDownPicture(combo, &place, nullptr, 0));
  EXPECT_EQ(place.bottom, cr.top);
  EXPECT_GE(place.top, screen.top);
  EXPECT_EQ((place.bottom - place.top - 2) % item, 0);
  ASSERT_TRUE(PlatUiDropDown(combo, &screen));  // a second time closes it
  EXPECT_FALSE(PlatUiDropDownPicture(combo, &place, nullptr, 0));
}

// The focus rectangle: a dotted frame round the label of a focused check
// box, as the classic look draws it (every other pixel inverted).
TEST_F(WinKeys, AFocusedCheckBoxShowsTheFocusRectangle) {
  const FocusShown f = FocusComes(dlg, Item(kEdit), Item(kCheck), 15);  // right of the box
  EXPECT_GT(f.changed, 20);
  EXPECT_GT(f.dark, f.changed * 3 / 4);
}

// ---- The scroll-bar control ----------------------------------------------------
// A dialog with an edit and two scroll bars (0 to 100, at 50) whose procedure
// moves a bar as an application does and writes down what it was told.

constexpr int kBarEdit = 201, kHBar = 202, kVBar = 203;
const PLAT_DLGITEM kBarItems[] = {
    {kBarEdit, u"Edit", u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0, 5, 5, 60, 12},
    {kHBar, u"ScrollBar", nullptr, SBS_HORZ | WS_TABSTOP | WS_VISIBLE, 0, 5, 25, 100, 10},
    {kVBar, u"ScrollBar", nullptr, SBS_VERT | WS_TABSTOP | WS_VISIBLE, 0, 110, 5, 10, 80},
};
const PLAT_DLGTEMPLATE kBarTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 130, 95, u"Bars",
                                       sizeof kBarItems / sizeof kBarItems[0], kBarItems};

INT_PTR CALLBACK BarProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    for (int id : {kHBar, kVBar}) {
      SetScrollRange(GetDlgItem(dlg, id), SB_CTL, 0, 100, FALSE);
      SetScrollPos(GetDlgItem(dlg, id), SB_CTL, 50, FALSE);
    }
    return TRUE;
  }
  if (msg != WM_HSCROLL && msg != WM_VSCROLL) return FALSE;
  auto bar = reinterpret_cast<HWND>(lp);
  int pos = GetScrollPos(bar, SB_CTL);
  const char* names[] = {"line-", "line+", "page-", "page+", "thumb", "track", "top", "bottom", "end"};
  const int code = LOWORD(wp);
  switch (code) {
    case SB_LINEUP: pos -= 1; break;
    case SB_LINEDOWN: pos += 1; break;
    case SB_PAGEUP: pos -= 10; break;
    case SB_PAGEDOWN: pos += 10; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = static_cast<SHORT>(HIWORD(wp)); break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = 100; break;
  }
  SetScrollPos(bar, SB_CTL, pos, TRUE);
  g_log.push_back(std::string(msg == WM_HSCROLL ? "h " : "v ") + (code <= SB_ENDSCROLL ? names[code] : "?") + " " +
                  std::to_string(GetScrollPos(bar, SB_CTL)));
  return TRUE;
}

class WinBars : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    g_log.clear();
    dlg = CreateDialogIndirectParamW(nullptr, &kBarTemplate, nullptr, BarProc, 0);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    bar = GetDlgItem(dlg, kHBar);
    GetClientRect(bar, &r);
  }
  void TearDown() override { PlatUiReset(); }
  // A press and release of the left button at x along the horizontal bar.
  void ClickAt(LONG x) {
    const POINT pt{x, r.bottom / 2};
    ASSERT_TRUE(PlatUiMousePress(bar, pt));
    ASSERT_TRUE(PlatUiMouseRelease(bar, pt));
  }
  // The log since the last look, emptied.
  std::vector<std::string> Told() { return std::exchange(g_log, {}); }
  HWND dlg = nullptr, bar = nullptr;
  RECT r{};
};

// The arrows scroll a line, the track a page towards the pointer, a dragged
// thumb tells where it goes, and each ends with SB_ENDSCROLL; the bar takes
// the focus from the click and the keys then scroll it; a disabled bar does nothing.
TEST_F(WinBars, ClicksDragsAndKeysReachTheDialog) {
  const LONG side = r.bottom;  // an arrow is as long as the bar is broad
  ClickAt(r.right - side / 2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h line+ 51", "h end 51"}));
  EXPECT_EQ(GetFocus(), bar);
  ClickAt(side / 2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h line- 50", "h end 50"}));
  ClickAt(r.right - side - 2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h page+ 60", "h end 60"}));
  ClickAt(side + 2);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h page- 50", "h end 50"}));

  // The thumb, in the middle of the track, dragged to the right end.
  ASSERT_TRUE(PlatUiDrag(bar, POINT{r.right / 2, side / 2}, POINT{r.right - 1, side / 2}));
  std::vector<std::string> drag = Told();
  ASSERT_GE(drag.size(), 3u);
  EXPECT_EQ(drag.front().substr(0, 8), "h track ");
  EXPECT_EQ(std::vector<std::string>(drag.end() - 3, drag.end()),
            (std::vector<std::string>{"h track 100", "h thumb 100", "h end 100"}));

  const struct {
    UINT vk;
    const char* told;
  } keys[] = {{VK_HOME, "h top 0"},     {VK_RIGHT, "h line+ 1"}, {VK_NEXT, "h page+ 11"}, {VK_END, "h bottom 100"},
              {VK_PRIOR, "h page- 90"}, {VK_LEFT, "h line- 89"}, {VK_UP, "h line- 88"}, {VK_DOWN, "h line+ 89"}};
  for (const auto& k : keys) {
    ASSERT_TRUE(PlatUiKeyPress(dlg, k.vk, 0));
    const std::string end = std::string(k.told).substr(std::string(k.told).rfind(' '));
    EXPECT_EQ(Told(), (std::vector<std::string>{k.told, "h end" + end})) << k.vk;
  }
  // Tab goes on to the vertical bar, which tells its parent by WM_VSCROLL.
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_TAB, 0));
  ASSERT_EQ(GetFocus(), GetDlgItem(dlg, kVBar));
  ASSERT_TRUE(PlatUiKeyPress(dlg, VK_DOWN, 0));
  EXPECT_EQ(Told(), (std::vector<std::string>{"v line+ 51", "v end 51"}));

  // Disabled, the bar (the pointer cannot reach it) takes no key.
  EnableWindow(bar, FALSE);
  SendMessageW(bar, WM_KEYDOWN, VK_RIGHT, 1);
  SendMessageW(bar, WM_KEYUP, VK_RIGHT, 1);
  EXPECT_FALSE(PlatUiMousePress(bar, POINT{r.right - side / 2, side / 2}));
  EXPECT_TRUE(Told().empty());
}

// An arrow held down scrolls again at each tick of its timer, not while the
// pointer is off it, and no more once released; the track held down pages
// until the thumb reaches the pointer.
TEST_F(WinBars, AnArrowOrTheTrackHeldDownScrollsAgain) {
  const LONG side = r.bottom;
  const POINT arrow{r.right - side / 2, side / 2};
  ASSERT_TRUE(PlatUiMousePress(bar, arrow));
  PlatUiFireTimers(bar);
  PlatUiFireTimers(bar);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h line+ 51", "h line+ 52", "h line+ 53"}));
  ASSERT_TRUE(PlatUiMouseMove(bar, POINT{r.right / 2, side / 2}));
  PlatUiFireTimers(bar);
  EXPECT_TRUE(Told().empty());
  ASSERT_TRUE(PlatUiMouseMove(bar, arrow));
  PlatUiFireTimers(bar);
  ASSERT_TRUE(PlatUiMouseRelease(bar, arrow));
  EXPECT_EQ(PlatUiFireTimers(bar), 0u);
  EXPECT_EQ(Told(), (std::vector<std::string>{"h line+ 54", "h end 54"}));

  // The track near the right end: pages to 64, 74, ... until the thumb is under the pointer.
  const POINT track{r.right - side - 2, side / 2};
  ASSERT_TRUE(PlatUiMousePress(bar, track));
  for (int i = 0; i < 12; ++i) PlatUiFireTimers(bar);
  ASSERT_TRUE(PlatUiMouseRelease(bar, track));
  const std::vector<std::string> paged = Told();
  ASSERT_GE(paged.size(), 4u);
  EXPECT_LT(paged.size(), 12u);
  EXPECT_EQ(paged.front(), "h page+ 64");
  EXPECT_EQ(paged.back().substr(0, 6), "h end ");
}

// A focused bar shows the focus rectangle on its thumb's face.
TEST_F(WinBars, AFocusedBarShowsTheFocusRectangleOnItsThumb) {
  const FocusShown f = FocusComes(dlg, GetDlgItem(dlg, kBarEdit), bar);
  EXPECT_GT(f.changed, 8);
  EXPECT_GT(f.dark, f.changed * 3 / 4);
  // The thumb of position 50 of 0 to 100, as long as the bar is broad, between the arrows.
  const LONG side = r.bottom, thumb = side + (r.right - 3 * side) / 2;
  EXPECT_GE(f.box.left, thumb);
  EXPECT_LE(f.box.right, thumb + side);
}

// A message box opened while a queued action runs: its picture shows the
// standard icon of its type, and its owner's caption turns inactive.
struct BoxLook {
  HWND owner;
  Picture box, owner_;
};

void LookAtBox(HWND box, void* context) {
  auto* look = static_cast<BoxLook*>(context);
  look->box = Take(box);
  look->owner_ = Take(look->owner);
}

TEST_F(WinKeys, MessageBoxesShowTheirIconAndTheOwnerTurnsInactive) {
  struct Case {
    UINT type;
    COLORREF colour;  // the icon's own colour near its middle
  };
  const Case cases[] = {{MB_ICONHAND, RGB(255, 0, 0)}, {MB_ICONEXCLAMATION, RGB(255, 255, 0)},
                        {MB_ICONASTERISK, RGB(0, 0, 255)}, {MB_ICONQUESTION, RGB(0, 0, 255)}};
  for (const Case& c : cases) {
    BoxLook look{dlg, {}, {}};
    PlatUiQueueMessageBoxAction(LookAtBox, &look);
    EXPECT_EQ(MessageBoxW(dlg, u"text", u"caption", MB_OKCANCEL | c.type), IDOK);
    ASSERT_GT(look.box.width, 0);
    // The icon stands 12 pixels into the client area.
    int found = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) found += look.box.At(look.box.client.x + 12 + x, look.box.client.y + 12 + y) == c.colour;
    EXPECT_GT(found, 20) << c.type;
    EXPECT_EQ(look.owner_.At(10, 5), GetSysColor(COLOR_INACTIVECAPTION));
  }
  EXPECT_EQ(PlatUiUnansweredCount(), 4u);  // the action chose nothing
  EXPECT_EQ(Take(dlg).At(10, 5), GetSysColor(COLOR_ACTIVECAPTION));
}

}  // namespace
