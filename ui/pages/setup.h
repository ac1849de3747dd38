// The Setup page's block and the operations its units share (the page
// procedure, its lists and pictures, and the steps that open feature dialogs).
#pragma once
#include <cstdint>

#include "ui/dialogs/setup_steps.h"
#include "ui/ids/pages.h"
#include "ui/pages/pagekit.h"

// The groups of state pictures that DrawSetupStatePictures paints (the
// confidential picture always).
enum SetupPictures : uint32_t {
  kSetupPictureOrientation = 0x1,
  kSetupPictureSort = 0x8,
  kSetupPictureGroup = 0x10,
  kSetupPictureBlankPage = 0x20,
  kSetupPicturesAll = kSetupPictureOrientation | kSetupPictureSort | kSetupPictureGroup | kSetupPictureBlankPage,
};

struct SetupBlock {
  PageBlockHead head;  // while the custom-size dialog is open: its working copy
  HGLOBAL portrait, landscape;
  HGLOBAL sortOn, sortOff;
  HGLOBAL groupOn, groupOff;
  HGLOBAL blankOn, blankOff;
  HGLOBAL groupOther;
  HGLOBAL confidentialOn, confidentialOff;
  HBITMAP layoutBitmaps[12];  // 10000..10011
  HBITMAP orderBitmaps[14];   // 10020..10033
  HBITMAP methodBitmaps[10];  // 10240..10249
  RECT paintRect;
  uint32_t zoomRefused;
  uint32_t guard;             // 1: no range message may appear
  WNDPROC copiesProc, zoomProc;
};

inline UiContext*& SetupContext(SetupBlock* b) { return b->head.ctx; }
inline uint32_t& SetupMask(UiContext* ctx) { return ctx->pageRefresh[kSetupRefreshSlot]; }

// The page's operations.
void SetupPageMarkDirty(HWND page, uint16_t control, uint16_t value);
void SetupPageRefresh(HWND page);
// The commits of Apply; false when the lists or user papers were not stored.
bool SetupPageApply(UiContext* ctx, HWND page);
// Shows a clamped number in edit `id`, focused with its digits selected.
void ShowReset(HWND page, int id, uint16_t value);
void ClampZoom(HWND page, BOOL force);
uint32_t CheckZoomRange(HWND page, SetupBlock* block);
// Enables the zoom label, edit, spin and percent sign together by the zoom
// rule; withBindMargin adds the binding-margin clause.
void ApplyZoomRule(HWND page, UiContext* ctx, bool withBindMargin);

// Lists and pictures: the lists with rules of their own (document size,
// output paper, paper type, order)...
void FillDocumentSizeCombo(HWND page);
void FillOutputPaperCombo(HWND page);
void FillPaperTypeCombo(HWND page);
void FillSetupOrderCombo(HWND page);
// ... and the plain ones, by control id (layout, border and output method as pictures).
void FillSetupCombo(HWND page, uint16_t control);
// Without a window: marks the options that the list item `control` (of any
// page) shows in ctx's settings as its page fills it (OPTSTATE_ALLOWED; the
// others OPTSTATE_PROHIBITED), and, as a fill does, makes a current value it
// does not show the list's default (so: on a copy of the settings). False
// for a control that is no list item.
bool MarkShownOptions(UiContext* ctx, uint16_t control);
void LoadSetupPictures(HWND page, SetupBlock* block);
void FreeSetupPictures(SetupBlock* block);
// The groups of SetupPictures; the confidential picture always.
void DrawSetupStatePictures(HWND page, SetupBlock* block, uint32_t groups);
void DrawPictureComboItem(HWND page, DRAWITEMSTRUCT* item, UiContext* ctx);
// Fills a static's client area with the button face (before its picture).
void ClearPictureArea(HWND page, uint16_t staticId);
