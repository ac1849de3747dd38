#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // One machine user for every test and the programs they start, so that what
  // carries the user's name (job streams) does not depend on the host.
  setenv("ZT735_USER", "tester", 0);
#ifdef ZT_TEST_TMP_DIR
  // A test writes only inside its build folder: its temporary folders and files, and those of the
  // programs it starts, go to the build folder's own.
  std::error_code ec;
  std::filesystem::create_directories(ZT_TEST_TMP_DIR, ec);
  setenv("TMPDIR", ZT_TEST_TMP_DIR, 1);
#endif
  const int failed = RUN_ALL_TESTS();
  // A run whose every case was skipped (what it needs is not on this machine) says so to CTest, which
  // runs a suite to a process and counts that suite as skipped, not passed.
  const ::testing::UnitTest& run = *::testing::UnitTest::GetInstance();
  if (failed == 0 && run.successful_test_count() == 0 && run.skipped_test_count() > 0) return 77;
  return failed;
}
