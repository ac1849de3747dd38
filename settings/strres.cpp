/*
 * Keeps one use-counted load of a resource DLL for the process and serves its strings from a cache
 * filled on demand. StrGet turns an id into an index slot; when the slot is empty it loads the
 * string, appends it to the pool and records the offset. Module, count and cache are shared under
 * one recursive lock, since StrDllLoad calls StrCacheInit while holding it. Each StrDllLoad, even
 * one that returned 0, needs its own StrDllUnload. StrDllOpen and StrDllClose stay apart from this
 * and keep a handle in a cell of their own.
 */
#include "settings/strres.h"

#include <cstring>
#include <mutex>

#include "win/kernel32.h"
#include "win/user32.h"

namespace {

const WCHAR kEmptyText[1] = {0};
constexpr DWORD kIndexEntries = kStrIdLast - kStrIdFirst + 1;  // 44001
// Marks an index slot without a text. Zero cannot serve, as it is the offset of the first text in
// the pool.
constexpr DWORD kNotLoaded = 0xFFFFFFFFu;
constexpr DWORD kPoolFirstSize = 102400;
constexpr DWORD kPoolStep = 1024;
constexpr int kScratchUnits = 2000;

// The pool is a chain of fixed blocks: growing adds a block and never moves a
// text that was handed out. An index entry holds a text's offset in the pool
// counted across the blocks.
struct PoolBlock {
  PoolBlock* next;
  DWORD base;  // pool offset of the block's first byte
  DWORD size;
  DWORD used;
  BYTE* Data() { return reinterpret_cast<BYTE*>(this + 1); }
};

struct StrCache {
  DWORD* index = nullptr;
  PoolBlock* first = nullptr;
  PoolBlock* last = nullptr;
  DWORD poolSize = 0;
  DWORD used = 0;
};

std::recursive_mutex g_lock;
HMODULE g_module = nullptr;
int g_useCount = 0;
StrCache g_cache;

PoolBlock* NewBlock(DWORD base, DWORD size) {
  auto* b = static_cast<PoolBlock*>(GlobalAlloc(GPTR, sizeof(PoolBlock) + size));
  if (!b) return nullptr;
  b->next = nullptr;
  b->base = base;
  b->size = size;
  b->used = 0;
  return b;
}

void FreeCache() {
  if (g_cache.index) GlobalFree(g_cache.index);
  for (PoolBlock* b = g_cache.first; b;) {
    PoolBlock* next = b->next;
    GlobalFree(b);
    b = next;
  }
  g_cache = StrCache{};
}

bool CacheExists() { return g_cache.index || g_cache.first || g_cache.poolSize; }

const WCHAR* PoolText(DWORD offset) {
  for (PoolBlock* b = g_cache.first; b; b = b->next)
    if (offset >= b->base && offset < b->base + b->used)
      return reinterpret_cast<const WCHAR*>(b->Data() + (offset - b->base));
  return kEmptyText;
}

// Copies bytes to the end of the pool; returns their pool offset or kNotLoaded.
DWORD PoolAppend(const void* data, DWORD bytes) {
  PoolBlock* b = g_cache.last;
  // A text is never split over two blocks; the rest of the old block stays unused. With 102000 of
  // 102400 bytes taken, a 250-unit text needs 502 bytes, so a 1024-byte block with base 102400 is
  // added and the text gets offset 102400.
  if (!b || b->size - b->used < bytes) {
    DWORD size = (bytes + kPoolStep - 1) / kPoolStep * kPoolStep;
    PoolBlock* nb = NewBlock(g_cache.poolSize, size);
    if (!nb) return kNotLoaded;
    if (b) b->next = nb; else g_cache.first = nb;
    g_cache.last = b = nb;
    g_cache.poolSize += size;
  }
  std::memcpy(b->Data() + b->used, data, bytes);
  DWORD offset = b->base + b->used;
  b->used += bytes;
  g_cache.used = offset + bytes;
  return offset;
}

// A zeroed scratch buffer for one string load.
struct Scratch {
  WCHAR* p = static_cast<WCHAR*>(GlobalAlloc(GPTR, kScratchUnits * sizeof(WCHAR)));
  ~Scratch() { if (p) GlobalFree(p); }
};

}  // namespace

int StrDllPath(LPWSTR buf, int cch) {
  static const WCHAR kTail[] = u"\\spool\\drivers\\w32x86\\2\\ZT735SR1.DLL";
  if (!buf || cch <= 0) return 0;
  WCHAR sys[MAX_PATH] = {};
  UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return 0;
  int tail = lstrlenW(kTail);
  // Equality is refused too, because the terminator needs a unit: a 19-unit system directory plus
  // the 36-unit tail requires a cch of at least 56.
  if (static_cast<int>(n) + tail >= cch) return 0;
  std::memcpy(buf, sys, n * sizeof(WCHAR));
  std::memcpy(buf + n, kTail, (tail + 1) * sizeof(WCHAR));
  return static_cast<int>(n) + tail;
}

