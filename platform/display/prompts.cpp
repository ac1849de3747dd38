// What the window system asks a person on the desktop: a message box (the
// window system's own, PlatUiShowMessageBox) and a file name, a modal dialog
// of the window system made for the question, so it looks like the other
// dialogs and runs the same modal loop.
#include <algorithm>
#include <vector>

#include "platform/display/internal.h"
#include "win/platui.h"
#include "win/wingdi.h"

namespace plat::display {

int AskMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return PlatUiShowMessageBox(owner, text, caption, type);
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
