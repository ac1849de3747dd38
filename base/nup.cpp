// N-up and booklet placement.
#include "base/nup.h"

#include <algorithm>
#include <cstring>

#include "base/basedrv.h"
#include "base/nup_tables.h"
#include "base/raster.h"
#include "settings/devmode_default.h"

namespace {

DevmodeBasePart& Dm(PDEV* pdev) { return pdev->devmode.base; }
const DevmodeBasePart& Dm(const PDEV* pdev) { return pdev->devmode.base; }

int64_t Width(const LeI32 r[4]) { return std::max<int64_t>(0, int64_t{r[2]} - int64_t{r[0]}); }
int64_t Height(const LeI32 r[4]) { return std::max<int64_t>(0, int64_t{r[3]} - int64_t{r[1]}); }

void PutRect(NupRect& r, int64_t left, int64_t top, int64_t right, int64_t bottom) {
  r.left = static_cast<int32_t>(left);
  r.top = static_cast<int32_t>(top);
  r.right = static_cast<int32_t>(right);
  r.bottom = static_cast<int32_t>(bottom);
}

// (n - 1) mod cells and n mod cells for any page number, never negative.
int Mod(int n, int cells) { return ((n % cells) + cells) % cells; }


// Orders 4 to 6 pick table row 0 to 2, while order 3 uses the slot itself as the cell. Page 6 on
// four cells with order 4 has slot 5 mod 4 = 1, and kNupOrder4[0][1] gives cell 0.
template <size_t N>
USHORT Ordered(const uint8_t (&table)[3][N], int page, uint8_t order) {
  const int slot = Mod(page - 1, static_cast<int>(N));
  if (order == 3) return static_cast<USHORT>(slot);
  if (order >= 4 && order <= 6) return table[order - 4][slot];
  return 0;
}

}  // namespace

NupGrid NupGridOf(ULONG code, USHORT orientation) {
  const bool landscape = orientation == 2;
  switch (code) {
    case 3: case 8: case 9:
      return landscape ? NupGrid{1, 2, false} : NupGrid{2, 1, true};
    case 4: case 10: case 11: case 12: case 13:
      return {2, 2, landscape};
    case 5:
      return landscape ? NupGrid{2, 3, false} : NupGrid{3, 2, true};
    case 6:
      return {3, 3, landscape};
    case 7:
      return {4, 4, landscape};
    default:
      return {1, 1, landscape};
  }
}

// The orientation here is the sheet's, which NupPlaceLogicalPage takes from the stored state,
// whereas NupGridOf wants that of the logical pages. For code 5 a 2 therefore means three columns.
// The result stays below the layout's cell count.
USHORT NupCellPosition(SHORT page, uint8_t code, uint8_t order, uint8_t orientation) {
  const int n = page;
  switch (code) {
    case 3: case 8: case 9:
      return static_cast<USHORT>(order == 1 ? Mod(n - 1, 2) : Mod(n, 2));  // page 1 goes right
    case 4: case 10: case 11: case 12: case 13:  // 11..13 fill their cells as 4 and 10 do
      return Ordered(kNupOrder4, n, order);
    case 5:
      return orientation == 2 ? Ordered(kNupOrder6Landscape, n, order) : Ordered(kNupOrder6, n, order);
    case 6:
      return Ordered(kNupOrder9, n, order);
    case 7:
      return Ordered(kNupOrder16, n, order);
    default:
      return 0;
  }
}

