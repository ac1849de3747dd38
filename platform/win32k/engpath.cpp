// Paths and clip regions of the engine, and its own filling and stroking of
// paths into bitmap surfaces.
#include <algorithm>
#include <cstring>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win32k/engine.h"
#include "platform/win32k/live.h"

namespace eng {

namespace {
LiveSet<PATHOBJ>& Paths() {
  static auto* s = new LiveSet<PATHOBJ>;
  return *s;
}
LiveSet<CLIPOBJ>& Clips() {
  static auto* s = new LiveSet<CLIPOBJ>;
  return *s;
}

RECTL Intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}
bool Empty(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }

// The clip of a drawing as rectangles inside the surface, into a kept vector.
void ClipRectsInto(CLIPOBJ* pco, const RECTL& bounds, std::vector<RECTL>& out) {
  out.clear();
  if (!pco || pco->iDComplexity == DC_TRIVIAL) {
    out.push_back(bounds);
    return;
  }
  if (pco->iDComplexity == DC_COMPLEX && Clips().Has(pco)) {
    for (const RECTL& r : static_cast<Clip*>(pco)->rects) {
      RECTL k = Intersect(r, bounds);
      if (!Empty(k)) out.push_back(k);
    }
    return;
  }
  RECTL k = Intersect(pco->rclBounds, bounds);
  if (!Empty(k)) out.push_back(k);
}
}  // namespace

Path::Path() : PATHOBJ{} { Paths().Add(this); }
Path::~Path() { Paths().Remove(this); }
Clip::Clip() : CLIPOBJ{} { Clips().Add(this); }
Clip::~Clip() { Clips().Remove(this); }

void PathReset(Path& p) {
  static_cast<PATHOBJ&>(p) = PATHOBJ{};
  p.records.clear();
  p.enumPos = 0;
  p.open = false;
  p.current = POINTFIX{0, 0};
}

void PathMoveTo(Path& p, POINTFIX pt) {
  if (!p.records.empty() && p.open) p.records.back().flags |= PD_ENDSUBPATH;
  p.records.push_back({PD_BEGINSUBPATH, {pt}});
  p.open = true;
  p.current = pt;
}

namespace {
void Append(Path& p, const POINTFIX* pts, size_t n, FLONG kind) {
  if (!n) return;
  if (p.records.empty() || !p.open) PathMoveTo(p, p.current);
  Path::Record& last = p.records.back();
  bool sameKind = (last.flags & PD_BEZIERS) == kind;
  // A record holds one kind of points; its first record keeps the start point.
  if (!sameKind && !(last.points.size() == 1 && (last.flags & PD_BEGINSUBPATH))) {
    p.records.push_back({kind, {}});
  } else if (!sameKind) {
    last.flags = (last.flags & ~PD_BEZIERS) | kind;
  }
  p.records.back().points.insert(p.records.back().points.end(), pts, pts + n);
  p.current = pts[n - 1];
  if (kind) p.fl |= PO_BEZIERS;
}
}  // namespace

void PathLineTo(Path& p, const POINTFIX* pts, size_t n) { Append(p, pts, n, 0); }
void PathBezierTo(Path& p, const POINTFIX* pts, size_t n) { Append(p, pts, n - n % 3, PD_BEZIERS); }

void PathClose(Path& p) {
  if (p.records.empty() || !p.open) return;
  p.records.back().flags |= PD_ENDSUBPATH | PD_CLOSEFIGURE;
  p.open = false;
  // The next figure starts where this one started.
  for (size_t i = p.records.size(); i-- > 0;)
    if (p.records[i].flags & PD_BEGINSUBPATH) {
      p.current = p.records[i].points.front();
      break;
    }
}

std::vector<Figure> Flatten(PATHOBJ* ppo) {
  std::vector<Figure> out;
  if (!ppo) return out;
  PATHOBJ_vEnumStart(ppo);
  PATHDATA pd;
  BOOL more;
  std::pair<double, double> cur{0, 0};
  do {
    more = PATHOBJ_bEnum(ppo, &pd);
    if (!pd.count && !(pd.flags & PD_CLOSEFIGURE)) continue;
    ULONG i = 0;
    auto pt = [&](ULONG k) { return std::pair<double, double>{pd.pptfx[k].x / 16.0, pd.pptfx[k].y / 16.0}; };
    if (pd.flags & PD_BEGINSUBPATH || out.empty()) {
      out.emplace_back();
      if (pd.count) {
        cur = pt(0);
        out.back().pts.push_back(cur);
        i = 1;
      }
    }
    Figure& poly = out.back();
    if (pd.flags & PD_BEZIERS) {
      for (; i + 2 < pd.count; i += 3) {
        auto p0 = cur, p1 = pt(i), p2 = pt(i + 1), p3 = pt(i + 2);
        double len = std::hypot(p1.first - p0.first, p1.second - p0.second) +
                     std::hypot(p2.first - p1.first, p2.second - p1.second) +
                     std::hypot(p3.first - p2.first, p3.second - p2.second);
        int steps = std::clamp(static_cast<int>(len / 2), 4, 256);
        for (int s = 1; s <= steps; ++s) {
          double t = double(s) / steps, u = 1 - t;
          double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
          poly.pts.push_back({a * p0.first + b * p1.first + c * p2.first + d * p3.first,
                              a * p0.second + b * p1.second + c * p2.second + d * p3.second});
        }
        cur = p3;
      }
    } else {
      for (; i < pd.count; ++i) {
        cur = pt(i);
        poly.pts.push_back(cur);
      }
    }
    if (pd.flags & PD_CLOSEFIGURE) poly.closed = true;
  } while (more);
  return out;
}

