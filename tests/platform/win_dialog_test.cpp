// The headless window system as the driver's pages use it: controls and their
// notifications, subclassing, modal dialogs and the scripted message boxes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/commctrl.h"
#include "win/commdlg.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace {

// Builds dialogs from in-memory templates, plays the user through PlatUi calls and compares what
// the controls then report and hold with expected values. TestDlgProc turns the messages it
// receives into strings in the global g_log, and Logged looks them up. The WinDialog fixture gives
// its tests a fresh modeless dialog and an emptied log. The modal tests queue their answers first,
// since a modal call returns only when its dialog is over. Each test begins with PlatUiReset,
// because windows, queues and counters are shared by the whole process.
constexpr int kEdit = 101, kCheck = 102, kRadio1 = 103, kRadio2 = 104, kCombo = 105, kList = 106, kView = 107,
              kTrack = 108, kSpin = 109, kNumEdit = 110;

// Order matters here. WS_GROUP on kRadio1 opens the radio group and WS_GROUP on kCombo closes it,
// so a control put between the two radios must not carry that style. kSpin has to follow kNumEdit
// directly, as UDS_AUTOBUDDY takes the preceding control for its buddy.
const PLAT_DLGITEM kItems[] = {
    {IDOK, u"Button", u"OK", BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0, 10, 100, 40, 14},
    {IDCANCEL, u"Button", u"Cancel", WS_VISIBLE | WS_TABSTOP, 0, 60, 100, 40, 14},
    {kEdit, u"Edit", u"", ES_AUTOHSCROLL | WS_VISIBLE | WS_TABSTOP, 0, 10, 10, 60, 12},
    {kCheck, u"Button", u"Check", BS_AUTOCHECKBOX | WS_VISIBLE, 0, 10, 25, 60, 10},
    {kRadio1, u"Button", u"A", BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE, 0, 10, 35, 30, 10},
    {kRadio2, u"Button", u"B", BS_AUTORADIOBUTTON | WS_VISIBLE, 0, 40, 35, 30, 10},
    {kCombo, u"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_GROUP | WS_VISIBLE, 0, 80, 10, 60, 50},
    {kList, u"ListBox", nullptr, LBS_NOTIFY | WS_VISIBLE, 0, 80, 30, 60, 30},
    {kView, WC_LISTVIEWW, nullptr, LVS_REPORT | LVS_SINGLESEL | WS_VISIBLE, 0, 150, 10, 60, 40},
    {kTrack, TRACKBAR_CLASSW, nullptr, WS_VISIBLE, 0, 150, 60, 60, 12},
    {kNumEdit, u"Edit", u"5", WS_VISIBLE, 0, 10, 50, 30, 12},
    {kSpin, UPDOWN_CLASSW, nullptr, UDS_SETBUDDYINT | UDS_AUTOBUDDY | WS_VISIBLE, 0, 40, 50, 10, 12},
};
const PLAT_DLGTEMPLATE kTemplate = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP | WS_CAPTION, 0, 0, 0, 220, 120,
                                    u"Test", sizeof kItems / sizeof kItems[0], kItems};

// What the dialog procedure was told, as "id:code" lines.
std::vector<std::string> g_log;

// Both the procedure and the expectations build their lines here, so the formats cannot drift
// apart: a click on kCheck (BN_CLICKED is 0) gives "cmd:102:0".
std::string Entry(const char* kind, long id, long code) {
  return std::string(kind) + ":" + std::to_string(id) + ":" + std::to_string(code);
}

