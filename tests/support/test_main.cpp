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
  return RUN_ALL_TESTS();
}
