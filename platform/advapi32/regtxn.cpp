// Registry transactions: what a transaction reads, its changes and its commit
// (regtxn.h).
//
// A transaction's reads lay its tree over what the registry under it holds
// (the transaction it is part of, or the store): a key is there when the
// transaction made it, or when no key on its path was deleted by it and the
// registry under it holds the key. The commit walks the tree once inside one
// store transaction: a key deleted and made again keeps its row, and a value
// that holds what it held is not written again, so a list cleaned out and
// written anew writes only what changed.
#include "platform/advapi32/regtxn.h"

#include <mutex>

#include "platform/advapi32/regstore.h"
#include "win/ktmw32.h"

namespace plat::reg {

namespace {

// One lock for every transaction: a transaction reads through the one it is
// part of, and its commit changes that one.
std::recursive_mutex& TxnMutex() {
  static auto* m = new std::recursive_mutex;  // never destroyed: handles may close at exit
  return *m;
}

thread_local std::shared_ptr<Transaction> t_current;
thread_local HANDLE t_currentHandle = nullptr;

// ---- The store as committed ---------------------------------------------------

// Runs `read` with the id of the key in a read of the store; ERROR_FILE_NOT_FOUND
// when the key is not there.
template <typename Read>
LONG InStore(const KeyPath& k, Read read) {
  Session s;
  if (s.status() != ERROR_SUCCESS) return s.status();
  if (LONG err = s.BeginRead(); err != ERROR_SUCCESS) return err;
  int64_t id = 0;
  LONG err = Walk(s, k.root, k.parts, id);
  if (err == ERROR_KEY_DELETED) err = ERROR_FILE_NOT_FOUND;
  return err == ERROR_SUCCESS ? read(s, id) : err;
}

LONG StoreKey(const KeyPath& k) {
  return InStore(k, [](Session&, int64_t) { return static_cast<LONG>(ERROR_SUCCESS); });
}

LONG StoreValueRead(const KeyPath& k, const std::string& fold, Item& out) {
  const LONG err = InStore(k, [&](Session& s, int64_t id) -> LONG {
    Stmt st(s, "SELECT name, type, data FROM vals WHERE key = ?1 AND fold = ?2");
    const int rc = st.Int(1, id).Bytes(2, fold).Step();
    if (rc == SQLITE_DONE) return ERROR_FILE_NOT_FOUND;
    if (rc != SQLITE_ROW) return ErrorFromSqlite(rc);
    const std::string_view name = st.ColBytes(0);
    out = Item{fold, NameFromBytes(name.data(), name.size()), static_cast<DWORD>(st.ColInt(1)),
               std::string(st.ColBytes(2))};
    return ERROR_SUCCESS;
  });
  // A key that is not there has no values.
  return err == ERROR_FILE_NOT_FOUND && StoreKey(k) == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
}

// The rows of a query (key id ?1) as items: name, fold[, type, data].
LONG StoreItems(const KeyPath& k, const char* sql, bool values, std::vector<Item>& out) {
  out.clear();
  const LONG err = InStore(k, [&](Session& s, int64_t id) -> LONG {
    Stmt st(s, sql);
    st.Int(1, id);
    int rc;
    while ((rc = st.Step()) == SQLITE_ROW) {
      const std::string_view name = st.ColBytes(0);
      Item item{std::string(st.ColBytes(1)), NameFromBytes(name.data(), name.size()), 0, {}};
      if (values) {
        item.type = static_cast<DWORD>(st.ColInt(2));
        item.data = st.ColBytes(3);
      }
      out.push_back(std::move(item));
    }
    return rc == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(rc);
  });
  return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
}

// ---- The tree -----------------------------------------------------------------

// The nodes on a key's path, from its root's (index 0) to its own; null
// where the transaction touched nothing.
std::vector<const TxnNode*> Chain(const Transaction& t, const KeyPath& k) {
  std::vector<const TxnNode*> chain(k.parts.size() + 1, nullptr);
  auto root = t.roots.find(k.root);
  const TxnNode* n = root == t.roots.end() ? nullptr : root->second.get();
  chain[0] = n;
  for (size_t i = 0; n && i < k.parts.size(); ++i) {
    auto it = n->kids.find(FoldBytes(k.parts[i]));
    n = it == n->kids.end() ? nullptr : it->second.get();
    chain[i + 1] = n;
  }
  return chain;
}

// The node of the key `depth` levels below the root, made (as one the
// registry holds) where there is none.
TxnNode& Ensure(Transaction& t, const KeyPath& k, size_t depth) {
  std::unique_ptr<TxnNode>& root = t.roots[k.root];
  if (!root) root = std::make_unique<TxnNode>();
  TxnNode* n = root.get();
  for (size_t i = 0; i < depth; ++i) {
    std::unique_ptr<TxnNode>& kid = n->kids[FoldBytes(k.parts[i])];
    if (!kid) {
      kid = std::make_unique<TxnNode>();
      kid->name = k.parts[i];
    }
    n = kid.get();
  }
  return *n;
}

KeyPath Prefix(const KeyPath& k, size_t depth) {
  return KeyPath{k.root, std::vector<std::u16string>(k.parts.begin(), k.parts.begin() + static_cast<long>(depth))};
}

std::unique_ptr<TxnNode> Copy(const TxnNode& n) {
  auto c = std::make_unique<TxnNode>();
  c->state = n.state;
  c->freshValues = n.freshValues;
  c->freshKeys = n.freshKeys;
  c->wasNew = n.wasNew;
  c->name = n.name;
  c->values = n.values;
  for (const auto& [fold, kid] : n.kids) c->kids.emplace(fold, Copy(*kid));
  return c;
}

// ---- Reads --------------------------------------------------------------------

LONG KeyLocked(const Transaction* t, const KeyPath& k) {
  if (!t) return StoreKey(k);
  const std::vector<const TxnNode*> chain = Chain(*t, k);
  size_t made = 0;  // the deepest level the transaction made (the root is always there)
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!chain[i]) break;
    if (chain[i]->state == TxnNode::kGone) return ERROR_FILE_NOT_FOUND;
    if (chain[i]->state == TxnNode::kMade) made = i;
  }
  if (made == k.parts.size()) return ERROR_SUCCESS;
  // Below it the key must be held: by no deleted key's subkeys.
  for (size_t i = made; i < k.parts.size(); ++i)
    if (chain[i] && chain[i]->freshKeys) return ERROR_FILE_NOT_FOUND;
  return KeyLocked(t->parent.get(), k);
}

