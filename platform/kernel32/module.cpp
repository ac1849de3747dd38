// Modules over dlopen. A bare name ("ZT735UM1.DLL") is looked for in the
// printer-driver directory, then the system and Windows directories; a path is
// mapped like any file path. Loading the same file twice gives the same handle
// and a use count; the module's entry point (its exported DllMain, DllInitialize
// or DllEntryPoint) sees DLL_PROCESS_ATTACH at the first load and
// DLL_PROCESS_DETACH at the last free.
#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/core/path.h"
#include "platform/core/text.h"
#include "platform/kernel32/internal.h"
#include "win/shfolder.h"

namespace {

struct Module {
  std::u16string winPath;
  unsigned uses = 0;
};

std::recursive_mutex g_moduleMutex;
std::map<void*, Module>& Modules() {
  static auto* m = new std::map<void*, Module>;
  return *m;
}

typedef BOOL (*EntryProc)(HINSTANCE, DWORD, LPVOID);

// A symbol of the module itself (not of a library it depends on).
void* OwnSymbol(void* dl, const char* name) {
  void* sym = dlsym(dl, name);
  if (!sym) return nullptr;
  link_map* lm = nullptr;
  Dl_info info;
  if (dlinfo(dl, RTLD_DI_LINKMAP, &lm) != 0 || !lm || !dladdr(sym, &info) || !info.dli_fname) return nullptr;
  return std::strcmp(info.dli_fname, lm->l_name) == 0 ? sym : nullptr;
}

EntryProc EntryOf(void* dl) {
  for (const char* name : {"DllMain", "DllInitialize", "DllEntryPoint"})
    if (void* sym = OwnSymbol(dl, name)) return reinterpret_cast<EntryProc>(sym);
  return nullptr;
}

bool IsFile(const std::string& host) {
  struct stat st;
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The Windows path and host path of the module a name means; false when there is none.
bool Resolve(const std::u16string& name, std::u16string& winPath, std::string& host) {
  if (name.find_first_of(u"\\/:") == std::u16string::npos) {
    std::u16string file = name;
    if (file.find(u'.') == std::u16string::npos) file += u".DLL";  // Windows adds the extension
    if (file.back() == u'.') file.pop_back();                       // a trailing dot means "no extension"
    for (const char16_t* dir : {k32::kDriverDir, k32::kSystemDir, k32::kWindowsDir}) {
      std::u16string candidate = std::u16string(dir) + u"\\" + file;
      if (k32::MapName(candidate, host) && IsFile(host)) {
        winPath = candidate;
        return true;
      }
    }
    return false;
  }
  winPath = name;
  if (winPath[0] == u'\\' && (winPath.size() < 2 || winPath[1] != u'\\')) winPath = u"C:" + winPath;
  else if (winPath.size() < 2 || winPath[1] != u':') winPath = u"C:\\" + winPath;
  return k32::MapName(name, host) && IsFile(host);
}

// The system modules this platform library stands in for. A load of one of
// these names (as a bare name or in the system directory) gives the platform
// library itself, so GetProcAddress finds the call there, as on Windows.
bool IsPlatformModule(const std::u16string& name, std::u16string& winPath, std::string& host) {
  size_t slash = name.find_last_of(u"\\/");
  std::u16string base = slash == std::u16string::npos ? name : name.substr(slash + 1);
  if (base.find(u'.') == std::u16string::npos) base += u".DLL";
  static const char16_t* const kNames[] = {u"KERNEL32.DLL", u"ADVAPI32.DLL", u"WINSPOOL.DRV", u"USER32.DLL",
                                           u"GDI32.DLL",    u"COMCTL32.DLL", u"COMDLG32.DLL", u"COMPSTUI.DLL",
                                           u"SHFOLDER.DLL"};
  for (const char16_t* known : kNames) {
    if (!plat::EqualNoCase(base, known)) continue;
    if (plat::EqualNoCase(base, u"SHFOLDER.DLL") && !PlatShFolderInstalled()) return false;
    Dl_info info;
    if (!dladdr(reinterpret_cast<void*>(&LoadLibraryW), &info) || !info.dli_fname) return false;
    host = info.dli_fname;
    winPath = std::u16string(k32::kSystemDir) + u"\\" + known;
    return true;
  }
  return false;
}

}  // namespace

extern "C" HMODULE LoadLibraryW(LPCWSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::u16string winPath;
  std::string host;
  if (!Resolve(name, winPath, host) && !IsPlatformModule(name, winPath, host)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
  void* dl = dlopen(host.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!dl) {
    const char* why = dlerror();
    bool badFormat = why && (std::strstr(why, "invalid ELF header") || std::strstr(why, "file too short"));
    SetLastError(badFormat ? ERROR_BAD_EXE_FORMAT : ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  Module& m = Modules()[dl];
  if (m.uses++ > 0) return static_cast<HMODULE>(dl);
  m.winPath = winPath;
  if (EntryProc entry = EntryOf(dl)) {
    if (!entry(static_cast<HINSTANCE>(dl), DLL_PROCESS_ATTACH, nullptr)) {
      entry(static_cast<HINSTANCE>(dl), DLL_PROCESS_DETACH, nullptr);
      Modules().erase(dl);
      dlclose(dl);
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return static_cast<HMODULE>(dl);
}

extern "C" FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  {
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    if (!Modules().count(module)) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return nullptr;
    }
  }
  // Exports by ordinal do not exist on this machine.
  void* sym = (name && !IS_INTRESOURCE(name)) ? OwnSymbol(module, name) : nullptr;
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

extern "C" BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
  auto it = Modules().find(module);
  if (it == Modules().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--it->second.uses == 0) {
    if (EntryProc entry = EntryOf(module)) entry(module, DLL_PROCESS_DETACH, nullptr);
    Modules().erase(it);
  }
  dlclose(module);
  return TRUE;
}

extern "C" DWORD GetModuleFileNameW(HMODULE module, LPWSTR buf, DWORD cch) {
  std::u16string path;
  if (!module) {
    // The running program, as if it lay in the system directory.
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    std::string base = n > 0 ? std::string(exe, static_cast<size_t>(n)) : std::string("program");
    path = std::u16string(k32::kSystemDir) + u"\\" + plat::FromUtf8(base.substr(base.rfind('/') + 1));
  } else {
    std::lock_guard<std::recursive_mutex> lock(g_moduleMutex);
    auto it = Modules().find(module);
    if (it == Modules().end()) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = it->second.winPath;
  }
  if (!buf || cch == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > cch) {  // cut, terminated, and reported
    path.copy(buf, cch - 1);
    buf[cch - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return cch;
  }
  path.copy(buf, path.size());
  buf[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

extern "C" BOOL DisableThreadLibraryCalls(HMODULE /*module*/) { return TRUE; }
