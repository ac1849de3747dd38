/*
 * Keeps a singly linked chain of pool blocks whose link sits in front of the caller's bytes.
 * Allocation pushes at the head, release searches for one block, and freeing consumes the chain
 * and then its head cell. Nothing here takes a lock.
 */
#include "base/alloclist.h"

#include <cstddef>
#include <limits>

#include "settings/workmem.h"
#include "win/winddi.h"

struct AllocBlock {
  AllocBlock* older;
};

namespace {

// The usable bytes start one maximal alignment after the link, so a block
// can hold any type.
constexpr size_t kHeader = alignof(std::max_align_t) > sizeof(AllocBlock) ? alignof(std::max_align_t)
                                                                          : sizeof(AllocBlock);

void* Usable(AllocBlock* b) { return reinterpret_cast<unsigned char*>(b) + kHeader; }

}  // namespace

AllocList* AllocListCreate(void) {
  // Zero-filled memory makes the head cell null, which is the empty list.
  auto* head = static_cast<AllocList*>(EngAllocMem(FL_ZERO_MEMORY, sizeof(AllocList), kDriverPoolTag));
  return head;
}

void* AllocListAlloc(AllocList* head, size_t n, bool zero) {
  // Subtracting kHeader from the limit keeps the test itself from wrapping.
  if (!head || n > std::numeric_limits<ULONG>::max() - kHeader) return nullptr;
  auto* b = static_cast<AllocBlock*>(
      EngAllocMem(zero ? FL_ZERO_MEMORY : 0, static_cast<ULONG>(n + kHeader), kDriverPoolTag));
  if (!b) return nullptr;
  b->older = *head;
  *head = b;
  return Usable(b);
}

void AllocListRelease(AllocList* head, void* p) {
  if (!head || !p) return;
  // link addresses the cell that points to the current block, so unlinking the newest needs no
  // special case.
  for (AllocBlock** link = head; *link; link = &(*link)->older) {
    AllocBlock* b = *link;
    if (Usable(b) == p) {
      *link = b->older;
      EngFreeMem(b);
      return;
    }
  }
}

void AllocListFree(AllocList* head) {
  if (!head) return;
  for (AllocBlock* b = *head; b;) {
    // Read before the free, since the link lies inside the block.
    AllocBlock* older = b->older;
    EngFreeMem(b);
    b = older;
  }
  *head = nullptr;
  EngFreeMem(head);
}
