// Paths and raster-operation state of the QUILM2 writer.
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/alloclist.h"
#include "base/basedrv.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/pjl.h"
#include "pdl/zqcmn/quilmnt/ztbitmap.h"
#include "pdl/zqcmn/quilmnt/ztclip.h"
#include "pdl/zqcmn/quilmnt/zttextout.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqcmnnt.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/byteimage.h"
#include "settings/workmem.h"

namespace {

// The id that stands for no brush or no line style in the draw cache; WriteFill and WriteStroke
// write nothing when they meet it.
constexpr int32_t kNone = -1;

// Segment blocks grow in steps of this many bytes, to the next multiple above the need: 1000 bytes
// take a block of 1024, and 1024 bytes take one of 2048.
constexpr ULONG kSegmentStep = 1024;
// The used and capacity fields of a segment both include these header bytes, so a segment without
// points has used == kSegmentHeader.
constexpr size_t kSegmentHeader = offsetof(PathSegment, points);
// One (flags, count) pair per cached record.
struct CachedRecord {
  // Compared as a whole by PathMatchesCache, so two paths with equal points but a different close
  // flag are different paths.
  uint32_t flags;
  // Counts the figure's start point too, unlike the counts held in a PathSegment.
  uint32_t count;
};

DrawCache& Cache(PDEV* pdev) { return GetJobState(pdev)->drawCache; }
int32_t BrushId(PDEV* pdev) { return Cache(pdev).brushId; }
int32_t LineStyle(PDEV* pdev) { return Cache(pdev).lineStyleId; }

// The points lie in the same block right behind the header; how many fit follows from the block's
// capacity, not from sizeof(PathSegment).
POINTFIX* SegPoints(PathSegment* s) { return reinterpret_cast<POINTFIX*>(reinterpret_cast<uint8_t*>(s) + kSegmentHeader); }

// Turns a 28.4 coordinate into whole device units and applies the N-up transform. With scale 5000
// and offset 20, v = 1600 is 100 units and gives 100 * 5000 / 10000 + 20 = 70.
LONG MapCoord(const PDEV* pdev, FIX v, LONG offset) {
  // The shift rounds down, not toward zero: 31 (1.9375) gives 1 and -1 gives -1.
  LONG dev = v >> 4;
  int64_t scale = static_cast<uint32_t>(pdev->nupScale);
  // At full scale the function returns before the offset is added, so an offset has an effect only
  // together with a scale other than 10000.
  if (scale == 10000) return dev;
  return static_cast<LONG>(static_cast<int64_t>(dev) * scale / 10000 + offset);
}

// A difference of two positions, wrapped to 32 bits as the printer reads it.
LONG Diff(LONG a, LONG b) { return static_cast<LONG>(static_cast<int64_t>(a) - b); }

// The sum is taken in 64 bits, so two large coordinates cannot overflow. The division truncates
// toward zero: Mid(1, 2) is 1 and Mid(-1, -2) is -1.
FIX Mid(FIX a, FIX b) { return static_cast<FIX>((static_cast<int64_t>(a) + b) / 2); }

// A FLOATOBJ's value as a LONG: truncated, saturated, 0 for NaN.
LONG FloatToLong(FLOATOBJ v) {
  // NaN is the one value that differs from itself; casting it to an integer would be undefined.
  if (!(v == v)) return 0;
  // As a float this constant is 2147483648, so the test catches exactly the values too large for a
  // LONG.
  if (v >= 2147483647.0f) return 0x7FFFFFFF;
  if (v <= -2147483648.0f) return -0x7FFFFFFF - 1;
  return static_cast<LONG>(v);
}

// The fill brush and the outline strokes only apply to the opaque ROP2 codes.
bool OpaqueRop2(ULONG rop2) { return rop2 == R2_BLACK || rop2 == R2_NOTCOPYPEN || rop2 == R2_COPYPEN || rop2 == R2_WHITE; }

// "ltr" or "bzr" with the count, as the start of a run.
void BeginRun(StreamBatch& out, const char (&command)[4], ULONG count) {
  out.Put(command);
  out.Put(" ");
  out.Decimal(static_cast<int32_t>(count));
  out.Piece();
}
void EndRun(StreamBatch& out) {
  out.Put(";\n");
  out.Piece();
}

// " dx dy", the commonest piece of a path's lines: a curve has dozens.
void EmitPair(StreamBatch& out, LONG a, LONG b) {
  out.Put(" ");
  out.Decimal(a);
  out.Put(" ");
  out.Decimal(b);
  out.Piece();
}

// The step is the difference of two mapped positions, not a mapped difference, so rounding does
// not add up along a run. At scale 5000 the positions 1, 2, 3 map to 0, 1, 1, and the steps from 0
// are 0, 1, 0.
void EmitPoint(StreamBatch& out, PDEV* pdev, LONG* prevX, LONG* prevY, const POINTFIX& p) {
  LONG x = PathDeviceX(pdev, p.x), y = PathDeviceY(pdev, p.y);
  EmitPair(out, Diff(x, *prevX), Diff(y, *prevY));
  *prevX = x;
  *prevY = y;
}

// "mta X Y;\n", where a figure starts.
void MoveTo(StreamBatch& out, LONG x, LONG y) {
  out.Put("mta ");
  out.Decimal(x);
  out.Put(" ");
  out.Decimal(y);
  out.Put(";\n");
  out.Piece();
}

// "CMD N;\n" for the one-number commands of a path.
void PathCommand(StreamBatch& out, const char (&command)[4], int32_t n) {
  out.Put(command);
  out.Put(" ");
  out.Decimal(n);
  out.Put(";\n");
  out.Piece();
}

// A curve that does not bulge while one of its halves does (an S shape whose
// midpoint lies on the chord) is written as its two halves.
bool SplitsCurve(const POINTFIX p[4]) {
  if (BezierBulges(p)) return false;
  POINTFIX left[4], right[4];
  // Each half is measured against its own chord. A curve that already bulges as a whole has
  // returned above and is written unsplit.
  BezierHalves(p, left, right);
  return BezierBulges(right) || BezierBulges(left);
}

// Where a figure's blocks come from: the pool, or first a buffer of the
// caller's (a path written at once needs its figure only while it is written).
struct FigureMemory {
  uint8_t* buffer = nullptr;
  size_t size = 0, used = 0;

