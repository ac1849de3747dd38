// Fixed pictures of the pages and dialogs: a bitmap of the resource module
// placed over an invisible static control, optionally through a mask and with
// a coloured overlay; the routines that draw resource texts into bitmaps; and
// the image-quality picture of the Image page (tone, halftone and screen
// applied to a greyscale copy of a sample bitmap).
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/wingdi.h"
#include "win/user32.h"

// The picture record, kept in a movable global block (GlobalAlloc with
// GMEM_MOVEABLE); its users hold the block's handle and lock it for each use.
struct PictControl {
  HMODULE module;        // where the bitmaps came from
  HWND parent;
  HWND control;          // the static control that marks the place
  int32_t left, top, right, bottom;  // control rectangle in the parent's client coordinates, moved by (dx, dy)
  int32_t xOffset, yOffset;          // added to left and top when drawing
  uint32_t spare;
  HBITMAP image;
  HBITMAP mask;          // 0: none
  HBITMAP overlay;       // 0: none
  COLORREF overlayColour;
  uint16_t dx, dy;       // read as signed
};

// Loads the image (and the mask and overlay when their ids are not 0) from
// module and places the picture over control. 0 when imageId is 0 or the
// block cannot be had.
HGLOBAL PictCreate(HMODULE module, HWND parent, HWND control, UINT imageId, UINT maskId, UINT overlayId,
                   COLORREF overlayColour, int dx, int dy);
// Draws the picture into the parent's display context, clipped to update
// when it is given (nothing when the picture lies wholly outside it).
void PictPaint(HGLOBAL pict, const RECT* update);
// Blits the image alone, unclipped, moved by (x, y), with the given ROP.
void PictPaintVariant(HGLOBAL pict, int x, int y, DWORD rop);
// Deletes the bitmaps and frees the block; a null handle does nothing.
void PictDestroy(HGLOBAL pict);

// As PictPaint into dc, with the text of stringId drawn into the image bitmap
// first at (textX, textY) in the font of font; the text stays in the bitmap.
void PictDrawTextOnBitmap(PictControl* pict, HDC dc, const RECT* update, UINT stringId, int length, int textX,
                          int textY, const LOGFONTW* font);
// One text of a label: string id, length, position in the bitmap.
struct PictLabelItem {
  uint32_t stringId;
  uint32_t length;
  uint32_t x;
  uint32_t y;
};
static_assert(sizeof(PictLabelItem) == 16);
// Blits bitmap at (x, y) with SRCAND, draws the items into it, blits it again.
void PictDrawLabel(HBITMAP bitmap, HDC dc, int count, const PictLabelItem* items, const LOGFONTW* font, int y,
                   int x);
// Mask with SRCAND, the text into the mask, the mask again, then the image
// with SRCPAINT, all at (x, y).
void PictDrawLabelRotated(HBITMAP mask, HBITMAP image, HDC dc, UINT stringId, int length, int x, int y, int textX,
                          int textY, const LOGFONTW* font);
// Black text of stringId on white at (x, y), clipped, with the given alignment
// and background mode; the DC's settings are restored. At most the text's own
// length is drawn whatever length says.
void PictTextOut(void* unused, HDC dc, int x, int y, UINT stringId, int length, UINT align, int bkMode);

// How the image-quality picture is processed.
struct PictToneParams {
  int32_t toneLevel;     // -2..2, 0 = unchanged
  int32_t halftoneKind;  // 1 ordered dither, 2 error diffusion, else none
  int32_t ditherMatrix;  // 3 the 4 x 4 matrix, else the 3 x 3 one
  int32_t screen;        // non-zero: checkerboard screen
};
static_assert(sizeof(PictToneParams) == 16);

// Replaces the picture's image by bitmap imageId and its mask by bitmap 11205
// and draws the processed greyscale picture into the parent's display context.
void PictComposeDib(HGLOBAL pict, void* unused, const PictToneParams* params, UINT imageId);

// The processing steps on one grey byte per pixel (row-major, w x h).
// The tone table of a level (-2, -1, 1, 2); null for 0 and any other level.
const uint8_t* PictToneTable(int level);
void PictApplyTone(uint8_t* grey, size_t count, int level);
void PictOrderedDither(uint8_t* grey, int width, int height, int matrix);
// Error diffusion; false when its two rows of errors cannot be had.
bool PictErrorDiffuse(uint8_t* grey, int width, int height);
void PictScreen(uint8_t* grey, int width, int height);
