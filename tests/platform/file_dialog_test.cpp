// The open and save file dialogs as a person uses them: the folder they open
// in, the folders and the files of the chosen type, a typed name joined to
// the folder, going into folders and up, choosing from the list by keys and
// by double-clicks, and the questions and refusals the flags ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/machine.h"
#include "support/tab_order.h"
#include "win/commctrl.h"
#include "win/commdlg.h"
#include "win/kernel32.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

using Text = std::u16string;
using Act = std::function<void(HWND)>;

constexpr WCHAR kFilter[] = u"フォームファイル (*.qmr)\0*.qmr\0すべてのファイル (*.*)\0*.*\0";

class FileDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\forms", nullptr));
    ASSERT_TRUE(CreateDirectoryW(u"C:\\forms\\sub", nullptr));
    Write(u"C:\\forms\\a.qmr", "foc a");
    Write(u"C:\\forms\\b.txt", "text");
    Write(u"C:\\forms\\sub\\c.qmr", std::string(3000, 'x'));
  }
  void TearDown() override { EXPECT_EQ(PlatUiQueuedCount(), 0u); }

  static void Write(const Text& path, const std::string& bytes) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
  }

  // Opens the dialog with act run in it; the path chosen, or "" when cancelled.
  Text Run(bool save, DWORD flags, Act act, const WCHAR* initial = u"", const WCHAR* folder = u"C:\\forms\\") {
    lstrcpynW(file, initial, 260);
    ofn = OPENFILENAMEW{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = 260;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = u"フォームの選択";
    ofn.hwndOwner = owner;
    ofn.lpstrDefExt = u"qmr";
    ofn.Flags = flags;
    if (act)
      PlatUiQueueAction([](HWND dlg, void* context) { (*static_cast<Act*>(context))(dlg); }, &act);
    const BOOL ok = save ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
    return ok ? Text(file) : Text();
  }

  zttest::TempMachine machine;
  HWND owner = nullptr;  // the dialog's owner
  WCHAR file[260] = {};
  OPENFILENAMEW ofn{};
};

HWND Item(HWND dlg, int id) { return GetDlgItem(dlg, id); }

Text TextOf(HWND h) {
  WCHAR text[300] = {};
  GetWindowTextW(h, text, 300);
  return text;
}

// The list's rows by their names.
std::vector<Text> Rows(HWND dlg) {
  HWND list = Item(dlg, kFileDlgList);
  std::vector<Text> rows;
  const auto n = SendMessageW(list, LVM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < n; ++i) {
    WCHAR text[260] = {};
    LVITEMW it{};
    it.pszText = text;
    it.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&it));
    rows.push_back(text);
  }
  return rows;
}

void Type(HWND dlg, const Text& name) {
  PlatUiSetText(Item(dlg, kFileDlgName), name.c_str());
  PlatUiKeyPress(Item(dlg, kFileDlgName), VK_RETURN, 0);
}

Text LastBox() {
  PLATUI_MSGBOX box{};
  return PlatUiMessageBox(PlatUiMessageBoxCount() - 1, &box) ? Text(box.text) : Text();
}

// The ink of a text in an area of a picture (BGRX rows `width` pixels wide):
// the pixels at least half way from the area's ground (its commonest colour)
// to its ink (the colour farthest from that), cropped to them.
struct Ink {
  LONG left = -1;  // where the ink starts, from the area's left; -1: none
  COLORREF ground = 0, colour = 0;
  LONG width = 0, height = 0;
  std::vector<bool> on;
  bool SameShape(const Ink& o) const { return width == o.width && height == o.height && on == o.on; }
};