  // Cuts blocks off the caller's buffer one after another and turns to the pool for a block that
  // does not fit; a later, smaller block may still come from the buffer.
  void* Take(ULONG flags, ULONG bytes) {
    // Rounding up to 8 keeps the next block aligned (1030 bytes use 1032), provided the buffer
    // itself starts on an 8-byte boundary.
    size_t rounded = (static_cast<size_t>(bytes) + 7) & ~size_t{7};
    if (buffer && size - used >= rounded) {
      void* p = buffer + used;
      used += rounded;
      // Memory from the buffer may hold an earlier block's data or stack contents, so the zeroing
      // that EngAllocMem does for this flag has to be done by hand here.
      if (flags & FL_ZERO_MEMORY) std::memset(p, 0, bytes);
      return p;
    }
    return EngAllocMem(flags, bytes, kDriverPoolTag);
  }
  // The address decides: a block outside the buffer goes back to the pool, one inside is left
  // alone. Its space is not reused while this FigureMemory lives.
  void Give(void* p) {
    auto* b = static_cast<uint8_t*>(p);
    if (!buffer || b < buffer || b >= buffer + size) EngFreeMem(p);
  }
};

// Appends points to the figure's last segment, or a new one when the kind changes.
bool AppendPoints(FigureMemory& mem, PathFigure* f, ULONG kind, const POINTFIX* pts, ULONG n) {
  // A record that held just the start point gets here with n == 0 and adds no segment, so a figure
  // can have a start and a null first segment.
  if (n == 0) return true;
  PathSegment* s = f->last;
  if (!s || s->kind != kind) {
    s = nullptr;
  } else {
    // Worked out in 64 bits, so a huge point count cannot wrap and pass the capacity test.
    uint64_t need = static_cast<uint64_t>(s->used) + static_cast<uint64_t>(n) * sizeof(POINTFIX);
    if (need > s->capacity) {
      // This limit leaves room for rounding up to the next step without leaving the range of a
      // ULONG.
      if (need > 0x7FFFF000) return false;
      // With 1000 bytes used and 10 more points of 8 bytes, need is 1080 and the new block gets
      // 2048 bytes.
      ULONG cap = static_cast<ULONG>((need / kSegmentStep + 1) * kSegmentStep);
      auto* bigger = static_cast<PathSegment*>(mem.Take(0, cap));
      if (!bigger) return false;
      // Copies the header with its links, kind and count along with the points; capacity is the
      // one field that must differ and is set next.
      std::memcpy(bigger, s, s->used);
      bigger->capacity = cap;
      // The segment being replaced is the last one, so its predecessor (or the figure's first
      // pointer) and the figure's last pointer are the links to turn.
      if (bigger->previous) bigger->previous->next = bigger;
      else f->first = bigger;
      f->last = bigger;
      // The old block may be given back now that its contents are copied and no link leads to it.
      mem.Give(s);
      s = bigger;
    }
  }
  if (!s) {
    uint64_t need = kSegmentHeader + static_cast<uint64_t>(n) * sizeof(POINTFIX);
    if (need > 0x7FFFF000) return false;
    ULONG cap = static_cast<ULONG>((need / kSegmentStep + 1) * kSegmentStep);
    // Only the header is read before it is written: the points need no clearing.
    s = static_cast<PathSegment*>(mem.Take(0, cap));
    if (!s) return false;
    s->next = nullptr;
    s->count = 0;
    s->kind = kind;
    s->used = static_cast<ULONG>(kSegmentHeader);
    s->capacity = cap;
    // The link back has to be taken before f->last moves on to the new segment.
    s->previous = f->last;
    if (f->last) f->last->next = s;
    else f->first = s;
    f->last = s;
    ++f->segmentCount;
  }
  // Appends behind the points already there. count and used must grow together: used stays
  // kSegmentHeader plus count times the size of a point, which the growth test above relies on.
  std::memcpy(SegPoints(s) + s->count, pts, static_cast<size_t>(n) * sizeof(POINTFIX));
  s->count += n;
  s->used += n * static_cast<ULONG>(sizeof(POINTFIX));
  return true;
}

// Fill command of the current brush; FALSE for an unknown fill mode.
BOOL WriteFill(PDEV* pdev, FLONG options) {
  int32_t brush = BrushId(pdev);
  // Without a brush this is a success before the mode is looked at, so an unknown fill mode fails
  // only when there is something to fill with.
  if (brush == kNone) return TRUE;
  if (options != FP_ALTERNATEMODE && options != FP_WINDINGMODE) return FALSE;
  StreamLine line(pdev);  // phf e|n %d 1;
  line.Put(options == FP_ALTERNATEMODE ? "phf e " : "phf n ", 6);
  line.Decimal(brush);
  line.Put(" 1;\n");
  return TRUE;
}

// Strokes with the line style that the pen selection left in the draw cache, so SelectPen or
// SelectFillPen has to come first.
void WriteStroke(PDEV* pdev) {
  int32_t style = LineStyle(pdev);
  if (style == kNone) return;
  StreamLine line(pdev);  // phs %d 1;
  line.Put("phs ");
  line.Decimal(style);
  line.Put(" 1;\n");
}

// Marks the page as drawn on unless the brush leaves no mark.
void InkCheck(PDEV* pdev, BRUSHOBJ* pbo) {
  if (InkCheckPath(pdev, pbo, nullptr) == 0) GetJobState(pdev)->pageUntouched = 0;
}

// Gives the drawing bodies their block, or null when it does not validate or its output has
// already failed; they then return FALSE before writing. The flags are read only after validation.
PDEV* DrawingPdev(SURFOBJ* pso) {
  PDEV* pdev = pso ? reinterpret_cast<PDEV*>(pso->dhpdev) : nullptr;
  if (!BaseValidatePdev(pdev) || (pdev->flags & PDEV_OUTPUT_FAILED)) return nullptr;
  return pdev;
}

// Once a drawing body has started its output, each of its returns goes through here, so the colour
// mode is set back to none after failure as well as success.
BOOL Done(PDEV* pdev, BOOL result) {
  SetColourMode(pdev, kColourNone);
  return result;
}

// Enumerates a path record by record, with the point count after the
// figure's first point checked for Bezier records.
bool BezierRecordValid(const PATHDATA& pd) {
  if (!(pd.flags & PD_BEZIERS)) return true;
  ULONG n = pd.count;
  // The start point belongs to no curve. A record that begins a figure with 4 points holds one
  // curve and is valid; one with 3 points leaves 2 and is not.
  if ((pd.flags & PD_BEGINSUBPATH) && n > 0) --n;
  return n % 3 == 0;
}

// Calls fn(record, points) for every record of the path (the empty answer
// that ends an empty enumeration is not a record); false when fn stopped.
template <typename Fn>
bool ForEachRecord(PATHOBJ* ppo, Fn fn) {
  // Starting over each time lets the same path be walked repeatedly: to compare it, to write it
  // and to store it.
  PATHOBJ_vEnumStart(ppo);
  BOOL more;
  PATHDATA pd;
  do {
    more = PATHOBJ_bEnum(ppo, &pd);
    // A null point pointer counts as no points whatever the record's count says, so fn may use
    // pptfx whenever n is above 0.
    ULONG n = pd.pptfx ? pd.count : 0;
    if (n == 0 && pd.flags == 0 && !more) break;
    if (!fn(pd, n)) return false;
  } while (more);
  return true;
}

void ReleaseArrays(AllocList* pool, void* records, void* points) {
  if (!pool) return;
  AllocListRelease(pool, records);
  AllocListRelease(pool, points);
}

// Sets the last error and answers FALSE, so a caller can report and fail in one expression.
BOOL BezierError() {
  EngSetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

}  // namespace

// ---- Coordinates -------------------------------------------------------------------

LONG PathDeviceX(const PDEV* pdev, FIX x) { return MapCoord(pdev, x, pdev->nupOffsetX); }
LONG PathDeviceY(const PDEV* pdev, FIX y) { return MapCoord(pdev, y, pdev->nupOffsetY); }

// ---- Raster operations -------------------------------------------------------------

BOOL SetRop2(PDEV* pdev, ULONG mix) {
  // The whole mix is compared though its low byte alone is written, so 0x0D0D after 0x000D writes
  // the command again with the same operand.
  if (Cache(pdev).mix != mix) {
    StreamLine line(pdev);  // rop 2 #%X;
    line.Put("rop 2 #");
    line.Hex(mix & 0xFF);
    line.Put(";\n");
    Cache(pdev).mix = mix;
  }
  return TRUE;
}

// The cached value stands for what the printer was last sent, so it must change only along with a
// written command.
BOOL SetRop3(PDEV* pdev, ULONG rop3) {
  if (Cache(pdev).rop3 != rop3) {
    StreamPrintf(pdev, "rop 3 #%X;\n", rop3);
    Cache(pdev).rop3 = rop3;
  }
  return TRUE;
}

// A MIX carries the foreground code in its low byte and the background code in the next; the tests
// for opaque codes need the first one alone.
ULONG GetRop2(PDEV* pdev) { return Cache(pdev).mix & 0xFF; }

BOOL IsPathEscape(ULONG code) { return code == BEGIN_PATH || code == CLIP_TO_PATH || code == END_PATH; }

// ---- Figures -----------------------------------------------------------------------

namespace {

// The FigureMemory must be the one the figure was read with, as it tells buffer blocks from pool
// blocks. Null is accepted.
void FreeFigure(FigureMemory& mem, PathFigure* figure) {
  if (!figure) return;
  for (PathSegment* s = figure->first; s;) {
    // Read before the block is given back, since the segment may no longer be touched afterwards.
    PathSegment* next = s->next;
    mem.Give(s);
    s = next;
  }
  mem.Give(figure);
}

// Reads one figure from where the enumeration stands, so the caller must have started it. Stops at
// the record that ends the figure or at the end of the path. Null means that memory or the size
// limit failed; a figure without points comes back with hasStart false.
PathFigure* ReadFigure(FigureMemory& mem, PATHOBJ* ppo, BOOL* pMore) {
  auto* f = static_cast<PathFigure*>(mem.Take(FL_ZERO_MEMORY, sizeof(PathFigure)));
  bool ok = f != nullptr;
  BOOL more;
  PATHDATA pd;
  do {
    more = PATHOBJ_bEnum(ppo, &pd);
    const POINTFIX* pts = pd.pptfx;
    ULONG n = pts ? pd.count : 0;
    // After a failure the loop reads on without storing, so the enumeration still ends up at the
    // start of the next figure.
    if (ok && n > 0) {
      // The first point met becomes the start and is kept out of the segments, whether or not its
      // record carries PD_BEGINSUBPATH.
      if (!f->hasStart) {
        f->startX = pts[0].x;
        f->startY = pts[0].y;
        f->hasStart = true;
        ++pts;
        --n;
      }
      if (pd.flags & PD_BEZIERS) f->flags |= kFigureHasBeziers;
      // Neighbouring records of one kind merge into one segment, so a figure of line records alone
      // becomes a single run.
      ok = AppendPoints(mem, f, (pd.flags & PD_BEZIERS) ? kSegBeziers : kSegLines, pts, n);
    }
    if (pd.flags & PD_ENDSUBPATH) {
      if (ok && (pd.flags & PD_CLOSEFIGURE)) f->flags |= kFigureClosed;
      break;
    }
  } while (more);
  if (pMore) *pMore = more;
  if (!ok) {
    FreeFigure(mem, f);
    return nullptr;
  }
  return f;
}

}  // namespace

// Without a buffer all blocks come from the pool, so the figure outlives this call and must go to
// FreePathFigure.
PathFigure* BuildPathFigure(PATHOBJ* ppo, BOOL* pMore) {
  FigureMemory pool;
  return ReadFigure(pool, ppo, pMore);
}

// For figures from BuildPathFigure: with no buffer set, each block goes to EngFreeMem, which a
// figure read into a caller's buffer must not reach.
void FreePathFigure(PathFigure* figure) {
  FigureMemory pool;
  FreeFigure(pool, figure);
}

// Expects the points after the start. Three points, or four that return to the start, are treated
// as a four-sided figure, which is thin when one side has no length in device units. At scale 5000
// with no offset, a side from x = 2 to x = 3 maps to 1 and 1, so the answer is 1 if its y is equal
// too.
ULONG IsThinFigure(PDEV* pdev, FIX startX, FIX startY, ULONG count, const POINTFIX* points) {
  if (!points) return 0;
  bool rectangle = count == 3 || (count == 4 && points[3].x == startX && points[3].y == startY);
  // Other shapes are judged by their number of points alone: 8 points answer 1, 9 answer 0.
  if (!rectangle) return count <= 8 ? 1 : 0;
  LONG x[5], y[5];
  // The start fills both the first and the fifth place, so the loop below also tests the closing
  // side. A fourth point is not read, as it equals the start.
  x[0] = x[4] = PathDeviceX(pdev, startX);
  y[0] = y[4] = PathDeviceY(pdev, startY);
  for (int i = 0; i < 3; ++i) {
    x[i + 1] = PathDeviceX(pdev, points[i].x);
    y[i + 1] = PathDeviceY(pdev, points[i].y);
  }
  for (int i = 0; i < 4; ++i)
    if (x[i] == x[i + 1] && y[i] == y[i + 1]) return 1;
  return 0;
}

// ---- Bezier curves -----------------------------------------------------------------

void SplitBezier(const POINTFIX p[4], POINTFIX out[7]) {
  // Halves the curve by repeated midpoints. For x values 0, 16, 32, 48 the first row is 8, 24, 40,
  // the second 16, 32, and the middle of the curve is 24.
  POINTFIX m01{Mid(p[0].x, p[1].x), Mid(p[0].y, p[1].y)};
  POINTFIX m12{Mid(p[1].x, p[2].x), Mid(p[1].y, p[2].y)};
  POINTFIX m23{Mid(p[2].x, p[3].x), Mid(p[2].y, p[3].y)};
  POINTFIX m012{Mid(m01.x, m12.x), Mid(m01.y, m12.y)};
  POINTFIX m123{Mid(m12.x, m23.x), Mid(m12.y, m23.y)};
  POINTFIX mid{Mid(m012.x, m123.x), Mid(m012.y, m123.y)};
  // out[0] to out[3] is the first half and out[3] to out[6] the second; they share the middle
  // point.
  out[0] = p[0];
  out[1] = m01;
  out[2] = m012;
  out[3] = mid;
  out[4] = m123;
  out[5] = m23;
  out[6] = p[3];
}

void BezierHalves(const POINTFIX p[4], POINTFIX left[4], POINTFIX right[4]) {
  POINTFIX s[7];
  SplitBezier(p, s);
  for (int i = 0; i < 4; ++i) {
    left[i] = s[i];
    right[i] = s[i + 3];
  }
}

// Tells whether the curve's middle point lies more than 1.75 device units from the chord between
// its ends.
ULONG BezierBulges(const POINTFIX p[4]) {
  POINTFIX s[7];
  SplitBezier(p, s);
  const POINTFIX& mid = s[3];
  int64_t dx, dy;
  // A vertical chord has no finite slope, so the distance is the plain difference in x. A curve
  // that ends where it starts comes here too and is measured in x alone.
  if (p[3].x == p[0].x) {
    dx = static_cast<int64_t>(mid.x) - p[0].x;
    dy = 0;
  } else if (p[3].y == p[0].y) {
    // A slope of 0 would make the division 1 / m below infinite.
    dx = 0;
    dy = static_cast<int64_t>(mid.y) - p[0].y;
  } else {
    // Foot of the perpendicular from mid to the chord y = m x + b, in the
    // single precision of a FLOATOBJ, one rounding per operation.
    using F = FLOATOBJ;
    F m = static_cast<F>(static_cast<FLOATL>(static_cast<int64_t>(p[3].y) - p[0].y));
    m /= static_cast<F>(static_cast<FLOATL>(static_cast<int64_t>(p[3].x) - p[0].x));  // slope
    F b = static_cast<F>(p[0].x);
    b *= m;
    b = -b;
    b += static_cast<F>(p[0].y);                 // intercept of the chord
    F inv = static_cast<F>(1);
    inv /= m;                                    // 1 / slope
    F b2 = static_cast<F>(mid.x);
    b2 *= inv;
    b2 += static_cast<F>(mid.y);                 // intercept of the perpendicular
    // Solves m x + b = b2 - x / m, so x = (b2 - b) / (m + 1 / m). For a chord from (0, 0) to (16,
    // 16) and mid (0, 16), m is 1, b is 0, b2 is 16, and the foot is (8, 8).
    F x = b2;
    x -= b;
    F t = m;
    t += inv;
    x /= t;                                      // intersection x
    F y = x;
    y *= m;
    y += b;
    dx = static_cast<int64_t>(FloatToLong(x)) - mid.x;
    dy = static_cast<int64_t>(FloatToLong(y)) - mid.y;
  }
  // More than 1.75 device units (28 in 28.4) off the chord.
  if (dx > 28 || dx < -28 || dy > 28 || dy < -28) return 1;
  // 784 is 28 squared. Offsets of 20 and 20 give 800 and bulge, while 19 and 20 give 761 and do
  // not.
  return dx * dx + dy * dy > 784 ? 1 : 0;
}

namespace {

void EmitCurvePoints(StreamBatch& out, PDEV* pdev, LONG* pPrevX, LONG* pPrevY, const POINTFIX points[3]) {
  for (int i = 0; i < 3; ++i) EmitPoint(out, pdev, pPrevX, pPrevY, points[i]);
}

// Writes one curve, as its two halves when split.
void EmitCurve(StreamBatch& out, PDEV* pdev, LONG* pPrevX, LONG* pPrevY, const POINTFIX p[4], bool split) {
  if (split) {
    POINTFIX s[7];
    SplitBezier(p, s);
    // The second half needs no start of its own: its first point, s[3], is the last one written
    // here.
    EmitCurvePoints(out, pdev, pPrevX, pPrevY, s + 1);
    EmitCurvePoints(out, pdev, pPrevX, pPrevY, s + 4);
  } else {
    EmitCurvePoints(out, pdev, pPrevX, pPrevY, p + 1);
  }
}

}  // namespace

void EmitBezierPoints(PDEV* pdev, LONG* pPrevX, LONG* pPrevY, const POINTFIX points[3]) {
  StreamBatch out(pdev);
  EmitCurvePoints(out, pdev, pPrevX, pPrevY, points);
}

// Writes the points without a "bzr" head. It may write one curve or two, so the count the caller
// put out must come from CountBezierCurves, which makes the same split decision.
void EmitBezier(PDEV* pdev, LONG* pPrevX, LONG* pPrevY, FIX startX, FIX startY, const POINTFIX* points) {
  POINTFIX p[4] = {{startX, startY}, points[0], points[1], points[2]};
  StreamBatch out(pdev);
  EmitCurve(out, pdev, pPrevX, pPrevY, p, SplitsCurve(p));
}

// The number of curves as written: a split curve counts twice, so 6 points with one split curve
// give 3. Points beyond the last full group of three are not counted.
ULONG CountBezierCurves(PDEV*, ULONG count, FIX startX, FIX startY, const POINTFIX* points) {
  if (!points || count == 0) return 0;
  ULONG curves = count / 3;
  ULONG total = curves;
  POINTFIX prev{startX, startY};
  for (ULONG i = 0; i < curves; ++i) {
    POINTFIX p[4] = {prev, points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    if (SplitsCurve(p)) ++total;
    // The end of one curve is the start of the next; the split test needs the real start to judge
    // the chord.
    prev = p[3];
  }
  return total;
}

namespace {

// Writes one run of points after the previous point (28.4 and device).
void EmitRun(StreamBatch& out, PDEV* pdev, bool beziers, const POINTFIX* pts, ULONG n, POINTFIX* prevFix, LONG* prevX,
             LONG* prevY) {
  if (beziers) {
    // Which curves go as halves is worked out once, for the count and then
    // for the points (a run of up to kKnown curves; a longer one twice).
    constexpr ULONG kKnown = 64;
    // Filled in only when the run has at most kKnown curves; the loop that writes must read it
    // under that same condition.
    bool split[kKnown];
    const ULONG curves = n / 3;
    ULONG total = 0;
    if (curves <= kKnown) {
      POINTFIX prev = *prevFix;
      for (ULONG c = 0; c < curves; ++c) {
        POINTFIX p[4] = {prev, pts[3 * c], pts[3 * c + 1], pts[3 * c + 2]};
        split[c] = SplitsCurve(p);
        total += split[c] ? 2 : 1;
        prev = p[3];
      }
    } else {
      total = CountBezierCurves(pdev, n, prevFix->x, prevFix->y, pts);
    }
    // The count stands ahead of the points in the stream, so the splits must be settled before the
    // first point goes out.
    BeginRun(out, "bzr", total);
    for (ULONG c = 0; c < curves; ++c) {
      POINTFIX p[4] = {*prevFix, pts[3 * c], pts[3 * c + 1], pts[3 * c + 2]};
      EmitCurve(out, pdev, prevX, prevY, p, curves <= kKnown ? split[c] : SplitsCurve(p));
      *prevFix = p[3];
    }
  } else {
    BeginRun(out, "ltr", n);
    for (ULONG i = 0; i < n; ++i) EmitPoint(out, pdev, prevX, prevY, pts[i]);
    // A following Bezier run starts its first curve here. The test keeps an empty run from reading
    // before the array.
    if (n) *prevFix = pts[n - 1];
  }
  EndRun(out);
}

// The thin-figure form: unit steps unchanged, longer steps scaled.
void EmitThinRun(StreamBatch& out, PDEV* pdev, const PathFigure* f) {
  // One segment is enough: the caller takes this form only for figures without Beziers that have a
  // first segment, and line records merge into one.
  PathSegment* s = f->first;
  const POINTFIX* pts = SegPoints(s);
  int64_t scale = static_cast<uint32_t>(pdev->nupScale);
  BeginRun(out, "ltr", s->count);
  // Positions are followed in unscaled device units here, because the choice below depends on the
  // unscaled length of a step.
  LONG px = f->startX >> 4, py = f->startY >> 4;
  for (ULONG i = 0; i < s->count; ++i) {
    LONG x = pts[i].x >> 4, y = pts[i].y >> 4;
    int64_t d[2] = {static_cast<int64_t>(x) - px, static_cast<int64_t>(y) - py};
    // At scale 5000 a step of 1 stays 1, where scaling would make it 0 and lose the side; a step
    // of 10 becomes 5 and one of -2 becomes -1.
    for (int64_t& v : d)
      if (v < -1 || v > 1) v = v * scale / 10000;
    EmitPair(out, static_cast<LONG>(d[0]), static_cast<LONG>(d[1]));
    px = x;
    py = y;
  }
  EndRun(out);
}

// A path's text is made from its records and from these settings alone: a
// shape that is filled, outlined and stroked writes the same path three times
// in a row, and the text made the first time is written again. Small paths
// only; the texts are kept with the device block.
struct PathText {
  static constexpr ULONG kRecords = 16, kPoints = 64;
  struct Key {
    // Together with the records, the key must name everything the text depends on; a setting left
    // out would let a stale text be written.
    ULONG pathNumber;
    bool thinForm;  // whether a figure may take the thin form
    uint32_t nupScale;
    LONG nupX, nupY;
    ULONG records, points;
    // Compares the record and point counts as well, which lets Same compare the arrays with one
    // set of lengths.
    bool operator==(const Key&) const = default;
  };
  Key key;
  FLONG flags[kRecords];
  ULONG counts[kRecords];
  POINTFIX points[kPoints];
  // Set when the records were read completely. The text is filled in later, and EmitPath turns to
  // this entry only after that.
  bool valid;
  // Whether the text holds any run, so that writing it again can report the same answer to the
  // caller.
  bool written;
  size_t size;
  char text[StreamBatch::kSize];

  // Reads the path's records into the key; false when they do not fit.
  bool Read(PATHOBJ* ppo) {
    key.records = key.points = 0;
    PATHOBJ_vEnumStart(ppo);
    BOOL more;
    PATHDATA pd;
    do {
      more = PATHOBJ_bEnum(ppo, &pd);
      const ULONG n = pd.pptfx ? pd.count : 0;
      // Checked before anything is stored: the 17th record or the 65th point makes the path too
      // large to keep. key.points stays within kPoints, so the subtraction cannot wrap.
      if (key.records == kRecords || n > kPoints - key.points) return false;
      flags[key.records] = pd.flags;
      counts[key.records++] = n;
      if (n) std::memcpy(points + key.points, pd.pptfx, n * sizeof(POINTFIX));
      key.points += n;
    } while (more);
    return true;
  }
  // Compares just the part of each array in use, since the rest may be left from an earlier path.
  bool Same(const PathText& o) const {
    return o.valid && key == o.key && std::memcmp(flags, o.flags, key.records * sizeof flags[0]) == 0 &&
           std::memcmp(counts, o.counts, key.records * sizeof counts[0]) == 0 &&
           std::memcmp(points, o.points, key.points * sizeof points[0]) == 0;
  }
};

}  // namespace

// ---- Writing paths -----------------------------------------------------------------

BOOL EmitPath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten, ULONG fillMode) {
  bool written = false;
  StreamBatch out(pdev);
  // The last path written, and this one, kept with the block.
  struct Kept {
    PathText texts[2];
    int last;
  };
  // The two texts are allocated on first use and stay with the block. If that fails, the path is
  // still written, just without keeping its text.
  auto* kept = static_cast<Kept*>(Native(pdev).pathTexts);
  if (!kept && Native(pdev).pool) {
    kept = static_cast<Kept*>(AllocListAlloc(static_cast<AllocList*>(Native(pdev).pool), sizeof(Kept), true));
    Native(pdev).pathTexts = kept;
  }
  PathText scratch;
  int none = 0;
  int& last = kept ? kept->last : none;
  // The entry that is not the last one is filled, so the last text stays readable for the
  // comparison.
  PathText& next = kept ? kept->texts[1 - last] : scratch;
  // Cleared before the entry is overwritten, so that old text cannot be matched with new records.
  next.valid = false;
  // Needs a fill, a page scaled below 10000 and an opaque ROP2, so the caller must set the raster
  // operation before it writes the path.
  const bool thinForm =
      fillMode == 1 && static_cast<uint32_t>(pdev->nupScale) < 10000 && OpaqueRop2(GetRop2(pdev));
  if (kept && !out.pieces()) {
    next.key = PathText::Key{pathNumber, thinForm, static_cast<uint32_t>(pdev->nupScale), pdev->nupOffsetX,
                             pdev->nupOffsetY, 0, 0};
    if (next.Read(ppo)) {
      const PathText& prev = kept->texts[last];
      if (next.Same(prev)) {
        // last is not moved on a hit, so a third drawing of the same path finds the same text
        // again.
        out.Put(prev.text, prev.size);
        if (pWritten) *pWritten = prev.written ? 1 : 0;
        return TRUE;
      }
      next.valid = true;
    }
  }
  bool whole = true;  // every figure could be read
  PathCommand(out, "phb", static_cast<int32_t>(pathNumber));
  // Read has already walked the path, so the enumeration must start over.
  PATHOBJ_vEnumStart(ppo);
  BOOL more = TRUE;
  while (more) {
    // The figure is read into a buffer here (and the pool past its end).
    alignas(8) uint8_t buffer[2048];
    FigureMemory mem{buffer, sizeof buffer};
    PathFigure* f = ReadFigure(mem, ppo, &more);
    // The figure that could not be read is left out and the rest of the path is still written;
    // whole then keeps the incomplete text from being reused.
    if (!f) {
      whole = false;
      continue;
    }
    if (!f->hasStart) {
      FreeFigure(mem, f);
      continue;
    }
    MoveTo(out, PathDeviceX(pdev, f->startX), PathDeviceY(pdev, f->startY));
    bool thin = thinForm && !(f->flags & kFigureHasBeziers) && f->first &&
                IsThinFigure(pdev, f->startX, f->startY, f->first->count, SegPoints(f->first));
    if (thin) {
      EmitThinRun(out, pdev, f);
      written = true;
    } else {
      // Curves are split in 28.4 precision while steps are written in mapped units, so both forms
      // of the previous point are carried along.
      POINTFIX prevFix{f->startX, f->startY};
      LONG prevX = PathDeviceX(pdev, f->startX), prevY = PathDeviceY(pdev, f->startY);
      for (PathSegment* s = f->first; s; s = s->next) {
        EmitRun(out, pdev, s->kind == kSegBeziers, SegPoints(s), s->count, &prevFix, &prevX, &prevY);
        written = true;
      }
    }
    if (f->flags & kFigureClosed) {
      out.Put("phc;\n");
      out.Piece();
    }
    FreeFigure(mem, f);
  }
  // Stays 0 for a path that has start points but no runs, which makes PathStroke skip the stroke.
  if (pWritten) *pWritten = written ? 1 : 0;
  out.Put("phe;\n");
  if (next.valid && whole && out.whole()) {
    next.written = written;
    next.size = out.size();
    std::memcpy(next.text, out.text(), out.size());
    // Moved last, once text and size are in place. When the text is not kept, the entry is not the
    // last one and is cleared on the next call.
    last = 1 - last;
  }
  return TRUE;
}

// Writes the records as they come, one run for each, without merging them or using the thin form.
// On success it leaves the record and point counts for CachePath.
BOOL EmitStyledPath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten) {
  bool written = false;
  ULONG records = 0, points = 0;
  POINTFIX prevFix{0, 0};
  LONG prevX = 0, prevY = 0;
  StreamBatch out(pdev);
  PathCommand(out, "phb", static_cast<int32_t>(pathNumber));
  bool whole = ForEachRecord(ppo, [&](const PATHDATA& pd, ULONG n) {
    ++records;
    points += n;
    const POINTFIX* pts = pd.pptfx;
    if ((pd.flags & PD_BEGINSUBPATH) && n > 0) {
      prevFix = pts[0];
      prevX = PathDeviceX(pdev, pts[0].x);
      prevY = PathDeviceY(pdev, pts[0].y);
      MoveTo(out, prevX, prevY);
      ++pts;
      --n;
    }
    // Tested after the start point has been taken off. Runs of earlier records are already in the
    // output by now, so the failure is handled by ending the path, not by dropping it.
    if ((pd.flags & PD_BEZIERS) && n % 3 != 0) return false;
    if (n > 0) {
      EmitRun(out, pdev, (pd.flags & PD_BEZIERS) != 0, pts, n, &prevFix, &prevX, &prevY);
      written = true;
    }
    if ((pd.flags & PD_ENDSUBPATH) && (pd.flags & PD_CLOSEFIGURE)) {
      out.Put("phc;\n");
      out.Piece();
    }
    return true;
  });
  if (!whole) {
    BezierError();
    out.Put("rem path bzr parameter error;\n");
    out.Piece();
    out.Put("phe;\n");
    out.Piece();
    out.Put("phd;\n");
    if (pWritten) *pWritten = written ? 1 : 0;
    return FALSE;
  }
  if (pWritten) *pWritten = written ? 1 : 0;
  out.Put("phe;\n");
  out.Flush();
  JobState* js = GetJobState(pdev);
  // Until CachePath has run, these counts describe the new path while the cached arrays are still
  // the previous one's, so nothing may compare against the cache in between.
  js->pathRecordCount = records;
  js->pathPointCount = points;
  return TRUE;
}

