// The registry calls over the SQLite store (regstore.h).
//
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are the two roots (one user per
// machine root). Key and value names compare without case and keep the case
// they were created with. Enumeration is in case-insensitive name order and
// looks at the store on every call, so after a deletion the same index gives
// the next remaining item. A handle to a key that was deleted (by this or
// another process) answers ERROR_KEY_DELETED.
//
// A transaction (CreateTransaction) keeps the changes made through its keys
// in a list, each key named by its path below a key of the store; the commit
// applies the list in one store transaction, so the registry holds all of
// them or none.
#include <cstring>
#include <memory>
#include <set>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/advapi32/regstore.h"
#include "platform/core/hooks.h"
#include "platform/kernel32/internal.h"
#include "win/advapi32.h"
#include "win/ktmw32.h"

namespace plat::reg {

namespace {

constexpr DWORD kMaxKeyNameLen = 255;
constexpr DWORD kMaxValueNameLen = 16383;

constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

// One change waiting in a transaction. The key is named by a path below a
// key of the store (base); a path, not an id, since it may not exist yet.
struct TxnOp {
  enum Kind { kCreateKey, kSetValue, kDeleteValue, kDeleteKey, kDeleteTree } kind = kCreateKey;
  int64_t base = 0;
  std::vector<std::u16string> parts;
  std::u16string name;  // of a value
  DWORD type = 0;
  std::string data;
  bool self = true;     // kDeleteTree: the key itself goes too
  bool wasNew = false;  // kCreateKey: the key was not there when the transaction made it
};

struct Transaction : k32::Object {
  std::mutex mutex;
  bool active = true;  // until committed or rolled back
  std::vector<TxnOp> ops;
};

struct OpenKey {
  int64_t id = 0;  // of a transaction's key: its id in the store when opened (0: not there yet)
  REGSAM access = 0;
  std::shared_ptr<Transaction> txn;  // a key of this transaction
  int64_t base = 0;                  // and its path below a key of the store
  std::vector<std::u16string> parts;
};

std::mutex g_handleMutex;
std::unordered_map<uintptr_t, OpenKey> g_handles;
uintptr_t g_nextHandle = 0x1000;

// Handles of the old root's registry mean nothing below a new root.
void ForgetHandles() {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  g_handles.clear();
}
[[maybe_unused]] const bool g_hooked = (AddRootHook(&ForgetHandles), true);

REGSAM EffectiveAccess(REGSAM sam) {
  REGSAM r = sam & 0xFFFF;
  if (sam & (kMaximumAllowed | kGenericAll)) r |= KEY_ALL_ACCESS;
  if (sam & (kGenericRead | kGenericExecute)) r |= KEY_READ;
  if (sam & kGenericWrite) r |= KEY_WRITE;
  return r & 0xFFFF;
}

bool Lookup(HKEY key, OpenKey& out) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) {
    out.id = key == HKEY_LOCAL_MACHINE ? kHklmId : kHkcuId;
    out.access = 0xFFFF;
    return true;
  }
  std::lock_guard<std::mutex> lock(g_handleMutex);
  auto it = g_handles.find(reinterpret_cast<uintptr_t>(key));
  if (it == g_handles.end()) return false;
  out = it->second;
  return true;
}

HKEY NewHandle(OpenKey key) {
  std::lock_guard<std::mutex> lock(g_handleMutex);
  uintptr_t h = g_nextHandle;
  g_nextHandle += 4;
  g_handles[h] = std::move(key);
  return reinterpret_cast<HKEY>(h);
}

HKEY NewHandle(int64_t id, REGSAM access) {
  OpenKey k;
  k.id = id;
  k.access = access;
  return NewHandle(std::move(k));
}

std::u16string Str(LPCWSTR s) { return s ? std::u16string(s) : std::u16string(); }

// Splits a subkey path into names. A trailing backslash is allowed; a leading
// one or an empty name inside the path is not.
LONG SplitPath(LPCWSTR sub, std::vector<std::u16string>& parts) {
  parts.clear();
  std::u16string p = Str(sub);
  if (!p.empty() && p.back() == u'\\') p.pop_back();
  if (p.empty()) return ERROR_SUCCESS;
  size_t start = 0;
  for (;;) {
    size_t end = p.find(u'\\', start);
    std::u16string part = p.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start);
    if (part.empty()) return ERROR_BAD_PATHNAME;
    if (part.size() > kMaxKeyNameLen) return ERROR_INVALID_PARAMETER;
    parts.push_back(std::move(part));
    if (end == std::u16string::npos) break;
    start = end + 1;
  }
  return ERROR_SUCCESS;
}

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

