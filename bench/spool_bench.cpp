// The spooler-side module writing a stored job in reverse and booklet order,
// against a plain copy of the same bytes through a file (write them, read them
// back, hand them to the port). The counter x_plain is the ratio of the two
// (goal: within 2). peak_heap is the most heap the job held at once: pages
// stream through the temporary file, so it stays flat as the job grows.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "spool/spljob.h"
#include "tests/spool/records.h"
#include "tests/support/machine.h"
#include "win/kernel32.h"

// Heap accounting for the whole process (the platform and module included).
namespace {
std::atomic<size_t> g_heapNow{0}, g_heapPeak{0};

void Count(void* p) {
  if (!p) return;
  size_t now = g_heapNow += malloc_usable_size(p);
  size_t peak = g_heapPeak.load();
  while (now > peak && !g_heapPeak.compare_exchange_weak(peak, now)) {
  }
}
}  // namespace

// Kept out of line so the compiler sees them only as the replaceable pair.
#define ZT_OUT_OF_LINE __attribute__((noinline))
ZT_OUT_OF_LINE void* operator new(size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  Count(p);
  return p;
}
void* operator new[](size_t n) { return operator new(n); }
ZT_OUT_OF_LINE void* operator new(size_t n, const std::nothrow_t&) noexcept {
  void* p = std::malloc(n ? n : 1);
  Count(p);
  return p;
}
void* operator new[](size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
ZT_OUT_OF_LINE void operator delete(void* p) noexcept {
  if (!p) return;
  g_heapNow -= malloc_usable_size(p);
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, size_t) noexcept { operator delete(p); }
void operator delete[](void* p, size_t) noexcept { operator delete(p); }

namespace {

using spltest::Record;
using Clock = std::chrono::steady_clock;

constexpr size_t kBodyBytes = 16 * 1024;  // a page of vector drawing commands

zttest::TempMachine& Machine() {
  static zttest::TempMachine machine;
  return machine;
}

// The port: counts what reaches it.
BOOL CountingWrite(HANDLE h, LPVOID, DWORD cb, LPDWORD written) {
  *static_cast<uint64_t*>(h) += cb;
  *written = cb;
  return TRUE;
}

struct JobStream {
  std::vector<Record> records;
  std::vector<const Record*> data;  // the DATA records, for the plain copy
};

const JobStream& Stream(uint16_t mode, int pages) {
  static std::vector<std::pair<std::pair<uint16_t, int>, JobStream*>> cache;
  for (auto& [key, stream] : cache) {
    if (key == std::make_pair(mode, pages)) return *stream;
  }
  auto* s = new JobStream{spltest::Job(mode, pages, 1, kBodyBytes), {}};
  for (const Record& r : s->records) {
    if (r[0] == SPL_CMD_DATA) s->data.push_back(&r);
  }
  cache.push_back({{mode, pages}, s});
  return *s;
}

// The same bytes written to a file and copied from it to the port.
uint64_t PlainCopy(const JobStream& stream) {
  WCHAR dir[MAX_PATH + 1], name[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, u"cpy", 0, name);
  HANDLE f = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD n = 0;
  for (const Record* r : stream.data) WriteFile(f, r->data() + 4, static_cast<DWORD>(r->size() - 4), &n, nullptr);
  SetFilePointer(f, 0, nullptr, FILE_BEGIN);
  std::vector<BYTE> buf(32767);
  uint64_t port = 0;
  while (ReadFile(f, buf.data(), static_cast<DWORD>(buf.size()), &n, nullptr) && n > 0) {
    CountingWrite(&port, buf.data(), n, &n);
  }
  CloseHandle(f);
  DeleteFileW(name);
  return port;
}

uint64_t RunJob(const JobStream& stream) {
  uint64_t port = 0;
  zt::spl::Job* job = zt::spl::JobCreate(&port, 1, CountingWrite);
  DWORD written = 0;
  for (const Record& r : stream.records) {
    zt::spl::JobWrite(job, r.data(), static_cast<DWORD>(r.size()), &written);
  }
  zt::spl::JobFree(job);
  return port;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PlainCopy(benchmark::State& state) {
  Machine();
  const JobStream& stream = Stream(SPL_OUT_REVERSE, static_cast<int>(state.range(0)));
  uint64_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = PlainCopy(stream));
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
}

void BM_StoredJob(benchmark::State& state, uint16_t mode) {
  Machine();
  const JobStream& stream = Stream(mode, static_cast<int>(state.range(0)));
  double plain = 1e9;
  for (int i = 0; i < 5; ++i) {
    auto t0 = Clock::now();
    PlainCopy(stream);
    plain = std::min(plain, Seconds(Clock::now() - t0));
  }
  double best = 1e9;
  uint64_t bytes = 0;
  size_t peak = 0;
  for (auto _ : state) {
    g_heapPeak = g_heapNow.load();
    size_t base = g_heapNow;
    auto t0 = Clock::now();
    benchmark::DoNotOptimize(bytes = RunJob(stream));
    best = std::min(best, Seconds(Clock::now() - t0));
    peak = std::max(peak, g_heapPeak - base);
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes * state.iterations()));
  state.counters["x_plain"] = best / plain;
  state.counters["peak_heap"] = static_cast<double>(peak);
}

void BM_Reverse(benchmark::State& state) { BM_StoredJob(state, SPL_OUT_REVERSE); }
void BM_Booklet(benchmark::State& state) { BM_StoredJob(state, SPL_OUT_BOOKLET); }

BENCHMARK(BM_PlainCopy)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Reverse)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Booklet)->Arg(500)->Unit(benchmark::kMillisecond);
// Memory as the job grows: peak_heap should not follow the job's size.
BENCHMARK(BM_Booklet)->Arg(100)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
