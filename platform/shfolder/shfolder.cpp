// The user's special folders as SHFOLDER.DLL gives them: the documents
// folder under the user's profile on drive C: of the machine root.
#include "win/shfolder.h"

#include <atomic>
#include <string>

#include "win/advapi32.h"
#include "win/kernel32.h"

namespace {
std::atomic<bool> g_installed{true};
}  // namespace

extern "C" void PlatSetShFolderInstalled(BOOL installed) { g_installed = installed != FALSE; }
extern "C" BOOL PlatShFolderInstalled(void) { return g_installed ? TRUE : FALSE; }

extern "C" HRESULT SHGetFolderPathW(HWND, int csidl, HANDLE, DWORD, LPWSTR path) {
  if (!path) return E_INVALIDARG;
  path[0] = 0;
  if ((csidl & 0xFF) != CSIDL_PERSONAL) return E_INVALIDARG;
  WCHAR user[257];
  DWORD n = 257;
  if (!GetUserNameW(user, &n)) return E_FAIL;
  std::u16string profile = std::u16string(u"C:\\WINNT\\Profiles\\") + user;
  std::u16string folder = profile + u"\\Personal";
  if (folder.size() >= MAX_PATH) return E_FAIL;
  // The folder exists on a machine that has the user; make it on first use.
  CreateDirectoryW(u"C:\\WINNT\\Profiles", nullptr);
  CreateDirectoryW(profile.c_str(), nullptr);
  CreateDirectoryW(folder.c_str(), nullptr);
  if (GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return E_FAIL;
  folder.copy(path, folder.size());
  path[folder.size()] = 0;
  return S_OK;
}
