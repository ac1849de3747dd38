// What every property page shares: its private block in the DWL_USER slot,
// help, the Apply report, the option combo boxes, the numeric edit filter,
// the quick Save/Recall menu's commands and the opening of a modal dialog.
// A page procedure follows this order:
//   1. pages with the Save/Recall menu show every message to NoteMenuDismissClick;
//   2. WM_INITDIALOG: AllocPageBlock with PageContextFromInit(lParam), set up, TRUE;
//   3. WM_COMMAND: ActiveDialogId := page id, quick-menu commands
//      (HandleQuickMenuCommand), then the page's controls -> ResolveAfterChange;
//   4. WM_NOTIFY: PSN_SETACTIVE, PSN_KILLACTIVE, PSN_APPLY (commit, common
//      steps, ReportPageApplied), PSN_HELP (ShowPageHelp);
//   5./6. WM_HELP, WM_CONTEXTMENU: AnswerHelpMessage;
//   7. WM_MEASUREITEM / WM_DRAWITEM: id 0 to the menu, else the page's own;
//   8. WM_DESTROY: the page's free operation, then FreePageBlock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "settings/uicontext.h"
#include "ui/rules/items.h"
#include "win/commctrl.h"
#include "win/prsht.h"
#include "win/user32.h"

// ---- The page block ----

// The settings object of the sheet, from WM_INITDIALOG's PROPSHEETPAGE (its
// lParam is the address of the sheet's pointer); null when there is none.
UiContext* PageContextFromInit(LPARAM lParam);

// Every page block begins with the settings pointer.
struct PageBlockHead {
  UiContext* ctx;
};

// A zero-filled block of `size` bytes (GHND, locked) with ctx stored, put into
// DWL_USER; null when it cannot be had (the page then stays without function).
void* AllocPageBlockBytes(HWND page, UiContext* ctx, size_t size);
template <class Block>
Block* AllocPageBlock(HWND page, UiContext* ctx) {
  if constexpr (!std::is_same_v<Block, PageBlockHead>) static_assert(offsetof(Block, head) == 0);
  return static_cast<Block*>(AllocPageBlockBytes(page, ctx, sizeof(Block)));
}
// The page's block (null before WM_INITDIALOG, after WM_DESTROY or when
// allocation failed).
template <class Block = PageBlockHead>
Block* GetPageBlock(HWND page) {
  return reinterpret_cast<Block*>(GetWindowLongPtrW(page, DWL_USER));
}
inline UiContext* PageContext(HWND page) {
  PageBlockHead* b = GetPageBlock(page);
  return b ? b->ctx : nullptr;
}
// Frees the block and clears DWL_USER.
void FreePageBlock(HWND page);

// ---- Help ----

// PSN_HELP: the page's topic from the help file.
void ShowPageHelp(HWND page, uint32_t context);
// WM_HELP (the help of the control under the HELPINFO) and WM_CONTEXTMENU
// (the page window's help menu) with the help table; answers TRUE.
INT_PTR AnswerHelpMessage(HWND page, UINT message, LPARAM lParam);
// The messages the pages with a quick Save/Recall menu answer alike:
// WM_MEASUREITEM of the menu's owner-drawn items, WM_HELP and WM_CONTEXTMENU.
// True when `message` is one of them; *answer is then the procedure's answer.
bool AnswerMenuPageMessage(HWND page, UINT message, LPARAM lParam, INT_PTR* answer);

// WM_INITDIALOG of a page that shows the preview pictures: `init` builds the
// page from the settings object in lParam; once the page stands, the
// pictures are drawn anew. Answers TRUE.
INT_PTR InitPreviewPage(HWND page, LPARAM lParam, void (*init)(HWND page, UiContext* ctx));

// WM_DRAWITEM of what every page with the preview pictures owner-draws: the
// quick menu's items (control id 0), the two previews and the page's solver
// message trigger. FALSE for any other control.
INT_PTR DrawPreviewPageItem(HWND page, UiContext* ctx, DRAWITEMSTRUCT* item, uint16_t messageTrigger);

// A click on a view radio of a page with the preview pictures
// (kIdcViewPaper, kIdcViewMachine): the view setting (p100: 1 paper, 2
// machine) takes the radio's view, the pictures are drawn anew and the
// page's mark-dirty routine gets the radio and the new view, as a changed
// item's routine gets its control and value. Nothing for the view already
// shown. Answers TRUE.
INT_PTR AnswerViewRadio(HWND page, UiContext* ctx, uint16_t control, MarkDirtyRoutine markDirty);

