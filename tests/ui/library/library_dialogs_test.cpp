// The Save, Recall and Organise dialogs driven as a user drives them, on a
// library of the test machine: what the library (its registry index and its
// entry files) holds after each step, the checks of names and chosen files,
// and the refusals of a full or an empty library.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "support/driverdir.h"
#include "ui/library/recallmenu.h"
#include "ui/library/usetdlg.h"
#include "ui/rules/changelists.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "ui/uictx_sheet_fixture.h"
#include "win/platdraw.h"
#include "win/shfolder.h"

namespace zttest {
namespace {

using Text = std::u16string;
using Action = std::function<void(HWND)>;

void RunAction(HWND dialog, void* context) { (*static_cast<Action*>(context))(dialog); }

class LibraryDialogs : public SheetContextTest {
 protected:
  void SetUp() override {
    SheetContextTest::SetUp();
    if (HasFatalFailure()) return;
    // The module's instance carries the dialog templates.
    ASSERT_TRUE(InstallModule("ZT735UI1.DLL", u"ZTLIBDLG.DLL"));
    module = LoadLibraryW((DriverDirWin() + u"ZTLIBDLG.DLL").c_str());
    ASSERT_NE(module, nullptr);
    ctx->mayChange = 1;  // as a sheet opened with permission to change
    WCHAR docs[MAX_PATH] = {};
    GetDocumentsFolder(docs, MAX_PATH);
    folder = docs;
  }
  void TearDown() override {
    if (module) FreeLibrary(module);
    SheetContextTest::TearDown();
  }

  // The next modal dialog's user.
  void Queue(Action act) {
    actions.push_back(std::move(act));
    PlatUiQueueAction(RunAction, &actions.back());
  }
  // Opens dialog `id`; its user is `act` (none: a dialog that is to refuse to open).
  INT_PTR Open(int id, DLGPROC proc, Action act) {
    if (act) Queue(std::move(act));
    return DialogBoxParamW(reinterpret_cast<HINSTANCE>(module), MAKEINTRESOURCEW(id), nullptr, proc,
                           reinterpret_cast<LPARAM>(ctx));
  }
  static HWND Item(HWND dialog, int id) { return GetDlgItem(dialog, id); }
  static Text Lines(HWND dialog, int list) {
    Text all;
    LRESULT n = SendDlgItemMessageW(dialog, list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      WCHAR line[64] = {};
      SendDlgItemMessageW(dialog, list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
      all.append(i ? u"," : u"").append(Text(line));
    }
    return all;
  }
  // What a fresh opening of the library finds: names in display order.
  Text Index() {
    UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, ctx);
    Text all;
    for (uint32_t p = 0; lib && p < lib->count; ++p) all.append(p ? u"," : u"").append(Text(UsetLibEntryAt(lib, p)->displayName));
    UsetLibClose(lib);
    return all;
  }
  bool FileThere(const Text& entry) {
    return GetFileAttributesW((folder + u"\\" + entry + u".pvx").c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  INT_PTR Save(const Text& entry, const Text& comment) {
    return Open(kUsetSaveDlg, UsetSaveDlgProc, [&](HWND d) {
      PlatUiSetText(Item(d, kIdcSaveName), entry.c_str());
      PlatUiSetText(Item(d, kIdcSaveComment), comment.c_str());
      PlatUiClick(Item(d, IDOK));
    });
  }
  Text LastMessage() {
    auto boxes = Boxes();
    return boxes.empty() ? u"" : boxes.back().text;
  }
  uint16_t Value(uint16_t item) {
    BindItems(ctx);
    return GetItemValue(item);
  }
  void Set(uint16_t item, uint16_t value) {
    BindItems(ctx);
    SetItemValue(item, value);
  }

  // Adds entries without a dialog.
  void Add(const std::vector<Text>& names) {
    UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, ctx);
    ASSERT_NE(lib, nullptr);
    UiContext* copy = UsetLibMakePreview(lib, ctx);
    for (const Text& entry : names) EXPECT_EQ(UsetLibAddEntry(lib, copy, folder.c_str(), entry.c_str(), u""), 1);
    UsetLibSaveIndex(lib);
    UsetLibFreePreview(lib, copy);
    UsetLibClose(lib);
  }

  // A library of 25 entries: one saved, the others copies of its file in the index.
  void FillLibrary() {
    Add({u"Full"});
    UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, ctx);
    ASSERT_NE(lib, nullptr);
    for (int slot = 1; slot < kUsetLibMaxEntries; ++slot) {
      const Text entry = u"Full" + Text(1, u'A' + slot);
      ASSERT_TRUE(CopyFileW((folder + u"\\Full.pvx").c_str(), (folder + u"\\" + entry + u".pvx").c_str(), FALSE));
      UsetRegWriteFileInfo(lib, slot, folder.c_str(), entry.c_str(), u"pvx", USETFILE_USABLE);
      UsetRegWriteTurn(lib, slot, static_cast<uint16_t>(slot));
    }
    UsetRegWriteCount(lib, kUsetLibMaxEntries);
    UsetLibClose(lib);
  }

