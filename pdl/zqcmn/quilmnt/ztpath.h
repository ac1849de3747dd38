// Paths of the QUILM2 writer: path objects turned into "phb"/"mta"/"ltr"/
// "bzr"/"phc"/"phe" lines, the fill and stroke bodies, the cache of the last
// clip path and the raster-operation state ("rop 2", "rop 3").
#pragma once
#include "base/pdev.h"
#include "win/winddi.h"

// Path numbers of "phb": a path used at once, and the path kept for clipping.
inline constexpr ULONG kPathNow = 1;
inline constexpr ULONG kPathClip = 3;

// Segment kinds of a figure.
inline constexpr ULONG kSegLines = 1911;
inline constexpr ULONG kSegBeziers = 819;

// The cached path may hold at most this many records and points.
inline constexpr ULONG kPathCacheMaxRecords = 128;
inline constexpr ULONG kPathCacheMaxPoints = 8000;

// A run of points of one kind (28.4), in a block that grows in 1024-byte steps.
struct PathSegment {
  PathSegment* next;
  PathSegment* previous;
  ULONG kind;        // kSegLines or kSegBeziers
  ULONG count;       // points
  ULONG used;        // bytes of the block in use
  ULONG capacity;    // bytes of the block
  POINTFIX points[1];
};

// One figure of a path: a PD_BEGINSUBPATH ... PD_ENDSUBPATH run of records.
inline constexpr ULONG kFigureHasBeziers = 1;
inline constexpr ULONG kFigureClosed = 16;
struct PathFigure {
  ULONG flags;
  ULONG segmentCount;
  FIX startX;
  FIX startY;
  PathSegment* first;
  PathSegment* last;
  bool hasStart;
};

// Drawing bodies (after the common pre-step).
BOOL PathFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, BRUSHOBJ* pbo, POINTL* brushOrg, MIX mix, FLONG options);
BOOL PathStroke(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* pbo, POINTL* brushOrg,
                LINEATTRS* la, MIX mix);
BOOL PathStrokeFill(SURFOBJ* pso, PATHOBJ* ppo, CLIPOBJ* pco, XFORMOBJ* pxo, BRUSHOBJ* stroke, LINEATTRS* la,
                    BRUSHOBJ* fill, POINTL* brushOrg, MIX mix, FLONG options);

// Writes a path: number 1 figure by figure, any other number record by record
// through the path cache (nothing is written when it matches the cache).
// *pWritten (may be null) is 1 when a line or curve point was written.
// fillMode 1 enables the thin-figure rule of fills. FALSE: a malformed path.
BOOL UpdatePath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten, ULONG fillMode);
BOOL EmitPath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten, ULONG fillMode);
BOOL EmitStyledPath(PDEV* pdev, PATHOBJ* ppo, ULONG pathNumber, ULONG* pWritten);

// Reads the records of the next figure; *pMore: records remain. Null when
// the figure's memory cannot be had (its records are still consumed).
PathFigure* BuildPathFigure(PATHOBJ* ppo, BOOL* pMore);
void FreePathFigure(PathFigure* figure);

// 1 when a filled figure is so thin that scaling would make it vanish.
ULONG IsThinFigure(PDEV* pdev, FIX startX, FIX startY, ULONG count, const POINTFIX* points);

// Bezier curves: p[0] is the previous point, p[1..3] the control points.
ULONG CountBezierCurves(PDEV* pdev, ULONG count, FIX startX, FIX startY, const POINTFIX* points);
void EmitBezier(PDEV* pdev, LONG* pPrevX, LONG* pPrevY, FIX startX, FIX startY, const POINTFIX* points);
void SplitBezier(const POINTFIX p[4], POINTFIX out[7]);  // p0 m01 m012 mid m123 m23 p3
void BezierHalves(const POINTFIX p[4], POINTFIX left[4], POINTFIX right[4]);
ULONG BezierBulges(const POINTFIX p[4]);
void EmitBezierPoints(PDEV* pdev, LONG* pPrevX, LONG* pPrevY, const POINTFIX points[3]);

// A 28.4 coordinate as a device position through the N-up page transform.
LONG PathDeviceX(const PDEV* pdev, FIX x);
LONG PathDeviceY(const PDEV* pdev, FIX y);

// The cache of the last path written with a number other than 1.
void ResetPathCache(PDEV* pdev);
void FreePathCache(PDEV* pdev);
BOOL CachePath(PDEV* pdev, PATHOBJ* ppo);
BOOL PathMatchesCache(PDEV* pdev, PATHOBJ* ppo);

// Raster operations: written only when they change.
BOOL SetRop2(PDEV* pdev, ULONG mix);
BOOL SetRop3(PDEV* pdev, ULONG rop3);
ULONG GetRop2(PDEV* pdev);  // the foreground ROP2 (low byte of the cached mix)

// BEGIN_PATH, CLIP_TO_PATH and END_PATH.
BOOL IsPathEscape(ULONG code);
