// The printer's user-defined papers in printer data "UDPaper1".."UDPaper10".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/strres.h"
#include "settings/udpaper.h"
#include "settings/uicontext.h"
#include "settings/uiparam.h"
#include "support/machine.h"
#include "settings/test_printer.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace {

// Checks the ten user paper records of a printer: reading them with factory entries as the
// fallback, writing back the changed ones, reaching their fields in memory, and deciding whether
// they may be written at all. The fixture supplies an open printer and an allocated list. Its
// helpers handle the raw records directly, so a test can plant a malformed one or see exactly what
// a write left behind. The storage tests fill the list with a read before they change and write
// it.
class UdPaperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTestPrinter(name, &printer);
    // A failed ASSERT inside AddTestPrinter returns from that function alone, so SetUp has to
    // check for it before going on.
    if (HasFatalFailure()) return;
    list = UdPaperCreate();
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    // Takes the address so that it can null the pointer; after an early return from SetUp the list
    // is still null here.
    UdPaperFree(&list);
    EXPECT_EQ(list, nullptr);
    if (printer) ClosePrinter(printer);
  }

  std::u16string ValueName(int n) {
    WCHAR v[16];
    UdPaperValueName(n, v, 16);
    return v;
  }
  void Store(int n, const void* data, DWORD size) {
    std::u16string v = ValueName(n);
    ASSERT_EQ(SetPrinterDataW(printer, v.data(), REG_BINARY, static_cast<LPBYTE>(const_cast<void*>(data)), size), 0u);
  }
  // True only for a record of exactly one entry's size: a longer one does not fit the buffer and
  // fails the read, a shorter one gives another needed count.
  bool Stored(int n, UdPaperEntry* out) {
    std::u16string v = ValueName(n);
    DWORD type = 0, needed = 0;
    return GetPrinterDataW(printer, v.data(), &type, reinterpret_cast<LPBYTE>(out), sizeof *out, &needed) == 0 &&
           needed == sizeof *out;
  }
  void Delete(int n) {
    std::u16string v = ValueName(n);
    DeletePrinterDataW(printer, v.data());
  }

  zttest::TempMachine machine;
  WCHAR name[16] = u"ZD Printer";
  HANDLE printer = nullptr;
  UdPaperList* list = nullptr;
};

UdPaperEntry Entry(uint32_t w, uint32_t l, uint16_t unit, const char16_t* text) {
  // Zeroed first, so that bytes not set below are the same in entries compared with memcmp.
  UdPaperEntry e{};
  e.width = w;
  e.length = l;
  e.unit = unit;
  e.name.Set(text);
  return e;
}

}  // namespace

TEST_F(UdPaperTest, MissingOrMalformedRecordsReadAsFactoryEntries) {
  UdPaperEntry third = Entry(11000, 17000, 2, u"Tabloid-ish");
  Store(3, &third, sizeof third);
  std::vector<uint8_t> longer(48, 0x11);  // one record and four stray bytes
  Store(5, longer.data(), 48);
  std::vector<uint8_t> shorter(40, 0x22);
  Store(6, shorter.data(), 40);

  std::vector<std::u16string> names;
  // StrGet answers from the counted load, so the names are copied into strings between the load
  // and the unload.
  StrDllLoad();
  for (int i = 0; i < kUdPaperCount; ++i) names.push_back(StrGet(21550 + i));
  StrDllUnload();
  EXPECT_EQ(names[0], u"ユーザー定義用紙1");

  // Filled with a pattern, so an entry the read skips cannot pass for a factory one.
  std::memset(list, 0xAB, sizeof *list);
  ASSERT_EQ(UdPaperReadPrinterData(list, 0, printer), 1);
  for (int i = 0; i < kUdPaperCount; ++i) {
    const UdPaperEntry& e = list->entry[i];
    if (i == 2) {
      EXPECT_EQ(std::memcmp(&e, &third, sizeof e), 0);
      continue;
    }
    EXPECT_EQ(e.width, 8267u) << i;
    EXPECT_EQ(e.length, 8267u) << i;
    EXPECT_EQ(e.unit, 1) << i;
    EXPECT_EQ(e.name.Str(), names[i]) << i;
  }
  // Missing list or printer: nothing read.
  EXPECT_EQ(UdPaperReadPrinterData(nullptr, 0, printer), 0);
  EXPECT_EQ(UdPaperReadPrinterData(list, 0, nullptr), 0);
}

TEST_F(UdPaperTest, WriteStoresOnlyChangedEntriesAndRoundTrips) {
  ASSERT_EQ(UdPaperReadPrinterData(list, 0, printer), 1);
  // As a read gives them (the factory entries, none stored): nothing is
  // written, so a user who may not write printer data loses nothing.
  ASSERT_EQ(UdPaperWritePrinterData(list, 0, printer), 1);
  UdPaperEntry e{};
  for (int n = 1; n <= kUdPaperCount; ++n) EXPECT_FALSE(Stored(n, &e)) << n;

  // A changed entry is written, and only it.
  list->entry[2].name.Set(u"Renamed");
  ASSERT_EQ(UdPaperWritePrinterData(list, 0, printer), 1);
  ASSERT_TRUE(Stored(3, &e));
  EXPECT_EQ(e.name.Str(), u"Renamed");
  for (int n = 1; n <= kUdPaperCount; ++n) EXPECT_EQ(Stored(n, &e), n == 3) << n;

  // Only the changed entry is rewritten: a stray difference in an unchanged
  // entry's bytes after its name's terminator does not count.
  UdPaperEntry fourth = list->entry[3];
  UdPaperEntry padded = fourth;
  // Byte 32 is the last unit of the 34-byte name. Were entry 4 written again from the list, this
  // mark would vanish from the printer data and the comparison below would fail.
  ImgPutU16(padded.name.b, 32, 0x7777);  // after the terminator
  Store(4, &padded, sizeof padded);
  UdPaperWritePrinterData(list, 0, printer);
  ASSERT_TRUE(Stored(4, &e));
  EXPECT_EQ(std::memcmp(&e, &padded, sizeof e), 0);

  UdPaperList* again = UdPaperCreate();
  ASSERT_NE(again, nullptr);
  UdPaperReadPrinterData(again, 0, printer);
  // The fresh read brings in the mark as stored, so the first list needs it too before the two can
  // match byte for byte.
  list->entry[3] = padded;
  EXPECT_EQ(std::memcmp(again, list, sizeof *list), 0);
  UdPaperFree(&again);
}