LONG ValueLocked(const Transaction* t, const KeyPath& k, const std::string& fold, Item& out) {
  if (!t) return StoreValueRead(k, fold, out);
  LONG err = KeyLocked(t, k);
  if (err != ERROR_SUCCESS) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
  if (const TxnNode* n = Chain(*t, k).back()) {
    auto it = n->values.find(fold);
    if (it != n->values.end()) {
      if (!it->second) return ERROR_FILE_NOT_FOUND;
      out = *it->second;
      return ERROR_SUCCESS;
    }
    if (n->freshValues) return ERROR_FILE_NOT_FOUND;
  }
  err = ValueLocked(t->parent.get(), k, fold, out);
  return err == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : err;  // a key the transaction made
}

// The subkeys (or values) of a key: those held under it that still count,
// with the transaction's own laid over them.
LONG ItemsLocked(const Transaction* t, const KeyPath& k, bool values, std::vector<Item>& out) {
  if (!t) {
    return values ? StoreItems(k, "SELECT name, fold, type, data FROM vals WHERE key = ?1 ORDER BY fold", true, out)
                  : StoreItems(k, "SELECT name, fold FROM keys WHERE parent = ?1 ORDER BY fold", false, out);
  }
  LONG err = KeyLocked(t, k);
  if (err != ERROR_SUCCESS) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
  const TxnNode* n = Chain(*t, k).back();
  std::map<std::string, Item> merged;
  if (!n || !(values ? n->freshValues : n->freshKeys)) {
    std::vector<Item> held;
    err = ItemsLocked(t->parent.get(), k, values, held);
    if (err != ERROR_SUCCESS && err != ERROR_KEY_DELETED) return err;
    for (Item& item : held) merged.emplace(item.fold, std::move(item));
  }
  if (n && values) {
    for (const auto& [fold, v] : n->values) {
      if (v) merged[fold] = *v;
      else merged.erase(fold);
    }
  } else if (n) {
    for (const auto& [fold, kid] : n->kids) {
      if (kid->state == TxnNode::kGone) merged.erase(fold);
      else if (kid->state == TxnNode::kMade) merged.emplace(fold, Item{fold, kid->name, 0, {}});
    }
  }
  out.clear();
  for (auto& [fold, item] : merged) out.push_back(std::move(item));
  return ERROR_SUCCESS;
}

