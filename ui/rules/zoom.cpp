// Zoom fitting and printable margins.
#include "ui/rules/zoom.h"

#include <algorithm>

#include "settings/geometry.h"
#include "settings/option_engine.h"
#include "settings/option_ids.h"
#include "settings/paper.h"
#include "ui/ids/dialogs.h"
#include "ui/ids/pages.h"
#include "ui/rules/slotvalue.h"
#include "win/user32.h"

namespace {

// The comparison is strict, so a difference of 4 counts as the same size and 5 does not.
constexpr int32_t kSameSizeTolerance = 5;  // 0.01 mm

bool On(const CheckSlot& c) { return c.current == 1; }

// Printable area of a user-defined paper's set.
void UdArea(const UdPaperGeometry& g, int32_t* w, int32_t* h) {
  *w = g.width - g.left - g.right;
  *h = g.length - g.top - g.bottom;
}

// A user-defined size is read from udGeometry[0], which CalcPaperMargins must have filled for this
// paper beforehand.
void DocumentArea(const UiContext* ctx, int32_t* w, int32_t* h) {
  const int16_t code = static_cast<int16_t>(Cur(ctx->lpMediaSize));
  if (IsUdPaperCode(code)) UdArea(ctx->udGeometry[0], w, h);
  else GetPaperDimensions(code, w, h);
}

void OutputArea(const UiContext* ctx, int32_t* w, int32_t* h) {
  const int16_t code = static_cast<int16_t>(Cur(ctx->lpOutputPaper));
  if (IsUdPaperCode(code)) {
    UdArea(ctx->udGeometry[1], w, h);
    return;
  }
  // The output code takes over the document's wide flag, so both papers are measured in the same
  // way: code 9 is looked up as 0x1009 when the document is wide.
  const uint16_t wide = Cur(ctx->lpMediaSize) & kWideFlag;
  GetPaperDimensions(static_cast<int16_t>(static_cast<uint16_t>(code) | wide), w, h);
}

// The smaller of the two ratios, output areas within the tolerance counting
// as equal to the document's; 100 for an empty document area.
int32_t FitRatio(int32_t w0, int32_t h0, int32_t w1, int32_t h1) {
  if (w0 == 0 || h0 == 0) return 100;
  if (w1 - w0 < kSameSizeTolerance && w0 - w1 < kSameSizeTolerance) w1 = w0;
  if (h1 - h0 < kSameSizeTolerance && h0 - h1 < kSameSizeTolerance) h1 = h0;
  // Both ratios round down: 20000 x 28700 onto 14000 x 20000 gives 70 and 69, so 69. Snapping
  // near-equal sizes first matters here, as 19996 over 20000 would otherwise give 99. The 64-bit
  // product cannot overflow.
  const int64_t zw = static_cast<int64_t>(w1) * 100 / w0;
  const int64_t zh = static_cast<int64_t>(h1) * 100 / h0;
  return static_cast<int32_t>(std::min(zw, zh));
}

void ShowZoom(HWND window, const UiContext* ctx) {
  if (window && ctx->ActiveDialogId == kSetupPageId) SetDlgItemInt(window, kIdcSetupZoomEdit, ctx->Zoom.current, FALSE);
}

// Step 1 and step 3 of the recomputation.
void Recompute(UiContext* ctx) {
  // Tested first because a reducing margin needs a zoom even when the output follows the document;
  // the page then has to shrink on its own paper.
  if (MarginLayoutInForce(ctx)) {
    ctx->ZoomCheck.current = 1;
    CalcMarginZoom(ctx);
    return;
  }
  if (Cur(ctx->lpOutputPaper) == kFollowDocumentPaper) {
    ctx->ZoomCheck.current = 0;
    ctx->Zoom.current = 100;
  } else {
    ctx->ZoomCheck.current = 1;
    CalcFitZoom(ctx);
  }
}

// Whether a change of `item` moves the zoom when no margin layout is in force.
bool ConcernsZoom(const UiContext* ctx, uint16_t item) {
  // UpdateAutoZoom asks this only when no reducing margin is in force. The margin cases are
  // therefore about one that may just have been lost: the mode is still reduce, but a box has gone
  // off.
  const bool reduce = Cur(ctx->lpMarginMode) == kMarginModeReduce;
  const bool anyNup = On(ctx->Nup_Check) || On(ctx->Booklet_Check) || On(ctx->POD_Nup_Check);
  switch (item) {
    case kIdcSetupDocumentSizeList:
    case kIdcSetupOutputPaperList:
      return true;
    case kIdcSetupNupCheck:
    case kIdcSetupBookletCheck:
    case kIdcFinishingNupCheck:
      return anyNup;
    case kIdcSetupQuickFinishingCheck:
    case kIdcFinishingCheck:
      return anyNup || (!(On(ctx->Layout_Check2) && On(ctx->POD_Check)) &&
                        (On(ctx->BindMargin_Check) || On(ctx->POD_BindMargin_Check)) && reduce);
    case kIdcSetupBindMarginCheck:
    case kIdcFinishingBindMarginCheck:
      return !(On(ctx->BindMargin_Check) && On(ctx->POD_BindMargin_Check)) && reduce;
    case kIdcBindShift:
      return Cur(ctx->lpMarginMode) == kMarginModeParallel;
    case kIdcImageRasterMode:
      return Cur(ctx->lpGraphicsMode) == 1;
    default:
      return false;
  }
}

}  // namespace

