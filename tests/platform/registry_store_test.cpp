// The registry file under the machine root: it persists, several processes
// share it, and a process killed in the middle of a write leaves no
// half-written value behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "platform/registry_util.h"
#include "support/machine.h"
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
      SetBytes(k, (u"n" + Num(i)).c_str(), Pattern(i, kSize));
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

// A writer killed inside its commit leaves the shared commit counter odd:
// reads must then go to the store (and still see every later change), and
// the next commit makes the counter even again.
TEST(RegistryStore, ACommitCounterLeftOddByADeadWriterKeepsReadsTrue) {
  zttest::TempMachine m(false);
  HKEY k = Create(HKEY_CURRENT_USER, u"Software\\Odd");
  ASSERT_NE(k, nullptr);
  ASSERT_EQ(SetBytes(k, u"V", "1"), ERROR_SUCCESS);
  auto counter = [&] {
    uint64_t v = 0;
    std::ifstream(m.path("registry.gen"), std::ios::binary).read(reinterpret_cast<char*>(&v), sizeof v);
    return v;
  };
  const uint64_t before = counter();
  EXPECT_EQ(before % 2, 0u);
  EXPECT_GT(before, 0u);
  {
    const uint64_t odd = before + 1;  // as a writer killed between its two steps leaves it
    std::fstream f(m.path("registry.gen"), std::ios::binary | std::ios::in | std::ios::out);
    f.write(reinterpret_cast<const char*>(&odd), sizeof odd);
  }
  std::string got;
  ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
  ASSERT_EQ(Wait(Spawn([] {
              HKEY c = Create(HKEY_CURRENT_USER, u"Software\\Odd");
              return c && SetBytes(c, u"V", "2") == ERROR_SUCCESS;
            })),
            0);
  ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "2");
  EXPECT_EQ(counter() % 2, 0u);
  EXPECT_GT(counter(), before + 1);
  ASSERT_EQ(SetBytes(k, u"V", "3"), ERROR_SUCCESS);
  ASSERT_EQ(Get(k, u"V", got), ERROR_SUCCESS);
  EXPECT_EQ(got, "3");
  RegCloseKey(k);
}

TEST(RegistryStore, ADamagedFileIsReportedAndLeftAlone) {
  zttest::TempMachine m(false);
  const std::string garbage(8192, '\x5a');
  std::ofstream(m.path("registry.db"), std::ios::binary) << garbage;
  HKEY k = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &k), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
            ERROR_REGISTRY_CORRUPT);
  std::ifstream in(m.path("registry.db"), std::ios::binary);
  std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(now, garbage);
}

}  // namespace
