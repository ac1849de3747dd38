// The registry file under the machine root: it persists, several processes
// share it, a process killed in the middle of a write leaves no half-written
// value behind, and only a write makes it.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "platform/advapi32/regstore.h"
#include "platform/registry_util.h"
#include "support/machine.h"
#include "support/readonly.h"
#include "win/advapi32.h"
#include "win/platctl.h"

using regtest::Create;
using regtest::Get;
using regtest::SetBytes;

namespace {

std::u16string Num(int i) {
  std::string s = std::to_string(i);
  return std::u16string(s.begin(), s.end());
}

// A value whose every byte can be checked: the index, then a fill that
// depends on it.
std::string Pattern(int i, size_t size) {
  std::string v(size, static_cast<char>('a' + i % 26));
  std::memcpy(v.data(), &i, sizeof i);
  return v;
}

// Runs body in a child process; the child's exit status (0 when body returned true).
pid_t Spawn(const std::function<bool()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body() ? 0 : 1);
  return pid;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(RegistryStore, KeepsValuesAcrossReopening) {
  zttest::TempMachine m(false);
  HKEY k = Create(HKEY_LOCAL_MACHINE, u"SYSTEM\\Keep");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"Name", "value"), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_TRUE(std::filesystem::exists(m.path("registry.db")));

  PlatSetRoot(m.root().c_str());  // closes the store and every handle
  EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"system\\keep", 0, KEY_READ, &k), ERROR_SUCCESS);
  std::string got;
  ASSERT_EQ(Get(k, u"NAME", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "value");
  RegCloseKey(k);
}

TEST(RegistryStore, TwoProcessesWriteTheSameStore) {
  zttest::TempMachine m(false);
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Shared"));  // the parent has the store open too
  constexpr int kPerChild = 300;
  auto writer = [&](int who) {
    return [who] {
      HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Shared");
      HKEY own = Create(HKEY_CURRENT_USER, (u"Software\\Child" + Num(who)).c_str());
      if (!k || !own) return false;
      for (int i = 0; i < kPerChild; ++i) {
        int n = who * kPerChild + i;
        if (SetBytes(k, Num(n).c_str(), Pattern(n, 100)) != ERROR_SUCCESS) return false;
        if (regtest::SetDword(own, Num(i).c_str(), static_cast<DWORD>(n)) != ERROR_SUCCESS) return false;
      }
      RegCloseKey(k);
      RegCloseKey(own);
      return true;
    };
  };
  pid_t a = Spawn(writer(0));
  pid_t b = Spawn(writer(1));
  ASSERT_EQ(Wait(a), 0);
  ASSERT_EQ(Wait(b), 0);

  HKEY k = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Shared", 0, KEY_READ, &k), ERROR_SUCCESS);
  for (int n = 0; n < 2 * kPerChild; ++n) {
    std::string got;
    ASSERT_EQ(Get(k, Num(n).c_str(), got), ERROR_SUCCESS) << n;
    EXPECT_EQ(got, Pattern(n, 100));
  }
  DWORD values = 0;
  RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr, nullptr,
                   nullptr);
  EXPECT_EQ(values, DWORD(2 * kPerChild));
  RegCloseKey(k);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Child1", 0, KEY_READ, &k), ERROR_SUCCESS);
  EXPECT_EQ(regtest::Values(k).size(), size_t(kPerChild));
  RegCloseKey(k);
}

