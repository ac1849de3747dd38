#include <gtest/gtest.h>

#include <cstring>

#include "win/kernel32.h"

namespace {

TEST(Kernel32Memory, MoveableBlockLocksToItsHandleAndGrowsWithItsContents) {
  HGLOBAL h = GlobalAlloc(GHND, 16);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(GlobalSize(h), 16u);
  auto* p = static_cast<unsigned char*>(GlobalLock(h));
  ASSERT_NE(p, nullptr);
  EXPECT_NE(static_cast<void*>(p), h);  // a moveable handle is not the data
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0) << i;
  std::memcpy(p, "0123456789ABCDEF", 16);
  EXPECT_EQ(GlobalHandle(p), h);

  // Lock counts: a second lock needs a second unlock.
  EXPECT_EQ(GlobalLock(h), p);
  EXPECT_TRUE(GlobalUnlock(h));
  SetLastError(1234);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), (DWORD)NO_ERROR);
  EXPECT_FALSE(GlobalUnlock(h));
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_NOT_LOCKED);

  ASSERT_EQ(GlobalReAlloc(h, 4096, GMEM_ZEROINIT), h);
  EXPECT_EQ(GlobalSize(h), 4096u);
  auto* q = static_cast<unsigned char*>(GlobalLock(h));
  EXPECT_EQ(std::memcmp(q, "0123456789ABCDEF", 16), 0);
  EXPECT_EQ(q[4095], 0);
  // A locked moveable block only moves when the caller allows it.
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, 0), nullptr);
  EXPECT_EQ(GlobalReAlloc(h, 1 << 20, GMEM_MOVEABLE), h);
  GlobalUnlock(h);
  EXPECT_EQ(GlobalFree(h), nullptr);
}

TEST(Kernel32Memory, FixedBlocksAndBadHandles) {
  HGLOBAL f = GlobalAlloc(GPTR, 8);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(GlobalLock(f), f);  // a fixed block is its own address
  EXPECT_EQ(GlobalHandle(f), f);
  EXPECT_EQ(GlobalFree(f), nullptr);

  // A freed or foreign handle is refused, never touched.
  int local = 0;
  SetLastError(0);
  EXPECT_EQ(GlobalFree(f), f);
  EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_HANDLE);
  EXPECT_EQ(GlobalLock(&local), nullptr);
  EXPECT_EQ(GlobalSize(&local), 0u);
  EXPECT_EQ(GlobalHandle(&local), nullptr);

  // A moveable block of no bytes has a handle but nothing to lock.
  HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(GlobalLock(empty), nullptr);
  ASSERT_EQ(GlobalReAlloc(empty, 10, GMEM_ZEROINIT), empty);
  EXPECT_NE(GlobalLock(empty), nullptr);
  GlobalUnlock(empty);
  GlobalFree(empty);
}

}  // namespace
