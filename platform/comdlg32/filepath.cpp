// Windows paths as the file dialogs take them: a typed name joined to the
// current folder, "." and ".." steps taken, the folder above, and the file
// types of a filter.
#include <algorithm>

#include "platform/comdlg32/filepath.h"
#include "win/kernel32.h"

namespace plat::filedlg {
namespace {

bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// A filter is read no further than this, whatever it holds.
constexpr size_t kFilterUnits = 32768;
constexpr size_t kFilterTypes = 64;

}  // namespace

// Either slash counts, so this works on text not yet normalised. "D:\x" gives 3 and "D:x" gives 2,
// which tells callers that the root's backslash is missing.
size_t RootLength(const std::u16string& path) {
  if (path.size() >= 2 && IsLetter(path[0]) && path[1] == u':')
    return path.size() >= 3 && (path[2] == u'\\' || path[2] == u'/') ? 3 : 2;
  if (path.size() >= 2 && (path[0] == u'\\' || path[0] == u'/') && (path[1] == u'\\' || path[1] == u'/')) {
    // \\server\share\ : the share ends the root.
    size_t server = path.find_first_of(u"\\/", 2);
    // With no separator after the server, or later after the share, the whole path is root, so
    // climbing stops there.
    if (server == std::u16string::npos) return path.size();
    size_t share = path.find_first_of(u"\\/", server + 1);
    return share == std::u16string::npos ? path.size() : share + 1;
  }
  return 0;
}

std::u16string Normalised(const std::u16string& path) {
  std::u16string p = path;
  std::replace(p.begin(), p.end(), u'/', u'\\');
  const size_t rootLength = RootLength(p);
  std::u16string root = p.substr(0, rootLength);
  // "D:x" has the root "D:" and becomes "D:\x"; a path without a root gets a leading backslash, so
  // "a\b" becomes "\a\b".
  if (root.empty() || root.back() != u'\\') root += u'\\';
  if (IsLetter(root[0]) && root.size() == 3 && root[0] >= u'a') root[0] = static_cast<char16_t>(root[0] - 32);
  std::vector<std::u16string> parts;
  size_t at = rootLength;
  while (at < p.size()) {
    size_t end = p.find(u'\\', at);
    if (end == std::u16string::npos) end = p.size();
    const std::u16string part = p.substr(at, end - at);
    if (part == u"..") {
      // A ".." with nothing left to drop is ignored, so the path can't climb above its root:
      // "C:\a\..\..\b" ends as "C:\b".
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != u".") {
      parts.push_back(part);
    }
    at = end + 1;
  }
  std::u16string out = root;
  // The root already ends in a backslash, so separators go only between parts.
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? u"\\" : u"") + parts[i];
  return out;
}

std::u16string Resolved(const std::u16string& folder, const std::u16string& typed) {
  std::u16string t = typed;
  std::replace(t.begin(), t.end(), u'/', u'\\');
  const size_t root = RootLength(t);
  // A drive path ("D:x" as "D:\x": Normalised puts the root's backslash in) or a UNC path.
  if (root > 0) return Normalised(t);
  // The typed backslash is dropped because the root brings its own: "\x" typed in "C:\a" joins
  // "C:\" and "x".
  if (!t.empty() && t[0] == u'\\') return Normalised(folder.substr(0, RootLength(folder)) + t.substr(1));
  return Normalised(Below(folder, t));
}

std::u16string FolderOf(const std::u16string& path) {
  const size_t root = RootLength(path);
  const size_t last = path.find_last_of(u'\\');
  // A last backslash inside the root must stay: "C:\x" gives "C:\", while "C:\a\b" gives "C:\a".
  // Only backslashes are searched for, so pass normalised paths.
  if (last == std::u16string::npos || last < root) return path.substr(0, root);
  return path.substr(0, last);
}

std::u16string NameOf(const std::u16string& path) {
  const size_t root = RootLength(path);
  if (path.size() <= root) return std::u16string();
  const size_t last = path.find_last_of(u'\\');
  return last == std::u16string::npos || last < root ? path.substr(root) : path.substr(last + 1);
}

std::u16string ParentOf(const std::u16string& folder) {
  // Returning a root unchanged is what ends the loops in Depth and FillPlaces, which climb until
  // the parent equals the folder.
  return folder.size() <= RootLength(folder) ? folder : FolderOf(folder);
}

std::u16string Below(const std::u16string& folder, const std::u16string& name) {
  if (folder.empty() || folder.back() == u'\\') return folder + name;
  return folder + u"\\" + name;
}

bool IsFolder(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would
  // count as a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsFile(const std::u16string& path) {
  const DWORD a = GetFileAttributesW(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasWildcard(const std::u16string& text) { return text.find_first_of(u"*?") != std::u16string::npos; }

std::vector<FileType> ParseFilter(LPCWSTR filter) {
  std::vector<FileType> types;
  if (!filter) return types;
  size_t at = 0;
  // Each call continues from the shared position, so calls alternate between caption and patterns.
  auto next = [&] {
    std::u16string text;
    while (at < kFilterUnits && filter[at]) text += filter[at++];
    ++at;  // past its zero
    return text;
  };
  while (types.size() < kFilterTypes && at < kFilterUnits) {
    FileType t;
    t.caption = next();
    // An empty caption ends the list: "Text\0*.txt\0\0" yields one type. A caption that reaches
    // the limit is dropped, as its patterns would lie beyond it.
    if (t.caption.empty() || at >= kFilterUnits) break;
    t.patterns = next();
    types.push_back(t);
  }
  return types;
}

}  // namespace plat::filedlg
