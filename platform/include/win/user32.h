// user32 of the stand-in print system.
#pragma once
#include "win/windef.h"

// ---- Resources -------------------------------------------------------------

// System icons and cursors (LoadIconW / LoadCursorW with a null instance).
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#define IDI_HAND MAKEINTRESOURCEW(32513)
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_ERROR IDI_HAND
#define IDI_INFORMATION IDI_ASTERISK
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)

extern "C" {

// Copies string `id` of the module into buf (at most cchBufferMax - 1 units and
// a terminator) and returns the units copied; 0 when the string is missing.
// With cchBufferMax 0, stores a read-only pointer to the text in *buf and
// returns its length.
int LoadStringW(HINSTANCE hInstance, UINT id, LPWSTR buf, int cchBufferMax);
// A new bitmap made from the module's bitmap resource; null when missing.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR name);
// Icons and cursors are shared: the same resource gives the same handle.
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR name);
HCURSOR LoadCursorW(HINSTANCE hInstance, LPCWSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DestroyCursor(HCURSOR cursor);

}  // extern "C"