TEST(UdPaperList, FieldsCopyAndFactoryTable) {
  UdPaperList list{};
  list.entry[9].width = 12345;
  list.entry[9].unit = 2;
  list.entry[9].name.Set(u"Ten");
  // An entry takes 44 bytes: width at 0, length at 4, unit at 8 and the name at 10. For index 9
  // the base is 9 * 44 = 396, so the name starts at 406; the whole list is 440 bytes.
  struct Case {
    uint16_t item;
    int index;
    ptrdiff_t offset;
    uint32_t size;
    uint16_t type;
  } cases[] = {
      {93, 0, 0, 440, FT_BLOCK}, {94, 9, 396, 4, FT_U32A}, {95, 9, 400, 4, FT_U32A},
      {96, 9, 404, 2, FT_I16},   {97, 9, 406, 34, FT_TEXT},
  };
  for (const Case& c : cases) {
    uint8_t* addr = nullptr;
    uint32_t size = 0;
    uint16_t type = 0xFFFF;
    ASSERT_EQ(UdPaperGetField(c.item, c.index, &addr, &size, &type, &list), 1) << c.item;
    EXPECT_EQ(addr - reinterpret_cast<uint8_t*>(&list), c.offset) << c.item;
    EXPECT_EQ(size, c.size) << c.item;
    EXPECT_EQ(type, c.type) << c.item;
  }
  EXPECT_EQ(UdPaperGetField(92, 0, nullptr, nullptr, nullptr, &list), 0);
  EXPECT_EQ(UdPaperGetField(98, 0, nullptr, nullptr, nullptr, &list), 0);
  EXPECT_EQ(UdPaperGetField(94, 10, nullptr, nullptr, nullptr, &list), 0);
  EXPECT_EQ(UdPaperGetField(94, 0, nullptr, nullptr, nullptr, nullptr), 0);

  uint32_t width = 0;
  uint32_t cell = sizeof width;
  // Success is 0 here and an unknown item is -1, unlike UdPaperGetField, which gives 1 and 0.
  EXPECT_EQ(UdPaperGetValue(94, &width, &cell, FT_U32, 9, nullptr, nullptr, nullptr, &list), 0);
  EXPECT_EQ(width, 12345u);
  EXPECT_EQ(UdPaperGetValue(90, &width, &cell, FT_U32, 9, nullptr, nullptr, nullptr, &list), -1);

  UdPaperList copy{};
  // Gives the number of bytes copied, but 1 when there is no source.
  EXPECT_EQ(UdPaperCopy(&copy, &list), 440u);
  EXPECT_EQ(std::memcmp(&copy, &list, sizeof list), 0);
  EXPECT_EQ(UdPaperCopy(&copy, nullptr), 1u);

  const UdPaperDefault* d = GetUdPaperDefaults();
  for (int i = 0; i < kUdPaperCount; ++i) {
    EXPECT_EQ(d[i].width, 8267u);
    EXPECT_EQ(d[i].length, 8267u);
    EXPECT_EQ(d[i].unit, 1);
    EXPECT_EQ(d[i].nameId, 21550u + i);
  }

  SchemaSlice slice{};
  UdPaperSchemaCreate(&slice);
  ASSERT_NE(slice.rows, nullptr);
  // The count leaves out the end row, which is why rows[5] can still be read below.
  ASSERT_EQ(slice.count, 5);
  EXPECT_EQ(std::u16string(slice.rows[0].def.level2), u"UDPaper%d");
  EXPECT_EQ(slice.rows[0].def.last, 10);
  EXPECT_EQ(slice.rows[4].def.itemId, 97);
  EXPECT_EQ(slice.rows[5].def.itemId, 0);  // end row
  UdPaperSchemaFree(&slice.rows);
  EXPECT_EQ(slice.rows, nullptr);
}

TEST(UdPaperList, NetworkPrinterWithTitleFlagIsNotWritten) {
  // Zeroed 64-bit units give the context aligned memory without building a real one; the extra
  // unit covers the remainder of the division.
  std::vector<uint64_t> block(sizeof(UiContext) / 8 + 1, 0);
  auto* ctx = reinterpret_cast<UiContext*>(block.data());
  WCHAR local[] = u"ZD Printer";
  WCHAR remote[] = u"\\\\server\\p";
  ctx->printerName = local;
  // Writing is refused when both conditions meet: a name starting with two backslashes and the
  // flag set. Either one alone still allows it.
  ctx->titleSuffixFlag = 1;
  EXPECT_TRUE(CanWriteUdPapers(ctx));
  ctx->printerName = remote;
  EXPECT_FALSE(CanWriteUdPapers(ctx));
  ctx->titleSuffixFlag = 0;
  EXPECT_TRUE(CanWriteUdPapers(ctx));
}
