// A program reading a FIFO, as a thread of the test: it opens the FIFO for
// reading (which waits for a writer) and keeps every byte up to the end. One
// that pauses stops, once the first bytes are in the pipe, for that long
// before it reads on, as a slow program or a printer out of paper does; one
// that quits then closes the pipe without reading.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace zttest {

class FifoReader {
 public:
  enum class Then { Read, Quit };

  explicit FifoReader(const std::string& path, std::chrono::milliseconds pause = {}, Then then = Then::Read)
      : path_(path), thread_([this, pause, then] {
          const int fd = open(path_.c_str(), O_RDONLY);
          if (fd >= 0 && pause.count() > 0) {
            pollfd first{fd, POLLIN, 0};
            poll(&first, 1, -1);  // the first bytes, or a writer that went without any
            std::this_thread::sleep_for(pause);
          }
          char buf[65536];
          for (ssize_t n; fd >= 0 && then == Then::Read && (n = read(fd, buf, sizeof buf)) > 0;)
            got_.append(buf, static_cast<size_t>(n));
          closed_ = true;
          if (fd >= 0) close(fd);
        }) {}
  ~FifoReader() {
    if (thread_.joinable()) Finish();
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  // Whether it has closed the pipe (or is about to).
  bool closed() const { return closed_; }

  // What it read; a reader that no writer came to is woken (and reads nothing).
  std::string Finish() {
    const int wake = open(path_.c_str(), O_WRONLY | O_NONBLOCK);
    if (wake >= 0) close(wake);
    thread_.join();
    return got_;
  }

 private:
  std::string path_, got_;
  std::atomic<bool> closed_{false};
  std::thread thread_;
};

}  // namespace zttest
