// `zt735 install` run as a user runs it, each call its own process on one
// machine root; the test then looks at that machine itself.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fifo_reader.h"
#include "support/machine.h"
#include "support/wait.h"
#include "tools/zt_run.h"
#include "win/kernel32.h"
#include "win/platctl.h"
#include "win/winspool.h"

namespace {

using zttest::RunZt;
using zttest::ZtResult;

// The port of a printer on the test's machine, or "<none>" when it does not open.
std::u16string PortOf(const char16_t* printer) {
  HANDLE h = nullptr;
  if (!OpenPrinterW(const_cast<LPWSTR>(printer), &h, nullptr)) return u"<none>";
  DWORD needed = 0;
  GetPrinterW(h, 2, nullptr, 0, &needed);
  std::vector<uint64_t> buf((needed + 7) / 8);
  std::u16string port = u"<none>";
  if (GetPrinterW(h, 2, reinterpret_cast<LPBYTE>(buf.data()), needed, &needed))
    port = reinterpret_cast<PRINTER_INFO_2W*>(buf.data())->pPortName;
  ClosePrinter(h);
  return port;
}

TEST(Install, AddsThePrinterAndCopiesTheModules) {
  zttest::TempMachine m(false);
  ZtResult r = RunZt(m, {"install", "--printer", "ZD Office"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("installed"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty()) << r.out;  // stdout carries data only

  const std::string dir = m.path("C/WINNT/system32/spool/drivers/w32x86/2/");
  for (const char* module : {"ZT735UI1.DLL", "ZT735DD1.DLL", "ZT735UM1.DLL", "ZT735SR1.DLL"}) {
    EXPECT_EQ(std::filesystem::file_size(dir + module),
              std::filesystem::file_size(std::string(ZT_BIN_DIR) + "/" + module))
        << module;
  }
  // The registry written by the zt735 process is what this process reads.
  EXPECT_EQ(PortOf(u"zd office"), u"C:\\PORTS\\ZD Office.prn");

  // When the user-interface module handles printer events, it has stored the
  // spooler-side module's name in the printer's data.
  HMODULE ui = LoadLibraryW(u"ZT735UI1.DLL");
  ASSERT_NE(ui, nullptr);
  bool handlesEvents = GetProcAddress(ui, "DrvPrinterEvent") != nullptr;
  FreeLibrary(ui);
  if (handlesEvents) {
    HANDLE h = nullptr;
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"ZD Office"), &h, nullptr));
    char16_t name[64] = u"";
    DWORD type = 0, needed = 0;
    EXPECT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"SPLUserModePrinterDriver"), &type,
                              reinterpret_cast<LPBYTE>(name), sizeof name, &needed),
              DWORD(ERROR_SUCCESS));
    EXPECT_EQ(std::u16string(name), u"ZT735UM1.DLL");
    ClosePrinter(h);
  }
}

