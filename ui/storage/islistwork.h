// The inter-sheet lists and a settings object: the tab-paper settings of a
// named list moved into and out of the object's tab parameters, and the
// working copy of the current named list (its rows, row count and Mixplex)
// that the Covers and insert sheets page edits.
//
// Everything here works only while the inter-sheet lists are switched on
// (product feature 2); otherwise it does nothing.
#pragma once
#include <cstddef>
#include "settings/byteimage.h"
#include "settings/listrecords.h"
#include "settings/uicontext.h"
#include "win/windef.h"

// The object's tab parameters into a record: lpTabPaperSize, lpTabIndexNum,
// TabTopMargin, TabBottomMargin, TabIndexSpace, TabTextPosition. Fields whose
// parameter the object does not hold are left as they are.
void GetTabSettings(const UiContext* ctx, TabSettingRec* out);
// The reverse; the byte fields are widened without sign. A choice the list
// does not offer (a damaged stored value) leaves that list as it is.
void SetTabSettings(UiContext* ctx, const TabSettingRec* rec);
// SetTabSettings with the record of named list `index` (0..9) of the
// object's list group; nothing for an index outside the lists or a missing
// list group.
void SetTabSettingsOfList(UiContext* ctx, int index);

// Makes the list chosen in lpInterSheetList the current one, with an empty
// working table and the work block's current row reset.
void ISListResetWork(UiContext* ctx);

// Option i of lpInterSheetList takes the name of named list i. 1, or 0 when
// the lists are off or the object has no lists or no such choice list.
int CopyInsertListNames(HWND hwnd, UiContext* ctx);
// Named list InterSheetListData_nCurrent (1..10) into the working copy: all
// 128 rows, the row count, InterSheetListData_Mixplex and Mixplex_Check. 1, or
// 0 when the lists are off, missing, or the current number names no list.
int LoadInsertList(HWND hwnd, UiContext* ctx);
// The working copy back into named list InterSheetListData_nCurrent: the 128
// rows, Mixplex, the row count (at most 128) and the list's stored number and
// count. 1, or 0 as LoadInsertList.
int StoreInsertList(HWND hwnd, UiContext* ctx);
// The tab-text settings (orientation, alignment, face, style, size) of named
// list InterSheetListData_nCurrent into the object, and back. 1, or 0 when
// the lists are off or missing.
int LoadTabTextSetting(HWND hwnd, UiContext* ctx);
int StoreTabTextSetting(HWND hwnd, UiContext* ctx);
// Numbers the index tabs of the working table in page order (a row of print
// type 6 before, type 1 after, others of the same first page): rows numbered
// automatically take the running number, a row numbered by hand keeps its
// number and the count goes on from it; past lpTabIndexNum the count starts
// again at 1. AutoNumberIndexTabs numbers every index row automatically.
void RenumberIndexTabs(HWND hwnd, UiContext* ctx);
void AutoNumberIndexTabs(uintptr_t ignored, UiContext* ctx);
// Empties the target's form-overlay file names and sets their count to 0;
// the source is not used. Always 1.
int ClearFormFileList(UiContext* dst, const UiContext* src);
// After a copy of the inter-sheet group from src into dst: dst's list-name
// choices take src's names, then dst's tab parameters and working copy are
// loaded from the named list chosen in dst. 1 at once when the lists are off;
// 0 when dst has no list group or no inter-sheet lists, else 1.
int ImportInsertListNames(UiContext* dst, const UiContext* src);

// The one entry being edited in the insert sheet dialog (parameter 206): set
// up by PrepareInsertEntryDialog, written by the dialog, read back by
// CommitInsertEntry.
struct InsertWorkBlock {
  uint8_t mode;               // 1 adding a new entry, 2 editing one
  uint8_t reserved1;
  WText<129> page;            // the normalised page list, written by the dialog on OK
  LeI16 entryIndex;           // the row of the working table
  WText<65> tabText;          // the tab text, taken from the dialog on OK
  WText<65> liveTabText;      // the tab text while it is typed (previews read it)
  LeI16 conflictsBefore;      // insert conflicts in force when the entry was prepared
  LeU32 forced[4];            // InsertForced: what the preparation changed by itself
};
static_assert(sizeof(InsertWorkBlock) == kInsertWorkSize);
static_assert(offsetof(InsertWorkBlock, page) == 2);
static_assert(offsetof(InsertWorkBlock, entryIndex) == kInsertWorkNoticeOffset);
static_assert(offsetof(InsertWorkBlock, tabText) == 262);
static_assert(offsetof(InsertWorkBlock, liveTabText) == 392);
static_assert(offsetof(InsertWorkBlock, forced) == 524);
enum InsertForced { kForcedTray = 0, kForcedType = 1, kForcedBinding = 2, kForcedIndexOff = 3 };
enum InsertEditMode : uint8_t { kInsertAdd = 1, kInsertEdit = 2 };
// The work block of a settings object; null when it has none.
inline InsertWorkBlock* InsertWork(UiContext* ctx) {
  return ctx ? reinterpret_cast<InsertWorkBlock*>(ctx->insertWork) : nullptr;
}
inline InsertEntry* InsertRows(UiContext* ctx) {
  return ctx ? reinterpret_cast<InsertEntry*>(ctx->insertTable) : nullptr;
}

// Prepares the insert sheet dialog (2400) for adding (mode 1) or editing
// (mode 2) the entry selected in list view 249 of the page: fills the work
// block and the dialog's items from the entry or their defaults, and moves a
// tray, print type or binding that the settings in force do not allow (and
// index paper that they rule out) to an allowed one, flagging what moved.
// 1 when the dialog may open; 0 when the table is full (told to the user),
// nothing is selected for an edit, or the table or work block is missing.
int PrepareInsertEntryDialog(HWND page, UiContext* ctx, int mode);
// After the dialog ended with OK: the dialog's result into the work block's
// row (a new row in add mode), then AdjustPaperTypesForInsert. Answers the
// number of conflicting entries after the change (CheckInsertEntries mode 1).
int16_t CommitInsertEntry(HWND page, UiContext* ctx);
// The paper types the committed entry needs of the manual tray (index paper
// is paper type 8), changed and told to the user, with the note that the
// job grows when more entries now conflict than before. Answers the number
// of conflicting entries.
int16_t AdjustPaperTypesForInsert(HWND page, UiContext* ctx);

// The work block's mode (2 while an existing entry is edited) and which of
// print type, tray, binding and index paper were changed automatically, in
// that order; 0 when there is no work block.
uint32_t GetInsertWorkNotice(const UiContext* ctx, uint16_t* mode, uint32_t flags[4]);
