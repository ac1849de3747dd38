// Jobs through the stand-in spooler: StartDocPrinterW/WritePrinter/EndDocPrinter
// on a printer whose output hook is the built ZT735UM1.DLL.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fifo_reader.h"
#include "support/wait.h"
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
  // The port made a pipe (FIFO) that the spooler writes without the output hook.
  void MakePortAPipe(std::string& fifo) {
    ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"SPLUserModePrinterDriver")),
              static_cast<DWORD>(ERROR_SUCCESS));
    fifo = HostPath(port_);
    std::filesystem::create_directories(std::filesystem::path(fifo).parent_path());
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  }

  DWORD StartJob() {
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"road test"), nullptr, nullptr};
    const DWORD id = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    EXPECT_NE(id, 0u) << "error " << GetLastError();
    return id;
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

// A port that is a pipe (FIFO) is written as a device: one open, the job,
// one close, for the program that reads it; with no reader the job waits a
// while and then fails with ERROR_NOT_READY, never hanging, and the pipe is
// never opened for reading, which would end a reader's input. A reader that
// opened it is waited for as long as it keeps it open, however long it
// pauses; a job that its reader left unread fails, and what it read is known.
TEST_F(SpoolRoad, APipeAsPortGoesToItsReaderOrFailsWithoutOne) {
  std::string fifo;
  ASSERT_NO_FATAL_FAILURE(MakePortAPipe(fifo));
  DWORD id = 0;
  auto job = [&] {
    id = StartJob();
    char bytes[] = "a job for the pipe";
    DWORD written = 0;
    EXPECT_TRUE(WritePrinter(printer_, bytes, sizeof bytes - 1, &written));
    return EndDocPrinter(printer_);
  };
  PlatSetPortReaderWait(100);
  EXPECT_FALSE(job());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));

  PlatSetPortReaderWait(60000);
  zttest::FifoReader reader(fifo);
  EXPECT_TRUE(job()) << GetLastError();
  EXPECT_EQ(reader.Finish(), "a job for the pipe");

  // The pipe takes a small job whole at once; it is delivered only when its
  // reader read it: one that pauses far past the wait for a reader to come
  // and then reads gets it all. One that reads 5 bytes and quits fails the
  // job, and so does one that pauses and then quits, but only then.
  PlatSetPortReaderWait(100);
  zttest::FifoReader slow(fifo, std::chrono::milliseconds(2000));
  EXPECT_TRUE(job()) << GetLastError();
  EXPECT_EQ(slow.Finish(), "a job for the pipe");
  std::thread quitter([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char five[5];
    if (fd >= 0 && read(fd, five, sizeof five) >= 0) close(fd);
  });
  EXPECT_FALSE(job());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  quitter.join();
  PLAT_JOB_DELIVERY went{};
  ASSERT_TRUE(PlatJobDelivery(id, &went));
  EXPECT_EQ(went.taken, 5u);
  EXPECT_EQ(went.inPipe, 0u) << "its reader is gone";
  EXPECT_TRUE(went.known);
  zttest::FifoReader holder(fifo, std::chrono::milliseconds(2000), zttest::FifoReader::Then::Quit);
  EXPECT_FALSE(job());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  EXPECT_TRUE(holder.closed()) << "the job failed while its reader still had the pipe open";
  EXPECT_EQ(holder.Finish(), "");
  PlatSetPortReaderWait(30000);
  struct stat st {};
  ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A device node that no driver serves fails the job at once with its own
