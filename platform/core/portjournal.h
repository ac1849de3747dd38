// The journal of a port: where a job appended to a port file starts and
// where it ends, kept beside the port (PORT.journal) while the job is
// appended, and synced before the first byte of the job goes. A port found
// with a journal (its appender was killed) is cut back to where the torn job
// started, by the next job and by whatever else opens the port for writing
// (a printer's removal): a torn job never stays in front of the next one.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// One record, host byte order (it never leaves the machine).
#pragma pack(push, 1)
struct PortJournal {
  char magic[8];    // kPortJournalMagic
  uint64_t device;  // the port file it belongs to: never cuts another file
  uint64_t inode;
  uint64_t start;   // the port's length before the job
  uint64_t end;     // and after it
};
#pragma pack(pop)
static_assert(sizeof(PortJournal) == 40);
static_assert(offsetof(PortJournal, device) == 8 && offsetof(PortJournal, inode) == 16);
static_assert(offsetof(PortJournal, start) == 24 && offsetof(PortJournal, end) == 32);
inline constexpr char kPortJournalMagic[8] = {'Z', 'T', 'P', 'O', 'R', 'T', 'J', '1'};

// The journal of the port file at `port` (a host path).
std::string JournalOf(const std::string& port);

// Cuts the port (open for writing and locked by the caller) back where a
// torn job started, when its journal says one is torn (the port longer than
// the job's start and shorter than its end), and removes the journal. False
// with errno when the port cannot be cut: the journal then stays for the
// next try. A journal that is not whole was never followed by a byte of its
// job, and one of another file is only removed.
bool RepairPort(int port, const std::string& journal);

// Records the job about to be appended to the port (`st` its state);
// false with errno (the journal then does not exist).
bool WriteJournal(const std::string& journal, const struct stat& port, off_t start, off_t end);

// Repairs the port file at `port` when it has a journal, unless a job of
// another process holds it (that one repairs it first).
void RepairPortAtOpen(const std::string& port);

}  // namespace plat