void GetPaperDimensions(int16_t code, int32_t* width, int32_t* height) {
  *width = 0;
  *height = 0;
  StrDllHandle h = StrDllOpen();
  // Without the option engine both sizes stay 0, and FitRatio answers an empty document area with
  // 100.
  if (!h) return;
  const uint16_t index = static_cast<uint16_t>(FindPaperIndex(h, code));
  uint32_t area[4] = {};
  OptQuery(h, kOptPaper, OPTQ_PAPER_AREA, area, index, 0);
  *width = static_cast<int32_t>(area[2] - area[0]);
  *height = static_cast<int32_t>(area[3] - area[1]);
  StrDllClose(h);
}

void UserPaperPrintSize(const UiContext* ctx, bool document, uint16_t code, uint32_t* width, uint32_t* length) {
  // The settings' own fields times ten give 0.01 mm: 2100 becomes 21000, which is 210 mm.
  if (document && code == kUserPaper10 && ctx) {
    *width = ctx->UDPaperWidth.current * 10u;
    *length = ctx->UDPaperLength.current * 10u;
    return;
  }
  PaperGetSizeExact(static_cast<int16_t>(code), width, length);
}

int32_t CalcPaperMargins(UiContext* ctx, int16_t which, uint16_t code) {
  if (!ctx || !IsUdPaperCode(static_cast<int16_t>(code))) return 0;
  const bool document = which == kIdcSetupDocumentSizeList;
  UdPaperGeometry& g = ctx->udGeometry[document ? 0 : 1];
  uint32_t w = 0, l = 0;
  UserPaperPrintSize(ctx, document, code, &w, &l);
  // Starts with zero margins, so nothing of an earlier paper is left in the set.
  g = UdPaperGeometry{static_cast<int32_t>(w), static_cast<int32_t>(l), 0, 0, 0, 0};
  const int source = Cur(ctx->lpMediaSource);
  const int variant = Cur(ctx->lpSourceUnit);
  const CustomSizeLimitRow* row = GetCustomSizeLimits(source, variant);
  const int32_t printableW = row->printableWidth * 100;
  const int32_t printableL = row->printableLength * 100;
  if (printableW < g.width) {
    const int32_t d = g.width - printableW;
    // The unprintable rest is split over both sides, the odd unit going to the left: 101 gives 51
    // and 50.
    g.left = (d + 1) / 2;
    g.right = d - g.left;
  }
  if (printableL < g.length) {
    const int32_t d = g.length - printableL;
    g.top = (d + 1) / 2;
    g.bottom = d - g.top;
  }
  const RECT minimum = GetCustomSizeMargins(source, variant);
  // The minimum margins come last and can only raise a side, so a paper within the printable size
  // still gets them.
  g.left = std::max<int32_t>(g.left, minimum.left);
  g.top = std::max<int32_t>(g.top, minimum.top);
  g.right = std::max<int32_t>(g.right, minimum.right);
  g.bottom = std::max<int32_t>(g.bottom, minimum.bottom);
  return 1;
}

void CalcUserPaperMargins(UiContext* ctx, uint16_t document, uint16_t output) {
  if (IsUdPaperCode(static_cast<int16_t>(document))) CalcPaperMargins(ctx, kIdcSetupDocumentSizeList, document);
  if (IsUdPaperCode(static_cast<int16_t>(output))) CalcPaperMargins(ctx, kIdcSetupOutputPaperList, output);
}

void CalcFitZoom(UiContext* ctx) {
  int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  DocumentArea(ctx, &w0, &h0);
  OutputArea(ctx, &w1, &h1);
  ctx->Zoom.current = static_cast<uint16_t>(FitRatio(w0, h0, w1, h1));
}