  HMODULE module = nullptr;
  Text folder;
  std::list<Action> actions;
};

TEST_F(LibraryDialogs, SaveRenameMoveRecallRemove) {
  for (int i = 0; i < kRecallSwitches; ++i) RecallSwitch(ctx, i).current = 1;
  // Two entries, each seen in the index and as a file of the documents folder.
  Set(103, 3);
  Set(132, 1);
  ASSERT_EQ(Save(u"Alpha", u"first"), IDOK);
  EXPECT_EQ(Index(), u"Alpha");
  EXPECT_TRUE(FileThere(u"Alpha"));
  Set(103, 1);
  Set(132, 0);
  ASSERT_EQ(Save(u"Beta", u"second"), IDOK);
  EXPECT_EQ(Index(), u"Alpha,Beta");
  EXPECT_TRUE(FileThere(u"Beta"));

  // Rename: the list line follows the name as it is typed; the file takes the new name.
  Text shown;
  EXPECT_EQ(Open(kUsetEditDlg, UsetEditDlgProc,
                 [&](HWND d) {
                   PlatUiSelect(Item(d, kIdcEditList), 0);
                   PlatUiSetText(Item(d, kIdcEditName), u"Gamma");
                   shown = Lines(d, kIdcEditList);
                   PlatUiClick(Item(d, kIdcEditClose));
                 }),
            kIdcEditClose);
  EXPECT_EQ(shown, u"Gamma,Beta");
  EXPECT_EQ(Index(), u"Gamma,Beta");
  EXPECT_TRUE(FileThere(u"Gamma"));
  EXPECT_FALSE(FileThere(u"Alpha"));

  // Move it down: Up and Down are enabled as the position allows.
  bool upFirst = true, downLast = true;
  Open(kUsetEditDlg, UsetEditDlgProc, [&](HWND d) {
    upFirst = IsWindowEnabled(Item(d, kIdcEditUp));
    PlatUiClick(Item(d, kIdcEditDown));
    downLast = IsWindowEnabled(Item(d, kIdcEditDown));
    shown = Lines(d, kIdcEditList);
    PlatUiClick(Item(d, kIdcEditClose));
  });
  EXPECT_FALSE(upFirst);
  EXPECT_FALSE(downLast);
  EXPECT_EQ(shown, u"Beta,Gamma");
  EXPECT_EQ(Index(), u"Beta,Gamma");

  // Recall Gamma without the sizes-and-copies group: the duplex comes back, the copies do not.
  ASSERT_EQ(Open(kUsetRecallDlg, UsetRecallDlgProc,
                 [&](HWND d) {
                   PlatUiSelect(Item(d, kIdcRecallList), 1);
                   Queue(Action([](HWND details) {
                                       PlatUiClick(GetDlgItem(details, kIdcDetailsSizes));
                                       PlatUiClick(GetDlgItem(details, IDOK));
                                     }));
                   PlatUiClick(Item(d, kIdcRecallDetails));
                   PlatUiClick(Item(d, IDOK));
                 }),
            IDOK);
  EXPECT_EQ(Value(132), 1);
  EXPECT_EQ(Value(103), 1);
  EXPECT_EQ(RecallSwitch(ctx, 0).current, 0);

  // Remove Gamma: it leaves the index, its file stays.
  Open(kUsetEditDlg, UsetEditDlgProc, [&](HWND d) {
    PlatUiSelect(Item(d, kIdcEditList), 1);
    PlatUiQueueMessageBoxAnswer(IDYES);
    PlatUiClick(Item(d, kIdcEditRemove));
    shown = Lines(d, kIdcEditList);
    PlatUiClick(Item(d, kIdcEditClose));
  });
  EXPECT_EQ(shown, u"Beta");
  EXPECT_EQ(Index(), u"Beta");
  EXPECT_TRUE(FileThere(u"Gamma"));
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
}

// In the comment, Ctrl+Enter breaks the line; Enter presses 保存, which
// stores the comment's two lines.
TEST_F(LibraryDialogs, CtrlEnterBreaksTheCommentsLineAndEnterSaves) {
  Text typed;
  ASSERT_EQ(Open(kUsetSaveDlg, UsetSaveDlgProc,
                 [&](HWND d) {
                   PlatUiSetText(Item(d, kIdcSaveName), u"Lines");
                   PlatUiFocus(Item(d, kIdcSaveComment));
                   PlatUiTextInput(d, u"一行目");
                   PlatUiKeyPress(d, VK_RETURN, MOD_CONTROL);
                   PlatUiTextInput(d, u"二行目");
                   WCHAR text[64] = {};
                   GetWindowTextW(Item(d, kIdcSaveComment), text, 64);
                   typed = text;
                   PlatUiKeyPress(d, VK_RETURN, 0);
                 }),
            IDOK);
  EXPECT_EQ(typed, u"一行目\r\n二行目");
  UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, ctx);
  ASSERT_NE(lib, nullptr);
  ASSERT_EQ(lib->count, 1u);
  EXPECT_EQ(Text(UsetLibEntryAt(lib, 0)->comment), u"一行目\r\n二行目");
  UsetLibClose(lib);
}

TEST_F(LibraryDialogs, ARecalledConflictRunsThroughTheSolverWithItsMessage) {
  // An entry whose staple goes with a paper that cannot be stapled.
  Set(804, 2);
  Set(123, 1);
  Set(111, 88);
  Set(114, 88);
  Set(130, 1);
  ASSERT_EQ(Save(u"Clash", u""), IDOK);
  Set(130, 0);
  Set(111, 9);
  Set(114, 9);
  SnapshotUiItems(ctx);
  ASSERT_EQ(Open(kUsetRecallDlg, UsetRecallDlgProc, [&](HWND d) { PlatUiClick(Item(d, IDOK)); }), IDOK);
  const size_t before = Boxes().size();
  BuildRecallChangeList(ctx);
  ResolveAfterRecall(nullptr, ctx);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), before + 1);
  EXPECT_EQ(boxes.back().caption, StrGet(21102));
  EXPECT_NE(boxes.back().text.find(GetItemCaption(130)), Text::npos) << plat::ToUtf8(boxes.back().text);
  EXPECT_EQ(Value(130), 0) << "the staple does not go with the recalled paper";
}

