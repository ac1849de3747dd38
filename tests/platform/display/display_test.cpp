// The desktop display on a private Xvfb server: the person's clicks, typing
// and keys reach a modal dialog through the desktop, the desktop shows the
// very picture a snapshot writes, a message box asks the person, keys typed
// as a window closes reach the window under it, a popup menu shows and is chosen from, the driver's document sheet is walked with
// the keyboard and its lists opened, the Form page's file dialog is used
// with the keyboard, and timers keep their periods.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/display/display.h"
#include "support/driverdir.h"
#include "tools/zt_run.h"
#include "win/compstui.h"
#include "win/devmode.h"
#include "win/winddiui.h"
#include "win/wingdi.h"
#include "support/wait.h"
#include "win/commctrl.h"
#include "win/platui.h"
// Last: it brings Xlib's macros.
#include "support/xdesktop.h"

namespace {

using zt::test::Rgb;
using zt::test::XWindowFound;

zt::test::Xvfb* g_x = nullptr;
PLATDISPLAY_OPEN g_open = nullptr;
PLATDISPLAY_CLOSE g_close = nullptr;
std::string g_skip;

class Display : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    g_x = new zt::test::Xvfb();
    if (!g_x->reason().empty()) {
      g_skip = g_x->reason();
      return;
    }
    std::string lib = std::string(ZT_BIN_DIR) + "/" + PLATDISPLAY_LIBRARY;
    void* h = dlopen(lib.c_str(), RTLD_NOW);
    if (!h) {
      g_skip = "the display library was not built (no SDL2)";
      return;
    }
    g_open = reinterpret_cast<PLATDISPLAY_OPEN>(dlsym(h, "PlatDisplayOpen"));
    g_close = reinterpret_cast<PLATDISPLAY_CLOSE>(dlsym(h, "PlatDisplayClose"));
    char error[256] = {};
    ASSERT_TRUE(g_open && g_close);
    ASSERT_TRUE(g_open(error, sizeof error)) << error;
  }
  static void TearDownTestSuite() {
    if (g_close && g_skip.empty()) g_close();
    delete g_x;
    g_x = nullptr;
  }
  void SetUp() override {
    if (!g_skip.empty()) GTEST_SKIP() << g_skip;
    PlatUiReset();
  }
};

// Ends a modal loop that the desktop did not end in time (a broken xdotool
// would otherwise leave the test waiting): the desktop's quit cancels it. The
// time is the longest a case may take on a loaded machine, within CTest's
// limit of the test.
constexpr int kLongestCaseSeconds = 420;
class Watchdog {
 public:
  Watchdog()
      : thread_([this] {
          for (int i = 0; i < kLongestCaseSeconds * 10 && !done_; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
          if (!done_) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
          }
        }) {}
  ~Watchdog() {
    done_ = true;
    thread_.join();
  }

 private:
  std::atomic<bool> done_{false};
  std::thread thread_;
};

constexpr int kEdit = 101, kCheck = 102;
const PLAT_DLGITEM kItems[] = {
    {IDC_STATIC, u"Static", u"部数(&C):", WS_VISIBLE, 0, 8, 10, 40, 10},
    {kEdit, u"Edit", u"7", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 50, 8, 60, 14},
    {kCheck, u"Button", u"両面(&D)", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 8, 30, 100, 12},
    {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 60, 50, 14},
    {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP, 0, 115, 60, 50, 14},
};
const PLAT_DLGTEMPLATE kDialog = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0,
                                  0, 0, 175, 82, u"Display test", 5, kItems};

struct Seen {
  std::u16string copies;
  UINT duplex = 0;
};

INT_PTR CALLBACK DialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(dlg, DWLP_USER, lp);
    return TRUE;
  }
  if (msg == WM_COMMAND && (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL)) {
    auto* seen = reinterpret_cast<Seen*>(GetWindowLongPtrW(dlg, DWLP_USER));
    WCHAR text[32] = {};
    GetDlgItemTextW(dlg, kEdit, text, 32);
    seen->copies = text;
    seen->duplex = IsDlgButtonChecked(dlg, kCheck);
    EndDialog(dlg, LOWORD(wp));
    return TRUE;
  }
  return FALSE;
}

// What the person does on the desktop once the window shows, and what the
// desktop showed first.
struct Person {
  std::string title;
  POINT edit{}, check{};
  Rgb snapshot;
  Rgb screenshot;
  std::unique_ptr<zt::test::DesktopWatch> watch;  // from before the dialog shows
  int replaced = 0;  // desktop windows gone after they showed, while the dialog was open and drawn
  bool found = false;
  std::thread thread;
};