ULONG NupPageTransform(PDEV* pdev) {
  DevmodeBasePart& dm = Dm(pdev);
  NupState& st = *GetNupState(pdev);
  const ULONG code = dm.lpLayout;
  const int64_t W = Width(dm.outputPrintableAreaDots);
  const int64_t H = Height(dm.outputPrintableAreaDots);
  const bool counted = pdev->pageCounter != 0;

  if (dm.ZoomCheck == 1 && code != 2) {
    PutRect(st.pageRects[0], 0, 0, W, H);
    PutRect(st.cellRects[0], 0, 0, dm.outputPaperSizeDots[0], dm.outputPaperSizeDots[1]);
    const int16_t zoom = static_cast<int16_t>(static_cast<uint16_t>(dm.Zoom));
    const ULONG scale = zoom > 0 ? static_cast<ULONG>(zoom) * 100 : 10000;  // no zoom of 0 % or less
    st.scale = scale;
    st.valid = counted ? 1 : 0;
    return scale;
  }
  if (st.valid) return st.scale;

  const int64_t logicalWidth = dm.paperSizeDots[0];
  const int64_t logicalLength = dm.paperSizeDots[1];
  // This also keeps a zero divisor out of the fit below; the stored state stays untouched.
  if (logicalWidth <= 0 || logicalLength <= 0) return 10000;  // no page to fit: leave it unscaled

  const NupGrid g = NupGridOf(code, pdev->docOrientation);
  // A split grid lies along the sheet's length, so its columns divide H and its rows divide W; the
  // page's sides change places below in the same way.
  const int64_t cw = (g.split ? H : W) / g.columns;
  const int64_t ch = (g.split ? W : H) / g.rows;
  const int64_t sx = cw * 10000 / (g.split ? logicalLength : logicalWidth);
  const int64_t sy = ch * 10000 / (g.split ? logicalWidth : logicalLength);
  // The smaller ratio keeps both sides inside the cell. With W 4800, H 6800, code 4 and a portrait
  // page of 5000 by 7000, the cells are 2400 by 3400, the ratios 4800 and 4857, and the scale
  // 4800.
  const int64_t scale = std::min(sx, sy);

  int16_t offsetX = 0, offsetY = 0;
  if (scale != 10000) {
    int64_t scaledWidth = logicalWidth * scale / 10000;
    int64_t scaledLength = logicalLength * scale / 10000;
    if (g.split) std::swap(scaledWidth, scaledLength);
    // The scaled start of the printable area plus half the free space centres the page in its
    // cell. At scale 4800 a page 7000 long becomes 3360 in a cell of 3400, so a top of 100 gives
    // offsetY 48 + 20 = 68.
    offsetX = static_cast<int16_t>(dm.printableAreaDots[0] * scale / 10000 + (cw - scaledWidth) / 2);
    offsetY = static_cast<int16_t>(dm.printableAreaDots[1] * scale / 10000 + (ch - scaledLength) / 2);
  }
  const int64_t pageWidth = Width(dm.printableAreaDots) * scale / 10000;
  const int64_t pageHeight = Height(dm.printableAreaDots) * scale / 10000;
  for (int row = 0; row < g.rows; ++row) {
    for (int col = 0; col < g.columns; ++col) {
      const int i = row * g.columns + col;
      PutRect(st.cellRects[i], col * cw, row * ch, col * cw + cw, row * ch + ch);
      const int64_t left = offsetX + col * cw, top = offsetY + row * ch;
      PutRect(st.pageRects[i], left, top, left + pageWidth, top + pageHeight);
    }
  }

  st.scale = static_cast<uint32_t>(scale);
  st.valid = counted ? 1 : 0;  // the first page of a document computes it again
  st.code = static_cast<uint8_t>(code);
  st.orientation = static_cast<uint16_t>(dm.mirror.dmOrientation);
  st.sheetWidth = static_cast<uint16_t>(W);
  st.sheetHeight = static_cast<uint16_t>(H);
  st.layout784 = dm.layout784;
  st.layout786 = dm.layout786;
  std::memcpy(&st.snapshot, &dm, sizeof st.snapshot);
  return static_cast<ULONG>(scale);
}

// NupPageTransform has to run first, because it fills the pageRects read below. A scale of 10000
// gives zero offsets without a cell lookup; otherwise the offsets are the top left corner of the
// page's cell entry.
void NupPlaceLogicalPage(PDEV* pdev) {
  const ULONG scale = NupPageTransform(pdev);
  pdev->nupScale = scale;
  if (scale == 10000) {
    pdev->nupOffsetX = 0;
    pdev->nupOffsetY = 0;
    return;
  }
  const NupState& st = *GetNupState(pdev);
  const DevmodeBasePart& dm = Dm(pdev);
  // An order that is not one of the layout's is read as its default order.
  const USHORT cell = NupCellPosition(static_cast<SHORT>(static_cast<uint32_t>(pdev->pageCounter)), dm.lpLayout,
                                      NupOrderOfLayout(dm.lpLayout, dm.lpOrder),
                                      static_cast<uint8_t>(st.orientation & 0xFF));
  pdev->nupOffsetX = static_cast<int32_t>(st.pageRects[cell].left);
  pdev->nupOffsetY = static_cast<int32_t>(st.pageRects[cell].top);
}