TEST_F(LibraryDialogs, NameChecksOfTheSaveDialog) {
  ASSERT_EQ(Save(u"Taken", u""), IDOK);
  struct Case {
    Text name;
    DWORD message;
  };
  const Case cases[] = {
      {u"", 25750}, {u"a.b", 25751}, {u"a*b", 25751}, {Text(u"a\x7F"), 25768}, {u"TAKEN", 25754},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.name));
    HWND focus = nullptr;
    INT_PTR r = Open(kUsetSaveDlg, UsetSaveDlgProc, [&](HWND d) {
      PlatUiSetText(Item(d, kIdcSaveName), c.name.c_str());
      PlatUiClick(Item(d, IDOK));
      focus = GetFocus() == Item(d, kIdcSaveName) ? Item(d, kIdcSaveName) : nullptr;
      PlatUiClick(Item(d, IDCANCEL));
    });
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(LastMessage(), StrGet(c.message));
    EXPECT_NE(focus, nullptr) << "the name edit takes the focus back";
  }
  // Forty characters are the most the edit takes, and they are accepted.
  const Text forty(40, u'x');
  ASSERT_EQ(Open(kUsetSaveDlg, UsetSaveDlgProc,
                 [&](HWND d) {
                   PlatUiType(Item(d, kIdcSaveName), (forty + u"yz").c_str());
                   PlatUiClick(Item(d, IDOK));
                 }),
            IDOK);
  EXPECT_EQ(Index(), u"Taken," + forty);
  // An existing file of that name is overwritten only on Yes.
  PlatUiQueueMessageBoxAnswer(IDNO);
  EXPECT_EQ(Open(kUsetSaveDlg, UsetSaveDlgProc,
                 [&](HWND d) {
                   CopyFileW((folder + u"\\Taken.pvx").c_str(), (folder + u"\\Other.pvx").c_str(), FALSE);
                   PlatUiSetText(Item(d, kIdcSaveName), u"Other");
                   PlatUiClick(Item(d, IDOK));
                   PlatUiClick(Item(d, IDCANCEL));
                 }),
            IDCANCEL);
  EXPECT_EQ(LastMessage(), StrGet(25755));
}

