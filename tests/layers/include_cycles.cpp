// Fails when the project's folders include each other in a circle: every
// folder may include the folders below it, never one that (directly or
// through others) includes it back. Usage: include_cycles SOURCE_DIR FOLDER...
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "source_files.h"

namespace fs = std::filesystem;

namespace {

struct Edge {
  std::string example;  // one include that makes the edge, for the report
};

using Graph = std::map<std::string, std::map<std::string, Edge>>;

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

void ReadIncludes(const fs::path& root, const fs::path& file, Graph& graph) {
  static const std::regex kInclude(R"re(^\s*#\s*include\s+"([^"]+)")re");
  const std::string rel = fs::relative(file, root).generic_string();
  const std::string from = FolderOf(rel);
  std::ifstream in(file);
  std::string line;
  std::smatch m;
  graph[from];
  while (std::getline(in, line)) {
    if (!std::regex_search(line, m, kInclude)) continue;
    std::string target = m[1].str();
    if (target.find('/') == std::string::npos) continue;  // a file beside this one
    if (target.rfind("win/", 0) == 0) target = "platform/include/" + target;
    const std::string to = FolderOf(target);
    if (to != from && !graph[from].count(to)) graph[from][to] = Edge{rel + " -> " + m[1].str()};
  }
}

// Depth-first search; answers a cycle as its folders, first = last, or nothing.
bool FindCycle(const Graph& graph, const std::string& node, std::map<std::string, int>& state,
               std::vector<std::string>& stack, std::vector<std::string>& cycle) {
  state[node] = 1;
  stack.push_back(node);
  auto it = graph.find(node);
  if (it != graph.end()) {
    for (const auto& [next, edge] : it->second) {
      if (state[next] == 1) {
        auto at = std::find(stack.begin(), stack.end(), next);
        cycle.assign(at, stack.end());
        cycle.push_back(next);
        return true;
      }
      if (state[next] == 0 && FindCycle(graph, next, state, stack, cycle)) return true;
    }
  }
  stack.pop_back();
  state[node] = 2;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s SOURCE_DIR FOLDER...\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  Graph graph;
  for (int i = 2; i < argc; ++i) {
    const auto files = layers::SourceFiles(root, argv[i]);
    if (!files) return 2;
    for (const fs::path& f : *files) ReadIncludes(root, f, graph);
  }
  std::map<std::string, int> state;
  std::vector<std::string> stack, cycle;
  for (const auto& [node, edges] : graph) {
    if (state[node] == 0 && FindCycle(graph, node, state, stack, cycle)) {
      std::fprintf(stderr, "folders include each other in a circle:\n");
      for (size_t k = 0; k + 1 < cycle.size(); ++k)
        std::fprintf(stderr, "  %s -> %s   (%s)\n", cycle[k].c_str(), cycle[k + 1].c_str(),
                     graph.at(cycle[k]).at(cycle[k + 1]).example.c_str());
      return 1;
    }
  }
  std::printf("%zu folders, no include cycle\n", graph.size());
  return 0;
}
