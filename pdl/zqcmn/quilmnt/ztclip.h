// Clipping of the QUILM2 writer: the engine's clip region made current in
// the printer's numbered clip slots ("cpc", "cpp", "cpb"/"csr"/"cpe"),
// each defined only when its content changed and selected with "cps".
#pragma once
#include <cstdint>

#include "base/pdev.h"
#include "win/winddi.h"

// Clip slots.
inline constexpr int32_t kClipSlotPage = 0;
inline constexpr int32_t kClipSlotRect = 1;
inline constexpr int32_t kClipSlotPath = 3;
inline constexpr int32_t kClipSlotRects = 4;

// The clip object value that stands for the 10000 x 10000 area.
inline CLIPOBJ* const kClipWholeArea = reinterpret_cast<CLIPOBJ*>(static_cast<uintptr_t>(0xFFFFFFFF));

// Makes the clip current: null is the page, kClipWholeArea the 10000 x 10000
// area. Changes nothing while the CLIP_TO_PATH escape holds the clip.
BOOL SetClip(PDEV* pdev, CLIPOBJ* pco);
// "cps" when the slot differs from the selected one.
void SetClipSelect(PDEV* pdev, int32_t slot);
// A rectangle clip set without the N-up page transform (null: the page).
BOOL SetUnscaledClip(PDEV* pdev, const RECTL* rect);
// The CLIP_TO_PATH escape: back to the page's clip, and the clip of path 3.
void ClipRestore(PDEV* pdev);
void ClipFromPath(PDEV* pdev);

// A clip's rectangles: u32 count, then count RECTLs (the ENUMRECTS layout).
struct ClipRectList;
ClipRectList* GetClipRects(PDEV* pdev, CLIPOBJ* pco);  // null: no rectangles or no memory
void FreeClipRects(PDEV* pdev, ClipRectList* list);
ULONG ClipRectCount(const ClipRectList* list);
RECTL* ClipRectAt(ClipRectList* list, ULONG i);
ULONG CountClipRects(CLIPOBJ* pco);
RECTL ClipRectsBounds(ClipRectList* list);
RECTL ClipObjBounds(CLIPOBJ* pco);
BOOL EmitClipRects(PDEV* pdev, ClipRectList* list, int32_t slot);
BOOL EmitClipRectsEnum(PDEV* pdev, CLIPOBJ* pco, int32_t slot);

// The cache of the last rectangle-list clip.
void ResetClipCache(PDEV* pdev);
void FreeClipCache(PDEV* pdev);
void StoreClipRects(PDEV* pdev, ULONG iUniq, const ClipRectList* list);
BOOL ClipMatchesCache(PDEV* pdev, ULONG iUniq, const ClipRectList* list);

// A saved N-up page transform.
struct PageTransform {
  uint32_t scale;  // 1/10000
  int32_t offsetX;
  int32_t offsetY;
};
PageTransform* MakePageTransform(LONG x, LONG y, LONG percent);  // null for a percent below 1
void FreePageTransform(PageTransform* transform);
// Installs `transform` in the block and frees it; answers a new block with
// the block's previous transform (the given one, block unchanged, when that
// cannot be had).
PageTransform* SwapPageTransform(PDEV* pdev, PageTransform* transform);
