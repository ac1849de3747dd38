// The fax cover-sheet record: which field each schema item locates.
#include <gtest/gtest.h>

#include <cstddef>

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
#define ROW(item, member, size, type) Row{item, offsetof(FaxCoverSettings, member), size, type}
  const Row rows[] = {
      {70, 0, 2868, FT_BLOCK},
      ROW(71, Subject, 130, FT_TEXT),         ROW(72, Fixedform, 82, FT_TEXT),
      ROW(73, ReceiptCompany1, 82, FT_TEXT),  ROW(74, ReceiptCompany2, 82, FT_TEXT),
      ROW(75, ReceiptName, 82, FT_TEXT),      ROW(76, ReceiptFaxnum, 82, FT_TEXT),
      ROW(77, SenderCompany1, 82, FT_TEXT),   ROW(78, SenderCompany2, 82, FT_TEXT),
      ROW(79, SenderName, 82, FT_TEXT),       ROW(80, SenderFaxnum, 82, FT_TEXT),
      ROW(81, SenderTelnum, 82, FT_TEXT),     ROW(82, SenderEmail, 82, FT_TEXT),
      ROW(83, Pagenum, 4, FT_U32),            ROW(84, Style, 4, FT_U32),
      ROW(85, FCSPaper, 4, FT_U32),           ROW(86, Filename, 522, FT_TEXT),
      ROW(87, Zoom, 4, FT_U32),               ROW(88, XPosition, 4, FT_U32),
      ROW(89, YPosition, 4, FT_U32),          ROW(91, LineNum, 4, FT_U32),
      ROW(92, Text, 1282, FT_TEXT),
  };
#undef ROW
  // The telephone number is stored before the fax number although its item is later.
  static_assert(offsetof(FaxCoverSettings, SenderTelnum) < offsetof(FaxCoverSettings, SenderFaxnum));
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
