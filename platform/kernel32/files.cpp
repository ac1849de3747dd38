// Files with Windows paths below the machine root: open with share modes,
// read, write, seek, attributes, copy, move, delete and folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"

namespace k32 {

namespace {

// Access rights beyond GENERIC_READ/WRITE that a caller may pass.
constexpr DWORD kFileReadData = 0x0001, kFileWriteData = 0x0002, kFileAppendData = 0x0004;
constexpr DWORD kDeleteRight = 0x00010000, kGenericAll = 0x10000000;

// Access classes that share modes are checked against.
constexpr DWORD kRead = 1, kWrite = 2, kDelete = 4;

DWORD AccessClasses(DWORD access, DWORD flags) {
  DWORD a = 0;
  if (access & (GENERIC_READ | kGenericAll | kFileReadData)) a |= kRead;
  if (access & (GENERIC_WRITE | kGenericAll | kFileWriteData | kFileAppendData)) a |= kWrite;
  if ((access & (kDeleteRight | kGenericAll)) || (flags & FILE_FLAG_DELETE_ON_CLOSE)) a |= kDelete;
  return a;
}

DWORD ShareClasses(DWORD share) {
  return ((share & FILE_SHARE_READ) ? kRead : 0) | ((share & FILE_SHARE_WRITE) ? kWrite : 0) |
         ((share & FILE_SHARE_DELETE) ? kDelete : 0);
}

struct File : Object {
  int fd = -1;
  dev_t dev = 0;
  ino_t ino = 0;
  DWORD access = 0;  // access classes
  DWORD share = 0;   // share classes
  bool deleteOnClose = false;
  std::string host;
  uint64_t pos = 0;
  ~File() override {
    if (fd >= 0) ::close(fd);
  }
};

// Serialises opens, closes and name changes, so share checks see a stable set of handles.
std::recursive_mutex g_fileMutex;

std::vector<std::shared_ptr<File>> OpensOf(dev_t dev, ino_t ino) {
  std::vector<std::shared_ptr<File>> found;
  for (auto& obj : AllHandles()) {
    auto f = std::dynamic_pointer_cast<File>(obj);
    if (f && f->dev == dev && f->ino == ino) found.push_back(f);
  }
  return found;
}

// Whether opening with (access, share) conflicts with a handle already open on the file.
// Handles without data access (attribute queries) take no part.
bool ShareConflict(const struct stat& st, DWORD access, DWORD share) {
  if (access == 0) return false;
  for (auto& f : OpensOf(st.st_dev, st.st_ino)) {
    if (f->access != 0 && ((access & ~f->share) || (f->access & ~share))) return true;
  }
  return false;
}

std::shared_ptr<File> FileOf(HANDLE h) {
  auto f = std::dynamic_pointer_cast<File>(LookupHandle(h));
  if (!f) SetLastError(ERROR_INVALID_HANDLE);
  return f;
}

// Maps a caller's name; sets the last error when it cannot.
bool Map(LPCWSTR name, std::string& host) {
  if (!name || !*name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return false;
  }
  if (!MapName(name, host)) {
    SetLastError(plat::MapLeftRoot() ? ERROR_CANT_ACCESS_FILE : ERROR_INVALID_NAME);
    return false;
  }
  return true;
}

// The error for a name that does not exist: its folder missing, or only the name.
DWORD MissingError(const std::string& host) { return ParentExists(host) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND; }

bool Fail(DWORD err) {
  SetLastError(err);
  return false;
}

// Maps name and finds the file or folder it names; sets the last error when there is none.
bool FindExisting(LPCWSTR name, std::string& host, struct stat& st) {
  if (!Map(name, host)) return false;
  return ::stat(host.c_str(), &st) == 0 || Fail(MissingError(host));
}

// Brings the writes the profile cache holds for the file into it before a
// call uses the file (or drops them, for a file about to go); false with the
// error when they could not be written. Called before g_fileMutex is taken.
bool ProfileFirst(LPCWSTR name, bool discard = false) {
  std::string host;
  if (!ProfileHoldsWrites() || !name || !*name || !MapName(name, host)) return true;
  return FlushProfileOf(host, discard);
}

}  // namespace

bool MapName(const std::u16string& name, std::string& host) {
  // Every machine has its C: drive with the Windows and system folders.
  std::string system = plat::Root() + "/C/WINNT/system32";
  struct stat st;
  if (::stat(system.c_str(), &st) != 0) {
    std::string found;
    if (plat::MapPath(kSystemDir, found) && ::stat(found.c_str(), &st) != 0) plat::MakeDirs(found);
  }
  return plat::MapPath(name, host);
}

DWORD ErrorFromErrno(int err) {
  switch (err) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_FILE_EXISTS;
    case ENOSPC: return ERROR_DISK_FULL;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case EPIPE: return ERROR_BROKEN_PIPE;  // the reader of a pipe went away
    case ETIMEDOUT: return ERROR_TIMEOUT;   // a wait that ran out (a file system over the network)
    default: return ERROR_GEN_FAILURE;
  }
}