// TRUE means the message was dealt with; FALSE leaves it to the default dialog handling. The
// procedure keeps nothing but g_log, so several templates can share it.
INT_PTR CALLBACK TestDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      SendDlgItemMessageW(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"one"));
      SendDlgItemMessageW(dlg, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"two"));
      SendDlgItemMessageW(dlg, kCombo, CB_SETCURSEL, 0, 0);
      SendDlgItemMessageW(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"x"));
      SendDlgItemMessageW(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"y"));
      // UDM_SETRANGE takes the upper limit in the low word, so this is 1 to 9. TBM_SETRANGE below
      // has the opposite order, minimum first: 0 to 50.
      SendDlgItemMessageW(dlg, kSpin, UDM_SETRANGE, 0, MAKELPARAM(9, 1));
      SendDlgItemMessageW(dlg, kTrack, TBM_SETRANGE, TRUE, MAKELPARAM(0, 50));
      g_log.push_back("init:" + std::to_string(lp));
      return TRUE;
    case WM_COMMAND:
      g_log.push_back(Entry("cmd", LOWORD(wp), HIWORD(wp)));
      // OK ends with 42 rather than IDOK, so a caller that gets 42 knows the value came through
      // EndDialog.
      if (LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) EndDialog(dlg, LOWORD(wp) == IDOK ? 42 : IDCANCEL);
      return TRUE;
    case WM_NOTIFY: {
      auto* hdr = reinterpret_cast<NMHDR*>(lp);
      // Notification codes are negative numbers kept in an unsigned field. Going through int first
      // restores the sign even where long is 64 bits wide: NM_CLICK is logged as -2, not
      // 4294967294.
      g_log.push_back(Entry("ntf", static_cast<long>(hdr->idFrom), static_cast<long>(static_cast<int>(hdr->code))));
      return TRUE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Scroll messages carry the control's handle in lp, not its id, so the id is looked up. The
      // low word is the scroll code; the position is not logged.
      g_log.push_back(Entry(msg == WM_HSCROLL ? "hs" : "vs", GetDlgCtrlID(reinterpret_cast<HWND>(lp)), LOWORD(wp)));
      return TRUE;
  }
  return FALSE;
}

// Finds an exact line anywhere in the log, so it proves neither order nor count. Clear g_log
// before a step whose message could have been logged earlier.
bool Logged(const std::string& e) {
  for (auto& l : g_log)
    if (l == e) return true;
  return false;
}

class WinDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatUiReset();
    g_log.clear();
    dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, TestDlgProc, 7);
    ASSERT_NE(dlg, nullptr);
    ShowWindow(dlg, SW_SHOW);
    // Drops the "init:7" line and whatever showing the dialog logged. The first test expects an
    // empty log after its own changes and depends on this.
    g_log.clear();
  }
  void TearDown() override { PlatUiReset(); }
  HWND Item(int id) { return GetDlgItem(dlg, id); }
  HWND dlg = nullptr;
};

TEST_F(WinDialog, UserActionsNotifyButProgrammaticSelectionsDoNot) {
  // Programmatic changes: no CBN_SELCHANGE, no BN_CLICKED, no LVN_* for a combo/check set by code.
  SendMessageW(Item(kCombo), CB_SETCURSEL, 1, 0);
  CheckDlgButton(dlg, kCheck, BST_CHECKED);
  EXPECT_TRUE(g_log.empty());

  // Code left the combo at item 1, so choosing item 0 is a real change of selection.
  ASSERT_TRUE(PlatUiSelect(Item(kCombo), 0));
  EXPECT_TRUE(Logged(Entry("cmd", kCombo, CBN_SELCHANGE)));
  WCHAR buf[16];
  GetDlgItemTextW(dlg, kCombo, buf, 16);
  EXPECT_EQ(std::u16string(buf), u"one");

  // The box was checked by code above, so one click on the auto check box must clear it.
  ASSERT_TRUE(PlatUiClick(Item(kCheck)));
  EXPECT_EQ(IsDlgButtonChecked(dlg, kCheck), static_cast<UINT>(BST_UNCHECKED));
  EXPECT_TRUE(Logged(Entry("cmd", kCheck, BN_CLICKED)));

  CheckRadioButton(dlg, kRadio1, kRadio2, kRadio1);
  // Only kRadio2 is clicked; kRadio1 has to lose its mark because both belong to one group.
  ASSERT_TRUE(PlatUiClick(Item(kRadio2)));
  EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio1), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dlg, kRadio2), 1u);

  ASSERT_TRUE(PlatUiSelect(Item(kList), 1));
  EXPECT_TRUE(Logged(Entry("cmd", kList, LBN_SELCHANGE)));

  // Setting an edit's text is a change the parent hears of; so is typing.
  g_log.clear();
  SetDlgItemTextW(dlg, kEdit, u"12");
  EXPECT_TRUE(Logged(Entry("cmd", kEdit, EN_CHANGE)));
  // Puts the caret behind "12". Typing then gives "123", the backspace takes it back to "12", and
  // the 4 makes "124".
  SendDlgItemMessageW(dlg, kEdit, EM_SETSEL, 2, 2);
  ASSERT_TRUE(PlatUiType(Item(kEdit), u"3\b4"));
  BOOL ok = FALSE;
  EXPECT_EQ(GetDlgItemInt(dlg, kEdit, &ok, FALSE), 124u);
  EXPECT_TRUE(ok);

  // A disabled control takes no clicks.
  EnableWindow(Item(kCheck), FALSE);
  EXPECT_FALSE(PlatUiClick(Item(kCheck)));
}