Ink InkIn(const uint8_t* px, int width, RECT area) {
  auto at = [&](LONG x, LONG y) {
    const uint8_t* p = px + (static_cast<size_t>(y) * width + x) * 4;
    return RGB(p[2], p[1], p[0]);
  };
  auto apart = [](COLORREF a, COLORREF b) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d += std::abs(static_cast<int>(a >> shift & 255) - static_cast<int>(b >> shift & 255));
    return d;
  };
  std::map<COLORREF, int> counts;
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x) ++counts[at(x, y)];
  Ink ink;
  if (counts.empty()) return ink;
  ink.ground =
      std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  for (const auto& [c, n] : counts)
    if (apart(c, ink.ground) > apart(ink.colour, ink.ground)) ink.colour = c;
  const int half = (apart(ink.colour, ink.ground) + 1) / 2;
  auto inked = [&](LONG x, LONG y) { return half > 0 && apart(at(x, y), ink.ground) >= half; };
  RECT box{area.right, area.bottom, area.left, area.top};
  for (LONG y = area.top; y < area.bottom; ++y)
    for (LONG x = area.left; x < area.right; ++x)
      if (inked(x, y)) box = RECT{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                                  std::max(box.bottom, y + 1)};
  if (box.left >= box.right) return ink;
  ink.left = box.left - area.left;
  ink.width = box.right - box.left;
  ink.height = box.bottom - box.top;
  for (LONG y = box.top; y < box.bottom; ++y)
    for (LONG x = box.left; x < box.right; ++x) ink.on.push_back(inked(x, y));
  return ink;
}

// The ink of name drawn whole by DrawTextW at x 0 in the combo box's font,
// in the colours `like` was drawn in.
Ink DrawnWhole(HWND combo, const Text& name, const Ink& like) {
  constexpr int kWidth = 800, kHeight = 40;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO bmi{};
  bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), kWidth, -kHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bm = CreateDIBSection(dc, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ oldBm = SelectObject(dc, bm);
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(combo, WM_GETFONT, 0, 0)));
  RECT r{0, 0, kWidth, kHeight};
  HBRUSH ground = CreateSolidBrush(like.ground);
  FillRect(dc, &r, ground);
  DeleteObject(ground);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, like.colour);
  DrawTextW(dc, name.c_str(), -1, &r, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  const Ink ink = InkIn(static_cast<const uint8_t*>(bits), kWidth, r);
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBm);
  DeleteObject(bm);
  DeleteDC(dc);
  return ink;
}

TEST_F(FileDialog, OpensInTheGivenFolderWithItsFoldersAndTheFilesOfTheChosenType) {
  std::vector<Text> first, all;
  Text place, name;
  bool nameFocused = false, upEnabled = false;
  Run(false, 0, [&](HWND dlg) {
    first = Rows(dlg);
    place = TextOf(Item(dlg, kFileDlgFolders));
    name = TextOf(Item(dlg, kFileDlgName));
    nameFocused = GetFocus() == Item(dlg, kFileDlgName);
    upEnabled = IsWindowEnabled(Item(dlg, kFileDlgUp));
    PlatUiSelect(Item(dlg, kFileDlgTypes), 1);
    all = Rows(dlg);
    PlatUiClick(Item(dlg, IDCANCEL));
  }, u"*.qmr");
  EXPECT_EQ(first, (std::vector<Text>{u"sub", u"a.qmr"}));
  EXPECT_EQ(all, (std::vector<Text>{u"sub", u"a.qmr", u"b.txt"}));
  EXPECT_EQ(place, u"C:\\forms");
  EXPECT_EQ(name, u"*.qmr");
  EXPECT_TRUE(nameFocused);
  EXPECT_TRUE(upEnabled);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  // A path in the file buffer opens its own folder (a folder's path, that
  // folder); a folder that is not there opens C:\.
  Run(false, 0, [&](HWND dlg) {
    first = Rows(dlg);
    name = TextOf(Item(dlg, kFileDlgName));
    PlatUiClick(Item(dlg, IDCANCEL));
  }, u"C:\\forms\\sub\\c.qmr");
  EXPECT_EQ(first, (std::vector<Text>{u"c.qmr"}));
  EXPECT_EQ(name, u"c.qmr");
  Run(false, 0, [&](HWND dlg) {
    first = Rows(dlg);
    name = TextOf(Item(dlg, kFileDlgName));
    PlatUiClick(Item(dlg, IDCANCEL));
  }, u"C:\\forms\\sub\\");
  EXPECT_EQ(first, (std::vector<Text>{u"c.qmr"}));
  EXPECT_EQ(name, u"");
  Run(false, 0, [&](HWND dlg) {
    place = TextOf(Item(dlg, kFileDlgFolders));
    upEnabled = IsWindowEnabled(Item(dlg, kFileDlgUp));
    PlatUiClick(Item(dlg, IDCANCEL));
  }, u"", u"C:\\nowhere");
  EXPECT_EQ(place, u"C:\\");
  EXPECT_FALSE(upEnabled);
}

