// Paths: figures written as path lines, fills and strokes with their brush,
// pen and raster operation, the thin-figure rule under N-up scaling, Bezier
// splitting, and the cache of the clip-bracket path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "win/platctl.h"
#include "tests/pdl/path_clip_job.h"

namespace {

using zttest::Figure;
using zttest::MakePath;
using zttest::PathClipJob;

// A solid black brush: the brush unit selects it as brush 0.
BRUSHOBJ BlackBrush() {
  BRUSHOBJ b{};
  b.iSolidColor = 0;
  b.ulRGBColor = 0;
  return b;
}

TEST(PathFill, ClosedRectangleInAlternateMode) {
  PathClipJob job;
  BRUSHOBJ black = BlackBrush();
  PATHOBJ* ppo = MakePath({{{{100, 200}, {300, 200}, {300, 260}, {100, 260}}}});
  ASSERT_TRUE(PathFill(&job.surface, ppo, nullptr, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  EXPECT_EQ(job.Lines(),
            "cpc 0 0 0 4000 6000;\n"
            "cps 0;\n"
            "rop 2 #0D;\n"
            "phb 1;\n"
            "mta 100 200;\n"
            "ltr 3 200 0 0 60 -200 0;\n"
            "phc;\n"
            "phe;\n"
            "phf e 0 1;\n"
            "phs 0 1;\n");
  EXPECT_EQ(job.js()->pageUntouched, 0) << "the fill marks the page";

  // The same call again: attributes are cached, the path and fill are not.
  ASSERT_TRUE(PathFill(&job.surface, ppo, nullptr, &black, nullptr, 0x0D0D, FP_WINDINGMODE));
  EXPECT_EQ(job.Lines(), "phb 1;\nmta 100 200;\nltr 3 200 0 0 60 -200 0;\nphc;\nphe;\nphf n 0 1;\nphs 0 1;\n");

  // A new page states the raster operation again; a mix that is not opaque
  // gets no outline.
  ResetStateCache(job.pdev);
  job.Take();
  ASSERT_TRUE(PathFill(&job.surface, ppo, nullptr, &black, nullptr, 0x0707, FP_ALTERNATEMODE));
  std::string out = job.Lines();
  EXPECT_NE(out.find("rop 2 #07;\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("phs"), std::string::npos) << out;
  EngDeletePath(ppo);
}

TEST(PathFill, RefusalsWriteNoFill) {
  PathClipJob job;
  BRUSHOBJ black = BlackBrush();
  PATHOBJ* ppo = MakePath({{{{0, 0}, {10, 0}, {10, 10}}}});
  // An unknown fill mode: the path is written, the fill is not, the answer is FALSE.
  EXPECT_FALSE(PathFill(&job.surface, ppo, nullptr, &black, nullptr, 0x0D0D, 7));
  std::string out = job.Lines();
  EXPECT_NE(out.find("phe;\n"), std::string::npos);
  EXPECT_EQ(out.find("phf"), std::string::npos);
  EXPECT_EQ(out.find("phs"), std::string::npos);

  // A block whose output failed, or no block at all: FALSE and nothing written.
  job.pdev->flags = job.pdev->flags | PDEV_OUTPUT_FAILED;
  EXPECT_FALSE(PathFill(&job.surface, ppo, nullptr, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  EXPECT_FALSE(PathStroke(&job.surface, ppo, nullptr, nullptr, &black, nullptr, nullptr, 0x0D0D));
  SURFOBJ stranger{};
  EXPECT_FALSE(PathStrokeFill(&stranger, ppo, nullptr, nullptr, &black, nullptr, &black, nullptr, 0x0D0D, 1));
  EXPECT_EQ(job.Take(), "");
  EngDeletePath(ppo);
}

TEST(PathFill, WatermarkDrawsWithItsOwnMixAndLeavesThePageUnmarked) {
  struct Case {
    ULONG mode;
    const char* rop;
  } cases[] = {{2, "rop 2 #09;\n"}, {1, "rop 2 #0D;\n"}};
  for (const Case& c : cases) {
    PathClipJob job;
    job.js()->watermarkDrawing = 1;
    job.js()->watermarkMode = c.mode;
    BRUSHOBJ grey{};
    grey.iSolidColor = 0x808080;
    grey.ulRGBColor = 0x808080;
    PATHOBJ* ppo = MakePath({{{{0, 0}, {30, 0}, {30, 30}}}});
    ASSERT_TRUE(PathFill(&job.surface, ppo, nullptr, &grey, nullptr, 0x0606, FP_ALTERNATEMODE));
    std::string out = job.Take();
    EXPECT_NE(out.find(c.rop), std::string::npos) << out;
    EXPECT_EQ(out.find("rop 2 #06"), std::string::npos) << "the caller's mix is not used";
    EXPECT_NE(out.find("bru "), std::string::npos) << "a dither brush for the grey: " << out;
    EXPECT_EQ(job.js()->pageUntouched, 1);
    EngDeletePath(ppo);
  }
}

TEST(PathFill, LongFiguresAndMixedRuns) {
  PathClipJob job;
  // 300 points: the figure's segment grows past its first block.
  PATHOBJ* ppo = EngCreatePath();
  PATHOBJ_bMoveTo(ppo, POINTFIX{0, 0});
  std::vector<POINTFIX> zigzag;
  for (int i = 1; i <= 300; ++i) zigzag.push_back(POINTFIX{i * 16, (i % 2) * 32});
  PATHOBJ_bPolyLineTo(ppo, zigzag.data(), 300);
  // Then a curve and another line: three runs in one figure.
  POINTFIX curve[3] = {{300 * 16, 160}, {310 * 16, 160}, {320 * 16, 0}};
  PATHOBJ_bPolyBezierTo(ppo, curve, 3);
  POINTFIX back{0, 0};
  PATHOBJ_bPolyLineTo(ppo, &back, 1);
  ULONG written = 0;
  ASSERT_TRUE(UpdatePath(job.pdev, ppo, kPathNow, &written, 1));
  EXPECT_EQ(written, 1u);
  std::string out = job.Take();
  std::string lines = "ltr 300";
  for (int i = 1; i <= 300; ++i) lines += i % 2 ? " 1 2" : " 1 -2";
  EXPECT_NE(out.find("mta 0 0;\n" + lines + ";\nbzr 1 0 10 10 0 10 -10;\nltr 1 -320 0;\nphe;\n"), std::string::npos)
      << out.substr(0, 200);
  // Written again, the same lines, and every block of the figure given back
  // (its first ones live on the stack, the rest in the pool).
  ULONG blocks = PlatEngBlockCount(0);
  ASSERT_TRUE(UpdatePath(job.pdev, ppo, kPathNow, &written, 1));
  EXPECT_EQ(job.Take(), out);
  EXPECT_EQ(PlatEngBlockCount(0), blocks);
  EngDeletePath(ppo);
}

TEST(PathFill, ThinFigureKeepsItsUnitStepsUnderNup) {
  PathClipJob job;
  job.pdev->nupScale = 5000;
  job.pdev->nupOffsetX = 10;
  job.pdev->nupOffsetY = 20;
  BRUSHOBJ black = BlackBrush();
  // One pixel wide, 200 high: two corners coincide after scaling.
  PATHOBJ* thin = MakePath({{{{400, 600}, {401, 600}, {401, 800}, {400, 800}}}});
  ASSERT_TRUE(PathFill(&job.surface, thin, nullptr, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  std::string out = job.Lines();
  EXPECT_NE(out.find("mta 210 320;\nltr 3 1 0 0 100 -1 0;\nphc;\n"), std::string::npos) << out;

  // A wide rectangle is scaled point by point.
  PATHOBJ* wide = MakePath({{{{400, 600}, {800, 600}, {800, 800}, {400, 800}}}});
  ASSERT_TRUE(PathFill(&job.surface, wide, nullptr, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
  out = job.Lines();
  EXPECT_NE(out.find("mta 210 320;\nltr 3 200 0 0 100 -200 0;\n"), std::string::npos) << out;

  // A stroke never takes the thin form.
  ASSERT_TRUE(PathStroke(&job.surface, thin, nullptr, nullptr, &black, nullptr, nullptr, 0x0D0D));
  out = job.Lines();
  EXPECT_NE(out.find("ltr 3 0 0 0 100 0 0;\n"), std::string::npos) << out;
  EngDeletePath(thin);
  EngDeletePath(wide);
}

// A path written again is written from what it is now: the same text for
// the same figures, new text for moved figures (even in the same path
// object), another offset, or a fill that may take the thin form.
TEST(PathFill, APathWrittenAgainFollowsItsFiguresAndTheOffset) {
  PathClipJob job;
  auto path = [&](PATHOBJ* ppo, ULONG fillMode) {
    ULONG written = 0;
    EXPECT_TRUE(EmitPath(job.pdev, ppo, 1, &written, fillMode));
    EXPECT_EQ(written, 1u);
    return job.Lines();
  };
  PATHOBJ* ppo = MakePath({{{{400, 600}, {401, 600}, {401, 800}, {400, 800}}}});
  const std::string first = path(ppo, 0);
  EXPECT_EQ(first, "phb 1;\nmta 400 600;\nltr 3 1 0 0 200 -1 0;\nphc;\nphe;\n");
  EXPECT_EQ(path(ppo, 0), first);
  EXPECT_EQ(path(ppo, 1), first) << "no thin form without N-up";

  PATHDATA pd;
  PATHOBJ_vEnumStart(ppo);
  PATHOBJ_bEnum(ppo, &pd);
  const_cast<POINTFIX*>(pd.pptfx)[0].x += 16;  // the same object, moved
  EXPECT_EQ(path(ppo, 0), "phb 1;\nmta 401 600;\nltr 3 0 0 0 200 -1 0;\nphc;\nphe;\n");

  job.pdev->nupScale = 5000;
  job.pdev->nupOffsetX = 10;
  SetRop2(job.pdev, 0x0D0D);
  job.Lines();
  EXPECT_EQ(path(ppo, 0), "phb 1;\nmta 210 300;\nltr 3 0 0 0 100 0 0;\nphc;\nphe;\n");
  job.pdev->nupOffsetX = 20;
  EXPECT_EQ(path(ppo, 0), "phb 1;\nmta 220 300;\nltr 3 0 0 0 100 0 0;\nphc;\nphe;\n");
  EXPECT_EQ(path(ppo, 1), "phb 1;\nmta 220 300;\nltr 3 0 0 0 100 -1 0;\nphc;\nphe;\n") << "thin form";
  SetRop2(job.pdev, R2_XORPEN | R2_XORPEN << 8);
  job.Lines();
  EXPECT_EQ(path(ppo, 1), "phb 1;\nmta 220 300;\nltr 3 0 0 0 100 0 0;\nphc;\nphe;\n") << "no thin form";
  EngDeletePath(ppo);
}

// A tab capture takes each write whole or not at all: while it runs, a path
// and a drawing call reach the road in the pieces they always had, one write
// per command and per point; otherwise in one write.
TEST(PathFill, APathIsOneWriteExceptUnderATabCapture) {
  PathClipJob job;
  static std::vector<std::string>* pieces;
  std::vector<std::string> got;
  pieces = &got;
  Native(job.pdev).streamOut = [](PDEV*, const void* bytes, ULONG length) -> BOOL {
    pieces->emplace_back(static_cast<const char*>(bytes), length);
    return TRUE;
  };
  PATHOBJ* ppo = MakePath({{{{100, 200}, {300, 200}, {300, 260}}}});
  for (int capture : {0, 1}) {
    job.js()->tabCaptureOn = capture;
    got.clear();
    ASSERT_TRUE(EmitPath(job.pdev, ppo, 1, nullptr, 0));
    const std::vector<std::string> want =
        capture ? std::vector<std::string>{"phb 1;\n", "mta 100 200;\n", "ltr 2", " 200 0", " 0 60", ";\n", "phc;\n",
                                           "phe;\n"}
                : std::vector<std::string>{"phb 1;\nmta 100 200;\nltr 2 200 0 0 60;\nphc;\nphe;\n"};
    EXPECT_EQ(got, want) << capture;
  }
  // A whole fill call (clip, raster operation, brush, path, fill, outline)
  // reaches the road as one write; the same bytes as its pieces.
  BRUSHOBJ black = BlackBrush();
  std::string whole[2];
  size_t writes[2];
  for (int capture : {1, 0}) {
    PathClipJob fresh;
    const PdevWriteFn record = Native(job.pdev).streamOut;
    Native(fresh.pdev).streamOut = record;
    fresh.js()->tabCaptureOn = capture;
    got.clear();
    ASSERT_TRUE(PathFill(&fresh.surface, ppo, nullptr, &black, nullptr, 0x0D0D, FP_ALTERNATEMODE));
    EXPECT_EQ(Native(fresh.pdev).streamOut, record) << "the hook is the road's again";
    writes[capture] = got.size();
    for (const std::string& piece : got) whole[capture] += piece;
  }
  EXPECT_EQ(writes[0], 1u);
  EXPECT_GT(writes[1], 8u);
  EXPECT_EQ(whole[0], whole[1]);
  EXPECT_NE(whole[0].find("phf e 0 1;\n"), std::string::npos) << whole[0];
  job.js()->tabCaptureOn = 0;
  EngDeletePath(ppo);
}

// Curves in 28.4 from a start point.
struct CurveCase {
  const char* name;
  POINTFIX p[4];
  ULONG curves;
  size_t pointsWritten;
};

TEST(PathBezier, SShapedCurvesAreSplit) {
  const CurveCase cases[] = {
      // An S whose midpoint lies on the chord: the whole curve does not bulge, its halves do.
      {"S shape", {{0, 0}, {1600, 1600}, {1600, -1600}, {3200, 0}}, 2, 6},
      // A curve bending to one side only.
      {"one side", {{0, 0}, {800, 1600}, {2400, 1600}, {3200, 0}}, 1, 3},
      // Nearly straight: neither the curve nor its halves bulge.
      {"flat", {{0, 0}, {1000, 8}, {2000, 8}, {3200, 0}}, 1, 3},
      // Vertical chord: the deviation is measured in x.
      {"vertical S", {{0, 0}, {1600, 1600}, {-1600, 1600}, {0, 3200}}, 2, 6},
  };
  for (const CurveCase& c : cases) {
    PathClipJob job;
    EXPECT_EQ(CountBezierCurves(job.pdev, 3, c.p[0].x, c.p[0].y, c.p + 1), c.curves) << c.name;
    LONG px = c.p[0].x >> 4, py = c.p[0].y >> 4;
    EmitBezier(job.pdev, &px, &py, c.p[0].x, c.p[0].y, c.p + 1);
    std::string out = job.Take();
    size_t pairs = 0;
    for (char ch : out) pairs += ch == ' ';
    EXPECT_EQ(pairs / 2, c.pointsWritten) << c.name << ": " << out;
    EXPECT_EQ(px, c.p[3].x >> 4) << c.name << ": the curve ends at its end point";
    EXPECT_EQ(py, c.p[3].y >> 4) << c.name;
  }
  PathClipJob job;
  EXPECT_EQ(CountBezierCurves(job.pdev, 0, 0, 0, nullptr), 0u);
}

TEST(PathBezier, ExtremeCoordinatesStayDefined) {
  PathClipJob job;
  job.pdev->nupScale = 30000;
  const FIX big = 0x7FFFFFF0, small = -0x7FFFFFF0;
  PATHOBJ* ppo = EngCreatePath();
  PATHOBJ_bMoveTo(ppo, POINTFIX{small, small});
  POINTFIX c[3] = {{big, small}, {small, big}, {big, big}};
  PATHOBJ_bPolyBezierTo(ppo, c, 3);
  PATHOBJ_bPolyLineTo(ppo, c, 3);
  ASSERT_TRUE(UpdatePath(job.pdev, ppo, kPathNow, nullptr, 1));
  ASSERT_TRUE(UpdatePath(job.pdev, ppo, kPathClip, nullptr, 0));
  std::string out = job.Take();
  EXPECT_NE(out.find("bzr "), std::string::npos);
  EXPECT_NE(out.find("ltr 3 "), std::string::npos);
  EngDeletePath(ppo);
}

TEST(PathBezier, RunInAPath) {
  PathClipJob job;
  PATHOBJ* ppo = EngCreatePath();
  PATHOBJ_bMoveTo(ppo, POINTFIX{0, 0});
  POINTFIX s[6] = {{1600, 1600}, {1600, -1600}, {3200, 0}, {4000, 1600}, {5600, 1600}, {6400, 0}};
  PATHOBJ_bPolyBezierTo(ppo, s, 6);
  ASSERT_TRUE(UpdatePath(job.pdev, ppo, kPathNow, nullptr, 0));
  // Halves of the S (m01, m012, mid, m123, m23, p3), then the one-sided curve.
  EXPECT_EQ(job.Take(),
            "phb 1;\nmta 0 0;\nbzr 3 50 50 25 -25 25 -25 25 -25 25 -25 50 50 50 100 100 0 50 -100;\nphe;\n");
  EngDeletePath(ppo);
}

TEST(PathStroke, ClipBracketPathIsWrittenOnce) {
  PathClipJob job;
  BRUSHOBJ black = BlackBrush();
  LINEATTRS pen{};
  pen.elWidth.l = 1;
  job.js()->clipSaved = 1;
  PATHOBJ* ppo = MakePath({{{{10, 10}, {50, 10}, {50, 40}}}, {{{60, 60}, {70, 70}}}});
  ASSERT_TRUE(PathStroke(&job.surface, ppo, nullptr, nullptr, &black, nullptr, &pen, 0x0D0D));
  std::string out = job.Lines();
  EXPECT_EQ(out,
            "rop 2 #0D;\nphb 3;\nmta 10 10;\nltr 2 40 0 0 30;\nphc;\nmta 60 60;\nltr 1 10 10;\nphc;\nphe;\n"
            "phs 0 1;\n")
      << "no clip while held";
  EXPECT_EQ(job.js()->pathRecordCount, 2u);
  EXPECT_EQ(job.js()->pathPointCount, 5u);

  // The same path again writes no path commands at all.
  ASSERT_TRUE(PathStroke(&job.surface, ppo, nullptr, nullptr, &black, nullptr, &pen, 0x0D0D));
  EXPECT_EQ(job.Lines(), "");

  // A path that is only the cached path's first figure is another path.
  PATHOBJ* shorter = MakePath({{{{10, 10}, {50, 10}, {50, 40}}}});
  ASSERT_TRUE(PathStroke(&job.surface, shorter, nullptr, nullptr, &black, nullptr, &pen, 0x0D0D));
  EXPECT_EQ(job.Lines(), "phb 3;\nmta 10 10;\nltr 2 40 0 0 30;\nphc;\nphe;\nphs 0 1;\n");

  // Without the hold the path is used at once.
  job.js()->clipSaved = 0;
  ASSERT_TRUE(PathStroke(&job.surface, shorter, nullptr, nullptr, &black, nullptr, &pen, 0x0D0D));
  EXPECT_NE(job.Lines().find("phb 1;\n"), std::string::npos);
  EngDeletePath(ppo);
  EngDeletePath(shorter);
}

TEST(PathCache, LimitsAndPageStart) {
  PathClipJob job;
  // 130 figures of one record each: too many to keep, written every time.
  PATHOBJ* big = EngCreatePath();
  for (int i = 0; i < 130; ++i) {
    PATHOBJ_bMoveTo(big, POINTFIX{i * 16, 0});
    POINTFIX to{i * 16, 160};
    PATHOBJ_bPolyLineTo(big, &to, 1);
  }
  ASSERT_TRUE(UpdatePath(job.pdev, big, kPathClip, nullptr, 0));
  EXPECT_EQ(job.js()->pathRecordCount, 0u);
  job.Take();
  ASSERT_TRUE(UpdatePath(job.pdev, big, kPathClip, nullptr, 0));
  EXPECT_NE(job.Take(), "");

  PATHOBJ* small = MakePath({{{{0, 0}, {5, 5}}}});
  ASSERT_TRUE(UpdatePath(job.pdev, small, kPathClip, nullptr, 0));
  EXPECT_TRUE(PathMatchesCache(job.pdev, small));
  ResetStateCache(job.pdev);
  EXPECT_FALSE(PathMatchesCache(job.pdev, small)) << "each page writes its path again";
  EXPECT_EQ(Native(job.pdev).job.pathRecords, nullptr);
  EngDeletePath(big);
  EngDeletePath(small);
}

TEST(PathCache, MalformedBezierRecordEndsThePath) {
  PathClipJob job;
  auto* path = new eng::Path();
  // After its first point the record holds 4 points: not whole curves.
  path->records.push_back({PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_BEZIERS,
                           {{0, 0}, {16, 16}, {32, 16}, {48, 0}, {64, 16}}});
  EngSetLastError(0);
  EXPECT_FALSE(UpdatePath(job.pdev, path, kPathClip, nullptr, 0));
  EXPECT_EQ(job.Take(), "phb 3;\nmta 0 0;\nrem path bzr parameter error;\nphe;\nphd;\n");
  EXPECT_EQ(EngGetLastError(), static_cast<ULONG>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(Native(job.pdev).job.pathPoints, nullptr) << "nothing of it is cached";
  // The figure writer takes the whole curves and leaves the rest.
  EXPECT_TRUE(UpdatePath(job.pdev, path, kPathNow, nullptr, 0));
  EXPECT_EQ(job.Take(), "phb 1;\nmta 0 0;\nbzr 1 1 1 1 0 1 -1;\nphe;\n");
  EngDeletePath(path);
}

TEST(PathStrokeFill, FillThenStroke) {
  PathClipJob job;
  BRUSHOBJ black = BlackBrush();
  LINEATTRS pen{};
  pen.elWidth.l = 1;
  PATHOBJ* ppo = MakePath({{{{0, 0}, {20, 0}, {20, 20}}}});
  ASSERT_TRUE(PathStrokeFill(&job.surface, ppo, nullptr, nullptr, &black, &pen, &black, nullptr, 0x0D0D, 2));
  std::string out = job.Lines();
  EXPECT_NE(out.find("phe;\nphf n 0 1;\nphs 0 1;\n"), std::string::npos) << out;
  // A geometric pen is refused after the fill.
  pen.fl = LA_GEOMETRIC;
  EXPECT_FALSE(PathStrokeFill(&job.surface, ppo, nullptr, nullptr, &black, &pen, &black, nullptr, 0x0D0D, 1));
  out = job.Lines();
  EXPECT_NE(out.find("phf e 0 1;\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("phs"), std::string::npos) << out;
  EngDeletePath(ppo);
}

TEST(RasterOperations, WrittenOnlyWhenTheyChange) {
  PathClipJob job;
  SetRop2(job.pdev, 0x0D0D);
  SetRop2(job.pdev, 0x0D0D);
  SetRop2(job.pdev, 0x060D);  // another background mix is another value, same foreground
  SetRop3(job.pdev, 0xCC);
  SetRop3(job.pdev, 0xCC);
  EXPECT_EQ(job.Take(), "rop 2 #0D;\nrop 2 #0D;\nrop 3 #CC;\n");
  EXPECT_EQ(GetRop2(job.pdev), 0x0Du);
  ResetStateCache(job.pdev);
  SetRop2(job.pdev, 0x060D);
  SetRop3(job.pdev, 0xCC);
  EXPECT_EQ(job.Take(), "rop 2 #0D;\nrop 3 #CC;\n");
  EXPECT_TRUE(IsPathEscape(BEGIN_PATH) && IsPathEscape(CLIP_TO_PATH) && IsPathEscape(END_PATH));
  EXPECT_FALSE(IsPathEscape(4099));
}

}  // namespace
