// Stand-ins for the page dialog procedures: each page shows nothing of its
// own. Remove a stand-in when its page is built.
#include "ui/pages/pages.h"

namespace {
INT_PTR EmptyPage(UINT msg) { return msg == WM_INITDIALOG ? TRUE : FALSE; }
}  // namespace

INT_PTR CALLBACK FinishingPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK CoverPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK FormPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK WatermarkPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK ImagePageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK FontPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK WatermarkPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
INT_PTR CALLBACK OptionPageDlgProc(HWND, UINT msg, WPARAM, LPARAM) { return EmptyPage(msg); }
