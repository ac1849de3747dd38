// Internals shared by the kernel32 sources (not seen by the driver).
#pragma once
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "win/kernel32.h"

namespace k32 {

// Windows folders of the machine.
inline constexpr char16_t kWindowsDir[] = u"C:\\WINNT";
inline constexpr char16_t kSystemDir[] = u"C:\\WINNT\\system32";
inline constexpr char16_t kTempDir[] = u"C:\\TEMP\\";
inline constexpr char16_t kDriverDir[] = u"C:\\WINNT\\system32\\spool\\drivers\\w32x86\\2";

// Copies s with the size-query rules of GetSystemDirectoryW and friends: when
// it fits (with its terminator) the length without terminator, else the
// size needed including the terminator, leaving buf untouched.
DWORD CopyOut(const std::u16string& s, LPWSTR buf, DWORD cch);

// Kernel objects behind HANDLE values (files, searches).
struct Object {
  virtual ~Object() = default;
};
HANDLE AddHandle(std::shared_ptr<Object> obj);
std::shared_ptr<Object> LookupHandle(HANDLE h);
std::shared_ptr<Object> TakeHandle(HANDLE h);  // removes it from the table
std::vector<std::shared_ptr<Object>> AllHandles();

// File attributes kept beside the files (read-only, hidden, system, archive,
// temporary), in a small store below the machine root. Files without an
// entry are ARCHIVE, folders have none but DIRECTORY.
DWORD AttributesOf(const std::string& host, bool isDir);
// False (the last error set, the attributes as they were) when the store cannot be written.
bool StoreAttributes(const std::string& host, bool isDir, DWORD attrs);
void ForgetAttributes(const std::string& host);  // the entry and those below it
void MoveAttributes(const std::string& from, const std::string& to);

// plat::MapPath, after making the C: drive with its Windows and system folders
// if the machine has none yet.
bool MapName(const std::u16string& name, std::string& host);

// Windows error for an errno of a failed host call.
DWORD ErrorFromErrno(int err);

// A host time as a FILETIME (100-ns intervals since 1601-01-01, UTC).
FILETIME FileTimeOf(const struct timespec& ts);

// Whether the folder that would hold host exists.
bool ParentExists(const std::string& host);

// Whether opening host with (access, share) would meet a conflicting open handle.
bool InUse(const std::string& host, DWORD access, DWORD share);

// Temporary files and the process that made them (tempfiles.cpp): recorded by
// GetTempFileNameW before it creates one, forgotten when this process deletes
// the file or moves it away.
void ClaimTempFile(const std::string& host);
void ForgetTempFile(const std::string& host);

// The profile cache (profile.cpp): writes it holds for the host file are
// written into it (or dropped, for a file about to go); false with the last
// error set when they could not be written.
bool FlushProfileOf(const std::string& host, bool discard);
// Whether the profile cache holds writes at all (a look without a lock).
bool ProfileHoldsWrites();

// The internal open behind CreateFileW (the caller's last error is set).
HANDLE OpenFile(const std::u16string& name, DWORD access, DWORD share, DWORD disposition, DWORD flags);

}  // namespace k32
