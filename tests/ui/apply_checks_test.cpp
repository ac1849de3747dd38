// The checks a page runs at Apply: commit, fax to print, the fax cover-sheet
// notice, the manual-tray paper type, and the title suffix.
#include <gtest/gtest.h>

#include "ui/rules/apply_checks.h"
#include "ui/rules/items.h"
#include "ui/rules/zoom.h"
#include "uictx_sheet_fixture.h"
#include "win/kernel32.h"
#include "win/platctl.h"

namespace zttest {
namespace {

using ApplyChecksTest = SheetContextTest;

TEST_F(ApplyChecksTest, CommitTakesTheDocumentSizeWhenTheZoomIsOff) {
  ctx->lpMediaSize->current = 8;
  ctx->lpOutputPaper->current = 11;
  ctx->ZoomCheck.current = 0;
  ctx->Copies.current = 4;
  ctx->lpSourceUnit->current = ctx->lpSourceUnit->committed + 1;  // an installed option keeps its committed value
  const uint16_t sourceUnit = ctx->lpSourceUnit->committed;
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->lpOutputPaper->committed, 8);
  EXPECT_EQ(ctx->ZTOutputPaperSize, 11);
  EXPECT_EQ(ctx->zoomOnSaved, 0);
  EXPECT_EQ(ctx->Copies.committed, 4);
  EXPECT_EQ(ctx->lpSourceUnit->committed, sourceUnit);

  ctx->ZoomCheck.current = 1;
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->lpOutputPaper->committed, 11);
}

TEST_F(ApplyChecksTest, AFaxWithoutDestinationsBecomesAPrintJobWithOneNotice) {
  ctx->lpOutput->current = 1;
  ctx->destCount = 0;
  ctx->titleSuffixFlag = 0;
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->lpOutput->current, 2);
  EXPECT_EQ(ctx->lpOutput->committed, 2);
  const auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, std::u16string(StrGet(22302)));
  EXPECT_EQ(boxes[0].text, std::u16string(StrGet(22301)));
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONINFORMATION));

  ctx->lpOutput->current = 1;
  ctx->destCount = 2;  // with destinations the job stays a fax
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->lpOutput->current, 1);
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(ApplyChecksTest, ManualTrayPaperTypeAndControlWords) {
  ctx->lpMediaSource->current = 4;
  ctx->lpMediaType->current = 3;
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->manualTrayPaperType, 3);
  ctx->lpMediaSource->current = 1;
  CheckSettingsOnApply(ctx);
  EXPECT_EQ(ctx->manualTrayPaperType, 0);
  EXPECT_EQ(ctx->p235, ctx->lpPDLType->committed);
}

TEST_F(ApplyChecksTest, TitleSuffixOnlyOnNt5) {
  ctx->titleSuffixFlag = 7;
  EXPECT_EQ(CheckSheetTitle(nullptr, ctx), 0);  // NT 4.0: the flag keeps its value
  EXPECT_EQ(ctx->titleSuffixFlag, 7u);
  PlatSetVersion(5, 1, 2600);
  EXPECT_EQ(IsNt5(), 1);
  EXPECT_EQ(CheckSheetTitle(nullptr, ctx), 1);  // no parent title: the suffix is missing
  EXPECT_EQ(ctx->titleSuffixFlag, 1u);
  PlatSetVersion(0, 0, 0);
}

}  // namespace
}  // namespace zttest
