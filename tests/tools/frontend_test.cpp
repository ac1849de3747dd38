// The front end as users meet it: jobs that are never lost or torn, bounded
// input, and errors that say what is wrong. Each zt735 is its own process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "support/wait.h"
#include "tools/zt_run.h"
#include "win/kernel32.h"

namespace {

namespace fs = std::filesystem;
using zttest::ExitStatus;
using zttest::Has;
using zttest::ReadWholeFile;
using zttest::RunZt;
using zttest::ZtResult;

// Files below dir whose names hold `part` (spool files, partial copies).
std::vector<std::string> FilesWith(const std::string& dir, const std::string& part) {
  std::vector<std::string> found;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); it != fs::recursive_directory_iterator(); ++it)
    if (it->path().filename().string().find(part) != std::string::npos) found.push_back(it->path().string());
  return found;
}

class FrontEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    ZtResult r = RunZt(m, {"install", "--printer", "ZD"});
    ASSERT_EQ(r.status, 0) << r.err;
    port = m.path("C/PORTS/ZD.prn");
  }
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = m.path(name);
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A document of `pages` pages with some drawing on each.
  static std::string Pages(int pages) {
    std::string s;
    for (int i = 0; i < pages; ++i)
      s += "page\nfont 60 400 DejaVu Sans\ntext 300 300 page " + std::to_string(i + 1) +
           "\nbrush hatch cross 404040\nellipse 300 600 3000 3000\nimage 300 3200 256 64 3000 600\n";
    return s;
  }

  zttest::TempMachine m{false};
  std::string port;
};

TEST_F(FrontEnd, ParallelPrintsAppendWholeJobs) {
  const std::string doc = Write("doc.txt", Pages(3));
  ZtResult one = RunZt(m, {"print", "--printer", "ZD", "--title", "T", "-o", m.path("one.prn"), doc});
  ASSERT_EQ(one.status, 0) << one.err;
  const std::string job = ReadWholeFile(m.path("one.prn"));
  ASSERT_FALSE(job.empty());

  std::vector<pid_t> pids;
  for (int i = 0; i < 8; ++i) pids.push_back(zttest::SpawnZt(m, {"print", "--printer", "ZD", "--title", "T", doc}));
  for (pid_t pid : pids) EXPECT_EQ(ExitStatus(pid), 0);
  std::string all;
  for (int i = 0; i < 8; ++i) all += job;
  EXPECT_TRUE(ReadWholeFile(port) == all) << "the port holds " << ReadWholeFile(port).size() << " bytes, not 8 x "
                                          << job.size();
  EXPECT_TRUE(FilesWith(m.root(), ".SPL").empty());
}

