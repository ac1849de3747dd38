/* A disk that fills up, for a program run with this library preloaded
 * (LD_PRELOAD). It counts the program's writes into regular files below the
 * folder ZT_ENOSPC_ROOT (standard input, output and error never count), its
 * fsyncs of files and folders there, and its renames there, and fails one
 * of them with ENOSPC, as a full disk does:
 *   ZT_ENOSPC_AT=N     the N-th call of the kind fails (0 or none: nothing
 *                      fails);
 *   ZT_ENOSPC_CALLS    the kind: "write" (the default), "fsync" (fsync and
 *                      fdatasync: the data written before could not be
 *                      placed) or "rename";
 *   ZT_ENOSPC_ONCE=1   with writes: only the N-th fails and the disk has room
 *                      again after it; without it every counted write from
 *                      the N-th on fails (the disk stays full). An fsync or a
 *                      rename fails only once.
 * When ZT_ENOSPC_COUNT names a file, the counted writes, fsyncs and renames
 * are written there as the program ends ("W F R").
 *
 * A write is any call that may need room on the disk: write, pwrite,
 * writev, pwritev, fallocate, posix_fallocate, copy_file_range, sendfile.
 * The C library's own stdio writes do not pass through these names and are
 * not seen. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

enum Kind { kWrite, kFsync, kRename, kKinds };

static char g_root[PATH_MAX];
static size_t g_rootLength;
static long g_failAt;
static enum Kind g_failKind;
static int g_once;
static atomic_long g_count[kKinds];

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static ssize_t (*real_pwritev)(int, const struct iovec*, int, off_t);
static int (*real_fallocate)(int, int, off_t, off_t);
static int (*real_posix_fallocate)(int, off_t, off_t);
static ssize_t (*real_copy_file_range)(int, off_t*, int, off_t*, size_t, unsigned);
static ssize_t (*real_sendfile)(int, int, off_t*, size_t);
static int (*real_fsync)(int);
static int (*real_fdatasync)(int);
static int (*real_rename)(const char*, const char*);
static int (*real_renameat)(int, const char*, int, const char*);
static int (*real_renameat2)(int, const char*, int, const char*, unsigned);

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static void Report(void) {
  const char* file = getenv("ZT_ENOSPC_COUNT");
  if (!file || !*file) return;
  char text[80];
  const int n = snprintf(text, sizeof text, "%ld %ld %ld\n", atomic_load(&g_count[kWrite]),
                         atomic_load(&g_count[kFsync]), atomic_load(&g_count[kRename]));
  const int fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  if (real_write(fd, text, (size_t)n) < 0) {
    /* nothing to do: the count is missing */
  }
  close(fd);
}

__attribute__((constructor)) static void Init(void) {
  real_write = Next("write");
  real_pwrite = Next("pwrite");
  real_pwrite64 = Next("pwrite64");
  real_writev = Next("writev");
  real_pwritev = Next("pwritev");
  real_fallocate = Next("fallocate");
  real_posix_fallocate = Next("posix_fallocate");
  real_copy_file_range = Next("copy_file_range");
  real_sendfile = Next("sendfile");
  real_fsync = Next("fsync");
  real_fdatasync = Next("fdatasync");
  real_rename = Next("rename");
  real_renameat = Next("renameat");
  real_renameat2 = Next("renameat2");
  const char* root = getenv("ZT_ENOSPC_ROOT");
  if (root && *root && realpath(root, g_root)) g_rootLength = strlen(g_root);
  const char* at = getenv("ZT_ENOSPC_AT");
  g_failAt = at ? strtol(at, NULL, 10) : 0;
  const char* calls = getenv("ZT_ENOSPC_CALLS");
  g_failKind = !calls || !*calls || strcmp(calls, "write") == 0 ? kWrite
               : strcmp(calls, "fsync") == 0                   ? kFsync
               : strcmp(calls, "rename") == 0                  ? kRename
                                                               : kKinds;  /* nothing fails */
  const char* once = getenv("ZT_ENOSPC_ONCE");
  g_once = once && strcmp(once, "1") == 0;
  atexit(Report);
}

