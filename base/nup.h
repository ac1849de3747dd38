// N-up and booklet placement: the cell grid of a sheet, the scale that fits a
// logical page into a cell, the cell each logical page takes, the carry-over
// across a device-context reset and the frame lines around the cells.
//
// The state lives in the device block's N-up area (bytes 4188..5915); the
// drawing writers map every device coordinate v of a logical page to
// v * scale / 10000 + offset through the current-page transform beside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pdev.h"
#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "win/winddi.h"

#pragma pack(push, 1)

struct NupRect {
  LeI32 left, top, right, bottom;
};

struct NupState {
  LeU32 valid;                  // 0    grid computed for this document
  LeU32 scale;                  // 4    1/10000 of a logical page in its cell
  uint8_t code;                 // 8    layout code the grid was made for
  uint8_t reserved9;            // 9
  LeU16 orientation;            // 10   the DEVMODE's orientation copy at that time
  uint8_t layout784;            // 12   DEVMODE byte 784
  uint8_t layout786;            // 13   DEVMODE byte 786
  LeU16 sheetWidth;             // 14   output printable width, pixels
  LeU16 sheetHeight;            // 16   output printable height, pixels
  uint8_t reserved18[2];        // 18
  NupRect pageRects[16];        // 20   scaled printable area of the logical page in each cell
  NupRect cellRects[16];        // 276  the cells, sheet coordinates
  DevmodeBasePart snapshot;     // 532  the DEVMODE's base part when the grid was made
};

#pragma pack(pop)

static_assert(sizeof(NupRect) == 16);
static_assert(sizeof(NupState) == sizeof(PDEV::nupLayout));
static_assert(alignof(NupState) == 1);
static_assert(offsetof(NupState, pageRects) == 20);
static_assert(offsetof(PDEV, nupLayout) + offsetof(NupState, cellRects) == 4464);
static_assert(offsetof(NupState, snapshot) == 532);

inline NupState* GetNupState(PDEV* pdev) { return reinterpret_cast<NupState*>(pdev->nupLayout); }
inline const NupState* GetNupState(const PDEV* pdev) {
  return reinterpret_cast<const NupState*>(pdev->nupLayout);
}

// Columns and rows of a layout code for logical pages of the given
// orientation (2 landscape); `split` is set when the cells are laid along the
// sheet's length (the sheet lies landscape: portrait pages two or six to a
// sheet, or landscape pages four, nine or sixteen).
struct NupGrid {
  int columns;
  int rows;
  bool split;
};
NupGrid NupGridOf(ULONG code, USHORT orientation);

// The cell (row-major) that logical page `page` (1 = first) takes.
USHORT NupCellPosition(SHORT page, uint8_t code, uint8_t order, uint8_t orientation);
// Computes the grid when it is not yet valid for the document and answers
// the scale of a logical page (10000 = unscaled).
ULONG NupPageTransform(PDEV* pdev);
// The current page's scale and offsets (the base driver's page start).
void NupPlaceLogicalPage(PDEV* pdev);
// The application reset the device context: the new block keeps the running
// sheet's layout and refits its logical pages.
void NupResetLayout(PDEV* newPdev, PDEV* oldPdev);
// The frame lines of a finished sheet, sent as one-pixel black rectangles.
void NupDrawFrames(PDEV* pdev);
// The lines NupDrawFrames sends; answers their number (at most kNupMaxFrameLines).
inline constexpr int kNupMaxFrameLines = 4 + 3 + 3;
int NupFrameLines(const PDEV* pdev, RECTL* lines);
