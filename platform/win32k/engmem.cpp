// Engine pool memory. Every live block is recorded with its pool tag, so that
// tests can count what a module still holds per tag and find leaks.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "win/platctl.h"
#include "win/winddi.h"

namespace {

struct PoolBlock {
  ULONG tag;
  ULONG size;
};

// The live blocks by address: open addressing with linear probing, so that
// recording a block allocates nothing beyond the table itself (which grows to
// twice the most blocks ever live at once).
class BlockTable {
 public:
  void Insert(void* p, PoolBlock b) {
    if ((count_ + 1) * 2 > slots_.size()) Grow();
    size_t i = Home(p);
    while (slots_[i].p && slots_[i].p != p) i = Next(i);
    if (!slots_[i].p) ++count_;
    slots_[i] = Slot{p, b};
  }

  // Forgets a block; false when the table does not hold it.
  bool Erase(void* p) {
    if (slots_.empty()) return false;
    size_t i = Home(p);
    while (slots_[i].p != p) {
      if (!slots_[i].p) return false;
      i = Next(i);
    }
    // Backward-shift deletion: the entries after the hole that may move into
    // it (their home does not lie between the hole and them) close it up.
    size_t hole = i;
    for (size_t j = Next(hole); slots_[j].p; j = Next(j)) {
      size_t home = Home(slots_[j].p);
      bool between = hole <= j ? (home > hole && home <= j) : (home > hole || home <= j);
      if (between) continue;
      slots_[hole] = slots_[j];
      hole = j;
    }
    slots_[hole] = Slot{};
    --count_;
    return true;
  }

  template <class F>
  void ForEach(F f) const {
    for (const Slot& s : slots_)
      if (s.p) f(s.b);
  }

 private:
  struct Slot {
    void* p = nullptr;
    PoolBlock b{};
  };

  size_t Home(const void* p) const {
    uint64_t h = reinterpret_cast<uintptr_t>(p);
    h = (h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
  }
  size_t Next(size_t i) const { return (i + 1) & (slots_.size() - 1); }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    count_ = 0;
    for (const Slot& s : old)
      if (s.p) Insert(s.p, s.b);
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
};

struct Pool {
  std::mutex mutex;
  BlockTable live;
  LONG failAfter = -1;  // allocations left before one fails; -1: never
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // never destroyed: modules may free blocks at exit
  return *pool;
}

#ifndef NDEBUG
// Fill of a block the caller did not ask to be zeroed, so that reading it
// before writing shows up rather than passing by luck.
constexpr unsigned char kUninitFill = 0xCD;
#endif

}  // namespace

extern "C" PVOID EngAllocMem(ULONG flags, ULONG cjMemSize, ULONG ulTag) {
  Pool& pool = ThePool();
  // A zero-byte request still yields a distinct block that EngFreeMem accepts.
  const size_t size = cjMemSize ? cjMemSize : 1;
  // A small zeroed block is cleared here: the heap's calloc passes by its
  // per-thread cache of free blocks and sorts its bins on every call of a
  // kilobyte or more. A large one comes zeroed from the system as it is.
  constexpr size_t kClearHere = 64 * 1024;
  void* p;
  if (!(flags & FL_ZERO_MEMORY)) {
    p = std::malloc(size);
  } else if (size <= kClearHere) {
    p = std::malloc(size);
    // (The barrier keeps the compiler from turning the pair back into calloc.)
    asm volatile("" : : "r"(p) : "memory");
    if (p) std::memset(p, 0, size);
  } else {
    p = std::calloc(1, size);
  }
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    // An allocation set to fail counts as an attempt whether or not the heap had room.
    bool refused = pool.failAfter == 0;
    if (pool.failAfter > 0) --pool.failAfter;
    if (refused || !p) {
      std::free(p);
      return nullptr;
    }
    pool.live.Insert(p, PoolBlock{ulTag, cjMemSize});
  }
#ifndef NDEBUG
  // Uninitialised memory has a fill that shows in a debug build; an optimised
  // build leaves it as it comes (a page image is megabytes).
  if (!(flags & FL_ZERO_MEMORY)) std::memset(p, kUninitFill, size);
#endif
  return p;
}

extern "C" VOID EngFreeMem(PVOID pv) {
  if (!pv) return;
  Pool& pool = ThePool();
  {
    std::lock_guard<std::mutex> lock(pool.mutex);
    // A pointer the pool never gave out (or gave out and took back) is left
    // alone: freeing it would corrupt the host heap.
    if (!pool.live.Erase(pv)) return;
  }
  std::free(pv);
}

extern "C" ULONG PlatEngBlockCount(ULONG tag) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  ULONG n = 0;
  pool.live.ForEach([&](const PoolBlock& block) {
    if (tag == 0 || block.tag == tag) ++n;
  });
  return n;
}

extern "C" void PlatEngFailAllocAfter(LONG count) {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.failAfter = count < 0 ? -1 : count;
}
