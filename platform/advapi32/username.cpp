// GetUserNameW: the one user of the stand-in machine. By default $ZT735_USER,
// else the host's user name (else "user"); tests and the front end may set another.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/core/text.h"
#include "win/advapi32.h"
#include "win/kernel32.h"
#include "win/platctl.h"

namespace {

std::mutex g_userMutex;
std::u16string g_userName;  // empty: the host's

std::u16string HostUserName() {
  // A run may name the machine's user (tests do, so that job streams compare).
  if (const char* v = std::getenv("ZT735_USER"); v && *v) return plat::FromUtf8(v);
  struct passwd pw;
  struct passwd* found = nullptr;
  char buf[1024];
  if (getpwuid_r(geteuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_name && *found->pw_name)
    return plat::FromUtf8(found->pw_name);
  for (const char* var : {"USER", "LOGNAME"})
    if (const char* v = std::getenv(var); v && *v) return plat::FromUtf8(v);
  return u"user";
}

}  // namespace

extern "C" void PlatSetUserName(LPCWSTR name) {
  std::lock_guard<std::mutex> lock(g_userMutex);
  g_userName = name ? std::u16string(name) : std::u16string();
}

extern "C" BOOL GetUserNameW(LPWSTR buf, LPDWORD cch) {
  if (!cch) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::u16string name;
  {
    std::lock_guard<std::mutex> lock(g_userMutex);
    name = g_userName;
  }
  if (name.empty()) name = HostUserName();
  DWORD need = static_cast<DWORD>(name.size() + 1);
  if (!buf || *cch < need) {
    *cch = need;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(buf, name.c_str(), need * sizeof(char16_t));
  *cch = need;
  return TRUE;
}
