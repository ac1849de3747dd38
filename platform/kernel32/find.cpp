// Temporary file names and directory searches with wildcards.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "platform/core/internal.h"
#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"

namespace {

// Makes unused temporary file names and runs wildcard searches over host directories. A search
// reads and filters its whole directory when it is opened, keeps the results in a Search object
// behind a handle, and hands them out one by one, so files created later do not show up in it.
// That object stays in the handle table until FindClose takes it out. Case folding in the matcher
// covers A to Z only.
char16_t Lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }

// '*' matches any run of characters, '?' any one character, without case.
bool Glob(const char16_t* p, const char16_t* n) {
  // Only the latest '*' is remembered: on a mismatch it takes in one more character and matching
  // restarts behind it. With "*.tx" on "a.t.tx" the try at the first dot fails, and the restart at
  // the second succeeds.
  const char16_t* star = nullptr;
  const char16_t* resume = nullptr;
  while (*n) {
    if (*p == u'*') {
      star = p++;
      resume = n;
    } else if (*p == u'?' || (*p && Lower(*p) == Lower(*n))) {
      ++p;
      ++n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == u'*') ++p;
  return *p == 0;
}

// Windows also lets a trailing ".*" match a name without an extension ("*.*" matches all).
bool Matches(const std::u16string& pattern, const std::u16string& name) {
  if (Glob(pattern.c_str(), name.c_str())) return true;
  // "*.*" fails on "README" for want of a dot, so it is retried as "*", which matches.
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, u".*") == 0 &&
      name.find(u'.') == std::u16string::npos)
    return Glob(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  return false;
}

struct Search : k32::Object {
  std::vector<WIN32_FIND_DATAW> found;
  // Index of the next result to hand out; it is 1 once FindFirstFileW has returned the first.
  size_t next = 0;
};

WIN32_FIND_DATAW Describe(const std::string& host, const std::u16string& name, const struct stat& st) {
  WIN32_FIND_DATAW d{};
  d.dwFileAttributes = k32::AttributesOf(host, S_ISDIR(st.st_mode));
  d.ftCreationTime = k32::FileTimeOf(st.st_ctim);
  d.ftLastAccessTime = k32::FileTimeOf(st.st_atim);
  d.ftLastWriteTime = k32::FileTimeOf(st.st_mtim);
  if (!S_ISDIR(st.st_mode)) {
    // A size of 0x140000000 (5 GiB) gives high 1 and low 0x40000000; folders keep the zeros.
    d.nFileSizeHigh = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) >> 32);
    d.nFileSizeLow = static_cast<DWORD>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
  }
  size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
  name.copy(d.cFileName, n);
  d.cFileName[n] = 0;
  return d;
}

}  // namespace

