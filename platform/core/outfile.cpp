// Files a user names for output: a regular file is replaced whole or not at
// all, a device or pipe is written through, a link is followed, and anything
// else is refused with the reason.
#include "platform/core/outfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/core/unique_fd.h"
#include "win/platctl.h"

namespace plat {

namespace {

thread_local std::string t_outputError;

constexpr int kMaxLinks = 40;  // as the kernel follows them

std::string BaseOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

OutputTarget Refuse(OutputTarget t, int error, std::string reason) {
  t.kind = OutputKind::Refused;
  t.error = error;
  t.reason = reason.empty() ? std::strerror(error) : std::move(reason);
  return t;
}

// The kernel's own files: a descriptor link of /proc (what /dev/stdout and
// /dev/fd/N lead to) names an open file, pipe or terminal as it stands.
bool InProc(const std::string& folder) { return folder == "/proc" || folder.rfind("/proc/", 0) == 0; }

bool CanWrite(const std::string& path) { return faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

// A file to be replaced needs a writable file (a read-only one is refused,
// as the system refuses it) and a folder that takes the new file.
OutputTarget Replaceable(OutputTarget t, const std::string& folder) {
  t.kind = OutputKind::Replace;
  if (t.exists && !CanWrite(t.path)) return Refuse(std::move(t), errno, "");
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    const int e = errno;
    return Refuse(std::move(t), e, "the folder " + folder + " is not writable (" + std::strerror(e) + ")");
  }
  return t;
}

// The number of the process that made `name`, <prefix><pid>-<n><suffix>; -1 for another name.
long OwnerOf(const std::string& name, const std::string& prefix, const std::string& suffix) {
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  const size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == middle.size() ||
      middle.find_first_not_of("0123456789-") != std::string::npos || middle.find('-', dash + 1) != std::string::npos)
    return -1;
  return std::strtol(middle.c_str(), nullptr, 10);
}

bool ProcessAlive(long pid) { return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH); }

}  // namespace

PipeSignalHeld::PipeSignalHeld() {
  sigemptyset(&pipe_);
  sigaddset(&pipe_, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_, &old_);
  sigset_t pending;
  sigpending(&pending);
  wasPending_ = sigismember(&pending, SIGPIPE) == 1;
}

PipeSignalHeld::~PipeSignalHeld() {
  sigset_t pending;
  sigpending(&pending);
  if (!wasPending_ && sigismember(&pending, SIGPIPE) == 1) {
    const timespec now{};
    sigtimedwait(&pipe_, nullptr, &now);
  }
  pthread_sigmask(SIG_SETMASK, &old_, nullptr);
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

OutputTarget ClassifyOutput(const std::string& given) {
  OutputTarget t;
  if (given.empty()) return Refuse(std::move(t), ENOENT, "no file name");
  std::string p = given;
  for (int links = 0;; ++links) {
    if (BaseOf(p).empty()) return Refuse(std::move(t), EISDIR, "it names a folder");
    const std::string dir = FolderOf(p);
    char* real = realpath(dir.c_str(), nullptr);
    if (!real) {
      const int e = errno;
      if (e == ENOENT) return Refuse(std::move(t), e, "the folder " + dir + " does not exist");
      if (e == ENOTDIR) return Refuse(std::move(t), e, dir + " is not a folder");
      return Refuse(std::move(t), e, "");
    }
    const std::string folder = real;
    std::free(real);
    t.path = folder + (folder == "/" ? "" : "/") + BaseOf(p);
    struct stat st {};
    if (lstat(t.path.c_str(), &st) != 0) {
      const int e = errno;
      if (e == ENOTDIR) return Refuse(std::move(t), e, dir + " is not a folder");
      if (e != ENOENT || InProc(folder)) return Refuse(std::move(t), e, "");
      return Replaceable(std::move(t), folder);  // a new file (of a dangling link too)
    }
    if (S_ISLNK(st.st_mode) && !InProc(folder)) {
      if (links == kMaxLinks) return Refuse(std::move(t), ELOOP, "");
      char to[PATH_MAX + 1];
      const ssize_t n = readlink(t.path.c_str(), to, PATH_MAX);
      if (n <= 0) return Refuse(std::move(t), n == 0 ? ENOENT : errno, "");
      p.assign(to, static_cast<size_t>(n));
      if (p[0] != '/') p = folder + "/" + p;
      continue;
    }
    if (S_ISLNK(st.st_mode) && stat(t.path.c_str(), &st) != 0) return Refuse(std::move(t), errno, "");
    if (S_ISDIR(st.st_mode)) return Refuse(std::move(t), EISDIR, "it is a folder");
    if (InProc(folder) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) {
      t.kind = OutputKind::Through;
      return t;
    }
    if (S_ISBLK(st.st_mode)) return Refuse(std::move(t), EPERM, "it is a block device");
    if (S_ISSOCK(st.st_mode)) return Refuse(std::move(t), EPERM, "it is a socket");
    if (!S_ISREG(st.st_mode)) return Refuse(std::move(t), EPERM, "it is not a file");
    t.exists = true;
    t.st = st;
    return Replaceable(std::move(t), folder);
  }
}

void RemoveStaleTemps(const std::string& dir, const std::string& prefix, const std::string& suffix) {
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const long pid = OwnerOf(e->d_name, prefix, suffix);
      if (pid > 0 && !ProcessAlive(pid)) unlink((dir + "/" + e->d_name).c_str());
    }
    closedir(d);
  }
}

