// The machine root as zt735 finds it: a command that only reads writes
// nothing there (not even the registry), a registry file emptied to no bytes
// is damage and not "no printers", a root that cannot be written still
// answers what only reads, and a new printer's name is one line of text with
// a port file of its own.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/machine.h"
#include "support/readonly.h"
#include "tools/zt_run.h"

namespace {

namespace fs = std::filesystem;
using zttest::ReadWholeFile;
using zttest::ZtResult;

constexpr int kNoMount = 77;  // the child could not mount the root read-only

// zt735 --root ROOT ARGS..., its output kept in the folder `io`; with
// readOnly the root is mounted read-only for the command alone.
ZtResult Zt(const std::string& root, const std::string& io, const std::vector<std::string>& args,
            bool readOnly = false) {
  std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + root + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " >'" + io + "/.out' 2>'" + io + "/.err'";
  const pid_t pid = fork();
  if (pid == 0) {
    if (readOnly && !zttest::MountReadOnly(root)) _exit(kNoMount);
    execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(io + "/.out"), ReadWholeFile(io + "/.err")};
}

std::string Joined(const std::vector<std::string>& args) {
  std::string s;
  for (const auto& a : args) s += (s.empty() ? "" : " ") + a;
  return s;
}

// The machine root of a test, a folder below the test's own (which keeps
// the commands' output).
struct Machine {
  zttest::TempMachine m{false};
  std::string root = m.path("machine");
  std::string io = m.root();
  Machine() { fs::create_directory(root); }
  ZtResult Run(const std::vector<std::string>& args, bool readOnly = false) const {
    return Zt(root, io, args, readOnly);
  }
};

struct Case {
  std::vector<std::string> args;
  int status;
  const char* said;  // a text of the output or the error
};

TEST(MachineRoot, CommandsThatOnlyReadWriteNothingIntoARootWithoutPrinters) {
  Machine w;
  const Case kCases[] = {
      {{"printers"}, 0, "no printers are installed"},
      {{"caps", "--printer", "P", "papers"}, 1, "no printer \"P\""},
      {{"settings", "list", "--printer", "P"}, 1, "no printer \"P\""},
      {{"summary", "--printer", "P"}, 1, "no printer \"P\""},
      {{"defaults", "--printer", "P"}, 1, "no printer \"P\""},
      {{"library", "list", "--printer", "P"}, 1, "no printer \"P\""},
      {{"devmode", "--printer", "P", "-o", w.io + "/dm.bin"}, 1, "no printer \"P\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    ZtResult r = w.Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    EXPECT_TRUE(fs::is_empty(w.root)) << fs::begin(fs::directory_iterator(w.root))->path();
  }
}

TEST(MachineRoot, ARegistryOfNoBytesIsDamageAndLeftAsItIs) {
  Machine w;
  ASSERT_EQ(w.Run({"install", "--printer", "P"}).status, 0);
  const std::string db = w.root + "/registry.db";
  fs::resize_file(db, 0);  // the store's contents lost, as a crash of the file system leaves it
  fs::remove(db + "-wal");
  fs::remove(db + "-shm");
  for (const auto& args : {std::vector<std::string>{"printers"}, {"install", "--printer", "Q"}}) {
    SCOPED_TRACE(Joined(args));
    ZtResult r = w.Run(args);
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.err.find("damaged"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("no printers are installed"), std::string::npos) << r.err;
    EXPECT_EQ(fs::file_size(db), 0u);
  }
}

// As root, permission bits do not stop a write: the root is mounted
// read-only for each command (skipped where mount namespaces are not
// permitted). The registry's log is folded into its file first, so that
// SQLite has no index to share there.
TEST(MachineRoot, AReadOnlyRootAnswersWhatOnlyReadsAndSaysWhyNothingIsStored) {
  Machine w;
  ASSERT_EQ(w.Run({"install", "--printer", "P"}).status, 0);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((w.root + "/registry.db").c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, "SELECT COUNT(*) FROM keys", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(db), SQLITE_OK);  // the last connection folds the log and removes it
  ASSERT_FALSE(fs::exists(w.root + "/registry.db-wal"));

  const Case kCases[] = {
      {{"printers"}, 0, "P\t"},
      {{"caps", "--printer", "P", "papers"}, 0, "9"},
      {{"settings", "list", "--printer", "P"}, 0, "Copies=1"},
      {{"summary", "--printer", "P"}, 0, "A4"},
      {{"devmode", "--printer", "P", "-o", w.io + "/dm.bin"}, 0, "2615 bytes"},
      {{"preview", "--printer", "P", "--layout", "-o", w.io + "/layout.png"}, 0, ""},
      {{"install", "--printer", "Q"}, 1, "is read-only"},
      {{"defaults", "--printer", "P", "--set", "Copies=2"}, 1, "is read-only"},
      {{"print", "--printer", "P"}, 1, "is read-only"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Joined(c.args));
    ZtResult r = w.Run(c.args, true);
    if (r.status == kNoMount) GTEST_SKIP() << "a read-only mount cannot be made here (no mount namespace)";
    EXPECT_EQ(r.status, c.status) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.said), std::string::npos) << r.out << r.err;
    if (c.status == 0) {
      EXPECT_EQ(r.err.find("read-only"), std::string::npos) << r.err;
    }
  }
}

// A root that is a file is no folder, whatever the command.
TEST(MachineRoot, ARootThatIsAFileIsNoFolder) {
  Machine w;
  const std::string file = w.io + "/a-file";
  std::ofstream(file) << "not a folder";
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{"printers"}, {"install", "--printer", "P"}}) {
    ZtResult r = Zt(file, w.io, args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("the machine root " + file + " is no folder"), std::string::npos) << r.err;
  }
  EXPECT_EQ(ReadWholeFile(file), "not a folder");
}

TEST(MachineRoot, ANewPrintersNameIsOneLineAndItsPortFileItsOwn) {
  Machine w;
  const Case kRefused[] = {
      {{"install", "--printer", "a\tb"}, 2, "control characters"},
      {{"install", "--printer", "a\nb"}, 2, "control characters"},
      {{"install", "--printer", "   "}, 2, "only spaces"},
  };
  for (const Case& c : kRefused) {
    SCOPED_TRACE(Joined(c.args));
    ZtResult r = w.Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  }
  EXPECT_FALSE(fs::exists(w.root + "/registry.db"));

  // Names that make the same file name each get a file of their own.
  for (const char* name : {"a/b", "a:b"}) ASSERT_EQ(w.Run({"install", "--printer", name}).status, 0) << name;
  ZtResult r = w.Run({"printers"});
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> ports;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cols(line);
    for (std::string f; std::getline(cols, f, '\t');) fields.push_back(f);
    ASSERT_EQ(fields.size(), 4u) << line;  // name, port, driver, state
    ports.push_back(fields[1]);
  }
  ASSERT_EQ(ports.size(), 2u) << r.out;
  EXPECT_NE(ports[0], ports[1]);
}

}  // namespace
