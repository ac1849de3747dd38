// File attributes that the host file system does not keep (read-only,
// hidden, system, archive, temporary) live in one small text file below the
// machine root: one line "<hex attributes> <path relative to the root>" for
// each file or folder whose attributes differ from the default.
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/core/hooks.h"
#include "platform/core/internal.h"
#include "platform/core/outfile.h"
#include "platform/kernel32/internal.h"

namespace k32 {

namespace {

constexpr DWORD kKept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                        FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;

struct Store {
  std::mutex mutex;
  bool loaded = false;
  std::string root;
  std::map<std::string, DWORD> entries;  // relative path -> attributes
};

Store& TheStore() {
  static Store* s = new Store;
  return *s;
}

std::string StoreFile(const std::string& root) { return root + "/file-attributes"; }

void Load(Store& s) {
  std::string root = plat::Root();
  if (s.loaded && s.root == root) return;
  s.entries.clear();
  s.root = root;
  s.loaded = true;
  std::ifstream in(StoreFile(root));
  std::string line;
  while (std::getline(in, line)) {
    size_t sp = line.find(' ');
    if (sp == std::string::npos || sp == 0) continue;  // a damaged line is skipped
    DWORD v = static_cast<DWORD>(std::strtoul(line.substr(0, sp).c_str(), nullptr, 16));
    s.entries[line.substr(sp + 1)] = v & kKept;
  }
}

// Written to a new file and renamed into place, so a failure never loses the
// old store; false with the last error set (ERROR_DISK_FULL on a full disk).
bool Save(Store& s) {
  std::string text;
  for (const auto& [path, v] : s.entries) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(v));
    text += hex;
    text += ' ';
    text += path;
    text += '\n';
  }
  const plat::OutputTarget t = plat::ClassifyOutput(StoreFile(s.root));
  int error = t.error;
  if (t.kind == plat::OutputKind::Replace && plat::ReplaceFileWhole(t, text.data(), text.size(), false, error))
    return true;
  SetLastError(ErrorFromErrno(error ? error : EIO));
  return false;
}

std::string Relative(const Store& s, const std::string& host) {
  if (host.compare(0, s.root.size(), s.root) == 0) return host.substr(s.root.size());
  return host;
}

bool IsBelow(const std::string& path, const std::string& dir) {
  return path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/';
}

void ResetOnRootChange() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.loaded = false;
  s.entries.clear();
}

const bool g_hooked = (plat::AddRootHook(ResetOnRootChange), true);

}  // namespace

DWORD AttributesOf(const std::string& host, bool isDir) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  Load(s);
  auto it = s.entries.find(Relative(s, host));
  DWORD v = it != s.entries.end() ? it->second : (isDir ? 0 : FILE_ATTRIBUTE_ARCHIVE);
  if (isDir) return v | FILE_ATTRIBUTE_DIRECTORY;
  return v ? v : FILE_ATTRIBUTE_NORMAL;
}

bool StoreAttributes(const std::string& host, bool isDir, DWORD attrs) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  Load(s);
  attrs &= kKept;
  std::string key = Relative(s, host);
  DWORD def = isDir ? 0 : FILE_ATTRIBUTE_ARCHIVE;
  auto it = s.entries.find(key);
  const bool had = it != s.entries.end();
  const DWORD before = had ? it->second : def;
  if (attrs == def) {
    if (!had) return true;
    s.entries.erase(it);
  } else {
    if (had && it->second == attrs) return true;
    s.entries[key] = attrs;
  }
  if (Save(s)) return true;
  // Not stored: the file keeps the attributes it had.
  if (had) s.entries[key] = before;
  else s.entries.erase(key);
  return false;
}

void ForgetAttributes(const std::string& host) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  Load(s);
  std::string key = Relative(s, host);
  bool changed = false;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->first == key || IsBelow(it->first, key)) {
      it = s.entries.erase(it);
      changed = true;
    } else {
      ++it;
    }
  }
  if (changed) Save(s);
}

void MoveAttributes(const std::string& from, const std::string& to) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> lock(s.mutex);
  Load(s);
  std::string a = Relative(s, from), b = Relative(s, to);
  std::map<std::string, DWORD> moved;
  for (auto it = s.entries.begin(); it != s.entries.end();) {
    if (it->first == a || IsBelow(it->first, a)) {
      moved[b + it->first.substr(a.size())] = it->second;
      it = s.entries.erase(it);
    } else {
      ++it;
    }
  }
  if (moved.empty()) return;
  for (auto& [k, v] : moved) s.entries[k] = v;
  Save(s);
}

}  // namespace k32