extern "C" UINT GetTempFileNameW(LPCWSTR path, LPCWSTR prefix, UINT unique, LPWSTR tempFileName) {
  if (!path || !tempFileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::u16string base = path;
  if (!base.empty() && base.back() != u'\\' && base.back() != u'/') base += u'\\';
  if (prefix) base += std::u16string(prefix).substr(0, 3);
  // Four hex digits, ".TMP" and the terminator must still fit: with MAX_PATH at 260, a base of 251
  // characters passes and 252 is refused.
  if (base.size() + 8 >= MAX_PATH) {
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return 0;
  }
  auto nameOf = [&](UINT n) {
    char16_t hex[16];
    ZtFormatW(hex, 16, u"%04X.TMP", n & 0xFFFF);
    return base + hex;
  };
  if (unique != 0) {  // only forms the name
    std::u16string name = nameOf(unique);
    name.copy(tempFileName, name.size());
    tempFileName[name.size()] = 0;
    // The number comes back whole although the name holds its low 16 bits: 0x12345 forms
    // "2345.TMP".
    return unique;
  }
  // Tries numbers from a start that differs between calls until one names no file.
  static std::atomic<UINT> counter{0};
  UINT start = ((GetTickCount() + counter.fetch_add(1)) & 0xFFFF);
  for (UINT i = 0; i < 0xFFFF; ++i) {
    // Zero is left out because it is the failure result. A start of 0xFFFF gives 1, and the 0xFFFF
    // rounds try each number once.
    UINT n = ((start + i) % 0xFFFF) + 1;  // 1..0xFFFF
    std::u16string name = nameOf(n);
    // The file is recorded as this process's before it exists, so that no
    // moment leaves a file of a process that dies without a record of it.
    std::string host;
    const bool mapped = k32::MapName(name, host);
    if (mapped) k32::ClaimTempFile(host);
    // CREATE_NEW tests and creates in one step; the empty file is left behind to keep the name
    // taken.
    HANDLE h = k32::OpenFile(name, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (h == INVALID_HANDLE_VALUE && mapped) k32::ForgetTempFile(host);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      name.copy(tempFileName, name.size());
      tempFileName[name.size()] = 0;
      SetLastError(NO_ERROR);
      return n;
    }
    DWORD err = GetLastError();
    if (err != ERROR_FILE_EXISTS && err != ERROR_ACCESS_DENIED) return 0;  // e.g. the folder is missing
  }
  SetLastError(ERROR_FILE_EXISTS);
  return 0;
}

extern "C" HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string p = pattern;
  size_t sep = p.find_last_of(u"\\/");
  // The separator stays with the folder, so "C:\*" searches "C:\" and not "C:".
  std::u16string dir = sep == std::u16string::npos ? std::u16string() : p.substr(0, sep + 1);
  std::u16string mask = sep == std::u16string::npos ? p : p.substr(sep + 1);
  if (dir.empty() && p.size() >= 2 && p[1] == u':') {  // "C:*.txt"
    dir = p.substr(0, 2);
    mask = p.substr(2);
  }
  std::string host;
  if (!k32::MapName(dir.empty() ? std::u16string(u".") : dir, host)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  struct stat st;
  if (::stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  auto search = std::make_shared<Search>();
  // A pattern that ends in a separator has no mask, lists nothing and ends in
  // ERROR_FILE_NOT_FOUND.
  if (!mask.empty()) {
    std::vector<std::pair<std::u16string, std::string>> names;
    if (DIR* d = ::opendir(host.c_str())) {
      while (dirent* e = ::readdir(d)) names.emplace_back(plat::FromUtf8(e->d_name), e->d_name);
      ::closedir(d);
    }
    // Like NTFS, names come in order without regard to case.
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) {
      return plat::CompareNoCase(a.first, b.first) < 0;
    });
    // True when no slash follows the first component below the root: with root "/m", "/m/c"
    // qualifies and "/m/c/sub" does not.
    bool driveRoot = host.size() > plat::Root().size() &&
                     host.find('/', plat::Root().size() + 1) == std::string::npos;
    for (const auto& [wide, name] : names) {
      if (driveRoot && (wide == u"." || wide == u"..")) continue;  // a drive's root has neither
      if (!Matches(mask, wide)) continue;
      std::string full = host + "/" + name;
      struct stat est;
      // stat follows links, so a dangling link is left out, as is a file deleted since the
      // listing.
      if (::stat(full.c_str(), &est) != 0) continue;
      search->found.push_back(Describe(full, wide, est));
    }
  }
  if (search->found.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  *data = search->found[search->next++];
  return k32::AddHandle(search);
}

extern "C" BOOL FindNextFileW(HANDLE h, LPWIN32_FIND_DATAW data) {
  // The cast gives null for an unknown handle and also for a handle to another kind of object.
  auto search = std::dynamic_pointer_cast<Search>(k32::LookupHandle(h));
  if (!search || !data) {
    SetLastError(search ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (search->next >= search->found.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  *data = search->found[search->next++];
  return TRUE;
}

extern "C" BOOL FindClose(HANDLE h) {
  // The type is checked before the handle is taken, so a handle to another kind of object stays in
  // the table.
  if (!std::dynamic_pointer_cast<Search>(k32::LookupHandle(h)) || !k32::TakeHandle(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
