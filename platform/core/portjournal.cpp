#include "platform/core/portjournal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/outfile.h"
#include "platform/core/unique_fd.h"

namespace plat {

std::string JournalOf(const std::string& port) { return port + ".journal"; }

bool RepairPort(int port, const std::string& journal) {
  PortJournal j{};
  ssize_t n = 0;
  {
    const UniqueFd fd(open(journal.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return errno == ENOENT;
    n = read(fd.get(), &j, sizeof j);
  }
  struct stat st {};
  if (fstat(port, &st) != 0) return false;
  const uint64_t size = static_cast<uint64_t>(st.st_size);
  if (n == static_cast<ssize_t>(sizeof j) && std::memcmp(j.magic, kPortJournalMagic, sizeof j.magic) == 0 &&
      j.device == static_cast<uint64_t>(st.st_dev) && j.inode == static_cast<uint64_t>(st.st_ino) &&
      size > j.start && size < j.end) {
    if (ftruncate(port, static_cast<off_t>(j.start)) != 0 || fsync(port) != 0) return false;
  }
  return unlink(journal.c_str()) == 0 || errno == ENOENT;
}

bool WriteJournal(const std::string& journal, const struct stat& port, off_t start, off_t end) {
  PortJournal j{};
  std::memcpy(j.magic, kPortJournalMagic, sizeof j.magic);
  j.device = static_cast<uint64_t>(port.st_dev);
  j.inode = static_cast<uint64_t>(port.st_ino);
  j.start = static_cast<uint64_t>(start);
  j.end = static_cast<uint64_t>(end);
  UniqueFd fd(open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) return false;
  bool ok = WriteFully(fd.get(), &j, sizeof j) && fsync(fd.get()) == 0;
  int err = errno;
  if (!fd.Close() && ok) {
    ok = false;
    err = errno;
  }
  if (ok) SyncFolder(journal);
  else unlink(journal.c_str());  // a journal that is not whole says nothing
  errno = err;
  return ok;
}

void RepairPortAtOpen(const std::string& port) {
  struct stat st {};
  if (stat(JournalOf(port).c_str(), &st) != 0) return;
  const UniqueFd fd(open(port.c_str(), O_WRONLY | O_CLOEXEC));
  if (fd && flock(fd.get(), LOCK_EX | LOCK_NB) == 0) RepairPort(fd.get(), JournalOf(port));
}

}  // namespace plat
