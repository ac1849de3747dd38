// The registry's SQLite store: opening, schema, statements, transactions.
//
// Every write is one SQLite transaction, so a value is either wholly stored or
// not at all, even when the process dies in the middle. The file uses WAL with
// synchronous=NORMAL: no fsync per write, and a crash may lose the last writes
// but never damages the store. Two processes may use the same root at once;
// a writer waits for the other (busy timeout) instead of failing.
//
// The store file is made only by the first write, whole: built under a
// temporary name and renamed into place, so a registry.db of 0 bytes (or one
// without the tables) is damage and is refused, never read as an empty
// registry. Until the file exists, reads answer from an empty stand-in in
// memory and nothing is written below the root. A root that cannot be
// written is read as it stands; writes then fail with ERROR_ACCESS_DENIED.
//
// Reads are remembered per process (Session::Cached) while SQLite's data
// version of the store stays as it was (it moves with every commit of any
// other connection, whoever made it) and this connection wrote nothing since.
#include "platform/advapi32/regstore.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <pthread.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/core/hooks.h"
#include "platform/core/internal.h"
#include "platform/core/path.h"
#include "platform/core/unique_fd.h"
#include "win/platctl.h"

namespace plat::reg {

namespace {

constexpr int kBusyTimeoutMs = 30000;
// Bounds of the remembered reads (a value larger than kCacheMaxValue is
// always read from the store; the cache starts afresh when it is full).
constexpr size_t kCacheMaxEntries = 4096;
constexpr size_t kCacheMaxBytes = 4u << 20;
constexpr size_t kCacheMaxValue = 64u << 10;
// The size of the write-ahead log above which a process folds it into the
// store file when it ends.
constexpr off_t kWalFoldBytes = 256 << 10;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
    "  parent INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  written INTEGER NOT NULL DEFAULT 0,"
    "  UNIQUE(parent, fold));"
    "CREATE TABLE IF NOT EXISTS vals("
    "  key INTEGER NOT NULL,"
    "  name BLOB NOT NULL,"
    "  fold BLOB NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  PRIMARY KEY(key, fold)) WITHOUT ROWID;"
    "INSERT OR IGNORE INTO keys(id, parent, name, fold) VALUES"
    "  (1, 0, X'48004B004C004D00', X'0048004B004C004D'),"  // HKLM
    "  (2, 0, X'48004B0043005500', X'0048004B00430055');";  // HKCU

// Whether a store has its tables, then both roots: each answers 2.
constexpr const char* kTablesQuery =
    "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals')";
constexpr const char* kRootsQuery = "SELECT COUNT(*) FROM keys WHERE id IN (1, 2) AND parent = 0";

// What the connection is: the store file (writable or not), the empty
// stand-in of a store that does not exist yet, or the in-memory store of
// unit tests.
// kNoRoom: the store file read on a disk that has no room for SQLite's
// write-ahead index; reads are answered, writes fail with ERROR_DISK_FULL.
enum class Mode { kFile, kReadOnly, kNoRoom, kAbsent, kMemory };

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  unsigned generation = 0;  // the fork generation the connection was opened in
  bool memory = false;      // PlatUseMemoryRegistry
  Mode mode = Mode::kFile;
  std::unordered_map<const char*, sqlite3_stmt*> stmts;
  std::set<std::string> reportedDamaged;

