// The spooler-side module driven directly: command records in, port bytes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "spool/spljob.h"
#include "spool/splstore.h"
#include "support/machine.h"
#include "tests/spool/records.h"
#include "tests/spool/spool_files.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winsplp.h"

using namespace spltest;

namespace {

// Stands in for the port: keeps what it is given, up to `limit` bytes.
struct Sink {
  std::string bytes;
  size_t limit = SIZE_MAX;
  int callsAfterFull = 0;
};

BOOL SinkWrite(HANDLE h, LPVOID buf, DWORD cb, LPDWORD written) {
  auto* sink = static_cast<Sink*>(h);
  size_t room = sink->limit - std::min(sink->limit, sink->bytes.size());
  if (room == 0) ++sink->callsAfterFull;
  DWORD n = static_cast<DWORD>(std::min<size_t>(cb, room));
  sink->bytes.append(static_cast<const char*>(buf), n);
  *written = n;
  return TRUE;  // like a port that reports a short count
}

class SpoolModule : public ::testing::Test {
 protected:
  void SetUp() override {
    job_ = zt::spl::JobCreate(&sink_, 7, SinkWrite);
    ASSERT_NE(job_, nullptr);
    tempDir_ = TempDir();
  }
  void TearDown() override { DrvSplClose(job_); }

  BOOL Send(const Record& rec) {
    DWORD written = 12345;
    BOOL ok = DrvSplWritePrinter(job_, const_cast<uint8_t*>(rec.data()),
                                 static_cast<DWORD>(rec.size()), &written);
    EXPECT_EQ(written, ok ? rec.size() : 0u);
    return ok;
  }
  void SendAll(const std::vector<Record>& recs) {
    for (size_t i = 0; i < recs.size(); ++i) ASSERT_TRUE(Send(recs[i])) << "record " << i;
  }

  zttest::TempMachine machine_;
  Sink sink_;
  HANDLE job_ = nullptr;
  std::string tempDir_;
};

TEST_F(SpoolModule, WritesTheStoredJobInItsOutputOrder) {
  for (const OrderCase& c : OrderCases()) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.pages << " pages");
    sink_.bytes.clear();
    SendAll(Job(c.mode, c.pages, c.copies));
    EXPECT_EQ(sink_.bytes, c.expected);
  }
}

TEST_F(SpoolModule, DirectModePassesDataThroughAsItComes) {
  std::vector<Record> recs = Job(SPL_OUT_DIRECT, 2);
  recs.pop_back();  // CLOSE
  recs.pop_back();  // OUTPUT
  SendAll(recs);
  EXPECT_EQ(sink_.bytes, "<H>" + Page(1) + Page(2) + "<T>");
  ASSERT_TRUE(Send(Control(SPL_CMD_OUTPUT)));
  ASSERT_TRUE(Send(Control(SPL_CMD_CLOSE)));
  EXPECT_EQ(sink_.bytes, "<H>" + Page(1) + Page(2) + "<T>");
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);  // nothing was stored
}

// Page data that arrives in several runs (the cells of an N-up sheet, a page
// end written in two records, a job without header data whose first page
// starts at file offset 0) is written out whole and in arrival order.
TEST_F(SpoolModule, PagesKeepDataThatArrivedInSeveralRuns) {
  SendAll({Open(SPL_OUT_REVERSE), Section(SPL_SEC_PAGE_START), Data("a"), Section(SPL_SEC_PAGE_BODY),
           Data("b"), Section(SPL_SEC_PAGE_START), Data("c"), Section(SPL_SEC_PAGE_BODY), Data("d"),
           Section(SPL_SEC_PAGE_END), Data("e"), Data("f"), Section(SPL_SEC_PAGE_START), Data("g"),
           Section(SPL_SEC_PAGE_BODY), Data("h"), Section(SPL_SEC_PAGE_END), Data("i"),
           Section(SPL_SEC_PAGE_START), Data("open page without an end"), Section(SPL_SEC_JOB_TRAILER),
           Data("t"), Control(SPL_CMD_OUTPUT), Control(SPL_CMD_CLOSE)});
  EXPECT_EQ(sink_.bytes, "ghiabcdeft");
}