// kPathNow is written on each call; another path number goes through the cache, and a path that
// matches writes nothing and leaves *pWritten at 0.
BOOL UpdatePath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten, ULONG fillMode) {
  if (pWritten) *pWritten = 0;
  if (pathNumber == kPathNow) return EmitPath(pdev, ppo, pathNumber, pWritten, fillMode);
  if (PathMatchesCache(pdev, ppo)) return TRUE;
  if (!EmitStyledPath(pdev, ppo, pathNumber, pWritten)) {
    // Part of a different path has been written, so the cached one must not match any more.
    FreePathCache(pdev);
    return FALSE;
  }
  // The result is not needed: the path is already written, and a failure just means that it is
  // written again next time.
  CachePath(pdev, ppo);
  return TRUE;
}

// ---- Path cache --------------------------------------------------------------------

void ResetPathCache(PDEV* pdev) { FreePathCache(pdev); }

// Pointers and counts are cleared together; PathMatchesCache takes the null arrays as no cached
// path.
void FreePathCache(PDEV* pdev) {
  JobState* js = GetJobState(pdev);
  JobStateNative& n = Native(pdev).job;
  ReleaseArrays(static_cast<AllocList*>(Native(pdev).pool), n.pathRecords, n.pathPoints);
  n.pathRecords = nullptr;
  n.pathPoints = nullptr;
  js->pathRecordCount = 0;
  js->pathPointCount = 0;
}

