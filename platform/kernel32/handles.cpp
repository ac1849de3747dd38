// The table of kernel objects behind HANDLE values. Handles are small
// numbers (multiples of 4, like Windows), never null or INVALID_HANDLE_VALUE.
#include <map>
#include <mutex>

#include "platform/kernel32/internal.h"

namespace k32 {

namespace {
// Maps handle numbers to shared kernel objects under one mutex, with callers getting shared
// pointers, so an object in use outlives the removal of its handle.
struct Table {
  std::mutex mutex;
  std::map<uintptr_t, std::shared_ptr<Object>> objects;
  uintptr_t next = 0x100;
};
Table& TheTable() {
  static Table* t = new Table;  // lives until exit
  return *t;
}
}  // namespace

HANDLE AddHandle(std::shared_ptr<Object> obj) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  uintptr_t h = t.next;
  // Numbers are not reused (0x100, 0x104, ...), so a stale handle finds nothing instead of a newer
  // object.
  t.next += 4;
  t.objects[h] = std::move(obj);
  return reinterpret_cast<HANDLE>(h);
}

std::shared_ptr<Object> LookupHandle(HANDLE h) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  return it == t.objects.end() ? nullptr : it->second;
}

std::shared_ptr<Object> TakeHandle(HANDLE h) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.objects.find(reinterpret_cast<uintptr_t>(h));
  if (it == t.objects.end()) return nullptr;
  // Moved out before the erase, so the object is not destroyed while the mutex is held.
  auto obj = std::move(it->second);
  t.objects.erase(it);
  return obj;
}

// Returns a snapshot, which the caller can walk without the lock.
std::vector<std::shared_ptr<Object>> AllHandles() {
  std::vector<std::shared_ptr<Object>> all;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (auto& [h, obj] : t.objects) all.push_back(obj);
  return all;
}

}  // namespace k32