void ActThroughTheDesktop(HWND dlg, void* context) {
  auto* p = static_cast<Person*>(context);
  p->edit = zt::test::PictureCentre(dlg, GetDlgItem(dlg, kEdit));
  p->check = zt::test::PictureCentre(dlg, GetDlgItem(dlg, kCheck));
  std::string png = (std::filesystem::temp_directory_path() / ("zt-display-" + std::to_string(getpid()) + ".png"));
  ASSERT_TRUE(PlatUiSnapshot(dlg, png.c_str()));
  p->snapshot = zt::test::ReadPng(png);
  std::filesystem::remove(png);
  p->watch = std::make_unique<zt::test::DesktopWatch>();
  p->thread = std::thread([p] {
    XWindowFound w;
    p->found = zt::test::WaitForWindow(p->title, &w);
    if (!p->found) return;
    p->screenshot = zt::test::ScreenshotMatching(w, p->snapshot);
    p->replaced = p->watch->ShownThenGone();
    auto at = [&](POINT pt) { return std::to_string(w.x + pt.x) + " " + std::to_string(w.y + pt.y); };
    zt::test::XDo("mousemove " + at(p->edit) + " click 1 key End BackSpace type 42");
    // (type takes the rest of its command line as the text)
    zt::test::XDo("mousemove " + at(p->check) + " click 1 key Return");
  });
}

TEST_F(Display, ClicksTypingAndEnterReachTheDialogThroughTheDesktop) {
  Person person;
  person.title = "Display test";
  Seen seen;
  PlatUiQueueAction(ActThroughTheDesktop, &person);
  INT_PTR result;
  {
    Watchdog dog;
    result = DialogBoxIndirectParamW(nullptr, &kDialog, nullptr, DialogProc, reinterpret_cast<LPARAM>(&seen));
  }
  if (person.thread.joinable()) person.thread.join();
  ASSERT_TRUE(person.found) << "the dialog never showed on the desktop";
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen.copies, u"42");
  EXPECT_EQ(seen.duplex, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  // The desktop shows exactly the picture the snapshot wrote.
  ASSERT_GT(person.snapshot.width, 0);
  EXPECT_EQ(person.screenshot.width, person.snapshot.width);
  EXPECT_EQ(person.screenshot.height, person.snapshot.height);
  EXPECT_TRUE(person.screenshot == person.snapshot) << "the screenshot differs from the snapshot";
  // The dialog showed as one desktop window, the one the person found, clicked and typed into.
  ASSERT_TRUE(person.watch && person.watch->watching());
  EXPECT_EQ(person.replaced, 0) << "the dialog's desktop window was replaced by another after it showed";
}

// Esc cancels; Tab moves to the next control and selects an edit's text, so
// typing replaces it; Alt+D is the check box's access key.
void KeysOnly(HWND, void* context) {
  auto* p = static_cast<Person*>(context);
  p->thread = std::thread([p] {
    XWindowFound w;
    p->found = zt::test::WaitForKeyboard(p->title, &w);
    if (!p->found) return;
    zt::test::XDo("key Tab Tab Tab Tab type 9");
    zt::test::XDo("key alt+d Escape");
  });
}

TEST_F(Display, TabAccessKeysAndEscapeWorkAsInADialog) {
  Person person;
  person.title = "Display test";
  Seen seen;
  PlatUiQueueAction(KeysOnly, &person);
  INT_PTR result;
  {
    Watchdog dog;
    result = DialogBoxIndirectParamW(nullptr, &kDialog, nullptr, DialogProc, reinterpret_cast<LPARAM>(&seen));
  }
  if (person.thread.joinable()) person.thread.join();
  ASSERT_TRUE(person.found);
  EXPECT_EQ(result, IDCANCEL);
  // The focus starts on the edit; four Tabs come round to it again.
  EXPECT_EQ(seen.copies, u"9");
  EXPECT_EQ(seen.duplex, static_cast<UINT>(BST_CHECKED));
}

TEST_F(Display, AMessageBoxWithNothingQueuedAsksThePerson) {
  // A Yes/No box has no Cancel, so the watchdog's close cannot end it: the
  // person answers once the box has the keyboard, and again should it still
  // be there after a while.
  std::thread person([] {
    XWindowFound w;
    for (int tries = 0; tries < 3 && zt::test::WaitForKeyboard("Box test", &w); ++tries) {
      zt::test::XDo("key alt+y");
      if (zt::test::WaitForWindowToGo("Box test", zt::test::kDesktopWait / 3)) return;
    }
  });
  int answer;
  {
    Watchdog dog;
    answer = MessageBoxW(nullptr, u"上書きしますか?", u"Box test", MB_YESNO | MB_DEFBUTTON2);
  }
  person.join();
  EXPECT_EQ(answer, IDYES);
  PLATUI_MSGBOX box{};
  ASSERT_TRUE(PlatUiMessageBox(0, &box));
  EXPECT_TRUE(box.answered);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// ---- Keys typed as a window closes -------------------------------------------------

// The dialog of the walk above with a question and a dialog of its own. After
// each the dialog works on a moment, as the file dialog lists its folder again
// after its question's No: keys typed meanwhile wait for it.
constexpr int kAsk = 104, kMore = 105;
constexpr auto kWorkAfter = std::chrono::milliseconds(700);
const PLAT_DLGITEM kAskItems[] = {
    kItems[0], kItems[1], kItems[2],
    {kAsk, u"Button", u"確認(&Q)", WS_VISIBLE | WS_TABSTOP, 0, 115, 8, 50, 14},
    {kMore, u"Button", u"詳細(&M)", WS_VISIBLE | WS_TABSTOP, 0, 115, 28, 50, 14},
    kItems[3], kItems[4],
};
const PLAT_DLGTEMPLATE kAskDialog = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                     0, 0, 0, 175, 82, u"Ask dialog", 7, kAskItems};
std::atomic<int> g_worked{0};  // how often the dialog's work has ended