BOOL CachePath(PDEV* pdev, PATHOBJ* ppo) {
  JobState* js = GetJobState(pdev);
  // Copied now, because FreePathCache sets both counts to 0 before they are used to size the
  // arrays.
  ULONG records = js->pathRecordCount, points = js->pathPointCount;
  if (records > kPathCacheMaxRecords || points > kPathCacheMaxPoints) {
    FreePathCache(pdev);
    return FALSE;
  }
  auto* pool = static_cast<AllocList*>(Native(pdev).pool);
  // The arrays of the previous path go back to the pool first.
  FreePathCache(pdev);
  // At least one element is requested, so a null result means a failed allocation and not an empty
  // path.
  auto* recs = static_cast<CachedRecord*>(AllocListAlloc(pool, (records ? records : 1) * sizeof(CachedRecord), true));
  auto* pts = static_cast<POINTFIX*>(AllocListAlloc(pool, (points ? points : 1) * sizeof(POINTFIX), true));
  if (!recs || !pts) {
    ReleaseArrays(pool, recs, pts);
    return FALSE;
  }
  ULONG r = 0, p = 0;
  bool ok = ForEachRecord(ppo, [&](const PATHDATA& pd, ULONG n) {
    if (!BezierRecordValid(pd)) {
      BezierError();
      return false;
    }
    if (r >= records || n > points - p) return false;  // the path changed under us
    recs[r++] = CachedRecord{pd.flags, n};
    if (n) std::memcpy(pts + p, pd.pptfx, static_cast<size_t>(n) * sizeof(POINTFIX));
    p += n;
    return true;
  });
  // Fewer records or points than were counted is a mismatch too. The old path is already released,
  // so each failure from here leaves the cache empty.
  if (!ok || r != records || p != points) {
    ReleaseArrays(pool, recs, pts);
    return FALSE;
  }
  // Entered only after the copy is complete, so the cache does not show a half-filled path.
  Native(pdev).job.pathRecords = recs;
  Native(pdev).job.pathPoints = pts;
  js->pathRecordCount = records;
  js->pathPointCount = points;
  return TRUE;
}

