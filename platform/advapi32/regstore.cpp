// The registry's SQLite store: opening, schema, statements, transactions.
//
// Every write is one SQLite transaction, so a value is either wholly stored or
// not at all, even when the process dies in the middle. The file uses WAL with
// synchronous=NORMAL: no fsync per write, and a crash may lose the last writes
// but never damages the store. Two processes may use the same root at once;
// a writer waits for the other (busy timeout) instead of failing.
//
// Reads are remembered per process (Session::Cached) while a counter shared
// by every process of the root, <root>/registry.gen, stays as it was: each
// commit of any connection makes it odd before it commits and even again
// after, so a reader never keeps what it read while a commit was under way,
// and a writer that died in the middle leaves it odd (nothing is remembered)
// until the next commit.
#include "platform/advapi32/regstore.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unordered_map>

#include "platform/core/hooks.h"
#include "platform/core/internal.h"
#include "platform/core/path.h"
#include "win/platctl.h"

namespace plat::reg {

namespace {

constexpr int kBusyTimeoutMs = 30000;
// Bounds of the remembered reads (a value larger than kCacheMaxValue is
// always read from the store; the cache starts afresh when it is full).
constexpr size_t kCacheMaxEntries = 4096;
constexpr size_t kCacheMaxBytes = 4u << 20;
constexpr size_t kCacheMaxValue = 64u << 10;
constexpr size_t kGenFileSize = 4096;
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

struct Store {
  std::mutex mutex;
  sqlite3* db = nullptr;
  unsigned generation = 0;  // the fork generation the connection was opened in
  bool memory = false;
  std::unordered_map<const char*, sqlite3_stmt*> stmts;
  std::set<std::string> reportedDamaged;