bool ParentExists(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos || slash == 0) return true;
  struct stat st;
  return ::stat(host.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool InUse(const std::string& host, DWORD access, DWORD share) {
  std::lock_guard<std::recursive_mutex> lock(g_fileMutex);
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && ShareConflict(st, AccessClasses(access, 0), ShareClasses(share));
}

HANDLE OpenFile(const std::u16string& name, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  std::string host;
  if (!Map(name.c_str(), host)) return INVALID_HANDLE_VALUE;
  if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  DWORD acc = AccessClasses(access, flags);
  DWORD shr = ShareClasses(share);
  std::lock_guard<std::recursive_mutex> lock(g_fileMutex);
  struct stat st;
  bool exists = ::stat(host.c_str(), &st) == 0;
  if (!exists) {
    if (!ParentExists(host) || disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING) {
      SetLastError(MissingError(host));
      return INVALID_HANDLE_VALUE;
    }
  } else {
    if (disposition == CREATE_NEW) {
      SetLastError(ERROR_FILE_EXISTS);
      return INVALID_HANDLE_VALUE;
    }
    DWORD attrs = AttributesOf(host, S_ISDIR(st.st_mode));
    bool overwrite = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
    // A folder is not opened as a file; a read-only file refuses every change; replacing
    // a hidden or system file needs the same attributes asked for.
    DWORD keep = attrs & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    if (S_ISDIR(st.st_mode) ||
        ((attrs & FILE_ATTRIBUTE_READONLY) && ((acc & (kWrite | kDelete)) || overwrite)) ||
        (disposition == CREATE_ALWAYS && (flags & keep) != keep) ||
        (disposition == TRUNCATE_EXISTING && !(acc & kWrite))) {
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    }
    if (ShareConflict(st, acc, shr)) {
      SetLastError(ERROR_SHARING_VIOLATION);
      return INVALID_HANDLE_VALUE;
    }
  }
  int oflags = O_CLOEXEC;
  switch (disposition) {
    case CREATE_NEW: oflags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: oflags |= O_CREAT | O_TRUNC; break;
    case OPEN_ALWAYS: oflags |= O_CREAT; break;
    case TRUNCATE_EXISTING: oflags |= O_TRUNC; break;
    default: break;
  }
  // The host file is opened for reading and writing where it can be; the access
  // the caller asked for is checked on every call.
  int fd = ::open(host.c_str(), oflags | O_RDWR, 0666);
  if (fd < 0 && (errno == EACCES || errno == EROFS) && !(acc & kWrite)) fd = ::open(host.c_str(), oflags | O_RDONLY, 0666);
  if (fd < 0) {
    SetLastError(ErrorFromErrno(errno));
    return INVALID_HANDLE_VALUE;
  }
  auto f = std::make_shared<File>();
  f->fd = fd;
  struct stat now;
  ::fstat(fd, &now);
  f->dev = now.st_dev;
  f->ino = now.st_ino;
  f->access = acc;
  f->share = shr;
  f->deleteOnClose = (flags & FILE_FLAG_DELETE_ON_CLOSE) != 0;
  f->host = host;
  // A new or replaced file takes the attributes asked for, and is marked for archiving.
  if ((!exists || disposition == CREATE_ALWAYS) &&
      !StoreAttributes(host, false, (flags & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                              FILE_ATTRIBUTE_TEMPORARY)) | FILE_ATTRIBUTE_ARCHIVE)) {
    // Without its attributes the file would not be what was asked for: a new one goes again.
    const DWORD err = GetLastError();
    f.reset();  // closes the file
    if (!exists) ::unlink(host.c_str());
    SetLastError(err);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE h = AddHandle(f);
  SetLastError(exists && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                       : NO_ERROR);
  return h;
}

}  // namespace k32

