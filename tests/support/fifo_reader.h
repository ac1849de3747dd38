// A program reading a FIFO, as a thread of the test: it opens the FIFO for
// reading (which waits for a writer) and keeps every byte up to the end.
#pragma once
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace zttest {

class FifoReader {
 public:
  explicit FifoReader(const std::string& path)
      : path_(path), thread_([this] {
          const int fd = open(path_.c_str(), O_RDONLY);
          char buf[65536];
          for (ssize_t n; fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) got_.append(buf, static_cast<size_t>(n));
          if (fd >= 0) close(fd);
        }) {}
  ~FifoReader() {
    if (thread_.joinable()) Finish();
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // What it read; a reader that no writer came to is woken (and reads nothing).
  std::string Finish() {
    const int wake = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (wake >= 0) close(wake);
    thread_.join();
    return got_;
  }

 private:
  std::string path_, got_;
  std::thread thread_;
};

}  // namespace zttest
