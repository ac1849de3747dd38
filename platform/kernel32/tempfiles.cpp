// The owners of the temporary files GetTempFileNameW makes. Before it creates
// a file, GetTempFileNameW records the file in a folder of the making process,
// <root>/temp-owners/<pid>.<start time>/, one small file per temporary file
// (named by a hash of its path, holding the path); deleting or moving the
// file away drops the record. A process that dies keeps its records, and
// PlatRemoveOrphanTempFiles removes the files they name once no running
// process claims them. The start time tells a process from a later one that
// got the same id.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/outfile.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/core/unique_fd.h"
#include "platform/kernel32/internal.h"
#include "win/platctl.h"

namespace k32 {

namespace {

std::mutex g_mutex;
std::set<std::string> g_claimed;  // host paths this process recorded

// The start time of a process (clock ticks since boot), or 0 when unknown;
// `zombie` tells whether it has ended and waits to be reaped.
unsigned long long StartTime(pid_t pid, bool* zombie = nullptr) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(stat.substr(close + 1));
  std::string field;
  unsigned long long start = 0;
  for (int i = 3; fields >> field && i <= 22; ++i) {
    if (i == 3 && zombie) *zombie = field == "Z" || field == "X";
    if (i == 22) start = std::strtoull(field.c_str(), nullptr, 10);
  }
  return start;
}

std::string OwnersDir() { return plat::Root() + "/temp-owners"; }

std::string OwnDir() {
  const pid_t pid = ::getpid();
  return OwnersDir() + "/" + std::to_string(pid) + "." + std::to_string(StartTime(pid));
}

std::string RecordName(const std::string& relative) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : relative) h = (h ^ c) * 1099511628211ull;
  char hex[24];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string Relative(const std::string& host) {
  const std::string root = plat::Root();
  return host.compare(0, root.size(), root) == 0 ? host.substr(root.size()) : host;
}

// Whether the owner folder "<pid>.<start>" names a process that still runs.
bool OwnerRuns(const std::string& name) {
  const size_t dot = name.find('.');
  if (dot == std::string::npos) return false;
  const pid_t pid = static_cast<pid_t>(std::strtol(name.c_str(), nullptr, 10));
  const unsigned long long start = std::strtoull(name.c_str() + dot + 1, nullptr, 10);
  if (pid <= 0) return false;
  bool zombie = false;
  const unsigned long long now = StartTime(pid, &zombie);
  if (now == 0) return ::kill(pid, 0) == 0 || errno != ESRCH;  // no /proc: the id alone
  return !zombie && now == start;
}

std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (dirent* e = ::readdir(d))
      if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    ::closedir(d);
  }
  return names;
}

bool StartsWithNoCase(const std::string& s, const std::string& head) {
  if (s.size() < head.size()) return false;
  for (size_t i = 0; i < head.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(head[i])))
      return false;
  return true;
}

}  // namespace

// Both hold g_mutex over their file operations: a folder emptied by one
// thread is not removed under another thread's new record.
void ClaimTempFile(const std::string& host) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const std::string dir = OwnDir();
  ::mkdir(OwnersDir().c_str(), 0777);
  ::mkdir(dir.c_str(), 0777);
  const std::string relative = Relative(host);
  const std::string record = dir + "/" + RecordName(relative);
  plat::UniqueFd fd(::open(record.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!fd) return;  // an unrecorded file only stays after a crash
  const bool written = ::write(fd.get(), relative.data(), relative.size()) == static_cast<ssize_t>(relative.size());
  fd.Reset();
  if (written) g_claimed.insert(host);
}

void ForgetTempFile(const std::string& host) {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (g_claimed.erase(host) == 0) return;
  const std::string dir = OwnDir();
  ::unlink((dir + "/" + RecordName(Relative(host))).c_str());
  ::rmdir(dir.c_str());  // gone with the last record; a folder still in use stays
}

}  // namespace k32

extern "C" UINT PlatRemoveOrphanTempFiles(LPCWSTR folder, LPCWSTR prefix) {
  std::string dirHost;
  if (folder && !plat::MapPath(folder, dirHost)) return 0;
  while (dirHost.size() > 1 && dirHost.back() == '/') dirHost.pop_back();
  const std::string head = prefix ? plat::ToUtf8(std::u16string(prefix).substr(0, 3)) : std::string();
  const std::string owners = k32::OwnersDir();
  std::vector<std::string> running, ended;
  for (const std::string& owner : k32::Entries(owners))
    (k32::OwnerRuns(owner) ? running : ended).push_back(owner);
  const std::string root = plat::Root();
  UINT removed = 0;
  for (const std::string& owner : ended) {
    const std::string dir = owners + "/" + owner;
    for (const std::string& record : k32::Entries(dir)) {
      std::ifstream in(dir + "/" + record, std::ios::binary);
      const std::string relative((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string host = root + relative;
      struct stat st;
      const bool exists = !relative.empty() && ::lstat(host.c_str(), &st) == 0;
      const size_t slash = host.rfind('/');
      const std::string name = slash == std::string::npos ? host : host.substr(slash + 1);
      const bool inFolder = !folder || (host.compare(0, slash, dirHost) == 0 && slash == dirHost.size());
      const bool named = inFolder && k32::StartsWithNoCase(name, head) && name.size() >= 4 &&
                         k32::StartsWithNoCase(name.substr(name.size() - 4), ".TMP");
      const bool ours = exists && named;
      if (exists && !ours) continue;  // another kind of file: left to its own sweep
      bool claimed = false;
      for (const std::string& live : running)
        claimed = claimed || ::access((owners + "/" + live + "/" + record).c_str(), F_OK) == 0;
      if (ours && !claimed && S_ISREG(st.st_mode) && ::unlink(host.c_str()) == 0) {
        k32::ForgetAttributes(host);
        ++removed;
      }
      // A new content of the file that its ended writer left beside it
      // (FILE.new<pid>-<n>, of a profile flush cut short).
      if (named && !claimed && slash != std::string::npos)
        plat::RemoveStaleTemps(host.substr(0, slash), name + ".new", "");
      ::unlink((dir + "/" + record).c_str());
    }
    ::rmdir(dir.c_str());
  }
  return removed;
}
