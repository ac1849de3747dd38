// N-up and booklet placement: the cell grid of a sheet, the scale that fits a
// logical page into a cell, the cell each logical page takes, the carry-over
// across a device-context reset and the frame lines around the cells.
//
// The state (`NupState`, settings/nupstate.h) lives in the device block's
// N-up area (bytes 4188..5915); the drawing writers map every device coordinate v of a logical page to
// v * scale / 10000 + offset through the current-page transform beside it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "base/pdev.h"
#include "settings/byteimage.h"
#include "settings/devmode.h"
#include "settings/nupstate.h"
#include "win/winddi.h"

static_assert(sizeof(NupState) == sizeof(PDEV::nupLayout));
static_assert(offsetof(PDEV, nupLayout) + offsetof(NupState, cellRects) == 4464);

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
