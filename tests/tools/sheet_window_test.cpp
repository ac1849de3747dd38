// zt735 sheet --window on a private Xvfb server: a person clicks the Setup
// page's copies box in the desktop window, types a number and presses Enter
// (OK), and the DEVMODE the sheet wrote carries it; the desktop window shows
// the very picture a snapshot of the same page writes; the page's quick
// Save/Recall menu opens and runs its command; a dialog that a choice in an
// open drop-down list opens takes the keyboard; no key after a Ctrl
// shortcut is lost; Ctrl+Enter breaks the line of the Save dialog's comment;
// a user ID typed after the access keys of the user settings dialog reaches
// the job.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <thread>

#include "platform/display/display.h"
#include "support/driverdir.h"
#include "tools/zt_run.h"
#include "win/compstui.h"
#include "win/devmode.h"
#include "win/platui.h"
#include "win/winddiui.h"
// Last: it brings Xlib's macros.
#include "support/xdesktop.h"

namespace {

using zt::test::Rgb;
using zt::test::XWindowFound;

constexpr char kPrinter[] = "VARDEN TRUSELO ZD-735";
constexpr int kCopiesEdit = 103;  // on the Setup page
constexpr int kQuickMenuButton = 170;
constexpr int kPaperList = 111;

// Where the copies box lies in the sheet's picture, and the picture itself,
// from the same sheet opened without a display.
struct Measured {
  bool seen = false;
  POINT copies{}, quickMenu{}, paperList{}, ok{};
  std::string title;
  Rgb snapshot;
};

void Measure(HWND sheet, void* context) {
  auto* m = static_cast<Measured*>(context);
  m->seen = true;
  HWND copies = PlatUiFindControl(PlatUiSheetPage(sheet, 0), kCopiesEdit);
  ASSERT_NE(copies, nullptr);
  m->copies = zt::test::PictureCentre(sheet, copies);
  m->quickMenu = zt::test::PictureCentre(sheet, PlatUiFindControl(PlatUiSheetPage(sheet, 0), kQuickMenuButton));
  // The paper list's field (its window also holds the room of the open list).
  const RECT list = zt::test::PictureRect(sheet, PlatUiFindControl(PlatUiSheetPage(sheet, 0), kPaperList));
  m->paperList = POINT{(list.left + list.right) / 2, list.top + 10};
  m->ok = zt::test::PictureCentre(sheet, GetDlgItem(sheet, IDOK));
  m->title = zt::test::WindowTitle(sheet);
  std::string png = std::filesystem::temp_directory_path() / ("zt-sheet-" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(PlatUiSnapshot(sheet, png.c_str()));
  m->snapshot = zt::test::ReadPng(png);
  std::filesystem::remove(png);
  PlatUiSheetPress(sheet, PSBTN_CANCEL);
}

// Opens the installed printer's document sheet without a display and
// measures it as Measure does.
void MeasureSheet(Measured* measured) {
  PlatUiReset();
  ASSERT_TRUE(zttest::OpenInstalledDocumentSheet(std::u16string(kPrinter, kPrinter + std::strlen(kPrinter)),
                                                 Measure, measured));
}

// A private desktop with the printer installed, and its document sheet
// measured without a display.
class SheetOnDesktop : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x.reason().empty()) GTEST_SKIP() << x.reason();
    if (!std::filesystem::exists(std::string(ZT_BIN_DIR) + "/" PLATDISPLAY_LIBRARY))
      GTEST_SKIP() << "the display library was not built (no SDL2)";
    const zttest::ZtResult r = zttest::RunZt(m, {"install", "--printer", kPrinter});
    ASSERT_EQ(r.status, 0) << r.err;
    MeasureSheet(&measured);
    ASSERT_TRUE(measured.seen);
  }
  zt::test::Xvfb x;
  zttest::TempMachine m{false};
  Measured measured;
};

