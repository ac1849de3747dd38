// Stand-ins for the steps of sheetsteps.h: the pages show nothing of their
// own and the opening steps leave the settings object as it was created.
// Remove a stand-in when its subsystem defines the function.
#include "ui/entry/sheetsteps.h"

namespace {
INT_PTR EmptyPage(UINT msg) { return msg == WM_INITDIALOG ? TRUE : FALSE; }
}  // namespace

INT_PTR CALLBACK SetupPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK CoverPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK FinishingPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK FormPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK WatermarkPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK ImagePageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK FontPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK VersionPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK OptionPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }

