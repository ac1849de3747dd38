// Registry transactions (CreateTransaction). A transaction keeps the changes
// made through its keys as a tree of the keys they touch, over what the
// registry holds, so that it reads what it changed: a key it deleted is gone
// to its reads, opens, writes and deletions, a value it wrote is what it
// reads. Its commit applies the tree to the store in one store transaction.
//
// A transaction made while its thread has a current one
// (PlatRegSetThreadTransaction) is part of that one: it reads through it, and
// its commit hands its changes to it instead of the store. While a thread
// has a current transaction, the registry calls it makes with keys opened
// without one go into it as well.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel32/internal.h"
#include "win/windef.h"

namespace plat::reg {

// A key named by its path below a root (kHklmId or kHkcuId).
struct KeyPath {
  int64_t root = 0;
  std::vector<std::u16string> parts;
};

// A subkey or a value as a read finds it (a subkey has no type or data).
struct Item {
  std::string fold;  // FoldBytes of the name: the order of enumeration
  std::u16string name;
  DWORD type = 0;
  std::string data;
};

// A key the changes of a transaction touch.
struct TxnNode {
  enum State : uint8_t { kHeld, kMade, kGone };
  State state = kHeld;      // as the registry under it holds it, made by the transaction, or deleted by it
  bool freshValues = false;  // the values held under it no longer count (it was deleted, or made anew)
  bool freshKeys = false;    // nor do the subkeys held under it
  bool wasNew = false;       // kMade where the store had no key: another that makes it meanwhile conflicts
  std::u16string name;
  std::map<std::string, std::unique_ptr<TxnNode>> kids;  // by folded name
  std::map<std::string, std::optional<Item>> values;     // by folded name: set, or deleted
};

// One change, as made: what a transaction hands to the one it is part of.
struct TxnOp {
  enum Kind : uint8_t { kCreateKey, kSetValue, kDeleteValue, kDeleteKey };
  Kind kind = kCreateKey;
  KeyPath key;
  Item value;        // kSetValue: the value; kDeleteValue: its name
  bool self = true;  // kDeleteKey: the key itself goes too, not only what is below it
};

struct Transaction : k32::Object {
  bool active = true;                   // until committed or rolled back
  std::shared_ptr<Transaction> parent;  // the transaction this one is part of, or null
  std::vector<TxnOp> ops;
  std::map<int64_t, std::unique_ptr<TxnNode>> roots;
};

// The transaction behind a handle, or null.
std::shared_ptr<Transaction> TransactionOf(HANDLE h);
// The thread's current transaction, or null.
std::shared_ptr<Transaction> ThreadTransaction();
// Makes the transaction behind `h` (null: none) the thread's current one;
// the previous handle, or INVALID_HANDLE_VALUE (nothing changed) for a handle
// that is no transaction.
HANDLE SetThreadTransaction(HANDLE h);
// A new transaction, part of the thread's current one when there is one.
std::shared_ptr<Transaction> NewTransaction();

// What a transaction reads (t null: the store as committed).
// ERROR_SUCCESS when the key is there, ERROR_FILE_NOT_FOUND when not.
LONG ViewKey(const Transaction* t, const KeyPath& k);
// A value; ERROR_FILE_NOT_FOUND without it, ERROR_KEY_DELETED when the key is not there.
LONG ViewValue(const Transaction* t, const KeyPath& k, const std::u16string& name, Item& out);
// The subkeys or the values of a key in the order of enumeration;
// ERROR_KEY_DELETED when the key is not there.
LONG ViewSubKeys(const Transaction* t, const KeyPath& k, std::vector<Item>& out);
LONG ViewValues(const Transaction* t, const KeyPath& k, std::vector<Item>& out);

// Changes; ERROR_TRANSACTION_NOT_ACTIVE once the transaction ended.
// Makes the key and the levels above it that are not there.
LONG TxnCreateKey(Transaction& t, const KeyPath& k, bool& existed);
// ERROR_KEY_DELETED when the key is not there.
LONG TxnSetValue(Transaction& t, const KeyPath& k, const Item& value);
// ERROR_FILE_NOT_FOUND without the value, ERROR_KEY_DELETED without the key.
LONG TxnDeleteValue(Transaction& t, const KeyPath& k, const std::u16string& name);
// Deletes what is below a key, and the key itself when `self`; ERROR_FILE_NOT_FOUND
// when it is not there, ERROR_ACCESS_DENIED for a root or (`leaf`) a key with subkeys.
LONG TxnDeleteKey(Transaction& t, const KeyPath& k, bool self, bool leaf);
// Whether the transaction has not ended yet.
bool TxnActive(const Transaction& t);
// Commits (into the transaction it is part of, or the store) or rolls back;
// either way the transaction ends. A failed commit changes nothing.
LONG TxnEnd(Transaction& t, bool commit);

}  // namespace plat::reg