// What a person types is joined to the folder shown: a plain name, a name
// without its extension, a folder to go into, "..", a pattern to list; a
// path from the root or from a drive ("C:\x", "C:x") stands alone.
TEST_F(FileDialog, TypedNamesAreJoinedToTheFolder) {
  struct Case {
    std::vector<Text> typed;  // each followed by Enter
    Text chosen;              // "" : the dialog stays (then cancelled)
    std::vector<Text> rows;   // the list at the end
  } cases[] = {
      {{u"new.qmr"}, u"C:\\forms\\new.qmr", {}},
      {{u"new"}, u"C:\\forms\\new.qmr", {}},
      {{u"sub", u"d"}, u"C:\\forms\\sub\\d.qmr", {}},
      {{u"sub\\", u"..", u"e.txt"}, u"C:\\forms\\e.txt", {}},
      {{u"\\top"}, u"C:\\top.qmr", {}},
      {{u"C:\\forms\\sub\\..\\a.qmr"}, u"C:\\forms\\a.qmr", {}},
      {{u"C:top"}, u"C:\\top.qmr", {}},
      {{u"c:forms/sub/../a.qmr"}, u"C:\\forms\\a.qmr", {}},
      {{u"*.txt"}, u"", {u"sub", u"b.txt"}},
      {{u"sub", u"*.*"}, u"", {u"c.qmr"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    std::vector<Text> rows;
    const Text chosen = Run(true, 0, [&](HWND dlg) {
      for (const Text& t : c.typed) Type(dlg, t);
      if (!IsWindow(dlg) || !IsWindowVisible(dlg)) return;
      rows = Rows(dlg);
      PlatUiClick(Item(dlg, IDCANCEL));
    });
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(rows, c.rows);
  }
  // What came back points at its parts; the type chosen is handed back.
  Run(true, 0, [&](HWND dlg) {
    PlatUiSelect(Item(dlg, kFileDlgTypes), 1);
    Type(dlg, u"f.txt");
  });
  EXPECT_EQ(Text(file), u"C:\\forms\\f.txt");
  EXPECT_EQ(ofn.nFileOffset, 9);
  EXPECT_EQ(ofn.nFileExtension, 11);
  EXPECT_EQ(ofn.nFilterIndex, 2u);
  EXPECT_TRUE(ofn.Flags & OFN_EXTENSIONDIFFERENT);
  // A pattern applied stays selected: the name typed next replaces it.
  EXPECT_EQ(Run(true, 0, [&](HWND dlg) {
              Type(dlg, u"*.txt");
              PlatUiType(Item(dlg, kFileDlgName), u"forms2");
              PlatUiKeyPress(dlg, VK_RETURN, 0);
            }),
            u"C:\\forms\\forms2.qmr");
}

// The list as a person uses it: the focus shows on coming in by Tab, a
// letter typed finds the name that begins with it (typed again, the next
// one; typed on within a second, the longer name), a click on a column's header sorts by it
// (again: the other way round), a header's divider dragged widens its column
// and, double-clicked, fits it to its longest name.
TEST_F(FileDialog, TheListFindsByTypingSortsByItsHeadersAndWidensItsColumns) {
  const Text longName = u"a form with a name too long for the column of names.qmr";
  Write(u"C:\\forms\\ab.qmr", std::string(9000, 'x'));
  Write(u"C:\\forms\\bc.qmr", std::string(2000, 'x'));
  Write(u"C:\\forms\\bd.qmr", "");
  Write(u"C:\\forms\\" + longName, std::string(5000, 'x'));
  auto selected = [](HWND dlg) {
    const auto i = SendMessageW(Item(dlg, kFileDlgList), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED);
    return i < 0 ? Text() : Rows(dlg)[static_cast<size_t>(i)];
  };
  struct Typing {
    Text keys;
    std::vector<Text> found;  // the selection after each key
    DWORD pause = 0;          // milliseconds between two keys
  } typings[] = {
      {u"aaa", {u"a form with a name too long for the column of names.qmr", u"a.qmr", u"ab.qmr"}},
      {u"bD", {u"bc.qmr", u"bd.qmr"}},
      {u"Sx", {u"sub", u"sub"}},
      // Letters typed within a second of each other are one search ("ba" finds nothing); after a
      // longer pause the next letter starts a search of its own.
      {u"ba", {u"bc.qmr", u"bc.qmr"}, 1000},
      {u"ba", {u"bc.qmr", longName}, 1001},
  };
  for (const Typing& t : typings) {
    SCOPED_TRACE(std::string(t.keys.begin(), t.keys.end()) + " " + std::to_string(t.pause));
    std::vector<Text> found;
    LRESULT focusedFirst = -2, selectedFirst = -2;
    Run(false, 0, [&](HWND dlg) {
      HWND list = Item(dlg, kFileDlgList);
      PlatUiKeyPress(dlg, VK_TAB, MOD_SHIFT);
      focusedFirst = SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED);
      selectedFirst = SendMessageW(list, LVM_GETSELECTEDCOUNT, 0, 0);
      DWORD tick = 100000;  // the clock held still but for the pauses
      for (char16_t k : t.keys) {
        PlatSetTickCount(&tick);
        PlatUiTextInput(dlg, Text(1, k).c_str());
        found.push_back(selected(dlg));
        tick += t.pause;
      }
      PlatSetTickCount(nullptr);
      PlatUiClick(Item(dlg, IDCANCEL));
    });
    EXPECT_EQ(focusedFirst, 0) << "coming in by Tab, the list showed no focus";
    EXPECT_EQ(selectedFirst, 0);
    EXPECT_EQ(found, t.found);
  }
  std::vector<Text> bySize, bySizeDown, byName;
  Text keptSelected;
  int nameWidth = 0, dragged = 0, fitted = 0, longWidth = 0;
  Run(false, 0, [&](HWND dlg) {
    HWND list = Item(dlg, kFileDlgList);
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    nameWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    const int sizeWidth = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0));
    const LONG header = row.top - 9;  // the middle of the header, above the first row
    const POINT sizeHeader{row.left + nameWidth + sizeWidth / 2, header};
    PlatUiSelect(list, 4);  // bc.qmr
    PlatUiDrag(list, sizeHeader, sizeHeader);
    bySize = Rows(dlg);
    PlatUiDrag(list, sizeHeader, sizeHeader);
    bySizeDown = Rows(dlg);
    keptSelected = selected(dlg);
    PlatUiClickColumn(list, 0);
    byName = Rows(dlg);
    const POINT divider{row.left + nameWidth, header};
    PlatUiDrag(list, divider, POINT{divider.x + 40, header});
    dragged = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    PlatUiMouseDoublePress(list, POINT{divider.x + 40, header});
    PlatUiMouseRelease(list, POINT{divider.x + 40, header});
    fitted = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    HDC dc = GetDC(list);
    RECT text{0, 0, 0, 0};
    DrawTextW(dc, longName.c_str(), static_cast<int>(longName.size()), &text, DT_CALCRECT | DT_SINGLELINE);
    ReleaseDC(list, dc);
    longWidth = text.right;
    PlatUiClick(Item(dlg, IDCANCEL));
  });
  EXPECT_EQ(bySize, (std::vector<Text>{u"sub", u"bd.qmr", u"a.qmr", u"bc.qmr", longName, u"ab.qmr"}));
  EXPECT_EQ(bySizeDown, (std::vector<Text>{u"sub", u"ab.qmr", longName, u"bc.qmr", u"a.qmr", u"bd.qmr"}));
  EXPECT_EQ(keptSelected, u"bc.qmr");
  EXPECT_EQ(byName, (std::vector<Text>{u"sub", longName, u"a.qmr", u"ab.qmr", u"bc.qmr", u"bd.qmr"}));
  EXPECT_EQ(dragged, nameWidth + 40);
  EXPECT_GT(fitted, longWidth) << "the long name is still cut";
}