INT_PTR CALLBACK AskDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_COMMAND && LOWORD(wp) == kAsk) {
    // No: on with the edit, the caret at the end of its text.
    if (MessageBoxW(dlg, u"作成しますか?", u"Ask test", MB_YESNO) == IDNO) {
      SetFocus(GetDlgItem(dlg, kEdit));
      SendDlgItemMessageW(dlg, kEdit, EM_SETSEL, 100, 100);
    }
    std::this_thread::sleep_for(kWorkAfter);
    ++g_worked;
    return TRUE;
  }
  if (msg == WM_COMMAND && LOWORD(wp) == kMore) {
    Seen inner;
    DialogBoxIndirectParamW(nullptr, &kDialog, dlg, DialogProc, reinterpret_cast<LPARAM>(&inner));
    std::this_thread::sleep_for(kWorkAfter);
    ++g_worked;
    return TRUE;
  }
  return DialogProc(dlg, msg, wp, lp);
}

// Keys typed on as a question or dialog closes reach the window that is
// active once it has gone: the letters after the question's No (its access
// key, typed) at once, and those typed as soon as it has left the desktop;
// Alt+D as soon as the dialog over it has left after Escape.
TEST_F(Display, KeysTypedAsAWindowClosesReachTheWindowUnderIt) {
  int asked = 0;
  bool opened = false;
  g_worked = 0;
  // Each round once the dialog's work after the last has ended.
  auto worked = [](int rounds) { return zttest::WaitUntil([&] { return g_worked >= rounds; }, zt::test::kDesktopWait); };
  std::thread person([&] {
    XWindowFound w;
    if (!zt::test::WaitForKeyboard("Ask dialog", &w)) return;
    for (const char* keys : {"key n type --delay 0 abc", "key n"}) {
      if (!worked(asked)) return;
      zt::test::XDo("key alt+q");
      if (!zt::test::WaitForKeyboard("Ask test", &w)) return;
      ++asked;
      zt::test::XDo(keys);
      if (!zt::test::WaitForWindowToGo("Ask test")) return;
    }
    zt::test::XDo("type --delay 0 def");
    if (worked(2)) zt::test::XDo("key alt+m");
    opened = zt::test::WaitForKeyboard("Display test", &w);
    if (opened && zt::test::XDo("key Escape") && zt::test::WaitForWindowToGo("Display test")) zt::test::XDo("key alt+d");
    worked(3);
    zt::test::XDo("key Escape");
  });
  Seen seen;
  INT_PTR result;
  {
    Watchdog dog;
    result = DialogBoxIndirectParamW(nullptr, &kAskDialog, nullptr, AskDialogProc, reinterpret_cast<LPARAM>(&seen));
  }
  person.join();
  ASSERT_EQ(asked, 2) << "the question did not show on the desktop";
  ASSERT_TRUE(opened) << "the dialog over it never showed on the desktop";
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(seen.copies, u"7abcdef") << "the keys typed as the question closed";
  EXPECT_EQ(seen.duplex, static_cast<UINT>(BST_CHECKED)) << "the key typed as the dialog closed";
  PLATUI_MSGBOX box{};
  for (UINT i = 0; i < 2; ++i) {
    ASSERT_TRUE(PlatUiMessageBox(i, &box));
    EXPECT_EQ(box.answer, IDNO);
  }
}

// ---- Popup menus ----------------------------------------------------------------

constexpr int kMenuButton = 103;
const PLAT_DLGITEM kMenuItems[] = {
    {kMenuButton, u"Button", u"設定(&K)...", WS_VISIBLE | WS_TABSTOP, 0, 30, 10, 80, 14},
    {IDCANCEL, u"Button", u"閉じる", WS_VISIBLE | WS_TABSTOP, 0, 115, 60, 50, 14},
};
const PLAT_DLGTEMPLATE kMenuDialog = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                      0, 0, 0, 175, 82, u"Menu test", 2, kMenuItems};
enum : UINT { kHeading = 10, kSave = 11, kRecall = 12, kOff = 13, kOrganise = 14 };

// What the menu showed and what was chosen from it.
struct MenuSeen {
  std::vector<UINT> choices;
  Rgb picture;                 // the menu as the window system composes it
  std::vector<RECT> items;     // in that picture
  POINT button{};              // in the dialog's picture
  Rgb dialog;                  // the dialog as the window system composes it
  std::atomic<bool> composed{false};
  std::atomic<int> opened{0}, closed{0};  // how often the menu opened, and closed again
};

// The dialog's picture as it opens: the desktop shows it once it is drawn.
void ComposeMenuDialog(HWND dlg, void* context) {
  auto* seen = static_cast<MenuSeen*>(context);
  std::string png = (std::filesystem::temp_directory_path() / ("zt-menu-" + std::to_string(getpid()) + ".png"));
  if (PlatUiSnapshot(dlg, png.c_str())) seen->dialog = zt::test::ReadPng(png);
  std::filesystem::remove(png);
  seen->composed = true;
}