// ---- Changes ------------------------------------------------------------------

LONG CreateLocked(Transaction& t, const KeyPath& k, bool& existed) {
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  LONG err = KeyLocked(&t, k);
  existed = err == ERROR_SUCCESS;
  if (err != ERROR_SUCCESS && err != ERROR_FILE_NOT_FOUND) return err;
  t.ops.push_back(TxnOp{TxnOp::kCreateKey, k, {}, true});
  if (existed) return ERROR_SUCCESS;
  // Each level that is not there is made anew: nothing held under it counts.
  for (size_t depth = 1; depth <= k.parts.size(); ++depth) {
    const KeyPath prefix = Prefix(k, depth);
    if (KeyLocked(&t, prefix) == ERROR_SUCCESS) continue;
    TxnNode& n = Ensure(t, k, depth);
    n.state = TxnNode::kMade;
    n.freshValues = n.freshKeys = true;
    n.kids.clear();
    n.values.clear();
    n.wasNew = StoreKey(prefix) != ERROR_SUCCESS;
  }
  return ERROR_SUCCESS;
}

LONG SetLocked(Transaction& t, const KeyPath& k, const Item& value) {
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  const LONG err = KeyLocked(&t, k);
  if (err != ERROR_SUCCESS) return err == ERROR_FILE_NOT_FOUND ? ERROR_KEY_DELETED : err;
  t.ops.push_back(TxnOp{TxnOp::kSetValue, k, value, true});
  Ensure(t, k, k.parts.size()).values[value.fold] = value;
  return ERROR_SUCCESS;
}

LONG DeleteValueLocked(Transaction& t, const KeyPath& k, const std::u16string& name) {
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  Item held;
  const std::string fold = FoldBytes(name);
  if (LONG err = ValueLocked(&t, k, fold, held); err != ERROR_SUCCESS) return err;
  t.ops.push_back(TxnOp{TxnOp::kDeleteValue, k, Item{fold, name, 0, {}}, true});
  Ensure(t, k, k.parts.size()).values[fold] = std::nullopt;
  return ERROR_SUCCESS;
}

LONG DeleteKeyLocked(Transaction& t, const KeyPath& k, bool self, bool leaf) {
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  if (self && k.parts.empty()) return ERROR_ACCESS_DENIED;
  if (LONG err = KeyLocked(&t, k); err != ERROR_SUCCESS) return err;
  if (leaf) {
    std::vector<Item> subKeys;
    if (LONG err = ItemsLocked(&t, k, false, subKeys); err != ERROR_SUCCESS) return err;
    if (!subKeys.empty()) return ERROR_ACCESS_DENIED;  // as on NT
  }
  t.ops.push_back(TxnOp{TxnOp::kDeleteKey, k, {}, self});
  TxnNode& n = Ensure(t, k, k.parts.size());
  if (self && n.state == TxnNode::kMade && n.wasNew) {
    // A key only this transaction made goes as if never made: one that
    // another makes meanwhile is left alone.
    Ensure(t, k, k.parts.size() - 1).kids.erase(FoldBytes(k.parts.back()));
    return ERROR_SUCCESS;
  }
  n.kids.clear();
  n.values.clear();
  n.freshValues = n.freshKeys = true;
  if (self) n.state = TxnNode::kGone;
  return ERROR_SUCCESS;
}

// A change made again in the transaction another is part of; deleting what
// is gone there already is no failure.
LONG Replay(Transaction& t, const TxnOp& op) {
  bool existed = false;
  LONG err = ERROR_SUCCESS;
  switch (op.kind) {
    case TxnOp::kCreateKey: return CreateLocked(t, op.key, existed);
    case TxnOp::kSetValue: return SetLocked(t, op.key, op.value);
    case TxnOp::kDeleteValue: err = DeleteValueLocked(t, op.key, op.value.name); break;
    case TxnOp::kDeleteKey: err = DeleteKeyLocked(t, op.key, op.self, false); break;
  }
  return err == ERROR_FILE_NOT_FOUND || err == ERROR_KEY_DELETED ? ERROR_SUCCESS : err;
}

