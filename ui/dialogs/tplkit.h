// Building blocks of the feature dialogs' templates (positions in dialog units).
#pragma once
#include "win/commctrl.h"
#include "win/user32.h"

namespace tpl {

// Builds dialog templates at compile time: the small functions each turn an id and a position into
// one item, and Dialog joins an array of items with a caption and a size. The styles fixed here
// make the dialogs look and behave alike.
inline constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP | DS_SETFONT;

constexpr PLAT_DLGITEM Label(int id, const char16_t* text, short x, short y, short cx, short cy = 8) {
  return {id, u"Static", text, WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
// Created without WS_VISIBLE, so it holds its id and rectangle but shows nothing until code makes
// it visible.
constexpr PLAT_DLGITEM Hidden(int id, short x, short y, short cx, short cy) {
  return {id, u"Static", nullptr, SS_LEFT, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Frame(int id, short x, short y, short cx, short cy) {
  return {id, u"Static", nullptr, WS_VISIBLE | SS_LEFT, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Edit(int id, short x, short y, short cx, DWORD extra = 0) {
  return {id, u"Edit", u"", static_cast<DWORD>(WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL | extra), WS_EX_CLIENTEDGE, x, y, cx, 12};
}
// No automatic buddy style is set, so the dialog must name the edit with UDM_SETBUDDY.
constexpr PLAT_DLGITEM Spin(int id, short x, short y) {
  return {id, UPDOWN_CLASSW, nullptr, WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, x, y, 10, 12};
}
constexpr PLAT_DLGITEM Check(int id, const char16_t* text, short x, short y, short cx) {
  return {id, u"Button", text, WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 0, x, y, cx, 10};
}
// Pass true for the first button of a set: WS_GROUP starts the set that the arrow keys move
// through. The control after the last button needs its own WS_GROUP to end it.
constexpr PLAT_DLGITEM Radio(int id, const char16_t* text, short x, short y, short cx, bool first = false) {
  return {id, u"Button", text, static_cast<DWORD>(WS_VISIBLE | BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0)), 0, x, y, cx, 10};
}
constexpr PLAT_DLGITEM Group(int id, const char16_t* text, short x, short y, short cx, short cy) {
  return {id, u"Button", text, WS_VISIBLE | BS_GROUPBOX, 0, x, y, cx, cy};
}
constexpr PLAT_DLGITEM Combo(int id, short x, short y, short cx) {
  return {id, u"ComboBox", nullptr, WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, x, y, cx, 14};
}
constexpr PLAT_DLGITEM Ok(short x, short y) {
  return {IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, x, y, 50, 14};
}
constexpr PLAT_DLGITEM Cancel(short x, short y) {
  return {IDCANCEL, u"Button", u"ｷｬﾝｾﾙ", WS_VISIBLE | WS_TABSTOP, 0, x, y, 50, 14};
}

// The item count comes from the array type and cannot disagree with it. The template keeps a
// pointer to the items, so the array must live as long as the template.
template <size_t N>
constexpr PLAT_DLGTEMPLATE Dialog(const char16_t* caption, short cx, short cy, const PLAT_DLGITEM (&items)[N]) {
  return {PLAT_DLGTEMPLATE_VERSION, kDialogStyle, 0, 0, 0, cx, cy, caption, static_cast<UINT>(N), items};
}

}  // namespace tpl