TEST_F(FrontEnd, AnInterruptedJobLeavesNothing) {
  ASSERT_EQ(RunZt(m, {"print", "--printer", "ZD"}).status, 0);
  const std::string before = ReadWholeFile(port);
  const std::string doc = Write("long.txt", Pages(400));
  for (int sig : {SIGINT, SIGTERM}) {
    const int err = open(m.path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = zttest::SpawnZt(m, {"print", "--printer", "ZD", doc}, -1, -1, err);
    // Once pages of the job have reached its spool file, the signal comes.
    const std::string spool = m.path("C/WINNT/system32/spool/PRINTERS");
    EXPECT_TRUE(zttest::WaitUntil([&] {
      std::error_code ec;
      for (const std::string& f : FilesWith(spool, ".SPL"))
        if (fs::file_size(f, ec) > 0 && !ec) return true;
      return false;
    })) << "the job never reached the spooler";
    kill(pid, sig);
    EXPECT_EQ(ExitStatus(pid), 1) << strsignal(sig);
    close(err);
    EXPECT_NE(ReadWholeFile(m.path("err.txt")).find("interrupted"), std::string::npos) << ReadWholeFile(m.path("err.txt"));
    EXPECT_TRUE(ReadWholeFile(port) == before) << strsignal(sig);
    EXPECT_TRUE(FilesWith(m.root(), ".SPL").empty());
    EXPECT_TRUE(FilesWith(m.root(), ".new").empty());
  }
}

TEST_F(FrontEnd, AFailedJobLeavesTheOutputFileAsItWas) {
  const std::string out = Write("out.prn", "the old job");
  // The document fails on its second page, after the first was spooled.
  const std::string doc = Write("bad.txt", "page\nrect 0 0 100 100\npage\nrect 0 0 100\n");
  ZtResult r = RunZt(m, {"print", "--printer", "ZD", "-o", out, doc});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 4"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(out), "the old job");
  EXPECT_TRUE(FilesWith(m.root(), ".new").empty());
  // A full disk fails the job too.
  ZtResult full = RunZt(m, {"print", "--printer", "ZD", "-o", "/dev/full"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("disk is full"), std::string::npos) << full.err;
  // And a good job replaces the file.
  ASSERT_EQ(RunZt(m, {"print", "--printer", "ZD", "-o", out}).status, 0);
  EXPECT_EQ(ReadWholeFile(out).rfind("\x1b%-12345X", 0), 0u);
}

TEST_F(FrontEnd, EndlessOrBinaryInputIsRefusedWithBoundedMemory) {
  // 200 MB without a line end through a pipe: refused at the line limit.
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  const int err = open(m.path("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A child's peak counts the pages of this process it was forked with, which the cases run before
  // in this process may have made many: the peak of this process so far, in KiB.
  long ownPeak = 0;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) ownPeak = std::stol(line.substr(6));
  pid_t pid = zttest::SpawnZt(m, {"print", "--printer", "ZD", "-"}, pipeFds[0], -1, err);
  close(pipeFds[0]);
  signal(SIGPIPE, SIG_IGN);
  const std::string chunk(1 << 20, 'a');
  size_t sent = 0;
  for (int i = 0; i < 200; ++i) {
    ssize_t n = write(pipeFds[1], chunk.data(), chunk.size());
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  close(pipeFds[1]);
  rusage usage{};
  EXPECT_EQ(ExitStatus(pid, &usage), 1);
  close(err);
  EXPECT_NE(ReadWholeFile(m.path("err.txt")).find("line 1: longer than 65536 bytes"), std::string::npos)
      << ReadWholeFile(m.path("err.txt"));
  EXPECT_LT(sent, 200u << 20) << "the reader stopped at once";
  // Far below the stream, even with the sanitizers.
  EXPECT_LT(usage.ru_maxrss, std::max(ownPeak + 1024, 200L * 1024)) << "peak KiB";

  std::string binary = "page\n";
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>(i * 37);
  ZtResult r = RunZt(m, {"print", "--printer", "ZD", Write("bin.dat", binary)});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2, column 1: byte 0x00 is not UTF-8 text"), std::string::npos) << r.err;
}

TEST_F(FrontEnd, ErrorsSayWhatIsWrong) {
  // A port the machine marks read-only.
  ASSERT_EQ(RunZt(m, {"install", "--printer", "RO", "--port", "C:\\PORTS\\ro.prn"}).status, 0);
  ASSERT_EQ(RunZt(m, {"print", "--printer", "RO"}).status, 0);
  ASSERT_TRUE(SetFileAttributesW(u"C:\\PORTS\\ro.prn", FILE_ATTRIBUTE_READONLY));

  std::string poly = "polygon";
  for (int i = 0; i < 33; ++i) poly += " 1 2";
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"print", "--printer", "ZD", Write("empty.txt", "")}, 1, "the document is empty"},
      {{"print", "--printer", "ZD", Write("blank.txt", "\n# nothing\n")}, 1, "the document is empty"},
      {{"print", "--printer", "ZD", m.path("missing.txt")}, 1, "missing.txt: No such file or directory"},
      {{"print", "--printer", "ZD", Write("far.txt", "rect 0 0 1000000 5\n")}, 1,
       "line 1: the coordinate 1000000 is out of range (-999999 to 999999)"},
      {{"print", "--printer", "ZD", Write("word.txt", "moveto 1 x\n")}, 1, "the coordinate 'x' is not a whole number"},
      {{"print", "--printer", "ZD", Write("poly.txt", poly + "\n")},
       1, "at most 32 points"},
      {{"print", "--printer", "Nobody"}, 1, "no printer \"Nobody\": error 1801 (no such printer"},
      {{"print", "--printer", std::string(221, 'p')}, 2, "at most 220 characters"},
      {{"print", "--printer", "ZD", "-o", m.path("nofolder/x.prn")}, 1, "the folder " + m.path("nofolder") + " does not exist"},
      {{"caps", "--printer", "ZD", "--bogus", "papers"}, 2, "--bogus"},
      {{"print", "--printer", "RO"}, 1, "the port " + m.path("C/PORTS/ro.prn") + " of \"RO\" cannot be written: error 5 (access denied)"},
      {{"devmode", "--printer=ZD", "--set", "Copies"}, 2, "--set needs KEY=VALUE"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const Case& c : cases) runs.push_back(c.args);
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, cases[i].status) << cases[i].message;
    EXPECT_NE(results[i].err.find(cases[i].message), std::string::npos) << results[i].err;
  }
  // A root that does not exist is made only by install.
  const std::string typo = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.path("typo") + "' printers 2>/dev/null";
  EXPECT_EQ(WEXITSTATUS(std::system(typo.c_str())), 1);
  EXPECT_FALSE(fs::exists(m.path("typo")));
}

