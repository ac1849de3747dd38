// Clipping of the QUILM2 writer.
#include "pdl/zqcmn/quilmnt/ztclip.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "base/alloclist.h"
#include "base/raster.h"
#include "pdl/zqcmn/pageplan.h"
#include "pdl/zqcmn/pagesetup.h"
#include "pdl/zqcmn/quilmnt/ztbrush.h"
#include "pdl/zqcmn/quilmnt/ztpath.h"
#include "pdl/zqcmn/staging.h"
#include "pdl/zqcmn/streamnt.h"
#include "pdl/zqcmn/tabcapture.h"
#include "pdl/zqcmn/tone.h"
#include "pdl/zqcmn/zqimage.h"
#include "pdl/zqcmn/ztfaxnt.h"
#include "settings/byteimage.h"
#include "settings/workmem.h"

// The list is only ever handled through these bytes: u32 count, RECTLs.
struct ClipRectList {
  uint32_t count;
};

namespace {

constexpr ULONG kEnumBatch = 10;

// The layout is the one `CLIPOBJ_bEnum` fills: a count followed directly by the rectangles.
struct RectBatch {
  ULONG c;
  RECTL r[kEnumBatch];
};

DrawCache& Cache(PDEV* pdev) { return GetJobState(pdev)->drawCache; }
AllocList* Pool(PDEV* pdev) { return static_cast<AllocList*>(Native(pdev).pool); }

// The rectangles begin right after the 4-byte count and take 16 bytes each, so ten need 164 bytes.
// `Rects` relies on the same layout.
size_t ListBytes(ULONG count) { return sizeof(uint32_t) + static_cast<size_t>(count) * sizeof(RECTL); }
RECTL* Rects(ClipRectList* list) { return reinterpret_cast<RECTL*>(reinterpret_cast<uint8_t*>(list) + 4); }

// A difference of two positions, wrapped to 32 bits as the printer reads it.
LONG Diff(LONG a, LONG b) { return static_cast<LONG>(static_cast<int64_t>(a) - b); }

bool SameRect(const RECTL& a, const RECTL& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Slots 0 and 1 keep the last rectangle their "cpc" defined.
RECTL SlotRect(PDEV* pdev, int32_t slot) {
  const CacheRect& c = Cache(pdev).clipRects[slot];
  return RECTL{c.left, c.top, c.right, c.bottom};
}

void PutSlotRect(PDEV* pdev, int32_t slot, const RECTL& r) {
  CacheRect& c = Cache(pdev).clipRects[slot];
  c.left = r.left;
  c.top = r.top;
  c.right = r.right;
  c.bottom = r.bottom;
}

void Widen(RECTL& u, const RECTL& r, bool first) {
  // The first rectangle replaces the start value; merging it with the zero rectangle would pull
  // the origin into every union.
  if (first) {
    u = r;
    return;
  }
  u.left = std::min(u.left, r.left);
  u.top = std::min(u.top, r.top);
  u.right = std::max(u.right, r.right);
  u.bottom = std::max(u.bottom, r.bottom);
}

// Writes one rectangle list: "cpb" with the union, one "csr" per rectangle
// relative to the one before, "cpe".
class RectListWriter {
 public:
  RectListWriter(PDEV* pdev, int32_t slot, RECTL bounds) : pdev_(pdev) {
    // `bounds` is the constructor's own copy, so mapping it leaves the caller's union alone. Its
    // left and top are the base for the first "csr".
    MapRect(pdev, &bounds);
    StreamPrintf(pdev, "cpb %d %d %d %d %d;\n", slot, bounds.left, bounds.top, bounds.right, bounds.bottom);
    prevX_ = bounds.left;
    prevY_ = bounds.top;
  }
  // Maps the rectangle in place and writes it.
  void Add(RECTL& r) {
    MapRect(pdev_, &r);
    LONG w = Diff(r.right, r.left), h = Diff(r.bottom, r.top);
    LONG dx = Diff(r.left, prevX_), dy = Diff(r.top, prevY_);
    // A height of 1 is left out of the command. After a mapped rectangle at (10, 10), one at (15,
    // 11) that is 20 wide and 1 high is written as "csr 5 1 20".
    if (h == 1) StreamPrintf(pdev_, "csr %d %d %d;\n", dx, dy, w);
    else StreamPrintf(pdev_, "csr %d %d %d %d;\n", dx, dy, w, h);
    prevX_ = r.left;
    prevY_ = r.top;
  }
  // The list is closed when the writer goes out of scope, so no other command may be written while
  // it lives.
  ~RectListWriter() { StreamPrintf(pdev_, "cpe;\n"); }

 private:
  PDEV* pdev_;
  LONG prevX_;
  LONG prevY_;
};

// Calls fn for every rectangle of the clip, read in batches of ten.
template <typename Fn>
void ForEachClipRect(CLIPOBJ* pco, Fn fn) {
  // Each call restarts the enumeration, so the same clip can be walked once for counting or bounds
  // and again for its rectangles.
  CLIPOBJ_cEnumStart(pco, TRUE, CT_RECTANGLES, CD_ANY, 0);
  RectBatch batch;
  BOOL more;
  do {
    batch.c = 0;
    more = CLIPOBJ_bEnum(pco, sizeof batch, reinterpret_cast<ULONG*>(&batch));
    // The count is limited to the size of the batch before it is used as an index. `fn` can end
    // the walk early by returning false.
    ULONG n = std::min<ULONG>(batch.c, kEnumBatch);
    for (ULONG i = 0; i < n; ++i)
      if (!fn(batch.r[i])) return;
  } while (more);
}

bool IsComplexRects(const CLIPOBJ* pco) { return pco->iDComplexity == DC_COMPLEX && pco->iMode == TC_RECTANGLES; }

// The rectangle clip of slot 0 or 1: defined when it changed.
void DefineRect(PDEV* pdev, int32_t slot, const RECTL& r, bool always) {
  // `always` is for a caller that must have the command written even when the slot's remembered
  // rectangle is the same.
  if (!always && SameRect(SlotRect(pdev, slot), r)) return;
  if (slot == kClipSlotPage) StreamPrintf(pdev, "cpc %d 0 0 %d %d;\n", slot, r.right, r.bottom);
  else StreamPrintf(pdev, "cpc %d %d %d %d %d;\n", slot, r.left, r.top, r.right, r.bottom);
  PutSlotRect(pdev, slot, r);
}

}  // namespace

// ---- Rectangle lists ---------------------------------------------------------------

ULONG ClipRectCount(const ClipRectList* list) { return list ? list->count : 0; }

RECTL* ClipRectAt(ClipRectList* list, ULONG i) { return list && i < list->count ? Rects(list) + i : nullptr; }

ULONG CountClipRects(CLIPOBJ* pco) {
  ULONG n = 0;
  // Counting stops at 16,777,215, which keeps the list at 268,435,444 bytes, within 32 bits.
  ForEachClipRect(pco, [&](const RECTL&) { return ++n < 0x00FFFFFF; });
  return n;
}

// Walks the clip twice, to size the block and then to fill it. Null means no rectangles or no
// memory, and the caller owns the list and returns it through `FreeClipRects`.
ClipRectList* GetClipRects(PDEV* pdev, CLIPOBJ* pco) {
  ULONG n = CountClipRects(pco);
  if (n == 0) return nullptr;
  auto* list = static_cast<ClipRectList*>(AllocListAlloc(Pool(pdev), ListBytes(n), true));
  if (!list) return nullptr;
  ULONG got = 0;
  RECTL* out = Rects(list);
  ForEachClipRect(pco, [&](const RECTL& r) {
    out[got++] = r;
    return got < n;  // never more than counted
  });
  // The number actually read is stored, as the second walk may deliver fewer than were counted.
  list->count = got;
  return list;
}

void FreeClipRects(PDEV* pdev, ClipRectList* list) {
  if (list && Pool(pdev)) AllocListRelease(Pool(pdev), list);
}

RECTL ClipRectsBounds(ClipRectList* list) {
  RECTL u{0, 0, 0, 0};
  for (ULONG i = 0; i < ClipRectCount(list); ++i) Widen(u, Rects(list)[i], i == 0);
  return u;
}

RECTL ClipObjBounds(CLIPOBJ* pco) {
  RECTL u{0, 0, 0, 0};
  bool first = true;
  ForEachClipRect(pco, [&](const RECTL& r) {
    Widen(u, r, first);
    first = false;
    return true;
  });
  return u;
}

BOOL EmitClipRects(PDEV* pdev, ClipRectList* list, int32_t slot) {
  RectListWriter w(pdev, slot, ClipRectsBounds(list));
  // `Add` maps the rectangles inside the list, so afterwards it holds mapped positions. Anything
  // that needs the original ones must copy them first.
  for (ULONG i = 0; i < ClipRectCount(list); ++i) w.Add(Rects(list)[i]);
  return TRUE;
}

BOOL EmitClipRectsEnum(PDEV* pdev, CLIPOBJ* pco, int32_t slot) {
  if (!pco || !IsComplexRects(pco)) return TRUE;
  // This way needs no memory for a list: one walk finds the union, which has to be written first,
  // and the second writes the rectangles.
  RectListWriter w(pdev, slot, ClipObjBounds(pco));
  ForEachClipRect(pco, [&](const RECTL& r) {
    RECTL m = r;
    w.Add(m);
    return true;
  });
  return TRUE;
}

// ---- Rectangle-list cache ------------------------------------------------------------

void ResetClipCache(PDEV* pdev) { FreeClipCache(pdev); }

void FreeClipCache(PDEV* pdev) {
  void*& cached = Native(pdev).job.clipList;
  if (cached && Pool(pdev)) AllocListRelease(Pool(pdev), cached);
  cached = nullptr;
  // The id is cleared with the block so that it does not outlive the list it stood for.
  GetJobState(pdev)->clipLastId = 0;
}

void StoreClipRects(PDEV* pdev, ULONG iUniq, const ClipRectList* list) {
  FreeClipCache(pdev);
  if (!list) return;
  size_t bytes = ListBytes(list->count);
  void* copy = AllocListAlloc(Pool(pdev), bytes, false);
  // If the copy fails the cache is left empty, so the next clip is simply written again.
  if (!copy) return;
  std::memcpy(copy, list, bytes);
  Native(pdev).job.clipList = copy;
  GetJobState(pdev)->clipLastId = iUniq;
}

BOOL ClipMatchesCache(PDEV* pdev, ULONG iUniq, const ClipRectList* list) {
  const auto* cached = static_cast<const ClipRectList*>(Native(pdev).job.clipList);
  // Nothing cached matches nothing, whatever the id (0 is no id at all).
  if (!cached || !list) return FALSE;
  // An equal nonzero id settles the match without looking at the rectangles. Otherwise equal
  // contents also match, so a clip with a new id need not be sent again.
  if (iUniq != 0 && iUniq == GetJobState(pdev)->clipLastId) return TRUE;
  if (cached->count != list->count) return FALSE;
  return std::memcmp(cached, list, ListBytes(list->count)) == 0;
}

// ---- Making the clip current ---------------------------------------------------------

void SetClipSelect(PDEV* pdev, int32_t slot) {
  if (Cache(pdev).clipSlot == slot) return;
  StreamPrintf(pdev, "cps %d;\n", slot);
  Cache(pdev).clipSlot = slot;
}

// Defines the clip in the slot for its kind, if the printer does not hold it already, and then
// selects that slot. On a path failure it returns before the selection, which stays as it was.
BOOL SetClip(PDEV* pdev, CLIPOBJ* pco) {
  JobState* js = GetJobState(pdev);
  if (js->clipSaved == 1) return TRUE;
  const RECTL page{0, 0, js->pageWidth, js->pageHeight};
  int32_t slot = kClipSlotPage;
  if (!pco) {
    DefineRect(pdev, kClipSlotPage, page, false);
  } else if (pco == kClipWholeArea) {
    DefineRect(pdev, kClipSlotPage, RECTL{0, 0, 10000, 10000}, true);
  } else if (pco->iDComplexity == DC_RECT) {
    RECTL r = pco->rclBounds;
    MapRectOpaque(pdev, &r);
    if (!SameRect(r, page)) {
      slot = kClipSlotRect;
      DefineRect(pdev, kClipSlotRect, r, false);
    }
  } else if (pco->iDComplexity == DC_COMPLEX && pco->iMode == TC_PATHOBJ) {
    PATHOBJ* ppo = CLIPOBJ_ppoGetPath(pco);
    if (!ppo) {
      DriverDebugPrint("%s (%d): %s failed.\n", SourceFileName(__FILE__), __LINE__, "CLIPOBJ_ppoGetPath");
      return FALSE;
    }
    BOOL ok = UpdatePath(pdev, ppo, kPathClip, nullptr, 0);
    if (ok) StreamPrintf(pdev, "cpp %d %d %s;\n", kPathClip, kClipSlotPath, "e");
    // The path from `CLIPOBJ_ppoGetPath` belongs to the driver and is deleted before the result is
    // tested, so the failure return does not leak it.
    EngDeletePath(ppo);
    if (!ok) {
      DriverDebugPrint("%s (%d): %s failed.\n", SourceFileName(__FILE__), __LINE__, "UpdatePath");
      return FALSE;
    }
    slot = kClipSlotPath;
  } else if (IsComplexRects(pco)) {
    slot = kClipSlotRects;
    ClipRectList* list = GetClipRects(pdev, pco);
    if (list) {
      if (!ClipMatchesCache(pdev, pco->iUniq, list)) {
        FreeClipCache(pdev);
        // The copy must be stored before the list is written, since writing maps the rectangles in
        // place. Stored afterwards, the cache would hold mapped positions and compare wrongly with
        // the next clip.
        StoreClipRects(pdev, pco->iUniq, list);
        EmitClipRects(pdev, list, kClipSlotRects);
      }
      FreeClipRects(pdev, list);
    } else {
      EmitClipRectsEnum(pdev, pco, kClipSlotRects);
      // The printer's list has just been replaced without a copy being kept, so the old cached
      // list must not match any more.
      FreeClipCache(pdev);
    }
  }
  SetClipSelect(pdev, slot);
  return TRUE;
}

void ClipRestore(PDEV* pdev) { SetClipSelect(pdev, kClipSlotPage); }

void ClipFromPath(PDEV* pdev) {
  SetClipSelect(pdev, kClipSlotPath);
  // The escape discards path 3 right after this: the cached copy no longer
  // describes what the printer holds.
  FreePathCache(pdev);
}

// ---- Page transforms -----------------------------------------------------------------

PageTransform* MakePageTransform(LONG x, LONG y, LONG percent) {
  if (percent < 1) return nullptr;
  auto* t = static_cast<PageTransform*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(PageTransform), kDriverPoolTag));
  if (!t) return nullptr;
  // The scale is in hundredths of a percent: 100 percent is stored as 10000.
  t->scale = static_cast<uint32_t>(percent) * 100;
  t->offsetX = x;
  t->offsetY = y;
  return t;
}

