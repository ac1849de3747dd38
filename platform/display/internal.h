// Internals of the desktop display: the desktop windows that show the
// window system's top-level windows, and the input that reaches them.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "win/user32.h"

namespace plat::display {

// One top-level window of the window system shown on the desktop.
struct Shown {
  HWND hwnd = nullptr;
  SDL_Window* window = nullptr;
  int width = 0, height = 0;  // of the picture
  POINT client{0, 0};         // where the client area starts in the picture
  std::vector<uint8_t> pixels;
  bool stale = true;          // to be composed again
};

// The shown window of a desktop window id, or of a window-system window
// (null when not shown).
Shown* ShownById(uint32_t id);
Shown* ShownByHwnd(HWND hwnd);

// Creates, redraws and removes desktop windows to match the window system.
void Sync();
// Marks every shown window for a new picture (after input).
void MarkStale();

// Turns one desktop event into the simulated user's actions; answers false
// for an event it does not use.
bool HandleEvent(const SDL_Event& e);
// Fires the window system's timers that have fallen due; how long a loop
// may wait for input before the next one falls due (1 to 100 ms).
void FireDueTimers();
DWORD TimerWait();
// Closes the open drop-down list, if any.
void CloseDropDown();

// The message box a person answers (a dialog of the window system); answers
// the button chosen.
int AskMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);

// Shows a popup menu and lets the person choose (TrackPopupMenu's part on
// the desktop); the command id chosen, 0 when dismissed.
UINT TrackMenu(HMENU menu, UINT flags, int x, int y, HWND owner);

// SDL's UTF-8 as the window system's UTF-16 (the other way is the
// platform's ToUtf8).
std::u16string Utf16(const char* s);
// A window's class name and text.
std::u16string ClassOf(HWND h);
std::u16string TextOf(HWND h);

// Draws into a 32-bit bitmap of the window system and reads it back as BGRX
// rows (the pixels of a drop-down list).
std::vector<uint8_t> ReadBitmap(HDC dc, HBITMAP bitmap, int width, int height);
// Copies BGRX rows to a desktop window and shows them.
void Present(SDL_Window* window, const std::vector<uint8_t>& pixels, int width, int height);

}  // namespace plat::display
