// A fax job sent in batches on the platform's printer DC, driven with the
// private escapes as the user-interface module drives it: the pages go into
// the batch and common files, and at the end of the document the port gets
// each batch file followed by the common file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "customnt/port_text.h"
#include "settings/destlist.h"
#include "settings/escapes.h"
#include "support/machine.h"
#include "win/kernel32.h"
#include "win/wingdi.h"

namespace {

class FaxRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = zttest::AddDriverPrinter(u"ZD fax", u"C:\\PORTS\\fax.prn", &dm_);
    ASSERT_NE(printer_, nullptr);
    ASSERT_TRUE(CreateDirectoryW(u"C:\\JOBS", nullptr));
    dm_.ext.lpOutput = 1;
    dm_.ext.CoverSheet = 1;
    dm_.ext.destinationCount = 2;  // the page set-up keeps a fax job only with destinations
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  int Esc(HDC dc, ULONG code, const std::vector<uint8_t>& in) {
    return ExtEscape(dc, static_cast<int>(code), static_cast<int>(in.size()),
                     in.empty() ? nullptr : reinterpret_cast<LPCSTR>(in.data()), 0, nullptr);
  }
  static std::vector<uint8_t> Bytes(const void* p, size_t n, size_t size) {
    std::vector<uint8_t> b(size, 0);
    std::memcpy(b.data(), p, n);
    return b;
  }
  static std::vector<uint8_t> Dword(uint32_t v) { return Bytes(&v, 4, 4); }
  // Selects the output: 1 the batch file of `batch`, 2 the common file, 0 none.
  void Select(HDC dc, uint8_t which, uint32_t batch = 0) {
    if (which == 1) {
      ASSERT_EQ(Esc(dc, ESC_FAX_SET_BATCH_INDEX, Dword(batch)), 1);
    }
    ASSERT_EQ(Esc(dc, ESC_FAX_SELECT_OUTPUT, {which}), 1);
  }
  void Page(HDC dc) {
    ASSERT_GT(StartPage(dc), 0);
    ASSERT_TRUE(Rectangle(dc, 100, 100, 400, 400));
    ASSERT_GT(EndPage(dc), 0);
  }

  zttest::TempMachine machine_;
  HANDLE printer_ = nullptr;
  DriverDevmode dm_{};
};

TEST_F(FaxRoad, BatchFilesAndTheCommonFileReachThePortInTurn) {
  HDC dc = CreateDCW(u"WINSPOOL", u"ZD fax", nullptr, &dm_.pub);
  ASSERT_NE(dc, nullptr);
  DOCINFOW di{sizeof di, u"fax", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &di), 0);
  uint32_t two = 2;
  ASSERT_EQ(Esc(dc, ESC_FAX_SET_DESTINATIONS, Bytes(&two, 4, kDestListFileSize)), 1);
  ASSERT_EQ(Esc(dc, ESC_FAX_SET_FILE_DIR, Bytes(u"C:\\JOBS\\", 16, kEscPathBytes)), 1);
  for (uint32_t i = 0; i < 2; ++i) {
    std::vector<uint8_t> in = Bytes(&i, 4, 4 + kEscJobFileNameBytes);
    std::memcpy(in.data() + 4, i == 0 ? u"qmc0.tmp" : u"qmc1.tmp", 16);
    ASSERT_EQ(Esc(dc, ESC_FAX_SET_BATCH_FILE, in), 1);
  }
  ASSERT_EQ(Esc(dc, ESC_FAX_SET_COMMON_FILE, Bytes(u"qmj.tmp", 14, kEscJobFileNameBytes)), 1);
  ASSERT_EQ(Esc(dc, ESC_FAX_SET_DEST_COUNT, Dword(2)), 1);
  ASSERT_EQ(Esc(dc, ESC_FAX_SET_BATCH_COUNT, Dword(2)), 1);

  Select(dc, 1, 0);  // the job header and the first page: batch 0
  Page(dc);
  Select(dc, 2);     // the second page: common to every batch
  Page(dc);
  Select(dc, 1, 1);  // the third page: batch 1
  Page(dc);
  Select(dc, 0);
  ASSERT_EQ(Esc(dc, ESC_FAX_END_DOC, {}), 1);
  ASSERT_GT(EndDoc(dc), 0);
  DeleteDC(dc);

  const std::string batch0 = zttest::MachineFile(u"C:\\JOBS\\qmc0.tmp");
  const std::string batch1 = zttest::MachineFile(u"C:\\JOBS\\qmc1.tmp");
  const std::string common = zttest::MachineFile(u"C:\\JOBS\\qmj.tmp");
  EXPECT_EQ(batch0.rfind("\x1B%-12345X@PJL", 0), 0u) << "the job header went to batch 0";
  for (const std::string* f : {&batch0, &batch1, &common})
    EXPECT_EQ(zttest::CommandLines(*f, "prn").size(), 1u) << "one page in each file";
  EXPECT_EQ(zttest::PortPayload(zttest::MachineFile(u"C:\\PORTS\\fax.prn")), batch0 + common + batch1 + common);
}

}  // namespace
