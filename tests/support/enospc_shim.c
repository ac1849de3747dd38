/* A disk that fills up, for a program run with this library preloaded
 * (LD_PRELOAD). It counts the writes of the program into regular files below
 * the folder ZT_ENOSPC_ROOT (standard input, output and error never count)
 * and makes the ZT_ENOSPC_AT-th one fail with ENOSPC, and every counted
 * write after it: from then on the disk is full. Without ZT_ENOSPC_AT (or
 * with 0) nothing fails. When ZT_ENOSPC_COUNT names a file, the number of
 * counted writes is written there as the program ends.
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

static char g_root[PATH_MAX];
static size_t g_rootLength;
static long g_failAt;
static atomic_long g_count;

static ssize_t (*real_write)(int, const void*, size_t);
static ssize_t (*real_pwrite)(int, const void*, size_t, off_t);
static ssize_t (*real_pwrite64)(int, const void*, size_t, off_t);
static ssize_t (*real_writev)(int, const struct iovec*, int);
static ssize_t (*real_pwritev)(int, const struct iovec*, int, off_t);
static int (*real_fallocate)(int, int, off_t, off_t);
static int (*real_posix_fallocate)(int, off_t, off_t);
static ssize_t (*real_copy_file_range)(int, off_t*, int, off_t*, size_t, unsigned);
static ssize_t (*real_sendfile)(int, int, off_t*, size_t);

static void* Next(const char* name) { return dlsym(RTLD_NEXT, name); }

static void Report(void) {
  const char* file = getenv("ZT_ENOSPC_COUNT");
  if (!file || !*file) return;
  char text[32];
  const int n = snprintf(text, sizeof text, "%ld\n", atomic_load(&g_count));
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
  const char* root = getenv("ZT_ENOSPC_ROOT");
  if (root && *root && realpath(root, g_root)) g_rootLength = strlen(g_root);
  const char* at = getenv("ZT_ENOSPC_AT");
  g_failAt = at ? strtol(at, NULL, 10) : 0;
  atexit(Report);
}

/* Whether a write to fd counts: a regular file below the root. */
static int Counted(int fd) {
  if (fd <= 2 || g_rootLength == 0) return 0;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  char link[64], path[PATH_MAX];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, path, sizeof path - 1);
  if (n <= 0) return 0;
  path[n] = 0;
  return (size_t)n > g_rootLength && strncmp(path, g_root, g_rootLength) == 0 && path[g_rootLength] == '/';
}

/* Whether this write finds the disk full (errno is set then). */
static int Full(int fd) {
  if (!Counted(fd)) return 0;
  const long n = atomic_fetch_add(&g_count, 1) + 1;
  if (g_failAt <= 0 || n < g_failAt) return 0;
  errno = ENOSPC;
  return 1;
}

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