/* Whether a host path is the root or below it. */
static int BelowRoot(const char* path) {
  return g_rootLength > 0 && strncmp(path, g_root, g_rootLength) == 0 &&
         (path[g_rootLength] == '/' || path[g_rootLength] == 0);
}

/* Whether a call on fd counts: a regular file below the root (a folder
 * there too, with `folders`). */
static int Counted(int fd, int folders) {
  if (fd <= 2 || g_rootLength == 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || (folders && S_ISDIR(st.st_mode)))) return 0;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = 0;
  return BelowRoot(path);
}

/* Whether a path, relative to the folder dirfd, lies in a folder below the root. */
static int PathCounted(int dirfd, const char* path) {
  if (g_rootLength == 0 || !path || !*path) return 0;
  char full[2 * PATH_MAX];
  if (path[0] == '/') {
    snprintf(full, sizeof full, "%s", path);
  } else {
    char base[PATH_MAX];
    if (dirfd == AT_FDCWD) {
      if (!getcwd(base, sizeof base)) return 0;
    } else {
      char link[64];
      snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
      const ssize_t n = readlink(link, base, sizeof base - 1);
      if (n <= 0) return 0;
      base[n] = 0;
    }
    snprintf(full, sizeof full, "%s/%s", base, path);
  }
  /* The folder that holds it exists, whether the name does or not. */
  char* slash = strrchr(full, '/');
  if (!slash) return 0;
  if (slash == full) slash[1] = 0;
  else *slash = 0;
  char real[PATH_MAX];
  return realpath(full, real) && BelowRoot(real);
}

/* Counts a call of the kind and answers whether it fails (errno is set then). */
static int Fails(enum Kind kind, int counted) {
  if (!counted) return 0;
  const long n = atomic_fetch_add(&g_count[kind], 1) + 1;
  if (kind != g_failKind || g_failAt <= 0 || n < g_failAt) return 0;
  if (n > g_failAt && (g_once || kind != kWrite)) return 0;
  errno = ENOSPC;
  return 1;
}

static int Full(int fd) { return Fails(kWrite, Counted(fd, 0)); }

ssize_t write(int fd, const void* p, size_t n) { return Full(fd) ? -1 : real_write(fd, p, n); }
ssize_t pwrite(int fd, const void* p, size_t n, off_t at) { return Full(fd) ? -1 : real_pwrite(fd, p, n, at); }
ssize_t pwrite64(int fd, const void* p, size_t n, off_t at) { return Full(fd) ? -1 : real_pwrite64(fd, p, n, at); }
ssize_t writev(int fd, const struct iovec* v, int c) { return Full(fd) ? -1 : real_writev(fd, v, c); }
ssize_t pwritev(int fd, const struct iovec* v, int c, off_t at) { return Full(fd) ? -1 : real_pwritev(fd, v, c, at); }
int fallocate(int fd, int mode, off_t at, off_t n) { return Full(fd) ? -1 : real_fallocate(fd, mode, at, n); }
int posix_fallocate(int fd, off_t at, off_t n) { return Full(fd) ? ENOSPC : real_posix_fallocate(fd, at, n); }
ssize_t copy_file_range(int in, off_t* inAt, int out, off_t* outAt, size_t n, unsigned flags) {
  return Full(out) ? -1 : real_copy_file_range(in, inAt, out, outAt, n, flags);
}
ssize_t sendfile(int out, int in, off_t* at, size_t n) { return Full(out) ? -1 : real_sendfile(out, in, at, n); }

int fsync(int fd) { return Fails(kFsync, Counted(fd, 1)) ? -1 : real_fsync(fd); }
int fdatasync(int fd) { return Fails(kFsync, Counted(fd, 1)) ? -1 : real_fdatasync(fd); }

int rename(const char* from, const char* to) {
  return Fails(kRename, PathCounted(AT_FDCWD, from)) ? -1 : real_rename(from, to);
}
int renameat(int fromDir, const char* from, int toDir, const char* to) {
  return Fails(kRename, PathCounted(fromDir, from)) ? -1 : real_renameat(fromDir, from, toDir, to);
}
int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) {
  return Fails(kRename, PathCounted(fromDir, from)) ? -1 : real_renameat2(fromDir, from, toDir, to, flags);
}