BOOL PathMatchesCache(PDEV* pdev, PATHOBJ* ppo) {
  JobState* js = GetJobState(pdev);
  const JobStateNative& nat = Native(pdev).job;
  ULONG records = js->pathRecordCount, points = js->pathPointCount;
  const auto* recs = static_cast<const CachedRecord*>(nat.pathRecords);
  const auto* pts = static_cast<const POINTFIX*>(nat.pathPoints);
  // A path without records or points is not matched, even by an equally empty one.
  if (!recs || !pts || records == 0 || points == 0) return FALSE;
  ULONG r = 0, p = 0;
  bool matched = ForEachRecord(ppo, [&](const PATHDATA& pd, ULONG n) {
    // p does not pass points, so the subtraction cannot wrap, and a longer path stops here before
    // the arrays are read past their end.
    if (r >= records || n > points - p) return false;
    // BezierError answers FALSE, so this stops the enumeration with the last error set.
    if (!BezierRecordValid(pd)) return BezierError() != FALSE;
    if (recs[r].flags != pd.flags || recs[r].count != n) return false;
    if (n && std::memcmp(pts + p, pd.pptfx, static_cast<size_t>(n) * sizeof(POINTFIX)) != 0) return false;
    ++r;
    p += n;
    return true;
  });
  if (!matched) return FALSE;
  // A path that is only the start of the cached one is another path.
  return r == records && p == points;
}