// Keys typed while a dialog opens were aimed at the window that had the
// keyboard, which the dialog now covers: they reach the dialog's focus, as
// on the desktop a person types on before the dialog shows.
TEST_F(FileDialog, KeysTypedWhileItOpensReachIt) {
  struct Outer {
    std::function<Text(HWND, Act)> open;
    Text chosen;
    bool reached = false;
  } outer{[this](HWND dlg, Act act) {
            owner = dlg;
            return Run(true, 0, act);
          },
          {}, false};
  static const PLAT_DLGITEM kItems[] = {
      {IDOK, u"Button", u"保存(&S)", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 10, 10, 50, 14},
  };
  static const PLAT_DLGTEMPLATE kOuter = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0,
                                          0, 0, 120, 40, u"フォーム", 1, kItems};
  auto proc = [](HWND dlg, UINT msg, WPARAM wp, LPARAM lp) -> INT_PTR {
    if (msg == WM_INITDIALOG) SetWindowLongPtrW(dlg, DWLP_USER, lp);
    if (msg != WM_COMMAND || LOWORD(wp) != IDOK) return msg == WM_INITDIALOG;
    auto* o = reinterpret_cast<Outer*>(GetWindowLongPtrW(dlg, DWLP_USER));
    // The keys come as the file dialog opens, aimed at this dialog.
    o->chosen = o->open(dlg, [dlg, o](HWND) {
      o->reached = PlatUiTextInput(dlg, u"typed") && PlatUiKeyPress(dlg, VK_RETURN, 0);
    });
    EndDialog(dlg, IDOK);
    return TRUE;
  };
  PlatUiQueueAction([](HWND dlg, void*) { PlatUiKeyPress(dlg, 'S', MOD_ALT); }, nullptr);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kOuter, nullptr, proc, reinterpret_cast<LPARAM>(&outer)), IDOK);
  EXPECT_TRUE(outer.reached);
  EXPECT_EQ(outer.chosen, u"C:\\forms\\typed.qmr");
}