void FreePageTransform(PageTransform* transform) {
  if (transform) EngFreeMem(transform);
}

// Takes over `transform`, installs its values and returns a new block with the old ones. If that
// block cannot be had, nothing changes and the same pointer comes back, still the caller's to
// free.
PageTransform* SwapPageTransform(PDEV* pdev, PageTransform* transform) {
  if (!transform) return nullptr;
  // The 1 percent just satisfies the check for a valid scale; all three fields are overwritten
  // below.
  PageTransform* previous = MakePageTransform(0, 0, 1);
  if (!previous) return transform;
  previous->scale = pdev->nupScale;
  previous->offsetX = pdev->nupOffsetX;
  previous->offsetY = pdev->nupOffsetY;
  pdev->nupScale = transform->scale;
  pdev->nupOffsetX = transform->offsetX;
  pdev->nupOffsetY = transform->offsetY;
  FreePageTransform(transform);
  return previous;
}

BOOL SetUnscaledClip(PDEV* pdev, const RECTL* rect) {
  if (!rect) return SetClip(pdev, nullptr);
  PageTransform* identity = MakePageTransform(0, 0, 100);
  PageTransform* kept = SwapPageTransform(pdev, identity);
  // Getting `identity` itself back means the swap did not happen, and null means it could not be
  // allocated. Only a different block holds the page's saved values.
  bool swapped = kept && kept != identity;
  if (!swapped) {
    // The identity could not be installed: keep the block's transform.
    FreePageTransform(kept);
    kept = nullptr;
  }
  CLIPOBJ clip{};
  clip.iDComplexity = DC_RECT;
  clip.iMode = TC_RECTANGLES;
  clip.rclBounds = *rect;
  BOOL ok = SetClip(pdev, &clip);
  // The page's values are restored whether or not `SetClip` succeeded, so its result is kept in
  // `ok` until the end.
  if (swapped) {
    PageTransform* back = SwapPageTransform(pdev, kept);
    if (back == kept) {
      // No block for the swap: put the saved values back directly.
      pdev->nupScale = kept->scale;
      pdev->nupOffsetX = kept->offsetX;
      pdev->nupOffsetY = kept->offsetY;
    }
    // `back` is either the block with the identity values or, after a failed swap, `kept` itself;
    // both cases leave exactly one block to free.
    FreePageTransform(back);
  }
  return ok;
}
