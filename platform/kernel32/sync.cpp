// Mutex objects. A named mutex is one object for every process of the machine
// root: besides the owning thread in this process, its owner holds an
// exclusive lock (flock) on a file below <root>/locks named after a hash of
// the name, so the kernel lets it go when the owning process dies. The owner
// writes its process id into that file and empties it on release; a waiter
// that finds an id there gets WAIT_ABANDONED, as on Windows.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "platform/core/internal.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"

namespace {

struct MutexState {
  std::mutex m;
  std::condition_variable cv;
  std::thread::id owner;  // none while free
  pid_t ownerPid = 0;     // a forked child does not own what its parent owned
  unsigned count = 0;     // recursion of the owning thread
  std::string lockPath;   // host lock file; empty for an unnamed mutex
  int fd = -1;
  pid_t fdPid = 0;  // the process that opened fd (a forked child opens its own)
  bool fdWritable = false;
  ~MutexState() {
    if (fd >= 0 && fdPid == ::getpid()) ::close(fd);
  }
};

struct MutexObject : k32::Object {
  std::shared_ptr<MutexState> state;
};

std::mutex g_namesMutex;
std::map<std::string, std::weak_ptr<MutexState>> g_names;  // by lock file

std::string LockPathOf(const std::u16string& name) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the UTF-16 units
  for (char16_t c : name) {
    h = (h ^ (c & 0xFF)) * 1099511628211ull;
    h = (h ^ (c >> 8)) * 1099511628211ull;
  }
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return plat::Root() + "/locks/" + hex;
}

// The lock file open in this process; the machine root itself when no lock
// file can be made there (a read-only root), which serialises every name.
bool OpenLockFile(MutexState& s) {
  if (s.fd >= 0 && s.fdPid == ::getpid()) return true;
  s.fd = -1;  // a descriptor inherited over fork is the parent's: never unlocked here
  ::mkdir((plat::Root() + "/locks").c_str(), 0777);
  s.fd = ::open(s.lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  s.fdWritable = s.fd >= 0;
  if (s.fd < 0) s.fd = ::open(s.lockPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (s.fd < 0) s.fd = ::open(plat::Root().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (s.fd < 0) return false;
  s.fdPid = ::getpid();
  return true;
}

// flock until the deadline (none: as long as it takes).
bool LockFile(int fd, bool forever, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    if (::flock(fd, forever ? LOCK_EX : LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || forever || std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::shared_ptr<MutexState> StateOf(HANDLE h) {
  auto obj = std::dynamic_pointer_cast<MutexObject>(k32::LookupHandle(h));
  return obj ? obj->state : nullptr;
}

}  // namespace

extern "C" HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES /*sa*/, BOOL initialOwner, LPCWSTR name) {
  auto obj = std::make_shared<MutexObject>();
  bool existed = false;
  if (name && *name) {
    std::string path = LockPathOf(name);
    std::lock_guard<std::mutex> lock(g_namesMutex);
    obj->state = g_names[path].lock();
    existed = obj->state != nullptr;
    if (!existed) {
      obj->state = std::make_shared<MutexState>();
      obj->state->lockPath = path;
      g_names[path] = obj->state;
    }
  } else {
    obj->state = std::make_shared<MutexState>();
  }
  HANDLE h = k32::AddHandle(obj);
  if (initialOwner) WaitForSingleObject(h, INFINITE);
  SetLastError(existed ? ERROR_ALREADY_EXISTS : NO_ERROR);
  return h;
}

extern "C" DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
  std::shared_ptr<MutexState> sp = StateOf(h);
  if (!sp) {
    SetLastError(ERROR_INVALID_HANDLE);
    return WAIT_FAILED;
  }
  MutexState& s = *sp;
  const bool forever = milliseconds == INFINITE;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(forever ? 0 : milliseconds);
  const std::thread::id self = std::this_thread::get_id();
  std::unique_lock<std::mutex> lk(s.m);
  if (s.count > 0 && s.ownerPid != ::getpid()) {
    s.count = 0;
    s.owner = std::thread::id();
  }
  if (s.count > 0 && s.owner == self) {
    ++s.count;
    return WAIT_OBJECT_0;
  }
  auto free = [&] { return s.count == 0; };
  if (forever) s.cv.wait(lk, free);
  else if (!s.cv.wait_until(lk, deadline, free)) return WAIT_TIMEOUT;
  // Owned in this process; the other threads wait on the condition while
  // this one waits for the other processes.
  s.owner = self;
  s.ownerPid = ::getpid();
  s.count = 1;
  lk.unlock();
  if (s.lockPath.empty()) return WAIT_OBJECT_0;
  bool timedOut = false;
  DWORD err = NO_ERROR;
  if (!OpenLockFile(s)) {
    err = k32::ErrorFromErrno(errno);
  } else if (!LockFile(s.fd, forever, deadline)) {
    if (errno == EWOULDBLOCK) timedOut = true;
    else err = k32::ErrorFromErrno(errno);
  }
  if (timedOut || err != NO_ERROR) {
    lk.lock();
    s.owner = std::thread::id();
    s.count = 0;
    s.cv.notify_one();
    if (timedOut) return WAIT_TIMEOUT;
    SetLastError(err);
    return WAIT_FAILED;
  }
  bool abandoned = false;
  if (s.fdWritable) {
    char mark[32];
    abandoned = ::pread(s.fd, mark, sizeof mark, 0) > 0;
    int n = std::snprintf(mark, sizeof mark, "%ld\n", static_cast<long>(::getpid()));
    if (::ftruncate(s.fd, 0) != 0 || ::pwrite(s.fd, mark, static_cast<size_t>(n), 0) != n) {
      // Only the mark of abandonment is lost; the lock itself is held.
    }
  }
  return abandoned ? WAIT_ABANDONED : WAIT_OBJECT_0;
}

extern "C" BOOL ReleaseMutex(HANDLE h) {
  std::shared_ptr<MutexState> sp = StateOf(h);
  if (!sp) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  MutexState& s = *sp;
  std::lock_guard<std::mutex> lk(s.m);
  if (s.count == 0 || s.owner != std::this_thread::get_id() || s.ownerPid != ::getpid()) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  if (--s.count > 0) return TRUE;
  if (s.fd >= 0 && s.fdPid == ::getpid()) {
    if (s.fdWritable && ::ftruncate(s.fd, 0) != 0) {
      // The next owner then sees an abandoned mutex, which it still gets.
    }
    ::flock(s.fd, LOCK_UN);
  }
  s.owner = std::thread::id();
  s.cv.notify_one();
  return TRUE;
}