// Keys alone: Shift+Tab from the name to the list, the arrows choose (a file
// goes into the name box), Enter opens a folder or takes the file,
// Backspace goes up again.
TEST_F(FileDialog, KeysChooseFromTheList) {
  std::vector<Text> inSub, back;
  Text named;
  const Text chosen = Run(false, OFN_FILEMUSTEXIST, [&](HWND dlg) {
    PlatUiKeyPress(dlg, VK_TAB, MOD_SHIFT);
    ASSERT_EQ(GetFocus(), Item(dlg, kFileDlgList));
    PlatUiKeyPress(dlg, VK_DOWN, 0);  // sub
    PlatUiKeyPress(dlg, VK_RETURN, 0);
    inSub = Rows(dlg);
    PlatUiKeyPress(dlg, VK_BACK, 0);
    back = Rows(dlg);
    PlatUiKeyPress(dlg, VK_DOWN, 0);  // sub
    PlatUiKeyPress(dlg, VK_DOWN, 0);  // a.qmr
    named = TextOf(Item(dlg, kFileDlgName));
    PlatUiKeyPress(dlg, VK_RETURN, 0);
  });
  EXPECT_EQ(inSub, (std::vector<Text>{u"c.qmr"}));
  EXPECT_EQ(back, (std::vector<Text>{u"sub", u"a.qmr"}));
  EXPECT_EQ(named, u"a.qmr");
  EXPECT_EQ(chosen, u"C:\\forms\\a.qmr");
}