TEST_F(SheetOnDesktop, CopiesTypedInTheWindowReachTheWrittenDevmode) {
  Rgb screenshot;
  bool shown = false;
  std::thread person([&] {
    XWindowFound w;
    shown = zt::test::WaitForWindow(measured.title, &w);
    if (!shown) return;
    screenshot = zt::test::ScreenshotMatching(w, measured.snapshot);
    std::string at = std::to_string(w.x + measured.copies.x) + " " + std::to_string(w.y + measured.copies.y);
    zt::test::XDo("mousemove " + at + " click 1 key End BackSpace BackSpace BackSpace type 3");
    zt::test::XDo("key Return");
    if (!zt::test::WaitForWindowToGo(measured.title)) zt::test::EscapeUntilGone(measured.title, 3);
  });
  const std::string dm = m.path("out.dm");
  const zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window", "-o", dm});
  person.join();
  ASSERT_TRUE(shown) << "the sheet never showed on the desktop: " << r.err;
  EXPECT_EQ(r.status, 0) << r.err;
  std::string bytes = zttest::ReadWholeFile(dm);
  ASSERT_GE(bytes.size(), sizeof(DEVMODEW));
  DEVMODEW pub;
  std::memcpy(&pub, bytes.data(), sizeof pub);
  EXPECT_EQ(pub.dmCopies, 3);
  EXPECT_EQ(screenshot.width, measured.snapshot.width);
  EXPECT_TRUE(screenshot == measured.snapshot) << "the window differs from the snapshot of the page";
}

// The person clicks the quick Save/Recall menu's button of the sheet at w
// and chooses its first command with Down and Enter; menu: whether the menu
// showed. Answers whether the Save dialog it opens showed.
bool OpenTheSaveDialog(const XWindowFound& w, POINT button, bool* menu) {
  XWindowFound found;
  const std::string at = std::to_string(w.x + button.x) + " " + std::to_string(w.y + button.y);
  zt::test::XDo("mousemove " + at + " click 1");
  *menu = zt::test::WaitForWindow("#32768", &found);
  if (!*menu) return false;
  zt::test::XDo("key Down Return");
  return zt::test::WaitForKeyboard("設定の保存", &found);
}

// The Setup page's quick Save/Recall menu opens on the desktop under its
// button; Down and Enter choose its first command, which opens the Save
// dialog; Esc closes the dialog, and a second Esc, back on the sheet,
// cancels the sheet.
TEST_F(SheetOnDesktop, TheQuickMenuOpensOnTheDesktopAndItsCommandRuns) {
  bool shown = false, menu = false, saveDialog = false, escaped = false;
  std::thread person([&] {
    XWindowFound w;
    shown = zt::test::WaitForWindow(measured.title, &w);
    if (!shown) return;
    zt::test::ScreenshotMatching(w, measured.snapshot);  // drawn: it takes the click
    // The caption's close box cancels the sheet whatever happened before.
    const std::string closeBox =
        "mousemove " + std::to_string(w.x + w.width - 13) + " " + std::to_string(w.y + 11) + " click 1";
    saveDialog = OpenTheSaveDialog(w, measured.quickMenu, &menu);
    // Esc closes the dialog; once the keyboard is the sheet's again, Esc cancels it.
    if (saveDialog) {
      zt::test::XDo("key Escape");
      XWindowFound sheet;
      if (zt::test::WaitForWindowToGo("設定の保存") && zt::test::WaitForKeyboard(measured.title, &sheet))
        zt::test::XDo("key Escape");
      escaped = zt::test::WaitForWindowToGo(measured.title);
    }
    // Whatever is still open (the menu or the dialog) goes first, then the sheet.
    if (!escaped && !zt::test::EscapeUntilGone(measured.title, 3)) zt::test::XDo(closeBox);
  });
  const zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window"});
  person.join();
  ASSERT_TRUE(shown) << "the sheet never showed on the desktop: " << r.err;
  EXPECT_TRUE(menu) << "the quick menu never showed on the desktop";
  EXPECT_TRUE(saveDialog) << "its first command did not open the Save dialog";
  EXPECT_TRUE(escaped) << "after the dialog closed, Esc did not reach the sheet";
}

// In the Save dialog that the quick menu opens, Ctrl+Enter breaks the line
// of the comment and Enter presses 保存: the entry keeps the comment's two
// lines (the listing shows its line break as blanks).
TEST_F(SheetOnDesktop, CtrlEnterBreaksTheCommentsLineAndEnterSaves) {
  bool menu = false, saveDialog = false, saved = false;
  std::thread person([&] {
    XWindowFound w;
    if (!zt::test::WaitForWindow(measured.title, &w)) return;
    zt::test::ScreenshotMatching(w, measured.snapshot);  // drawn: it takes the click
    saveDialog = OpenTheSaveDialog(w, measured.quickMenu, &menu);
    if (saveDialog) {
      zt::test::XDo("key alt+n type Lines");
      zt::test::XDo("key alt+c type one");
      zt::test::XDo("key ctrl+Return type two");
      zt::test::XDo("key Return");
      saved = zt::test::WaitForWindowToGo("設定の保存");
    }
    zt::test::EscapeUntilGone(measured.title, 4);
  });
  const zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window"});
  person.join();
  ASSERT_TRUE(menu) << "the quick menu never showed on the desktop: " << r.err;
  ASSERT_TRUE(saveDialog) << "its first command did not open the Save dialog";
  EXPECT_TRUE(saved) << "Enter did not save";
  const zttest::ZtResult listing = zttest::RunZt(m, {"library", "list", "--printer", kPrinter});
  EXPECT_TRUE(zttest::Has(listing.out, "\tone  two\n")) << listing.out;
}