  // The remembered reads and the data version of the store they belong to
  // (-1: none yet).
  int64_t cacheLabel = -1;
  std::unordered_map<std::string, CachedRead> cache;
  size_t cacheBytes = 0;
};

// The open ReadScopes of this thread, and the data version the first look
// inside them found (-1: not looked yet).
struct ScopeState {
  int depth = 0;
  int64_t version = -1;
};
thread_local ScopeState t_scope;

Store& S() {
  static Store* s = new Store;  // never destroyed: other statics may still call in at exit
  return *s;
}

// Counts forks, so that a child sees its connection is the parent's. The
// store's lock is held across fork, so a child never inherits it locked.
unsigned g_forkGeneration = 0;
void BeforeFork() { S().mutex.lock(); }
void AfterForkParent() { S().mutex.unlock(); }
void AfterForkChild() {
  ++g_forkGeneration;
  S().mutex.unlock();
}

void ForgetReads(Store& s) {
  s.cache.clear();
  s.cacheBytes = 0;
  s.cacheLabel = -1;
}

// Runs inside every commit of the connection: what this process remembered
// may be what it is changing now (SQLite's data version does not move for a
// connection's own commits).
int OnCommit(void* p) {
  ForgetReads(*static_cast<Store*>(p));
  return 0;
}

void CloseLocked(Store& s) {
  ForgetReads(s);
  if (!s.db) return;
  if (s.generation != g_forkGeneration && s.mode != Mode::kMemory) {
    // A forked child must not touch the parent's connection (its locks are
    // the parent's): leave it alone and open a new one.
    s.db = nullptr;
    s.stmts.clear();
    return;
  }
  for (auto& [sql, st] : s.stmts) sqlite3_finalize(st);
  s.stmts.clear();
  sqlite3_close_v2(s.db);
  s.db = nullptr;
}

std::string StorePath() { return Root() + "/registry.db"; }

LONG ErrorFromErrno(int e) {
  return e == EACCES || e == EPERM || e == EROFS ? ERROR_ACCESS_DENIED : e == ENOSPC ? ERROR_DISK_FULL : ERROR_CANTOPEN;
}

LONG Damaged(Store& s, const std::string& path) {
  if (s.reportedDamaged.insert(path).second)
    std::fprintf(stderr, "zt735: the registry %s is damaged; it is left as it is\n", path.c_str());
  return ERROR_REGISTRY_CORRUPT;
}

// Runs one statement of setup; SQLITE_OK or its result code.
int Run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool FileExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0;
}

// Whether the store has a write-ahead log with something in it (a read-only
// connection makes an empty one where it can).
bool HasLog(const std::string& path) {
  struct stat st{};
  return stat((path + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// "file:" URI of a host path for SQLite (every byte outside the plain set escaped).
std::string FileUri(const std::string& path) {
  std::string uri = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || std::strchr("/-_.~", c)) {
      uri += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      uri += hex;
    }
  }
  return uri;
}

void Fsync(const std::string& path, int flags) {
  const plat::UniqueFd fd(open(path.c_str(), flags | O_CLOEXEC));
  if (fd) fsync(fd.get());
}

// A store being made: <root>/registry.db.new<pid> (with SQLite's files beside it).
constexpr const char kMaking[] = ".new";

// Removes what a process killed while it made the store left behind.
void RemoveStaleStores(const std::string& root) {
  DIR* dir = opendir(root.c_str());
  if (!dir) return;
  const std::string prefix = std::string("registry.db") + kMaking;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + prefix.size(), &end, 10);
    const std::string rest = end;
    if (end == name.c_str() + prefix.size() || pid <= 0 || pid == getpid()) continue;
    if (!rest.empty() && rest != "-journal" && rest != "-wal" && rest != "-shm") continue;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) unlink((root + "/" + name).c_str());
  }
  closedir(dir);
}

// Makes the store file whole: the tables and both roots in WAL mode, built
// under a temporary name and renamed into place (a store another process
// made meanwhile is kept, and this one dropped).
LONG CreateStore(const std::string& root, const std::string& path) {
  if (!MakeDirs(root) || access(root.c_str(), W_OK) != 0) return ErrorFromErrno(errno);
  RemoveStaleStores(root);
  const std::string tmp = path + kMaking + std::to_string(getpid());
  for (const char* end : {"", "-journal", "-wal", "-shm"}) unlink((tmp + end).c_str());
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                           nullptr);
  if (rc == SQLITE_OK) rc = Run(db, "PRAGMA journal_mode=WAL");
  if (rc == SQLITE_OK) rc = Run(db, "BEGIN IMMEDIATE");
  if (rc == SQLITE_OK) rc = Run(db, kSchema);
  if (rc == SQLITE_OK) rc = Run(db, "COMMIT");
  LONG err = rc == SQLITE_OK ? ERROR_SUCCESS : db ? ErrorFromSqlite(sqlite3_extended_errcode(db)) : ERROR_CANTOPEN;
  // Closing the only connection folds the log into the file and removes it.
  if (sqlite3_close(db) != SQLITE_OK && err == ERROR_SUCCESS) err = ERROR_REGISTRY_IO_FAILED;
  if (err == ERROR_SUCCESS && (!FileExists(tmp) || FileExists(tmp + "-wal"))) err = ERROR_REGISTRY_IO_FAILED;
  if (err == ERROR_SUCCESS) {
    Fsync(tmp, O_RDONLY);
    if (renameat2(AT_FDCWD, tmp.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EINVAL || errno == ENOSYS) {  // a file system without it: a hard link does the same
        if (link(tmp.c_str(), path.c_str()) != 0 && errno != EEXIST) err = ErrorFromErrno(errno);
      } else if (errno != EEXIST) {
        err = ErrorFromErrno(errno);
      }
    }
    Fsync(root, O_RDONLY | O_DIRECTORY);
  }
  for (const char* end : {"", "-journal", "-wal", "-shm"}) unlink((tmp + end).c_str());
  return err;
}

