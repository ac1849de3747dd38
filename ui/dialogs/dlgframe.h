// What every feature dialog shares: its private state block kept at
// DWLP_USER, the subclassed edits with their saved procedures, the character
// filters' common rules, context help and the bad-input messages.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/uicontext.h"
#include "win/windef.h"
#include "win/user32.h"

// The head of every dialog's state block.
struct DlgHead {
  HWND window;
  UiContext* ctx;
  struct Sub {
    int id;
    WNDPROC proc;
  } subs[8];        // subclassed edits and their replaced procedures
  uint8_t busy;     // 2 while OK validates, so that leave-the-field checks do not run twice
};

// A zero-filled state block of `size` bytes (GlobalAlloc(GHND), locked),
// stored at DWLP_USER with its head filled; null when memory fails.
DlgHead* AllocDlgStateBytes(HWND dlg, UiContext* ctx, size_t size);
template <class T>
T* AllocDlgState(HWND dlg, UiContext* ctx) {
  static_assert(offsetof(T, head) == 0);
  return reinterpret_cast<T*>(AllocDlgStateBytes(dlg, ctx, sizeof(T)));
}
// The state block of a dialog (null when it has none).
DlgHead* DlgStateOf(HWND dlg);
template <class T>
T* DlgState(HWND dlg) {
  return reinterpret_cast<T*>(DlgStateOf(dlg));
}
// Puts back every subclassed edit's procedure, frees the block and clears DWLP_USER.
void FreeDialogState(HWND dlg);

// Subclasses edit `id` of the dialog with `proc`, keeping the replaced
// procedure in the state block.
void SubclassDlgEdit(HWND dlg, int id, WNDPROC proc);
// Passes a message on to the edit's replaced procedure.
LRESULT CallSavedEditProc(HWND edit, UINT msg, WPARAM wp, LPARAM lp);

// Backspace, Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z always pass a filter.
bool IsPassingControlChar(WPARAM ch);
inline bool IsDigitUnit(WCHAR c) { return c >= u'0' && c <= u'9'; }
inline bool IsAlnumUnit(WCHAR c) { return IsDigitUnit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
// A character of code 32 or more is refused when the edit already holds
// `limit` characters and nothing is selected.
bool EditAtLimit(HWND edit, int limit, WPARAM ch);
// Refuses a keystroke: MessageBeep(10), answer 1 (swallowed).
LRESULT RefuseKey(void);
// Whether a WM_KILLFOCUS must run the field's check: the focus does not go
// to Cancel and OK is not validating.
bool LeaveCheckApplies(HWND edit, WPARAM newFocus);
// Runs a field check with the busy byte at 2.
template <class F>
bool RunBusy(HWND dlg, F check) {
  DlgHead* h = DlgStateOf(dlg);
  if (h) h->busy = 2;
  const bool ok = check();
  if (h) h->busy = 0;
  return ok;
}

// WM_HELP and WM_CONTEXTMENU: WinHelpW with the driver's help file and the
// shared table of control ids and help contexts. FALSE for other messages.
BOOL ServeDialogHelp(HWND dlg, UINT msg, LPARAM lp);
// The driver's help file in the system's printer-driver folder.
std::u16string DialogHelpFile(void);

// Text of a string id with wsprintfW arguments (bounded to 1024 units).
std::u16string FormatStr(DWORD id, ...);
std::u16string DlgItemText(HWND dlg, int id, int maxUnits = 260);
// Focuses the control and selects its whole text.
void FocusAndSelect(HWND dlg, int id);

// The bad-input messages. Character error: text 21013 (field name) and a
// detail string, title 21012 (field name). Range error: text 21014 (field
// name, minimum, maximum) under the given title.
void ShowCharErrorBox(HWND dlg, DWORD fieldName, DWORD detail, bool beep);
void ShowRangeErrorBox(HWND dlg, DWORD fieldName, int minimum, int maximum, DWORD title, bool beep);

// Message routines of the identity dialogs.
void ShowUserIdCharError(HWND dlg, int fieldId);
void ShowUserIdRangeError(HWND dlg, int fieldId);
void ShowPasswordCharError(HWND dlg);

// The refresh words of the feature dialogs in UiContext::dialogRefresh.
enum FeatureRefreshWord : size_t {
  kRefreshCode = 0,
  kRefreshCustomSize = 1,
  kRefreshBindMargin = 2,
  kRefreshImageShift = 3,
  kRefreshPrintPos = 4,
  kRefreshTimer = 5,
  kRefreshWatermarkEdit = 6,
  kRefreshOhp = 7,
  kRefreshPunch = 8,
  kRefreshBooklet = 9,
  kRefreshInsertDefaults = 10,
  kRefreshCoverInsert = 11,
  kRefreshInsertSheet = 12,
  kRefreshTabText = 13,
  kRefreshIndexPaper = 14,
};
inline uint32_t& RefreshWord(UiContext* ctx, FeatureRefreshWord w) { return ctx->dialogRefresh[w]; }

// The control's rectangle in the dialog's client coordinates.
RECT ControlRect(HWND dlg, int id);

struct OptionList;
// Refills a combo box with the allowed options of a list item (each judged
// by the rules; the option of value `veto` is always left out), and selects
// the current value; a value that is not listed becomes the list's default.
void FillOptionCombo(HWND dlg, int combo, UiContext* ctx, uint16_t item, OptionList* list, int veto = -1);
// The value of the option whose name the combo box shows; false when none.
bool ComboChosenValue(HWND dlg, int combo, const OptionList* list, uint16_t* value);
