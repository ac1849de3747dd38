// The source files the source checks read: every .cpp and .h below a folder
// of the project, in a fixed order.
#pragma once
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace layers {

// The .cpp and .h files below root/folder (its subfolders included), sorted;
// nothing, with a line on stderr, when there is no such folder.
inline std::optional<std::vector<std::filesystem::path>> SourceFiles(const std::filesystem::path& root,
                                                                     const std::filesystem::path& folder) {
  const std::filesystem::path dir = root / folder;
  if (!std::filesystem::is_directory(dir)) {
    std::fprintf(stderr, "no folder %s\n", dir.c_str());
    return std::nullopt;
  }
  std::vector<std::filesystem::path> files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    const auto ext = e.path().extension();
    if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(e.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace layers