void SetClipRects(Clip& c, const std::vector<RECTL>& rects, const RECTL& bounds, bool trivial) {
  c.rects.clear();
  c.iUniq = 0;
  c.iMode = TC_RECTANGLES;
  c.fjOptions = 0;
  if (trivial) {
    c.rects.push_back(bounds);
    c.rclBounds = bounds;
    c.iDComplexity = DC_TRIVIAL;
    c.iFComplexity = FC_RECT;
    return;
  }
  RECTL u{0, 0, 0, 0};
  for (const RECTL& r : rects) {
    RECTL k = Intersect(r, bounds);
    if (Empty(k)) continue;
    if (c.rects.empty()) u = k;
    else u = RECTL{std::min(u.left, k.left), std::min(u.top, k.top), std::max(u.right, k.right),
                   std::max(u.bottom, k.bottom)};
    c.rects.push_back(k);
  }
  c.rclBounds = u;
  if (c.rects.size() <= 1) {
    c.iDComplexity = DC_RECT;
    c.iFComplexity = FC_RECT;
  } else {
    c.iDComplexity = DC_COMPLEX;
    c.iFComplexity = c.rects.size() <= 4 ? FC_RECT4 : FC_COMPLEX;
  }
}

std::vector<RECTL> ClipRects(CLIPOBJ* pco, const RECTL& bounds) {
  std::vector<RECTL> out;
  ClipRectsInto(pco, bounds, out);
  return out;
}

ULONG ApplyRop3(ULONG rop3, ULONG p, ULONG s, ULONG d) {
  switch (rop3 & 0xFF) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x00: return 0;
    case 0xFF: return 0xFFFFFFFF;
    default: break;
  }
  ULONG r = 0;
  for (int i = 0; i < 8; ++i) {
    if (!((rop3 >> i) & 1)) continue;
    ULONG term = ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    r |= term;
  }
  return r;
}

ULONG Rop3FromRop2(ULONG rop2) {
  ULONG bits = (rop2 - 1) & 15, rop3 = 0;
  for (int i = 0; i < 8; ++i) {
    int pd = ((i >> 2) << 1) | (i & 1);
    if ((bits >> pd) & 1) rop3 |= 1u << i;
  }
  return rop3;
}

namespace {

// Sets or clears bits a..b - 1 (a < b) of a one-bit row: whole bytes at
// once, the partial bytes at both ends through masks.
inline void SetBits(uint8_t* row, LONG a, LONG b, bool set) {
  const LONG first = a >> 3, last = (b - 1) >> 3;
  const uint8_t head = static_cast<uint8_t>(0xFF >> (a & 7));
  const uint8_t tail = static_cast<uint8_t>(0xFF << (7 - ((b - 1) & 7)));
  auto put = [&](LONG i, uint8_t m) { row[i] = set ? (row[i] | m) : (row[i] & ~m); };
  if (first == last) {
    put(first, head & tail);
  } else {
    put(first, head);
    if (last - first > 1) std::memset(row + first + 1, set ? 0xFF : 0x00, static_cast<size_t>(last - first - 1));
    put(last, tail);
  }
}

// Sets pixels a..b - 1 of row y to one value (inside the surface).
void SetRun(SURFOBJ* pso, LONG y, LONG a, LONG b, ULONG v) {
  a = std::max<LONG>(a, 0);
  b = std::min<LONG>(b, pso->sizlBitmap.cx);
  if (a >= b || y < 0 || y >= pso->sizlBitmap.cy || !pso->pvScan0) return;
  uint8_t* row = static_cast<uint8_t*>(pso->pvScan0) + static_cast<ptrdiff_t>(y) * pso->lDelta;
  if (pso->iBitmapFormat == BMF_24BPP) {
    const uint8_t c0 = static_cast<uint8_t>(v), c1 = static_cast<uint8_t>(v >> 8), c2 = static_cast<uint8_t>(v >> 16);
    for (uint8_t* p = row + 3 * static_cast<ptrdiff_t>(a); p < row + 3 * static_cast<ptrdiff_t>(b); p += 3) {
      p[0] = c0;
      p[1] = c1;
      p[2] = c2;
    }
  } else if (pso->iBitmapFormat == BMF_8BPP) {
    std::memset(row + a, static_cast<int>(v & 0xFF), static_cast<size_t>(b - a));
  } else if (pso->iBitmapFormat == BMF_1BPP) {
    SetBits(row, a, b, v & 1);
  } else {
    for (LONG x = a; x < b; ++x) WritePixel(pso, x, y, v);
  }
}

}  // namespace

