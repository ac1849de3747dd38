// Registry speed on a file-backed store: the driver stores its list
// settings value by value (about 1,300 single-value writes when a printer is
// first used), each as its own registry call. Goal: well under 0.1 s for the
// set, and for reading it back.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "win/advapi32.h"
#include "win/platctl.h"

namespace {

constexpr int kValues = 1300;
constexpr int kValuesPerKey = 20;

// A fresh machine root with a file-backed registry for one benchmark.
class Root {
 public:
  Root() {
    char tmpl[] = "/tmp/zt735-bench-XXXXXX";
    const char* dir = mkdtemp(tmpl);
    path_ = dir ? dir : "/tmp/zt735-bench";
    PlatSetRoot(path_.c_str());
  }
  ~Root() {
    PlatSetRoot(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::string path_;
};

std::vector<std::u16string> KeyPaths() {
  std::vector<std::u16string> keys;
  for (int k = 0; k < kValues / kValuesPerKey; ++k) {
    std::string s = "Software\\VARDEN TRUSELO\\QUILM2\\VARDEN TRUSELO ZD-735\\ZD Office\\WaterMark\\" +
                    std::to_string(k);
    keys.emplace_back(s.begin(), s.end());
  }
  return keys;
}

std::u16string ValueName(int i) {
  std::string s = "Item" + std::to_string(i % kValuesPerKey);
  return std::u16string(s.begin(), s.end());
}

// Each write opens its key, sets one value and closes the key again.
void BM_SetValuesOpenSetClose(benchmark::State& state) {
  Root root;
  const auto keys = KeyPaths();
  DWORD round = 0;
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      HKEY k = nullptr;
      RegCreateKeyExW(HKEY_CURRENT_USER, keys[i / kValuesPerKey].c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &k, nullptr);
      DWORD v = round + static_cast<DWORD>(i);
      if (RegSetValueExW(k, ValueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v) !=
          ERROR_SUCCESS)
        state.SkipWithError("RegSetValueExW failed");
      RegCloseKey(k);
    }
    ++round;
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SetValuesOpenSetClose)->Unit(benchmark::kMillisecond);

// The same writes through keys that stay open.
void BM_SetValuesOpenKeys(benchmark::State& state) {
  Root root;
  const auto paths = KeyPaths();
  std::vector<HKEY> keys(paths.size());
  for (size_t k = 0; k < paths.size(); ++k)
    RegCreateKeyExW(HKEY_CURRENT_USER, paths[k].c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                    nullptr, &keys[k], nullptr);
  const std::u16string text = u"CONFIDENTIAL";
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      if (RegSetValueExW(keys[i / kValuesPerKey], ValueName(i).c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>((text.size() + 1) * sizeof(char16_t))) != ERROR_SUCCESS)
        state.SkipWithError("RegSetValueExW failed");
    }
  }
  for (HKEY k : keys) RegCloseKey(k);
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_SetValuesOpenKeys)->Unit(benchmark::kMillisecond);

// Reads as the driver makes them between writes (printer data, stored
// settings): open the key, read one value, close it. Each read asks the
// store whether anything changed since the last (its data version).
void BM_ReadValuesOpenReadClose(benchmark::State& state) {
  Root root;
  const auto keys = KeyPaths();
  for (int i = 0; i < kValues; ++i) {
    HKEY k = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, keys[i / kValuesPerKey].c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                    KEY_ALL_ACCESS, nullptr, &k, nullptr);
    DWORD v = static_cast<DWORD>(i);
    RegSetValueExW(k, ValueName(i).c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
    RegCloseKey(k);
  }
  for (auto _ : state) {
    for (int i = 0; i < kValues; ++i) {
      HKEY k = nullptr;
      DWORD v = 0, size = sizeof v;
      if (RegOpenKeyExW(HKEY_CURRENT_USER, keys[i / kValuesPerKey].c_str(), 0, KEY_READ, &k) != ERROR_SUCCESS ||
          RegQueryValueExW(k, ValueName(i).c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) !=
              ERROR_SUCCESS ||
          v != static_cast<DWORD>(i))
        state.SkipWithError("the read failed");
      RegCloseKey(k);
    }
  }
  state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ReadValuesOpenReadClose)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
