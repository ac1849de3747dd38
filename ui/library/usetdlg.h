// The settings-library dialogs: Save (2500), Recall (2520) and Organise
// (2560), opened modally by the pages with the sheet's settings object as
// creation parameter, and what the three share: the dialog record, its field
// buffers, the default folder, the name rules, the edit subclassing, the
// message boxes, the file dialogs and the choice of the shown settings.
#pragma once
#include <cstdint>

#include "ui/ids/library.h"
#include "ui/storage/usetlibrary.h"
#include "win/user32.h"

struct UiContext;

// Dialog template ids.
enum UsetDialogId : int16_t {
  kUsetSaveDlg = 2500,
  kUsetRecallDlg = 2520,
  kRecallDetailsDlg = 2540,
  kUsetEditDlg = 2560,
};

// Library refresh words of the settings object (UiContext::libraryRefresh).
enum UsetRefreshWord : int { kRefreshSave = 0, kRefreshRecall = 1, kRefreshDetails = 2, kRefreshEdit = 3 };

inline constexpr int kUsetDlgPathUnits = 261;
inline constexpr int kUsetFieldNameUnits = 41;
inline constexpr int kUsetFieldExtUnits = 11;
inline constexpr int kUsetFieldCommentUnits = 513;
inline constexpr int kUsetNameMax = 40;
inline constexpr int kUsetCommentMax = 512;
inline constexpr int kRecallSwitches = 7;

struct UsetDlgRecord {
  UiContext* settings;      // the sheet's settings object
  UiContext* shown;         // the settings whose summary and previews are shown
  WCHAR* path;              // kUsetDlgPathUnits
  WCHAR* folder;            // kUsetDlgPathUnits
  WCHAR* name;              // kUsetFieldNameUnits
  WCHAR* extension;         // kUsetFieldExtUnits
  WCHAR* comment;           // kUsetFieldCommentUnits
  UsetLibrary* library;
  UsetRecallItems* recallItems;  // 2520 only
  int16_t dialogId;
  WNDPROC oldNameProc;
  WNDPROC oldCommentProc;
  uint8_t busy;             // 2 while OK or Close runs the final checks
  int16_t selected;         // display position 0..24
  int16_t locationChoice;   // 2520: 0 or 1
  uint8_t savedRecall[kRecallSwitches];
};

INT_PTR CALLBACK UsetSaveDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UsetRecallDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK UsetEditDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

UsetDlgRecord* UsetDlgAlloc(HWND dialog, UiContext* ctx);
UsetDlgRecord* UsetDlgGet(HWND dialog);
BOOL UsetDlgFieldsAlloc(UsetDlgRecord* record);
void UsetDlgFieldsFree(UsetDlgRecord* record);
void UsetDlgFieldsClear(UsetDlgRecord* record);
// Frees the fields and the record and clears DWL_USER.
void UsetDlgFree(HWND dialog, UsetDlgRecord* record);
// The record with its fields for dialog `id`; null (nothing kept) when memory fails.
UsetDlgRecord* UsetDlgCreate(HWND dialog, UiContext* ctx, int16_t id);

// What every library dialog does before its own commands: without a record
// a message is answered as handled (OK and Cancel end the dialog); at
// WM_DESTROY the dialog's tear-down gives back what it holds; then the
// common messages. True when the message was handled, its answer in *answer;
// else *record is the dialog's record.
typedef void (*UsetTearDown)(HWND dialog, UsetDlgRecord* record);
bool UsetDlgPreamble(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam, int tabs, UsetTearDown tearDown,
                     INT_PTR* answer, UsetDlgRecord** record);

int GetDocumentsFolder(LPWSTR buffer, UINT capacity);
void UsetDlgSetLimits(HWND dialog, const UsetDlgRecord* record);
void UsetDlgResetList(HWND dialog, const UsetDlgRecord* record);
LRESULT CALLBACK UsetNameEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK UsetCommentEditProc(HWND edit, UINT msg, WPARAM wParam, LPARAM lParam);
void UsetDlgSubclassEdits(HWND dialog, UsetDlgRecord* record);
void UsetDlgRestoreEdits(HWND dialog, UsetDlgRecord* record);

BOOL UsetIsDisplayNameUsed(const UsetDlgRecord* record, LPCWSTR name);
BOOL UsetHasForbiddenChar(LPCWSTR name);
BOOL UsetIsPrintableName(LPCWSTR name);
BOOL UsetDlgValidate(HWND dialog, int trigger);

int UsetDlgErrorText(HWND owner, int control, DWORD caption, LPCWSTR text);
int UsetDlgErrorPair(HWND owner, int control, DWORD caption, DWORD text);
void UsetDlgPickSettings(UsetDlgRecord* record);

// The file dialogs; the result is the offset of the file name in path, 0 on cancel.
int UsetBrowseSave(HWND dialog, UsetDlgRecord* record, WCHAR* path, WORD* nameOffset, WORD* extOffset);
int UsetBrowseOpen(HWND dialog, UsetDlgRecord* record, WCHAR* path, WORD* nameOffset, WORD* extOffset);
// 0 nothing chosen or refused, 1 keep the chosen folder, 2 take folder, name and extension.
int UsetCheckSaveName(HWND dialog, const WCHAR* path, WORD nameOffset, WORD extOffset);
int UsetCheckOpenName(HWND dialog, const WCHAR* path, WORD nameOffset, WORD extOffset);

// Help of the three dialogs (help button contexts 5201, 5202, 5203).
BOOL UsetDlgHelp(HWND dialog, UINT msg, LPARAM lParam);
LPCWSTR UsetHelpFile(void);

// The shared handling of WM_PAINT, WM_DRAWITEM, TCN_SELCHANGE and WM_VSCROLL,
// with the dialog's tab control; TRUE when the message was handled.
BOOL UsetDlgCommonMessage(HWND dialog, UsetDlgRecord* record, UINT msg, WPARAM wParam, LPARAM lParam, int tabs);
// A new summary of the current tab and a repaint of both previews.
void UsetDlgShowShown(HWND dialog, UsetDlgRecord* record, int tabs);
// "%ld/%d" with the count and 25 into the count text.
void UsetDlgSetCount(HWND dialog, int control, long count);
// The list refilled with the shown entries' display names and the selection set.
void UsetDlgFillList(HWND dialog, UsetDlgRecord* record, int list);
// The number of entries the lists show.
int UsetShownCount(const UsetLibrary* lib);
// Disables the listed controls (the may-change flag is 0).
void UsetDlgDisable(HWND dialog, const int* ids, size_t count);
