/*
 * Chooses the allocator at compile time; a block must go back through the WorkFree of the same
 * build, since the two memory sources do not mix.
 */
#include "settings/workmem.h"

#include <limits>

#if ZT735_KERNEL_MODE
#include "win/winddi.h"
#else
#include "win/kernel32.h"
#endif

void* WorkAlloc(size_t bytes) {
#if ZT735_KERNEL_MODE
  // A larger size would be cut by the ULONG cast and yield too small a block.
  if (bytes > std::numeric_limits<ULONG>::max()) return nullptr;
  return EngAllocMem(FL_ZERO_MEMORY, static_cast<ULONG>(bytes), kDriverPoolTag);
#else
  return GlobalAlloc(GPTR, static_cast<SIZE_T>(bytes));
#endif
}

void WorkFree(void* block) {
  if (!block) return;
#if ZT735_KERNEL_MODE
  EngFreeMem(block);
#else
  GlobalFree(block);
#endif
}