TEST_F(LibraryDialogs, ChosenFilesAreCheckedByExtensionAndLength) {
  struct Case {
    Text file;
    DWORD message;  // 0: taken
    Text location;  // the folder shown afterwards
  };
  const Text d = folder;
  const Case cases[] = {
      {u"C:\\Chosen\\one.PVX", 0, u"C:\\Chosen\\"},
      {u"C:\\Chosen\\one.pv", 25753, u""},
      {u"C:\\Chosen\\one.pvxx", 25753, u""},
      {u"C:\\Chosen\\" + Text(41, u'n') + u".pvx", 25752, u"C:\\Chosen\\"},
  };
  // The file dialog makes a new file only in a folder that is there.
  ASSERT_TRUE(CreateDirectoryW(u"C:\\Chosen", nullptr));
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::ToUtf8(c.file));
    PlatUiReset();
    Text location, entry;
    Open(kUsetSaveDlg, UsetSaveDlgProc, [&](HWND dlg) {
      // The file is not there: the file dialog asks to make it.
      PlatUiQueueMessageBoxAnswer(IDYES);
      PlatUiQueueFileName(c.file.c_str());
      PlatUiClick(Item(dlg, kIdcSaveBrowse));
      WCHAR text[300] = {};
      GetDlgItemTextW(dlg, kIdcSaveFolder, text, 300);
      location = text;
      GetDlgItemTextW(dlg, kIdcSaveName, text, 300);
      entry = text;
      PlatUiClick(Item(dlg, IDCANCEL));
    });
    if (c.message) {
      EXPECT_EQ(LastMessage(), StrGet(c.message));
    } else {
      EXPECT_EQ(entry, u"one");
    }
    if (!c.location.empty()) {
      EXPECT_EQ(location, c.location);
    }
    ASSERT_EQ(PlatUiFileDialogCount(), 1u);
    EXPECT_EQ(PlatUiFileDialogFlags(0), 0x202404u);
  }
}

