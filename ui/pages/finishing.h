// The Finishing page's block and the operations its two units share (the
// page procedure, and its lists, pictures, chapter list and checks).
#pragma once
#include <cstdint>

#include "ui/ids/pages.h"
#include "ui/pages/pagekit.h"

struct FinishingBlock {
  PageBlockHead head;
  WNDPROC chapterProc;  // the chapter edit's own procedure while it is subclassed
  HBITMAP layoutBitmaps[12];  // 10000..10011
  HBITMAP orderBitmaps[14];   // 10020..10033
  HBITMAP combineBitmaps[4];  // 10660..10663
  HGLOBAL pauseOn, pauseOff, saveOn, saveOff, shiftOn, shiftOff;
  HGLOBAL chaptersNone, chaptersOff, chaptersOn;
};

inline uint32_t& FinishingMask(UiContext* ctx) { return ctx->pageRefresh[kFinishingRefreshSlot]; }

void FinishingPageMarkDirty(HWND page, uint16_t control, uint16_t value);
void FinishingPageRefresh(HWND page);

// Lists: the plain and picture combos of the page by control id.
void FillFinishingCombo(HWND page, uint16_t control);
void DrawFinishingComboItem(HWND page, const DRAWITEMSTRUCT* item);
void LoadFinishingPictures(HWND page, FinishingBlock* block);
void FreeFinishingPictures(FinishingBlock* block);
// Repaints the state pictures of pause, image shift, image save and chapters.
void DrawFinishingStatePictures(HWND page, FinishingBlock* block);

// The chapter page list of the chapter edit.
bool StoreChapterPageList(HWND page, UiContext* ctx);
void ShowChapterPages(HWND page, UiContext* ctx);
void ClearChapterPages(HWND page, UiContext* ctx);
bool IsChapterTextChanged(HWND page, UiContext* ctx);
LRESULT CALLBACK PageRangeEditSubclassProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

// The checks that keep the page: each tells the user, switches the feature
// off and answers false when it fails.
bool CheckChapterPages(HWND page, UiContext* ctx);
bool CheckJobIdPassword(HWND page, UiContext* ctx);
bool CheckUserIdForImageSave(HWND page, UiContext* ctx);