TEST_F(SpoolModule, MalformedRecordsAreRefusedAndLeaveTheJobIntact) {
  SendAll({Open(SPL_OUT_REVERSE), Section(SPL_SEC_JOB_HEADER), Data("<H>")});

  auto raw = [](std::initializer_list<uint8_t> b) { return Record(b); };
  Record oversized = raw({SPL_CMD_DATA, 4, 100, 0, 'x', 'y'});
  Record offsetInHeader = raw({SPL_CMD_DATA, 2, 4, 0, 'x', 'y', 'z', 'w'});
  Record offsetPastEnd = raw({SPL_CMD_DATA, 200, 1, 0, 'x'});
  Record emptyData = raw({SPL_CMD_DATA, 4, 0, 0});
  Record shortSection = raw({SPL_CMD_SECTION, 6, 0, 0, 3});
  Record truncatedHeader = raw({SPL_CMD_DATA, 4, 1});
  Record truncatedOpen = Open(SPL_OUT_DIRECT);
  truncatedOpen.resize(100);
  for (const Record& bad :
       {oversized, offsetInHeader, offsetPastEnd, emptyData, shortSection, truncatedHeader, truncatedOpen}) {
    SCOPED_TRACE(testing::Message() << "record of " << bad.size() << " bytes, command " << int(bad[0]));
    EXPECT_FALSE(Send(bad));
  }
  DWORD written = 1;
  EXPECT_FALSE(DrvSplWritePrinter(job_, nullptr, 40, &written));
  EXPECT_EQ(written, 0u);

  // An unknown command is taken and ignored.
  EXPECT_TRUE(Send(raw({0x7F, 4, 0, 0})));

  std::vector<Record> rest = Job(SPL_OUT_REVERSE, 2);
  rest.erase(rest.begin(), rest.begin() + 3);  // OPEN, header section and data went above
  SendAll(rest);
  EXPECT_EQ(sink_.bytes, "<H>" + Page(2) + Page(1) + "<T>");
}

TEST_F(SpoolModule, RecordsThatNeedAJobStoreFailWithoutOne) {
  for (const Record& rec : {Section(SPL_SEC_PAGE_BODY), Data("x"), Control(SPL_CMD_OUTPUT),
                            Control(SPL_CMD_CLOSE), Control(SPL_CMD_INSERT_FILE)}) {
    EXPECT_FALSE(Send(rec)) << "command " << int(rec[0]);
  }
  EXPECT_TRUE(sink_.bytes.empty());
}

TEST_F(SpoolModule, TheTemporaryStoreIsRemovedWhenTheJobEnds) {
  SendAll({Open(SPL_OUT_BOOKLET), Section(SPL_SEC_JOB_HEADER), Data("<H>")});
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 1);
  SendAll({Open(SPL_OUT_BOOKLET), Section(SPL_SEC_JOB_HEADER), Data("<H2>")});  // a second OPEN
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 1);
  ASSERT_TRUE(Send(Control(SPL_CMD_CLOSE)));
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);

  // A stream cut off before its end: closing the handle removes the store.
  SendAll({Open(SPL_OUT_REVERSE), Section(SPL_SEC_PAGE_BODY), Data("cut")});
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 1);
  DrvSplClose(job_);
  job_ = nullptr;
  EXPECT_EQ(CountFiles(tempDir_, "spl"), 0);
  EXPECT_TRUE(sink_.bytes.empty());
}

TEST_F(SpoolModule, ARefusedPortWriteStopsTheOutputAndIsReported) {
  sink_.limit = 20;  // takes the header and part of the first page
  std::vector<Record> recs = Job(SPL_OUT_COLLATED, 3, /*copies=*/3);
  recs.pop_back();
  recs.pop_back();
  SendAll(recs);
  EXPECT_FALSE(Send(Control(SPL_CMD_OUTPUT)));
  EXPECT_EQ(sink_.bytes.size(), 20u);
  EXPECT_EQ(sink_.callsAfterFull, 0);  // no later part or copy was attempted
  EXPECT_TRUE(Send(Control(SPL_CMD_CLOSE)));

  // Passed straight through, the refused bytes fail their DATA record.
  sink_.bytes.clear();
  sink_.limit = 2;
  SendAll({Open(SPL_OUT_DIRECT), Section(SPL_SEC_JOB_HEADER)});
  EXPECT_FALSE(Send(Data("<H>")));
}

class SpoolForms : public SpoolModule {
 protected:
  void SetUp() override {
    SpoolModule::SetUp();
    ASSERT_TRUE(CreateDirectoryW(u"C:\\FORMS", nullptr));
  }
  const WCHAR* form_ = u"C:\\FORMS\\Logo.qmr";
};