// A double-click goes into a folder or takes a file; the up button and the
// folder box go to the folders above.
TEST_F(FileDialog, DoubleClicksTheUpButtonAndTheFolderBoxMove) {
  std::vector<Text> places, inForms, atRoot;
  bool upAtRoot = true;
  const Text chosen = Run(false, 0, [&](HWND dlg) {
    PlatUiDoubleClick(Item(dlg, kFileDlgList), 0);  // sub
    HWND box = Item(dlg, kFileDlgFolders);
    for (LRESULT i = 0; i < SendMessageW(box, CB_GETCOUNT, 0, 0); ++i) {
      WCHAR text[260] = {};
      SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      places.push_back(text);
    }
    PlatUiSelect(box, 1);  // C:\forms
    inForms = Rows(dlg);
    PlatUiClick(Item(dlg, kFileDlgUp));
    atRoot = Rows(dlg);
    upAtRoot = IsWindowEnabled(Item(dlg, kFileDlgUp));
    PlatUiDoubleClick(Item(dlg, kFileDlgList),
                      static_cast<int>(std::find(atRoot.begin(), atRoot.end(), u"forms") - atRoot.begin()));
    PlatUiDoubleClick(Item(dlg, kFileDlgList), 1);  // a.qmr
  });
  ASSERT_GE(places.size(), 3u);
  EXPECT_EQ(std::vector<Text>(places.begin(), places.begin() + 3),
            (std::vector<Text>{u"C:\\", u"C:\\forms", u"C:\\forms\\sub"}));
  EXPECT_EQ(inForms, (std::vector<Text>{u"sub", u"a.qmr"}));
  EXPECT_NE(std::find(atRoot.begin(), atRoot.end(), u"forms"), atRoot.end());
  EXPECT_FALSE(upAtRoot);
  EXPECT_EQ(chosen, u"C:\\forms\\a.qmr");
}

// Where the folder box's field (the closed box) draws the name of the place
// it shows, from the field's left; -1 where it does not show the name whole.
LONG FieldStart(HWND dlg, const Text& name) {
  HWND box = Item(dlg, kFileDlgFolders);
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(box, &info)) return -1;
  int w = 0, h = 0;
  POINT client{};
  PlatUiCompose(dlg, nullptr, 0, &w, &h, &client);
  std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
  if (!PlatUiCompose(dlg, px.data(), static_cast<UINT>(px.size()), &w, &h, &client)) return -1;
  RECT field = info.rcItem;
  MapWindowPoints(box, dlg, reinterpret_cast<POINT*>(&field), 2);
  OffsetRect(&field, client.x, client.y);
  InflateRect(&field, -1, -1);
  const Ink shown = InkIn(px.data(), w, field);
  const Ink whole = DrawnWhole(box, name, shown);
  return shown.left >= 0 && shown.SameShape(whole) ? shown.left - whole.left : -1;
}