static HMODULE LoadResourceModule() {
  WCHAR path[MAX_PATH + 64];
  if (!StrDllPath(path, MAX_PATH + 64)) return nullptr;
  return LoadDllModule(path);
}

BOOL StrCacheInit(void) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  FreeCache();
  auto* index = static_cast<DWORD*>(GlobalAlloc(GPTR, kIndexEntries * sizeof(DWORD)));
  if (!index) return FALSE;
  PoolBlock* pool = NewBlock(0, kPoolFirstSize);
  if (!pool) {
    GlobalFree(index);
    return FALSE;
  }
  for (DWORD i = 0; i < kIndexEntries; ++i) index[i] = kNotLoaded;
  g_cache.index = index;
  g_cache.first = g_cache.last = pool;
  g_cache.poolSize = kPoolFirstSize;
  g_cache.used = 0;
  return TRUE;
}

HMODULE StrDllLoad(void) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  ++g_useCount;
  // A failed load still leaves the use counted, and the next call tries again as long as there is
  // no cache.
  if (!g_module && !CacheExists()) {
    g_module = LoadResourceModule();
    if (g_module) StrCacheInit();
  }
  return g_module;
}

HMODULE StrDllModule(void) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  return g_module;
}

void StrDllUnload(void) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  if (g_module && g_useCount == 1) {
    FreeDllModule(g_module);
    g_module = nullptr;
  }
  // Freed even while other uses remain; StrGet then builds a new cache on its next call, as the
  // module is still loaded.
  FreeCache();
  // An unbalanced unload must not drive the count below zero: the module
  // would otherwise never be freed again.
  if (g_useCount > 0) --g_useCount;
}

LPCWSTR StrGet(DWORD id) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  if (id < kStrIdFirst || id > kStrIdLast || !g_module) return kEmptyText;
  if (!CacheExists() && !StrCacheInit()) return kEmptyText;
  if (id == kStrIdNeverShown) return kEmptyText;
  DWORD& entry = g_cache.index[id - kStrIdFirst];
  if (entry != kNotLoaded) return PoolText(entry);

  Scratch scratch;
  if (!scratch.p) return kEmptyText;
  int n = LoadModuleString(g_module, id, scratch.p, kScratchUnits);
  // A failed or too long string leaves its slot unfilled, so each later request loads it again.
  if (n <= 0 || n >= kStrMaxCachedUnits) return kEmptyText;
  // Two bytes per unit plus the terminator: 10 units take 22 bytes, and the longest cached text,
  // 999 units, takes 2000.
  DWORD offset = PoolAppend(scratch.p, static_cast<DWORD>(n) * 2 + 2);
  if (offset == kNotLoaded) return kEmptyText;
  entry = offset;
  return PoolText(offset);
}

int StrGetLength(DWORD id) {
  std::lock_guard<std::recursive_mutex> lock(g_lock);
  if (id < kStrIdFirst || id > kStrIdLast || !g_module) return 0;
  Scratch scratch;
  if (!scratch.p) return 0;
  // Ignores the cache limit and kStrIdNeverShown, so the length can be above 0 where StrGet gives
  // the empty text.
  int n = LoadModuleString(g_module, id, scratch.p, kScratchUnits);
  return n > 0 ? n : 0;
}

StrDllHandle StrDllOpen(void) {
  // A failed load still gives a cell, holding 0. The system counts each LoadLibraryW, so closing
  // the cell leaves the counted load in place.
  auto* cell = static_cast<HMODULE*>(GlobalAlloc(GPTR, sizeof(HMODULE)));
  if (!cell) return nullptr;
  *cell = LoadResourceModule();
  return cell;
}

void StrDllClose(StrDllHandle handle) {
  if (!handle) return;
  if (*handle) FreeDllModule(*handle);
  *handle = nullptr;
  GlobalFree(handle);
}

HMODULE LoadDllModule(LPCWSTR path) { return LoadLibraryW(path); }
BOOL FreeDllModule(HMODULE module) { return FreeLibrary(module); }
int LoadModuleString(HMODULE module, UINT id, LPWSTR buf, int cch) { return LoadStringW(module, id, buf, cch); }
HMODULE ResourceDllModule(void) { return g_module; }
HBITMAP LoadModuleBitmap(HMODULE module, UINT id) { return LoadBitmapW(module, MAKEINTRESOURCEW(id)); }
HCURSOR LoadModuleCursor(HMODULE module, UINT id) { return LoadCursorW(module, MAKEINTRESOURCEW(id)); }
HICON LoadModuleIcon(HMODULE module, UINT id) { return LoadIconW(module, MAKEINTRESOURCEW(id)); }