void CalcLayoutZoom(UiContext* ctx, int16_t* margin, int16_t* zoom, int32_t* docWidth, int32_t* docHeight,
                    int32_t* availWidth, int32_t* availHeight) {
  // The back margin counts only with duplex or a booklet layout. The larger of the two margins is
  // then used, so 7 mm in front and 10 mm at the back give 1000.
  const bool shifted =
      (On(ctx->Layout_Check2) && (On(ctx->Duplex_Check) || On(ctx->Booklet_Check) || On(ctx->EngBooklet_Check))) ||
      (On(ctx->POD_Check) && (On(ctx->POD_Duplex_Check) || On(ctx->POD_Booklet_Check)));
  uint16_t o = Cur(ctx->lpOrientation);
  const bool nup = (On(ctx->Layout_Check2) && On(ctx->Nup_Check)) || (On(ctx->POD_Check) && On(ctx->POD_Nup_Check));
  const uint16_t layout = Cur(ctx->lpLayout);
  // With these two layouts the page is turned: orientations 1 and 2 change places, and another
  // value stays.
  if (nup && (layout == 5 || layout == 8)) o = o == 1 ? 2 : (o == 2 ? 1 : o);
  int16_t m = static_cast<int16_t>(ctx->fMargin.current * 100);
  if (shifted && ctx->bMargin.current > ctx->fMargin.current) m = static_cast<int16_t>(ctx->bMargin.current * 100);

  int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  DocumentArea(ctx, &w0, &h0);
  if (Cur(ctx->lpOutputPaper) == kFollowDocumentPaper) {
    w1 = w0;
    h1 = h0;
  } else {
    OutputArea(ctx, &w1, &h1);
  }
  // The turn comes before the margin is taken off, because the binding edge belongs to the page as
  // turned.
  if (o == 2) {
    std::swap(w0, h0);
    std::swap(w1, h1);
  }
  switch (Cur(ctx->lpBindMargin)) {
    case 1:
    case 2: w1 -= m; break;
    case 3:
    case 4: h1 -= m; break;
    default: break;
  }
  // On the same 20000 x 28700 paper, a 10 mm margin at edge 1 leaves 19000 of width, so the ratios
  // are 95 and 100 and the zoom is 95.
  int32_t z = FitRatio(w0, h0, w1, h1);
  // The upper limit is skipped for an empty document area, whose zoom stays at 100.
  if (w0 != 0 && h0 != 0) z = std::min<int32_t>(z, ctx->Zoom.maximum);
  if (margin) *margin = static_cast<int16_t>(m / 100);
  if (zoom) *zoom = static_cast<int16_t>(z);
  if (docWidth) *docWidth = w0;
  if (docHeight) *docHeight = h0;
  if (availWidth) *availWidth = w1;
  if (availHeight) *availHeight = h1;
}

void CalcMarginZoom(UiContext* ctx) {
  int16_t zoom = 100;
  CalcLayoutZoom(ctx, nullptr, &zoom, nullptr, nullptr, nullptr, nullptr);
  ctx->Zoom.current = static_cast<uint16_t>(zoom);
}

bool MarginLayoutInForce(const UiContext* ctx) {
  return Cur(ctx->lpMarginMode) == kMarginModeReduce &&
         ((On(ctx->BindMargin_Check) && On(ctx->Layout_Check2)) ||
          (On(ctx->POD_BindMargin_Check) && On(ctx->POD_Check)));
}

// ZoomCheck must be up to date; Recompute sets it to 0 when the output follows the document
// without a reducing margin.
bool ZoomFieldEnabled(const UiContext* ctx, bool withBindMargin) {
  const bool nup = (On(ctx->Layout_Check2) && On(ctx->Nup_Check)) || (On(ctx->POD_Check) && On(ctx->POD_Nup_Check));
  const bool booklet = On(ctx->Layout_Check2) && On(ctx->Booklet_Check);
  return ctx->ZoomCheck.current != 0 && !nup && !booklet && !(withBindMargin && MarginLayoutInForce(ctx));
}

void UpdateAutoZoom(HWND window, UiContext* ctx, uint16_t item) {
  if (!ctx) return;
  // While a reducing margin is in force, every change recomputes the zoom, whichever item it is.
  if (!MarginLayoutInForce(ctx) && !ConcernsZoom(ctx, item)) return;
  Recompute(ctx);
  ShowZoom(window, ctx);
}

void RecalcAutoZoom(void*, UiContext* ctx) {
  if (ctx) Recompute(ctx);
}

void SyncLayoutFlags(UiContext* ctx) {
  uint16_t layoutOn = 0, select = 0;
  // While Layout_Check2 is on, the POD boxes are not looked at, even if neither N-up nor booklet
  // is ticked beside it. N-up wins over booklet.
  if (On(ctx->Layout_Check2)) {
    if (On(ctx->Nup_Check)) layoutOn = 1, select = 1;
    else if (On(ctx->Booklet_Check)) layoutOn = 1, select = 2;
  } else if (On(ctx->POD_Check) && On(ctx->POD_Nup_Check)) {
    layoutOn = 1, select = 1;
  }
  ctx->Layout_Check.current = layoutOn;
  SetCur(ctx->lpLayout_Select, select);
  SetCur(ctx->lpBorder, Cur(ctx->lpBorder2));
  SetCur(ctx->lpBooklet, Cur(ctx->lpBooklet2));
}