// The old state is copied first, and that is all when the old document has no page yet. After
// that, a sheet with one logical page is set up again from the new settings, while an N-up sheet
// keeps its cells and gets new page rectangles.
void NupResetLayout(PDEV* newPdev, PDEV* oldPdev) {
  std::memcpy(newPdev->nupLayout, oldPdev->nupLayout, sizeof newPdev->nupLayout);
  if (oldPdev->pageCounter == 0) return;
  NupState& st = *GetNupState(newPdev);
  DevmodeBasePart& nd = Dm(newPdev);
  const DevmodeBasePart& od = Dm(oldPdev);
  const uint8_t oldCode = od.lpLayout;

  if (oldCode == 1 || oldCode == 2) {  // one logical page per sheet
    // docOrientation holds the value before the N-up swap, which must not apply while the sheet
    // carries a single page.
    if (nd.lpLayout != 1 && nd.lpLayout != 2) nd.mirror.dmOrientation = static_cast<SHORT>(newPdev->docOrientation);
    if (nd.ZoomCheck == 1) {
      bool same = nd.mirror.dmPaperSize == od.mirror.dmPaperSize &&
                  nd.mirror.dmOrientation == od.mirror.dmOrientation;
      // 256 is the user-defined paper size (DMPAPER_USER), so equal numbers can still mean
      // different sheets and the dimensions decide.
      if (same && nd.mirror.dmPaperSize == 256)
        same = nd.mirror.dmPaperLength == od.mirror.dmPaperLength && nd.mirror.dmPaperWidth == od.mirror.dmPaperWidth;
      // Layout 1 makes NupPageTransform apply the zoom percentage; layout 2 makes it skip the zoom
      // and fit the page to the sheet.
      nd.lpLayout = same ? 1 : 2;
      nd.Layout_Check = 0;
      // Without this, layout 2 could get back the scale cached for the old document.
      st.valid = 0;
      newPdev->nupScale = NupPageTransform(newPdev);
    } else {
      nd.lpLayout = 1;
      nd.Layout_Check = 0;
      newPdev->nupScale = 10000;
    }
    return;
  }

  // N-up: the sheet stays as it is and only the logical pages are refitted.
  const int32_t oldQuality = static_cast<uint16_t>(od.mirror.dmPrintQuality);
  const int32_t newQuality = static_cast<uint16_t>(nd.mirror.dmPrintQuality);
  // The old resolution as a percentage of the new one: a reset from 300 to 600 gives 50. Equal
  // values, or a new value of 0, give 100.
  const int64_t ratio = oldQuality != newQuality && newQuality != 0 ? int64_t{oldQuality} * 100 / newQuality : 100;
  nd.mirror.dmPrintQuality = od.mirror.dmPrintQuality;
  nd.mirror.dmYResolution = od.mirror.dmYResolution;
  nd.mirror.dmPaperSize = od.mirror.dmPaperSize;
  nd.lpOutputPaper = static_cast<uint16_t>(od.lpOutputPaper);
  nd.mirror.dmCopies = od.mirror.dmCopies;
  nd.lpLayout = od.lpLayout;
  nd.layout784 = od.layout784;
  nd.layout785 = od.layout785;
  nd.layout786 = od.layout786;
  nd.layout787 = od.layout787;
  nd.mirror.dmOrientation = static_cast<SHORT>(static_cast<uint16_t>(st.orientation));

  const bool stateLandscape = st.orientation == 2;
  int a = 1, b = 1;
  bool acrossFirst = false;  // outer loop over a (codes laid out along the sheet's length)
  switch (st.code) {
    case 3: case 8: case 9:
      (stateLandscape ? b : a) = 2;
      acrossFirst = true;
      break;
    case 4: case 10: case 11: case 12: case 13:
      a = b = 2;
      break;
    case 5:
      a = stateLandscape ? 2 : 3;
      b = stateLandscape ? 3 : 2;
      acrossFirst = true;
      break;
    case 6:
      a = b = 3;
      break;
    case 7:
      a = b = 4;
      break;
    default:
      break;
  }
  const int64_t cw = int64_t{st.cellRects[0].right} - st.cellRects[0].left;
  const int64_t ch = int64_t{st.cellRects[0].bottom} - st.cellRects[0].top;
  const bool landscape = newPdev->docOrientation == 2;
  const int64_t pa = landscape ? nd.paperSizeDots[1] : nd.paperSizeDots[0];
  const int64_t pb = landscape ? nd.paperSizeDots[0] : nd.paperSizeDots[1];
  if (pa <= 0 || pb <= 0) return;  // no page to fit: keep the layout as it was

  const int64_t scale = std::min(cw * 10000 / pa, ch * 10000 / pb);
  const int64_t sa = scale * pa / 10000, sb = scale * pb / 10000;
  int16_t offsetX = 0, offsetY = 0;
  if (scale != 10000) {
    offsetX = static_cast<int16_t>(nd.printableAreaDots[0] * scale / 10000 + (cw - sa) / 2);
    offsetY = static_cast<int16_t>(nd.printableAreaDots[1] * scale / 10000 + (ch - sb) / 2);
  }
  // The inner count is the number of columns, the outer one the number of rows. Code 5 on a
  // landscape sheet has a = 2 and b = 3, so two rows of three, and i runs row-major like the cells
  // of NupCellPosition.
  const int outerCount = acrossFirst ? a : b, innerCount = acrossFirst ? b : a;
  int i = 0;
  for (int outer = 0; outer < outerCount; ++outer) {
    for (int inner = 0; inner < innerCount && i < 16; ++inner, ++i) {
      const int64_t left = offsetX + inner * cw, top = offsetY + outer * ch;
      PutRect(st.pageRects[i], left, top, left + sa, top + sb);
    }
  }
  // Only the stored scale takes the ratio; the rectangles above use the plain fit. A fit of 4800
  // with ratio 50 stores 2400. While the copied st.valid is set, NupPageTransform returns this
  // value outside its zoom path.
  st.scale = static_cast<uint32_t>(scale * ratio / 100);
}

