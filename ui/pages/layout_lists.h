// The N-up layout and page-order picture lists that the Setup and Finishing
// pages both show: which bitmaps an item draws, the order rules of the order
// list, and the drawing of a picture item.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "settings/uicontext.h"
#include "win/user32.h"
#include "win/wingdi.h"

// Bitmap ids of one picture item: the background drawn with SRCAND, then the
// overlay with SRCINVERT (0: none).
struct ComboPicture {
  int background = 0, overlay = 0;
};
// An item of the layout list (lpLayout) and of the order list (lpOrder).
ComboPicture LayoutPicture(const UiContext* ctx, uint16_t value);
ComboPicture OrderPicture(const UiContext* ctx, uint16_t value);

// True when lpLayout is 1 or 8 (the two-page layouts).
bool LayoutOneOrEight(const UiContext* ctx);
// Fills the order list `control` from lpOrder with the order rules of the
// current layout and orientation; a current order that is no longer shown
// becomes the first order of the orientation (two-page layouts) or value 3.
void FillOrderCombo(HWND page, UiContext* ctx, uint16_t control);

// Draws the picture at (left + dx, vertically centred) of the item.
void DrawComboPicture(const DRAWITEMSTRUCT* item, HBITMAP background, HBITMAP overlay, int dx);
// Writes the name of the shown option at the item's position at left + dx,
// vertically centred and clipped, in the colour of the item's state.
void DrawComboItemText(const DRAWITEMSTRUCT* item, const OptionList* list, int dx);

// Frees a page's state pictures and its list bitmaps, clearing each handle.
void DestroyPictures(std::initializer_list<HGLOBAL*> pictures);
void DeleteBitmaps(HBITMAP* first, size_t count);
