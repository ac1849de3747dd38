// The Cover and insert sheets page: its block, and what the page procedure
// and the insert-sheet list view (kIdcCoverInsertList) share.
#pragma once
#include <cstdint>

#include "ui/ids/pages.h"
#include "ui/pages/pagekit.h"
#include "win/wingdi.h"

struct CoverBlock {
  PageBlockHead head;
  HWND page;
  WNDPROC listProc;            // the list view's procedure before the subclass
  uint32_t upOnFirstEntry;     // Up was pressed on the first entry
  uint32_t pageUp;             // Page Up was pressed
  int16_t rememberedRow;       // the last selected entry row; -1 none
  uint16_t conflictsBefore;    // conflicting entries before the insert sheet dialog
  uint16_t conflictsAfter;
  uint32_t sortAscending;      // the list's one sort direction, flipped per column click
};

inline uint32_t& CoverMask(UiContext* ctx) { return ctx->pageRefresh[kCoverRefreshSlot]; }
inline CoverBlock* CoverBlockOf(HWND page) { return GetPageBlock<CoverBlock>(page); }

// The page.
void CoverPageMarkDirty(HWND page, uint16_t control, uint16_t value);
void CoverPageRefresh(HWND page);
// The commits of Apply; false when the lists or user papers were not stored.
bool CoverPageApply(UiContext* ctx);

// The list view: the working insert table of the settings below a summary row
// of the document's own pages. Row n >= 1 is entry n - 1.
void InitInsertListColumns(HWND page, UiContext* ctx);
// The selected entry (the row - 1), -1 when no entry row is selected. It also
// keeps the enable rules' record of the selection up to date.
int GetSelectedInsertIndex(HWND page);
// Refills the list view from the settings' insert table.
void FillInsertListView(HWND page, UiContext* ctx);
// The image-list index of a row's icon.
int GetInsertEntryIconIndex(const UiContext* ctx, int row);
void DrawInsertListItem(UiContext* ctx, const DRAWITEMSTRUCT* item);
void MakeInsertListFont(HDC dc, LOGFONTW* font, const TEXTMETRICW* metrics, LONG weight, BYTE italic,
                        const WCHAR* face);
LRESULT CALLBACK InsertListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam);
// mode 1 adds an entry, 2 edits the selected one, through the insert sheet dialog.
void EditInsertEntry(HWND page, UiContext* ctx, int mode);
void DeleteInsertEntry(HWND page, UiContext* ctx);
// mode 1 up, 2 down.
void MoveInsertEntry(HWND page, UiContext* ctx, int mode);
void CompactInsertTable(HWND page, UiContext* ctx);
void SortInsertListByColumn(uint32_t ascending, int column, UiContext* ctx);
// Entry index and index + 1 trade places.
void SwapInsertEntries(int index, UiContext* ctx);
// The list view's notifications to the page; the page answers 1 to each.
void OnInsertListNotify(HWND page, CoverBlock* block, const NMHDR* header);
