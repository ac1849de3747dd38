// Internals of the headless window system, shared by user32, comctl32,
// comdlg32 and the property-sheet host (not seen by the driver).
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "win/user32.h"

namespace plat::ui {

// Class-specific state of a control.
struct ControlData {
  virtual ~ControlData() = default;
  // A control that draws its border and scroll bars inside its window
  // answers, for GetClientRect, the part they leave (in the window's own
  // coordinates, from its top left corner); false: the whole window.
  virtual bool ClientArea(HWND, RECT*) { return false; }
};

// A running timer: it falls due period milliseconds after it was set or last fired.
struct Timer {
  TIMERPROC proc = nullptr;
  UINT period = 0;
  DWORD due = 0;  // GetTickCount time
};

struct Window {
  HWND hwnd = nullptr;
  std::u16string cls;          // class name as registered
  WNDPROC classProc = nullptr;
  WNDPROC proc = nullptr;      // current procedure (subclassing replaces it)
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  HWND parent = nullptr;       // child windows
  HWND owner = nullptr;        // top-level windows
  HINSTANCE inst = nullptr;
  std::u16string text;
  RECT rect{};                 // in the parent's client coordinates (screen for top-level)
  LONG_PTR userData = 0;
  std::vector<HWND> children;  // in z-order (creation order)
  bool destroying = false;
  bool invalid = true;         // needs painting
  HBITMAP surface = nullptr;   // what GetDC draws into
  LONG shownHeight = 0;        // > 0: only these top rows show (a closed drop-down combo box)
  HFONT font = nullptr;        // WM_SETFONT's font (null: the dialog font)
  std::map<UINT_PTR, Timer> timers;
  std::unique_ptr<ControlData> data;

  // Dialogs.
  bool isDialog = false;
  DLGPROC dlgProc = nullptr;
  LONG_PTR msgResult = 0;
  LONG_PTR dlgUser = 0;
  int templateId = 0;
  bool modal = false;
  bool ended = false;
  INT_PTR endResult = 0;
  int defId = 0;                // DM_SETDEFID's or the template's default push button (0: none)
};
using WindowPtr = std::shared_ptr<Window>;

// The window of a handle (null when destroyed or unknown). The shared pointer
// keeps the object alive while a message to it runs.
WindowPtr Find(HWND hwnd);
template <class T>
T* DataOf(HWND hwnd) {
  WindowPtr w = Find(hwnd);
  return w ? dynamic_cast<T*>(w->data.get()) : nullptr;
}

// Dialog templates: the one a module holds under an integer id (null with
// the error set when missing or damaged), and a dialog made from a template
// with styles forced on and off (the pages of a sheet are child dialogs).
const PLAT_DLGTEMPLATE* FindDialogTemplate(HINSTANCE inst, LPCWSTR name, int* id);
HWND MakeDialog(HINSTANCE inst, const PLAT_DLGTEMPLATE* t, int templateId, HWND parent, DLGPROC proc, LPARAM param,
                DWORD styleOn, DWORD styleOff);

// Every window alive, in creation order.
std::vector<WindowPtr> AllWindows();

// Registers a built-in class; makeData creates each window's state.
using MakeData = std::unique_ptr<ControlData> (*)();
void RegisterBuiltin(const char16_t* name, WNDPROC proc, MakeData make, HBRUSH background = nullptr);
// Called once before the first window is made: registers the common controls.
void RegisterCommonControls();

// Case-insensitive class test.
bool IsClass(HWND hwnd, const char16_t* name);

// Notifications to the parent (or owner) of a control.
LRESULT NotifyCommand(HWND control, WORD code);
LRESULT NotifyParent(HWND control, NMHDR* hdr, UINT code);

// Marks a window as needing paint and counts the invalidation (a display
// redraws when the count moves).
void MarkInvalid(Window& w);

// Paints one window and its children now.
void PaintTree(HWND hwnd);
// WM_CTLCOLORMSGBOX .. WM_CTLCOLORSTATIC: a brush for a control's colours.
inline bool IsCtlColor(UINT msg) { return msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC; }
// Sends WM_CTLCOLOR* for a control to its parent.
HBRUSH ControlColor(HWND control, HDC hdc, UINT msg);
// Text of a wide string pointer, bounded.
std::u16string Text(LPCWSTR s);
// Copies text into buf of cch units with a terminator; answers the units copied.
int CopyOut(const std::u16string& text, LPWSTR buf, int cch);

// The whole window in its own coordinates, its border and bars included
// (what it paints into; GetClientRect may answer less).
RECT WindowArea(HWND hwnd);
// Where GetCursorPos says the mouse is (set by the simulated clicks).
void SetCursorPoint(POINT pt);
// The clipboard's text, which edits cut, copy and paste.
void SetClipboardText(const std::u16string& text);
std::u16string ClipboardText();
// Forgets the cursor shape and the clipboard.
void ResetSimulation();

// Modal loop shared by dialogs and sheets: runs the next queued user action on
// window, then posted messages, until done() or the action is spent; then
// cancels as Esc would (cancel()) when still open. Answers whether an action
// was queued.
using DoneFn = bool (*)(HWND);
using CancelFn = void (*)(HWND);
bool RunModal(HWND window, DoneFn done, CancelFn cancel);
void PushModal(HWND window);
// The popup menu open while a queued menu action runs (without a display),
// its owner and where its picture starts on the screen; false when none is.
bool OpenMenu(HMENU* menu, HWND* owner, POINT* at);
void PopModal(HWND window);
void NoteUnanswered();
// An action (win/platui.h) that runs with the very next modal window, before
// those queued already.
void QueueFirstAction(void (*action)(HWND window, void* context), void* context);

// The dialog manager: after the focus moved to a control of a dialog, the
// push button that shows as default follows it; a key or character sent to
// its window with the control character a key types (Ctrl+A, Backspace, ...).
void NoteDialogFocus(HWND focus);
// A push button of a dialog was disabled: the default frame goes to the
// dialog's default button, or the next one that can be pressed, and so does
// the focus when the button had it.
void NoteDisabledButton(HWND button, bool hadFocus);
void DeliverKey(const MSG& m);

// Disables/enables the owners of a modal window as Windows does.
void ResetUser32State();
void ResetComctlState();
void ResetFileDialogs();
size_t FileQueueSize();

}  // namespace plat::ui
