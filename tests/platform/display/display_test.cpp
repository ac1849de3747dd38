// The desktop display on a private Xvfb server: the person's clicks, typing
// and keys reach a modal dialog through the desktop, the desktop shows the
// very picture a snapshot writes, and a message box asks the person.
#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/display/display.h"
#include "support/xdesktop.h"
#include "win/commdlg.h"
#include "win/platui.h"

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
// would otherwise leave the test waiting): the desktop's quit cancels it.
class Watchdog {
 public:
  explicit Watchdog(int seconds)
      : thread_([this, seconds] {
          for (int i = 0; i < seconds * 10 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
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
  p->thread = std::thread([p] {
    XWindowFound w;
    p->found = zt::test::WaitForWindow(p->title, &w);
    if (!p->found) return;
    p->screenshot = zt::test::ScreenshotMatching(w, p->snapshot);
    auto at = [&](POINT pt) { return std::to_string(w.x + pt.x) + " " + std::to_string(w.y + pt.y); };
    zt::test::XDo("mousemove " + at(p->edit) + " click 1 sleep 0.2 key End BackSpace sleep 0.2 type 42");
    // (type takes the rest of its command line as the text)
    zt::test::XDo("sleep 0.2 mousemove " + at(p->check) + " click 1 sleep 0.2 key Return");
  });
}

TEST_F(Display, ClicksTypingAndEnterReachTheDialogThroughTheDesktop) {
  Person person;
  person.title = "Display test";
  Seen seen;
  PlatUiQueueAction(ActThroughTheDesktop, &person);
  INT_PTR result;
  {
    Watchdog dog(30);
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
}

// Esc cancels; Tab moves to the next control and selects an edit's text, so
// typing replaces it; Alt+D is the check box's access key.
void KeysOnly(HWND, void* context) {
  auto* p = static_cast<Person*>(context);
  p->thread = std::thread([p] {
    XWindowFound w;
    p->found = zt::test::WaitForWindow(p->title, &w);
    if (!p->found) return;
    zt::test::XDo("mousemove " + std::to_string(w.x + 5) + " " + std::to_string(w.y + w.height - 5) +
                  " sleep 0.2 key Tab Tab Tab Tab sleep 0.2 type 9");
    zt::test::XDo("sleep 0.2 key alt+d sleep 0.2 key Escape");
  });
}

TEST_F(Display, TabAccessKeysAndEscapeWorkAsInADialog) {
  Person person;
  person.title = "Display test";
  Seen seen;
  PlatUiQueueAction(KeysOnly, &person);
  INT_PTR result;
  {
    Watchdog dog(30);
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
  std::thread person([] {
    XWindowFound w;
    if (zt::test::WaitForWindow("Box test", &w))
      zt::test::XDo("mousemove " + std::to_string(w.x + 5) + " " + std::to_string(w.y + w.height - 5) +
                    " sleep 0.2 key alt+y");
  });
  int answer;
  {
    Watchdog dog(30);
    answer = MessageBoxW(nullptr, u"上書きしますか?", u"Box test", MB_YESNO | MB_DEFBUTTON2);
  }
  person.join();
  EXPECT_EQ(answer, IDYES);
  PLATUI_MSGBOX box{};
  ASSERT_TRUE(PlatUiMessageBox(0, &box));
  EXPECT_TRUE(box.answered);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

TEST_F(Display, AFileDialogWithNothingQueuedAsksForTheName) {
  std::thread person([] {
    XWindowFound w;
    if (!zt::test::WaitForWindow("名前を付けて保存", &w)) return;
    zt::test::XDo("mousemove " + std::to_string(w.x + 5) + " " + std::to_string(w.y + w.height - 5) +
                  " sleep 0.2 type 'C:\\work\\b.pvx'");
    zt::test::XDo("sleep 0.2 key Return");
  });
  WCHAR name[260] = u"a.pvx";
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = name;
  ofn.nMaxFile = 260;
  BOOL ok;
  {
    Watchdog dog(30);
    ok = GetSaveFileNameW(&ofn);
  }
  person.join();
  EXPECT_TRUE(ok);
  EXPECT_EQ(std::u16string(name), u"C:\\work\\b.pvx");
  EXPECT_EQ(ofn.nFileOffset, 8);
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

}  // namespace
