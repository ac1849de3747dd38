// The registry calls as the driver uses them: sizes, case, order, deletion.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/registry_util.h"
#include "support/machine.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/ktmw32.h"
#include "win/platctl.h"

using regtest::Create;
using regtest::Get;
using regtest::SetBytes;
using regtest::SetDword;

namespace {

using Names = std::vector<std::u16string>;

TEST(Registry, CreateMakesEveryLevelAndReportsDisposition) {
  zttest::TempMachine m;
  DWORD disp = 0;
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Maker\\Lang\\Model\\Printer 1\\", &disp);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(disp, DWORD(REG_CREATED_NEW_KEY));
  RegCloseKey(k);
  k = Create(HKEY_CURRENT_USER, u"software\\MAKER\\lang\\model\\PRINTER 1", &disp);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(disp, DWORD(REG_OPENED_EXISTING_KEY));
  RegCloseKey(k);

  HKEY o = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Maker\\Lang", 0, KEY_READ, &o), ERROR_SUCCESS);
  EXPECT_EQ(regtest::SubKeys(o), Names{u"Model"});
  RegCloseKey(o);
  // The two roots are separate trees.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Maker", 0, KEY_READ, &o), ERROR_FILE_NOT_FOUND);
  // A path opened before (and so remembered) does not make a malformed spelling of it valid.
  for (const char16_t* path : {u"Software\\Maker", u"software\\maker\\"}) {
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &o), ERROR_SUCCESS);
    RegCloseKey(o);
  }
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Software", 0, KEY_READ, &o), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"\\Software\\Maker", 0, KEY_READ, &o), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\\\Maker", 0, KEY_READ, &o), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Maker\\\\", 0, KEY_READ, &o), ERROR_BAD_PATHNAME);
  EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x12345), u"x", 0, KEY_READ, &o), ERROR_INVALID_HANDLE);
}

