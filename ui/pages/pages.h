// The property pages' dialog procedures. lParam of each page's PROPSHEETPAGE
// is the address of the sheet's settings-object pointer.
#pragma once
#include "ui/rules/rules_hooks.h"
#include "win/user32.h"

INT_PTR CALLBACK SetupPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CoverPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FinishingPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FormPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WatermarkPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ImagePageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FontPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VersionPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OptionPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The Version page's logo in its frame, at the place of kIdcVersionLogo.
void DrawLogoBitmap(HWND page, const DRAWITEMSTRUCT* item);

// What the settings rules ask of the pages, feature dialogs and previews; the
// module installs it with SetRulesHooks.
const RulesHooks& PageRulesHooks();
