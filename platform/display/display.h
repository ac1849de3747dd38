// The desktop display of the headless window system: a separate library
// (libzt735display.so) that a program loads only when a person is to see
// and use the windows, so that nothing else needs a display.
//
// Loaded, PlatDisplayOpen connects to the desktop and installs itself as the
// window system's display (PlatUiSetDisplay): every top-level window then
// shows as a desktop window with the picture PlatUiSnapshot writes, and the
// person's mouse and keys reach the controls as the simulated user's do.
#pragma once
#include <cstddef>

#include "win/user32.h"

extern "C" {

// Connects to the desktop and installs the display. FALSE (with a reason in
// error) when no desktop can be reached.
BOOL PlatDisplayOpen(char* error, size_t size);
// Closes every desktop window and uninstalls the display.
void PlatDisplayClose(void);
// Where the picture of top-level window starts on the desktop; FALSE while
// it is not shown.
BOOL PlatDisplayWindowOrigin(HWND window, POINT* origin);

typedef BOOL (*PLATDISPLAY_OPEN)(char* error, size_t size);
typedef void (*PLATDISPLAY_CLOSE)(void);
typedef BOOL (*PLATDISPLAY_ORIGIN)(HWND window, POINT* origin);

}  // extern "C"

// The library's file name, found beside the program's modules.
#define PLATDISPLAY_LIBRARY "libzt735display.so"
