// Windows paths on the stand-in machine: "C:\WINNT\x" lives at <root>/C/WINNT/x.
// Existing components are found without regard to case; new ones keep theirs.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "win/platctl.h"

namespace plat {

namespace {

thread_local bool t_leftRoot = false;

bool IsSep(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsLink(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// The name of an existing entry of dir that equals name without case, or name
// itself; `link` is set when that entry is a symbolic link.
std::string ResolveComponent(const std::string& dir, const std::string& name, bool& link) {
  std::string exact = dir + "/" + name;
  struct stat st;
  if (lstat(exact.c_str(), &st) == 0) {
    link = link || S_ISLNK(st.st_mode);
    return name;
  }
  DIR* d = opendir(dir.c_str());
  if (!d) return name;
  std::u16string want = FromUtf8(name);
  std::string found = name;
  while (dirent* e = readdir(d)) {
    if (EqualNoCase(FromUtf8(e->d_name), want)) {
      found = e->d_name;
      link = link || e->d_type == DT_LNK || (e->d_type == DT_UNKNOWN && IsLink(dir + "/" + found));
      break;
    }
  }
  closedir(d);
  return found;
}

// Whether the host path, with every symbolic link of it followed (a link at
// its end that leads nowhere yet too, since a file made through it would be
// made where it leads), is the machine root or below it.
bool InsideRoot(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path root = fs::weakly_canonical(Root(), ec);
  if (ec) return false;
  fs::path p = fs::weakly_canonical(path, ec);
  for (int hops = 0; !ec && IsLink(p.string()); ++hops) {
    char to[PATH_MAX + 1];
    const ssize_t n = readlink(p.c_str(), to, PATH_MAX);
    if (n <= 0 || hops == 40) return false;
    const fs::path target(std::string(to, static_cast<size_t>(n)));
    p = fs::weakly_canonical(target.is_absolute() ? target : p.parent_path() / target, ec);
  }
  if (ec) return false;
  const fs::path rel = p.lexically_relative(root);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

bool MapPath(const std::u16string& winPath, std::string& out) {
  std::u16string p = winPath;
  std::vector<std::u16string> parts;
  std::string base = Root();
  bool hostDrive = false;
  size_t pos = 0;
  if (p.size() >= 2 && IsSep(p[0]) && IsSep(p[1])) {
    base += "/UNC";
    pos = 2;
  } else if (p.size() >= 2 && p[1] == u':' && (p[0] == u'Z' || p[0] == u'z')) {
    base.clear();  // drive Z: is the host's own file system, names as they stand
    hostDrive = true;
    pos = 2;
  } else if (p.size() >= 2 && p[1] == u':' &&
             ((p[0] >= u'a' && p[0] <= u'z') || (p[0] >= u'A' && p[0] <= u'Z'))) {
    base += "/";
    base += static_cast<char>(FoldCase(p[0]));
    pos = 2;
  } else {
    base += "/C";  // the current directory of every process is C:\ (a relative path starts there)
  }
  while (pos < p.size()) {
    while (pos < p.size() && IsSep(p[pos])) ++pos;
    size_t end = pos;
    while (end < p.size() && !IsSep(p[end])) ++end;
    if (end > pos) {
      std::u16string comp = p.substr(pos, end - pos);
      if (comp == u".") {
      } else if (comp == u"..") {
        if (!parts.empty()) parts.pop_back();
      } else {
        // Windows ignores trailing dots and blanks of a name.
        while (!comp.empty() && (comp.back() == u'.' || comp.back() == u' ')) comp.pop_back();
        if (comp.empty()) return false;
        for (char16_t c : comp) {
          if (c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' ||
              c == u'?' || c == u'*')
            return false;
        }
        parts.push_back(comp);
      }
    }
    pos = end;
  }
  std::string path = base;
  bool link = !hostDrive && IsLink(base);
  for (const auto& comp : parts) {
    const std::string name = hostDrive ? ToUtf8(comp) : ResolveComponent(path, ToUtf8(comp), link);
    path += '/';
    path += name;
  }
  if (path.empty()) path.assign(1, '/');
  // A path of the machine stays on the machine: a symbolic link below the
  // root never leads a file of it elsewhere.
  t_leftRoot = link && !InsideRoot(path);
  if (t_leftRoot) return false;
  out = path;
  return true;
}

bool MapLeftRoot() { return t_leftRoot; }

bool MapPath(LPCWSTR winPath, std::string& out) {
  if (!winPath) return false;
  return MapPath(std::u16string(winPath), out);
}

bool MakeDirs(const std::string& hostPath) {
  std::string cur;
  size_t pos = 0;
  while (pos != std::string::npos) {
    pos = hostPath.find('/', pos + 1);
    cur = hostPath.substr(0, pos);
    if (cur.empty()) continue;
    if (mkdir(cur.c_str(), 0777) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace plat

extern "C" size_t PlatMapPath(LPCWSTR winPath, char* out, size_t cbOut) {
  std::string host;
  if (!plat::MapPath(winPath, host)) return 0;
  if (!out || host.size() + 1 > cbOut) return 0;
  std::memcpy(out, host.c_str(), host.size() + 1);
  return host.size();
}

extern "C" size_t PlatHostPathToWin(const char* hostPath, LPWSTR out, size_t cchOut) {
  if (!hostPath || !*hostPath) return 0;
  std::string abs = hostPath;
  if (abs[0] != '/') {
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd)) return 0;
    abs = std::string(cwd) + "/" + abs;
  }
  if (abs.find('\\') != std::string::npos) return 0;  // would read as a separator
  std::u16string win = u"Z:" + plat::FromUtf8(abs);
  for (char16_t& c : win)
    if (c == u'/') c = u'\\';
  if (!out || win.size() + 1 > cchOut) return 0;
  std::memcpy(out, win.c_str(), (win.size() + 1) * sizeof(char16_t));
  return win.size();
}
