// Rules that an insert-sheet entry shares between its preparation on the
// Cover page and the insert sheet dialog: the paper the entry's choices are
// judged against, the moves of a prohibited tray, print type or binding to
// an allowed one, and the tests that keep index (tab) paper off.
#pragma once
#include <cstdint>

#include "settings/uicontext.h"

// Makes value the current choice of a list, with its index when the list
// offers it.
void SetListChoice(OptionList* list, uint16_t value);

// The tab paper size of the named list chosen in lpInterSheetList; 0 when
// there is no such list.
uint16_t InsertTabPaperSize(const UiContext* ctx);

// While alive, lpOutputPaper holds the paper an insert entry is judged
// against: the document size for "same as document" (257), the tab paper
// with index paper on (or when `tabPaper` says so).
class InsertTestPaper {
 public:
  explicit InsertTestPaper(UiContext* ctx, bool tabPaper = false);
  ~InsertTestPaper();
  InsertTestPaper(const InsertTestPaper&) = delete;
  InsertTestPaper& operator=(const InsertTestPaper&) = delete;

 private:
  UiContext* ctx_;
  uint16_t saved_ = 0;
};

// While alive, an item counts as enabled and its options are judged; the
// enabled result and the availability are put back afterwards.
class ItemEnabledForTest {
 public:
  ItemEnabledForTest(UiContext* ctx, uint16_t item);
  ~ItemEnabledForTest();
  ItemEnabledForTest(const ItemEnabledForTest&) = delete;
  ItemEnabledForTest& operator=(const ItemEnabledForTest&) = delete;

 private:
  UiContext* ctx_;
  uint16_t item_;
  uint32_t saved_;
};

// Whether two-sided printing can be chosen (Setup items 132 and 133 or
// Finishing items 310 and 311 both enabled), and whether it is on.
bool InsertDuplexPossible();
bool InsertDuplexOn(const UiContext* ctx);
// Whether the item's current value is a prohibited option.
bool ItemValueProhibited(uint16_t item);

// Moves the entry's tray (2407), print type (2405) or binding (2409) off a
// prohibited value, with the items' options already judged: the tray to the
// first allowed option; the print type to the last-placed allowed option of
// value 2 (or 3 when two-sided is possible), else the first allowed one; the
// binding to the allowed option that matches lpDuplex (2 or 3), else the
// first allowed one. True when the value changed.
bool MoveInsertTrayToAllowed();
bool MoveInsertTypeToAllowed(bool duplexPossible);
bool MoveInsertBindingToAllowed(UiContext* ctx);

// Whether stapling is on (Setup or Finishing) and the staple position in
// force is prohibited on the tab paper.
bool InsertStapleConflict(UiContext* ctx);
// Whether index paper cannot be chosen for the entry being edited: a sheet
// printed on both sides or a chapter, a staple position the tab paper
// refuses, the manual feed tray holding another paper type (for the job or
// the covers), punching, one-per-sheet combining, a centre finish, a
// two-sided job without sides page by page, or raster mode.
bool InsertIndexPaperBarred(UiContext* ctx);