using k32::Fail;

extern "C" HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES /*sa*/,
                              DWORD disposition, DWORD flagsAndAttributes, HANDLE /*hTemplate*/) {
  if (!name) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  if (!k32::ProfileFirst(name)) return INVALID_HANDLE_VALUE;
  return k32::OpenFile(name, access, shareMode, disposition, flagsAndAttributes);
}

namespace k32 {
namespace {

// ReadFile and WriteFile: the whole count, or a short count at the end of the file
// (reading) or at a failure; the handle's position moves by what was done.
BOOL Transfer(HANDLE h, void* buf, DWORD count, LPDWORD done, bool write) {
  if (done) *done = 0;
  auto f = FileOf(h);
  if (!f) return FALSE;
  if (!(f->access & (write ? kWrite : kRead))) return Fail(ERROR_ACCESS_DENIED);
  if (!buf && count) return Fail(ERROR_INVALID_PARAMETER);
  DWORD total = 0;
  DWORD err = NO_ERROR;
  while (total < count) {
    char* p = static_cast<char*>(buf) + total;
    off_t at = static_cast<off_t>(f->pos + total);
    ssize_t n = write ? ::pwrite(f->fd, p, count - total, at) : ::pread(f->fd, p, count - total, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n == 0 && write)) {
      err = !write ? ERROR_READ_FAULT : (n < 0 && errno == ENOSPC) ? ERROR_DISK_FULL : ERROR_WRITE_FAULT;
      break;
    }
    if (n == 0) break;  // end of file: a short count, not an error
    total += static_cast<DWORD>(n);
  }
  f->pos += total;
  if (done) *done = total;
  return err == NO_ERROR ? TRUE : Fail(err);
}

}  // namespace
}  // namespace k32

extern "C" BOOL ReadFile(HANDLE h, LPVOID buf, DWORD toRead, LPDWORD read, LPOVERLAPPED /*ov*/) {
  return k32::Transfer(h, buf, toRead, read, false);
}

extern "C" BOOL WriteFile(HANDLE h, LPCVOID buf, DWORD toWrite, LPDWORD written, LPOVERLAPPED /*ov*/) {
  return k32::Transfer(h, const_cast<void*>(buf), toWrite, written, true);
}

extern "C" DWORD SetFilePointer(HANDLE h, LONG distance, PLONG distanceHigh, DWORD method) {
  auto f = k32::FileOf(h);
  if (!f) return INVALID_SET_FILE_POINTER;
  int64_t dist = distanceHigh
                     ? static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                            static_cast<uint32_t>(distance))
                     : static_cast<int64_t>(distance);
  int64_t base;
  if (method == FILE_BEGIN) {
    base = 0;
  } else if (method == FILE_CURRENT) {
    base = static_cast<int64_t>(f->pos);
  } else if (method == FILE_END) {
    struct stat st;
    if (::fstat(f->fd, &st) != 0) {
      SetLastError(ERROR_GEN_FAILURE);
      return INVALID_SET_FILE_POINTER;
    }
    base = st.st_size;
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  int64_t pos = base + dist;
  if (pos < 0) {
    SetLastError(ERROR_NEGATIVE_SEEK);
    return INVALID_SET_FILE_POINTER;
  }
  if (!distanceHigh && pos > 0xFFFFFFFFll) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_SET_FILE_POINTER;
  }
  f->pos = static_cast<uint64_t>(pos);
  if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<uint64_t>(pos) >> 32);
  DWORD low = static_cast<DWORD>(pos & 0xFFFFFFFFu);
  if (low == INVALID_SET_FILE_POINTER) SetLastError(NO_ERROR);  // tells a real position from a failure
  return low;
}