TEST(Install, KeepsAnExistingPrinter) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD", "--port", "D:\\jobs\\zd.prn"}).status, 0);
  ZtResult again = RunZt(m, {"install", "--printer", "zd", "--port", "C:\\other.prn"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_NE(again.err.find("exists already"), std::string::npos) << again.err;
  EXPECT_EQ(PortOf(u"ZD"), u"D:\\jobs\\zd.prn");
}

// Stored default settings that are no DEVMODE of this driver (2615 zero
// bytes, or a value of another size: cut, grown, empty): `printers` says so,
// and each command that starts from them says so and puts the driver's
// defaults in their place, as the driver does when it reads them.
TEST(Install, DamagedStoredDefaultSettingsAreSaidAndReplaced) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  std::ofstream(m.path("copies.txt")) << "page 100\ntype 103 2\nok\n";
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"ZD"), &h, &admin));
  std::vector<BYTE> good(2615), grown;
  DWORD type = 0, needed = 0;
  ASSERT_EQ(GetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), &type, good.data(), 2615, &needed), DWORD(ERROR_SUCCESS));
  grown = good;
  grown.resize(good.size() + 100 * 1024, 0x5A);
  ClosePrinter(h);
  struct Case {
    std::vector<BYTE> value;
    std::vector<std::string> args;
  };
  auto cut = [&](size_t n) { return std::vector<BYTE>(good.begin(), good.begin() + static_cast<long>(n)); };
  const Case cases[] = {
      {std::vector<BYTE>(2615, 0), {"print", "--printer", "ZD", "-o", m.path("job.prn")}},
      {cut(1000), {"print", "--printer", "ZD", "-o", m.path("job.prn")}},
      {cut(1307), {"install", "--printer", "ZD"}},
      {cut(10), {"defaults", "--printer", "ZD"}},
      {{}, {"devmode", "--printer", "ZD", "-o", m.path("zd.dm")}},
      {grown, {"library", "save", "--printer", "ZD", "entry"}},
      {cut(0), {"settings", "export", "--printer", "ZD", m.path("zd.pvx")}},
      {cut(220), {"sheet", "--printer", "ZD", "--script", m.path("copies.txt"), "--store"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + std::to_string(c.value.size()) + " bytes");
    ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"ZD"), &h, &admin));
    ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, const_cast<BYTE*>(c.value.data()),
                              static_cast<DWORD>(c.value.size())),
              DWORD(ERROR_SUCCESS));
    ClosePrinter(h);
    EXPECT_NE(RunZt(m, {"printers"}).out.find("\tdamaged: its stored default settings are no DEVMODE of this driver"),
              std::string::npos);
    ZtResult r = RunZt(m, c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("zt735 " + c.args[0] + ": the stored default settings of \"ZD\" were damaged (they were no "
                         "DEVMODE of this driver) and are replaced by the driver's defaults"),
              std::string::npos)
        << r.err;
    EXPECT_NE(RunZt(m, {"printers"}).out.find("\tready\n"), std::string::npos);
  }
  EXPECT_NE(RunZt(m, {"defaults", "--printer", "ZD"}).out.find("(Copies): 2"), std::string::npos)
      << "the sheet stored what it was given";
}

// Damaged stored default settings of a printer whose print system keeps them
// as its default DEVMODE too are put back from that copy: nothing the person
// stored is lost.
TEST(Install, DamagedStoredDefaultSettingsComeBackFromThePrintSystemsCopy) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  ASSERT_EQ(RunZt(m, {"defaults", "--printer", "ZD", "--set", "Copies=3"}).status, 0);
  HANDLE h = nullptr;
  PRINTER_DEFAULTSW admin{nullptr, nullptr, PRINTER_ALL_ACCESS};
  ASSERT_TRUE(OpenPrinterW(const_cast<LPWSTR>(u"ZD"), &h, &admin));
  std::vector<BYTE> zeros(2615, 0);
  ASSERT_EQ(SetPrinterDataW(h, const_cast<LPWSTR>(u"TAMOR NT"), REG_BINARY, zeros.data(), 2615), DWORD(ERROR_SUCCESS));
  ClosePrinter(h);
  ZtResult r = RunZt(m, {"defaults", "--printer", "ZD"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("were damaged (they were no DEVMODE of this driver) and are replaced by the copy the print "
                       "system keeps for applications"),
            std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("(Copies): 3"), std::string::npos) << r.out;
}

// A FIFO as the port: each job goes whole to the program that reads it, and
// nothing opens it before the job is there (which would end the reader's
// input with an empty read).
TEST(Install, AFifoPortTakesAJobToItsReader) {
  zttest::TempMachine m(false);
  const std::string fifo = m.path("printer.fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ZtResult r = RunZt(m, {"install", "--printer", "F", "--port", fifo});
  ASSERT_EQ(r.status, 0) << r.err;
  zttest::FifoReader reader(fifo);
  r = RunZt(m, {"print", "--printer", "F"});
  const std::string got = reader.Finish();
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(got.rfind("\x1B%-12345X@PJL", 0), 0u) << got.size() << " bytes";
  EXPECT_NE(got.find("\x1B%-12345X", 10), std::string::npos) << "the job is whole";
}

// A port that cannot take a job fails the print at once with its own
// reason: a device node that no driver serves, a port file replaced by a
// folder after the install.
TEST(Install, APortThatCannotTakeAJobSaysWhy) {
  zttest::TempMachine m(false);
  const std::string dev = m.path("nodriver"), folder = m.path("p.prn");
  // Major 240 is one of those kept for local use, which no driver here serves.
  if (mknod(dev.c_str(), S_IFCHR | 0666, makedev(240, 7)) != 0)
    GTEST_SKIP() << "mknod is not permitted here: " << std::strerror(errno);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "D", "--port", dev}).status, 0);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "F", "--port", folder}).status, 0);
  std::filesystem::remove(folder);
  std::filesystem::create_directory(folder);
  const auto start = std::chrono::steady_clock::now();
  ZtResult r = RunZt(m, {"print", "--printer", "D"});
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << "no wait for a reader";
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the device does not work"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("nothing was written to " + dev), std::string::npos) << "it took nothing: " << r.err;
  EXPECT_EQ(r.err.find("stays with it"), std::string::npos) << r.err;
  r = RunZt(m, {"print", "--printer", "F"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("the port " + folder + " of \"F\" cannot take jobs: it is a folder"), std::string::npos)
      << r.err;
}