TEST(RegistryStore, AKilledWriterLeavesOnlyWholeValues) {
  zttest::TempMachine m(false);
  constexpr size_t kSize = 64 * 1024;
  pid_t child = Spawn([] {
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Crash");
    for (int i = 0;; ++i) {
      // Overwrite a few values again and again, and add new ones.
      SetBytes(k, Num(i % 8).c_str(), Pattern(i, kSize));
      SetBytes(k, std::u16string(u"n").append(Num(i)).c_str(), Pattern(i, kSize));
    }
    return true;
  });
  // Wait until the child is well into writing, then kill it mid-stream.
  HKEY k = nullptr;
  for (int tries = 0; tries < 500; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (k || RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Crash", 0, KEY_READ, &k) == ERROR_SUCCESS) {
      DWORD values = 0;
      RegQueryInfoKeyW(k, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr);
      if (values > 40) break;
    }
  }
  kill(child, SIGKILL);
  EXPECT_EQ(Wait(child), 128 + SIGKILL);
  ASSERT_NE(k, nullptr);
  RegCloseKey(k);

  PlatSetRoot(m.root().c_str());  // reopen the store from the file
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Crash", 0, KEY_ALL_ACCESS, &k), ERROR_SUCCESS);
  int checked = 0;
  for (DWORD i = 0;; ++i) {
    char16_t name[32];
    DWORD cch = 32;
    if (RegEnumValueW(k, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    std::string got;
    ASSERT_EQ(Get(k, name, got), ERROR_SUCCESS);
    ASSERT_EQ(got.size(), kSize);
    int idx = 0;
    std::memcpy(&idx, got.data(), sizeof idx);
    EXPECT_EQ(got, Pattern(idx, kSize)) << "value " << checked;
    ++checked;
  }
  EXPECT_GT(checked, 40);
  // The store is not left locked.
  EXPECT_EQ(SetBytes(k, u"after", "ok"), ERROR_SUCCESS);
  RegCloseKey(k);
}

// Reads are remembered between calls; what another process changes must
// still be seen by the very next read, whatever kind of change it was.
TEST(RegistryStore, ReadsSeeAnotherProcessesChangesAtOnce) {
  zttest::TempMachine m(false);
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Seen");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"Kept", "old"), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(k, u"Gone", "here"), ERROR_SUCCESS);
  RegCloseKey(Create(HKEY_CURRENT_USER, u"Software\\Seen\\Doomed"));

  auto inChild = [](const std::function<bool()>& body) { return Wait(Spawn(body)); };
  auto open = [](const char16_t* path, LONG& rc) {
    HKEY h = nullptr;
    rc = RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_ALL_ACCESS, &h);
    if (h) RegCloseKey(h);
  };
  std::string got;
  LONG rc = 0;
  // Read everything once, twice, so that it is remembered.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(Get(k, u"Kept", got), ERROR_SUCCESS);
    ASSERT_EQ(Get(k, u"New", got), ERROR_FILE_NOT_FOUND);
    open(u"Software\\Seen\\Doomed", rc);
    ASSERT_EQ(rc, ERROR_SUCCESS);
    open(u"Software\\Seen\\Born", rc);
    ASSERT_EQ(rc, ERROR_FILE_NOT_FOUND);
  }
  ASSERT_EQ(inChild([] {
              HKEY c = Create(HKEY_CURRENT_USER, u"Software\\Seen");
              return c && SetBytes(c, u"KEPT", "new") == ERROR_SUCCESS &&
                     SetBytes(c, u"New", "made") == ERROR_SUCCESS && RegDeleteValueW(c, u"gone") == ERROR_SUCCESS &&
                     RegDeleteKeyW(c, u"Doomed") == ERROR_SUCCESS && Create(c, u"Born") != nullptr;
            }),
            0);
  ASSERT_EQ(Get(k, u"Kept", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "new");
  ASSERT_EQ(Get(k, u"New", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "made");
  EXPECT_EQ(Get(k, u"Gone", got), ERROR_FILE_NOT_FOUND);
  open(u"Software\\Seen\\Doomed", rc);
  EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
  open(u"Software\\Seen\\Born", rc);
  EXPECT_EQ(rc, ERROR_SUCCESS);

  // The key itself deleted elsewhere: a handle to it answers so at once.
  ASSERT_EQ(inChild([] {
              HKEY c = Create(HKEY_CURRENT_USER, u"Software\\Seen");
              RegDeleteKeyW(c, u"Born");
              RegCloseKey(c);
              return RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Seen") == ERROR_SUCCESS;
            }),
            0);
  EXPECT_EQ(Get(k, u"Kept", got), ERROR_KEY_DELETED);
  RegCloseKey(k);
}

// A program other than the platform (the sqlite3 tool, an older build) that
// writes the store is seen by the very next read, though this process
// remembered what it read before.
TEST(RegistryStore, ReadsSeeAWriterOutsideThePlatformAtOnce) {
  zttest::TempMachine m(false);
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Foreign");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"V", "old"), ERROR_SUCCESS);
  ASSERT_EQ(SetBytes(k, u"Gone", "here"), ERROR_SUCCESS);
  std::string got;
  for (int i = 0; i < 2; ++i) {  // read twice, so that it is remembered
    ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
    ASSERT_EQ(Get(k, u"Gone", got), ERROR_SUCCESS);
  }

  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(m.path("registry.db").c_str(), &db), SQLITE_OK);
  const std::string v(reinterpret_cast<const char*>(u"V"), 2), gone(reinterpret_cast<const char*>(u"Gone"), 8);
  auto run = [&](const char* sql, const std::string& name) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_bind_blob(st, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    return rc;
  };
  EXPECT_EQ(run("UPDATE vals SET data = CAST('new' AS BLOB) WHERE name = ?1", v), SQLITE_DONE);
  EXPECT_EQ(sqlite3_changes(db), 1);
  ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "new");
  EXPECT_EQ(run("DELETE FROM vals WHERE name = ?1", gone), SQLITE_DONE);
  EXPECT_EQ(Get(k, u"Gone", got), ERROR_FILE_NOT_FOUND);
  sqlite3_close(db);
  RegCloseKey(k);
}

