// Helpers shared by the control classes (not seen by the driver).
#pragma once
#include "platform/user32/wnd.h"

namespace plat::ui {

// One item of a menu as it stands: MF_* flags, command id (a popup item's
// id is its submenu), text of a text item, item data of an owner-drawn one.
struct MenuItemView {
  UINT flags;
  UINT id;
  std::u16string text;
  ULONG_PTR itemData;
};
// The items of a menu in order (none for a handle that is no menu).
std::vector<MenuItemView> MenuItems(HMENU menu);

// Sends WM_DRAWITEM for an owner-drawn control or item to the control's parent.
void DrawOwnerItem(HWND control, UINT ctlType, UINT itemId, UINT state, HDC dc, RECT rc, ULONG_PTR data);
// Draws a control's text into its DC (DrawTextW's format; grey when disabled).
void PaintText(HWND h, HDC dc, RECT rc, bool enabled, UINT format = DT_LEFT | DT_NOPREFIX);
// The sunken edge of a control with WS_BORDER or WS_EX_CLIENTEDGE; answers
// the rectangle inside it.
RECT PaintBorder(HWND h, HDC dc, RECT rc);

void RegisterStandardControls();

// A group box paints only its frame and caption: the rest of its surface
// holds this colour, through which the pictures show what its parent drew.
constexpr COLORREF kSeeThrough = RGB(1, 254, 1);
bool IsGroupBox(HWND h);

// A control's procedure as one handler per message: the handler gets the
// message with the control's state, and a message without a handler goes to
// DefWindowProcW.
template <class D>
struct Msg {
  HWND h;
  D* d;
  UINT msg;
  WPARAM wp;
  LPARAM lp;
};
template <class D>
struct Route {
  UINT msg;
  LRESULT (*handle)(const Msg<D>&);
};
template <class D, size_t N>
const Route<D>* FindRoute(const Route<D> (&routes)[N], UINT msg) {
  for (const Route<D>& r : routes)
    if (r.msg == msg) return &r;
  return nullptr;
}
template <class D, size_t N>
LRESULT Dispatch(const Route<D> (&routes)[N], HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  D* d = DataOf<D>(h);
  if (d)
    if (const Route<D>* r = FindRoute(routes, msg)) return r->handle(Msg<D>{h, d, msg, wp, lp});
  return DefWindowProcW(h, msg, wp, lp);
}
void RegisterEdit();
void RegisterLists();
void RegisterScrollBar();
// Forgets the scroll bars of windows.
void ResetScrollBars();

}  // namespace plat::ui

namespace plat::ui {
// Private messages through which the simulated user acts on a control; a
// subclass procedure passes them on like any other message.
constexpr UINT kUserSelect = 0x7FF0;    // wParam: item index
constexpr UINT kUserDblClk = 0x7FF1;    // wParam: item index
constexpr UINT kUserColumn = 0x7FF2;    // wParam: column index
constexpr UINT kUserScroll = 0x7FF3;    // wParam: position (trackbar) or delta (up-down)
constexpr UINT kUserDropDown = 0x7FF4;  // a combo box's list opens or closes; lParam: the screen (RECT*) or null
constexpr UINT kGetComboBoxInfo = 0x7FF5;  // lParam: COMBOBOXINFO*

// The open drop-down lists of combo boxes in a top-level window, drawn over
// its picture (origin: where the window system's screen point 0,0 lies in it).
void ComposeDropLists(HWND top, HDC canvas, POINT origin, RECT clip);
// The classic scroll bar in bar (vertical or along the bottom): arrows, track
// and a thumb for `page` of `count` units starting at `first` (greyed arrows
// and no thumb when disabled).
void PaintScrollBar(HDC dc, RECT bar, bool vertical, int first, int page, int count, bool enabled = true);
// The thumb of that bar (empty when the bar has no room for one), and the
// first unit a vertical bar shows with its thumb's top at thumbStart.
RECT ScrollThumb(RECT bar, bool vertical, int first, int page, int count);
int ScrollThumbFirst(RECT bar, LONG thumbStart, int page, int count);
}  // namespace plat::ui