TEST_F(LibraryDialogs, FullAndEmptyLibrariesRefuse) {
  // Recall on an empty library says so and does not open.
  EXPECT_NE(Open(kUsetRecallDlg, UsetRecallDlgProc, nullptr), IDOK);
  EXPECT_EQ(Boxes().back().caption, StrGet(25757));
  EXPECT_EQ(Boxes().back().text, StrGet(25758));
  // Organise on an empty library: an empty, disabled list; Close takes the empty name.
  bool listEnabled = true, registerEnabled = false;
  EXPECT_EQ(Open(kUsetEditDlg, UsetEditDlgProc,
                 [&](HWND d) {
                   listEnabled = IsWindowEnabled(Item(d, kIdcEditList));
                   registerEnabled = IsWindowEnabled(Item(d, kIdcEditRegister));
                   PlatUiClick(Item(d, kIdcEditClose));
                 }),
            kIdcEditClose);
  EXPECT_FALSE(listEnabled);
  EXPECT_TRUE(registerEnabled);

  FillLibrary();
  EXPECT_NE(Open(kUsetSaveDlg, UsetSaveDlgProc, nullptr), IDOK);
  WCHAR full[256];
  wsprintfW(full, StrGet(21010), 25);
  EXPECT_EQ(LastMessage(), Text(full));
  Open(kUsetEditDlg, UsetEditDlgProc, [&](HWND d) {
    registerEnabled = IsWindowEnabled(Item(d, kIdcEditRegister));
    PlatUiClick(Item(d, kIdcEditClose));
  });
  EXPECT_FALSE(registerEnabled);
}

TEST_F(LibraryDialogs, CancelOfRecallPutsTheSwitchesBack) {
  ASSERT_EQ(Save(u"One", u""), IDOK);
  const uint16_t before = RecallSwitch(ctx, 2).current;
  EXPECT_EQ(Open(kUsetRecallDlg, UsetRecallDlgProc,
                 [&](HWND d) {
                   Queue(Action([](HWND details) {
                                       PlatUiClick(GetDlgItem(details, kIdcDetailsInsertList));
                                       PlatUiClick(GetDlgItem(details, IDOK));
                                     }));
                   PlatUiClick(Item(d, kIdcRecallDetails));
                   PlatUiClick(Item(d, IDCANCEL));
                 }),
            IDCANCEL);
  EXPECT_EQ(RecallSwitch(ctx, 2).current, before);
}

// The Save dialog's summary, a read-only multi-line edit with a vertical
// bar, scrolls as a desktop's does: Ctrl+End, and Down line by line, to the
// page that ends with its last line and no further; Ctrl+Home back to the
// top; the wheel three lines a notch; the bar's arrows a line, its track a
// page, and its thumb where it is dragged. What it shows changes with it.
TEST_F(LibraryDialogs, TheSummaryScrollsToItsLastLineByKeysWheelAndBar) {
  Open(kUsetSaveDlg, UsetSaveDlgProc, [&](HWND d) {
    HWND edit = Item(d, kIdcSaveTabText);
    auto first = [&] { return static_cast<int>(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0)); };
    auto key = [&](UINT vk, UINT mods = 0) { ASSERT_TRUE(PlatUiKeyPress(d, vk, mods)); };
    auto picture = [&] {
      std::vector<uint8_t> px(1 << 22);
      int w = 0, h = 0;
      EXPECT_TRUE(PlatUiCompose(d, px.data(), static_cast<UINT>(px.size()), &w, &h, nullptr));
      px.resize(static_cast<size_t>(w) * h * 4);
      return px;
    };
    // The lines the box shows whole, in its font, inside its sunken border.
    RECT client{};
    GetClientRect(edit, &client);
    HDC dc = GetDC(edit);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
    const int rows = (client.bottom - 4) / tm.tmHeight;
    const int lines = static_cast<int>(SendMessageW(edit, EM_GETLINECOUNT, 0, 0));
    ASSERT_GT(lines, rows + 3) << "the summary fits its box";
    const int last = lines - rows;  // the first line shown when the last one is
    ASSERT_TRUE(PlatUiFocus(edit));
    EXPECT_EQ(first(), 0);
    const std::vector<uint8_t> top = picture();
    key(VK_END, MOD_CONTROL);
    EXPECT_EQ(first(), last);
    EXPECT_NE(picture(), top);
    key(VK_DOWN);
    EXPECT_EQ(first(), last);
    key(VK_HOME, MOD_CONTROL);
    EXPECT_EQ(first(), 0);
    EXPECT_EQ(picture(), top);
    for (int i = 0; i < rows; ++i) key(VK_DOWN);
    EXPECT_EQ(first(), 1) << "the caret went below the box";
    for (int i = 0; i < lines; ++i) key(VK_DOWN);
    EXPECT_EQ(first(), last);
    // The wheel: three lines a notch towards the person, and no further than the end.
    key(VK_HOME, MOD_CONTROL);
    ASSERT_TRUE(PlatUiWheel(edit, POINT{20, 20}, -1));
    EXPECT_EQ(first(), 3);
    for (int i = 0; i < lines; ++i) PlatUiWheel(edit, POINT{20, 20}, -1);
    EXPECT_EQ(first(), last);
    PlatUiWheel(edit, POINT{20, 20}, 1);
    EXPECT_EQ(first(), last - 3);
    // The bar at the right inside the border: its up arrow, then its track under the thumb.
    const LONG side = GetSystemMetrics(SM_CXVSCROLL), x = client.right - 2 - side / 2;
    auto press = [&](LONG y) {
      PlatUiMousePress(edit, POINT{x, y});
      PlatUiMouseRelease(edit, POINT{x, y});
    };
    press(2 + side / 2);
    EXPECT_EQ(first(), last - 4);
    // A double-click on the arrow scrolls twice.
    press(2 + side / 2);
    PlatUiMouseDoublePress(edit, POINT{x, 2 + side / 2});
    PlatUiMouseRelease(edit, POINT{x, 2 + side / 2});
    EXPECT_EQ(first(), last - 6);
    press(client.bottom - 2 - side - 2);
    EXPECT_EQ(first(), last);
    // The thumb, held and let go at the foot of the track, shows the end; held
    // there and let go at the head, the top.
    key(VK_HOME, MOD_CONTROL);
    const LONG head = 2 + side, foot = client.bottom - 2 - side;
    ASSERT_TRUE(PlatUiDrag(edit, POINT{x, head + 3}, POINT{x, foot}));
    EXPECT_EQ(first(), last);
    ASSERT_TRUE(PlatUiDrag(edit, POINT{x, foot - 3}, POINT{x, head}));
    EXPECT_EQ(first(), 0);
    PlatUiClick(Item(d, IDCANCEL));
  });
}

