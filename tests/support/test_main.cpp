#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // One machine user for every test and the programs they start, so that what
  // carries the user's name (job streams) does not depend on the host.
  setenv("ZT735_USER", "tester", 0);
  return RUN_ALL_TESTS();
}