Rgb ToRgb(const std::vector<uint8_t>& bgrx, int width, int height) {
  Rgb p;
  p.width = width;
  p.height = height;
  for (size_t i = 0; i + 3 < bgrx.size(); i += 4) {
    p.bytes.push_back(bgrx[i + 2]);
    p.bytes.push_back(bgrx[i + 1]);
    p.bytes.push_back(bgrx[i]);
  }
  return p;
}

INT_PTR CALLBACK MenuDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* seen = reinterpret_cast<MenuSeen*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      reinterpret_cast<MenuSeen*>(lp)->button = zt::test::PictureCentre(dlg, GetDlgItem(dlg, kMenuButton));
      return TRUE;
    case WM_MEASUREITEM: {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      mis->itemWidth = 140;
      mis->itemHeight = 22;
      return TRUE;
    }
    case WM_DRAWITEM: {
      // The owner-drawn heading: white text on dark blue.
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      HBRUSH b = CreateSolidBrush(RGB(0, 0, 128));
      FillRect(dis->hDC, &dis->rcItem, b);
      DeleteObject(b);
      SetTextColor(dis->hDC, RGB(255, 255, 255));
      SetBkMode(dis->hDC, TRANSPARENT);
      RECT r = dis->rcItem;
      DrawTextW(dis->hDC, u"設定の保存／呼出", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      } else if (LOWORD(wp) == kMenuButton) {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_OWNERDRAW | MF_DISABLED, kHeading, nullptr);
        AppendMenuW(menu, MF_STRING, kSave, u"保存(&S)...");
        AppendMenuW(menu, MF_STRING, kRecall, u"呼出(&R)...");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_STRING | MF_GRAYED, kOff, u"使えない項目");
        AppendMenuW(menu, MF_STRING, kOrganise, u"整理(&O)...");
        int w = 0, h = 0;
        PlatUiComposeMenu(menu, dlg, -1, nullptr, 0, &w, &h);
        std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
        PlatUiComposeMenu(menu, dlg, -1, pixels.data(), static_cast<UINT>(pixels.size()), &w, &h);
        seen->picture = ToRgb(pixels, w, h);
        seen->items.assign(6, RECT{});
        for (UINT i = 0; i < 6; ++i) PlatUiMenuItemRect(menu, dlg, i, &seen->items[i]);
        RECT r;
        GetWindowRect(GetDlgItem(dlg, kMenuButton), &r);
        ++seen->opened;
        seen->choices.push_back(static_cast<UINT>(
            TrackPopupMenu(menu, TPM_CENTERALIGN | TPM_RETURNCMD, (r.left + r.right) / 2, r.bottom + 2, 0, dlg,
                           nullptr)));
        DestroyMenu(menu);
        ++seen->closed;
      }
      return TRUE;
  }
  return FALSE;
}