// WM_PAINT of a page: `draw` paints its pictures between BeginPaint and EndPaint.
template <class Draw>
INT_PTR PaintPage(HWND page, Draw draw) {
  PAINTSTRUCT ps;
  BeginPaint(page, &ps);
  draw();
  EndPaint(page, &ps);
  return TRUE;
}

// ---- Apply ----

// The steps after a page's own commits: CheckSettingsOnApply, SaveRecallFlags
// and, with withLists, SaveListsOnApply(ctx, 2). False when what it stores
// was not stored.
bool RunCommonApplySteps(UiContext* ctx, bool withLists);
// Tells the host the page accepted the settings (CPSUI_OK).
void ReportPageApplied(UiContext* ctx);
// The end of a page's PSN_APPLY: with what the page stores stored, the host
// is told the settings were applied (ReportPageApplied) and the apply goes
// on; else the apply is refused and the sheet stays open, so that a store
// that failed never counts as applied.
INT_PTR AnswerApply(HWND page, UiContext* ctx, bool stored);
// The answer of a PSN_KILLACTIVE or PSN_APPLY: DWL_MSGRESULT := value, TRUE.
INT_PTR SetPageResult(HWND page, LONG_PTR value);
// The notifications of a page that checks nothing before it is left:
// PSN_KILLACTIVE and PSN_RESET let it go, PSN_APPLY runs `apply` (true when
// all it wrote was stored) and answers as AnswerApply does, PSN_HELP opens the
// page's help topic. FALSE for any other.
template <class Apply>
INT_PTR AnswerPlainPageNotify(HWND page, UiContext* ctx, UINT code, uint32_t helpContext, Apply apply) {
  switch (code) {
    case PSN_KILLACTIVE:
    case PSN_RESET:
      return SetPageResult(page, 0);
    case PSN_APPLY:
      return AnswerApply(page, ctx, apply());
    case PSN_HELP:
      ShowPageHelp(page, helpContext);
      return TRUE;
  }
  return FALSE;
}
// WM_HELP and WM_CONTEXTMENU (the help table) and WM_DESTROY (the page block
// freed) of a page whose block holds nothing else to free: true when
// `message` is one of them, which the procedure answers TRUE.
bool AnswerPlainPageMessage(HWND page, UINT message, LPARAM lParam);

// ---- Option combo boxes ----

// A page's own rule for one option, applied after the availability rules:
// returns the option's new state (1 allowed, 4 prohibited).
typedef uint16_t (*OptionRule)(UiContext* ctx, const OptionList* list, uint16_t index, uint16_t state);
// A page's own display name of an allowed option, written into the option
// itself (so that the list's name matches what the combo box shows); false
// when it keeps its name.
typedef bool (*OptionName)(UiContext* ctx, OptionItem& option);

struct ComboFill {
  uint16_t control;
  OptionList* list;
  bool pictures = false;        // owner-drawn list: 25-pixel items with the value as item data
  OptionRule rule = nullptr;
  OptionName name = nullptr;
};
// Fills the combo box from its list with the prohibited options hidden and
// selects the current value; a current value that is not shown becomes the
// list's default. Returns the selected position (65535 for none).
uint16_t FillOptionCombo(HWND page, UiContext* ctx, const ComboFill& fill);
// The allowed option at a combo position (counting options in state 1); null when none.
const OptionItem* AllowedOptionAt(const OptionList* list, int position);

// Background of an owner-drawn list item: button face when disabled, the
// highlight when focused, else the window colour; the focus rectangle.
void DrawOwnerItemBackground(const DRAWITEMSTRUCT* item, bool focus);

// ---- Numeric edits ----

// The keystroke filter of the pages' numeric edits: true when the character
// is refused (the caller beeps with MessageBeep(10) and swallows it).
bool RefuseNumericChar(HWND edit, WCHAR ch);
// A subclass procedure body: refused characters beep and are swallowed,
// everything else goes to the saved procedure.
LRESULT FilterNumericEdit(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, WNDPROC saved);

// ---- Menus and dialogs ----

// A command of the quick Save/Recall menu: runs it and answers true; false
// for any other command.
bool HandleQuickMenuCommand(HWND page, UiContext* ctx, UINT command);
// A modal dialog of this module with the settings as its parameter. A dialog
// that cannot be opened counts as cancelled (IDCANCEL).
INT_PTR OpenModuleDialog(HWND owner, uint16_t templateId, DLGPROC proc, UiContext* ctx);

// Enables or disables the page's controls with these ids (those present).
void EnablePageControls(HWND page, const uint16_t* ids, size_t count, BOOL enable);
