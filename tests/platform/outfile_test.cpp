// The writer of a user's output files: how each kind of target is taken,
// what a replaced file keeps, what a killed writer left, and a pipe whose
// reader went away.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/fifo_reader.h"
#include "support/machine.h"
#include "win/platctl.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void Write(const std::string& path, const std::string& data) { std::ofstream(path, std::ios::binary) << data; }

int Put(const std::string& path, const std::string& data) {
  return PlatWriteOutputFile(path.c_str(), data.data(), data.size());
}

TEST(OutputFile, EachKindOfTargetIsReplacedWrittenThroughOrRefused) {
  zttest::TempMachine m;
  const std::string d = m.root();
  Write(d + "/file", "old");
  ASSERT_EQ(mkfifo((d + "/fifo").c_str(), 0666), 0);
  fs::create_directory(d + "/folder");
  ASSERT_EQ(symlink("file", (d + "/link").c_str()), 0);
  ASSERT_EQ(symlink("link", (d + "/link2").c_str()), 0);
  ASSERT_EQ(symlink("loop", (d + "/loop").c_str()), 0);
  const int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string sockPath = d + "/sock";
  std::strncpy(addr.sun_path, sockPath.c_str(), sizeof addr.sun_path - 1);
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  const int held = open((d + "/file").c_str(), O_RDONLY);
  const bool block = mknod((d + "/block").c_str(), S_IFBLK | 0600, makedev(7, 0)) == 0;

  struct Row {
    std::string path;
    int kind;
    const char* reason;  // a part of the reason of a refusal
  };
  const Row rows[] = {
      {d + "/file", PLAT_OUTPUT_REPLACE, ""},
      {d + "/new", PLAT_OUTPUT_REPLACE, ""},
      {d + "/link2", PLAT_OUTPUT_REPLACE, ""},  // a chain of links to a file
      {"/dev/null", PLAT_OUTPUT_THROUGH, ""},
      {d + "/fifo", PLAT_OUTPUT_THROUGH, ""},
      // Descriptor links are what they name as it stands, never a file to replace.
      {"/dev/stdout", PLAT_OUTPUT_THROUGH, ""},
      {"/proc/self/fd/" + std::to_string(held), PLAT_OUTPUT_THROUGH, ""},
      {d + "/folder", PLAT_OUTPUT_REFUSED, "folder"},
      {d + "/folder/", PLAT_OUTPUT_REFUSED, "folder"},
      {d + "/sock", PLAT_OUTPUT_REFUSED, "socket"},
      {d + "/none/x", PLAT_OUTPUT_REFUSED, "does not exist"},
      {d + "/file/x", PLAT_OUTPUT_REFUSED, "not a folder"},
      {d + "/loop", PLAT_OUTPUT_REFUSED, "symbolic links"},
      {"", PLAT_OUTPUT_REFUSED, "no file name"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(PlatOutputFileKind(r.path.c_str()), r.kind) << PlatOutputFileError();
    EXPECT_NE(std::string(PlatOutputFileError()).find(r.reason), std::string::npos) << PlatOutputFileError();
  }
  if (block) {
    EXPECT_EQ(PlatOutputFileKind((d + "/block").c_str()), PLAT_OUTPUT_REFUSED);
    EXPECT_STREQ(PlatOutputFileError(), "it is a block device");
    EXPECT_NE(Put(d + "/block", "x"), 0);
  }
  // A refusal writes nothing.
  EXPECT_EQ(Put(d + "/sock", "x"), EPERM);
  EXPECT_EQ(Put(d + "/none/x", "x"), ENOENT);
  EXPECT_EQ(Read(d + "/file"), "old");
  close(held);
  close(sock);
}

TEST(OutputFile, AReplacedFileKeepsItsPermissionsAndALinkStaysALink) {
  zttest::TempMachine m;
  const std::string file = m.path("private");
  Write(file, "old");
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  struct stat before {};
  stat(file.c_str(), &before);
  ASSERT_EQ(symlink("private", m.path("link").c_str()), 0);
  ASSERT_EQ(Put(m.path("link"), "new"), 0) << PlatOutputFileError();
  struct stat after {};
  ASSERT_EQ(stat(file.c_str(), &after), 0);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a new file, not written in place";
  EXPECT_EQ(Read(file), "new");
  struct stat link {};
  ASSERT_EQ(lstat(m.path("link").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  // An open descriptor's link writes the file it names, in place.
  const int fd = open(m.path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  struct stat opened {};
  fstat(fd, &opened);
  ASSERT_EQ(Put("/proc/self/fd/" + std::to_string(fd), "through"), 0) << PlatOutputFileError();
  close(fd);
  struct stat written {};
  stat(m.path("out").c_str(), &written);
  EXPECT_EQ(written.st_ino, opened.st_ino);
  EXPECT_EQ(Read(m.path("out")), "through");
}

TEST(OutputFile, TemporaryFilesOfAKilledWriterGoWithTheNextWrite) {
  zttest::TempMachine m;
  // A process that is gone, and its leftovers beside the file.
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::string dead = std::to_string(gone), alive = std::to_string(getpid());
  const std::string file = m.path("job.dm");
  for (const std::string& name : {"job.dm.new" + dead + "-3", "job.dm.new" + alive + "-900", std::string("job.dm.newest"),
                                  "job.dm.new" + dead + "-3x", "other.new" + dead + "-1"})
    Write(m.path(name), "left");
  ASSERT_EQ(Put(file, "data"), 0);
  EXPECT_FALSE(fs::exists(m.path("job.dm.new" + dead + "-3")));
  for (const std::string& kept : {"job.dm.new" + alive + "-900", std::string("job.dm.newest"), "job.dm.new" + dead + "-3x",
                                  "other.new" + dead + "-1"})
    EXPECT_TRUE(fs::exists(m.path(kept))) << kept;
}

// Also when the pipe took all the data at once (it fits its buffer): the
// reader did not. The reason says how much it read.
TEST(OutputFile, APipeWhoseReaderWentAwayIsAFailureNotTheEnd) {
  zttest::TempMachine m;
  const std::string fifo = m.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  for (const size_t size : {size_t{4} << 20, size_t{100}}) {
    SCOPED_TRACE(size);
    ssize_t got = -1;
    std::thread reader([&] {
      const int fd = open(fifo.c_str(), O_RDONLY);
      char buf[16];
      if (fd >= 0 && (got = read(fd, buf, sizeof buf)) >= 0) close(fd);  // takes a little and goes
    });
    const int err = Put(fifo, std::string(size, 'x'));
    reader.join();
    EXPECT_EQ(err, EPIPE);
    EXPECT_EQ(std::string(PlatOutputFileError()), "the program reading the pipe quit after reading " +
                                                      std::to_string(got) + " of the " + std::to_string(size) +
                                                      " bytes");
  }
  // SIGPIPE was held off and taken back: nothing is pending for this process.
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

// A reader that keeps the pipe open is waited for however long it pauses
// (here far past the wait for a reader to come) and gets all the data.
TEST(OutputFile, APipeWhoseReaderPausesGetsAllOfIt) {
  zttest::TempMachine m;
  const std::string fifo = m.path("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  PlatSetPortReaderWait(100);
  zttest::FifoReader slow(fifo, std::chrono::milliseconds(2000));
  EXPECT_EQ(Put(fifo, "all of it"), 0) << PlatOutputFileError();
  EXPECT_EQ(slow.Finish(), "all of it");
  PlatSetPortReaderWait(30000);
}

}  // namespace
