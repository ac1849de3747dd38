// Global memory blocks. A fixed block's handle is its address; a moveable
// block's handle is the address of its bookkeeping record, never the data, so
// GlobalHandle can map a locked pointer back to its handle.
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "win/kernel32.h"

namespace {

struct Block {
  void* data = nullptr;
  size_t size = 0;
  bool moveable = false;
  unsigned locks = 0;
};

struct Heap {
  std::mutex mutex;
  std::unordered_map<void*, Block*> byHandle;  // handle -> block
  std::unordered_map<void*, Block*> byData;    // data address -> block
};

Heap& TheHeap() {
  static Heap* heap = new Heap;  // lives until exit: blocks may be freed from static destructors
  return *heap;
}

void* HandleOf(Block* b) { return b->moveable ? static_cast<void*>(b) : b->data; }

// The block of a handle; a handle this heap did not give sets ERROR_INVALID_HANDLE.
Block* Find(Heap& heap, HGLOBAL h) {
  auto it = heap.byHandle.find(h);
  if (it != heap.byHandle.end()) return it->second;
  SetLastError(ERROR_INVALID_HANDLE);
  return nullptr;
}

void* AllocData(size_t n, bool zero) {
  // A zero-byte fixed block still gets a unique address.
  return zero ? std::calloc(n ? n : 1, 1) : std::malloc(n ? n : 1);
}

}  // namespace

extern "C" HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  Block* b = new Block;
  b->moveable = (uFlags & GMEM_MOVEABLE) != 0;
  b->size = dwBytes;
  // A moveable block of zero bytes has a handle but no memory (it locks to null).
  if (!(b->moveable && dwBytes == 0)) {
    b->data = AllocData(dwBytes, (uFlags & GMEM_ZEROINIT) != 0);
    if (!b->data) {
      delete b;
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
  }
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  heap.byHandle[HandleOf(b)] = b;
  if (b->data) heap.byData[b->data] = b;
  return HandleOf(b);
}

extern "C" HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  Block* b = Find(heap, hMem);
  if (!b) return nullptr;
  if (uFlags & GMEM_MODIFY) return hMem;
  // The data may move when the block is moveable and unlocked, or when the caller allows it.
  bool mayMove = (b->moveable && b->locks == 0) || (uFlags & GMEM_MOVEABLE);
  if (dwBytes > b->size && !mayMove) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  if (dwBytes > b->size || (b->data == nullptr)) {
    void* fresh = AllocData(dwBytes, false);
    if (!fresh) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return nullptr;
    }
    if (b->data) std::memcpy(fresh, b->data, b->size);
    if (uFlags & GMEM_ZEROINIT) std::memset(static_cast<char*>(fresh) + b->size, 0, dwBytes - b->size);
    heap.byHandle.erase(HandleOf(b));
    if (b->data) heap.byData.erase(b->data);
    std::free(b->data);
    b->data = fresh;
    heap.byHandle[HandleOf(b)] = b;
    heap.byData[b->data] = b;
  }
  b->size = dwBytes;  // shrinking keeps the block where it is
  return HandleOf(b);
}

extern "C" LPVOID GlobalLock(HGLOBAL hMem) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  Block* b = Find(heap, hMem);
  if (!b) return nullptr;
  if (!b->data) {
    SetLastError(ERROR_DISCARDED);
    return nullptr;
  }
  if (b->moveable) ++b->locks;
  return b->data;
}

extern "C" BOOL GlobalUnlock(HGLOBAL hMem) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  Block* b = Find(heap, hMem);
  if (!b) return FALSE;
  if (!b->moveable) return TRUE;
  if (b->locks == 0) {
    SetLastError(ERROR_NOT_LOCKED);
    return FALSE;
  }
  if (--b->locks > 0) return TRUE;
  SetLastError(NO_ERROR);
  return FALSE;
}

extern "C" HGLOBAL GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  Block* b = Find(heap, hMem);
  if (!b) return hMem;
  heap.byHandle.erase(hMem);
  if (b->data) heap.byData.erase(b->data);
  std::free(b->data);
  delete b;
  return nullptr;
}

extern "C" HGLOBAL GlobalHandle(LPCVOID pMem) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  auto it = heap.byData.find(const_cast<void*>(pMem));
  if (it == heap.byData.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return HandleOf(it->second);
}

extern "C" SIZE_T GlobalSize(HGLOBAL hMem) {
  Heap& heap = TheHeap();
  std::lock_guard<std::mutex> lock(heap.mutex);
  Block* b = Find(heap, hMem);
  if (!b) return 0;
  return b->size;
}