// F1 on a control shows the topic the shared help table gives its id; a right
// click asks for the dialog window's own help menu with the same table.
TEST_F(LibraryDialogs, ContextHelpComesFromTheSharedTable) {
  ASSERT_EQ(Save(u"One", u""), IDOK);
  struct Case {
    int dialog;
    DLGPROC proc;
    int control;
    DWORD topic;
    int close;
  };
  const Case cases[] = {
      {kUsetSaveDlg, UsetSaveDlgProc, kIdcSaveName, 5002, IDCANCEL},
      {kUsetRecallDlg, UsetRecallDlgProc, kIdcRecallList, 5021, IDCANCEL},
      {kUsetEditDlg, UsetEditDlgProc, kIdcEditComment, 5043, kIdcEditClose},
      {kRecallDetailsDlg, RecallDetailsDlgProc, kIdcDetailsSelectAll, 5067, IDCANCEL},
  };
  for (const Case& c : cases) {
    const UINT before = PlatUiHelpCount();
    HWND shown = nullptr;
    Open(c.dialog, c.proc, [&](HWND d) {
      shown = d;
      EXPECT_TRUE(PlatUiHelpKey(Item(d, c.control)));
      EXPECT_TRUE(PlatUiContextMenu(Item(d, c.control)));
      PlatUiClick(Item(d, c.close));
    });
    ASSERT_EQ(PlatUiHelpCount() - before, 2u) << "dialog " << c.dialog;
    PLATUI_HELP f1{}, menu{};
    PlatUiHelp(before, &f1);
    PlatUiHelp(before + 1, &menu);
    EXPECT_EQ(f1.command, static_cast<UINT>(HELP_WM_HELP));
    EXPECT_EQ(f1.topic, c.topic) << "dialog " << c.dialog;
    EXPECT_EQ(menu.command, static_cast<UINT>(HELP_CONTEXTMENU));
    EXPECT_EQ(menu.window, shown) << "the dialog, not the control clicked";
    EXPECT_EQ(menu.data, f1.data);
  }
}