  // The commit counter: in <root>/registry.gen (mapped), or this process's
  // own for the in-memory store; null when it cannot be had (then every read
  // goes to the store).
  uint64_t* gen = nullptr;
  void* genMap = nullptr;
  alignas(8) uint64_t localGen = 0;
  uint64_t pendingOdd = 0;  // the odd value this connection's commit set, made even after it
  uint64_t cacheLabel = 1;  // the counter the remembered reads belong to
  std::unordered_map<std::string, CachedRead> cache;
  size_t cacheBytes = 0;
};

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

std::atomic_ref<uint64_t> Gen(Store& s) { return std::atomic_ref<uint64_t>(*s.gen); }

void ForgetReads(Store& s) {
  s.cache.clear();
  s.cacheBytes = 0;
  s.cacheLabel = 1;
}

// The shared counter of a store file; null when it cannot be mapped.
void* MapGeneration(const std::string& path) {
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  struct stat st{};
  void* map = nullptr;
  if (fstat(fd, &st) == 0 && (st.st_size >= static_cast<off_t>(kGenFileSize) || ftruncate(fd, kGenFileSize) == 0)) {
    map = mmap(nullptr, kGenFileSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) map = nullptr;
  }
  close(fd);
  return map;
}

void UnmapGeneration(Store& s) {
  if (s.genMap) munmap(s.genMap, kGenFileSize);
  s.genMap = nullptr;
  s.gen = nullptr;
  s.pendingOdd = 0;
  ForgetReads(s);
}

// Runs inside every commit of the connection, before it is made: the
// counter goes odd (and past any value a crashed writer left).
int OnCommit(void* p) {
  Store& s = *static_cast<Store*>(p);
  if (!s.gen) return 0;
  auto g = Gen(s);
  uint64_t v = g.load();
  uint64_t odd;
  do {
    odd = (v + 1) | 1;
  } while (!g.compare_exchange_weak(v, odd));
  s.pendingOdd = odd;
  return 0;
}

// After the commit: even again, unless another commit began meanwhile
// (its own end makes it even).
void AfterCommit(Store& s) {
  if (!s.pendingOdd || !s.gen) return;
  uint64_t expected = s.pendingOdd;
  Gen(s).compare_exchange_strong(expected, s.pendingOdd + 1);
  s.pendingOdd = 0;
}

void CloseLocked(Store& s) {
  UnmapGeneration(s);
  if (!s.db) return;
  if (s.generation != g_forkGeneration && !s.memory) {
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

LONG OpenLocked(Store& s) {
  if (s.db && s.generation != g_forkGeneration) {
    if (s.memory)
      s.generation = g_forkGeneration;  // the child's own copy of the in-memory store
    else
      CloseLocked(s);
  }
  if (s.db) return ERROR_SUCCESS;

  std::string path = ":memory:", genPath;
  if (!s.memory) {
    std::string root = Root();
    if (!MakeDirs(root)) return ERROR_CANTOPEN;
    path = root + "/registry.db";
    genPath = root + "/registry.gen";
  }
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc == SQLITE_OK) {
    UnmapGeneration(s);
    if (s.memory) {
      s.gen = &s.localGen;
    } else if ((s.genMap = MapGeneration(genPath))) {
      s.gen = static_cast<uint64_t*>(s.genMap);
    }
    sqlite3_commit_hook(db, &OnCommit, &s);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (!s.memory) rc = sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // A store that has its tables and both roots needs no write to open.
    bool ready = false;
    if (rc == SQLITE_OK) {
      auto count = [](void* out, int, char** cols, char**) {
        *static_cast<bool*>(out) = cols[0] && std::strcmp(cols[0], "4") == 0;
        return 0;
      };
      rc = sqlite3_exec(db,
                        "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND name IN ('keys', 'vals'))"
                        " + (SELECT COUNT(*) FROM keys WHERE id IN (1, 2) AND parent = 0)",
                        count, &ready, nullptr);
      if (rc != SQLITE_OK && (rc & 0xFF) != SQLITE_CORRUPT && (rc & 0xFF) != SQLITE_NOTADB) rc = SQLITE_OK;
    }
    if (rc == SQLITE_OK && !ready) rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK && !ready) {
      rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
      rc = sqlite3_exec(db, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK
               ? rc
               : SQLITE_ERROR;
    }
  }
  if (rc != SQLITE_OK) {
    LONG err = db ? ErrorFromSqlite(sqlite3_extended_errcode(db)) : ERROR_CANTOPEN;
    if (err == ERROR_REGISTRY_CORRUPT && s.reportedDamaged.insert(path).second)
      std::fprintf(stderr, "zt735: the registry %s is damaged; it is left as it is\n", path.c_str());
    sqlite3_close_v2(db);
    AfterCommit(s);
    UnmapGeneration(s);
    return err;
  }
  s.db = db;
  s.generation = g_forkGeneration;
  return ERROR_SUCCESS;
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
  if (!s.db || s.memory || s.generation != g_forkGeneration) return;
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

std::string FoldBytes(const std::u16string& name) {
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

Session::Session() : lock_(S().mutex) { status_ = OpenLocked(S()); }

Session::~Session() {
  if (inTransaction_ && S().db) Exec("ROLLBACK");
  AfterCommit(S());
}

std::string CacheKey(char kind, int64_t id, std::string_view fold) {
  std::string key(1 + sizeof id + fold.size(), kind);
  std::memcpy(key.data() + 1, &id, sizeof id);
  if (!fold.empty()) std::memcpy(key.data() + 1 + sizeof id, fold.data(), fold.size());
  return key;
}

const CachedRead* Session::Cached(const std::string& key) {
  Store& s = S();
  if (status_ != ERROR_SUCCESS || !s.db) return nullptr;
  if (!cacheAsked_) {
    cacheAsked_ = true;
    cacheGen_ = s.gen ? Gen(s).load(std::memory_order_acquire) : 1;
    if (!(cacheGen_ & 1) && cacheGen_ != s.cacheLabel) {
      ForgetReads(s);
      s.cacheLabel = cacheGen_;
    }
  }
  if (cacheGen_ & 1) return nullptr;
  auto it = s.cache.find(key);
  return it == s.cache.end() ? nullptr : &it->second;
}

void Session::Remember(std::string key, CachedRead read) {
  std::vector<std::pair<std::string, CachedRead>> one;
  one.emplace_back(std::move(key), std::move(read));
  RememberAll(std::move(one));
}

bool Session::RememberAll(std::vector<std::pair<std::string, CachedRead>> reads) {
  Store& s = S();
  if (!cacheAsked_ || (cacheGen_ & 1) || !s.gen || cacheGen_ != s.cacheLabel) return false;
  if (Gen(s).load(std::memory_order_acquire) != cacheGen_) return false;  // a commit began since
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
  if (status_ != ERROR_SUCCESS) return status_;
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

}  // namespace plat::reg

extern "C" void PlatUseMemoryRegistry(void) {
  auto& s = plat::reg::S();
  std::lock_guard<std::mutex> lock(s.mutex);
  plat::reg::CloseLocked(s);
  s.memory = true;
}