// Inside a ReadScope the store is looked at once: this process's own writes
// are still read back at once, and another's once the scope has ended.
TEST(RegistryStore, AReadScopeSeesItsOwnWritesAndOthersAfterIt) {
  zttest::TempMachine m(false);
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Scoped");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"V", "1"), ERROR_SUCCESS);
  std::string got;
  {
    plat::reg::ReadScope scope;
    ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
    ASSERT_EQ(SetBytes(k, u"V", "2"), ERROR_SUCCESS);
    ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
    EXPECT_EQ(got, "2");
    ASSERT_EQ(Wait(Spawn([] {
                HKEY c = Create(HKEY_CURRENT_USER, u"Software\\Scoped");
                return c && SetBytes(c, u"V", "3") == ERROR_SUCCESS;
              })),
              0);
  }
  ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "3");
  RegCloseKey(k);
}

// Nothing but a write makes the store file, and it appears whole: a reader
// of the root never sees it empty, and no file of the making is left.
TEST(RegistryStore, OnlyAWriteMakesTheStoreFileAndWhole) {
  zttest::TempMachine m(false);
  const std::string root = m.path("machine");  // not there yet either
  PlatSetRoot(root.c_str());
  HKEY k = nullptr;
  std::string got;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SYSTEM", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(Get(HKEY_CURRENT_USER, u"V", got), ERROR_FILE_NOT_FOUND);
  char16_t name[64];
  DWORD cch = 64;
  EXPECT_EQ(RegEnumKeyExW(HKEY_LOCAL_MACHINE, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(RegDeleteValueW(HKEY_CURRENT_USER, u"V"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software"), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(root));

  // What a process killed while it made the store left goes with the next making.
  const pid_t dead = Spawn([] { return true; });
  Wait(dead);
  std::filesystem::create_directory(root);
  for (const char* end : {"", "-journal"})
    std::ofstream(root + "/registry.db.new" + std::to_string(dead) + end) << "partial";

  // Every size the store file shows from its first moment on.
  std::atomic<bool> stop{false};
  std::set<uintmax_t> seen;
  std::thread watch([&] {
    // One look after the making too: on a busy machine the thread may start only once it is done.
    const std::string file = root + "/registry.db";
    for (bool last = false; !last;) {
      last = stop;
      std::error_code ec;
      uintmax_t size = std::filesystem::file_size(file, ec);
      if (!ec) seen.insert(size);
    }
  });
  k = Create(HKEY_CURRENT_USER, u"Software\\Made");
  stop = true;
  watch.join();
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"V", "1"), ERROR_SUCCESS);
  RegCloseKey(k);
  EXPECT_FALSE(seen.empty());
  EXPECT_EQ(seen.count(0), 0u);
  std::set<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(root)) files.insert(e.path().filename().string());
  EXPECT_EQ(files, (std::set<std::string>{"registry.db", "registry.db-shm", "registry.db-wal"}));

  // Another process sees the store it made, and its own writes are kept.
  ASSERT_EQ(Wait(Spawn([] {
              HKEY c = nullptr;
              std::string v;
              return RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Made", 0, KEY_READ, &c) == ERROR_SUCCESS &&
                     Get(c, u"V", v) == ERROR_SUCCESS && v == "1";
            })),
            0);
}

// A process that has read a root without a store sees the store another
// process makes there.
TEST(RegistryStore, AStoreMadeElsewhereIsSeen) {
  zttest::TempMachine m(false);
  std::string got;
  ASSERT_EQ(Get(HKEY_CURRENT_USER, u"V", got), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(Wait(Spawn([] { return SetBytes(HKEY_CURRENT_USER, u"V", "there") == ERROR_SUCCESS; })), 0);
  ASSERT_EQ(Get(HKEY_CURRENT_USER, u"V", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "there");
}

// A store file that is not a whole registry (foreign bytes, emptied to no
// bytes, a database without the registry's tables) is refused as damaged,
// for reading and writing, and left as it is.
TEST(RegistryStore, ADamagedFileIsReportedAndLeftAlone) {
  std::string noTables;
  {
    zttest::TempMachine scratch(false);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.path("x.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    noTables = ReadAll(scratch.path("x.db"));
    ASSERT_FALSE(noTables.empty());
  }
  const struct {
    const char* what;
    std::string bytes;
  } kCases[] = {
      {"foreign bytes", std::string(8192, '\x5a')},
      {"no bytes", std::string()},
      {"no tables", noTables},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    zttest::TempMachine m(false);
    std::ofstream(m.path("registry.db"), std::ios::binary) << c.bytes;
    HKEY k = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(SetBytes(HKEY_CURRENT_USER, u"V", "x"), ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(ReadAll(m.path("registry.db")), c.bytes);
  }
}

// A root that cannot be written is read as it stands, with the store's log
// folded into the file or not, and refuses every write. (The root is
// mounted read-only in a child of its own; skipped where that is not
// permitted.)
TEST(RegistryStore, ARootThatCannotBeWrittenIsReadAsItStands) {
  for (bool folded : {true, false}) {
    SCOPED_TRACE(folded ? "log folded into the file" : "log beside the file");
    zttest::TempMachine m(false);
    HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Kept");
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(SetBytes(k, u"V", "value"), ERROR_SUCCESS);
    RegCloseKey(k);
    if (folded) PlatSetRoot(m.root().c_str());  // the last connection closes: the log goes into the file
    ASSERT_EQ(std::filesystem::exists(m.path("registry.db-wal")), !folded);
    const std::string root = m.root();
    std::filesystem::create_directory(m.path("empty"));
    const int status = Wait(Spawn([&root] {
      if (!zttest::MountReadOnly(root)) _exit(77);
      std::string v;
      PlatSetRoot((root + "/empty").c_str());  // no store, and none can be made
      if (Get(HKEY_CURRENT_USER, u"V", v) != ERROR_FILE_NOT_FOUND ||
          SetBytes(HKEY_CURRENT_USER, u"V", "x") != ERROR_ACCESS_DENIED)
        return false;
      PlatSetRoot(root.c_str());
      HKEY c = nullptr;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Kept", 0, KEY_ALL_ACCESS, &c) != ERROR_SUCCESS) return false;
      if (Get(c, u"V", v) != ERROR_SUCCESS || v != "value") return false;
      if (Get(c, u"Missing", v) != ERROR_FILE_NOT_FOUND) return false;
      HKEY n = nullptr;
      return SetBytes(c, u"V", "changed") == ERROR_ACCESS_DENIED &&
             RegDeleteValueW(c, u"V") == ERROR_ACCESS_DENIED &&
             RegCreateKeyExW(c, u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &n, nullptr) == ERROR_ACCESS_DENIED;
    }));
    if (status == 77) GTEST_SKIP() << "a read-only mount cannot be made here (no mount namespace)";
    EXPECT_EQ(status, 0);
  }
}

}  // namespace