// reason, not after the wait a pipe gets for its reader.
TEST_F(SpoolRoad, ADeviceWithoutADriverFailsAtOnce) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"SPLUserModePrinterDriver")),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::string dev = HostPath(port_);
  std::filesystem::create_directories(std::filesystem::path(dev).parent_path());
  std::filesystem::remove(dev);
  // Major 240 is one of those kept for local use, which no driver here serves.
  if (mknod(dev.c_str(), S_IFCHR | 0666, makedev(240, 7)) != 0)
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
  PlatSetPortReaderWait(60000);
  StartJob();
  char bytes[] = "a job for no device";
  DWORD written = 0;
  EXPECT_TRUE(WritePrinter(printer_, bytes, sizeof bytes - 1, &written));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_GEN_FAILURE));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  PlatSetPortReaderWait(30000);
  struct stat st {};
  ASSERT_EQ(lstat(dev.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node stays what it is";
}

// Bytes of a job several spool buffers long, written as the driver does (a
// few kilobytes at a time) and once as one big block.
std::string BigJob() {
  std::string bytes(3 * 1024 * 1024 + 123, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
  return bytes;
}

bool WriteJob(HANDLE printer, const std::string& bytes) {
  const size_t big = 1024 * 1024 + 5;
  for (size_t at = 0; at < bytes.size();) {
    const size_t n = std::min(at == 8 * 4092 ? big : 4092, bytes.size() - at);
    DWORD written = 0;
    if (!WritePrinter(printer, const_cast<char*>(bytes.data() + at), static_cast<DWORD>(n), &written) ||
        written != n)
      return false;
    at += n;
  }
  return true;
}

TEST_F(SpoolRoad, ALongJobArrivesWholeAtThePortAndInAFile) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"SPLUserModePrinterDriver")),
            static_cast<DWORD>(ERROR_SUCCESS));
  const std::string bytes = BigJob();
  const WCHAR* file = u"C:\\OUT\\long.prn";
  std::filesystem::create_directories(std::filesystem::path(HostPath(file)).parent_path());
  for (const WCHAR* output : {static_cast<const WCHAR*>(nullptr), file}) {
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"long"), const_cast<LPWSTR>(output), nullptr};
    const DWORD job = StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc));
    ASSERT_NE(job, 0u);
    EXPECT_TRUE(WriteJob(printer_, bytes));
    EXPECT_TRUE(EndDocPrinter(printer_));
    EXPECT_EQ(PlatJobBytes(job), bytes.size());
    PLAT_JOB_DELIVERY went{};
    ASSERT_TRUE(PlatJobDelivery(job, &went));
    EXPECT_EQ(went.taken, bytes.size());
    const std::string got = output ? ReadHostFile(HostPath(output)) : TakePort();
    EXPECT_EQ(got.size(), bytes.size());
    EXPECT_TRUE(got == bytes) << (output ? "file" : "port");
  }
  // Aborted part way, with buffers already written: nothing stays behind.
  std::filesystem::remove(HostPath(file));
  DOC_INFO_1W doc{const_cast<LPWSTR>(u"long"), const_cast<LPWSTR>(file), nullptr};
  ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
  EXPECT_TRUE(WriteJob(printer_, bytes.substr(0, 2 * 1024 * 1024)));
  EXPECT_TRUE(AbortPrinter(printer_));
  EXPECT_FALSE(std::filesystem::exists(HostPath(file)));
  EXPECT_EQ(CountFiles(std::filesystem::path(HostPath(file)).parent_path().string(), "long.prn.new"), 0);
}

// A job larger than a pipe holds, whose reader quits part way: the write
// that finds no reader fails the job with ERROR_BROKEN_PIPE (the process,
// which does not ignore SIGPIPE, lives on), and the bytes the reader read
// are known.
TEST_F(SpoolRoad, ALongJobWhoseReaderQuitsSaysWhatItRead) {
  std::string fifo;
  ASSERT_NO_FATAL_FAILURE(MakePortAPipe(fifo));
  constexpr size_t kRead = 100000;
  std::thread quitter([&] {
    const int fd = open(fifo.c_str(), O_RDONLY);
    char buf[4096];
    for (size_t got = 0; fd >= 0 && got < kRead;) {
      const ssize_t n = read(fd, buf, std::min(sizeof buf, kRead - got));
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    if (fd >= 0) close(fd);
  });
  const DWORD id = StartJob();
  EXPECT_TRUE(WriteJob(printer_, BigJob()));
  EXPECT_FALSE(EndDocPrinter(printer_));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BROKEN_PIPE));
  quitter.join();
  PLAT_JOB_DELIVERY went{};
  ASSERT_TRUE(PlatJobDelivery(id, &went));
  EXPECT_TRUE(went.known);
  EXPECT_EQ(went.taken, kRead);
  EXPECT_EQ(went.inPipe, 0u);
}

// A destination that stops taking bytes part way (here: the file size limit)
// fails the job; a new file is not left behind, and a file that was there
// keeps what it had.
TEST_F(SpoolRoad, AJobCutShortByTheDiskLeavesNothingBehind) {
  ASSERT_EQ(DeletePrinterDataW(printer_, const_cast<LPWSTR>(u"SPLUserModePrinterDriver")),
            static_cast<DWORD>(ERROR_SUCCESS));
  const WCHAR* file = u"C:\\OUT\\cut.prn";
  const std::string host = HostPath(file);
  std::filesystem::create_directories(std::filesystem::path(host).parent_path());
  std::filesystem::remove(host);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldSignal = signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 1024 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  for (bool existed : {false, true}) {
    if (existed) std::ofstream(host) << "earlier job";
    DOC_INFO_1W doc{const_cast<LPWSTR>(u"cut"), const_cast<LPWSTR>(file), nullptr};
    ASSERT_NE(StartDocPrinterW(printer_, 1, reinterpret_cast<LPBYTE>(&doc)), 0u);
    const bool taken = WriteJob(printer_, BigJob());
    SetLastError(ERROR_SUCCESS);
    EXPECT_FALSE(taken && EndDocPrinter(printer_));
    if (taken) {
      EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    } else {
      EXPECT_TRUE(AbortPrinter(printer_));
    }
    EXPECT_EQ(std::filesystem::exists(host), existed);
    if (existed) {
      EXPECT_EQ(ReadHostFile(host), "earlier job");
    }
    EXPECT_EQ(CountFiles(std::filesystem::path(host).parent_path().string(), "cut.prn.new"), 0);
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldSignal);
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