// What a message quotes cannot turn a line round, hide a character or flood
// the terminal: format characters and line separators escaped, a very long
// key cut to its head and tail; a path that a link leads out of the
// machine's root is named with that cause.
TEST_F(FrontEnd, MessagesShowWhatTheyQuoteSafely) {
  const std::string turned = "a\xE2\x80\xAE" "evil\xE2\x80\x8B" "x\xE2\x80\xA8y";  // U+202E, U+200B, U+2028
  const std::vector<ZtResult> r =
      zttest::RunZtAll(m, {{"settings", "list", "--printer", "ZD", turned},
                           {"devmode", "--printer", "ZD", "--set", std::string(100000, 'K') + "=1", "-o", m.path("x.dm")}});
  EXPECT_TRUE(Has(r[0].err, "unknown setting 'a\\u202Eevil\\u200Bx\\u2028y'")) << r[0].err;
  EXPECT_EQ(r[1].status, 1);
  EXPECT_LT(r[1].err.size(), 1000u) << r[1].err.substr(0, 1000);
  // The quoted key is one run: its first 160 characters (the quote among them) and its last 40.
  EXPECT_TRUE(Has(r[1].err, "unknown setting '" + std::string(159, 'K') + "...(99802 characters left out)..." +
                                std::string(39, 'K') + "' (see")) << r[1].err.substr(0, 1000);

  // The temporary folder and the port folder, links out of the root.
  const std::string outside = m.root() + "-outside";
  fs::create_directories(outside + "/ports");
  fs::remove_all(m.path("C/TEMP"));
  fs::create_directory_symlink(outside, m.path("C/TEMP"));
  fs::rename(m.path("C/PORTS"), m.path("ports.kept"));
  fs::create_directory_symlink(outside + "/ports", m.path("C/PORTS"));
  const std::string link = "error 1920 (a symbolic link leads it out of the machine's root)";
  const std::vector<ZtResult> links =
      zttest::RunZtAll(m, {{"settings", "export", "--printer", "ZD", m.path("x.pvx")},
                           {"library", "save", "--printer", "ZD", "e1"},
                           {"print", "--printer", "ZD"}});
  EXPECT_TRUE(Has(links[0].err, "the settings file cannot be written (C:\\TEMP\\x.pvx): " + link)) << links[0].err;
  EXPECT_TRUE(Has(links[1].err, "a scratch file of the temporary folder C:\\TEMP\\: " + link)) << links[1].err;
  EXPECT_TRUE(Has(links[2].err, "the port C:\\PORTS\\ZD.prn of \"ZD\" cannot be written: " + link)) << links[2].err;
  for (const ZtResult& run : links) EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(fs::is_empty(outside + "/ports"));
  fs::remove(m.path("C/TEMP"));
  fs::remove(m.path("C/PORTS"));
  fs::remove_all(outside);
}

