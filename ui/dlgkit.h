// Builders for the module's dialog templates: one short constexpr call per
// control, so that a template reads as its layout. Positions and sizes are in
// dialog units; a template's item array is a namespace-scope constexpr
// std::array, which gives the template the static storage it points into.
#pragma once
#include <array>
#include <cstddef>

#include "ui/ids/pages.h"
#include "win/commctrl.h"
#include "win/user32.h"

namespace dlgkit {

struct Box {
  SHORT x, y, cx, cy;
};

constexpr PLAT_DLGITEM Control(int id, LPCWSTR cls, LPCWSTR text, DWORD style, Box b, DWORD exStyle = 0) {
  return {id, cls, text, static_cast<DWORD>(style | WS_VISIBLE), exStyle, b.x, b.y, b.cx, b.cy};
}

constexpr PLAT_DLGITEM Label(int id, LPCWSTR text, Box b, DWORD style = SS_LEFT) {
  return Control(id, u"Static", text, style, b);
}
// A static that only marks a place the dialog paints itself (never shown).
constexpr PLAT_DLGITEM Place(int id, Box b, DWORD style = SS_LEFT) {
  return {id, u"Static", nullptr, style, 0, b.x, b.y, b.cx, b.cy};
}
constexpr PLAT_DLGITEM Group(int id, LPCWSTR text, Box b) { return Control(id, u"Button", text, BS_GROUPBOX, b); }
constexpr PLAT_DLGITEM Check(int id, LPCWSTR text, Box b) {
  return Control(id, u"Button", text, BS_AUTOCHECKBOX | WS_TABSTOP, b);
}
// The first radio button of a group starts the group and takes the tab stop.
constexpr PLAT_DLGITEM Radio(int id, LPCWSTR text, Box b, bool first = false) {
  return Control(id, u"Button", text, BS_AUTORADIOBUTTON | (first ? WS_GROUP | WS_TABSTOP : 0), b);
}
constexpr PLAT_DLGITEM Push(int id, LPCWSTR text, Box b, DWORD extra = 0) {
  return Control(id, u"Button", text, BS_PUSHBUTTON | WS_TABSTOP | extra, b);
}
constexpr PLAT_DLGITEM DefPush(int id, LPCWSTR text, Box b) {
  return Control(id, u"Button", text, BS_DEFPUSHBUTTON | WS_TABSTOP, b);
}
constexpr PLAT_DLGITEM OwnerButton(int id, Box b) { return Control(id, u"Button", nullptr, BS_OWNERDRAW, b); }
// cy is the height of the dropped list.
constexpr PLAT_DLGITEM DropList(int id, Box b, DWORD extra = 0) {
  return Control(id, u"ComboBox", nullptr, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | extra, b);
}
// A drop-down list whose items the dialog draws (pictures with their names).
constexpr PLAT_DLGITEM PictureList(int id, Box b) {
  return DropList(id, b, CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
}
constexpr PLAT_DLGITEM Edit(int id, Box b, DWORD extra = ES_AUTOHSCROLL) {
  return Control(id, u"Edit", nullptr, WS_BORDER | WS_TABSTOP | extra, b);
}
constexpr PLAT_DLGITEM Spin(int id, Box b, DWORD extra = 0) {
  return Control(id, UPDOWN_CLASSW, nullptr, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | extra, b);
}
constexpr PLAT_DLGITEM Slider(int id, Box b) {
  return Control(id, TRACKBAR_CLASSW, nullptr, TBS_HORZ | TBS_AUTOTICKS | WS_TABSTOP, b);
}
constexpr PLAT_DLGITEM ScrollBar(int id, Box b, bool vertical) {
  return Control(id, u"ScrollBar", nullptr, (vertical ? SBS_VERT : SBS_HORZ) | WS_TABSTOP, b);
}
constexpr PLAT_DLGITEM ListBox(int id, Box b, DWORD extra = 0) {
  return Control(id, u"ListBox", nullptr, LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP | extra, b);
}
constexpr PLAT_DLGITEM ListView(int id, LPCWSTR text, Box b, DWORD extra) {
  return Control(id, WC_LISTVIEWW, text, LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP | extra,
                 b);
}

// Joins item arrays into one, in order (a page's own controls and the parts it shares).
template <std::size_t Total, std::size_t N>
constexpr void Append(std::array<PLAT_DLGITEM, Total>& all, std::size_t& k, const std::array<PLAT_DLGITEM, N>& part) {
  for (const PLAT_DLGITEM& it : part) all[k++] = it;
}
template <std::size_t... N>
constexpr std::array<PLAT_DLGITEM, (N + ...)> Join(const std::array<PLAT_DLGITEM, N>&... parts) {
  std::array<PLAT_DLGITEM, (N + ...)> all{};
  std::size_t k = 0;
  (Append(all, k, parts), ...);
  return all;
}

// Every property page has the size of the Setup page; the sheet host makes
// the page a child of the sheet.
constexpr SHORT kPageWidth = 354;
constexpr SHORT kPageHeight = 230;
constexpr DWORD kPageStyle = WS_CHILD | WS_CAPTION | DS_3DLOOK | DS_SETFONT;
constexpr DWORD kDialogStyle =
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_CONTEXTHELP | DS_SETFONT | DS_CENTER;

template <std::size_t N>
constexpr PLAT_DLGTEMPLATE Page(LPCWSTR caption, const std::array<PLAT_DLGITEM, N>& items) {
  return {PLAT_DLGTEMPLATE_VERSION, kPageStyle, 0, 0, 0, kPageWidth, kPageHeight, caption, N, items.data()};
}
template <std::size_t N>
constexpr PLAT_DLGTEMPLATE Dialog(LPCWSTR caption, SHORT cx, SHORT cy, const std::array<PLAT_DLGITEM, N>& items) {
  return {PLAT_DLGTEMPLATE_VERSION, kDialogStyle, 0, 0, 0, cx, cy, caption, N, items.data()};
}

// The previews and the view switch that the document pages share, at the
// place the Setup page has them: the paper or device picture, the machine
// picture and the disabled frame behind both, the view radios spaced as the
// Setup page spaces them; a page's Save/Recall button and
// its restore-defaults button stand below them (kRecallButton, kDefaultsButton).
// A page lists the column after its own controls and before those two
// buttons, as the Setup page does, so that Tab reaches the view radios at
// the same place on every page.
constexpr std::array<PLAT_DLGITEM, 6> ViewColumn() {
  return {{
      Push(kIdcPreviewFrame, nullptr, {244, 4, 106, 150}, WS_DISABLED),
      OwnerButton(kIdcLayoutPreview, {248, 8, 98, 88}),
      OwnerButton(kIdcMachinePreview, {248, 98, 98, 52}),
      Label(kIdcViewLabel, u"ﾋﾞｭｰ：", {244, 160, 22, 8}),
      Radio(kIdcViewPaper, u"用紙(&U)", {266, 159, 39, 10}, true),
      Radio(kIdcViewMachine, u"本体(&V)", {307, 159, 43, 10}),
  }};
}
constexpr Box kRecallButton = {244, 190, 106, 14};
constexpr Box kDefaultsButton = {244, 208, 106, 14};
// The owner-drawn button that shows the solver's pending message when first drawn.
constexpr Box kTriggerButton = {352, 228, 1, 1};

}  // namespace dlgkit
