// Global memory blocks that stay locked for their whole life and are known
// only by their pointer.
#pragma once
#include <cstddef>

// A zero-filled moveable block, locked; null when it cannot be had.
void* AllocLockedBlock(size_t size);
// GlobalUnlock and GlobalFree of a block given by its locked pointer; a null
// pointer is ignored.
void FreeLockedBlock(void* p);