// Errors that say what to do: a setting given without --set or several in
// one, a command's missing option with the help of that command, a script
// that cannot be read with the reason, a settings file given for a DEVMODE or
// a library entry with how to read it, a picture name of another format; a
// DEVMODE -o names is written beside --explain's list, and an imported file
// says the entry's name where the file carries its own.
TEST_F(FrontEnd, ErrorsSayWhatToDo) {
  const std::string doc = Write("doc.txt", "page\n");
  const std::string text = Write("letter.txt", "Hello,\nthis is no page script.\n");
  const std::string file = m.path("mine.pvx");
  ASSERT_EQ(RunZt(m, {"settings", "export", "--printer", "ZD", file}).status, 0);
  fs::copy_file(file, m.path("renamed.pvx"));
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
    std::string misleads = {};  // what the message must not say
  } cases[] = {
      {{"print", "--printer", "ZD", "Copies=3", doc}, 2, "'Copies=3' is no argument of its own: give a setting with --set Copies=3"},
      {{"print", "--printer", "ZD", "部数=3"}, 1, "cannot read 部数=3: No such file or directory; to change a setting, give --set 部数=3"},
      {{"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "Copies=3,lpOrientation=2"}, 1,
       "--set takes one setting; give each its own: --set Copies=3 --set lpOrientation=2"},
      {{"devmode", "--printer", "ZD", "-o", m.path("x.dm"), "--set", "Copies=2 Duplex_Check=on, lpOrientation=2"}, 1,
       "--set takes one setting; give each its own: --set Copies=2 --set Duplex_Check=on --set lpOrientation=2"},
      {{"--printr", "ZD", "print", doc}, 2,
       "zt735: unknown option '--printr' (did you mean '--printer'? it is an option of 'print': give it after the "
       "command (zt735 print --printer ...))"},
      {{"settings", "list"}, 2, "zt735 settings list: --printer is required\nRun 'zt735 settings list --help'"},
      {{"library", "save", "x"}, 2, "zt735 library save: --printer is required\nRun 'zt735 library save --help'"},
      {{"sheet", "--printer", "ZD", "--script", m.path("nosuch.txt")}, 1, "nosuch.txt: No such file or directory"},
      {{"print", "--printer", "ZD", "--library", file, "-o", m.path("x.prn")}, 1,
       "is a settings file: read it first: 'zt735 library import " + file + " --printer \"ZD\"'"},
      {{"print", "--printer", "ZD", "--devmode", file, "-o", m.path("x.prn")}, 1,
       "is a settings file, not a DEVMODE; read it first: 'zt735 library import " + file + " --printer \"ZD\"' keeps it "
       "in the printer's settings library for --library with its entry's name, and 'zt735 settings import --printer "
       "\"ZD\" " + file + " -o FILE.dm' makes a DEVMODE of it for --devmode"},
      {{"preview", "--printer", "ZD", "--layout", "-o", m.path("p.jpg")}, 2, "give a FILE.png name"},
      {{"show", "--printer", "ZD", "--sheet", "document", "-o", m.path("p.GIF")}, 2, "give a FILE.png name"},
      {{"devmode", "--printer", "ZD", "--set", "Copies=2", "--explain", "-o", m.path("explained.dm")}, 0, ""},
      {{"library", "import", m.path("renamed.pvx"), "--printer", "ZD"}, 0,
       "renamed.pvx imported as the entry \"mine\" (the name the file carries; recall it with --library \"mine\")"},
      // A value no choice names is refused before the driver asks about what the choice would change.
      {{"devmode", "--printer", "ZD", "--set", "lpStaple=左2箇所", "-o", m.path("x.dm")}, 1,
       "zt735 devmode: lpStaple: '左2箇所' is no value of it; it takes 2 (左上1か所), 3", "よろしいですか"},
      // What the device sheet refuses too is not sent there.
      {{"print", "--printer", "ZD", "--set", "lpPDLType=1", "-o", m.path("x.prn")}, 1,
       "lpPDLType=1 cannot be set: the Options page's language buttons change nothing", "defaults --set"},
      {{"--printer", "ZD", "print"}, 2,
       "zt735: '--printer' is an option of 'print': give it after the command (zt735 print --printer ...)"},
      {{"print", "--printer", "ZD", text, "-o", m.path("x.prn")}, 1,
       "line 1: unknown call 'Hello,' (a document is a page script: see \"Page scripts\" in docs/scripts.md)"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const Case& c : cases) runs.push_back(c.args);
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, cases[i].status) << cases[i].message << results[i].err;
    EXPECT_TRUE(Has(results[i].err, cases[i].message)) << results[i].err;
    EXPECT_TRUE(cases[i].misleads.empty() || !Has(results[i].err, cases[i].misleads)) << results[i].err;
  }
  // The README has the section the page-script error points to.
  EXPECT_TRUE(Has(ReadWholeFile(std::string(ZT_SOURCE_DIR) + "/docs/scripts.md"), "\n## Page scripts\n"));
  for (const char* none : {"x.dm", "x.prn", "p.jpg", "p.GIF"}) EXPECT_FALSE(fs::exists(m.path(none))) << none;
  EXPECT_TRUE(Has(results[12].out, "部数 (Copies): 2  [default: 1]")) << results[12].out;
  const std::string explained = ReadWholeFile(m.path("explained.dm"));
  ASSERT_EQ(explained.size(), 2615u);
  ZtResult same = RunZt(m, {"devmode", "--printer", "ZD", "--set", "Copies=2", "-o", m.path("plain.dm")});
  ASSERT_EQ(same.status, 0) << same.err;
  EXPECT_EQ(explained, ReadWholeFile(m.path("plain.dm")));
  EXPECT_EQ(RunZt(m, {"devmode", "--printer", "ZD", "--explain", "-o", "-"}).status, 2);
}

