// Builders of the library dialogs' control rows (positions in dialog units).
#pragma once
#include <iterator>

#include "win/commctrl.h"
#include "win/user32.h"

namespace tpl {

// Turns short calls into constant dialog data: each control helper fills one row with the class
// and styles of its kind, and Dialog binds an array of rows to a caption, a size and a row count.
constexpr DWORD kVisible = WS_VISIBLE;

constexpr PLAT_DLGITEM Label(int id, const char16_t* text, short x, short y, short cx, short cy = 9) {
  return {id, u"Static", text, kVisible | SS_LEFT, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Edit(int id, short x, short y, short cx, short cy = 13) {
  return {id, u"Edit", nullptr, kVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM MultiEdit(int id, short x, short y, short cx, short cy, DWORD extra = 0) {
  const DWORD style = static_cast<DWORD>(kVisible | WS_BORDER | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL) | extra;
  return {id, u"Edit", nullptr, style, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM List(int id, short x, short y, short cx, short cy) {
  // LBS_NOTIFY brings LBN_SELCHANGE to the dialog, and LBS_SORT is left out so that line p stays
  // library position p.
  return {id, u"ListBox", nullptr, kVisible | WS_BORDER | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
          0,  x,          y,       cx,
          cy};
}
constexpr PLAT_DLGITEM Button(int id, const char16_t* text, short x, short y, short cx = 50, short cy = 14) {
  // IDOK alone gets the default style, so Enter presses that button unless another button has the
  // focus.
  const DWORD style = static_cast<DWORD>(kVisible | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0));
  return {id, u"Button", text, style, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Check(int id, const char16_t* text, short x, short y, short cx) {
  return {id, u"Button", text, kVisible | WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, cx, 10};
}
constexpr PLAT_DLGITEM Group(int id, const char16_t* text, short x, short y, short cx, short cy) {
  return {id, u"Button", text, kVisible | BS_GROUPBOX, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Tabs(int id, short x, short y, short cx, short cy) {
  return {id, WC_TABCONTROLW, nullptr, kVisible | WS_TABSTOP | TCS_MULTILINE, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Picture(int id, short x, short y, short cx, short cy) {
  // SS_OWNERDRAW makes the dialog receive WM_DRAWITEM, which UsetDlgCommonMessage answers by
  // drawing the previews.
  return {id, u"Static", nullptr, kVisible | SS_OWNERDRAW, 0, x, y, cx, cy};
}

// N comes from the array itself, so count and rows cannot drift apart. The template refers to the
// rows, so the array must live as long as it does; a namespace-scope array does.
template <size_t N>
constexpr PLAT_DLGTEMPLATE Dialog(const char16_t* caption, short cx, short cy, const PLAT_DLGITEM (&items)[N]) {
  return {PLAT_DLGTEMPLATE_VERSION,
          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_CONTEXTHELP,
          0,
          0,
          0,
          cx,
          cy,
          caption,
          static_cast<UINT>(N),
          items};
}

}  // namespace tpl
