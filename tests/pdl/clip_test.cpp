// Clipping: slots defined only when their content changes and selected with
// "cps", rectangle lists written relative, the rectangle-list cache, path
// clips, the clip hold of the CLIP_TO_PATH escape and the unscaled clip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "tests/pdl/path_clip_job.h"

namespace {

using zttest::MakeRectClip;
using zttest::PathClipJob;

CLIPOBJ RectClip(RECTL r) {
  CLIPOBJ c{};
  c.iDComplexity = DC_RECT;
  c.rclBounds = r;
  return c;
}

TEST(SetClip, PageAndSingleRectangle) {
  PathClipJob job;
  ASSERT_TRUE(SetClip(job.pdev, nullptr));
  EXPECT_EQ(job.Take(), "cpc 0 0 0 4000 6000;\ncps 0;\n");

  // Next page of the same size: only the selection.
  ResetStateCache(job.pdev);
  job.Take();
  ASSERT_TRUE(SetClip(job.pdev, nullptr));
  EXPECT_EQ(job.Take(), "cps 0;\n");

  struct Case {
    const char* name;
    RECTL r;
    const char* want;
  } cases[] = {
      {"covers the page", {0, 0, 4000, 6000}, ""},
      {"inner", {10, 20, 300, 400}, "cpc 1 10 20 300 400;\ncps 1;\n"},
      {"same again", {10, 20, 300, 400}, ""},
      {"back to the page", {0, 0, 4000, 6000}, "cps 0;\n"},
  };
  for (const Case& c : cases) {
    CLIPOBJ clip = RectClip(c.r);
    ASSERT_TRUE(SetClip(job.pdev, &clip)) << c.name;
    EXPECT_EQ(job.Take(), c.want) << c.name;
  }

  // A rectangle that scaling makes empty is defined one unit wide or high.
  job.pdev->nupScale = 5000;
  struct Scaled {
    RECTL r;
    const char* want;
  } scaled[] = {
      {{100, 120, 101, 180}, "cpc 1 50 60 51 90;\ncps 1;\n"},
      {{100, 120, 140, 121}, "cpc 1 50 60 70 61;\n"},
  };
  for (const Scaled& c : scaled) {
    CLIPOBJ clip = RectClip(c.r);
    ASSERT_TRUE(SetClip(job.pdev, &clip));
    EXPECT_EQ(job.Take(), c.want);
  }
  job.pdev->nupScale = 10000;

  // The 10000 x 10000 area is defined every time.
  SetClip(job.pdev, kClipWholeArea);
  SetClip(job.pdev, kClipWholeArea);
  EXPECT_EQ(job.Take(), "cpc 0 0 0 10000 10000;\ncps 0;\ncpc 0 0 0 10000 10000;\n");
  SetClip(job.pdev, nullptr);
  EXPECT_EQ(job.Take(), "cpc 0 0 0 4000 6000;\n");
}

TEST(SetClip, RectangleListRelativeWithShortRows) {
  PathClipJob job;
  // Three rows, the middle one a single line high.
  CLIPOBJ* pco = MakeRectClip({{100, 100, 300, 150}, {120, 150, 280, 151}, {100, 151, 300, 200}}, 0);
  ASSERT_EQ(pco->iDComplexity, DC_COMPLEX);
  ASSERT_TRUE(SetClip(job.pdev, pco));
  EXPECT_EQ(job.Take(),
            "cpb 4 100 100 300 200;\n"
            "csr 0 0 200 50;\n"
            "csr 20 50 160;\n"
            "csr -20 1 200 49;\n"
            "cpe;\n"
            "cps 4;\n");
  // The same rectangles again (no id): compared byte for byte, not written.
  ASSERT_TRUE(SetClip(job.pdev, pco));
  EXPECT_EQ(job.Take(), "");
  // Under N-up the list is scaled; the cache keeps the unscaled rectangles.
  ResetStateCache(job.pdev);
  job.pdev->nupScale = 5000;
  job.pdev->nupOffsetX = 7;
  job.Take();
  ASSERT_TRUE(SetClip(job.pdev, pco));
  EXPECT_EQ(job.Take(), "cpb 4 57 50 157 100;\ncsr 0 0 100 25;\ncsr 10 25 80 0;\ncsr -10 0 100 25;\ncpe;\ncps 4;\n");
  ASSERT_NE(Native(job.pdev).job.clipList, nullptr);
  EXPECT_EQ(ClipRectAt(static_cast<ClipRectList*>(Native(job.pdev).job.clipList), 0)->left, 100);
  EngDeleteClip(pco);
}

TEST(SetClip, ListsLongerThanOneEnumerationBatch) {
  PathClipJob job;
  std::vector<RECTL> rows;
  for (LONG y = 0; y < 25; ++y) rows.push_back(RECTL{y, 10 * y, 100 + y, 10 * y + 10});
  CLIPOBJ* pco = MakeRectClip(rows, 9);
  EXPECT_EQ(CountClipRects(pco), 25u);
  RECTL u = ClipObjBounds(pco);
  EXPECT_EQ(u.right, 124);
  EXPECT_EQ(u.bottom, 250);
  ASSERT_TRUE(SetClip(job.pdev, pco));
  std::string want = "cpb 4 0 0 124 250;\ncsr 0 0 100 10;\n";
  for (int i = 1; i < 25; ++i) want += "csr 1 10 100 10;\n";
  EXPECT_EQ(job.Take(), want + "cpe;\ncps 4;\n");
  // Written straight from the clip object, the same lines.
  ASSERT_TRUE(EmitClipRectsEnum(job.pdev, pco, 4));
  EXPECT_EQ(job.Take(), want + "cpe;\n");
  EngDeleteClip(pco);
}

TEST(SetClip, SameIdIsDefinedOnceAndSelectedOnce) {
  PathClipJob job;
  CLIPOBJ* a = MakeRectClip({{0, 0, 10, 10}, {20, 0, 30, 10}}, 77);
  CLIPOBJ* b = MakeRectClip({{0, 0, 10, 10}, {40, 0, 50, 10}}, 78);
  BRUSHOBJ black{};
  PATHOBJ* ppo = zttest::MakePath({{{{1, 1}, {5, 1}, {5, 5}}}});
  ASSERT_TRUE(PathFill(&job.surface, ppo, a, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  std::string first = job.Lines();
  EXPECT_NE(first.find("cpb 4 0 0 30 10;\ncsr 0 0 10 10;\ncsr 20 0 10 10;\ncpe;\ncps 4;\n"), std::string::npos)
      << first;
  ASSERT_TRUE(PathFill(&job.surface, ppo, a, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  std::string second = job.Lines();
  EXPECT_EQ(second.find("cp"), std::string::npos) << second;
  // Another region is written again.
  ASSERT_TRUE(SetClip(job.pdev, b));
  EXPECT_EQ(job.Take(), "cpb 4 0 0 50 10;\ncsr 0 0 10 10;\ncsr 40 0 10 10;\ncpe;\n");
  EXPECT_EQ(job.js()->clipLastId, 78u);
  EngDeletePath(ppo);
  EngDeleteClip(a);
  EngDeleteClip(b);
}

TEST(SetClip, PathClipAndTheEscapeHold) {
  PathClipJob job;
  CLIPOBJ* pco = MakeRectClip({{0, 0, 10, 10}, {20, 0, 30, 10}}, 5);
  pco->iMode = TC_PATHOBJ;
  ASSERT_TRUE(SetClip(job.pdev, pco));
  EXPECT_EQ(job.Take(),
            "phb 3;\n"
            "mta 0 0;\nltr 3 10 0 0 10 -10 0;\nphc;\n"
            "mta 20 0;\nltr 3 10 0 0 10 -10 0;\nphc;\n"
            "phe;\ncpp 3 3 e;\ncps 3;\n");
  // The same path clip uses the path the printer still holds.
  ASSERT_TRUE(SetClip(job.pdev, pco));
  EXPECT_EQ(job.Take(), "cpp 3 3 e;\n");

  // While the escape holds the clip, no drawing call writes a clip command.
  job.js()->clipSaved = 1;
  CLIPOBJ inner = RectClip({5, 5, 50, 50});
  BRUSHOBJ black{};
  PATHOBJ* ppo = zttest::MakePath({{{{1, 1}, {5, 1}, {5, 5}}}});
  ASSERT_TRUE(PathFill(&job.surface, ppo, &inner, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  ASSERT_TRUE(SetClip(job.pdev, nullptr));
  EXPECT_EQ(job.Lines().find("cp"), std::string::npos);

  // The escape's clip from path 3 forgets the cached path, which it discards.
  ClipFromPath(job.pdev);
  EXPECT_EQ(job.Take(), "");  // slot 3 is already selected
  EXPECT_EQ(Native(job.pdev).job.pathRecords, nullptr);
  ClipRestore(job.pdev);
  EXPECT_EQ(job.Take(), "cps 0;\n");
  EngDeletePath(ppo);
  EngDeleteClip(pco);
}

TEST(SetUnscaledClip, IgnoresAndKeepsTheNupTransform) {
  PathClipJob job;
  job.pdev->nupScale = 5000;
  job.pdev->nupOffsetX = 11;
  job.pdev->nupOffsetY = -3;
  RECTL r{100, 200, 300, 400};
  ASSERT_TRUE(SetUnscaledClip(job.pdev, &r));
  EXPECT_EQ(job.Take(), "cpc 1 100 200 300 400;\ncps 1;\n");
  EXPECT_EQ(job.pdev->nupScale, 5000u);
  EXPECT_EQ(job.pdev->nupOffsetX, 11);
  EXPECT_EQ(job.pdev->nupOffsetY, -3);
  // The same rectangle through the transform is another clip.
  CLIPOBJ clip = RectClip(r);
  ASSERT_TRUE(SetClip(job.pdev, &clip));
  EXPECT_EQ(job.Take(), "cpc 1 61 97 161 197;\n");

  EXPECT_EQ(MakePageTransform(0, 0, 0), nullptr);
  PageTransform* t = MakePageTransform(4, 5, 50);
  ASSERT_NE(t, nullptr);
  PageTransform* before = SwapPageTransform(job.pdev, t);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->scale, 5000u);
  EXPECT_EQ(job.pdev->nupOffsetX, 4);
  FreePageTransform(before);
}

}  // namespace
