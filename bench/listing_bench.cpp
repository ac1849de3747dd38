// `zt735 settings list`: the whole listing of every key --set takes, as a
// person runs it (the process started, the printer's settings made, every
// key described with what it takes and needs), on a printer without units,
// the slower one (more keys need a unit, so more of their choices are worked
// out on a copy of the settings), and on one with every unit. Goal on this
// machine's release build: each below 0.2 s (about 0.1 s); one key alone
// below 0.1 s.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs zt735 with `args` to completion, its output dropped; whether it succeeded.
bool Zt(const std::string& root, std::vector<std::string> args) {
  args.insert(args.begin(), {std::string(ZT_BIN_DIR) + "/zt735", "--root", root});
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status == 0;
}

// A machine with the printer P without units and the printer U with every unit.
struct Machine {
  std::string dir;
  Machine() {
    char pattern[] = "/tmp/zt735-listing-bench-XXXXXX";
    dir = mkdtemp(pattern) ? pattern : "/tmp/zt735-listing-bench";
    Zt(dir, {"install", "--printer", "P"});
    Zt(dir, {"install", "--printer", "U"});
    Zt(dir, {"defaults", "--printer", "U", "--yes", "--set", "lpSourceUnit=3", "--set", "lpOutputUnit=3", "--set",
             "lpPunchZFold=3", "--set", "lpCoverSheetTray=2", "--set", "lpTrimmer=2"});
  }
  ~Machine() {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
};

Machine& M() {
  static Machine m;
  return m;
}

void List(benchmark::State& state, const char* printer, const char* key) {
  std::vector<std::string> args = {"settings", "list", "--printer", printer};
  if (key) args.push_back(key);
  for (auto _ : state)
    if (!Zt(M().dir, args)) state.SkipWithError("zt735 settings list failed");
}

void BM_ListWithoutUnits(benchmark::State& state) { List(state, "P", nullptr); }
void BM_ListWithEveryUnit(benchmark::State& state) { List(state, "U", nullptr); }
void BM_ListOneKey(benchmark::State& state) { List(state, "P", "lpStaple"); }
BENCHMARK(BM_ListWithoutUnits)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListWithEveryUnit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListOneKey)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
