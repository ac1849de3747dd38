// Context help of the pages, the feature dialogs and the library dialogs: the
// table of control ids and help-file topics handed to WinHelpW, the help
// file's path, and the answer to WM_HELP and WM_CONTEXTMENU they all give.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

// One row of the table WinHelpW reads: two u32 words.
struct HelpIdRow {
  uint32_t control;
  uint32_t context;
};
static_assert(sizeof(HelpIdRow) == 8);

inline constexpr size_t kHelpIdRows = 649;
// The rows in table order, then {0, 0}. Ids that stand twice resolve to their first row.
extern const HelpIdRow HelpIdTable[kHelpIdRows + 1];

// Topic of the first row of the control (what WinHelpW shows); 0 when none.
uint32_t HelpContextOf(uint32_t control);

// "<system directory>\spool\drivers\w32x86\2\ZT735HL0.hlp" into buf; false
// when it does not fit.
bool HelpFilePath(WCHAR* buf, size_t units);

// WM_HELP: WinHelpW(the HELPINFO's item window, HELP_WM_HELP, HelpIdTable);
// WM_CONTEXTMENU: WinHelpW(window itself, HELP_CONTEXTMENU, HelpIdTable), for
// the window given, never the child that was clicked. TRUE for these two
// messages (also when the path does not fit), FALSE for any other.
BOOL AnswerContextHelp(HWND window, UINT message, LPARAM lParam);