// The open key behind a handle, when the handle grants `need`.
LONG Use(HKEY key, REGSAM need, OpenKey& k) {
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  return (k.access & need) == need ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Hands a stored name out into a buffer of *cch units (terminator included).
LONG PutName(std::string_view raw, LPWSTR out, LPDWORD cch) {
  std::u16string name = NameFromBytes(raw.data(), raw.size());
  if (name.size() >= *cch) return ERROR_MORE_DATA;
  std::memcpy(out, name.data(), name.size() * sizeof(char16_t));
  out[name.size()] = u'\0';
  *cch = static_cast<DWORD>(name.size());
  return ERROR_SUCCESS;
}

// Hands stored bytes out: a null buffer asks the size; a short one gets
// ERROR_MORE_DATA with the size needed and is left as it was.
LONG PutData(std::string_view bytes, LPBYTE data, LPDWORD cbData) {
  if (!cbData) return ERROR_SUCCESS;
  DWORD size = static_cast<DWORD>(bytes.size());
  if (data) {
    if (*cbData < size) {
      *cbData = size;
      return ERROR_MORE_DATA;
    }
    if (size) std::memcpy(data, bytes.data(), size);
  }
  *cbData = size;
  return ERROR_SUCCESS;
}

// Item `index` of an enumeration query (key id ?1, offset ?2, the name in
// column 0): its name goes to the caller, `rest` hands out the other columns.
template <typename Rest>
LONG EnumItem(HKEY key, REGSAM need, const char* sql, DWORD index, LPWSTR name, LPDWORD cchName, Rest rest) {
  OpenKey k;
  if (LONG err = Use(key, need, k); err != ERROR_SUCCESS) return err;
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  Stmt st(s, sql);
  int rc = st.Int(1, k.id).Int(2, index).Step();
  if (rc == SQLITE_DONE) return NothingFound(s, k.id, ERROR_NO_MORE_ITEMS);
  if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
  if (LONG err = PutName(st.ColBytes(0), name, cchName); err != ERROR_SUCCESS) return err;
  return rest(st);
}

void PutFileTime(PFILETIME ft, int64_t t) {
  if (!ft) return;
  ft->dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) & 0xFFFFFFFFu);
  ft->dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(t) >> 32);
}

void NoClass(LPWSTR className, LPDWORD cchClass) {
  if (!cchClass) return;
  if (className && *cchClass > 0) className[0] = u'\0';
  *cchClass = 0;
}

// The first read of a value reads all the values of its key (when they are
// few and small) in one transaction and remembers them, with a mark that
// the key's values are all known: reading its other values, or values it
// lacks, then needs no transaction while nothing is written.
constexpr int64_t kLoadMaxValues = 256;
constexpr int64_t kLoadMaxBytes = 256 * 1024;

