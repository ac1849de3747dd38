// Fails when a file of the project holds a word that has no place in its
// texts: code, comments, tests, READMEs and docs speak of the device, its
// tables and the driver's own rules. The words are put together here from
// parts, so that they stand in no file themselves.
// Usage: own_words ROOT PATH... (files, or folders read with their subfolders)
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Whether text, made lower case, holds one of the words: the name of the
// kind of document, or "part" or "parts" before a number with a dot in it.
bool HoldsAWord(const std::string& text) {
  if (text.find(std::string("speci") + "fication") != std::string::npos) return true;
  for (size_t at = text.find("part"); at != std::string::npos; at = text.find("part", at + 1)) {
    if (at > 0 && std::isalnum(static_cast<unsigned char>(text[at - 1]))) continue;
    size_t i = at + 4;
    if (i < text.size() && text[i] == 's') ++i;
    if (i >= text.size() || text[i] != ' ') continue;
    const size_t digits = ++i;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
    if (i > digits && i + 1 < text.size() && text[i] == '.' && std::isdigit(static_cast<unsigned char>(text[i + 1])))
      return true;
  }
  return false;
}

std::vector<fs::path> FilesBelow(const fs::path& path) {
  std::vector<fs::path> files;
  if (fs::is_regular_file(path)) files.push_back(path);
  if (fs::is_directory(path))
    for (const auto& e : fs::recursive_directory_iterator(path))
      if (e.is_regular_file()) files.push_back(e.path());
  return files;
}

// The lines of file that hold a word, as "FILE:LINE: TEXT".
std::vector<std::string> Findings(const fs::path& file) {
  std::vector<std::string> found;
  std::ifstream in(file, std::ios::binary);
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (HoldsAWord(lower)) found.push_back(file.string() + ":" + std::to_string(number) + ": " + line.substr(0, 160));
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: own_words ROOT PATH...\n");
    return 2;
  }
  size_t read = 0;
  std::vector<std::string> found;
  for (int i = 2; i < argc; ++i) {
    const fs::path path = fs::path(argv[1]) / argv[i];
    if (!fs::exists(path)) {
      std::fprintf(stderr, "no file or folder %s\n", path.c_str());
      return 2;
    }
    for (const fs::path& file : FilesBelow(path)) {
      ++read;
      for (std::string& f : Findings(file)) found.push_back(std::move(f));
    }
  }
  for (const std::string& f : found) std::printf("%s\n", f.c_str());
  std::printf("%zu files read, %zu lines with a word that has no place there\n", read, found.size());
  return found.empty() ? 0 : 1;
}
