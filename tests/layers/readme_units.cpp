// Fails when a source unit of a folder has no row in the folder's README.md.
// A row's first cell names units relative to the folder, separated by commas:
// "storage/islist, islistread, islistwork" (a folder given to the first name
// holds for the names after it), "tpl_*" (a pattern), "x.cpp", "x.h".
// Usage: readme_units FOLDER (its README.md and every .cpp below it)
#include <fnmatch.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Trim(std::string s) {
  const char* space = " \t`";
  s.erase(0, s.find_first_not_of(space));
  s.erase(s.find_last_not_of(space) + 1);
  return s;
}

std::string WithoutExtension(std::string s) {
  for (const char* ext : {".cpp", ".h"})
    if (s.size() > std::string(ext).size() && s.compare(s.size() - std::string(ext).size(), std::string::npos, ext) == 0)
      return s.substr(0, s.size() - std::string(ext).size());
  return s;
}

// The names of the first cells of the README's tables.
std::vector<std::string> RowNames(const fs::path& readme) {
  std::vector<std::string> names;
  std::ifstream in(readme);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("|", 0) != 0 || line.rfind("|---", 0) == 0) continue;
    std::string cell = line.substr(1, line.find('|', 1) - 1);
    // Notes in brackets ("(+ _ui)") are not names.
    for (size_t open; (open = cell.find('(')) != std::string::npos;) {
      const size_t close = cell.find(')', open);
      cell.erase(open, close == std::string::npos ? std::string::npos : close - open + 1);
    }
    std::string folder;
    std::stringstream parts(cell);
    for (std::string part; std::getline(parts, part, ',');) {
      std::stringstream words(part);
      for (std::string name; words >> name;) {
        if (name == "/") continue;
        name = WithoutExtension(Trim(name));
        if (name.empty()) continue;
        const size_t slash = name.rfind('/');
        if (slash != std::string::npos) folder = name.substr(0, slash + 1);
        else name = folder + name;
        names.push_back(name);
      }
    }
  }
  return names;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const fs::path dir = argv[1];
  const std::vector<std::string> names = RowNames(dir / "README.md");
  if (names.empty()) {
    std::fprintf(stderr, "%s has no table of units\n", (dir / "README.md").c_str());
    return 1;
  }
  std::set<std::string> missing;
  size_t units = 0;
  for (const auto& e : fs::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file() || e.path().extension() != ".cpp") continue;
    ++units;
    const std::string unit = WithoutExtension(fs::relative(e.path(), dir).generic_string());
    bool found = false;
    for (const std::string& n : names)
      if (n == unit || fnmatch(n.c_str(), unit.c_str(), FNM_PATHNAME) == 0) found = true;
    if (!found) missing.insert(unit);
  }
  for (const std::string& m : missing) std::printf("%s/README.md has no row for %s\n", dir.c_str(), m.c_str());
  std::printf("%zu units, %zu without a row\n", units, missing.size());
  return missing.empty() ? 0 : 1;
}
