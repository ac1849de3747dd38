/*
 * Hands out zeroed global memory by its locked pointer; release recovers the handle through
 * GlobalHandle, so callers keep none.
 */
#include "settings/locked_block.h"

#include "win/kernel32.h"

void* AllocLockedBlock(size_t size) {
  HGLOBAL h = GlobalAlloc(GHND, size);
  if (!h) return nullptr;
  void* p = GlobalLock(h);
  if (!p) GlobalFree(h);
  return p;
}

void FreeLockedBlock(void* p) {
  if (!p) return;
  HGLOBAL h = GlobalHandle(p);
  if (!h) return;
  GlobalUnlock(h);
  GlobalFree(h);
}
