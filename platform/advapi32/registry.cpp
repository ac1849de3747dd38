// The registry calls over the SQLite store (regstore.h).
//
// HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER are the two roots (one user per
// machine root). Key and value names compare without case and keep the case
// they were created with. Enumeration is in case-insensitive name order and
// looks at the store on every call, so after a deletion the same index gives
// the next remaining item. A handle to a key that was deleted (by this or
// another process) answers ERROR_KEY_DELETED.
//
// A key opened with a transaction (regtxn.h), or while the thread has a
// current one, reads and changes what the transaction holds; its commit
// applies the changes in one store transaction, so the registry holds all
// of them or none.
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/advapi32/regstore.h"
#include "platform/advapi32/regtxn.h"
#include "platform/core/hooks.h"
#include "platform/kernel32/internal.h"
#include "win/advapi32.h"
#include "win/ktmw32.h"
#include "win/platctl.h"

namespace plat::reg {

namespace {

constexpr DWORD kMaxKeyNameLen = 255;
constexpr DWORD kMaxValueNameLen = 16383;

constexpr REGSAM kGenericRead = 0x80000000u;
constexpr REGSAM kGenericWrite = 0x40000000u;
constexpr REGSAM kGenericExecute = 0x20000000u;
constexpr REGSAM kGenericAll = 0x10000000u;
constexpr REGSAM kMaximumAllowed = 0x02000000u;

// An open key: its id in the store, and its path below its root, by which
// a transaction names it.
struct OpenKey {
  int64_t id = 0;
  REGSAM access = 0;
  std::shared_ptr<Transaction> txn;  // a key of this transaction
  KeyPath path;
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

// The changes made since PlatRegFailChange, and the one of them that fails.
std::atomic<ULONG> g_changes{0};
std::atomic<ULONG> g_failingChange{0};

// Counts a change about to be made: ERROR_DISK_FULL when it is the one
// planned to fail, else ERROR_SUCCESS.
LONG CountChange() {
  const ULONG n = g_changes.fetch_add(1) + 1;
  return n == g_failingChange.load() ? ERROR_DISK_FULL : ERROR_SUCCESS;
}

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
    out.txn = nullptr;
    out.path = KeyPath{out.id, {}};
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

HKEY NewHandle(int64_t id, REGSAM access, KeyPath path) {
  OpenKey k;
  k.id = id;
  k.access = access;
  k.path = std::move(path);
  return NewHandle(std::move(k));
}

// The transaction a key's changes and reads go into: its own, or the
// thread's current one; null for the store.
std::shared_ptr<Transaction> Txn(const OpenKey& k) { return k.txn ? k.txn : ThreadTransaction(); }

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

// The items of a transaction's key for an enumeration or its counts.
LONG TransactedItems(const OpenKey& k, const Transaction& t, bool values, std::vector<Item>& out);

// Item `index` of an enumeration query (key id ?1, offset ?2, the name in
// column 0): its name goes to the caller, `rest` hands out the other columns;
// for a key of a transaction, `item` hands out those of its item.
template <typename Rest, typename ItemRest>
LONG EnumItem(HKEY key, REGSAM need, const char* sql, DWORD index, LPWSTR name, LPDWORD cchName, Rest rest,
              ItemRest item) {
  OpenKey k;
  if (LONG err = Use(key, need, k); err != ERROR_SUCCESS) return err;
  if (std::shared_ptr<Transaction> t = Txn(k)) {
    std::vector<Item> items;
    if (LONG err = TransactedItems(k, *t, need == KEY_QUERY_VALUE, items); err != ERROR_SUCCESS) return err;
    if (index >= items.size()) return ERROR_NO_MORE_ITEMS;
    if (LONG err = PutName(NameBytes(items[index].name), name, cchName); err != ERROR_SUCCESS) return err;
    return item(items[index]);
  }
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

// ---- Transactions -------------------------------------------------------------

// The path of parent\subKey below its root.
LONG PathBelow(const OpenKey& parent, LPCWSTR subKey, KeyPath& out) {
  std::vector<std::u16string> sub;
  if (LONG err = SplitPath(subKey, sub); err != ERROR_SUCCESS) return err;
  out = parent.path;
  out.parts.insert(out.parts.end(), sub.begin(), sub.end());
  return ERROR_SUCCESS;
}

// A key of a transaction at a path below a key: one that is there for the
// transaction (ERROR_FILE_NOT_FOUND otherwise), or, with `create`, made by it.
LONG OpenTransacted(const OpenKey& parent, LPCWSTR subKey, REGSAM sam, bool create, PHKEY result,
                    LPDWORD disposition, const std::shared_ptr<Transaction>& t) {
  if (!result) return ERROR_INVALID_PARAMETER;
  if (create && !(parent.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  OpenKey k;
  k.access = EffectiveAccess(sam);
  k.txn = t;
  if (LONG err = PathBelow(parent, subKey, k.path); err != ERROR_SUCCESS) return err;
  if (create) {
    bool existed = false;
    if (ViewKey(t.get(), k.path) != ERROR_SUCCESS && TxnActive(*t))
      if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
    if (LONG err = TxnCreateKey(*t, k.path, existed); err != ERROR_SUCCESS) return err;
    if (disposition) *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  } else {
    if (!TxnActive(*t)) return ERROR_TRANSACTION_NOT_ACTIVE;
    if (LONG err = ViewKey(t.get(), k.path); err != ERROR_SUCCESS) return err;
  }
  *result = NewHandle(std::move(k));
  return ERROR_SUCCESS;
}

LONG OpenTransacted(HKEY key, LPCWSTR subKey, REGSAM sam, bool create, PHKEY result, LPDWORD disposition,
                    HANDLE transaction) {
  OpenKey parent;
  if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
  std::shared_ptr<Transaction> t = TransactionOf(transaction);
  if (!t) return ERROR_INVALID_HANDLE;
  return OpenTransacted(parent, subKey, sam, create, result, disposition, t);
}

// Commits (applies) or rolls back (drops) the changes of an active
// transaction; either way it then ends.
BOOL EndTransaction(HANDLE transaction, bool commit) {
  std::shared_ptr<Transaction> t = TransactionOf(transaction);
  const LONG err = t ? TxnEnd(*t, commit) : ERROR_INVALID_HANDLE;
  if (err == ERROR_SUCCESS) return TRUE;
  SetLastError(static_cast<DWORD>(err));
  return FALSE;
}

// Deletes a key of a transaction (the handle's own when subKey is empty);
// a key that is not there is ERROR_FILE_NOT_FOUND, the handle's own ERROR_KEY_DELETED.
LONG DeleteTransacted(const OpenKey& k, LPCWSTR subKey, Transaction& t, bool self, bool leaf) {
  KeyPath path;
  if (LONG err = PathBelow(k, subKey, path); err != ERROR_SUCCESS) return err;
  const LONG err = TxnDeleteKey(t, path, self, leaf);
  return err == ERROR_FILE_NOT_FOUND && path.parts.size() == k.path.parts.size() ? ERROR_KEY_DELETED : err;
}

LONG TransactedItems(const OpenKey& k, const Transaction& t, bool values, std::vector<Item>& out) {
  return values ? ViewValues(&t, k.path, out) : ViewSubKeys(&t, k.path, out);
}

// Opens the key at a path below a key, creating the missing levels when
// asked (in one transaction, looking again inside it: another process may
// have created some of them meanwhile).
LONG OpenPath(HKEY key, LPCWSTR subKey, REGSAM sam, bool create, PHKEY result, LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  OpenKey parent;
  if (!Lookup(key, parent)) return ERROR_INVALID_HANDLE;
  if (std::shared_ptr<Transaction> t = Txn(parent)) return OpenTransacted(parent, subKey, sam, create, result, disposition, t);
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
    std::string cacheKey = CacheKey('k', parent.id, FoldBytes(text));
    if (!text.empty()) cacheKey.append("\0\\", 2);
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
      if ((err = CountChange()) != ERROR_SUCCESS) return err;
      if ((err = s.Begin()) != ERROR_SUCCESS) return err;
      if ((err = CreatePath(s, parent.id, parts, id, created)) != ERROR_SUCCESS) return err;
      if ((err = s.Commit()) != ERROR_SUCCESS) return err;
    } else if (err != ERROR_SUCCESS) {
      return err;
    }
  }
  KeyPath path;
  if ((err = PathBelow(parent, subKey, path)) != ERROR_SUCCESS) return err;
  *result = NewHandle(id, EffectiveAccess(sam), std::move(path));
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  return ERROR_SUCCESS;
}

// What RegQueryInfoKeyW tells of a key.
struct KeyInfo {
  DWORD subKeys = 0, maxSubKeyLen = 0, values = 0, maxValueNameLen = 0, maxValueLen = 0;
  int64_t written = 0;
};

LONG StoredInfo(int64_t id, KeyInfo& info) {
  Session s;
  if (LONG err = s.BeginRead(); err != ERROR_SUCCESS) return err;  // one consistent view
  {
    Stmt st(s, "SELECT written FROM keys WHERE id = ?1");
    int rc = st.Int(1, id).Step();
    if (rc == SQLITE_DONE) return ERROR_KEY_DELETED;
    if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
    info.written = st.ColInt(0);
  }
  Stmt sk(s, "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2 FROM keys WHERE parent = ?1");
  int rc = sk.Int(1, id).Step();
  if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
  Stmt sv(s,
          "SELECT COUNT(*), IFNULL(MAX(LENGTH(name)), 0) / 2, IFNULL(MAX(LENGTH(data)), 0)"
          " FROM vals WHERE key = ?1");
  rc = sv.Int(1, id).Step();
  if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
  info.subKeys = static_cast<DWORD>(sk.ColInt(0));
  info.maxSubKeyLen = static_cast<DWORD>(sk.ColInt(1));
  info.values = static_cast<DWORD>(sv.ColInt(0));
  info.maxValueNameLen = static_cast<DWORD>(sv.ColInt(1));
  info.maxValueLen = static_cast<DWORD>(sv.ColInt(2));
  return ERROR_SUCCESS;
}

LONG TransactedInfo(const OpenKey& k, const Transaction& t, KeyInfo& info) {
  std::vector<Item> keys, vals;
  if (LONG err = TransactedItems(k, t, false, keys); err != ERROR_SUCCESS) return err;
  if (LONG err = TransactedItems(k, t, true, vals); err != ERROR_SUCCESS) return err;
  info.subKeys = static_cast<DWORD>(keys.size());
  info.values = static_cast<DWORD>(vals.size());
  for (const Item& i : keys) info.maxSubKeyLen = std::max(info.maxSubKeyLen, static_cast<DWORD>(i.name.size()));
  for (const Item& i : vals) {
    info.maxValueNameLen = std::max(info.maxValueNameLen, static_cast<DWORD>(i.name.size()));
    info.maxValueLen = std::max(info.maxValueLen, static_cast<DWORD>(i.data.size()));
  }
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
  if (std::shared_ptr<Transaction> t = Txn(k)) {
    Item v;
    if (LONG err = ViewValue(t.get(), k.path, Str(name), v); err != ERROR_SUCCESS) return err;
    if (type) *type = v.type;
    return PutData(v.data, data, cbData);
  }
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
  if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
  if (std::shared_ptr<Transaction> t = Txn(k))
    return TxnSetValue(*t, k.path, Item{FoldBytes(n), n, type, std::string(reinterpret_cast<const char*>(data), cbData)});
  Session s;
  if (LONG err = s.ForWrite(); err != ERROR_SUCCESS) return err;
  // One statement, so one transaction: the value is wholly written or not at
  // all, and never lands under a key that another process just deleted.
  return StoreValue(s, k.id, n, type, data, cbData);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR name) {
  OpenKey k;
  if (LONG err = Use(key, KEY_SET_VALUE, k); err != ERROR_SUCCESS) return err;
  if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
  if (std::shared_ptr<Transaction> t = Txn(k)) return TxnDeleteValue(*t, k.path, Str(name));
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
  std::shared_ptr<Transaction> t = transaction ? TransactionOf(transaction) : Txn(k);
  if (!t) return ERROR_INVALID_HANDLE;
  if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
  return DeleteTransacted(k, subKey, *t, true, true);
}

LONG RegDeleteKeyW(HKEY key, LPCWSTR subKey) {
  if (!subKey) return ERROR_INVALID_PARAMETER;
  OpenKey k;
  if (!Lookup(key, k)) return ERROR_INVALID_HANDLE;
  if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
  if (std::shared_ptr<Transaction> t = Txn(k)) return DeleteTransacted(k, subKey, *t, true, true);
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
  if (LONG err = CountChange(); err != ERROR_SUCCESS) return err;
  if (std::shared_ptr<Transaction> t = Txn(k)) return DeleteTransacted(k, subKey, *t, subKey != nullptr, false);
  std::vector<std::u16string> parts;
  if (LONG err = SplitPath(subKey, parts); err != ERROR_SUCCESS) return err;
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  LONG err = s.Absent() ? s.BeginRead() : s.Begin();
  int64_t id = 0;
  if (err == ERROR_SUCCESS) err = Walk(s, k.id, parts, id);
  if (err == ERROR_SUCCESS) err = DeleteBelow(s, id, subKey != nullptr);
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
  return k32::AddHandle(NewTransaction());
}

BOOL CommitTransaction(HANDLE transaction) { return EndTransaction(transaction, true); }

BOOL RollbackTransaction(HANDLE transaction) { return EndTransaction(transaction, false); }

LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD, LPWSTR className,
                   LPDWORD cchClass, PFILETIME lastWrite) {
  if (!name || !cchName) return ERROR_INVALID_PARAMETER;
  // A key a transaction made has no time of its own yet.
  return EnumItem(
      key, KEY_ENUMERATE_SUB_KEYS, "SELECT name, written FROM keys WHERE parent = ?1 ORDER BY fold LIMIT 1 OFFSET ?2",
      index, name, cchName,
      [&](const Stmt& st) {
        NoClass(className, cchClass);
        PutFileTime(lastWrite, st.ColInt(1));
        return ERROR_SUCCESS;
      },
      [&](const Item&) {
        NoClass(className, cchClass);
        PutFileTime(lastWrite, 0);
        return ERROR_SUCCESS;
      });
}

LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD cchName, LPDWORD, LPDWORD type, LPBYTE data,
                   LPDWORD cbData) {
  if (!name || !cchName || (data && !cbData)) return ERROR_INVALID_PARAMETER;
  return EnumItem(
      key, KEY_QUERY_VALUE, "SELECT name, type, data FROM vals WHERE key = ?1 ORDER BY fold LIMIT 1 OFFSET ?2", index,
      name, cchName,
      [&](const Stmt& st) {
        if (type) *type = static_cast<DWORD>(st.ColInt(1));
        return PutData(st.ColBytes(2), data, cbData);
      },
      [&](const Item& v) {
        if (type) *type = v.type;
        return PutData(v.data, data, cbData);
      });
}

LONG RegQueryInfoKeyW(HKEY key, LPWSTR className, LPDWORD cchClass, LPDWORD, LPDWORD subKeys,
                      LPDWORD maxSubKeyLen, LPDWORD maxClassLen, LPDWORD values, LPDWORD maxValueNameLen,
                      LPDWORD maxValueLen, LPDWORD securityDescriptor, PFILETIME lastWrite) {
  OpenKey k;
  if (LONG err = Use(key, KEY_QUERY_VALUE, k); err != ERROR_SUCCESS) return err;
  KeyInfo info;
  if (LONG err = Txn(k) ? TransactedInfo(k, *Txn(k), info) : StoredInfo(k.id, info); err != ERROR_SUCCESS) return err;
  NoClass(className, cchClass);
  if (subKeys) *subKeys = info.subKeys;
  if (maxSubKeyLen) *maxSubKeyLen = info.maxSubKeyLen;
  if (maxClassLen) *maxClassLen = 0;
  if (values) *values = info.values;
  if (maxValueNameLen) *maxValueNameLen = info.maxValueNameLen;
  if (maxValueLen) *maxValueLen = info.maxValueLen;
  if (securityDescriptor) *securityDescriptor = 0;
  PutFileTime(lastWrite, info.written);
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

void PlatRegFailChange(ULONG n) {
  g_failingChange.store(0);
  g_changes.store(0);
  g_failingChange.store(n);
}

ULONG PlatRegChangeCount(void) { return g_changes.load(); }

LONG RegCloseKey(HKEY key) {
  if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  std::lock_guard<std::mutex> lock(g_handleMutex);
  return g_handles.erase(reinterpret_cast<uintptr_t>(key)) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // extern "C"