TEST_F(WinDialog, CommonControlsSendTheirNotifications) {
  LVCOLUMNW col{LVCF_TEXT, 0, 50, const_cast<LPWSTR>(u"Name"), 0, 0};
  SendMessageW(Item(kView), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  for (int i = 0; i < 2; ++i) {
    LVITEMW it{};
    it.mask = LVIF_TEXT | LVIF_PARAM;
    it.iItem = i;
    it.pszText = const_cast<LPWSTR>(i ? u"b" : u"a");
    it.lParam = 100 + i;
    SendMessageW(Item(kView), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&it));
  }
  g_log.clear();
  ASSERT_TRUE(PlatUiSelect(Item(kView), 1));
  EXPECT_TRUE(Logged(Entry("ntf", kView, static_cast<int>(LVN_ITEMCHANGING))));
  EXPECT_TRUE(Logged(Entry("ntf", kView, static_cast<int>(LVN_ITEMCHANGED))));
  EXPECT_TRUE(Logged(Entry("ntf", kView, static_cast<int>(NM_CLICK))));
  // Starting from -1 searches from the first row, so the answer is the index of the selected row,
  // here 1.
  EXPECT_EQ(SendMessageW(Item(kView), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  ASSERT_TRUE(PlatUiClickColumn(Item(kView), 0));
  EXPECT_TRUE(Logged(Entry("ntf", kView, static_cast<int>(LVN_COLUMNCLICK))));

  ASSERT_TRUE(PlatUiScroll(Item(kTrack), 80));  // beyond the range: kept at its end
  EXPECT_EQ(SendMessageW(Item(kTrack), TBM_GETPOS, 0, 0), 50);
  EXPECT_TRUE(Logged(Entry("hs", kTrack, TB_THUMBPOSITION)));

  // The up-down control starts from its buddy's number and writes it back.
  g_log.clear();
  // The buddy holds "5" from the template and the range is 1 to 9, so one step up gives 6.
  ASSERT_TRUE(PlatUiScroll(Item(kSpin), +1));
  WCHAR buf[8];
  GetDlgItemTextW(dlg, kNumEdit, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"6");
  EXPECT_TRUE(Logged(Entry("ntf", kSpin, static_cast<int>(UDN_DELTAPOS))));
  EXPECT_TRUE(Logged(Entry("cmd", kNumEdit, EN_CHANGE)));
  EXPECT_TRUE(Logged(Entry("vs", kSpin, SB_THUMBPOSITION)));
}

// A numeric filter as the pages subclass their edits: digits pass, others beep.
WNDPROC g_oldProc = nullptr;
// Control characters below 0x20, such as backspace, pass as well, so editing keys still work. A
// refused character never reaches the edit; the rest goes on through g_oldProc, which must
// therefore hold the edit's former procedure.
LRESULT CALLBACK DigitsOnly(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CHAR && wp >= 0x20 && (wp < u'0' || wp > u'9')) {
    MessageBeep(10);
    return 1;
  }
  return CallWindowProcW(g_oldProc, h, msg, wp, lp);
}

TEST_F(WinDialog, SubclassSeesTypedCharactersFirst) {
  HWND edit = Item(kEdit);
  // SetWindowLongPtrW returns the value it replaces, which is the procedure DigitsOnly has to pass
  // messages on to.
  g_oldProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(DigitsOnly)));
  ASSERT_NE(g_oldProc, nullptr);
  ASSERT_TRUE(PlatUiType(edit, u"1a2"));
  WCHAR buf[8];
  GetWindowTextW(edit, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"12");
  EXPECT_EQ(PlatUiBeepCount(), 1u);
  EXPECT_EQ(PlatUiLastBeep(), 10u);
  // The limit holds for typing too.
  SendMessageW(edit, EM_LIMITTEXT, 3, 0);
  // The edit already holds "12", so with a limit of 3 only the first typed digit fits.
  PlatUiType(edit, u"345");
  GetWindowTextW(edit, buf, 8);
  EXPECT_EQ(std::u16string(buf), u"123");
}

