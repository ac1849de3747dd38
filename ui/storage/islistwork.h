// The inter-sheet lists and a settings object: the tab-paper settings of a
// named list moved into and out of the object's tab parameters, and the
// working copy of the current named list (its rows, row count and Mixplex)
// that the Covers and insert sheets page edits.
//
// Everything here works only while the inter-sheet lists are switched on
// (product feature 2); otherwise it does nothing.
#pragma once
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