TEST_F(LibraryDialogs, DocumentsFolderFallsBackToTheWindowsDirectory) {
  WCHAR path[MAX_PATH] = {}, windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  PlatSetShFolderInstalled(FALSE);
  EXPECT_EQ(GetDocumentsFolder(path, MAX_PATH), 1);
  PlatSetShFolderInstalled(TRUE);
  EXPECT_EQ(Text(path), Text(windows));
  EXPECT_EQ(GetDocumentsFolder(path, MAX_PATH), 1);
  EXPECT_EQ(Text(path), folder);
  EXPECT_NE(folder, Text(windows));
}


// ---- The quick menu and the Recall-details dialog ----------------------------

// A page with the Save/Recall button 170 that hands its owner-drawn menu
// items to the menu's handlers and keeps the commands it receives.
std::vector<UINT> g_commands;
INT_PTR CALLBACK PageProc(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
  NoteMenuDismissClick(msg, lParam);
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_MEASUREITEM: return UsetMeasureMenuItem(page, reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
    case WM_DRAWITEM: return UsetDrawMenuItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
    case WM_COMMAND: g_commands.push_back(LOWORD(wParam)); return TRUE;
    default: return FALSE;
  }
}
const PLAT_DLGITEM kPageItems[] = {{170, u"Button", u"Save/Recall", WS_VISIBLE, 0, 10, 10, 60, 14}};
const PLAT_DLGTEMPLATE kPage = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_VISIBLE, 0, 0, 0, 200, 120, u"page", 1, kPageItems};

class QuickMenu : public LibraryDialogs {
 protected:
  void SetUp() override {
    LibraryDialogs::SetUp();
    if (HasFatalFailure()) return;
    g_commands.clear();
    page = CreateDialogIndirectParamW(nullptr, &kPage, nullptr, PageProc, 0);
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    if (page) DestroyWindow(page);
    LibraryDialogs::TearDown();
  }

  HWND page = nullptr;
};

TEST_F(QuickMenu, BuiltDrawnAndAnsweredByAQueuedChoice) {
  Set(132, 1);
  Add({u"First", u"Second"});
  Set(132, 0);
  PlatDrawTraceStart();
  PlatUiQueueMenuChoice(kMenuEntry + 1);
  EXPECT_TRUE(ShowRecallMenu(page, ctx, 170));
  PlatDrawTraceStop();
  PlatUiPump();
  EXPECT_EQ(g_commands, std::vector<UINT>{kMenuEntry + 1});

  std::vector<Text> texts;
  std::vector<std::pair<DWORD, DWORD>> blits;
  for (UINT i = 0; i < PlatDrawTraceCount(); ++i) {
    PLAT_DRAWOP op{};
    PlatDrawTraceEntry(i, &op);
    if (op.kind == PLAT_DRAW_TEXT) texts.push_back(op.text);
    if (op.kind == PLAT_DRAW_BLIT) blits.emplace_back(op.bitmapId, op.rop);
  }
  WCHAR heading[64];
  wsprintfW(heading, u"%s  [%d/%d]", StrGet(26303), 2, 25);
  EXPECT_EQ(texts, (std::vector<Text>{StrGet(26300), StrGet(26301), StrGet(26302), StrGet(21105), heading, u"First",
                                      u"Second", StrGet(26304)}));
  // Each command and entry: its mask, then its image (each scaled to the
  // menu's small-icon size first where it is larger), the mask put with
  // SRCAND and the image with SRCINVERT; the two fixed lines none.
  std::vector<DWORD> bitmaps, rops;
  for (const auto& [bitmap, rop] : blits) {
    if (bitmap) bitmaps.push_back(bitmap);
    if (rop == SRCAND || rop == SRCINVERT) rops.push_back(rop);
  }
  EXPECT_EQ(bitmaps, (std::vector<DWORD>{12201, 12200, 12203, 12202, 12205, 12204, 12223, 12222, 12223, 12222, 12209,
                                         12208}));
  std::vector<DWORD> pairs;
  for (int i = 0; i < 6; ++i) pairs.insert(pairs.end(), {SRCAND, SRCINVERT});
  EXPECT_EQ(rops, pairs);

  // The entry command recalls the entry at its position.
  EXPECT_TRUE(RecallByMenuId(page, ctx, kMenuEntry + 1));
  EXPECT_EQ(Value(132), 1);
  EXPECT_FALSE(RecallByMenuId(page, ctx, kMenuEntry + 25));
}