// The caller must provide kNupMaxFrameLines entries: four by four cells with border 1 give four
// edges and three dividers each way, ten lines. Without a valid stored layout there are none.
int NupFrameLines(const PDEV* pdev, RECTL* lines) {
  const NupState& st = *GetNupState(pdev);
  const DevmodeBasePart& dm = Dm(pdev);
  const ULONG code = dm.lpLayout;
  if (!st.valid || code == 1) return 0;
  const bool landscape = st.orientation == 2;
  LONG fw = static_cast<uint16_t>(st.sheetWidth), fh = static_cast<uint16_t>(st.sheetHeight);
  if (landscape) std::swap(fw, fh);
  int n = 0;
  // Border 1 adds the outer frame unless layout786 is 5; other non-zero borders give the dividers
  // alone.
  if (dm.lpBorder == 1 && dm.layout786 != 5) {
    lines[n++] = RECTL{0, 0, fw, 1};
    lines[n++] = RECTL{0, 0, 1, fh};
    lines[n++] = RECTL{0, fh - 1, fw, fh};
    lines[n++] = RECTL{fw - 1, 0, fw, fh};
  }
  if (dm.lpBorder != 0 && code != 2) {
    // The dividers follow the cells, in the sheet's own frame (fw across); a
    // landscape sheet holds portrait pages.
    const NupGrid g = NupGridOf(code, landscape ? 1 : 2);
    // Integer division leaves the remainder to the last cell: 4802 across four columns gives lines
    // at 1200, 2400 and 3600.
    const LONG colStep = static_cast<int16_t>(fw) / static_cast<int16_t>(g.columns);
    const LONG rowStep = static_cast<int16_t>(fh) / static_cast<int16_t>(g.rows);
    for (int k = 1; k < g.columns; ++k) lines[n++] = RECTL{k * colStep, 0, k * colStep + 1, fh};
    for (int k = 1; k < g.rows; ++k) lines[n++] = RECTL{0, k * rowStep, fw, k * rowStep + 1};
  }
  return n;
}

void NupDrawFrames(PDEV* pdev) {
  RECTL lines[kNupMaxFrameLines];
  const int n = NupFrameLines(pdev, lines);
  if (n == 0) return;
  SURFOBJ* so = EngLockSurface(Native(pdev).surface);
  if (!so) return;
  // The early returns above come before this change, so nupScale leaves the function as it came
  // in.
  const uint32_t scale = pdev->nupScale;
  pdev->nupScale = 10000;  // the lines are in sheet pixels
  for (int i = 0; i < n; ++i) SendSurfaceAsImage(pdev, so, &lines[i]);
  pdev->nupScale = scale;
  EngUnlockSurface(so);
}