// The custom-size dialog that a choice in the open paper list opens takes
// the keyboard: Alt+W, a width typed and Enter reach it, and the size it
// confirmed is in the DEVMODE the sheet writes.
TEST_F(SheetOnDesktop, ADialogOpenedFromTheOpenListTakesTheKeys) {
  bool list = false, dialog = false, closed = false;
  std::thread person([&] {
    XWindowFound w, found;
    if (!zt::test::WaitForWindow(measured.title, &w)) return;
    zt::test::ScreenshotMatching(w, measured.snapshot);  // drawn: it takes the click
    const std::string at = std::to_string(w.x + measured.paperList.x) + " " + std::to_string(w.y + measured.paperList.y);
    zt::test::XDo("mousemove " + at + " click 1");
    list = zt::test::WaitForWindow("ComboLBox", &found);
    // The last entry of the open list, "不定形サイズ...", chosen with the keys.
    if (list) zt::test::XDo("key End Return");
    dialog = list && zt::test::WaitForKeyboard("不定形ｻｲｽﾞ設定", &found);
    if (dialog) {
      zt::test::XDo("key alt+w type 200");
      zt::test::XDo("key Return");
      closed = zt::test::WaitForWindowToGo("不定形ｻｲｽﾞ設定");
    }
    // The page's question about the custom size takes its default answer;
    // then OK of the sheet, clicked once the sheet has the keyboard back.
    if (closed && zt::test::WaitForKeyboard("不定形サイズ", &found)) zt::test::XDo("key Return");
    if (closed && zt::test::WaitForWindowToGo("不定形サイズ") && zt::test::WaitForKeyboard(measured.title, &found))
      zt::test::XDo("mousemove " + std::to_string(w.x + measured.ok.x) + " " + std::to_string(w.y + measured.ok.y) +
                    " click 1");
    if (!zt::test::WaitForWindowToGo(measured.title)) zt::test::EscapeUntilGone(measured.title, 3);
  });
  const std::string dm = m.path("out.dm");
  const zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window", "-o", dm});
  person.join();
  ASSERT_TRUE(list) << "the paper list never opened on the desktop: " << r.err;
  ASSERT_TRUE(dialog) << "the choice in the open list did not open the custom-size dialog";
  EXPECT_TRUE(closed) << "Enter did not reach the dialog";
  const std::string bytes = zttest::ReadWholeFile(dm);
  ASSERT_GE(bytes.size(), sizeof(DEVMODEW)) << r.err;
  DEVMODEW pub;
  std::memcpy(&pub, bytes.data(), sizeof pub);
  EXPECT_EQ(pub.dmPaperSize, 513);     // the first user paper
  EXPECT_EQ(pub.dmPaperWidth, 2000);  // tenths of a millimetre: the typed width
}

