// Zoom fitting, user-paper margins, the binding-margin range and the
// custom-size fit, on a settings object of a test printer.
#include <gtest/gtest.h>

#include "settings/paper.h"
#include "ui/rules/bindmargin_range.h"
#include "ui/rules/custom_size_fit.h"
#include "ui/rules/zoom.h"
#include "uictx_sheet_fixture.h"

namespace zttest {
namespace {

constexpr uint16_t kA3 = 8, kA4 = 9;

class ZoomTest : public SheetContextTest {
 protected:
  void Papers(uint16_t document, uint16_t output) {
    ctx->lpMediaSize->current = document;
    ctx->lpOutputPaper->current = output;
  }
};

TEST_F(ZoomTest, FitZoomOfStandardPapers) {
  struct Case {
    uint16_t document, output;
    uint16_t zoom;
  } cases[] = {
      {kA4, kA4, 100},  // same printable area
      {kA3, kA4, 70},   // 20492/29192 and 29192/41492, truncated
      {kA4, kA3, 142},  // 29192/20492 = 1.4245..., 41492/29192 = 1.4213...
  };
  for (const Case& c : cases) {
    Papers(c.document, c.output);
    CalcFitZoom(ctx);
    EXPECT_EQ(ctx->Zoom.current, c.zoom) << c.document << " on " << c.output;
  }
}

TEST_F(ZoomTest, UserPaperAreasNearlyEqualCountAsEqualAndAnEmptyAreaGives100) {
  Papers(513, 514);
  ctx->udGeometry[0] = UdPaperGeometry{20000, 30000, 0, 0, 0, 0};
  ctx->udGeometry[1] = UdPaperGeometry{20004, 30000, 0, 0, 0, 0};  // 4 wider: still the same
  CalcFitZoom(ctx);
  EXPECT_EQ(ctx->Zoom.current, 100);
  ctx->udGeometry[1] = UdPaperGeometry{19005, 30000, 0, 0, 0, 0};  // 19005/20000: 95
  CalcFitZoom(ctx);
  EXPECT_EQ(ctx->Zoom.current, 95);
  ctx->udGeometry[0] = UdPaperGeometry{0, 0, 0, 0, 0, 0};
  CalcFitZoom(ctx);
  EXPECT_EQ(ctx->Zoom.current, 100);
}

TEST_F(ZoomTest, UserPaperMarginsSplitTheExcessOverThePrintableWidth) {
  // The tray's printable area is 303 x 458 mm and its minimum margins are 0.
  struct Case {
    uint32_t widthThou;  // thousandths of an inch
    int32_t left, right;
  } cases[] = {
      {11811, 0, 0},      // 299.99 mm: narrower than 303
      {12205, 350, 350},  // 310.00 mm: 700 over
      {12206, 352, 351},  // 310.03 mm: an odd 703 over, the left takes the larger half
  };
  for (const Case& c : cases) {
    StoreTestUserPaper(printer, 1, c.widthThou, 11000, 1, u"Wide");
    UiContextDestroy(&ctx);
    ASSERT_EQ(UiContextCreate(handle, &ctx, &dm, 0, printer), 1);
    LoadUserPaperSizes(ctx);
    ctx->lpMediaSource->current = 1;
    EXPECT_EQ(CalcPaperMargins(ctx, 114, 513), 1);
    const UdPaperGeometry& g = ctx->udGeometry[1];
    EXPECT_EQ(g.left, c.left) << c.widthThou;
    EXPECT_EQ(g.right, c.right) << c.widthThou;
    EXPECT_EQ(g.top + g.bottom, 0);  // 279.4 mm long: within 458
  }
  EXPECT_EQ(CalcPaperMargins(ctx, 111, kA4), 0);  // a standard paper has no such set
}

TEST_F(ZoomTest, UpdateAutoZoomRecomputesOnlyForTheItemsThatConcernIt) {
  Papers(kA3, kA4);
  ctx->Zoom.current = 55;
  UpdateAutoZoom(nullptr, ctx, 131);  // staple: nothing to do with the zoom
  EXPECT_EQ(ctx->Zoom.current, 55);
  UpdateAutoZoom(nullptr, ctx, 111);
  EXPECT_EQ(ctx->Zoom.current, 70);
  EXPECT_EQ(ctx->ZoomCheck.current, 1);

  ctx->lpOutputPaper->current = kFollowDocumentPaper;
  UpdateAutoZoom(nullptr, ctx, 111);
  EXPECT_EQ(ctx->Zoom.current, 100);
  EXPECT_EQ(ctx->ZoomCheck.current, 0);
}

TEST_F(ZoomTest, MarginLayoutRecomputesForAnyItemWithinTheZoomMaximum) {
  Papers(kA4, kA4);
  ctx->Layout_Check2.current = 1;
  ctx->BindMargin_Check.current = 1;
  ctx->lpMarginMode->current = kMarginModeReduce;
  ctx->lpBindMargin->current = 1;  // left edge: the margin comes off the width
  ctx->fMargin.current = 20;
  ctx->Zoom.current = 33;
  UpdateAutoZoom(nullptr, ctx, 131);
  // (20492 - 2000) * 100 / 20492 = 90
  EXPECT_EQ(ctx->Zoom.current, 90);
  int16_t margin = 0, zoom = 0;
  int32_t w0 = 0, h0 = 0, w1 = 0, h1 = 0;
  CalcLayoutZoom(ctx, &margin, &zoom, &w0, &h0, &w1, &h1);
  EXPECT_EQ(margin, 20);
  EXPECT_EQ(w1, w0 - 2000);
  EXPECT_EQ(h1, h0);

  Papers(kA4, kA3);  // larger output: capped at the maximum
  ctx->fMargin.current = 0;
  ctx->Zoom.maximum = 120;
  CalcMarginZoom(ctx);
  EXPECT_EQ(ctx->Zoom.current, 120);
}

TEST_F(ZoomTest, SyncLayoutFlagsFollowsTheCheckBoxes) {
  ctx->lpBorder2->current = 2;
  ctx->Layout_Check2.current = 1;
  ctx->Booklet_Check.current = 1;
  SyncLayoutFlags(ctx);
  EXPECT_EQ(ctx->Layout_Check.current, 1);
  EXPECT_EQ(ctx->lpLayout_Select->current, 2);
  EXPECT_EQ(ctx->lpBorder->current, 2);
  ctx->Nup_Check.current = 1;  // N-up wins over the booklet
  SyncLayoutFlags(ctx);
  EXPECT_EQ(ctx->lpLayout_Select->current, 1);
  ctx->Layout_Check2.current = 0;
  ctx->POD_Check.current = 1;  // the finishing page without its N-up box
  SyncLayoutFlags(ctx);
  EXPECT_EQ(ctx->Layout_Check.current, 0);
  EXPECT_EQ(ctx->lpLayout_Select->current, 0);
}

TEST_F(ZoomTest, BindMarginRangeUnderReduction) {
  Papers(kA4, kA4);
  ctx->fMargin.current = 30;
  ctx->bMargin.current = 30;
  // Without reduction the full ranges stand.
  int16_t fMax = 0, fMin = 0, bMax = 0, bMin = 0, fVal = 0, bVal = 0;
  EXPECT_EQ(ComputeBindMarginRange(ctx, &fMax, &fMin, &bMax, &bMin, &fVal, &bVal), 0u);
  EXPECT_EQ(fMax, static_cast<int16_t>(ctx->fMargin.maximum));
  EXPECT_EQ(fVal, 30);

  ctx->Layout_Check2.current = 1;
  ctx->BindMargin_Check.current = 1;
  ctx->lpMarginMode->current = kMarginModeReduce;
  ctx->lpBindMargin->current = 1;
  ctx->Zoom.minimum = 90;
  ctx->fMargin.maximum = 50;
  ctx->bMargin.maximum = 50;
  // Room: width (20492 - 18442) / 100 = 20 mm, length (29192 - 26272) / 100 = 29 mm.
  uint32_t flags = ComputeBindMarginRange(ctx, &fMax, &fMin, &bMax, &bMin, &fVal, &bVal);
  EXPECT_EQ(fMax, 20);
  EXPECT_EQ(bMax, 20);
  EXPECT_EQ(fVal, 20);
  EXPECT_EQ(bVal, 20);
  EXPECT_EQ(flags, BINDRANGE_FRONT_NARROWED | BINDRANGE_BACK_NARROWED | BINDRANGE_FRONT_ADJUSTED |
                       BINDRANGE_BACK_ADJUSTED | BINDRANGE_ZOOM_BELOW_MIN);

  ctx->fMargin.current = 5;
  ctx->bMargin.current = 8;
  ctx->MarginEqual_Check.current = 1;
  flags = ComputeBindMarginRange(ctx, nullptr, nullptr, nullptr, nullptr, &fVal, &bVal);
  EXPECT_EQ(bVal, 5);
  EXPECT_TRUE(flags & BINDRANGE_BACK_EQUALISED);
  EXPECT_FALSE(flags & BINDRANGE_FRONT_ADJUSTED);
}

TEST_F(ZoomTest, CustomSizeFitsTheSourceLimits) {
  // Tray 259 variant 2 takes 257..314 x 182..223 mm.
  StoreTestUserPaper(printer, 1, 11000, 8000, 1, u"Fits");     // 279.4 x 203.2 mm
  StoreTestUserPaper(printer, 2, 11000, 11000, 1, u"Too long");  // 279.4 x 279.4 mm
  StoreTestUserPaper(printer, 3, 11000, 8000, 2, u"Inches");   // 11 x 8 in
  UiContextDestroy(&ctx);
  ASSERT_EQ(UiContextCreate(handle, &ctx, &dm, 0, printer), 1);
  LoadUserPaperSizes(ctx);
  ctx->lpMediaSource->current = 259;
  ctx->lpSourceUnit->current = 2;
  struct Case {
    uint16_t document, output;
    uint32_t fits;
  } cases[] = {{kA4, kA4, 1}, {kA4, 513, 1}, {kA4, 514, 0}, {514, kFollowDocumentPaper, 0}, {kA4, 515, 1}};
  for (const Case& c : cases) {
    Papers(c.document, c.output);
    EXPECT_EQ(CustomSizeFitsTray(nullptr, ctx), c.fits) << c.document << " " << c.output;
  }
}

}  // namespace
}  // namespace zttest
