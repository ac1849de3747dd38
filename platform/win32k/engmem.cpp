// Engine pool memory. Every live block is recorded with its pool tag, so that
// tests can count what a module still holds per tag and find leaks.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/platctl.h"
#include "win/winddi.h"

namespace {

struct PoolBlock {
  ULONG tag;
  ULONG size;
};

struct Pool {
  std::mutex mutex;
  std::unordered_map<void*, PoolBlock> live;
  LONG failAfter = -1;  // allocations left before one fails; -1: never
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: modules may free blocks at exit
  return *pool;
}

// Fill of a block the caller did not ask to be zeroed, so that reading it
// before writing shows up rather than passing by luck.
constexpr unsigned char kUninitFill = 0xCD;

}  // namespace

extern "C" PVOID EngAllocMem(ULONG flags, ULONG cjMemSize, ULONG ulTag) {
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    if (pool.failAfter == 0) return nullptr;
    if (pool.failAfter > 0) --pool.failAfter;
  }
  // A zero-byte request still yields a distinct block that EngFreeMem accepts.
  const size_t size = cjMemSize ? cjMemSize : 1;
  void* p = (flags & FL_ZERO_MEMORY) ? std::calloc(1, size) : std::malloc(size);
  if (!p) return nullptr;
#ifndef NDEBUG
  // Uninitialised memory has a fill that shows in a debug build; an optimised
  // build leaves it as it comes (a page image is megabytes).
  if (!(flags & FL_ZERO_MEMORY)) std::memset(p, kUninitFill, size);
#endif
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.live[p] = PoolBlock{ulTag, cjMemSize};
  return p;
}

extern "C" VOID EngFreeMem(PVOID pv) {
  if (!pv) return;
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    auto it = pool.live.find(pv);
    // A pointer the pool never gave out (or gave out and took back) is left
    // alone: freeing it would corrupt the host heap.
    if (it == pool.live.end()) return;
    pool.live.erase(it);
  }
  std::free(pv);
}

extern "C" ULONG PlatEngBlockCount(ULONG tag) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  ULONG n = 0;
  for (const auto& [ptr, block] : pool.live)
    if (tag == 0 || block.tag == tag) ++n;
  return n;
}

extern "C" void PlatEngFailAllocAfter(LONG count) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.failAfter = count < 0 ? -1 : count;
}
