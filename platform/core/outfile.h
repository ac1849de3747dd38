// Files a user names for output (-o FILE, a document printed to a file, a
// picture): how each kind of target is written, so that what was there is
// never lost to a failed write and a device is never replaced by a file.
#pragma once
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

enum class OutputKind {
  Replace,  // a regular file or none yet: written anew beside it and renamed over it
  Through,  // a character device, FIFO, terminal or open descriptor: written as it stands
  Refused,  // a folder, a block device, a socket, a missing folder, ...
};

struct OutputTarget {
  OutputKind kind = OutputKind::Refused;
  std::string path;         // the file written, symbolic links followed
  bool exists = false;      // Replace: a file is there (its state in st)
  struct stat st {};
  int error = 0;            // Refused: the errno that says why
  std::string reason;       // Refused: why, in words
};

// Decides how `path` is written. A symbolic link is followed to its final
// target (a dangling one to the file it would create); what a descriptor
// link of /proc (/dev/stdout, /dev/fd/N) names is written through.
OutputTarget ClassifyOutput(const std::string& path);

// Creates the temporary file that replaces a Replace target:
// PATH.new<pid>-<n> in the same folder, with an existing file's permission
// bits (and owner, where allowed). Temporary files of processes that are
// gone are removed first. The descriptor, or -1 with errno set.
int CreateTempBeside(const OutputTarget& target, std::string& temp);

// Removes files named <prefix><pid>-<n><suffix> in dir whose process no
// longer runs: what a killed writer left.
void RemoveStaleTemps(const std::string& dir, const std::string& prefix, const std::string& suffix);

// Writes all n bytes; false with errno set (ENOSPC for a write that took
// nothing). `done` (when given) gets the bytes written, also on failure.
bool WriteFully(int fd, const void* data, size_t n, size_t* done = nullptr);

// How long a writer of a pipe waits for a program to open it for reading
// (30 seconds unless set). Once one has, the writer waits for as long as it
// keeps the pipe open.
std::chrono::milliseconds PipeReaderWait();
void SetPipeReaderWait(std::chrono::milliseconds wait);

// Waits until the program reading the pipe `fd` has read every byte written
// to it, for as long as it keeps the pipe open, however long it pauses: a
// pipe takes what fits its buffer at once, and a reader that quits leaves
// the rest to be dropped. 0 when all was read (or fd is no pipe); EPIPE when
// the reader closed with bytes unread; EINTR when a signal the process
// handles interrupted the wait (what is unread stays in the pipe for the
// reader). With `during`, the thread's signal mask is that while it waits
// (and only then), so that a signal held off until the wait ends it too.
int AwaitPipeReader(int fd, const sigset_t* during = nullptr);

// What a pipe's or device's reader has of `sent` bytes written to `fd`.
struct Delivery {
  uint64_t taken = 0;   // a device: all sent; a pipe: those its reader read
  uint64_t inPipe = 0;  // unread in a pipe whose reader still has it open
  bool known = true;    // false when the pipe cannot say what is unread
};
Delivery Delivered(int fd, uint64_t sent);

// Holds SIGPIPE off while a pipe is written, so that a reader that went
// away makes the write fail with EPIPE instead of ending the process; one
// that the writes raised is taken away again before the mask is restored.
class PipeSignalHeld {
 public:
  PipeSignalHeld();
  ~PipeSignalHeld();
  PipeSignalHeld(const PipeSignalHeld&) = delete;
  PipeSignalHeld& operator=(const PipeSignalHeld&) = delete;

 private:
  sigset_t pipe_{}, old_{};
  bool wasPending_ = false;
};

// Syncs the folder of path, so that a rename or a new file in it lasts.
void SyncFolder(const std::string& path);

// The folder part of a host path ("." for a bare name).
std::string FolderOf(const std::string& path);

// Writes data to the user's file `path` by its kind. True only when every
// byte was taken (for a pipe, read by its reader: AwaitPipeReader; for a
// replaced file, on the disk); otherwise false with the errno in `error` and
// the reason, with what a pipe's reader read, kept for OutputError().
bool WriteOutputFile(const std::string& path, const void* data, size_t n, int& error);

// Replaces the file of a Replace target with data: written into a new file
// beside it, renamed over it only when whole (and, when durable, synced
// first). False with the errno in `error`; the file is then as it was.
bool ReplaceFileWhole(const OutputTarget& target, const void* data, size_t n, bool durable, int& error);

// Why the last output file of this thread could not be written ("" after a
// success); SetOutputError records it for writers built on WriteOutputFile.
const std::string& OutputError();
void SetOutputError(const std::string& reason);

}  // namespace plat
