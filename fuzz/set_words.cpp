// The words of --set as a person types them: each line of the input one
// KEY=VALUE (a key, a caption or an own key; a value by its number, caption,
// English words, paper name or unit), taken on the printer's stored default
// settings as `zt735 devmode --set ...` takes them, refusals put into words.
//
// Input: lines of KEY=VALUE text.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_machine.h"
#include "tools/zt735/settings_devmode.h"

namespace {

// At most this many settings of an input are given.
constexpr size_t kMostSettings = 8;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ztfuzz::Begin();
  const std::string text(reinterpret_cast<const char*>(data), size);
  zt::SettingsRequest request;
  for (size_t from = 0; from <= text.size() && request.sets.size() < kMostSettings;) {
    size_t end = text.find('\n', from);
    if (end == std::string::npos) end = text.size();
    request.sets.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  request.yes = size % 2 == 1;
  std::vector<unsigned char> dm;
  std::string error;
  zt::SettingsDevmode(ztfuzz::Printer(), request, dm, error);
  return 0;
}