TEST_F(QuickMenu, AFullLibraryOffersTheNoticeInPlaceOfSave) {
  FillLibrary();
  PlatUiQueueMenuChoice(kMenuSave);
  ShowRecallMenu(page, ctx, 170);
  PlatUiPump();
  EXPECT_TRUE(g_commands.empty()) << "2582 is not on the menu";
  PlatUiQueueMenuChoice(kMenuSaveFull);
  ShowRecallMenu(page, ctx, 170);
  PlatUiPump();
  EXPECT_EQ(g_commands, std::vector<UINT>{kMenuSaveFull});
  UsetShowLibraryFull(page);
  WCHAR full[256];
  wsprintfW(full, StrGet(21010), 25);
  EXPECT_EQ(LastMessage(), Text(full));
  EXPECT_EQ(Boxes().back().caption, StrGet(21103));
}

TEST_F(QuickMenu, TheClickThatClosesTheMenuOnItsButtonDoesNotReopenIt) {
  HWND button = GetDlgItem(page, 170);
  PlatUiMouseMove(button, POINT{5, 5});
  PlatUiQueueMenuChoice(0);
  ASSERT_TRUE(ShowRecallMenu(page, ctx, 170));
  EXPECT_TRUE(RecallMenuArmed());
  NoteMenuDismissClick(WM_MOUSEACTIVATE, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_FALSE(ShowRecallMenu(page, ctx, 170)) << "the closing click is swallowed";
  PlatUiQueueMenuChoice(0);
  EXPECT_TRUE(ShowRecallMenu(page, ctx, 170)) << "the next click opens it";
  // Any other first message disarms.
  NoteMenuDismissClick(WM_SETCURSOR, 0);
  EXPECT_FALSE(RecallMenuArmed());
  EXPECT_FALSE(RecallMenuSuppressed());
}

TEST_F(QuickMenu, RecallDetailsSelectAllAndCustomSizes) {
  for (int i = 0; i < kRecallSwitches; ++i) RecallSwitch(ctx, i).current = 0;
  EXPECT_EQ(Open(kRecallDetailsDlg, RecallDetailsDlgProc,
                 [](HWND d) {
                   PlatUiClick(GetDlgItem(d, kIdcDetailsSelectAll));
                   PlatUiClick(GetDlgItem(d, IDOK));
                 }),
            IDOK);
  for (int i = 0; i < kRecallSwitches; ++i) EXPECT_EQ(RecallSwitch(ctx, i).current, 1) << i;

  // While custom sizes cannot be recalled, the box is off and disabled and the recall leaves them out.
  ctx->titleSuffixFlag = 1;
  bool checked = true, enabled = true;
  Open(kRecallDetailsDlg, RecallDetailsDlgProc, [&](HWND d) {
    checked = IsDlgButtonChecked(d, kIdcDetailsCustomSize) == BST_CHECKED;
    enabled = IsWindowEnabled(GetDlgItem(d, kIdcDetailsCustomSize));
    PlatUiClick(GetDlgItem(d, IDCANCEL));
  });
  EXPECT_FALSE(checked);
  EXPECT_FALSE(enabled);
  UsetRecallItems* items = UsetRecallItemsNew();
  PackRecallFlags(items, ctx);
  EXPECT_EQ(items->on[1], 0);
  EXPECT_EQ(items->on[0], 1);
  ctx->titleSuffixFlag = 0;
  PackRecallFlags(items, ctx);
  EXPECT_EQ(items->on[1], 1);
  UsetRecallItemsFree(items);
}

}  // namespace
}  // namespace zttest
