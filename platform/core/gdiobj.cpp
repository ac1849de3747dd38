#include "platform/core/gdiobj.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace plat {

namespace {

// The table's lock: held only for a lookup or a slot's change, so taken with
// one atomic exchange (a drawing looks up a score of handles).
class TableLock {
 public:
  void lock() {
    while (held_.exchange(true, std::memory_order_acquire))
      while (held_.load(std::memory_order_relaxed)) std::this_thread::yield();
  }
  void unlock() { held_.store(false, std::memory_order_release); }

 private:
  std::atomic<bool> held_{false};
};
TableLock g_lock;

// The objects by handle number, in chunks of kChunk handles: a handle is
// found by indexing, and a chunk whose handles have all been given out and
// whose objects are all deleted is freed, so a program that makes and deletes
// objects all the time keeps only the chunks of its live ones.
constexpr uintptr_t kFirst = 0x100, kStep = 4;
constexpr size_t kChunk = 1024;
struct Chunk {
  std::unique_ptr<GdiObject> objects[kChunk];
  size_t live = 0;
};
std::vector<std::unique_ptr<Chunk>>& Chunks() {
  static auto* t = new std::vector<std::unique_ptr<Chunk>>();
  return *t;
}
// The slot of a handle, or null when it names no handle ever given out.
std::unique_ptr<GdiObject>* Slot(uintptr_t h, size_t* chunk) {
  if (h < kFirst || (h - kFirst) % kStep) return nullptr;
  uintptr_t index = (h - kFirst) / kStep;
  std::vector<std::unique_ptr<Chunk>>& chunks = Chunks();
  if (index / kChunk >= chunks.size() || !chunks[index / kChunk]) return nullptr;
  if (chunk) *chunk = index / kChunk;
  return &chunks[index / kChunk]->objects[index % kChunk];
}
// Handles start above 31: FillRect and the class background read a brush
// value up to 31 as a system colour (COLOR_x + 1).
uintptr_t g_next = kFirst;

// A drawing looks up the same few handles again and again: each thread
// remembers what it found, without the lock, in a small table indexed by the
// handle. Every index has a count of the removals of handles at that index,
// and a find holds only while that count stays what it was: an object lives
// until it is removed, and a handle is never given out twice.
constexpr size_t kRecent = 64;
size_t RecentIndex(uintptr_t h) { return (h / kStep) % kRecent; }
std::atomic<uint64_t> g_removals[kRecent];
struct Recent {
  uintptr_t handle[kRecent];
  GdiObject* object[kRecent];
  uint64_t removals[kRecent];
};
thread_local Recent t_recent{};

uint32_t Rd32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Rd16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

bool DibPicture::Parse(const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  if (!p || size < 40) return false;
  uint32_t hdr = Rd32(p);
  int32_t w = static_cast<int32_t>(Rd32(p + 4));
  int32_t h = static_cast<int32_t>(Rd32(p + 8));
  uint16_t bpp = Rd16(p + 14);
  uint32_t compression = Rd32(p + 16);
  uint32_t used = Rd32(p + 32);
  if (hdr < 40 || hdr > size || w <= 0 || h == 0 || h == INT32_MIN || w > 65535 || h > 65535 || h < -65535)
    return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return false;
  size_t masks = 0;
  if (compression == 3 && (bpp == 16 || bpp == 32)) masks = 12;
  else if (compression != 0) return false;
  uint32_t maxColors = bpp <= 8 ? (1u << bpp) : 0;
  uint32_t colorsIn = used ? used : maxColors;
  if (bpp <= 8 && colorsIn > maxColors) return false;
  if (bpp > 8 && used > 256) return false;
  uint64_t rowBytes = ((static_cast<uint64_t>(w) * bpp + 31) / 32) * 4;
  uint64_t rows = static_cast<uint64_t>(h < 0 ? -static_cast<int64_t>(h) : h);
  uint64_t bitsAt = hdr + masks + static_cast<uint64_t>(colorsIn) * 4;
  if (bitsAt + rowBytes * rows > size) return false;
  width = w;
  height = static_cast<LONG>(rows);
  topDown = h < 0;
  bitsPerPixel = bpp;
  colors = bpp <= 8 ? colorsIn : 0;
  stride = static_cast<DWORD>(rowBytes);
  bitsOffset = static_cast<size_t>(bitsAt);
  dib.assign(p, p + static_cast<size_t>(bitsAt + rowBytes * rows));
  return true;
}

uint32_t DibPicture::Pixel(LONG x, LONG y) const {
  if (x < 0 || y < 0 || x >= width || y >= height || dib.empty()) return 0;
  LONG row = topDown ? y : height - 1 - y;
  const uint8_t* r = dib.data() + bitsOffset + static_cast<size_t>(row) * stride;
  auto palette = [&](uint32_t i) -> uint32_t {
    if (i >= colors) return 0;
    const uint8_t* q = dib.data() + Rd32(dib.data()) + i * 4;
    return (q[2] << 16) | (q[1] << 8) | q[0];
  };
  switch (bitsPerPixel) {
    case 1: return palette((r[x / 8] >> (7 - x % 8)) & 1);
    case 4: return palette((r[x / 2] >> (x % 2 ? 0 : 4)) & 15);
    case 8: return palette(r[x]);
    case 16: {
      uint16_t v = Rd16(r + 2 * x);  // 5-5-5
      return (((v >> 10) & 31) * 255 / 31) << 16 | (((v >> 5) & 31) * 255 / 31) << 8 | ((v & 31) * 255 / 31);
    }
    case 24: return (r[3 * x + 2] << 16) | (r[3 * x + 1] << 8) | r[3 * x];
    default: return (r[4 * x + 2] << 16) | (r[4 * x + 1] << 8) | r[4 * x];
  }
}

HANDLE GdiAdd(std::unique_ptr<GdiObject> obj) {
  if (!obj) return nullptr;
  std::lock_guard<TableLock> lock(g_lock);
  uintptr_t h = g_next;
  size_t index = (h - kFirst) / kStep;
  std::vector<std::unique_ptr<Chunk>>& chunks = Chunks();
  if (index / kChunk >= chunks.size()) chunks.resize(index / kChunk + 1);
  std::unique_ptr<Chunk>& chunk = chunks[index / kChunk];
  if (!chunk) chunk = std::make_unique<Chunk>();
  chunk->objects[index % kChunk] = std::move(obj);
  ++chunk->live;
  g_next += kStep;
  return reinterpret_cast<HANDLE>(h);
}

GdiObject* GdiFind(HANDLE h) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(h);
  const size_t i = RecentIndex(key);
  Recent& recent = t_recent;
  // Read before the table: a removal after it changes the count again.
  const uint64_t removals = g_removals[i].load(std::memory_order_acquire);
  if (key && recent.handle[i] == key && recent.removals[i] == removals) return recent.object[i];
  GdiObject* o;
  {
    std::lock_guard<TableLock> lock(g_lock);
    std::unique_ptr<GdiObject>* slot = Slot(key, nullptr);
    o = slot ? slot->get() : nullptr;
  }
  if (o) {
    recent.handle[i] = key;
    recent.object[i] = o;
    recent.removals[i] = removals;
  }
  return o;
}

bool GdiRemove(HANDLE h) {
  std::unique_ptr<GdiObject> gone;
  std::unique_ptr<Chunk> emptied;
  std::lock_guard<TableLock> lock(g_lock);
  size_t c = 0;
  std::unique_ptr<GdiObject>* slot = Slot(reinterpret_cast<uintptr_t>(h), &c);
  if (!slot || !*slot) return false;
  gone = std::move(*slot);
  // Counted before the object is freed; only this lock's holder writes the counts.
  std::atomic<uint64_t>& removals = g_removals[RecentIndex(reinterpret_cast<uintptr_t>(h))];
  removals.store(removals.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  std::unique_ptr<Chunk>& chunk = Chunks()[c];
  // A chunk still giving out handles stays, however empty.
  if (--chunk->live == 0 && (g_next - kFirst) / kStep >= (c + 1) * kChunk) emptied = std::move(chunk);
  return true;
}

}  // namespace plat