namespace {

// How runs of pixels are painted with one brush and mix on one surface: the
// pixel mask and, for a solid colour copied over the destination, the value,
// worked out once for a drawing rather than for every run.
struct SpanPainter {
  // useTile: a drawing of many spans looks a hatch or pattern up once (one
  // span alone is cheaper without).
  SpanPainter(SURFOBJ* s, const std::vector<RECTL>& c, BRUSHOBJ* b, ULONG r, bool useTile = true)
      : pso(s), clip(c), pbo(b), rop3(r) {
    mask = BitsPerPixel(pso->iBitmapFormat) >= 32 ? 0xFFFFFFFF : (1u << BitsPerPixel(pso->iBitmapFormat)) - 1;
    // A solid colour copied over the destination needs neither the destination
    // nor the brush at each pixel.
    solidCopy = rop3 == 0xF0 && (!pbo || pbo->iSolidColor != 0xFFFFFFFF);
    solid = (pbo ? pbo->iSolidColor : 0) & mask;
    // A hatch or pattern is read from its tile, looked up once here.
    if (!solidCopy && useTile) tiled = tile.Make(pbo, pso);
    // A solid colour copied onto one-bit rows: bits set or cleared in place.
    bits = static_cast<uint8_t*>(pso->pvScan0);
    oneBit = solidCopy && bits && pso->iBitmapFormat == BMF_1BPP;
  }

  // Paints pixels x0..x1 - 1 of row y inside the clip.
  void Span(LONG y, LONG x0, LONG x1) const {
    for (const RECTL& c : clip) {
      if (y < c.top || y >= c.bottom) continue;
      LONG a = std::max(x0, c.left), b = std::min(x1, c.right);
      if (oneBit) {
        a = std::max<LONG>(a, 0);
        b = std::min<LONG>(b, pso->sizlBitmap.cx);
        if (a < b && y >= 0 && y < pso->sizlBitmap.cy)
          SetBits(bits + static_cast<ptrdiff_t>(y) * pso->lDelta, a, b, solid & 1);
        continue;
      }
      if (solidCopy) {
        SetRun(pso, y, a, b, solid);
        continue;
      }
      if (tiled) {
        TiledRun(y, a, b);
        continue;
      }
      for (LONG x = a; x < b; ++x) {
        ULONG d = ReadPixel(pso, x, y);
        ULONG p = BrushValueAt(pbo, pso, x, y);
        WritePixel(pso, x, y, ApplyRop3(rop3, p, 0, d) & mask);
      }
    }
  }