// ---- Drawing bodies ----------------------------------------------------------------

BOOL PathFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL*, MIX mix, FLONG options) {
  PDEV* pdev = DrawingPdev(pso);
  if (!pdev) return FALSE;
  OutputBatch batch(pdev);
  JobState* js = GetJobState(pdev);
  SetClip(pdev, pco);
  if (js->watermarkDrawing) {
    // The watermark replaces the caller's mix. 0x09 is R2_MASKPEN, which is not an opaque code, so
    // that mode gets neither the thin form nor the outline below; 0x0D is R2_COPYPEN and can get
    // both.
    SetRop2(pdev, js->watermarkMode == 2 ? 0x0909 : 0x0D0D);
    if (pbo) DitherBrushForColour(pdev, SolidColour(pdev, pbo));
  } else {
    SetRop2(pdev, mix);
    SelectBrush(pdev, pbo);
  }
  ULONG written = 0;
  // Comes after SetRop2, since EmitPath reads the current ROP2 to decide on the thin form; the
  // last argument marks the path as a fill.
  UpdatePath(pdev, ppo, kPathNow, &written, 1);
  if (!WriteFill(pdev, options)) return Done(pdev, FALSE);
  // Strokes the path just filled once more, with a pen made from the fill brush and a width of 1.
  if (OpaqueRop2(GetRop2(pdev))) {
    LINEATTRS outline{};
    outline.fl = LA_STYLED;
    outline.iJoin = JOIN_MITER;
    outline.iEndCap = 2;
    outline.elWidth.l = 1;
    SelectFillPen(pdev, pbo, &outline);
    WriteStroke(pdev);
  }
  InkCheck(pdev, pbo);
  return Done(pdev, TRUE);
}

