#!/bin/bash
# Sets up, builds and runs the project on a Debian 12 machine.
#   ./make.sh run [ZT735 ARGS...]  optimised build, then the main job (prints the sample)
#   ./make.sh test [CTEST ARGS...] sanitizer build, then every test, and the cases that skipped
#                                  themselves (ZT735_SHUFFLE=1: each program's cases in a random order)
#   ./make.sh tsan [CTEST ARGS...]  ThreadSanitizer build, then the spooler's, the ports' and the
#                                  concurrency tests
#   ./make.sh bench                optimised build with the benchmarks, then runs them (the print road
#                                  at 10 and 100 pages; ZT735_ROAD_PAGES=10,100,1000 for more)
#   ./make.sh coverage [CTEST ARGS...]
#                                  the test build with GCC's coverage counts (no sanitizers), then every
#                                  test, the lines and branches taken per folder and the error branches
#                                  never taken (build/coverage/coverage.txt)
#   ./make.sh fuzz [TARGET] [SECONDS]
#                                  clang build of the fuzz programs, then fuzzes TARGET (default: each
#                                  in turn) for SECONDS (default 600) each
set -euo pipefail
cd "$(dirname "$0")"

PACKAGES=(build-essential ccache cmake ninja-build pkg-config libsqlite3-dev libgtest-dev libgmock-dev libcli11-dev
          libbenchmark-dev libfreetype-dev libfontconfig-dev libpng-dev fonts-dejavu-core
          fonts-ipafont-gothic fonts-ipafont-mincho libsdl2-dev libx11-dev libicu-dev)
# Only `./make.sh test` needs these: the desktop display's test runs on a private Xvfb server and xdotool.
TEST_PACKAGES=(xvfb xdotool)
# Only `./make.sh coverage` needs this: the report of GCC's coverage counts.
COVERAGE_PACKAGES=(gcovr)
# Only `./make.sh fuzz` needs these: clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
  fi
}

# The cores this process may run on (nproc honours taskset and cgroup CPU sets).
jobs() { nproc 2>/dev/null || echo 2; }

configure_build() {
  local dir=$1; shift
  # The compiler cache makes rebuilds of unchanged units free, in this folder and in any other clone:
  # paths below the checkout are hashed relative to it, and the build folder is left out of the hash
  # (with -g it would be hashed for the debug information's working folder).
  local launcher=()
  if command -v ccache >/dev/null 2>&1; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
  fi
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$(jobs)"
}

# Every test has a time limit (tests/CMakeLists.txt); the full runs of the kill, full-disk and rules-sweep
# tests, asked for by their knobs, get limits 20 times as long. ctest's own limit is for any test left
# without one.
time_scale() {
  if [ -n "${ZT735_KILLS:-}${ZT735_FULL_DISK:-}${ZT735_RULES_SWEEP:-}" ]; then echo 20; else echo 1; fi
}
fallback_timeout() { echo $((600 * $(time_scale))); }