// A pipe's reader that quits early: the job fails, and says how many of its
// bytes the reader read (bytes did go), never that nothing was written;
// also a job small enough for the pipe to take it whole at once.
TEST(Install, AFifoWhoseReaderQuitsSaysWhatWent) {
  zttest::TempMachine m(false);
  const std::string fifo = m.path("printer.fifo"), doc = m.path("ramp.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "F", "--port", fifo}).status, 0);
  std::ofstream(doc) << "page\nimage 0 0 400 400 2000 2000\n";  // a job larger than a pipe holds
  for (const std::vector<std::string>& print : {std::vector<std::string>{"print", "--printer", "F", doc},
                                                std::vector<std::string>{"print", "--printer", "F"}}) {
    SCOPED_TRACE(print.size() == 4 ? "a large job" : "the sample page");
    ssize_t got = -1;
    std::thread reader([&] {
      const int fd = open(fifo.c_str(), O_RDONLY);
      char buf[100];
      if (fd >= 0 && (got = read(fd, buf, sizeof buf)) >= 0) close(fd);
    });
    ZtResult r = RunZt(m, print);
    const int wake = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);  // a reader no job came to
    if (wake >= 0) close(wake);
    reader.join();
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the pipe has been closed"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("the job failed as it went to " + fifo + ": " + std::to_string(got) + " of its "),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("nothing was written"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("appended"), std::string::npos) << r.err;
  }
}

