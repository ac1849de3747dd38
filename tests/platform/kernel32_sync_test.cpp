// Named mutexes shared by the processes of a machine, and temporary files
// left behind by processes that ended.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "support/machine.h"
#include "win/kernel32.h"
#include "win/platctl.h"

namespace {

constexpr const char16_t* kName = u"ZT735 test mutex";

// A wait's result as an exit status: 0 owned, 1 abandoned, 2 timed out, 3 failed.
int Code(DWORD wait) {
  return wait == WAIT_OBJECT_0 ? 0 : wait == WAIT_ABANDONED ? 1 : wait == WAIT_TIMEOUT ? 2 : 3;
}

// Runs fn in a child process; its exit status.
template <typename Fn>
int InChild(Fn fn) {
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Kernel32Mutex, OwnedByOneThreadAtATimeAndNested) {
  zttest::TempMachine machine;
  HANDLE m = CreateMutexW(nullptr, FALSE, kName);
  ASSERT_NE(m, nullptr);
  HANDLE again = CreateMutexW(nullptr, FALSE, kName);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(ReleaseMutex(m), FALSE) << "not owned";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  ASSERT_EQ(WaitForSingleObject(m, INFINITE), WAIT_OBJECT_0);
  ASSERT_EQ(WaitForSingleObject(again, 0), WAIT_OBJECT_0) << "the owner takes it again";
  DWORD other = 0;
  std::thread([&] { other = WaitForSingleObject(again, 50); }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT);
  EXPECT_TRUE(ReleaseMutex(m));
  std::thread([&] { other = WaitForSingleObject(again, 50); }).join();
  EXPECT_EQ(other, WAIT_TIMEOUT) << "still owned once";
  EXPECT_TRUE(ReleaseMutex(again));
  std::atomic<bool> taken{false};
  std::thread([&] {
    taken = WaitForSingleObject(again, 1000) == WAIT_OBJECT_0;
    ReleaseMutex(again);
  }).join();
  EXPECT_TRUE(taken);
  EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x7ff0), 0), WAIT_FAILED);
  CloseHandle(again);
  CloseHandle(m);
}

TEST(Kernel32Mutex, SharedByTheProcessesOfTheMachine) {
  zttest::TempMachine machine;
  HANDLE m = CreateMutexW(nullptr, TRUE, kName);
  ASSERT_NE(m, nullptr);
  // Another process waits in vain while this one owns it, and gets it after.
  EXPECT_EQ(InChild([] { return Code(WaitForSingleObject(CreateMutexW(nullptr, FALSE, kName), 100)); }), 2);
  ASSERT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(InChild([] {
              HANDLE c = CreateMutexW(nullptr, FALSE, kName);
              DWORD r = WaitForSingleObject(c, 1000);
              ReleaseMutex(c);
              return Code(r);
            }),
            0);
  // A process that ends owning it leaves it abandoned, not locked for good.
  EXPECT_EQ(InChild([] { return Code(WaitForSingleObject(CreateMutexW(nullptr, FALSE, kName), 1000)); }), 0);
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0) << "released properly this time";
  EXPECT_TRUE(ReleaseMutex(m));
  // Another name is another mutex.
  EXPECT_EQ(InChild([] { return Code(WaitForSingleObject(CreateMutexW(nullptr, FALSE, u"other"), 0)); }), 0);
  CloseHandle(m);
}

TEST(Kernel32TempFiles, FilesOfEndedProcessesAreRemovedOnRequest) {
  zttest::TempMachine machine;
  WCHAR dir[MAX_PATH], mine[MAX_PATH], byHand[] = u"C:\\TEMP\\pvx0001.TMP";
  ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
  ASSERT_NE(GetTempFileNameW(dir, u"pvx", 0, mine), 0u);
  HANDLE h = CreateFileW(byHand, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  // A process that dies leaves a scratch file and a file of another kind,
  // and beside the scratch file the new content of a flush it was making
  // (FILE.new<pid>-<n>) and one that a running process makes.
  ASSERT_EQ(InChild([&] {
              WCHAR a[MAX_PATH], b[MAX_PATH];
              char host[4096];
              if (!GetTempFileNameW(dir, u"pvx", 0, a) || !GetTempFileNameW(dir, u"zpb", 0, b)) return 1;
              const std::string file(host, PlatMapPath(a, host, sizeof host));
              std::ofstream(file + ".new" + std::to_string(getpid()) + "-0") << "cut short";
              std::ofstream(file + ".new" + std::to_string(getppid()) + "-7") << "being written";
              return 0;
            }),
            0);
  auto count = [&](const char* prefix) {
    int n = 0;
    for (const auto& f : std::filesystem::directory_iterator(machine.path("C/TEMP")))
      n += f.path().filename().string().rfind(prefix, 0) == 0;
    return n;
  };
  ASSERT_EQ(count("pvx"), 5);
  EXPECT_EQ(PlatRemoveOrphanTempFiles(dir, u"pvx"), 1u);
  EXPECT_EQ(count("pvx"), 3) << "this process's file, the one made by hand and the one being written stay";
  EXPECT_EQ(count("zpb"), 1) << "another kind is not asked for";
  EXPECT_NE(GetFileAttributesW(mine), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(PlatRemoveOrphanTempFiles(dir, u"pvx"), 0u);
  // A file deleted by its process leaves no record behind, nor its
  // process's folder of records once it is empty.
  ASSERT_TRUE(DeleteFileW(mine));
  size_t owners = 0, records = 0;
  for (const auto& owner : std::filesystem::directory_iterator(machine.path("temp-owners"))) {
    ++owners;
    for ([[maybe_unused]] const auto& r : std::filesystem::directory_iterator(owner.path())) ++records;
  }
  EXPECT_EQ(owners, 1u);
  EXPECT_EQ(records, 1u) << "only the zpb file's record is left";
}

}  // namespace