BOOL PathStroke(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL*, LINEATTRS* la,
                MIX mix) {
  PDEV* pdev = DrawingPdev(pso);
  if (!pdev) return FALSE;
  OutputBatch batch(pdev);
  SetClip(pdev, pco);
  SetRop2(pdev, mix);
  ULONG written = 0;
  // While clipSaved is 1 the path goes to kPathClip and through the path cache; otherwise it is
  // written at once.
  UpdatePath(pdev, ppo, GetJobState(pdev)->clipSaved == 1 ? kPathClip : kPathNow, &written, 0);
  SelectPen(pdev, pbo, la);
  if (written) {
    // The transform's kind goes to the debug output and does not change what is drawn.
    if (pxo) {
      switch (XFORMOBJ_iGetXform(pxo, nullptr)) {
        case GX_OFFSET: DriverDebugPrint("  GX_OFFSET\n"); break;
        case GX_SCALE: DriverDebugPrint("  GX_SCALE\n"); break;
        case GX_GENERAL: DriverDebugPrint("  GX_GENERAL\n"); break;
        default: break;
      }
    }
    WriteStroke(pdev);
    InkCheck(pdev, pbo);
  }
  return Done(pdev, TRUE);
}

BOOL PathStrokeFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ*, BRUSHOBJ* stroke, LINEATTRS* la,
                    BRUSHOBJ* fill, POINTL*, MIX mix, FLONG options) {
  PDEV* pdev = DrawingPdev(pso);
  if (!pdev) return FALSE;
  OutputBatch batch(pdev);
  SetClip(pdev, pco);
  SetRop2(pdev, mix);
  ULONG written = 0;
  // A fill mode of 0 rules out the thin form, so fill and stroke share the path with its steps
  // mapped in the usual way.
  UpdatePath(pdev, ppo, kPathNow, &written, 0);
  SelectBrush(pdev, fill);
  if (BrushId(pdev) != kNone) {
    // An unknown fill mode ends the call before the pen is selected, so the outline is not drawn
    // either.
    if (!WriteFill(pdev, options)) return Done(pdev, FALSE);
    InkCheck(pdev, fill);
  }
  // The fill may already be in the output when the pen fails; the call then answers FALSE without
  // a stroke.
  if (!SelectPen(pdev, stroke, la)) return Done(pdev, FALSE);
  if (LineStyle(pdev) != kNone) {
    WriteStroke(pdev);
    InkCheck(pdev, stroke);
  }
  return Done(pdev, TRUE);
}
