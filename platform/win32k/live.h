// A set of the engine objects alive now, so that a service handed an object the
// engine did not make (a driver's own structure) can tell and use only its
// public fields.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_set>

namespace eng {

template <class T>
class LiveSet {
 public:
  void Add(const T* p) {
    std::lock_guard<std::mutex> lock(m_);
    s_.insert(p);
  }
  void Remove(const T* p) {
    std::lock_guard<std::mutex> lock(m_);
    if (s_.erase(p)) removals_.fetch_add(1, std::memory_order_release);
  }
  // A drawing call asks about the same object again and again (per span or
  // pixel): each thread remembers the last object it found, without a lock,
  // until any object of the set goes (so a freed object whose address is
  // reused is looked up afresh).
  bool Has(const T* p) {
    if (!p) return false;
    Recent& r = recent_;
    if (r.set == id_ && r.p == p && r.removals == removals_.load(std::memory_order_acquire)) return true;
    std::lock_guard<std::mutex> lock(m_);
    if (!s_.count(p)) return false;
    r = Recent{id_, p, removals_.load(std::memory_order_relaxed)};
    return true;
  }

 private:
  struct Recent {
    uint64_t set;  // the set's id: no two sets, even at one address, share one
    const T* p;
    uint64_t removals;
  };
  static thread_local Recent recent_;
  std::mutex m_;
  std::unordered_set<const T*> s_;
  std::atomic<uint64_t> removals_{0};
  const uint64_t id_ = NextId();
  static uint64_t NextId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
};

// The default (dynamic) thread-storage model: the library must load into any
// program, also by dlopen, whatever room the static block has left.
template <class T>
thread_local typename LiveSet<T>::Recent LiveSet<T>::recent_{};

}  // namespace eng
