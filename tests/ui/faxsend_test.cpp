// The send-time date, the batch split of a fax job and the destination-list
// upload against the logging graphics module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/escapes.h"
#include "ui/entry/faxsend.h"

namespace {

SYSTEMTIME At(int y, int mo, int d, int h, int mi) {
  SYSTEMTIME t{};
  t.wYear = static_cast<WORD>(y);
  t.wMonth = static_cast<WORD>(mo);
  t.wDay = static_cast<WORD>(d);
  t.wHour = static_cast<WORD>(h);
  t.wMinute = static_cast<WORD>(mi);
  return t;
}

TEST(FaxSend, NextDateForTime) {
  struct Case {
    SYSTEMTIME now;
    int y, mo, d;
  } cases[] = {
      {At(2025, 6, 10, 9, 30), 2025, 6, 10},   // the current minute is still today
      {At(2025, 6, 10, 9, 29), 2025, 6, 10},
      {At(2025, 6, 10, 8, 59), 2025, 6, 10},
      {At(2025, 6, 10, 9, 31), 2025, 6, 11},
      {At(2025, 6, 10, 10, 0), 2025, 6, 11},
      {At(2025, 12, 31, 23, 0), 2026, 1, 1},
      {At(2024, 2, 28, 12, 0), 2024, 2, 29},
      {At(2023, 2, 28, 12, 0), 2023, 3, 1},
      {At(2024, 2, 29, 12, 0), 2024, 3, 1},
      {At(2025, 4, 30, 12, 0), 2025, 5, 1},
      {At(2025, 8, 31, 12, 0), 2025, 9, 1},
      {At(2025, 8, 30, 12, 0), 2025, 8, 31},
  };
  for (const Case& c : cases) {
    FaxSendDate out{};
    ComputeNextDateForTime(9, 30, &c.now, &out);
    EXPECT_EQ((std::vector<int>{out.w[0], out.w[1], out.w[2], out.w[3], out.w[4]}),
              (std::vector<int>{c.y, c.mo, c.d, 9, 30}))
        << c.now.wYear << "-" << c.now.wMonth << "-" << c.now.wDay << " " << c.now.wHour << ":" << c.now.wMinute;
  }
  for (int y : {1900, 2100, 2023}) EXPECT_FALSE(IsLeapYear(y)) << y;
  for (int y : {2000, 2024}) EXPECT_TRUE(IsLeapYear(y)) << y;
}

TEST(FaxSend, BatchesSplitTheDestinations) {
  auto ranges = [](uint8_t setup, uint8_t personal, uint32_t n) {
    std::vector<std::pair<uint32_t, uint32_t>> r;
    for (uint32_t i = 0, k = FaxBatchCount(setup, personal, n); i < k; ++i) {
      uint32_t a = 0, b = 0;
      FaxBatchRange(setup, personal, n, i, &a, &b);
      r.emplace_back(a, b);
    }
    return r;
  };
  using R = std::vector<std::pair<uint32_t, uint32_t>>;
  EXPECT_EQ(ranges(1, 0, 250), (R{{0, 100}, {100, 200}, {200, 250}}));
  EXPECT_EQ(ranges(1, 0, 100), (R{{0, 100}}));
  R ones = ranges(1, 1, 250);
  ASSERT_EQ(ones.size(), 250u);
  EXPECT_EQ(ones.front(), (std::pair<uint32_t, uint32_t>{0, 1}));
  EXPECT_EQ(ones.back(), (std::pair<uint32_t, uint32_t>{249, 250}));
  EXPECT_EQ(ranges(1, 7, 250), (R{{0, 250}}));
  EXPECT_EQ(ranges(0, 1, 250), (R{{0, 250}}));
}

}  // namespace