// Deep down, the folder box shows each folder by its own name: the list each
// name whole, one step further in for each folder; the field (the closed box)
// the current folder's name whole and without the indent, where a drive's
// name starts.
TEST_F(FileDialog, TheFolderBoxShowsDeepFoldersByTheirOwnNamesWhole) {
  const std::vector<Text> chain{u"C:\\", u"forms", u"sub", u"2026年度", u"上期の請求書", u"取引先別の控え",
                                u"株式会社サンプル商事の納品書フォーム"};
  Text deep = u"C:\\forms\\sub";
  for (size_t i = 3; i < chain.size(); ++i) ASSERT_TRUE(CreateDirectoryW((deep += u"\\" + chain[i]).c_str(), nullptr));
  auto look = [&](HWND dlg) {
    HWND box = Item(dlg, kFileDlgFolders);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    RECT need{0, 0, 0, 0};
    HDC dc = GetDC(box);
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    DrawTextW(dc, chain.back().c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    ReleaseDC(box, dc);
    ASSERT_LT(need.right, info.rcItem.right - info.rcItem.left - 4) << "the name fits the field";

    ASSERT_TRUE(PlatUiDropDown(box, nullptr));
    RECT place{};
    ASSERT_TRUE(PlatUiDropDownPicture(box, &place, nullptr, 0));
    const int lw = place.right - place.left, lh = place.bottom - place.top;
    std::vector<uint8_t> list(static_cast<size_t>(lw) * lh * 4);
    ASSERT_TRUE(PlatUiDropDownPicture(box, &place, list.data(), static_cast<UINT>(list.size())));
    const int rowHeight = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0));
    std::vector<LONG> starts;  // where each name of the chain starts in the list
    for (const Text& name : chain) {
      LONG start = -1;
      for (int y = 1; y + rowHeight <= lh - 1 && start < 0; y += rowHeight) {
        const Ink row = InkIn(list.data(), lw, RECT{2, y + 1, lw - 2, y + rowHeight - 1});
        const Ink whole = DrawnWhole(box, name, row);
        if (row.left >= 0 && row.SameShape(whole)) start = row.left - whole.left;
      }
      EXPECT_GE(start, 0) << "the list does not show " << testing::PrintToString(name) << " whole";
      starts.push_back(start);
    }
    EXPECT_GT(starts[1], starts[0]) << "a folder is indented from its drive";
    for (size_t d = 2; d < starts.size(); ++d)
      EXPECT_EQ(starts[d] - starts[d - 1], starts[1] - starts[0]) << "the step to depth " << d;
  };
  std::vector<LONG> fieldStarts;  // the deepest folder's, sub's, the drive's
  Run(false, 0, [&](HWND dlg) {
    fieldStarts.push_back(FieldStart(dlg, chain.back()));
    look(dlg);
    HWND box = Item(dlg, kFileDlgFolders);
    if (SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0)) PlatUiDropDown(box, nullptr);
    // Each chosen, the focus back on the name box (a focused field is lit).
    PlatUiSelect(box, 2);  // C:\forms\sub
    SetFocus(Item(dlg, kFileDlgName));
    fieldStarts.push_back(FieldStart(dlg, chain[2]));
    PlatUiSelect(box, 0);  // the drive
    SetFocus(Item(dlg, kFileDlgName));
    fieldStarts.push_back(FieldStart(dlg, chain[0]));
    PlatUiClick(Item(dlg, IDCANCEL));
  }, u"", deep.c_str());
  ASSERT_EQ(fieldStarts.size(), 3u);
  EXPECT_GE(fieldStarts[0], 0) << "the field cuts or changes the name";
  EXPECT_EQ(fieldStarts[1], fieldStarts[2]) << "the field indents sub";
  EXPECT_EQ(fieldStarts[0], fieldStarts[2]) << "the field indents the deepest folder";
}