// Runs while the modal dialog is open. The click must come last, since it ends the dialog with 42.
void PressOk(HWND dlg, void*) {
  PlatUiType(GetDlgItem(dlg, kEdit), u"9");
  PlatUiClick(GetDlgItem(dlg, IDOK));
}

// Dialog units become pixels as MapDialogRect makes them: each coordinate
// scaled by the base units (x * 6 / 4, y * 13 / 8) and rounded to the
// nearest pixel, so a template's place loses no pixel and a control whose
// bottom is the dialog's bottom ends exactly there.
TEST(WinDialogUnits, EveryCoordinateIsScaledAndRounded) {
  PlatUiReset();
  struct Case {
    RECT du, px;
  };
  const Case cases[] = {
      {{0, 0, 4, 8}, {0, 0, 6, 13}},
      {{1, 1, 3, 230}, {2, 2, 5, 374}},  // 1.5, 1.625, 4.5, 373.75
      {{354, 112, 355, 118}, {531, 182, 533, 192}},
      {{-1, -3, 0, 0}, {-2, -5, 0, 0}},  // halves away from zero
  };
  // The group box ends at 112 + 118 = 230 units, exactly the dialog's height, so both bottoms must
  // come out as 374 pixels.
  static const PLAT_DLGITEM items[] = {
      {101, u"Static", u"", WS_VISIBLE, 0, 1, 1, 1, 1},         // 1.625 + 1.625: ends at 3.25
      {102, u"Button", u"", BS_GROUPBOX | WS_VISIBLE, 0, 4, 112, 148, 118},
  };
  static const PLAT_DLGTEMPLATE tpl = {PLAT_DLGTEMPLATE_VERSION, WS_POPUP, 0, 0, 0, 354, 230, u"", 2, items};
  HWND dlg = CreateDialogIndirectParamW(nullptr, &tpl, nullptr, TestDlgProc, 0);
  ASSERT_NE(dlg, nullptr);
  for (const Case& c : cases) {
    RECT r = c.du;
    ASSERT_TRUE(MapDialogRect(dlg, &r));
    EXPECT_TRUE(r.left == c.px.left && r.top == c.px.top && r.right == c.px.right && r.bottom == c.px.bottom)
        << c.du.left << "," << c.du.top << "," << c.du.right << "," << c.du.bottom << " -> " << r.left << "," << r.top
        << "," << r.right << "," << r.bottom;
  }
  RECT client;
  GetClientRect(dlg, &client);
  EXPECT_EQ(client.right, 531);
  EXPECT_EQ(client.bottom, 374);
  // GetWindowRect answers in screen coordinates; mapping the rectangle as two points makes them
  // relative to the dialog's client area.
  auto place = [&](int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    return r;
  };
  EXPECT_EQ(place(101).top, 2);
  // The lower edge is 2 units, or 3.25 pixels, hence 3. Adding a rounded height of 2 to the
  // rounded top of 2 would give 4.
  EXPECT_EQ(place(101).bottom, 3) << "by its edges, not its size";
  EXPECT_EQ(place(102).bottom, client.bottom) << "the last control ends at the dialog's bottom";
  DestroyWindow(dlg);
  PlatUiReset();
}

