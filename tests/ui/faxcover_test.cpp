// The fax cover-sheet record: which field each schema item locates.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "settings/uiparam.h"
#include "ui/storage/lists.h"

namespace {

TEST(FaxCover, ItemsLocateTheirFields) {
  struct Row {
    uint16_t item;
    size_t offset;
    uint32_t size;
    uint16_t type;
  };
  // The record's fields in stored order (the telephone number before the fax
  // number although its item is later): UTF-16 texts of so many units, or a
  // u32 (0 units) on a 4-byte boundary. The offsets follow from that order.
  const struct {
    uint16_t item;
    uint32_t units;
  } fields[] = {{71, 65}, {72, 41}, {73, 41}, {74, 41}, {75, 41}, {76, 41}, {77, 41},
                {78, 41}, {79, 41}, {81, 41}, {80, 41}, {82, 41}, {83, 0},  {84, 0},
                {85, 0},  {86, 261}, {87, 0}, {88, 0},  {89, 0},  {91, 0},  {92, 641}};
  std::vector<Row> rows;
  size_t at = 0;
  for (const auto& f : fields) {
    if (f.units == 0) {
      at = (at + 3) / 4 * 4;
      rows.push_back({f.item, at, 4, FT_U32});
      at += 4;
    } else {
      rows.push_back({f.item, at, 2 * f.units, FT_TEXT});
      at += 2 * f.units;
    }
  }
  const size_t whole = (at + 3) / 4 * 4;
  EXPECT_EQ(whole, 2868u);
  rows.push_back({70, 0, static_cast<uint32_t>(whole), FT_BLOCK});
  FaxCoverSettings s{};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.item);
    uint8_t* addr = nullptr;
    uint32_t size = 0;
    uint16_t type = 0;
    ASSERT_EQ(FaxCoverGetField(r.item, &addr, &size, &type, &s), 1);
    EXPECT_EQ(addr - reinterpret_cast<uint8_t*>(&s), static_cast<ptrdiff_t>(r.offset));
    EXPECT_EQ(size, r.size);
    EXPECT_EQ(type, r.type);
  }
  // The "Comment" key row and anything outside the list are unknown.
  for (uint16_t item : {0, 69, 90, 93, 0xFFFF}) EXPECT_EQ(FaxCoverGetField(item, nullptr, nullptr, nullptr, &s), 0);
  EXPECT_EQ(FaxCoverGetField(71, nullptr, nullptr, nullptr, nullptr), 0);
}

}  // namespace