// The flags' questions and refusals: a refusal keeps the dialog open on the
// name, a question answered No too.
TEST_F(FileDialog, TheFlagsRefuseAndAsk) {
  // The flags of the Form page's save dialog.
  constexpr DWORD kFormSave = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_EXTENSIONDIFFERENT | OFN_CREATEPROMPT;
  struct Case {
    bool save;
    DWORD flags;
    Text typed;
    std::vector<int> answers;
    Text box;    // the start of the last message's text after the path's line
    Text chosen;  // "": still open, then cancelled
  } cases[] = {
      {false, OFN_FILEMUSTEXIST, u"missing.qmr", {IDOK}, u"ファイルが見つかりません。", u""},
      {false, OFN_PATHMUSTEXIST, u"nowhere\\x.qmr", {IDOK}, u"パスが見つかりません。", u""},
      {false, 0, u"nowhere\\x.qmr", {}, u"", u"C:\\forms\\nowhere\\x.qmr"},
      {true, OFN_OVERWRITEPROMPT, u"a.qmr", {IDNO}, u"", u""},
      {true, OFN_OVERWRITEPROMPT, u"a", {IDYES}, u"", u"C:\\forms\\a.qmr"},
      {true, OFN_OVERWRITEPROMPT, u"new.qmr", {}, u"", u"C:\\forms\\new.qmr"},
      {true, OFN_CREATEPROMPT, u"new.qmr", {IDNO}, u"このファイルはありません。", u""},
      {false, OFN_CREATEPROMPT, u"new.qmr", {IDYES}, u"このファイルはありません。", u"C:\\forms\\new.qmr"},
      {true, OFN_CREATEPROMPT, u"a.qmr", {}, u"", u"C:\\forms\\a.qmr"},
      {true, 0, u"a<b.qmr", {IDOK}, u"ファイル名が正しくありません。", u""},
      // What the caller could not make is refused before it is asked about:
      // a new file in a folder that is not there, a device's name.
      {true, kFormSave, u"nofolder\\y", {IDOK}, u"パスが見つかりません。", u""},
      {true, 0, u"nofolder\\y.qmr", {IDOK}, u"パスが見つかりません。", u""},
      {false, OFN_CREATEPROMPT, u"nofolder\\y.qmr", {IDOK}, u"パスが見つかりません。", u""},
      {true, kFormSave, u"con", {IDOK}, u"このファイル名は予約されています。", u""},
      {false, 0, u"Lpt1.qmr", {IDOK}, u"このファイル名は予約されています。", u""},
      {true, kFormSave, u"nul .txt", {IDOK}, u"このファイル名は予約されています。", u""},
      {true, kFormSave, u"com10", {IDYES}, u"このファイルはありません。", u"C:\\forms\\com10.qmr"},
      {true, kFormSave, u"console", {IDYES}, u"このファイルはありません。", u"C:\\forms\\console.qmr"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    PlatUiReset();
    for (int a : c.answers) PlatUiQueueMessageBoxAnswer(a);
    bool stayed = false;
    HWND focusAfter = nullptr, name = nullptr;
    const Text chosen = Run(c.save, c.flags, [&](HWND dlg) {
      name = Item(dlg, kFileDlgName);
      Type(dlg, c.typed);
      stayed = IsWindowVisible(dlg);
      focusAfter = GetFocus();
      if (stayed) PlatUiClick(Item(dlg, IDCANCEL));
    });
    EXPECT_EQ(chosen, c.chosen);
    EXPECT_EQ(stayed, c.chosen.empty());
    EXPECT_EQ(PlatUiMessageBoxCount(), c.answers.size());
    if (!c.box.empty()) {
      EXPECT_NE(LastBox().find(c.box), Text::npos);
    }
    if (c.chosen.empty()) {
      EXPECT_EQ(focusAfter, name);
    }
    EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  }
}

// The queued name of a script goes through the same checks; with nothing
// queued the dialog is cancelled and counted as unanswered.
TEST_F(FileDialog, AQueuedNameIsTypedAsAPersonTypesIt) {
  PlatUiQueueFileName(u"sub\\c");
  EXPECT_EQ(Run(false, OFN_FILEMUSTEXIST, nullptr), u"C:\\forms\\sub\\c.qmr");
  PlatUiQueueFileName(u"missing.qmr");
  EXPECT_EQ(Run(false, OFN_FILEMUSTEXIST, nullptr), u"");
  EXPECT_EQ(PlatUiUnansweredCount(), 2u);  // the refusal's box and the dialog left open
  EXPECT_EQ(Run(false, 0, nullptr), u"");
  EXPECT_EQ(PlatUiUnansweredCount(), 3u);
  EXPECT_EQ(PlatUiFileDialogCount(), 3u);
  EXPECT_EQ(PlatUiFileDialogFlags(0), static_cast<DWORD>(OFN_FILEMUSTEXIST));
}

// Its labels are not cut, Tab goes through it in order, and a picture of it
// shows the list with its icons.
TEST_F(FileDialog, TheLabelsFitAndTabGoesInOrder) {
  Run(true, 0, [&](HWND dlg) {
    EXPECT_EQ(zt::test::TabOrderFaults(dlg), "");
    for (int id : {+kFileDlgFolderLabel, +kFileDlgNameLabel, +kFileDlgTypeLabel, IDOK, IDCANCEL, +kFileDlgUp}) {
      HWND c = Item(dlg, id);
      RECT room{}, need{0, 0, 0, 0};
      GetClientRect(c, &room);
      HDC dc = GetDC(c);
      SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(c, WM_GETFONT, 0, 0)));
      const Text text = TextOf(c);
      DrawTextW(dc, text.c_str(), -1, &need, DT_CALCRECT | DT_SINGLELINE);
      ReleaseDC(c, dc);
      EXPECT_LE(need.right, room.right) << "control " << id << " cuts its text";
    }
    EXPECT_EQ(TextOf(Item(dlg, IDOK)), u"保存(&S)");
    EXPECT_EQ(TextOf(dlg), u"フォームの選択");
    PlatUiClick(Item(dlg, IDCANCEL));
  });
}

}  // namespace
