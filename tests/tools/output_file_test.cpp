// Every command that takes -o writes the user's file one way: a device node
// or FIFO is written through and stays what it is, a link is followed to
// its target, a failure (a full device or file system, a missing or
// read-only folder) exits 1 and leaves the old file whole. And commands whose
// data go to standard output fail when it takes nothing.
//
// The targets are made in a temporary folder: device nodes with mknod, a
// tmpfs (full, or read-only for root, who ignores permission bits) in a
// private mount namespace; rows that cannot be made here are skipped with
// the reason.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "support/fifo_reader.h"
#include "support/machine.h"
#include "tools/zt_run.h"

namespace {

namespace fs = std::filesystem;
using zttest::ReadWholeFile;
using zttest::TempMachine;
using zttest::ZtResult;

// zt735 --root ROOT ARGS..., its stdout to `out` ("" for a file of the root).
ZtResult RunZtTo(const TempMachine& m, const std::vector<std::string>& args, const std::string& out = "") {
  const std::string outFile = out.empty() ? m.root() + "/.out" : out, errFile = m.root() + "/.err";
  std::string cmd = std::string(ZT_BIN_DIR) + "/zt735 --root '" + m.root() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " >'" + outFile + "' 2>'" + errFile + "'";
  const int rc = std::system(cmd.c_str());
  return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, out.empty() ? ReadWholeFile(outFile) : "", ReadWholeFile(errFile)};
}

