// Sheet scripts: what a user does on an open property sheet, one action a
// line, for `zt735 sheet --script`:
//   page NAME|NUMBER      shows the page with that tab caption or template number
//   click ID              clicks a button, check box or radio button
//   check ID on|off       sets a check box (clicking it when it differs)
//   select ID TEXT        chooses the entry TEXT of a list (a list view's row by its first column)
//   header ID N           clicks the header of column N of a list view
//   type ID TEXT          selects the text of an edit and types TEXT over it, key by key
//   key ID KEY            presses a key with the focus on a control, through the
//                         dialog manager (TAB ENTER ESC BACK DELETE SPACE UP DOWN
//                         LEFT RIGHT HOME END F1)
//   answer yes|no|ok|cancel   the answer to the next message box
//   dialog ... end        the actions of the next modal dialog (its own ok/cancel),
//                         written before the action that opens it
//   snapshot FILE.png     the picture of the sheet or dialog
//   drop ID               opens (or closes again) the drop-down list of a combo box
//   menu ID FILE.png      clicks a button, pictures its popup menu open, dismisses it
//   apply | ok | cancel   the sheet's (or dialog's) buttons
// Blank lines and lines starting with '#' are skipped. The script is outside
// input: it is read with bounded sizes and checked before anything runs.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "win/windef.h"

namespace zt {

inline constexpr size_t kMaxSheetLineBytes = 4096;
inline constexpr size_t kMaxSheetActions = 10000;
inline constexpr int kMaxDialogDepth = 8;

struct SheetAction {
  enum Kind {
    kPage, kClick, kCheck, kSelect, kType, kKey, kAnswer, kDialog, kSnapshot, kApply, kOk, kCancel, kHeader, kDrop, kMenu
  };
  Kind kind;
  int line = 0;
  int id = 0;            // control id; page template number (0: by caption); answer; key code
  bool on = false;       // check
  std::string text;      // page caption, list entry, typed text, file
  std::vector<SheetAction> body;  // dialog
};

// Parses a whole script; false with "line N: why".
bool ParseSheetScript(const std::string& text, std::vector<SheetAction>& actions, std::string& error);

// What running a script needs to know of its surroundings.
struct SheetRun {
  bool device = false;          // the device sheet (page numbers are its template ids)
  bool snapshots = true;        // false: snapshot lines are skipped (fuzzing)
  std::string error;            // the first failure: "line N: ..."
  std::vector<std::string> notes;  // what the run did that the script did not say: "line N: ..."
  bool closed = false;          // the sheet was closed by ok or cancel
};

// Runs actions on the open sheet (the window a sheet's user action gets).
// Stops at the first failure, which it records in run.error; the caller then
// cancels the sheet.
void RunSheetActions(HWND sheet, const std::vector<SheetAction>& actions, SheetRun& run);

// The pages of an open sheet with their controls, captions and values, as text.
std::string ListSheet(HWND sheet, bool device);

// The vocabulary, for --help.
std::string SheetScriptHelp();

}  // namespace zt
