// The message box as a window: the standard icon its type names, its text
// wrapped to a readable width, a button for each answer with the default one
// marked. A modal dialog of the window system made for the question, so that
// it looks like the other dialogs and runs the same modal loop; a display
// shows it to the person, and a picture shows it as the person sees it.
#include <algorithm>
#include <vector>

#include "platform/user32/ctlimpl.h"
#include "win/platui.h"
#include "win/wingdi.h"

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

// The system icon of MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION or
// MB_ICONASTERISK; null for a box without one.
LPCWSTR IconOf(UINT type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
  }
  return nullptr;
}

constexpr int kIconId = 20;

struct BoxState {
  bool hasCancel;  // Esc and the close box answer Cancel, or OK for a box with only OK
  bool onlyOk;
  HICON icon;
};

INT_PTR CALLBACK BoxProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      if (auto* s = reinterpret_cast<BoxState*>(lp); s && s->icon)
        SendDlgItemMessageW(dlg, kIconId, STM_SETICON, reinterpret_cast<WPARAM>(s->icon), 0);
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

extern "C" int PlatUiShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  std::u16string body = text ? std::u16string(text) : std::u16string();
  std::vector<Answer> answers = Answers(type);
  // The text wrapped at 360 pixels, measured with the dialog font.
  HDC dc = GetDC(nullptr);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT r{0, 0, 360, 0};
  DrawTextW(dc, body.c_str(), static_cast<int>(body.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  ReleaseDC(nullptr, dc);
  constexpr int kMargin = 12, kButtonW = 75, kButtonH = 23, kGap = 8, kIconSize = 32;
  const LPCWSTR iconName = IconOf(type);
  HICON icon = iconName ? LoadIconW(nullptr, iconName) : nullptr;
  const int textLeft = kMargin + (icon ? kIconSize + kMargin : 0);
  const int bodyH = std::max<int>(r.bottom, icon ? kIconSize : 16);
  int buttonsW = static_cast<int>(answers.size()) * kButtonW + (static_cast<int>(answers.size()) - 1) * kGap;
  int width = std::max<int>(textLeft + r.right + kMargin, buttonsW + 2 * kMargin);
  int height = kMargin + bodyH + kMargin + kButtonH + kMargin;
  size_t def = (type & MB_DEFMASK) >> 8;
  if (def >= answers.size()) def = 0;

  std::vector<PLAT_DLGITEM> items;
  if (icon)
    items.push_back(PLAT_DLGITEM{kIconId, u"Static", u"", WS_VISIBLE | SS_ICON, 0, DuX(kMargin), DuY(kMargin),
                                 DuX(kIconSize), DuY(kIconSize)});
  // The text beside the icon, centred on it when it is a single line.
  const int textTop = kMargin + (icon && r.bottom < kIconSize ? (kIconSize - r.bottom) / 2 : 0);
  items.push_back(PLAT_DLGITEM{IDC_STATIC, u"Static", body.c_str(), WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0,
                               DuX(textLeft), DuY(textTop), DuX(r.right + 2), DuY(std::max<int>(r.bottom, 16))});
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
  BoxState state{false, answers.size() == 1, icon};
  for (const Answer& a : answers) state.hasCancel |= a.id == IDCANCEL;
  INT_PTR chosen = DialogBoxIndirectParamW(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&state));
  // A dialog closed without an answer (the display went away) answers nothing.
  for (const Answer& a : answers)
    if (a.id == chosen) return a.id;
  return 0;
}