// ---- The commit to the store --------------------------------------------------

bool Any(const TxnNode& n, bool (*test)(const TxnNode&)) {
  if (test(n)) return true;
  for (const auto& [fold, kid] : n.kids)
    if (Any(*kid, test)) return true;
  return false;
}
bool MakesAKey(const TxnNode& n) { return n.state == TxnNode::kMade; }
bool SetsAValue(const TxnNode& n) {
  for (const auto& [fold, v] : n.values)
    if (v) return true;
  return false;
}

LONG StepDone(Session& s, Stmt& st) { return st.Step() == SQLITE_DONE ? ERROR_SUCCESS : ErrorFromSqlite(sqlite3_errcode(s.db())); }

// Inside the store transaction: the values and subkeys a node changes under
// the key `id` (0: there is no such key in the store).
LONG ApplyContent(Session& s, const TxnNode& n, int64_t id);

// What was held under a key made anew and is not made again goes.
LONG DropStale(Session& s, const TxnNode& n, int64_t id) {
  if (n.freshValues) {
    std::vector<std::string> stale;
    Stmt held(s, "SELECT fold FROM vals WHERE key = ?1");
    held.Int(1, id);
    int rc;
    while ((rc = held.Step()) == SQLITE_ROW) {
      auto it = n.values.find(std::string(held.ColBytes(0)));
      if (it == n.values.end() || !it->second) stale.emplace_back(held.ColBytes(0));
    }
    if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
    for (const std::string& fold : stale) {
      Stmt del(s, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
      del.Int(1, id).Bytes(2, fold);
      if (LONG err = StepDone(s, del); err != ERROR_SUCCESS) return err;
    }
  }
  if (n.freshKeys) {
    std::vector<int64_t> stale;
    Stmt held(s, "SELECT id, fold FROM keys WHERE parent = ?1");
    held.Int(1, id);
    int rc;
    while ((rc = held.Step()) == SQLITE_ROW) {
      auto it = n.kids.find(std::string(held.ColBytes(1)));
      if (it == n.kids.end() || it->second->state != TxnNode::kMade) stale.push_back(held.ColInt(0));
    }
    if (rc != SQLITE_DONE) return ErrorFromSqlite(rc);
    for (int64_t kid : stale)
      if (LONG err = DeleteBelow(s, kid, true); err != ERROR_SUCCESS) return err;
  }
  return ERROR_SUCCESS;
}

LONG ApplyKid(Session& s, const TxnNode& parent, const TxnNode& kid, int64_t parentId) {
  if (parent.freshKeys && kid.state != TxnNode::kMade) return ERROR_SUCCESS;  // gone with the stale ones
  LONG err = ERROR_SUCCESS;
  int64_t id = parentId ? FindChild(s, parentId, kid.name, err) : 0;
  if (id < 0) return err;
  if (kid.state == TxnNode::kGone) return id ? DeleteBelow(s, id, true) : ERROR_SUCCESS;
  if (kid.state == TxnNode::kMade && kid.wasNew && id) return ERROR_TRANSACTIONAL_CONFLICT;
  if (!id) {
    // A key held that another change deleted meanwhile: what this transaction
    // makes below it is made with it, a value it writes there fails.
    const bool make = kid.state == TxnNode::kMade || Any(kid, MakesAKey);
    if (!make) return Any(kid, SetsAValue) ? ERROR_KEY_DELETED : ERROR_SUCCESS;
    if (!parentId) return ERROR_KEY_DELETED;
    bool created = false;
    if ((err = CreatePath(s, parentId, {kid.name}, id, created)) != ERROR_SUCCESS) return err;
  }
  return ApplyContent(s, kid, id);
}

LONG ApplyContent(Session& s, const TxnNode& n, int64_t id) {
  if (id)
    if (LONG err = DropStale(s, n, id); err != ERROR_SUCCESS) return err;
  for (const auto& [fold, v] : n.values) {
    if (v) {
      if (!id) return ERROR_KEY_DELETED;
      if (LONG err = StoreValue(s, id, v->name, v->type, v->data.data(), v->data.size()); err != ERROR_SUCCESS)
        return err;
    } else if (id) {
      Stmt del(s, "DELETE FROM vals WHERE key = ?1 AND fold = ?2");
      del.Int(1, id).Bytes(2, fold);
      if (LONG err = StepDone(s, del); err != ERROR_SUCCESS) return err;
    }
  }
  for (const auto& [fold, kid] : n.kids)
    if (LONG err = ApplyKid(s, n, *kid, id); err != ERROR_SUCCESS) return err;
  return ERROR_SUCCESS;
}

LONG CommitToStore(const Transaction& t) {
  if (t.ops.empty()) return ERROR_SUCCESS;  // nothing to write: the store is not touched
  Session s;
  LONG err = s.Begin();
  for (auto it = t.roots.begin(); err == ERROR_SUCCESS && it != t.roots.end(); ++it)
    err = ApplyContent(s, *it->second, it->first);
  return err == ERROR_SUCCESS ? s.Commit() : err;  // a failed one rolls back as the session ends
}

// Hands the changes to the transaction this one is part of, all or none.
LONG CommitToParent(const Transaction& t, Transaction& parent) {
  if (!parent.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  std::map<int64_t, std::unique_ptr<TxnNode>> roots;
  for (const auto& [id, node] : parent.roots) roots.emplace(id, Copy(*node));
  const size_t ops = parent.ops.size();
  for (const TxnOp& op : t.ops) {
    if (LONG err = Replay(parent, op); err != ERROR_SUCCESS) {
      parent.roots = std::move(roots);
      parent.ops.resize(ops);
      return err;
    }
  }
  return ERROR_SUCCESS;
}

void Drop(Transaction& t) {
  t.ops.clear();
  t.roots.clear();
}

}  // namespace

std::shared_ptr<Transaction> TransactionOf(HANDLE h) {
  return std::dynamic_pointer_cast<Transaction>(k32::LookupHandle(h));
}

std::shared_ptr<Transaction> ThreadTransaction() { return t_current; }

HANDLE SetThreadTransaction(HANDLE h) {
  std::shared_ptr<Transaction> t = h ? TransactionOf(h) : nullptr;
  if (h && !t) {
    SetLastError(ERROR_INVALID_HANDLE);
    return INVALID_HANDLE_VALUE;
  }
  HANDLE previous = t_currentHandle;
  t_current = std::move(t);
  t_currentHandle = h;
  return previous;
}

std::shared_ptr<Transaction> NewTransaction() {
  auto t = std::make_shared<Transaction>();
  t->parent = t_current;
  return t;
}

LONG ViewKey(const Transaction* t, const KeyPath& k) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return KeyLocked(t, k);
}

