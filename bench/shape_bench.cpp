// The engine's own drawing of shapes into a one-bit A4 page at 600 dpi, as
// the raster mode draws them: 500 rectangles and ellipses a page, filled and
// then outlined with pens 1 to 8 pixels wide. The counter pages_per_s is the
// engine's part of a raster page; the goal is at least 40 pages a second, so
// that drawing stays a small part of a raster job beside its band output.
// Arg: the pen width (0: the widths of the road document, 1 to 8 in turn).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "win/winddi.h"

namespace {

constexpr LONG kWidth = 4960, kHeight = 7016;
constexpr int kShapesPerPage = 500;

struct Shape {
  bool ellipse;
  LONG left, top, right, bottom;
  int pen;
};

std::vector<Shape> Page(int pen) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<LONG> x(100, kWidth - 500), y(100, kHeight - 500), size(20, 400);
  std::vector<Shape> shapes;
  for (int i = 0; i < kShapesPerPage; ++i) {
    LONG l = x(rng), t = y(rng);
    shapes.push_back({i % 2 == 1, l, t, l + size(rng), t + size(rng), pen ? pen : 1 + i % 8});
  }
  return shapes;
}

POINTFIX Fx(double x, double y) { return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))}; }

// The path of a shape as the platform's gdi32 builds it: a closed rectangle,
// or four Bezier quarters through the box's edge midpoints.
PATHOBJ* ShapePath(const Shape& s) {
  PATHOBJ* path = EngCreatePath();
  if (!s.ellipse) {
    PATHOBJ_bMoveTo(path, Fx(s.left, s.top));
    POINTFIX pts[3] = {Fx(s.right - 1, s.top), Fx(s.right - 1, s.bottom - 1), Fx(s.left, s.bottom - 1)};
    PATHOBJ_bPolyLineTo(path, pts, 3);
  } else {
    double cx = (s.left + s.right - 1) / 2.0, cy = (s.top + s.bottom - 1) / 2.0, rx = (s.right - s.left - 1) / 2.0,
           ry = (s.bottom - s.top - 1) / 2.0, k = 0.5522847498;
    PATHOBJ_bMoveTo(path, Fx(cx + rx, cy));
    POINTFIX pts[12] = {Fx(cx + rx, cy + k * ry), Fx(cx + k * rx, cy + ry), Fx(cx, cy + ry),
                        Fx(cx - k * rx, cy + ry), Fx(cx - rx, cy + k * ry), Fx(cx - rx, cy),
                        Fx(cx - rx, cy - k * ry), Fx(cx - k * rx, cy - ry), Fx(cx, cy - ry),
                        Fx(cx + k * rx, cy - ry), Fx(cx + rx, cy - k * ry), Fx(cx + rx, cy)};
    PATHOBJ_bPolyBezierTo(path, pts, 12);
  }
  PATHOBJ_bCloseFigure(path);
  return path;
}

void BM_ShapesOneBitPage(benchmark::State& state) {
  HBITMAP bitmap = EngCreateBitmap(SIZEL{kWidth, kHeight}, 0, BMF_1BPP, BMF_TOPDOWN, nullptr);
  SURFOBJ* page = EngLockSurface(reinterpret_cast<HSURF>(bitmap));
  std::vector<Shape> shapes = Page(static_cast<int>(state.range(0)));
  BRUSHOBJ fill{}, stroke{};
  fill.iSolidColor = 0;
  stroke.iSolidColor = 1;
  const MIX copy = R2_COPYPEN | (R2_COPYPEN << 8);
  for (auto _ : state) {
    for (const Shape& s : shapes) {
      PATHOBJ* path = ShapePath(s);
      EngFillPath(page, path, nullptr, &fill, nullptr, copy, FP_ALTERNATEMODE);
      LINEATTRS line{};
      if (s.pen > 1) {
        line.fl = LA_GEOMETRIC;
        line.elWidth.e = static_cast<FLOAT>(s.pen);
      } else {
        line.elWidth.l = 1;
      }
      EngStrokePath(page, path, nullptr, nullptr, &stroke, nullptr, &line, copy);
      EngDeletePath(path);
    }
    benchmark::DoNotOptimize(page->pvScan0);
  }
  state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  EngUnlockSurface(page);
  EngDeleteSurface(reinterpret_cast<HSURF>(bitmap));
}
BENCHMARK(BM_ShapesOneBitPage)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
