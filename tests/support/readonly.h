// A folder made read-only for this process and its children only: a mount
// namespace of their own in which the folder is bound onto itself read-only
// (as root, permission bits would not stop a write). Call it in a child
// process; false where mount namespaces are not permitted.
#pragma once
#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace zttest {

inline bool MountReadOnly(const std::string& dir) {
  return unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         mount(dir.c_str(), dir.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

}  // namespace zttest