void LoadKeyValues(Session& s, int64_t id) {
  if (!s.Remembering() || s.BeginRead() != ERROR_SUCCESS) return;
  std::vector<std::pair<std::string, CachedRead>> reads;
  LONG err = ERROR_SUCCESS;
  const int exists = KeyExists(s, id, err);
  if (exists < 0) return;
  if (exists) {
    Stmt size(s, "SELECT COUNT(*), IFNULL(SUM(LENGTH(data)), 0) FROM vals WHERE key = ?1");
    if (size.Int(1, id).Step() != SQLITE_ROW || size.ColInt(0) > kLoadMaxValues || size.ColInt(1) > kLoadMaxBytes)
      return;
    Stmt all(s, "SELECT fold, type, data FROM vals WHERE key = ?1");
    all.Int(1, id);
    int rc;
    while ((rc = all.Step()) == SQLITE_ROW) {
      CachedRead r;
      r.type = static_cast<DWORD>(all.ColInt(1));
      r.data = all.ColBytes(2);
      reads.emplace_back(CacheKey('v', id, all.ColBytes(0)), std::move(r));
    }
    if (rc != SQLITE_DONE) return;
  }
  reads.emplace_back(CacheKey('a', id, {}), CachedRead{static_cast<LONG>(exists ? ERROR_SUCCESS : ERROR_KEY_DELETED), 0, 0, {}});
  s.RememberAll(std::move(reads));
  s.Commit();  // ends the read transaction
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

// Inside a write transaction: deletes a key that has no subkeys, with its
// values (ERROR_ACCESS_DENIED for a root or a key with subkeys, as on NT).
LONG DeleteLeaf(Session& s, int64_t id) {
  if (id == kHklmId || id == kHkcuId) return ERROR_ACCESS_DENIED;
  {
    Stmt kids(s, "SELECT 1 FROM keys WHERE parent = ?1 LIMIT 1");
    int rc = kids.Int(1, id).Step();
    if (rc == SQLITE_ROW) return ERROR_ACCESS_DENIED;
    if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  }
  Stmt dv(s, "DELETE FROM vals WHERE key = ?1");
  int rc = dv.Int(1, id).Step();
  if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  Stmt dk(s, "DELETE FROM keys WHERE id = ?1");
  rc = dk.Int(1, id).Step();
  return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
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

// ---- Transactions -------------------------------------------------------------

std::shared_ptr<Transaction> TransactionOf(HANDLE h) {
  return std::dynamic_pointer_cast<Transaction>(k32::LookupHandle(h));
}

bool SamePath(int64_t base, const std::vector<std::u16string>& parts, const TxnOp& op, bool prefix) {
  if (op.base != base || (prefix ? op.parts.size() < parts.size() : op.parts.size() != parts.size())) return false;
  for (size_t i = 0; i < parts.size(); ++i)
    if (FoldBytes(parts[i]) != FoldBytes(op.parts[i])) return false;
  return true;
}

// The id of a path in the store as committed; 0 when it is not there.
int64_t CommittedId(int64_t base, const std::vector<std::u16string>& parts) {
  Session s;
  if (s.status() != ERROR_SUCCESS || s.BeginRead() != ERROR_SUCCESS) return 0;
  int64_t id = 0;
  return Walk(s, base, parts, id) == ERROR_SUCCESS ? id : 0;
}

// Whether the key at the path is there for the transaction: in the store,
// or made by one of its changes (a key made makes the keys above it).
bool KeyThere(const Transaction& t, int64_t base, const std::vector<std::u16string>& parts) {
  if (CommittedId(base, parts)) return true;
  for (const TxnOp& op : t.ops)
    if (op.kind == TxnOp::kCreateKey && SamePath(base, parts, op, true)) return true;
  return false;
}

// The path of parent\subKey below a key of the store.
LONG PathBelow(const OpenKey& parent, LPCWSTR subKey, int64_t& base, std::vector<std::u16string>& parts) {
  std::vector<std::u16string> sub;
  if (LONG err = SplitPath(subKey, sub); err != ERROR_SUCCESS) return err;
  base = parent.txn ? parent.base : parent.id;
  parts = parent.txn ? parent.parts : std::vector<std::u16string>();
  parts.insert(parts.end(), sub.begin(), sub.end());
  return ERROR_SUCCESS;
}

// Adds a change to the transaction; ERROR_TRANSACTION_NOT_ACTIVE once it ended.
LONG Record(Transaction& t, TxnOp op) {
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  t.ops.push_back(std::move(op));
  return ERROR_SUCCESS;
}

// Applies a transaction's changes inside one store transaction. Deletions
// wait for the end: a key or value deleted and then made again by the same
// transaction (a list cleaned out and written anew) keeps its row, and one
// that holds what it held is not written at all.
class Committer {
 public:
  explicit Committer(Session& s) : s_(s) {}

  LONG Apply(const TxnOp& op) {
    int64_t id = 0;
    if (op.kind == TxnOp::kCreateKey) return Create(op, id);
    LONG err = WalkLive(op.base, op.parts, id);
    if (err != ERROR_SUCCESS) {
      // A value whose key is gone fails; what is to be deleted and is gone already is no failure.
      const bool gone = err == ERROR_FILE_NOT_FOUND || err == ERROR_KEY_DELETED;
      return !gone ? err : op.kind == TxnOp::kSetValue ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    }
    switch (op.kind) {
      case TxnOp::kSetValue:
        deadValues_.erase({id, FoldBytes(op.name)});
        return StoreValue(s_, id, op.name, op.type, op.data.data(), op.data.size());
      case TxnOp::kDeleteValue: deadValues_.insert({id, FoldBytes(op.name)}); return ERROR_SUCCESS;
      case TxnOp::kDeleteKey: return Doom(id, true, true);
      case TxnOp::kDeleteTree: return Doom(id, op.self, false);
      default: return ERROR_INVALID_PARAMETER;
    }
  }

  // Deletes what is deleted at the end of the transaction.
  LONG Finish() {
    for (const auto& [key, fold] : deadValues_) {
      Stmt st(s_, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
      if (st.Int(1, key).Bytes(2, fold).Step() != SQLITE_DONE) return ErrorFromSqlite(sqlite3_errcode(s_.db()));
    }
    for (int64_t key : deadKeys_) {
      Stmt dv(s_, "DELETE FROM vals WHERE key = ?1");
      Stmt dk(s_, "DELETE FROM keys WHERE id = ?1");
      if (dv.Int(1, key).Step() != SQLITE_DONE || dk.Int(1, key).Step() != SQLITE_DONE)
        return ErrorFromSqlite(sqlite3_errcode(s_.db()));
    }
    return ERROR_SUCCESS;
  }

 private:
  // Walk, with the keys this transaction deleted counted as gone.
  LONG WalkLive(int64_t base, const std::vector<std::u16string>& parts, int64_t& out) {
    if (deadKeys_.count(base)) return ERROR_KEY_DELETED;
    int64_t id = base;
    LONG err = ERROR_SUCCESS;
    for (const auto& part : parts) {
      const int64_t child = FindChild(s_, id, part, err);
      if (child < 0) return err;
      if (child == 0 || deadKeys_.count(child)) return ERROR_FILE_NOT_FOUND;
      id = child;
    }
    if (parts.empty() && KeyExists(s_, id, err) <= 0) return err != ERROR_SUCCESS ? err : ERROR_KEY_DELETED;
    out = id;
    return ERROR_SUCCESS;
  }

  // A key this transaction made as a new one that another made meanwhile:
  // the two conflict. A deleted key made again lives on with its id.
  LONG Create(const TxnOp& op, int64_t& out) {
    int64_t id = 0;
    if (op.wasNew && Walk(s_, op.base, op.parts, id) == ERROR_SUCCESS && !deadKeys_.count(id))
      return ERROR_TRANSACTIONAL_CONFLICT;
    if (deadKeys_.count(op.base)) return ERROR_KEY_DELETED;
    std::vector<std::u16string> one(1);
    int64_t cur = op.base;
    for (const auto& part : op.parts) {
      LONG err = ERROR_SUCCESS;
      const int64_t child = FindChild(s_, cur, part, err);
      if (child < 0) return err;
      if (child > 0) {
        deadKeys_.erase(child);
        cur = child;
        continue;
      }
      one[0] = part;
      bool created = false;
      if ((err = CreatePath(s_, cur, one, cur, created)) != ERROR_SUCCESS) return err;
    }
    out = cur;
    return ERROR_SUCCESS;
  }

  // Marks a key (when `self`) and everything below it as deleted; a key that
  // must be a leaf (RegDeleteKey) refuses while it has live subkeys.
  LONG Doom(int64_t id, bool self, bool leaf) {
    if (self && (id == kHklmId || id == kHkcuId)) return ERROR_ACCESS_DENIED;
    static constexpr const char* kTree =
        "WITH RECURSIVE t(id) AS (SELECT ?1 UNION ALL SELECT keys.id FROM keys JOIN t ON keys.parent = t.id) "
        "SELECT id FROM t";
    Stmt st(s_, kTree);
    st.Int(1, id);
    std::vector<int64_t> tree;
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) tree.push_back(st.ColInt(0));
    if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
    if (leaf)
      for (int64_t k : tree)
        if (k != id && !deadKeys_.count(k)) return ERROR_ACCESS_DENIED;
    // Every value goes too (one whose key is made again stays only when set again).
    for (int64_t k : tree) {
      if (k != id || self) deadKeys_.insert(k);
      Stmt vals(s_, "SELECT fold FROM vals WHERE key = ?1");
      vals.Int(1, k);
      while ((rc = vals.Step()) == SQLITE_ROW) deadValues_.insert({k, std::string(vals.ColBytes(0))});
      if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
    }
    return ERROR_SUCCESS;
  }

  Session& s_;
  std::set<int64_t> deadKeys_;
  std::set<std::pair<int64_t, std::string>> deadValues_;
};

// A key of a transaction at a path below a key: one that is there for the
// transaction (ERROR_FILE_NOT_FOUND otherwise), or, with `create`, made by
// it at the commit.
LONG OpenTransacted(HKEY key, LPCWSTR subKey, REGSAM sam, bool create, PHKEY result, LPDWORD disposition,
                    HANDLE transaction) {
  if (!result) return ERROR_INVALID_PARAMETER;
  OpenKey parent;
  if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
  if (create && !(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  std::shared_ptr<Transaction> t = TransactionOf(transaction);
  if (!t) return ERROR_INVALID_HANDLE;
  OpenKey k;
  k.access = EffectiveAccess(sam);
  k.txn = t;
  if (LONG err = PathBelow(parent, subKey, k.base, k.parts); err != ERROR_SUCCESS) return err;
  {
    std::lock_guard<std::mutex> lock(t->mutex);
    if (!t->active) return ERROR_TRANSACTION_NOT_ACTIVE;
    const bool there = KeyThere(*t, k.base, k.parts);
    if (!create && !there) return ERROR_FILE_NOT_FOUND;
    if (create) {
      if (LONG err = Record(*t, TxnOp{TxnOp::kCreateKey, k.base, k.parts, {}, 0, {}, true, !there});
          err != ERROR_SUCCESS)
        return err;
      if (disposition) *disposition = there ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    }
  }
  k.id = CommittedId(k.base, k.parts);
  *result = NewHandle(std::move(k));
  return ERROR_SUCCESS;
}

LONG CommitOps(const std::vector<TxnOp>& ops) {
  if (ops.empty()) return ERROR_SUCCESS;  // nothing to write: the store is not touched
  Session s;
  LONG err = s.Begin();
  Committer c(s);
  for (size_t i = 0; err == ERROR_SUCCESS && i < ops.size(); ++i) err = c.Apply(ops[i]);
  if (err == ERROR_SUCCESS) err = c.Finish();
  return err == ERROR_SUCCESS ? s.Commit() : err;  // a failed one rolls back as the session ends
}

// Commits (applies) or rolls back (drops) the changes of an active
// transaction; either way it then ends.
BOOL EndTransaction(HANDLE transaction, bool commit) {
  std::shared_ptr<Transaction> t = TransactionOf(transaction);
  LONG err = t ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
  if (t) {
    std::lock_guard<std::mutex> lock(t->mutex);
    if (!t->active) {
      err = ERROR_TRANSACTION_NOT_ACTIVE;
    } else {
      t->active = false;
      if (commit) err = CommitOps(t->ops);
      t->ops.clear();
    }
  }
  if (err == ERROR_SUCCESS) return TRUE;
  SetLastError(static_cast<DWORD>(err));
  return FALSE;
}

// Opens the key at a path below a key, creating the missing levels when
// asked (in one transaction, looking again inside it: another process may
// have created some of them meanwhile).
LONG OpenPath(HKEY key, LPCWSTR subKey, REGSAM sam, bool create, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  OpenKey parent;
  if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
  int64_t id = 0;
  bool created = false;
  std::vector<std::u16string> parts;
  LONG err = ERROR_SUCCESS;
  {
    Session s;
    // The path's key in the cache, made straight from its text: the folded
    // names, each followed by a backslash (a path that is not valid, with an
    // empty name or a leading backslash, never gets into the cache, and so
    // is checked below as before).
    std::u16string_view text = subKey ? std::u16string_view(subKey) : std::u16string_view();
    if (!text.empty() && text.back() == u'\\') text.remove_suffix(1);
    std::string cacheKey = CacheKey('k', parent.id, {});
    if (!text.empty()) {
      cacheKey.reserve(cacheKey.size() + 2 * text.size() + 2);
      for (char16_t c : text) {
        const char16_t f = FoldUnit(c);
        cacheKey += static_cast<char>(f >> 8);
        cacheKey += static_cast<char>(f & 0xFF);
      }
      cacheKey += std::string("\0\\", 2);
    }
    if (const CachedRead* c = s.Cached(cacheKey)) {
      err = c->err;
      id = c->id;
      if (err == ERROR_FILE_NOT_FOUND && create) SplitPath(subKey, parts);  // a valid path: it was cached
    } else {
      if ((err = SplitPath(subKey, parts)) != ERROR_SUCCESS) return err;
      if (s.status() != ERROR_SUCCESS) return s.status();
      if ((err = s.BeginRead()) != ERROR_SUCCESS) return err;
      err = Walk(s, parent.id, parts, id);
      if (err == ERROR_SUCCESS || err == ERROR_FILE_NOT_FOUND || err == ERROR_KEY_DELETED)
        s.Remember(cacheKey, CachedRead{err, id, 0, {}});
    }
    if (err == ERROR_FILE_NOT_FOUND && create) {
      if (!(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
      if ((err = s.Begin()) != ERROR_SUCCESS) return err;
      if ((err = CreatePath(s, parent.id, parts, id, created)) != ERROR_SUCCESS) return err;
      if ((err = s.Commit()) != ERROR_SUCCESS) return err;
    } else if (err != ERROR_SUCCESS) {
      return err;
    }
  }
  *result = NewHandle(id, EffectiveAccess(sam));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

}  // namespace

}  // namespace plat::reg

using namespace plat::reg;

extern "C" {

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM sam, PHKEY result) {
  return OpenPath(key, subKey, sam, false, result, nullptr);
}

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM sam, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
  return OpenPath(key, subKey, sam, true, result, disposition);
}

LONG RegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD cbData) {
  if (data && !cbData) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  if (LONG err = Use(key, KEY_QUERY_VALUE, k); err != ERROR_SUCCESS) return err;
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  const std::string fold = FoldBytes(Str(name));
  std::string cacheKey = CacheKey('v', k.id, fold);
  const CachedRead* c = s.Cached(cacheKey);
  if (!c) {
    const std::string allKey = CacheKey('a', k.id, {});
    const CachedRead* all = s.Cached(allKey);
    if (!all) {
      LoadKeyValues(s, k.id);
      all = s.Cached(allKey);
      c = s.Cached(cacheKey);
    }
    if (!c && all) return all->err != ERROR_SUCCESS ? all->err : ERROR_FILE_NOT_FOUND;
  }
  if (!c) {
    CachedRead read;
    Stmt st(s, "SELECT type, data FROM vals WHERE key = ?1 AND fold = ?2");
    int rc = st.Int(1, k.id).Bytes(2, fold).Step();
    if (rc == SQLITE_DONE) {
      read.err = NothingFound(s, k.id, ERROR_FILE_NOT_FOUND);
      if (read.err != ERROR_FILE_NOT_FOUND && read.err != ERROR_KEY_DELETED) return read.err;
    } else if (rc != SQLITE_ROW) {
      return ErrorFromSqlite(rc);
    } else {
      read.type = static_cast<DWORD>(st.ColInt(0));
      read.data = st.ColBytes(1);
    }
    s.Remember(cacheKey, read);
    c = s.Cached(cacheKey);
    if (!c) {  // not kept: hand out this read
      if (read.err != ERROR_SUCCESS) return read.err;
      if (type) *type = read.type;
      return PutData(read.data, data, cbData);
    }
  }
  if (c->err != ERROR_SUCCESS) return c->err;
  if (type) *type = c->type;
  return PutData(c->data, data, cbData);
}

LONG RegSetValueExW(HKEY key, LPCWSTR name, DWORD, DWORD type, const BYTE* data, DWORD cbData) {
  if (!data && cbData) return ERROR_NOACCESS;
  std::u16string n = Str(name);
  if (n.size() > kMaxValueNameLen) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  if (LONG err = Use(key, KEY_SET_VALUE, k); err != ERROR_SUCCESS) return err;
  if (k.txn) {
    std::lock_guard<std::mutex> lock(k.txn->mutex);
    TxnOp op{TxnOp::kSetValue, k.base, k.parts, n, type, std::string(reinterpret_cast<const char*>(data), cbData)};
    return Record(*k.txn, std::move(op));
  }
  Session s;
  if (LONG err = s.ForWrite(); err != ERROR_SUCCESS) return err;
  // One statement, so one transaction: the value is wholly written or not at
  // all, and never lands under a key that another process just deleted.
  return StoreValue(s, k.id, n, type, data, cbData);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  OpenKey k;
  if (LONG err = Use(key, KEY_SET_VALUE, k); err != ERROR_SUCCESS) return err;
  if (k.txn) {
    // A value that is there: in the store, or set in the transaction.
    std::lock_guard<std::mutex> lock(k.txn->mutex);
    const std::string fold = FoldBytes(Str(name));
    bool there = false;
    for (const TxnOp& op : k.txn->ops)
      if (op.kind == TxnOp::kSetValue && SamePath(k.base, k.parts, op, false) && FoldBytes(op.name) == fold)
        there = true;
    if (!there && k.id) {
      Session s;
      Stmt st(s, "SELECT 1 FROM vals WHERE key = ?1 AND fold = ?2");
      there = s.status() == ERROR_SUCCESS && st.Int(1, k.id).Bytes(2, fold).Step() == SQLITE_ROW;
    }
    if (!there) return k.txn->active ? ERROR_FILE_NOT_FOUND : ERROR_TRANSACTION_NOT_ACTIVE;
    return Record(*k.txn, TxnOp{TxnOp::kDeleteValue, k.base, k.parts, Str(name), 0, {}, true});
  }
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  if (s.Absent()) return NothingFound(s, k.id, ERROR_FILE_NOT_FOUND);  // a registry without values
  if (LONG err = s.ForWrite(); err != ERROR_SUCCESS) return err;
  Stmt st(s, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
  int rc = st.Int(1, k.id).Bytes(2, FoldBytes(Str(name))).Step();
  if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
  return sqlite3_changes(s.db()) ? ERROR_SUCCESS : NothingFound(s, k.id, ERROR_FILE_NOT_FOUND);
}

LONG RegDeleteKeyTransactedW(HKEY key, LPCWSTR subKey, REGSAM, DWORD, HANDLE transaction, PVOID) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  std::shared_ptr<Transaction> t = transaction ? TransactionOf(transaction) : k.txn;
  if (!t) return ERROR_INVALID_HANDLE;
  TxnOp op{TxnOp::kDeleteKey, 0, {}, {}, 0, {}, true};
  if (LONG err = PathBelow(k, subKey, op.base, op.parts); err != ERROR_SUCCESS) return err;
  if (op.parts.empty() && !k.txn) return ERROR_ACCESS_DENIED;
  std::lock_guard<std::mutex> lock(t->mutex);
  if (!KeyThere(*t, op.base, op.parts)) return t->active ? ERROR_FILE_NOT_FOUND : ERROR_TRANSACTION_NOT_ACTIVE;
  return Record(*t, std::move(op));
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  if (k.txn) return RegDeleteKeyTransactedW(key, subKey, 0, 0, nullptr, nullptr);
  std::vector<std::u16string> parts;
  LONG err = SplitPath(subKey, parts);
  if (err != ERROR_SUCCESS) return err;
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  // Without a store file there is no key below the roots to delete.
  if ((err = s.Absent() ? s.BeginRead() : s.Begin()) != ERROR_SUCCESS) return err;
  int64_t id = 0;
  if ((err = Walk(s, k.id, parts, id)) != ERROR_SUCCESS) return err;
  // As on NT: a key that still has subkeys is not deleted.
  if ((err = DeleteLeaf(s, id)) != ERROR_SUCCESS) return err;
  return s.Commit();
}

LONG RegDeleteTreeW(HKEY key, LPCWSTR subKey) {
  OpenKey k;
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  TxnOp op{TxnOp::kDeleteTree, 0, {}, {}, 0, {}, subKey != nullptr};
  if (LONG err = PathBelow(k, subKey, op.base, op.parts); err != ERROR_SUCCESS) return err;
  if (k.txn) {
    std::lock_guard<std::mutex> lock(k.txn->mutex);
    if (!KeyThere(*k.txn, op.base, op.parts))
      return k.txn->active ? ERROR_FILE_NOT_FOUND : ERROR_TRANSACTION_NOT_ACTIVE;
    return Record(*k.txn, std::move(op));
  }
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  LONG err = s.Absent() ? s.BeginRead() : s.Begin();
  int64_t id = 0;
  if (err == ERROR_SUCCESS) err = Walk(s, op.base, op.parts, id);
  if (err == ERROR_SUCCESS) err = DeleteBelow(s, id, op.self);
  return err == ERROR_SUCCESS ? s.Commit() : err;
}

LONG RegCreateKeyTransactedW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM sam, LPSECURITY_ATTRIBUTES,
                             PHKEY result, LPDWORD disposition, HANDLE transaction, PVOID) {
  return OpenTransacted(key, subKey, sam, true, result, disposition, transaction);
}

LONG RegOpenKeyTransactedW(HKEY key, LPCWSTR subKey, DWORD, REGSAM sam, PHKEY result, HANDLE transaction, PVOID) {
  return OpenTransacted(key, subKey, sam, false, result, nullptr, transaction);
}

HANDLE CreateTransaction(LPSECURITY_ATTRIBUTES, LPGUID, DWORD, DWORD, DWORD, DWORD, LPWSTR) {
  return k32::AddHandle(std::make_shared<Transaction>());
}

BOOL CommitTransaction(HANDLE transaction) { return EndTransaction(transaction, true); }

BOOL RollbackTransaction(HANDLE transaction) { return EndTransaction(transaction, false); }

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD, LPWSTR className,
                   LPDWORD cchClass, PFILETIME lastWrite) {
  if (!name || !cchName) return ERROR_INVALID_PARAMETER;
  return EnumItem(key, KEY_ENUMERATE_SUB_KEYS,
                  "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2", index, name,
                  cchName, [&](const Stmt& st) {
                    NoClass(className, cchClass);
                    PutFileTime(lastWrite, st.ColInt(1));
                    return ERROR_SUCCESS;
                  });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD cbData) {
  if (!name || !cchName || (data && !cbData)) return ERROR_INVALID_PARAMETER;
  return EnumItem(key, KEY_QUERY_VALUE,
                  "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY fold LIMIT 1 OFFSET ?2", index, name,
                  cchName, [&](const Stmt& st) {
                    if (type) *type = static_cast<DWORD>(st.ColInt(1));
                    return PutData(st.ColBytes(2), data, cbData);
                  });
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD cchClass, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                      LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite) {
  OpenKey k;
  if (LONG err = Use(key, KEY_QUERY_VALUE, k); err != ERROR_SUCCESS) return err;
  Session s;
  if (LONG err = s.BeginRead(); err != ERROR_SUCCESS) return err;  // one consistent view
  int64_t written = 0;
  {
    Stmt st(s, "SELECT written FROM keys WHERE id = ?1");
    int rc = st.Int(1, k.id).Step();
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
    written = st.ColInt(0);
  }
  Stmt sk(s, "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2 FROM keys WHERE parent = ?1");
  int rc = sk.Int(1, k.id).Step();
  if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
  Stmt sv(s,
          "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2, IFNULL(MAX(LENGTH(data)), 0)"
          " FROM vals WHERE key = ?1");
  rc = sv.Int(1, k.id).Step();
  if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
  NoClass(className, cchClass);
  if (subKeys) *subKeys = static_cast<DWORD>(sk.ColInt(0));
  if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(sk.ColInt(1));
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = static_cast<DWORD>(sv.ColInt(0));
  if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(sv.ColInt(1));
  if (maxValueLen) *maxValueLen = static_cast<DWORD>(sv.ColInt(2));
  if (securityDescriptor) *securityDescriptor = 0;
  PutFileTime(lastWrite, written);
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  OpenKey k;
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  // Writes are already in the store; a checkpoint also puts them into the
  // main file (and syncs it) where no reader holds them back.
  sqlite3_wal_checkpoint_v2(s.db(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_handleMutex);
  return g_handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // extern "C"
