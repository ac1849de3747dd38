// A stand-in machine with the resource module, one printer and the list
// schemas, and a text dump of the printer's per-user registry key.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "settings/oswrap.h"
#include "settings/strres.h"
#include "settings/test_printer.h"
#include "support/driverdir.h"
#include "support/machine.h"
#include "ui/storage/lists.h"
#include "ui/storage/listsetting.h"
#include "win/advapi32.h"
#include "win/winspool.h"

namespace zttest {

// The values and subkeys of HKEY_CURRENT_USER\path, one line each, names in
// sorted order: `key\sub`, then `  "name" = dword:N | sz:"text" | hex:..`.
inline void DumpKey(const std::u16string& path, const std::string& rel, std::string* out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return;
  *out += "[" + rel + "]\n";
  struct Value {
    std::u16string name;
    DWORD type;
    std::vector<uint8_t> data;
  };
  std::vector<Value> values;
  for (DWORD i = 0;; ++i) {
    WCHAR name[300];
    DWORD cch = 300, type = 0, cb = 0;
    if (RegEnumValueW(key, i, name, &cch, nullptr, &type, nullptr, &cb) != ERROR_SUCCESS) break;
    Value v{std::u16string(name, cch), type, std::vector<uint8_t>(cb)};
    cch = 300;
    RegEnumValueW(key, i, name, &cch, nullptr, &type, v.data.data(), &cb);
    values.push_back(std::move(v));
  }
  std::sort(values.begin(), values.end(), [](const Value& a, const Value& b) { return a.name < b.name; });
  for (const Value& v : values) {
    std::string line = "  \"" + plat::ToUtf8(v.name) + "\" = ";
    if (v.type == REG_DWORD && v.data.size() == 4) {
      uint32_t d = v.data[0] | v.data[1] << 8 | v.data[2] << 16 | static_cast<uint32_t>(v.data[3]) << 24;
      line += "dword:" + std::to_string(d);
    } else if (v.type == REG_SZ) {
      std::u16string s;
      for (size_t i = 0; i + 1 < v.data.size(); i += 2)
        s.push_back(static_cast<char16_t>(v.data[i] | v.data[i + 1] << 8));
      line += "sz(" + std::to_string(v.data.size()) + "):\"" + plat::ToUtf8(s.c_str()) + "\"";
    } else {
      line += "type" + std::to_string(v.type) + "(" + std::to_string(v.data.size()) + "):";
      // Long blocks: the bytes up to the last non-zero one.
      size_t end = v.data.size();
      while (end > 0 && v.data[end - 1] == 0) --end;
      char hex[4];
      for (size_t i = 0; i < end; ++i) {
        std::snprintf(hex, sizeof hex, "%02x", v.data[i]);
        line += hex;
      }
    }
    *out += line + "\n";
  }
  std::vector<std::u16string> subkeys;
  for (DWORD i = 0;; ++i) {
    WCHAR name[300];
    DWORD cch = 300;
    if (RegEnumKeyExW(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    subkeys.emplace_back(name, cch);
  }
  RegCloseKey(key);
  std::sort(subkeys.begin(), subkeys.end());
  for (const auto& s : subkeys) {
    std::string name = plat::ToUtf8(s);
    DumpKey(path + u"\\" + s, rel.empty() ? name : rel + "\\" + name, out);
  }
}

inline std::u16string PrinterKey(LPCWSTR printer, LPCWSTR sub1 = nullptr, LPCWSTR sub2 = nullptr) {
  WCHAR path[kPrinterKeyPathUnits];
  BuildPrinterKeyPath(path, printer, sub1, sub2);
  return path;
}

inline std::string DumpPrinterKey(LPCWSTR printer) {
  std::string out;
  DumpKey(PrinterKey(printer), "", &out);
  return out;
}

inline bool KeyExists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

// Machine with the real resource module, a printer "ZD Lists" and a schema set.
class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AddTestPrinter(printerName, &printer);
    if (HasFatalFailure()) return;
    CreateListSchemaSet(&set);
    ASSERT_NE(set.all.rows, nullptr);
  }
  void TearDown() override {
    FreeListSchemaSet(&set);
    if (printer) ClosePrinter(printer);
  }

  // One value of HKEY_CURRENT_USER\path, the key created when missing.
  void SetDword(const std::u16string& path, LPCWSTR name, DWORD v) { SetBytes(path, name, REG_DWORD, &v, sizeof v); }
  void SetBytes(const std::u16string& path, LPCWSTR name, DWORD type, const void* data, DWORD size) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(key);
  }

  TempMachine machine;
  WCHAR printerName[16] = u"ZD Lists";
  HANDLE printer = nullptr;
  RegSchemaSet set{};
};

// A list group freed at the end of the scope.
struct GroupHolder {
  ListGroup* g = ListGroupCreate();
  ~GroupHolder() { ListGroupFree(&g); }
  ListGroup* operator->() { return g; }
};

}  // namespace zttest
