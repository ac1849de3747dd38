// What the property sheets take from the page, rule and library subsystems:
// the pages' dialog procedures and the steps run once when a sheet opens.
// Each is implemented by the stand-in file sheetsteps_seam.cpp until its
// subsystem defines it (remove the stand-in, define the same name).
#pragma once
#include "settings/uicontext.h"
#include "ui/rules/availability.h"
#include "ui/rules/enable.h"
#include "ui/rules/hardrules.h"
#include "ui/rules/items.h"
#include "ui/rules/solver.h"
#include "ui/rules/zoom.h"
#include "ui/storage/islistwork.h"
#include "win/user32.h"

// Page dialog procedures; lParam of each page is the address of the sheet's
// settings-object pointer.
INT_PTR CALLBACK SetupPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CoverPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FinishingPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FormPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK WatermarkPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK ImagePageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK FontPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK VersionPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK OptionPageDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Inserted-sheet list names and rows of the job: CopyInsertListNames and
// LoadInsertList of islistwork.h.
// The rules' services are in ui/rules (BindItems, EvaluateEnableRules,
// UpdateAllOptionAvailability, CheckInsertEntries, ResolveAtStart).
