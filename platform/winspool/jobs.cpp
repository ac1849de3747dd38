// The spooler's job road. A job opened with StartDocPrinterW on a printer
// handle either spools its bytes itself, or, when the printer data
// "SPLUserModePrinterDriver" names an output hook, passes every buffer to the
// hook's DrvSplWritePrinter. The hook gets its own handle, on which
// WritePrinter spools the finished job.
//
// The spool file is written by a thread of the job once the job outgrows one
// buffer, so that drawing goes on while the kernel takes the bytes (where the
// process may use more than one processor; on one, the buffers are written
// as they fill).
//
// A job reaches its destination only whole, at EndDocPrinter:
// - a port (or any destination that is not a plain file, such as a pipe) gets
//   the job spooled into a file of the spool folder first and then appended
//   under an exclusive lock of the port, so that jobs of several processes
//   never mix, and signals are held off while it is appended; a journal
//   beside the port records where the job starts, so that a job torn by a
//   kill is cut away by the next job;
// - a document printed to a file (pOutputFile) is written into a new file
//   beside it, renamed over it when the job ends well (a device or pipe is
//   written through, as every output file of the user is: outfile.h).
// A job that is aborted, closed unfinished or fails leaves nothing at its
// destination and no spool file. A destination that refused bytes makes
// EndDocPrinter fail with its error, so a job that did not reach the printer
// is never reported as printed.
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/outfile.h"
#include "platform/core/path.h"
#include "platform/core/portjournal.h"
#include "platform/core/unique_fd.h"
#include "platform/kernel32/internal.h"
#include "platform/winspool/printer_internal.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winspool.h"
#include "win/winsplp.h"

namespace {

struct Job;
bool SpoolWrite(Job* job, const char* p, size_t n);

// Writes a job's spool file on a thread of its own, so that the driver goes
// on with the next pages while the kernel takes the bytes of the last ones.
// One buffer is in flight at a time; handing over the next one waits for it.
// A refused write is kept and reported by the next Hand or Drain.
class SpoolWriter {
 public:
  // The writer of the job, or null when no thread can be had.
  static std::unique_ptr<SpoolWriter> Start(Job* job) {
    std::unique_ptr<SpoolWriter> w(new (std::nothrow) SpoolWriter(job));
    if (!w) return nullptr;
    // The thread takes no signals: they stay with the threads of the program.
    sigset_t all, old;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
      w->thread_ = std::thread([p = w.get()] { p->Run(); });
    } catch (...) {
      w.reset();
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return w;
  }

  // Finishes the buffer in flight (so that nothing writes the file after
  // this) and ends the thread.
  ~SpoolWriter() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

  // Takes `full` to be written and leaves an empty buffer in its place;
  // ERROR_SUCCESS, or the error of a write that failed before.
  DWORD Hand(std::vector<char>& full) {
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [this] { return !busy_; });
    if (error_ != ERROR_SUCCESS) return error_;
    full.swap(flight_);
    full.clear();
    busy_ = true;
    guard.unlock();
    wake_.notify_one();
    return ERROR_SUCCESS;
  }

  // Waits until everything handed over is in the file.
  DWORD Drain() {
    std::unique_lock<std::mutex> guard(lock_);
    done_.wait(guard, [this] { return !busy_; });
    return error_;
  }

 private:
  void Run() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
      wake_.wait(guard, [this] { return busy_ || stop_; });
      if (!busy_) return;
      guard.unlock();
      const DWORD err = SpoolWrite(job_, flight_.data(), flight_.size()) ? ERROR_SUCCESS
                                                                          : k32::ErrorFromErrno(errno);
      guard.lock();
      if (error_ == ERROR_SUCCESS) error_ = err;
      busy_ = false;
      done_.notify_all();
    }
  }

  explicit SpoolWriter(Job* job) : job_(job) {}

  Job* job_;
  std::mutex lock_;
  std::condition_variable wake_, done_;
  std::vector<char> flight_;
  bool busy_ = false, stop_ = false;
  DWORD error_ = ERROR_SUCCESS;
  std::thread thread_;
};

// The handle an output hook writes the finished job through.
struct HookPort {
  Job* job;
};