// Answers whether a connection's store is the registry (its tables and both
// roots); SQLITE_OK with `ready` set, or the error of reading it.
int CheckReady(sqlite3* db, bool& ready) {
  ready = false;
  auto two = [](void* out, int, char** cols, char**) {
    *static_cast<bool*>(out) = cols[0] && std::strcmp(cols[0], "2") == 0;
    return 0;
  };
  int rc = sqlite3_exec(db, kTablesQuery, two, &ready, nullptr);
  if (rc == SQLITE_OK && ready) rc = sqlite3_exec(db, kRootsQuery, two, &ready, nullptr);
  return rc;
}

void Adopt(Store& s, sqlite3* db, Mode mode) {
  sqlite3_commit_hook(db, &OnCommit, &s);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  s.db = db;
  s.mode = mode;
  s.generation = g_forkGeneration;
}

// An in-memory store with the tables and roots: the unit tests' registry, or
// (read only) the empty stand-in of a store file that does not exist yet.
LONG OpenMemory(Store& s, Mode mode) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) rc = Run(db, kSchema);
  if (rc == SQLITE_OK && mode == Mode::kAbsent) rc = Run(db, "PRAGMA query_only=1");
  if (rc != SQLITE_OK) {
    sqlite3_close_v2(db);
    return ERROR_NOT_ENOUGH_MEMORY;
  }
  Adopt(s, db, mode);
  return ERROR_SUCCESS;
}

// Opens the existing store file. One that cannot be written is opened read
// only; when SQLite cannot share its write-ahead index there (none exists and
// none can be made) and there is no log, the file alone is the whole store
// and is read as one that does not change.
LONG OpenFile(Store& s, const std::string& path) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The first read already waits for another process that holds the store
  // (one closing its last connection folds the log into the file meanwhile).
  if (db) sqlite3_busy_timeout(db, kBusyTimeoutMs);
  bool readOnly = rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1;
  bool ready = false;
  if (rc == SQLITE_OK) rc = CheckReady(db, ready);
  // Opens the store again (read only with a URI parameter) for another try.
  auto reopen = [&](const char* parameter) {
    sqlite3_close_v2(db);
    db = nullptr;
    const int flags = parameter ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : SQLITE_OPEN_READWRITE;
    rc = sqlite3_open_v2(parameter ? (FileUri(path) + parameter).c_str() : path.c_str(), &db,
                         flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (db) sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = CheckReady(db, ready);
  };
  if ((rc & 0xFF) == SQLITE_CANTOPEN && readOnly && !HasLog(path)) reopen("?immutable=1");
  // On a full disk the first connection cannot make the write-ahead index
  // (SQLite grows it by writing). A disk that had no room for one write may
  // have it again: the store is opened once more. Else it is read with the
  // index in this process's memory and the log read as it stands, which
  // needs no room; a write then answers that the disk is full.
  bool noRoom = false;
  auto noIndex = [&] {
    const int primary = rc & 0xFF;
    return primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN;
  };
  if (!readOnly && noIndex()) reopen(nullptr);
  if (!readOnly && noIndex()) {
    reopen("?readonly_shm=1");
    // Without even the index's empty file (no new file can be made), a
    // store without a log is whole in its file alone.
    if ((rc & 0xFF) == SQLITE_CANTOPEN && !HasLog(path)) reopen("?immutable=1");
    noRoom = true;
  }
  if (rc == SQLITE_OK && !readOnly && !noRoom) rc = Run(db, "PRAGMA synchronous=NORMAL");
  LONG err = rc == SQLITE_OK ? ERROR_SUCCESS : db ? ErrorFromSqlite(sqlite3_extended_errcode(db)) : ERROR_CANTOPEN;
  if (err == ERROR_SUCCESS && !ready) err = ERROR_REGISTRY_CORRUPT;
  if (err != ERROR_SUCCESS) {
    sqlite3_close_v2(db);
    return err == ERROR_REGISTRY_CORRUPT ? Damaged(s, path) : err;
  }
  Adopt(s, db, noRoom ? Mode::kNoRoom : readOnly ? Mode::kReadOnly : Mode::kFile);
  return ERROR_SUCCESS;
}