// A key that follows a Ctrl or Alt shortcut is typed: Alt+C (the copies'
// access key) and Ctrl+A, which type nothing, then "12" make 12 copies;
// Ctrl+Tab shows the next page with the focus on its first check box
// (表紙), and Space checks it: the driver asks about the sort it turns off,
// Enter takes the answer and Enter again OK.
TEST_F(SheetOnDesktop, KeysAfterACtrlShortcutAreTyped) {
  bool shown = false, asked = false;
  std::thread person([&] {
    XWindowFound w, box;
    shown = zt::test::WaitForKeyboard(measured.title, &w);
    if (!shown) return;
    zt::test::XDo("key alt+c ctrl+a type 12");
    zt::test::XDo("key ctrl+Tab space");
    asked = zt::test::WaitForKeyboard("表紙", &box);
    if (asked) zt::test::XDo("key Return");
    // OK once the sheet has the keyboard back.
    if (asked && zt::test::WaitForWindowToGo("表紙") && zt::test::WaitForKeyboard(measured.title, &w))
      zt::test::XDo("key Return");
    if (!zt::test::WaitForWindowToGo(measured.title)) zt::test::EscapeUntilGone(measured.title, 3);
  });
  const std::string dm = m.path("out.dm");
  const zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window", "-o", dm});
  person.join();
  ASSERT_TRUE(shown) << "the sheet never showed on the desktop: " << r.err;
  EXPECT_TRUE(asked) << "Space did not check the focused check box: " << r.err;
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string bytes = zttest::ReadWholeFile(dm);
  ASSERT_GE(bytes.size(), sizeof(DEVMODEW)) << r.err;
  DEVMODEW pub;
  std::memcpy(&pub, bytes.data(), sizeof pub);
  EXPECT_EQ(pub.dmCopies, 12);
  const zttest::ZtResult explained =
      zttest::RunZt(m, {"devmode", "--printer", kPrinter, "--devmode", dm, "--explain", "-o", "/dev/null"});
  EXPECT_NE(explained.out.find("(Front_Check): する"), std::string::npos) << explained.out;
}

// The user settings dialog opened by its access key, with the password in
// the clear: Alt+U, a user ID, Alt+P (past the hidden masked edit to the
// plain one) and a password, Enter, then OK of the sheet; the job printed
// with the DEVMODE the sheet wrote carries the user ID as it was typed.
TEST_F(SheetOnDesktop, AUserIdTypedAfterItsAccessKeyReachesTheJob) {
  bool dialog = false, closed = false;
  std::thread person([&] {
    XWindowFound w, found;
    if (!zt::test::WaitForKeyboard(measured.title, &w)) return;
    zt::test::XDo("key alt+b");
    dialog = zt::test::WaitForKeyboard("ﾕｰｻﾞｰ設定", &found);
    if (dialog) {
      zt::test::XDo("key alt+u type 555");
      zt::test::XDo("key alt+p type 1234");
      zt::test::XDo("key Return");
      closed = zt::test::WaitForWindowToGo("ﾕｰｻﾞｰ設定");
    }
    // OK of the sheet, once the sheet has the keyboard back.
    if (closed && zt::test::WaitForKeyboard(measured.title, &w))
      zt::test::XDo("mousemove " + std::to_string(w.x + measured.ok.x) + " " + std::to_string(w.y + measured.ok.y) +
                    " click 1");
    if (!zt::test::WaitForWindowToGo(measured.title)) zt::test::EscapeUntilGone(measured.title, 4);
  });
  const std::string dm = m.path("out.dm");
  const zttest::ZtResult r = zttest::RunZt(
      m, {"sheet", "--printer", kPrinter, "--window", "-o", dm, "--set", "UnDisplayPassword_Check=0"});
  person.join();
  ASSERT_TRUE(dialog) << "Alt+B did not open the user settings dialog: " << r.err;
  EXPECT_TRUE(closed) << "Enter did not reach the dialog";
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string job = m.path("job.prn");
  const zttest::ZtResult printed = zttest::RunZt(m, {"print", "--printer", kPrinter, "--devmode", dm, "-o", job});
  ASSERT_EQ(printed.status, 0) << printed.err;
  const std::string text = zttest::ReadWholeFile(job);
  EXPECT_NE(text.find("@PJL SET USERID = 555\n"), std::string::npos) << text.substr(0, text.find("@PJL ENTER"));
}

TEST(SheetWindow, WithoutADisplayItSaysSoAndSuggestsAScript) {
  zttest::TempMachine m(false);
  ASSERT_EQ(zttest::RunZt(m, {"install", "--printer", kPrinter}).status, 0);
  // Without XDG_RUNTIME_DIR too, where a desktop library would complain first.
  std::string saved = getenv("DISPLAY") ? getenv("DISPLAY") : "";
  std::string runtime = getenv("XDG_RUNTIME_DIR") ? getenv("XDG_RUNTIME_DIR") : "";
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("XDG_RUNTIME_DIR");
  zttest::ZtResult r = zttest::RunZt(m, {"sheet", "--printer", kPrinter, "--window"});
  if (!saved.empty()) setenv("DISPLAY", saved.c_str(), 1);
  if (!runtime.empty()) setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("zt735 sheet: no display to open a window on", 0), 0u) << r.err;
  EXPECT_NE(r.err.find("--script"), std::string::npos) << r.err;
}

}  // namespace
