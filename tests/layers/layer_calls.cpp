// Fails when a folder's object files call a function (or use data) defined in
// a folder above it: the layers of a module may only reach down, and what a
// lower layer needs of a higher one is handed to it as a hooks table.
// Usage: layer_calls NM ORDER [--in FOLDER OBJECT...]...
//   ORDER: the folders lowest first, separated by commas ("settings,ui/rules,...").
//   --in FOLDER: the objects that follow were built from sources below FOLDER
//   (CMake names them FOLDER/<source path>.o under the target's own folder).
// An object whose folder the order does not place fails the check: it could
// call anything unseen. A source made at build time (in the build folder's
// generated/<folder>) belongs to <folder>.
#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char sep) {
  std::vector<std::string> out;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, sep);)
    if (!part.empty()) out.push_back(part);
  return out;
}

// The source folder of an object: the path below "<target>.dir/", with CMake's
// "__/" (a step up) and "./" resolved, joined to the target's folder.
std::string SourceFolder(const std::string& base, const std::string& object) {
  const size_t dir = object.find(".dir/");
  std::vector<std::string> parts = Split(base, '/');
  for (const std::string& p : Split(object.substr(dir == std::string::npos ? 0 : dir + 5), '/')) {
    if (p == ".") continue;
    if (p == "__") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(p);
    }
  }
  if (!parts.empty()) parts.pop_back();  // the object's own name
  if (!parts.empty() && parts.front() == "generated") parts.erase(parts.begin());
  std::string folder;
  for (const std::string& p : parts) folder += (folder.empty() ? "" : "/") + p;
  return folder;
}

// The rank of the folder in the order (its own entry, else the longest entry
// that contains it), -1 when the order does not name it.
int Rank(const std::vector<std::string>& order, const std::string& folder) {
  int best = -1;
  size_t bestLength = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    const std::string& o = order[i];
    const bool inside = folder == o || (folder.size() > o.size() && folder.compare(0, o.size(), o) == 0 &&
                                        folder[o.size()] == '/');
    if (inside && o.size() >= bestLength) {
      best = static_cast<int>(i);
      bestLength = o.size();
    }
  }
  return best;
}

std::string Demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> d(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                                 &std::free);
  return status == 0 && d ? d.get() : name;
}

struct Object {
  std::string path, folder;
  int rank;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s NM ORDER [--in FOLDER OBJECT...]...\n", argv[0]);
    return 2;
  }
  const std::string nm = argv[1];
  const std::vector<std::string> order = Split(argv[2], ',');
  std::vector<Object> objects;
  std::vector<std::string> unplaced;
  std::string base;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--in" && i + 1 < argc) {
      base = argv[++i];
      continue;
    }
    const std::string folder = SourceFolder(base, a);
    const int rank = Rank(order, folder);
    if (rank >= 0) objects.push_back({a, folder, rank});
    else unplaced.push_back(a + " (" + folder + ")");
  }
  for (const std::string& u : unplaced) std::printf("%s: its folder is not in the order\n", u.c_str());
  if (!unplaced.empty()) {
    std::printf("%zu object(s) that the order does not place\n", unplaced.size());
    return 1;
  }
  // What each object defines (global, not weak) and what it leaves undefined:
  // one run of nm over every object, each line led by its object's path.
  std::map<std::string, const Object*> byPath;
  std::string command = nm + " -P -A";
  for (const Object& o : objects) {
    byPath[o.path] = &o;
    command += " " + o.path;
  }
  std::map<std::string, const Object*> definer;
  std::map<const Object*, std::set<std::string>> uses;
  FILE* p = popen(command.c_str(), "r");
  if (!p) {
    std::fprintf(stderr, "cannot run %s\n", nm.c_str());
    return 2;
  }
  char line[8192];
  while (std::fgets(line, sizeof line, p)) {
    const std::string text = line;
    const size_t colon = text.find(": ");
    auto it = colon == std::string::npos ? byPath.end() : byPath.find(text.substr(0, colon));
    if (it == byPath.end()) continue;
    std::istringstream in(text.substr(colon + 2));
    std::string name, type;
    if (!(in >> name >> type)) continue;
    if (type == "U") uses[it->second].insert(name);
    else if (type == "T" || type == "D" || type == "B" || type == "R") definer.emplace(name, it->second);
  }
  if (pclose(p) != 0) {
    std::fprintf(stderr, "%s failed\n", nm.c_str());
    return 2;
  }
  int faults = 0;
  for (const auto& [user, names] : uses) {
    for (const std::string& name : names) {
      auto it = definer.find(name);
      if (it == definer.end() || it->second->rank <= user->rank) continue;
      if (++faults <= 50)
        std::printf("%s (%s) calls %s of %s (%s), a folder above it\n", user->path.c_str(), user->folder.c_str(),
                    Demangle(name).c_str(), it->second->path.c_str(), it->second->folder.c_str());
    }
  }
  std::printf("%zu objects in %zu folders: %d call(s) from a lower folder into a higher one\n", objects.size(),
              order.size(), faults);
  return faults == 0 ? 0 : 1;
}
