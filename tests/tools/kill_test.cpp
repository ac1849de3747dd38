// zt735 install, print, devmode --set and defaults --set killed (SIGKILL) at
// random moments, one after the other on one machine: afterwards the
// registry is whole, the default that was stored before is still there,
// every printer prints or is reported incomplete and completed by install,
// and no DEVMODE file is left half-written.
//
// A print killed while it appends its job to the port leaves part of the
// job there, and the next job to that port cuts it away.
//
// ZT735_KILLS sets the number of kills (default 8, 3 and 3, so that the tests
// stay short; 200 for a full run), ZT735_KILL_SEED the random seed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/portjournal.h"
#include "support/kills.h"
#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

namespace fs = std::filesystem;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;
using Clock = std::chrono::steady_clock;

std::string StoredCopiesLine(const zttest::TempMachine& m, const std::string& printer) {
  const std::string job = m.path("check.prn");
  ZtResult r = RunZt(m, {"print", "--printer", printer, "-o", job});
  if (r.status != 0) return "print failed: " + r.err;
  const std::string text = ReadWholeFile(job);
  const size_t at = text.find("@PJL SET COPIES = ");
  return at == std::string::npos ? "no copies line" : text.substr(at, text.find('\n', at) - at);
}

// Times each of the four kinds of command once whole, which sets its window;
// then runs `kills` commands in turn (kind i % 4), each killed (SIGKILL)
// anywhere from at once to a little after it would have ended, and calls
// `check(i)` after each kill.
void KillAtRandomMoments(const zttest::TempMachine& m, int kills,
                         const std::function<std::vector<std::string>(int kind, int i)>& command,
                         const std::function<void(int i)>& check) {
  std::vector<double> seconds;
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<std::string> args = command(kind, 1000 + kind);
    const auto start = Clock::now();
    ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << args[0] << " " << args[1] << ": " << r.err;
    seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  std::mt19937 rng(zttest::KillSeed());
  for (int i = 0; i < kills; ++i) {
    const int kind = i % 4;
    std::uniform_real_distribution<double> when(0.0, seconds[static_cast<size_t>(kind)] * 1.1);
    std::vector<std::string> args = command(kind, i);
    args.insert(args.begin(), "--quiet");
    pid_t pid = zttest::SpawnZtToKill(m, args);
    ASSERT_GT(pid, 0);
    std::this_thread::sleep_for(std::chrono::duration<double>(when(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    check(i);
  }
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
  ASSERT_NO_FATAL_FAILURE(KillAtRandomMoments(m, zttest::KillCount(8), command, [&](int i) {
    // A DEVMODE file is whole or not there.
    if (fs::exists(dm)) {
      EXPECT_EQ(fs::file_size(dm), 2615u) << "after kill " << i;
    }
  }));

  EXPECT_EQ(zttest::RegistryIntegrity(m.path("registry.db")), "ok");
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

// SIGKILL, which no signal mask holds off, aimed at the append of a job of
// some 10 MB to the port: the port may hold part of the job, and the next
// job to the port (here one that fails, so that only the repair shows)
// cuts it back to where the torn job started, or keeps the job when all of
// it arrived. In the end the port holds whole jobs only.
TEST(FrontEndKill, AJobTornInThePortIsCutByTheNextJob) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "Big"}).status, 0);
  const std::string port = m.path("C/PORTS/Big.prn");
  const std::string doc = m.path("big.txt"), bad = m.path("bad.txt");
  {
    std::mt19937 rng(735);
    std::ofstream out(doc);
    out << "page\n";
    for (int i = 0; i < 100000; ++i) {
      const unsigned x = rng() % 4000, y = rng() % 6000;
      out << "rect " << x << ' ' << y << ' ' << x + 1 + rng() % 300 << ' ' << y + 1 + rng() % 300 << '\n';
    }
  }
  std::ofstream(bad) << "page\nrect 0 0 100\n";
  ZtResult first = RunZt(m, {"print", "--printer", "Big", doc});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string job = ReadWholeFile(port);
  ASSERT_GT(job.size(), 1u << 20);

  const int kills = zttest::KillCount(3);
  int torn = 0;
  for (int i = 0; i < kills; ++i) {
    const uintmax_t before = fs::file_size(port);
    pid_t pid = zttest::SpawnZtToKill(m, {"print", "--printer", "Big", doc});
    ASSERT_GT(pid, 0);
    // The kill comes as soon as the port grows.
    int status = 0;
    bool ended = false;
    for (struct stat st {}; !ended; std::this_thread::sleep_for(std::chrono::microseconds(50))) {
      if (stat(port.c_str(), &st) == 0 && static_cast<uintmax_t>(st.st_size) > before) break;
      ended = waitpid(pid, &status, WNOHANG) == pid;
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    const uintmax_t after = fs::file_size(port);
    torn += after != before && after != before + job.size();
    ZtResult next = RunZt(m, {"print", "--printer", "Big", bad});
    EXPECT_EQ(next.status, 1) << next.err;
    const uintmax_t repaired = fs::file_size(port);
    EXPECT_TRUE(repaired == before || repaired == before + job.size())
        << "kill " << i << ": the port went from " << before << " to " << after << " and then " << repaired
        << " bytes (a job has " << job.size() << ")";
  }
  std::printf("%d of %d kills tore a job in the port\n", torn, kills);

  ZtResult last = RunZt(m, {"print", "--printer", "Big", doc});
  ASSERT_EQ(last.status, 0) << last.err;
  const std::string all = ReadWholeFile(port);
  ASSERT_EQ(all.size() % job.size(), 0u);
  for (size_t at = 0; at < all.size(); at += job.size())
    EXPECT_EQ(all.compare(at, job.size(), job), 0) << "the job at byte " << at << " is not whole";
  for (const auto& f : fs::directory_iterator(m.path("C/PORTS")))
    EXPECT_EQ(f.path().extension(), ".prn") << "left beside the port: " << f.path();
}

// The repair without a kill: a port that holds a whole job and the head of
// a second one, with the journal the second one's appender left, is cut back
// to the whole job by the next job that opens the port and by the printer's
// removal; a journal of a job that arrived whole cuts nothing. Whatever a
// kill happens to hit, this shows the cut every time.
TEST(FrontEndKill, ATornJobAndItsJournalAreCutByTheNextJobAndByRemove) {
  zttest::TempMachine m(false);
  const std::string port = m.path("C/PORTS/Torn.prn"), bad = m.path("bad.txt");
  std::ofstream(bad) << "page\nrect 0 0 100\n";  // a job that fails: only the repair shows
  const std::string whole = "a whole job\n", head = "the head of a job that was cut off";
  // The port as a killed appender leaves it; `arrived` bytes of a job of `size`.
  auto tear = [&](size_t arrived, size_t size) {
    std::ofstream(port, std::ios::binary | std::ios::trunc) << whole << head.substr(0, arrived);
    struct stat st {};
    ASSERT_EQ(stat(port.c_str(), &st), 0);
    ASSERT_TRUE(plat::WriteJournal(plat::JournalOf(port), st, static_cast<off_t>(whole.size()),
                                   static_cast<off_t>(whole.size() + size)));
  };
  for (const std::vector<std::string>& command : std::vector<std::vector<std::string>>{
           {"print", "--printer", "Torn", bad}, {"remove", "--printer", "Torn"}}) {
    ASSERT_EQ(RunZt(m, {"install", "--printer", "Torn"}).status, 0);
    tear(head.size(), head.size() + 100);
    RunZt(m, command);
    EXPECT_EQ(ReadWholeFile(port), whole) << command[0] << " did not cut the torn job";
    EXPECT_FALSE(fs::exists(plat::JournalOf(port))) << command[0];
  }
  ASSERT_EQ(RunZt(m, {"install", "--printer", "Torn"}).status, 0);
  tear(head.size(), head.size());  // all of it arrived: it stays
  RunZt(m, {"print", "--printer", "Torn", bad});
  EXPECT_EQ(ReadWholeFile(port), whole + head);
  EXPECT_FALSE(fs::exists(plat::JournalOf(port)));
}

// library rename, import, save and remove killed at random moments: an entry
// that was there before stays whole with its file and comment, the entry
// being renamed is there under exactly one of its names, every listed entry
// recalls, and no staged file stays in the printer's library folder once the
// next command ran.
TEST(FrontEndKill, KilledLibraryCommandsLoseNoEntry) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  auto library = [&](std::vector<std::string> args) {
    args.insert(args.begin() + 1, {"--printer", "ZD"});
    args.insert(args.begin(), "library");
    return args;
  };
  for (const auto& args : {library({"save", "keep", "--comment", "mine", "--set", "Copies=3"}), library({"save", "m1"})}) {
    ZtResult r = RunZt(m, args);
    ASSERT_EQ(r.status, 0) << r.err;
  }
  const std::string folder = m.path("C/ZT735 Library/ZD/");
  const std::string keep = ReadWholeFile(folder + "keep.pvx");
  ASSERT_FALSE(keep.empty());
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "ZD", m.path("imp.pvx")}).status, 0);
  const std::string exported = ReadWholeFile(m.path("imp.pvx"));
  auto listing = [&] { return RunZt(m, library({"list"})).out; };
  auto has = [](const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; };

  auto command = [&](int kind, int i) -> std::vector<std::string> {
    switch (kind) {
      case 0: return library({"rename", has(listing(), "m1\t") ? "m1" : "m2", has(listing(), "m1\t") ? "m2" : "m1"});
      case 1: {
        // A file of its own name line for each import.
        const std::string name = "imp" + std::to_string(i);
        std::string text = exported;
        text.replace(text.find("name=*imp*"), 10, "name=*" + name + "*");
        std::ofstream(m.path(name + ".pvx"), std::ios::binary) << text;
        return library({"import", m.path(name + ".pvx")});
      }
      case 2: return library({"save", "s", "--set", "Copies=" + std::to_string(2 + i % 5)});
      default: return library({"remove", "s"});
    }
  };
  ASSERT_NO_FATAL_FAILURE(KillAtRandomMoments(m, zttest::KillCount(3), command, [&](int i) {
    const std::string list = listing();
    EXPECT_TRUE(has(list, "keep\tC:\\ZT735 Library\\ZD\\keep.pvx\tusable\tmine\n")) << "after kill " << i << ":\n" << list;
    EXPECT_EQ(ReadWholeFile(folder + "keep.pvx"), keep) << "after kill " << i;
    EXPECT_NE(has(list, "m1\t"), has(list, "m2\t")) << "after kill " << i << ":\n" << list;
    for (const char* name : {"m1", "m2"}) {
      if (has(list, std::string(name) + "\t")) {
        EXPECT_TRUE(fs::exists(folder + name + ".pvx")) << name;
      }
    }
  }));

  EXPECT_EQ(zttest::RegistryIntegrity(m.path("registry.db")), "ok");
  std::istringstream lines(listing());
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find('\t'));
    ZtResult r = RunZt(m, library({"recall", name, "-o", m.path("recalled.dm")}));
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(fs::file_size(m.path("recalled.dm")), 2615u) << name;
  }
  for (const auto& f : fs::directory_iterator(folder))
    EXPECT_EQ(f.path().extension(), ".pvx") << "left in the library's folder: " << f.path();
}

}  // namespace