// Words of a page script are split at any white space; comments, blank
// lines, CR LF line ends and spaces around the words change nothing.
TEST_F(FrontEnd, WordsAreSplitAtAnyWhiteSpace) {
  const std::string plain = Write("plain.txt",
                                  "page\nfont 100 400 DejaVu Sans\ntext 300 300 Hello  world\npen 000000 4\n"
                                  "rect 300 900 1800 2000\npolygon 300 2400 1200 2400 750 3200\n");
  const std::string spaced = Write("spaced.txt",
                                   "page  \r\n# a comment\n \t \n\tfont 100\t400 DejaVu Sans\r\n"
                                   "text\t300  300   Hello  world\r\npen 000000\v4 \n  rect 300 900 1800 2000   \n"
                                   "polygon 300 2400\f1200 2400 750 3200\t\n");
  auto job = [&](const std::string& doc) {
    ZtResult r = RunZt(m, {"print", "--printer", "ZD", "--title", "T", "-o", m.path("ws.prn"), doc});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadWholeFile(m.path("ws.prn"));
  };
  const std::string expected = job(plain);
  ASSERT_FALSE(expected.empty());
  EXPECT_TRUE(job(spaced) == expected);
  const struct {
    const char* line;
    const char* message;
  } refused[] = {
      {"rect 1 2 3 4 5\n", "line 1: too many arguments for 'rect'"},
      {"rect\t1\t2\t3\n", "line 1: too few arguments for 'rect'"},
      {"  bogus 1\n", "line 1: unknown call 'bogus'"},
      {"page\n\npen 00000G\n", "line 3: a colour is 6 hex digits RRGGBB"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& c : refused) {
    const std::string n = std::to_string(runs.size());
    runs.push_back({"print", "--printer", "ZD", "-o", m.path("ws" + n + ".prn"), Write("bad" + n + ".txt", c.line)});
  }
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 1) << refused[i].line;
    EXPECT_NE(results[i].err.find(refused[i].message), std::string::npos) << results[i].err;
  }
}