int CreateTempBeside(const OutputTarget& target, std::string& temp) {
  RemoveStaleTemps(FolderOf(target.path), BaseOf(target.path) + ".new", "");
  static std::atomic<unsigned> next{0};
  const std::string stem = target.path + ".new" + std::to_string(getpid()) + "-";
  for (int tries = 0; tries < 100; ++tries) {
    temp = stem + std::to_string(next++);
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, target.exists ? 0600 : 0666);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd >= 0 && target.exists) {
      // The replaced file's owner (where this user may give it) and permission bits.
      if ((target.st.st_uid != geteuid() || target.st.st_gid != getegid()) &&
          fchown(fd, target.st.st_uid, target.st.st_gid) != 0) {
        // Not allowed: the new file stays this user's.
      }
      fchmod(fd, target.st.st_mode & 07777);
    }
    return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteFully(int fd, const void* data, size_t n, size_t* done) {
  const char* p = static_cast<const char*>(data);
  size_t written = 0;
  bool ok = true;
  while (written < n) {
    const ssize_t w = write(fd, p + written, n - written);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      if (w == 0) errno = ENOSPC;
      ok = false;
      break;
    }
    written += static_cast<size_t>(w);
  }
  if (done) *done = written;
  return ok;
}

namespace {
std::atomic<long long> g_pipeReaderWaitMs{30000};
}  // namespace

std::chrono::milliseconds PipeReaderWait() { return std::chrono::milliseconds(g_pipeReaderWaitMs.load()); }
void SetPipeReaderWait(std::chrono::milliseconds wait) { g_pipeReaderWaitMs = wait.count(); }

namespace {
constexpr int kFirstPollMs = 5, kLongestPollMs = 250;

bool IsFifo(int fd) {
  struct stat st {};
  return fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode);
}
}  // namespace

int AwaitPipeReader(int fd, const sigset_t* during) {
  if (!IsFifo(fd)) return 0;
  // Nothing wakes a writer when its pipe becomes empty: the unread bytes are
  // counted again and again, less often while the reader pauses. The reader
  // closing its end wakes the wait at once (POLLERR on the writing end).
  int pause = kFirstPollMs;
  for (int last = -1;;) {
    int unread = 0;
    if (ioctl(fd, FIONREAD, &unread) != 0) return errno;
    if (unread == 0) return 0;
    pause = unread == last ? std::min(pause * 2, kLongestPollMs) : kFirstPollMs;
    last = unread;
    pollfd p{fd, 0, 0};
    const timespec wait{0, pause * 1000000L};
    const int ready = ppoll(&p, 1, &wait, during);
    if (ready < 0) return errno;  // EINTR too: a signal the process handles ends the wait
    if (ready > 0 && (p.revents & (POLLERR | POLLHUP))) {
      if (ioctl(fd, FIONREAD, &unread) != 0) return errno;
      return unread == 0 ? 0 : EPIPE;
    }
  }
}