TEST(Registry, QueryReportsSizesAndLeavesAShortBufferUntouched) {
  zttest::TempMachine m;
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\T");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"Blob", std::string("0123456789", 10)), ERROR_SUCCESS);

  BYTE buf[8];
  std::memset(buf, 0xAB, sizeof buf);
  DWORD type = 0, size = sizeof buf;
  EXPECT_EQ(RegQueryValueExW(k, u"Blob", nullptr, &type, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 10u);
  for (BYTE b : buf) EXPECT_EQ(b, 0xAB);

  size = 0;
  EXPECT_EQ(RegQueryValueExW(k, u"Blob", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(type, DWORD(REG_BINARY));

  size = 4;
  EXPECT_EQ(RegQueryValueExW(k, u"Missing", nullptr, &type, buf, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(k, u"Blob", nullptr, &type, buf, nullptr), ERROR_INVALID_PARAMETER);

  // Bytes are stored as given: a REG_SZ without its terminator stays so, an
  // empty value is an empty value, and the unnamed value is "".
  std::string got;
  ASSERT_EQ(SetBytes(k, u"Text", std::string("A\0B\0", 4), REG_SZ), ERROR_SUCCESS);
  ASSERT_EQ(Get(k, u"Text", got, &type), ERROR_SUCCESS);
  EXPECT_EQ(got, std::string("A\0B\0", 4));
  EXPECT_EQ(type, DWORD(REG_SZ));
  ASSERT_EQ(SetBytes(k, u"Empty", ""), ERROR_SUCCESS);
  ASSERT_EQ(Get(k, u"Empty", got), ERROR_SUCCESS);
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(SetDword(k, nullptr, 7), ERROR_SUCCESS);
  ASSERT_EQ(Get(k, u"", got), ERROR_SUCCESS);
  EXPECT_EQ(got, std::string("\x07\0\0\0", 4));
  RegCloseKey(k);
}

TEST(Registry, NamesCompareWithoutCaseAndKeepTheirOwn) {
  zttest::TempMachine m;
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Case");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetDword(k, u"DriverVersion", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(k, u"DRIVERVERSION", 2), ERROR_SUCCESS);  // the same value
  std::string got;
  ASSERT_EQ(Get(k, u"driverversion", got), ERROR_SUCCESS);
  EXPECT_EQ(got[0], 2);
  EXPECT_EQ(regtest::Values(k), Names{u"DriverVersion"});

  HKEY sub = Create(k, u"WaterMark");
  DWORD disp = 0;
  HKEY again = Create(k, u"WATERMARK", &disp);
  EXPECT_EQ(disp, DWORD(REG_OPENED_EXISTING_KEY));
  EXPECT_EQ(regtest::SubKeys(k), Names{u"WaterMark"});
  // Full-width Latin letters fold as well (Japanese printer names carry them).
  HKEY fw = Create(k, u"\uFF41\uFF42");
  HKEY fw2 = nullptr;
  EXPECT_EQ(RegOpenKeyExW(k, u"\uFF21\uFF22", 0, KEY_READ, &fw2), ERROR_SUCCESS);
  for (HKEY h : {k, sub, again, fw, fw2}) RegCloseKey(h);
}

TEST(Registry, EnumerationIsSortedWithoutCaseAndLive) {
  zttest::TempMachine m;
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Enum");
  ASSERT_NE(k, nullptr);
  // Upper-cased order: '_' sorts after the letters, digits before them.
  for (const char16_t* n : {u"b", u"_x", u"A", u"Zed", u"c", u"10"}) {
    RegCloseKey(Create(k, n));
    ASSERT_EQ(SetDword(k, n, 0), ERROR_SUCCESS);
  }
  const Names sorted = {u"10", u"A", u"b", u"c", u"Zed", u"_x"};
  EXPECT_EQ(regtest::SubKeys(k), sorted);
  EXPECT_EQ(regtest::Values(k), sorted);

  // A name buffer without room for the terminator is too short.
  char16_t name[8];
  DWORD cch = 3;
  EXPECT_EQ(RegEnumKeyExW(k, 4, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  cch = 4;
  EXPECT_EQ(RegEnumKeyExW(k, 4, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(cch, 3u);
  BYTE data[2];
  DWORD cb = sizeof data, type = 0;
  cch = 8;
  EXPECT_EQ(RegEnumValueW(k, 0, name, &cch, nullptr, &type, data, &cb), ERROR_MORE_DATA);
  EXPECT_EQ(cb, 4u);

  // Deleting while enumerating from index 0 visits every item once.
  Names seen;
  for (;;) {
    cch = 8;
    LONG rc = RegEnumKeyExW(k, 0, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(rc, ERROR_SUCCESS);
    seen.emplace_back(name, cch);
    ASSERT_EQ(RegDeleteKeyW(k, name), ERROR_SUCCESS);
  }
  EXPECT_EQ(seen, sorted);
  // Index 1 after deleting index 1 is the item that followed it.
  EXPECT_EQ(RegDeleteValueW(k, u"A"), ERROR_SUCCESS);
  cch = 8;
  ASSERT_EQ(RegEnumValueW(k, 1, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name, cch), u"b");
  RegCloseKey(k);
}

TEST(Registry, DeleteRules) {
  zttest::TempMachine m;
  HKEY parent = Create(HKEY_CURRENT_USER, u"Software\\Del");
  HKEY child = Create(parent, u"Child\\Grandchild");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(RegDeleteKeyW(parent, u"Child"), ERROR_ACCESS_DENIED);  // still has a subkey
  EXPECT_EQ(RegDeleteKeyW(parent, u"Nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(parent, u"Nothing"), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(SetDword(child, u"v", 1), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(parent, u"child\\GRANDCHILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(parent, u"Child"), ERROR_SUCCESS);
  // The open handle of a deleted key answers, but refuses work.
  DWORD size = 4;
  EXPECT_EQ(RegQueryValueExW(child, u"v", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(SetDword(child, u"v", 2), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(child, u"x", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr),
            ERROR_KEY_DELETED);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);

  // Re-created, the key is new and empty: its old values went with it.
  HKEY fresh = Create(parent, u"Child\\Grandchild");
  EXPECT_EQ(RegQueryValueExW(fresh, u"v", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(fresh);
  RegCloseKey(parent);
}

// A transaction's keys change nothing until the commit, which applies every
// change at once; one closed without a commit (or rolled back) leaves the
// registry as it was, and its keys then refuse further work. Its own reads
// see its changes.
TEST(Registry, ATransactionChangesAllOrNothing) {
  zttest::TempMachine m;
  HKEY old = Create(HKEY_CURRENT_USER, u"Software\\Tx\\Old");
  ASSERT_EQ(SetDword(old, u"gone", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(old, u"kept", 2), ERROR_SUCCESS);
  RegCloseKey(old);
  auto change = [](HANDLE t) {
    HKEY k = nullptr, o = nullptr;
    DWORD disp = 0;
    EXPECT_EQ(RegCreateKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\New\\Deep", 0, nullptr, 0, KEY_ALL_ACCESS,
                                      nullptr, &k, &disp, t, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(disp, DWORD(REG_CREATED_NEW_KEY));
    EXPECT_EQ(SetDword(k, u"v", 7), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\Old", 0, KEY_ALL_ACCESS, &o, t, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(o, u"gone"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValueW(o, u"never"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\Missing", 0, 0, t, nullptr),
              ERROR_FILE_NOT_FOUND);
    // The transaction reads what it changed; a key opened without it, the
    // registry as committed.
    HKEY plain = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tx\\New", 0, KEY_READ, &plain), ERROR_FILE_NOT_FOUND);
    std::string v;
    EXPECT_EQ(Get(o, u"gone", v), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get(k, u"v", v), ERROR_SUCCESS);
    EXPECT_EQ(regtest::Values(o), Names{u"kept"});
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tx\\Old", 0, KEY_READ, &plain), ERROR_SUCCESS);
    EXPECT_EQ(Get(plain, u"gone", v), ERROR_SUCCESS);
    RegCloseKey(plain);
    RegCloseKey(k);
    RegCloseKey(o);
  };
  auto committed = [] {
    HKEY k = nullptr;
    const bool made = RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Tx\\New\\Deep", 0, KEY_READ, &k) == ERROR_SUCCESS;
    if (k) RegCloseKey(k);
    HKEY o = Create(HKEY_CURRENT_USER, u"Software\\Tx\\Old");
    std::string v;
    const bool gone = Get(o, u"gone", v) == ERROR_FILE_NOT_FOUND;
    EXPECT_EQ(Get(o, u"kept", v), ERROR_SUCCESS);
    RegCloseKey(o);
    EXPECT_EQ(made, gone) << "a part of the transaction without the rest";
    return made;
  };

  HANDLE t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  ASSERT_NE(t, INVALID_HANDLE_VALUE);
  change(t);
  EXPECT_FALSE(committed());
  EXPECT_TRUE(RollbackTransaction(t));
  EXPECT_FALSE(CommitTransaction(t));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TRANSACTION_NOT_ACTIVE));
  CloseHandle(t);
  EXPECT_FALSE(committed());

  t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  change(t);
  CloseHandle(t);  // closed without a commit
  EXPECT_FALSE(committed());

  t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  change(t);
  EXPECT_TRUE(CommitTransaction(t));
  EXPECT_TRUE(committed());
  HKEY late = nullptr;
  EXPECT_EQ(RegCreateKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\Late", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &late, nullptr, t, nullptr),
            ERROR_TRANSACTION_NOT_ACTIVE);
  CloseHandle(t);
}

// Two transactions that both make one new key conflict: the second commit
// fails and changes nothing; RegDeleteTreeW takes a whole tree at once.
TEST(Registry, NewKeysOfTwoTransactionsConflictAndATreeGoesWhole) {
  zttest::TempMachine m;
  HANDLE a = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  HANDLE b = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  HKEY ka = nullptr, kb = nullptr;
  ASSERT_EQ(RegCreateKeyTransactedW(HKEY_LOCAL_MACHINE, u"Printers\\P", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &ka,
                                    nullptr, a, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyTransactedW(HKEY_LOCAL_MACHINE, u"Printers\\P", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &kb,
                                    nullptr, b, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(SetDword(ka, u"who", 1), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(kb, u"who", 2), ERROR_SUCCESS);
  EXPECT_TRUE(CommitTransaction(a));
  EXPECT_FALSE(CommitTransaction(b));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_TRANSACTIONAL_CONFLICT));
  RegCloseKey(ka);
  RegCloseKey(kb);
  CloseHandle(a);
  CloseHandle(b);
  HKEY p = Create(HKEY_LOCAL_MACHINE, u"Printers\\P");
  std::string who;
  ASSERT_EQ(Get(p, u"who", who), ERROR_SUCCESS);
  EXPECT_EQ(who[0], 1);

  HKEY deep = Create(p, u"Data\\Deeper");
  ASSERT_EQ(SetDword(deep, u"x", 3), ERROR_SUCCESS);
  RegCloseKey(deep);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Printers\\Nothing"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(p, nullptr), ERROR_SUCCESS);  // what is below: the key stays, emptied
  EXPECT_EQ(regtest::SubKeys(p), Names{});
  EXPECT_EQ(Get(p, u"who", who), ERROR_FILE_NOT_FOUND);
  RegCloseKey(p);
  EXPECT_EQ(RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"Printers\\P"), ERROR_SUCCESS);
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Printers\\P", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
}

// A key a transaction deleted is gone to it: its handles read and write no
// more, it opens and deletes no more, and enumeration passes it by; made
// again it starts empty. The commit then takes the other changes with it.
TEST(Registry, AKeyDeletedInATransactionIsGoneToItsReadsAndWrites) {
  zttest::TempMachine m;
  HKEY a = Create(HKEY_CURRENT_USER, u"Software\\Tx\\A\\B");
  ASSERT_EQ(SetDword(a, u"y", 2), ERROR_SUCCESS);
  RegCloseKey(a);
  a = Create(HKEY_CURRENT_USER, u"Software\\Tx\\A");
  ASSERT_EQ(SetDword(a, u"x", 1), ERROR_SUCCESS);
  RegCloseKey(a);
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Tx\\Other"));

  HANDLE t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
  auto open = [&](const char16_t* path, HKEY* key) {
    return RegOpenKeyTransactedW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, key, t, nullptr);
  };
  HKEY tx = nullptr, ka = nullptr, kb = nullptr, other = nullptr;
  ASSERT_EQ(open(u"Software\\Tx", &tx), ERROR_SUCCESS);
  ASSERT_EQ(open(u"Software\\Tx\\A", &ka), ERROR_SUCCESS);
  ASSERT_EQ(open(u"Software\\Tx\\A\\B", &kb), ERROR_SUCCESS);
  ASSERT_EQ(open(u"Software\\Tx\\Other", &other), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(other, u"z", 3), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyTransactedW(tx, u"A", 0, 0, t, nullptr), ERROR_ACCESS_DENIED);  // it has a subkey
  ASSERT_EQ(RegDeleteTreeW(tx, u"A"), ERROR_SUCCESS);

  HKEY again = nullptr;
  std::string v;
  EXPECT_EQ(open(u"Software\\Tx\\A", &again), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(open(u"Software\\Tx\\A\\B", &again), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteTreeW(tx, u"A"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\A\\B", 0, 0, t, nullptr), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Get(ka, u"x", v), ERROR_KEY_DELETED);
  EXPECT_EQ(SetDword(kb, u"y", 5), ERROR_KEY_DELETED);
  EXPECT_EQ(RegDeleteValueW(ka, u"x"), ERROR_KEY_DELETED);
  EXPECT_EQ(regtest::SubKeys(tx), Names{u"Other"});
  DWORD subKeys = 9;
  EXPECT_EQ(RegQueryInfoKeyW(tx, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 1u);
  // Made again, it holds nothing of what it held.
  DWORD disp = 0;
  ASSERT_EQ(RegCreateKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Tx\\A", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                    &again, &disp, t, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(disp, DWORD(REG_CREATED_NEW_KEY));
  EXPECT_EQ(Get(again, u"x", v), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(regtest::SubKeys(again), Names{});
  ASSERT_EQ(SetDword(again, u"w", 4), ERROR_SUCCESS);
  EXPECT_EQ(regtest::SubKeys(tx), (Names{u"A", u"Other"}));
  for (HKEY k : {tx, ka, kb, other, again}) RegCloseKey(k);

  ASSERT_TRUE(CommitTransaction(t)) << GetLastError();
  CloseHandle(t);
  HKEY o = Create(HKEY_CURRENT_USER, u"Software\\Tx\\Other");
  EXPECT_EQ(Get(o, u"z", v), ERROR_SUCCESS);
  RegCloseKey(o);
  a = Create(HKEY_CURRENT_USER, u"Software\\Tx\\A");
  EXPECT_EQ(regtest::Values(a), Names{u"w"});
  EXPECT_EQ(regtest::SubKeys(a), Names{});
  RegCloseKey(a);
}

// While a thread has a current transaction, its calls with plain keys (and
// the transactions it makes) go into it: they reach the registry with its
// commit, or not at all. A transaction inside it that is rolled back hands
// it nothing; one committed, its changes.
TEST(Registry, AThreadsCurrentTransactionTakesItsCallsAndTheTransactionsItMakes) {
  zttest::TempMachine m;
  auto stored = [](const char16_t* path, const char16_t* name) {
    HANDLE current = PlatRegSetThreadTransaction(nullptr);
    HKEY k = nullptr;
    std::string v;
    const bool there = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &k) == ERROR_SUCCESS &&
                       Get(k, name, v) == ERROR_SUCCESS;
    if (k) RegCloseKey(k);
    PlatRegSetThreadTransaction(current);
    return there;
  };
  for (const bool commit : {false, true}) {
    SCOPED_TRACE(commit ? "committed" : "rolled back");
    HANDLE outer = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
    EXPECT_EQ(PlatRegSetThreadTransaction(outer), nullptr);
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Cur\\Plain");
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(SetDword(k, u"p", 1), ERROR_SUCCESS);
    std::string v;
    EXPECT_EQ(Get(k, u"p", v), ERROR_SUCCESS);
    EXPECT_FALSE(stored(u"Software\\Cur\\Plain", u"p"));
    RegCloseKey(k);
    for (const bool inner : {false, true}) {
      HANDLE t = CreateTransaction(nullptr, nullptr, 0, 0, 0, 0, nullptr);
      HKEY ki = nullptr;
      ASSERT_EQ(RegCreateKeyTransactedW(HKEY_CURRENT_USER, u"Software\\Cur\\Plain", 0, nullptr, 0, KEY_ALL_ACCESS,
                                        nullptr, &ki, nullptr, t, nullptr),
                ERROR_SUCCESS);
      EXPECT_EQ(Get(ki, u"p", v), ERROR_SUCCESS);  // it reads through the current one
      ASSERT_EQ(SetDword(ki, inner ? u"kept" : u"dropped", 2), ERROR_SUCCESS);
      RegCloseKey(ki);
      EXPECT_TRUE(inner ? CommitTransaction(t) : RollbackTransaction(t));
      CloseHandle(t);
    }
    k = Create(HKEY_CURRENT_USER, u"Software\\Cur\\Plain");
    EXPECT_EQ(regtest::Values(k), (Names{u"kept", u"p"}));
    RegCloseKey(k);
    EXPECT_FALSE(stored(u"Software\\Cur\\Plain", u"kept"));
    EXPECT_EQ(PlatRegSetThreadTransaction(nullptr), outer);
    EXPECT_TRUE(commit ? CommitTransaction(outer) : RollbackTransaction(outer));
    CloseHandle(outer);
    EXPECT_EQ(stored(u"Software\\Cur\\Plain", u"p"), commit);
    EXPECT_EQ(stored(u"Software\\Cur\\Plain", u"kept"), commit);
    EXPECT_FALSE(stored(u"Software\\Cur\\Plain", u"dropped"));
  }
  EXPECT_EQ(PlatRegSetThreadTransaction(reinterpret_cast<HANDLE>(0x5)), INVALID_HANDLE_VALUE);
}

TEST(Registry, HandleAccessIsChecked) {
  zttest::TempMachine m;
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Acc"));
  HKEY ro = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Acc", 0, KEY_READ, &ro), ERROR_SUCCESS);
  EXPECT_EQ(SetDword(ro, u"v", 1), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteValueW(ro, u"v"), ERROR_ACCESS_DENIED);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyExW(ro, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
            ERROR_ACCESS_DENIED);
  RegCloseKey(ro);
}

TEST(Registry, QueryInfoCountsAndLongestNames) {
  zttest::TempMachine m;
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Info");
  RegCloseKey(Create(k, u"abc"));
  RegCloseKey(Create(k, u"abcdefg"));
  ASSERT_EQ(SetBytes(k, u"Longest value", std::string(2615, 'x')), ERROR_SUCCESS);
  ASSERT_EQ(SetDword(k, u"v", 1), ERROR_SUCCESS);
  DWORD subKeys = 0, maxSub = 0, values = 0, maxName = 0, maxData = 0;
  FILETIME ft{};
  ASSERT_EQ(RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &values, &maxName, &maxData,
                             nullptr, &ft),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 2u);
  EXPECT_EQ(maxSub, 7u);
  EXPECT_EQ(values, 2u);
  EXPECT_EQ(maxName, 13u);
  EXPECT_EQ(maxData, 2615u);
  EXPECT_NE(ft.dwHighDateTime, 0u);
  EXPECT_EQ(RegFlushKey(k), ERROR_SUCCESS);
  RegCloseKey(k);
}

TEST(Registry, UserName) {
  zttest::TempMachine m;
  PlatSetUserName(u"tanaka");
  char16_t buf[16];
  DWORD cch = 3;
  SetLastError(0);
  EXPECT_FALSE(GetUserNameW(buf, &cch));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(cch, 7u);
  ASSERT_TRUE(GetUserNameW(buf, &cch));
  EXPECT_EQ(std::u16string(buf), u"tanaka");
  EXPECT_EQ(cch, 7u);  // with the terminator
  PlatSetUserName(nullptr);
  cch = 16;
  char16_t big[256];
  cch = 256;
  ASSERT_TRUE(GetUserNameW(big, &cch));
  EXPECT_GT(cch, 1u);
}

}  // namespace