LONG ViewValue(const Transaction* t, const KeyPath& k, const std::u16string& name, Item& out) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return ValueLocked(t, k, FoldBytes(name), out);
}

LONG ViewSubKeys(const Transaction* t, const KeyPath& k, std::vector<Item>& out) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return ItemsLocked(t, k, false, out);
}

LONG ViewValues(const Transaction* t, const KeyPath& k, std::vector<Item>& out) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return ItemsLocked(t, k, true, out);
}

LONG TxnCreateKey(Transaction& t, const KeyPath& k, bool& existed) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return CreateLocked(t, k, existed);
}

LONG TxnSetValue(Transaction& t, const KeyPath& k, const Item& value) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return SetLocked(t, k, value);
}

LONG TxnDeleteValue(Transaction& t, const KeyPath& k, const std::u16string& name) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return DeleteValueLocked(t, k, name);
}

LONG TxnDeleteKey(Transaction& t, const KeyPath& k, bool self, bool leaf) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return DeleteKeyLocked(t, k, self, leaf);
}

bool TxnActive(const Transaction& t) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  return t.active;
}

LONG TxnEnd(Transaction& t, bool commit) {
  std::lock_guard<std::recursive_mutex> lock(TxnMutex());
  if (!t.active) return ERROR_TRANSACTION_NOT_ACTIVE;
  t.active = false;
  LONG err = ERROR_SUCCESS;
  if (commit) err = t.parent ? CommitToParent(t, *t.parent) : CommitToStore(t);
  Drop(t);
  return err;
}

}  // namespace plat::reg

extern "C" HANDLE PlatRegSetThreadTransaction(HANDLE transaction) {
  return plat::reg::SetThreadTransaction(transaction);
}