// Numbers are whole words in base 10 with an optional sign, as strtol reads
// them; colours are six hex digits.
TEST_F(FrontEnd, NumbersAreWholeSignedWords) {
  auto job = [&](const std::string& doc) {
    ZtResult r = RunZt(m, {"print", "--printer", "ZD", "--title", "T", "-o", m.path("n.prn"), Write("n.txt", doc)});
    EXPECT_EQ(r.status, 0) << r.err;
    return ReadWholeFile(m.path("n.prn"));
  };
  const std::string plain = job("pen 0a0B0c 3\nmoveto 5 0\nlineto 12 -999999\nrect -7 999999 40 50\n");
  ASSERT_FALSE(plain.empty());
  EXPECT_TRUE(job("pen 0A0b0C +3\nmoveto +5 -0\nlineto 0000000000000000000012 -999999\nrect -07 +999999 40 50\n") ==
              plain);
  const struct {
    const char* word;
    const char* message;
  } refused[] = {
      {"+", "the coordinate '+' is not a whole number"},
      {"-", "the coordinate '-' is not a whole number"},
      {"--5", "the coordinate '--5' is not a whole number"},
      {"5x", "the coordinate '5x' is not a whole number"},
      {"0x10", "the coordinate '0x10' is not a whole number"},
      {"1e3", "the coordinate '1e3' is not a whole number"},
      {"-1000000", "the coordinate -1000000 is out of range (-999999 to 999999)"},
      {"99999999999999999999999", "the coordinate 99999999999999999999999 is out of range"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& c : refused) {
    const std::string n = std::to_string(runs.size());
    runs.push_back({"print", "--printer", "ZD", "-o", m.path("n" + n + ".prn"),
                    Write("bad" + n + ".txt", std::string("rect 0 0 ") + c.word + " 5\n")});
  }
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(results[i].status, 1) << refused[i].word;
    EXPECT_NE(results[i].err.find(std::string("line 1: ") + refused[i].message), std::string::npos) << results[i].err;
  }
}

TEST_F(FrontEnd, PrintersAreListedAndRemoved) {
  const std::string host = m.path("elsewhere/jobs.prn");
  fs::create_directories(m.path("elsewhere"));
  ZtResult add = RunZt(m, {"install", "--printer", "Second", "--port", host});
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_NE(add.err.find("jobs are appended to " + host), std::string::npos) << add.err;
  ASSERT_EQ(RunZt(m, {"print", "--printer", "Second"}).status, 0);
  EXPECT_GT(fs::file_size(host), 0u) << "a port outside the machine root is a real file";

  ZtResult list = RunZt(m, {"printers"});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.out.find("ZD\t" + port + "\tVARDEN TRUSELO ZD-735\tready\n"), std::string::npos) << list.out;
  EXPECT_NE(list.out.find("Second\t" + host + "\t"), std::string::npos) << list.out;

  ZtResult gone = RunZt(m, {"remove", "--printer", "second"});
  EXPECT_EQ(gone.status, 0) << gone.err;
  EXPECT_EQ(RunZt(m, {"printers"}).out.find("Second"), std::string::npos);
  EXPECT_EQ(RunZt(m, {"remove", "--printer", "Second"}).status, 1);
}