Delivery Delivered(int fd, uint64_t sent) {
  Delivery d;
  d.taken = sent;
  if (!IsFifo(fd)) return d;
  // Unread bytes of other writers of the pipe would be counted as this one's.
  int unread = 0;
  if (ioctl(fd, FIONREAD, &unread) != 0 || unread < 0 || static_cast<uint64_t>(unread) > sent) {
    d.known = false;
    d.taken = 0;
    return d;
  }
  d.taken = sent - static_cast<uint64_t>(unread);
  pollfd p{fd, 0, 0};
  const bool gone = poll(&p, 1, 0) > 0 && (p.revents & (POLLERR | POLLHUP));
  d.inPipe = gone ? 0 : static_cast<uint64_t>(unread);
  return d;
}

namespace {

// Why a write through a pipe or device failed, with what its reader has of
// the n bytes as far as that can be known.
std::string ThroughFailure(int e, const Delivery& d, size_t n) {
  if (!d.known) return e == EPIPE ? "the program reading the pipe quit with bytes of it unread" : "";
  const std::string of = std::to_string(d.taken) + " of the " + std::to_string(n) + " bytes";
  if (e == EPIPE) return "the program reading the pipe quit after reading " + of;
  if (e == EINTR)
    return "a signal ended the wait for the program reading the pipe, which had read " + of +
           (d.inPipe ? "; the other " + std::to_string(d.inPipe) + " stay in the pipe for it" : "");
  return std::string(std::strerror(e)) + (d.taken ? " (after " + of + " went)" : "");
}

}  // namespace

void SyncFolder(const std::string& path) {
  const UniqueFd fd(open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd) fsync(fd.get());
}

bool WriteOutputFile(const std::string& path, const void* data, size_t n, int& error) {
  t_outputError.clear();
  auto fail = [&](int e, const std::string& reason) {
    error = e;
    t_outputError = reason.empty() ? std::strerror(e) : reason;
    return false;
  };
  const OutputTarget t = ClassifyOutput(path);
  if (t.kind == OutputKind::Refused) return fail(t.error, t.reason);
  if (t.kind == OutputKind::Through) {
    // As it stands: neither created nor cut; every byte must be taken.
    UniqueFd fd(open(t.path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC));
    if (!fd) return fail(errno, "");
    bool ok;
    int e;
    size_t sent = 0;
    {
      PipeSignalHeld held;
      ok = WriteFully(fd.get(), data, n, &sent);
      e = errno;
    }
    if (ok && (e = AwaitPipeReader(fd.get())) != 0) ok = false;
    const std::string why = ok ? "" : ThroughFailure(e, Delivered(fd.get(), sent), n);
    if (!fd.Close() && ok) {
      ok = false;
      e = errno;
    }
    return ok || fail(e, why);
  }
  int e = 0;
  return ReplaceFileWhole(t, data, n, true, e) || fail(e, "");
}

bool ReplaceFileWhole(const OutputTarget& t, const void* data, size_t n, bool durable, int& error) {
  std::string temp;
  UniqueFd fd(CreateTempBeside(t, temp));
  if (!fd) {
    error = errno;
    return false;
  }
  bool ok = WriteFully(fd.get(), data, n) && (!durable || fsync(fd.get()) == 0);
  int e = errno;
  if (!fd.Close() && ok) {
    ok = false;
    e = errno;
  }
  if (ok && rename(temp.c_str(), t.path.c_str()) != 0) {
    ok = false;
    e = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    error = e;
    return false;
  }
  if (durable) SyncFolder(t.path);
  return true;
}

const std::string& OutputError() { return t_outputError; }
void SetOutputError(const std::string& reason) { t_outputError = reason; }

}  // namespace plat

extern "C" int PlatOutputFileKind(const char* hostPath) {
  plat::SetOutputError("");
  const plat::OutputTarget t = plat::ClassifyOutput(hostPath ? hostPath : "");
  switch (t.kind) {
    case plat::OutputKind::Replace: return PLAT_OUTPUT_REPLACE;
    case plat::OutputKind::Through: return PLAT_OUTPUT_THROUGH;
    default: plat::SetOutputError(t.reason); return PLAT_OUTPUT_REFUSED;
  }
}

extern "C" int PlatWriteOutputFile(const char* hostPath, const void* bytes, size_t size) {
  int error = 0;
  if (!bytes && size) return EINVAL;
  return plat::WriteOutputFile(hostPath ? hostPath : "", bytes ? bytes : "", size, error) ? 0 : error;
}

extern "C" const char* PlatOutputFileError(void) { return plat::OutputError().c_str(); }
