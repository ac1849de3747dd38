#include "tools/zt735/userfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tools/zt735/text.h"

namespace zt {

plat::UniqueFd OpenUserFile(const std::string& path, size_t limit, const std::string& what, size_t& size,
                            std::string& error) {
  plat::UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd) {
    error = path + ": cannot be read: " + SysError(errno);
    return fd;
  }
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = path + ": is not a regular file; " + what + " is one";
    return plat::UniqueFd();
  }
  if (st.st_size > static_cast<off_t>(limit)) {
    error = path + ": is " + std::to_string(st.st_size) + " bytes; " + what + " has at most " + std::to_string(limit) +
            " bytes";
    return plat::UniqueFd();
  }
  size = static_cast<size_t>(st.st_size);
  return fd;
}

bool ReadUserFile(const std::string& path, size_t limit, const std::string& what, std::string& data,
                  std::string& error) {
  size_t size = 0;
  const plat::UniqueFd fd = OpenUserFile(path, limit, what, size, error);
  if (!fd) return false;
  const std::string most = std::to_string(limit) + " bytes";
  // One byte more than the limit tells a file that grew while it was read;
  // the buffer starts at the file's size and grows only with the file.
  data.clear();
  data.resize(size + 1);
  size_t got = 0;
  for (;;) {
    if (got == data.size()) {
      if (data.size() > limit) break;
      data.resize(std::min(limit + 1, data.size() * 2 + 1));
    }
    const ssize_t n = read(fd.get(), data.data() + got, data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = path + ": cannot be read: " + SysError(errno);
      return false;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  data.resize(got);
  if (got > limit) {
    error = path + ": is more than " + most + " long; " + what + " has at most " + most;
    return false;
  }
  return true;
}

}  // namespace zt
