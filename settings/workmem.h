// Short-lived work blocks of the settings model. The user-interface module
// takes them from global memory; the graphics module, which has no
// global-memory functions, from the engine pool under the driver's pool tag.
#pragma once
#include <cstddef>
#include <cstdint>

#include "win/windef.h"

// Pool tag of every engine block the graphics module allocates: the bytes
// "Dqxd" in memory order.
inline constexpr ULONG kDriverPoolTag = static_cast<ULONG>('D') | static_cast<ULONG>('q') << 8 |
                                        static_cast<ULONG>('x') << 16 | static_cast<ULONG>('d') << 24;

// A zero-filled block of `bytes`, or null when the memory cannot be had.
// WorkFree takes null.
void* WorkAlloc(size_t bytes);
void WorkFree(void* block);

// A zero-filled array of u32 values that lives for one scope; test it before
// use, a failed allocation leaves it empty.
class WorkWords {
 public:
  explicit WorkWords(size_t count)
      : data_(count <= SIZE_MAX / sizeof(uint32_t) ? static_cast<uint32_t*>(WorkAlloc(count * sizeof(uint32_t)))
                                                   : nullptr),
        size_(data_ ? count : 0) {}
  ~WorkWords() { WorkFree(data_); }
  WorkWords(const WorkWords&) = delete;
  WorkWords& operator=(const WorkWords&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  uint32_t* data() { return data_; }
  uint32_t& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }

 private:
  uint32_t* data_;
  size_t size_;
};
