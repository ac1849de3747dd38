// The user-interface module of the printer-driver directory, as the front
// end reaches it, and its private settings export.
#pragma once
#include <string>

#include "win/kernel32.h"
#include "win/winspool.h"

namespace zt {

// ZtSettingsDevmode of ZT735UI1.DLL: the printer's DEVMODE (2615 bytes) with
// named settings applied; 1, or 0 with a message in err.
typedef int (*SettingsDevmodeFn)(HANDLE printer, int count, const char* const* names, const char* const* values,
                                 void* out, char* err, int errSize);
inline constexpr size_t kDevmodeSize = 2615;

inline std::u16string WideText(const std::string& s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::u16string w(n > 0 ? static_cast<size_t>(n) : 0, u'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

// Loads ZT735UI1.DLL from <driver directory>\2; null when it is not there.
inline HMODULE LoadUiModule() {
  char16_t dir[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(dir), sizeof dir, &needed))
    return nullptr;
  return LoadLibraryW((std::u16string(dir) + u"\\2\\ZT735UI1.DLL").c_str());
}

}  // namespace zt