// Opens the store on first use; `forWrite` makes a missing store file.
LONG OpenLocked(Store& s, bool forWrite) {
  if (s.db && s.generation != g_forkGeneration) {
    if (s.mode == Mode::kMemory)
      s.generation = g_forkGeneration;  // the child's own copy of the in-memory store
    else
      CloseLocked(s);
  }
  if (s.memory) return s.db ? ERROR_SUCCESS : OpenMemory(s, Mode::kMemory);
  const std::string path = StorePath();
  // The stand-in gives way once the file exists (another process made it)
  // or when this process is about to write.
  if (s.db && s.mode == Mode::kAbsent && (forWrite || FileExists(path))) CloseLocked(s);
  if (s.db) return ERROR_SUCCESS;

  struct stat st{};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return ErrorFromErrno(errno);
    if (!forWrite) return OpenMemory(s, Mode::kAbsent);
    if (LONG err = CreateStore(Root(), path); err != ERROR_SUCCESS) return err;
  } else if (!S_ISREG(st.st_mode)) {
    return ERROR_CANTOPEN;
  } else if (st.st_size == 0) {
    return Damaged(s, path);  // a store is never made empty: its contents were lost
  }
  return OpenFile(s, path);
}

void OnRootChange() {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  CloseLocked(s);
  s.memory = false;
}

// At the end of the process the connection is closed when the write-ahead
// log has grown: the last connection to close moves the log into the file
// and removes it, so that the next process does not read the whole log back
// when it opens the store. A small log is left for a later process to fold in.
void AtExit() {
  Store& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.db || s.mode != Mode::kFile || s.generation != g_forkGeneration) return;
  const char* file = sqlite3_db_filename(s.db, "main");
  struct stat st{};
  if (file && stat((std::string(file) + "-wal").c_str(), &st) == 0 && st.st_size > kWalFoldBytes) CloseLocked(s);
}

[[maybe_unused]] const bool g_hooked = (AddRootHook(&OnRootChange),
                                        pthread_atfork(&BeforeFork, &AfterForkParent, &AfterForkChild),
                                        std::atexit(&AtExit), true);

}  // namespace

char16_t FoldUnit(char16_t c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 32);
  if (c == 0xFF) return 0x178;
  if (c >= 0x3B1 && c <= 0x3C9) return c == 0x3C2 ? char16_t(0x3A3) : static_cast<char16_t>(c - 32);
  if (c >= 0x430 && c <= 0x44F) return static_cast<char16_t>(c - 32);
  if (c >= 0x450 && c <= 0x45F) return static_cast<char16_t>(c - 80);
  if (c >= 0xFF41 && c <= 0xFF5A) return static_cast<char16_t>(c - 32);
  return c;
}

std::string NameBytes(const std::u16string& name) {
  std::string out(name.size() * 2, '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    out[2 * i] = static_cast<char>(name[i] & 0xFF);
    out[2 * i + 1] = static_cast<char>(name[i] >> 8);
  }
  return out;
}

std::string FoldBytes(std::u16string_view name) {
  std::string out(name.size() * 2, '\0');
  for (size_t i = 0; i < name.size(); ++i) {
    char16_t f = FoldUnit(name[i]);
    out[2 * i] = static_cast<char>(f >> 8);
    out[2 * i + 1] = static_cast<char>(f & 0xFF);
  }
  return out;
}

std::u16string NameFromBytes(const void* p, size_t n) {
  const auto* b = static_cast<const unsigned char*>(p);
  std::u16string out(n / 2, u'\0');
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<char16_t>(b[2 * i] | (b[2 * i + 1] << 8));
  return out;
}