TEST_F(SpoolForms, ARegisteredFormIsInsertedByTheNextJob) {
  SendAll(FormRegistration(form_, "FORM-BYTES"));
  EXPECT_TRUE(sink_.bytes.empty());
  EXPECT_EQ(ReadHostFile(HostPath(form_)), "FORM-BYTES");
  EXPECT_EQ(CountFiles(HostPath(u"C:\\FORMS"), "qmr"), 0);

  // A stored job inserts the form where its INSERT_FILE record stands.
  SendAll(JobWithForm(SPL_OUT_REVERSE, form_, 10));
  EXPECT_EQ(sink_.bytes, "<H>mct FORM-BYTES mce" + Page(2) + Page(1) + "<T>");
}

TEST_F(SpoolForms, AnUnfinishedRegistrationKeepsTheOldForm) {
  SendAll(FormRegistration(form_, "OLD"));
  SendAll({Open(SPL_OUT_DIRECT, 1, SPL_FILE_WRITE_FORM, form_), Section(SPL_SEC_JOB_HEADER),
           Data("NEW, cut off")});
  DrvSplClose(job_);
  job_ = nullptr;
  EXPECT_EQ(ReadHostFile(HostPath(form_)), "OLD");
  EXPECT_EQ(CountFiles(HostPath(u"C:\\FORMS"), "qmr"), 0);
}

TEST_F(SpoolForms, InsertingAMissingFormFails) {
  SendAll({Open(SPL_OUT_DIRECT, 1, SPL_FILE_READ_FORM, u"C:\\FORMS\\None.qmr"),
           Section(SPL_SEC_JOB_HEADER)});
  EXPECT_FALSE(Send(Control(SPL_CMD_INSERT_FILE)));
  SendAll({Open(SPL_OUT_DIRECT), Section(SPL_SEC_JOB_HEADER)});  // a job without a form
  EXPECT_FALSE(Send(Control(SPL_CMD_INSERT_FILE)));
}

// Whatever path a job's OPEN record names, the module writes and reads form
// files only of the driver's places: a form elsewhere is one that cannot be
// made or opened.
TEST_F(SpoolForms, FormPathsOutsideTheDriversPlacesAreNeitherWrittenNorRead) {
  const std::string outside = machine_.path("outside");
  std::filesystem::create_directory(outside);
  const std::string victim = outside + "/victim.qmr";
  std::ofstream(victim, std::ios::binary) << "PRECIOUS";
  WCHAR win[MAX_PATH] = {};
  ASSERT_GT(PlatHostPathToWin(victim.c_str(), win, MAX_PATH), 0u);  // Z:\...\victim.qmr
  std::u16string slashes = win;
  for (char16_t& c : slashes)
    if (c == u'\\') c = u'/';
  std::filesystem::create_directory(HostPath(u"C:\\FORMS\\sub"));
  for (const std::u16string& path :
       {std::u16string(win), slashes, u"\\\\?\\" + std::u16string(win), std::u16string(u"C:\\FORMS\\sub\\..\\Logo.qmr"),
        std::u16string(u"C:\\FORMS\\NUL.qmr"), std::u16string(u"C:\\FORMS\\Logo.txt")}) {
    SCOPED_TRACE(std::string(path.begin(), path.end()));
    // Registration: nothing is written anywhere, and the job says so.
    bool allTaken = true;
    for (const Record& r : FormRegistration(path.c_str(), "FORM-BYTES")) allTaken = Send(r) && allTaken;
    EXPECT_FALSE(allTaken);
    EXPECT_EQ(ReadHostFile(victim), "PRECIOUS");
    EXPECT_EQ(CountFiles(outside, ""), 1);
    EXPECT_EQ(CountFiles(HostPath(u"C:\\FORMS"), ""), 1) << "only the folder 'sub'";
    // Printing with it: the file is not inserted.
    SendAll({Open(SPL_OUT_DIRECT, 1, SPL_FILE_READ_FORM, path.c_str(), 8), Section(SPL_SEC_JOB_HEADER)});
    EXPECT_FALSE(Send(Control(SPL_CMD_INSERT_FILE)));
    ASSERT_TRUE(Send(Control(SPL_CMD_CLOSE)));
    EXPECT_EQ(sink_.bytes.find("PRECIOUS"), std::string::npos);
  }
}

TEST(SpoolModuleHandles, ForeignHandlesAreLeftAlone) {
  uint32_t notAJob[4] = {0x12345678, 0, 0, 0};
  DrvSplClose(notAJob);
  DrvSplClose(nullptr);
  DWORD written = 0;
  Record rec = Control(SPL_CMD_OUTPUT);
  EXPECT_FALSE(DrvSplWritePrinter(notAJob, rec.data(), 4, &written));
  EXPECT_EQ(notAJob[0], 0x12345678u);
  EXPECT_TRUE(DrvSplStartPage(notAJob));
  EXPECT_TRUE(DrvSplEndPage(notAJob));
}

}  // namespace
