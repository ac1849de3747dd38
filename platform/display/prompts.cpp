// What the window system asks a person on the desktop: a message box, the
// window system's own (PlatUiShowMessageBox), a modal dialog made for the
// question, so it looks like the other dialogs and runs the same modal loop.
// (The file dialogs are modal dialogs of the window system themselves.)
#include "platform/display/internal.h"
#include "win/platui.h"

namespace plat::display {

int AskMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type) {
  return PlatUiShowMessageBox(owner, text, caption, type);
}

}  // namespace plat::display
