// Library saves killed at random points: whatever moment the process dies,
// no entry file is left half-written and the index never names a file that
// is missing or incomplete.
//
// ZT735_KILLS sets the number of kills (default 8, so that the test stays
// short; 200 for a full run), ZT735_KILL_SEED the random seed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "settings/devmode_default.h"
#include "settings/geometry.h"
#include "settings/test_printer.h"
#include "settings/uicontext.h"
#include "support/kills.h"
#include "support/machine.h"
#include "ui/entry/uictx_services.h"
#include "ui/storage/listsetting.h"
#include "ui/storage/usetlibrary.h"
#include "ui/storage/usetreg.h"
#include "win/kernel32.h"

namespace {

constexpr const char16_t* kFolder = u"C:\\Lib";

// A file is complete when it ends with the last key an entry write puts in.
bool Complete(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return s.find("[ZD_SETTING LIBRARY DRIVERINFO]") != std::string::npos && s.find("pagenumStr=") != std::string::npos;
}

// Every entry file in the library's folder is whole, and the index names
// only those.
void ExpectWholeFilesAndAnIndexOfThem(const zttest::TempMachine& machine, UiContext* ctx, int kill) {
  for (const auto& f : std::filesystem::directory_iterator(machine.path("C/Lib"))) {
    std::string file = f.path().filename().string();
    if (f.path().extension() == ".pvx") {
      EXPECT_TRUE(Complete(f.path().string())) << file << " after kill " << kill;
    }
  }
  UsetLibrary index{};
  index.settings = ctx;
  UsetRegBuildKeyPaths(&index);
  DWORD count = UsetRegReadCount(&index);
  ASSERT_LE(count, 25u);
  for (DWORD p = 0; p < count; ++p) {
    uint16_t slot = UsetRegReadTurn(&index, static_cast<int>(p));
    // Preset placeholders are named whether or not their files exist.
    if (UsetRegReadFileType(&index, slot) != USETFILE_USABLE) continue;
    WCHAR folder[kUsetFolderUnits], entry[kUsetNameUnits], ext[kUsetExtentUnits];
    ASSERT_EQ(UsetRegReadFileInfo(&index, slot, folder, entry, ext), 1) << "position " << p;
    std::u16string path = std::u16string(folder) + u"\\" + entry + u"." + ext;
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES)
        << "the index names a missing file after kill " << kill;
    std::string host =
        machine.path("C/Lib/") + std::string(entry, entry + std::char_traits<char16_t>::length(entry)) + ".pvx";
    EXPECT_TRUE(Complete(host)) << "after kill " << kill;
  }
}

TEST(UsetLibraryKill, SavesKilledAtRandomPointsLeaveWholeFilesAndAnIndexOfThem) {
  zttest::TempMachine machine(false);  // the registry in a file that the children share
  WCHAR name[] = u"ZD Kill";
  HANDLE printer = nullptr;
  AddTestPrinter(name, &printer);
  ASSERT_NE(printer, nullptr);
  InstallUiContextServices();
  ASSERT_TRUE(CreateDirectoryW(kFolder, nullptr));
  StrDllHandle h = StrDllOpen();
  DriverDevmode dm{};
  PrinterDefaultDevmode(printer, &dm, name, h);
  CalcPageGeometry(h, &dm, printer);
  UiContext* ctx = nullptr;
  ASSERT_EQ(UiContextCreate(h, &ctx, &dm, 0, printer), 1);

  // One save timed in this process sets the length of the windows in which
  // the saving processes are killed: from at once to about two saves.
  auto save = [&](unsigned i) {
    UsetLibrary* lib = UsetLibOpenNoLoad(nullptr, ctx);
    if (!lib) return false;
    ctx->Copies.current = static_cast<uint16_t>(1 + i % 9);
    UiContext* preview = UsetLibMakePreview(lib, ctx);
    WCHAR entry[] = u"K0";
    entry[1] = static_cast<WCHAR>(u'0' + i % 4);
    bool ok = UsetLibAddEntry(lib, preview, kFolder, entry, u"killed at random") && UsetLibSaveIndex(lib);
    UsetLibFreePreview(lib, preview);
    UsetLibClose(lib);
    return ok;
  };
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(save(0));
  auto once = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
  long window = std::max<long>(1000, static_cast<long>(once) * 5 / 2);

  const int kills = zttest::KillCount(8);
  std::mt19937 random(zttest::KillSeed());
  int saves = 1, idle = 0;
  // On a loaded machine the children may finish few saves in the first
  // kills: the kills go on (up to four times as many) until enough did.
  const int wanted = 1 + kills / 4;
  for (int i = 1; i <= kills || (saves < wanted && i <= 4 * kills); ++i) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      // One byte once running, then one after each save.
      char done = 1;
      if (write(fds[1], &done, 1) != 1) _exit(5);
      for (unsigned s = static_cast<unsigned>(getpid());; ++s) {
        if (!save(s)) _exit(4);
        if (write(fds[1], &done, 1) != 1) _exit(5);
      }
    }
    close(fds[1]);
    // The window opens once the child runs, however long the fork took.
    char running = 0;
    ASSERT_EQ(read(fds[0], &running, 1), 1) << "the saving process did not start";
    usleep(static_cast<useconds_t>(random() % static_cast<unsigned long>(window)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saving process stopped by itself: " << WEXITSTATUS(status);
    char buf[64];
    ssize_t n;
    int saved = 0;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) saved += static_cast<int>(n);
    close(fds[0]);
    saves += saved;
    // A child slower than this process (its first writes after the fork, a
    // loaded machine) would otherwise be killed before any save ends: after
    // three windows without one, the windows grow.
    idle = saved ? 0 : idle + 1;
    if (idle == 3) {
      window *= 2;
      idle = 0;
    }

    ExpectWholeFilesAndAnIndexOfThem(machine, ctx, i);
    if (HasFailure()) break;
  }
  // The kills fell inside saves as well as between them: saves went on.
  EXPECT_GE(saves, wanted);
  // The library still opens with the entries it holds.
  UsetLibrary* lib = UsetLibOpenLoad(nullptr, ctx);
  ASSERT_NE(lib, nullptr);
  EXPECT_GE(lib->count, 1u);
  UsetLibClose(lib);
  UiContextDestroy(&ctx);
  StrDllClose(h);
  ClosePrinter(printer);
}

}  // namespace