struct Job {
  DWORD id = 0;
  std::u16string port;  // Windows path of the destination
  std::string target;   // its host path
  bool replace = false; // a file written anew (renamed into place) rather than appended to
  bool through = false;  // a device or pipe: written as it stands, never created
  bool durable = false;  // replaces a file that exists: synced before the rename
  std::string spoolPath;
  plat::UniqueFd spoolFd;
  off_t spooled = 0;  // bytes in the spool file
  ULONGLONG bytes = 0;
  ULONGLONG published = 0;  // bytes as PlatJobBytes last saw them
  DWORD portError = ERROR_SUCCESS;  // first refusal of the destination, reported at the end
  plat::Delivery delivery;  // what its destination took (nothing until it went there)
  // Bytes taken but not yet in the spool file: the driver hands over records
  // of a few kilobytes, and a system call for each costs more than the copy.
  std::vector<char> pending;
  // Started when a job outgrows one buffer; the spool file is written only
  // through it from then on.
  std::unique_ptr<SpoolWriter> writer;

  HMODULE hook = nullptr;
  HookPort* hookPort = nullptr;
  HANDLE hookJob = nullptr;
  PFN_DrvSplWritePrinter splWrite = nullptr;
  PFN_DrvSplEndDoc splEndDoc = nullptr;
  PFN_DrvSplAbort splAbort = nullptr;
  PFN_DrvSplClose splClose = nullptr;
  PFN_DrvSplStartPage splStartPage = nullptr;
  PFN_DrvSplEndPage splEndPage = nullptr;
};

std::mutex g_lock;
std::unordered_set<HookPort*> g_hookPorts;  // live hook handles
std::atomic<DWORD> g_nextJobId{1};
// The bytes of the jobs of this process (running or ended), and what the
// destination of an ended one took.
struct JobCount {
  ULONGLONG bytes = 0;
  plat::Delivery delivery;
  bool ended = false;
};
std::unordered_map<DWORD, JobCount> g_jobBytes;

// Changes (under g_lock) whenever a hook handle comes or goes: what a thread
// found out about a handle holds while the value is the same. Every buffer
// of a job passes two handles, the driver's and the hook's.
std::atomic<uint64_t> g_hookEpoch{1};
struct HookLookup {
  HANDLE h = nullptr;
  Job* job = nullptr;
  uint64_t epoch = 0;
};
thread_local HookLookup t_hook, t_notHook;  // the last hook handle found, the last handle that is none

// Makes the job's byte count visible to PlatJobBytes (and, once it ended,
// what its destination took to PlatJobDelivery).
void PublishBytes(Job* job, bool ended = false) {
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_jobBytes.size() > 1024) g_jobBytes.clear();
  g_jobBytes[job->id] = JobCount{job->bytes, job->delivery, ended};
  job->published = job->bytes;
}

// Counts bytes taken; the count is published every quarter megabyte (it is
// read for progress) and when the job ends.
void CountBytes(Job* job, ULONGLONG n) {
  job->bytes += n;
  if (job->bytes - job->published >= 256 * 1024) PublishBytes(job);
}

// Drops the job's spool file: nothing of an unfinished job stays behind.
void DiscardSpool(Job* job) {
  job->writer.reset();
  job->spoolFd.Reset();
  if (!job->spoolPath.empty()) unlink(job->spoolPath.c_str());
  job->spoolPath.clear();
}