# The cases of the last CTest run in DIR that skipped themselves (gtest's "[  SKIPPED ]" lines, in the
# output of every test that CTest keeps in its log), each with the reason it gave: a test that runs a
# suite of cases passes with one of them skipped, and its output is shown only when it fails. Printed
# after CTest's own summary; it does not change the run's result.
report_skipped() {
  local log=$1/Testing/Temporary/LastTest.log
  [ -f "$log" ] || return 0
  local skipped
  skipped=$(awk '/: Skipped$/ { getline why; next }
                 /^\[  SKIPPED \] [^ ]+ \(/ { print "  " $4 (why != "" ? ": " why : ""); why = "" }' "$log" | sort -u)
  [ -n "$skipped" ] || return 0
  echo
  echo "Cases skipped, not run ($(wc -l <<<"$skipped")):"
  echo "$skipped"
}

# The tests of `./make.sh tsan`: the spooler's, the ports' and the concurrency tests.
TSAN_TESTS='^(SpoolModule|SpoolForms|SpoolModuleHandles|SpoolRoad|GdiPrinter|PrintJob|OutputFile|StandardOutput'
TSAN_TESTS+='|Commands/OutputFile|Winspool|FrontEndKill|Kernel32Mutex|Kernel32TempFiles|RegistryStore|GdiObjects'
TSAN_TESTS+='|LibrarySafety)\.'

cmd=${1:-run}
[ $# -gt 0 ] && shift
[ "$cmd" = fuzz ] && PACKAGES+=("${FUZZ_PACKAGES[@]}")
[ "$cmd" = test ] && PACKAGES+=("${TEST_PACKAGES[@]}")
[ "$cmd" = coverage ] && PACKAGES+=("${TEST_PACKAGES[@]}" "${COVERAGE_PACKAGES[@]}")
install_missing
case "$cmd" in
  run)
    configure_build build/release -DCMAKE_BUILD_TYPE=Release -DZT735_TESTS=OFF
    if [ $# -eq 0 ]; then
      # The main job: install the default printer (if needed) and print the sample.
      build/release/bin/zt735 install --printer "VARDEN TRUSELO ZD-735"
      exec build/release/bin/zt735 print --printer "VARDEN TRUSELO ZD-735"
    fi
    exec build/release/bin/zt735 "$@"
    ;;
  test)
    # A warning of our own code fails the test build (and so CI). It is optimised as far as a debugger
    # still follows it (-Og), so that the sanitizers check no load and store of a temporary kept in a
    # register, and every sanitized process has fewer records of those checks to relocate at its start
    # and scan at its end. Its debug information is the line tables (-g1), all the sanitizers' reports
    # need, which keeps its programs small (ZT735_TEST_DEBUG=-g gives the variables' too, and
    # ZT735_TEST_DEBUG="-g -O0" an unoptimised build, for a debugger).
    test_flags="-Og ${ZT735_TEST_DEBUG:--g1}"
    configure_build build/test -DCMAKE_BUILD_TYPE=Debug -DZT735_SANITIZE=ON -DZT735_TESTS=ON -DZT735_WERROR=ON \
      -DCMAKE_C_FLAGS_DEBUG="$test_flags" -DCMAKE_CXX_FLAGS_DEBUG="$test_flags" \
      -DZT735_TEST_TIME_SCALE="$(time_scale)"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # ZT735_SHUFFLE=1: each test program runs its cases in an order of its own (gtest's shuffle; each
    # output names its seed, which GTEST_RANDOM_SEED=SEED with it repeats), so that a case that passes
    # only after another shows.
    [ -n "${ZT735_SHUFFLE:-}" ] && [ "$ZT735_SHUFFLE" != 0 ] && export GTEST_SHUFFLE=1
    status=0
    ctest --test-dir build/test --output-on-failure -j "$(jobs)" --timeout "$(fallback_timeout)" "$@" || status=$?
    report_skipped build/test
    exit $status
    ;;
  coverage)
    # The counts of the last run only; a test that fails still counts what it ran.
    configure_build build/coverage -DCMAKE_BUILD_TYPE=Debug -DZT735_TESTS=ON -DZT735_COVERAGE=ON \
      -DZT735_TEST_TIME_SCALE="$(time_scale)"
    find build/coverage -name '*.gcda' -delete
    ctest --test-dir build/coverage -j "$(jobs)" --timeout "$(fallback_timeout)" "$@" ||
      echo "(some tests failed; their counts are kept)"
    # The project's own code: the tests, the fuzz and benchmark programs and what the build makes are left out.
    gcovr -r . --object-directory build/coverage --exclude 'tests/' --exclude 'fuzz/' --exclude 'bench/' \
      --exclude 'build/' --exclude-throw-branches --exclude-unreachable-branches -j "$(jobs)" \
      --json build/coverage/coverage.json
    python3 cmake/coverage_report.py build/coverage/coverage.json . | tee build/coverage/coverage.txt
    ;;
  tsan)
    # Data races in the processes that run threads: the spooler's writer thread beside the driver (the
    # spooler module's tests and the print jobs), the ports and output files, and the tests that run
    # threads or commands at once (named mutexes, the registry store, the settings library). Only the
    # test programs of those are built.
    launcher=()
    if command -v ccache >/dev/null 2>&1; then
      launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
      export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD} CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
    fi
    cmake -S . -B build/tsan -G Ninja "${launcher[@]}" -DCMAKE_BUILD_TYPE=Debug -DZT735_TSAN=ON -DZT735_TESTS=ON \
      -DZT735_WERROR=ON -DZT735_TEST_TIME_SCALE="$(time_scale)" >/dev/null
    cmake --build build/tsan -j "$(jobs)" --target test_spool test_platform test_tools
    # A race ends the process that meets it, and so fails its test.
    export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
    ctest --test-dir build/tsan --output-on-failure -j "$(jobs)" --timeout "$(fallback_timeout)" -R "$TSAN_TESTS" "$@"
    ;;
  bench)
    configure_build build/bench -DCMAKE_BUILD_TYPE=Release -DZT735_TESTS=OFF -DZT735_BENCH=ON
    # The road benchmark keeps its documents between runs; its printer is installed afresh, so it runs
    # the modules just built.
    export ZT735_ROAD_DIR=${ZT735_ROAD_DIR:-$PWD/build/bench/road}
    rm -rf "$ZT735_ROAD_DIR/root"
    for b in build/bench/bin/bench_*; do "$b" "$@"; done
    ;;
  fuzz)
    target=${1:-all}
    seconds=${2:-600}
    CC=clang CXX=clang++ configure_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZT735_TESTS=OFF \
      -DZT735_FUZZ=ON
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    if [ "$target" = all ]; then
      targets=$(cd fuzz/corpus && ls)
    else
      targets=$target
    fi
    failed=0
    for t in $targets; do
      # New inputs go to build/fuzz/corpus/T; a crash leaves its input as build/fuzz/crashes/T-*.
      mkdir -p "build/fuzz/corpus/$t" build/fuzz/crashes
      echo "== fuzz_$t for ${seconds}s"
      "build/fuzz/bin/fuzz_$t" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="build/fuzz/crashes/$t-" "build/fuzz/corpus/$t" "fuzz/corpus/$t" || failed=1
    done
    exit $failed
    ;;
  *)
    echo "usage: $0 run|test|tsan|coverage|bench|fuzz [ARGS...]" >&2
    exit 2
    ;;
esac