// A reader that keeps the pipe open without reading is waited for as long
// as it does, but a person can interrupt the wait: the command then says
// that the job waits in the pipe, and its reader then reads it whole.
TEST(Install, AnInterruptedWaitForAFifoReaderSaysWhatWaitsInThePipe) {
  zttest::TempMachine m(false);
  const std::string fifo = m.path("printer.fifo"), err = m.path("err.txt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "F", "--port", fifo}).status, 0);
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = zttest::SpawnZt(m, {"print", "--printer", "F"}, -1, -1, errFd);
  close(errFd);
  const int in = open(fifo.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(in, 0);
  int unread = 0;
  ASSERT_TRUE(zttest::WaitUntil([&] { return ioctl(in, FIONREAD, &unread) == 0 && unread > 0; }));
  // Once: one that comes while the job is written ends the wait too.
  kill(pid, SIGINT);
  int status = -1;
  const bool ended = zttest::WaitUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) kill(pid, SIGKILL);
  ASSERT_TRUE(ended) << "the wait went on";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  ASSERT_EQ(ioctl(in, FIONREAD, &unread), 0);
  std::string job;
  char buf[65536];
  for (ssize_t n; (n = read(in, buf, sizeof buf)) > 0;) job.append(buf, static_cast<size_t>(n));
  close(in);
  EXPECT_EQ(job.size(), static_cast<size_t>(unread));
  EXPECT_EQ(job.rfind("\x1B%-12345X@PJL", 0), 0u) << "the job is whole in the pipe";
  const std::string said = zttest::ReadWholeFile(err);
  EXPECT_NE(said.find("interrupted (Interrupt); the job failed as it went to " + fifo + ": 0 of its " +
                      std::to_string(job.size()) + " bytes reached it, and " + std::to_string(job.size()) +
                      " more wait in the pipe for the program reading it"),
            std::string::npos)
      << said;
}

TEST(Install, RefusesBadArguments) {
  zttest::TempMachine m(false);
  ZtResult help = RunZt(m, {"install", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--printer NAME"), std::string::npos);

  std::filesystem::create_directory(m.path("jobs"));
  std::ofstream(m.path("file")) << "not a folder";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  };
  const Case cases[] = {
      {{"install", "--printer", "P", "--port", m.path("jobs")}, 1, "the port '" + m.path("jobs") + "' cannot take its jobs: it is a folder"},
      {{"install", "--printer", "P", "--port", "C:\\WINNT"}, 1, "cannot take its jobs: it is a folder"},
      {{"install", "--printer", "P", "--port", m.path("file/p.prn")}, 1, m.path("file") + " is not a folder"},
      {{"install"}, 2, "--printer is required"},
      {{"install", "--printer"}, 2, "NAME missing"},
      {{"install", "--printer", "A", "--colour"}, 2, "unknown option '--colour'"},
      {{"install", "--printer", "a,b"}, 2, "must not hold '\\' or ','"},
      {{"install", "--printer", std::string(221, 'x')}, 2, "at most 220 characters, not 221"},
      {{"install", "--printer", "P", "--port", "C:\\bad|name.prn"}, 1, "is not a valid path"},
      {{"install", "--printer", "P\xFF\xFE"}, 2, "must be UTF-8 text"},
      {{"install", "--printer", "P", "--port", "C:\\" + std::string(248, 'p')}, 1, "is too long for this system"},
  };
  for (const auto& c : cases) {
    ZtResult r = RunZt(m, c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  EXPECT_EQ(PortOf(u"P"), u"<none>");
  EXPECT_EQ(PortOf(u"A"), u"<none>");
}

// The front end's linked dialogs take their templates from the installed
// module: a module of another build is refused, with what mends it, and the
// install of this build mends it.
TEST(Install, TheLinkedDialogsRefuseAModuleOfAnotherBuild) {
  zttest::TempMachine m(false);
  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  const std::string ui = m.path("C/WINNT/system32/spool/drivers/w32x86/2/ZT735UI1.DLL");
  std::filesystem::copy_file(std::string(ZT_BIN_DIR) + "/ZTTESTRES.DLL", ui,
                             std::filesystem::copy_options::overwrite_existing);
  const std::vector<std::string> preview = {"preview", "--printer", "ZD", "--layout", "-o", m.path("layout.png")};
  ZtResult refused = RunZt(m, preview);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the installed ZT735UI1.DLL is of another build than this zt735"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("zt735 install --printer \"ZD\""), std::string::npos) << refused.err;
  EXPECT_TRUE(refused.out.empty()) << refused.out;

  ASSERT_EQ(RunZt(m, {"install", "--printer", "ZD"}).status, 0);
  ZtResult mended = RunZt(m, preview);
  EXPECT_EQ(mended.status, 0) << mended.err;
}

// Names far longer in bytes than in characters (each of these takes three
// bytes in a host file name): the port, its journal and the library folder
// of the printer get names the host takes, cut and marked with a hash alike
// for every such printer, and the printer prints and saves library entries.
TEST(Install, APrinterWithALongJapaneseNamePrintsAndKeepsItsLibrary) {
  zttest::TempMachine m(false);
  std::string day;
  for (int i = 0; i < 83; ++i) day += "\xE6\x97\xA5";  // 日
  std::string longest;
  for (int i = 0; i < 220; ++i) longest += "\xE5\x8D\xB0";  // 印
  const std::string page = m.path("page.txt");
  std::ofstream(page) << "page\nrect 0 0 100 100\n";
  for (const std::string& name : {day, longest, longest.substr(0, 219 * 3) + "x"}) {
    ZtResult installed = RunZt(m, {"install", "--printer", name});
    ASSERT_EQ(installed.status, 0) << installed.err;
    ZtResult printed = RunZt(m, {"print", "--printer", name, page});
    EXPECT_EQ(printed.status, 0) << printed.err;
    ZtResult saved = RunZt(m, {"library", "save", "--printer", name, "entry"});
    EXPECT_EQ(saved.status, 0) << saved.err;
    ZtResult listed = RunZt(m, {"library", "list", "--printer", name});
    EXPECT_NE(listed.out.find("entry\t"), std::string::npos) << listed.out << listed.err;
  }
  // Every file name below the root fits, and each printer has a port and a folder of its own.
  size_t ports = 0;
  for (const auto& f : std::filesystem::recursive_directory_iterator(m.root())) {
    EXPECT_LE(f.path().filename().string().size(), 255u) << f.path();
    ports += f.path().extension() == ".prn";
  }
  EXPECT_EQ(ports, 3u);
  size_t folders = 0;
  for (const auto& f : std::filesystem::directory_iterator(m.path("C/ZT735 Library"))) folders += f.is_directory();
  EXPECT_EQ(folders, 3u);
}

}  // namespace
