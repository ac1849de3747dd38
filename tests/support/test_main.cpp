#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#ifndef ZT_TEST_TMP_DIR
#error "a test program writes only inside its build folder: ZT_TEST_TMP_DIR names it"
#endif

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // One machine user for every test and the programs they start, so that what
  // carries the user's name (job streams) does not depend on the host.
  setenv("ZT735_USER", "tester", 0);
  // A test writes only inside its build folder: its temporary folders and files, and those of the
  // programs it starts, go to the build folder's own.
  std::error_code ec;
  std::filesystem::create_directories(ZT_TEST_TMP_DIR, ec);
  setenv("TMPDIR", ZT_TEST_TMP_DIR, 1);
  // So does a machine: a test that names no root of its own, and the programs it starts without
  // one, use a root of this process's own there, never the user's default root under $HOME.
  std::string root = std::string(ZT_TEST_TMP_DIR) + "/root-XXXXXX";
  if (!mkdtemp(root.data())) {
    std::perror(("no machine root can be made in " + std::string(ZT_TEST_TMP_DIR)).c_str());
    return 1;
  }
  setenv("ZT735_ROOT", root.c_str(), 1);
  const int failed = RUN_ALL_TESTS();
  std::filesystem::remove_all(root, ec);
  // A run whose every case was skipped (what it needs is not on this machine) says so to CTest, which
  // runs a suite to a process and counts that suite as skipped, not passed.
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (failed == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) return 77;
  return failed;
}
