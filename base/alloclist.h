// The allocation list of a PDEV: engine pool blocks (tag "Dqxd") tied to the
// life of the device block. The list's head cell points to the newest block;
// every block starts with a link to the next older one, followed by the
// caller's bytes. Freeing the list frees every block still on it, so a block
// the job forgot to release is not lost when the PDEV goes.
#pragma once
#include <cstddef>

#include "win/windef.h"

struct AllocBlock;
// The head cell: the newest block, null when the list is empty.
using AllocList = AllocBlock*;

// A new, empty list in its own pool block; null when the pool is exhausted.
AllocList* AllocListCreate(void);

// A block of n usable bytes put in front of the list, zero-filled only when
// `zero` is set. Null when the list is null, n is too large for one pool
// block or the pool is exhausted. The address is aligned for any type.
void* AllocListAlloc(AllocList* head, size_t n, bool zero = false);

// Unlinks and frees the block whose usable address is p; a pointer that is
// not on the list (or null) changes nothing.
void AllocListRelease(AllocList* head, void* p);

// Frees every block of the list, then the head cell; null is ignored.
void AllocListFree(AllocList* head);
