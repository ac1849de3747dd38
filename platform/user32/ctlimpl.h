// Helpers shared by the control classes (not seen by the driver).
#pragma once
#include "platform/user32/wnd.h"

namespace plat::ui {

// Sends WM_DRAWITEM for an owner-drawn control or item to the control's parent.
void DrawOwnerItem(HWND control, UINT ctlType, UINT itemId, UINT state, HDC dc, RECT rc, ULONG_PTR data);
// Draws a control's text into its DC.
void PaintText(HWND h, HDC dc, RECT rc, bool enabled);

void RegisterStandardControls();
void RegisterEdit();
void RegisterLists();

}  // namespace plat::ui

namespace plat::ui {
// Private messages through which the simulated user acts on a control; a
// subclass procedure passes them on like any other message.
constexpr UINT kUserSelect = 0x7FF0;    // wParam: item index
constexpr UINT kUserDblClk = 0x7FF1;    // wParam: item index
constexpr UINT kUserColumn = 0x7FF2;    // wParam: column index
constexpr UINT kUserScroll = 0x7FF3;    // wParam: position (trackbar) or delta (up-down)
}  // namespace plat::ui
