// Small helpers for the registry and winspool tests.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "win/advapi32.h"

namespace regtest {

// Creates (or opens) a key with full access; null on failure.
inline HKEY Create(HKEY root, const char16_t* path, DWORD* disposition = nullptr) {
  HKEY k = nullptr;
  DWORD disp = 0;
  if (RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, &disp) !=
      ERROR_SUCCESS)
    return nullptr;
  if (disposition) *disposition = disp;
  return k;
}

inline LONG SetDword(HKEY k, const char16_t* name, DWORD v) {
  return RegSetValueExW(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

inline LONG SetBytes(HKEY k, const char16_t* name, const std::string& bytes, DWORD type = REG_BINARY) {
  return RegSetValueExW(k, name, 0, type, reinterpret_cast<const BYTE*>(bytes.data()),
                        static_cast<DWORD>(bytes.size()));
}

// Reads a whole value; the result code of the read.
inline LONG Get(HKEY k, const char16_t* name, std::string& out, DWORD* type = nullptr) {
  DWORD size = 0;
  LONG rc = RegQueryValueExW(k, name, nullptr, type, nullptr, &size);
  if (rc != ERROR_SUCCESS) return rc;
  out.assign(size, '\0');
  return RegQueryValueExW(k, name, nullptr, type, reinterpret_cast<BYTE*>(out.data()), &size);
}

// Names of the subkeys (or values) in enumeration order.
template <typename EnumFn>
std::vector<std::u16string> Names(HKEY k, EnumFn next) {
  std::vector<std::u16string> out;
  for (DWORD i = 0;; ++i) {
    char16_t name[300];
    DWORD cch = 300;
    if (next(k, i, name, &cch) != ERROR_SUCCESS) break;
    out.emplace_back(name, cch);
  }
  return out;
}

inline std::vector<std::u16string> SubKeys(HKEY k) {
  return Names(k, [](HKEY h, DWORD i, LPWSTR n, LPDWORD cch) {
    return RegEnumKeyExW(h, i, n, cch, nullptr, nullptr, nullptr, nullptr);
  });
}

inline std::vector<std::u16string> Values(HKEY k) {
  return Names(k, [](HKEY h, DWORD i, LPWSTR n, LPDWORD cch) {
    return RegEnumValueW(h, i, n, cch, nullptr, nullptr, nullptr, nullptr);
  });
}

}  // namespace regtest
