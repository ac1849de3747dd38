// The graphics side's command records taken by the real spooler and the
// spooler-side output module: what the port receives is the job's data.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/pdev.h"
#include "base/splout.h"
#include "pdl/zqcmn/streamnt.h"
#include "support/machine.h"
#include "support/road.h"
#include "tests/spool/spool_files.h"
#include "win/advapi32.h"
#include "win/winddi.h"
#include "win/winspool.h"

namespace {

// Sends one job through the record and stream functions to a printer set up by AddRoadPrinter,
// then compares the file behind its port with the text that went in. The fixture opens the printer
// and prepares the device block. The test puts its records between StartDocPrinterW and
// EndDocPrinter and reads the file only once the document has ended.
class SplOutRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    printer_ = zttest::AddRoadPrinter(u"ZD-735 records", port_, {"ZT735UM1.DLL"}, u"ZT735UM1.DLL");
    ASSERT_NE(printer_, nullptr);

    block_.reset(new PdevBlock());
    pdev_ = &block_->image;
    PdevInitImage(pdev_);
    InitOutputBuffer(pdev_);
    Native(pdev_).printer = printer_;  // the real EngWritePrinter road
  }
  void TearDown() override {
    // gtest runs TearDown even when an assertion stops SetUp, so the handle may still be null
    // here.
    if (printer_) ClosePrinter(printer_);
  }

  zttest::TempMachine machine_;
  const WCHAR* port_ = u"C:\\PORTS\\records.prn";
  HANDLE printer_ = nullptr;
  std::unique_ptr<PdevBlock> block_;
  PDEV* pdev_ = nullptr;
};

TEST_F(SplOutRoad, AJobOfRecordsReachesThePortAsItsData) {
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"records"), nullptr, nullptr};
  ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);

  // 9000 bytes exceed two full payloads of 4092. The alphabet's period of 26 does not divide 4092,
  // so a lost or swapped record changes the text.
  std::string body(9000, 'x');
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>('a' + i % 26);
  ASSERT_TRUE(SendJobOpenRecords(pdev_));
  StreamPrintf(pdev_, "@PJL JOB NAME=\"%s\"\n", "records");
  // Each part is flushed before the next section record, so its text goes out ahead of that
  // record.
  ASSERT_TRUE(FlushOutputBuffer(pdev_));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_SECTION, SPL_SEC_PAGE_START));
  StreamPrintf(pdev_, "pag %d;\n", 1);
  ASSERT_TRUE(FlushOutputBuffer(pdev_));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_SECTION, SPL_SEC_PAGE_BODY));
  StreamWrite(pdev_, body.data(), static_cast<ULONG>(body.size()));
  ASSERT_TRUE(FlushOutputBuffer(pdev_));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_SECTION, SPL_SEC_PAGE_END));
  StreamPrintf(pdev_, "prn;\n");
  ASSERT_TRUE(FlushOutputBuffer(pdev_));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_SECTION, SPL_SEC_JOB_TRAILER));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_OUTPUT));
  ASSERT_TRUE(SendRecord(pdev_, SPL_CMD_CLOSE));
  EXPECT_FALSE(pdev_->flags & PDEV_OUTPUT_FAILED);
  ASSERT_TRUE(EndDocPrinter(printer_));

  EXPECT_EQ(spltest::ReadHostFile(spltest::HostPath(port_)),
            "@PJL JOB NAME=\"records\"\npag 1;\n" + body + "prn;\n");
}

}  // namespace
