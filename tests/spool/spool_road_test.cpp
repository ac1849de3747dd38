// Jobs through the stand-in spooler: StartDocPrinterW/WritePrinter/EndDocPrinter
// on a printer whose output hook is the built ZT735UM1.DLL.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "support/road.h"
#include "tests/spool/records.h"
#include "tests/spool/spool_files.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winddi.h"
#include "win/winspool.h"
#include "win/winsplp.h"

using namespace spltest;

namespace {

class SpoolRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    // The output hook lives in the printer-driver directory, like an installed driver.
    printer_ = zttest::AddRoadPrinter(u"ZD-735 road", port_, {"ZT735UM1.DLL"}, u"ZT735UM1.DLL");
    ASSERT_NE(printer_, nullptr);
    tempDir_ = TempDir();
  }
  void TearDown() override {
    if (printer_) ClosePrinter(printer_);
  }

  void SetHook(const std::u16string& name) { ASSERT_TRUE(zttest::SetOutputHook(printer_, name)); }

  void StartJob() {
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"road test"), nullptr, nullptr};
    ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u)
        << "error " << GetLastError();
  }
  BOOL Write(const Record& rec) {
    DWORD written = 0;
    BOOL ok = WritePrinter(printer_, const_cast<uint8_t*>(rec.data()), static_cast<DWORD>(rec.size()),
                           &written);
    return ok && written == rec.size();
  }
  // One whole job; every record must be taken.
  void Print(const std::vector<Record>& recs) {
    StartJob();
    for (size_t i = 0; i < recs.size(); ++i) EXPECT_TRUE(Write(recs[i])) << "record " << i;
    EXPECT_TRUE(EndDocPrinter(printer_));
  }
  std::string TakePort() {
    std::string bytes = ReadHostFile(HostPath(port_));
    std::filesystem::remove(HostPath(port_));
    return bytes;
  }

  zttest::TempMachine machine_;
  const WCHAR* port_ = u"C:\\PORTS\\road.prn";
  HANDLE printer_ = nullptr;
  std::string tempDir_;
};

TEST_F(SpoolRoad, JobsReachThePortInTheirOutputOrder) {
  for (const OrderCase& c : OrderCases()) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.pages << " pages");
    Print(Job(c.mode, c.pages, c.copies));
    EXPECT_EQ(TakePort(), c.expected);
  }
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);
}

TEST_F(SpoolRoad, AFormWrittenByOneJobIsInsertedByTheNext) {
  ASSERT_TRUE(CreateDirectoryW(u"C:\\FORMS", nullptr));
  const WCHAR* form = u"C:\\FORMS\\Logo.qmr";
  Print(FormRegistration(form, "FORM-BYTES"));
  EXPECT_EQ(TakePort(), "");

  Print(JobWithForm(SPL_OUT_BOOKLET, form, 10));
  EXPECT_EQ(TakePort(), "<H>mct FORM-BYTES mce" + Page(1) + Page(2) + "<T>");
}

TEST_F(SpoolRoad, BadRecordsFailTheirWriteAndTheSpoolerGoesOn) {
  StartJob();
  EXPECT_TRUE(Write(Open(SPL_OUT_REVERSE)));
  EXPECT_FALSE(Write(Record{SPL_CMD_DATA, 4, 0xFF, 0x7F, 'x'}));   // length past the buffer
  EXPECT_FALSE(Write(Record{SPL_CMD_DATA, 250, 1, 0, 'x'}));       // payload offset past it
  EXPECT_FALSE(Write(Record{SPL_CMD_SECTION}));                   // truncated
  EXPECT_TRUE(Write(Record{0xEE, 4, 0, 0}));                       // unknown: ignored
  EXPECT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(TakePort(), "");
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);

  Print(Job(SPL_OUT_REVERSE, 2));
  EXPECT_EQ(TakePort(), "<H>" + Page(2) + Page(1) + "<T>");
}

TEST_F(SpoolRoad, APortThatRefusesBytesFailsTheJob) {
  std::filesystem::create_directories(std::filesystem::path(HostPath(port_)).parent_path());
  std::ofstream(HostPath(port_)) << "";
  ASSERT_TRUE(SetFileAttributesW(port_, FILE_ATTRIBUTE_READONLY));

  // Stored: the OUTPUT record reports that the job did not reach the port.
  std::vector<Record> recs = Job(SPL_OUT_REVERSE, 2);
  StartJob();
  for (size_t i = 0; i + 2 < recs.size(); ++i) EXPECT_TRUE(Write(recs[i]));
  EXPECT_FALSE(Write(Control(SPL_CMD_OUTPUT)));
  EXPECT_TRUE(Write(Control(SPL_CMD_CLOSE)));
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // Passed straight through: the first DATA record fails.
  StartJob();
  EXPECT_TRUE(Write(Open(SPL_OUT_DIRECT)));
  EXPECT_TRUE(Write(Section(SPL_SEC_JOB_HEADER)));
  EXPECT_FALSE(Write(Data("<H>")));
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(ReadHostFile(HostPath(port_)), "");
}

TEST_F(SpoolRoad, ClosingThePrinterMidJobEndsTheHooksJob) {
  StartJob();
  EXPECT_TRUE(Write(Open(SPL_OUT_BOOKLET)));
  EXPECT_TRUE(Write(Section(SPL_SEC_JOB_HEADER)));
  EXPECT_TRUE(Write(Data("<H>")));
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 1);
  EXPECT_TRUE(ClosePrinter(printer_));
  printer_ = nullptr;
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);
}

TEST_F(SpoolRoad, AbortPrinterEndsTheJob) {
  StartJob();
  EXPECT_TRUE(Write(Open(SPL_OUT_REVERSE)));
  EXPECT_TRUE(AbortPrinter(printer_));
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);
  Record rec = Data("x");
  DWORD written = 0;
  EXPECT_FALSE(WritePrinter(printer_, rec.data(), 5, &written));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SPL_NO_STARTDOC));
}

TEST_F(SpoolRoad, WithoutAHookBytesGoStraightToThePort) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"SPLUserModePrinterDriver")),
            static_cast<DWORD>(ERROR_SUCCESS));
  StartJob();
  char a[] = "raw ", b[] = "bytes";
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(printer_, a, 4, &written));
  EXPECT_EQ(written, 4u);
  EXPECT_TRUE(EngWritePrinter(printer_, b, 5, &written));
  EXPECT_TRUE(EndDocPrinter(printer_));
  EXPECT_EQ(TakePort(), "raw bytes");
}

TEST_F(SpoolRoad, AJobNeedsItsHookModule) {
  SetHook(u"MISSING.DLL");
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"road test"), nullptr, nullptr};
  EXPECT_EQ(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  DWORD written = 0;
  char byte = 0;
  EXPECT_FALSE(WritePrinter(printer_, &byte, 1, &written));
}

}  // namespace
