// The user of the headless window system: what tests and the front end use to
// act on windows as a person would, and to answer the boxes, menus and file
// dialogs that the driver opens. None of this exists on Windows.
//
// Modal things (DialogBoxParamW, a property sheet, MessageBoxW, TrackPopupMenu,
// the file dialogs, which are modal dialogs too) take their answers from
// queues filled beforehand:
// - a modal dialog or a sheet calls the next queued user action with its
//   window; the action clicks, types and finally presses OK or Cancel. A
//   dialog or sheet still open after its action (or with no action queued)
//   is cancelled as Esc would do, and counted as unanswered;
// - a message box takes the next queued answer (IDOK, IDYES, ...); with none
//   queued it answers its default button and is recorded as unanswered.
#pragma once
#include "win/user32.h"

typedef void (*PLATUI_ACTION)(HWND window, void* context);

// One message box as it was shown.
typedef struct _PLATUI_MSGBOX {
  LPCWSTR text;      // valid until PlatUiReset
  LPCWSTR caption;
  UINT type;         // the MB_* flags
  int answer;        // what MessageBoxW returned
  BOOL answered;     // FALSE: nothing was queued, the default button was taken
} PLATUI_MSGBOX;

// One WinHelpW request.
typedef struct _PLATUI_HELP {
  HWND window;
  LPCWSTR file;      // valid until PlatUiReset
  UINT command;
  ULONG_PTR data;
  // The topic the help file would show: data of HELP_CONTEXT; for
  // HELP_WM_HELP and HELP_CONTEXTMENU the first row of the table in data
  // that holds the window's control id (0: the table has no topic for it).
  DWORD topic;
} PLATUI_HELP;