LONG ErrorFromSqlite(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
      return ERROR_SUCCESS;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return ERROR_REGISTRY_CORRUPT;
    case SQLITE_FULL:
      return ERROR_DISK_FULL;
    case SQLITE_NOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case SQLITE_CANTOPEN:
      return ERROR_CANTOPEN;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return ERROR_ACCESS_DENIED;
    case SQLITE_IOERR:
      // A sync (or another call) that the disk had no room for says so.
      // SQLite keeps no error number of a failed sync: the thread's, which
      // the failed call set, stands for it.
      return errno == ENOSPC || (S().db && sqlite3_system_errno(S().db) == ENOSPC) ? ERROR_DISK_FULL
                                                                                : ERROR_REGISTRY_IO_FAILED;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

int64_t NowFileTime() {
  using namespace std::chrono;
  constexpr int64_t kEpochDelta = 116444736000000000LL;  // 1601-01-01 to 1970-01-01 in 100 ns
  auto ns = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
  return kEpochDelta + ns / 100;
}

Session::Session() : lock_(S().mutex) { status_ = OpenLocked(S(), false); }

Session::~Session() {
  if (inTransaction_ && S().db) Exec("ROLLBACK");
}

std::string CacheKey(char kind, int64_t id, std::string_view fold) {
  std::string key(1 + sizeof id + fold.size(), kind);
  std::memcpy(key.data() + 1, &id, sizeof id);
  if (!fold.empty()) std::memcpy(key.data() + 1 + sizeof id, fold.data(), fold.size());
  return key;
}

bool Session::Absent() const { return status_ == ERROR_SUCCESS && S().mode == Mode::kAbsent; }

LONG Session::ForWrite() {
  if (status_ != ERROR_SUCCESS) return status_;
  Store& s = S();
  if (s.mode == Mode::kAbsent) {
    // Nothing of the stand-in is kept: it holds no more than the roots.
    inTransaction_ = false;
    cacheAsked_ = versionKnown_ = false;
    status_ = OpenLocked(s, true);
    if (status_ != ERROR_SUCCESS) return status_;
  }
  return s.mode == Mode::kReadOnly ? ERROR_ACCESS_DENIED : s.mode == Mode::kNoRoom ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

const CachedRead* Session::Cached(const std::string& key) {
  Store& s = S();
  if (status_ != ERROR_SUCCESS || !s.db) return nullptr;
  if (!cacheAsked_) {
    // The session reads in one snapshot, whose data version says whether
    // what was remembered still holds; inside a ReadScope once looked at,
    // the remembered reads hold while nothing of this process was committed.
    cacheAsked_ = true;
    versionKnown_ = false;
    ScopeState& scope = t_scope;
    if (scope.depth > 0 && scope.version >= 0 && scope.version == s.cacheLabel) {
      versionKnown_ = true;
    } else if (BeginRead() == ERROR_SUCCESS) {
      Stmt version(*this, "PRAGMA data_version");
      if (version.Step() == SQLITE_ROW) {
        const int64_t v = version.ColInt(0);
        if (v != s.cacheLabel) {
          ForgetReads(s);
          s.cacheLabel = v;
        }
        versionKnown_ = true;
        if (scope.depth > 0) scope.version = v;
      }
    }
  }
  if (!versionKnown_) return nullptr;
  auto it = s.cache.find(key);
  return it == s.cache.end() ? nullptr : &it->second;
}

ReadScope::ReadScope() { ++t_scope.depth; }

ReadScope::~ReadScope() {
  if (--t_scope.depth == 0) t_scope.version = -1;
}

void Session::Remember(std::string key, CachedRead read) {
  std::vector<std::pair<std::string, CachedRead>> one;
  one.emplace_back(std::move(key), std::move(read));
  RememberAll(std::move(one));
}

bool Session::RememberAll(std::vector<std::pair<std::string, CachedRead>> reads) {
  Store& s = S();
  // Not after a write of this session (the commit forgot everything and the
  // label with it): the reads may be older than the write.
  if (!Remembering() || s.cacheLabel < 0) return false;
  size_t bytes = 0;
  for (const auto& [key, read] : reads) {
    if (read.data.size() > kCacheMaxValue) return false;
    bytes += key.size() + read.data.size() + sizeof(CachedRead);
  }
  if (reads.size() > kCacheMaxEntries / 4 || bytes > kCacheMaxBytes / 4) return false;
  if (s.cache.size() + reads.size() > kCacheMaxEntries || s.cacheBytes + bytes > kCacheMaxBytes) {
    s.cache.clear();  // full: start afresh
    s.cacheBytes = 0;
  }
  for (auto& [key, read] : reads) {
    const size_t size = key.size() + read.data.size() + sizeof(CachedRead);
    if (s.cache.insert_or_assign(std::move(key), std::move(read)).second) s.cacheBytes += size;
  }
  return true;
}

sqlite3* Session::db() const { return S().db; }

sqlite3_stmt* Session::Prepare(const char* sql) {
  Store& s = S();
  if (status_ != ERROR_SUCCESS || !s.db) return nullptr;
  auto it = s.stmts.find(sql);
  if (it != s.stmts.end()) return it->second;
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v3(s.db, sql, -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    status_ = ErrorFromSqlite(rc);
    return nullptr;
  }
  s.stmts.emplace(sql, st);
  return st;
}

LONG Session::Exec(const char* sql) {
  sqlite3_stmt* st = Prepare(sql);
  if (!st) return status_;
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

LONG Session::BeginRead() {
  if (status_ != ERROR_SUCCESS) return status_;
  if (inTransaction_) return ERROR_SUCCESS;
  LONG err = Exec("BEGIN");
  if (err == ERROR_SUCCESS) inTransaction_ = true;
  return err;
}

LONG Session::Begin() {
  if (LONG err = ForWrite(); err != ERROR_SUCCESS) return err;
  if (inTransaction_) {  // a read transaction cannot become a write one safely: start anew
    Exec("ROLLBACK");
    inTransaction_ = false;
  }
  LONG err = Exec("BEGIN IMMEDIATE");
  if (err == ERROR_SUCCESS) inTransaction_ = true;
  return err;
}

LONG Session::Commit() {
  if (!inTransaction_) return ERROR_SUCCESS;
  LONG err = Exec("COMMIT");
  if (err != ERROR_SUCCESS) return err;  // the destructor rolls back
  inTransaction_ = false;
  return ERROR_SUCCESS;
}

Stmt::~Stmt() {
  if (stmt_) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

Stmt& Stmt::Int(int i, int64_t v) {
  if (stmt_) sqlite3_bind_int64(stmt_, i, v);
  return *this;
}

Stmt& Stmt::Bytes(int i, std::string_view v) {
  if (!stmt_) return *this;
  // A null pointer would bind NULL; an empty name or value is a zero-length blob.
  if (v.empty())
    sqlite3_bind_zeroblob(stmt_, i, 0);
  else
    sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  return *this;
}

int Stmt::Step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_MISUSE; }

int64_t Stmt::ColInt(int c) const { return sqlite3_column_int64(stmt_, c); }

std::string_view Stmt::ColBytes(int c) const {
  const void* p = sqlite3_column_blob(stmt_, c);
  int n = sqlite3_column_bytes(stmt_, c);
  return p ? std::string_view(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string_view();
}

// ---- Keys and values inside a session ------------------------------------------

// 1 when the key exists, 0 when not, -1 (err set) when the store failed.
int KeyExists(Session& s, int64_t id, LONG& err) {
  Stmt st(s, "SELECT 1 FROM keys WHERE id = ?1");
  int rc = st.Int(1, id).Step();
  if (rc == SQLITE_ROW) return 1;
  if (rc == SQLITE_DONE) return 0;
  err = ErrorFromSqlite(rc);
  return -1;
}

// The answer for an operation that found nothing: the key is gone, or the
// item it asked for is missing.
LONG NothingFound(Session& s, int64_t id, LONG missing) {
  LONG err = ERROR_SUCCESS;
  int e = KeyExists(s, id, err);
  return e < 0 ? err : (e ? missing : ERROR_KEY_DELETED);
}

// The id of a child key, 0 when there is none, -1 on a store failure.
int64_t FindChild(Session& s, int64_t parent, const std::u16string& name, LONG& err) {
  Stmt st(s, "SELECT id FROM keys WHERE parent = ?1 AND fold = ?2");
  int rc = st.Int(1, parent).Bytes(2, FoldBytes(name)).Step();
  if (rc == SQLITE_ROW) return st.ColInt(0);
  if (rc == SQLITE_DONE) return 0;
  err = ErrorFromSqlite(rc);
  return -1;
}

// Follows a path of names down from a key. ERROR_FILE_NOT_FOUND when a level
// is missing, ERROR_KEY_DELETED when the starting key itself is gone.
LONG Walk(Session& s, int64_t from, const std::vector<std::u16string>& parts, int64_t& out) {
  LONG err = ERROR_SUCCESS;
  if (parts.empty()) {
    int e = KeyExists(s, from, err);
    if (e < 0) return err;
    if (!e) return ERROR_KEY_DELETED;
    out = from;
    return ERROR_SUCCESS;
  }
  int64_t id = from;
  for (size_t i = 0; i < parts.size(); ++i) {
    int64_t child = FindChild(s, id, parts[i], err);
    if (child < 0) return err;
    if (child == 0) return i == 0 ? NothingFound(s, from, ERROR_FILE_NOT_FOUND) : ERROR_FILE_NOT_FOUND;
    id = child;
  }
  out = id;
  return ERROR_SUCCESS;
}

// Inside a write transaction: the key at a path below `from`, with the
// missing levels created (looking again: another process may have created
// some of them meanwhile); `created` tells whether any was.
LONG CreatePath(Session& s, int64_t from, const std::vector<std::u16string>& parts, int64_t& out, bool& created) {
  int64_t cur = from;
  LONG err = ERROR_SUCCESS;
  int exists = KeyExists(s, cur, err);
  if (exists <= 0) return exists < 0 ? err : ERROR_KEY_DELETED;
  for (const auto& part : parts) {
    int64_t child = FindChild(s, cur, part, err);
    if (child < 0) return err;
    if (child == 0) {
      Stmt ins(s, "INSERT INTO keys(parent, name, fold, written) VALUES(?1, ?2, ?3, ?4)");
      int rc = ins.Int(1, cur).Bytes(2, NameBytes(part)).Bytes(3, FoldBytes(part)).Int(4, NowFileTime()).Step();
      if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
      child = sqlite3_last_insert_rowid(s.db());
      created = true;
    }
    cur = child;
  }
  out = cur;
  return ERROR_SUCCESS;
}

// Stores a value under a key (an existing value keeps the case of its name;
// one that holds the same already is not written again, so the store writes
// nothing for it); ERROR_KEY_DELETED when the key is gone.
LONG StoreValue(Session& s, int64_t id, const std::u16string& n, DWORD type, const void* data, size_t size) {
  Stmt st(s,
          "INSERT INTO vals(key, name, fold, type, data)"
          " SELECT ?1, ?2, ?3, ?4, ?5 WHERE EXISTS(SELECT 1 FROM keys WHERE id = ?1)"
          " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data"
          " WHERE vals.type != excluded.type OR vals.data != excluded.data");
  int rc = st.Int(1, id).Bytes(2, NameBytes(n)).Bytes(3, FoldBytes(n)).Int(4, type).Bytes(5, data, size).Step();
  if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  if (sqlite3_changes(s.db())) return ERROR_SUCCESS;
  LONG err = ERROR_SUCCESS;
  const int exists = KeyExists(s, id, err);
  return exists < 0 ? err : exists ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Inside a write transaction: deletes everything below a key, and the key
// itself when `self` (never a root).
LONG DeleteBelow(Session& s, int64_t id, bool self) {
  if (self && (id == kHklmId || id == kHkcuId)) return ERROR_ACCESS_DENIED;
  static constexpr const char* kTree =
      "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN t ON keys.parent = t.id) ";
  static const std::string vals = std::string(kTree) + "DELETE FROM vals WHERE key IN t";
  static const std::string keys = std::string(kTree) + "DELETE FROM keys WHERE id IN t AND id != ?2";
  Stmt dv(s, vals.c_str());
  int rc = dv.Int(1, id).Step();
  if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  Stmt dk(s, keys.c_str());
  rc = dk.Int(1, id).Int(2, self ? -1 : id).Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
}

}  // namespace plat::reg

extern "C" void PlatUseMemoryRegistry(void) {
  auto& s = plat::reg::S();
  std::lock_guard<std::mutex> lock(s.mutex);
  plat::reg::CloseLocked(s);
  s.memory = true;
}