// The closing line counts the physical sheets of the job besides its pages:
// two sides on a duplex sheet, N pages on an N-up side, four pages on a
// booklet sheet, and the printer's copies.
TEST_F(FrontEnd, TheClosingLineCountsSheets) {
  const std::string doc = Write("five.txt", Pages(5));
  struct Case {
    std::vector<std::string> sets;
    const char* sheets;
  } cases[] = {
      {{}, "printed 5 page(s) on 5 sheet(s), "},
      {{"Layout_Check2=1", "Duplex_Check=1"}, "printed 5 page(s) on 3 sheet(s), "},
      {{"Layout_Check2=1", "Nup_Check=1", "lpLayout=10"}, "printed 5 page(s) on 2 sheet(s), "},
      {{"Layout_Check2=1", "Nup_Check=1", "lpLayout=8", "Duplex_Check=1"}, "printed 5 page(s) on 2 sheet(s), "},
      {{"POD_Check=1", "POD_Booklet_Check=1"}, "printed 5 page(s) on 2 sheet(s), "},
      {{"Layout_Check2=1", "Duplex_Check=1", "Copies=2"}, "printed 5 page(s) on 6 sheet(s) (2 copies of 3), "},
  };
  std::vector<std::vector<std::string>> runs;
  for (const Case& c : cases) {
    std::vector<std::string> args = {"print", "--printer", "ZD", "--yes", "-o",
                                     m.path("job" + std::to_string(runs.size()) + ".prn")};
    for (const std::string& set : c.sets) args.insert(args.end(), {"--set", set});
    args.push_back(doc);
    runs.push_back(args);
  }
  const std::vector<ZtResult> results = zttest::RunZtAll(m, runs);
  for (size_t i = 0; i < results.size(); ++i) {
    ASSERT_EQ(results[i].status, 0) << results[i].err;
    EXPECT_NE(results[i].err.find(cases[i].sheets), std::string::npos) << cases[i].sheets << "\n" << results[i].err;
  }
}

TEST_F(FrontEnd, ConventionsOfACommandLineTool) {
  const std::vector<ZtResult> plain = zttest::RunZtAll(m, {{"--help"}, {"--version"}, {}, {"frobnicate"}});
  const ZtResult& help = plain[0];
  EXPECT_EQ(help.status, 0);
  for (const char* cmd : {"install", "printers", "remove", "print", "devmode", "caps"})
    EXPECT_NE(help.out.find(std::string("\n  ") + cmd + " "), std::string::npos) << cmd;
  const ZtResult& version = plain[1];
  EXPECT_EQ(version.status, 0);
  EXPECT_NE(version.out.find("zt735"), std::string::npos);
  EXPECT_EQ(plain[2].status, 2);
  EXPECT_EQ(plain[3].status, 2);

  // --opt=value, the document from stdin, the job to stdout, success on stderr.
  ZtResult piped;
  {
    const std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() +
                            "' print --printer=ZD --title=T -o - - <'" + Write("p.txt", "\xEF\xBB\xBFpage\n") +
                            "' >'" + m.path("stdout.prn") + "' 2>'" + m.path("stderr.txt") + "'";
    piped.status = WEXITSTATUS(std::system(cmd.c_str()));
  }
  EXPECT_EQ(piped.status, 0) << ReadWholeFile(m.path("stderr.txt"));
  ZtResult file = RunZt(m, {"print", "--printer", "ZD", "--title", "T", "-o", m.path("file.prn"),
                            m.path("p.txt")});
  EXPECT_EQ(file.status, 0) << file.err;
  EXPECT_TRUE(file.out.empty());
  EXPECT_NE(file.err.find("printed 1 page(s)"), std::string::npos) << file.err;
  EXPECT_EQ(ReadWholeFile(m.path("stdout.prn")), ReadWholeFile(m.path("file.prn")));
  // Without DOCUMENT the sample prints, and a document piped in is said to be unread.
  const std::string sampled = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() +
                              "' print --printer ZD -o '" + m.path("sample.prn") + "' 2>'" + m.path("sample.txt") + "'";
  EXPECT_EQ(std::system(("echo page | " + sampled).c_str()), 0) << ReadWholeFile(m.path("sample.txt"));
  const std::string told = ReadWholeFile(m.path("sample.txt"));
  EXPECT_TRUE(Has(told, "zt735 print: no DOCUMENT given: the built-in sample is printed, and standard input is not "
                        "read (give '-' to print it)\nprinted the built-in sample, 2 page(s)")) << told;
  EXPECT_EQ(std::system((sampled + " </dev/null").c_str()), 0);
  EXPECT_FALSE(Has(ReadWholeFile(m.path("sample.txt")), "standard input"));
  // caps fails when its answer cannot be written.
  EXPECT_EQ(std::system((std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() +
                         "' caps --printer ZD papers >/dev/full 2>/dev/null")
                            .c_str()) != 0,
            true);
}

}  // namespace