extern "C" {

// Forgets every window, queue and record (the start of a test).
void PlatUiReset(void);

// ---- Finding windows -------------------------------------------------------
// The innermost open modal dialog or sheet (null when none).
HWND PlatUiActiveModal(void);
// The first open dialog (a sheet's pages included) made from the template with
// this resource id; 0 finds the first made from an indirect template.
HWND PlatUiFindDialog(int templateId);
// The control with this id anywhere below window (a sheet's pages included).
HWND PlatUiFindControl(HWND window, int id);
// Counts of windows alive (for leak checks in tests).
UINT PlatUiWindowCount(void);

// ---- Acting as the user ----------------------------------------------------
// Clicks a button (toggles a check box, sets a radio button) and sends the
// parent the notifications Windows sends. FALSE when the window is disabled,
// hidden or not a control that takes clicks.
BOOL PlatUiClick(HWND control);
// Gives the control the focus and types text into it: each unit goes through
// WM_CHAR (so subclass procedures see it). Answers FALSE when disabled.
BOOL PlatUiType(HWND control, LPCWSTR text);
// Replaces the whole text of an edit as a paste would (one EN_CHANGE).
BOOL PlatUiSetText(HWND control, LPCWSTR text);
// Sends the key to the control as WM_KEYDOWN (and the matching WM_CHAR for
// keys that produce one, such as VK_BACK and VK_RETURN).
BOOL PlatUiKey(HWND control, UINT vk);
// Moves the focus to the control as a click into it would.
BOOL PlatUiFocus(HWND control);
// A key pressed on the top-level window that has the keyboard, with the
// modifiers held (MOD_SHIFT, MOD_CONTROL, MOD_ALT): the dialog manager of
// the window takes it first (Tab and Shift+Tab, arrows within a group, Enter
// for the default button, Esc for Cancel, Alt+letter access keys; a property
// sheet also Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDn and Ctrl+PgUp between its
// pages); any other key goes to the focus as WM_KEYDOWN, followed by the
// WM_CHAR of a key that types a control character (Backspace, Ctrl+A, Ctrl+C,
// Ctrl+V, Ctrl+X, ...). GetKeyState reports the modifiers meanwhile.
BOOL PlatUiKeyPress(HWND window, UINT vk, UINT modifiers);
// Text the person types on the top-level window that has the keyboard: each
// unit goes to the focus through WM_CHAR; a letter typed on a control that
// takes no characters (a button) is an access key, as in a dialog.
BOOL PlatUiTextInput(HWND window, LPCWSTR text);
// Opens a combo box's list as a click on its button does (CBN_DROPDOWN):
// right under the combo box, or above it when there is no room below within
// screen (the desktop's area in the window system's coordinates; null: the
// window system's screen), as many items as CB_SETMINVISIBLE (else the
// template's dropped height, but at least eight) allows, with a scroll bar
// when there are more.
// Its picture is drawn over its top-level window's picture. An open list
// closes again. Keys reach an open list through PlatUiKeyPress, the wheel
// through PlatUiWheel.
BOOL PlatUiDropDown(HWND combo, const RECT* screen);
// The open list of a combo box: its place on the window system's screen and
// its picture (BGRX rows, as large as the place; pixels null: the place
// only). FALSE while the list is closed.
BOOL PlatUiDropDownPicture(HWND combo, RECT* place, void* pixels, UINT capacity);
// The person's pointer on the open list at pt of its picture: WM_MOUSEMOVE
// lights the item under it, WM_LBUTTONDOWN on the scroll bar scrolls,
// WM_LBUTTONUP on an item chooses it and closes the list. FALSE when pt
// lies on no item and no scroll bar.
BOOL PlatUiDropDownPointer(HWND combo, POINT pt, UINT message);
// Selects item index of a combo box, list box, list view or tab control as
// the user would, with the notifications (CBN_SELCHANGE, LBN_SELCHANGE,
// LVN_ITEMCHANGING/ITEMCHANGED and NM_CLICK, TCN_SELCHANGING/TCN_SELCHANGE).
BOOL PlatUiSelect(HWND control, int index);
// Double-clicks item index of a list box or list view (selects it first).
BOOL PlatUiDoubleClick(HWND control, int index);
// Clicks the header of column index of a list view (LVN_COLUMNCLICK).
BOOL PlatUiClickColumn(HWND control, int index);
// Moves a trackbar to pos (WM_HSCROLL/WM_VSCROLL with TB_THUMBPOSITION, then
// TB_ENDTRACK), or clicks an up-down control's arrow: delta +1 up, -1 down
// (UDN_DELTAPOS, the buddy's text, WM_VSCROLL/WM_HSCROLL with SB_THUMBPOSITION).
BOOL PlatUiScroll(HWND control, int posOrDelta);
// Presses the left button at `from`, moves to `to` in a few steps and
// releases it there, all in window's client coordinates: WM_MOUSEACTIVATE to
// its top-level window, then WM_LBUTTONDOWN, WM_MOUSEMOVE (MK_LBUTTON) and
// WM_LBUTTONUP to window itself. A click is a drag that does not move.
BOOL PlatUiDrag(HWND window, POINT from, POINT to);
// Moves the mouse over window to pt (client coordinates), no button held.
BOOL PlatUiMouseMove(HWND window, POINT pt);
// The cursor last given to SetCursor (null when none since the reset).
HCURSOR PlatUiCursor(void);
// Puts text on the clipboard and pastes it into the control (WM_PASTE), as
// Ctrl+V does; an edit takes what its limit leaves room for.
BOOL PlatUiPaste(HWND control, LPCWSTR text);
// The text on the clipboard (after a cut or copy), valid until the next change.
LPCWSTR PlatUiClipboardText(void);
// Right-click (WM_CONTEXTMENU to the control's dialog) and F1 (WM_HELP).
BOOL PlatUiContextMenu(HWND control);
BOOL PlatUiHelpKey(HWND control);
// Paints the window (and its children) now: WM_PAINT, WM_CTLCOLOR*, and
// WM_DRAWITEM for owner-drawn controls and items.
BOOL PlatUiPaint(HWND window);
// Paints the window and its children and writes what a person would see
// (a top-level window with its frame and caption) as a PNG file at the host
// path, written as PlatWriteOutputFile writes (FALSE with the reason in
// PlatOutputFileError). The window is pictured even while hidden.
BOOL PlatUiSnapshot(HWND window, const char* path);
// The same picture with each pixel enlarged to scale x scale (1..16).
BOOL PlatUiSnapshotScaled(HWND window, const char* path, int scale);
// Runs posted messages; answers how many ran.
UINT PlatUiPump(void);
// Fires every running timer of the window (all windows when null) once.
UINT PlatUiFireTimers(HWND window);
// Fires the timers whose period has passed since they were set or last
// fired (what a waiting message loop does); answers how many fired and sets
// wait (when given) to the milliseconds until the next falls due (0xFFFFFFFF:
// no timer runs).
UINT PlatUiFireDueTimers(DWORD* wait);

// ---- Property sheets -------------------------------------------------------
// sheet is the window given to the sheet's user action.
UINT PlatUiSheetPageCount(HWND sheet);
int PlatUiSheetCurrentPage(HWND sheet);
// The caption on the page's tab (without making the page's window); the
// length copied, 0 for no such page.
int PlatUiSheetPageTitle(HWND sheet, int index, LPWSTR buf, int cch);
// The page's window (made on first use, as when the user shows it); null for
// a page that refused to be made.
HWND PlatUiSheetPage(HWND sheet, int index);
// Switches to page index as a click on its tab would (PSN_KILLACTIVE on the
// current page may refuse). Answers whether the page changed.
BOOL PlatUiSheetSelect(HWND sheet, int index);
// Presses a sheet button: PSBTN_OK, PSBTN_CANCEL, PSBTN_APPLYNOW or
// PSBTN_HELP. Answers whether the press took effect (OK refused by a page,
// Apply while nothing changed: FALSE).
BOOL PlatUiSheetPress(HWND sheet, int button);
// Whether a page has told the sheet of a change (Apply enabled).
BOOL PlatUiSheetChanged(HWND sheet);
// The sheet's title from the entry's info header.
int PlatUiSheetTitle(HWND sheet, LPWSTR buf, int cch);
// The property-sheet host (CommonPropertySheetUIW) runs each apply (OK or
// Apply: the pages' PSN_APPLY and the sheet entry's SET_RESULT) with a
// registry transaction as the thread's current one (PlatRegSetThreadTransaction),
// so that what they store is stored whole: the host commits it, and an apply
// whose changes cannot be stored, or whose SET_RESULT fails, fails as a
// page's refusal does (the sheet stays open). A hook set for the next sheet
// this thread opens gets each accepted apply's transaction, not yet ended,
// in place of the commit: it owns it (commits, rolls back or keeps it, and
// closes it), and answering FALSE makes the apply fail.
typedef BOOL (*PLATUI_SHEET_APPLIED)(void* context, HANDLE transaction, BOOL closing);
void PlatUiSetSheetApplied(PLATUI_SHEET_APPLIED hook, void* context);

// ---- Scripts ---------------------------------------------------------------
// The next modal dialog or sheet runs this action with its window.
void PlatUiQueueAction(PLATUI_ACTION action, void* context);
// Answers for the next message boxes, in order.
void PlatUiQueueMessageBoxAnswer(int answer);
// The next TrackPopupMenu chooses this command id (0: dismissed).
void PlatUiQueueMenuChoice(UINT id);
// The next message box without a display opens as a window, and this action
// runs with it (a picture of it, a click on one of its buttons); a box the
// action leaves open takes its queued answer, or its default one.
void PlatUiQueueMessageBoxAction(PLATUI_ACTION action, void* context);
// The message box as a window (the standard icon of its MB_ICON* type, its
// text and buttons), run as a modal dialog: the button chosen, 0 when it was
// closed without one.
int PlatUiShowMessageBox(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
// The next TrackPopupMenu without a display runs this action with its
// owner's top-level window while the menu is open (a picture of that window
// then shows the menu over it); the menu then takes its queued choice, or
// is dismissed.
void PlatUiQueueMenuAction(PLATUI_ACTION action, void* context);
// The next file dialog: the user types this name (a Windows path, or a name
// joined to the dialog's folder) into its name box and presses Open or Save
// (null: Cancel); the dialog checks and asks as it does for a person. A
// file dialog without a queued name takes the next queued action instead.
void PlatUiQueueFileName(LPCWSTR path);
// Modal dialogs (file dialogs included), sheets, message boxes and menus that
// found no queued answer since the last reset.
UINT PlatUiUnansweredCount(void);
// Modal dialogs and sheets that opened with no queued action to run (a
// display's person may still have used them) since the last reset.
UINT PlatUiUnactedModalCount(void);
// Answers still queued (a test that queued too many sees them here).
UINT PlatUiQueuedCount(void);

// ---- Records ---------------------------------------------------------------
UINT PlatUiMessageBoxCount(void);
BOOL PlatUiMessageBox(UINT index, PLATUI_MSGBOX* box);
UINT PlatUiHelpCount(void);
BOOL PlatUiHelp(UINT index, PLATUI_HELP* help);
// MessageBeep calls since the reset, and the last sound given.
UINT PlatUiBeepCount(void);
UINT PlatUiLastBeep(void);
// File dialogs shown since the reset, and the OFN_* flags of each, in order.
UINT PlatUiFileDialogCount(void);
DWORD PlatUiFileDialogFlags(UINT index);

// ---- Mouse buttons ---------------------------------------------------------
// The halves of PlatUiDrag for a person holding the button: WM_MOUSEACTIVATE
// and WM_LBUTTONDOWN at pt, then (after PlatUiMouseMove calls, which carry
// MK_LBUTTON while the button is held) WM_LBUTTONUP, in window's client
// coordinates.
BOOL PlatUiMousePress(HWND window, POINT pt);
BOOL PlatUiMouseRelease(HWND window, POINT pt);
// The second press of a double-click (WM_LBUTTONDBLCLK at pt), released by
// PlatUiMouseRelease.
BOOL PlatUiMouseDoublePress(HWND window, POINT pt);
// The wheel turned by notches (positive: away from the person) with the
// pointer at pt of window (client coordinates): WM_MOUSEWHEEL to the window,
// passed on to its parents until one takes it.
BOOL PlatUiWheel(HWND window, POINT pt, int notches);

// ---- Pictures --------------------------------------------------------------
// Paints window and its children and composes the picture PlatUiSnapshot
// writes: 32-bit BGRX rows, width * 4 bytes each, into pixels. Answers FALSE
// with ERROR_INSUFFICIENT_BUFFER (and the sizes set) when capacity bytes are
// too few; client answers where the window's client area starts in it.
BOOL PlatUiCompose(HWND window, void* pixels, UINT capacity, int* width, int* height, POINT* client);
// What lies at pt of window's picture: HTCLIENT, HTCAPTION, HTCLOSE (the
// caption's close box), HTBORDER, or HTNOWHERE outside it.
UINT PlatUiPictureHitTest(HWND window, POINT pt);
// Counts every invalidation of any window: a display redraws when it moves.
UINT PlatUiInvalidationCount(void);
// The picture of a popup menu as it shows, in the same rows as
// PlatUiCompose, with the item at position hot highlighted (-1: none); the
// owner measures and draws owner-drawn items. FALSE with
// ERROR_INSUFFICIENT_BUFFER (and the sizes set) when capacity is too small.
BOOL PlatUiComposeMenu(HMENU menu, HWND owner, int hot, void* pixels, UINT capacity, int* width, int* height);
// Where the item at position lies in that picture.
BOOL PlatUiMenuItemRect(HMENU menu, HWND owner, UINT position, RECT* rect);

// ---- Display ---------------------------------------------------------------
// A display shows the top-level windows to a person and passes the person's
// input in. Installed, it takes over where the queues run dry: a modal
// dialog or sheet that has run its queued action (or had none) stays open
// until the person closes it, and a message box or a popup menu without a
// queued answer asks the person.
typedef struct _PLATUI_DISPLAY {
  UINT cbSize;
  // Shows the windows and passes input until done(context) answers TRUE;
  // answers FALSE when it cannot (the display went away).
  BOOL (*runModal)(HWND window, BOOL (*done)(void* context), void* context);
  // Asks the person the message box; answers the button chosen (0: the box
  // could not be shown).
  int (*messageBox)(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type);
  // Shows a popup menu at (x, y) on the window system's screen, aligned by
  // the TPM_* flags, and lets the person choose: answers the command id
  // chosen, 0 when the menu was dismissed.
  UINT (*popupMenu)(HMENU menu, UINT flags, int x, int y, HWND owner);
} PLATUI_DISPLAY;
// Installs the display (null: headless again). The structure must outlive it.
void PlatUiSetDisplay(const PLATUI_DISPLAY* display);
const PLATUI_DISPLAY* PlatUiDisplay(void);

}  // extern "C"