// Whether the destination takes bytes, as the machine's file rules say (a
// read-only file refuses them whoever runs the job); ERROR_SUCCESS or the error.
DWORD ProbeTarget(Job* job, bool create) {
  HANDLE f = CreateFileW(job->port.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (f == INVALID_HANDLE_VALUE) return GetLastError();
  CloseHandle(f);
  return ERROR_SUCCESS;
}

// Opens the job's spool file. A destination that cannot take the job is
// not refused here: its error is kept and every write of the job fails with it.
void OpenSpool(Job* job) {
  // Decided as every output file of the user is: links followed, devices
  // and pipes written through, a file replaced (a document printed to a
  // file) or appended to (a port), anything else refused.
  const plat::OutputTarget t = plat::ClassifyOutput(job->target);
  DWORD err = ERROR_SUCCESS;
  job->target = t.path;
  if (t.kind == plat::OutputKind::Refused) {
    err = t.error == ENOENT ? ERROR_PATH_NOT_FOUND : k32::ErrorFromErrno(t.error);
  } else if (job->replace && t.kind == plat::OutputKind::Replace) {
    // Beside the file, so that the rename stays on one file system. A file
    // that is there is replaced only by a job that is safely on the disk; a
    // new one replaces nothing, and a crash can cost no more than this job.
    if (t.exists) err = ProbeTarget(job, false);
    job->durable = t.exists;
    if (err == ERROR_SUCCESS) {
      job->spoolFd.Reset(plat::CreateTempBeside(t, job->spoolPath));
      if (!job->spoolFd) err = k32::ErrorFromErrno(errno);
    }
  } else {
    job->replace = false;
    job->through = t.kind == plat::OutputKind::Through;
    if (!job->through) {
      err = ProbeTarget(job, true);
      if (err == ERROR_SUCCESS) plat::RepairPortAtOpen(job->target);
    }
    char16_t sys[MAX_PATH];
    UINT n = GetSystemDirectoryW(sys, MAX_PATH);
    std::string dir;
    if (!plat::MapPath(std::u16string(sys, n < MAX_PATH ? n : 0) + u"\\spool\\PRINTERS", dir) ||
        !plat::MakeDirs(dir)) {
      if (err == ERROR_SUCCESS) err = ERROR_PATH_NOT_FOUND;
    } else if (err == ERROR_SUCCESS) {
      plat::RemoveStaleTemps(dir, "ZT", ".SPL");
      job->spoolPath = dir + "/ZT" + std::to_string(getpid()) + "-" + std::to_string(job->id) + ".SPL";
      job->spoolFd.Reset(open(job->spoolPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
      if (!job->spoolFd) err = k32::ErrorFromErrno(errno);
    }
  }
  if (err != ERROR_SUCCESS) {
    job->portError = err;
    job->spoolFd.Reset();
    if (!job->spoolPath.empty()) unlink(job->spoolPath.c_str());
    job->spoolPath.clear();
  }
}

// A destination opened for appending a job: the port file, device or pipe,
// and for a port file its state before the job and its journal.
struct Append {
  plat::UniqueFd out;
  bool port = false;  // a port file: locked, journaled, cut back on failure
  uint64_t sent = 0;  // a device or pipe: the bytes written to it
  struct stat st {};
  off_t start = 0;
  bool journaled = false;
  std::string journal;
};

// Whether the path is a pipe (the one kind of destination whose ENXIO means
// that no program reads it yet; a device's means that no driver serves it).
bool IsPipe(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

// Opens a device or pipe for writing as it stands (one open, the writes, one
// close). A pipe that no program reads is waited for, polling, at most
// plat::PipeReaderWait(), and then refused with ERROR_NOT_READY, never waited on for
// ever (nor opened for reading too, which would end a waiting reader's input).
// A device that cannot be opened fails at once, with its own reason.
DWORD OpenThrough(const std::string& path, plat::UniqueFd& out) {
  const auto deadline = std::chrono::steady_clock::now() + plat::PipeReaderWait();
  for (;;) {
    out.Reset(open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK));
    if (out) {
      const int flags = fcntl(out.get(), F_GETFL);
      if (flags < 0 || fcntl(out.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return k32::ErrorFromErrno(errno);
      return ERROR_SUCCESS;
    }
    if (errno == EINTR) continue;
    if (const int why = errno; why != ENXIO || !IsPipe(path)) return k32::ErrorFromErrno(why);
    if (std::chrono::steady_clock::now() >= deadline) return ERROR_NOT_READY;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Opens the destination for appending and, for a port file, takes its lock,
// waiting for the job of another process; a signal that interrupts the wait
// cancels this job. A device or pipe is written as it stands; a port file
// that went away in the meantime is made again.
DWORD OpenAppend(Job* job, Append& a) {
  if (job->through) {
    if (DWORD err = OpenThrough(job->target, a.out); err != ERROR_SUCCESS) return err;
  } else {
    a.out.Reset(open(job->target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (!a.out) return k32::ErrorFromErrno(errno);
  }
  a.port = !job->through && fstat(a.out.get(), &a.st) == 0 && S_ISREG(a.st.st_mode);
  a.journal = plat::JournalOf(job->target);
  if (a.port && flock(a.out.get(), LOCK_EX) != 0) {
    const DWORD err = errno == EINTR ? ERROR_PRINT_CANCELLED : k32::ErrorFromErrno(errno);
    a.out.Reset();
    return err;
  }
  return ERROR_SUCCESS;
}

// A port file: a torn job of an earlier appender cut away, then this job
// recorded in the journal before any byte of it goes.
DWORD JournalJob(Job* job, Append& a) {
  if (!a.port) return ERROR_SUCCESS;
  const off_t size = lseek(job->spoolFd.get(), 0, SEEK_END);
  if (!plat::RepairPort(a.out.get(), a.journal) || (a.start = lseek(a.out.get(), 0, SEEK_END)) < 0 || size < 0 ||
      !plat::WriteJournal(a.journal, a.st, a.start, a.start + size))
    return k32::ErrorFromErrno(errno);
  a.journaled = true;
  return ERROR_SUCCESS;
}

// Copies the spool file to the destination. The kernel copies file to file
// where it can; what it cannot take that way (a pipe, another file system)
// goes through a buffer.
DWORD CopySpool(Job* job, Append& a) {
  if (lseek(job->spoolFd.get(), 0, SEEK_SET) != 0) return k32::ErrorFromErrno(errno);
  if (a.port) {
    off_t from = 0;
    const off_t size = lseek(job->spoolFd.get(), 0, SEEK_END);
    while (size >= 0 && from < size) {
      ssize_t n = copy_file_range(job->spoolFd.get(), &from, a.out.get(), nullptr, static_cast<size_t>(size - from), 0);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
    }
    if (size >= 0 && from == size) return ERROR_SUCCESS;
    // Part of it went: no second copy after it.
    if (from > 0 || lseek(job->spoolFd.get(), 0, SEEK_SET) != 0) return k32::ErrorFromErrno(errno ? errno : EIO);
  }
  char buf[1 << 16];
  for (ssize_t n; (n = read(job->spoolFd.get(), buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno != EINTR) return k32::ErrorFromErrno(errno);
    } else {
      size_t done = 0;
      const bool whole = plat::WriteFully(a.out.get(), buf, static_cast<size_t>(n), &done);
      a.sent += done;
      if (!whole) return k32::ErrorFromErrno(errno);
    }
  }
  return ERROR_SUCCESS;
}

// Ends the append: a port file synced, a failed job cut away (one that
// cannot be cut stays recorded for the next job to cut), the journal
// removed, the destination closed.
DWORD FinishAppend(Append& a, DWORD err) {
  if (err == ERROR_SUCCESS && a.port && fsync(a.out.get()) != 0) err = k32::ErrorFromErrno(errno);
  if (a.journaled && (err == ERROR_SUCCESS || (ftruncate(a.out.get(), a.start) == 0 && fsync(a.out.get()) == 0)))
    unlink(a.journal.c_str());
  if (!a.out.Close() && err == ERROR_SUCCESS) err = k32::ErrorFromErrno(errno);
  return err;
}

// Appends the spooled job to its destination under the destination's lock,
// with the process's signals held off, so that it lands whole or not at all.
// A port file records the job in its journal first, so that even a kill
// (which no mask holds off) leaves a torn job that the next job cuts away.
DWORD AppendSpool(Job* job) {
  Append a;
  if (DWORD err = OpenAppend(job, a); err != ERROR_SUCCESS) return err;
  // A pipe's reader that quits fails the write (EPIPE); it does not end the process.
  plat::PipeSignalHeld pipeHeld;
  sigset_t all, old;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &old);
  DWORD err = JournalJob(job, a);
  if (err == ERROR_SUCCESS) err = CopySpool(job, a);
  if (a.port) err = FinishAppend(a, err);
  // A pipe holds the whole job by now: its reader is waited for as long as
  // it keeps the pipe open (a small job goes into the pipe at once), with
  // the process's signals let through, so that one the process handles,
  // also one held off while the job was written, ends the wait.
  if (!a.port && err == ERROR_SUCCESS)
    if (const int e = plat::AwaitPipeReader(a.out.get(), &old); e != 0)
      err = e == EINTR ? ERROR_PRINT_CANCELLED : k32::ErrorFromErrno(e);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  if (!a.port) {
    job->delivery = plat::Delivered(a.out.get(), a.sent);
    err = FinishAppend(a, err);
  } else if (err == ERROR_SUCCESS) {
    job->delivery.taken = static_cast<uint64_t>(job->spooled);
  }
  return err;
}

constexpr size_t kPendingMax = 1024 * 1024;

// Appends bytes to the spool file. A file that replaces an existing one is
// synced before the rename: its pages start going to the disk as they come,
// so that the sync at the end waits for little.
bool SpoolWrite(Job* job, const char* p, size_t n) {
  if (!plat::WriteFully(job->spoolFd.get(), p, n)) return false;
  if (job->durable) sync_file_range(job->spoolFd.get(), job->spooled, static_cast<off_t>(n), SYNC_FILE_RANGE_WRITE);
  job->spooled += static_cast<off_t>(n);
  return true;
}

bool Refused(Job* job, DWORD err) {
  if (err == ERROR_SUCCESS) return false;
  if (job->portError == ERROR_SUCCESS) job->portError = err;
  return true;
}

// Writes the held bytes here; false (the error kept) when the file refuses them.
bool WritePending(Job* job) {
  if (job->pending.empty()) return true;
  const bool ok = SpoolWrite(job, job->pending.data(), job->pending.size());
  job->pending.clear();
  return ok || !Refused(job, k32::ErrorFromErrno(errno));
}

// Whether the process may run on more than one processor. On one, a writer
// thread cannot write while the driver draws: it only adds two switches per
// buffer and lets the buffer go cold before the kernel copies it.
bool ManyProcessors() {
  static const bool many = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) != 0 || CPU_COUNT(&set) > 1;
  }();
  return many;
}

// Hands a full buffer to the writer, started for the job's first one (or
// writes it here on one processor, or when no thread can be had); false
// (the error kept) when the file refused bytes.
bool HandPending(Job* job) {
  if (!job->writer && ManyProcessors()) job->writer = SpoolWriter::Start(job);
  if (!job->writer) return WritePending(job);
  return !Refused(job, job->writer->Hand(job->pending));
}

// Brings every byte taken into the spool file; false (the error kept) when it refused them.
bool FlushPending(Job* job) {
  if (job->writer && Refused(job, job->writer->Drain())) return false;
  return WritePending(job);
}

// Brings a finished job to its destination; the spool file is gone afterwards.
DWORD CommitSpool(Job* job) {
  if (!FlushPending(job)) {
    DiscardSpool(job);
    return job->portError;
  }
  DWORD err = ERROR_SUCCESS;
  job->writer.reset();
  if (job->replace) {
    if (job->durable && fsync(job->spoolFd.get()) != 0) err = k32::ErrorFromErrno(errno);
    if (!job->spoolFd.Close() && err == ERROR_SUCCESS) err = k32::ErrorFromErrno(errno);
    if (err == ERROR_SUCCESS && rename(job->spoolPath.c_str(), job->target.c_str()) != 0)
      err = k32::ErrorFromErrno(errno);
    if (err == ERROR_SUCCESS) {
      job->spoolPath.clear();
      job->delivery.taken = static_cast<uint64_t>(job->spooled);
    }
  } else {
    err = AppendSpool(job);
  }
  DiscardSpool(job);
  return err;
}

Job* HookPortJob(HANDLE h) {
  const uint64_t epoch = g_hookEpoch.load(std::memory_order_acquire);
  if (h == t_hook.h && epoch == t_hook.epoch) return t_hook.job;
  if (h == t_notHook.h && epoch == t_notHook.epoch) return nullptr;
  std::lock_guard<std::mutex> guard(g_lock);
  const uint64_t now = g_hookEpoch.load(std::memory_order_relaxed);
  auto it = g_hookPorts.find(static_cast<HookPort*>(h));
  if (it == g_hookPorts.end()) {
    t_notHook = {h, nullptr, now};
    return nullptr;
  }
  t_hook = {h, (*it)->job, now};
  return (*it)->job;
}

// Ends a job: the hook closes its side, the port file is closed and the hook
// module released. Runs when the job's printer handle lets go of it
// (EndDocPrinter, AbortPrinter, or ClosePrinter on an unfinished job).
void FreeJob(void* state) {
  Job* job = static_cast<Job*>(state);
  if (!job) return;
  if (job->hookJob && job->splClose) job->splClose(job->hookJob);
  if (job->hookPort) {
    std::lock_guard<std::mutex> guard(g_lock);
    g_hookPorts.erase(job->hookPort);
    g_hookEpoch.fetch_add(1, std::memory_order_release);
  }
  PublishBytes(job, true);
  delete job->hookPort;
  DiscardSpool(job);
  if (job->hook) FreeLibrary(job->hook);
  delete job;
}

// Spools bytes of the job; a refusal is kept and reported at the end of the job.
BOOL PortWrite(Job* job, LPCVOID buf, DWORD cb, LPDWORD written) {
  if (!job->spoolFd || job->portError != ERROR_SUCCESS) {
    if (job->portError == ERROR_SUCCESS) job->portError = ERROR_WRITE_FAULT;
    SetLastError(job->portError);
    return FALSE;
  }
  // The bytes fill the held buffer; each full one goes to the writer.
  const char* bytes = static_cast<const char*>(buf);
  bool ok = true;
  if (job->pending.capacity() < kPendingMax) job->pending.reserve(kPendingMax);
  for (size_t left = cb; ok && left > 0;) {
    const size_t room = kPendingMax - job->pending.size();
    const size_t piece = left < room ? left : room;
    job->pending.insert(job->pending.end(), bytes, bytes + piece);
    bytes += piece;
    left -= piece;
    if (job->pending.size() == kPendingMax) ok = HandPending(job);
  }
  if (!ok) {
    SetLastError(job->portError);
    return FALSE;
  }
  if (written) *written = cb;
  CountBytes(job, cb);
  return TRUE;
}

// The output hook named in the printer's data, or an empty name.
std::u16string HookName(HANDLE hPrinter) {
  WCHAR name[MAX_PATH + 1] = {};
  DWORD type = 0, needed = 0;
  if (GetPrinterDataW(hPrinter, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), &type,
                      reinterpret_cast<LPBYTE>(name), MAX_PATH * sizeof(WCHAR), &needed) != ERROR_SUCCESS ||
      type != REG_SZ) {
    return {};
  }
  return std::u16string(name);
}

// An entry point of the hook module with its real type.
template <typename Fn>
Fn Proc(HMODULE module, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

bool LoadHook(Job* job, const std::u16string& name) {
  job->hook = LoadLibraryW(name.c_str());
  if (!job->hook) return false;
  auto startDoc = Proc<PFN_DrvSplStartDoc>(job->hook, "DrvSplStartDoc");
  job->splWrite = Proc<PFN_DrvSplWritePrinter>(job->hook, "DrvSplWritePrinter");
  job->splEndDoc = Proc<PFN_DrvSplEndDoc>(job->hook, "DrvSplEndDoc");
  job->splAbort = Proc<PFN_DrvSplAbort>(job->hook, "DrvSplAbort");
  job->splClose = Proc<PFN_DrvSplClose>(job->hook, "DrvSplClose");
  job->splStartPage = Proc<PFN_DrvSplStartPage>(job->hook, "DrvSplStartPage");
  job->splEndPage = Proc<PFN_DrvSplEndPage>(job->hook, "DrvSplEndPage");
  if (!startDoc || !job->splWrite) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return false;
  }
  job->hookPort = new (std::nothrow) HookPort{job};
  if (!job->hookPort) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  {
    std::lock_guard<std::mutex> guard(g_lock);
    g_hookPorts.insert(job->hookPort);
    g_hookEpoch.fetch_add(1, std::memory_order_release);
  }
  job->hookJob = startDoc(job->hookPort, job->id);
  if (!job->hookJob) {
    if (GetLastError() == ERROR_SUCCESS) SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return false;
  }
  return true;
}

// The job open on a printer handle; sets the error for a handle without one.
Job* HandleJob(HANDLE hPrinter) {
  void* job = nullptr;
  if (!plat::PrinterHandleJob(hPrinter, &job)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!job) SetLastError(ERROR_SPL_NO_STARTDOC);
  return static_cast<Job*>(job);
}

}  // namespace

extern "C" {

DWORD StartDocPrinterW(HANDLE hPrinter, DWORD level, LPBYTE docInfo) {
  std::u16string printer;
  if (!plat::PrinterFromHandle(hPrinter, printer)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (level != 1) {
    SetLastError(ERROR_INVALID_LEVEL);
    return 0;
  }
  if (!docInfo) {  // its document name and data type do not change where the bytes go
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (plat::PrinterHandleJob(hPrinter)) {
    SetLastError(ERROR_INVALID_PRINTER_STATE);
    return 0;
  }
  Job* job = new (std::nothrow) Job;
  if (!job) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return 0;
  }
  job->id = g_nextJobId++;
  // A document printed to a file names it; otherwise the job goes to the printer's port.
  const auto* doc = reinterpret_cast<const DOC_INFO_1W*>(docInfo);
  job->replace = doc->pOutputFile && *doc->pOutputFile;
  job->port = job->replace ? std::u16string(doc->pOutputFile) : plat::PrinterPort(hPrinter);
  if (job->port.empty()) {
    FreeJob(job);
    SetLastError(ERROR_INVALID_PRINTER_NAME);
    return 0;
  }
  if (!plat::MapPath(job->port, job->target)) {
    FreeJob(job);
    SetLastError(plat::MapLeftRoot() ? ERROR_CANT_ACCESS_FILE : ERROR_INVALID_NAME);
    return 0;
  }
  // A port below the machine root gets its folder; a file elsewhere must have one.
  if (job->target.rfind(plat::Root() + "/", 0) == 0) plat::MakeDirs(plat::FolderOf(job->target));
  OpenSpool(job);
  std::u16string hook = HookName(hPrinter);
  if (!hook.empty() && !LoadHook(job, hook)) {
    DWORD err = GetLastError();
    FreeJob(job);
    SetLastError(err);
    return 0;
  }
  DWORD id = job->id;
  if (!plat::SetPrinterHandleJob(hPrinter, job, FreeJob)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return id;
}

BOOL StartPagePrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  return job->splStartPage ? job->splStartPage(job->hookJob) : TRUE;
}

BOOL EndPagePrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  return job->splEndPage ? job->splEndPage(job->hookJob) : TRUE;
}

BOOL WritePrinter(HANDLE hPrinter, LPVOID buf, DWORD cb, LPDWORD written) {
  if (written) *written = 0;
  if (Job* job = HookPortJob(hPrinter)) return PortWrite(job, buf, cb, written);
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (!buf && cb) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (job->hookJob) {
    DWORD n = 0;
    BOOL ok = job->splWrite(job->hookJob, buf, cb, &n);
    if (written) *written = n;
    return ok;
  }
  return PortWrite(job, buf, cb, written);
}

BOOL EndDocPrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (job->hookJob && job->splEndDoc) job->splEndDoc(job->hookJob);
  DWORD portError = job->portError;
  if (portError == ERROR_SUCCESS) portError = CommitSpool(job);
  plat::SetPrinterHandleJob(hPrinter, nullptr, nullptr);  // runs FreeJob
  if (portError != ERROR_SUCCESS) {
    SetLastError(portError);
    return FALSE;
  }
  return TRUE;
}

BOOL AbortPrinter(HANDLE hPrinter) {
  Job* job = HandleJob(hPrinter);
  if (!job) return FALSE;
  if (job->hookJob && job->splAbort) job->splAbort(job->hookJob);
  plat::SetPrinterHandleJob(hPrinter, nullptr, nullptr);  // runs FreeJob
  return TRUE;
}

void PlatSetPortReaderWait(DWORD milliseconds) { plat::SetPipeReaderWait(std::chrono::milliseconds(milliseconds)); }

ULONGLONG PlatJobBytes(DWORD jobId) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_jobBytes.find(jobId);
  return it == g_jobBytes.end() ? 0 : it->second.bytes;
}

BOOL PlatJobDelivery(DWORD jobId, PLAT_JOB_DELIVERY* delivery) {
  std::lock_guard<std::mutex> guard(g_lock);
  auto it = g_jobBytes.find(jobId);
  if (!delivery || it == g_jobBytes.end() || !it->second.ended) return FALSE;
  const plat::Delivery& d = it->second.delivery;
  *delivery = PLAT_JOB_DELIVERY{d.taken, d.inPipe, d.known ? TRUE : FALSE};
  return TRUE;
}

}  // extern "C"
