// The registry's store: one SQLite database below the machine root
// (<root>/registry.db, made by the first write), or an in-memory one for
// unit tests.
//
// Keys are rows of `keys` (id, parent, name as given, folded name); values are
// rows of `vals` (key, name, folded name, type, bytes). Names are kept as
// UTF-16LE bytes; the folded name is big-endian UTF-16 of the upper-cased
// units, so SQLite's byte order is the registry's case-insensitive order.
#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/windef.h"

namespace plat::reg {

constexpr int64_t kHklmId = 1;
constexpr int64_t kHkcuId = 2;

// Upper-cases a name unit the way registry names compare (ASCII, Latin-1,
// Greek, Cyrillic and the full-width Latin letters).
char16_t FoldUnit(char16_t c);
// The stored forms of a name.
std::string NameBytes(const std::u16string& name);
std::string FoldBytes(std::u16string_view name);
std::u16string NameFromBytes(const void* p, size_t n);

// A Windows error code for a SQLite result code (an I/O error whose system
// call found the disk full: ERROR_DISK_FULL).
LONG ErrorFromSqlite(int rc);

// What a read found, kept between calls: an error (ERROR_FILE_NOT_FOUND,
// ERROR_KEY_DELETED), or the key id of a path, or a value's type and bytes.
struct CachedRead {
  LONG err = ERROR_SUCCESS;
  int64_t id = 0;
  DWORD type = 0;
  std::string data;
};

// Holds the store's lock for one registry call and opens the store on first
// use (again after the root changed or in a forked child).
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ERROR_SUCCESS when the store is usable.
  LONG status() const { return status_; }
  sqlite3* db() const;
  // A cached prepared statement; null (with status set) on failure.
  sqlite3_stmt* Prepare(const char* sql);

  // Whether the store file does not exist yet: the session reads an empty
  // registry (the two roots) and writes nothing.
  bool Absent() const;
  // Makes the session able to write before its first change: creates a
  // missing store file (statements prepared before are void then), or
  // answers ERROR_ACCESS_DENIED for a store that cannot be written.
  LONG ForWrite();

  // A read transaction (one snapshot, and one round of file locking for the
  // statements in it), ended by Commit or at the end of the Session.
  LONG BeginRead();
  // A write transaction (ForWrite, then BEGIN IMMEDIATE ... COMMIT); a
  // transaction that is not committed rolls back when the Session ends.
  LONG Begin();
  LONG Commit();

  // The reads of this process are remembered while the store has not
  // changed since: the first look at the cache starts the session's read
  // transaction and asks SQLite for the store's data version, which moves
  // with every commit of another connection (of this platform or not); a
  // commit of this process forgets everything itself.
  // The remembered read for `key`, or null.
  const CachedRead* Cached(const std::string& key);
  // Remembers what a read of this session found (not after a write of it).
  void Remember(std::string key, CachedRead read);
  // Whether reads of this session may be remembered (after Cached was asked).
  bool Remembering() const { return cacheAsked_ && versionKnown_; }
  // Remembers several reads together, all or none (false: none).
  bool RememberAll(std::vector<std::pair<std::string, CachedRead>> reads);

 private:
  std::unique_lock<std::mutex> lock_;
  LONG status_ = ERROR_SUCCESS;
  LONG Exec(const char* sql);
  bool inTransaction_ = false;
  bool cacheAsked_ = false;
  bool versionKnown_ = false;  // the store's data version was read in this session
};

// While one lives, the registry calls of this thread look at the store's
// data version only once (the first that consults the cache, again after a
// commit of this process): a platform call that reads many values (a
// printer's dozen settings) reads them as of one look, for the cost of one.
class ReadScope {
 public:
  ReadScope();
  ~ReadScope();
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
};

// Cache keys: a kind letter, an id and the folded name (or path).
std::string CacheKey(char kind, int64_t id, std::string_view fold);

// A prepared statement bound for one use; reset when it goes out of scope.
class Stmt {
 public:
  Stmt(Session& s, const char* sql) : stmt_(s.Prepare(sql)) {}
  ~Stmt();
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;

  bool ok() const { return stmt_ != nullptr; }
  Stmt& Int(int i, int64_t v);
  Stmt& Bytes(int i, std::string_view v);
  Stmt& Bytes(int i, const void* p, size_t n) {
    return Bytes(i, std::string_view(static_cast<const char*>(p), n));
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step();
  int64_t ColInt(int c) const;
  std::string_view ColBytes(int c) const;

 private:
  sqlite3_stmt* stmt_;
};

// Current time as a FILETIME count (100 ns since 1601).
int64_t NowFileTime();

// ---- Keys and values, inside a Session ------------------------------------------

// 1 when the key exists, 0 when not, -1 (err set) when the store failed.
int KeyExists(Session& s, int64_t id, LONG& err);
// The answer for an operation that found nothing: the key is gone
// (ERROR_KEY_DELETED), or the item it asked for is missing (`missing`).
LONG NothingFound(Session& s, int64_t id, LONG missing);
// The id of a child key, 0 when there is none, -1 on a store failure.
int64_t FindChild(Session& s, int64_t parent, const std::u16string& name, LONG& err);
// Follows a path of names down from a key. ERROR_FILE_NOT_FOUND when a level
// is missing, ERROR_KEY_DELETED when the starting key itself is gone.
LONG Walk(Session& s, int64_t from, const std::vector<std::u16string>& parts, int64_t& out);
// Inside a write transaction: the key at a path below `from`, with the
// missing levels created; `created` tells whether any was.
LONG CreatePath(Session& s, int64_t from, const std::vector<std::u16string>& parts, int64_t& out, bool& created);
// Stores a value under a key (one that holds the same already is not
// written again); ERROR_KEY_DELETED when the key is gone.
LONG StoreValue(Session& s, int64_t id, const std::u16string& n, DWORD type, const void* data, size_t size);
// Inside a write transaction: deletes everything below a key, and the key
// itself when `self` (never a root).
LONG DeleteBelow(Session& s, int64_t id, bool self);

}  // namespace plat::reg