void WriteFile(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

// A mount namespace of this test process only (its zt735 children share it),
// so that a tmpfs mounted here is never seen by the machine and goes with
// the process: root's own, or for another user one inside a user namespace
// where the user is root. False when neither can be had.
bool PrivateMounts() {
  static const bool ok = [] {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (uid != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
      WriteFile("/proc/self/setgroups", "deny");
      WriteFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1");
      WriteFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
    } else if (unshare(CLONE_NEWNS) != 0) {
      return false;
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  }();
  return ok;
}

enum class Data { Devmode, Settings, Picture, Job };

// What a command wrote, by its first bytes or its size.
bool LooksWhole(Data kind, const std::string& bytes) {
  switch (kind) {
    case Data::Devmode: return bytes.size() == 2615;
    case Data::Settings: return bytes.rfind("[ZD_SETTING", 0) == 0;
    case Data::Picture: return bytes.rfind("\x89PNG\r\n\x1a\n", 0) == 0 && bytes.size() > 100;
    case Data::Job: return bytes.rfind("\x1b%-12345X", 0) == 0 && bytes.size() > 1000;
  }
  return false;
}

struct Command {
  const char* name;
  std::vector<std::string> args;  // "OUT" stands for the target, "PVX" and "SCRIPT" for prepared files
  Data data;
};

std::ostream& operator<<(std::ostream& os, const Command& c) { return os << c.name; }

const Command kCommands[] = {
    {"devmode", {"devmode", "--printer", "P", "-o", "OUT"}, Data::Devmode},
    {"settings_export", {"settings", "export", "--printer", "P", "OUT"}, Data::Settings},
    {"settings_import", {"settings", "import", "--printer", "P", "PVX", "-o", "OUT"}, Data::Devmode},
    {"library_recall", {"library", "recall", "kept", "--printer", "P", "-o", "OUT"}, Data::Devmode},
    {"sheet", {"sheet", "--printer", "P", "--script", "SCRIPT", "-o", "OUT"}, Data::Devmode},
    {"preview", {"preview", "--printer", "P", "--layout", "-o", "OUT"}, Data::Picture},
    {"show", {"show", "--printer", "P", "--sheet", "document", "-o", "OUT"}, Data::Picture},
    {"print", {"print", "--printer", "P", "-o", "OUT"}, Data::Job},
};

// Names in `dir` other than `keep`: what a command left beside its target.
std::vector<std::string> Others(const std::string& dir, const std::vector<std::string>& keep) {
  std::vector<std::string> left;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string name = e.path().filename().string();
    if (std::find(keep.begin(), keep.end(), name) == keep.end()) left.push_back(name);
  }
  return left;
}

class OutputFile : public ::testing::TestWithParam<Command> {
 protected:
  void SetUp() override {
    ASSERT_EQ(RunZtTo(m, {"install", "--printer", "P"}).status, 0);
    const std::vector<std::string>& a = GetParam().args;
    if (std::find(a.begin(), a.end(), "PVX") != a.end()) {
      ASSERT_EQ(RunZtTo(m, {"settings", "export", "--printer", "P", "--set", "Copies=2", m.path("kept.pvx")}).status, 0);
    }
    if (std::find(a.begin(), a.end(), "kept") != a.end()) {
      ASSERT_EQ(RunZtTo(m, {"library", "save", "kept", "--printer", "P"}).status, 0);
    }
    WriteFile(m.path("ok.txt"), "ok\n");
  }
  void TearDown() override {
    for (const std::string& mnt : mounts_) umount2(mnt.c_str(), MNT_DETACH);
  }

  // The command with `out` as its target.
  ZtResult RunTo(const std::string& out) {
    std::vector<std::string> args = GetParam().args;
    for (std::string& a : args) {
      if (a == "OUT") a = out;
      if (a == "PVX") a = m.path("kept.pvx");
      if (a == "SCRIPT") a = m.path("ok.txt");
    }
    return RunZtTo(m, args);
  }

  // A fresh folder for one row of the table.
  std::string Folder(const std::string& name) {
    const std::string dir = m.path("t-" + name);
    fs::create_directory(dir);
    return dir;
  }

  // A small tmpfs on dir (in this process's own mount namespace).
  bool MountTmpfs(const std::string& dir, const char* size) {
    if (!PrivateMounts() || mount("tmpfs", dir.c_str(), "tmpfs", 0, size) != 0) return false;
    mounts_.push_back(dir);
    return true;
  }

  static void Skip(const char* row, const std::string& why) {
    std::cout << "[  SKIPPED ] row \"" << row << "\": " << why << "\n";
  }

  // A device or a FIFO is written through and stays what it is.
  void WritesThroughDevicesAndFifos() {
    const Data data = GetParam().data;
    // A null device: written through, still the device; success.
    {
      SCOPED_TRACE("null device");
      const std::string dir = Folder("null"), dev = dir + "/null";
      if (mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        Skip("null device", std::string("mknod is not permitted here: ") + std::strerror(errno));
      } else {
        ZtResult r = RunTo(dev);
        EXPECT_EQ(r.status, 0) << r.err;
        struct stat st {};
        ASSERT_EQ(lstat(dev.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device node became a file";
        EXPECT_EQ(st.st_rdev, makedev(1, 3));
        EXPECT_EQ(Others(dir, {"null"}), std::vector<std::string>{});
      }
    }
    // A full device: every write fails, so does the command; the node stays.
    {
      SCOPED_TRACE("full device");
      const std::string dir = Folder("full"), dev = dir + "/full";
      if (mknod(dev.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
        Skip("full device", std::string("mknod is not permitted here: ") + std::strerror(errno));
      } else {
        ZtResult r = RunTo(dev);
        EXPECT_EQ(r.status, 1) << "a write that failed reported as success";
        EXPECT_TRUE(r.err.find("space") != std::string::npos || r.err.find("full") != std::string::npos) << r.err;
        struct stat st {};
        ASSERT_EQ(lstat(dev.c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
        EXPECT_EQ(Others(dir, {"full"}), std::vector<std::string>{});
      }
    }
    // A FIFO with a reader: the reader gets the whole data; the FIFO stays.
    {
      SCOPED_TRACE("fifo");
      const std::string dir = Folder("fifo"), fifo = dir + "/fifo";
      ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
      zttest::FifoReader reader(fifo);
      ZtResult r = RunTo(fifo);
      const std::string got = reader.Finish();
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_TRUE(LooksWhole(data, got)) << got.size() << " bytes";
      struct stat st {};
      ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
      EXPECT_TRUE(S_ISFIFO(st.st_mode));
    }
  }

  // A link is followed to its target, a dangling one makes it.
  void FollowsLinks() {
    const Data data = GetParam().data;
    // A link to a file: the file gets the data, the link stays a link.
    {
      SCOPED_TRACE("link to a file");
      const std::string dir = Folder("link"), link = dir + "/link";
      WriteFile(dir + "/file", "old");
      ASSERT_EQ(symlink("file", link.c_str()), 0);
      ZtResult r = RunTo(link);
      EXPECT_EQ(r.status, 0) << r.err;
      struct stat st {};
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced";
      EXPECT_TRUE(LooksWhole(data, ReadWholeFile(dir + "/file")));
      EXPECT_EQ(Others(dir, {"link", "file"}), std::vector<std::string>{});
    }
    // A dangling link: its target is made.
    {
      SCOPED_TRACE("dangling link");
      const std::string dir = Folder("dangling"), link = dir + "/link";
      ASSERT_EQ(symlink("made", link.c_str()), 0);
      ZtResult r = RunTo(link);
      EXPECT_EQ(r.status, 0) << r.err;
      struct stat st {};
      ASSERT_EQ(lstat(link.c_str(), &st), 0);
      EXPECT_TRUE(S_ISLNK(st.st_mode));
      EXPECT_TRUE(LooksWhole(data, ReadWholeFile(dir + "/made")));
    }
  }

  // A target that cannot be written fails the command and keeps the old file.
  void LeavesTheOldFileWhenItFails() {
    // A missing folder: refused with the reason; nothing made.
    {
      SCOPED_TRACE("missing folder");
      const std::string dir = Folder("missing");
      ZtResult r = RunTo(dir + "/none/out");
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find("does not exist"), std::string::npos) << r.err;
      EXPECT_EQ(Others(dir, {}), std::vector<std::string>{});
    }
    // A read-only folder: refused; the old file is whole.
    {
      SCOPED_TRACE("read-only folder");
      const std::string dir = Folder("readonly"), out = dir + "/out";
      std::string why;
      if (geteuid() != 0) {
        WriteFile(out, "old");
        chmod(dir.c_str(), 0555);
      } else if (!MountTmpfs(dir, "size=64k")) {
        why = "root ignores permission bits, and no read-only file system can be mounted here";
      } else {
        WriteFile(out, "old");
        if (mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
          why = std::string("the tmpfs cannot be made read-only: ") + std::strerror(errno);
      }
      if (!why.empty()) {
        Skip("read-only folder", why);
      } else {
        ZtResult r = RunTo(out);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(out), std::string::npos) << "the file that cannot be written is not named: " << r.err;
        EXPECT_EQ(ReadWholeFile(out), "old");
        EXPECT_EQ(Others(dir, {"out"}), std::vector<std::string>{});
      }
      chmod(dir.c_str(), 0755);
    }
    // A full file system: the command fails and the old file is whole, with
    // no part of the new one beside it (a tmpfs of one page that the old file fills).
    {
      SCOPED_TRACE("full file system");
      const std::string dir = Folder("fullfs"), out = dir + "/out";
      if (!MountTmpfs(dir, "size=4k")) {
        Skip("full file system", "no tmpfs can be mounted here (as root or in a user namespace)");
      } else {
        WriteFile(out, "old");
        ZtResult r = RunTo(out);
        EXPECT_EQ(r.status, 1) << "a write that failed reported as success";
        EXPECT_TRUE(r.err.find("space") != std::string::npos || r.err.find("full") != std::string::npos) << r.err;
        EXPECT_EQ(ReadWholeFile(out), "old");
        EXPECT_EQ(Others(dir, {"out"}), std::vector<std::string>{});
      }
    }
  }

  TempMachine m{false};

 private:
  std::vector<std::string> mounts_;
};

TEST_P(OutputFile, EachKindOfTargetIsWrittenItsWay) {
  WritesThroughDevicesAndFifos();
  FollowsLinks();
  LeavesTheOldFileWhenItFails();
}

INSTANTIATE_TEST_SUITE_P(Commands, OutputFile, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<Command>& i) { return std::string(i.param.name); });

// Data commands whose standard output takes nothing fail with the reason.
TEST(StandardOutput, ACommandWhoseDataCannotBeWrittenFails) {
  TempMachine m(false);
  ASSERT_EQ(RunZtTo(m, {"install", "--printer", "P"}).status, 0);
  ASSERT_EQ(RunZtTo(m, {"library", "save", "kept", "--printer", "P"}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"settings", "list", "--printer", "P"},
      {"summary", "--printer", "P"},
      {"library", "list", "--printer", "P"},
      {"defaults", "--printer", "P"},
      {"sheet", "--printer", "P"},
      {"printers"},
      {"caps", "--printer", "P", "papers"},
      {"--help"},
      {"devmode", "--help"},
      {"--version"},
      {"devmode", "--printer", "P"},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args.front() + (args.size() > 1 ? " " + args[1] : ""));
    ZtResult r = RunZtTo(m, args, "/dev/full");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot write to standard output"), std::string::npos) << r.err;
  }
}

// A job printed to standard output whose reader takes 100 bytes and quits
// fails, names standard output (not a file) and says that those 100 bytes
// reached it, not that nothing was written.
TEST(StandardOutput, APrintWhoseReaderQuitsSaysWhatItRead) {
  TempMachine m(false);
  ASSERT_EQ(RunZtTo(m, {"install", "--printer", "P"}).status, 0);
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  const std::string err = m.path("err.txt");
  const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = zttest::SpawnZt(m, {"print", "--printer", "P", "-o", "-"}, -1, fds[1], errFd);
  close(errFd);
  close(fds[1]);
  std::string head;
  char buf[100];
  for (ssize_t n; head.size() < sizeof buf && (n = read(fds[0], buf, sizeof buf - head.size())) > 0;)
    head.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  EXPECT_EQ(zttest::ExitStatus(pid), 1);
  EXPECT_EQ(head.size(), 100u);
  const std::string said = ReadWholeFile(err);
  EXPECT_NE(said.find("delivering the job to standard output failed"), std::string::npos) << said;
  EXPECT_NE(said.find("the job failed as it went to standard output: 100 of its "), std::string::npos) << said;
  EXPECT_EQ(said.find("nothing was written"), std::string::npos) << said;
}

}  // namespace
