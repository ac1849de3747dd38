// zt735 install, print, devmode --set and defaults --set killed (SIGKILL) at
// random moments, one after the other on one machine: afterwards the
// registry is whole, the default that was stored before is still there,
// every printer prints or is reported incomplete and completed by install,
// and no DEVMODE file is left half-written.
//
// ZT735_KILLS sets the number of kills (default 8, so that the test stays
// short; 200 for a full run), ZT735_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/kills.h"
#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

namespace fs = std::filesystem;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;
using Clock = std::chrono::steady_clock;

std::string IntegrityCheck(const std::string& db) {
  sqlite3* h = nullptr;
  std::string result = "cannot open";
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(h, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
      result = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_close(h);
  return result;
}

std::string StoredCopiesLine(const zttest::TempMachine& m, const std::string& printer) {
  const std::string job = m.path("check.prn");
  ZtResult r = RunZt(m, {"print", "--printer", printer, "-o", job});
  if (r.status != 0) return "print failed: " + r.err;
  const std::string text = ReadWholeFile(job);
  const size_t at = text.find("@PJL SET COPIES = ");
  return at == std::string::npos ? "no copies line" : text.substr(at, text.find('\n', at) - at);
}

TEST(FrontEndKill, KilledCommandsLeaveARegistryAndPrintersThatWork) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "Base"}).status, 0);
  ZtResult set = RunZt(m, {"defaults", "--printer", "Base", "--set", "Copies=2"});
  ASSERT_EQ(set.status, 0) << set.err;
  ASSERT_EQ(StoredCopiesLine(m, "Base"), "@PJL SET COPIES = 2");

  const std::string dm = m.path("dm.bin");
  auto command = [&](int kind, int i) -> std::vector<std::string> {
    switch (kind) {
      case 0: return {"install", "--printer", "K" + std::to_string(i)};
      case 1: return {"print", "--printer", "Base"};
      case 2: return {"devmode", "--printer", "Base", "--set", "Copies=3", "-o", dm};
      default: return {"defaults", "--printer", "Base", "--set", "Copies=2"};
    }
  };
  // Each command timed once whole sets its window: killed anywhere from at
  // once to a little after it would have ended.
  std::vector<double> seconds;
  for (int kind = 0; kind < 4; ++kind) {
    const auto start = Clock::now();
    ZtResult r = RunZt(m, command(kind, 1000));
    ASSERT_EQ(r.status, 0) << r.err;
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }

  const int kills = zttest::KillCount(8);
  std::mt19937 rng(zttest::KillSeed());
  for (int i = 0; i < kills; ++i) {
    const int kind = i % 4;
    std::uniform_real_distribution<double> when(0.0, seconds[static_cast<size_t>(kind)] * 1.1);
    std::vector<std::string> args = command(kind, i);
    args.insert(args.begin(), "--quiet");
    pid_t pid = zttest::SpawnZt(m, args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(when(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // A DEVMODE file is whole or not there.
    if (fs::exists(dm)) {
      EXPECT_EQ(fs::file_size(dm), 2615u) << "after kill " << i;
    }
  }

  EXPECT_EQ(IntegrityCheck(m.path("registry.db")), "ok");
  EXPECT_EQ(StoredCopiesLine(m, "Base"), "@PJL SET COPIES = 2");
  ZtResult list = RunZt(m, {"printers"});
  ASSERT_EQ(list.status, 0) << list.err;
  std::istringstream lines(list.out);
  int printers = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find('\t'));
    ++printers;
    if (line.find("\tincomplete") != std::string::npos) {
      ZtResult repair = RunZt(m, {"install", "--printer", name});
      EXPECT_EQ(repair.status, 0) << name << ": " << repair.err;
    }
    const std::string job = m.path("each.prn");
    ZtResult r = RunZt(m, {"print", "--printer", name, "-o", job});
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_FALSE(ReadWholeFile(job).empty()) << name;
  }
  EXPECT_GE(printers, 2);
  // The next install removed the partial module copies of the killed ones.
  for (const auto& f : fs::recursive_directory_iterator(m.root()))
    EXPECT_EQ(f.path().filename().string().find(".DLL.new"), std::string::npos) << f.path();
}

}  // namespace