// The menu opens under its button on the desktop, showing the picture the
// window system composes (the owner's own item included); the keys choose
// the second item that can be chosen, passing over the disabled heading;
// a click on a grey item chooses nothing, a click on an enabled one chooses it.
TEST_F(Display, APopupMenuShowsOnTheDesktopAndThePersonChooses) {
  MenuSeen seen;
  Rgb screenshot;
  bool found = false, menuFound = false;
  std::thread person([&] {
    XWindowFound w, menu;
    found = zt::test::WaitForWindow("Menu test", &w);
    if (!found) return;
    auto at = [](const XWindowFound& win, int x, int y) {
      return std::to_string(win.x + x) + " " + std::to_string(win.y + y);
    };
    // The dialog takes input once it is drawn.
    if (zttest::WaitUntil([&] { return seen.composed.load(); })) zt::test::ScreenshotMatching(w, seen.dialog);
    zt::test::XDo("mousemove " + at(w, seen.button.x, seen.button.y) + " click 1");
    menuFound = zt::test::WaitForWindow("#32768", &menu);
    if (!menuFound) {
      zt::test::XDo("key Escape");
      return;
    }
    screenshot = zt::test::ScreenshotMatching(menu, seen.picture);
    zt::test::XDo("key Down Down Return");
    // Once the dialog has the menu's choice, the button opens it again.
    zttest::WaitUntil([&] { return seen.closed >= 1; }, zt::test::kDesktopWait);
    zt::test::XDo("click 1");
    if (!zttest::WaitUntil([&] { return seen.opened >= 2; }, zt::test::kDesktopWait) ||
        !zt::test::WaitForWindow("#32768", &menu)) {
      zt::test::XDo("key Escape");
      return;
    }
    zt::test::ScreenshotMatching(menu, seen.picture);  // drawn: it takes the pointer
    auto centre = [&](int i) {
      const RECT& r = seen.items[static_cast<size_t>(i)];
      return at(menu, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    zt::test::XDo("mousemove " + centre(4) + " click 1 mousemove " + centre(5) + " click 1");
    zttest::WaitUntil([&] { return seen.closed >= 2; }, zt::test::kDesktopWait);
    zt::test::XDo("key Escape");
  });
  PlatUiQueueAction(ComposeMenuDialog, &seen);
  INT_PTR result;
  {
    Watchdog dog;
    result = DialogBoxIndirectParamW(nullptr, &kMenuDialog, nullptr, MenuDialogProc, reinterpret_cast<LPARAM>(&seen));
  }
  person.join();
  ASSERT_TRUE(found) << "the dialog never showed on the desktop";
  ASSERT_TRUE(menuFound) << "the menu never showed on the desktop";
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(seen.choices, (std::vector<UINT>{kRecall, kOrganise}));
  ASSERT_GT(seen.picture.width, 0);
  EXPECT_EQ(screenshot.width, seen.picture.width);
  EXPECT_EQ(screenshot.height, seen.picture.height);
  EXPECT_TRUE(screenshot == seen.picture) << "the menu on the desktop differs from its composed picture";
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// ---- The whole sheet as a person walks it on the desktop ------------------------
// The sheet runs in this process with the display open; a timer on the
// window system's thread writes down what the person cannot see from the
// outside (the focus, the page, an edit's selection), and the person waits
// for each step's effect there instead of sleeping.

constexpr char kPrinter[] = "VARDEN TRUSELO ZD-735";
constexpr int kCopiesEdit = 103;  // on the Setup page

struct ComboSeen {
  RECT picture{};  // in the sheet's picture
  int field = 0, itemHeight = 0, rows = 0;  // rows: what the list may show at most
  XWindowFound list;
  bool opened = false;
};

struct Walk {
  std::mutex m;
  HWND sheet = nullptr;
  int focusId = 0, page = 0, copiesLength = 0;
  DWORD selA = 0, selB = 0;
  bool focusIsCheck = false;  // a check box with a text, which the focus rectangle goes round
  RECT focusPicture{};
  std::vector<ComboSeen> combos;
  POINT copies{};
  std::string title;
  Rgb snapshot;
  // What the person found.
  bool shown = false, doubleClicked = false, checkJudged = false, focusRectangle = false;
  XWindowFound window;  // the sheet's desktop window: its picture
  int startFocus = 0;
  std::vector<int> tabbed;
  std::vector<int> pages;
  std::thread person;
};
Walk* g_walk = nullptr;

using zt::test::PictureRect;

void CALLBACK Sample(HWND, UINT, UINT_PTR, DWORD) {
  Walk& k = *g_walk;
  std::lock_guard<std::mutex> lock(k.m);
  HWND f = GetFocus();
  k.focusId = f ? GetDlgCtrlID(f) : 0;
  k.page = PlatUiSheetCurrentPage(k.sheet);
  WCHAR cls[32] = {};
  if (f) GetClassNameW(f, cls, 32);
  const std::u16string c = cls;
  k.focusIsCheck = c == u"Button" && (GetWindowLongW(f, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX &&
                   GetWindowTextLengthW(f) > 0;
  if (f) k.focusPicture = PictureRect(k.sheet, f);
  if (c == u"Edit") {
    SendMessageW(f, EM_GETSEL, reinterpret_cast<WPARAM>(&k.selA), reinterpret_cast<LPARAM>(&k.selB));
    k.copiesLength = GetWindowTextLengthW(f);
  }
}

// Waits for what a timer on the window system's thread wrote down (under
// sampled.m) to satisfy test.
template <class Sampled, class Test>
bool WaitFor(Sampled& sampled, Test test) {
  return zttest::WaitUntil([&] {
    std::lock_guard<std::mutex> lock(sampled.m);
    return test(sampled);
  }, zt::test::kDesktopWait);
}

// Whether the desktop shows the dotted focus frame in r of the window w's
// picture: the face colour inverted, every other pixel.
bool ShowsFocusRectangle(const XWindowFound& w, const RECT& r) {
  const Rgb shot = zt::test::Screenshot(w.window, w.width, w.height);
  int dotted = 0;
  for (int y = r.top; y < r.bottom && y < shot.height; ++y)
    for (int x = r.left; x < r.right && x < shot.width; ++x) {
      const uint8_t* p = &shot.bytes[(static_cast<size_t>(y) * shot.width + x) * 3];
      dotted += p[0] == 63 && p[1] == 63 && p[2] == 63;
    }
  return dotted > 10;
}

void PersonWalks(Walk* k) {
  XWindowFound w;
  k->shown = zt::test::WaitForWindow(k->title, &w);
  if (!k->shown) return;
  k->window = w;
  zt::test::ScreenshotMatching(w, k->snapshot);  // drawn: it takes input
  auto at = [&](int x, int y) { return std::to_string(w.x + x) + " " + std::to_string(w.y + y); };
  // Each list opens and is closed again by Esc; the next is clicked once it has gone.
  for (ComboSeen& c : k->combos) {
    zt::test::XDo("mousemove " + at((c.picture.left + c.picture.right) / 2, c.picture.top + c.field / 2) +
                  " click 1");
    c.opened = zt::test::WaitForWindow("ComboLBox", &c.list);
    if (!c.opened || !zt::test::XDo("key Escape") || !zt::test::WaitForWindowToGo("ComboLBox")) break;
  }
  // A double-click selects the copies; typing replaces them (the page changes: Apply can be reached).
  zt::test::XDo("mousemove " + at(k->copies.x, k->copies.y) + " click --repeat 2 --delay 60 1");
  k->doubleClicked = WaitFor(*k, [](Walk& s) { return s.selA == 0 && s.selB > 0 && s.selB == DWORD(s.copiesLength); });
  zt::test::XDo("type 2");
  // Tab round the sheet to the copies box again.
  int start = 0;
  {
    std::lock_guard<std::mutex> lock(k->m);
    start = k->startFocus = k->focusId;
  }
  for (int i = 0; i < 80; ++i) {
    int before = 0;
    {
      std::lock_guard<std::mutex> lock(k->m);
      before = k->focusId;
    }
    zt::test::XDo("key Tab");
    if (!WaitFor(*k, [&](Walk& s) { return s.focusId != before; })) break;
    RECT check{};
    bool isCheck = false;
    {
      std::lock_guard<std::mutex> lock(k->m);
      k->tabbed.push_back(k->focusId);
      isCheck = k->focusIsCheck;
      check = k->focusPicture;
      if (k->focusId == start) break;
    }
    // The first check box the focus reaches shows it once the desktop has its picture.
    if (isCheck && !k->checkJudged) {
      k->checkJudged = true;
      k->focusRectangle = zttest::WaitUntil([&] { return ShowsFocusRectangle(w, check); }, zt::test::kDesktopWait,
                                            std::chrono::milliseconds(50));
    }
  }
  // The pages by Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp.
  for (const char* keys : {"ctrl+Tab", "ctrl+shift+Tab", "ctrl+Next", "ctrl+Prior"}) {
    int before = 0;
    {
      std::lock_guard<std::mutex> lock(k->m);
      before = k->page;
    }
    zt::test::XDo(std::string("key ") + keys);
    WaitFor(*k, [&](Walk& s) { return s.page != before; });
    std::lock_guard<std::mutex> lock(k->m);
    k->pages.push_back(k->page);
  }
  zt::test::EscapeUntilGone(k->title, 3);
}

void StartWalk(HWND sheet, void* context) {
  auto* k = static_cast<Walk*>(context);
  k->sheet = sheet;
  k->title = zt::test::WindowTitle(sheet);
  HWND page = PlatUiSheetPage(sheet, 0);
  k->copies = zt::test::PictureCentre(sheet, PlatUiFindControl(page, kCopiesEdit));
  for (HWND c = GetWindow(page, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR cls[32] = {};
    GetClassNameW(c, cls, 32);
    if (std::u16string(cls) != u"ComboBox" || !IsWindowVisible(c) || !IsWindowEnabled(c)) continue;
    ComboSeen seen;
    seen.picture = PictureRect(sheet, c);
    seen.itemHeight = static_cast<int>(SendMessageW(c, CB_GETITEMHEIGHT, 0, 0));
    seen.field = std::max(seen.itemHeight, 20) + 4;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    EXPECT_TRUE(GetComboBoxInfo(c, &info));
    const int count = static_cast<int>(SendMessageW(c, CB_GETCOUNT, 0, 0));
    // As many rows as the dropped height holds, at least eight, no more than the items.
    seen.rows = std::min(count, std::max(8, (static_cast<int>(seen.picture.bottom - seen.picture.top) - seen.field - 2) /
                                                std::max(1, seen.itemHeight)));
    k->combos.push_back(seen);
  }
  std::string png = std::filesystem::temp_directory_path() / ("zt-walk-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(PlatUiSnapshot(sheet, png.c_str()));
  k->snapshot = zt::test::ReadPng(png);
  std::filesystem::remove(png);
  SetTimer(sheet, 0x5A17, 20, Sample);
  k->person = std::thread(PersonWalks, k);
}

TEST_F(Display, APersonWalksTheWholeSheetWithTheKeyboardAndOpensEveryList) {
  zttest::TempMachine m(false);
  ASSERT_EQ(zttest::RunZt(m, {"install", "--printer", kPrinter}).status, 0);
  PlatUiReset();
  Walk walk;
  g_walk = &walk;
  bool opened = false;
  {
    Watchdog dog;
    opened = zttest::OpenInstalledDocumentSheet(std::u16string(kPrinter, kPrinter + std::strlen(kPrinter)),
                                                StartWalk, &walk);
  }
  if (walk.person.joinable()) walk.person.join();
  g_walk = nullptr;
  ASSERT_TRUE(opened) << "the printer or its ZT735UI1.DLL cannot be opened";
  ASSERT_TRUE(walk.shown) << "the sheet never showed on the desktop";
  // Each list lies right under its combo box's field (or right above it),
  // at least as wide as the combo box (wider for a long choice) and no
  // taller than its rows.
  ASSERT_FALSE(walk.combos.empty());
  for (const ComboSeen& c : walk.combos) {
    ASSERT_TRUE(c.opened) << "a list did not open";
    EXPECT_GE(c.list.width, c.picture.right - c.picture.left);
    EXPECT_LE(c.list.height, c.rows * c.itemHeight + 2);
    EXPECT_GT(c.list.height, c.itemHeight);
  }
  // Each list lies right under its field, or right above the combo box.
  const XWindowFound& w = walk.window;
  for (const ComboSeen& c : walk.combos) {
    EXPECT_EQ(c.list.x, w.x + c.picture.left);
    const bool under = c.list.y == w.y + c.picture.top + c.field;
    const bool over = c.list.y + c.list.height == w.y + c.picture.top;
    EXPECT_TRUE(under || over) << "a list opened away from its combo box: at " << c.list.y << " (" << c.list.height
                               << " high), the combo box at " << w.y + c.picture.top << " (its field " << c.field
                               << " high), the sheet " << w.y << "+" << w.height;
  }
  EXPECT_TRUE(walk.doubleClicked) << "the double-click did not select the copies";
  const std::set<int> reached(walk.tabbed.begin(), walk.tabbed.end());
  for (int button : {IDOK, IDCANCEL, 0x3021, IDHELP}) EXPECT_TRUE(reached.count(button)) << "Tab never reached " << button;
  ASSERT_FALSE(walk.tabbed.empty()) << "Tab moved the focus nowhere from " << walk.startFocus;
  EXPECT_EQ(walk.tabbed.back(), kCopiesEdit) << "Tab did not come round to the copies box";
  ASSERT_TRUE(walk.checkJudged) << "Tab reached no check box";
  EXPECT_TRUE(walk.focusRectangle) << "no focus rectangle on a focused check box";
  EXPECT_EQ(walk.pages, (std::vector<int>{1, 0, 1, 0}));
}

// ---- The Form page's file dialog on the desktop ----------------------------------
// On the Form page a person browses for form files with the keyboard: in
// print mode a plain name typed into the open dialog is the page's folder
// joined with it, and a file is chosen from the dialog's list by keys; in
// create mode a name of a file that is there is asked about before it is
// taken. A timer on the window system's thread writes down what the page
// and the open windows show.

constexpr int kFormPageIndex = 3;
constexpr int kFormFolderEdit = 417, kFormFileEdit = 410, kFormList = 412;

struct FormWalk {
  std::mutex m;
  HWND sheet = nullptr;
  HWND modal = nullptr;  // the innermost modal window open
  std::string modalTitle;
  std::u16string folder, file;
  std::vector<std::u16string> rows;  // the names of the page's form list
  std::string title;
  // What the person got to.
  bool shown = false, typed = false, chosen = false, asked = false, replaced = false;
  std::thread person;
};
FormWalk* g_form = nullptr;

std::u16string ControlText(HWND h) {
  WCHAR text[300] = {};
  GetWindowTextW(h, text, 300);
  return text;
}

void CALLBACK SampleForm(HWND, UINT, UINT_PTR, DWORD) {
  FormWalk& f = *g_form;
  HWND page = PlatUiSheetPage(f.sheet, kFormPageIndex);
  std::lock_guard<std::mutex> lock(f.m);
  f.modal = PlatUiActiveModal();
  f.modalTitle = zt::test::WindowTitle(f.modal);
  f.folder = ControlText(GetDlgItem(page, kFormFolderEdit));
  f.file = ControlText(GetDlgItem(page, kFormFileEdit));
  f.rows.clear();
  HWND list = GetDlgItem(page, kFormList);
  for (LRESULT i = 0; i < SendMessageW(list, LVM_GETITEMCOUNT, 0, 0); ++i) {
    WCHAR text[260] = {};
    LVITEMW it{};
    it.pszText = text;
    it.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    f.rows.push_back(text);
  }
}

// Waits for the modal window to be the innermost and to hold the desktop's keyboard.
bool KeyboardOn(FormWalk& f, HWND modal) {
  std::string title;
  XWindowFound w;
  return WaitFor(f, [&](FormWalk& s) {
    title = s.modalTitle;
    return s.modal == modal;
  }) && zt::test::WaitForKeyboard(title, &w);
}

bool Lists(const FormWalk& f, const std::u16string& name) {
  return std::find(f.rows.begin(), f.rows.end(), name) != f.rows.end();
}

// Opens the file dialog with the browse button's access key; answers the dialog.
// The key is pressed once, as soon as the last dialog has gone: keys typed as
// a dialog closes reach the window under it.
HWND Browse(FormWalk& f) {
  HWND dialog = nullptr;
  zt::test::XDo("key alt+s");
  WaitFor(f, [&](FormWalk& s) {
    dialog = s.modal != s.sheet ? s.modal : nullptr;
    return dialog != nullptr;
  });
  return dialog;
}

void PersonBrowses(FormWalk* f) {
  XWindowFound w;
  f->shown = zt::test::WaitForKeyboard(f->title, &w);
  if (!f->shown) return;
  // Print mode, its list's file chosen: its folder is the page's.
  zt::test::XDo("key alt+p");
  const bool printing = WaitFor(*f, [](FormWalk& s) { return s.folder == u"C:\\forms\\"; });
  // A plain name typed on at once, as the dialog opens, and Enter: the keys
  // typed before it shows reach its name box.
  if (printing) {
    zt::test::XDo("key alt+s type --delay 0 c.qmr");
    zt::test::XDo("key Return");
    f->typed = WaitFor(*f, [](FormWalk& s) { return s.modal == s.sheet && s.file == u"c.qmr"; });
  }
  // The last file of the dialog's list, by keys.
  if (HWND dialog = f->typed ? Browse(*f) : nullptr; dialog && KeyboardOn(*f, dialog)) {
    zt::test::XDo("key shift+Tab End Return");
    f->chosen = WaitFor(*f, [](FormWalk& s) { return s.modal == s.sheet && Lists(s, u"d.qmr"); });
  }
  // Create mode: a file that is there is asked about.
  if (f->chosen && KeyboardOn(*f, f->sheet)) zt::test::XDo("key alt+e");
  HWND dialog = f->chosen ? Browse(*f) : nullptr;
  if (dialog && KeyboardOn(*f, dialog)) {
    zt::test::XDo("type 'forms\\b.qmr'");
    zt::test::XDo("key Return");
    HWND question = nullptr;
    f->asked = WaitFor(*f, [&](FormWalk& s) {
      question = s.modal;
      return s.modal != s.sheet && s.modal != dialog;
    });
    if (f->asked && KeyboardOn(*f, question)) zt::test::XDo("key alt+y");
    f->replaced = WaitFor(*f, [](FormWalk& s) {
      return s.modal == s.sheet && s.file == u"b.qmr" && s.folder == u"C:\\forms\\";
    });
  }
  zt::test::EscapeUntilGone(f->title, 5);
}

void StartFormWalk(HWND sheet, void* context) {
  auto* f = static_cast<FormWalk*>(context);
  f->sheet = sheet;
  f->modal = sheet;
  f->title = zt::test::WindowTitle(sheet);
  ASSERT_TRUE(PlatUiSheetSelect(sheet, kFormPageIndex));
  SetTimer(sheet, 0x5A18, 20, SampleForm);
  f->person = std::thread(PersonBrowses, f);
}

TEST_F(Display, TheFormPagesFileDialogTakesAPlainNameTheListsKeysAndAsksBeforeReplacing) {
  zttest::TempMachine m(false);
  ASSERT_EQ(zttest::RunZt(m, {"install", "--printer", kPrinter}).status, 0);
  std::filesystem::create_directories(m.path("C/forms"));
  for (const char* name : {"b.qmr", "c.qmr", "d.qmr"}) std::ofstream(m.path(std::string("C/forms/") + name)) << "foc form";
  const zttest::ZtResult set = zttest::RunZt(
      m, {"defaults", "--printer", kPrinter, "--yes", "--set", "lpOverlay=3", "--set", "Form=C:\\forms\\b.qmr"});
  ASSERT_EQ(set.status, 0) << set.err;
  PlatUiReset();
  FormWalk walk;
  g_form = &walk;
  bool opened = false;
  {
    Watchdog dog;
    opened = zttest::OpenInstalledDocumentSheet(std::u16string(kPrinter, kPrinter + std::strlen(kPrinter)),
                                                StartFormWalk, &walk);
  }
  if (walk.person.joinable()) walk.person.join();
  g_form = nullptr;
  ASSERT_TRUE(opened) << "the printer or its ZT735UI1.DLL cannot be opened";
  ASSERT_TRUE(walk.shown) << "the sheet never showed on the desktop";
  EXPECT_TRUE(walk.typed) << "the plain name typed as the dialog opened did not come back";
  EXPECT_TRUE(walk.chosen) << "the file chosen in the list by keys did not come back";
  EXPECT_TRUE(walk.asked) << "saving over a file that is there did not ask";
  EXPECT_TRUE(walk.replaced) << "Yes did not take the file that is there";
  PLATUI_MSGBOX box{};
  bool replaceAsked = false;
  for (UINT i = 0; i < PlatUiMessageBoxCount(); ++i)
    if (PlatUiMessageBox(i, &box) && std::u16string(box.text).find(u"上書きしますか") != std::u16string::npos)
      replaceAsked = box.answer == IDYES && box.answered;
  EXPECT_TRUE(replaceAsked);
}

// ---- Timers ---------------------------------------------------------------------

struct Ticks {
  int fast = 0, slow = 0;
};

INT_PTR CALLBACK TimerDialogProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* ticks = reinterpret_cast<Ticks*>(GetWindowLongPtrW(dlg, DWLP_USER));
  if (msg == WM_INITDIALOG) {
    SetWindowLongPtrW(dlg, DWLP_USER, lp);
    SetTimer(dlg, 1, 40, nullptr);
    SetTimer(dlg, 2, 400, nullptr);
    return TRUE;
  }
  if (msg == WM_TIMER) {
    if (wp == 2) ++ticks->slow;
    if (wp == 1 && ++ticks->fast == 25) EndDialog(dlg, IDOK);
    return TRUE;
  }
  return FALSE;
}

// While a modal dialog waits on the desktop, each timer fires at its own
// period: 25 ticks of a 40 ms timer take at least a second, in which a
// 400 ms timer fires about twice.
TEST_F(Display, TimersFireAtTheirOwnPeriodWhileADialogWaits) {
  Ticks ticks;
  const auto start = std::chrono::steady_clock::now();
  INT_PTR result;
  {
    Watchdog dog;
    result = DialogBoxIndirectParamW(nullptr, &kDialog, nullptr, TimerDialogProc, reinterpret_cast<LPARAM>(&ticks));
  }
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(ticks.fast, 25);
  EXPECT_GE(ms.count(), 25 * 40);
  EXPECT_GE(ticks.slow, 1);
  EXPECT_LE(ticks.slow, ms.count() / 400 + 1) << "in " << ms.count() << " ms";
}

}  // namespace
