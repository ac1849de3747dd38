// What the window system asks a person on the desktop: a message box (its
// text wrapped to a readable width, a button for each answer, the default
// one marked) and a file name. Each is a modal dialog of the window system
// made for the question, so it looks like the other dialogs and runs the
// same modal loop.
#include <algorithm>
#include <vector>

#include "platform/display/internal.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::display {
namespace {

struct Answer {
  int id;
  const char16_t* label;
};

std::vector<Answer> Answers(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"キャンセル"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"中止(&A)"}, {IDRETRY, u"再試行(&R)"}, {IDIGNORE, u"無視(&I)"}};
    case MB_YESNOCANCEL: return {{IDYES, u"はい(&Y)"}, {IDNO, u"いいえ(&N)"}, {IDCANCEL, u"キャンセル"}};
    case MB_YESNO: return {{IDYES, u"はい(&Y)"}, {IDNO, u"いいえ(&N)"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"再試行(&R)"}, {IDCANCEL, u"キャンセル"}};
    default: return {{IDOK, u"OK"}};
  }
}

struct BoxState {
  bool hasCancel;  // Esc and the close box answer Cancel, or OK for a box with only OK
  bool onlyOk;
};

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp);
      if (id == IDCANCEL && state && !state->hasCancel) {
        // A box without Cancel closes by Esc only when OK is its one answer.
        if (state->onlyOk) EndDialog(dlg, IDOK);
        return TRUE;
      }
      if (id != 0 && id != IDC_STATIC) EndDialog(dlg, id);
      return TRUE;
    }
  }
  return FALSE;
}

// Dialog units of the dialog font (6 x 13 pixels for 4 x 8 units).
SHORT DuX(int px) { return static_cast<SHORT>((px * 4 + 5) / 6); }
SHORT DuY(int px) { return static_cast<SHORT>((px * 8 + 12) / 13); }

}  // namespace

int AskMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::u16string body = text ? std::u16string(text) : std::u16string();
  std::vector<Answer> answers = Answers(type);
  // The text wrapped at 360 pixels, measured with the dialog font.
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 360, 0};
  DrawTextW(dc, body.c_str(), static_cast<int>(body.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ReleaseDC(nullptr, dc);
  constexpr int kMargin = 12, kButtonW = 75, kButtonH = 23, kGap = 8;
  int buttonsW = static_cast<int>(answers.size()) * kButtonW + (static_cast<int>(answers.size()) - 1) * kGap;
  int width = std::max<int>(r.right, buttonsW) + 2 * kMargin;
  int height = kMargin + std::max<int>(r.bottom, 16) + kMargin + kButtonH + kMargin;
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def >= answers.size()) def = 0;

  std::vector<PLAT_DLGITEM> items;
  items.push_back(PLAT_DLGITEM{IDC_STATIC, u"Static", body.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                               DuX(kMargin), DuY(kMargin), DuX(r.right + 2), DuY(std::max<int>(r.bottom, 16))});
  int x = (width - buttonsW) / 2;
  for (size_t i = 0; i < answers.size(); ++i, x += kButtonW + kGap)
    items.push_back(PLAT_DLGITEM{answers[i].id, u"Button", answers[i].label,
                                 static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP |
                                                    (i == def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON)),
                                 0, DuX(x), DuY(height - kMargin - kButtonH), DuX(kButtonW), DuY(kButtonH)});
  PLAT_DLGTEMPLATE t{};
  t.version = PLAT_DLGTEMPLATE_VERSION;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.cx = DuX(width);
  t.cy = DuY(height);
  t.caption = caption ? caption : u"Error";
  t.cItems = static_cast<UINT>(items.size());
  t.items = items.data();
  BoxState state{false, answers.size() == 1};
  for (const Answer& a : answers) state.hasCancel |= a.id == IDCANCEL;
  INT_PTR chosen = DialogBoxIndirectParamW(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&state));
  // A dialog closed without an answer (the display went away) answers nothing.
  for (const Answer& a : answers)
    if (a.id == chosen) return a.id;
  return 0;
}

namespace {

constexpr int kNameEdit = 100;

struct NameState {
  std::u16string name;
};

INT_PTR CALLBACK NameProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<NameState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      SendDlgItemMessageW(dlg, kNameEdit, EM_SETSEL, 0, -1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        HWND edit = GetDlgItem(dlg, kNameEdit);
        state->name = TextOf(edit);
        if (state->name.empty()) return TRUE;  // OK needs a name
        EndDialog(dlg, IDOK);
      } else if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
      }
      return TRUE;
  }
  return FALSE;
}

}  // namespace

BOOL AskFileName(HWND owner, BOOL save, LPCWSTR title, LPCWSTR initial, LPWSTR name, DWORD cch) {
  if (!name || cch == 0) return FALSE;
  const PLAT_DLGITEM items[] = {
      {IDC_STATIC, u"Static", u"ファイル名(&N):", WS_VISIBLE, 0, 7, 9, 50, 10},
      {kNameEdit, u"Edit", initial ? initial : u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 60, 7,
       190, 13},
      {IDOK, u"Button", save ? u"保存(&S)" : u"開く(&O)", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 146, 30, 50, 14},
      {IDCANCEL, u"Button", u"キャンセル", WS_VISIBLE | WS_TABSTOP, 0, 200, 30, 50, 14},
  };
  PLAT_DLGTEMPLATE t{};
  t.version = PLAT_DLGTEMPLATE_VERSION;
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  t.cx = 257;
  t.cy = 52;
  t.caption = title ? title : (save ? u"名前を付けて保存" : u"ファイルを開く");
  t.cItems = 4;
  t.items = items;
  NameState state;
  if (DialogBoxIndirectParamW(nullptr, &t, owner, NameProc, reinterpret_cast<LPARAM>(&state)) != IDOK) return FALSE;
  size_t n = std::min<size_t>(state.name.size(), cch - 1);
  std::copy(state.name.begin(), state.name.begin() + static_cast<std::ptrdiff_t>(n), name);
  name[n] = 0;
  return TRUE;
}

}  // namespace plat::display
