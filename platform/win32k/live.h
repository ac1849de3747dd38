// A set of the engine objects alive now, so that a service handed an object the
// engine did not make (a driver's own structure) can tell and use only its
// public fields.
#pragma once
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
    s_.erase(p);
  }
  bool Has(const T* p) {
    std::lock_guard<std::mutex> lock(m_);
    return p && s_.count(p);
  }

 private:
  std::mutex m_;
  std::unordered_set<const T*> s_;
};

}  // namespace eng