// Each dialog's controls have the dialog's font from the start: WM_GETFONT
// answers it, and it is the 9-point Japanese dialog face.
TEST(WinDialogFont, ControlsAnswerTheDialogsFont) {
  PlatUiReset();
  HWND dlg = CreateDialogIndirectParamW(nullptr, &kTemplate, nullptr, TestDlgProc, 0);
  ASSERT_NE(dlg, nullptr);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(dlg, WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW lf{};
  ASSERT_TRUE(GetObjectW(font, sizeof lf, &lf));
  // 9 points at 96 dots per inch are 12 pixels; the minus sign asks for character height rather
  // than cell height.
  EXPECT_EQ(lf.lfHeight, -12);
  EXPECT_EQ(std::u16string(lf.lfFaceName), u"ＭＳ Ｐゴシック");
  for (const PLAT_DLGITEM& it : kItems)
    EXPECT_EQ(reinterpret_cast<HFONT>(SendDlgItemMessageW(dlg, it.id, WM_GETFONT, 0, 0)), font) << "control " << it.id;
  // A window made outside a template has none until it is given one.
  HWND plain = CreateWindowExW(0, u"Static", u"", WS_CHILD, 0, 0, 10, 10, dlg, nullptr, nullptr, nullptr);
  EXPECT_EQ(SendMessageW(plain, WM_GETFONT, 0, 0), 0);
  DestroyWindow(dlg);
  PlatUiReset();
}

TEST(WinModal, DialogBoxReturnsEndDialogValueOrIsCancelledWithoutScript) {
  PlatUiReset();
  g_log.clear();
  PlatUiQueueAction(PressOk, nullptr);
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, TestDlgProc, 5), 42);
  EXPECT_TRUE(Logged("init:5"));
  EXPECT_EQ(PlatUiUnansweredCount(), 0u);
  // Nothing queued: closed as Esc would, and counted.
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &kTemplate, nullptr, TestDlgProc, 0), IDCANCEL);
  EXPECT_EQ(PlatUiUnansweredCount(), 1u);
  EXPECT_EQ(PlatUiWindowCount(), 0u);
  // A template that is not one is refused, not read.
  PLAT_DLGTEMPLATE bad = kTemplate;
  // Only the version differs from the good template, so -1, the failure result, can be put down to
  // it.
  bad.version = 99;
  EXPECT_EQ(DialogBoxIndirectParamW(nullptr, &bad, nullptr, TestDlgProc, 0), -1);
}

TEST(WinModal, MessageBoxesTakeQueuedAnswersInOrder) {
  PlatUiReset();
  PlatUiQueueMessageBoxAnswer(IDNO);
  PlatUiQueueMessageBoxAnswer(IDYES);  // not a button of an OK box: the default is taken
  EXPECT_EQ(MessageBoxW(nullptr, u"Change?", u"ZD", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBoxW(nullptr, u"Done", nullptr, MB_OK), IDOK);
  // The queue is empty by now, so the default button, No, answers. Had the unsuitable IDYES stayed
  // queued, it would have been returned here.
  EXPECT_EQ(MessageBoxW(nullptr, u"Again?", u"ZD", MB_YESNO | MB_DEFBUTTON2), IDNO);
  ASSERT_EQ(PlatUiMessageBoxCount(), 3u);
  PLATUI_MSGBOX box;
  ASSERT_TRUE(PlatUiMessageBox(0, &box));
  EXPECT_EQ(std::u16string(box.text), u"Change?");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_TRUE(box.answered);
  ASSERT_TRUE(PlatUiMessageBox(1, &box));
  // A null caption is recorded as "Error", the title Windows itself gives such a box.
  EXPECT_EQ(std::u16string(box.caption), u"Error");
  EXPECT_FALSE(box.answered);
  EXPECT_EQ(PlatUiUnansweredCount(), 2u);
}

TEST(WinModal, FileDialogsAndMenusFollowTheScript) {
  PlatUiReset();
  WCHAR file[16] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = file;
  ofn.nMaxFile = 16;
  PlatUiQueueFileName(u"C:\\d\\form.qmr");
  // Needs 28 characters with its terminator and the buffer has 16. The first name needs 14 and
  // fits; the null after this one stands for the user cancelling.
  PlatUiQueueFileName(u"C:\\a\\much-too-long-name.qmr");
  PlatUiQueueFileName(nullptr);
  ASSERT_TRUE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(std::u16string(file), u"C:\\d\\form.qmr");
  // Index of the "f" in form.qmr, just past the last backslash.
  EXPECT_EQ(ofn.nFileOffset, 5);
  // (Opened: a file to save needs its folder to be there.)
  EXPECT_FALSE(GetOpenFileNameW(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
  EXPECT_FALSE(GetSaveFileNameW(&ofn));
  // Zero tells a cancelled dialog from a failed one, and shows that the error of the call before
  // does not linger.
  EXPECT_EQ(CommDlgExtendedError(), 0u);
  EXPECT_EQ(PlatUiFileDialogCount(), 3u);

  HWND owner = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 2582, u"Save");
  AppendMenuW(menu, MF_STRING | MF_GRAYED, 2583, u"Recall");
  PlatUiQueueMenuChoice(2582);
  PlatUiQueueMenuChoice(2583);  // greyed: the menu is dismissed
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 2582);
  EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
  // Only the greyed choice counts as unanswered; the cancelled file dialog had its scripted
  // answer.
  EXPECT_EQ(PlatUiUnansweredCount(), 1u);
  DestroyMenu(menu);
  PlatUiReset();
}

}  // namespace
