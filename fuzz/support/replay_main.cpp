// Runs a fuzz target's entry over saved inputs, without fuzzing: every file
// named on the command line, or every file in a named folder. A fault that
// was found and mended stays mended as long as its input is kept here.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// The sanitizer runtime's allocator statistics and hooks (absent without a sanitizer).
extern "C" {
__attribute__((weak)) int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                                    void (*)(const volatile void*));
__attribute__((weak)) size_t __sanitizer_get_current_allocated_bytes();
}

namespace {

// No input may make the driver hold more heap than this at once, as a
// fuzzing run would report it (its memory limit) as well.
constexpr size_t kHeapLimit = size_t{768} << 20;
size_t g_peak = 0;

void OnMalloc(const volatile void*, size_t size) {
  const size_t now = __sanitizer_get_current_allocated_bytes();
  g_peak = std::max(g_peak, now);
  if (size > kHeapLimit || now > kHeapLimit) {
    static const char kMessage[] = "replay: the input made the heap grow beyond 768 MB\n";
    (void)!write(2, kMessage, sizeof kMessage - 1);
    _exit(1);
  }
}

void OnFree(const volatile void*) {}

}  // namespace

int main(int argc, char** argv) {
  if (__sanitizer_install_malloc_and_free_hooks && __sanitizer_get_current_allocated_bytes)
    __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    std::filesystem::path p(argv[i]);
    if (std::filesystem::is_directory(p)) {
      for (const auto& e : std::filesystem::directory_iterator(p))
        if (e.is_regular_file()) files.push_back(e.path());
    } else if (std::filesystem::is_regular_file(p)) {
      files.push_back(p);
    }
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "replay %s (%zu bytes)\n", f.c_str(), bytes.size());
    // Exactly the input's bytes, so a read past its end is seen.
    std::vector<uint8_t> exact(bytes);
    LLVMFuzzerTestOneInput(exact.empty() ? nullptr : exact.data(), exact.size());
  }
  std::fprintf(stderr, "%zu input(s) replayed; heap peak %zu MB\n", files.size(), g_peak >> 20);
  return files.empty() ? 1 : 0;
}