  // Pixels a..b - 1 of row y through the brush's tile, as the pixel loop
  // above paints them (pixels outside the surface are left).
  void TiledRun(LONG y, LONG a, LONG b) const {
    a = std::max<LONG>(a, 0);
    b = std::min<LONG>(b, pso->sizlBitmap.cx);
    if (a >= b || y < 0 || y >= pso->sizlBitmap.cy || !pso->pvScan0) return;
    const ULONG* values = tile.Row(y);
    LONG px = tile.Column(a);
    if (rop3 == 0xF0 && pso->iBitmapFormat == BMF_1BPP) {
      // The pattern copied: bits set and cleared straight in the row.
      uint8_t* row = static_cast<uint8_t*>(pso->pvScan0) + static_cast<ptrdiff_t>(y) * pso->lDelta;
      for (LONG x = a; x < b; ++x) {
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (values[px] & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        if (++px == tile.w) px = 0;
      }
      return;
    }
    for (LONG x = a; x < b; ++x) {
      const ULONG d = ReadPixel(pso, x, y);
      WritePixel(pso, x, y, ApplyRop3(rop3, values[px], 0, d) & mask);
      if (++px == tile.w) px = 0;
    }
  }

  SURFOBJ* pso;
  const std::vector<RECTL>& clip;
  BRUSHOBJ* pbo;
  ULONG rop3;
  ULONG mask = 0;
  bool solidCopy = false;
  ULONG solid = 0;
  bool tiled = false;
  BrushTile tile;
  uint8_t* bits = nullptr;
  bool oneBit = false;
};

}  // namespace

void FillSpans(SURFOBJ* pso, const std::vector<RECTL>& clip, BRUSHOBJ* pbo, ULONG rop3, LONG y, LONG x0, LONG x1) {
  SpanPainter(pso, clip, pbo, rop3, false).Span(y, x0, x1);
}

namespace {

using Point = std::pair<double, double>;

RECTL SurfaceRect(SURFOBJ* pso) { return RECTL{0, 0, pso->sizlBitmap.cx, pso->sizlBitmap.cy}; }

// The widest line drawn: from a path's point (28.4 coordinates reach 2^27
// pixels) it reaches 2^29 pixels each way, beyond any surface, and its
// corners stay within a LONG.
constexpr double kWidestLine = 1 << 30;

// The rows a polygon with these extremes covers, sampled at pixel centres.
// The extremes are clamped to the surface before they become rows: a wide
// pen or a far coordinate lies beyond what a LONG holds.
bool RowRange(double top, double bottom, LONG height, LONG& y0, LONG& y1) {
  if (!(top <= bottom)) return false;  // also a NaN
  y0 = static_cast<LONG>(std::clamp(std::floor(top), 0.0, static_cast<double>(height)));
  y1 = static_cast<LONG>(std::clamp(std::ceil(bottom) + 1, 0.0, static_cast<double>(height)));
  return true;
}

// A row's crossings of edges, sorted: the first pixel whose centre lies at or
// right of the crossing, and +1 for an edge going down, -1 going up. What a
// row paints depends only on these pixels (crossings of one pixel bound an
// empty span whichever comes first), so they are sorted by pixel. Kept as two
// arrays: moving a crossing then moves plain numbers just written, which the
// processor forwards without a stall.
struct Crossings {
  LONG* px;
  int* dir;
  size_t n = 0;
  // Adds one in order (rows have few crossings: insertion is the fastest sort).
  void Insert(LONG cpx, int cdir) {
    size_t j = n++;
    for (; j > 0 && cpx < px[j - 1]; --j) {
      px[j] = px[j - 1];
      dir[j] = dir[j - 1];
    }
    px[j] = cpx;
    dir[j] = cdir;
  }
};

// Paints a row between its sorted crossings where the winding (or, for the
// alternate rule, the count) says inside.
void PaintRow(const SpanPainter& sp, LONG y, const Crossings& xs, bool winding) {
  int wind = 0;
  for (size_t i = 0; i + 1 < xs.n; ++i) {
    wind += winding ? xs.dir[i] : 1;
    bool inside = winding ? wind != 0 : (wind & 1);
    if (!inside) continue;
    LONG a = xs.px[i], b = xs.px[i + 1];
    if (b > a) sp.Span(y, a, b);
  }
}

// A polygon edge that crosses row centres: its start, its run and rise, its
// vertical extent, and the first row whose centre it reaches.
struct Edge {
  double ax, ay, dx, dy;
  double low, high;
  int dir;
  LONG first;
};

bool MakeEdge(const Point& a, const Point& b, Edge& e) {
  if (a.second == b.second) return false;  // a level edge crosses no row centre
  e = Edge{a.first, a.second, b.first - a.first, b.second - a.second, std::min(a.second, b.second),
           std::max(a.second, b.second), b.second > a.second ? 1 : -1, 0};
  return true;
}

// The first pixel whose centre lies at or right of where an edge crosses the
// row at sy.
LONG CrossPixel(const Edge& e, double sy) {
  // The ceiling through the truncation (the same number for any place on a
  // surface, with no rounding call on processors without one).
  const double v = e.ax + (sy - e.ay) * e.dx / e.dy - 0.5;
  const LONG t = static_cast<LONG>(v);
  return t + (static_cast<double>(t) < v);
}

// The first of rows y0..y1 - 1 whose centre is at or below `low` (y1 for none).
[[gnu::always_inline]] inline LONG FirstRow(double low, LONG y0, LONG y1) {
  if (low <= y0 + 0.5) return y0;
  if (!(low <= (y1 - 1) + 0.5)) return y1;
  // Here low lies in (y0 + 0.5, y1 - 0.5] and y0 >= 0 (rows are never above
  // the surface), so low - 0.5 is exact (0.5 is a whole number of low's
  // units) and the row is its ceiling, through the truncation.
  const double g = low - 0.5;
  const LONG y = static_cast<LONG>(g);
  return y + (static_cast<double>(y) < g);
}

// The buffers of the scanline fill, kept between fills of one thread so that
// a fill allocates nothing once they have grown to the drawings' size.
struct FillScratch {
  std::vector<RECTL> clip;
  std::vector<Edge> edges, byRow;
  std::vector<uint32_t> rowCounts;
  std::vector<const Edge*> active;
  std::vector<LONG> crossPx;
  std::vector<int> crossDir;
  std::vector<std::pair<LONG, LONG>> open;  // a wide stroke's open span per row
  // Gives back what an unusually large path made the buffers grow to.
  void Trim() {
    constexpr size_t kKeep = 1 << 14;
    auto trim = [](auto& v) {
      if (v.capacity() > kKeep) std::remove_reference_t<decltype(v)>().swap(v);
    };
    trim(clip);
    trim(edges);
    trim(byRow);
    trim(rowCounts);
    trim(active);
    trim(crossPx);
    trim(crossDir);
    trim(open);
  }
};

// Out of line: the caller then holds the buffers' address, where an inlined
// thread-local would be looked up again at every use after a call.
[[gnu::noinline]] FillScratch& Scratch() {
  thread_local FillScratch s;
  return s;
}

// Fills polygons by scanlines, sampling at pixel centres.
void FillPolygonsWith(const SpanPainter& sp, FillScratch& scratch, const std::vector<Figure>& polys,
                      bool winding) {
  if (sp.clip.empty()) return;
  double top = 1e18, bottom = -1e18;
  for (const Figure& p : polys)
    for (auto& v : p.pts) {
      top = std::min(top, v.second);
      bottom = std::max(bottom, v.second);
    }
  LONG y0, y1;
  if (!RowRange(top, bottom, sp.pso->sizlBitmap.cy, y0, y1) || y1 <= y0) return;
  std::vector<Edge>& edges = scratch.edges;
  edges.clear();
  for (const Figure& p : polys) {
    size_t n = p.pts.size();
    if (n < 2) continue;
    Edge e;
    for (size_t i = 0; i < n; ++i)
      if (MakeEdge(p.pts[i], p.pts[i + 1 < n ? i + 1 : 0], e)) {
        // Kept if it crosses a row centre: the first one at or below its top.
        e.first = FirstRow(e.low, y0, y1);
        if (e.first < y1 && e.first + 0.5 < e.high) edges.push_back(e);
      }
  }
  // The edges by their first row (a counting sort); a row looks only at the
  // edges that span it.
  const size_t rows = static_cast<size_t>(y1 - y0);
  std::vector<uint32_t>& counts = scratch.rowCounts;
  counts.assign(rows + 1, 0);
  for (const Edge& e : edges) ++counts[static_cast<size_t>(e.first - y0) + 1];
  for (size_t r = 1; r <= rows; ++r) counts[r] += counts[r - 1];
  std::vector<Edge>& byRow = scratch.byRow;
  byRow.resize(edges.size());
  for (const Edge& e : edges) byRow[counts[static_cast<size_t>(e.first - y0)]++] = e;
  std::vector<const Edge*>& active = scratch.active;
  active.clear();
  size_t nextEdge = 0;
  for (LONG y = y0; y < y1; ++y) {
    double sy = y + 0.5;
    while (nextEdge < byRow.size() && byRow[nextEdge].first <= y) active.push_back(&byRow[nextEdge++]);
    if (scratch.crossPx.size() < active.size()) {
      scratch.crossPx.resize(active.size());
      scratch.crossDir.resize(active.size());
    }
    Crossings xs{scratch.crossPx.data(), scratch.crossDir.data()};
    size_t kept = 0;
    for (const Edge* e : active) {
      if (e->high <= sy) continue;
      active[kept++] = e;
      xs.Insert(CrossPixel(*e, sy), e->dir);
    }
    active.resize(kept);
    PaintRow(sp, y, xs, winding);
  }
}

void FillPolygons(SURFOBJ* pso, const std::vector<Figure>& polys, CLIPOBJ* pco, BRUSHOBJ* pbo, MIX mix,
                  bool winding) {
  FillScratch& scratch = Scratch();
  ClipRectsInto(pco, SurfaceRect(pso), scratch.clip);
  SpanPainter sp(pso, scratch.clip, pbo, Rop3FromRop2(mix & 0xFF));
  FillPolygonsWith(sp, scratch, polys, winding);
  scratch.Trim();
}

// The spans of one quadrilateral (a piece of a wide line) under the winding
// rule, pixel for pixel as the scanline fill paints it, handed row by row to
// `out(y, a, b)`, without touching the heap. The pieces are rectangles whose
// corners go top, one side, bottom, other side: a row centre meets two edges,
// one on each side of the top and bottom corners, and the row paints from the
// lesser crossing to the greater one. The corners' rows (the first row at or
// below each) bound the stretches of rows over which the two edges stay.
template <class Out>
void QuadSpans(const Point (&q)[4], LONG height, Out&& out) {
  if (height <= 0) return;
  // The top corner: both sides from it go down to the corner opposite.
  int t = 0;
  auto y = [&](int i) { return q[i & 3].second; };
  while (t < 4 && !(y(t) <= y(t + 1) && y(t + 1) <= y(t + 2) && y(t) <= y(t + 3) && y(t + 3) <= y(t + 2))) ++t;
  if (t == 4) return;  // not a rectangle (a coordinate that is no number)
  LONG below[4];
  for (int i = 0; i < 4; ++i) below[i] = FirstRow(q[i].second, 0, height);
  // Edge i runs from corner i to corner i + 1, as the scanline fill takes it.
  auto edge = [&](int i) {
    const Point& a = q[i & 3];
    const Point& b = q[(i + 1) & 3];
    return Edge{a.first, a.second, b.first - a.first, b.second - a.second, 0, 0, 0, 0};
  };
  Edge left = edge(t), right = edge(t + 3);
  LONG endLeft = below[(t + 1) & 3], endRight = below[(t + 3) & 3];
  const LONG last = below[(t + 2) & 3];
  for (LONG row = below[t]; row < last;) {
    if (row >= endLeft) {
      left = edge(t + 1);
      endLeft = last;
    }
    if (row >= endRight) {
      right = edge(t + 2);
      endRight = last;
    }
    const LONG until = std::min(endLeft, endRight);
#if defined(__SSE2__)
    // Both sides' crossings in the two lanes, each lane the same sums,
    // product, quotient and ceiling as CrossPixel.
    const __m128d ax = _mm_set_pd(right.ax, left.ax), ay = _mm_set_pd(right.ay, left.ay),
                  dx = _mm_set_pd(right.dx, left.dx), dy = _mm_set_pd(right.dy, left.dy), half = _mm_set1_pd(0.5);
    for (; row < until; ++row) {
      const __m128d sy = _mm_set1_pd(row + 0.5);
      const __m128d v = _mm_sub_pd(_mm_add_pd(ax, _mm_div_pd(_mm_mul_pd(_mm_sub_pd(sy, ay), dx), dy)), half);
      const __m128i whole = _mm_cvttpd_epi32(v);
      // Lanes whose truncation lies left of the value go one up (the mask is -1).
      const __m128i up = _mm_shuffle_epi32(_mm_castpd_si128(_mm_cmplt_pd(_mm_cvtepi32_pd(whole), v)), 0x08);
      const __m128i c = _mm_sub_epi32(whole, up);
      const LONG c0 = _mm_cvtsi128_si32(c), c1 = _mm_cvtsi128_si32(_mm_shuffle_epi32(c, 0x01));
      const LONG a = std::min(c0, c1), b = std::max(c0, c1);
      if (b > a) out(row, a, b);
    }
#else
    for (; row < until; ++row) {
      const double sy = row + 0.5;
      const LONG c0 = CrossPixel(left, sy), c1 = CrossPixel(right, sy);
      const LONG a = std::min(c0, c1), b = std::max(c0, c1);
      if (b > a) out(row, a, b);
    }
#endif
  }
}

// The spans of a solid colour copied, gathered row by row before they are
// painted: the pieces of a wide line overlap their neighbours, and painting
// the union of their spans once sets the same pixels as painting each. A row
// keeps one span open; a span that meets or touches it widens it, any other
// paints it and takes its place.
struct SpanMerger {
  const SpanPainter& sp;
  std::vector<std::pair<LONG, LONG>>& open;  // per row from `base`; first >= second: none
  LONG base = 0;
  void Start(LONG y0, LONG y1) {
    base = y0;
    open.assign(static_cast<size_t>(std::max<LONG>(y1 - y0, 0)), {0, 0});
  }
  void Add(LONG y, LONG a, LONG b) {
    if (y < base || static_cast<size_t>(y - base) >= open.size()) return sp.Span(y, a, b);  // outside the rows kept
    std::pair<LONG, LONG>& o = open[static_cast<size_t>(y - base)];
    if (o.first >= o.second) {
      o = {a, b};
    } else if (a <= o.second && b >= o.first) {
      o.first = std::min(o.first, a);
      o.second = std::max(o.second, b);
    } else {
      sp.Span(y, o.first, o.second);
      o = {a, b};
    }
  }
  void Finish() {
    for (size_t i = 0; i < open.size(); ++i)
      if (open[i].first < open[i].second) sp.Span(base + static_cast<LONG>(i), open[i].first, open[i].second);
  }
};

// A line one pixel wide between two points (both ends drawn unless lastOpen).
void CosmeticLine(const SpanPainter& sp, double ax, double ay, double bx, double by, bool skipLast) {
  LONG x0 = static_cast<LONG>(std::floor(ax)), y0 = static_cast<LONG>(std::floor(ay)),
       x1 = static_cast<LONG>(std::floor(bx)), y1 = static_cast<LONG>(std::floor(by));
  LONG dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1,
       err = dx + dy;
  // Neighbouring pixels of one row go as one span.
  LONG runY = 0, runA = 0, runB = -1;
  auto flush = [&] {
    if (runA <= runB) sp.Span(runY, runA, runB + 1);
    runB = runA - 1;
  };
  auto plot = [&](LONG x, LONG y) {
    if (runA <= runB && y == runY && (x == runB + 1 || x == runA - 1)) {
      runA = std::min(runA, x);
      runB = std::max(runB, x);
      return;
    }
    flush();
    runY = y;
    runA = runB = x;
  };
  for (int guard = 0; guard < 1 << 22; ++guard) {
    bool last = x0 == x1 && y0 == y1;
    if (!(last && skipLast)) plot(x0, y0);
    if (last) break;
    LONG e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  flush();
}

void StrokePolygons(SURFOBJ* pso, const std::vector<Figure>& polys, CLIPOBJ* pco, BRUSHOBJ* pbo, LINEATTRS* pla,
                    MIX mix) {
  double width = 1;
  if (pla && (pla->fl & LA_GEOMETRIC)) width = pla->elWidth.e;
  else if (pla) width = pla->elWidth.l > 0 ? pla->elWidth.l : 1;
  // A wider line covers no more of a surface than the widest.
  if (!(width >= 0)) width = 1;  // no number
  width = std::min(width, kWidestLine);
  FillScratch& scratch = Scratch();
  ClipRectsInto(pco, SurfaceRect(pso), scratch.clip);
  SpanPainter sp(pso, scratch.clip, pbo, Rop3FromRop2(mix & 0xFF));
  const LONG height = pso->sizlBitmap.cy;
  // A solid colour copied goes through the merger, anything else quadrilateral
  // by quadrilateral (a mix that reads the destination sees every overlap).
  SpanMerger merger{sp, scratch.open};
  for (const Figure& p : polys) {
    size_t n = p.pts.size();
    if (n == 1) {
      CosmeticLine(sp, p.pts[0].first, p.pts[0].second, p.pts[0].first, p.pts[0].second, false);
      continue;
    }
    size_t segs = p.closed ? n : n - 1;
    if (width <= 1.5) {
      for (size_t i = 0; i < segs; ++i) {
        auto a = p.pts[i], b = p.pts[i + 1 < n ? i + 1 : 0];
        CosmeticLine(sp, a.first, a.second, b.first, b.second, p.closed || i + 1 < segs);
      }
      continue;
    }
    if (sp.clip.empty()) continue;
    // A segment whose quadrilateral lies wholly above or below the surface
    // paints no row (a band of a page meets few of a drawing's segments): it
    // is passed over before its normal is worked out.
    const double reach = width + 1;
    bool merged = false;
    if (sp.solidCopy) {
      double top = 1e18, bottom = -1e18;
      for (const Point& v : p.pts) {
        top = std::min(top, v.second);
        bottom = std::max(bottom, v.second);
      }
      LONG y0, y1;
      if (!RowRange(top - reach, bottom + reach, height, y0, y1) || y1 <= y0) continue;
      merger.Start(y0, y1);
      merged = true;
    }
    for (size_t i = 0; i < segs; ++i) {
      auto a = p.pts[i], b = p.pts[i + 1 < n ? i + 1 : 0];
      if (std::max(a.second, b.second) + reach < 0 || std::min(a.second, b.second) - reach > height) continue;
      // Each segment as its own quadrilateral.
      double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
      if (len == 0) continue;
      double nx = -dy / len * width / 2, ny = dx / len * width / 2;
      const Point quad[4] = {{a.first + nx, a.second + ny}, {b.first + nx, b.second + ny},
                             {b.first - nx, b.second - ny}, {a.first - nx, a.second - ny}};
      if (merged) QuadSpans(quad, height, [&](LONG y, LONG x0, LONG x1) { merger.Add(y, x0, x1); });
      else QuadSpans(quad, height, [&](LONG y, LONG x0, LONG x1) { sp.Span(y, x0, x1); });
    }
    if (merged) merger.Finish();
  }
  scratch.Trim();
}

bool CanDraw(SURFOBJ* pso) {
  if (!pso || !pso->pvScan0 || !BitsPerPixel(pso->iBitmapFormat) || pso->iBitmapFormat == BMF_4RLE ||
      pso->iBitmapFormat == BMF_8RLE) {
    EngSetLastError(ERROR_INVALID_PARAMETER);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace eng

using namespace eng;

extern "C" {

PATHOBJ* EngCreatePath(VOID) { return new Path(); }

VOID EngDeletePath(PATHOBJ* ppo) {
  if (Paths().Has(ppo)) delete static_cast<Path*>(ppo);
}

CLIPOBJ* EngCreateClip(VOID) {
  auto* c = new Clip();
  SetClipRects(*c, {}, RECTL{0, 0, 0, 0}, true);
  return c;
}

VOID EngDeleteClip(CLIPOBJ* pco) {
  if (Clips().Has(pco)) delete static_cast<Clip*>(pco);
}

VOID PATHOBJ_vEnumStart(PATHOBJ* ppo) {
  if (Paths().Has(ppo)) static_cast<Path*>(ppo)->enumPos = 0;
}

BOOL PATHOBJ_bEnum(PATHOBJ* ppo, PATHDATA* ppd) {
  if (!ppd) return FALSE;
  *ppd = PATHDATA{0, 0, nullptr};
  if (!Paths().Has(ppo)) return FALSE;
  auto* p = static_cast<Path*>(ppo);
  if (p->enumPos >= p->records.size()) return FALSE;
  Path::Record& r = p->records[p->enumPos++];
  ppd->flags = r.flags;
  if (p->enumPos == p->records.size() && p->open) ppd->flags |= PD_ENDSUBPATH;
  ppd->count = static_cast<ULONG>(r.points.size());
  ppd->pptfx = r.points.data();
  return p->enumPos < p->records.size();
}

VOID PATHOBJ_vGetBounds(PATHOBJ* ppo, PRECTFX prectfx) {
  if (!prectfx) return;
  *prectfx = RECTFX{0, 0, 0, 0};
  if (!Paths().Has(ppo)) return;
  bool first = true;
  for (const Path::Record& r : static_cast<Path*>(ppo)->records)
    for (const POINTFIX& q : r.points) {
      if (first) {
        *prectfx = RECTFX{q.x, q.y, q.x, q.y};
        first = false;
      }
      prectfx->xLeft = std::min(prectfx->xLeft, q.x);
      prectfx->yTop = std::min(prectfx->yTop, q.y);
      prectfx->xRight = std::max(prectfx->xRight, q.x);
      prectfx->yBottom = std::max(prectfx->yBottom, q.y);
    }
}

BOOL PATHOBJ_bMoveTo(PATHOBJ* ppo, POINTFIX ptfx) {
  if (!Paths().Has(ppo)) return FALSE;
  PathMoveTo(*static_cast<Path*>(ppo), ptfx);
  return TRUE;
}

BOOL PATHOBJ_bPolyLineTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
  if (!Paths().Has(ppo) || (!pptfx && cptfx)) return FALSE;
  PathLineTo(*static_cast<Path*>(ppo), pptfx, cptfx);
  return TRUE;
}

BOOL PATHOBJ_bPolyBezierTo(PATHOBJ* ppo, POINTFIX* pptfx, ULONG cptfx) {
  if (!Paths().Has(ppo) || (!pptfx && cptfx) || cptfx % 3) return FALSE;
  PathBezierTo(*static_cast<Path*>(ppo), pptfx, cptfx);
  return TRUE;
}

BOOL PATHOBJ_bCloseFigure(PATHOBJ* ppo) {
  if (!Paths().Has(ppo)) return FALSE;
  PathClose(*static_cast<Path*>(ppo));
  return TRUE;
}

ULONG CLIPOBJ_cEnumStart(CLIPOBJ* pco, BOOL /*bAll*/, ULONG iType, ULONG iDirection, ULONG /*cLimit*/) {
  if (!Clips().Has(pco) || iType != CT_RECTANGLES) return 0xFFFFFFFF;
  auto* c = static_cast<Clip*>(pco);
  c->enumPos = 0;
  c->enumDir = iDirection;
  std::vector<RECTL>& r = c->rects;
  auto down = [](const RECTL& a, const RECTL& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; };
  switch (iDirection) {
    case CD_LEFTDOWN:
      std::sort(r.begin(), r.end(), [](const RECTL& a, const RECTL& b) {
        return a.top != b.top ? a.top < b.top : a.left > b.left;
      });
      break;
    case CD_RIGHTUP:
      std::sort(r.begin(), r.end(), [](const RECTL& a, const RECTL& b) {
        return a.top != b.top ? a.top > b.top : a.left < b.left;
      });
      break;
    case CD_LEFTUP:
      std::sort(r.begin(), r.end(), [](const RECTL& a, const RECTL& b) {
        return a.top != b.top ? a.top > b.top : a.left > b.left;
      });
      break;
    default: std::sort(r.begin(), r.end(), down); break;
  }
  return static_cast<ULONG>(r.size());
}

BOOL CLIPOBJ_bEnum(CLIPOBJ* pco, ULONG cj, ULONG* pul) {
  if (!pul || cj < sizeof(ULONG)) return FALSE;
  auto* er = reinterpret_cast<ENUMRECTS*>(pul);
  er->c = 0;
  if (!Clips().Has(pco)) return FALSE;
  auto* c = static_cast<Clip*>(pco);
  size_t room = (cj - sizeof(ULONG)) / sizeof(RECTL);
  while (er->c < room && c->enumPos < c->rects.size()) er->arcl[er->c++] = c->rects[c->enumPos++];
  return c->enumPos < c->rects.size();
}

PATHOBJ* CLIPOBJ_ppoGetPath(CLIPOBJ* pco) {
  if (!Clips().Has(pco)) return nullptr;
  // The clip as a path: every rectangle as a closed figure.
  auto* p = new Path();
  for (const RECTL& r : static_cast<Clip*>(pco)->rects) {
    PathMoveTo(*p, POINTFIX{r.left * 16, r.top * 16});
    POINTFIX pts[3] = {{r.right * 16, r.top * 16}, {r.right * 16, r.bottom * 16}, {r.left * 16, r.bottom * 16}};
    PathLineTo(*p, pts, 3);
    PathClose(*p);
  }
  return p;
}

BOOL EngFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* /*pptlBrushOrg*/, MIX mix,
                 FLONG flOptions) {
  if (!CanDraw(pso) || !ppo) return FALSE;
  std::vector<Figure> polys = Flatten(ppo);
  for (Figure& p : polys) p.closed = true;
  FillPolygons(pso, polys, pco, pbo, mix, flOptions == FP_WINDINGMODE);
  return TRUE;
}

BOOL EngStrokePath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* /*pxo*/, BRUSHOBJ* pbo,
                   POINTL* /*pptlBrushOrg*/, LINEATTRS* plineattrs, MIX mix) {
  if (!CanDraw(pso) || !ppo) return FALSE;
  StrokePolygons(pso, Flatten(ppo), pco, pbo, plineattrs, mix);
  return TRUE;
}

BOOL EngStrokeAndFillPath(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pboStroke,
                          LINEATTRS* plineattrs, BRUSHOBJ* pboFill, POINTL* pptlBrushOrg, MIX mixFill,
                          FLONG flOptions) {
  if (!EngFillPath(pso, ppo, pco, pboFill, pptlBrushOrg, mixFill, flOptions)) return FALSE;
  return EngStrokePath(pso, ppo, pco, pxo, pboStroke, pptlBrushOrg, plineattrs, mixFill);
}

}  // extern "C"