extern "C" BOOL SetEndOfFile(HANDLE h) {
  auto f = k32::FileOf(h);
  if (!f) return FALSE;
  if (!(f->access & k32::kWrite)) return Fail(ERROR_ACCESS_DENIED);
  if (::ftruncate(f->fd, static_cast<off_t>(f->pos)) != 0) return Fail(k32::ErrorFromErrno(errno));
  return TRUE;
}

// The host keeps no creation time: the time of the last status change stands for it.
extern "C" BOOL GetFileTime(HANDLE h, LPFILETIME creation, LPFILETIME lastAccess, LPFILETIME lastWrite) {
  auto f = k32::FileOf(h);
  if (!f) return FALSE;
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return Fail(k32::ErrorFromErrno(errno));
  if (creation) *creation = k32::FileTimeOf(st.st_ctim);
  if (lastAccess) *lastAccess = k32::FileTimeOf(st.st_atim);
  if (lastWrite) *lastWrite = k32::FileTimeOf(st.st_mtim);
  return TRUE;
}

extern "C" DWORD GetFileSize(HANDLE h, LPDWORD sizeHigh) {
  auto f = k32::FileOf(h);
  if (!f) return INVALID_FILE_SIZE;
  struct stat st;
  if (::fstat(f->fd, &st) != 0) {
    SetLastError(ERROR_GEN_FAILURE);
    return INVALID_FILE_SIZE;
  }
  uint64_t size = static_cast<uint64_t>(st.st_size);
  if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
  if ((size & 0xFFFFFFFFu) == INVALID_FILE_SIZE) SetLastError(NO_ERROR);
  return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

extern "C" BOOL FlushFileBuffers(HANDLE h) {
  auto f = k32::FileOf(h);
  if (!f) return FALSE;
  if (!(f->access & k32::kWrite)) return Fail(ERROR_ACCESS_DENIED);
  if (::fsync(f->fd) != 0) return Fail(k32::ErrorFromErrno(errno));
  return TRUE;
}

extern "C" BOOL CloseHandle(HANDLE h) {
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  auto obj = k32::TakeHandle(h);
  if (!obj) return Fail(ERROR_INVALID_HANDLE);
  auto f = std::dynamic_pointer_cast<k32::File>(obj);
  if (!f || !f->deleteOnClose) return TRUE;
  // The file goes when its last handle closes; a later handle inherits the duty.
  auto others = k32::OpensOf(f->dev, f->ino);
  if (!others.empty()) {
    others.front()->deleteOnClose = true;
    return TRUE;
  }
  struct stat st;
  if (::stat(f->host.c_str(), &st) == 0 && st.st_dev == f->dev && st.st_ino == f->ino) {
    ::unlink(f->host.c_str());
    k32::ForgetAttributes(f->host);
  }
  return TRUE;
}

extern "C" DWORD GetFileAttributesW(LPCWSTR name) {
  if (!k32::ProfileFirst(name)) return INVALID_FILE_ATTRIBUTES;
  std::string host;
  struct stat st;
  if (!k32::FindExisting(name, host, st)) return INVALID_FILE_ATTRIBUTES;
  return k32::AttributesOf(host, S_ISDIR(st.st_mode));
}

extern "C" BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
  if (!k32::ProfileFirst(name)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  std::string host;
  struct stat st;
  if (!k32::FindExisting(name, host, st)) return FALSE;
  return k32::StoreAttributes(host, S_ISDIR(st.st_mode), attributes) ? TRUE : FALSE;
}

extern "C" BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL failIfExists) {
  if (!existing || !target) return Fail(ERROR_INVALID_PARAMETER);
  if (!k32::ProfileFirst(existing) || !k32::ProfileFirst(target)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  DWORD attrs = GetFileAttributesW(existing);
  if (attrs == INVALID_FILE_ATTRIBUTES) return FALSE;
  if (attrs & FILE_ATTRIBUTE_DIRECTORY) return Fail(ERROR_ACCESS_DENIED);
  HANDLE src = k32::OpenFile(existing, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0);
  if (src == INVALID_HANDLE_VALUE) return FALSE;
  // The copy carries the source's attributes (read-only included).
  DWORD keep = attrs & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
  HANDLE dst = k32::OpenFile(target, GENERIC_WRITE, 0, failIfExists ? CREATE_NEW : CREATE_ALWAYS, keep);
  if (dst == INVALID_HANDLE_VALUE) {
    DWORD err = GetLastError();
    CloseHandle(src);
    return Fail(err);
  }
  char buf[65536];
  DWORD n = 0;
  BOOL ok = TRUE;
  DWORD err = NO_ERROR;
  while ((ok = ReadFile(src, buf, sizeof buf, &n, nullptr)) && n > 0) {
    DWORD w = 0;
    if (!WriteFile(dst, buf, n, &w, nullptr)) {
      ok = FALSE;
      break;
    }
  }
  if (!ok) err = GetLastError();
  auto s = k32::FileOf(src);
  auto d = k32::FileOf(dst);
  struct stat st;
  if (ok && ::fstat(s->fd, &st) == 0) {
    struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(d->fd, times);  // the copy keeps the time of its last change
  }
  std::string dstHost = d->host;
  CloseHandle(src);
  CloseHandle(dst);
  if (!ok) {
    ::unlink(dstHost.c_str());  // no half-written copy is left behind
    k32::ForgetAttributes(dstHost);
    return Fail(err);
  }
  SetLastError(NO_ERROR);
  return TRUE;
}

namespace {

// The last step of both moves, under the file lock: the file `st` of host
// path `from` takes the name `to`, with its attributes, and the handles open
// on it follow.
BOOL MoveHostFile(const std::string& from, const std::string& to, const struct stat& st) {
  if (k32::ShareConflict(st, k32::kDelete, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
    return Fail(ERROR_SHARING_VIOLATION);
  if (::rename(from.c_str(), to.c_str()) != 0)
    return Fail(errno == EXDEV ? ERROR_NOT_SAME_DEVICE : k32::ErrorFromErrno(errno));
  k32::MoveAttributes(from, to);
  k32::ForgetTempFile(from);
  for (auto& f : k32::OpensOf(st.st_dev, st.st_ino)) f->host = to;
  return TRUE;
}

}  // namespace

extern "C" BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) {
  if (!k32::ProfileFirst(existing) || !k32::ProfileFirst(target)) return FALSE;
  std::string from, to;
  if (!k32::Map(existing, from) || !k32::Map(target, to)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  struct stat st, tst;
  if (::lstat(from.c_str(), &st) != 0) return Fail(k32::MissingError(from));
  if (::lstat(to.c_str(), &tst) == 0) {
    if (tst.st_dev != st.st_dev || tst.st_ino != st.st_ino) return Fail(ERROR_ALREADY_EXISTS);
    // The same file under another case: rename to the name as given.
    std::u16string t = target;
    size_t sep = t.find_last_of(u"\\/");
    to = to.substr(0, to.rfind('/') + 1) + plat::ToUtf8(sep == std::u16string::npos ? t : t.substr(sep + 1));
  }
  if (!k32::ParentExists(to)) return Fail(ERROR_PATH_NOT_FOUND);
  return MoveHostFile(from, to, st);
}

namespace {

// MoveFileExW's replacing move, under the file lock.
BOOL ReplaceByMove(LPCWSTR existing, LPCWSTR target) {
  std::string from, to;
  if (!k32::Map(existing, from) || !k32::Map(target, to)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  struct stat st, tst;
  if (::lstat(from.c_str(), &st) != 0) return Fail(k32::MissingError(from));
  std::string host;
  if (k32::FindExisting(target, host, tst)) {
    if (tst.st_dev == st.st_dev && tst.st_ino == st.st_ino) return MoveFileW(existing, target);
    if (S_ISDIR(tst.st_mode) || (k32::AttributesOf(host, false) & FILE_ATTRIBUTE_READONLY))
      return Fail(ERROR_ACCESS_DENIED);
    if (k32::ShareConflict(tst, k32::kDelete, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
      return Fail(ERROR_SHARING_VIOLATION);
    to = host;  // the existing name, whatever its case
  } else if (!k32::ParentExists(to)) {
    return Fail(ERROR_PATH_NOT_FOUND);
  }
  return MoveHostFile(from, to, st);
}

// DeleteFileW under the file lock.
BOOL DeleteHostFile(LPCWSTR name) {
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  std::string host;
  struct stat st;
  if (!k32::FindExisting(name, host, st)) return FALSE;
  if (S_ISDIR(st.st_mode) || (k32::AttributesOf(host, false) & FILE_ATTRIBUTE_READONLY))
    return Fail(ERROR_ACCESS_DENIED);
  if (k32::ShareConflict(st, k32::kDelete, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE))
    return Fail(ERROR_SHARING_VIOLATION);
  if (::unlink(host.c_str()) != 0) return Fail(k32::ErrorFromErrno(errno));
  k32::ForgetAttributes(host);
  k32::ForgetTempFile(host);
  return TRUE;
}

}  // namespace

// The profile writes held for a file that is replaced or deleted go with it,
// only once it is gone (a refused delete keeps them), and outside the file
// lock, which the profile cache's lock precedes.
extern "C" BOOL MoveFileExW(LPCWSTR existing, LPCWSTR target, DWORD flags) {
  if (!(flags & MOVEFILE_REPLACE_EXISTING)) return MoveFileW(existing, target);
  if (!k32::ProfileFirst(existing)) return FALSE;
  if (!ReplaceByMove(existing, target)) return FALSE;
  k32::ProfileFirst(target, true);
  return TRUE;
}

extern "C" BOOL DeleteFileW(LPCWSTR name) {
  if (!DeleteHostFile(name)) return FALSE;
  k32::ProfileFirst(name, true);
  return TRUE;
}

extern "C" BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES /*sa*/) {
  std::string host;
  if (!k32::Map(name, host)) return FALSE;
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  struct stat st;
  if (::stat(host.c_str(), &st) == 0) return Fail(ERROR_ALREADY_EXISTS);
  if (!k32::ParentExists(host)) return Fail(ERROR_PATH_NOT_FOUND);
  if (::mkdir(host.c_str(), 0777) != 0) return Fail(k32::ErrorFromErrno(errno));
  k32::ForgetAttributes(host);  // nothing left over from an earlier folder of that name
  return TRUE;
}

extern "C" BOOL RemoveDirectoryW(LPCWSTR name) {
  std::lock_guard<std::recursive_mutex> lock(k32::g_fileMutex);
  std::string host;
  struct stat st;
  if (!k32::FindExisting(name, host, st)) return FALSE;
  if (!S_ISDIR(st.st_mode)) return Fail(ERROR_DIRECTORY);
  if (k32::AttributesOf(host, true) & FILE_ATTRIBUTE_READONLY) return Fail(ERROR_ACCESS_DENIED);
  if (::rmdir(host.c_str()) != 0) return Fail(errno == EEXIST || errno == ENOTEMPTY ? ERROR_DIR_NOT_EMPTY : k32::ErrorFromErrno(errno));
  k32::ForgetAttributes(host);
  return TRUE;
}
